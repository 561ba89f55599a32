#pragma once

#include "ais/AISMessageText.h"

#include <QByteArray>

// Single slot binary message (message 25).
class TAISMessage25 : public TAISTextMessage<TAISMessage25> {
public:
    TAISMessage25();

    bool DestinationIndicator() const { return FDestinationIndicator; }
    void SetDestinationIndicator(bool v) { FDestinationIndicator = v; }
    TSpare Spare() const { return FSpare; }
    void SetSpare(const TSpare& v) { StoreSpare(FSpare, v); }
    // The binary data are structured: led by an application identifier.
    bool BinaryDataFlag() const { return FBinaryDataFlag; }
    void SetBinaryDataFlag(bool v) { FBinaryDataFlag = v; }
    uint32_t DestinationID() const { return FDestinationID; }
    void SetDestinationID(uint32_t v) { FDestinationID = v; }
    uint16_t ApplicationIdentifier() const { return FApplicationIdentifier; }
    void SetApplicationIdentifier(uint16_t v) { FApplicationIdentifier = v; }
    QByteArray BinaryData() const { return FBinaryData; }
    // Cut to what one slot holds beside the destination and application identifier as they stand now.
    void SetBinaryData(const QByteArray& v);

    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage25>> Layout();
    static std::span<const TAISField<TAISMessage25>> DestinationLayout();
    static std::span<const TAISField<TAISMessage25>> ApplicationLayout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage25>& TextForm();

protected:
    void EncodeFields() override;
    void DecodeFields() override;

private:
    bool FDestinationIndicator = false;
    TSpare FSpare;
    bool FBinaryDataFlag = false;
    uint32_t FDestinationID = 0;
    uint16_t FApplicationIdentifier = 0;
    QByteArray FBinaryData;
};
