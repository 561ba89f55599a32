// The compatibility gate: the read that opening the port starts decides whether the port stays open,
// whatever an earlier connection reported.
#include "tests/support/NextDialog.h"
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
        handler->Device(0)->Name = "KEEP ME";

        // The vendor of the earlier read must not let the station in again.
        station.Script("AIQ,VER", {reply});
        Open();
        ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead)) << name;
        EXPECT_EQ(Result(), "Failed") << name;
        EXPECT_FALSE(PortOpen()) << name;
        EXPECT_EQ(window->StatusText(), "Port closed: the device on the line gave no version, so it is not known as "
                                        "a Merivex station. The configuration here was kept.") << name;
        EXPECT_EQ(window->StatusColor(), QColor(Qt::red)) << name;
        EXPECT_EQ(handler->Device(0)->Name, "KEEP ME") << name;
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

// Closing the port ends the queue running on it at once, at the command it was on, as a hang-up does:
// nothing more goes to the closed port, the Read keeps the configuration from before it, and an Open
// after it reads at once. Before, the queue went on against the closed port command by command
// ("Port not yet opend" in red), and an Open meanwhile was refused and closed again.
TEST_F(EndToEndWindowGate, ClosingThePortEndsTheRunningQueueAtItsCommand)
{
    Start();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    handler->Device(0)->Name = "KEEP ME";
    station.Script("GET,ATON-LIGHT", {SR_Held}); // the read waits for the light's reply
    station.ClearReceived();
    Click("btnAtoNRead");
    ASSERT_TRUE(WaitUntil([&] { return station.ReceivedKeys().contains("GET,ATON-LIGHT"); }, kQueueWaitMs));
    const QString waiting = Text("lblCommand");
    Click("FButtonOpenClose");
    ASSERT_FALSE(PortOpen());

    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(Result(), "Failed");
    EXPECT_EQ(Text("lblCommand"), waiting);
    EXPECT_EQ(window->StatusText(), "Port closed");
    EXPECT_EQ(station.ReceivedKeys().last(), "GET,ATON-LIGHT");
    EXPECT_EQ(handler->Device(0)->Name, "KEEP ME");
    station.TakeHeld();

    station.ClearScripts();
    station.ClearReceived();
    Open();
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(station.ReceivedKeys().contains("AIQ,MEB"));
    EXPECT_EQ(handler->DeviceCount(), station.Config().AtoNs.size());
}

// After a Write that did not complete, an opening asks before the Read; No keeps the configuration,
// and the device on the line is still identified: one of another vendor is let go at once, one of
// the line's stays for the configuration to be written. Before, nothing was sent at such an
// opening, and the next queue to end judged the device by what an earlier connection had reported.
TEST_F(EndToEndWindowGate, AnOpeningThatKeepsTheConfigurationIdentifiesTheDeviceAllTheSame)
{
    Start();
    Connect();
    ASSERT_TRUE(PortOpen());
    station.Script("AIACG", {SR_Nack, 0, 1, false, 1});
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    ASSERT_EQ(Result(), "Failed");
    Click("FButtonOpenClose");
    ASSERT_FALSE(PortOpen());

    const struct {
        const char* what;
        QString vendor;
        bool kept;
    } cases[] = {{"another vendor's device", "ACME@", false}, {"the line's device", "KXRSIM@@", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TStationConfig config = station.Config();
        config.Version[3] = c.vendor;
        station.SetConfig(config);
        station.ClearReceived();
        {
            TNextDialog question(TNextDialog::Reject);
            Open();
            EXPECT_TRUE(question.Answered());
        }
        ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueIdentify));
        EXPECT_EQ(station.ReceivedKeys(), QStringList({"AIQ,VER"}));
        EXPECT_EQ(Text("lblDeviceVerVendor"), QString(c.vendor).remove('@'));
        EXPECT_EQ(PortOpen(), c.kept);
        EXPECT_EQ(window->StatusText(), c.kept ? QString() : "Port closed: the device on the line reported the "
                                                             "vendor ACME and is not a Merivex station. The "
                                                             "configuration here was kept.");
    }

    // The queues after the opening's leave the port as it is.
    ASSERT_TRUE(Find<QPushButton>("btnAtoNWrite")->isEnabled());
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_TRUE(PortOpen());
}

} // namespace
