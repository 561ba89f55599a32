// The simulated station on a pseudo-terminal, reached through the real serial link and the hub.
#include "ais/AISMessage1_2_3.h"
#include "ais/AISMessage21.h"
#include "ais/AISMessage5.h"
#include "ais/AISMessageCreate.h"
#include "core/AnalyseGNSS.h"
#include "core/commands/CommandAID.h"
#include "tests/e2e/PtyStationTest.h"
#include "tests/support/TestWait.h"
#include "ui/window/UnitMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {
// Uses the pseudo-terminal station fixture unchanged.
class EndToEndStation : public TPtyStationTest {};
} // namespace

TEST_F(EndToEndStation, QueryRoundTrip)
{
    // One AID query sent on its own, outside any queue: CreateCommand builds the sentence, Send
    // transmits it, and the test polls Finished.
    TCommandAID cmd(CT_AIGet);
    cmd.CreateCommand();
    cmd.Send();
    ASSERT_TRUE(WaitUntil([&] { return cmd.Finished(); }));
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    // Exactly one sentence reached the station.
    EXPECT_EQ(station.Received(), QStringList{"$AIAIQ,AID*31"});
    ASSERT_EQ(devices->DeviceCount(), 3);
    // The third device read carries the example configuration's MMSI.
    EXPECT_EQ(devices->Devices()[2]->MMSI, 992111113u);
}

TEST_F(EndToEndStation, ResetClosesThePortAndTheStationServesTheReopenedLine)
{
    // The Reset queue ends Ok and leaves the port closed, with one close event recorded.
    ASSERT_TRUE(runner.Run(TFormMain::CreateResetQueue()));
    EXPECT_EQ(runner.Result, QH_Ok);
    EXPECT_FALSE(line.Port().IsOpen());
    EXPECT_EQ(line.ClosedEvents(), 1);
    EXPECT_EQ(station.Received().last(), "$PKXR,SET,RESET*06");

    // The same pseudo-terminal path is opened again, and the station answers the GPS toggle on the
    // new line.
    ASSERT_TRUE(line.Open(pty.Path()));
    ASSERT_TRUE(runner.Run(TFormMain::CreateToggleGPSQueue()));
    EXPECT_EQ(runner.Result, QH_Ok);
    EXPECT_EQ(runner.Messages, QStringList{"GPS is On --> Switch off GPS"});
}

TEST(StationPeriodic, SatellitesPositionAndStatusWhileGNSSOutputIsOnTheStatusAloneByItsDebugSwitch)
{
    TSimStation station(TStationConfig::Example());
    // Splits the output into lines and sets the ADC status sentences aside. Every other line must
    // be accepted by AnalyseNMEA. Serving for the merge delay plus 100 ms lets a merged satellite
    // change be reported before the calls are counted; the hook is cleared afterwards so it does
    // not keep pointing at this lambda's counter.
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
    // With outputs on, one periodic burst reports satellites once, along with one status sentence.
    EXPECT_EQ(analyse(station.Periodic(), gnss, status), 1) << "the GSA sentences come after the whole GSV cycle";
    EXPECT_EQ(gnss.SatsInView(), 9);
    EXPECT_EQ(gnss.SatsInUse(), 8);
    EXPECT_DOUBLE_EQ(gnss.Latitude(), 53.5);
    EXPECT_DOUBLE_EQ(gnss.Longitude(), -8.25);
    EXPECT_EQ(status.size(), 1);

    // This GPSCONF setting switches the outputs off, so the next burst is empty.
    station.Receive(TSimStation::Frame("PKXR,SET,GPSCONF,1,0,0,0,0,0,0,0"));
    EXPECT_EQ(station.Periodic(), QByteArray()) << "quiet while the outputs are off";
    // With the ADC debug switch on, the burst holds only the status sentence, and the quiet
    // analyser sees no satellite change.
    station.Receive(TSimStation::Frame("PKXR,DEBUG,ADC,1"));
    status.clear();
    TAnalyseGNSS quiet;
    EXPECT_EQ(analyse(station.Periodic(), quiet, status), 0);
    EXPECT_EQ(status, QStringList{QString::fromLatin1(TSimStation::Frame("PKXR,RES,ADC,1F4,A,4B,48,1E,1C,20,20,1,1,30,23").trimmed())});
    // Switching debug off makes the station quiet again.
    station.Receive(TSimStation::Frame("PKXR,DEBUG,ADC,0"));
    EXPECT_EQ(station.Periodic(), QByteArray());
}

// What a person trying the program sees on the telegram monitor: a vessel circling the station's
// first AtoN and the station's own AtoN reports, each sentence a message the codec reads.
TEST(StationPeriodic, AISTrafficAroundTheFirstAtoNWhileTheAISOutputIsOn)
{
    TSimStation station(TStationConfig::Example());
    // The GPS outputs go off first, so only the AIS traffic switch decides what is sent.
    station.Receive(TSimStation::Frame("PKXR,SET,GPSCONF,1,0,0,0,0,0,0,0"));
    EXPECT_EQ(station.Periodic(), QByteArray()) << "no traffic unless switched on";
    station.SetAISTraffic(true);

    QStringList vdo, positions, voyage;
    // Nine periodic bursts, one per simulated second.
    for (int second = 0; second < 9; ++second) {
        QString multi;
        for (const QByteArray& line : station.Periodic().split('\n')) {
            const QString sentence = QString::fromLatin1(line.trimmed());
            if (sentence.isEmpty())
                continue;
            ASSERT_TRUE(sentence.startsWith("!AIVDM,") || sentence.startsWith("!AIVDO,")) << sentence.toStdString();
            // Field 1 is the sentence count and field 2 the sentence number. Parts are collected
            // with CRLF until the last one, then the whole message is decoded.
            const QStringList fields = sentence.split(',');
            multi += sentence + "\r\n";
            if (fields[1] != fields[2]) // a part before the last of a message
                continue;
            std::unique_ptr<TAISMessageBase> message = TAISMessageCreate::FromNMEAString(multi);
            multi.clear();
            ASSERT_NE(message, nullptr) << sentence.toStdString();
            double lat = 0, lon = 0;
            // Message 21 is the station's own AtoN report and has to come as VDO.
            if (auto* m21 = dynamic_cast<TAISMessage21*>(message.get())) {
                EXPECT_TRUE(sentence.startsWith("!AIVDO,"));
                vdo << QStringLiteral("%1 %2").arg(m21->StationID()).arg(m21->NameOfAToN().trimmed());
            } else if (auto* m1 = dynamic_cast<TAISMessage1_2_3*>(message.get())) {
                EXPECT_EQ(m1->StationID(), TStationTraffic::kVesselMMSI);
                ASSERT_TRUE(m1->GetCoordinates(lat, lon));
                // Latitude within about 0.01 degrees. The longitude tolerance is divided by
                // cos(53.5°) ≈ 0.595, giving ≈ 0.017 degrees, which is about the same distance on
                // the ground.
                EXPECT_NEAR(lat, 53.5, 0.0101);
                EXPECT_NEAR(lon, -8.25, 0.0101 / std::cos(53.5 * std::numbers::pi / 180));
                // Five decimals are kept, so the duplicate check below sees any real movement.
                positions << QStringLiteral("%1,%2").arg(lat, 0, 'f', 5).arg(lon, 0, 'f', 5);
            } else if (auto* m5 = dynamic_cast<TAISMessage5*>(message.get())) {
                EXPECT_EQ(fields[1], "2") << "static data in two sentences";
                voyage << m5->Name().trimmed();
            } else {
                ADD_FAILURE() << "unexpected message " << int(message->MsgID());
            }
        }
    }
    // One VDO report for each of the three AtoNs.
    EXPECT_EQ(vdo, QStringList({"2111111 BUOY 7, NORTH*", "992111112 WRECK MARK", "992111113 SYN ^1"}));
    EXPECT_EQ(positions.size(), 9);
    // removeDuplicates returns how many it removed: 0 means all nine positions differ.
    EXPECT_EQ(positions.removeDuplicates(), 0) << "the vessel moves";
    // The static data message came twice within the nine bursts.
    EXPECT_EQ(voyage, QStringList({"SIM TRADER", "SIM TRADER"}));

    // Switching the AIS outputs off ends the traffic.
    station.Receive(TSimStation::Frame("PKXR,SET,AIS_CONF,0,0,0,0,0,0,1"));
    EXPECT_EQ(station.Periodic(), QByteArray()) << "quiet while the AIS outputs are off";
}
