/*
 * Drives the main window against the simulated station through the TWindowStationTest fixture.
 * Each test starts the window, opens or connects the port, then clicks buttons or triggers menu
 * actions found by object name. It checks the status line, the enabled state of widgets and the
 * queues the window runs, which it awaits with WaitQueueEnd. Opening the port starts a Read queue
 * on its own; Invoke Reset closes the port; closing the window during a queue must not hang.
 */
#include "tests/support/WindowStation.h"

#include <QAction>

namespace {

class EndToEndMainWindowTest : public TWindowStationTest {};

TEST_F(EndToEndMainWindowTest, OpeningAndClosingThePortShowOnTheStatusBar)
{
    Start();
    // Before a port is open, the Read button is disabled.
    EXPECT_FALSE(Find<QPushButton>("btnAtoNRead")->isEnabled());
    Open();
    EXPECT_TRUE(PortOpen());
    // The status line is empty because the automatic Read has taken it over.
    EXPECT_EQ(window->StatusText(), ""); // the automatic read took over the status line
    EXPECT_EQ(Find<QPushButton>("FButtonOpenClose")->text(), "Close");
    // The Read started by opening the port has to end before the read controls are enabled.
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(Find<QPushButton>("btnAtoNRead")->isEnabled());
    EXPECT_TRUE(Find<QWidget>("tabDeviceSettings")->isEnabled());

    // Clicking the same button again closes the port.
    QTest::mouseClick(Find<QPushButton>("FButtonOpenClose"), Qt::LeftButton);
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(window->StatusText(), "Port closed");
    // After closing, the status colour goes back to the window's normal background.
    EXPECT_EQ(window->StatusColor(), window->palette().color(QPalette::Window));
    EXPECT_EQ(Find<QPushButton>("FButtonOpenClose")->text(), "Open");
    EXPECT_FALSE(Find<QPushButton>("btnAtoNRead")->isEnabled());
    EXPECT_FALSE(Find<QWidget>("tabDeviceSettings")->isEnabled());
    // Only the port choice is editable again.
    EXPECT_TRUE(Find<QComboBox>("FComboBoxPortName")->isEnabled());
}

TEST_F(EndToEndMainWindowTest, InvokeResetRestartsTheStationAndClosesThePort)
{
    Start();
    Connect();
    // Cleared so that only the reset's own sentence is counted.
    station.ClearReceived();
    // The menu action is found by object name and triggered as a click would.
    window->findChild<QAction*>("mnuInvokeReset")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return window->StatusText() == "Port closed"; }, kQueueWaitMs));
    EXPECT_FALSE(PortOpen());
    // SET,RESET is the only sentence sent.
    EXPECT_EQ(station.ReceivedKeys(), QStringList({"SET,RESET"}));
    EXPECT_EQ(Find<QPushButton>("FButtonOpenClose")->text(), "Open");
    EXPECT_TRUE(Find<QComboBox>("FComboBoxPortName")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("btnAtoNRead")->isEnabled());
    // The reset queue still ends Ok, even though the port was closed.
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueReset));
    EXPECT_EQ(Result(), "Ok");
}

TEST_F(EndToEndMainWindowTest, ClosingTheWindowDuringAQueueDoesNotHang)
{
    Start();
    // Silence on ACF keeps the Read running long enough to close the window mid-queue.
    station.Script("AIQ,ACF", TStationScript{SR_Silent}); // the read waits a second here
    Open();
    // Wait until the window shows ACF as the current command.
    ASSERT_TRUE(WaitUntil([&] { return Text("lblCommand") == "Read ACF"; }, kQueueWaitMs));
    window->close(); // waits for the queue thread while serving its hand-offs
    window.reset();
    // Closing the window does not hang up the pseudo-terminal.
    EXPECT_FALSE(pty->HungUp());
    // The settings of the session are kept.
    EXPECT_TRUE(folder.Read("Settings.ini").contains("SerialCom=" + pty->Path().toLocal8Bit()));
}

} // namespace
