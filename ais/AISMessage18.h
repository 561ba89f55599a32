/*
 * Holds message 18 fields in raw form. SOG and COG are kept as tenths, and the coordinates as raw
 * integers converted on access. An owned communication state matches the selection flag. Position,
 * heading, SOG and COG reach readers through the overrides, which pass the raw values to the base
 * report helpers. Every field goes through Layout, so no encode or decode override is needed.
 */
#pragma once

#include "ais/AISMessageText.h"

// Standard class B equipment position report (message 18).
class TAISMessage18 : public TAISLayoutMessage<TAISMessage18> {
public:
    TAISMessage18();

    TSpare Spare1() const { return FSpare1; }
    void SetSpare1(const TSpare& v) { StoreSpare(FSpare1, v); }
    double SOG() const { return FSOG / 10.0; }
    // Scales by 10 and fits the result to 16 bits: 12.34 gives 123. The layout writes only 10 of
    // those bits.
    void SetSOG(double v) { FSOG = uint16_t(AISRoundToBits(v, 10.0, 16)); }
    TPositionAccuracy PositionAccuracy() const { return FPositionAccuracy; }
    void SetPositionAccuracy(TPositionAccuracy v) { FPositionAccuracy = v; }
    double Longitude() const { return RawToDegrees(FLongitude); }
    // Stores the raw integer that the 28-bit layout field writes.
    void SetLongitude(double v) { FLongitude = DegreesToRaw(v); }
    double Latitude() const { return RawToDegrees(FLatitude); }
    void SetLatitude(double v) { FLatitude = DegreesToRaw(v); }
    double COG() const { return FCOG / 10.0; }
    // Also stored in tenths: 359.9 degrees gives 3599.
    void SetCOG(double v) { FCOG = uint16_t(AISRoundToBits(v, 10.0, 16)); }
    uint16_t TrueHeading() const { return FTrueHeading; }
    // Stored as given. The layout uses 9 bits, and 511 takes the not-available position in that
    // field's parameters.
    void SetTrueHeading(uint16_t v) { FTrueHeading = v; }
    uint8_t TimeStamp() const { return FTimeStamp; }
    // The layout writes 6 bits of this value.
    void SetTimeStamp(uint8_t v) { FTimeStamp = v; }
    TSpare Spare2() const { return FSpare2; }
    void SetSpare2(const TSpare& v) { StoreSpare(FSpare2, v); }
    bool UnitFlag() const { return FUnitFlag; }
    void SetUnitFlag(bool v) { FUnitFlag = v; }
    bool DisplayFlag() const { return FDisplayFlag; }
    void SetDisplayFlag(bool v) { FDisplayFlag = v; }
    bool DSCFlag() const { return FDSCFlag; }
    void SetDSCFlag(bool v) { FDSCFlag = v; }
    bool BandFlag() const { return FBandFlag; }
    void SetBandFlag(bool v) { FBandFlag = v; }
    bool Message22Flag() const { return FMessage22Flag; }
    void SetMessage22Flag(bool v) { FMessage22Flag = v; }
    bool ModeFlag() const { return FModeFlag; }
    void SetModeFlag(bool v) { FModeFlag = v; }
    bool RAIM() const { return FRAIM; }
    void SetRAIM(bool v) { FRAIM = v; }
    TComStateSelect ComStateSelFlag() const { return FComStateSelFlag; }
    // Also updates the owned communication state to match the new selection.
    void SetComStateSelFlag(TComStateSelect v);
    // The state is owned by the message through FCommunicationState.
    TAISCommunicationState* CommunicationState() const { return FCommunicationState.get(); }

    bool GetCoordinates(double& LLat, double& LLon) const override
    {
        return ReportPosition(Latitude(), Longitude(), LLat, LLon);
    }
    // Hands out the stored raw value, so SOG and COG are in tenths here.
    bool ReadTrueHeading(uint16_t& LTrueHeading) const override { return ReportRaw(FTrueHeading, LTrueHeading); }
    bool ReadSOG(uint16_t& LSOG) const override { return ReportRaw(FSOG, LSOG); }
    bool ReadCOG(uint16_t& LCOG) const override { return ReportRaw(FCOG, LCOG); }

    static std::span<const TAISField<TAISMessage18>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage18>& TextForm();

protected:
    // Lets the base read the state owned by this message.
    const TAISCommunicationState* ComStateForReading() const override { return FCommunicationState.get(); }

private:
    TSpare FSpare1;
    uint16_t FSOG = 0;
    // The layout treats this as a 1-bit integer column.
    TPositionAccuracy FPositionAccuracy = PA_Low;
    uint32_t FLongitude = 0;
    uint32_t FLatitude = 0;
    uint16_t FCOG = 0;
    uint16_t FTrueHeading = 0;
    uint8_t FTimeStamp = 0;
    TSpare FSpare2;
    bool FUnitFlag = false;
    bool FDisplayFlag = false;
    bool FDSCFlag = false;
    bool FBandFlag = false;
    bool FMessage22Flag = false;
    bool FModeFlag = false;
    bool FRAIM = false;
    // Matches the SOTDMA state built in the constructor.
    TComStateSelect FComStateSelFlag = CSSF_SOTDMA;
    // Created in the constructor, so it holds a state from construction on.
    std::unique_ptr<TAISCommunicationState> FCommunicationState;
};
