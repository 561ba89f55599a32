// What the program keeps between runs: a read station's devices, the port and the window come back
// when the program starts again in the same folder.
#include "core/Settings.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"
#include "ui/pages/FrameDeviceData.h"

#include <QAction>
#include <QDir>
#include <QTreeWidget>

#include <functional>

namespace {

class EndToEndWindowSettings : public TWindowStationTest {
protected:
    QStringList DeviceStrings() const
    {
        QStringList devices;
        for (const auto& device : handler->Devices())
            devices.append(device->GetSettings() + '\n' + device->GetMessageSettings());
        return devices;
    }
};

TEST_F(EndToEndWindowSettings, ClosingAndStartingAgainBringsBackTheDevicesThePortAndTheWindow)
{
    Start();
    Connect();
    const QStringList devices = DeviceStrings();
    ASSERT_EQ(devices.size(), TStationConfig::Example().AtoNs.size());
    window->move(40, 50);
    window->resize(1000, 650);
    QTest::mouseClick(Find<QPushButton>("FButtonOpenClose"), Qt::LeftButton);
    ASSERT_FALSE(PortOpen());
    window.reset();

    handler->ClearDevices(); // what follows comes from the file
    window = std::make_unique<TFormMain>();
    EXPECT_EQ(DeviceStrings(), devices);
    EXPECT_EQ(window->SerCom()->SerialCom()->PortSettings()->PortName, pty->Path());
    EXPECT_EQ(Find<QComboBox>("FComboBoxPortName")->currentText(), pty->Path());
    EXPECT_EQ(window->pos(), QPoint(40, 50));
    EXPECT_EQ(window->size(), QSize(1000, 650));

    // The port opens as stored, without choosing it again.
    QTest::mouseClick(Find<QPushButton>("FButtonOpenClose"), Qt::LeftButton);
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(Result(), "Ok");
}

// A red message about a file, then Read AtoN or Write AtoN: the queue's start blanks the text, and
// the bar is red no longer; nor after a load that works. It stayed red through every later load and
// save.
TEST_F(EndToEndWindowSettings, TheStatusBarIsRedOnlyWhileItShowsAFailure)
{
    Start();
    Connect();
    ASSERT_TRUE(PortOpen());
    const QColor plain = window->palette().color(QPalette::Window);
    ASSERT_TRUE(window->SaveAsPath(folder.Path("kept.ini")));
    folder.Write("pic.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    QDir().mkdir(folder.Path("cfg.ini")); // a folder where Save As.. would write
    const struct {
        const char* what;
        std::function<bool()> fail;
        const char* button;
        QString queue;
    } cases[] = {
        {"a failed load, then Read AtoN", [this] { return window->LoadFromPath(folder.Path("pic.png")); }, "btnAtoNRead",
         TFormMain::kQueueRead},
        {"a failed Save As, then Write AtoN", [this] { return window->SaveAsPath(folder.Path("cfg.ini")); },
         "btnAtoNWrite", TFormMain::kQueueWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.fail());
        ASSERT_EQ(window->StatusColor(), QColor(Qt::red));
        ASSERT_TRUE(Find<QPushButton>(c.button)->isEnabled());
        Click(c.button);
        EXPECT_EQ(window->StatusText(), QString());
        EXPECT_EQ(window->StatusColor(), plain);
        ASSERT_TRUE(WaitQueueEnd(c.queue));
        EXPECT_TRUE(window->LoadFromPath(folder.Path("kept.ini")));
        EXPECT_EQ(window->StatusText(), QString());
        EXPECT_EQ(window->StatusColor(), plain);
    }
}

// File > Load while the port is open: the port takes no settings then, which the bar shows in red.
// A Save or a load that works afterwards ends it; it stayed through every later one.
TEST_F(EndToEndWindowSettings, ARedMessageFromLoadingWithThePortOpenEndsWithTheNextFileOperationThatWorks)
{
    Start();
    Connect();
    ASSERT_TRUE(PortOpen());
    const QColor plain = window->palette().color(QPalette::Window);
    ASSERT_TRUE(window->SaveAsPath(folder.Path("kept.ini")));
    QAction* load = Find<QAction>("mnuLoad");
    const struct {
        const char* what;
        std::function<void()> act;
    } works[] = {
        {"Save", [this] { Find<QAction>("mnuSave")->trigger(); }},
        {"Load From..", [this] { EXPECT_TRUE(window->LoadFromPath(folder.Path("kept.ini"))); }},
    };
    for (const auto& work : works) {
        SCOPED_TRACE(work.what);
        load->trigger(); // the program's own file, saved with Save As..
        EXPECT_EQ(window->StatusText(), "Port already opened");
        EXPECT_EQ(window->StatusColor(), QColor(Qt::red));
        work.act();
        EXPECT_EQ(window->StatusText(), QString());
        EXPECT_EQ(window->StatusColor(), plain);
    }
    // After a user's file File > Load leaves the port settings alone: nothing to show.
    load->trigger();
    EXPECT_EQ(window->StatusText(), QString());
}

// A file refused leaves the configuration as it was, and the station shown with it.
TEST_F(EndToEndWindowSettings, ARefusedFileLeavesTheStationShown)
{
    Start();
    ShowWindow();
    Connect();
    ASSERT_GE(handler->DeviceCount(), 2);
    auto* devices = Find<QTreeWidget>("lstDevices");
    QTest::mouseClick(devices->viewport(), Qt::LeftButton, {}, devices->visualItemRect(devices->topLevelItem(1)).center());
    ASSERT_EQ(window->FrameDeviceData()->DeviceData(), handler->Device(1));
    const QStringList before = DeviceStrings();
    folder.Write("note.ini", "Shopping list\n[Main]\nTabPage = 2\n");
    EXPECT_FALSE(window->LoadFromPath(folder.Path("note.ini")));
    EXPECT_EQ(DeviceStrings(), before);
    EXPECT_EQ(devices->indexOfTopLevelItem(devices->currentItem()), 1);
    EXPECT_EQ(window->FrameDeviceData()->DeviceData(), handler->Device(1));
    EXPECT_EQ(window->StatusText(), "Cannot read the file: " + folder.Path("note.ini"));
}

// Closing the window, or saving, while the Read that opening the port started waits for a reply: the
// program's file keeps the configuration from before the Read, as a Read that does not complete
// leaves it.
// It was saved half read: three blank stations at 0°N 0°E right after the identification, the
// stations without their schedules at the schedules' query, without payloads at the payloads'.
TEST_F(EndToEndWindowSettings, ClosingTheWindowDuringAReadKeepsTheConfigurationFromBeforeIt)
{
    Start();
    ShowWindow();
    handler->Device(0)->Name = "KEEP ME";
    handler->Repeater.Message8.GuardTime = 7;
    Find<QAction>("mnuSave")->trigger();
    const auto configuration = [this] {
        TIniFile ini;
        EXPECT_TRUE(ini.Load(folder.Path("Settings.ini")));
        QStringList kept;
        for (const QString& key : ini.Keys("Main"))
            if (key.startsWith("AtoN") || key.endsWith("Config") || key.startsWith("Repeater"))
                kept << key + '=' + ini.ReadString("Main", key);
        return kept;
    };
    const QStringList before = configuration();
    ASSERT_TRUE(before.join('\n').contains("KEEP ME"));
    ASSERT_TRUE(before.contains("RepeaterMsg8=0,7"));

    for (const char* key : {"AIQ,ACF", "AIQ,ACG", "AIQ,CBR", "AIQ,MEB"}) {
        SCOPED_TRACE(key);
        if (!window) {
            window = std::make_unique<TFormMain>();
            ShowWindow();
        }
        station.ClearScripts();
        station.Script(key, {SR_Held});
        station.ClearReceived();
        Open();
        ASSERT_TRUE(WaitUntil([&] { return station.ReceivedKeys().contains(key); }, kQueueWaitMs));
        Find<QAction>("mnuSave")->trigger(); // a save meanwhile keeps it too
        EXPECT_EQ(configuration(), before);
        window->close();
        EXPECT_FALSE(window->isVisible());
        window.reset();
        EXPECT_EQ(configuration(), before);
        station.TakeHeld();
    }
}

} // namespace
