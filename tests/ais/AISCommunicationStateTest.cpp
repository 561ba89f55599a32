/*
 * Checks how the AIS communication state packs its values into one number and reads them back. The
 * tests cover which optional values each structure (SOTDMA or ITDMA) and each slot time-out
 * carries, and where each value sits in the packed number. They also check that setters clamp
 * while unpacking keeps raw values, that values are repacked when the structure changes, and the
 * display texts.
 */
#include "ais/AISCommunicationState.h"

#include <gtest/gtest.h>

namespace {
// Which optional values the structure and slot time-out carry.
struct TExists {
    bool SlotTimeout, ReceivedStations, SlotNumber, UTCHourMin, SlotOffset, SlotIncrement, NumberOfSlots, KeepFlag;
    friend bool operator==(const TExists&, const TExists&) = default;
};

// Collects the Exists flag of every optional value in TExists order, so that a single comparison
// checks the whole set.
TExists existsOf(const TAISCommunicationState& s)
{
    return {s.SlotTimeout().Exists,   s.ReceivedStations().Exists, s.SlotNumber().Exists,
            s.UTCHourMin().Exists,    s.SlotOffset().Exists,       s.SlotIncrement().Exists,
            s.NumberOfSlots().Exists, s.KeepFlag().Exists};
}
} // namespace

TEST(AISCommunicationState, NewStatesCarryTheirStructuresValues)
{
    // A new state packs to 0. SOTDMA starts with slot time-out 0, which carries a slot offset,
    // while ITDMA carries increment, slot count and keep flag.
    TAISCommunicationState sotdma(ECSCSS_SOTDMA);
    EXPECT_EQ(sotdma.ComState(), 0u);
    EXPECT_EQ(existsOf(sotdma), (TExists{true, false, false, false, true, false, false, false}));
    TAISCommunicationState itdma(ECSCSS_ITDMA);
    EXPECT_EQ(itdma.ComState(), 0u);
    EXPECT_EQ(existsOf(itdma), (TExists{false, false, false, false, false, true, true, true}));
}

TEST(AISCommunicationState, SOTDMASubMessageFollowsTheSlotTimeout)
{
    struct TCase {
        uint8_t Timeout;
        TExists Exists;
    };
    const TCase cases[] = {
        {0, {true, false, false, false, true, false, false, false}},
        {1, {true, false, false, true, false, false, false, false}},
        {2, {true, false, true, false, false, false, false, false}},
        {3, {true, true, false, false, false, false, false, false}},
        {4, {true, false, true, false, false, false, false, false}},
        {5, {true, true, false, false, false, false, false, false}},
        {6, {true, false, true, false, false, false, false, false}},
        {7, {true, true, false, false, false, false, false, false}},
    };
    for (const TCase& c : cases) {
        TAISCommunicationState s(ECSCSS_SOTDMA);
        // The slot time-out sits at bit 14 above a 14-bit sub-message. Time-out 1 selects UTC hour
        // and minute, 0 selects the slot offset, other even values select the slot number and
        // other odd values select the received stations.
        s.SetComState(uint32_t(c.Timeout) << 14 | 0x1234);
        EXPECT_EQ(s.SlotTimeoutVal(), c.Timeout);
        EXPECT_EQ(existsOf(s), c.Exists) << int(c.Timeout);
    }
}

TEST(AISCommunicationState, PackingValues)
{
    TAISCommunicationState s(ECSCSS_SOTDMA);
    s.SetSyncState(ECSSS_UTCIndirect);
    s.SetSlotTimeoutVal(1);
    s.SetUTCHourVal(13);
    s.SetUTCMinVal(45);
    // The sync state 1 is at bit 17 (0x20000) and the time-out 1 at bit 14 (0x4000). Hour 13 at
    // bit 9 gives 0x1A00 and minute 45 at bit 2 gives 0xB4, which sum to 0x25AB4.
    EXPECT_EQ(s.ComState(), 0x25AB4u);
    TAISCommunicationState back(ECSCSS_SOTDMA);
    back.SetComState(0x25AB4);
    EXPECT_EQ(back.UTCHourVal(), 13);
    EXPECT_EQ(back.UTCMinVal(), 45);
    EXPECT_EQ(back.SyncState(), ECSSS_UTCIndirect);

    TAISCommunicationState i(ECSCSS_ITDMA);
    i.SetSlotIncrementVal(1125);
    i.SetNumberOfSlotsVal(ENOS_2_Offset);
    i.SetKeepFlagVal(true);
    i.SetSyncState(ECSSS_SyncToOther);
    // The sync state 3 at bit 17 gives 0x60000, and increment 1125 at bit 4 gives 0x4650. The
    // remaining 13 is the slot mode shifted left by one plus the keep flag in bit 0, giving
    // 0x6465D.
    EXPECT_EQ(i.ComState(), 0x6465Du);
    TAISCommunicationState iback(ECSCSS_ITDMA);
    iback.SetComState(0x6465D);
    EXPECT_EQ(iback.SlotIncrementVal(), 1125);
    EXPECT_EQ(iback.NumberOfSlotsVal(), ENOS_2_Offset);
    EXPECT_TRUE(iback.KeepFlagVal());

    // The slot number is written with 12 bits and the received stations with 14.
    TAISCommunicationState n(ECSCSS_SOTDMA);
    n.SetSlotTimeoutVal(2);
    n.SetSlotNumberVal(2249);
    // A value of 2249 fits in 12 bits. The value 0xFFFF is cut to its low 14 bits, 0x3FFF.
    EXPECT_EQ(n.ComState(), (2u << 14) | 2249u);
    n.SetSlotTimeoutVal(3);
    n.SetReceivedStationsVal(0xFFFF);
    EXPECT_EQ(n.ComState(), (3u << 14) | 0x3FFFu);
}

TEST(AISCommunicationState, SettersClampAndUnpackingDoesNot)
{
    TAISCommunicationState s(ECSCSS_SOTDMA);
    s.SetSlotTimeoutVal(2);
    // Out-of-range values are clamped in different ways: the slot number 2250 and the time-out 9
    // fall back to 0, minute and hour are capped at 59 and 23, and sync state 7 falls back to UTC
    // direct.
    s.SetSlotNumberVal(2250);
    EXPECT_EQ(s.SlotNumberVal(), 0);
    s.SetUTCMinVal(60);
    EXPECT_EQ(s.UTCMinVal(), 59);
    s.SetUTCHourVal(30);
    EXPECT_EQ(s.UTCHourVal(), 23);
    s.SetSlotTimeoutVal(9);
    EXPECT_EQ(s.SlotTimeoutVal(), 0);
    s.SetSyncState(ECS_SyncState(7));
    EXPECT_EQ(s.SyncState(), ECSSS_UTCDirect);

    // Received values stay as received until the next change packs them.
    TAISCommunicationState r(ECSCSS_SOTDMA);
    r.SetComState((2u << 14) | 3000u);
    EXPECT_EQ(r.SlotNumberVal(), 3000);
    TAISCommunicationState it(ECSCSS_ITDMA);
    it.SetComState(3646u << 4);
    EXPECT_EQ(it.SlotIncrementVal(), 3646);
    it.SetKeepFlagVal(true);
    EXPECT_EQ(it.SlotIncrementVal(), 0); // the increment clamp applies once the state is packed again
}

TEST(AISCommunicationState, ChangingTheStructureRepacksItsValues)
{
    TAISCommunicationState s(ECSCSS_SOTDMA);
    // The packed value holds sync state 1, time-out 3 and 77 received stations. Only the sync
    // state survives the switch to ITDMA, while the SOTDMA values are kept and return when the
    // structure is switched back.
    s.SetComState((1u << 17) | (3u << 14) | 77u);
    s.SetComStateStru(ECSCSS_ITDMA);
    EXPECT_EQ(s.ComState(), 1u << 17); // a fresh object's ITDMA values are 0
    EXPECT_EQ(existsOf(s), (TExists{false, false, false, false, false, true, true, true}));
    s.SetComStateStru(ECSCSS_SOTDMA);
    EXPECT_EQ(s.ReceivedStationsVal(), 77);
    EXPECT_TRUE(s.ReceivedStations().Exists);
}

TEST(AISCommunicationState, Texts)
{
    QStringList states;
    TAISCommunicationState::SyncStates(states);
    EXPECT_EQ(states, (QStringList{"UTC direct", "UTC indirect", "Sync. Base", "Sync. other"}));
    QStringList modes;
    TAISCommunicationState::NumberOfSlotModes(modes);
    EXPECT_EQ(modes.size(), 8);
    EXPECT_EQ(modes.last(), QStringLiteral("3 slots + Offset"));
    // Values past the end of either text table give an empty text.
    EXPECT_EQ(TAISCommunicationState::SyncStateToString(ECS_SyncState(4)), QString());
    EXPECT_EQ(TAISCommunicationState::NumberOfSlotModeToString(ENOS_1_Offset), QStringLiteral("1 slot + Offset"));
    EXPECT_EQ(TAISCommunicationState::NumberOfSlotModeToString(ECS_NumberOfSlots(8)), QString());
}
