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

} // namespace
