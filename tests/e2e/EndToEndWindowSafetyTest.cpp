// The main window keeps the station's data safe: it writes only the functions the station offers,
// saves only a whole configuration, and lets nothing replace the device list while a queue runs.
#include "core/DeviceHandler.h"
#include "core/FrameErrorList.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"

#include <QAction>
#include <QTabWidget>

namespace {

class EndToEndWindowSafety : public TWindowStationTest {
protected:

    QStringList TabNames() const
    {
        QStringList names;
        auto* tabs = Find<QTabWidget>("tabMain");
        for (int i = 0; i < tabs->count(); ++i)
            names << tabs->widget(i)->objectName();
        return names;
    }

    // Connects and presses Write.
    void StartWrite()
    {
        Connect();
        ASSERT_TRUE(Find<QPushButton>("btnAtoNWrite")->isEnabled());
        station.ClearReceived();
        Click("btnAtoNWrite");
    }
};

TEST_F(EndToEndWindowSafety, AStationWithoutRepeaterGetsNoRepeaterSentences)
{
    TStationConfig config = TStationConfig::Example();
    config.RepeaterAvailable = false;
    config.PowerAvailable = false;
    Start(config);
    EXPECT_TRUE(TabNames().contains("tabRepeater")) << "shown until a station says otherwise";

    StartWrite();
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_FALSE(TabNames().contains("tabRepeater"));
    const QStringList keys = station.ReceivedKeys();
    EXPECT_FALSE(keys.contains("SET,REPEAT_CTRL")) << keys.join(' ').toStdString();
    EXPECT_FALSE(keys.contains("SET,REPEAT_SART"));
    EXPECT_FALSE(keys.contains("SET,PWRCONF"));
    EXPECT_TRUE(keys.contains("SET,ATON-LIGHT"));
    EXPECT_EQ(keys.last(), "SET,SAVE");
}

TEST_F(EndToEndWindowSafety, AWriteRefusedMidQueueSavesNothingAndNothingReplacesTheDeviceList)
{
    Start();
    folder.Write("Settings.ini", "[Main]\n"); // a load would leave one new device
    station.Script("AIACG", {SR_Nack, 0, 1, false, 1});
    StartWrite();
    const TStationConfig before = station.SavedConfig();
    ASSERT_TRUE(WaitUntil([&] { return Text("lblCommand") == "Write AID"; }, kQueueWaitMs));

    // Meanwhile: a load is refused, and so is another queue, which leaves the progress area alone.
    auto* load = Find<QAction>("mnuLoad");
    EXPECT_FALSE(load->isEnabled());
    load->trigger();
    EXPECT_FALSE(Find<QAction>("mnuLoadFrom")->isEnabled());
    EXPECT_FALSE(window->LoadFromPath(folder.Path("Settings.ini"))); // a recent entry's road too
    window->SendUniversalCommand("$PKXR,GET,VER");
    EXPECT_EQ(window->StatusText(), "Another queue is in progress");
    EXPECT_EQ(window->StatusColor(), QColor(Qt::red));
    EXPECT_EQ(Text("lblLastCommandQueue"), "Write Brelwick");
    EXPECT_EQ(Result(), "Running...");
    EXPECT_EQ(handler->DeviceCount(), 3);

    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Failed");
    EXPECT_EQ(handler->DeviceCount(), 3);
    const QStringList keys = station.ReceivedKeys();
    EXPECT_TRUE(keys.contains("AIACG"));
    EXPECT_FALSE(keys.contains("AICBR")) << "the refusal jumps to the restores";
    EXPECT_FALSE(keys.contains("SET,SAVE")) << keys.join(' ').toStdString();
    EXPECT_EQ(keys.mid(keys.size() - 2), QStringList({"SET,GPSCONF", "SET,AIS_CONF"}));
    EXPECT_EQ(station.SavedConfig(), before);
    EXPECT_EQ(station.Config().GPSConf, TStationConfig::Example().GPSConf);
    EXPECT_TRUE(load->isEnabled());
    EXPECT_TRUE(Find<QAction>("mnuLoadFrom")->isEnabled());
}

} // namespace
