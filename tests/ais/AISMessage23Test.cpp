/*
 * Checks the message 23 codec: 50 seeded random messages must encode to 160 bits and decode back
 * unchanged, and corpus cases must decode to the values gpsd and libais give. gpsd cases supply
 * the corners, station and ship types, interval and quiet time; libais cases add the Tx/Rx mode
 * and the three spare fields.
 */
#include "ais/AISMessage23.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage23;
}

TEST(AISMessage23, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(23);
    for (int i = 0; i < 50; ++i) {
        M m;
        RandomizeFields(M::Layout(), m, random);
        m.Encode();
        // The length is checked for every random message, so no field value may change it.
        EXPECT_EQ(m.BitCount(), 160u);
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
    }
}

TEST(AISMessage23, AgreesWithGpsdAndLibais)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(23)) {
        const nlohmann::json& e = c.Expected;
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
        // Corners go out as signed tenths of a minute, matched as integers against gpsd's unscaled
        // values.
        EXPECT_EQ(SignedField(M::Layout(), m, "Longitude1"), e["ne_lon"].get<int32_t>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Latitude1"), e["ne_lat"].get<int32_t>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Longitude2"), e["sw_lon"].get<int32_t>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Latitude2"), e["sw_lat"].get<int32_t>());
        EXPECT_EQ(m.StationType(), e["stationtype"].get<int>());
        EXPECT_EQ(m.TypeOfShip(), e["shiptype"].get<int>());
        EXPECT_EQ(m.ReportingInterval(), e["interval"].get<int>());
        EXPECT_EQ(m.QuietTime(), e["quiet"].get<int>());
        ++compared;
    }
    // gpsd does not print the Tx/Rx field of message 23; libais does.
    for (const TDecodedCase& c : LibaisCases(23)) {
        const nlohmann::json& e = c.Expected;
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.TxRxMode(), e["txrx"].get<int>());
        // Spare fields are compared by value, since libais reports what was sent in them.
        EXPECT_EQ(m.Spare1().Value, e["spare"].get<uint32_t>());
        EXPECT_EQ(m.Spare2().Value, e["spare2"].get<uint32_t>());
        EXPECT_EQ(m.Spare3().Value, e["spare3"].get<uint32_t>());
        EXPECT_EQ(m.ReportingInterval(), e["interval"].get<int>());
        EXPECT_EQ(m.QuietTime(), e["quiet"].get<int>());
        // libais gives degrees, so both sides are cast to float before comparing.
        EXPECT_FLOAT_EQ(float(m.Longitude1()), e["ne_lon"].get<float>());
        EXPECT_FLOAT_EQ(float(m.Latitude2()), e["sw_lat"].get<float>());
        ++compared;
    }
    // Counts the gpsd and libais cases together.
    EXPECT_EQ(compared, 2);
}
