/*
 * Tests the Clear command. It first sends "AIQ,AID" to learn the station MMSI, then sends the AID
 * sentence with 0 in the field a write sets to 1. Its result follows how the simulated station
 * treats that clearing sentence. A station reporting MMSI 0, or one that never answers the query,
 * gets no clearing sentence. In a queue, the clear's late acknowledgement must not be taken by the
 * command after it.
 */
#include "core/commands/CommandClear.h"

#include "core/commands/CommandSaveToFlash.h"
#include "tests/support/QueueRunner.h"
#include "tests/support/StationTest.h"

namespace {
class CommandClearTest : public TStationTest {};
} // namespace

TEST_F(CommandClearTest, TheClearingSentenceIsAnsweredLikeAWrite)
{
    struct Case {
        const char* name;
        TStationScript clearing; // how the station treats the clearing AID
        E_CmdError result;
        bool cleared;
    };
    // The acknowledgement after 600 ms still counts, so the clear waits for its own reply and not
    // only a fixed short time.
    const QList<Case> cases = {
        {"acknowledged", {SR_Answer}, CE_Ok, true},
        {"acknowledged late", {SR_Answer, 600}, CE_Ok, true},
        {"refused", {SR_Nack}, CE_NAK, false},
        {"not answered", {SR_Silent}, CE_Timeout, false},
    };
    for (const Case& c : cases) {
        // Resets the station to a configured example, so each case has an AtoN list to clear.
        station.SetConfig(TStationConfig::Example());
        station.Script("AIAID", c.clearing);
        TCommandClear cmd;
        EXPECT_EQ(cmd.Title(), "Clear Config");
        ASSERT_TRUE(RunCommand(cmd)) << c.name;
        EXPECT_EQ(cmd.CmdError(), c.result) << c.name;
        EXPECT_EQ(TakeReceived(), (QStringList{"$AIAIQ,AID*31", "$AIAID,002111111,0,002111111,R,C*49"})) << c.name;
        EXPECT_EQ(station.Config().AtoNs.isEmpty(), c.cleared) << c.name;
        // Removes the case's script, so the next case starts with the station's normal answers.
        station.ClearScripts();
    }
}

TEST_F(CommandClearTest, NothingToClear)
{
    // A station reporting MMSI 0 gets no clearing sentence; one that does not answer neither.
    station.SetConfig(TStationConfig::Empty());
    TCommandClear unconfigured;
    ASSERT_TRUE(RunCommand(unconfigured));
    EXPECT_EQ(unconfigured.CmdError(), CE_Ok);
    EXPECT_EQ(TakeReceived(), QStringList{"$AIAIQ,AID*31"});

    station.Script("AIQ,AID", {SR_Silent});
    TCommandClear silent;
    ASSERT_TRUE(RunCommand(silent));
    EXPECT_EQ(silent.CmdError(), CE_Timeout);
    EXPECT_EQ(TakeReceived(), QStringList{"$AIAIQ,AID*31"});
}

TEST_F(CommandClearTest, TheNextCommandOfTheQueueNeverTakesTheClearsAcknowledgement)
{
    // The clear's acknowledgement comes late and the station refuses to save: the save must see the
    // refusal, not the clear's acknowledgement.
    station.Script("AIAID", {SR_Answer, 400});
    station.Script("SET,SAVE", {SR_Nack});
    auto queue = std::make_unique<TCommandQueue>(QStringLiteral("Q"));
    queue->AddCommand(std::make_unique<TCommandClear>(), QEH_Stop);
    queue->AddCommand(std::make_unique<TCommandSaveToFlash>(), QEH_Stop);
    TQueueRunner runner;
    ASSERT_TRUE(runner.Run(std::move(queue)));
    // Each entry is the command title and its result text; the save must report the refusal.
    EXPECT_EQ(runner.Executed, (QStringList{"Clear Config: Ok", "Save To Flash: Not acknowledged"}));
    EXPECT_EQ(runner.Result, QH_CommandFailed);
    // Index 1 is the save, the second command of the queue.
    EXPECT_EQ(runner.FailedIndex, 1);
}
