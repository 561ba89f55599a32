/*
 * Checks the universal command and the fixed commands built on it. A universal command sends a
 * typed sentence with its checksum recomputed. With the third argument true it waits for the
 * station's ACK or NACK. Otherwise it accepts only replies added with AddACKReply, and with none
 * of those it ends as soon as it is sent.
 */
#include "core/commands/CommandUniversal.h"

#include "core/commands/CommandDebugOutput.h"
#include "core/commands/CommandReset.h"
#include "core/commands/CommandSaveToFlash.h"
#include "tests/support/StationTest.h"

namespace {
class CommandUniversalTest : public TStationTest {};
} // namespace

TEST_F(CommandUniversalTest, TypedSentenceIsSentWithItsChecksumRecomputed)
{
    // The typed text carries a wrong checksum and a line ending; both are replaced, giving
    // checksum 52.
    TCommandUniversal cmd("Universal Command", "$PKXR,SET,SAVE*00\r\n", true);
    EXPECT_EQ(cmd.Title(), "Universal Command");
    ASSERT_TRUE(RunCommand(cmd));
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    EXPECT_EQ(TakeReceived(), QStringList{"$PKXR,SET,SAVE*52"});
}

TEST_F(CommandUniversalTest, RepliesAreJudgedByTheirWholeText)
{
    struct Case {
        const char* name;
        QString reply;
        E_CmdError result;
    };
    // A reply counts only when its whole text matches. An ACK with an extra field ends the command
    // without success, and a reply of another kind is ignored until the timer runs out.
    const QList<Case> cases = {
        {"acknowledged", "PKXR,RES,ACK", CE_Ok},
        {"refused", "PKXR,RES,NACK", CE_NAK},
        {"an acknowledgement with more fields is no acknowledgement", "PKXR,RES,ACK,1", CE_None},
        {"a reply it does not expect", "AIVER,1,1,AtoN,KXR,1,2,3,4,5", CE_Timeout},
    };
    for (const Case& c : cases) {
        TCommandUniversal cmd("Universal Command", "PKXR,GET,VER", true);
        ASSERT_TRUE(RunWithReplies(cmd, "GET,VER", {c.reply})) << c.name;
        EXPECT_EQ(cmd.CmdError(), c.result) << c.name;
    }
    TCommandUniversal own("Mine", "AIAIQ,VER", false);
    own.AddACKReply("$AIVER,1,1,AtoN,KXR,1,2,3,4,5");
    ASSERT_TRUE(RunWithReplies(own, "AIQ,VER", {"AIVER,1,1,AtoN,KXR,1,2,3,4,5"}));
    EXPECT_EQ(own.CmdError(), CE_Ok);

    TCommandUniversal nothingExpected("Fire and forget", "PKXR,DEBUG,SD,1", false);
    // Without a station reply the command is finished right after Send, so no runner is needed.
    nothingExpected.CreateCommand();
    nothingExpected.Send();
    EXPECT_TRUE(nothingExpected.Finished());
    EXPECT_EQ(nothingExpected.CmdError(), CE_Ok);
}

TEST_F(CommandUniversalTest, SaveToFlash)
{
    TCommandSaveToFlash save;
    EXPECT_EQ(save.Title(), "Save To Flash");
    ASSERT_TRUE(RunCommand(save));
    EXPECT_EQ(save.CmdError(), CE_Ok);
    EXPECT_EQ(TakeReceived(), QStringList{"$PKXR,SET,SAVE*52"});
    // The station is scripted to answer the save with NACK.
    station.Script("SET,SAVE", {SR_Nack});
    TCommandSaveToFlash refused;
    ASSERT_TRUE(RunCommand(refused));
    EXPECT_EQ(refused.CmdError(), CE_NAK);
}

TEST_F(CommandUniversalTest, DebugOutputExpectsNoReply)
{
    // Debug output commands expect no reply and finish on Send; the title names the function and
    // its new state.
    TCommandDebugOutput led(DF_LED, false);
    EXPECT_EQ(led.Title(), "Set Debug Function : LED Change: Off");
    led.CreateCommand();
    led.Send();
    EXPECT_TRUE(led.Finished());
    EXPECT_EQ(led.CmdError(), CE_Ok);
    TCommandDebugOutput rx(DF_RxTab, true);
    EXPECT_EQ(rx.Title(), "Set Debug Function : Rx Slot-Table: On");
    rx.CreateCommand();
    rx.Send();
    EXPECT_EQ(TakeReceived(), (QStringList{"$PKXR,DEBUG,LED,0*11", "$PKXR,DEBUG,RXTAB,1*00"}));
    EXPECT_EQ(TCommandDebugOutput::DebugKey(DF_Rx2Mode), "RX2-MODE");
    EXPECT_EQ(TCommandDebugOutput::DebugName(DF_Tag), "Tag Blocks");
}

TEST_F(CommandUniversalTest, ResetWithoutAPortStillEnds)
{
    // The reset sentence is sent, and the command ends at once without a reply.
    TCommandReset reset;
    EXPECT_EQ(reset.Title(), "Reset Device");
    reset.CreateCommand();
    reset.Send();
    EXPECT_TRUE(reset.Finished());
    EXPECT_EQ(reset.CmdError(), CE_Ok);
    EXPECT_EQ(TakeReceived(), QStringList{"$PKXR,SET,RESET*06"});
}
