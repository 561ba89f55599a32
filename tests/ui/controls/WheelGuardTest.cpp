// The wheel guard: an unfocused drop-down, counter or spin box leaves the wheel to the scroll area
// around it; once clicked into, the wheel steps it.

#include "ui/controls/WheelGuard.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/WheelHelpers.h"
#include "tests/support/WindowHelpers.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/UpDownCounter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

class WheelGuardTest : public testing::Test {
protected:
    // A window smaller than its page, which scrolls; the page holds one of each value control,
    // and a control table with a drop-down and a counter column, all away from their limits.
    void SetUp() override
    {
        TWheelGuard::Install();
        FWindow = std::make_unique<QWidget>();
        FWindow->resize(400, 300);
        auto* layout = new QVBoxLayout(FWindow.get());
        FOutside = new QLineEdit(FWindow.get());
        FArea = new QScrollArea(FWindow.get());
        FArea->setWidgetResizable(true);
        layout->addWidget(FOutside);
        layout->addWidget(FArea);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->addSpacing(400);
        FCombo = new QComboBox(page);
        FCombo->addItems({"2086", "2087", "2088"});
        FCombo->setCurrentIndex(1);
        column->addWidget(FCombo);
        FCounter = new TUpDownCounter(page);
        FCounter->SetValue(40);
        FCounter->setFixedHeight(TUpDownCounter::kDefaultHeight);
        column->addWidget(FCounter);
        FSpin = new QSpinBox(page);
        FSpin->setValue(7);
        column->addWidget(FSpin);
        FTable = new TFrameControlTable(page);
        FTable->setFixedSize(300, 80);
        FTable->BeginUpdate();
        auto kinds = std::make_unique<TCtrlParamComboBox>();
        kinds->Items = {"Off", "RI 0", "RI 1"};
        FTable->AddColumn("Kind", 80, std::move(kinds));
        auto count = std::make_unique<TCtrlParamUpDownCounter>();
        count->MaxValue = 30;
        FTable->AddColumn("Count", 80, std::move(count));
        FTable->AddRow({"1", "15"});
        FTable->EndUpdate();
        FTable->OnCellChanged = [this](QObject*, int col, int row) { FCellChanges.append(QPoint(col, row)); };
        column->addWidget(FTable);
        column->addSpacing(400);
        FArea->setWidget(page);
        ASSERT_TRUE(ShowActive(FWindow.get()));
    }
    void TearDown() override { FWindow.reset(); }

    QScrollBar* Bar() const { return FArea->verticalScrollBar(); }

    std::unique_ptr<QWidget> FWindow;
    QLineEdit* FOutside = nullptr;
    QScrollArea* FArea = nullptr;
    QComboBox* FCombo = nullptr;
    TUpDownCounter* FCounter = nullptr;
    QSpinBox* FSpin = nullptr;
    TFrameControlTable* FTable = nullptr;
    QList<QPoint> FCellChanges;
};

TEST_F(WheelGuardTest, TheWheelScrollsOverAnUnfocusedControlAndStepsItOnceClickedInto)
{
    struct Case {
        const char* name;
        QWidget* control;
        QPoint cell; // of the table, (-1, -1) outside it
    };
    const Case cases[] = {
        {"drop-down", FCombo, {-1, -1}},
        {"counter", FCounter, {-1, -1}},
        {"spin box", FSpin, {-1, -1}},
        {"drop-down cell", FTable->GetControl(0, 0), {0, 0}},
        {"counter cell", FTable->GetControl(1, 0), {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(ShownValueControls(FWindow.get()).count(c.control), 1);
        FOutside->setFocus();
        FArea->ensureWidgetVisible(c.control, 0, 100); // room to scroll both ways
        const QPoint centre = c.control->rect().center();
        const double shown = ShownValue(c.control);
        const QString text = c.cell.x() < 0 ? QString() : FTable->GetValue(c.cell.x(), c.cell.y());

        // Not focused: each notch scrolls the page, which moves other controls under the pointer.
        const QPoint pointer = c.control->mapTo(FArea->viewport(), centre);
        for (int notch : {-kWheelNotch, kWheelNotch, kWheelNotch, -kWheelNotch}) {
            const int before = Bar()->value();
            ASSERT_TRUE(before > Bar()->minimum() && before < Bar()->maximum());
            TurnWheel(FArea->viewport(), pointer, notch);
            EXPECT_EQ(Bar()->value() > before, notch < 0) << before << " -> " << Bar()->value();
            EXPECT_NE(Bar()->value(), before);
        }
        EXPECT_EQ(ShownValue(FCombo), 1);
        EXPECT_EQ(ShownValue(FCounter), 40);
        EXPECT_EQ(ShownValue(FSpin), 7);
        EXPECT_EQ(ShownValue(c.control), shown);
        EXPECT_TRUE(FOutside->hasFocus()) << "the wheel took the focus to "
                                          << QApplication::focusWidget()->metaObject()->className();
        EXPECT_TRUE(FCellChanges.isEmpty());

        // Clicked into, the control takes the wheel: one notch is one step, and the page stays.
        FArea->ensureWidgetVisible(c.control, 0, 100);
        ClickInto(c.control);
        ASSERT_TRUE(TWheelGuard::HasFocus(c.control));
        const int scrolled = Bar()->value();
        const int notch = FreeNotch(c.control);
        TurnWheel(c.control, centre, notch);
        EXPECT_EQ(ShownValue(c.control), shown + NotchStep(c.control, notch));
        EXPECT_EQ(Bar()->value(), scrolled);
        if (c.cell.x() >= 0) {
            EXPECT_EQ(FCellChanges, QList<QPoint>{c.cell});
            EXPECT_NE(FTable->GetValue(c.cell.x(), c.cell.y()), text);
        }
        // Back to where it was, for the next cases.
        TurnWheel(c.control, centre, -notch);
        EXPECT_EQ(ShownValue(c.control), shown);
        FCellChanges.clear();
    }
}

} // namespace
