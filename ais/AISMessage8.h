#pragma once

#include "ais/AISMessageText.h"

#include <QByteArray>

// Binary broadcast message (message 8); an application identifier stays inside the data.
class TAISMessage8 : public TAISTextMessage<TAISMessage8> {
public:
    TAISMessage8();

    TSpare Spare() const { return FSpare; }
    void SetSpare(const TSpare& v) { StoreSpare(FSpare, v); }
    QByteArray BinaryData() const { return FBinaryData; }
    void SetBinaryData(const QByteArray& v);

    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage8>> Layout();
    // The columns of the text form.
    static const TAISTextForm<TAISMessage8>& TextForm();

protected:
    void BuildTestScript() override;
    void EncodeFields() override;
    void DecodeFields() override;
    void CheckLimits() override;

private:
    TSpare FSpare;
    QByteArray FBinaryData;
};
