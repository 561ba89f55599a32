/*
 * Drives the diagnostics page through the communication hub and reads back its labels, satellite
 * views, terminal and map. Each test feeds framed sentences to the hub's DataReceived and then
 * polls until the page shows the result, because the page takes them in only later. ReceiveStatus
 * does this for status sentences: it blanks the idle-voltage label and waits for a refresh to
 * rewrite it. The fixture fetches the hub and the global objects as singletons in SetUp and
 * releases them in TearDown after the page is destroyed. It also pins the default locale to C so
 * that numbers format with a decimal point.
 */
#include "ui/pages/FrameDiagnostics.h"

#include "core/Communication.h"
#include "core/GlobalObjects.h"
#include "core/Language.h"
#include "tests/station/SimStation.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"
#include "tests/support/VSWRMarker.h"
#include "tests/support/WorkFolder.h"
#include "ui/pages/FrameSatellitesHemisphere.h"
#include "ui/pages/FrameSatellitesSNR.h"
#include "ui/pages/VSWRScale.h"
#include "ui/controls/Terminal.h"
#include "ui/editors/CoordinateEdit.h"
#include "ui/map/Map.h"

#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The status sentence with its fields 3 to 14.
QByteArray Status(const QString& fields)
{
    // The tests below treat the last two bytes of a frame as a carriage return and line feed, and
    // the byte before them as the final checksum digit.
    return TSimStation::Frame(QStringLiteral("PKXR,RES,ADC,") + fields);
}

// The six values of the hardware status as shown.
struct TShown {
    // They are compared as a whole through the defaulted ==, so one mismatch reports all six
    // texts.
    QString idle, tx, forward, reverse, vswr, temperature;
    bool operator==(const TShown&) const = default;
};

// Found by gtest through argument-dependent lookup in this namespace, so a failed comparison
// prints the six texts separated by bars instead of raw bytes.
void PrintTo(const TShown& s, std::ostream* os)
{
    *os << s.idle.toStdString() << " | " << s.tx.toStdString() << " | " << s.forward.toStdString() << " | "
        << s.reverse.toStdString() << " | " << s.vswr.toStdString() << " | " << s.temperature.toStdString();
}

// Fields 3 to 14 in order. Forward 0x200 = 512 and reverse 0x80 = 128 give VSWR
// (512+128)/(512−128) = 1.67, shown as 1.7. Idle 0x5A = 90 and transmit 0x50 = 80 counts at 0.16 V
// give 14.40 V and 12.80 V. The last field is the temperature in degrees.
const char* const kExample = "0200,0080,005A,0050,10,11,12,13,1,1,20,25";

class FrameDiagnosticsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before the page is built so every number it formats uses a decimal point; the locale
        // test changes the default, and TearDown puts it back for the next test.
        QLocale::setDefault(QLocale::c());
        com = TCommunication::GetInstance();
        gnss = TGlobalObjects::GetInstance();
        // The map gets the closed tile source right after construction so that no tile request
        // leaves the machine.
        page = std::make_unique<TFrameDiagnostics>();
        page->FKXMap->SetTileSource(ClosedSource());
    }
    void TearDown() override
    {
        // The page is destroyed before the singletons it was built against are released.
        page.reset();
        TGlobalObjects::ReleaseInstance();
        TCommunication::ReleaseInstance();
        QLocale::setDefault(QLocale::c());
    }

    // The map must not reach out: its tiles come from a closed local port.
    static TTileSource ClosedSource()
    {
        TTileSource source;
        // Port 9 on the loopback address; the 200 ms timeout keeps failed tile loads short.
        source.BaseAddress = QStringLiteral("https://127.0.0.1:9/");
        source.TimeoutMs = 200;
        return source;
    }

    // Feeds the bytes to the hub as received from the port and waits until the page has them.
    testing::AssertionResult Receive(const QByteArray& bytes, const std::function<bool()>& done)
    {
        // The page sees these bytes only later, so the result is polled with WaitUntil rather than
        // checked at once.
        com->DataReceived(bytes);
        if (WaitUntil(done))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "not taken: " << bytes.toStdString();
    }
    // Feeds a status sentence and waits until the page has refreshed its display.
    testing::AssertionResult ReceiveStatus(const QByteArray& bytes)
    {
        // A refresh rewrites this label even when its value is unchanged. Replacing the text with
        // a marker and waiting for the marker to go therefore tells that the sentence was handled,
        // including a sentence that changes nothing.
        page->lblSupplyVoltage->setText(QStringLiteral("?"));
        return Receive(bytes, [this] { return page->lblSupplyVoltage->text() != QLatin1String("?"); });
    }

    TShown Shown() const
    {
        // In the order TShown declares its fields: idle and transmit voltage, forward and reverse
        // power, VSWR, temperature.
        return {page->lblSupplyVoltage->text(),    page->lblSupplyVoltageTX->text(),
                page->lblVSWRForwardPower->text(), page->lblVSWRReversePower->text(),
                page->lblVSWR->text(),             page->lblTemperature->text()};
    }

    TCommunication* com = nullptr;
    TGlobalObjects* gnss = nullptr;
    std::unique_ptr<TFrameDiagnostics> page;
};

TEST_F(FrameDiagnosticsTest, TheValuesStartAsDashesAndTheCountsAsZero)
{
    // Before any status sentence every value label holds a dash; the object name in the message
    // tells which label failed.
    for (QLabel* label : {page->lblSupplyVoltage, page->lblSupplyVoltageTX, page->lblTemperature,
                          page->lblVSWRForwardPower, page->lblVSWRReversePower, page->lblVSWR})
        EXPECT_EQ(label->text(), "-") << label->objectName().toStdString();
    EXPECT_EQ(page->lblSatInView->text(), "0");
    EXPECT_EQ(page->lblSatUsed->text(), "0");
    EXPECT_TRUE(page->ceLatitude->ReadOnly());
    EXPECT_EQ(page->ceLatitude->CoordType(), CT_Latitude);
    EXPECT_EQ(page->ceLongitude->CoordType(), CT_Longitude);
    EXPECT_TRUE(page->FKXMap->ShowCrossHair());
}

TEST_F(FrameDiagnosticsTest, StatusReportsShowVoltagesPowersVSWRAndTemperature)
{
    // The example sentence with its carriage return dropped, so it ends in a bare line feed; its
    // temperature 25 must still read as 25, not 2.
    const QString lfOnly = QString::fromLatin1(Status(kExample).chopped(2)) + "\n";
    // The cases run in order, and a row can show values left by the rows before it. In "the low 16
    // bits", forward 0x10200 reads as 0x0200 = 512, idle 0xFFFF gives 65535 × 0.16 = 10485.60 V,
    // and reverse 0 gives VSWR 1.0. In the next row XY leaves reverse at that 0 and "warm" leaves
    // 25 °C. Eleven fields change nothing. Equal or zero powers divide by zero and show n.a.
    // Reflected above forward gives (128+512)/(128−512) = −1.7.
    const struct {
        const char* what;
        QByteArray sentence;
        TShown shown;
    } cases[] = {
        {"the example", Status(kExample), {"14.40 V", "12.80 V", "512", "128", "1.7", "25 \u00B0C"}},
        {"below freezing", Status("0200,0080,005A,0050,10,11,12,13,1,1,20,-5"),
         {"14.40 V", "12.80 V", "512", "128", "1.7", "-5 \u00B0C"}},
        {"a line feed alone keeps the last digit", lfOnly.toLatin1(),
         {"14.40 V", "12.80 V", "512", "128", "1.7", "25 \u00B0C"}},
        {"the low 16 bits", Status("10200,0,FFFF,0,0,0,0,0,0,0,0,25"),
         {"10485.60 V", "0.00 V", "512", "0", "1.0", "25 \u00B0C"}},
        {"a field that is no number keeps its value", Status("0300,XY,005A,0050,10,11,12,13,1,1,20,warm"),
         {"14.40 V", "12.80 V", "768", "0", "1.0", "25 \u00B0C"}},
        {"too few fields change nothing", Status("0100,0080,0001,0001,10,11,12,13,1,1,20"),
         {"14.40 V", "12.80 V", "768", "0", "1.0", "25 \u00B0C"}},
        {"equal powers", Status("0080,0080,005A,0050,10,11,12,13,1,1,20,25"),
         {"14.40 V", "12.80 V", "128", "128", "n.a.", "25 \u00B0C"}},
        {"no power at all", Status("0,0,005A,0050,10,11,12,13,1,1,20,25"),
         {"14.40 V", "12.80 V", "0", "0", "n.a.", "25 \u00B0C"}},
        {"more reflected than forward", Status("0080,0200,005A,0050,10,11,12,13,1,1,20,25"),
         {"14.40 V", "12.80 V", "128", "512", "-1.7", "25 \u00B0C"}},
    };
    for (const auto& c : cases) {
        // ASSERT stops the loop at the first sentence not handled, because the later rows depend
        // on the earlier ones.
        ASSERT_TRUE(ReceiveStatus(c.sentence)) << c.what;
        EXPECT_EQ(Shown(), c.shown) << c.what;
    }
    // After the last case the temperature field reads as decimal (25), while BB3Threshold reading
    // 0x20 from the field 20 shows that this field is hex.
    EXPECT_EQ(page->Temperature(), 25);
    EXPECT_EQ(page->SYLockDet(), 1);
    EXPECT_EQ(page->BB3Threshold(), 0x20);
}

TEST_F(FrameDiagnosticsTest, TheScaleFollowsTheVSWRAndKeepsItsMarkerForARatioOffIt)
{
    // The page is sized and shown, and the test waits for it to be exposed, before checking that
    // the scale has drawn a bitmap.
    page->resize(984, 653);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    const TFrameVSWRScale* scale = page->FrameVSWRScale;
    ASSERT_FALSE(scale->Bitmap().isNull());
    // In the order received: each report's label, and the value the scale's marker then stands at.
    const struct {
        const char* powers; // forward, reverse
        const char* label;
        double marker;
    } cases[] = {
        {"0200,0200", "n.a.", 4.0}, // infinite before any value: the marker stays at the right end
        {"0200,0080", "1.7", 640.0 / 384.0},
        {"0200,0200", "n.a.", 640.0 / 384.0}, // infinite
        {"0100,0200", "-3.0", 640.0 / 384.0},
        {"0,0", "n.a.", 640.0 / 384.0}, // not a number
        {"0300,0100", "2.0", 2.0},
        {"0100,0300", "-2.0", 2.0},
        {"0B00,0100", "1.2", 1.2}, // 2816 + 256 / 2560
        {"0500,0300", "4.0", 4.0},
        {"0900,0700", "8.0", 4.0}, // beyond the scale
        {"0B00,0100", "1.2", 1.2},
        {"0200,0200", "n.a.", 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.powers);
        ASSERT_TRUE(ReceiveStatus(Status(QString::fromLatin1(c.powers) + ",005A,0050,10,11,12,13,1,1,20,25")));
        EXPECT_EQ(page->lblVSWR->text(), c.label);
        EXPECT_DOUBLE_EQ(scale->VSWR(), c.marker);
        // The black columns in the bitmap must be exactly those of a marker at the expected value,
        // so the drawing agrees with VSWR().
        EXPECT_EQ(VSWRBlackColumns(scale->Bitmap()), VSWRColumnsWithMarkerAt(scale->Bitmap(), c.marker));
    }
}

TEST_F(FrameDiagnosticsTest, NumbersFollowTheUsersLocale)
{
    // Set after SetUp; TearDown restores C for the other tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Idle 0x5A gives 14,40 V with a comma. Forward 0xFFFF and reverse 0x80 give 65663/65407 ≈
    // 1.004, shown as 1,0.
    ASSERT_TRUE(ReceiveStatus(Status("FFFF,0080,005A,0050,10,11,12,13,1,1,20,25")));
    EXPECT_EQ(page->lblSupplyVoltage->text(), "14,40 V");
    EXPECT_EQ(page->lblVSWR->text(), "1,0");
    EXPECT_EQ(page->lblVSWRForwardPower->text(), "65535") << "no group separator";
    // SupplyText is callable without an instance: 65535 × 0.16 = 10485.6 shows with a decimal
    // comma and no group separator.
    EXPECT_EQ(TFrameDiagnostics::SupplyText(65535), "10485,60 V");
}

TEST_F(FrameDiagnosticsTest, BadAndForeignSentencesKeepTheShownValues)
{
    ASSERT_TRUE(ReceiveStatus(Status(kExample)));
    const TShown before = Shown();
    // Every field differs from kExample, so if any one of them were taken, Shown() or SupplyIdle()
    // would change.
    QByteArray badChecksum = Status("0100,0100,0001,0001,10,11,12,13,1,1,20,99");
    // Swapping 0 and 1 keeps the last checksum digit a hex digit but makes the checksum wrong.
    badChecksum[badChecksum.size() - 3] = badChecksum[badChecksum.size() - 3] == '0' ? '1' : '0';
    page->lblSupplyVoltage->setText(QStringLiteral("?"));
    // One read holds, in order, the bad checksum, the sentence type ADCX, a lower-case talker and
    // type, and two status sentences with no fields.
    com->DataReceived(badChecksum + TSimStation::Frame("PKXR,RES,ADCX,0100,0100,0001,0001,10,11,12,13,1,1,20,99")
                      + TSimStation::Frame("pkxr,res,adc,0100,0100,0001,0001,10,11,12,13,1,1,20,99")
                      + TSimStation::Frame("PKXR,RES,ADC") + TSimStation::Frame("PKXR,RES,ADC,"));
    // The last two are status sentences of too few fields: they refresh the display only.
    ASSERT_TRUE(WaitUntil([this] { return page->lblSupplyVoltage->text() != QLatin1String("?"); }));
    // Gives extra event time for any late handling of the earlier sentences before the values are
    // compared.
    ServeFor(150);
    EXPECT_EQ(Shown(), before);
    // 0x5A is the idle field of kExample, so the stored value is untouched as well.
    EXPECT_EQ(page->SupplyIdle(), 0x5A);
}

TEST_F(FrameDiagnosticsTest, TheTerminalShowsTheSentencesThePageUsed)
{
    // A satellites-in-view sentence, the status, a GSA from the GL talker and a position sentence;
    // each must reach the terminal.
    const QByteArray used = TSimStation::Frame("GPGSV,1,1,01,20,52,273,34") + Status(kExample)
        + TSimStation::Frame("GLGSA,A,3,20,,,,,,,,,,,,1.05,0.64,0.83")
        + TSimStation::Frame("GPRMC,123519,A,5330.0000,N,00815.0000,W,0.0,0.0,131226,,,A");
    QByteArray badChecksum = TSimStation::Frame("GPGSV,1,1,01,21,52,273,34");
    badChecksum[badChecksum.size() - 3] = badChecksum[badChecksum.size() - 3] == '0' ? '1' : '0';
    // None of these may reach the terminal: a fix sentence, a satellites sentence with a bad
    // checksum and an AIS sentence.
    const QByteArray other = TSimStation::Frame("GPGGA,123519,4807.038,N") + badChecksum
        + "!AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0*5C\r\n";
    // A used sentence after the others, of a text no earlier line has, shows that the terminal has had
    // them all: the terminal takes its lines in batches, and one may end at any line before it.
    const QByteArray last = Status("0100,0080,005A,0050,10,11,12,13,1,1,20,26");
    ASSERT_FALSE(used.contains(last));
    // The acknowledgement leads the read and must not appear either.
    com->DataReceived(TSimStation::Frame("PKXR,RES,ACK") + used + other + last);
    // The terminal holds its lines without carriage returns, so the expected text is the used
    // sentences plus the last one, with every \r removed.
    const QString expected = QString::fromLatin1(used + last).remove('\r');
    EXPECT_TRUE(WaitUntil([&] { return page->Terminal->Text().endsWith(QString::fromLatin1(last).remove('\r')); }))
        << page->Terminal->Text().toStdString();
    // Exact equality checks the order too, and that nothing from the other sentences or the
    // acknowledgement got in.
    EXPECT_EQ(page->Terminal->Text(), expected);
}

TEST_F(FrameDiagnosticsTest, SatellitesReachBothViewsAfterTheMergeDelaySortedByPRN)
{
    TAnalyseGNSS* analyser = gnss->AnalyseGNSS();
    // A two-part satellites cycle of five satellites, in which PRN 02 has no SNR field. The wait
    // is on the analyser, not on the page.
    ASSERT_TRUE(Receive(TSimStation::Frame("GPGSV,2,1,05,20,52,273,34,05,06,110,19,13,37,124,29,31,80,10,9")
                            + TSimStation::Frame("GPGSV,2,2,05,02,00,090,"),
                        [&] { return !analyser->SatellitesValid(); }));
    // Four PRNs in use and a PDOP of 1.05; the wait ends once the analyser holds that PDOP.
    ASSERT_TRUE(Receive(TSimStation::Frame("GPGSA,A,3,05,13,31,02,,,,,,,,,1.05,0.64,0.83"),
                        [&] { return analyser->PDOP() == 1.05; }));
    // The page merges view and use only after a delay, so right after the analyser has both, the
    // two views are still empty.
    EXPECT_TRUE(page->FrameSatellitesSNR->Bars().isEmpty()) << "not before the merge";
    EXPECT_TRUE(page->FrameSatellitesHemisphere->Satellites().empty());

    ASSERT_TRUE(WaitUntil([&] { return page->FrameSatellitesSNR->Bars().size() == 5; }));
    QStringList labels;
    for (const TSNRBar& bar : page->FrameSatellitesSNR->Bars())
        labels << bar.Label;
    EXPECT_EQ(labels, QStringList({"2", "5", "13", "20", "31"}));
    // PRN 2 is in use but its empty SNR reads as 0, and that is drawn red; PRN 20 is missing from
    // the GSA list and is drawn grey.
    EXPECT_EQ(page->FrameSatellitesSNR->Bars()[0].Color, QColor(255, 0, 0)) << "2 is used with SNR 0";
    EXPECT_EQ(page->FrameSatellitesSNR->Bars()[3].Color, QColor(160, 160, 164)) << "20 is not used";
    const auto& sky = page->FrameSatellitesHemisphere->Satellites();
    ASSERT_EQ(sky.size(), 5u);
    EXPECT_EQ(sky.at(31).Elevation, 80);
    EXPECT_EQ(sky.at(31).Azimuth, 10);
    EXPECT_TRUE(sky.at(31).InUse);
    EXPECT_EQ(sky.at(31).SNR, 9);
    EXPECT_FALSE(sky.at(20).InUse);
    EXPECT_EQ(page->lblSatInView->text(), "5");
    EXPECT_EQ(page->lblSatUsed->text(), "4");

    // A cycle without satellites empties both views and leaves the counts.
    ASSERT_TRUE(Receive(TSimStation::Frame("GPGSV,1,1,00,,,,") + TSimStation::Frame("GPGSA,A,1,,,,,,,,,,,,,,,"),
                        [&] { return page->FrameSatellitesSNR->Bars().isEmpty(); }));
    EXPECT_TRUE(page->FrameSatellitesHemisphere->Satellites().empty());
    EXPECT_EQ(page->lblSatInView->text(), "5");
    EXPECT_EQ(page->lblSatUsed->text(), "4");
}

TEST_F(FrameDiagnosticsTest, TheOwnPositionMovesTheMapOnceThePageShows)
{
    page->resize(984, 653);
    page->show();
    ServeFor(100);
    EXPECT_EQ(page->FKXMap->MapThread()->ZoomLevelChange(), 0) << "no position yet: the world stays in view";
    page->hide();
    // A second page that is never shown checks that a position reaches only shown maps; it gets
    // the closed tile source too.
    auto hidden = std::make_unique<TFrameDiagnostics>();
    hidden->FKXMap->SetTileSource(ClosedSource());

    TAnalyseGNSS* analyser = gnss->AnalyseGNSS();
    // 5330.0000 N reads as 53 + 30/60 = 53.5, and 00815.0000 W as −(8 + 15/60) = −8.25.
    ASSERT_TRUE(Receive(TSimStation::Frame("GPRMC,123519,A,5330.0000,N,00815.0000,W,0.0,0.0,131226,,,A"),
                        [&] { return analyser->Latitude() == 53.5; }));
    EXPECT_DOUBLE_EQ(page->ceLatitude->Coord(), 53.5);
    EXPECT_DOUBLE_EQ(page->ceLongitude->Coord(), -8.25);
    // The hidden page got the same position, yet its map thread was asked for no zoom and its pool
    // size stays 0.
    EXPECT_EQ(hidden->FKXMap->MapThread()->ZoomLevelChange(), 0) << "a hidden page's map stays idle";
    EXPECT_EQ(hidden->FKXMap->MapThread()->PoolSize(), 0);
    hidden.reset();

    // Showing the page applies the position received while it was hidden. The requested zoom and
    // the centre are set by the time show returns, but the map's own zoom level follows only
    // later, hence the wait.
    page->show();
    EXPECT_EQ(page->FKXMap->MapThread()->ZoomLevelChange(), TFrameDiagnostics::kMapZoom);
    EXPECT_DOUBLE_EQ(page->FKXMap->Center().Lat, 53.5);
    EXPECT_DOUBLE_EQ(page->FKXMap->Center().Lon, -8.25);
    ASSERT_TRUE(WaitUntil([&] { return page->FKXMap->ZoomLevel() == TFrameDiagnostics::kMapZoom; }));

    // 3351.4080 S is −(33 + 51.408/60) = −33.8568, and 15112.5580 E is 151 + 12.558/60 = 151.2093.
    // A GN talker counts too, and the map of a page already shown follows it.
    ASSERT_TRUE(Receive(TSimStation::Frame("GNRMC,000001,A,3351.4080,S,15112.5580,E,0.0,0.0,010127,,,A"),
                        [&] { return page->FKXMap->Center().Lat < 0; }));
    EXPECT_NEAR(page->FKXMap->Center().Lat, -33.8568, 1e-9);
    EXPECT_NEAR(page->FKXMap->Center().Lon, 151.2093, 1e-9);
    EXPECT_NEAR(page->ceLatitude->Coord(), -33.8568, 1e-9);
}

TEST_F(FrameDiagnosticsTest, CaptionsComeFromTheLanguageTexts)
{
    // A work folder for the language files; the language singleton is released at the end of this
    // test, since the fixture does not release it.
    TWorkFolder folder;
    TLanguage* language = TLanguage::GetInstance();
    language->SetLanguagePath(QStringLiteral("lang"));
    language->SetLanguage(QStringLiteral("English"));
    // Called directly so the captions are read from the language just chosen.
    page->LanguageChanged();
    const std::pair<QString, QString> captions[] = {
        {page->grpHardwareStatus->title(), "Hardware Status"},
        {page->lblSupplyVoltageTitle->text(), "Supply Voltage (Idle):"},
        {page->lblSupplyVoltageTXTitle->text(), "Supply Voltage (TX):"},
        {page->lblVSWRForwardPowerTitle->text(), "TX Forward Power:"},
        {page->lblVSWRReversePowerTitle->text(), "TX Reverse Power:"},
        {page->lblVSWRTitle->text(), "VSWR:"},
        {page->lblTemperatureTitle->text(), "System Temperature:"},
        {page->grpSatellites->title(), "Satellites"},
        {page->lblSatInViewTitle->text(), "Satellites in View:"},
        {page->lblSatUsedTitle->text(), "Satellites in Use:"},
        {page->grpPosition->title(), "Position"},
        {page->lblLatitude->text(), "Latitude:"},
        {page->lblLongitude->text(), "Longitude:"},
        {page->grpDiagSNR->title(), "SNR"},
        {page->grpHemisphere->title(), "Hemisphere"},
        {page->grpMap->title(), "Map"},
        {page->imgHelpMap->toolTip(), "Get help"},
        {page->Terminal->imgHelp()->toolTip(), "Get help"},
    };
    for (const auto& [shown, expected] : captions)
        EXPECT_EQ(shown, expected);
    TLanguage::ReleaseInstance();
}

TEST_F(FrameDiagnosticsTest, EachHelpImageAsksForItsTopic)
{
    QStringList asked;
    page->OnHelp = [&](const QString& topic) { asked << topic; };
    page->resize(984, 653);
    page->show();
    for (QToolButton* image : {page->imgHelpHardwareStatus, page->imgHelpSatellites, page->imgHelpPosition,
                               page->imgHelpSNR, page->imgHelpHemisphere, page->imgHelpMap}) {
        ASSERT_TRUE(image->isVisible()) << image->objectName().toStdString();
        auto* group = qobject_cast<QGroupBox*>(image->parentWidget());
        ASSERT_NE(group, nullptr);
        // Each help button sits with its right edge at the group box's width minus 3.
        EXPECT_EQ(image->geometry().right(), group->width() - 3) << "at the group's top right";
        QTest::mouseClick(image, Qt::LeftButton);
    }
    ASSERT_TRUE(page->Terminal->imgHelp()->isVisible()) << "the terminal shows its help image";
    QTest::mouseClick(page->Terminal->imgHelp(), Qt::LeftButton);
    // Topics arrive in click order; the terminal's help image asks for the Terminal topic through
    // the same OnHelp handler.
    EXPECT_EQ(asked, QStringList({"Vantorix_Diagnostics.htm#HardwareStatus", "Vantorix_Diagnostics.htm#Satellites",
                                  "Vantorix_Diagnostics.htm#Position", "Vantorix_Diagnostics.htm#SNR",
                                  "Vantorix_Diagnostics.htm#Hemisphere", "Vantorix_Diagnostics.htm#Map",
                                  "Vantorix_Diagnostics.htm#Terminal"}));
}

} // namespace
