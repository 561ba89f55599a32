/*
 * Checks the codec shared by messages 4 and 11. The constructor picks the identifier and a default
 * SOTDMA communication state; tests cover where the trailing fields sit in the 168 bits, random
 * round trips for both identifiers, reading hour and minute from the communication state, and
 * corpus cases from gpsd and libais. Decoding can start from a bare payload with its fill count,
 * from VDO sentences or from corpus sentences. Timestamps are compared through a helper that
 * splits gpsd's text into numbers.
 */
#include "ais/AISMessage4_11.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
using M = TAISMessage4_11;

// The parts of gpsd's "YYYY-MM-DDTHH:MM:SSZ", not-available values kept as they are.
QList<int> timestampParts(const std::string& text)
{
    // Splitting on '-', 'T', ':' and 'Z' with empty parts dropped turns "2012-05-31T14:02:09Z"
    // into {2012, 5, 31, 14, 2, 9}.
    QList<int> parts;
    for (const QString& part : QString::fromStdString(text).split(QRegularExpression(QStringLiteral("[-T:Z]")),
                                                                  Qt::SkipEmptyParts))
        parts.append(part.toInt());
    return parts;
}
} // namespace

TEST(AISMessage4_11, IdentifierAndDefaults)
{
    // An identifier other than 4 or 11, here 12, gives message 4.
    for (auto [given, id] : {std::pair{4, 4}, {11, 11}, {12, 4}}) {
        M m{uint8_t(given)};
        EXPECT_EQ(m.MsgID(), id);
        EXPECT_EQ(m.CommunicationState()->ComStateStru(), ECSCSS_SOTDMA);
        // The spare field holds 9 bits.
        EXPECT_EQ(m.Spare().Bits, 9);
    }
}

TEST(AISMessage4_11, TrailingFieldsSitWhereTheLayoutSays)
{
    M m{4};
    m.SetTCLRBM(TCLBM_Transmit);
    m.SetSpare(TSpare{0xFFFF, 0}); // cut to 9 bits
    // 0xFFFF keeps its low 9 bits, 0x1FF.
    EXPECT_EQ(m.Spare().Value, 0x1FFu);
    m.SetSpare(TSpare{0b101010101, 0});
    m.SetRAIM(true);
    m.CommunicationState()->SetComState(0x7FFFF);
    m.Encode();
    const QString bits = m.DataBinary();
    ASSERT_EQ(bits.size(), 168);
    // The untouched bits 134 to 137 stay zero, then the transmit flag sits at bit 138, the spare
    // at 139 to 147, RAIM at 148 and the 19-bit communication state at 149 to 167.
    EXPECT_EQ(bits.mid(134, 4), QStringLiteral("0000"));
    EXPECT_EQ(bits.mid(138, 1), QStringLiteral("1"));
    EXPECT_EQ(bits.mid(139, 9), QStringLiteral("101010101"));
    EXPECT_EQ(bits.mid(148, 1), QStringLiteral("1"));
    EXPECT_EQ(bits.mid(149), QString(19, QLatin1Char('1')));

    M r{4};
    ASSERT_TRUE(r.Decode(m.DataNMEA(), m.FillBits()));
    EXPECT_EQ(r.TCLRBM(), TCLBM_Transmit);
    EXPECT_EQ(r.Spare().Value, 0b101010101u);
    EXPECT_TRUE(r.RAIM());
    EXPECT_EQ(r.CommunicationState()->ComState(), 0x7FFFFu);
}

TEST(AISMessage4_11, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(4);
    // Both identifiers share one layout and the same random sequence.
    for (uint8_t id : {4, 11}) {
        for (int i = 0; i < 50; ++i) {
            M m{id};
            m.SetStationID(random.bounded(1u << 30));
            RandomizeFields(M::Layout(), m, random);
            m.Encode();
            M r{id};
            // The VDO form decodes as well as VDM.
            ASSERT_TRUE(r.Decode(m.DataVDO()));
            EXPECT_EQ(r.StationID(), m.StationID());
            ExpectSameFields(M::Layout(), m, r);
        }
    }
}

TEST(AISMessage4_11, BaseStationsReportNoITDMAValues)
{
    M m{4};
    // Sync state 3 at bit 17, slot timeout 1 at bit 14, hour 13 at bit 9 and minute 45 at bit 2.
    m.CommunicationState()->SetComState((3u << 17) | (1u << 14) | (13u << 9) | (45u << 2));
    uint8_t hour = 0, minute = 0;
    EXPECT_TRUE(m.ReadUTCHourMin(hour, minute));
    EXPECT_EQ(hour, 13);
    EXPECT_EQ(minute, 45);
    ECS_SyncState sync = ECSSS_UTCDirect;
    EXPECT_TRUE(m.ReadSyncState(sync));
    EXPECT_EQ(sync, ECSSS_SyncToOther);
    uint16_t increment = 0;
    // Where the communication state has no such value, the reader returns false and sets 65535.
    EXPECT_FALSE(m.ReadSlotIncrement(increment));
    EXPECT_EQ(increment, 65535);
    uint16_t sog = 0;
    EXPECT_FALSE(m.ReadSOG(sog));
    EXPECT_EQ(sog, 65535);
}

TEST(AISMessage4_11, AgreesWithGpsd)
{
    int compared = 0;
    for (int type : {4, 11}) {
        for (const TDecodedCase& c : GpsdCases(type)) {
            const nlohmann::json& e = c.Expected;
            SCOPED_TRACE(c.Message.Line);
            M m{uint8_t(type)};
            ASSERT_TRUE(m.Decode(c.Message.Sentences));
            EXPECT_EQ(m.RepeatIndicator(), e["repeat"].get<int>());
            EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
            const QList<int> time = timestampParts(e["timestamp"].get<std::string>());
            // Year, month, day, hour, minute and second are compared in gpsd's order.
            EXPECT_EQ(time, (QList<int>{m.UTCYear(), m.UTCMonth(), m.UTCDay(), m.UTCHour(), m.UTCMinute(),
                                        m.UTCSecond()}));
            EXPECT_EQ(m.PositionAccuracy() == PA_High, e["accuracy"].get<bool>());
            EXPECT_EQ(SignedField(M::Layout(), m, "Longitude"), e["lon"].get<int32_t>());
            EXPECT_EQ(SignedField(M::Layout(), m, "Latitude"), e["lat"].get<int32_t>());
            EXPECT_EQ(m.TypeOfElPosFix(), e["epfd"].get<int>());
            EXPECT_EQ(m.RAIM(), e["raim"].get<bool>());
            // gpsd's radio value is the raw 19-bit communication state.
            EXPECT_EQ(m.CommunicationState()->ComState(), e["radio"].get<uint32_t>());
            ++compared;
        }
    }
    // Five cases across types 4 and 11.
    EXPECT_EQ(compared, 5);
}

TEST(AISMessage4_11, AgreesWithLibais)
{
    int compared = 0;
    for (int type : {4, 11}) {
        for (const TDecodedCase& c : LibaisCases(type)) {
            const nlohmann::json& e = c.Expected;
            M m{uint8_t(type)};
            ASSERT_TRUE(m.Decode(c.Message.Sentences));
            EXPECT_EQ(m.TCLRBM(), e["transmission_ctl"].get<int>());
            EXPECT_EQ(m.Spare().Value, e["spare"].get<uint32_t>());
            EXPECT_FLOAT_EQ(float(m.Latitude()), e["lat"].get<float>());
            const TAISCommunicationState& s = *m.CommunicationState();
            EXPECT_EQ(s.SyncState(), e["sync_state"].get<int>());
            EXPECT_EQ(s.SlotTimeoutVal(), e["slot_timeout"].get<int>());
            // libais gives a slot number or offset only for some communication states, so each is
            // checked only when present.
            if (e.contains("slot_number")) {
                EXPECT_EQ(s.SlotNumberVal(), e["slot_number"].get<int>());
            }
            if (e.contains("slot_offset")) {
                EXPECT_EQ(s.SlotOffsetVal(), e["slot_offset"].get<int>());
            }
            // The not-available position of the first example is kept but gives no coordinates.
            double lat = 0, lon = 0;
            // Coordinates are expected only when latitude is neither 91 nor -90 or below.
            EXPECT_EQ(m.GetCoordinates(lat, lon), e["lat"].get<double>() != 91.0 && e["lat"].get<double>() > -90);
            ++compared;
        }
    }
    EXPECT_EQ(compared, 2);
}
