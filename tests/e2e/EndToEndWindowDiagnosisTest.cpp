// The diagnosis data of the Diagnostics tab: the station's GNSS output is switched on while the tab
// is shown and restored to the station's own settings when it is left.
#include "core/DeviceHandler.h"
#include "core/commands/CommandBase.h"
#include "tests/support/ModelDump.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"
#include "ui/pages/FrameDiagnostics.h"
#include "ui/pages/FrameSatellitesSNR.h"
#include "ui/editors/CoordinateEdit.h"

#include <QLocale>
#include <QTabWidget>

namespace {

// Commands made while it lives wait long for their answers.
struct TPatientReplies {
    TPatientReplies() { TCommandBase::SetReplyTimeoutMs(30000); }
    ~TPatientReplies() { TCommandBase::SetReplyTimeoutMs(TCommandBase::kReplyTimeoutMs); }
};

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

TEST_F(EndToEndWindowDiagnosis, TheDiagnosticsTabFillsFromTheStationsOutputWhileItShows)
{
    QLocale::setDefault(QLocale::c());
    Start(TStationConfig::Example(), true);
    Connect();
    ASSERT_EQ(station.Config().GPSConf, TStationConfig::Example().GPSConf) << "the read restored the output";
    // The station talks every second from now on; on a busy machine its answer to the switch may
    // come later than a second, which is no failure of the switch.
    const TPatientReplies patient;
    TFrameDiagnostics* page = window->FrameDiagnostics();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), Find<QWidget>("tabDiagnostics"));

    Find<QTabWidget>("tabMain")->setCurrentWidget(Find<QWidget>("tabDiagnostics"));
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueEnableDiag));
    // The station's status report and GNSS cycle of each second reach the page.
    ASSERT_TRUE(WaitUntil([&] { return page->FrameSatellitesSNR->Bars().size() == 9; }));
    ASSERT_TRUE(WaitUntil([&] { return page->lblSupplyVoltage->text() != QLatin1String("-"); }));
    EXPECT_EQ(page->lblSupplyVoltage->text(), "12.00 V");
    EXPECT_EQ(page->lblSupplyVoltageTX->text(), "11.52 V");
    EXPECT_EQ(page->lblVSWRForwardPower->text(), "500");
    EXPECT_EQ(page->lblVSWRReversePower->text(), "10");
    EXPECT_EQ(page->lblVSWR->text(), "1.0");
    EXPECT_EQ(page->lblTemperature->text(), "23 \u00B0C");
    EXPECT_EQ(page->lblSatInView->text(), "9");
    EXPECT_EQ(page->lblSatUsed->text(), "8");
    EXPECT_DOUBLE_EQ(page->ceLatitude->Coord(), 53.5);
    EXPECT_DOUBLE_EQ(page->ceLongitude->Coord(), -8.25);

    Find<QTabWidget>("tabMain")->setCurrentWidget(Find<QWidget>("tabTelegramMonitor"));
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueDisableDiag));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(station.Config().GPSConf, TStationConfig::Example().GPSConf) << "the station's own output is back";
    EXPECT_EQ(page->lblSupplyVoltage->text(), "12.00 V") << "the page keeps the last report";
}

} // namespace
