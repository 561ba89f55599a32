/*
 * Tests message 10 by encoding random field values and decoding them back, and by decoding corpus
 * sentences and comparing the fields with gpsd's and libais's published decodes.
 */
#include "ais/AISMessage10.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage10;
}

TEST(AISMessage10, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(10);
    for (int i = 0; i < 50; ++i) {
        M m;
        RandomizeFields(M::Layout(), m, random);
        m.Encode();
        // Every message 10 has the same length of 72 bits, whatever values the random generator
        // picked.
        EXPECT_EQ(m.BitCount(), 72u);
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
    }
}

TEST(AISMessage10, AgreesWithGpsdAndLibais)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(10)) {
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.StationID(), c.Expected["mmsi"].get<uint32_t>());
        EXPECT_EQ(m.DestinationID(), c.Expected["dest_mmsi"].get<uint32_t>());
        ++compared;
    }
    for (const TDecodedCase& c : LibaisCases(10)) {
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.DestinationID(), c.Expected["dest_mmsi"].get<uint32_t>());
        EXPECT_EQ(m.Spare1().Value, c.Expected["spare"].get<uint32_t>());
        EXPECT_EQ(m.Spare2().Value, c.Expected["spare2"].get<uint32_t>());
        ++compared;
    }
    // The gpsd and libais corpora together hold 3 message 10 cases, so any other count means cases
    // were skipped or added.
    EXPECT_EQ(compared, 3);
}
