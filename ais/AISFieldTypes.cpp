/*
 * Converts AIS field values to and from display text and packed forms. Enum values index fixed
 * text tables, and textOf, valueOf and fillStates give the text of a value, the value of a text
 * and the list for a selector; null entries mark values that have no text. The rest maps
 * characters between the 6-bit AIS text alphabet, the NMEA payload armouring and 6-bit values. It
 * also packs and prints the ETA date-time and splits a ship-type code into type, cargo and
 * activity texts.
 */
#include "ais/AISFieldTypes.h"

#include <iterator>

// The count is 65 because each literal carries its terminating null after the 64 characters.
static_assert(std::size(kAIS6BitASCII) == 65 && std::size(kAISArmouring) == 65, "code tables hold 64 characters");

namespace {
// Display texts by ordinal; nullptr marks a value without a text (reserved, unknown).
const char* const kNavigationalStatusTexts[] = {
    "Underway using engine", "At anchor", "Not under command", "Restricted maneuverability",
    "Constrained by her draught", "Moored", "Aground", "Engaged in fishing", "Under way sailing", nullptr, nullptr,
    "Power driven vessel towing astern", "Power driven vessel pushing ahead or towing alongside", nullptr,
    "AIS-SART", "AIS-Test", nullptr};
// Index 2 (PA_Unknown) has no text, so it prints as empty and is left out of the list.
const char* const kPositionAccuracyTexts[] = {"Low", "High", nullptr};
const char* const kSpecialManoeuvreTexts[] = {"Not available", "Not engaged in special manoeuvre",
                                              "Engaged in special manoeuvre", nullptr};
// The table has 17 entries: codes 9 to 14 and code 16 have no text and 15 is internal GNSS, so
// TypeOfElecPosFixStates lists 10 texts.
const char* const kTypeOfElecPosFixTexts[] = {
    "Undefined", "GPS", "GLONASS", "Combined GPS/GLONASS", "Loran-C", "Chayka", "Integrated Navigation System",
    "Surveyed", "Galileo", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Internal GNSS", nullptr};
// Indices follow TTypeOfAtoN; the last entry, TOA_Unknown at 32, has no text.
const char* const kTypeOfAtoNTexts[] = {"Type of AtoN not specified",
                                        "Reference point",
                                        "RACON",
                                        "Fixed structures off-shore,",
                                        "Emergency Wreck Marking Buoy",
                                        "Light, without sectors",
                                        "Light, with sectors",
                                        "Leading Light Front",
                                        "Leading Light Rear",
                                        "Beacon, Cardinal N",
                                        "Beacon, Cardinal E",
                                        "Beacon, Cardinal S",
                                        "Beacon, Cardinal W",
                                        "Beacon, Port hand",
                                        "Beacon, Starboard hand",
                                        "Beacon, Preferred Channel port hand",
                                        "Beacon, Preferred Channel starboard hand",
                                        "Beacon, Isolated danger",
                                        "Beacon, Safe water",
                                        "Beacon, Special mark",
                                        "Cardinal Mark N",
                                        "Cardinal Mark E",
                                        "Cardinal Mark S",
                                        "Cardinal Mark W",
                                        "Port hand Mark",
                                        "Starboard hand Mark",
                                        "Preferred Channel Port hand",
                                        "Preferred Channel Starboard hand",
                                        "Isolated danger",
                                        "Safe Water",
                                        "Special Mark",
                                        "Light Vessel/LANBY/Rigs",
                                        nullptr};
// This table and the next three have no null entries, so every value in range has a text.
const char* const kTransCtrlTexts[] = {"Stop Transmission of Msg 27", "Request Transmission of Msg 27"};
const char* const kAltitudeSensorTexts[] = {"GNSS", "Barometric source"};
const char* const kComStateSelTexts[] = {"SOTMA follows", "ITDMA follows"};
const char* const kTxRxModeTexts[] = {"Tx A/Tx B, Rx A/Rx B", "Tx A, Rx A/Rx B", "Tx B, Rx A/Rx B"};
const char* const kStationTypeTexts[] = {"all types of mobiles",
                                         "Class A mobile stations only",
                                         "all types of Class B mobile stations",
                                         "SAR airborne mobile station",
                                         "Class B \u201CSO\u201D mobile stations only",
                                         "Class B \u201CCS\u201D shipborne mobile station only",
                                         "inland waterways",
                                         "regional use 1",
                                         "regional use 2",
                                         "regional use 3",
                                         "base station coverage area",
                                         "for future use 1",
                                         "for future use 2",
                                         "for future use 3",
                                         "for future use 4",
                                         "for future use 5"};
// Indices follow TAMRDDeviceCode, from 0 to AMRD_CableEnd at 13.
const char* const kAMRDDeviceCodeTexts[] = {"Not specified",
                                            "Fishnet marker",
                                            "Static position marker",
                                            "Dynamic/mobile position marker",
                                            "Diver tracker",
                                            "Rental boat tracker",
                                            "Unnamed Autonomous Vehicle",
                                            "Meteorological-hydrological station",
                                            "Survey station",
                                            "Regatta participant tracker",
                                            "Barge locator",
                                            "Fish pot marker",
                                            "Fish area",
                                            "Marker of the terminus of a cable or pipe"};
const char* const kAMRDExtDataTexts[] = {"Speed over ground", "Course over ground", "Dynamic status", "Health status",
                                         "Unit ID"};

// Bounds the value by the table length N, so an enum value cast from a wider number gives an empty
// string instead of reading past the table. An empty result also marks a null entry.
template <size_t N>
QString textOf(const char* const (&texts)[N], unsigned value)
{
    return value < N && texts[value] ? QString::fromUtf8(texts[value]) : QString();
}

// The value whose text is exactly the given one; values without a text never match.
template <size_t N>
uint8_t valueOf(const char* const (&texts)[N], const QString& text, uint8_t fallback)
{
    // Scans in ordinal order and needs an exact match, so a text that differs only in case or
    // spacing gets the fallback.
    for (size_t i = 0; i < N; ++i)
        if (texts[i] && text == QString::fromUtf8(texts[i]))
            return uint8_t(i);
    return fallback;
}

// Fills the list with the texts of ordinals 0 to last, skipping those without a text.
template <size_t N>
void fillStates(const char* const (&texts)[N], unsigned last, QStringList& list)
{
    list.clear();
    // Skipped ordinals leave gaps, so after a null entry a list position no longer equals the enum
    // value; map the chosen text back with the StringTo functions instead.
    for (unsigned i = 0; i <= last; ++i) {
        const QString text = textOf(texts, i);
        if (!text.isEmpty())
            list.append(text);
    }
}
} // namespace

// Reverses Get6BitChar: '@' to '_' (64 to 95) become 0 to 31, and space to '?' (32 to 63) keep
// their code, so 'A' gives 1 and '0' gives 48. Any other character, lower case included, gives 0,
// the same as '@'.
uint8_t TAISFieldTypes::Get6BitASCII(QChar LChar)
{
    const char16_t c = LChar.unicode();
    if (c >= 64 && c <= 95)
        return uint8_t(c - 64);
    if (c >= 32 && c <= 63)
        return uint8_t(c);
    return 0;
}

uint8_t TAISFieldTypes::GetNMEAASCII(QChar LChar)
{
    // A character outside the armouring set gives 0, which is also the value of '0'; use
    // GetNMEAIdx where the two must be told apart.
    const uint8_t idx = GetNMEAIdx(LChar);
    return idx == 255 ? 0 : idx;
}

uint8_t TAISFieldTypes::GetNMEAIdx(QChar LChar)
{
    // '0' to 'W' (48 to 87) become 0 to 39 and '`' to 'w' (96 to 119) become 40 to 63, skipping
    // codes 88 to 95; for example, 'w' gives 119 - 56 = 63. 255 marks a character outside the set.
    const char16_t c = LChar.unicode();
    if (c >= 48 && c <= 87)
        return uint8_t(c - 48);
    if (c >= 96 && c <= 119)
        return uint8_t(c - 56);
    return 255;
}

QChar TAISFieldTypes::GetNMEAChar(uint8_t LByte)
{
    // Values above 63 use index 0, so they come out as '0'.
    return QChar(kAISArmouring[LByte > 63 ? 0 : LByte]);
}

QString TAISFieldTypes::NavigationalStatusToString(TNavigationalStatus LValue)
{
    // Each ToString below gives an empty string for a value outside its table or one without a
    // text.
    return textOf(kNavigationalStatusTexts, LValue);
}
QString TAISFieldTypes::PositionAccuracyToString(TPositionAccuracy LValue)
{
    return textOf(kPositionAccuracyTexts, LValue);
}
QString TAISFieldTypes::SpecialManoeuvreIndicatorToString(TSpecialManoeuvreIndicator LValue)
{
    return textOf(kSpecialManoeuvreTexts, LValue);
}
QString TAISFieldTypes::TypeOfElecPosFixToString(TTypeOfElecPosFix LValue)
{
    return textOf(kTypeOfElecPosFixTexts, LValue);
}
QString TAISFieldTypes::TypeOfAtoNToString(TTypeOfAtoN LValue)
{
    return textOf(kTypeOfAtoNTexts, LValue);
}
QString TAISFieldTypes::TransCtrlLongBroadcastToString(TTransCtrlLongBroadcast LValue)
{
    return textOf(kTransCtrlTexts, LValue);
}
QString TAISFieldTypes::AltitudeSensorToString(TAltitudeSensor LValue)
{
    return textOf(kAltitudeSensorTexts, LValue);
}
QString TAISFieldTypes::ComStateSelFlagToString(TComStateSelect LValue)
{
    return textOf(kComStateSelTexts, LValue);
}
QString TAISFieldTypes::TxRxModeToString(TTxRxMode LValue)
{
    return textOf(kTxRxModeTexts, LValue);
}
QString TAISFieldTypes::StationTypeToString(TStationType LValue)
{
    return textOf(kStationTypeTexts, LValue);
}
QString TAISFieldTypes::AMRDDeviceCodeToString(TAMRDDeviceCode LValue)
{
    return textOf(kAMRDDeviceCodeTexts, LValue);
}
QString TAISFieldTypes::AMRDExtDataToString(TAMRDExtData LValue)
{
    return textOf(kAMRDExtDataTexts, LValue);
}

TNavigationalStatus TAISFieldTypes::StringToNavigationalStatus(const QString& LValue)
{
    // An unmatched text gives the field's Unknown value where the enum has one, else its first
    // value.
    return TNavigationalStatus(valueOf(kNavigationalStatusTexts, LValue, NS_Unknown));
}
TPositionAccuracy TAISFieldTypes::StringToPositionAccuracy(const QString& LValue)
{
    return TPositionAccuracy(valueOf(kPositionAccuracyTexts, LValue, PA_Unknown));
}
TSpecialManoeuvreIndicator TAISFieldTypes::StringToSpecialManoeuvreIndicator(const QString& LValue)
{
    return TSpecialManoeuvreIndicator(valueOf(kSpecialManoeuvreTexts, LValue, SMI_Unknown));
}
TTypeOfElecPosFix TAISFieldTypes::StringToTypeOfElecPosFix(const QString& LValue)
{
    // An unmatched text gives 0, the code whose text is Undefined.
    return valueOf(kTypeOfElecPosFixTexts, LValue, 0);
}
TTypeOfAtoN TAISFieldTypes::StringToTypeOfAtoN(const QString& LValue)
{
    return TTypeOfAtoN(valueOf(kTypeOfAtoNTexts, LValue, TOA_Unknown));
}
TTransCtrlLongBroadcast TAISFieldTypes::StringToTransCtrlLongBroadcast(const QString& LValue)
{
    return TTransCtrlLongBroadcast(valueOf(kTransCtrlTexts, LValue, TCLBM_Stop));
}
TAltitudeSensor TAISFieldTypes::StringToAltitudeSensor(const QString& LValue)
{
    return TAltitudeSensor(valueOf(kAltitudeSensorTexts, LValue, TAS_GNSS));
}
TComStateSelect TAISFieldTypes::StringToComStateSelFlag(const QString& LValue)
{
    return TComStateSelect(valueOf(kComStateSelTexts, LValue, CSSF_SOTDMA));
}
TTxRxMode TAISFieldTypes::StringToTxRxMode(const QString& LValue)
{
    return TTxRxMode(valueOf(kTxRxModeTexts, LValue, TXRX_TxA_TxB_RxA_RxB));
}
TStationType TAISFieldTypes::StringToStationType(const QString& LValue)
{
    return TStationType(valueOf(kStationTypeTexts, LValue, ST_AllTypesOfMobiles));
}
TAMRDDeviceCode TAISFieldTypes::StringToAMRDDeviceCode(const QString& LValue)
{
    return TAMRDDeviceCode(valueOf(kAMRDDeviceCodeTexts, LValue, AMRD_Unknown));
}
TAMRDExtData TAISFieldTypes::StringToAMRDExtData(const QString& LValue)
{
    return TAMRDExtData(valueOf(kAMRDExtDataTexts, LValue, AMRD_ED_SOG));
}

void TAISFieldTypes::NavigationalStatusStates(QStringList& LStates)
{
    // NS_Unknown is the last ordinal, and the list holds the 13 statuses that have a text.
    fillStates(kNavigationalStatusTexts, NS_Unknown, LStates);
}
void TAISFieldTypes::PositionAccuracyStates(QStringList& LStates)
{
    fillStates(kPositionAccuracyTexts, PA_Unknown, LStates);
}
void TAISFieldTypes::SpecialManoeuvreIndicatorStates(QStringList& LStates)
{
    fillStates(kSpecialManoeuvreTexts, SMI_Unknown, LStates);
}
void TAISFieldTypes::TypeOfElecPosFixStates(QStringList& LStates)
{
    // 16 is the last index of the table, since TTypeOfElecPosFix has no enumerator to name it.
    fillStates(kTypeOfElecPosFixTexts, 16, LStates);
}
void TAISFieldTypes::TypeOfAtoNStates(QStringList& LStates)
{
    fillStates(kTypeOfAtoNTexts, TOA_Unknown, LStates);
}
void TAISFieldTypes::TransCtrlLongBroadcastStates(QStringList& LStates)
{
    fillStates(kTransCtrlTexts, TCLBM_Transmit, LStates);
}
void TAISFieldTypes::AltitudeSensorStates(QStringList& LStates)
{
    fillStates(kAltitudeSensorTexts, TAS_Barometric, LStates);
}
void TAISFieldTypes::ComStateSelFlagStates(QStringList& LStates)
{
    fillStates(kComStateSelTexts, CSSF_ITDMA, LStates);
}
void TAISFieldTypes::TxRxModeStates(QStringList& LStates)
{
    fillStates(kTxRxModeTexts, TXRX_TxB_RxA_RxB, LStates);
}
void TAISFieldTypes::StationTypeStates(QStringList& LStates)
{
    fillStates(kStationTypeTexts, ST_FutureUse5, LStates);
}
void TAISFieldTypes::AMRDDeviceCodes(QStringList& LStates)
{
    fillStates(kAMRDDeviceCodeTexts, AMRD_CableEnd, LStates);
}
void TAISFieldTypes::AMRDExtDataModes(QStringList& LStates)
{
    fillStates(kAMRDExtDataTexts, AMRD_ED_UnitID, LStates);
}

uint32_t TAISFieldTypes::AISDateTimeToUInt32(const TAISDateTime& LValue)
{
    // Packs month into 4 bits at 16, day into 5 bits at 11, hour into 5 bits at 6 and minute into
    // 6 bits at 0, 20 bits in all, and drops bits beyond each width. 31 Dec 23:59 gives 786432 +
    // 63488 + 1472 + 59 = 851451, and the not-available ETA, month 0, day 0, 24:60, gives 1536 +
    // 60 = 1596.
    return (uint32_t(LValue.Month & 0x0F) << 16) | (uint32_t(LValue.Day & 0x1F) << 11) |
           (uint32_t(LValue.Hour & 0x1F) << 6) | uint32_t(LValue.Minute & 0x3F);
}

TAISDateTime TAISFieldTypes::UInt32ToAISDateTime(uint32_t LValue)
{
    TAISDateTime result;
    // Reverses AISDateTimeToUInt32 with the same masks, so bits above bit 19 are ignored.
    result.Minute = uint8_t(LValue & 0x3F);
    result.Hour = uint8_t((LValue >> 6) & 0x1F);
    result.Day = uint8_t((LValue >> 11) & 0x1F);
    result.Month = uint8_t((LValue >> 16) & 0x0F);
    return result;
}

QString TAISFieldTypes::AISDateTimeToString(const TAISDateTime& LValue)
{
    // Day comes first, and %.2d pads to two digits: day 5, month 3 and 7:00 give "05.03 07:00",
    // while hour 24 and minute 60 print unchanged.
    return QString::asprintf("%.2d.%.2d %.2d:%.2d", LValue.Day, LValue.Month, LValue.Hour, LValue.Minute);
}

TAISDateTime TAISFieldTypes::StringToAISDateTime(const QString& LValue)
{
    TAISDateTime result;
    // Reads two-digit groups at offsets 0, 3, 6 and 9 of the trimmed text, the layout
    // AISDateTimeToString writes, without checking the separators. Parsing stops at the first
    // group that is not a number, so "05.03 xx:00" keeps day 5 and month 3 and leaves hour and
    // minute at 0. An unpadded "5.03 07:00" fails at once and gives all zeros.
    const QString text = LValue.trimmed();
    uint8_t* const targets[] = {&result.Day, &result.Month, &result.Hour, &result.Minute};
    const int positions[] = {0, 3, 6, 9};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint value = text.mid(positions[i], 2).toUInt(&ok);
        if (!ok)
            break;
        *targets[i] = uint8_t(value & 0xFF);
    }
    return result;
}

TShipType TAISFieldTypes::DecodeShipType(uint8_t LShipType)
{
    static const char* const kSpecialCraft[] = {"Pilot vessel",
                                                "Search and rescue vessel",
                                                "Tugs",
                                                "Port tender",
                                                "Vessels with anti-pollution facilities or equipment",
                                                "Law enforcement vessel",
                                                "Spare \u2013 for assignments to local vessels",
                                                "Spare \u2013 for assignments to local vessels",
                                                "Medical transport",
                                                "Ships and aircraft of States not parties to an armed conflict"};
    static const char* const kTypeByTens[] = {"-",   "Reserved for future use", "WIG",           "Vessel",     "HSC",
                                              nullptr, "Passenger ship",        "Cargo ship",    "Tanker",     "Other"};
    const QString dash = QStringLiteral("-");
    // Every part starts as "-" and only the parts that the code's range defines are replaced;
    // codes of 100 and above keep all three dashes.
    TShipType result{dash, dash, dash};
    if (LShipType >= 100)
        return result;
    // The tens pick the ship type and the units the detail: 84 gives Tanker with cargo category
    // OS, and 52 gives Tugs.
    const uint8_t tens = LShipType / 10;
    const uint8_t units = LShipType % 10;
    switch (tens) {
    // Tens 0 and 3 read the units as a vessel activity, so 30 gives Vessel with state Fishing.
    case 0:
    case 3:
        result.ShipType = QString::fromUtf8(kTypeByTens[tens]);
        result.State = VesselActivityToString(units);
        break;
    // Tens 5 take the type text from the units alone and leave Cargo and State at "-", so the
    // nullptr at index 5 of kTypeByTens is never read.
    case 5:
        result.ShipType = QString::fromUtf8(kSpecialCraft[units]);
        break;
    // Tens 1, 2, 4 and 6 to 9 read the units as a cargo category.
    default:
        result.ShipType = QString::fromUtf8(kTypeByTens[tens]);
        result.Cargo = CargoCategoryToString(units);
        break;
    }
    return result;
}

QString TAISFieldTypes::CargoCategoryToString(uint8_t LValue)
{
    // Nine texts cover units 0 to 8; unit 9 has none, so 89 gives cargo "-".
    static const char* const kTexts[] = {"All ships of this type",
                                         "Carrying DG, HS, or MP, IMO hazard or pollutant category X",
                                         "Carrying DG, HS, or MP, IMO hazard or pollutant category Y",
                                         "Carrying DG, HS, or MP, IMO hazard or pollutant category Z",
                                         "Carrying DG, HS, or MP, IMO hazard or pollutant category OS",
                                         "Reserved for future use",
                                         "Reserved for future use",
                                         "Reserved for future use",
                                         "Reserved for future use"};
    const QString text = textOf(kTexts, LValue);
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString TAISFieldTypes::VesselActivityToString(uint8_t LValue)
{
    // Ten texts, so every units digit has one.
    static const char* const kTexts[] = {"Fishing",
                                         "Towing",
                                         "Towing and length of the tow exceeds 200 m or breadth exceeds 25 m",
                                         "Engaged in dredging or underwater operation",
                                         "Engaged in diving operations",
                                         "Engaged in military operation",
                                         "Sailing",
                                         "Pleasure craft",
                                         "Reserved for future use",
                                         "Reserved for future use"};
    // A value outside the table gives "-" rather than an empty string.
    const QString text = textOf(kTexts, LValue);
    return text.isEmpty() ? QStringLiteral("-") : text;
}
