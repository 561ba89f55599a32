#pragma once

#include "ais/AISMessageText.h"

#include <QByteArray>
#include <memory>

// Multiple slot binary message with communication state (message 26).
class TAISMessage26 : public TAISTextMessage<TAISMessage26> {
public:
    TAISMessage26();

    bool DestinationIndicator() const { return FDestinationIndicator; }
    void SetDestinationIndicator(bool v) { FDestinationIndicator = v; }
    TSpare Spare1() const { return FSpare1; }
    void SetSpare1(const TSpare& v) { StoreSpare(FSpare1, v); }
    // The binary data are structured: led by an application identifier.
    bool BinaryDataFlag() const { return FBinaryDataFlag; }
    void SetBinaryDataFlag(bool v) { FBinaryDataFlag = v; }
    uint32_t DestinationID() const { return FDestinationID; }
    void SetDestinationID(uint32_t v) { FDestinationID = v; }
    uint16_t ApplicationIdentifier() const { return FApplicationIdentifier; }
    void SetApplicationIdentifier(uint16_t v) { FApplicationIdentifier = v; }
    QByteArray BinaryData() const { return FBinaryData; }
    // Cut to what five slots hold beside the destination and application identifier as they stand now.
    void SetBinaryData(const QByteArray& v);
    TSpare Spare2() const { return FSpare2; }
    void SetSpare2(const TSpare& v) { StoreSpare(FSpare2, v); }
    TComStateSelect ComStateSelFlag() const { return FComStateSelFlag; }
    void SetComStateSelFlag(TComStateSelect v);
    TAISCommunicationState* CommunicationState() const { return FCommunicationState.get(); }

    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage26>> Layout();
    static std::span<const TAISField<TAISMessage26>> DestinationLayout();
    static std::span<const TAISField<TAISMessage26>> ApplicationLayout();
    // The last 24 bits of the message.
    static std::span<const TAISField<TAISMessage26>> TrailerLayout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage26>& TextForm();

protected:
    void EncodeFields() override;
    void DecodeFields() override;
    const TAISCommunicationState* ComStateForReading() const override { return FCommunicationState.get(); }

private:
    bool FDestinationIndicator = false;
    TSpare FSpare1;
    bool FBinaryDataFlag = false;
    uint32_t FDestinationID = 0;
    uint16_t FApplicationIdentifier = 0;
    QByteArray FBinaryData;
    TSpare FSpare2;
    TComStateSelect FComStateSelFlag = CSSF_SOTDMA;
    std::unique_ptr<TAISCommunicationState> FCommunicationState;
};
