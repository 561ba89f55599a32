/*
 * Checks messages 1, 2 and 3, which share one class. It covers how the identifier picks the
 * communication state structure, the scaling of speed and course, the not-available position,
 * random round trips, reading the communication state, agreement with gpsd and libais, and
 * decoding cut sentences.
 */
#include "ais/AISMessage1_2_3.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage1_2_3;
} // namespace

TEST(AISMessage1_2_3, IdentifierChoosesTheCommunicationState)
{
    // Given is the identifier passed to the constructor; MsgID is the one it should keep.
    struct TCase {
        uint8_t Given, MsgID;
        ECS_ComStateStru Structure;
    };
    const TCase cases[] = {{1, 1, ECSCSS_SOTDMA}, {2, 2, ECSCSS_SOTDMA}, {3, 3, ECSCSS_ITDMA},
                           {5, 1, ECSCSS_SOTDMA}, {0, 1, ECSCSS_SOTDMA}};
    for (const TCase& c : cases) {
        M m(c.Given);
        EXPECT_EQ(m.MsgID(), c.MsgID);
        EXPECT_EQ(m.CommunicationState()->ComStateStru(), c.Structure);
        // The extended capabilities field is 3 bits wide for every identifier.
        EXPECT_EQ(m.ExtendedCapabilities().Bits, 3);
    }
}

TEST(AISMessage1_2_3, SpeedAndCourseScaling)
{
    struct TCase {
        double Knots;
        uint16_t Raw;
    };
    // Raw values are tenths, with halves going to the even neighbour: 12.25 gives 122.5 and so
    // 122, 12.75 gives 128, 0.05 gives 0, 0.15 gives 2, and 102.3 gives 1023. A negative input
    // stores 0xFFFF.
    const TCase cases[] = {{12.25, 122}, {12.75, 128}, {102.3, 1023}, {0.05, 0}, {0.15, 2}, {-0.1, 0xFFFF}};
    for (const TCase& c : cases) {
        M m(1);
        m.SetSOG(c.Knots);
        // Course uses the same factor of 10, so each case expects the same raw value for speed and
        // for course.
        m.SetCOG(c.Knots);
        uint16_t raw = 0;
        ASSERT_TRUE(m.ReadSOG(raw));
        EXPECT_EQ(raw, c.Raw) << c.Knots;
        ASSERT_TRUE(m.ReadCOG(raw));
        EXPECT_EQ(raw, c.Raw) << c.Knots;
    }
    M m(1);
    ASSERT_TRUE(m.Decode(QStringLiteral("15RTgt0PAso;90TKcjM8h6g208CQ")));
    EXPECT_DOUBLE_EQ(m.SOG(), 12.3);
    EXPECT_DOUBLE_EQ(m.COG(), 224.0);
}

TEST(AISMessage1_2_3, NotAvailablePositionIsKeptButIsNoPosition)
{
    M m(1);
    m.SetLongitude(181);
    m.SetLatitude(91);
    m.Encode();
    M r(1);
    ASSERT_TRUE(r.Decode(m.DataVDM()));
    // Raw coordinates count 600000 per degree, so 181 and 91 are stored as given rather than
    // cleared.
    EXPECT_EQ(RawField(M::Layout(), r, "Longitude"), 181u * 600000);
    EXPECT_EQ(RawField(M::Layout(), r, "Latitude"), 91u * 600000);
    EXPECT_DOUBLE_EQ(r.Longitude(), 181.0);
    double lat = 0, lon = 0;
    // A longitude of 181 and a latitude of 91 mean "not available", so GetCoordinates refuses them
    // even though the values are kept.
    EXPECT_FALSE(r.GetCoordinates(lat, lon));

    r.SetLatitude(-33.5);
    EXPECT_FALSE(r.GetCoordinates(lat, lon)); // the longitude is still not available
    r.SetLongitude(151.2);
    ASSERT_TRUE(r.GetCoordinates(lat, lon));
    EXPECT_DOUBLE_EQ(lat, -33.5);
    EXPECT_DOUBLE_EQ(lon, 151.2);
}

TEST(AISMessage1_2_3, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(1);
    for (uint8_t id : {1, 2, 3}) {
        for (int i = 0; i < 50; ++i) {
            M m(id);
            // The repeat indicator (0 to 3) and the station ID (30 bits) are drawn here and
            // compared explicitly after decoding.
            m.SetRepeatIndicator(uint8_t(random.bounded(4)));
            m.SetStationID(random.bounded(1u << 30));
            RandomizeFields(M::Layout(), m, random);
            m.Encode();
            EXPECT_EQ(m.BitCount(), 168u);
            M r(id);
            ASSERT_TRUE(r.Decode(m.DataVDM()));
            // The whole bit string must match, not only the fields the layout lists.
            EXPECT_EQ(r.DataBinary(), m.DataBinary());
            EXPECT_EQ(r.StationID(), m.StationID());
            EXPECT_EQ(r.RepeatIndicator(), m.RepeatIndicator());
            ExpectSameFields(M::Layout(), m, r);
        }
    }
}

TEST(AISMessage1_2_3, CommunicationStateReadings)
{
    // A message 3 carries ITDMA: increment, number of slots and keep flag.
    M three(3);
    three.CommunicationState()->SetSlotIncrementVal(1125);
    three.CommunicationState()->SetKeepFlagVal(true);
    three.Encode();
    M r(3);
    ASSERT_TRUE(r.Decode(three.DataNMEA()));
    uint16_t increment = 0;
    EXPECT_TRUE(r.ReadSlotIncrement(increment));
    EXPECT_EQ(increment, 1125);
    bool keep = false;
    EXPECT_TRUE(r.ReadKeepFlag(keep));
    EXPECT_TRUE(keep);
    uint8_t timeout = 0;
    // An ITDMA state has no slot timeout, so that read reports false.
    EXPECT_FALSE(r.ReadSlotTimeout(timeout));
    // Sync starts at a different value so the read must overwrite it; no sync state was set before
    // encoding, so the expected UTC direct is what a new message carries.
    ECS_SyncState sync = ECSSS_SyncToOther;
    EXPECT_TRUE(r.ReadSyncState(sync));
    EXPECT_EQ(sync, ECSSS_UTCDirect);

    // A message 1 carries SOTDMA.
    M one(1);
    ASSERT_TRUE(one.Decode(QStringLiteral("15RTgt0PAso;90TKcjM8h6g208CQ")));
    EXPECT_TRUE(one.ReadSlotTimeout(timeout));
    EXPECT_FALSE(one.ReadSlotIncrement(increment));
    uint16_t heading = 0;
    // True heading can be read from a message 1 too; this report carries 215.
    EXPECT_TRUE(one.ReadTrueHeading(heading));
    EXPECT_EQ(heading, 215);
}

// gpsd's published raw decode of its regression input, field by field.
TEST(AISMessage1_2_3, AgreesWithGpsd)
{
    int compared = 0;
    for (int type : {1, 2, 3}) {
        for (const TDecodedCase& c : GpsdCases(type)) {
            const nlohmann::json& e = c.Expected;
            M m{uint8_t(type)};
            ASSERT_TRUE(m.Decode(c.Message.Sentences)) << c.Message.Line;
            SCOPED_TRACE(c.Message.Line);
            EXPECT_EQ(m.MsgID(), type);
            EXPECT_EQ(m.RepeatIndicator(), e["repeat"].get<int>());
            EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
            EXPECT_EQ(m.NavigationalStatus(), e["status"].get<int>());
            EXPECT_EQ(m.ROTAIS(), e["turn"].get<int>());
            EXPECT_EQ(RawField(M::Layout(), m, "SOG"), e["speed"].get<uint32_t>());
            EXPECT_EQ(m.PositionAccuracy() == PA_High, e["accuracy"].get<bool>());
            EXPECT_EQ(SignedField(M::Layout(), m, "Longitude"), e["lon"].get<int32_t>());
            EXPECT_EQ(SignedField(M::Layout(), m, "Latitude"), e["lat"].get<int32_t>());
            EXPECT_EQ(RawField(M::Layout(), m, "COG"), e["course"].get<uint32_t>());
            EXPECT_EQ(m.TrueHeading(), e["heading"].get<int>());
            EXPECT_EQ(m.TimeStamp(), e["second"].get<int>());
            EXPECT_EQ(m.SpecialManoeuvre(), e["maneuver"].get<int>());
            EXPECT_EQ(m.RAIM(), e["raim"].get<bool>());
            // Also for the report of 163 bits: both read the radio field from the bits that arrived.
            EXPECT_EQ(m.CommunicationState()->ComState(), e["radio"].get<uint32_t>());
            ++compared;
        }
    }
    // Types 1, 2 and 3 together give 6 gpsd cases.
    EXPECT_EQ(compared, 6);
}

// libais's decode of its examples, for the communication state values gpsd does not print.
TEST(AISMessage1_2_3, CommunicationStateAgreesWithLibais)
{
    int compared = 0;
    for (int type : {1, 2, 3}) {
        for (const TDecodedCase& c : LibaisCases(type)) {
            const nlohmann::json& e = c.Expected;
            M m{uint8_t(type)};
            ASSERT_TRUE(m.Decode(c.Message.Sentences));
            EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
            // libais prints single-precision floats.
            EXPECT_FLOAT_EQ(float(m.Latitude()), e["lat"].get<float>());
            EXPECT_FLOAT_EQ(float(m.Longitude()), e["lon"].get<float>());
            EXPECT_FLOAT_EQ(float(m.SOG()), e["speed"].get<float>());
            EXPECT_EQ(m.ExtendedCapabilities().Value, e["spare"].get<uint32_t>());
            const TAISCommunicationState& s = *m.CommunicationState();
            EXPECT_EQ(s.SyncState(), e["sync_state"].get<int>());
            if (type == 3) {
                // ITDMA fields are checked only for message 3, and SOTDMA fields only for messages
                // 1 and 2.
                EXPECT_EQ(s.SlotIncrementVal(), e["slot_increment"].get<int>());
                EXPECT_EQ(s.NumberOfSlotsVal(), e["slots_to_allocate"].get<int>());
                EXPECT_EQ(s.KeepFlagVal(), e["keep_flag"].get<bool>());
            } else {
                EXPECT_EQ(s.SlotTimeoutVal(), e["slot_timeout"].get<int>());
                // libais prints the slot number and the received stations only for some examples,
                // so each is compared only when present.
                if (e.contains("slot_number")) {
                    EXPECT_EQ(s.SlotNumberVal(), e["slot_number"].get<int>());
                }
                if (e.contains("received_stations")) {
                    EXPECT_EQ(s.ReceivedStationsVal(), e["received_stations"].get<int>());
                }
            }
            ++compared;
        }
    }
    EXPECT_EQ(compared, 3);
}

TEST(AISMessage1_2_3, CutMessagesDecodeWithoutHarm)
{
    M r(3);
    // The report decoded at full length in the tests above is handed to DecodeEveryPrefix with a
    // message 3 receiver.
    DecodeEveryPrefix(r, QStringLiteral("15RTgt0PAso;90TKcjM8h6g208CQ"));
}
