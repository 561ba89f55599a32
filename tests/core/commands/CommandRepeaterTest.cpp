/*
 * Checks the repeater commands. REPEAT_CTRL carries an indicator and a guard time for messages 6,
 * 8 and 21, then a range in tenths. The read stores each indicator one higher, with OFF as 0, and
 * the write turns them back, so a read followed by a write sends the same fields. The SART variant
 * does the same for its single indicator.
 */
#include "core/commands/CommandRepeater.h"

#include "core/commands/CommandRepeaterSART.h"
#include "tests/support/StationTest.h"

namespace {
class CommandRepeaterTest : public TStationTest {};
} // namespace

TEST_F(CommandRepeaterTest, ReadStoresTheIndicatorsShiftedAndWriteGivesThemBack)
{
    TCommandRepeater read(CT_KXGet);
    EXPECT_EQ(read.Title(), "Read Repeater Config");
    ASSERT_TRUE(RunWithReplies(read, "GET,REPEAT_CTRL", {"PKXR,RES,REPEAT_CTRL,OFF,30,2,40,0,50,122"}));
    EXPECT_EQ(read.CmdError(), CE_Ok);
    const TRepeater& r = devices->Repeater;
    EXPECT_TRUE(r.FunctionAvailable);
    // OFF is stored as 0, 2 as 3 and 0 as 1, and the range 122 becomes 12.2.
    EXPECT_EQ(r.Message6.RepeatIndicator, 0);
    EXPECT_EQ(r.Message6.GuardTime, 30);
    EXPECT_EQ(r.Message8.RepeatIndicator, 3);
    EXPECT_EQ(r.Message21.RepeatIndicator, 1);
    EXPECT_EQ(r.Message21.GuardTime, 50);
    EXPECT_DOUBLE_EQ(r.Message21.Range, 12.2);
    TakeReceived();

    TCommandRepeater write(CT_KXSet);
    EXPECT_EQ(write.Title(), "Write Repeater Config");
    ASSERT_TRUE(RunCommand(write));
    EXPECT_EQ(write.CmdError(), CE_Ok);
    EXPECT_EQ(TakeReceived(), QStringList{"$PKXR,SET,REPEAT_CTRL,OFF,30,2,40,0,50,122*40"});
}

TEST_F(CommandRepeaterTest, RangeIsWrittenInTenthsWithHalvesToEven)
{
    // Ten times the range is rounded with halves to even: 122.5 gives 122, 127.5 gives 128 and 0.5
    // gives 0.
    for (auto [range, tenths] : {std::pair{12.25, "122"}, std::pair{12.75, "128"}, std::pair{0.05, "0"}}) {
        devices->Repeater.Message21.Range = range;
        TCommandRepeater write(CT_KXSet);
        ASSERT_TRUE(RunCommand(write));
        // Index 9 of the split sentence is its last value, the range.
        const QStringList fields = TCommandBase::ReplyParts(TakeReceived().value(0));
        EXPECT_EQ(fields.value(9), tenths) << range;
    }
}

TEST_F(CommandRepeaterTest, RepliesItCannotUse)
{
    struct Case {
        const char* name;
        QString reply;
        E_CmdError result;
    };
    // Only a reply with exactly the expected field count is taken as the answer; a reply one field
    // short leaves the command waiting for its timer.
    const QList<Case> cases = {
        {"a guard time that is no number fails at once", "PKXR,RES,REPEAT_CTRL,OFF,x,2,40,0,50,122", CE_None},
        {"an indicator too big for its store", "PKXR,RES,REPEAT_CTRL,255,30,2,40,0,50,122", CE_None},
        {"another field count ends by the timer", "PKXR,RES,REPEAT_CTRL,OFF,30,2,40,0,50", CE_Timeout},
        {"a refusal", "PKXR,RES,NACK", CE_NAK},
    };
    for (const Case& c : cases) {
        TCommandRepeater read(CT_KXGet);
        ASSERT_TRUE(RunWithReplies(read, "GET,REPEAT_CTRL", {c.reply})) << c.name;
        EXPECT_EQ(read.CmdError(), c.result) << c.name;
        EXPECT_FALSE(devices->Repeater.FunctionAvailable) << c.name;
        // The reply would store 40 here, so 30 shows that a rejected reply leaves the record
        // untouched.
        EXPECT_EQ(devices->Repeater.Message8.GuardTime, 30) << c.name << ": nothing stored";
    }
}

TEST_F(CommandRepeaterTest, SART)
{
    TCommandRepeaterSART read(CT_KXGet);
    EXPECT_EQ(read.Title(), "Read Repeater Config SART");
    ASSERT_TRUE(RunWithReplies(read, "GET,REPEAT_SART", {"PKXR,RES,REPEAT_SART,1"}));
    EXPECT_EQ(read.CmdError(), CE_Ok);
    // The reply 1 is stored as 2, and later a stored 0 is written as OFF.
    EXPECT_EQ(devices->Repeater.MessageSART.RepeatIndicator, 2);
    EXPECT_TRUE(devices->Repeater.FunctionAvailable);
    TakeReceived();
    TCommandRepeaterSART write(CT_KXSet);
    EXPECT_EQ(write.Title(), "Write Repeater Config SART");
    ASSERT_TRUE(RunCommand(write));
    devices->Repeater.MessageSART.RepeatIndicator = 0;
    TCommandRepeaterSART off(CT_KXSet);
    ASSERT_TRUE(RunCommand(off));
    EXPECT_EQ(TakeReceived(), (QStringList{"$PKXR,SET,REPEAT_SART,1*12", "$PKXR,SET,REPEAT_SART,OFF*6C"}));

    TCommandRepeaterSART extra(CT_KXGet);
    ASSERT_TRUE(RunWithReplies(extra, "GET,REPEAT_SART", {"PKXR,RES,REPEAT_SART,1,2"}));
    EXPECT_EQ(extra.CmdError(), CE_Timeout) << "exactly four fields";
}
