/*
 * Exercises the AIS telegram list page from its smallest parts up to the main window.
 * Free-standing tests check how TTelegramJoiner reads sentence fields and joins multi-part
 * telegrams, how TFrameTelegramList builds rows and converts distances and units, and how
 * TTelegramListModel trims its rows. The FrameTelegramListPage fixture builds a shown page over
 * freshly obtained singletons and feeds it sentences through NMEATelReceived. It then drives the
 * tree view with real mouse, key, wheel and scroll-bar input to check when the list follows its
 * newest row. A last test feeds raw hub bytes into the main window and reads the saved unit back.
 */
#include "ui/pages/FrameTelegramList.h"

#include "ais/AISMessage1_2_3.h"
#include "core/AnalyseGNSS.h"
#include "core/DeviceData.h"
#include "core/DeviceHandler.h"
#include "core/GlobalObjects.h"
#include "core/NMEA.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WorkFolder.h"
#include "ui/window/UnitMain.h"
#include "ui/controls/Terminal.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLocale>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Long past Qt's pace of scrolling a view while a drag selection is held at its edge.
constexpr int kHeldScrollSettleMs = 500;

// A sentence as the hub hands it on: from "!" to its line feed. The page looks at no checksum.
QString Sentence(const QString& fields)
{
    // Wraps the fields in the leading "!" and a trailing fill-bit field of 0 with the fixed
    // checksum "00", so five caller fields give the seven a sentence needs:
    // Sentence("AIVDM,1,1,,A,x") gives "!AIVDM,1,1,,A,x,0*00\r\n".
    return QStringLiteral("!") + fields + QStringLiteral(",0*00\r\n");
}

// The armoured payload of a position report.
QString PositionPayload(uint32_t mmsi, uint8_t repeat, double lat, double lon, uint8_t id = 1)
{
    // The payload is built by the codec itself, so the station, repeat indicator and position that
    // the row tests expect are the very values the payload carries; id selects message 1, 2 or 3.
    TAISMessage1_2_3 message(id);
    message.SetStationID(mmsi);
    message.SetRepeatIndicator(repeat);
    message.SetLatitude(lat);
    message.SetLongitude(lon);
    return message.DataNMEA();
}

// A message 5 (static data, no position) in two parts, sequential identifier 9.
const QString kStatic1 = Sentence("AIVDM,2,1,9,B,55R3Vn82=ILTQ3KKS>1<D60Dq@E918U<F222221J1`?164vc03S1CCAD");
// Both parts carry identifier 9 and channel B, which is what lets the joiner pair them; the row
// tests expect message 5 and a dashed distance from them.
const QString kStatic2 = Sentence("AIVDM,2,2,9,B,`88888888888880");

// ---------------------------------------------------------------------------------------------
// Sentence fields

TEST(FrameTelegramList, ParseVDMTelTakesTheFieldsOfAnAISSentence)
{
    // An AIVDO first part of two with identifier 3: VDM comes out false for the VDO type, and the
    // payload field must come out without the fill-bit field or the checksum.
    const QString raw = Sentence("AIVDO,2,1,3,B,15M67FC000G?ufbE`FepT@3n00Sa");
    const TVDMTel tel = TTelegramJoiner::ParseVDMTel(raw);
    ASSERT_TRUE(tel.Valid);
    EXPECT_FALSE(tel.VDM);
    EXPECT_EQ(tel.PartNo, 2);
    EXPECT_EQ(tel.PartIdx, 1);
    EXPECT_EQ(tel.PartID, 3);
    EXPECT_EQ(tel.Channel, QLatin1Char('B'));
    EXPECT_EQ(tel.NMEAStr, "15M67FC000G?ufbE`FepT@3n00Sa");
    EXPECT_EQ(tel.Raw, raw);

    // An empty identifier field yields PartID 0, and the "BS" talker shows the parser accepts
    // talkers other than "AI".
    const TVDMTel single = TTelegramJoiner::ParseVDMTel(Sentence("BSVDM,1,1,,A,13aDp<PP000IwSlN?Wm@0?wN2<1T"));
    ASSERT_TRUE(single.Valid);
    EXPECT_TRUE(single.VDM);
    EXPECT_EQ(single.PartID, 0);
}

// Each case changes one field of an otherwise valid sentence, and partID is checked only where the
// sentence is valid. The table requires seven fields, a VDM or VDO type, a part count from 1 to 9,
// a part number from 1 to the count, a channel, and an identifier from 0 to 9 on multi-part
// telegrams. A single sentence keeps any identifier (12 passes), and an identifier that is no
// number reads as 0.
TEST(FrameTelegramList, ParseVDMTelRefusesWhatIsNoAISSentenceOrClaimsSlotsOutsideItsTelegram)
{
    struct TCase {
        const char* sentence;
        bool valid;
        int32_t partID;
    };
    const TCase cases[] = {
        {"!AIVDM,1,1,,A,13aDp<PP0,0*00\r\n", true, 0},
        {"!AIVDM,1,1,x,A,13aDp<PP0,0*00\r\n", true, 0},        // an identifier that is no number is 0
        {"!AIVDM,1,1,12,A,13aDp<PP0,0*00\r\n", true, 12},      // a single sentence is never held
        {"!AIVDM,9,9,9,A,13aDp<PP0,0*00\r\n", true, 9},
        {"!AIVDM,1,1,,A,13aDp<PP0\r\n", false, 0},              // six fields
        {"$GPRMC,1,1,,A,13aDp<PP0,0*00\r\n", false, 0},         // no VDM or VDO
        {"!AIVDM,a,1,,A,13aDp<PP0,0*00\r\n", false, 0},         // part count no number
        {"!AIVDM,1,,,A,13aDp<PP0,0*00\r\n", false, 0},          // part number empty
        {"!AIVDM,1,1,,,13aDp<PP0,0*00\r\n", false, 0},          // no channel
        {"!AIVDM,0,1,,A,13aDp<PP0,0*00\r\n", false, 0},         // part count 0
        {"!AIVDM,-1,1,,A,13aDp<PP0,0*00\r\n", false, 0},
        {"!AIVDM,10,1,,A,13aDp<PP0,0*00\r\n", false, 0},        // part count above 9
        {"!AIVDM,1000000000,1,,A,13aDp<PP0,0*00\r\n", false, 0},
        {"!AIVDM,2,0,1,A,13aDp<PP0,0*00\r\n", false, 0},        // part number below 1
        {"!AIVDM,2,3,1,A,13aDp<PP0,0*00\r\n", false, 0},        // part number above the count
        {"!AIVDM,2,-2147483648,1,A,13aDp<PP0,0*00\r\n", false, 0},
        {"!AIVDM,2,1,10,A,13aDp<PP0,0*00\r\n", false, 0},       // identifier of a part outside 0 to 9
        {"!AIVDM,2,1,-1,A,13aDp<PP0,0*00\r\n", false, 0},
    };
    // The sentence is streamed into each failure message, so a failing case names itself.
    for (const TCase& c : cases) {
        const TVDMTel tel = TTelegramJoiner::ParseVDMTel(QString::fromLatin1(c.sentence));
        EXPECT_EQ(tel.Valid, c.valid) << c.sentence;
        if (c.valid) {
            EXPECT_EQ(tel.PartID, c.partID) << c.sentence;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Joining

TEST(FrameTelegramList, PartsJoinInAnyOrderAndASingleSentenceTakesTheEntryOfIdentifierZero)
{
    // Adding part 2 first returns nothing and leaves one pending telegram; part 1 completes it,
    // and the parts come back in part order rather than arrival order, emptying the store.
    TTelegramJoiner joiner;
    EXPECT_FALSE(joiner.Add(TTelegramJoiner::ParseVDMTel(kStatic2)));
    EXPECT_EQ(joiner.PendingCount(), 1);
    const std::optional<TTelParts> joined = joiner.Add(TTelegramJoiner::ParseVDMTel(kStatic1));
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->Parts.size(), 2);
    EXPECT_EQ(joined->Parts[0].Raw, kStatic1);
    EXPECT_EQ(joined->Parts[1].Raw, kStatic2);
    EXPECT_EQ(joiner.PendingCount(), 0);

    // Kept as it always was: an unnumbered part and a single sentence share the key 0.
    EXPECT_FALSE(joiner.Add(TTelegramJoiner::ParseVDMTel(Sentence("AIVDM,2,1,,A,55R3Vn82"))));
    // The single sentence is returned at once as a one-part telegram, and afterwards nothing is
    // pending, so the unnumbered first part held under key 0 is gone too.
    const std::optional<TTelParts> single =
        joiner.Add(TTelegramJoiner::ParseVDMTel(Sentence("AIVDM,1,1,,A,13aDp<PP000IwSlN?Wm@0?wN2<1T")));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->Parts.size(), 1);
    EXPECT_EQ(joiner.PendingCount(), 0);
}

// The fixed seed 26 makes the 100000 fragments repeatable. Counts and part numbers run from -2 to
// 11 because bounded's upper end is exclusive. Half the identifiers lie in 0 to 9 and the rest in
// a wide range, and one payload in eight is empty. Most sentences are therefore refused or never
// complete.
TEST(FrameTelegramList, RandomFragmentsKeepThePendingStoreBounded)
{
    TTelegramJoiner joiner;
    QRandomGenerator random(26);
    int complete = 0;
    for (int i = 0; i < 100000; ++i) {
        const int count = random.bounded(-2, 12);
        const int number = random.bounded(-2, 12);
        const int id = random.bounded(2) ? random.bounded(0, 10) : random.bounded(-1000000, 1000000);
        const QString payload = random.bounded(8) ? QStringLiteral("13aDp<PP0") : QString();
        const TVDMTel tel = TTelegramJoiner::ParseVDMTel(
            Sentence(QStringLiteral("AIVDM,%1,%2,%3,A,%4").arg(count).arg(number).arg(id).arg(payload)));
        if (tel.Valid && joiner.Add(tel))
            ++complete;
        // The bounds are checked after every single add: at most one pending entry per identifier,
        // and at most kMaxPartNo slots for each of them.
        ASSERT_LE(joiner.PendingCount(), TTelegramJoiner::kMaxPartID + 1);
        ASSERT_LE(joiner.PendingSlots(), (TTelegramJoiner::kMaxPartID + 1) * TTelegramJoiner::kMaxPartNo);
    }
    // At least one telegram must still complete, so the bound cannot be met by refusing
    // everything.
    EXPECT_GT(complete, 0);
}

// ---------------------------------------------------------------------------------------------
// Rows

TTelParts Telegram(const QStringList& sentences)
{
    // Feeds the sentences through a fresh joiner and returns the first telegram that completes, or
    // an empty TTelParts if none does.
    TTelegramJoiner joiner;
    for (const QString& s : sentences)
        if (std::optional<TTelParts> parts = joiner.Add(TTelegramJoiner::ParseVDMTel(s)))
            return *parts;
    return {};
}

// Each case builds one row with MakeRow, appends it to a shared model and checks the newest row.
// VDO rows read OUT and take kColorOut. A repeat indicator above 0 gives kColorRepeat even on an
// own VDO sentence, so the repeat colour wins over the OUT colour. With devices false or no own
// position the distance is "-", and so it is for message 5, which carries no position.
TEST(FrameTelegramList, RowsShowDirectionChannelIdentityDistanceAndColour)
{
    const QString own = PositionPayload(211000001, 0, 54.5, 11.25);
    struct TCase {
        const char* name;
        QStringList sentences;
        bool devices;
        std::optional<TOwnPosition> own;
        const char* direction;
        const char* channel;
        int msgID;
        uint32_t station;
        int ri;
        const char* distance; // in NM
        QColor color;
    };
    // The fix lies one degree of longitude west of the reports at 54.5 N: the haversine gives
    // 64.5707 km, shown as 34.87 NM (64.5707 / 1.852).
    const TOwnPosition fix{54.5, 10.25};
    const TCase cases[] = {
        {"received", {Sentence("AIVDM,1,1,,A," + own)}, true, fix, "IN", "A", 1, 211000001, 0, "34.87", QColor()},
        {"own", {Sentence("AIVDO,1,1,,B," + own)}, true, fix, "OUT", "B", 1, 211000001, 0, "34.87",
         TTelegramListModel::kColorOut},
        {"repeated", {Sentence("AIVDM,1,1,,A," + PositionPayload(7, 2, 54.5, 11.25, 3))}, true, fix, "IN", "A", 3, 7,
         2, "34.87", TTelegramListModel::kColorRepeat},
        {"own repeated", {Sentence("AIVDO,1,1,,A," + PositionPayload(7, 1, 54.5, 11.25))}, true, fix, "OUT", "A", 1,
         7, 1, "34.87", TTelegramListModel::kColorRepeat},
        {"no devices", {Sentence("AIVDM,1,1,,A," + own)}, false, fix, "IN", "A", 1, 211000001, 0, "-", QColor()},
        {"no position", {kStatic1, kStatic2}, true, fix, "IN", "B", 5, 371255000, 0, "-", QColor()},
        {"no position of our own", {Sentence("AIVDO,1,1,,B," + own)}, true, std::nullopt, "OUT", "B", 1, 211000001,
         0, "-", TTelegramListModel::kColorOut},
        {"our own at 0N 0E", {Sentence("AIVDM,1,1,,A," + PositionPayload(7, 0, 0.5, 0))}, true, TOwnPosition{},
         "IN", "A", 1, 7, 0, "30.02", QColor()},
    };
    // The 0N 0E case shows that a default TOwnPosition counts as a position, not as none: a report
    // 0.5 degrees north gives 0.5 × 111.195 = 55.597 km, which is 30.02 NM.
    TTelegramListModel model;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TTelegramRow> row = TFrameTelegramList::MakeRow(Telegram(c.sentences), c.devices, c.own);
        ASSERT_TRUE(row);
        model.AddRow(*row);
        const int r = model.rowCount() - 1;
        EXPECT_EQ(model.Text(r, TTelegramListModel::colDirection), c.direction);
        EXPECT_EQ(model.Text(r, TTelegramListModel::colChannel), c.channel);
        EXPECT_EQ(model.Text(r, TTelegramListModel::colMsgID), QString::number(c.msgID));
        EXPECT_EQ(model.Text(r, TTelegramListModel::colStationID), QString::number(c.station));
        EXPECT_EQ(model.Text(r, TTelegramListModel::colRI), QString::number(c.ri));
        EXPECT_EQ(model.Text(r, TTelegramListModel::colDistance), QString::fromLatin1(c.distance));
        // An ordinary row gives no background, and the empty variant converts to an invalid
        // QColor, which equals QColor().
        EXPECT_EQ(model.data(model.index(r, 0), Qt::BackgroundRole).value<QColor>(), c.color);
        // Text gives the raw sentences, each still ending in "\r\n", joined by "\r" with one more
        // "\r" after them. The display role joins them with spaces, and simplified() collapses the
        // line ends, so the view shows a single line.
        EXPECT_EQ(model.Text(r, TTelegramListModel::colNMEA), c.sentences.join(QLatin1Char('\r')) + QLatin1Char('\r'));
        EXPECT_EQ(model.data(model.index(r, TTelegramListModel::colNMEA)).toString(),
                  c.sentences.join(QLatin1Char(' ')).simplified());
    }
}

// MakeRow gives no row at all when the codec cannot decode the telegram, rather than a row with
// empty fields.
TEST(FrameTelegramList, TelegramsTheCodecDoesNotTakeGiveNoRow)
{
    // Message 20 has no class; "!" is outside the armouring alphabet.
    EXPECT_FALSE(TFrameTelegramList::MakeRow(Telegram({Sentence("AIVDM,1,1,,A,Dh3OvjB8IN>4")}), true, TOwnPosition{}));
    EXPECT_FALSE(TFrameTelegramList::MakeRow(Telegram({Sentence("AIVDM,1,1,,A,1!")}), true, TOwnPosition{}));
}

// Haversine returns kilometres: one degree along the equator is 111.1949 km, which matches a
// radius of 6371 km.
TEST(FrameTelegramList, DistancesInEachUnitAndTheUnitTexts)
{
    EXPECT_NEAR(TFrameTelegramList::Haversine(0, 0, 0, 1), 111.19492664455873, 1e-9);
    EXPECT_NEAR(TFrameTelegramList::Haversine(54.5, 10.25, 54.5, 11.25), 64.5706793648417, 1e-9);
    // The expected strings use the running locale's decimal point, as DistanceToStr does.
    const QString dot = QLocale().decimalPoint();
    // Two decimals in every unit: 64.5707 km is 64570.68 m, 64.57 km and 34.87 NM. A negative
    // distance means none and shows "-".
    EXPECT_EQ(TFrameTelegramList::DistanceToStr(64.5706793648417, DU_M), "64570" + dot + "68");
    EXPECT_EQ(TFrameTelegramList::DistanceToStr(64.5706793648417, DU_KM), "64" + dot + "57");
    EXPECT_EQ(TFrameTelegramList::DistanceToStr(64.5706793648417, DU_NM), "34" + dot + "87");
    EXPECT_EQ(TFrameTelegramList::DistanceToStr(0, DU_NM), "0" + dot + "00");
    EXPECT_EQ(TFrameTelegramList::DistanceToStr(-1, DU_M), "-");

    // DistUnitToStr and StrToDistUnit round-trip each unit. Any other text, including the empty
    // string and other letter cases, reads as DU_NM.
    for (E_DistUnit unit : {DU_M, DU_KM, DU_NM})
        EXPECT_EQ(TFrameTelegramList::StrToDistUnit(TFrameTelegramList::DistUnitToStr(unit)), unit);
    for (const char* other : {"", "nm", "M", "KM", "miles"})
        EXPECT_EQ(TFrameTelegramList::StrToDistUnit(QString::fromLatin1(other)), DU_NM) << other;
}

// The model takes 1000 rows, and the 1001st makes it drop its oldest rows until 500 remain:
// stations 1 to 501 go, and 502 to 1001 stay with the newest last.
TEST(FrameTelegramList, Row1001LeavesTheNewest500)
{
    TTelegramListModel model;
    for (uint32_t i = 1; i <= 1000; ++i) {
        TTelegramRow row;
        row.StationID = i;
        model.AddRow(row);
    }
    ASSERT_EQ(model.rowCount(), 1000);
    TTelegramRow row;
    row.StationID = 1001;
    model.AddRow(row);
    ASSERT_EQ(model.rowCount(), 500);
    EXPECT_EQ(model.Row(0).StationID, 502u);
    EXPECT_EQ(model.Row(499).StationID, 1001u);
}

// ---------------------------------------------------------------------------------------------
// The page

class FrameTelegramListPage : public testing::Test {
protected:
    // One device is added before the page is built; the row test shows that without devices a
    // distance is only a dash. The page is shown and exposed at 900 × 600 before any test paints
    // or scrolls it.
    void SetUp() override
    {
        FDevices = TDeviceHandler::GetInstance();
        FDevices->AddDevice(std::make_unique<TDeviceData>());
        FGlobal = TGlobalObjects::GetInstance();
        FLanguage = TLanguage::GetInstance();
        FSettings = TSettings::GetInstance();
        FPage = std::make_unique<TFrameTelegramList>();
        FPage->resize(900, 600);
        FPage->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FPage.get()));
    }
    void TearDown() override
    {
        // The page goes first, while the singletons still exist. The devices are then cleared and
        // each singleton released in the reverse order it was obtained in, so the next test starts
        // with fresh instances.
        FPage.reset();
        FDevices->ClearDevices();
        TSettings::ReleaseInstance();
        TLanguage::ReleaseInstance();
        TGlobalObjects::ReleaseInstance();
        TDeviceHandler::ReleaseInstance();
    }

    TTelegramListModel* Model() const { return FPage->Model(); }
    QString Cell(int row, int column) const { return Model()->Text(row, column); }
    // Reads the caption through the view's model, the text the header actually shows.
    QString Caption(int column) const
    {
        return FPage->list()->model()->headerData(column, Qt::Horizontal).toString();
    }
    void ClickDistanceHeader() const
    {
        QHeaderView* header = FPage->list()->header();
        // Aims 10 pixels into the distance section at half the header's height, so the click lands
        // in that section wherever the columns happen to start.
        const int x = header->sectionViewportPosition(TTelegramListModel::colDistance) + 10;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // Delivers the sentence to the page as the hub would; valid false marks it as failing its
    // checksum.
    void Receive(const QString& sentence, bool valid = true) const { FPage->NMEATelReceived(sentence, valid); }
    // Position reports of new stations, numbered in the order of arrival; then waits for the page's
    // interval to settle (the list repainted, and scrolled when it follows).
    void ReceiveStations(int count)
    {
        // ++FStation gives each report a new station number, continuing from earlier calls; every
        // report sits at 1 N 1 E.
        for (int i = 0; i < count; ++i)
            Receive(Sentence("AIVDM,1,1,,A," + PositionPayload(++FStation, 0, 1, 1)));
        // The list's updates stay off during the page's repaint interval, so waiting for them to
        // come back on means the list has redrawn and, if it follows, scrolled.
        ASSERT_TRUE(WaitUntil([&] { return FPage->list()->updatesEnabled(); }));
    }
    QString TerminalText() const { return FPage->Terminal()->Text(); }
    // The first row's height, which the tests use as the height of every row.
    int RowHeight() const { return FPage->list()->visualRect(Model()->index(0, 0)).height(); }
    // Visual rects are in viewport coordinates, so a newest row contained in viewport()->rect() is
    // fully shown.
    QRect NewestRow() const { return FPage->list()->visualRect(Model()->index(Model()->rowCount() - 1, 0)); }
    // Moves the pointer with the pressed button held, as a hand does: the view's own scrolling while
    // the button is held reads where the pointer is.
    static void MovePointerHeld(QWidget* widget, QPoint to)
    {
        // setPos moves the real pointer, and mouseMove sends the move event, so the event and the
        // pointer position the view reads agree.
        QCursor::setPos(widget->mapToGlobal(to));
        QTest::mouseMove(widget, to);
    }
    // A drag selection as a hand makes it: pressed on the middle of the list, the pointer brought to a
    // row at the view's edge and rested there, where the view scrolls on by itself, then on past the
    // edge; released there once done() holds.
    void DragSelection(QPoint edge, QPoint pastTheEdge, const std::function<bool()>& done) const
    {
        QWidget* viewport = FPage->list()->viewport();
        // The press lands on a middle row and starts a selection. The second move to the same edge
        // point stands for the pointer resting there before it goes past the edge.
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, viewport->rect().center());
        MovePointerHeld(viewport, edge);
        MovePointerHeld(viewport, edge);
        MovePointerHeld(viewport, pastTheEdge);
        const bool reached = WaitUntil(done);
        // The button is released before the assert, so a failed wait never leaves it held for
        // later steps or tests.
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, pastTheEdge);
        ASSERT_TRUE(reached);
    }
    // One notch of the wheel over the list; a positive count turns it towards the older rows.
    void TurnWheel(int notches) const
    {
        QWidget* viewport = FPage->list()->viewport();
        const QPointF at(viewport->rect().center());
        // Each notch is an angle delta of 120, Qt's standard wheel step. The pixel delta stays
        // empty, and the event goes straight to the viewport.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }

    // The work folder is a member, built before SetUp and destroyed after TearDown. Files are used
    // by bare names: Other.ini written through FFolder is loaded as "Other.ini".
    TWorkFolder FFolder;
    TDeviceHandler* FDevices = nullptr;
    TGlobalObjects* FGlobal = nullptr;
    TLanguage* FLanguage = nullptr;
    TSettings* FSettings = nullptr;
    std::unique_ptr<TFrameTelegramList> FPage;
    uint32_t FStation = 0; // the last station ReceiveStations numbered
};

// The held second part gives no row yet but already shows in the terminal. Once part 1 arrives,
// the terminal lists both in arrival order, and a single row for message 5 appears with a dashed
// distance.
TEST_F(FrameTelegramListPage, ATelegramWhoseSecondPartComesFirstGivesOneRowWhenTheFirstArrives)
{
    Receive(kStatic2);
    EXPECT_EQ(Model()->rowCount(), 0);
    ASSERT_TRUE(WaitUntil([&] { return TerminalText() == kStatic2.trimmed() + "\n"; }))
        << TerminalText().toStdString();
    Receive(kStatic1);
    ASSERT_TRUE(WaitUntil([&] { return TerminalText() == kStatic2.trimmed() + "\n" + kStatic1.trimmed() + "\n"; }))
        << TerminalText().toStdString();
    ASSERT_EQ(Model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, TTelegramListModel::colMsgID), "5");
    EXPECT_EQ(Cell(0, TTelegramListModel::colDistance), "-");
}

TEST_F(FrameTelegramListPage, TheTimeColumnShowsTheWholeDateAndTime)
{
    Receive(kStatic1);
    Receive(kStatic2);
    ASSERT_EQ(Model()->rowCount(), 1);
    const QString time = Cell(0, TTelegramListModel::colTime);
    ASSERT_FALSE(time.isEmpty());
    // The column must be wider than the text's advance in the list's font, so the date and time
    // are never elided.
    EXPECT_GT(FPage->list()->columnWidth(TTelegramListModel::colTime),
              FPage->list()->fontMetrics().horizontalAdvance(time))
        << time.toStdString();
}

// Each bad sentence breaks one rule: a part count of 0 or far above 9, a part number above the
// count or below 1, identifier 77 on a multi-part telegram, or a type other than VDM or VDO. None
// may add a row or leave a pending part.
TEST_F(FrameTelegramListPage, FailedChecksumsAndMalformedFragmentsAddNoRow)
{
    const QString good = Sentence("AIVDM,1,1,,A," + PositionPayload(1, 0, 1, 1));
    Receive(good, false);
    for (const char* bad : {"AIVDM,0,1,,A,13aDp<PP0", "AIVDM,1000000000,1,,A,13aDp<PP0", "AIVDM,2,3,1,A,13aDp<PP0",
                            "AIVDM,1,0,,A,13aDp<PP0", "AIVDM,2,1,77,A,13aDp<PP0", "GPGGA,1,1,,A,13aDp<PP0"})
        Receive(Sentence(QString::fromLatin1(bad)));
    EXPECT_EQ(Model()->rowCount(), 0);
    EXPECT_EQ(FPage->TelegramsParts().PendingCount(), 0);
    Receive(good);
    EXPECT_EQ(Model()->rowCount(), 1);
    // Only the accepted sentence reaches the terminal.
    ASSERT_TRUE(WaitUntil([&] { return TerminalText() == good.trimmed() + "\n"; })) << TerminalText().toStdString();
}

TEST_F(FrameTelegramListPage, DistanceIsFromTheGNSSPositionAndTheHeaderCyclesTheUnitOverStoredKilometres)
{
    // RMC gives degrees and minutes: 5430.0000 N and 01015.0000 E are 54.5 N and 10.25 E, one
    // degree of longitude west of the report, so the NM cell reads 34.87.
    FGlobal->AnalyseGNSS()->AnalyseNMEA("$GPRMC,120000.00,A,5430.0000,N,01015.0000,E,0.0,0.0,131226,,,A*00");
    Receive(Sentence("AIVDM,1,1,,A," + PositionPayload(211000001, 0, 54.5, 11.25)));
    ASSERT_EQ(Model()->rowCount(), 1);
    const QString dot = QLocale().decimalPoint();
    EXPECT_EQ(Cell(0, TTelegramListModel::colDistance), "34" + dot + "87");

    // The captions are loaded from the lang folder; the distance caption names the unit in
    // brackets.
    FLanguage->SetLanguagePath(QStringLiteral("lang"));
    FPage->LanguageChanged();
    EXPECT_EQ(Caption(TTelegramListModel::colDistance), "Distance [NM]");
    // Each click on the header steps the unit from NM to m, then km, then back to NM. The same
    // row's cell is redrawn from its one distance each time: 64570.68 m, 64.57 km, 34.87 NM.
    const std::pair<const char*, QString> steps[] = {
        {"Distance [m]", "64570" + dot + "68"}, {"Distance [km]", "64" + dot + "57"}, {"Distance [NM]", "34" + dot + "87"}};
    for (const auto& [caption, value] : steps) {
        ClickDistanceHeader();
        EXPECT_EQ(Caption(TTelegramListModel::colDistance), caption);
        EXPECT_EQ(Cell(0, TTelegramListModel::colDistance), value);
    }
    // Other columns change nothing.
    QHeaderView* header = FPage->list()->header();
    // x = 10 lies in the first column, Time, and a click there must leave the unit at NM.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(10, header->height() / 2));
    EXPECT_EQ(FPage->DistUnit(), DU_NM);
}

TEST_F(FrameTelegramListPage, DistancesShowADashUntilTheReceiverHadAFixSinceStart)
{
    FPage->SetDistUnit(DU_M);
    const QString dot = QLocale().decimalPoint();
    // In the order received: what the receiver says before the station's own AtoN is reported, and
    // the distance its row shows.
    const struct {
        const char* gnss;
        QString distance;
    } cases[] = {
        {nullptr, "-"},
        {"$GPRMC,120000.00,V,,,,,,,131226,,,N*00", "-"},
        {"$GPRMC,120000.00,A,5430.0000,N,,,0.0,0.0,131226,,,A*00", "-"},
        {"$GPRMC,120001.00,A,5430.0000,N,01015.0000,E,0.0,0.0,131226,,,A*00", "64570" + dot + "68"},
        {"$GPRMC,120002.00,V,,,,,,,131226,,,N*00", "64570" + dot + "68"}, // the fix lost: its last position
    };
    // Each case may feed one RMC sentence before an own report at 54.5 N 11.25 E. A V status or a
    // fix without longitude leaves the dash, the first complete fix gives 64570.68 m, and a later
    // V keeps that last position. Rows are appended, so index rows is the new row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gnss ? c.gnss : "no sentence");
        if (c.gnss)
            FGlobal->AnalyseGNSS()->AnalyseNMEA(QString::fromLatin1(c.gnss));
        const int rows = Model()->rowCount();
        Receive(Sentence("AIVDO,1,1,,A," + PositionPayload(211000001, 0, 54.5, 11.25)));
        ASSERT_EQ(Model()->rowCount(), rows + 1);
        EXPECT_EQ(Cell(rows, TTelegramListModel::colDistance), c.distance);
    }
    EXPECT_EQ(Cell(0, TTelegramListModel::colDistance), "-") << "a row keeps the distance it came with";
}

// The group title, the captions, the help tooltip and the terminal's texts all follow the
// language. The clear hint is compared with the language value itself rather than a literal.
TEST_F(FrameTelegramListPage, CaptionsFollowTheLanguage)
{
    FLanguage->SetLanguagePath(QStringLiteral("lang"));
    FPage->LanguageChanged();
    EXPECT_EQ(FPage->grpTelList()->title(), "Telegram List");
    const char* captions[] = {"Time", "Dir", "Channel", "Msg ID", "Station ID", "RI", "Distance [NM]", "NMEA"};
    // kColumnCount must match the eight captions listed, column by column.
    for (int column = 0; column < TTelegramListModel::kColumnCount; ++column)
        EXPECT_EQ(Caption(column), captions[column]) << column;
    EXPECT_EQ(FPage->imgHelpTelList()->toolTip(), "Get help");
    EXPECT_EQ(FPage->Terminal()->Caption(), "Terminal");
    EXPECT_EQ(FPage->Terminal()->HintClear(), FLanguage->GetValue("Terminal", "HintDblClickFrame"));
    EXPECT_TRUE(FPage->Terminal()->InfoVisible());
}

// Save writes the unit as lower-case "km" under TelegramList. Load overrides a unit set since
// then. A file with an unknown unit, or with no entry at all, loads NM, even over a unit just set.
TEST_F(FrameTelegramListPage, TheUnitPersistsInTheSettingsAndAnUnknownOneLoadsAsNM)
{
    FPage->SetDistUnit(DU_KM);
    ASSERT_TRUE(FSettings->Save(QStringLiteral("Settings.ini")));
    TIniFile ini;
    ASSERT_TRUE(ini.Load(QStringLiteral("Settings.ini")));
    EXPECT_EQ(ini.ReadString("TelegramList", "DistanceUnit"), "km");

    FPage->SetDistUnit(DU_NM);
    ASSERT_TRUE(FSettings->Load(QStringLiteral("Settings.ini")));
    EXPECT_EQ(FPage->DistUnit(), DU_KM);

    ASSERT_TRUE(FFolder.Write("Other.ini", "[TelegramList]\nDistanceUnit=furlong\n"));
    ASSERT_TRUE(FSettings->Load(QStringLiteral("Other.ini")));
    EXPECT_EQ(FPage->DistUnit(), DU_NM);
    FPage->SetDistUnit(DU_M);
    ASSERT_TRUE(FFolder.Write("Empty.ini", ""));
    ASSERT_TRUE(FSettings->Load(QStringLiteral("Empty.ini")));
    EXPECT_EQ(FPage->DistUnit(), DU_NM);
}

TEST_F(FrameTelegramListPage, AClickOnTheGroupBoxOutsideTheListClearsIt)
{
    Receive(Sentence("AIVDM,1,1,,A," + PositionPayload(5, 0, 1, 1)));
    // (5, 5) lies inside the list's viewport, so that click must not clear. The click two pixels
    // inside the group box's lower-left corner lies outside the list and clears every row.
    QTest::mouseClick(FPage->list()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Model()->rowCount(), 1);
    QTest::mouseClick(FPage->grpTelList(), Qt::LeftButton, {}, QPoint(2, FPage->grpTelList()->height() - 2));
    EXPECT_EQ(Model()->rowCount(), 0);
}

TEST_F(FrameTelegramListPage, TheListFollowsTheNewestRowUntilTheUserScrollsAway)
{
    const QString sentence = Sentence("AIVDM,1,1,,A," + PositionPayload(5, 0, 1, 1));
    QScrollBar* bar = FPage->list()->verticalScrollBar();
    // Two hundred rows are more than the view shows, so the bar gets a maximum for the page to
    // follow.
    for (int i = 0; i < 200; ++i)
        Receive(sentence);
    // The list catches up within its repaint interval.
    ASSERT_TRUE(WaitUntil([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }));
    EXPECT_TRUE(FPage->IsAtBottom());

    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    // A slider action counts as the user's own move, so following stops at once.
    EXPECT_FALSE(FPage->IsAtBottom());
    const int maximum = bar->maximum();
    for (int i = 0; i < 10; ++i)
        Receive(sentence);
    // The interval's end enables the list's updates and shows the newest row if it follows: once the
    // updates are back on, it has had its chance to scroll.
    ASSERT_TRUE(WaitUntil([&] { return bar->maximum() > maximum && FPage->list()->updatesEnabled(); }));
    EXPECT_EQ(bar->value(), 0);

    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_TRUE(FPage->IsAtBottom());
    const int before = bar->maximum();
    Receive(sentence);
    ASSERT_TRUE(WaitUntil([&] { return FPage->list()->updatesEnabled(); }));
    EXPECT_GT(bar->maximum(), before);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(FrameTelegramListPage, TrimmingTheListLeavesAUserReadingOlderRowsWhereTheyAre)
{
    QTreeView* list = FPage->list();
    QScrollBar* bar = list->verticalScrollBar();
    auto topStation = [&] {
        const QModelIndex top = list->indexAt(QPoint(0, 0));
        return top.isValid() ? Model()->Row(top.row()).StationID : 0u;
    };
    // The model is filled to one row short of kMaxRows directly; the received row then brings it
    // to the bound and lets the page scroll to the end.
    for (int i = 1; i < TTelegramListModel::kMaxRows; ++i) {
        TTelegramRow row;
        row.StationID = ++FStation; // every row its own station
        Model()->AddRow(row);
    }
    ReceiveStations(1);
    ASSERT_EQ(Model()->rowCount(), TTelegramListModel::kMaxRows);
    ASSERT_EQ(bar->value(), bar->maximum());

    // Some pages above the newest rows, among rows that the trim keeps.
    for (int i = 0; i < 10; ++i)
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    ASSERT_FALSE(FPage->IsAtBottom());
    const uint32_t reading = topStation();
    // Stations are numbered from 1 in row order, so the next row's trim removes stations 1 to
    // removed. The row being read must lie above that range to survive it.
    const int removed = TTelegramListModel::kMaxRows + 1 - TTelegramListModel::kKeepRows;
    ASSERT_GT(reading, uint32_t(removed));
    const int full = bar->maximum();
    // This row triggers the trim; the station read must stay at the top although every row above
    // it went.
    ReceiveStations(1);
    ASSERT_EQ(Model()->rowCount(), TTelegramListModel::kKeepRows);
    ASSERT_TRUE(WaitUntil([&] { return bar->maximum() < full; }));
    EXPECT_FALSE(FPage->IsAtBottom());
    EXPECT_EQ(topStation(), reading);
    const int trimmed = bar->maximum();
    // Ten rows after the trim raise the maximum, but the reader must stay on the same row.
    ReceiveStations(10);
    ASSERT_TRUE(WaitUntil([&] { return bar->maximum() > trimmed; }));
    EXPECT_EQ(topStation(), reading);
    EXPECT_LT(bar->value(), bar->maximum());
    EXPECT_FALSE(FPage->IsAtBottom());

    // Rows the trim removes leave the oldest that remain in view.
    ReceiveStations(TTelegramListModel::kMaxRows - Model()->rowCount());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    for (int i = 0; i < 3; ++i)
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_FALSE(FPage->IsAtBottom());
    ASSERT_GT(topStation(), Model()->Row(0).StationID);
    ASSERT_LT(topStation(), Model()->Row(removed).StationID);
    ReceiveStations(1);
    ASSERT_EQ(Model()->rowCount(), TTelegramListModel::kKeepRows);
    // When the rows being read are removed, the view shows the oldest row left, at value 0, and
    // still does not follow.
    EXPECT_EQ(topStation(), Model()->Row(0).StationID);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(FPage->IsAtBottom());

    // Scrolling back to the end, by the scroll bar or the wheel, follows the new rows again.
    const struct {
        const char* name;
        std::function<void()> scrollToEnd;
    } ways[] = {
        {"the scroll bar", [&] { bar->triggerAction(QAbstractSlider::SliderToMaximum); }},
        {"the wheel",
         [&] {
             // Up to ten notches towards the newest rows, stopping once the end is reached.
             for (int i = 0; i < 10 && bar->value() < bar->maximum(); ++i)
                 TurnWheel(-1);
         }},
    };
    // Each way starts a page above the end, with a row received that must not scroll the view;
    // scrolling back to the end must then make the next row follow.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        ReceiveStations(1);
        ASSERT_FALSE(FPage->IsAtBottom());
        ASSERT_LT(bar->value(), bar->maximum());
        way.scrollToEnd();
        EXPECT_TRUE(FPage->IsAtBottom());
        const int before = bar->maximum();
        ReceiveStations(1);
        EXPECT_GT(bar->maximum(), before);
        EXPECT_EQ(bar->value(), bar->maximum());
    }
}

TEST_F(FrameTelegramListPage, EveryWayBackToTheEndFollowsTheNewRowsAgain)
{
    QTreeView* list = FPage->list();
    QScrollBar* bar = list->verticalScrollBar();
    // The page is made active so that key clicks, sent to the focus widget, reach the list.
    ASSERT_TRUE(ShowActive(FPage.get()));
    ReceiveStations(100);
    // A view that shows part of a row below its whole ones, so that the newest row can be shown in part.
    const int rowHeight = RowHeight();
    ASSERT_GT(rowHeight, 3);
    // Worked: with a row height of 20 and a viewport of 463 pixels, 463 % 20 = 3, so the page
    // grows by 20 + 10 - 3 = 27 to 490. Then 490 % 20 = 10, half a row below the whole ones.
    FPage->resize(FPage->width(), FPage->height() + rowHeight + rowHeight / 2 - list->viewport()->height() % rowHeight);
    ASSERT_TRUE(WaitUntil([&] { return list->viewport()->height() % rowHeight == rowHeight / 2; }));
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    auto pressUntilTheEnd = [&](Qt::Key key) {
        // The row count bounds the presses, so a key that never reaches the end cannot loop
        // forever.
        for (int i = 0; i < Model()->rowCount() && bar->value() < bar->maximum(); ++i)
            press(key);
    };
    auto clickTheNewestRowShownInPart = [&] {
        // Stepping to one short of the end leaves the newest row partly out of view. The click
        // must land on its shown part, and the asserts prove that part is neither empty nor the
        // whole row.
        while (bar->value() < bar->maximum() - 1)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        const QRect shown = NewestRow().intersected(list->viewport()->rect());
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_NE(shown, NewestRow());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, shown.center());
    };

    const struct {
        const char* name;
        bool clickARowFirst; // keys go to the row the user clicked
        std::function<void()> scrollToEnd;
    } ways[] = {
        {"Ctrl+End", true, [&] { press(Qt::Key_End, Qt::ControlModifier); }},
        {"End", true, [&] { press(Qt::Key_End); }},
        {"PageDown until the end", true, [&] { pressUntilTheEnd(Qt::Key_PageDown); }},
        {"Down until the end", true, [&] { pressUntilTheEnd(Qt::Key_Down); }},
        {"the scroll bar", false, [&] { bar->triggerAction(QAbstractSlider::SliderToMaximum); }},
        {"the wheel", false, [&] {
             for (int i = 0; i < Model()->rowCount() && bar->value() < bar->maximum(); ++i)
                 TurnWheel(-1);
         }},
        {"a click on the newest row shown in part", false, [&] {
             clickTheNewestRowShownInPart();
             // Rows come once the view has brought the clicked row fully into view, whenever it does.
             ASSERT_TRUE(WaitUntil([&] { return bar->value() == bar->maximum(); }));
         }},
        {"a click on the newest row shown in part, rows coming at once", false,
         [&] { clickTheNewestRowShownInPart(); }},
        {"a drag selection held at the view's lower edge", false, [&] {
             const QWidget* viewport = list->viewport();
             const int x = viewport->width() / 2;
             // The edge point is 2 pixels above the bottom of the last whole row. The point past
             // the edge is one row below the viewport, where the held drag keeps scrolling until
             // the end.
             DragSelection(QPoint(x, viewport->height() - viewport->height() % rowHeight - 2),
                           QPoint(x, viewport->height() + rowHeight),
                           [&] { return bar->value() == bar->maximum(); });
         }},
        {"the window enlarged until the newest row shows", false, [&] {
             const int viewport = list->viewport()->height();
             // Treats one bar step as one row: growing by the rows between value and maximum,
             // times the row height, brings the newest row into view while other rows stay hidden,
             // as the assert on the maximum checks.
             FPage->resize(FPage->width(), FPage->height() + (bar->maximum() - bar->value()) * rowHeight);
             ASSERT_TRUE(WaitUntil([&] { return list->viewport()->height() > viewport; }));
             ASSERT_GT(bar->maximum(), 0);
         }},
        // Last: it leaves the window as large as the list.
        {"the window enlarged until every row shows", false, [&] {
             // Growing by one row more than the maximum lets every row fit, so the maximum drops
             // to 0.
             FPage->resize(FPage->width(), FPage->height() + (bar->maximum() + 1) * rowHeight);
             ASSERT_TRUE(WaitUntil([&] { return bar->maximum() == 0; }));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Five notches towards the older rows leave the end before each way; clickARowFirst then
        // gives the list focus with a click in its middle.
        TurnWheel(5);
        ASSERT_FALSE(FPage->IsAtBottom());
        if (way.clickARowFirst) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->viewport()->rect().center());
            ASSERT_EQ(QApplication::focusWidget(), list);
        }
        way.scrollToEnd();
        EXPECT_EQ(bar->value(), bar->maximum());
        // Twenty new rows must end wholly inside the viewport, and the key ways must leave the
        // focus on the list.
        ReceiveStations(20);
        EXPECT_TRUE(list->viewport()->rect().contains(NewestRow()))
            << NewestRow().top() << " " << list->viewport()->height();
        EXPECT_TRUE(FPage->IsAtBottom());
        if (way.clickARowFirst) {
            EXPECT_EQ(QApplication::focusWidget(), list);
        }
    }
}

TEST_F(FrameTelegramListPage, EveryWayAwayFromTheEndStopsTheFollowing)
{
    QTreeView* list = FPage->list();
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(ShowActive(FPage.get()));
    ReceiveStations(100);
    const int rowHeight = RowHeight();

    const struct {
        const char* name;
        std::function<void()> scrollAway;
    } ways[] = {
        {"the wheel", [&] { TurnWheel(1); }},
        {"the scroll bar", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepSub); }},
        {"PageUp", [&] {
             QWidget* viewport = list->viewport();
             QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, viewport->rect().center());
             ASSERT_EQ(QApplication::focusWidget(), list);
             QTest::keyClick(list, Qt::Key_PageUp);
         }},
        {"a drag selection held at the view's upper edge", [&] {
             const int end = bar->value();
             const int x = list->viewport()->width() / 2;
             // The drag at the upper edge scrolls towards older rows and is done once the value
             // drops below where it began.
             DragSelection(QPoint(x, 2), QPoint(x, -rowHeight), [&] { return bar->value() < end; });
         }},
    };
    // Each way starts at the end, following, and leaves it; twenty new rows must then leave the
    // value alone and the newest row wholly out of view.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        ASSERT_TRUE(FPage->IsAtBottom());
        way.scrollAway();
        EXPECT_FALSE(FPage->IsAtBottom());
        const int value = bar->value();
        ReceiveStations(20);
        EXPECT_EQ(bar->value(), value);
        EXPECT_FALSE(list->viewport()->rect().intersects(NewestRow()));
    }
}

TEST_F(FrameTelegramListPage, ADragSelectionScrollsTheViewOnlyWhileTheButtonIsHeld)
{
    QTreeView* list = FPage->list();
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(ShowActive(FPage.get()));
    ReceiveStations(100);
    // Starting from the top, a drag held at the lower edge scrolls down. After the release, the
    // value must not move for kHeldScrollSettleMs, and following must not start.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    const QWidget* viewport = list->viewport();
    const int x = viewport->width() / 2;
    const QPoint edge(x, viewport->height() - viewport->height() % RowHeight() - 2);
    DragSelection(edge, QPoint(x, viewport->height() + RowHeight()), [&] { return bar->value() > 0; });
    const int released = bar->value();
    ASSERT_LT(released, bar->maximum());
    // Many times the view's scrolling pace, with the pointer still past the edge.
    QTimer later;
    later.setSingleShot(true);
    later.start(kHeldScrollSettleMs);
    // The single-shot timer measures the wait; WaitUntil returns once it has fired.
    ASSERT_TRUE(WaitUntil([&] { return !later.isActive(); }));
    EXPECT_EQ(bar->value(), released);
    EXPECT_FALSE(FPage->IsAtBottom());
}

TEST_F(FrameTelegramListPage, ResizingKeepsAFollowingListFollowingAndAReaderOnTheRowsRead)
{
    QTreeView* list = FPage->list();
    QScrollBar* bar = list->verticalScrollBar();
    ReceiveStations(100);
    const int rowHeight = RowHeight();
    auto resizeBy = [&](int rows) {
        const int viewport = list->viewport()->height();
        FPage->resize(FPage->width(), FPage->height() + rows * rowHeight);
        // Waits for the viewport's height to change, so later checks see the new layout.
        ASSERT_TRUE(WaitUntil([&] { return list->viewport()->height() != viewport; }));
    };

    // Shrinking by five rows while following keeps the value at the maximum and new rows in view.
    // Growing by five while reading keeps the same row at the top, and new rows leave the value
    // unmoved.
    resizeBy(-5);
    EXPECT_TRUE(FPage->IsAtBottom());
    EXPECT_EQ(bar->value(), bar->maximum());
    ReceiveStations(20);
    EXPECT_TRUE(list->viewport()->rect().contains(NewestRow()));

    TurnWheel(5);
    ASSERT_FALSE(FPage->IsAtBottom());
    ASSERT_GT(bar->maximum() - bar->value(), 5);
    const QModelIndex top = list->indexAt(QPoint(0, 0));
    resizeBy(5);
    EXPECT_FALSE(FPage->IsAtBottom());
    EXPECT_EQ(list->indexAt(QPoint(0, 0)), top);
    const int value = bar->value();
    ReceiveStations(20);
    EXPECT_EQ(bar->value(), value);
    EXPECT_FALSE(FPage->IsAtBottom());
}

TEST_F(FrameTelegramListPage, TrimmingTheRowTheUserWentToKeepsAFollowingListFollowing)
{
    QTreeView* list = FPage->list();
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(ShowActive(FPage.get()));
    for (int i = 1; i < TTelegramListModel::kMaxRows; ++i) {
        TTelegramRow row;
        row.StationID = ++FStation;
        Model()->AddRow(row);
    }
    ReceiveStations(1);
    list->setFocus(Qt::TabFocusReason);
    // Row 0 becomes current, and the next trim removes it. Losing that current row while the view
    // is at the end must neither stop following nor take the focus from the list.
    QTest::keyClick(list, Qt::Key_Home); // the oldest row, which the trim removes, becomes the current one
    ASSERT_EQ(list->currentIndex().row(), 0);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_TRUE(FPage->IsAtBottom());

    ReceiveStations(1);
    ASSERT_EQ(Model()->rowCount(), TTelegramListModel::kKeepRows);
    EXPECT_TRUE(FPage->IsAtBottom());
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(QApplication::focusWidget(), list);
}

TEST_F(FrameTelegramListPage, AListClearedWhileTheUserReadsOlderRowsFollowsTheNewOnes)
{
    QTreeView* list = FPage->list();
    QScrollBar* bar = list->verticalScrollBar();
    // Clearing while scrolled to the top must put the list back to following, so the twenty new
    // rows end with the bar at its maximum.
    FPage->resize(900, 400); // twenty rows fill more than the view
    ReceiveStations(100);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    ASSERT_FALSE(FPage->IsAtBottom());
    QTest::mouseClick(FPage->grpTelList(), Qt::LeftButton, {}, QPoint(2, FPage->grpTelList()->height() - 2));
    ASSERT_EQ(Model()->rowCount(), 0);

    ReceiveStations(20);
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    const QRect last = list->visualRect(Model()->index(Model()->rowCount() - 1, 0));
    EXPECT_TRUE(list->viewport()->rect().contains(last)) << last.top() << " " << list->viewport()->height();
    EXPECT_TRUE(FPage->IsAtBottom());
}

TEST_F(FrameTelegramListPage, PublicTrafficKeepsTheListAtItsBound)
{
    // Replays a recorded file of public traffic through the page, sentence by sentence. The row
    // count must reach kMaxRows exactly and never pass it, end between kKeepRows and kMaxRows, and
    // leave at most one pending entry per identifier.
    QFile file(QStringLiteral(BRELWICK_TESTDATA_DIR "/ais/gpsd-aishub-3min.nmea"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int sentences = 0;
    int peak = 0;
    while (!file.atEnd()) {
        Receive(QString::fromLatin1(file.readLine()));
        ++sentences;
        peak = std::max(peak, Model()->rowCount());
    }
    EXPECT_GT(sentences, 85000);
    EXPECT_EQ(peak, TTelegramListModel::kMaxRows);
    EXPECT_GE(Model()->rowCount(), TTelegramListModel::kKeepRows);
    EXPECT_LE(Model()->rowCount(), TTelegramListModel::kMaxRows);
    EXPECT_LE(FPage->TelegramsParts().PendingCount(), TTelegramJoiner::kMaxPartID + 1);
}

// ---------------------------------------------------------------------------------------------
// In the main window

TEST(FrameTelegramListWindow, TheTabHoldsThePageWhichTakesHubTrafficAndKeepsItsUnitInTheSettings)
{
    // A work folder of its own, written before the window exists, so the window starts with the
    // unit km. The window lives in the inner scope, and the file is read only after that scope has
    // ended.
    TWorkFolder folder;
    ASSERT_TRUE(folder.Write("Settings.ini", "[TelegramList]\nDistanceUnit=km\n"));
    {
        TFormMain window;
        auto* tab = window.findChild<QWidget*>("tabTelegramMonitor");
        ASSERT_NE(tab, nullptr);
        auto* page = tab->findChild<TFrameTelegramList*>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->DistUnit(), DU_KM);
        EXPECT_EQ(page->Model()->Caption(TTelegramListModel::colDistance), "Distance [km]");

        // Received bytes: noise, a telegram in two parts, a failed checksum, a position report.
        auto checked = [](const QString& body) { return "!" + TNMEA::EncodeCRLF(body); };
        // Noise comes before the first "!", then two parts and a position report whose checksums
        // EncodeCRLF computes, and between them a single sentence with checksum 00. Only the
        // joined message 5 and the report make rows, two in all and in that order.
        const QString bytes = "noise" + checked("AIVDM,2,1,9,B,55R3Vn82=ILTQ3KKS>1<D60Dq@E918U<F222221J1`?164vc03S1CCAD,0") +
                              checked("AIVDM,2,2,9,B,`88888888888880,2") +
                              "!AIVDM,1,1,,A,13aDp<PP000IwSlN?Wm@0?wN2<1T,0*00\r\n" +
                              checked("AIVDM,1,1,,A," + PositionPayload(244000001, 0, 1, 1) + ",0");
        TCommunication* hub = TCommunication::GetInstance();
        hub->DataReceived(bytes.toLatin1());
        // Rows reach the page after the hub passes the bytes on, so the test waits for the count.
        ASSERT_TRUE(WaitUntil([&] { return page->Model()->rowCount() == 2; })) << page->Model()->rowCount();
        EXPECT_EQ(page->Model()->Text(0, TTelegramListModel::colMsgID), "5");
        EXPECT_EQ(page->Model()->Text(1, TTelegramListModel::colStationID), "244000001");
        TCommunication::ReleaseInstance();

        // The unit is set last, while the window still exists; the saved file must then hold "m".
        page->SetDistUnit(DU_M);
    }
    TIniFile ini;
    ASSERT_TRUE(ini.Load(folder.Path("Settings.ini")));
    EXPECT_EQ(ini.ReadString("TelegramList", "DistanceUnit"), "m");
}

} // namespace
