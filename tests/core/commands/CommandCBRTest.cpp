/*
 * Tests the CBR command, which writes and reads broadcast schedules. A write sends one record:
 * MMSI, message number, index, and one schedule with channel A fields, a mode and channel B
 * fields. A read sends "AIQ,CBR", rebuilds each replied message's schedule list on the matching
 * device and places each schedule by its index. Unusable replies are dropped, and a silent station
 * leaves every list as it was.
 */
#include "core/commands/CommandCBR.h"

#include "tests/support/StationTest.h"

namespace {

class CommandCBRTest : public TStationTest {
protected:
    // A virtual AtoN also gets flag 1; the test below relies on a virtual device starting with a
    // single message 21 entry.
    TDeviceData* AddDevice(uint64_t mmsi, bool real)
    {
        auto dev = std::make_unique<TDeviceData>();
        dev->MMSI = mmsi;
        dev->SetRealAtoN(real);
        if (!real)
            dev->SetVirtualFlag(1);
        TDeviceData* raw = dev.get();
        devices->AddDevice(std::move(dev));
        return raw;
    }
};

} // namespace

TEST_F(CommandCBRTest, WriteSendsTheScheduleWithUnsetValuesEmpty)
{
    struct Case {
        TCBRMessageRecord record;
        QString expected;
    };
    TMessage fatdma = TDeviceData::DefaultMessage(false);
    fatdma.ScheduleMode = SM_FATDMA;
    fatdma.StartSlotB = -1;
    fatdma.SlotIntervalB = -1;
    const Case cases[] = {
        {{2111111, 21, 0, TDeviceData::DefaultMessage(true)}, "$AICBR,002111111,21,0,,,-1,,1,,,-1,,C*04"},
        {{992111112, 6, 3, fatdma}, "$AICBR,992111112,06,3,24,0,1000,360,0,24,3,-1,,C*2B"},
    };
    for (const Case& c : cases) {
        TCommandCBR cmd(CT_AISet, c.record);
        EXPECT_EQ(cmd.Title(), "Write CBR");
        ASSERT_TRUE(RunCommand(cmd));
        EXPECT_EQ(cmd.CmdError(), CE_Ok);
        EXPECT_EQ(TakeReceived(), QStringList{c.expected});
    }
}

TEST_F(CommandCBRTest, ReadPutsTheSchedulesIntoTheListsInIndexOrder)
{
    TDeviceData* real = AddDevice(2111111, true);
    TDeviceData* other = AddDevice(992111112, false);
    // A message 8 entry that no reply mentions, to show the read empties that list as well.
    real->AddMessage(8, TDeviceData::DefaultMessage(false)); // lists 6, 8 and 25 are rebuilt
    TCommandCBR cmd(CT_AIGet, TCommandCBR::DefaultRecord());
    EXPECT_EQ(cmd.Title(), "Read CBR");
    // Index 0 of message 6 arrives after index 1 but must land first. The replies with MMSI
    // 123456789, with "00211111X", and the one missing its last field must all be dropped, so
    // message 6 holds only two entries. The "x" and mode 7 in the message 25 reply test the
    // conversions.
    ASSERT_TRUE(RunWithReplies(cmd, "AIQ,CBR",
                               {"AICBR,002111111,06,1,3,30,500,4500,0,3,31,500,4500,C",
                                "AICBR,002111111,06,0,,,,,1,2,1,100,2250,C",
                                "AICBR,002111111,21,1,1,2,3,4,0,5,6,7,8,C",
                                "AICBR,992111112,21,1,1,2,3,4,0,5,6,7,8,C",
                                "AICBR,992111112,25,0,x,2,3,4,7,5,6,7,8,C",
                                "AICBR,123456789,06,0,1,2,3,4,0,5,6,7,8,C",
                                "AICBR,00211111X,06,2,1,2,3,4,0,5,6,7,8,C",
                                "AICBR,002111111,06,2,1,2,3,4,0,5,6,7,8"}));
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    ASSERT_EQ(real->Message6.size(), 2);
    const TMessage& first = real->Message6[0];
    // The reply's mode field 1 reads as RATDMA, and its empty channel A fields read as unset (-1).
    EXPECT_EQ(first.ScheduleMode, SM_RATDMA);
    EXPECT_EQ(first.StartUTCHourA, -1);
    EXPECT_EQ(first.StartUTCMinuteA, -1);
    EXPECT_EQ(first.StartSlotA, -1);
    EXPECT_EQ(first.SlotIntervalA, -1);
    EXPECT_EQ(first.StartUTCHourB, 2);
    EXPECT_EQ(real->Message6[1].StartUTCMinuteA, 30);
    EXPECT_EQ(real->Message6[1].ScheduleMode, SM_FATDMA);
    EXPECT_TRUE(real->Message8.isEmpty());
    ASSERT_EQ(real->Message21.size(), 2);
    // Message 21 is not rebuilt: only the entry at the replied index 1 is replaced.
    EXPECT_EQ(real->Message21[1].StartSlotA, 3);
    EXPECT_EQ(real->Message21[0], TDeviceData::DefaultMessage(true)) << "entry 0 got no record";
    ASSERT_EQ(other->Message21.size(), 1) << "a virtual AtoN has no entry 1 to replace";
    ASSERT_EQ(other->Message25.size(), 1);
    EXPECT_EQ(other->Message25[0].StartUTCHourA, -1) << "a field that is no number reads as unset";
    EXPECT_EQ(other->Message25[0].ScheduleMode, SM_FATDMA) << "a mode other than 1 is FATDMA";
}

TEST_F(CommandCBRTest, ANinthScheduleIsRefusedAndNoReplyChangesNothing)
{
    TDeviceData* real = AddDevice(2111111, true);
    QStringList replies;
    // Nine schedules for message 8, indexes 8 down to 0; the list stops at kMaxMessages.
    for (int i = 8; i >= 0; --i)
        replies << QStringLiteral("AICBR,002111111,08,%1,1,2,3,4,0,5,6,7,8,C").arg(i);
    TCommandCBR cmd(CT_AIGet, TCommandCBR::DefaultRecord());
    ASSERT_TRUE(RunWithReplies(cmd, "AIQ,CBR", replies));
    ASSERT_EQ(real->Message8.size(), TDeviceData::kMaxMessages);

    // A read with no reply times out and leaves the filled list as it is.
    TCommandCBR silent(CT_AIGet, TCommandCBR::DefaultRecord());
    ASSERT_TRUE(RunWithReplies(silent, "AIQ,CBR", {}));
    EXPECT_EQ(silent.CmdError(), CE_Timeout);
    EXPECT_EQ(real->Message8.size(), TDeviceData::kMaxMessages);
}
