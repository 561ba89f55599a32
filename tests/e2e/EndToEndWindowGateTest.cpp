// The compatibility gate: the read that opening the port starts decides whether the port stays open,
// whatever an earlier connection reported.
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"

namespace {

class EndToEndWindowGate : public TWindowStationTest {};

TEST_F(EndToEndWindowGate, AfterAGoodReadAMissingOrRefusedVersionReplyDisconnectsWhenOpening)
{
    Start();
    for (EStationReply reply : {SR_Silent, SR_Nack}) {
        const std::string name = reply == SR_Silent ? "silent" : "refused";
        station.ClearScripts();
        Connect();
        ASSERT_TRUE(PortOpen()) << name;
        ASSERT_EQ(Text("lblDeviceVerVendor"), "KXRSIM") << name;
        Click("FButtonOpenClose");
        ASSERT_FALSE(PortOpen()) << name;

        // The vendor of the earlier read must not let the station in again.
        station.Script("AIQ,VER", {reply});
        Open();
        ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead)) << name;
        EXPECT_EQ(Result(), "Failed") << name;
        EXPECT_FALSE(PortOpen()) << name;
        EXPECT_EQ(window->StatusText(), "Port closed") << name;
        EXPECT_EQ(Text("lblDeviceVerVendor"), "") << name;
        EXPECT_FALSE(Find<QWidget>("tabDeviceSettings")->isEnabled()) << name;
    }

    // A Read from the button fails the same way but keeps the port: only opening it leads to the gate.
    station.ClearScripts();
    Connect();
    station.Script("AIQ,VER", {SR_Silent});
    Click("btnAtoNRead");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(Result(), "Failed");
    EXPECT_EQ(Text("lblDeviceVerVendor"), "");
    EXPECT_TRUE(PortOpen());
}

TEST_F(EndToEndWindowGate, APortReopenedWhileAReadRunsIsClosedAgainWhenThatReadEnds)
{
    Start();
    Connect();
    station.Script("AIQ,ACF", {SR_Silent}); // the read waits a second here, its version already read
    Click("btnAtoNRead");
    ASSERT_TRUE(WaitUntil([&] { return Text("lblCommand") == "Read ACF"; }, kQueueWaitMs));
    Click("FButtonOpenClose");
    ASSERT_FALSE(PortOpen());

    // The read of the new connection is refused, so no version is read on it: the vendor that the
    // running read found on the old connection must not let the new one pass.
    Open();
    ASSERT_TRUE(PortOpen());
    EXPECT_EQ(window->StatusText(), "Another queue is in progress");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(Result(), "Failed");
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(window->StatusText(), "Port closed");
}

} // namespace
