/*
 * Declares the class A position report for messages 1, 2 and 3 as raw members with typed
 * accessors. Speed, course and position are converted between user units and stored integers. The
 * owned communication state is reached by callers through CommunicationState and by the base class
 * through ComStateForReading.
 */
#pragma once

#include "ais/AISMessageText.h"

// Class A position report (messages 1, 2 and 3).
class TAISMessage1_2_3 : public TAISLayoutMessage<TAISMessage1_2_3> {
public:
    explicit TAISMessage1_2_3(uint8_t LMsgID);

    TNavigationalStatus NavigationalStatus() const { return FNavigationalStatus; }
    void SetNavigationalStatus(TNavigationalStatus v) { FNavigationalStatus = v; }
    // Rate of turn is returned in its raw signed form, with no scaling.
    int8_t ROTAIS() const { return FROTAIS; }
    void SetROTAIS(int8_t v) { FROTAIS = v; }
    double SOG() const { return FSOG / 10.0; }
    // Stored in tenths: SetCOG(45.5) stores 455.
    void SetSOG(double v) { FSOG = uint16_t(AISRoundToBits(v, 10.0, 16)); }
    TPositionAccuracy PositionAccuracy() const { return FPositionAccuracy; }
    void SetPositionAccuracy(TPositionAccuracy v) { FPositionAccuracy = v; }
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
    TSpecialManoeuvreIndicator SpecialManoeuvre() const { return FSpecialManoeuvre; }
    void SetSpecialManoeuvre(TSpecialManoeuvreIndicator v) { FSpecialManoeuvre = v; }
    TSpare ExtendedCapabilities() const { return FExtendedCapabilities; }
    void SetExtendedCapabilities(const TSpare& v) { FExtendedCapabilities = v; }
    bool RAIM() const { return FRAIM; }
    void SetRAIM(bool v) { FRAIM = v; }
    // The message keeps ownership; the pointer is set in the constructor and is valid only while
    // the message lives.
    TAISCommunicationState* CommunicationState() const { return FCommunicationState.get(); }

    bool GetCoordinates(double& LLat, double& LLon) const override
    {
        return ReportPosition(Latitude(), Longitude(), LLat, LLon);
    }
    bool ReadTrueHeading(uint16_t& LTrueHeading) const override { return ReportRaw(FTrueHeading, LTrueHeading); }
    bool ReadSOG(uint16_t& LSOG) const override { return ReportRaw(FSOG, LSOG); }
    bool ReadCOG(uint16_t& LCOG) const override { return ReportRaw(FCOG, LCOG); }

    static std::span<const TAISField<TAISMessage1_2_3>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage1_2_3>& TextForm();

protected:
    void BuildTestScript() override;
    // Gives the base class read access to the same object that CommunicationState returns.
    const TAISCommunicationState* ComStateForReading() const override { return FCommunicationState.get(); }

private:
    TNavigationalStatus FNavigationalStatus = NS_UnderwayUsingEngine;
    int8_t FROTAIS = 0;
    uint16_t FSOG = 0;
    TPositionAccuracy FPositionAccuracy = PA_Low;
    uint32_t FLongitude = 0;
    uint32_t FLatitude = 0;
    uint16_t FCOG = 0;
    uint16_t FTrueHeading = 0;
    uint8_t FTimeStamp = 0;
    TSpecialManoeuvreIndicator FSpecialManoeuvre = SMI_NotAvailable;
    TSpare FExtendedCapabilities;
    bool FRAIM = false;
    // Created in the constructor with the access scheme chosen from the message ID.
    std::unique_ptr<TAISCommunicationState> FCommunicationState;
};
