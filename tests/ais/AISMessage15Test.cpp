/*
 * Checks that message 15 always encodes its full 160-bit form, that a received short form holding
 * only the first request decodes and clears the remaining fields, a random round trip, and
 * agreement with gpsd and libais.
 */
#include "ais/AISMessage15.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage15;
}

TEST(AISMessage15, AlwaysTheFullForm)
{
    M m;
    // A new message starts with all three requested message identifiers set to 1.
    EXPECT_EQ(m.MsgID_1_1(), 1);
    EXPECT_EQ(m.MsgID_1_2(), 1);
    EXPECT_EQ(m.MsgID_2_1(), 1);
    m.SetDestinationID1(211000000);
    m.SetMsgID_1_1(5);
    m.Encode();
    // The full form is encoded even though only the first request was filled in.
    EXPECT_EQ(m.BitCount(), 160u);

    M r;
    // A non-zero value set before decoding shows whether decoding resets the fields the short form
    // lacks.
    r.SetSlotOffset_1_2(77);
    ASSERT_TRUE(r.Decode(m.DataNMEA().left(15), 2)); // 88 bits: the first request only
    EXPECT_EQ(r.DestinationID1(), 211000000u);
    EXPECT_EQ(r.MsgID_1_1(), 5);
    // 15 characters of 6 bits, minus 2 fill bits, give the 88 bits; they end before the second
    // slot offset and the second destination, so both read 0 rather than keeping the 77 set
    // earlier.
    EXPECT_EQ(r.SlotOffset_1_2(), 0);
    EXPECT_EQ(r.DestinationID2(), 0u);
}

TEST(AISMessage15, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(15);
    for (int i = 0; i < 50; ++i) {
        M m;
        RandomizeFields(M::Layout(), m, random);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
    }
}

TEST(AISMessage15, AgreesWithGpsdAndLibais)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(15)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.DestinationID1(), e["mmsi1"].get<uint32_t>());
        EXPECT_EQ(m.MsgID_1_1(), e["type1_1"].get<int>());
        EXPECT_EQ(m.SlotOffset_1_1(), e["offset1_1"].get<int>());
        EXPECT_EQ(m.MsgID_1_2(), e["type1_2"].get<int>());
        EXPECT_EQ(m.SlotOffset_1_2(), e["offset1_2"].get<int>());
        EXPECT_EQ(m.DestinationID2(), e["mmsi2"].get<uint32_t>());
        EXPECT_EQ(m.MsgID_2_1(), e["type2_1"].get<int>());
        EXPECT_EQ(m.SlotOffset_2_1(), e["offset2_1"].get<int>());
        ++compared;
    }
    for (const TDecodedCase& c : LibaisCases(15)) {
        const nlohmann::json& e = c.Expected;
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.Spare1().Value, e["spare"].get<uint32_t>());
        EXPECT_EQ(m.Spare2().Value, e["spare2"].get<uint32_t>());
        EXPECT_EQ(m.MsgID_1_2(), e["type1_2"].get<int>());
        // This example ends 8 bits into the second slot offset; libais fills the missing bits with zeros.
        EXPECT_EQ(m.BitCount(), 104u);
        EXPECT_EQ(ZeroFilledField(M::Layout(), m, "SlotOffset_1_2"), e["offset1_2"].get<uint32_t>());
        ++compared;
    }
    // The gpsd and libais cases together make 4 comparisons.
    EXPECT_EQ(compared, 4);
}
