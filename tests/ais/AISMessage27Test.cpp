/*
 * Checks the long-range message 27 codec: positions in tenths of a minute, the latency bit and
 * 1-bit spare at the end, random round trips and gpsd corpus cases. Positions are set in degrees
 * and held unscaled, so tests read the raw or signed field through the layout helpers.
 * GetCoordinates reports a position only when it is within range.
 */
#include "ais/AISMessage27.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage27;
}

TEST(AISMessage27, PositionsInTenthsOfAMinute)
{
    M m;
    m.SetLongitude(181);
    m.SetLatitude(91);
    // Out-of-range degrees are stored scaled, not refused: 181 × 600 = 108600.
    EXPECT_EQ(RawField(M::Layout(), m, "Longitude"), 181u * 600);
    EXPECT_EQ(RawField(M::Layout(), m, "Latitude"), 91u * 600);
    double lat = 0, lon = 0;
    // A longitude of 181 and latitude of 91 give no coordinates.
    EXPECT_FALSE(m.GetCoordinates(lat, lon));
    m.SetLongitude(-1.5);
    m.SetLatitude(54.25);
    m.Encode();
    EXPECT_EQ(m.BitCount(), 96u);
    M r;
    ASSERT_TRUE(r.Decode(m.DataVDM()));
    ASSERT_TRUE(r.GetCoordinates(lat, lon));
    EXPECT_DOUBLE_EQ(lat, 54.25);
    EXPECT_DOUBLE_EQ(lon, -1.5);
    // -1.5 × 600 = -900 tenths of a minute.
    EXPECT_EQ(SignedField(M::Layout(), r, "Longitude"), -900);
}

TEST(AISMessage27, LatencyAndSpareBits)
{
    M m;
    m.SetSpare(TSpare{3, 0});
    // The spare is 1 bit wide here, so 3 is cut to 1.
    EXPECT_EQ(m.Spare().Value, 1u);
    m.SetPositionLatency(true);
    m.Encode();
    // Bits 94 and 95, latency then spare, close the 96-bit message.
    EXPECT_EQ(m.DataBinary().mid(94), QStringLiteral("11"));
    M r;
    // A bare payload needs its fill count so the padding is not read as message bits.
    ASSERT_TRUE(r.Decode(m.DataNMEA(), m.FillBits()));
    EXPECT_TRUE(r.PositionLatency());
    EXPECT_EQ(r.Spare().Value, 1u);
}

TEST(AISMessage27, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(27);
    for (int i = 0; i < 100; ++i) {
        M m;
        // Station IDs are drawn below 2^30 to fit the 30-bit field.
        m.SetStationID(random.bounded(1u << 30));
        RandomizeFields(M::Layout(), m, random);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
    }
}

TEST(AISMessage27, AgreesWithGpsd)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(27)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.RepeatIndicator(), e["repeat"].get<int>());
        EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
        EXPECT_EQ(m.NavigationalStatus(), e["status"].get<int>());
        EXPECT_EQ(m.PositionAccuracy() == PA_High, e["accuracy"].get<bool>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Longitude"), e["lon"].get<int32_t>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Latitude"), e["lat"].get<int32_t>());
        EXPECT_EQ(m.SOG(), e["speed"].get<int>());
        EXPECT_EQ(m.COG(), e["course"].get<int>());
        EXPECT_EQ(m.RAIM(), e["raim"].get<bool>());
        EXPECT_EQ(m.PositionLatency(), e["gnss"].get<bool>()); // gpsd prints bit 94 as sent
        double lat = 0, lon = 0;
        ASSERT_TRUE(m.GetCoordinates(lat, lon));
        // Degrees equal gpsd's tenths of a minute divided by 600.
        EXPECT_DOUBLE_EQ(lat, e["lat"].get<int32_t>() / 600.0);
        ++compared;
    }
    EXPECT_EQ(compared, 2);
}
