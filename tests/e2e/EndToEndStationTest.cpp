// The simulated station on a pseudo-terminal, reached through the real serial link and the hub.
#include "core/CommandAID.h"
#include "tests/e2e/PtyStationTest.h"
#include "tests/support/TestWait.h"
#include "ui/UnitMain.h"

#include <gtest/gtest.h>

namespace {
class EndToEndStation : public TPtyStationTest {};
} // namespace

TEST_F(EndToEndStation, QueryRoundTrip)
{
    TCommandAID cmd(CT_AIGet);
    cmd.CreateCommand();
    cmd.Send();
    ASSERT_TRUE(WaitUntil([&] { return cmd.Finished(); }));
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    EXPECT_EQ(station.Received(), QStringList{"$AIAIQ,AID*31"});
    ASSERT_EQ(devices->DeviceCount(), 3);
    EXPECT_EQ(devices->Devices()[2]->MMSI, 992111113u);
}

TEST_F(EndToEndStation, ResetClosesThePortAndTheStationServesTheReopenedLine)
{
    ASSERT_TRUE(runner.Run(TFormMain::CreateResetQueue()));
    EXPECT_EQ(runner.Result, QH_Ok);
    EXPECT_FALSE(line.Port().IsOpen());
    EXPECT_EQ(line.ClosedEvents(), 1);
    EXPECT_EQ(station.Received().last(), "$PKXR,SET,RESET*06");

    ASSERT_TRUE(line.Open(pty.Path()));
    ASSERT_TRUE(runner.Run(TFormMain::CreateToggleGPSQueue()));
    EXPECT_EQ(runner.Result, QH_Ok);
    EXPECT_EQ(runner.Messages, QStringList{"GPS is On --> Switch off GPS"});
}
