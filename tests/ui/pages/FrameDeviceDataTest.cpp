// The device settings page: controls to model, showing a device, position, errors and texts.
// The message table is in FrameDeviceData/.
#include "tests/ui/pages/FrameDeviceData/DevicePageFixture.h"

#include "core/GlobalObjects.h"
#include "ui/controls/ManualUpDownCounter.h"
#include "ui/controls/UpDownCounter.h"
#include "ui/editors/FrameDimension.h"
#include "ui/editors/NameOfAtoN.h"
#include "tests/support/CounterTest.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using FrameDeviceDataTest = TDevicePageFixture;

constexpr int kHeldReadDelayMs = 60000; // a read that does not come while a test acts

void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST_F(FrameDeviceDataTest, EveryControlWritesItsFieldsAndNothingElse)
{
    using TFields = QMap<QString, QString>;
    struct Case {
        const char* what;
        int device;
        std::function<void(TFrameDeviceData&)> act;
        TFields changed;
    };
    const QString msg21Twice = Device(0)->GetMessageSettings();
    const Case cases[] = {
        {"maritime to inland", 0, [](TFrameDeviceData& p) { p.rbtnModeInland->click(); },
         {{"FunctionType", "1"}, {"AtoNStatus", "37"}, {"TypeOfAtoN", "0"}}},
        {"MMSI", 0, [](TFrameDeviceData& p) { TypeInto(p.fldAtoNMMSI, "123456789"); },
         {{"MMSI", "123456789"}, {"AddressedMMSI", "123456789"}}},
        {"name", 1, [](TFrameDeviceData& p) { TypeInto(p.fldAtoNName->fldName(), "NEW MARK"); }, {{"Name", "NEW MARK"}}},
        {"type of AtoN", 0, [](TFrameDeviceData& p) { Choose(p.boxAtoNType, 9); }, {{"TypeOfAtoN", "9"}}},
        {"sync lost", 0, [](TFrameDeviceData& p) { Choose(p.boxSyncLost, 0); }, {{"SyncLostBehaviour", "0"}}},
        {"first device virtual", 0, [](TFrameDeviceData& p) { Choose(p.boxVirtualFlag, 1); },
         {{"VirtualFlag", "1"}, {"RealAtoN", "1"}, {"Messages", QString()}}},
        {"other device synthetic", 1, [](TFrameDeviceData& p) { Choose(p.boxVirtualFlag, 1); }, {{"VirtualFlag", "2"}}},
        {"channel A", 0, [](TFrameDeviceData& p) { Choose(p.boxChannelA, 0); }, {{"RXChannel1", "1001"}, {"TXChannel1", "1001"}}},
        {"channel B", 0, [](TFrameDeviceData& p) { Choose(p.boxChannelB, 1); }, {{"RXChannel2", "1002"}, {"TXChannel2", "1002"}}},
        {"acknowledge", 0, [](TFrameDeviceData& p) { p.boxAtoNAck->click(); }, {{"AcknowledgeMsg7", "1"}}},
        {"dimension A", 0, [](TFrameDeviceData& p) { p.FrameDimension->udDimA()->SetValue(20); }, {{"DimensionA", "20"}}},
        {"dimension D", 0, [](TFrameDeviceData& p) { p.FrameDimension->udDimD()->SetValue(3); }, {{"DimensionD", "3"}}},
        {"radius", 1, [](TFrameDeviceData& p) { p.FrameDimension->udRadius()->SetValue(9); }, {{"DimensionA", "9"}}},
        {"EPFS surveyed", 0, [](TFrameDeviceData& p) { Choose(p.boxAtoNEPFS, 1); }, {{"TypeOfEPFS", "7"}}},
        {"off position behaviour", 0, [](TFrameDeviceData& p) { Choose(p.boxOffPosBehaviour, 0); },
         {{"OffPositionBehaviour", "0"}}},
        {"off position threshold", 0, [](TFrameDeviceData& p) { p.udOffPosThresh->SetValue(75); },
         {{"OffPositionThreshold", "75"}}},
        {"latitude", 0, [](TFrameDeviceData& p) { p.fldAtoNLatitude->fldCoord()->setText("53°31.0000N"); },
         {{"Latitude", "53.5166667"}}},
        {"longitude", 0, [](TFrameDeviceData& p) { p.fldAtoNLongitude->fldCoord()->setText("00816.5000,W"); },
         {{"Longitude", "-8.2750000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Show(c.device);
        TFields expected = Fields(*Device(c.device));
        c.act(*page);
        Settle();
        for (auto it = c.changed.begin(); it != c.changed.end(); ++it)
            expected[it.key()] = it.key() == "Messages" ? Device(c.device)->GetMessageSettings() : it.value();
        EXPECT_EQ(Fields(*Device(c.device)), expected);
    }
    EXPECT_NE(msg21Twice, QString());
}

TEST_F(FrameDeviceDataTest, FillingTheControlsWritesNothingBack)
{
    TDeviceData* d = Device(0);
    d->TypeOfEPFS = 1; // the station's GPS shows as "Surveyed" and stays 1
    d->AtoNStatus = 0;
    d->OffPositionThreshold = 80;
    const QMap<QString, QString> before = Fields(*d);
    Show(0);
    EXPECT_EQ(Fields(*d), before);
    EXPECT_EQ(page->boxAtoNEPFS->currentIndex(), 1);
    EXPECT_EQ(page->fldAtoNMMSI->displayText(), "002111111");
}

TEST_F(FrameDeviceDataTest, ShowingADeviceAfterAnotherWritesNothingBackEither)
{
    // Values the page cannot show as stored: they stay as long as the user changes nothing.
    TDeviceData* d = Device(0);
    d->AddressedMMSI = 211000009;
    d->TypeOfAtoN = 40;
    d->AtoNStatus = 26;
    const QMap<QString, QString> before = Fields(*d);
    Show(1);
    Show(0); // the coordinate texts change and are read back one read delay later
    Settle();
    EXPECT_EQ(Fields(*d), before);
    EXPECT_EQ(page->fldAtoNLatitude->Coord(), d->Latitude);
    // The next genuine edit of the position is taken.
    page->fldAtoNLatitude->fldCoord()->setText(QStringLiteral("10.5"));
    Settle();
    EXPECT_DOUBLE_EQ(d->Latitude, 10.5);
}

TEST_F(FrameDeviceDataTest, AnEditRewritesTheStationOnlyWhereTheUserChangedSomething)
{
    TDeviceData* d = Device(0);
    d->TypeOfEPFS = 1;
    Show(0);
    TypeInto(page->fldAtoNName->fldName(), "EDITED");
    EXPECT_EQ(d->Name, "EDITED");
    EXPECT_EQ(d->TypeOfEPFS, 1) << "the choice shown stands for the stored type";
    Choose(page->boxAtoNEPFS, 0);
    EXPECT_EQ(d->TypeOfEPFS, 0);
    Choose(page->boxAtoNEPFS, 1);
    EXPECT_EQ(d->TypeOfEPFS, 7);
    EXPECT_EQ(handler->AtoNStation(), 2111111u) << "the first device's edit names the station";
}

// An MMSI has nine digits, and so has the field: a longer one (Add after 999999999, a file, a
// station) shows cut and in red. An edit of another field must not store the cut number in its
// place; the stored one stays, an error, until the user types an MMSI.
TEST_F(FrameDeviceDataTest, AnMMSIBeyondNineDigitsStaysAnErrorUntilTheUserTypesOne)
{
    for (const uint64_t stored : {uint64_t(1000000000), uint64_t(0x1'0000'0005ull)}) {
        SCOPED_TRACE(stored);
        Device(1)->MMSI = Device(1)->AddressedMMSI = stored;
        handler->CheckErrors();
        Show(1);
        EXPECT_EQ(page->fldAtoNMMSI->palette().color(QPalette::Base), QColor(Qt::red));
        TypeInto(page->fldAtoNName->fldName(), "EDITED");
        page->udOffPosThresh->SetValue(40);
        Settle();
        EXPECT_EQ(Device(1)->Name, "EDITED");
        EXPECT_EQ(Device(1)->MMSI, stored);
        EXPECT_EQ(Device(1)->AddressedMMSI, stored);
        ASSERT_EQ(errors->Errors().size(), 1);
        EXPECT_EQ(errors->Errors()[0].ErrorMessage, "Invalid MMSI: " + QString::number(stored));
        EXPECT_EQ(page->fldAtoNMMSI->palette().color(QPalette::Base), QColor(Qt::red));

        TypeInto(page->fldAtoNMMSI, "992111113");
        EXPECT_EQ(Device(1)->MMSI, 992111113u);
        EXPECT_EQ(Device(1)->AddressedMMSI, 992111113u);
        EXPECT_TRUE(errors->Errors().isEmpty());
        EXPECT_NE(page->fldAtoNMMSI->palette().color(QPalette::Base), QColor(Qt::red));
    }
}

// The type of AtoN and the AtoN status (with the page ID in it) change only with the mode, the
// type or the page; the position only with an edit of the position. A display's read-back leaves
// the edits with the position as shown, rounded to the text: that is not the user's.
TEST_F(FrameDeviceDataTest, AnEditOfAnotherFieldLeavesTypeStatusAndPositionAsStored)
{
    using TFields = QMap<QString, QString>;
    struct Case {
        const char* what;
        std::function<void(TFrameDeviceData&)> act;
        TFields changed;
        bool positionKept;
    };
    const Case cases[] = {
        {"name", [](TFrameDeviceData& p) { TypeInto(p.fldAtoNName->fldName(), "NEW MARK"); }, {{"Name", "NEW MARK"}}, true},
        {"MMSI", [](TFrameDeviceData& p) { TypeInto(p.fldAtoNMMSI, "992111119"); },
         {{"MMSI", "992111119"}, {"AddressedMMSI", "992111119"}}, true},
        {"channel A", [](TFrameDeviceData& p) { Choose(p.boxChannelA, 0); }, {{"RXChannel1", "1001"}, {"TXChannel1", "1001"}},
         true},
        {"acknowledge", [](TFrameDeviceData& p) { p.boxAtoNAck->click(); }, {{"AcknowledgeMsg7", "1"}}, true},
        {"dimension", [](TFrameDeviceData& p) { p.FrameDimension->udDimA()->SetValue(20); }, {{"DimensionA", "20"}}, true},
        {"sync lost", [](TFrameDeviceData& p) { Choose(p.boxSyncLost, 0); }, {{"SyncLostBehaviour", "0"}}, true},
        // What the type box writes when the user does change it: the page counter and the type.
        {"type of AtoN", [](TFrameDeviceData& p) { Choose(p.boxAtoNType, 5); }, {{"AtoNStatus", "37"}, {"TypeOfAtoN", "0"}},
         true},
        {"latitude", [](TFrameDeviceData& p) { TypeInto(p.fldAtoNLatitude->fldCoord(), "10.5"); },
         {{"Latitude", "10.5000000"}}, false},
    };
    // The simulated station's example inland AtoN: a type of AtoN that inland mode does not use.
    constexpr double kLat = 53.123456789;
    constexpr double kLon = -8.987654321;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        TDeviceData* d = Device(1);
        d->FunctionType = FT_RIS25;
        d->TypeOfAtoN = 19;
        d->AtoNStatus = 0x1A;
        d->SyncLostBehaviour = true;
        d->Latitude = kLat;
        d->Longitude = kLon;
        Show(0);
        Show(1); // the edits read back the position as shown
        ASSERT_NE(page->fldAtoNLatitude->Coord(), kLat) << "the text shows the position rounded";
        TFields expected = Fields(*d);
        c.act(*page);
        Settle();
        for (auto it = c.changed.begin(); it != c.changed.end(); ++it)
            expected[it.key()] = it.value();
        EXPECT_EQ(Fields(*d), expected);
        if (c.positionKept) {
            EXPECT_EQ(d->Latitude, kLat);
        }
        EXPECT_EQ(d->Longitude, kLon);
    }
}

TEST_F(FrameDeviceDataTest, AMaritimeStationKeepsItsStatusThroughAnEditOfAnotherField)
{
    TDeviceData* d = Device(0);
    d->AtoNStatus = 0x1A;
    Show(0);
    TypeInto(page->fldAtoNName->fldName(), "EDITED");
    EXPECT_EQ(d->AtoNStatus, 0x1A);
    EXPECT_EQ(d->TypeOfAtoN, 5);
    Choose(page->boxAtoNType, 9);
    EXPECT_EQ(d->TypeOfAtoN, 9);
    EXPECT_EQ(d->AtoNStatus, 0) << "the type written in maritime mode";
}

// A position typed, or placed on the map, that the edit has not read yet when the page shows
// another device or shows its device again is stored into the device it was entered for.
TEST_F(FrameDeviceDataTest, APositionEnteredJustBeforeADisplayIsStoredFirst)
{
    struct Case {
        const char* what;
        std::function<void(TFrameDeviceData&)> act;
        bool refresh; // else the other device is shown
        TLatLon stored;
    };
    const Case cases[] = {
        {"latitude, another device", [](TFrameDeviceData& p) { TypeInto(p.fldAtoNLatitude->fldCoord(), "10.5"); }, false,
         {10.5, -8.25}},
        {"longitude, another device", [](TFrameDeviceData& p) { TypeInto(p.fldAtoNLongitude->fldCoord(), "-9.5"); },
         false, {53.5, -9.5}},
        {"latitude, refresh", [](TFrameDeviceData& p) { TypeInto(p.fldAtoNLatitude->fldCoord(), "10.5"); }, true,
         {10.5, -8.25}},
        {"marker drag, another device",
         [](TFrameDeviceData& p) {
             TMarker* marker = p.FMap->Markers().first();
             marker->Position = {53.6, -8.3};
             p.FMap->OnMarkerCoordChanged(p.FMap, marker);
         },
         false, {53.6, -8.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Show(0);
        QMap<QString, QString> expected = Fields(*Device(0));
        const QMap<QString, QString> other = Fields(*Device(1));
        page->fldAtoNLatitude->SetReadDelay(kHeldReadDelayMs);
        page->fldAtoNLongitude->SetReadDelay(kHeldReadDelayMs);
        c.act(*page);
        if (c.refresh)
            page->UpdateControls();
        else
            Show(1);
        EXPECT_NEAR(Device(0)->Latitude, c.stored.Lat, 1e-9);
        EXPECT_NEAR(Device(0)->Longitude, c.stored.Lon, 1e-9);
        expected[QStringLiteral("Latitude")] = Fields(*Device(0))[QStringLiteral("Latitude")];
        expected[QStringLiteral("Longitude")] = Fields(*Device(0))[QStringLiteral("Longitude")];
        EXPECT_EQ(Fields(*Device(0)), expected) << "nothing else of the device changes";
        EXPECT_EQ(Fields(*Device(1)), other);
        if (c.refresh) {
            EXPECT_DOUBLE_EQ(page->fldAtoNLatitude->Coord(), 10.5) << "the page shows what it stored";
        }
    }
}

TEST_F(FrameDeviceDataTest, ValuesOutsideTheListsSurviveADisplayAndTheCoordinateEcho)
{
    TDeviceData* d = Device(0);
    d->RXChannel1 = d->TXChannel1 = 1234;
    d->OffPositionBehaviour = 3; // offered only once firmware 3.0.6 is known
    Show(1);
    Show(0); // the coordinate texts change
    EXPECT_EQ(d->RXChannel1, 1234);
    EXPECT_EQ(d->TXChannel1, 1234);
    EXPECT_EQ(d->OffPositionBehaviour, 3);
    EXPECT_EQ(page->boxChannelA->currentText(), "1234");
    EXPECT_EQ(page->boxOffPosBehaviour->currentText(), "3");
    // Kept through edits too, until the user picks another entry.
    TypeInto(page->fldAtoNName->fldName(), "X");
    EXPECT_EQ(d->RXChannel1, 1234);
    EXPECT_EQ(d->OffPositionBehaviour, 3);
    Choose(page->boxOffPosBehaviour, 1);
    EXPECT_EQ(d->OffPositionBehaviour, 1);
    Choose(page->boxChannelA, GetITUChannelIndex(2087));
    EXPECT_EQ(d->RXChannel1, 2087);
    // A device inside the table loses the extra entry.
    Show(1);
    EXPECT_EQ(page->boxChannelA->count(), GetITUChannels().size());
}

// Numbers beyond a counter's range, as a station or a file gives them, show at the counter's limit
// but stay in the device through edits of other fields, until the user changes that very counter.
TEST_F(FrameDeviceDataTest, ValuesBeyondTheCountersSurviveOtherEditsUntilTheirOwnChange)
{
    using TFields = QMap<QString, QString>;
    const auto down = [](TCustomUpDownCounter* counter) { counter->UpDown()->DownButton()->click(); };
    struct Case {
        const char* what;
        int device;
        std::function<void(TDeviceData&)> given;
        std::function<void(TFrameDeviceData&)> other;
        TFields otherChanged;
        std::function<void(TFrameDeviceData&)> own;
        TFields ownChanged;
    };
    const Case cases[] = {
        {"off position threshold", 0, [](TDeviceData& d) { d.OffPositionThreshold = 500; },
         [](TFrameDeviceData& p) { TypeInto(p.fldAtoNName->fldName(), "EDITED"); }, {{"Name", "EDITED"}},
         [&](TFrameDeviceData& p) { down(p.udOffPosThresh); }, {{"OffPositionThreshold", "99"}}},
        {"inland page", 0,
         [](TDeviceData& d) {
             d.FunctionType = FT_RIS25;
             d.TypeOfAtoN = 0;
             d.AtoNStatus = (3 << 5) | 9;
         },
         [](TFrameDeviceData& p) { Choose(p.boxAtoNType, 12); }, {{"AtoNStatus", QString::number((3 << 5) | 12)}},
         [](TFrameDeviceData& p) { p.udPageID->UpDown()->UpButton()->click(); },
         {{"AtoNStatus", QString::number((1 << 5) | 12)}}},
        {"dimensions A and C", 0, [](TDeviceData& d) { d.Dimension = {600, 5, 80, 1}; },
         [](TFrameDeviceData& p) { p.FrameDimension->udDimD()->SetValue(3); }, {{"DimensionD", "3"}},
         [&](TFrameDeviceData& p) { down(p.FrameDimension->udDimC()); }, {{"DimensionC", "62"}}},
        {"radius", 1, [](TDeviceData& d) { d.Dimension = {700, 0, 0, 0}; },
         [](TFrameDeviceData& p) { TypeInto(p.fldAtoNName->fldName(), "EDITED"); }, {{"Name", "EDITED"}},
         [&](TFrameDeviceData& p) { down(p.FrameDimension->udRadius()); }, {{"DimensionA", "510"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        TDeviceData& d = *Device(c.device);
        c.given(d);
        TFields expected = Fields(d);
        Show(c.device);
        EXPECT_EQ(Fields(d), expected) << "shown";
        c.other(*page);
        Settle();
        for (auto it = c.otherChanged.begin(); it != c.otherChanged.end(); ++it)
            expected[it.key()] = it.value();
        EXPECT_EQ(Fields(d), expected) << "another field edited";
        c.own(*page);
        Settle();
        for (auto it = c.ownChanged.begin(); it != c.ownChanged.end(); ++it)
            expected[it.key()] = it.value();
        EXPECT_EQ(Fields(d), expected) << "the counter itself changed";
    }
}

TEST_F(FrameDeviceDataTest, OffPositionBehavioursFollowTheFirmware)
{
    Show(0);
    EXPECT_EQ(page->boxOffPosBehaviour->count(), 2);
    handler->Version.SoftwareRevision = QStringLiteral("3.0.6");
    Show(0);
    EXPECT_EQ(page->boxOffPosBehaviour->count(), 4);
    EXPECT_EQ(page->boxOffPosBehaviour->itemText(3), "3 = Transmit with alarm only");
}

TEST_F(FrameDeviceDataTest, TheStoredDirectionOfImpactSurvivesAChangeOfType)
{
    TDeviceData* d = Device(1);
    d->FunctionType = FT_RIS25;
    d->TypeOfAtoN = 0;
    d->AtoNStatus = (1 << 5) | 16;
    d->Name = QStringLiteral("GATE%%123");
    Show(1);
    EXPECT_TRUE(page->udDirOfImpact->isVisibleTo(page.get()));
    EXPECT_EQ(page->udDirOfImpact->ValueInt(), 123);
    Choose(page->boxAtoNType, 16);
    EXPECT_EQ(d->Name, "GATE%%123");
    Choose(page->boxAtoNType, 5);
    EXPECT_EQ(d->Name, "GATE");
    EXPECT_EQ(d->AtoNStatus, 37);
    EXPECT_FALSE(page->udDirOfImpact->isVisibleTo(page.get()));
}

TEST_F(FrameDeviceDataTest, TheDimensionDrawingFollowsEveryDeviceShown)
{
    Device(0)->TypeOfAtoN = 5;
    Device(1)->TypeOfAtoN = 4;
    Show(1);
    EXPECT_EQ(page->FrameDimension->StationType(), ST_Circle);
    Show(0); // same mode: no mode click refreshes it
    EXPECT_EQ(page->FrameDimension->StationType(), ST_Rectangle);
    Show(1);
    EXPECT_EQ(page->FrameDimension->StationType(), ST_Circle);
    for (auto [function, type, status, round] : {std::tuple{FT_MARITIME, 20, 0, true}, {FT_MARITIME, 31, 0, true},
                                                 {FT_MARITIME, 19, 0, false}, {FT_RIS25, 0, 39, true},
                                                 {FT_RIS25, 0, 47, true}, {FT_RIS25, 0, 48, false}})
        EXPECT_EQ(TFrameDeviceData::IsRoundStation(function, type, uint8_t(status)), round) << type << " " << status;
}

// The drawing and its counters grow with the group instead of sitting at its foot.
TEST_F(FrameDeviceDataTest, TheDimensionDrawingFillsItsGroup)
{
    page->resize(1400, 900);
    ASSERT_TRUE(ShowActive(page.get()));
    const auto* group = page->findChild<QGroupBox*>("grpDimension");
    ASSERT_NE(group, nullptr);
    EXPECT_GT(page->FrameDimension->height(), group->height() * 3 / 4);
}

TEST_F(FrameDeviceDataTest, VirtualFlagChoicesAreRightOnTheFirstDisplay)
{
    Show(1);
    EXPECT_EQ(page->boxVirtualFlag->count(), 2);
    EXPECT_EQ(page->boxVirtualFlag->currentText(), "Virtual AtoN");
    Show(0);
    EXPECT_EQ(page->boxVirtualFlag->count(), 3);
    EXPECT_EQ(page->boxVirtualFlag->currentText(), "Real AtoN");
}

TEST_F(FrameDeviceDataTest, VirtualAndSurveyedStationsHaveNoOffPositionControls)
{
    Show(1);
    EXPECT_FALSE(page->boxAtoNEPFS->isEnabled());
    EXPECT_FALSE(page->boxOffPosBehaviour->isEnabled());
    Show(0);
    EXPECT_TRUE(page->boxAtoNEPFS->isEnabled());
    EXPECT_TRUE(page->boxOffPosBehaviour->isEnabled());
    Choose(page->boxAtoNEPFS, 1);
    EXPECT_FALSE(page->boxOffPosBehaviour->isEnabled());
    EXPECT_FALSE(page->udOffPosThresh->Enabled());
}

TEST_F(FrameDeviceDataTest, AMarkerDragMovesTheEditsAndOnceTheStoredPositionWithoutRecentring)
{
    Show(0);
    ASSERT_EQ(page->FMap->Markers().size(), 1);
    const TLatLon centre = page->FMap->Center();
    TMarker* marker = page->FMap->Markers().first();
    marker->Position = {53.6, -8.3};
    page->FMap->OnMarkerCoordChanged(page->FMap, marker);
    EXPECT_EQ(page->fldAtoNLatitude->fldCoord()->text(), "53°36.0000N");
    Settle();
    EXPECT_DOUBLE_EQ(Device(0)->Latitude, 53.6);
    EXPECT_DOUBLE_EQ(Device(0)->Longitude, -8.3);
    EXPECT_DOUBLE_EQ(page->FMap->Center().Lat, centre.Lat);
    EXPECT_DOUBLE_EQ(page->FMap->Center().Lon, centre.Lon);

    // A drag that leaves the texts as they are arms nothing: the next typed position is taken.
    page->FMap->OnMarkerCoordChanged(page->FMap, marker);
    page->fldAtoNLatitude->fldCoord()->setText("53°40.0000N");
    Settle();
    EXPECT_NEAR(Device(0)->Latitude, 53 + 40.0 / 60, 1e-9);
    EXPECT_NEAR(marker->Position.Lat, 53 + 40.0 / 60, 1e-9) << "the typed position moves the marker";
    EXPECT_NEAR(page->FMap->Center().Lat, 53 + 40.0 / 60, 1e-4) << "and centres the map";
}

// Showing a device changes the edits' texts, which they read back one read delay later. A position
// the user enters before then is what they report: it is stored and moves the marker like any
// other, and leaves nothing armed that would hold back the next one.
TEST_F(FrameDeviceDataTest, APositionEnteredWhileTheDisplayIsBeingReadBackIsStored)
{
    struct Case {
        const char* what;
        std::function<void(TFrameDeviceData&)> act;
        TLatLon stored;
        bool centred; // else the map stays centred on the position shown
    };
    const Case cases[] = {
        {"typed latitude", [](TFrameDeviceData& p) { TypeInto(p.fldAtoNLatitude->fldCoord(), "10.5"); },
         {10.5, -8.25}, true},
        {"pasted longitude",
         [](TFrameDeviceData& p) {
             QApplication::clipboard()->setText(QStringLiteral("-9.5"));
             p.fldAtoNLongitude->fldCoord()->selectAll();
             p.fldAtoNLongitude->fldCoord()->paste();
         },
         {53.5, -9.5}, true},
        {"marker drag",
         [](TFrameDeviceData& p) {
             TMarker* marker = p.FMap->Markers().first();
             marker->Position = {53.6, -8.3};
             p.FMap->OnMarkerCoordChanged(p.FMap, marker);
         },
         {53.6, -8.3}, false},
        {"map double click", [](TFrameDeviceData& p) { p.FMap->OnDblClicked(p.FMap, 53.7, -8.4); }, {53.7, -8.4}, false},
        {"Use Current Position", [](TFrameDeviceData& p) { p.btnCurrentPos->click(); }, {54.0, 10.0}, true},
        {"double click on the latitude label",
         [](TFrameDeviceData& p) { QTest::mouseDClick(p.lblLatitude, Qt::LeftButton); }, {54.0, 10.0}, true},
    };
    TGlobalObjects* global = TGlobalObjects::GetInstance();
    global->AnalyseGNSS()->AnalyseNMEA(QStringLiteral("$GPRMC,120000,A,5400.0000,N,01000.0000,E,0.0,0.0,010124,,,A*75"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Show(1);
        // The read-back of the display is surely still due when the user acts.
        page->fldAtoNLatitude->SetReadDelay(kHeldReadDelayMs);
        page->fldAtoNLongitude->SetReadDelay(kHeldReadDelayMs);
        page->SetFirstDev(true);
        page->SetDeviceData(Device(0));
        ServeFor(100);
        c.act(*page);
        page->fldAtoNLatitude->SetReadDelay(kReadDelayMs); // restarts the pending read
        page->fldAtoNLongitude->SetReadDelay(kReadDelayMs);
        Settle();
        EXPECT_NEAR(Device(0)->Latitude, c.stored.Lat, 1e-9);
        EXPECT_NEAR(Device(0)->Longitude, c.stored.Lon, 1e-9);
        const TMarker* marker = page->FMap->Markers().first();
        EXPECT_NEAR(marker->Position.Lat, c.stored.Lat, 1e-9);
        EXPECT_NEAR(marker->Position.Lon, c.stored.Lon, 1e-9);
        const TLatLon centre = c.centred ? c.stored : TLatLon{53.5, -8.25};
        EXPECT_NEAR(page->FMap->Center().Lat, centre.Lat, 1e-4);
        EXPECT_NEAR(page->FMap->Center().Lon, centre.Lon, 1e-4);

        // The next typed latitude is stored and moves marker and map.
        TypeInto(page->fldAtoNLatitude->fldCoord(), "20.25");
        Settle();
        EXPECT_DOUBLE_EQ(Device(0)->Latitude, 20.25);
        EXPECT_DOUBLE_EQ(marker->Position.Lat, 20.25);
        EXPECT_NEAR(page->FMap->Center().Lat, 20.25, 1e-4);
        EXPECT_EQ(Device(1)->Latitude, 53.52) << "the device shown before keeps its position";
    }
    TGlobalObjects::ReleaseInstance();
}

TEST_F(FrameDeviceDataTest, UseCurrentPositionNeedsAnOwnPosition)
{
    Show(0);
    page->btnCurrentPos->click();
    Settle();
    EXPECT_DOUBLE_EQ(Device(0)->Latitude, 53.5) << "no position received: nothing changes";
    TGlobalObjects* global = TGlobalObjects::GetInstance();
    global->AnalyseGNSS()->AnalyseNMEA(QStringLiteral("$GPRMC,120000,A,5400.0000,N,01000.0000,E,0.0,0.0,010124,,,A*75"));
    page->btnCurrentPos->click();
    Settle();
    EXPECT_DOUBLE_EQ(Device(0)->Latitude, 54.0);
    EXPECT_DOUBLE_EQ(Device(0)->Longitude, 10.0);
    EXPECT_NEAR(page->FMap->Center().Lat, 54.0, 1e-4);
    TGlobalObjects::ReleaseInstance();
}

TEST_F(FrameDeviceDataTest, AnMMSIErrorMarksAndFocusesTheField)
{
    ASSERT_TRUE(ShowActive(page.get()));
    Show(1);
    TypeInto(page->fldAtoNMMSI, "000000000");
    ASSERT_TRUE(errors->Errors().size() >= 1);
    EXPECT_EQ(errors->Errors().first().MetaData, "DeviceData;1,MMSI");
    EXPECT_EQ(page->fldAtoNMMSI->palette().color(QPalette::Base), QColor(Qt::red));
    page->boxSyncLost->setFocus();
    page->FocusErrorControl(QStringLiteral("1,MMSI").split(','));
    EXPECT_EQ(QApplication::focusWidget(), page->fldAtoNMMSI);
    TypeInto(page->fldAtoNMMSI, "992111112");
    EXPECT_NE(page->fldAtoNMMSI->palette().color(QPalette::Base), QColor(Qt::red));
    Show(0);
    EXPECT_NE(page->fldAtoNMMSI->palette().color(QPalette::Base), QColor(Qt::red)) << "another device's error";
}

// The window disables the page while a queue runs; an error that ends meanwhile must not leave the
// field in the disabled page's grey once the page is enabled again.
TEST_F(FrameDeviceDataTest, AnMMSIErrorEndedWhileThePageIsDisabledLeavesTheFieldsNormalBackground)
{
    ASSERT_TRUE(ShowActive(page.get()));
    Show(1);
    const QPalette normal = page->fldAtoNMMSI->palette();
    TypeInto(page->fldAtoNMMSI, "000000000");
    ASSERT_EQ(page->fldAtoNMMSI->palette().color(QPalette::Base), QColor(Qt::red));
    page->setEnabled(false);
    Device(1)->MMSI = 992111112;
    handler->CheckErrors();
    Show(1);
    page->setEnabled(true);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(page->fldAtoNMMSI->palette().color(group, QPalette::Base), normal.color(group, QPalette::Base))
            << "colour group " << int(group);
}

// A person's keys stay in the field they are typed into, whatever the change sets off on the page:
// the off-position threshold and behaviour were switched off and on again by their own change, and
// the next key went to the latitude. An inland station with a direction of impact shows the page
// and direction counters too.
TEST_F(FrameDeviceDataTest, TypingIntoAnyFieldKeepsTheFocusThere)
{
    ASSERT_TRUE(ShowActive(page.get()));
    TMessage addressed = TDeviceData::DefaultMessage(false);
    addressed.Addressed = true;
    ASSERT_TRUE(Device(0)->AddMessage(6, addressed)); // row 2, after the two of message 21
    Device(1)->FunctionType = FT_RIS25;
    Device(1)->TypeOfAtoN = 0;
    Device(1)->AtoNStatus = (1 << 5) | 16; // page 1, "No entry": it carries a direction
    const struct {
        int device;
        QStringList controls;
    } cases[] = {
        {0, {"fldAtoNMMSI", "fldName", "udOffPosThresh", "boxOffPosBehaviour", "fldAtoNLatitude/fldCoord", "udDimA",
             "boxAtoNMessages", "MessageTable[3,2]", "MessageTable[6,2]", "MessageTable[11,2]"}},
        {1, {"udPageID", "udDirOfImpact", "boxAtoNType", "fldAtoNLongitude/fldCoord", "MessageTable[4,0]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        Show(c.device);
        TDeviceData shown;
        shown.Assign(*Device(c.device));
        TFocusWalk walk(page.get());
        walk.Settle = [] { ServeFor(kReadDelayMs * 2); }; // a coordinate edit reads its text between keys
        walk.Reset = [&] {
            Device(c.device)->Assign(shown);
            page->SetDeviceData(Device(c.device));
            walk.Settle();
        };
        const QString keys = walk.Keys().join(QLatin1Char(' '));
        for (const QString& control : c.controls)
            EXPECT_TRUE(keys.contains(control)) << control.toStdString() << " in " << keys.toStdString();
        EXPECT_EQ(walk.Run(), QStringList());
    }
}

// Another station shown ends the history of every field, also where it shows the text the field
// showed already: an undo there brings back nothing typed for the station shown before, and writes
// nothing into this one. Showing the same station again, as entering its tab does, keeps it.
TEST_F(FrameDeviceDataTest, AnUndoNeverBringsBackWhatWasTypedForTheStationShownBefore)
{
    ASSERT_TRUE(ShowActive(page.get()));
    for (int i : {0, 1})
        Device(i)->Dimension[2] = 1;
    const QKeyCombination selectAll(Qt::ControlModifier, Qt::Key_A);
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    const QKeyCombination redo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    struct TCase {
        const char* what;
        std::function<QLineEdit*()> edit;
        QList<QKeyCombination> keys; // pressed, then the text typed, for the station shown first
        QString typed;
        const char* field;
        const char* stored; // what the station shown first holds then, as the second does
    };
    const auto box = [](TCustomUpDownCounter* counter) { return counter->NumberBox()->findChild<QLineEdit*>(); };
    const TCase cases[] = {
        {"the MMSI", [&] { return page->fldAtoNMMSI; }, {selectAll}, "992111112", "MMSI", "992111112"},
        {"the name", [&] { return page->fldAtoNName->fldName(); }, {selectAll}, "WRECK", "Name", "WRECK"},
        {"dimension C", [&] { return box(page->FrameDimension->udDimC()); }, {Qt::Key_End}, "5\b", "DimensionC", "1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Show(0);
        QLineEdit* edit = c.edit();
        ASSERT_NE(edit, nullptr);
        QWidget* focus = edit->focusProxy() ? edit->focusProxy() : edit;
        focus->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == focus; }));
        PressKeys(c.keys, kReadDelayMs);
        for (const QChar key : c.typed) {
            if (key == QLatin1Char('\b'))
                PressKeys({Qt::Key_Backspace}, kReadDelayMs);
            else
                TypeAtPace(key, kReadDelayMs);
        }
        ASSERT_EQ(Fields(*Device(0))[c.field], c.stored);
        const QString typed = edit->displayText();

        // The same station shown again: the history stays.
        page->UpdateControls();
        Settle();
        PressKeys({undo}, kReadDelayMs);
        EXPECT_NE(edit->displayText(), typed);
        PressKeys({redo}, kReadDelayMs);
        EXPECT_EQ(edit->displayText(), typed);
        EXPECT_EQ(Fields(*Device(0))[c.field], c.stored);

        Show(1);
        const QMap<QString, QString> second = Fields(*Device(1));
        ASSERT_EQ(second[c.field], c.stored);
        const QString shown = edit->displayText();
        focus->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == focus; }));
        for (const QKeyCombination key : {undo, undo, redo, redo}) {
            PressKeys({key}, kReadDelayMs);
            Settle();
            EXPECT_EQ(edit->displayText(), shown);
            EXPECT_EQ(Fields(*Device(1)), second);
        }
        EXPECT_EQ(Fields(*Device(0))[c.field], c.stored);
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }
}

// A coordinate the edit cannot read is an error of its device and field, as long as the edit holds
// it: refreshing the page keeps the text and the error, reading a text or showing another device
// ends it. The device keeps the position it holds meanwhile.
TEST_F(FrameDeviceDataTest, AnUnreadableCoordinateIsAnErrorOfItsDeviceAndField)
{
    ASSERT_TRUE(ShowActive(page.get()));
    Show(1);
    const QMap<QString, QString> before = Fields(*Device(1));
    const auto errorList = [&] {
        QStringList found;
        for (const TErrorEntry& e : errors->Errors())
            found << e.SourceTitle + " | " + e.ErrorMessage + " | " + e.MetaData;
        return found;
    };

    TypeInto(page->fldAtoNLatitude->fldCoord(), "53°31.5N");
    Settle();
    EXPECT_EQ(errorList(), QStringList({"Aton 1 --> Latitude | Invalid coordinate: 53°31.5N | DeviceData;1,Latitude"}));
    TypeInto(page->fldAtoNLongitude->fldCoord(), "8°16.0000w");
    Settle();
    EXPECT_EQ(errorList(), QStringList({"Aton 1 --> Latitude | Invalid coordinate: 53°31.5N | DeviceData;1,Latitude",
                                        "Aton 1 --> Longitude | Invalid coordinate: 8°16.0000w | DeviceData;1,Longitude"}));
    EXPECT_EQ(Fields(*Device(1)), before);

    // The error leads to its field; a refresh of the page keeps what the user typed.
    page->boxSyncLost->setFocus();
    page->FocusErrorControl(QStringLiteral("1,Latitude").split(','));
    EXPECT_EQ(QApplication::focusWidget(), page->fldAtoNLatitude->fldCoord());
    page->UpdateControls();
    Settle();
    EXPECT_EQ(page->fldAtoNLatitude->fldCoord()->text(), "53°31.5N");
    EXPECT_EQ(errorList().size(), 2);

    // Read at last: stored, and its error goes.
    TypeInto(page->fldAtoNLongitude->fldCoord(), "8°16.0000W");
    Settle();
    EXPECT_EQ(errorList(), QStringList({"Aton 1 --> Latitude | Invalid coordinate: 53°31.5N | DeviceData;1,Latitude"}));
    EXPECT_NEAR(Device(1)->Longitude, -(8 + 16.0 / 60), 1e-9);

    // Another device shown: the text and its error go, the device keeps its latitude.
    Show(0);
    EXPECT_TRUE(errors->Errors().isEmpty());
    EXPECT_FALSE(page->fldAtoNLatitude->Invalid());
    EXPECT_EQ(Device(1)->Latitude, 53.52);
    Show(1);
    EXPECT_EQ(page->fldAtoNLatitude->fldCoord()->text(), "53°31.2000N");
    EXPECT_TRUE(errors->Errors().isEmpty());
}

// A counter keeps a value it cannot show (a page ID beyond its range) only for the device it came
// from: showing another device sets or clears it.
TEST_F(FrameDeviceDataTest, ACountersRememberedValueBelongsToTheDeviceShown)
{
    for (const bool inlandFirst : {false, true}) {
        SCOPED_TRACE(inlandFirst ? "after an inland device on page 3" : "shown alone");
        TearDown();
        SetUp();
        TDeviceData* inland = Device(0);
        inland->FunctionType = FT_RIS25;
        inland->TypeOfAtoN = 0;
        inland->AtoNStatus = (3 << 5) | 9;
        if (inlandFirst)
            Show(0);
        Show(1);
        page->rbtnModeInland->click();
        Settle();
        EXPECT_EQ(page->udPageID->Value(), 1);
        EXPECT_EQ(Device(1)->FunctionType, FT_RIS25);
        EXPECT_EQ(Device(1)->AtoNStatus, (1 << 5) | 4) << "page 1, the type shown";
        EXPECT_EQ(Device(0)->AtoNStatus, (3 << 5) | 9);
    }
}

// A value the user enters into a counter is stored, also when it is the one the counter showed in
// place of the value the device holds.
TEST_F(FrameDeviceDataTest, AValueTypedIntoACounterIsStoredEvenWhereItShowedItAlready)
{
    const auto retypeLastDigit = [](TCustomUpDownCounter* counter) {
        counter->NumberBox()->setFocus();
        RetypeLastDigit(counter);
    };
    struct Case {
        const char* what;
        std::function<void(TDeviceData&)> given;
        std::function<void(TFrameDeviceData&)> act;
        QMap<QString, QString> changed;
    };
    const Case cases[] = {
        {"off position threshold 500, shown 100", [](TDeviceData& d) { d.OffPositionThreshold = 500; },
         [&](TFrameDeviceData& p) { retypeLastDigit(p.udOffPosThresh); }, {{"OffPositionThreshold", "100"}}},
        {"inland page 3, shown 1",
         [](TDeviceData& d) {
             d.FunctionType = FT_RIS25;
             d.TypeOfAtoN = 0;
             d.AtoNStatus = (3 << 5) | 9;
         },
         [&](TFrameDeviceData& p) { retypeLastDigit(p.udPageID); }, {{"AtoNStatus", QString::number((1 << 5) | 9)}}},
        {"dimension A 600, shown 511", [](TDeviceData& d) { d.Dimension = {600, 5, 8, 1}; },
         [&](TFrameDeviceData& p) { retypeLastDigit(p.FrameDimension->udDimA()); }, {{"DimensionA", "511"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(ShowActive(page.get()));
        c.given(*Device(0));
        QMap<QString, QString> expected = Fields(*Device(0));
        Show(0);
        c.act(*page);
        Settle();
        for (auto it = c.changed.begin(); it != c.changed.end(); ++it)
            expected[it.key()] = it.value();
        EXPECT_EQ(Fields(*Device(0)), expected);
    }
}

// Changing the format of a coordinate changes what is shown, never the position stored.
TEST_F(FrameDeviceDataTest, AFormatClickLeavesTheStoredPositionAlone)
{
    Device(0)->Latitude = 53.123456789;
    Device(0)->Longitude = -8.987654321;
    const QMap<QString, QString> before = Fields(*Device(0));
    Show(0);
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(page->fldAtoNLatitude->lblFormat(), Qt::LeftButton);
        QTest::mouseClick(page->fldAtoNLongitude->lblFormat(), Qt::LeftButton);
        Settle();
        EXPECT_EQ(Device(0)->Latitude, 53.123456789) << i;
        EXPECT_EQ(Device(0)->Longitude, -8.987654321) << i;
    }
    EXPECT_EQ(Fields(*Device(0)), before);
}

TEST_F(FrameDeviceDataTest, AnMMSIOfFewerDigitsIsStoredAsTheNumberTyped)
{
    enum Way { typed, pasted, set };
    struct Case {
        const char* what;
        QString entered; // into the emptied field
        Way way;
        uint64_t stored;
        const char* shownAgain;
    } cases[] = {
        {"seven digits", "2111111", typed, 2111111, "002111111"},
        {"seven digits ending in zero", "2111110", typed, 2111110, "002111110"},
        {"nine digits", "211111111", typed, 211111111, "211111111"},
        {"nine digits with leading zeros", "002111111", typed, 2111111, "002111111"},
        {"emptied", "", typed, 0, "000000000"},
        {"seven digits pasted", "2111111", pasted, 2111111, "002111111"},
        // Other numbers of Unicode are no digits: the field takes the ASCII digits only. Their keys
        // are refused one by one; a text holding one is refused as a whole.
        {"a vulgar fraction typed", u"21111\u00BC"_qs, typed, 21111, "000021111"},
        {"a superscript typed", u"2111\u00B21"_qs, typed, 21111, "000021111"},
        {"an Arabic-Indic digit typed", u"\u066321111"_qs, typed, 21111, "000021111"},
        {"a vulgar fraction pasted", u"21111\u00BC"_qs, pasted, 0, "000000000"},
        {"a superscript pasted", u"21\u00B2111"_qs, pasted, 0, "000000000"},
        {"an Arabic-Indic digit pasted", u"2111\u06631"_qs, pasted, 0, "000000000"},
        {"a vulgar fraction set", u"21111\u00BC"_qs, set, 0, "000000000"},
        {"an Arabic-Indic number set", u"\u0662\u0661\u0661"_qs, set, 0, "000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(1);
        page->fldAtoNMMSI->selectAll();
        QTest::keyClick(page->fldAtoNMMSI, Qt::Key_Backspace);
        switch (c.way) {
        case typed:
            TypeText(page->fldAtoNMMSI, c.entered);
            break;
        case pasted:
            QApplication::clipboard()->setText(c.entered);
            page->fldAtoNMMSI->paste();
            break;
        case set:
            page->fldAtoNMMSI->setText(c.entered);
            break;
        }
        for (QChar shown : page->fldAtoNMMSI->displayText())
            EXPECT_TRUE(shown == u' ' || (shown >= u'0' && shown <= u'9')) << int(shown.unicode());
        EXPECT_EQ(Device(1)->MMSI, c.stored);
        EXPECT_EQ(Device(1)->AddressedMMSI, c.stored);
        Show(0);
        Show(1);
        EXPECT_EQ(page->fldAtoNMMSI->displayText(), QString(c.shownAgain));
        EXPECT_EQ(Device(1)->MMSI, c.stored);
    }
}

// A key of a number that is no ASCII digit, a letter or a sign, typed anywhere into the MMSI (over a
// selection too), or a paste holding such a number changes nothing: the field keeps its text, caret
// and selection, and the device all it holds. So too after deletions undone and redone; the field
// takes digits afterwards.
TEST_F(FrameDeviceDataTest, AKeyADigitPositionRefusesLeavesTheMMSIAsItWas)
{
    ASSERT_TRUE(ShowActive(page.get()));
    QLineEdit* field = page->fldAtoNMMSI;
    // The device shown afresh, and the field as the place asks.
    const auto prepare = [&](const TEditPlace& place) {
        Device(1)->MMSI = Device(1)->AddressedMMSI = 992111112;
        Show(1);
        FocusAt(field, place);
    };
    // Does act, and expects the field and the device as they were.
    const auto check = [&](const TEditPlace&, const std::function<void()>& act) {
        const TLineEditState shown = LineEditState(field);
        const QMap<QString, QString> device = Fields(*Device(1));
        act();
        EXPECT_EQ(LineEditState(field), shown);
        EXPECT_EQ(Fields(*Device(1)), device);
        EXPECT_EQ(QApplication::focusWidget(), field);
    };
    const TEditPlace places[] = {
        {"at its start", 0, 0},  {"after its third digit", 3, 0}, {"at its end", 9, 0},
        {"over 2111", 2, 4},     {"emptied", 0, 0, true},         {"emptied, in the middle", 4, 0, true},
        {"over its first two digits", 0, 2}, {"over its last two digits", 7, 2},
    };
    const TEditPaste pastes[] = {
        {{"a superscript pasted at its start", 0, 0}, u"\u00B2"_qs},
        {{"digits with an Arabic-Indic one pasted after its third digit", 3, 0}, u"2\u06611"_qs},
        {{"a whole MMSI with a full-width five pasted over all", 0, 9}, u"21100000\uFF15"_qs},
        {{"a NUL pasted over 2111", 2, 4}, QString(QChar(0))},
    };
    TypeAndPasteRefused(places, pastes, kReadDelayMs, prepare, check);

    const TEditPlace placesAfterHistory[] = {
        {"after its third digit", 3, 0},
        {"at its end", 9, 0},
        {"over 2111", 2, 4},
        {"emptied, in the middle", 4, 0, true},
    };
    const TEditPaste pastesAfterHistory[] = {
        {{"a NUL and digits pasted after its third digit", 3, 0}, QChar(0) + QString("21")},
    };
    TypeAndPasteRefusedAfterUndoAndRedo(placesAfterHistory, pastesAfterHistory, kReadDelayMs, prepare, check);
}

TEST_F(FrameDeviceDataTest, FocusingSkipsHiddenDisabledAndUnreadableTargets)
{
    ASSERT_TRUE(ShowActive(page.get()));
    Show(0);
    page->boxSyncLost->setFocus();
    // Row 0 is message 21: no destination cell is shown.
    page->FocusErrorControl(QStringLiteral("0,DestinationMMSI,0,21,0,0").split(','));
    EXPECT_EQ(QApplication::focusWidget(), page->boxSyncLost);
    page->FocusErrorControl(QStringLiteral("0,Interval,x,21,0,0").split(','));
    EXPECT_EQ(QApplication::focusWidget(), page->boxSyncLost);
    page->fldAtoNMMSI->setEnabled(false);
    page->FocusErrorControl(QStringLiteral("0,MMSI").split(','));
    EXPECT_EQ(QApplication::focusWidget(), page->boxSyncLost);
    page->FocusErrorControl(QStringLiteral("0,Interval,1,21,1,1").split(','));
    EXPECT_EQ(QApplication::focusWidget(), page->MessageTable->GetControl(TFrameDeviceData::mcIntervalB, 1));
}

TEST_F(FrameDeviceDataTest, TheDeviceIsDroppedBeforeTheListFreesIt)
{
    Show(0);
    page->fldAtoNLatitude->fldCoord()->setText("10.0000000"); // its report comes after the clear
    handler->ClearDevices();
    EXPECT_EQ(page->DeviceData(), nullptr);
    Settle();
    page->LanguageChanged();
    TypeInto(page->fldAtoNName->fldName(), "NOBODY");
    // AddressSanitizer reports any touch of the freed devices.
}

TEST_F(FrameDeviceDataTest, TextsComeFromTheLanguageFile)
{
    Show(0);
    EXPECT_EQ(page->lblLatitude->text(), "Latitude:");
    EXPECT_EQ(page->boxAtoNEPFS->itemText(1), "Surveyed");
    EXPECT_EQ(page->boxAtoNType->itemText(5), "05 Light, without sectors");
    EXPECT_EQ(page->boxOffPosBehaviour->itemText(0), "0 = Off-position flag only");
    EXPECT_EQ(page->MessageTable->Columns()[TFrameDeviceData::mcIntervalA]->Title, "Ch A-Interval");
    page->rbtnModeInland->click();
    EXPECT_EQ(page->boxAtoNType->itemText(5), "05 Bridge pier");
    EXPECT_EQ(page->boxChannelA->itemText(GetITUChannelIndex(2087)), "2087 (161.975 Mhz)");
}

} // namespace

// Given less width than its groups need side by side, the page stands in two columns, then in one,
// and asks for no more width than the narrowest arrangement; there the descriptor keeps no room for
// its hidden rows, and a row shown again (the page identifier of inland mode) takes its room back.
TEST_F(FrameDeviceDataTest, ANarrowPageStandsInTwoColumnsOrOneAndItsDescriptorKeepsNoEmptyRows)
{
    Show(0);
    auto* descriptor = page->findChild<QGroupBox*>("grpDescriptor");
    const int wide = page->ArrangementMinimum(TFrameDeviceData::arWide).width();
    const int two = page->ArrangementMinimum(TFrameDeviceData::arTwoColumns).width();
    const int one = page->ArrangementMinimum(TFrameDeviceData::arOneColumn).width();
    ASSERT_GT(wide, two);
    ASSERT_GT(two, one);
    EXPECT_EQ(page->minimumSizeHint().width(), one);
    EXPECT_EQ(page->sizeHint(), page->ArrangementMinimum(TFrameDeviceData::arWide));

    const struct {
        int width;
        TFrameDeviceData::EArrangement arrangement;
    } cases[] = {{wide, TFrameDeviceData::arWide}, {wide - 1, TFrameDeviceData::arTwoColumns},
                 {two, TFrameDeviceData::arTwoColumns}, {two - 1, TFrameDeviceData::arOneColumn},
                 {one, TFrameDeviceData::arOneColumn}};
    // In a box of the window as the scroll box holds it: a page of its own would be a window that
    // keeps its layout's smallest size.
    struct THolder {
        explicit THolder(QWidget* LPage)
            : Page(LPage)
        {
        }
        ~THolder() { Page->setParent(nullptr); } // the fixture frees the page
        QWidget Box;
        QWidget* Page;
    } holder(page.get());
    page->setParent(&holder.Box);
    holder.Box.resize(2500, 2500);
    holder.Box.show();
    for (const auto& c : cases) {
        page->resize(c.width, 2000);
        EXPECT_TRUE(WaitUntil([&] { return page->Arrangement() == c.arrangement; })) << c.width;
        page->resize(c.width, page->minimumSizeHint().height());
        ASSERT_TRUE(WaitUntil([&] { return page->height() == page->minimumSizeHint().height(); }));
        page->layout()->activate();
        for (QGroupBox* group : page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(page->rect().contains(group->geometry())) << c.width << " " << group->objectName().toStdString();
            EXPECT_GE(group->width(), group->minimumSizeHint().width()) << c.width << " " << group->objectName().toStdString();
        }
    }

    // Maritime mode hides three rows (page identifier, direction of impact, status).
    page->resize(wide, 2000);
    ASSERT_TRUE(WaitUntil([&] { return page->Arrangement() == TFrameDeviceData::arWide; }));
    const int withHiddenRows = descriptor->minimumSizeHint().height();
    page->resize(two, 2000);
    ASSERT_TRUE(WaitUntil([&] { return page->Arrangement() == TFrameDeviceData::arTwoColumns; }));
    const int collapsed = descriptor->minimumSizeHint().height();
    EXPECT_EQ(collapsed, withHiddenRows - 3 * TFrameDeviceData::kDescriptorRowHeight);
    page->rbtnModeInland->click();
    EXPECT_GE(descriptor->minimumSizeHint().height(), collapsed + TFrameDeviceData::kDescriptorRowHeight);
}
