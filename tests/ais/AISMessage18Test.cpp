/*
 * Checks message 18: that the selector flag picks the SOTDMA or ITDMA reading of the communication
 * state when decoding, a random round trip at 168 bits, that spares are cut to their widths, and
 * field-by-field agreement with gpsd and libais.
 */
#include "ais/AISMessage18.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage18;
}

TEST(AISMessage18, SelectorBitChoosesTheStructureWhenDecoding)
{
    for (TComStateSelect flag : {CSSF_SOTDMA, CSSF_ITDMA}) {
        M m;
        m.SetComStateSelFlag(flag);
        // The same 19-bit value is used for both structures; only the way it is read changes.
        m.CommunicationState()->SetComState(0x12345);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        EXPECT_EQ(r.ComStateSelFlag(), flag);
        uint16_t increment = 0;
        uint8_t timeout = 0;
        // Only an ITDMA state offers a slot increment and only a SOTDMA state a slot timeout, so
        // each read reports false for the other structure.
        EXPECT_EQ(r.ReadSlotIncrement(increment), flag == CSSF_ITDMA);
        EXPECT_EQ(r.ReadSlotTimeout(timeout), flag == CSSF_SOTDMA);
        EXPECT_EQ(r.CommunicationState()->ComState(), 0x12345u);
    }
}

TEST(AISMessage18, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(18);
    for (int i = 0; i < 100; ++i) {
        M m;
        m.SetStationID(random.bounded(1u << 30));
        RandomizeFields(M::Layout(), m, random);
        m.Encode();
        EXPECT_EQ(m.BitCount(), 168u);
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
    }
}

TEST(AISMessage18, SparesAreCutToTheirWidths)
{
    M m;
    m.SetSpare1(TSpare{0x1FF, 0});
    m.SetSpare2(TSpare{7, 0});
    // 0x1FF does not fit in Spare1's 8 bits and becomes 0xFF; 7 is cut to 3 in Spare2.
    EXPECT_EQ(m.Spare1().Value, 0xFFu);
    EXPECT_EQ(m.Spare2().Value, 3u);
    EXPECT_EQ(m.Spare1().Bits, 8);
}

TEST(AISMessage18, AgreesWithGpsd)
{
    std::vector<TDecodedCase> cases = GpsdCases(18);
    int compared = 0;
    for (const TDecodedCase& c : cases) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
        // gpsd calls the first spare "reserved" and the second "regional".
        EXPECT_EQ(m.Spare1().Value, e["reserved"].get<uint32_t>());
        EXPECT_EQ(RawField(M::Layout(), m, "SOG"), e["speed"].get<uint32_t>());
        EXPECT_EQ(m.PositionAccuracy() == PA_High, e["accuracy"].get<bool>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Longitude"), e["lon"].get<int32_t>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Latitude"), e["lat"].get<int32_t>());
        EXPECT_EQ(RawField(M::Layout(), m, "COG"), e["course"].get<uint32_t>());
        EXPECT_EQ(m.TrueHeading(), e["heading"].get<int>());
        EXPECT_EQ(m.TimeStamp(), e["second"].get<int>());
        EXPECT_EQ(m.Spare2().Value, e["regional"].get<uint32_t>());
        EXPECT_EQ(m.UnitFlag(), e["cs"].get<bool>());
        EXPECT_EQ(m.DisplayFlag(), e["display"].get<bool>());
        EXPECT_EQ(m.DSCFlag(), e["dsc"].get<bool>());
        EXPECT_EQ(m.BandFlag(), e["band"].get<bool>());
        EXPECT_EQ(m.Message22Flag(), e["msg22"].get<bool>());
        EXPECT_EQ(m.RAIM(), e["raim"].get<bool>());
        // gpsd prints the selector and the 19-bit state as one radio value, with the selector
        // above bit 19.
        EXPECT_EQ((uint32_t(m.ComStateSelFlag()) << 19) | m.CommunicationState()->ComState(),
                  e["radio"].get<uint32_t>());
        ++compared;
    }
    EXPECT_EQ(compared, 3);
}

TEST(AISMessage18, AgreesWithLibais)
{
    int compared = 0;
    for (const TDecodedCase& c : LibaisCases(18)) {
        const nlohmann::json& e = c.Expected;
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.UnitFlag(), e["unit"].get<bool>());
        EXPECT_EQ(m.ModeFlag(), e["mode"].get<bool>());
        EXPECT_EQ(m.Spare1().Value, e["spare"].get<uint32_t>());
        EXPECT_EQ(m.Spare2().Value, e["spare2"].get<uint32_t>());
        // A carrier-sense unit sends a fixed fill in place of the 19 bits, which libais prints as such.
        EXPECT_EQ(m.CommunicationState()->ComState(), e["commstate_cs_fill"].get<uint32_t>());
        ++compared;
    }
    EXPECT_EQ(compared, 1);
}
