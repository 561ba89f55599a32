#pragma once

#include "ais/AISMessageText.h"

#include <memory>

// GNSS broadcast binary message (message 17): reference position in 1/10 minute and correction data.
class TAISMessage17 : public TAISTextMessage<TAISMessage17> {
public:
    TAISMessage17();

    TSpare Spare1() const { return FSpare1; }
    void SetSpare1(const TSpare& v) { StoreSpare(FSpare1, v); }
    double Longitude() const { return TenthRawToDegrees(FLongitude); }
    void SetLongitude(double v) { FLongitude = DegreesToTenthRaw(v); }
    double Latitude() const { return TenthRawToDegrees(FLatitude); }
    void SetLatitude(double v) { FLatitude = DegreesToTenthRaw(v); }
    TSpare Spare2() const { return FSpare2; }
    void SetSpare2(const TSpare& v) { StoreSpare(FSpare2, v); }
    // Whether the correction data are part of the message when encoding; decoding leaves it.
    bool DataAvailable() const { return FDataAvailable; }
    void SetDataAvailable(bool v) { FDataAvailable = v; }
    TDifferentialCorrectionData* Data() const { return FData.get(); }
    // Takes over the given data; the data held before are freed.
    void SetData(std::unique_ptr<TDifferentialCorrectionData> v) { FData = std::move(v); }

    bool GetCoordinates(double& LLat, double& LLon) const override
    {
        return ReportPosition(Latitude(), Longitude(), LLat, LLon);
    }

    static std::span<const TAISField<TAISMessage17>> Layout();
    // The fields of the correction data before their words, from the start of the data.
    static std::span<const TAISField<TAISMessage17>> DataLayout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage17>& TextForm();
    // The words of the correction data stand between the main columns and the two spares.
    QString MsgToString() const override;
    void MsgFromString(const QString& LStr) override;

protected:
    void EncodeFields() override;
    void DecodeFields() override;

private:
    // The correction data, or empty data when the message holds none.
    static const TDifferentialCorrectionData& DataOf(const TAISMessage17& LMsg);
    static TDifferentialCorrectionData& EnsureData(TAISMessage17& LMsg);
    // A field of the correction data, read and written through its getter and setter.
    template <auto Get, auto Set>
    static constexpr TAISField<TAISMessage17> DataField(const char* LName, uint16_t LStart, uint8_t LBits);

    TSpare FSpare1;
    uint32_t FLongitude = 0;
    uint32_t FLatitude = 0;
    TSpare FSpare2;
    bool FDataAvailable = false;
    std::unique_ptr<TDifferentialCorrectionData> FData;
};
