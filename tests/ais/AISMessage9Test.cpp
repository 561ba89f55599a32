/*
 * Checks message 9, a position report with altitude whose speed is in whole knots and whose
 * communication state is read through a selector flag. It covers rounding of speed and course, and
 * how switching the selector reinterprets the 19 state bits it keeps. It also covers 168-bit round
 * trips of random fields and agreement with gpsd and libais. Their differently grouped fields are
 * mapped onto this class's fields.
 */
#include "ais/AISMessage9.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage9;
}

TEST(AISMessage9, SpeedInWholeKnots)
{
    M m;
    // 12.5 gives 12 and 13.5 gives 14, so halves go to the even whole knot.
    m.SetSOG(12.5);
    uint16_t raw = 0;
    ASSERT_TRUE(m.ReadSOG(raw));
    EXPECT_EQ(raw, 12);
    m.SetSOG(13.5);
    ASSERT_TRUE(m.ReadSOG(raw));
    EXPECT_EQ(raw, 14);
    // SOG() gives back the raw whole knots, not the 13.5 that was set.
    EXPECT_DOUBLE_EQ(m.SOG(), 14.0);
    // Course is in tenths, so 359.95 becomes 3599.5, which is expected as 3600.
    m.SetCOG(359.95);
    ASSERT_TRUE(m.ReadCOG(raw));
    EXPECT_EQ(raw, 3600);
}

TEST(AISMessage9, SelectorRecreatesTheCommunicationState)
{
    M m;
    // (1125 << 4) | 1 is 18001. Read as ITDMA, the slot increment sits above the low four bits,
    // which gives 1125.
    m.CommunicationState()->SetComState((1125u << 4) | 1u);
    m.SetComStateSelFlag(CSSF_ITDMA);
    EXPECT_EQ(m.CommunicationState()->ComStateStru(), ECSCSS_ITDMA);
    EXPECT_EQ(m.CommunicationState()->ComState(), (1125u << 4) | 1u); // the 19 bits are kept
    EXPECT_EQ(m.CommunicationState()->SlotIncrementVal(), 1125);
    m.Encode();
    M r;
    ASSERT_TRUE(r.Decode(m.DataNMEA(), m.FillBits()));
    EXPECT_EQ(r.ComStateSelFlag(), CSSF_ITDMA);
    uint16_t increment = 0;
    EXPECT_TRUE(r.ReadSlotIncrement(increment));
    EXPECT_EQ(increment, 1125);
    uint8_t timeout = 0;
    // The ITDMA reading offers a slot increment but no slot timeout.
    EXPECT_FALSE(r.ReadSlotTimeout(timeout));
}

TEST(AISMessage9, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(9);
    for (int i = 0; i < 100; ++i) {
        M m;
        m.SetStationID(random.bounded(1u << 30));
        RandomizeFields(M::Layout(), m, random);
        m.Encode();
        EXPECT_EQ(m.BitCount(), 168u);
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
        // The state's structure, chosen by the selector flag, must also come back the same.
        EXPECT_EQ(r.CommunicationState()->ComStateStru(), m.CommunicationState()->ComStateStru());
    }
}

TEST(AISMessage9, AgreesWithGpsd)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(9)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
        EXPECT_EQ(m.Altitude(), e["alt"].get<int>());
        // RawField and SignedField compare the raw integers gpsd prints rather than scaled values,
        // with longitude and latitude read as signed.
        EXPECT_EQ(RawField(M::Layout(), m, "SOG"), e["speed"].get<uint32_t>());
        EXPECT_EQ(m.PositionAccuracy() == PA_High, e["accuracy"].get<bool>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Longitude"), e["lon"].get<int32_t>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Latitude"), e["lat"].get<int32_t>());
        EXPECT_EQ(RawField(M::Layout(), m, "COG"), e["course"].get<uint32_t>());
        EXPECT_EQ(m.TimeStamp(), e["second"].get<int>());
        // gpsd's 8 "regional" bits are the altitude sensor and the 7 spare bits after it.
        EXPECT_EQ((uint32_t(m.AltitudeSensor()) << 7) | m.Spare1().Value, e["regional"].get<uint32_t>());
        // gpsd gives DTE as a number, so any nonzero value counts as set.
        EXPECT_EQ(m.DTE(), e["dte"].get<int>() != 0);
        EXPECT_EQ(m.RAIM(), e["raim"].get<bool>());
        // gpsd's radio field holds the selector bit in front of the 19 bits.
        EXPECT_EQ((uint32_t(m.ComStateSelFlag()) << 19) | m.CommunicationState()->ComState(),
                  e["radio"].get<uint32_t>());
        ++compared;
    }
    // The counts here and in the libais check pin the corpus sizes.
    EXPECT_EQ(compared, 2);
}

TEST(AISMessage9, AgreesWithLibais)
{
    int compared = 0;
    for (const TDecodedCase& c : LibaisCases(9)) {
        const nlohmann::json& e = c.Expected;
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.AltitudeSensor(), e["alt_sensor"].get<int>());
        EXPECT_EQ(m.Spare1().Value, e["spare"].get<uint32_t>());
        EXPECT_EQ(m.Spare2().Value, e["spare2"].get<uint32_t>());
        EXPECT_EQ(m.AssignedMode(), e["assigned"].get<bool>());
        // libais scales the speed of message 9 by a tenth; the field itself is whole knots.
        EXPECT_FLOAT_EQ(float(m.SOG() / 10.0), e["speed"].get<float>());
        const TAISCommunicationState& s = *m.CommunicationState();
        // The corpus message uses the ITDMA state, so its fields are read through that structure.
        EXPECT_EQ(m.ComStateSelFlag(), CSSF_ITDMA);
        EXPECT_EQ(s.SyncState(), e["sync_state"].get<int>());
        EXPECT_EQ(s.SlotIncrementVal(), e["slot_increment"].get<int>()); // 3646: received values are not clamped
        EXPECT_EQ(s.NumberOfSlotsVal(), e["slots_to_allocate"].get<int>());
        EXPECT_EQ(s.KeepFlagVal(), e["keep_flag"].get<bool>());
        // Latitude -99.4: beyond the pole, so no position.
        double lat = 0, lon = 0;
        EXPECT_FALSE(m.GetCoordinates(lat, lon));
        // GetCoordinates still writes the out-of-range latitude, and it matches what libais
        // reports.
        EXPECT_FLOAT_EQ(float(lat), e["lat"].get<float>());
        ++compared;
    }
    EXPECT_EQ(compared, 1);
}
