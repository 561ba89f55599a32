// The Repeater tab against the simulated station: the Read fills the table, an edit goes out with
// the Write.
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"
#include "ui/FrameRepeater.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/UpDownCounter.h"

#include <QTabWidget>
#include <QToolButton>

namespace {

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

} // namespace
