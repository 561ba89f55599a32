// The wheel guard: an unfocused drop-down, counter or spin box leaves the wheel to the scroll area
// around it; once clicked into, the wheel steps it. A page that scrolls goes on scrolling when a
// control or a wheel view comes under the pointer, as long as the notches follow closely.

#include "ui/controls/WheelGuard.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/WheelHelpers.h"
#include "tests/support/WindowHelpers.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/UpDownCounter.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands for the map: a view that takes every wheel turn it gets.
class TWheelView : public QWidget {
public:
    explicit TWheelView(QWidget* parent)
        : QWidget(parent)
    {
        TWheelGuard::AddWheelView(this);
    }
    int Turns = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        ++Turns;
        event->accept();
    }
};

class WheelGuardTest : public testing::Test {
protected:
    // A window smaller than its page, which scrolls; the page holds one of each value control,
    // a control table with a drop-down and a counter column, all away from their limits, and a
    // wheel view, with free page space between them.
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
        column->addSpacing(kGap);
        FCounter = new TUpDownCounter(page);
        FCounter->SetValue(40);
        FCounter->setFixedHeight(TUpDownCounter::kDefaultHeight);
        column->addWidget(FCounter);
        column->addSpacing(kGap);
        FSpin = new QSpinBox(page);
        FSpin->setValue(7);
        column->addWidget(FSpin);
        column->addSpacing(kGap);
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
        column->addSpacing(kGap);
        FView = new TWheelView(page);
        FView->setFixedSize(300, 60);
        column->addWidget(FView);
        column->addSpacing(400);
        FArea->setWidget(page);
        ASSERT_TRUE(ShowActive(FWindow.get()));
    }
    void TearDown() override { FWindow.reset(); }

    static constexpr int kGap = 100;

    QScrollBar* Bar() const { return FArea->verticalScrollBar(); }

    // What a taker shows: a control's value, the turns a view took.
    double Shown(QWidget* taker) const { return taker == FView ? FView->Turns : ShownValue(taker); }

    TWheelClock FClock;

    std::unique_ptr<QWidget> FWindow;
    QLineEdit* FOutside = nullptr;
    QScrollArea* FArea = nullptr;
    QComboBox* FCombo = nullptr;
    TUpDownCounter* FCounter = nullptr;
    QSpinBox* FSpin = nullptr;
    TFrameControlTable* FTable = nullptr;
    TWheelView* FView = nullptr;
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

// Only a focus that the user gave (a click, Tab, Backtab, a shortcut) lets a notch change the control;
// a tab change, a dialog opening or the program give it otherwise, and the page scrolls.
TEST_F(WheelGuardTest, OnlyAFocusTheUserGaveLetsTheWheelChangeTheControl)
{
    const struct {
        Qt::FocusReason reason;
        bool takes;
    } reasons[] = {
        {Qt::MouseFocusReason, true},         {Qt::TabFocusReason, true},    {Qt::BacktabFocusReason, true},
        {Qt::ShortcutFocusReason, true},      {Qt::OtherFocusReason, false}, {Qt::ActiveWindowFocusReason, false},
        {Qt::PopupFocusReason, false},
    };
    for (QWidget* control : {static_cast<QWidget*>(FCombo), static_cast<QWidget*>(FCounter), static_cast<QWidget*>(FSpin)}) {
        for (const auto& r : reasons) {
            SCOPED_TRACE(std::string(control->metaObject()->className()) + " focused for reason "
                         + std::to_string(int(r.reason)));
            FOutside->setFocus(Qt::MouseFocusReason);
            FArea->ensureWidgetVisible(control, 0, 100);
            QWidget* focus = control == FCounter ? FCounter->NumberBox() : control;
            focus->setFocus(r.reason);
            ASSERT_TRUE(TWheelGuard::HasFocus(control));
            const double shown = ShownValue(control);
            const int scrolled = Bar()->value();
            FClock.Pause();
            TurnWheel(control, control->rect().center(), kWheelNotch);
            if (r.takes) {
                EXPECT_EQ(ShownValue(control), shown + NotchStep(control, kWheelNotch));
                EXPECT_EQ(Bar()->value(), scrolled);
                TurnWheel(control, control->rect().center(), -kWheelNotch); // back, in the same gesture
            } else {
                EXPECT_NE(Bar()->value(), scrolled) << "the page did not scroll";
            }
            EXPECT_EQ(ShownValue(control), shown);
            EXPECT_TRUE(TWheelGuard::HasFocus(control));
        }
    }
}

// The focus that comes back with its window keeps who gave it: the user's still takes the wheel, the
// program's does not.
TEST_F(WheelGuardTest, FocusComingBackWithItsWindowKeepsWhoGaveIt)
{
    QWidget other;
    other.resize(100, 100);
    for (bool byUser : {true, false}) {
        SCOPED_TRACE(byUser ? "clicked into" : "focused by the program");
        FArea->ensureWidgetVisible(FCombo, 0, 100);
        FOutside->setFocus(Qt::MouseFocusReason);
        if (byUser)
            ClickInto(FCombo);
        else
            FCombo->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(ShowActive(&other));
        ASSERT_TRUE(ShowActive(FWindow.get()));
        ASSERT_TRUE(FCombo->hasFocus());
        EXPECT_EQ(TWheelGuard::HasUserFocus(FCombo), byUser);
        const int scrolled = Bar()->value();
        FClock.Pause();
        TurnWheel(FCombo, FCombo->rect().center(), -kWheelNotch);
        EXPECT_EQ(ShownValue(FCombo), byUser ? 2 : 1);
        EXPECT_EQ(Bar()->value() == scrolled, byUser);
        FCombo->setCurrentIndex(1);
        other.hide();
    }
}

// A dialog whose first control was given the focus before it showed announces that control with a
// Tab as it opens: that is not the user's, and the wheel leaves it alone until clicked into.
TEST_F(WheelGuardTest, ADialogOpeningWithTheFocusOnAControlLeavesItToTheUser)
{
    QDialog dialog(FWindow.get());
    auto* layout = new QVBoxLayout(&dialog);
    auto* scheme = new QComboBox(&dialog);
    scheme->addItems({"RATDMA", "FATDMA"});
    scheme->setCurrentIndex(1);
    layout->addWidget(scheme);
    layout->addWidget(new QLineEdit(&dialog));
    scheme->setFocus();
    ASSERT_TRUE(ShowActive(&dialog));
    ASSERT_TRUE(scheme->hasFocus());
    FClock.Pause();
    TurnWheel(scheme, scheme->rect().center(), kWheelNotch);
    EXPECT_EQ(scheme->currentIndex(), 1);

    ClickInto(scheme);
    ASSERT_TRUE(ShowActive(&dialog)); // the offscreen platform activates no window when the list closes
    ASSERT_TRUE(TWheelGuard::HasUserFocus(scheme));
    FClock.Pause();
    TurnWheel(scheme, scheme->rect().center(), kWheelNotch);
    EXPECT_EQ(scheme->currentIndex(), 0);
}

// A page scroll begun over free space runs into a control the user clicked into, or into a view: the
// next notch scrolls on unless a new gesture begins there: after a pause, with the pointer moved, or
// after a click.
TEST_F(WheelGuardTest, NotchesOfAGestureGoWhereItsFirstWent)
{
    const int notchScroll = NotchScroll(FArea);
    ASSERT_GT(notchScroll, 0);
    ASSERT_LT(notchScroll, kGap);
    enum TBetween { Nothing, PauseOfTheGap, LongerPause, Nudge, Move, Click };
    const struct {
        const char* name;
        TBetween between;
        bool takes; // the taker takes the second notch
    } cases[] = {
        {"nothing between", Nothing, false},
        {"a pause of 1.5 s", PauseOfTheGap, false},
        {"a longer pause", LongerPause, true},
        {"the pointer nudged", Nudge, false},
        {"the pointer moved", Move, true},
        {"a click", Click, true},
    };
    for (QWidget* taker : {static_cast<QWidget*>(FCombo), static_cast<QWidget*>(FCounter),
                           static_cast<QWidget*>(FSpin), FTable->GetControl(0, 0), static_cast<QWidget*>(FView)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(taker->metaObject()->className()) + ", " + c.name);
            FArea->ensureWidgetVisible(taker, 0, 100);
            if (taker != FView)
                ClickInto(taker);
            FClock.Pause();
            const std::optional<TScrollSpot> spot = ScrollSpotAbove(FArea, taker, notchScroll);
            ASSERT_TRUE(spot && spot->Notches == 1);
            ASSERT_FALSE(TWheelGuard::Taker(FArea->viewport()->childAt(spot->At))) << "not free page space";
            QPoint pointer = FArea->viewport()->mapToGlobal(spot->At);
            const double shown = Shown(taker);

            TurnWheel(FArea->viewport(), spot->At, -kWheelNotch);
            ASSERT_TRUE(Under(taker, pointer)) << "the first notch did not bring it under the pointer";
            EXPECT_EQ(Shown(taker), shown);
            switch (c.between) {
            case Nothing:
                break;
            case PauseOfTheGap:
                FClock.Pass(TWheelGuard::kGestureGapMs);
                break;
            case LongerPause:
                FClock.Pause();
                break;
            case Nudge:
                pointer += QPoint(TWheelGuard::kPointerStillPx, 0);
                break;
            case Move:
                pointer += QPoint(TWheelGuard::kPointerStillPx + 1, 0);
                break;
            case Click: {
                QWidget* hit = FWindow->childAt(FWindow->mapFromGlobal(pointer)); // a counter's number box
                QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFromGlobal(pointer));
                if (auto* combo = qobject_cast<QComboBox*>(taker))
                    combo->hidePopup();
                break;
            }
            }
            const int scrolled = Bar()->value();
            FCellChanges.clear();
            TurnWheel(taker, taker->mapFromGlobal(pointer), -kWheelNotch);
            if (c.takes) {
                EXPECT_EQ(Shown(taker), taker == FView ? shown + 1 : shown + NotchStep(taker, -kWheelNotch));
                EXPECT_EQ(Bar()->value(), scrolled);
                // A gesture begun over it stays with it.
                TurnWheel(taker, taker->mapFromGlobal(pointer), kWheelNotch);
                EXPECT_EQ(Shown(taker), taker == FView ? shown + 2 : shown);
                EXPECT_EQ(Bar()->value(), scrolled);
                FView->Turns = 0;
            } else {
                EXPECT_EQ(Shown(taker), shown);
                EXPECT_GT(Bar()->value(), scrolled) << "the page stopped";
                EXPECT_TRUE(FCellChanges.isEmpty());
            }
            if (taker != FView) {
                EXPECT_TRUE(TWheelGuard::HasFocus(taker));
            }
        }
    }
}

} // namespace
