// The simulated station on a pseudo-terminal, reached through the real serial link and the hub.
#include "core/AnalyseGNSS.h"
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

TEST(StationPeriodic, SatellitesPositionAndStatusWhileGNSSOutputIsOnTheStatusAloneByItsDebugSwitch)
{
    TSimStation station(TStationConfig::Example());
    const auto analyse = [](const QByteArray& bytes, TAnalyseGNSS& gnss, QStringList& status) {
        int satellites = 0;
        gnss.OnSatellitesChanged = [&](TAnalyseGNSS*) { ++satellites; };
        for (const QByteArray& line : bytes.split('\n')) {
            const QString sentence = QString::fromLatin1(line.trimmed());
            if (sentence.startsWith(QLatin1String("$PKXR,RES,ADC,")))
                status << sentence;
            else if (!sentence.isEmpty()) {
                EXPECT_TRUE(gnss.AnalyseNMEA(sentence)) << sentence.toStdString();
            }
        }
        ServeFor(TAnalyseGNSS::kMergeDelayMs + 100);
        gnss.OnSatellitesChanged = nullptr;
        return satellites;
    };

    TAnalyseGNSS gnss;
    QStringList status;
    EXPECT_EQ(analyse(station.Periodic(), gnss, status), 1) << "the GSA sentences come after the whole GSV cycle";
    EXPECT_EQ(gnss.SatsInView(), 9);
    EXPECT_EQ(gnss.SatsInUse(), 8);
    EXPECT_DOUBLE_EQ(gnss.Latitude(), 53.5);
    EXPECT_DOUBLE_EQ(gnss.Longitude(), -8.25);
    EXPECT_EQ(status.size(), 1);

    station.Receive(TSimStation::Frame("PKXR,SET,GPSCONF,1,0,0,0,0,0,0,0"));
    EXPECT_EQ(station.Periodic(), QByteArray()) << "quiet while the outputs are off";
    station.Receive(TSimStation::Frame("PKXR,DEBUG,ADC,1"));
    status.clear();
    TAnalyseGNSS quiet;
    EXPECT_EQ(analyse(station.Periodic(), quiet, status), 0);
    EXPECT_EQ(status, QStringList{QString::fromLatin1(TSimStation::Frame("PKXR,RES,ADC,1F4,A,4B,48,1E,1C,20,20,1,1,30,23").trimmed())});
    station.Receive(TSimStation::Frame("PKXR,DEBUG,ADC,0"));
    EXPECT_EQ(station.Periodic(), QByteArray());
}
