/*
 * Checks the AIS field helpers: the two 6-bit character tables and their fallbacks, the
 * conversions between values and texts, and what unmatched input yields. It also covers the list
 * fillers, the packed estimated time of arrival and its text form, the ship type texts, and
 * resizing of differential correction data.
 */
#include "ais/AISFieldTypes.h"

#include <gtest/gtest.h>

TEST(AISFieldTypes, CodeTablesMapCharactersAndValues)
{
    EXPECT_EQ(TAISFieldTypes::GetNMEAIdx(QLatin1Char('w')), 63);
    // A character outside the NMEA table gives 255, and the ASCII lookup gives 0 for it.
    EXPECT_EQ(TAISFieldTypes::GetNMEAIdx(QLatin1Char('X')), 255);
    EXPECT_EQ(TAISFieldTypes::GetNMEAIdx(QLatin1Char('0')), 0);
    EXPECT_EQ(TAISFieldTypes::GetNMEAIdx(QLatin1Char('W')), 39);
    EXPECT_EQ(TAISFieldTypes::GetNMEAIdx(QLatin1Char('`')), 40);
    EXPECT_EQ(TAISFieldTypes::GetNMEAASCII(QLatin1Char('X')), 0);
    EXPECT_EQ(TAISFieldTypes::GetNMEAChar(40), QLatin1Char('`'));
    // The value 64, just past the table, gives the same '0' as value 0.
    EXPECT_EQ(TAISFieldTypes::GetNMEAChar(64), QLatin1Char('0'));
    EXPECT_EQ(TAISFieldTypes::Get6BitASCII(QLatin1Char('@')), 0);
    // Lower-case and non-Latin characters have no 6-bit code and give 0, the same as '@'.
    EXPECT_EQ(TAISFieldTypes::Get6BitASCII(QLatin1Char('a')), 0);
    EXPECT_EQ(TAISFieldTypes::Get6BitASCII(QChar(0x20AC)), 0);
    EXPECT_EQ(TAISFieldTypes::Get6BitASCII(QLatin1Char(' ')), 32);
    EXPECT_EQ(TAISFieldTypes::Get6BitASCII(QLatin1Char('?')), 63);
    EXPECT_EQ(TAISFieldTypes::Get6BitASCII(QLatin1Char('_')), 31);

    // Every value survives the way through both tables.
    for (uint8_t v = 0; v < 64; ++v) {
        EXPECT_EQ(TAISFieldTypes::GetNMEAIdx(TAISFieldTypes::GetNMEAChar(v)), v);
        EXPECT_EQ(TAISFieldTypes::Get6BitASCII(TAISFieldTypes::Get6BitChar(v)), v);
    }
}

TEST(AISFieldTypes, ValueTextsAndTheirFallbacks)
{
    EXPECT_EQ(TAISFieldTypes::StringToTypeOfAtoN(QStringLiteral("Fixed structures off-shore,")), TOA_FixedStructures);
    // A text must match exactly, including its trailing comma. Anything else gives TOA_Unknown
    // here, and TCLBM_Stop for the long broadcast control.
    EXPECT_EQ(TAISFieldTypes::StringToTypeOfAtoN(QStringLiteral("Fixed structures off-shore")), TOA_Unknown);
    EXPECT_EQ(TAISFieldTypes::StringToTransCtrlLongBroadcast(QStringLiteral("Request Transmission of Msg 27")),
              TCLBM_Transmit);
    EXPECT_EQ(TAISFieldTypes::StringToTransCtrlLongBroadcast(QStringLiteral("anything")), TCLBM_Stop);
    EXPECT_EQ(TAISFieldTypes::StringToNavigationalStatus(QStringLiteral("moored")), NS_Unknown); // case counts
    // Values without a text cannot be reached from an empty string, and their own text is empty,
    // as NS_Reserved9 shows.
    EXPECT_EQ(TAISFieldTypes::StringToNavigationalStatus(QString()), NS_Unknown); // reserved texts never match
    EXPECT_EQ(TAISFieldTypes::StringToNavigationalStatus(QStringLiteral("AIS-Test")), NS_AIT_Test);
    EXPECT_EQ(TAISFieldTypes::NavigationalStatusToString(NS_Reserved9), QString());
    EXPECT_EQ(TAISFieldTypes::NavigationalStatusToString(TNavigationalStatus(200)), QString());
    EXPECT_EQ(TAISFieldTypes::TypeOfElecPosFixToString(15), QStringLiteral("Internal GNSS"));
    EXPECT_EQ(TAISFieldTypes::StringToTypeOfElecPosFix(QStringLiteral("Galileo")), 8);
    EXPECT_EQ(TAISFieldTypes::ComStateSelFlagToString(CSSF_SOTDMA), QStringLiteral("SOTMA follows"));
    EXPECT_EQ(TAISFieldTypes::StationTypeToString(ST_ClassBSOMobileStationsOnly),
              QString::fromUtf8("Class B \u201CSO\u201D mobile stations only"));
    // The text of a station type converts back to the same value, including its typographic
    // quotes.
    EXPECT_EQ(TAISFieldTypes::StringToStationType(TAISFieldTypes::StationTypeToString(ST_ClassBCSShipborneMobileStationOnly)),
              ST_ClassBCSShipborneMobileStationOnly);
    EXPECT_EQ(TAISFieldTypes::AMRDDeviceCodeToString(AMRD_CableEnd),
              QStringLiteral("Marker of the terminus of a cable or pipe"));
    EXPECT_EQ(TAISFieldTypes::StringToAMRDExtData(QStringLiteral("Unit ID")), AMRD_ED_UnitID);
    EXPECT_EQ(TAISFieldTypes::TxRxModeToString(TXRX_TxB_RxA_RxB), QStringLiteral("Tx B, Rx A/Rx B"));
}

TEST(AISFieldTypes, ListFillersSkipValuesWithoutText)
{
    struct TCase {
        void (*Fill)(QStringList&);
        qsizetype Lines;
    };
    const TCase cases[] = {
        {&TAISFieldTypes::NavigationalStatusStates, 13},  {&TAISFieldTypes::TypeOfAtoNStates, 32},
        {&TAISFieldTypes::TypeOfElecPosFixStates, 10},    {&TAISFieldTypes::PositionAccuracyStates, 2},
        {&TAISFieldTypes::SpecialManoeuvreIndicatorStates, 3}, {&TAISFieldTypes::StationTypeStates, 16},
        {&TAISFieldTypes::AMRDDeviceCodes, 14},           {&TAISFieldTypes::AMRDExtDataModes, 5},
        {&TAISFieldTypes::TxRxModeStates, 3},             {&TAISFieldTypes::ComStateSelFlagStates, 2},
    };
    for (const TCase& c : cases) {
        // The list starts with a stale line, so each filler must clear it before adding its texts.
        // The counts leave out values that have no text.
        QStringList list{QStringLiteral("left over")};
        c.Fill(list);
        EXPECT_EQ(list.size(), c.Lines);
        EXPECT_FALSE(list.contains(QStringLiteral("left over")));
    }
    QStringList states;
    TAISFieldTypes::NavigationalStatusStates(states);
    EXPECT_EQ(states[9], QStringLiteral("Power driven vessel towing astern")); // index 9 is value 11
}

TEST(AISFieldTypes, EstimatedTimeOfArrivalPacking)
{
    struct TCase {
        TAISDateTime Eta;
        uint32_t Packed;
    };
    // The month sits at bit 16, the day at bit 11, the hour at bit 6 and the minute in the low 6
    // bits. For example, 12<<16 is 0xC0000, 12<<11 is 0x6000, 23<<6 is 0x5C0 and 59 is 0x3B, which
    // together give 0xC65FB.
    const TCase cases[] = {
        {{12, 12, 23, 59}, 0xC65FB},
        {{0, 0, 24, 60}, 0x0063C}, // every part not available
        {{5, 15, 14, 0}, (5u << 16) | (15u << 11) | (14u << 6)},
        {{15, 31, 31, 63}, 0xFFFFF},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TAISFieldTypes::AISDateTimeToUInt32(c.Eta), c.Packed);
        EXPECT_EQ(TAISFieldTypes::UInt32ToAISDateTime(c.Packed), c.Eta);
    }
    // Out-of-range parts are cut to their widths.
    EXPECT_EQ(TAISFieldTypes::AISDateTimeToUInt32({0x1F, 0, 0, 0}), 0xF0000u);

    const TAISDateTime eta{6, 5, 7, 8};
    // The text form is day.month hour:minute, so the parts 6, 5, 7, 8 read as "05.06 07:08".
    // Surrounding spaces are ignored when the text is read back.
    EXPECT_EQ(TAISFieldTypes::AISDateTimeToString(eta), QStringLiteral("05.06 07:08"));
    EXPECT_EQ(TAISFieldTypes::StringToAISDateTime(QStringLiteral("05.06 07:08")), eta);
    EXPECT_EQ(TAISFieldTypes::StringToAISDateTime(QStringLiteral("  05.06 07:08  ")), eta);
    // Reading stops at the first part that is no number; the parts before it stay.
    EXPECT_EQ(TAISFieldTypes::StringToAISDateTime(QStringLiteral("05.xx 07:08")), (TAISDateTime{0, 5, 0, 0}));
    EXPECT_EQ(TAISFieldTypes::StringToAISDateTime(QString()), TAISDateTime{});
}

TEST(AISFieldTypes, ShipTypeTexts)
{
    struct TCase {
        uint8_t Value;
        const char* ShipType;
        const char* Cargo;
        const char* State;
    };
    // Each value yields a ship type, a cargo and a state text, with "-" where a text does not
    // apply. Values past the table, such as 200, give "-" for all three.
    const TCase cases[] = {
        {36, "Vessel", "-", "Sailing"},
        {6, "-", "-", "Sailing"},
        {52, "Tugs", "-", "-"},
        {74, "Cargo ship", "Carrying DG, HS, or MP, IMO hazard or pollutant category OS", "-"},
        {200, "-", "-", "-"},
        {99, "Other", "-", "-"},
        {56, "Spare \u2013 for assignments to local vessels", "-", "-"},
        {15, "Reserved for future use", "Reserved for future use", "-"},
        {38, "Vessel", "-", "Reserved for future use"},
    };
    for (const TCase& c : cases) {
        const TShipType t = TAISFieldTypes::DecodeShipType(c.Value);
        EXPECT_EQ(t.ShipType, QString::fromUtf8(c.ShipType)) << int(c.Value);
        EXPECT_EQ(t.Cargo, QString::fromUtf8(c.Cargo)) << int(c.Value);
        EXPECT_EQ(t.State, QString::fromUtf8(c.State)) << int(c.Value);
    }
}

TEST(AISFieldTypes, DifferentialCorrectionWordCount)
{
    TDifferentialCorrectionData data;
    data.SetDGNSSData({1, 2, 3});
    // SetN resizes the data list, padding it with zeros when it grows and cutting the tail when it
    // shrinks.
    data.SetN(5);
    EXPECT_EQ(data.DGNSSData(), (QList<uint32_t>{1, 2, 3, 0, 0}));
    data.SetN(2);
    EXPECT_EQ(data.DGNSSData(), (QList<uint32_t>{1, 2}));
    EXPECT_EQ(data.N(), 2);
}
