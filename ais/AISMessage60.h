/*
 * Declares message 60 with one set of fields for all its parts; the part number and destination
 * indicator decide which fields are sent. The part-number and proprietary-data setters resize the
 * proprietary data, whose bit length is exposed read-only. The spare has a getter but no setter.
 */
#pragma once

#include "ais/AISMessageText.h"

#include <QByteArray>

// Report of an autonomous maritime radio device (message ID 60), in four parts.
class TAISMessage60 : public TAISTextMessage<TAISMessage60> {
public:
    TAISMessage60();

    uint8_t PartNumber() const { return FPartNumber; }
    // A part number above 3 is refused.
    void SetPartNumber(uint8_t v);
    bool DestinationIndicator() const { return FDestinationIndicator; }
    // This does not resize the proprietary data. Call SetProprietaryData or SetPartNumber
    // afterwards so the byte count and FProprietaryDataBits follow the new indicator.
    void SetDestinationIndicator(bool v) { FDestinationIndicator = v; }
    uint32_t DestinationID() const { return FDestinationID; }
    void SetDestinationID(uint32_t v) { FDestinationID = v; }
    // Converted from the raw stored integer on each read; only part 0 sends it.
    double Longitude() const { return RawToDegrees(FLongitude); }
    void SetLongitude(double v) { FLongitude = DegreesToRaw(v); }
    double Latitude() const { return RawToDegrees(FLatitude); }
    void SetLatitude(double v) { FLatitude = DegreesToRaw(v); }
    uint8_t TimeStamp() const { return FTimeStamp; }
    void SetTimeStamp(uint8_t v) { FTimeStamp = v; }
    TAMRDDeviceCode AMRDDeviceCode() const { return FAMRDDeviceCode; }
    void SetAMRDDeviceCode(TAMRDDeviceCode v) { FAMRDDeviceCode = v; }
    bool MobileFlag() const { return FMobileFlag; }
    void SetMobileFlag(bool v) { FMobileFlag = v; }
    TPositionAccuracy PositionAccuracy() const { return FPositionAccuracy; }
    void SetPositionAccuracy(TPositionAccuracy v) { FPositionAccuracy = v; }
    bool RAIM() const { return FRAIM; }
    void SetRAIM(bool v) { FRAIM = v; }
    uint8_t ExtData1ID() const { return FExtData1ID; }
    void SetExtData1ID(uint8_t v) { FExtData1ID = v; }
    uint16_t ExtData1() const { return FExtData1; }
    void SetExtData1(uint16_t v) { FExtData1 = v; }
    uint8_t ExtData2ID() const { return FExtData2ID; }
    void SetExtData2ID(uint8_t v) { FExtData2ID = v; }
    uint16_t ExtData2() const { return FExtData2; }
    void SetExtData2(uint16_t v) { FExtData2 = v; }
    QByteArray ProprietaryData() const { return FProprietaryData; }
    void SetProprietaryData(const QByteArray& v);
    // 97 with a destination and 127 without, after a setter or a decode of part 1. Decoding any
    // other part sets it to 0.
    uint8_t ProprietaryDataBits() const { return FProprietaryDataBits; }
    TSpare Spare() const { return FSpare; }

    // Only part 0 carries a position.
    bool GetCoordinates(double& LLat, double& LLon) const override;

    static std::span<const TAISField<TAISMessage60>> Layout();
    // The fields of part 0 after the destination.
    static std::span<const TAISField<TAISMessage60>> PositionLayout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage60>& TextForm();

    // The highest part number the 2-bit field holds; SetPartNumber ignores anything above it.
    static constexpr uint8_t kMaxPartNumber = 3;

protected:
    void EncodeFields() override;
    void DecodeFields() override;

private:
    void FixProprietaryDataSize();

    uint8_t FPartNumber = 0;
    bool FDestinationIndicator = false;
    uint32_t FDestinationID = 0;
    uint32_t FLongitude = 0;
    uint32_t FLatitude = 0;
    uint8_t FTimeStamp = 0;
    TAMRDDeviceCode FAMRDDeviceCode = AMRD_Unknown;
    bool FMobileFlag = false;
    TPositionAccuracy FPositionAccuracy = PA_Low;
    bool FRAIM = false;
    uint8_t FExtData1ID = 0;
    uint16_t FExtData1 = 0;
    uint8_t FExtData2ID = 0;
    uint16_t FExtData2 = 0;
    // FixProprietaryDataSize keeps this at (FProprietaryDataBits + 7) / 8 bytes. After a decode it
    // holds what FetchBytes returned.
    QByteArray FProprietaryData;
    uint8_t FProprietaryDataBits = 0;
    TSpare FSpare;
};
