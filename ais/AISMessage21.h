/*
 * Declares the aids-to-navigation report as raw members with accessors, plus encode and decode
 * hooks that replace the layout-only path so the variable-length name extension and its padding
 * can be handled. Position reaches the base class in degrees through GetCoordinates.
 */
#pragma once

#include "ais/AISMessageText.h"

// Aids-to-navigation report (message 21) with its optional name extension.
class TAISMessage21 : public TAISTextMessage<TAISMessage21> {
public:
    TAISMessage21();

    TTypeOfAtoN TypeOfAToN() const { return FTypeOfAToN; }
    void SetTypeOfAToN(TTypeOfAtoN v) { FTypeOfAToN = v; }
    QString NameOfAToN() const { return FNameOfAToN; }
    // No length check here; the layout gives the name 120 bits, room for 20 six-bit characters.
    void SetNameOfAToN(const QString& v) { FNameOfAToN = v; }
    TPositionAccuracy PositionAccuracy() const { return FPositionAccuracy; }
    void SetPositionAccuracy(TPositionAccuracy v) { FPositionAccuracy = v; }
    double Longitude() const { return RawToDegrees(FLongitude); }
    void SetLongitude(double v) { FLongitude = DegreesToRaw(v); }
    double Latitude() const { return RawToDegrees(FLatitude); }
    void SetLatitude(double v) { FLatitude = DegreesToRaw(v); }
    uint32_t Dimension() const { return FDimension; }
    void SetDimension(uint32_t v) { FDimension = v; }
    TTypeOfElecPosFix TypeOfElPosFix() const { return FTypeOfElPosFix; }
    void SetTypeOfElPosFix(TTypeOfElecPosFix v) { FTypeOfElPosFix = v; }
    uint8_t TimeStamp() const { return FTimeStamp; }
    void SetTimeStamp(uint8_t v) { FTimeStamp = v; }
    bool OffPosition() const { return FOffPosition; }
    void SetOffPosition(bool v) { FOffPosition = v; }
    uint8_t AtoNStatus() const { return FAtoNStatus; }
    void SetAtoNStatus(uint8_t v) { FAtoNStatus = v; }
    bool RAIM() const { return FRAIM; }
    void SetRAIM(bool v) { FRAIM = v; }
    bool VirtualFlag() const { return FVirtualFlag; }
    void SetVirtualFlag(bool v) { FVirtualFlag = v; }
    bool AssignedMode() const { return FAssignedMode; }
    void SetAssignedMode(bool v) { FAssignedMode = v; }
    TSpare Spare() const { return FSpare; }
    void SetSpare(const TSpare& v) { StoreSpare(FSpare, v); }
    QString NameOfAToNExt() const { return FNameOfAToNExt; }
    // Stored at any length; EncodeFields cuts the member to 14 characters before writing.
    void SetNameOfAToNExt(const QString& v) { FNameOfAToNExt = v; }
    // Zero bits the last encoding added to reach a byte boundary.
    int32_t SpareByteBoundary() const { return FSpareByteBoundary; }

    // Degrees go to ReportPosition, whose answer is returned.
    bool GetCoordinates(double& LLat, double& LLon) const override
    {
        return ReportPosition(Latitude(), Longitude(), LLat, LLon);
    }

    static std::span<const TAISField<TAISMessage21>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage21>& TextForm();

protected:
    void BuildTestScript() override;
    // These replace the base steps because a fixed layout cannot describe the trailing extension
    // and its padding.
    void EncodeFields() override;
    void DecodeFields() override;

private:
    TTypeOfAtoN FTypeOfAToN = TOA_NotSpecified;
    QString FNameOfAToN;
    TPositionAccuracy FPositionAccuracy = PA_Low;
    uint32_t FLongitude = 0;
    uint32_t FLatitude = 0;
    uint32_t FDimension = 0;
    TTypeOfElecPosFix FTypeOfElPosFix = 0;
    uint8_t FTimeStamp = 0;
    bool FOffPosition = false;
    uint8_t FAtoNStatus = 0;
    bool FRAIM = false;
    bool FVirtualFlag = false;
    bool FAssignedMode = false;
    TSpare FSpare;
    QString FNameOfAToNExt;
    // Written only by EncodeFields; DecodeFields leaves it as it was.
    int32_t FSpareByteBoundary = 0;
};
