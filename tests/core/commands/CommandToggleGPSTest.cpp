/*
 * Checks the GPS and AIS toggle commands, run through TQueueRunner. Except for a plain restore,
 * each command first reads the station's output settings with GET, then writes new values with
 * SET. On writes 3 to every output and Off writes 0. Toggle switches off when an output is on and
 * otherwise restores the stored states, and Restore writes those states without reading. Off keeps
 * what it read so that Restore can write it back later, and the first GPS value stays as the
 * station had it. WithOutputs gives the simulated station chosen GPS and AIS outputs.
 */
#include "core/commands/CommandToggleGPS.h"

#include "core/commands/CommandToggleAIS.h"
#include "tests/support/QueueRunner.h"
#include "tests/support/StationTest.h"

namespace {
class CommandToggleGPSTest : public TStationTest {
protected:
    QStringList Sent() { return TakeReceived(); }
};

TStationConfig WithOutputs(QList<int> gps, QList<int> ais)
{
    TStationConfig c = TStationConfig::Example();
    c.GPSConf = gps;
    c.AISConf = ais;
    return c;
}
} // namespace

TEST_F(CommandToggleGPSTest, ModesWriteTheseValues)
{
    struct Case {
        const char* name;
        QList<int> stationGps;
        TGPSOutStates stored;
        TGPSMode mode;
        QString title;
        QStringList sent;
        QStringList messages;
    };
    TGPSOutStates allZero;
    // Every output is zeroed by hand; a toggle that finds all outputs off and only zeros stored
    // writes 3 to each, as On does.
    allZero.NMEA1 = allZero.NMEA2 = allZero.USB = allZero.WiFi = allZero.M = allZero.NMEA2000 = allZero.Unknown = 0;
    TGPSOutStates some = allZero;
    some.NMEA1 = 1;
    some.Unknown = 2;
    // In the on-toggle case only the last value is nonzero, and that is enough to switch off.
    const QList<Case> cases = {
        {"on", {0, 0, 0, 0, 0, 0, 0, 0}, {}, TG_On, "GPS On",
         {"$PKXR,GET,GPSCONF*07", "$PKXR,SET,GPSCONF,0,3,3,3,3,3,3,3*10"}, {}},
        {"off", {0, 3, 3, 0, 3, 0, 0, 3}, {}, TG_Off, "GPS Off",
         {"$PKXR,GET,GPSCONF*07", "$PKXR,SET,GPSCONF,0,0,0,0,0,0,0,0*13"}, {}},
        {"toggle of an output that is on", {0, 0, 0, 0, 0, 0, 0, 1}, {}, TG_Toggle, "Toggle GPS",
         {"$PKXR,GET,GPSCONF*07", "$PKXR,SET,GPSCONF,0,0,0,0,0,0,0,0*13"}, {"GPS is On --> Switch off GPS"}},
        {"toggle of an output that is off, nothing stored", {0, 0, 0, 0, 0, 0, 0, 0}, allZero, TG_Toggle,
         "Toggle GPS", {"$PKXR,GET,GPSCONF*07", "$PKXR,SET,GPSCONF,0,3,3,3,3,3,3,3*10"},
         {"GPS is Off --> Restore GPS settings"}},
        {"toggle of an output that is off restores the stored values", {0, 0, 0, 0, 0, 0, 0, 0}, some, TG_Toggle,
         "Toggle GPS", {"$PKXR,GET,GPSCONF*07", "$PKXR,SET,GPSCONF,0,1,0,0,0,0,2,0*10"},
         {"GPS is Off --> Restore GPS settings"}},
        {"restore", {0, 0, 0, 0, 0, 0, 0, 0}, some, TG_Restore, "Restore GPS Settings",
         {"$PKXR,SET,GPSCONF,0,1,0,0,0,0,2,0*10"}, {}},
    };
    TQueueRunner runner;
    for (const Case& c : cases) {
        station.SetConfig(WithOutputs(c.stationGps, {0, 0, 0, 0, 0, 0, 0}));
        // Set for each case, since one device list serves every case and a restoring toggle writes
        // exactly these values.
        devices->GPSOutStates = c.stored;
        auto cmd = std::make_unique<TCommandToggleGPS>(c.mode);
        EXPECT_EQ(cmd->Title(), c.title) << c.name;
        ASSERT_TRUE(runner.RunCommand(std::move(cmd))) << c.name;
        EXPECT_EQ(runner.Result, QH_Ok) << c.name;
        EXPECT_EQ(Sent(), c.sent) << c.name;
        EXPECT_EQ(runner.Messages, c.messages) << c.name;
    }
}

TEST_F(CommandToggleGPSTest, OffThenRestoreGivesTheStationBackItsSettingsWithItsBSHTest)
{
    // The first GPS value, 1, passes through Off and Restore unchanged.
    station.SetConfig(WithOutputs({1, 3, 2, 0, 3, 0, 0, 3}, {1, 1, 0, 1, 0, 0, 1}));
    TQueueRunner runner;
    ASSERT_TRUE(runner.RunCommand(std::make_unique<TCommandToggleGPS>(TG_Off)));
    EXPECT_EQ(station.Config().GPSConf, (QList<int>{1, 0, 0, 0, 0, 0, 0, 0})) << "BSHTest stays the station's";
    // Restore writes back the values that Off read, without a new GET.
    ASSERT_TRUE(runner.RunCommand(std::make_unique<TCommandToggleGPS>(TG_Restore)));
    EXPECT_EQ(station.Config().GPSConf, (QList<int>{1, 3, 2, 0, 3, 0, 0, 3}));
    EXPECT_EQ(Sent(), (QStringList{"$PKXR,GET,GPSCONF*07", "$PKXR,SET,GPSCONF,1,0,0,0,0,0,0,0*12",
                                   "$PKXR,SET,GPSCONF,1,3,2,0,3,0,0,3*13"}));

    ASSERT_TRUE(runner.RunCommand(std::make_unique<TCommandToggleAIS>(TA_Off)));
    EXPECT_EQ(station.Config().AISConf, (QList<int>{0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(runner.RunCommand(std::make_unique<TCommandToggleAIS>(TA_Restore)));
    EXPECT_EQ(station.Config().AISConf, (QList<int>{1, 1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(Sent(), (QStringList{"$PKXR,GET,AIS_CONF*47", "$PKXR,SET,AIS_CONF,0,0,0,0,0,0,0*4F",
                                   "$PKXR,SET,AIS_CONF,1,1,0,1,0,0,1*4F"}));
}

TEST_F(CommandToggleGPSTest, AISToggleIgnoresTheUnknownOutput)
{
    // Only the last AIS output is 1, and it does not count as on, so the toggle restores the
    // stored NMEA1 value.
    station.SetConfig(WithOutputs({0, 3, 3, 3, 3, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 1}));
    devices->AISOutStates.NMEA1 = 1;
    TQueueRunner runner;
    auto cmd = std::make_unique<TCommandToggleAIS>(TA_Toggle);
    EXPECT_EQ(cmd->Title(), "Toggle AIS");
    ASSERT_TRUE(runner.RunCommand(std::move(cmd)));
    EXPECT_EQ(runner.Messages, QStringList{"AIS Message Output is Off --> Restore AIS Output settings"});
    EXPECT_EQ(Sent().value(1), "$PKXR,SET,AIS_CONF,1,0,0,0,0,0,0*4E") << "the stored values are restored";
}

TEST_F(CommandToggleGPSTest, RepliesItCannotUse)
{
    // A field that is no number ends the GPS read with CE_NAK. A wrong field count behaves
    // differently: it leaves the reply unused until the timer runs out.
    TCommandToggleGPS notANumber(TG_Off);
    ASSERT_TRUE(RunWithReplies(notANumber, "GET,GPSCONF", {"PKXR,RES,GPSCONF,0,3,x,3,3,3,3,3"}));
    EXPECT_EQ(notANumber.CmdError(), CE_NAK);

    TCommandToggleGPS wrongCount(TG_Off);
    ASSERT_TRUE(RunWithReplies(wrongCount, "GET,GPSCONF", {"PKXR,RES,GPSCONF,0,3,3,3,3,3,3"}));
    EXPECT_EQ(wrongCount.CmdError(), CE_Timeout) << "the command ends by its timer";

    TCommandToggleAIS refused(TA_Off);
    ASSERT_TRUE(RunWithReplies(refused, "GET,AIS_CONF", {"PKXR,RES,NACK"}));
    EXPECT_EQ(refused.CmdError(), CE_NAK);
}
