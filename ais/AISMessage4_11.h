/*
 * Declares the shared class for messages 4 and 11, which differ only by the message ID given to
 * the constructor. It holds UTC fields as plain integers, a position kept raw and converted to
 * degrees on access, fix type, flags and an owned communication state. GetCoordinates and
 * ComStateForReading feed the base class's reading interface, and the ITDMA readers are overridden
 * to report nothing.
 */
#pragma once

#include "ais/AISMessageText.h"

// Base station report (message 4) and UTC and date response (message 11).
class TAISMessage4_11 : public TAISLayoutMessage<TAISMessage4_11> {
public:
    // Explicit, so a bare number never converts silently into a message.
    explicit TAISMessage4_11(uint8_t LMsgID);

    uint16_t UTCYear() const { return FUTCYear; }
    void SetUTCYear(uint16_t v) { FUTCYear = v; }
    uint8_t UTCMonth() const { return FUTCMonth; }
    void SetUTCMonth(uint8_t v) { FUTCMonth = v; }
    uint8_t UTCDay() const { return FUTCDay; }
    void SetUTCDay(uint8_t v) { FUTCDay = v; }
    uint8_t UTCHour() const { return FUTCHour; }
    void SetUTCHour(uint8_t v) { FUTCHour = v; }
    uint8_t UTCMinute() const { return FUTCMinute; }
    void SetUTCMinute(uint8_t v) { FUTCMinute = v; }
    uint8_t UTCSecond() const { return FUTCSecond; }
    void SetUTCSecond(uint8_t v) { FUTCSecond = v; }
    TPositionAccuracy PositionAccuracy() const { return FPositionAccuracy; }
    void SetPositionAccuracy(TPositionAccuracy v) { FPositionAccuracy = v; }
    // Converted from the raw stored integer on each read; the setter stores the raw form.
    double Longitude() const { return RawToDegrees(FLongitude); }
    void SetLongitude(double v) { FLongitude = DegreesToRaw(v); }
    double Latitude() const { return RawToDegrees(FLatitude); }
    void SetLatitude(double v) { FLatitude = DegreesToRaw(v); }
    TTypeOfElecPosFix TypeOfElPosFix() const { return FTypeOfElPosFix; }
    void SetTypeOfElPosFix(TTypeOfElecPosFix v) { FTypeOfElPosFix = v; }
    TTransCtrlLongBroadcast TCLRBM() const { return FTCLRBM; }
    void SetTCLRBM(TTransCtrlLongBroadcast v) { FTCLRBM = v; }
    TSpare Spare() const { return FSpare; }
    void SetSpare(const TSpare& v) { StoreSpare(FSpare, v); }
    bool RAIM() const { return FRAIM; }
    void SetRAIM(bool v) { FRAIM = v; }
    // The state is created by the constructor and owned by the message, so the returned pointer
    // lives only as long as the message does.
    TAISCommunicationState* CommunicationState() const { return FCommunicationState.get(); }

    bool GetCoordinates(double& LLat, double& LLon) const override
    {
        return ReportPosition(Latitude(), Longitude(), LLat, LLon);
    }
    // Base stations report no ITDMA values.
    bool ReadSlotIncrement(uint16_t& LSlotIncrement) const override;
    bool ReadNumberOFSlots(ECS_NumberOfSlots& LNumberOfSlots) const override;
    bool ReadKeepFlag(bool& LKeepFlag) const override;

    static std::span<const TAISField<TAISMessage4_11>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage4_11>& TextForm();

protected:
    const TAISCommunicationState* ComStateForReading() const override { return FCommunicationState.get(); }

private:
    // The zero defaults of year, month and day equal the last number the layout passes for those
    // fields.
    uint16_t FUTCYear = 0;
    uint8_t FUTCMonth = 0;
    uint8_t FUTCDay = 0;
    uint8_t FUTCHour = 0;
    uint8_t FUTCMinute = 0;
    uint8_t FUTCSecond = 0;
    TPositionAccuracy FPositionAccuracy = PA_Low;
    uint32_t FLongitude = 0;
    uint32_t FLatitude = 0;
    TTypeOfElecPosFix FTypeOfElPosFix = 0;
    TTransCtrlLongBroadcast FTCLRBM = TCLBM_Stop;
    TSpare FSpare;
    bool FRAIM = false;
    std::unique_ptr<TAISCommunicationState> FCommunicationState;
};
