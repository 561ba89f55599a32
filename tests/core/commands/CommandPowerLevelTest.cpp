/*
 * Checks the power level command: a read stores a signed level and marks it available, and a write
 * sends the stored level.
 */
#include "core/commands/CommandPowerLevel.h"

#include "tests/support/StationTest.h"

namespace {
class CommandPowerLevelTest : public TStationTest {};
} // namespace

TEST_F(CommandPowerLevelTest, ReadAndWrite)
{
    struct Case {
        const char* name;
        QString reply;
        E_CmdError result;
        bool available;
        int32_t level;
    };
    // A level that is no number ends the command at once without success. A reply lacking the
    // level field is not taken as the answer, so the command ends by its timer. In both cases
    // nothing is stored.
    const QList<Case> cases = {
        {"a level", "PKXR,RES,PWRCONF,-3", CE_Ok, true, -3},
        {"more fields than needed", "PKXR,RES,PWRCONF,2,x", CE_Ok, true, 2},
        {"a level that is no number ends without success", "PKXR,RES,PWRCONF,high", CE_None, false, 0},
        {"no level field", "PKXR,RES,PWRCONF", CE_Timeout, false, 0},
        {"a refusal", "PKXR,RES,NACK", CE_NAK, false, 0},
    };
    for (const Case& c : cases) {
        // Reset before each case, because all cases share one device list.
        devices->PowerLevel = 0;
        devices->PowerLevelAvailable = false;
        TCommandPowerLevel read(CT_KXGet);
        EXPECT_EQ(read.Title(), "Read Power Level");
        ASSERT_TRUE(RunWithReplies(read, "GET,PWRCONF", {c.reply})) << c.name;
        EXPECT_EQ(read.CmdError(), c.result) << c.name;
        EXPECT_EQ(devices->PowerLevelAvailable, c.available) << c.name;
        EXPECT_EQ(devices->PowerLevel, c.level) << c.name;
    }
    TakeReceived();
    devices->PowerLevel = 2;
    TCommandPowerLevel write(CT_KXSet);
    EXPECT_EQ(write.Title(), "Write Power Level");
    ASSERT_TRUE(RunCommand(write));
    EXPECT_EQ(write.CmdError(), CE_Ok);
    EXPECT_EQ(TakeReceived(), QStringList{"$PKXR,SET,PWRCONF,2*1C"});
}
