/*
 * Declares the SAR aircraft position report, with typed getters and setters over raw stored
 * fields. Speed and course are kept as rounded integers and positions as 32-bit raw values in
 * units of 1/600000 degree, so a getter can return a slightly different value from the one set.
 * Position, speed, course and communication state readings reach the base class through its
 * virtual GetCoordinates, Read and ComStateForReading hooks.
 */
#pragma once

#include "ais/AISMessageText.h"

// Standard SAR aircraft position report (message 9).
class TAISMessage9 : public TAISLayoutMessage<TAISMessage9> {
public:
    TAISMessage9();

    uint16_t Altitude() const { return FAltitude; }
    void SetAltitude(uint16_t v) { FAltitude = v; }
    // Speed over ground in whole knots.
    double SOG() const { return FSOG; }
    // Halves round to even, so 12.5 knots is stored as 12 and 12.6 as 13; negative values wrap
    // modulo 65536.
    void SetSOG(double v) { FSOG = uint16_t(AISRoundToBits(v, 1.0, 16)); }
    TPositionAccuracy PositionAccuracy() const { return FPositionAccuracy; }
    void SetPositionAccuracy(TPositionAccuracy v) { FPositionAccuracy = v; }
    double Longitude() const { return RawToDegrees(FLongitude); }
    void SetLongitude(double v) { FLongitude = DegreesToRaw(v); }
    double Latitude() const { return RawToDegrees(FLatitude); }
    // -1.0 gives raw -600000, wrapped to 4294367296; Latitude() casts this back to int32 and
    // returns -1.0.
    void SetLatitude(double v) { FLatitude = DegreesToRaw(v); }
    double COG() const { return FCOG / 10.0; }
    // Stored in tenths: 123.45 becomes 1234 after half-to-even rounding, so COG() then returns
    // 123.4.
    void SetCOG(double v) { FCOG = uint16_t(AISRoundToBits(v, 10.0, 16)); }
    uint8_t TimeStamp() const { return FTimeStamp; }
    void SetTimeStamp(uint8_t v) { FTimeStamp = v; }
    TAltitudeSensor AltitudeSensor() const { return FAltituteSensor; }
    void SetAltitudeSensor(TAltitudeSensor v) { FAltituteSensor = v; }
    TSpare Spare1() const { return FSpare1; }
    void SetSpare1(const TSpare& v) { StoreSpare(FSpare1, v); }
    bool DTE() const { return FDTE; }
    void SetDTE(bool v) { FDTE = v; }
    TSpare Spare2() const { return FSpare2; }
    void SetSpare2(const TSpare& v) { StoreSpare(FSpare2, v); }
    bool AssignedMode() const { return FAssignedMode; }
    void SetAssignedMode(bool v) { FAssignedMode = v; }
    TComStateSelect ComStateSelFlag() const { return FComStateSelFlag; }
    void SetComStateSelFlag(TComStateSelect v);
    bool RAIM() const { return FRAIM; }
    void SetRAIM(bool v) { FRAIM = v; }
    // The object stays owned by the message and is replaced by SetComStateSelFlag, so do not keep
    // the pointer across that call.
    TAISCommunicationState* CommunicationState() const { return FCommunicationState.get(); }

    bool GetCoordinates(double& LLat, double& LLon) const override
    {
        return ReportPosition(Latitude(), Longitude(), LLat, LLon);
    }
    bool ReadSOG(uint16_t& LSOG) const override { return ReportRaw(FSOG, LSOG); }
    bool ReadCOG(uint16_t& LCOG) const override { return ReportRaw(FCOG, LCOG); }

    static std::span<const TAISField<TAISMessage9>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage9>& TextForm();

protected:
    // Gives the base class Read methods this state, so they report its values instead of their
    // defaults.
    const TAISCommunicationState* ComStateForReading() const override { return FCommunicationState.get(); }

private:
    uint16_t FAltitude = 0;
    uint16_t FSOG = 0;
    TPositionAccuracy FPositionAccuracy = PA_Low;
    uint32_t FLongitude = 0;
    uint32_t FLatitude = 0;
    uint16_t FCOG = 0;
    uint8_t FTimeStamp = 0;
    TAltitudeSensor FAltituteSensor = TAS_GNSS;
    TSpare FSpare1;
    bool FDTE = false;
    TSpare FSpare2;
    bool FAssignedMode = false;
    TComStateSelect FComStateSelFlag = CSSF_SOTDMA;
    bool FRAIM = false;
    std::unique_ptr<TAISCommunicationState> FCommunicationState;
};
