/*
 * Checks the message 22 codec three ways: one hand-built broadcast encodes to 168 bits and decodes
 * back, 50 seeded random messages survive encode then decode, and every gpsd corpus case decodes
 * to gpsd's values. Corner positions are stored as signed integers in tenths of a minute and set
 * in degrees, so tests compare either the degrees or the raw field read through the layout
 * helpers. Messages are always encoded before their armoured sentences are taken for decoding.
 */
#include "ais/AISMessage22.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage22;
}

TEST(AISMessage22, CornersInTenthsOfAMinute)
{
    M m;
    m.SetLongitude1(-1);
    m.SetLatitude1(-1);
    m.SetLongitude2(179.5);
    m.SetLatitude2(-89.9);
    m.Encode();
    EXPECT_EQ(m.BitCount(), 168u);
    M r;
    ASSERT_TRUE(r.Decode(m.DataVDM()));
    EXPECT_DOUBLE_EQ(r.Longitude1(), -1.0);
    EXPECT_DOUBLE_EQ(r.Latitude1(), -1.0);
    // The setter scales degrees by 600, so -1 degree is held as -600 tenths of a minute in the
    // signed field.
    EXPECT_EQ(SignedField(M::Layout(), r, "Longitude1"), -600);
    EXPECT_DOUBLE_EQ(r.Longitude2(), 179.5);
    // -89.9 × 600 = -53940 divides back to a double that differs from the literal -89.9 in its
    // last bits, so an exact compare is not used here.
    EXPECT_NEAR(r.Latitude2(), -89.9, 1e-12);
    double lat = 0, lon = 0;
    // The test expects no single position from this message, even with all four corners set.
    EXPECT_FALSE(r.GetCoordinates(lat, lon));
}

TEST(AISMessage22, EncodeThenDecodeGivesTheSameMessage)
{
    // A fixed seed makes the 50 random messages the same on every run.
    QRandomGenerator random(22);
    for (int i = 0; i < 50; ++i) {
        M m;
        RandomizeFields(M::Layout(), m, random);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
    }
}

TEST(AISMessage22, AgreesWithGpsd)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(22)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
        EXPECT_EQ(m.ChannelA(), e["channel_a"].get<int>());
        EXPECT_EQ(m.ChannelB(), e["channel_b"].get<int>());
        EXPECT_EQ(m.TxRxMode(), e["txrx"].get<int>());
        EXPECT_EQ(m.Power(), e["power"].get<bool>());
        EXPECT_EQ(m.MsgIndicator(), e["addressed"].get<bool>());
        EXPECT_EQ(m.ChannelABW(), e["band_a"].get<bool>());
        EXPECT_EQ(m.ChannelBBW(), e["band_b"].get<bool>());
        EXPECT_EQ(m.TransitionalZone(), e["zonesize"].get<int>());
        if (m.MsgIndicator()) {
            // An addressed command carries two MMSIs where a broadcast one has its corners; this codec
            // always reads corners, so the first 18 bits of the first MMSI are "Longitude1".
            EXPECT_EQ(RawField(M::Layout(), m, "Longitude1") & 0x3FFFF, e["dest1"].get<uint32_t>() >> 12);
        } else {
            // Raw signed integers are compared with gpsd's integers, so no degree rounding enters
            // the check.
            EXPECT_EQ(SignedField(M::Layout(), m, "Longitude1"), e["ne_lon"].get<int32_t>());
            EXPECT_EQ(SignedField(M::Layout(), m, "Latitude1"), e["ne_lat"].get<int32_t>());
            EXPECT_EQ(SignedField(M::Layout(), m, "Longitude2"), e["sw_lon"].get<int32_t>());
            EXPECT_EQ(SignedField(M::Layout(), m, "Latitude2"), e["sw_lat"].get<int32_t>());
        }
        ++compared;
    }
    // The count proves the loop really ran over the expected gpsd cases instead of passing on
    // none.
    EXPECT_EQ(compared, 3);
}
