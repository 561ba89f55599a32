// The Global Settings tab against the simulated station: the read fills it, and status sentences the
// station sends by itself switch its lamp images through the hub, with no user action; the wheel
// over its controls after a tab change leaves what Write sends as it was.
#include "tests/support/QtPrinters.h"
#include "tests/support/WheelHelpers.h"
#include "tests/support/WindowStation.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace {

class EndToEndWindowGlobalSettings : public TWindowStationTest {
protected:
    bool Shown(const char* name) const
    {
        return Find<QWidget>(name)->isVisibleTo(Find<QWidget>("FrameGlobalSettings"));
    }
};

TEST_F(EndToEndWindowGlobalSettings, ARaconStatusSentenceSwitchesTheLampImages)
{
    TStationConfig config = TStationConfig::Example();
    config.Light.Available = false;
    config.Racon = {true, QStringLiteral("BUS"), QStringLiteral("OFF"), false, false};
    Start(config);
    Connect();
    Find<QTabWidget>("tabMain")->setCurrentWidget(Find<QWidget>("tabGlobalSettings"));
    EXPECT_TRUE(Shown("grpTxPower"));
    EXPECT_FALSE(Shown("grpLight"));
    EXPECT_TRUE(Shown("grpRacon"));
    EXPECT_EQ(Find<QWidget>("grpRacon")->pos(), QPoint(3, 54));
    EXPECT_EQ(Find<QComboBox>("boxRaconConfig")->currentText(), "Bus Mode");
    EXPECT_EQ(Find<QComboBox>("boxPowerLevel")->currentText(), "Medium (2 W)");
    EXPECT_TRUE(Shown("imgRacon0Off"));
    EXPECT_TRUE(Shown("imgRacon1Off"));

    config.Racon = {true, QStringLiteral("BUS"), QStringLiteral("ON"), true, false};
    station.SetConfig(config);
    pty->SendRaw(station.StatusSentence(QStringLiteral("ATON-RACON")));
    ASSERT_TRUE(WaitUntil([&] { return Shown("imgRacon0On"); }, kQueueWaitMs));
    EXPECT_FALSE(Shown("imgRacon0Off"));
    EXPECT_FALSE(Shown("imgRacon1On"));
    EXPECT_TRUE(Shown("imgRacon1Off"));
    EXPECT_EQ(Text("lblRaconState"), "On");
}

// The focus in the device page, a click on the Global Settings tab, a notch over Power Level: Write
// sends the station's own level.
TEST_F(EndToEndWindowGlobalSettings, AWheelNotchAfterATabChangeLeavesThePowerLevelWritten)
{
    Start();
    ShowWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    const TStationConfig given = station.Config();
    TWheelClock clock;

    auto* tabs = Find<QTabWidget>("tabMain");
    tabs->setCurrentWidget(Find<QWidget>("tabDeviceSettings"));
    auto* mmsi = Find<QLineEdit>("fldAtoNMMSI");
    QTest::mouseClick(mmsi, Qt::LeftButton);
    ASSERT_TRUE(mmsi->hasFocus());
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      tabs->tabBar()->tabRect(tabs->indexOf(Find<QWidget>("tabGlobalSettings"))).center());
    ASSERT_EQ(tabs->currentWidget(), Find<QWidget>("tabGlobalSettings"));
    auto* power = Find<QComboBox>("boxPowerLevel");
    ASSERT_TRUE(power->isVisible());
    const QString level = power->currentText();
    clock.Pause();
    TurnWheel(power, power->rect().center(), FreeNotch(power));
    EXPECT_EQ(power->currentText(), level);

    station.ClearReceived();
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(station.SavedConfig(), given) << station.SavedConfig().ToText().toStdString();
    EXPECT_TRUE(station.ReceivedKeys().join(' ').contains("PWRCONF")) << "Write sent no power level";
}

} // namespace
