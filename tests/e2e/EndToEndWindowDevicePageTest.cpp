// The device settings page of the main window, offscreen, against the simulated station on a
// pseudo-terminal: edits made on the page reach the station with Write and come back with Read.
#include "core/FrameErrorList.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TabWalk.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WindowStation.h"
#include "ui/pages/FrameDeviceData.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/UpDownCounter.h"
#include "ui/editors/CoordinateEdit.h"
#include "ui/editors/NameOfAtoN.h"
#include "ui/map/Map.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kReadDelayMs = 20;
constexpr int kHeldReadDelayMs = 60000; // a read that does not come while the test acts

class EndToEndWindowDevicePage : public TWindowStationTest {
protected:
    TFrameDeviceData* Page() const { return window->FrameDeviceData(); }

    void StartWindow(const TStationConfig& config = TStationConfig::Example())
    {
        Start(config);
        TTileSource nowhere; // nothing leaves the machine
        nowhere.BaseAddress = QStringLiteral("https://127.0.0.1:1/");
        Page()->FMap->SetTileSource(nowhere);
        Page()->fldAtoNLatitude->SetReadDelay(kReadDelayMs);
        Page()->fldAtoNLongitude->SetReadDelay(kReadDelayMs);
    }

    static void TypeInto(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    QLineEdit* Cell(int col, int row) const
    {
        return qobject_cast<QLineEdit*>(Page()->MessageTable->GetControl(col, row));
    }

    static int ErrorCount()
    {
        TErrorList* errors = TErrorList::GetInstance();
        const int count = int(errors->Errors().size());
        TErrorList::ReleaseInstance();
        return count;
    }
};

TEST_F(EndToEndWindowDevicePage, EditsOnThePageAreWrittenExactlyAndReadBack)
{
    StartWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ASSERT_EQ(Page()->DeviceData(), handler->Device(0)) << "the read shows the station's own AtoN";
    ServeFor(kReadDelayMs * 5); // the coordinate edits report what was shown
    const TStationConfig given = station.Config();

    // Name, position and one interval, as a user enters them.
    TypeInto(Page()->fldAtoNName->fldName(), "EDITED BUOY");
    Page()->fldAtoNLatitude->fldCoord()->setText("5331.0000,N");
    ASSERT_TRUE(WaitUntil([&] { return std::abs(handler->Device(0)->Latitude - (53 + 31.0 / 60)) < 1e-9; }));
    // Rows: message 21 (two), then message 6: the first message 6 is row 2.
    ASSERT_EQ(Page()->MessageTable->GetValue(TFrameDeviceData::mcMsg, 2), "6");
    QLineEdit* interval = Cell(TFrameDeviceData::mcIntervalA, 2);
    ASSERT_NE(interval, nullptr);
    TypeInto(interval, "4500");
    ASSERT_EQ(handler->Device(0)->Message6[0].SlotIntervalA, 4500);
    ASSERT_EQ(ErrorCount(), 0);
    ASSERT_TRUE(Find<QPushButton>("btnAtoNWrite")->isEnabled());

    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    TStationConfig written = given;
    written.AtoNs[0].ACG[5] = "EDITED BUOY";
    written.AtoNs[0].ACF[1] = "5331.0000";
    written.Schedules[{2111111, 6, 0}][3] = "4500";
    EXPECT_EQ(station.SavedConfig(), written) << station.SavedConfig().ToText().toStdString();

    // A fresh read shows them on the page.
    handler->Device(0)->Name = QStringLiteral("FORGOTTEN");
    Click("btnAtoNRead");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(Page()->fldAtoNName->Text(), "EDITED BUOY");
    EXPECT_EQ(Page()->fldAtoNLatitude->fldCoord()->text(), "5331.0000,N") << "in the form it was typed in";
    EXPECT_EQ(Page()->MessageTable->GetValue(TFrameDeviceData::mcIntervalA, 2), "4500");
    EXPECT_EQ(handler->Device(0)->Name, "EDITED BUOY");
}

// Selecting a device changes the coordinate texts, which the edits read back a moment later; a
// latitude typed before then is the user's and goes out with the next Write.
TEST_F(EndToEndWindowDevicePage, ALatitudeTypedRightAfterSelectingADeviceIsWritten)
{
    StartWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ServeFor(kReadDelayMs * 5);
    const TStationConfig given = station.Config();

    auto* devices = Find<QTreeWidget>("lstDevices");
    QTest::keyClick(devices, Qt::Key_End);
    ASSERT_EQ(Page()->DeviceData(), handler->Device(2));
    TypeInto(Page()->fldAtoNLatitude->fldCoord(), "53°35.5000N");
    EXPECT_TRUE(WaitUntil([&] { return std::abs(handler->Device(2)->Latitude - (53 + 35.5 / 60)) < 1e-9; }));
    ASSERT_EQ(ErrorCount(), 0);

    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    TStationConfig written = given;
    written.AtoNs[2].ACF[1] = "5335.5000";
    EXPECT_EQ(station.SavedConfig(), written) << station.SavedConfig().ToText().toStdString();
}

// Write builds its queue from the device list at once: a latitude still waiting for the edit's
// read delay goes out all the same.
TEST_F(EndToEndWindowDevicePage, ALatitudeTypedRightBeforeWriteIsWritten)
{
    StartWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ServeFor(kReadDelayMs * 5);
    const TStationConfig given = station.Config();

    Page()->fldAtoNLatitude->SetReadDelay(kHeldReadDelayMs);
    TypeInto(Page()->fldAtoNLatitude->fldCoord(), "53°35.5000N");
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    TStationConfig written = given;
    written.AtoNs[0].ACF[1] = "5335.5000";
    EXPECT_EQ(station.SavedConfig(), written) << station.SavedConfig().ToText().toStdString();
    EXPECT_NEAR(handler->Device(0)->Latitude, 53 + 35.5 / 60, 1e-9);
}

// The off-position threshold typed key by key, with the page handling each key before the next:
// every key stays in the threshold, and the position goes back to the station as it came.
TEST_F(EndToEndWindowDevicePage, AThresholdTypedAtAPersonsPaceIsWrittenAndThePositionStays)
{
    StartWindow();
    ShowWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ServeFor(kReadDelayMs * 5);
    const TStationConfig given = station.Config();
    ASSERT_EQ(given.AtoNs[0].ACG[1], "0050");

    const QString latitude = Page()->fldAtoNLatitude->fldCoord()->text();
    QWidget* threshold = Page()->udOffPosThresh->NumberBox();
    ASSERT_TRUE(threshold->isEnabled());
    QTest::mouseClick(threshold, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), threshold);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    for (char key : {'7', '5'}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        ServeFor(kReadDelayMs * 10);
    }
    EXPECT_EQ(QApplication::focusWidget(), threshold);
    EXPECT_EQ(Page()->fldAtoNLatitude->fldCoord()->text(), latitude);
    ASSERT_EQ(ErrorCount(), 0);

    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    TStationConfig written = given;
    written.AtoNs[0].ACG[1] = "0075";
    EXPECT_EQ(station.SavedConfig(), written) << station.SavedConfig().ToText().toStdString();
}

// A Read shows what the station holds anew: an undo in a field typed before it brings back nothing
// from before the Read, and the next Write sends what was read. Going to another tab and back, with
// nothing read, keeps a field's history.
TEST_F(EndToEndWindowDevicePage, AnUndoAfterAReadBringsBackNothingTypedBeforeIt)
{
    StartWindow();
    ShowWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ServeFor(kReadDelayMs * 5);
    const QKeyCombination selectAll(Qt::ControlModifier, Qt::Key_A);
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    const QKeyCombination redo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    QLineEdit* name = Page()->fldAtoNName->fldName();
    TNumberBox* threshold = Page()->udOffPosThresh->NumberBox();
    const QString givenName = name->text();
    ASSERT_NE(givenName, "EDITED BUOY");
    ASSERT_TRUE(threshold->isEnabled());
    const auto focusOn = [](QWidget* field) {
        QTest::mouseClick(field, Qt::LeftButton);
        return QApplication::focusWidget() == field;
    };
    ASSERT_TRUE(focusOn(name));
    PressKeys({selectAll}, kReadDelayMs);
    TypeAtPace("EDITED BUOY", kReadDelayMs);
    ASSERT_TRUE(focusOn(threshold));
    PressKeys({selectAll}, kReadDelayMs);
    TypeAtPace("75", kReadDelayMs);
    ASSERT_EQ(handler->Device(0)->Name, "EDITED BUOY");
    ASSERT_EQ(handler->Device(0)->OffPositionThreshold, 75);

    auto* tabs = Find<QTabWidget>("tabMain");
    const int devicePage = tabs->indexOf(Find<QWidget>("tabDeviceSettings"));
    ClickTab(tabs, tabs->indexOf(Find<QWidget>("tabGlobalSettings")));
    ClickTab(tabs, devicePage);
    ASSERT_EQ(tabs->currentIndex(), devicePage);
    ASSERT_TRUE(focusOn(name));
    PressKeys({undo}, kReadDelayMs);
    EXPECT_EQ(name->text(), givenName);
    EXPECT_EQ(handler->Device(0)->Name, givenName);
    PressKeys({redo}, kReadDelayMs);
    EXPECT_EQ(name->text(), "EDITED BUOY");
    ASSERT_EQ(ErrorCount(), 0);

    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    ASSERT_EQ(Result(), "Ok");
    const TStationConfig written = station.SavedConfig();
    ASSERT_EQ(written.AtoNs[0].ACG[5], "EDITED BUOY");
    Click("btnAtoNRead");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    ASSERT_EQ(Result(), "Ok");
    ServeFor(kReadDelayMs * 5);
    for (QWidget* field : std::initializer_list<QWidget*>{name, threshold}) {
        ASSERT_TRUE(focusOn(field));
        for (const QKeyCombination key : {undo, undo, redo, redo}) {
            PressKeys({key}, kReadDelayMs);
            EXPECT_EQ(name->text(), "EDITED BUOY");
            EXPECT_EQ(threshold->text(), "75");
            EXPECT_EQ(handler->Device(0)->Name, "EDITED BUOY");
            EXPECT_EQ(handler->Device(0)->OffPositionThreshold, 75);
        }
        EXPECT_EQ(QApplication::focusWidget(), field);
    }

    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(station.SavedConfig(), written) << station.SavedConfig().ToText().toStdString();
}

// The superscript two, a key of its own on French keyboards, pressed at the start of an MMSI: the
// field refuses it and keeps every digit, and the station keeps the AtoN under its own MMSI.
TEST_F(EndToEndWindowDevicePage, ASuperscriptTypedIntoTheMMSILeavesTheStationsMMSIAsItWas)
{
    StartWindow();
    ShowWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ServeFor(kReadDelayMs * 5);
    const TStationConfig given = station.Config();

    QTest::keyClick(Find<QTreeWidget>("lstDevices"), Qt::Key_Down);
    ASSERT_EQ(Page()->DeviceData(), handler->Device(1));
    ASSERT_EQ(handler->Device(1)->MMSI, 992111112u);
    QLineEdit* mmsi = Page()->fldAtoNMMSI;
    QTest::mouseClick(mmsi, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), mmsi);
    QTest::keyClick(mmsi, Qt::Key_Home);
    TypeAtPace(QString(QChar(0x00B2)), kReadDelayMs * 5);
    EXPECT_EQ(QApplication::focusWidget(), mmsi);
    EXPECT_EQ(mmsi->displayText(), "992111112");
    EXPECT_EQ(mmsi->cursorPosition(), 0);
    EXPECT_EQ(handler->Device(1)->MMSI, 992111112u);
    ASSERT_EQ(ErrorCount(), 0);

    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(station.SavedConfig(), given) << station.SavedConfig().ToText().toStdString();
    int written = 0;
    for (const QString& sentence : station.Received()) {
        EXPECT_FALSE(sentence.contains("092111112")) << sentence.toStdString();
        written += sentence.contains("992111112") ? 1 : 0;
    }
    EXPECT_GT(written, 0) << "the AtoN went to the station";
}

// A digit typed over a destination's first digit, undone and redone, then the next digit typed: the
// station receives the destination as typed. Before, the redo left the caret where the blank "0" of
// the mask matched and the next digit went over the first one (511000001).
TEST_F(EndToEndWindowDevicePage, ADestinationTypedUndoneAndRedoneIsWrittenAsTyped)
{
    StartWindow();
    ShowWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ServeFor(kReadDelayMs * 5);
    constexpr int row = 2; // the first message 6, after the two of message 21
    ASSERT_EQ(Page()->MessageTable->GetValue(TFrameDeviceData::mcMsg, row), "6");
    QLineEdit* destination = Cell(TFrameDeviceData::mcDestination, row);
    ASSERT_NE(destination, nullptr);
    QTest::mouseClick(destination, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), destination);
    destination->selectAll();
    TypeAtPace("211000001", kReadDelayMs);
    PressKeys({Qt::Key_Home, Qt::Key_0, QKeyCombination(Qt::ControlModifier, Qt::Key_Z),
               QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)},
              kReadDelayMs);
    TypeAtPace("5", kReadDelayMs);
    EXPECT_EQ(QApplication::focusWidget(), destination);
    EXPECT_EQ(destination->displayText(), "051000001");
    EXPECT_EQ(handler->Device(0)->Message6[0].DestinationMMSI, 51000001u);
    ASSERT_EQ(ErrorCount(), 0);

    station.ClearReceived();
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    const TStationConfig saved = station.SavedConfig();
    const TStationMsgKey message{2111111, 6, 0};
    ASSERT_EQ(saved.Payloads.count(message), 1u) << saved.ToText().toStdString();
    EXPECT_EQ(saved.Payloads.at(message).Dest, "051000001");
}

// A message 6 with a custom payload of two MEB sentences, its row copied and pasted back as it is
// and its payload type chosen again: the model keeps the payload, and Write gives it back to the
// station as it came, in sentences that each carry their part of it.
TEST_F(EndToEndWindowDevicePage, ARowPastedBackAndItsPayloadTypeChosenAgainKeepTheCustomPayload)
{
    const QString payload = QStringLiteral("5E@0000000000000000000000000000000000000000000001");
    TStationConfig config = TStationConfig::Example();
    TStationPayload& custom = config.Payloads[{2111111, 6, 0}];
    custom.Binary = QStringLiteral("1");
    custom.Payload = payload;
    custom.FillBits = 2;
    StartWindow(config);
    ShowWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ServeFor(kReadDelayMs * 5);
    const TStationConfig given = station.Config();
    constexpr int row = 2; // the first message 6, after the two of message 21
    TFrameControlTable* table = Page()->MessageTable;
    ASSERT_EQ(table->GetValue(TFrameDeviceData::mcMsg, row), "6");
    ASSERT_EQ(table->GetValue(TFrameDeviceData::mcPayload, row), payload);
    const TMessage read = handler->Device(0)->Message6[0];
    ASSERT_TRUE(read.BinaryDataFlag);
    ASSERT_EQ(read.FillBits, 2);

    QLineEdit* slot = Cell(TFrameDeviceData::mcSlotA, row);
    ASSERT_NE(slot, nullptr);
    QTest::mouseClick(slot, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), slot);
    QTest::keyClick(slot, Qt::Key_C, Qt::ControlModifier);
    ServeFor(kReadDelayMs);
    QTest::keyClick(slot, Qt::Key_V, Qt::ControlModifier);
    ServeFor(kReadDelayMs);
    EXPECT_EQ(QApplication::focusWidget(), slot);
    EXPECT_EQ(handler->Device(0)->Message6[0], read) << "pasted back";

    auto* type = qobject_cast<QComboBox*>(table->GetControl(TFrameDeviceData::mcPayloadType, row));
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(ChooseFromList(type, type->currentIndex()));
    EXPECT_EQ(QApplication::focusWidget(), type);
    EXPECT_EQ(handler->Device(0)->Message6[0], read) << "its payload type chosen again";
    EXPECT_EQ(table->GetValue(TFrameDeviceData::mcPayload, row), payload);
    ASSERT_EQ(ErrorCount(), 0);

    station.ClearReceived();
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(station.SavedConfig(), given) << station.SavedConfig().ToText().toStdString();
    QString sent; // the payload of message 6 index 0, as its sentences carried it
    int sentences = 0;
    for (const QString& sentence : station.Received()) {
        const QStringList f = sentence.section(QLatin1Char('*'), 0, 0).split(QLatin1Char(','));
        if (f[0] != QLatin1String("$AIMEB"))
            continue;
        ASSERT_EQ(f.size(), 14) << sentence.toStdString();
        EXPECT_FALSE(f[12].isEmpty()) << sentence.toStdString();
        if (f[5].toULongLong() == 2111111 && f[6].toInt() == 6 && f[7].toInt() == 0) {
            sent += f[12];
            ++sentences;
        }
    }
    EXPECT_EQ(sent, payload);
    EXPECT_EQ(sentences, 2);
}

// A latitude the edit cannot read is an error of its device and field and holds Write back, also
// when Write is pressed before the edit has read it; a text it reads is stored and written.
TEST_F(EndToEndWindowDevicePage, AnUnreadableLatitudeIsAnErrorAndHoldsWriteBack)
{
    StartWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ServeFor(kReadDelayMs * 5);
    const TStationConfig given = station.Config();
    auto* write = Find<QPushButton>("btnAtoNWrite");
    TErrorList* errors = TErrorList::GetInstance();
    const auto errorText = [&] {
        QStringList found;
        for (const TErrorEntry& e : errors->Errors())
            found << e.SourceTitle + " | " + e.MetaData;
        return found.join(" / ");
    };
    const QString latitudeError = "Aton 0 --> Latitude | DeviceData;0,Latitude";

    struct Case {
        const char* what;
        const char* typed;
        double stored; // the device's latitude afterwards
        bool error;
    } const cases[] = {
        {"valid", "53°35.5000N", 53 + 35.5 / 60, false},
        {"fewer decimals", "53°31.5N", 53 + 35.5 / 60, true},
        {"valid again", "5336.0000,N", 53.6, false},
        {"lower-case hemisphere", "53°40.0000n", 53.6, true},
        {"empty", "", 53.6, true},
        {"out of range", "91.0000000", 53.6, true},
        {"degrees", "53.7", 53.7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeInto(Page()->fldAtoNLatitude->fldCoord(), c.typed);
        ServeFor(kReadDelayMs * 5);
        EXPECT_NEAR(handler->Device(0)->Latitude, c.stored, 1e-9);
        EXPECT_EQ(errorText(), c.error ? latitudeError : QString());
        EXPECT_EQ(write->isEnabled(), !c.error);
    }

    // Pressed while the edit still waits to read what was typed: nothing goes out.
    Page()->fldAtoNLatitude->SetReadDelay(kHeldReadDelayMs);
    TypeInto(Page()->fldAtoNLatitude->fldCoord(), "53°31.5N");
    ASSERT_TRUE(write->isEnabled());
    const int received = int(station.Received().size());
    Click("btnAtoNWrite");
    ServeFor(kReadDelayMs * 5);
    EXPECT_EQ(errorText(), latitudeError);
    EXPECT_FALSE(write->isEnabled());
    EXPECT_EQ(Text("lblLastCommandQueue"), TFormMain::kQueueRead);
    EXPECT_EQ(int(station.Received().size()), received) << "nothing sent";
    EXPECT_NEAR(handler->Device(0)->Latitude, 53.7, 1e-9);

    // Mended, the latitude typed goes out.
    TypeInto(Page()->fldAtoNLatitude->fldCoord(), "53°36.0000N");
    Page()->fldAtoNLatitude->SetReadDelay(kReadDelayMs); // restarts the pending read
    ServeFor(kReadDelayMs * 5);
    ASSERT_TRUE(write->isEnabled());
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    TStationConfig written = given;
    written.AtoNs[0].ACF[1] = "5336.0000";
    EXPECT_EQ(station.SavedConfig(), written) << station.SavedConfig().ToText().toStdString();
    TErrorList::ReleaseInstance();
}

// Add gives the copy of the last device that device's MMSI + 1: after 999999999 that is ten digits,
// more than an MMSI has and than its field shows. It is an error that holds Write back, also
// through edits of the new device's other fields, until the user types an MMSI; only then does
// the device reach the station, with the MMSI typed.
TEST_F(EndToEndWindowDevicePage, AnMMSIAddedBeyondNineDigitsIsAnErrorAndNeverWritten)
{
    StartWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ServeFor(kReadDelayMs * 5);
    auto* write = Find<QPushButton>("btnAtoNWrite");
    TErrorList* errors = TErrorList::GetInstance();
    const auto errorText = [&] {
        QStringList found;
        for (const TErrorEntry& e : errors->Errors())
            found << e.SourceTitle + " | " + e.ErrorMessage + " | " + e.MetaData;
        return found.join(" / ");
    };
    const QString mmsiError = "Aton 3 --> MMSI | Invalid MMSI: 1000000000 | DeviceData;3,MMSI";

    QTest::keyClick(Find<QTreeWidget>("lstDevices"), Qt::Key_End);
    ASSERT_EQ(Page()->DeviceData(), handler->Device(2));
    TypeInto(Page()->fldAtoNMMSI, "999999999");
    ASSERT_EQ(handler->Device(2)->MMSI, 999999999u);
    ASSERT_EQ(errorText(), QString());
    ASSERT_TRUE(write->isEnabled());

    Click("btnAddDevice");
    ASSERT_EQ(handler->DeviceCount(), 4);
    ASSERT_EQ(Page()->DeviceData(), handler->Device(3));
    EXPECT_EQ(handler->Device(3)->MMSI, 1000000000u);
    EXPECT_EQ(errorText(), mmsiError);
    EXPECT_FALSE(write->isEnabled());

    TypeInto(Page()->fldAtoNName->fldName(), "NEW MARK");
    ServeFor(kReadDelayMs * 5);
    EXPECT_EQ(handler->Device(3)->Name, "NEW MARK");
    EXPECT_EQ(handler->Device(3)->MMSI, 1000000000u) << "not the nine digits the field shows";
    EXPECT_EQ(errorText(), mmsiError);
    EXPECT_FALSE(write->isEnabled());

    TypeInto(Page()->fldAtoNMMSI, "992111999");
    EXPECT_EQ(errorText(), QString());
    ASSERT_TRUE(write->isEnabled());
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    QList<uint64_t> saved;
    for (const TStationAtoN& aton : station.SavedConfig().AtoNs)
        saved << aton.MMSI;
    EXPECT_EQ(saved, (QList<uint64_t>{2111111, 992111112, 999999999, 992111999}));
    for (const QString& sentence : station.Received())
        EXPECT_FALSE(sentence.contains("1000000000")) << sentence.toStdString();
    TErrorList::ReleaseInstance();
}

// The arrangements the device page is tried in: the screen the window opens on, and whether the
// user then makes the window narrower than the page's two columns.
struct TTabCase {
    QSize Screen;
    bool Narrowed;
    TFrameDeviceData::EArrangement Arrangement;
};

std::string TabCaseName(const testing::TestParamInfo<TTabCase>& info)
{
    static const char* const names[] = {"Wide", "TwoColumns", "OneColumn"};
    return std::string(names[info.param.Arrangement]) + "On" + std::to_string(info.param.Screen.width());
}

// The Tab key goes through the device page in the order its arrangement shows the groups, column
// by column from the top, the message table's cells right after the Messages group's own controls,
// then on to the window's buttons; every control it stops at shows the focus.
class EndToEndWindowTabOrder : public EndToEndWindowDevicePage, public testing::WithParamInterface<TTabCase> {
protected:
    static constexpr int kMostStops = 400;
    static constexpr int kNarrower = 40; // below the two columns' width

    enum EGroup { gMode, gDescriptor, gVHF, gHandling, gPosition, gDimension, gMessages };

    // The named controls of a group, top to bottom; those hidden or disabled are no stops.
    static QStringList GroupControls(EGroup group, bool inland)
    {
        switch (group) {
        case gMode:
            return {inland ? "rbtnModeInland" : "rbtnModeMaritime"}; // the checked one of the pair
        case gDescriptor:
            return inland ? QStringList{"fldAtoNMMSI", "fldAtoNName", "boxSyncLost", "boxVirtualFlag", "udPageID",
                                        "boxAtoNType", "udDirOfImpact"}
                          : QStringList{"fldAtoNMMSI", "fldAtoNName", "boxSyncLost", "boxVirtualFlag", "boxAtoNType",
                                        "udPageID", "udDirOfImpact"};
        case gVHF:
            return {"boxChannelA", "boxChannelB"};
        case gHandling:
            return {"boxAtoNAck"};
        case gPosition:
            return {"boxAtoNEPFS", "boxOffPosBehaviour", "udOffPosThresh", "fldAtoNLatitude", "fldAtoNLongitude",
                    "btnCurrentPos"};
        case gDimension:
            return {"udDimA", "udDimB", "udDimC", "udDimD"};
        case gMessages:
            return {"boxAtoNMessages", "btnMessageAdd"};
        }
        return {};
    }

    static QList<EGroup> GroupOrder(TFrameDeviceData::EArrangement arrangement)
    {
        if (arrangement == TFrameDeviceData::arTwoColumns) // the dimension below the message handling
            return {gMode, gDescriptor, gVHF, gHandling, gDimension, gPosition, gMessages};
        return {gMode, gDescriptor, gVHF, gHandling, gPosition, gDimension, gMessages};
    }

    // The error list is a stop while it lists errors (a new message's destination is one).
    static QStringList WindowControls()
    {
        QStringList names = {"btnAtoNRead", "btnAtoNWrite", "btnClearConfig", "btnToggleGPS", "btnToggleAIS"};
        if (ErrorCount() > 0)
            names << "lstErrors";
        return names << "FComboBoxPortName" << "FComboBoxBaudrate" << "FButtonOpenClose";
    }

    bool IsStop(const QWidget* w) const { return w && w->isVisible() && w->isEnabled(); }

    // The stops expected from the device list on, up to the port's Open/Close button.
    QStringList Expected(bool inland) const
    {
        QStringList keys;
        for (EGroup group : GroupOrder(Page()->Arrangement()))
            for (const QString& name : GroupControls(group, inland))
                if (IsStop(window->findChild<QWidget*>(name)))
                    keys << name;
        const TFrameControlTable* table = Page()->MessageTable;
        for (int row = 0; row < int(table->Rows().size()); ++row)
            for (int column = 0; column < int(table->Columns().size()); ++column)
                if (const QWidget* cell = table->GetControl(column, row);
                    IsStop(cell) && (cell->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                    keys << QStringLiteral("MessageTable[%1,%2]").arg(column).arg(row);
        for (const QString& name : WindowControls())
            if (IsStop(window->findChild<QWidget*>(name)))
                keys << name;
        return keys;
    }

    // A stop by the name expected of it: a table cell by column and row, else its own or its
    // nearest named parent's name of the lists above, else its class and names up to the window.
    QString KeyOf(QWidget* stop) const
    {
        const TFrameControlTable* table = Page()->MessageTable;
        for (int row = 0; row < int(table->Rows().size()); ++row)
            for (int column = 0; column < int(table->Columns().size()); ++column)
                if (QWidget* cell = table->GetControl(column, row); cell == stop || cell->isAncestorOf(stop))
                    return QStringLiteral("MessageTable[%1,%2]").arg(column).arg(row);
        QStringList names = WindowControls();
        for (EGroup group : GroupOrder(TFrameDeviceData::arWide))
            names << GroupControls(group, true) << GroupControls(group, false);
        names << QStringLiteral("rbtnModeMaritime") << QStringLiteral("rbtnModeInland") << QStringLiteral("lstDevices")
              << QStringLiteral("lstErrors");
        QStringList path;
        for (QWidget* w = stop; w; w = w->parentWidget()) {
            if (names.contains(w->objectName()))
                return w->objectName();
            path.prepend(w->objectName());
        }
        return QString::fromLatin1(stop->metaObject()->className()) + QLatin1Char(' ') + path.join(QLatin1Char('/'));
    }

    // From the device list round the page to the port's button, as the user presses Tab.
    void ExpectTabRound(bool inland)
    {
        QWidget* start = Find<QWidget>("lstDevices");
        start->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitUntil([&] { return start->hasFocus(); }));
        const QList<TTabStop> stops = TabStops(Find<QWidget>("FButtonOpenClose"), kMostStops);
        QStringList keys;
        for (const TTabStop& stop : stops) {
            keys << KeyOf(stop.Control);
            EXPECT_EQ(stop.Unseen, QString()) << keys.last().toStdString();
        }
        EXPECT_EQ(keys.join(QLatin1Char('\n')), Expected(inland).join(QLatin1Char('\n')));
    }

    // Presses Space on the control, with the focus there as the keyboard brings it.
    static void PressSpace(QWidget* control)
    {
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitUntil([&] { return control->hasFocus(); }));
        QTest::keyClick(control, Qt::Key_Space);
        ServeFor(kReadDelayMs);
    }
};

TEST_P(EndToEndWindowTabOrder, TabFollowsThePagesArrangementAndReachesTheWindowsButtonsAfterIt)
{
    StartWindow();
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto screen = std::find_if(screens.begin(), screens.end(),
                                     [](QScreen* s) { return s->geometry().size() == GetParam().Screen; });
    ASSERT_NE(screen, screens.end()) << "the window tests' screen of " << GetParam().Screen.width();
    window->setScreen(*screen);
    window->move((*screen)->availableGeometry().topLeft());
    ShowWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ASSERT_TRUE(PortOpen());
    ASSERT_EQ(ErrorCount(), 0);
    for (const char* name : {"btnAtoNRead", "btnAtoNWrite", "btnClearConfig"})
        ASSERT_TRUE(Find<QPushButton>(name)->isEnabled()) << name;
    if (GetParam().Narrowed) {
        const int width = Page()->ArrangementMinimum(TFrameDeviceData::arTwoColumns).width() - kNarrower;
        window->resize(window->width() - (Page()->width() - width), window->height());
    }
    ASSERT_TRUE(WaitUntil([&] { return Page()->Arrangement() == GetParam().Arrangement; }))
        << "arrangement " << Page()->Arrangement() << " at a page width of " << Page()->width();

    {
        SCOPED_TRACE("as read");
        ExpectTabRound(false);
    }
    // A message added and one removed with the keyboard: the table's rows are made anew.
    const size_t rows = Page()->MessageTable->Rows().size();
    PressSpace(Page()->btnMessageAdd);
    ASSERT_EQ(Page()->MessageTable->Rows().size(), rows + 1);
    {
        SCOPED_TRACE("with a message added");
        ExpectTabRound(false);
    }
    PressSpace(Page()->MessageTable->GetControl(TFrameDeviceData::mcRemove, int(rows) - 1));
    ASSERT_EQ(Page()->MessageTable->Rows().size(), rows);
    {
        SCOPED_TRACE("with a message removed");
        ExpectTabRound(false);
    }
    // Inland, the page identifier stands above the type.
    PressSpace(Page()->rbtnModeInland);
    ASSERT_TRUE(Page()->rbtnModeInland->isChecked());
    {
        SCOPED_TRACE("inland");
        ExpectTabRound(true);
    }
}

INSTANTIATE_TEST_SUITE_P(Arrangements, EndToEndWindowTabOrder,
                         testing::Values(TTabCase{QSize(1600, 1000), false, TFrameDeviceData::arWide},
                                         TTabCase{QSize(1366, 768), false, TFrameDeviceData::arTwoColumns},
                                         TTabCase{QSize(1280, 800), true, TFrameDeviceData::arOneColumn}),
                         TabCaseName);

} // namespace
