/*
 * Declares the addressed safety message: a 2-bit sequence number, 30-bit destination, retransmit
 * flag, 1-bit spare and free text. The text setter is defined out of line because it applies
 * CheckLimits. The encode and decode overrides handle the text after the fixed layout, since its
 * length varies.
 */
#pragma once

#include "ais/AISMessageText.h"

// Addressed safety related message (message 12).
class TAISMessage12 : public TAISTextMessage<TAISMessage12> {
public:
    TAISMessage12();

    uint8_t SequenceNumber() const { return FSequenceNumber; }
    // The layout gives this 2 bits; the setter stores the uint8_t as given.
    void SetSequenceNumber(uint8_t v) { FSequenceNumber = v; }
    uint32_t DestinationID() const { return FDestinationID; }
    void SetDestinationID(uint32_t v) { FDestinationID = v; }
    bool Retransmit() const { return FRetransmit; }
    void SetRetransmit(bool v) { FRetransmit = v; }
    TSpare Spare() const { return FSpare; }
    void SetSpare(const TSpare& v) { StoreSpare(FSpare, v); }
    QString SafetyRelatedText() const { return FSafetyRelatedText; }
    void SetSafetyRelatedText(const QString& v);

    // Reports no position for this message.
    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage12>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage12>& TextForm();

protected:
    void EncodeFields() override;
    void DecodeFields() override;
    void CheckLimits() override;

private:
    uint8_t FSequenceNumber = 0;
    uint32_t FDestinationID = 0;
    bool FRetransmit = false;
    TSpare FSpare;
    QString FSafetyRelatedText;
};
