/*
 * Declares the acknowledge message that names four destination stations, each with a 2-bit
 * sequence number, plus a 2-bit spare. The getters and setters store values as given, except for
 * the spare, which is masked to its width. Encoding, decoding and the text form all go through the
 * static Layout table.
 */
#pragma once

#include "ais/AISMessageText.h"

// Binary acknowledge (message 7) and safety related acknowledge (message 13) of four stations.
class TAISMessage7_13 : public TAISLayoutMessage<TAISMessage7_13> {
public:
    // Accepts 7 or 13; any other value is replaced by 7.
    explicit TAISMessage7_13(uint8_t LMsgID);

    TSpare Spare() const { return FSpare; }
    // Only the low FSpare.Bits bits of v are kept, so with 2 bits a value of 7 is stored as 3.
    void SetSpare(const TSpare& v) { StoreSpare(FSpare, v); }
    uint32_t DestinationID1() const { return FDestinationID1; }
    void SetDestinationID1(uint32_t v) { FDestinationID1 = v; }
    uint32_t DestinationID2() const { return FDestinationID2; }
    void SetDestinationID2(uint32_t v) { FDestinationID2 = v; }
    uint32_t DestinationID3() const { return FDestinationID3; }
    void SetDestinationID3(uint32_t v) { FDestinationID3 = v; }
    uint32_t DestinationID4() const { return FDestinationID4; }
    void SetDestinationID4(uint32_t v) { FDestinationID4 = v; }
    uint8_t SequenceNumberID1() const { return FSequenceNumberID1; }
    void SetSequenceNumberID1(uint8_t v) { FSequenceNumberID1 = v; }
    uint8_t SequenceNumberID2() const { return FSequenceNumberID2; }
    void SetSequenceNumberID2(uint8_t v) { FSequenceNumberID2 = v; }
    uint8_t SequenceNumberID3() const { return FSequenceNumberID3; }
    void SetSequenceNumberID3(uint8_t v) { FSequenceNumberID3 = v; }
    uint8_t SequenceNumberID4() const { return FSequenceNumberID4; }
    void SetSequenceNumberID4(uint8_t v) { FSequenceNumberID4 = v; }

    // Hands both outputs to ReportNoPosition, since acknowledges carry no coordinates.
    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage7_13>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage7_13>& TextForm();

private:
    TSpare FSpare;
    uint32_t FDestinationID1 = 0;
    uint32_t FDestinationID2 = 0;
    uint32_t FDestinationID3 = 0;
    uint32_t FDestinationID4 = 0;
    uint8_t FSequenceNumberID1 = 0;
    uint8_t FSequenceNumberID2 = 0;
    uint8_t FSequenceNumberID3 = 0;
    uint8_t FSequenceNumberID4 = 0;
};
