/*
 * Declares message 19 as raw members with typed accessors. Getters scale the stored integers to
 * user units and setters scale back, while the Layout table in the source maps the same members to
 * bits. Position goes to the base class in degrees; speed, course and heading go as the raw
 * integers.
 */
#pragma once

#include "ais/AISMessageText.h"

// Extended class B equipment position report (message 19).
class TAISMessage19 : public TAISLayoutMessage<TAISMessage19> {
public:
    TAISMessage19();

    TSpare Spare1() const { return FSpare1; }
    void SetSpare1(const TSpare& v) { StoreSpare(FSpare1, v); }
    // Speed and course are kept in tenths: SetSOG(12.34) stores 123, and SOG() then returns 12.3.
    double SOG() const { return FSOG / 10.0; }
    void SetSOG(double v) { FSOG = uint16_t(AISRoundToBits(v, 10.0, 16)); }
    TPositionAccuracy PositionAccuracy() const { return FPositionAccuracy; }
    void SetPositionAccuracy(TPositionAccuracy v) { FPositionAccuracy = v; }
    // Position is held in the raw units of the 28- and 27-bit fields and converted by the base's
    // RawToDegrees and DegreesToRaw.
    double Longitude() const { return RawToDegrees(FLongitude); }
    void SetLongitude(double v) { FLongitude = DegreesToRaw(v); }
    double Latitude() const { return RawToDegrees(FLatitude); }
    void SetLatitude(double v) { FLatitude = DegreesToRaw(v); }
    double COG() const { return FCOG / 10.0; }
    void SetCOG(double v) { FCOG = uint16_t(AISRoundToBits(v, 10.0, 16)); }
    uint16_t TrueHeading() const { return FTrueHeading; }
    void SetTrueHeading(uint16_t v) { FTrueHeading = v; }
    uint8_t TimeStamp() const { return FTimeStamp; }
    void SetTimeStamp(uint8_t v) { FTimeStamp = v; }
    TSpare Spare2() const { return FSpare2; }
    void SetSpare2(const TSpare& v) { StoreSpare(FSpare2, v); }
    QString Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    uint8_t TypeOfShip() const { return FTypeOfShip; }
    void SetTypeOfShip(uint8_t v) { FTypeOfShip = v; }
    uint32_t Dimension() const { return FDimension; }
    void SetDimension(uint32_t v) { FDimension = v; }
    TTypeOfElecPosFix TypeOfElPosFix() const { return FTypeOfElPosFix; }
    void SetTypeOfElPosFix(TTypeOfElecPosFix v) { FTypeOfElPosFix = v; }
    bool RAIM() const { return FRAIM; }
    void SetRAIM(bool v) { FRAIM = v; }
    bool DTE() const { return FDTE; }
    void SetDTE(bool v) { FDTE = v; }
    bool AssignedMode() const { return FAssignedMode; }
    void SetAssignedMode(bool v) { FAssignedMode = v; }
    TSpare Spare3() const { return FSpare3; }
    void SetSpare3(const TSpare& v) { StoreSpare(FSpare3, v); }

    // Hands degrees, not raw units, to ReportPosition and returns its answer.
    bool GetCoordinates(double& LLat, double& LLon) const override
    {
        return ReportPosition(Latitude(), Longitude(), LLat, LLon);
    }
    // Unlike GetCoordinates, these pass on the stored integers, so SOG and COG come out in tenths.
    bool ReadTrueHeading(uint16_t& LTrueHeading) const override { return ReportRaw(FTrueHeading, LTrueHeading); }
    bool ReadSOG(uint16_t& LSOG) const override { return ReportRaw(FSOG, LSOG); }
    bool ReadCOG(uint16_t& LCOG) const override { return ReportRaw(FCOG, LCOG); }

    static std::span<const TAISField<TAISMessage19>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage19>& TextForm();

private:
    // Declared in the same order as their bits in the layout; the constructor sets the spare
    // widths.
    TSpare FSpare1;
    uint16_t FSOG = 0;
    TPositionAccuracy FPositionAccuracy = PA_Low;
    uint32_t FLongitude = 0;
    uint32_t FLatitude = 0;
    uint16_t FCOG = 0;
    uint16_t FTrueHeading = 0;
    uint8_t FTimeStamp = 0;
    TSpare FSpare2;
    QString FName;
    uint8_t FTypeOfShip = 0;
    uint32_t FDimension = 0;
    TTypeOfElecPosFix FTypeOfElPosFix = 0;
    bool FRAIM = false;
    bool FDTE = false;
    bool FAssignedMode = false;
    TSpare FSpare3;
};
