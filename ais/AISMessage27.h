/*
 * Holds the long-range position report of message 27: flags, navigational status, a position kept
 * in raw tenth-of-minute units, speed and course. The accessors convert the raw position to
 * degrees on each call. The position, SOG and COG are also offered through the base class's
 * reading interface.
 */
#pragma once

#include "ais/AISMessageText.h"

// Position report for long-range applications (message 27); positions in 1/10 minute.
class TAISMessage27 : public TAISLayoutMessage<TAISMessage27> {
public:
    TAISMessage27();

    TPositionAccuracy PositionAccuracy() const { return FPositionAccuracy; }
    void SetPositionAccuracy(TPositionAccuracy v) { FPositionAccuracy = v; }
    bool RAIM() const { return FRAIM; }
    void SetRAIM(bool v) { FRAIM = v; }
    TNavigationalStatus NavigationalStatus() const { return FNavigationalStatus; }
    void SetNavigationalStatus(TNavigationalStatus v) { FNavigationalStatus = v; }
    // Stored as a raw integer in tenths of a minute and converted on every read.
    double Longitude() const { return TenthRawToDegrees(FLongitude); }
    void SetLongitude(double v) { FLongitude = DegreesToTenthRaw(v); }
    double Latitude() const { return TenthRawToDegrees(FLatitude); }
    void SetLatitude(double v) { FLatitude = DegreesToTenthRaw(v); }
    // Knots.
    uint8_t SOG() const { return FSOG; }
    void SetSOG(uint8_t v) { FSOG = v; }
    // Degrees.
    uint16_t COG() const { return FCOG; }
    void SetCOG(uint16_t v) { FCOG = v; }
    bool PositionLatency() const { return FPositionLatency; }
    void SetPositionLatency(bool v) { FPositionLatency = v; }
    TSpare Spare() const { return FSpare; }
    void SetSpare(const TSpare& v) { StoreSpare(FSpare, v); }

    // Converts both raw coordinates to degrees before ReportPosition fills the outputs.
    bool GetCoordinates(double& LLat, double& LLon) const override
    {
        return ReportPosition(Latitude(), Longitude(), LLat, LLon);
    }
    // These hand over the raw 6-bit speed and 9-bit course without any unit conversion.
    bool ReadSOG(uint16_t& LSOG) const override { return ReportRaw(FSOG, LSOG); }
    bool ReadCOG(uint16_t& LCOG) const override { return ReportRaw(FCOG, LCOG); }

    static std::span<const TAISField<TAISMessage27>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage27>& TextForm();

private:
    TPositionAccuracy FPositionAccuracy = PA_Low;
    bool FRAIM = false;
    TNavigationalStatus FNavigationalStatus = NS_UnderwayUsingEngine;
    uint32_t FLongitude = 0;
    uint32_t FLatitude = 0;
    uint8_t FSOG = 0;
    uint16_t FCOG = 0;
    bool FPositionLatency = false;
    TSpare FSpare;
};
