/*
 * Declares the value types of AIS message fields and TAISFieldTypes, a set of static helpers that
 * convert them to display text, back from it and between character codes. Enum ordinals double as
 * indices into the text tables behind the helpers, so their order must not change, and an added
 * enumerator needs its text at the same index. TDifferentialCorrectionData holds the message 17
 * fields and takes its data word count from the list itself.
 */
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// The 6-bit ASCII of AIS text fields, index = 6-bit value.
inline constexpr char16_t kAIS6BitASCII[] = u"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_ !\"#$%&'()*+,-./0123456789:;<=>?";
// The six-bit payload armouring of NMEA sentences, index = 6-bit value.
inline constexpr char16_t kAISArmouring[] = u"0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVW`abcdefghijklmnopqrstuvw";

// Ordinals index the status text table. The reserved values and NS_Unknown have no text, so they
// print as empty and are left out of NavigationalStatusStates, which ends at NS_Unknown.
enum TNavigationalStatus : uint8_t {
    NS_UnderwayUsingEngine,
    NS_AtAnchor,
    NS_NotUnderCommand,
    NS_RestrictedManeuverability,
    NS_ConstrainedByHerDraught,
    NS_Moored,
    NS_Aground,
    NS_EngagedInFishing,
    NS_UnderWaySailing,
    NS_Reserved9,
    NS_Reserved10,
    NS_PowerDrivenVesselTowingAstern,
    NS_PowerDrivenVesselPushingAheadOrTowingAlongside,
    NS_Reserved13,
    NS_AIS_SART,
    NS_AIT_Test,
    NS_Unknown
};

// PA_Unknown has no text and is the fallback of StringToPositionAccuracy.
enum TPositionAccuracy : uint8_t { PA_Low, PA_High, PA_Unknown };

// SMI_Unknown has no text and is the fallback for an unmatched text.
enum TSpecialManoeuvreIndicator : uint8_t {
    SMI_NotAvailable,
    SMI_NotEngagedInSpecialManoeuvre,
    SMI_EngagedInSpecialManoeuvre,
    SMI_Unknown
};

// Ordinals index the AtoN text table; TOA_Unknown comes last and has no text.
enum TTypeOfAtoN : uint8_t {
    TOA_NotSpecified,
    TOA_ReferencePoint,
    TOA_RACON,
    TOA_FixedStructures,
    TOA_EmergencyWreckMarkingBuoy,
    TOA_LightWithoutSectors,
    TOA_LightWithSectors,
    TOA_LeadingLightFront,
    TOA_LeadingLightRear,
    TOA_BeaconCardinalN,
    TOA_BeaconCardinalE,
    TOA_BeaconCardinalS,
    TOA_BeaconCardinalO,
    TOA_BeaconPortHand,
    TOA_BeaconStarbordHand,
    TOA_BeaconPreferredChannelPortHand,
    TOA_BeaconPreferredChannelAStarboardHand,
    TOA_BeaconIsolatedDanger,
    TOA_BeaconSafeWater,
    TOA_BeaconSpecialMark,
    TOA_CardinalMarkN,
    TOA_CardinalMarkE,
    TOA_CardinalMarkS,
    TOA_CardinalMarkW,
    TOA_PortHandMark,
    TOA_StarboardHandMark,
    TOA_PreferredChannelPortHand,
    TOA_PreferredChannelStarboardHand,
    TOA_IsolatedDanger,
    TOA_SafeWater,
    TOA_SpecialMark,
    TOA_LightVessel_LANBY_Rigs,
    TOA_Unknown
};

// Each two-value enum below has one text per value, and an unmatched text converts to its first
// value.
enum TTransCtrlLongBroadcast : uint8_t { TCLBM_Stop, TCLBM_Transmit };

enum TAltitudeSensor : uint8_t { TAS_GNSS, TAS_Barometric };

enum TComStateSelect : uint8_t { CSSF_SOTDMA, CSSF_ITDMA };

enum TTxRxMode : uint8_t { TXRX_TxA_TxB_RxA_RxB, TXRX_TxA_RxA_RxB, TXRX_TxB_RxA_RxB };

// Sixteen values with one text each; ST_FutureUse5 ends the list.
enum TStationType : uint8_t {
    ST_AllTypesOfMobiles,
    ST_ClassAMobileStationsOnly,
    ST_AllTypesOfClassBMobileStations,
    ST_SARAirborneMobileStation,
    ST_ClassBSOMobileStationsOnly,
    ST_ClassBCSShipborneMobileStationOnly,
    ST_InlandWaterways,
    ST_RegionalUse1,
    ST_RegionalUse2,
    ST_RegionalUse3,
    ST_BaseStationCoverageArea,
    ST_FutureUse1,
    ST_FutureUse2,
    ST_FutureUse3,
    ST_FutureUse4,
    ST_FutureUse5
};

// AMRD_Unknown at 0 prints as Not specified and is also the fallback for an unmatched text.
enum TAMRDDeviceCode : uint8_t {
    AMRD_Unknown,
    AMRD_Fishnet,
    AMRD_StaticMK,
    AMRD_DynamicMK,
    AMRD_Diver,
    AMRD_Rental,
    AMRD_Autonomy,
    AMRD_HydroSTA,
    AMRD_Surveyor,
    AMRD_Regatta,
    AMRD_Barge,
    AMRD_FishPot,
    AMRD_FishArea,
    AMRD_CableEnd
};

// AMRD_ED_UnitID is the last value that AMRDExtDataModes lists.
enum TAMRDExtData : uint8_t { AMRD_ED_SOG, AMRD_ED_COG, AMRD_ED_DynamicStatus, AMRD_ED_HealthStatus, AMRD_ED_UnitID };

// Type of electronic position fixing device, 0 to 15; the codes have no names.
using TTypeOfElecPosFix = uint8_t;

// Estimated time of arrival (message 5); month 0, day 0, hour 24, minute 60 mean not available.
struct TAISDateTime {
    // AISDateTimeToUInt32 packs these into 20 bits: 4 for month, 5 each for day and hour, and 6
    // for minute.
    uint8_t Month = 0;
    uint8_t Day = 0;
    uint8_t Hour = 0;
    uint8_t Minute = 0;

    // Compares member by member, so two ETAs are equal only when all four fields are.
    friend bool operator==(const TAISDateTime&, const TAISDateTime&) = default;
};

// Filled by DecodeShipType; each part is "-" when the code does not define it.
struct TShipType {
    QString ShipType;
    QString Cargo;
    QString State;
};

// The differential correction data of message 17.
class TDifferentialCorrectionData {
public:
    // The setters store values unchanged, with no range checks.
    uint8_t MessageType() const { return FMessageType; }
    void SetMessageType(uint8_t v) { FMessageType = v; }
    uint16_t StationID() const { return FStationID; }
    void SetStationID(uint16_t v) { FStationID = v; }
    uint16_t ZCount() const { return FZCount; }
    void SetZCount(uint16_t v) { FZCount = v; }
    uint8_t SequenceNumber() const { return FSequenceNumber; }
    void SetSequenceNumber(uint8_t v) { FSequenceNumber = v; }
    uint8_t Health() const { return FHealth; }
    void SetHealth(uint8_t v) { FHealth = v; }
    // This overload lets callers edit or resize the words in place, and N follows any size change.
    const QList<uint32_t>& DGNSSData() const { return FDGNSSData; }
    QList<uint32_t>& DGNSSData() { return FDGNSSData; }
    void SetDGNSSData(const QList<uint32_t>& v) { FDGNSSData = v; }
    // Number of 24-bit data words; writing keeps the first words and adds zeros.
    uint8_t N() const { return uint8_t(FDGNSSData.size()); }
    void SetN(uint8_t v) { FDGNSSData.resize(v, 0); }

private:
    // All zero and the list empty on construction, so N starts at 0.
    uint8_t FMessageType = 0;
    uint16_t FStationID = 0;
    uint16_t FZCount = 0;
    uint8_t FSequenceNumber = 0;
    uint8_t FHealth = 0;
    QList<uint32_t> FDGNSSData;
};

class TAISFieldTypes {
public:
    // Deleted, so the class serves only as a holder of static helpers.
    TAISFieldTypes() = delete;

    static uint8_t Get6BitASCII(QChar LChar);
    // For a character outside the armouring set, GetNMEAASCII gives 0 and GetNMEAIdx gives 255.
    static uint8_t GetNMEAASCII(QChar LChar);
    static uint8_t GetNMEAIdx(QChar LChar);
    static QChar GetNMEAChar(uint8_t LByte);
    // The 6-bit ASCII character of a 6-bit value (the low 6 bits are used).
    static QChar Get6BitChar(uint8_t LByte) { return QChar(kAIS6BitASCII[LByte & 0x3F]); }

    static QString NavigationalStatusToString(TNavigationalStatus LValue);
    static QString PositionAccuracyToString(TPositionAccuracy LValue);
    static QString SpecialManoeuvreIndicatorToString(TSpecialManoeuvreIndicator LValue);
    static QString TypeOfElecPosFixToString(TTypeOfElecPosFix LValue);
    static QString TypeOfAtoNToString(TTypeOfAtoN LValue);
    static QString TransCtrlLongBroadcastToString(TTransCtrlLongBroadcast LValue);
    static QString AltitudeSensorToString(TAltitudeSensor LValue);
    static QString ComStateSelFlagToString(TComStateSelect LValue);
    static QString TxRxModeToString(TTxRxMode LValue);
    static QString StationTypeToString(TStationType LValue);
    static QString AMRDDeviceCodeToString(TAMRDDeviceCode LValue);
    static QString AMRDExtDataToString(TAMRDExtData LValue);

    // Need an exact text match; an unmatched text gives a fallback chosen per field.
    static TNavigationalStatus StringToNavigationalStatus(const QString& LValue);
    static TPositionAccuracy StringToPositionAccuracy(const QString& LValue);
    static TSpecialManoeuvreIndicator StringToSpecialManoeuvreIndicator(const QString& LValue);
    static TTypeOfElecPosFix StringToTypeOfElecPosFix(const QString& LValue);
    static TTypeOfAtoN StringToTypeOfAtoN(const QString& LValue);
    static TTransCtrlLongBroadcast StringToTransCtrlLongBroadcast(const QString& LValue);
    static TAltitudeSensor StringToAltitudeSensor(const QString& LValue);
    static TComStateSelect StringToComStateSelFlag(const QString& LValue);
    static TTxRxMode StringToTxRxMode(const QString& LValue);
    static TStationType StringToStationType(const QString& LValue);
    static TAMRDDeviceCode StringToAMRDDeviceCode(const QString& LValue);
    static TAMRDExtData StringToAMRDExtData(const QString& LValue);

    // Clear the list, then fill it with the texts in ordinal order, skipping values without a
    // text.
    static void NavigationalStatusStates(QStringList& LStates);
    static void PositionAccuracyStates(QStringList& LStates);
    static void SpecialManoeuvreIndicatorStates(QStringList& LStates);
    static void TypeOfElecPosFixStates(QStringList& LStates);
    static void TypeOfAtoNStates(QStringList& LStates);
    static void TransCtrlLongBroadcastStates(QStringList& LStates);
    static void AltitudeSensorStates(QStringList& LStates);
    static void ComStateSelFlagStates(QStringList& LStates);
    static void TxRxModeStates(QStringList& LStates);
    static void StationTypeStates(QStringList& LStates);
    static void AMRDDeviceCodes(QStringList& LStates);
    static void AMRDExtDataModes(QStringList& LStates);

    static uint32_t AISDateTimeToUInt32(const TAISDateTime& LValue);
    static TAISDateTime UInt32ToAISDateTime(uint32_t LValue);
    static QString AISDateTimeToString(const TAISDateTime& LValue);
    // Expects the zero-padded "DD.MM hh:mm" form that AISDateTimeToString writes.
    static TAISDateTime StringToAISDateTime(const QString& LValue);

    // Codes 0 to 99 are split into tens and units; larger codes give dashes only.
    static TShipType DecodeShipType(uint8_t LShipType);

private:
    // Both give "-" for a units digit without a text.
    static QString CargoCategoryToString(uint8_t LValue);
    static QString VesselActivityToString(uint8_t LValue);
};
