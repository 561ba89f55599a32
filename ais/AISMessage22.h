/*
 * Declares channel management as raw members with accessors. The four corner coordinates are
 * stored in tenth-minute raw units and converted with the Tenth conversions. GetCoordinates gives
 * the base class no position.
 */
#pragma once

#include "ais/AISMessageText.h"

// Channel management (message 22); the corners are always read as positions, in 1/10 minute.
class TAISMessage22 : public TAISLayoutMessage<TAISMessage22> {
public:
    TAISMessage22();

    TSpare Spare1() const { return FSpare1; }
    void SetSpare1(const TSpare& v) { StoreSpare(FSpare1, v); }
    uint16_t ChannelA() const { return FChannelA; }
    void SetChannelA(uint16_t v) { FChannelA = v; }
    uint16_t ChannelB() const { return FChannelB; }
    void SetChannelB(uint16_t v) { FChannelB = v; }
    TTxRxMode TxRxMode() const { return FTxRxMode; }
    void SetTxRxMode(TTxRxMode v) { FTxRxMode = v; }
    bool Power() const { return FPower; }
    void SetPower(bool v) { FPower = v; }
    // The setter stores DegreesToTenthRaw(v), so reading back gives the value at tenth-minute
    // resolution, not the exact input.
    double Longitude1() const { return TenthRawToDegrees(FLongitude1); }
    void SetLongitude1(double v) { FLongitude1 = DegreesToTenthRaw(v); }
    double Latitude1() const { return TenthRawToDegrees(FLatitude1); }
    void SetLatitude1(double v) { FLatitude1 = DegreesToTenthRaw(v); }
    double Longitude2() const { return TenthRawToDegrees(FLongitude2); }
    void SetLongitude2(double v) { FLongitude2 = DegreesToTenthRaw(v); }
    double Latitude2() const { return TenthRawToDegrees(FLatitude2); }
    void SetLatitude2(double v) { FLatitude2 = DegreesToTenthRaw(v); }
    bool MsgIndicator() const { return FMsgIndicator; }
    void SetMsgIndicator(bool v) { FMsgIndicator = v; }
    bool ChannelABW() const { return FChannelABW; }
    void SetChannelABW(bool v) { FChannelABW = v; }
    bool ChannelBBW() const { return FChannelBBW; }
    void SetChannelBBW(bool v) { FChannelBBW = v; }
    uint8_t TransitionalZone() const { return FTransitionalZone; }
    void SetTransitionalZone(uint8_t v) { FTransitionalZone = v; }
    TSpare Spare2() const { return FSpare2; }
    void SetSpare2(const TSpare& v) { StoreSpare(FSpare2, v); }

    // ReportNoPosition fills the outputs for the no-position case; the corners are reachable only
    // through their own getters.
    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage22>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage22>& TextForm();

private:
    TSpare FSpare1;
    uint16_t FChannelA = 0;
    uint16_t FChannelB = 0;
    // Used when no mode has been set or decoded.
    TTxRxMode FTxRxMode = TXRX_TxA_TxB_RxA_RxB;
    bool FPower = false;
    uint32_t FLongitude1 = 0;
    uint32_t FLatitude1 = 0;
    uint32_t FLongitude2 = 0;
    uint32_t FLatitude2 = 0;
    bool FMsgIndicator = false;
    bool FChannelABW = false;
    bool FChannelBBW = false;
    uint8_t FTransitionalZone = 0;
    TSpare FSpare2;
};
