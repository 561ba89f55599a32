/*
 * Declares the group assignment command as raw members with accessors. The corners are converted
 * between degrees and tenth-minute raw units. GetCoordinates reports no position.
 */
#pragma once

#include "ais/AISMessageText.h"

// Group assignment command (message 23); corners in 1/10 minute.
class TAISMessage23 : public TAISLayoutMessage<TAISMessage23> {
public:
    TAISMessage23();

    TSpare Spare1() const { return FSpare1; }
    void SetSpare1(const TSpare& v) { StoreSpare(FSpare1, v); }
    // Stored through DegreesToTenthRaw, so reading back gives the value at tenth-minute
    // resolution.
    double Longitude1() const { return TenthRawToDegrees(FLongitude1); }
    void SetLongitude1(double v) { FLongitude1 = DegreesToTenthRaw(v); }
    double Latitude1() const { return TenthRawToDegrees(FLatitude1); }
    void SetLatitude1(double v) { FLatitude1 = DegreesToTenthRaw(v); }
    double Longitude2() const { return TenthRawToDegrees(FLongitude2); }
    void SetLongitude2(double v) { FLongitude2 = DegreesToTenthRaw(v); }
    double Latitude2() const { return TenthRawToDegrees(FLatitude2); }
    void SetLatitude2(double v) { FLatitude2 = DegreesToTenthRaw(v); }
    TStationType StationType() const { return FStationType; }
    void SetStationType(TStationType v) { FStationType = v; }
    uint8_t TypeOfShip() const { return FTypeOfShip; }
    void SetTypeOfShip(uint8_t v) { FTypeOfShip = v; }
    TSpare Spare2() const { return FSpare2; }
    void SetSpare2(const TSpare& v) { StoreSpare(FSpare2, v); }
    TTxRxMode TxRxMode() const { return FTxRxMode; }
    // The layout gives this 2 bits, so only 0 to 3 can be carried.
    void SetTxRxMode(TTxRxMode v) { FTxRxMode = v; }
    uint8_t ReportingInterval() const { return FReportingInterval; }
    // No range check; the layout sends 4 bits, holding 0 to 15.
    void SetReportingInterval(uint8_t v) { FReportingInterval = v; }
    uint8_t QuietTime() const { return FQuietTime; }
    void SetQuietTime(uint8_t v) { FQuietTime = v; }
    TSpare Spare3() const { return FSpare3; }
    void SetSpare3(const TSpare& v) { StoreSpare(FSpare3, v); }

    // The corners are not offered as the message position.
    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage23>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage23>& TextForm();

private:
    TSpare FSpare1;
    uint32_t FLongitude1 = 0;
    uint32_t FLatitude1 = 0;
    uint32_t FLongitude2 = 0;
    uint32_t FLatitude2 = 0;
    // Used when no station type has been set or decoded.
    TStationType FStationType = ST_AllTypesOfMobiles;
    uint8_t FTypeOfShip = 0;
    TSpare FSpare2;
    TTxRxMode FTxRxMode = TXRX_TxA_TxB_RxA_RxB;
    uint8_t FReportingInterval = 0;
    uint8_t FQuietTime = 0;
    TSpare FSpare3;
};
