// The Global Settings tab against the simulated station: the read fills it, and status sentences the
// station sends by itself switch its lamp images through the hub, with no user action.
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"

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

} // namespace
