/*
 * Declares message 6 with its addressed header, a binary payload and an optional DAC and FI pair.
 * The pair is written ahead of the payload only when marked valid. Setting binary data goes
 * through CheckLimits, while SetDACFI stores the pair without checks.
 */
#pragma once

#include "ais/AISMessageText.h"

#include <QByteArray>

// Addressed binary message (message 6).
class TAISMessage6 : public TAISTextMessage<TAISMessage6> {
public:
    TAISMessage6();

    uint8_t SequenceNumber() const { return FSequenceNumber; }
    void SetSequenceNumber(uint8_t v) { FSequenceNumber = v; }
    uint32_t DestinationID() const { return FDestinationID; }
    void SetDestinationID(uint32_t v) { FDestinationID = v; }
    bool Retransmit() const { return FRetransmit; }
    void SetRetransmit(bool v) { FRetransmit = v; }
    TSpare Spare() const { return FSpare; }
    void SetSpare(const TSpare& v) { StoreSpare(FSpare, v); }
    QByteArray BinaryData() const { return FBinaryData; }
    void SetBinaryData(const QByteArray& v);
    // The pair is only written or read when its Valid flag is set.
    TDACFI DACFI() const { return FDACFI; }
    void SetDACFI(const TDACFI& v) { FDACFI = v; }

    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage6>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage6>& TextForm();

protected:
    void BuildTestScript() override;
    void EncodeFields() override;
    void DecodeFields() override;
    // Cuts FBinaryData to 117 bytes unless Unlimited() is true.
    void CheckLimits() override;

private:
    uint8_t FSequenceNumber = 0;
    uint32_t FDestinationID = 0;
    bool FRetransmit = false;
    TSpare FSpare;
    QByteArray FBinaryData;
    TDACFI FDACFI;
};
