// The diagnosis data of the Diagnostics tab: the station's GNSS output is switched on while the tab
// is shown and restored to the station's own settings when it is left.
#include "core/DeviceHandler.h"
#include "tests/support/ModelDump.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"

#include <QTabWidget>

namespace {

class EndToEndWindowDiagnosis : public TWindowStationTest {
protected:
    // The GNSS output settings that a restore writes back, as the model dump shows them.
    static QString GPSOutput()
    {
        for (const QString& line : DumpModel().split('\n'))
            if (line.startsWith("gps "))
                return line;
        return {};
    }
};

TEST_F(EndToEndWindowDiagnosis, TheDiagnosisFollowsItsQueuesAndARestoreBringsBackTheStationsOwnOutput)
{
    Start();
    Connect();
    const QString ownOutput = GPSOutput();
    EXPECT_EQ(ownOutput, "gps bsh 1 nmea1 3 m 3 usb 0 nmea2 3 wifi 0 unknown 0 nmea2000 3");
    auto* tabs = Find<QTabWidget>("tabMain");

    tabs->setCurrentWidget(Find<QWidget>("tabDiagnostics"));
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueEnableDiag));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(station.Config().GPSConf, QList<int>({1, 3, 3, 3, 3, 3, 3, 3}));

    // A Read on the Diagnostics tab finds the output on; that must not become the one to restore.
    Click("btnAtoNRead");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(GPSOutput(), ownOutput);
    EXPECT_EQ(station.Config().GPSConf, QList<int>({1, 3, 3, 3, 3, 3, 3, 3})) << "still on for the tab";

    tabs->setCurrentWidget(Find<QWidget>("tabDeviceSettings"));
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueDisableDiag));
    EXPECT_EQ(station.Config().GPSConf, TStationConfig::Example().GPSConf);

    // Closing the port ends the diagnosis: the next connection on the tab switches it on again.
    tabs->setCurrentWidget(Find<QWidget>("tabDiagnostics"));
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueEnableDiag));
    QTest::mouseClick(Find<QPushButton>("FButtonOpenClose"), Qt::LeftButton);
    ASSERT_FALSE(PortOpen());
    station.SetConfig(TStationConfig::Example()); // the station restarted meanwhile
    Open(); // the automatic read, then at its end the diagnosis queue
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueEnableDiag));
    EXPECT_EQ(station.Config().GPSConf, QList<int>({1, 3, 3, 3, 3, 3, 3, 3}));
}

} // namespace
