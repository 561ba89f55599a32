// The Repeater tab against the simulated station: the Read fills the table, an edit goes out with
// the Write, and values the pages cannot show go back as the station gave them.
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"
#include "ui/pages/FrameDeviceData.h"
#include "ui/pages/FrameRepeater.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/UpDownCounter.h"
#include "ui/editors/CoordinateEdit.h"
#include "ui/editors/NameOfAtoN.h"
#include "ui/map/Map.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

constexpr int kReadDelayMs = 20;

class EndToEndWindowRepeater : public TWindowStationTest {};

TEST_F(EndToEndWindowRepeater, TheReadFillsTheTableAndAnEditGoesOutWithTheWrite)
{
    TStationConfig config = TStationConfig::Example();
    config.Repeater = QStringList({"1", "20", "OFF", "30", "0", "15", "25"});
    config.RepeaterSART = QStringLiteral("1");
    Start(config);
    Connect();
    Find<QTabWidget>("tabMain")->setCurrentWidget(Find<QWidget>("tabRepeater"));
    TFrameControlTable* table = window->FrameRepeater()->GridRepeater();
    EXPECT_EQ(table->GetValue(TFrameRepeater::kColRepeatIndicator, TFrameRepeater::kRowMsg6), "2");
    EXPECT_EQ(table->GetValue(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg6), "20");
    EXPECT_EQ(table->GetValue(TFrameRepeater::kColRepeatIndicator, TFrameRepeater::kRowMsg21), "1");
    EXPECT_EQ(table->GetValue(TFrameRepeater::kColRange, TFrameRepeater::kRowMsg21), "2.5");
    EXPECT_EQ(table->GetValue(TFrameRepeater::kColRepeatIndicator, TFrameRepeater::kRowSART), "2");

    auto* guard = dynamic_cast<TUpDownCounter*>(table->GetControl(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg21));
    ASSERT_NE(guard, nullptr);
    QTest::mouseClick(guard->UpDown()->UpButton(), Qt::LeftButton);
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(station.Config().Repeater, QStringList({"1", "20", "OFF", "30", "0", "16", "25"}));
    EXPECT_EQ(station.Config().RepeaterSART, "1");
}

// A station reporting values beyond what the pages' counters offer (an off-position threshold of
// 500 m, a guard time of 45 s and a range of 60 NM): edits of other fields on the device page and
// of a repeat indicator in the same row write them back unchanged.
TEST_F(EndToEndWindowRepeater, ValuesBeyondTheCountersGoBackUnchangedWithOtherEdits)
{
    TStationConfig config = TStationConfig::Example();
    config.AtoNs[0].ACG[1] = "0500";
    config.Repeater = QStringList({"1", "20", "OFF", "30", "0", "45", "600"});
    Start(config);
    TFrameDeviceData* page = window->FrameDeviceData();
    TTileSource nowhere; // nothing leaves the machine
    nowhere.BaseAddress = QStringLiteral("https://127.0.0.1:1/");
    page->FMap->SetTileSource(nowhere);
    page->fldAtoNLatitude->SetReadDelay(kReadDelayMs);
    page->fldAtoNLongitude->SetReadDelay(kReadDelayMs);
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ServeFor(kReadDelayMs * 5); // the coordinate edits report what was shown
    const TStationConfig given = station.Config();
    ASSERT_EQ(page->udOffPosThresh->Value(), 100);

    page->fldAtoNName->fldName()->selectAll();
    QTest::keyClicks(page->fldAtoNName->fldName(), "EDITED BUOY");
    Find<QTabWidget>("tabMain")->setCurrentWidget(Find<QWidget>("tabRepeater"));
    TFrameControlTable* table = window->FrameRepeater()->GridRepeater();
    auto* guard = dynamic_cast<TUpDownCounter*>(table->GetControl(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg21));
    ASSERT_NE(guard, nullptr);
    ASSERT_EQ(guard->Value(), 30);
    auto* indicator = qobject_cast<QComboBox*>(table->GetControl(TFrameRepeater::kColRepeatIndicator, TFrameRepeater::kRowMsg21));
    ASSERT_NE(indicator, nullptr);
    indicator->setCurrentIndex(3);
    emit indicator->activated(3);

    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    TStationConfig written = given;
    written.AtoNs[0].ACG[5] = "EDITED BUOY";
    written.Repeater[4] = "2";
    EXPECT_EQ(station.SavedConfig(), written) << station.SavedConfig().ToText().toStdString();
    EXPECT_EQ(station.SavedConfig().AtoNs[0].ACG[1], "0500");
    EXPECT_EQ(station.SavedConfig().Repeater, QStringList({"1", "20", "OFF", "30", "2", "45", "600"}));
}

// Rows pasted with Ctrl+V on the Repeater tab go out as the counters show them: guard times of 45 and
// 99 s and a range of 75.5 NM pasted are held at 30 s and 50 NM and written so, by every later Write
// too; a row whose guard time is no number is refused and its row goes out as it was read.
TEST_F(EndToEndWindowRepeater, PastedRowsAreWrittenAsTheCountersShowThem)
{
    TStationConfig config = TStationConfig::Example();
    config.Repeater = QStringList({"1", "20", "OFF", "30", "0", "15", "25"});
    Start(config);
    ShowWindow();
    Connect();
    ASSERT_EQ(Result(), "Ok");
    ClickTab(Find<QTabWidget>("tabMain"), Find<QTabWidget>("tabMain")->indexOf(Find<QWidget>("tabRepeater")));
    TFrameControlTable* table = window->FrameRepeater()->GridRepeater();
    const auto counter = [&](int col, int row) {
        return dynamic_cast<TUpDownCounter*>(table->GetControl(col, row));
    };
    ASSERT_NE(counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg8), nullptr);
    const struct {
        QWidget* focus;
        const char* row;
    } pastes[] = {
        {table->GetControl(TFrameRepeater::kColRepeatIndicator, TFrameRepeater::kRowMsg6), "Message 6:\t0\t45\t0"},
        {table->GetControl(TFrameRepeater::kColRepeatIndicator, TFrameRepeater::kRowMsg21), "Message 21:\t1\t99\t75.5"},
        {counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg8)->NumberBox(), "Message 8:\t2\tabc\t0"},
    };
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.row);
        if (auto* box = dynamic_cast<TNumberBox*>(paste.focus))
            QTest::mouseClick(box->findChild<QLineEdit*>(), Qt::LeftButton);
        else
            paste.focus->setFocus(Qt::TabFocusReason); // a click would open its list
        ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == paste.focus; }));
        QApplication::clipboard()->setText(QString::fromLatin1(paste.row));
        PasteByKey(kReadDelayMs);
    }
    EXPECT_EQ(counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg6)->Value(), 30);
    EXPECT_EQ(counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg8)->Value(), 30);
    EXPECT_EQ(counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg21)->Value(), 30);
    EXPECT_EQ(counter(TFrameRepeater::kColRange, TFrameRepeater::kRowMsg21)->Value(), 50);

    for (int write = 0; write < 2; ++write) {
        SCOPED_TRACE(write);
        station.ClearReceived();
        Click("btnAtoNWrite");
        ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
        EXPECT_EQ(Result(), "Ok");
        QStringList sent;
        for (const QString& sentence : station.Received())
            if (sentence.startsWith(QLatin1String("$PKXR,SET,REPEAT_CTRL,")))
                sent << sentence.left(sentence.indexOf(QLatin1Char('*')));
        EXPECT_EQ(sent, QStringList({"$PKXR,SET,REPEAT_CTRL,OFF,30,OFF,30,0,30,500"}));
    }
}

} // namespace
