/*
 * Drives TAnalyseGNSS with NMEA sentences through AnalyseNMEA and checks the position, time,
 * dilution and satellite state it reports afterwards. Position, time and dilution are read
 * straight after the sentence, and OnPositionAndTimeChanged has fired by then. The satellite list
 * only becomes valid once a GSA is followed by a quiet spell of kMergeDelayMs, so those tests
 * serve the event loop with WaitUntil or ServeFor before reading it. TEvents counts both
 * callbacks, and Feed, Find and Expected keep the cases short. The last cases replay receiver logs
 * from the test data folder, both whole and cut into prefixes.
 */
#include "core/AnalyseGNSS.h"

#include "tests/support/TestWait.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// One second of a Quectel L76K receiver (gpsd's regression log quectel-l76k-nmea.log), with the GSA
// sentences last so that the merge follows them.
const QStringList kL76KEpoch = {
    "$GPGSV,3,1,12,01,17,083,03,02,20,056,27,07,18,123,25,08,,,15,0*58\r\n",
    "$GPGSV,3,2,12,14,79,041,29,15,31,297,21,17,54,166,28,19,24,192,23,0*62\r\n",
    "$GPGSV,3,3,12,20,47,263,22,22,78,280,15,24,07,305,,30,57,127,31,0*61\r\n",
    "$BDGSV,1,1,03,13,19,043,17,27,38,127,33,37,36,091,24,0*49\r\n",
    "$GLGSV,3,1,10,74,52,302,,82,25,034,33,73,59,049,31,80,10,081,21,0*71\r\n",
    "$GLGSV,3,2,10,75,07,276,,65,19,333,,84,12,149,26,83,37,097,19,0*79\r\n",
    "$GLGSV,3,3,10,71,23,216,,72,43,277,,0*7A\r\n",
    "$GNRMC,055234.200,A,4739.71890,N,12219.58362,W,0.00,286.35,050826,,,A,V*11\r\n",
    "$GNVTG,286.35,T,,M,0.00,N,0.00,K,A*29\r\n",
    "$GNGSA,A,3,02,07,14,15,17,20,22,30,,,,,1.5,0.9,1.2,1*3C\r\n",
    "$GNGSA,A,3,13,27,37,,,,,,,,,,1.5,0.9,1.2,4*39\r\n",
    "$GNGSA,A,3,73,84,83,,,,,,,,,,1.5,0.9,1.2,2*3F\r\n",
};

// Counts each callback and checks that it names the analyser as sender; the lambdas capture this
// and &a, so neither object may move while sentences are analysed.
struct TEvents {
    explicit TEvents(TAnalyseGNSS& a)
    {
        a.OnSatellitesChanged = [this, &a](TAnalyseGNSS* sender) {
            EXPECT_EQ(sender, &a);
            ++satellites;
        };
        a.OnPositionAndTimeChanged = [this, &a](TAnalyseGNSS* sender) {
            EXPECT_EQ(sender, &a);
            ++position;
        };
    }
    int satellites = 0;
    int position = 0;
};

// Ignores each return value, for cases where only the resulting state matters.
void Feed(TAnalyseGNSS& a, const QStringList& lines)
{
    for (const QString& line : lines)
        a.AnalyseNMEA(line);
}

// Linear search of the merged list from Satellites(); a null result lets tests check that an ID is
// absent, as with ID 1 in the range test.
const TGNSSSatellite* Find(const TAnalyseGNSS& a, int id)
{
    for (const TGNSSSatellite& sat : a.Satellites())
        if (sat.ID == id)
            return &sat;
    return nullptr;
}

// Builds the expected TDateTime as whole days from the code's day-zero date plus the time of day
// as a fraction of 86400 seconds, so 12:00:00 adds 43200 / 86400 = 0.5.
TDateTime Expected(int y, int mo, int d, int h, int mi, int s)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(y, mo, d))) + (h * 3600 + mi * 60 + s) / 86400.0;
}

} // namespace

TEST(AnalyseGNSS, EpochOfSeveralTalkersGivesSatellitesPositionAndTime)
{
    TAnalyseGNSS a;
    TEvents events(a);
    // Every sentence but the VTG is expected to be recognised, so the return value marks which
    // types the analyser handles.
    for (const QString& line : kL76KEpoch)
        EXPECT_EQ(a.AnalyseNMEA(line), !line.contains("VTG")) << line.toStdString();

    // Right after the last GSA the merge is still pending, while position, time and DOP are
    // already set.
    EXPECT_FALSE(a.SatellitesValid());
    EXPECT_EQ(events.position, 1);
    // Minutes are divided by 60 and W negates: 4739.71890 gives 47 + 39.71890 / 60, about
    // 47.66198.
    EXPECT_NEAR(a.Latitude(), 47 + 39.71890 / 60, 1e-9);
    EXPECT_NEAR(a.Longitude(), -(122 + 19.58362 / 60), 1e-9);
    EXPECT_DOUBLE_EQ(a.PosDateTime(), Expected(2026, 8, 5, 5, 52, 34));
    EXPECT_DOUBLE_EQ(a.PDOP(), 1.5);
    EXPECT_DOUBLE_EQ(a.HDOP(), 0.9);
    EXPECT_DOUBLE_EQ(a.VDOP(), 1.2);

    // Serving a further two delays after the first event shows that one epoch yields exactly one
    // merge.
    ASSERT_TRUE(WaitUntil([&] { return events.satellites > 0; }));
    ServeFor(2 * TAnalyseGNSS::kMergeDelayMs);
    EXPECT_EQ(events.satellites, 1);
    EXPECT_TRUE(a.SatellitesValid());
    // 25 is the 12 GPS, 3 BD and 10 GL satellites that the three GSV groups announce.
    EXPECT_EQ(a.SatsInView(), 25);
    ASSERT_EQ(a.Satellites().size(), 25);
    // System 1 of the GSA is GPS: its eight satellites are used. The receivers' numbering takes 4 for
    // GLONASS and 2 for Galileo, so the Beidou and GLONASS lists of this receiver gain none.
    EXPECT_EQ(a.SatsInUse(), 8);
    for (int id : {2, 7, 14, 15, 17, 20, 22, 30})
        EXPECT_TRUE(Find(a, id) && Find(a, id)->Used) << id;
    EXPECT_FALSE(Find(a, 13)->Used);

    const TGNSSSatellite* sat = Find(a, 1);
    ASSERT_TRUE(sat);
    EXPECT_EQ(sat->Elevation, 17);
    EXPECT_EQ(sat->Azimuth, 83);
    EXPECT_EQ(sat->SNR, 3);
    EXPECT_TRUE(sat->TalkerID.isEmpty());
    EXPECT_FALSE(sat->Tracking);
    EXPECT_EQ(Find(a, 8)->Elevation, 0); // empty elevation and azimuth
    EXPECT_EQ(Find(a, 8)->SNR, 15);
    EXPECT_EQ(Find(a, 24)->SNR, 0); // not tracked: empty SNR
    EXPECT_EQ(Find(a, 74)->SNR, 0);
    EXPECT_EQ(Find(a, 73)->SNR, 31);
    // The RMC speed is 0.00, and COG is expected to read 0 rather than the RMC's 286.35.
    EXPECT_EQ(a.SOG(), 0.0);
    EXPECT_EQ(a.COG(), 0);
}

TEST(AnalyseGNSS, GSVAfterGSACancelsThePendingMerge)
{
    TAnalyseGNSS a;
    TEvents events(a);
    Feed(a, kL76KEpoch);
    a.AnalyseNMEA(kL76KEpoch[0]); // the next cycle starts before the merge delay has passed
    // Three full delays pass with no event, so the cancelled merge does not fire late.
    ServeFor(3 * TAnalyseGNSS::kMergeDelayMs);
    EXPECT_EQ(events.satellites, 0);
    EXPECT_FALSE(a.SatellitesValid());

    // Only a new GSA starts the merge timer again.
    a.AnalyseNMEA(kL76KEpoch.last());
    ASSERT_TRUE(WaitUntil([&] { return events.satellites == 1; }));
    EXPECT_EQ(a.SatsInView(), 4 + 3 + 10); // GPS holds only the first sentence of its new cycle
}

TEST(AnalyseGNSS, MergedListSurvivesANewCycle)
{
    TAnalyseGNSS a;
    TEvents events(a);
    Feed(a, kL76KEpoch);
    ASSERT_TRUE(WaitUntil([&] { return events.satellites == 1; }));
    // A new GPS cycle replaces the service's satellites; readers still see the last merge whole.
    a.AnalyseNMEA("$GPGSV,1,1,01,01,10,100,40*4B");
    // The new cycle makes the list invalid until the next merge, yet satellite 1 still shows SNR 3
    // instead of the new 40.
    EXPECT_FALSE(a.SatellitesValid());
    ASSERT_EQ(a.Satellites().size(), 25);
    EXPECT_EQ(Find(a, 1)->SNR, 3);
    EXPECT_EQ(Find(a, 30)->SNR, 31);
}

TEST(AnalyseGNSS, GSASystemIdentifierChoosesTheServiceWhateverTheTalker)
{
    TAnalyseGNSS a;
    TEvents events(a);
    // u-blox ZED-F9P lines; the GPS satellites come in a GPGSV cycle, the GSA is a GNGSA.
    Feed(a, {
                "$GPGSV,3,1,12,05,06,110,19,10,24,284,34,13,37,124,29,15,63,083,11,1*60",
                "$GPGSV,3,2,12,16,11,248,10,20,52,273,34,21,79,231,30,24,07,045,,1*64",
                "$GPGSV,3,3,12,26,04,276,,27,15,218,31,29,24,004,13,30,00,159,,1*69",
                "$GLGSV,3,1,10,65,53,144,,66,58,305,32,67,06,313,,72,09,137,,1*7A",
                "$GNGSA,A,3,13,16,21,15,10,29,27,20,,,,,1.05,0.64,0.83,1*03",
            });
    // 16 is 12 GPS plus the 4 GLONASS satellites of the single GLGSV sentence; system ID 1 marks
    // eight GPS satellites as used, and 5 is not among them.
    ASSERT_TRUE(WaitUntil([&] { return events.satellites == 1; }));
    EXPECT_EQ(a.SatsInView(), 16);
    EXPECT_EQ(a.SatsInUse(), 8);
    EXPECT_TRUE(Find(a, 27)->Used);
    EXPECT_FALSE(Find(a, 5)->Used);
    EXPECT_DOUBLE_EQ(a.PDOP(), 1.05);

    // Without a system identifier the talker decides: GPGSA clears the GPS marks and sets its own.
    a.AnalyseNMEA("$GPGSA,A,3,05,10,,,,,,,,,,,2.0,1.0,1.7*00");
    // The GPGSA has no system ID, so it triggers a second merge in which only 5 and 10 count as
    // used.
    ASSERT_TRUE(WaitUntil([&] { return events.satellites == 2; }));
    EXPECT_EQ(a.SatsInUse(), 2);
    EXPECT_TRUE(Find(a, 5)->Used);
    EXPECT_FALSE(Find(a, 27)->Used);
}

TEST(AnalyseGNSS, RMCWithoutFixUpdatesTheTimeOnly)
{
    TAnalyseGNSS a;
    TEvents events(a);
    // S negates the latitude and E keeps the longitude positive.
    a.AnalyseNMEA("$GNRMC,003956.00,A,4552.65403,S,17030.00668,E,0.025,,120419,,,A,V*07");
    EXPECT_NEAR(a.Latitude(), -(45 + 52.65403 / 60), 1e-9);
    EXPECT_NEAR(a.Longitude(), 170 + 30.00668 / 60, 1e-9);
    EXPECT_DOUBLE_EQ(a.PosDateTime(), Expected(2019, 4, 12, 0, 39, 56));

    // A V status RMC is still recognised and fires the position event, but only time and date
    // change; year 94 is read as 2094, as Expected(2000 + 94, ...) shows.
    EXPECT_TRUE(a.AnalyseNMEA("$GPRMC,123519,V,,,,,,,230394,,,N*00"));
    EXPECT_EQ(events.position, 2);
    EXPECT_DOUBLE_EQ(a.PosDateTime(), Expected(2000 + 94, 3, 23, 12, 35, 19));
    EXPECT_NEAR(a.Latitude(), -(45 + 52.65403 / 60), 1e-9);

    // A receiver without time or date yet (Quectel EG25-G) keeps everything but still reports.
    EXPECT_TRUE(a.AnalyseNMEA("$GPRMC,,V,,,,,,,,,,N*53"));
    EXPECT_EQ(events.position, 3);
    EXPECT_DOUBLE_EQ(a.PosDateTime(), Expected(2094, 3, 23, 12, 35, 19));
}

TEST(AnalyseGNSS, APositionOfItsOwnComesWithTheFirstRMCThatGivesLatitudeAndLongitude)
{
    TAnalyseGNSS a;
    EXPECT_FALSE(a.HasPosition());
    // In the order received.
    const struct {
        const char* sentence;
        bool hasPosition;
    } cases[] = {
        {"$GPRMC,123519,V,,,,,,,230394,,,N*00", false},
        {"$GPRMC,,V,,,,,,,,,,N*53", false},
        {"$GPRMC,123519,A,4807.038,N,,,022.4,084.4,230394,003.1,W*00", false},
        {"$GPRMC,123519,A,,,01131.000,E,022.4,084.4,230394,003.1,W*00", false},
        {"$GPRMC,123519,A,48x7.038,N,01131.000,E,022.4,084.4,230394,003.1,W*00", false},
        {"$GPRMC,123519,A,0000.000,N,00000.000,E,022.4,084.4,230394,003.1,W*00", true}, // a fix at 0°N 0°E
        {"$GPRMC,123519,V,,,,,,,230394,,,N*00", true}, // a lost fix keeps the last position
    };
    // One analyser runs through every row, so each expectation depends on the rows before it:
    // HasPosition turns true only when status A comes with both latitude and longitude parsed,
    // even when both are zero.
    for (const auto& c : cases) {
        a.AnalyseNMEA(c.sentence);
        EXPECT_EQ(a.HasPosition(), c.hasPosition) << c.sentence;
    }
    // The zero fix outlives the later V sentence, so both coordinates read exactly zero.
    EXPECT_EQ(a.Latitude(), 0);
    EXPECT_EQ(a.Longitude(), 0);
}

TEST(AnalyseGNSS, RMCMinutesTakeAnyCountOfDecimals)
{
    struct TCase {
        const char* sentence;
        double latitude, longitude;
    };
    const TCase cases[] = {
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", 48 + 7.038 / 60, 11 + 31.0 / 60},
        {"$GPRMC,123519,A,4916.45,N,12311.12,W,0.0,0.0,230394,,*00", 49 + 16.45 / 60, -(123 + 11.12 / 60)},
        {"$GPRMC,123519,A,4916.4500,s,12311.1200,w,0.0,0.0,230394,,*00", -(49 + 16.45 / 60), -(123 + 11.12 / 60)},
        {"$GPRMC,043539.00,A,4333.190206,N,00127.618380,E,0.0,,040925,1.7,W,A,V*7C", 43 + 33.190206 / 60, 1 + 27.618380 / 60},
        {"$GPRMC,123519,A,0000,N,00000,E,0.0,0.0,230394,,*00", 0, 0},
        {"$GPRMC,123519,A,9000.0,N,18000.0,W,0.0,0.0,230394,,*00", 90, -180},
    };
    // A fresh analyser for each case; minutes carry zero to six decimals, lower-case s and w still
    // set the sign, and 9000.0 N, 18000.0 W gives the range ends 90 and -180.
    for (const TCase& c : cases) {
        TAnalyseGNSS a;
        a.AnalyseNMEA(c.sentence);
        EXPECT_NEAR(a.Latitude(), c.latitude, 1e-9) << c.sentence;
        EXPECT_NEAR(a.Longitude(), c.longitude, 1e-9) << c.sentence;
    }
}

TEST(AnalyseGNSS, GarbageAndTruncatedSentencesChangeNothing)
{
    TAnalyseGNSS a;
    TEvents events(a);
    Feed(a, kL76KEpoch);
    ASSERT_TRUE(WaitUntil([&] { return events.satellites == 1; }));
    // Snapshot of a settled state that every malformed sentence below must leave untouched.
    const double lat = a.Latitude(), lon = a.Longitude(), pdop = a.PDOP();
    const TDateTime time = a.PosDateTime();

    struct TCase {
        QString sentence;
        bool recognised;
    };
    // Recognised is AnalyseNMEA's return value: false for empty input, a line without '*', the
    // unhandled GGA type or a lower-case type; true once a handled type appears before '*', even
    // without a leading $ or with almost no fields.
    const TCase cases[] = {
        {"", false},
        {"*", false},
        {"$GPGSV,3,1,12,01,17,083,03", false}, // no checksum
        {"$GPGGA,055234.200,4739.71890,N*4A", false},
        {"$GPgsv,1,1,01,01,10,100,40*00", false}, // the type is case-sensitive
        {"$GPGSV*00", true},
        {"$GPGSV,1,1,01,01*00", true},
        {"$GNGSA,A,3,02,07,14*00", true},
        {"$GNRMC,055234.200,A,4739.71890*00", true},
        {"GSV,1,1*00", true},
        {"$GNRMC,99ab99.00,A,47x9.71890,N,1221958362,W,0.00,286.35,320226,,,A,V*00", true},
        {"$GNRMC,250000,A,4760.00000,N,18100.00000,W,0.00,286.35,311326,,,A,V*00", true},
        {"$GNRMC,120000,A,47.3971890,N,-2219.58362,W,0.00,286.35,29022x,,,A,V*00", true},
        {"$GNRMC,120000,A,4739.7.189,N,12219..58362,W,0.00,286.35,290225,,,A,V*00", true},
        {"$GNRMC,120000,A,\u0664\u0667\u0663\u0669.0,N,12\u0662\u06619.5,W,0.00,286.35,290225,,,A,V*00", true},
        {"$GNGSA,A,3,xx,,,,,,,,,,,,nan.,-,1e,1*00", true},
        {"$GNGSA,A,3,02,07,14,15,17,20,22,30,,,,,a,b,c,99999999999999999999*00", true},
        {QString("$GPGSV,") + QChar(0) + ",\u00ff,12,01,17,083,03*00", true},
    };
    // Out-of-range hours, minutes or months, non-ASCII digits, doubled dots, overflowing numbers
    // and NUL characters must all leave position, time and PDOP as they were, whatever the return
    // value.
    for (const TCase& c : cases) {
        EXPECT_EQ(a.AnalyseNMEA(c.sentence), c.recognised) << c.sentence.toStdString();
        EXPECT_EQ(a.Latitude(), lat) << c.sentence.toStdString();
        EXPECT_EQ(a.Longitude(), lon) << c.sentence.toStdString();
        EXPECT_EQ(a.PosDateTime(), time) << c.sentence.toStdString();
        EXPECT_EQ(a.PDOP(), pdop) << c.sentence.toStdString();
    }
    // GSV sentences whose counters are not numbers leave the GPS list as it was.
    a.AnalyseNMEA("$GPGSV,x,y,12,01,17,083,03*00");
    a.AnalyseNMEA("$GPGSV,3,y,12,01,17,083,03*00");
    // This GSA starts the only merge after the bad counters, and its count of 25 shows the GPS
    // list kept its full size.
    a.AnalyseNMEA(kL76KEpoch.last());
    ASSERT_TRUE(WaitUntil([&] { return events.satellites == 2; }));
    EXPECT_EQ(a.SatsInView(), 25);
}

TEST(AnalyseGNSS, SatelliteGroupsOutOfRangeOrDuplicatedAreDropped)
{
    TAnalyseGNSS a;
    TEvents events(a);
    Feed(a, {
                // Quectel LC79D: Galileo PRNs above 100, the same satellites again with another signal.
                "$GAGSV,2,1,04,102,28,167,40,103,69,097,33*61",
                "$GAGSV,2,2,04,102,,,40,103,,,29,1*7F",
                // Number too large for its field, an ID that is not a number, a negative elevation.
                "$GBGSV,1,1,04,256,10,100,40,x,10,100,40,7,-5,70000,300,8,90,359,99*00",
                // Counter "1" but no count: the list is cleared and nothing is added.
                "$GQGSV,1,1,01,01,10,100,40*00",
                "$GQGSV,?,1,01,02,10,100,40*00",
                "$GAGSA,A,3,102,103,,,,,,,,,,,1.0,1.0,1.0*00",
            });
    ASSERT_TRUE(WaitUntil([&] { return events.satellites == 1; }));
    // 4 is Galileo 102 and 103 counted once each plus 7 and 8 from the GB group, where 256 and x
    // are dropped.
    EXPECT_EQ(a.SatsInView(), 4);
    EXPECT_EQ(a.SatsInUse(), 2);
    // The repeat of 103 from the second signal is dropped, so its first appearance wins with SNR
    // 33 and elevation 69 rather than 29 and empty.
    EXPECT_EQ(Find(a, 103)->SNR, 33);
    EXPECT_EQ(Find(a, 103)->Elevation, 69);
    const TGNSSSatellite* sat7 = Find(a, 7);
    ASSERT_TRUE(sat7);
    // A negative elevation, an azimuth of 70000 and an SNR of 300 each become zero, but the
    // satellite stays in the list.
    EXPECT_EQ(sat7->Elevation, 0);
    EXPECT_EQ(sat7->Azimuth, 0);
    EXPECT_EQ(sat7->SNR, 0);
    // Azimuth 359 and SNR 99 are within range and kept.
    EXPECT_EQ(Find(a, 8)->SNR, 99);
    EXPECT_FALSE(Find(a, 1));
}

// Whole public receiver logs, and every line of them cut short, go through without harm.
TEST(AnalyseGNSS, PublicReceiverLogs)
{
    // Each log is read as Latin-1 and split at '\n', so lines may still end in '\r'.
    const char* logs[] = {"beidou-bd.log", "gp-320fw-2019-04-07-coldboot.log", "quectel-eg25-g.log",
                          "quectel-l76k-nmea.log", "quectelLC79D.log", "telit-pls83-w.log", "ublox-zed-f9p-nmea.log"};
    for (const char* log : logs) {
        QFile file(TestDataPath(QString("gnss/") + log));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << log;
        const QList<QByteArray> lines = file.readAll().split('\n');
        TAnalyseGNSS a;
        TEvents events(a);
        int recognised = 0;
        for (const QByteArray& line : lines) {
            const QString text = QString::fromLatin1(line);
            recognised += a.AnalyseNMEA(text) ? 1 : 0;
            // Also feeds prefixes of 1, 8, 15 and so on characters of each line and ignores their
            // results; only the checks after the loop show the state stayed consistent.
            for (qsizetype cut = 1; cut < text.size(); cut += 7)
                a.AnalyseNMEA(text.left(cut));
        }
        EXPECT_GT(recognised, 0) << log;
        // A GSA with no used IDs and no system ID forces one merge of whatever the log left
        // behind, so the counts can be read.
        a.AnalyseNMEA("$GNGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*00");
        ASSERT_TRUE(WaitUntil([&] { return events.satellites == 1; })) << log;
        EXPECT_GT(a.SatsInView(), 0) << log;
        // Used satellites are a subset of those in view.
        EXPECT_LE(a.SatsInUse(), a.SatsInView()) << log;
    }
}

TEST(AnalyseGNSS, UbloxLogEndsAtItsLastFix)
{
    QFile file(TestDataPath("gnss/ublox-zed-f9p-nmea.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TAnalyseGNSS a;
    QString lastRMC;
    for (const QByteArray& line : file.readAll().split('\n')) {
        a.AnalyseNMEA(QString::fromLatin1(line));
        // Keeps the last RMC with an A field, i.e. the last fix, so the analyser's final latitude
        // can be checked against it.
        if (line.contains("RMC,") && line.contains(",A,"))
            lastRMC = QString::fromLatin1(line);
    }
    ASSERT_FALSE(lastRMC.isEmpty());
    const QStringList f = lastRMC.split(',');
    // Two degree digits, then minutes over 60: 4807.038 gives 48 + 7.038 / 60, about 48.1173.
    const double lat = f[3].left(2).toDouble() + f[3].mid(2).toDouble() / 60;
    EXPECT_NEAR(a.Latitude(), f[4] == "S" ? -lat : lat, 1e-9);
}
