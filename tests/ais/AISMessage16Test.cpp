/*
 * Checks message 16's two forms, chosen by the assign-station-B flag at encoding: one destination
 * followed by a spare (96 bits), or two destinations (144 bits). It then runs random round trips
 * for both forms and compares with gpsd and libais.
 */
#include "ais/AISMessage16.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage16;
}

TEST(AISMessage16, StationBOrTheSpare)
{
    M m;
    m.SetDestinationIDA(1);
    m.SetDestinationIDB(2);
    m.SetOffsetB(300);
    // The spare fills the end of the one-station form, so 0xF shows up as the last four bits.
    m.SetSpare2(TSpare{0xF, 0});
    m.Encode();
    EXPECT_EQ(m.BitCount(), 96u);
    EXPECT_TRUE(m.DataBinary().endsWith(QStringLiteral("1111")));
    M r;
    ASSERT_TRUE(r.Decode(m.DataVDM()));
    EXPECT_EQ(r.Spare2().Value, 0xFu);
    // The 96-bit form holds no station B, so its destination reads 0 even though 2 was set before
    // encoding.
    EXPECT_EQ(r.DestinationIDB(), 0u);

    m.SetAssignStationB(true);
    m.Encode();
    // Station B's fields take the 48 bits between 96 and 144, in place of the spare.
    EXPECT_EQ(m.BitCount(), 144u);
    M b;
    // Spare2 is set to 5 before decoding, so finding 5 afterwards proves that decoding left it
    // alone.
    b.SetSpare2(TSpare{5, 0});
    ASSERT_TRUE(b.Decode(m.DataVDM()));
    EXPECT_EQ(b.DestinationIDB(), 2u);
    EXPECT_EQ(b.OffsetB(), 300);
    EXPECT_EQ(b.Spare2().Value, 5u);    // no spare in a command for two stations
    EXPECT_FALSE(b.AssignStationB()); // decoding leaves the encoder's choice
}

TEST(AISMessage16, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(16);
    for (bool stationB : {false, true}) {
        for (int i = 0; i < 50; ++i) {
            M m;
            RandomizeFields(M::Layout(), m, random);
            RandomizeFields(M::StationBLayout(), m, random);
            m.SetAssignStationB(stationB);
            m.Encode();
            M r;
            ASSERT_TRUE(r.Decode(m.DataVDM()));
            ExpectSameFields(M::Layout(), m, r);
            // Station B fields travel only in the long form, so they are compared only when that
            // form was encoded.
            if (stationB)
                ExpectSameFields(M::StationBLayout(), m, r);
        }
    }
}

TEST(AISMessage16, AgreesWithGpsdAndLibais)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(16)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.DestinationIDA(), e["mmsi1"].get<uint32_t>());
        EXPECT_EQ(m.OffsetA(), e["offset1"].get<int>());
        EXPECT_EQ(m.IncrementA(), e["increment1"].get<int>());
        EXPECT_EQ(m.DestinationIDB(), e["mmsi2"].get<uint32_t>());
        EXPECT_EQ(m.OffsetB(), e["offset2"].get<int>());
        EXPECT_EQ(m.IncrementB(), e["increment2"].get<int>());
        ++compared;
    }
    for (const TDecodedCase& c : LibaisCases(16)) {
        const nlohmann::json& e = c.Expected;
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.Spare1().Value, e["spare"].get<uint32_t>());
        EXPECT_EQ(m.Spare2().Value, e["spare2"].get<uint32_t>());
        EXPECT_EQ(m.IncrementA(), e["increment1"].get<int>());
        ++compared;
    }
    EXPECT_EQ(compared, 3);
}
