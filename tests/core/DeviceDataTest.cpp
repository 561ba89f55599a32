/*
 * Unit tests for TDeviceData: the defaults of a new device and of the two message templates, how
 * the virtual flag sizes the message 21 list, and the add, get, change, remove, clear and trim
 * rules on the per-ID message lists. They also cover splitting a stored payload into MEB records
 * and writing one back, Assign, the text conversions, and the ITU channel and ASM tables. Two
 * helpers build a FATDMA message whose StartSlotA tells entries apart, and check that all eight
 * schedule fields hold -1. Each test builds its own objects, but steps within a test depend on the
 * state the earlier steps left.
 */
#include "core/DeviceData.h"

#include "core/EncapsulatedData.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Starts from the non-21 template, so the channel and the B schedule keep their defaults and only
// the A slot and interval vary; tests identify entries by StartSlotA.
TMessage scheduled(int slot, int interval = 2250)
{
    TMessage m = TDeviceData::DefaultMessage(false);
    m.ScheduleMode = SM_FATDMA;
    m.StartSlotA = slot;
    m.SlotIntervalA = interval;
    return m;
}

// -1 marks an unset schedule field; the message 21 template and the blank message returned for a
// bad index both have all eight unset.
bool allUnset(const TMessage& m)
{
    return m.StartUTCHourA == -1 && m.StartUTCMinuteA == -1 && m.StartSlotA == -1 && m.SlotIntervalA == -1
        && m.StartUTCHourB == -1 && m.StartUTCMinuteB == -1 && m.StartSlotB == -1 && m.SlotIntervalB == -1;
}

// A new object is virtual (flag 1), so its message 21 list holds exactly one entry, equal to the
// message 21 template.
TEST(DeviceData, NewObjectDefaults)
{
    TDeviceData d;
    EXPECT_EQ(d.VirtualFlag(), 1);
    EXPECT_FALSE(d.RealAtoN());
    EXPECT_EQ(d.DeviceType, VirtualSynAtoN);
    EXPECT_EQ(d.MMSI, 0u);
    EXPECT_EQ(d.Name, QString("New AtoN"));
    EXPECT_TRUE(d.SyncLostBehaviour);
    EXPECT_EQ(d.OffPositionBehaviour, 1);
    EXPECT_EQ(d.OffPositionThreshold, 50);
    EXPECT_EQ(d.Dimension, (std::array<int32_t, 4>{5, 5, 1, 1}));
    EXPECT_EQ(d.RXChannel1, 2087);
    EXPECT_EQ(d.RXChannel2, 2088);
    EXPECT_EQ(d.TXChannel1, 2087);
    EXPECT_EQ(d.TXChannel2, 2088);
    EXPECT_EQ(d.AddressedMMSI, 210000001u);
    EXPECT_EQ(d.FunctionType, FT_MARITIME);
    EXPECT_TRUE(d.Message6.isEmpty());
    EXPECT_TRUE(d.Message8.isEmpty());
    EXPECT_TRUE(d.Message25.isEmpty());
    ASSERT_EQ(d.Message21.size(), 1);
    EXPECT_TRUE(allUnset(d.Message21[0]));
    EXPECT_EQ(d.Message21[0], TDeviceData::DefaultMessage(true));
}

// The ordinary template schedules RATDMA at hour 24, slot 1000, interval 360 on both A and B,
// differing only in minute (0 for A, 3 for B); the message 21 template leaves every schedule field
// unset but shares channel 2.
TEST(DeviceData, DefaultMessages)
{
    const TMessage m = TDeviceData::DefaultMessage(false);
    EXPECT_EQ(m.ScheduleMode, SM_RATDMA);
    EXPECT_EQ(m.AISChannel, 2);
    EXPECT_EQ(m.PayloadType, 0);
    EXPECT_EQ(m.StartUTCHourA, 24);
    EXPECT_EQ(m.StartUTCMinuteA, 0);
    EXPECT_EQ(m.StartSlotA, 1000);
    EXPECT_EQ(m.SlotIntervalA, 360);
    EXPECT_EQ(m.StartUTCHourB, 24);
    EXPECT_EQ(m.StartUTCMinuteB, 3);
    EXPECT_EQ(m.StartSlotB, 1000);
    EXPECT_EQ(m.SlotIntervalB, 360);
    const TMessage m21 = TDeviceData::DefaultMessage(true);
    EXPECT_TRUE(allUnset(m21));
    EXPECT_EQ(m21.AISChannel, 2);
}

// Steps run in order on one object. The message 21 size follows the flag: 0 gives two entries,
// every other tested value gives one, and repeating 0 does not grow the list past two.
TEST(DeviceData, VirtualFlagSetsMessage21Entries)
{
    struct Step {
        bool setReal; // true: SetRealAtoN(realValue), false: SetVirtualFlag(flag)
        bool realValue;
        uint8_t flag;
        uint8_t expectedFlag;
        int expected21;
    };
    const Step steps[] = {
        {false, false, 0, 0, 2}, {false, false, 1, 1, 1}, {false, false, 0, 0, 2}, {false, false, 0, 0, 2},
        {false, false, 2, 2, 1}, {true, false, 0, 0, 2},  {false, false, 1, 1, 1}, {true, true, 0, 0, 2},
        {false, false, 7, 7, 1}, // an unknown flag is kept and counts as not real
    };
    // Both SetRealAtoN steps are expected to leave the flag at 0 and two message 21 entries.
    TDeviceData d;
    int n = 0;
    for (const Step& s : steps) {
        // Tags any failure with the step index.
        SCOPED_TRACE(n++);
        if (s.setReal)
            d.SetRealAtoN(s.realValue);
        else
            d.SetVirtualFlag(s.flag);
        EXPECT_EQ(d.VirtualFlag(), s.expectedFlag);
        EXPECT_EQ(d.Message21.size(), s.expected21);
    }
    // Still true after the final SetVirtualFlag(7), since in this sequence only SetRealAtoN
    // changed it.
    EXPECT_TRUE(d.RealAtoN());
}

// Lists 6, 8 and 25 are filled through AddMessage, which reports success; message 21 is sized only
// by the flag and cannot be added to.
TEST(DeviceData, MessageListOperations)
{
    TDeviceData d;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(d.AddMessage(6, scheduled(i)));
    // A ninth entry is refused and the list stays at 8.
    EXPECT_FALSE(d.AddMessage(6, scheduled(99)));
    EXPECT_EQ(d.Message6.size(), 8);
    // ID 21 and an unknown ID such as 7 are both refused with false.
    EXPECT_FALSE(d.AddMessage(21, scheduled(1)));
    EXPECT_FALSE(d.AddMessage(7, scheduled(1)));
    EXPECT_EQ(d.Message21.size(), 1);

    EXPECT_TRUE(d.AddMessage(8, scheduled(10)));
    EXPECT_TRUE(d.AddMessage(8, scheduled(11)));
    EXPECT_EQ(d.GetMessage(8, 1).StartSlotA, 11);
    // Index 2 equals the size, so all three are out of range; the blank result differs from the
    // default template by having channel 0 and no schedule.
    for (const int bad : {2, 5, -1}) {
        const TMessage missing = d.GetMessage(8, bad);
        EXPECT_EQ(missing.ScheduleMode, SM_RATDMA);
        EXPECT_TRUE(allUnset(missing));
        EXPECT_EQ(missing.AISChannel, 0);
        EXPECT_TRUE(missing.Payload.isEmpty());
    }

    d.ChangeMessage(8, 1, scheduled(42));
    EXPECT_EQ(d.Message8[1].StartSlotA, 42);
    // An out-of-range index or unknown ID 9 is ignored without growing the list, while ID 21 can
    // be edited in place.
    d.ChangeMessage(8, 5, scheduled(43));
    d.ChangeMessage(8, -1, scheduled(43));
    d.ChangeMessage(9, 0, scheduled(43));
    EXPECT_EQ(d.Message8.size(), 2);
    d.ChangeMessage(21, 0, scheduled(44));
    EXPECT_EQ(d.Message21[0].StartSlotA, 44);

    // Removing index 0 shifts the slot-42 entry to the front.
    d.RemoveMessage(8, 0);
    ASSERT_EQ(d.Message8.size(), 1);
    EXPECT_EQ(d.Message8[0].StartSlotA, 42);
    d.RemoveMessage(8, 3);
    d.RemoveMessage(8, -1);
    // Message 21 entries cannot be removed, and bad indices or IDs are ignored.
    d.RemoveMessage(21, 0);
    d.RemoveMessage(5, 0);
    EXPECT_EQ(d.Message8.size(), 1);
    EXPECT_EQ(d.Message21.size(), 1);

    // ClearMessages empties lists 6, 8 and 25 but keeps message 21, including the slot 44 edit.
    d.AddMessage(25, scheduled(1));
    d.ClearMessages();
    EXPECT_TRUE(d.Message6.isEmpty());
    EXPECT_TRUE(d.Message8.isEmpty());
    EXPECT_TRUE(d.Message25.isEmpty());
    EXPECT_EQ(d.Message21.size(), 1);
    EXPECT_EQ(d.Message21[0].StartSlotA, 44);
}

// Appending directly bypasses AddMessage's cap of 8; TrimMessageLists then cuts from the end back
// to 8 and resizes message 21 to 2 for the real object and 1 for the virtual one.
TEST(DeviceData, TrimMessageListsRestoresTheLimits)
{
    TDeviceData real;
    real.SetRealAtoN(true);
    TDeviceData virt;
    for (TDeviceData* d : {&real, &virt}) {
        for (int i = 0; i < 11; ++i) {
            d->Message6.append(scheduled(i));
            d->Message8.append(scheduled(i));
            d->Message25.append(scheduled(i));
            d->Message21.append(scheduled(100 + i));
        }
        d->TrimMessageLists();
        EXPECT_EQ(d->Message6.size(), 8);
        EXPECT_EQ(d->Message8.size(), 8);
        EXPECT_EQ(d->Message25.size(), 8);
        EXPECT_EQ(d->Message6.back().StartSlotA, 7); // the first entries stay
    }
    EXPECT_EQ(real.Message21.size(), 2);
    EXPECT_EQ(virt.Message21.size(), 1);
}

// Payload length in armoured characters, whether the message is addressed, and the expected
// character count of each record.
struct MEBCase {
    int payloadLength;
    bool addressed;
    QList<int> chunks;
};

TEST(DeviceData, MEBSplit)
{
    // Records carry 39 characters when broadcast and 30 when addressed: 79 broadcast gives
    // 39+39+1, 40 addressed gives 30+10, and an empty payload still yields one empty record.
    const MEBCase cases[] = {
        {40, false, {39, 1}}, {40, true, {30, 10}}, {78, false, {39, 39}}, {79, false, {39, 39, 1}},
        {0, false, {0}},      {30, true, {30}},     {39, false, {39}},
    };
    for (const MEBCase& c : cases) {
        SCOPED_TRACE(c.payloadLength);
        TDeviceData d;
        // Set above 32 bits so the records must show only 0x23456789.
        d.MMSI = 0x1'2345'6789ull; // only the low 32 bits travel
        TMessage m = scheduled(5);
        for (int i = 0; i < c.payloadLength; ++i)
            m.Payload.append(TEncapsulatedData::ArmourChar(uint8_t(i % 64)));
        m.Addressed = c.addressed;
        m.FillBits = 4;
        m.AISChannel = 3;
        m.DestinationMMSI = 211000000;
        m.BinaryDataFlag = true;
        d.AddMessage(8, m);
        const QList<TMEBMessageRecord> recs = d.GetMEBRecords(8, 0);
        ASSERT_EQ(recs.size(), c.chunks.size());
        QString joined;
        for (int i = 0; i < recs.size(); ++i) {
            const TMEBMessageRecord& r = recs[i];
            EXPECT_EQ(r.SentenceMax, recs.size());
            EXPECT_EQ(r.SentenceNo, i + 1);
            // Every record of every case here uses sequential ID 0.
            EXPECT_EQ(r.SequentialID, 0);
            EXPECT_EQ(r.MMSI, 0x2345'6789u);
            EXPECT_EQ(r.MsgID, 8);
            EXPECT_EQ(r.MsgIndex, 0);
            EXPECT_EQ(r.Channel, 3);
            EXPECT_EQ(r.DestMMSI, 211000000u);
            EXPECT_TRUE(r.BinaryFlag);
            EXPECT_EQ(r.FillBits, 4); // in every record, not only the last
            EXPECT_EQ(r.Addressed, c.addressed);
            EXPECT_EQ(r.Payload.size(), c.chunks[i]);
            joined += r.Payload;
        }
        // Joining the chunks must give back the payload, so no character is lost or reordered.
        EXPECT_EQ(joined, m.Payload);
    }
}

// AddMEBData finds the message by MsgID and MsgIndex and overwrites payload, destination, binary
// flag and channel; the destination keeps only its low 32 bits, so 0x1'0000'0005 becomes 5.
TEST(DeviceData, AddMEBDataStoresPayload)
{
    TDeviceData d;
    TMessage m = scheduled(7);
    m.FillBits = 3;
    m.Addressed = true;
    m.PayloadType = 5;
    d.AddMessage(6, m);
    d.AddMessage(6, m);

    TMEBMessageRecord rec;
    rec.MsgID = 6;
    rec.MsgIndex = 1;
    rec.DestMMSI = 0x1'0000'0005ull;
    rec.BinaryFlag = true;
    rec.Channel = 1;
    rec.Payload = "E>:1234";
    rec.FillBits = 0;
    rec.Addressed = false;
    d.AddMEBData(rec);
    const TMessage& stored = d.Message6[1];
    EXPECT_EQ(stored.Payload, QString("E>:1234"));
    EXPECT_EQ(stored.DestinationMMSI, 5u);
    EXPECT_TRUE(stored.BinaryDataFlag);
    EXPECT_EQ(stored.AISChannel, 1);
    EXPECT_EQ(stored.PayloadType, 0); // "Custom" is never matched; only it exists
    EXPECT_EQ(stored.FillBits, 3);    // fill bits, addressing and schedule stay
    EXPECT_TRUE(stored.Addressed);
    EXPECT_EQ(stored.StartSlotA, 7);
    // The other message 6 entry is untouched.
    EXPECT_EQ(d.Message6[0], m);

    const TDeviceData before;
    // Index past the end, negative index, unknown ID 7 and ID 21 index 1 on a virtual object (one
    // entry) all leave a fresh object unchanged.
    for (const auto& [id, index] : {std::pair{6, 3}, std::pair{6, -1}, std::pair{7, 0}, std::pair{21, 1}}) {
        TDeviceData e;
        rec.MsgID = id;
        rec.MsgIndex = index;
        e.AddMEBData(rec);
        EXPECT_EQ(e.Message21, before.Message21);
        EXPECT_TRUE(e.Message6.isEmpty());
    }
}

// Assign copies every field except DirectionOfImpact and FunctionType, and replaces the message
// lists wholesale, so dst's own message 8 entry is dropped.
TEST(DeviceData, AssignToCopiesAllButDirectionAndFunctionType)
{
    TDeviceData src;
    src.DeviceType = ParentAtoN;
    src.MMSI = 992111222;
    src.Name = "Pier Head";
    src.TypeOfAtoN = 9;
    src.DirectionOfImpact = 270;
    src.SyncLostBehaviour = false;
    src.Latitude = 53.5;
    src.Longitude = -8.25;
    src.PosAccurancy = 1;
    src.OffPositionBehaviour = 0;
    src.OffPositionThreshold = 120;
    src.Dimension = {1, 2, 3, 4};
    src.TypeOfEPFS = 7;
    src.RXChannel1 = 1001;
    src.RXChannel2 = 1002;
    src.TXChannel1 = 2001;
    src.TXChannel2 = 2002;
    src.AddressedMMSI = 211000000;
    src.AcknowledgeMsg7 = true;
    src.AtoNStatus = 0x42;
    src.FunctionType = FT_RIS25;
    src.SetVirtualFlag(2);
    src.ChangeMessage(21, 0, scheduled(300));
    src.AddMessage(6, scheduled(1));
    src.AddMessage(25, scheduled(2));

    TDeviceData dst;
    dst.AddMessage(8, scheduled(9));
    dst.DirectionOfImpact = 11;
    dst.Assign(src);
    EXPECT_EQ(dst.DeviceType, ParentAtoN);
    EXPECT_EQ(dst.MMSI, 992111222u);
    EXPECT_EQ(dst.Name, QString("Pier Head"));
    EXPECT_EQ(dst.TypeOfAtoN, 9);
    EXPECT_FALSE(dst.SyncLostBehaviour);
    EXPECT_EQ(dst.Latitude, 53.5);
    EXPECT_EQ(dst.Longitude, -8.25);
    EXPECT_EQ(dst.PosAccurancy, 1);
    EXPECT_EQ(dst.OffPositionBehaviour, 0);
    EXPECT_EQ(dst.OffPositionThreshold, 120);
    EXPECT_EQ(dst.Dimension, (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(dst.TypeOfEPFS, 7);
    EXPECT_EQ(dst.RXChannel1, 1001);
    EXPECT_EQ(dst.RXChannel2, 1002);
    EXPECT_EQ(dst.TXChannel1, 2001);
    EXPECT_EQ(dst.TXChannel2, 2002);
    EXPECT_EQ(dst.AddressedMMSI, 211000000u);
    EXPECT_TRUE(dst.AcknowledgeMsg7);
    EXPECT_EQ(dst.AtoNStatus, 0x42);
    EXPECT_EQ(dst.DirectionOfImpact, 11);
    EXPECT_EQ(dst.FunctionType, FT_MARITIME);
    // The RealAtoN setter runs last, so the copy is always real, with the source's message 21 list.
    EXPECT_EQ(dst.VirtualFlag(), 0);
    EXPECT_FALSE(dst.RealAtoN());
    EXPECT_EQ(dst.Message21, src.Message21);
    EXPECT_EQ(dst.Message6, src.Message6);
    EXPECT_TRUE(dst.Message8.isEmpty());
    EXPECT_EQ(dst.Message25, src.Message25);

    dst.Assign(dst); // assigning an object to itself leaves it as it was
    EXPECT_EQ(dst.Message21, src.Message21);
}

// Matching is exact and case-sensitive: any string but "RATDMA" maps to FATDMA, an unknown mode
// prints as FATDMA, and anything but "RIS25", even with a trailing space, maps to maritime, which
// prints as "STD".
TEST(DeviceData, TextConversions)
{
    EXPECT_EQ(TDeviceData::ScheduleModeToStr(SM_FATDMA), QString("FATDMA"));
    EXPECT_EQ(TDeviceData::ScheduleModeToStr(SM_RATDMA), QString("RATDMA"));
    EXPECT_EQ(TDeviceData::ScheduleModeToStr(TScheduleMode(9)), QString("FATDMA"));
    EXPECT_EQ(TDeviceData::StrToScheduleMode("RATDMA"), SM_RATDMA);
    EXPECT_EQ(TDeviceData::StrToScheduleMode("ratdma"), SM_FATDMA);
    EXPECT_EQ(TDeviceData::StrToScheduleMode(""), SM_FATDMA);
    EXPECT_EQ(TDeviceData::FunctionTypeToStr(FT_MARITIME), QString("STD"));
    EXPECT_EQ(TDeviceData::FunctionTypeToStr(FT_RIS25), QString("RIS25"));
    EXPECT_EQ(TDeviceData::StrToFunctionType("RIS25"), FT_RIS25);
    EXPECT_EQ(TDeviceData::StrToFunctionType("RIS25 "), FT_MARITIME);
    EXPECT_EQ(TDeviceData::StrToFunctionType("STD"), FT_MARITIME);
}

// The table runs 1001–1028 at indices 0–27, 1060–1088 at 28–56, 2001–2028 at 57–84 and 2060–2088
// at 85–113, totalling 114; the listed rows check each boundary.
TEST(DeviceData, ChannelTable)
{
    const QList<TITUChannel> table = GetITUChannels();
    ASSERT_EQ(table.size(), 114);
    EXPECT_EQ(table.front().ITUChannel, 1001);
    EXPECT_DOUBLE_EQ(table.front().Frequency, 156.050);
    const struct {
        int index;
        int channel;
        double mhz;
    } rows[] = {{27, 1028, 157.400}, {28, 1060, 156.025}, {56, 1088, 157.425}, {57, 2001, 160.650},
                {84, 2028, 162.000}, {85, 2060, 160.625}, {112, 2087, 161.975}, {113, 2088, 162.025}};
    for (const auto& r : rows) {
        EXPECT_EQ(table[r.index].ITUChannel, r.channel);
        EXPECT_EQ(table[r.index].Frequency, r.mhz); // the double nearest the decimal value
        EXPECT_EQ(GetITUChannelIndex(r.channel), r.index);
    }
    // Formatting with three decimals prints the frequency as written in the table.
    EXPECT_EQ(QString::asprintf("%3.3f", table[112].Frequency), QString("161.975"));
    // Zero, negatives, gap values such as 1029 and values past 2088 all return -1.
    for (const int unknown : {0, -1, 1000, 1029, 2089, 65535 + 2087})
        EXPECT_EQ(GetITUChannelIndex(unknown), -1);
    // Each call hands out its own copy.
    QList<TITUChannel> copy = GetITUChannels();
    copy[0].ITUChannel = 1;
    EXPECT_EQ(GetITUChannels()[0].ITUChannel, 1001);
}

// The ASM table has one entry, "Custom" at index 0; lookup is case-sensitive, a title for an index
// outside the table falls back to the number as text, and CreateASMPayload returns an empty
// payload for every tested index, including 0.
TEST(DeviceData, ASMTable)
{
    EXPECT_EQ(GetASMMessages().size(), 1);
    EXPECT_EQ(GetASMIndex("Custom"), 0);
    EXPECT_EQ(GetASMIndex("custom"), -1);
    EXPECT_EQ(GetASMTitle(0), QString("Custom"));
    EXPECT_EQ(GetASMTitle(5), QString("5"));
    EXPECT_EQ(GetASMTitle(-2), QString("-2"));
    for (const int idx : {0, 1, -1, 1000000})
        EXPECT_TRUE(TDeviceData::CreateASMPayload(idx).isEmpty()) << idx;
}

} // namespace
