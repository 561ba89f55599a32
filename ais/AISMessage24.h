#pragma once

#include "ais/AISMessageText.h"

// Static data report (message 24): part A (0) carries the name, part B (1) the other static data.
class TAISMessage24 : public TAISTextMessage<TAISMessage24> {
public:
    TAISMessage24();

    uint8_t PartNumber() const { return FPartNumber; }
    // A part number above 3 is refused.
    void SetPartNumber(uint8_t v);
    QString Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    uint8_t TypeOfShip() const { return FTypeOfShip; }
    void SetTypeOfShip(uint8_t v) { FTypeOfShip = v; }
    QString VendorID() const { return FVendorID; }
    void SetVendorID(const QString& v) { FVendorID = v; }
    QString CallSign() const { return FCallSign; }
    void SetCallSign(const QString& v) { FCallSign = v; }
    uint32_t Dimension() const { return FDimension; }
    void SetDimension(uint32_t v) { FDimension = v; }
    TTypeOfElecPosFix TypeOfElPosFix() const { return FTypeOfElPosFix; }
    void SetTypeOfElPosFix(TTypeOfElecPosFix v) { FTypeOfElPosFix = v; }
    TSpare Spare() const { return FSpare; }
    void SetSpare(const TSpare& v) { StoreSpare(FSpare, v); }

    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage24>> Layout();
    // The fields after the part number, of part A and of part B.
    static std::span<const TAISField<TAISMessage24>> PartALayout();
    static std::span<const TAISField<TAISMessage24>> PartBLayout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage24>& TextForm();

    static constexpr uint8_t kMaxPartNumber = 3;

protected:
    void EncodeFields() override;
    void DecodeFields() override;

private:
    // The layout of the current part; empty for the parts 2 and 3.
    std::span<const TAISField<TAISMessage24>> PartLayout() const;

    uint8_t FPartNumber = 0;
    QString FName;
    uint8_t FTypeOfShip = 0;
    QString FVendorID;
    QString FCallSign;
    uint32_t FDimension = 0;
    TTypeOfElecPosFix FTypeOfElPosFix = 0;
    TSpare FSpare;
};
