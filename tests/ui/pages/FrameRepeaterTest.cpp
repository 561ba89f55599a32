/*
 * Tests the repeater page, a table with rows for messages 6, 8, 21 and SART and columns for a
 * caption, a repeat-indicator drop-down, a guard-time counter and a range counter. The fixture
 * builds and shows the page and then puts known values in the handler's repeater record. Most
 * tests fill the table from that record with UpdateControls, act through the mouse, keyboard,
 * clipboard, locale or language, and compare Record()'s text against the expected record.
 * LanguageChanged rebuilds the cells, so several tests check that the record survives it.
 */
#include "ui/pages/FrameRepeater.h"

#include "tests/support/CounterTest.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/PageTest.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowHelpers.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/UpDownCounter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Owns one page per test; FHandler, FFolder and FLanguage are used here as they come from
// TPageTest.
class FrameRepeaterTest : public TPageTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the page and the record below both go through
        // FHandler.
        TPageTest::SetUp();
        FPage = std::make_unique<TFrameRepeater>();
        FPage->resize(500, 300);
        // Builds the cells with their texts. The SART visibility test checks them in this state,
        // before any UpdateControls.
        FPage->LanguageChanged();
        // An ASSERT here stops the test before any step runs on a page that is not shown and
        // active.
        ASSERT_TRUE(ShowActive(FPage.get()));
        // The record is set after the page is built, so the table shows these values only once a
        // test calls UpdateControls. Fields are in the order indicator, guard time, range; for
        // example {2, 15, 2.5} is written by Record() as 2/15/2.5.
        FHandler->Repeater.FunctionAvailable = true;
        FHandler->Repeater.Message6 = {1, 19, 0};
        FHandler->Repeater.Message8 = {0, 30, 0};
        FHandler->Repeater.Message21 = {2, 15, 2.5};
        FHandler->Repeater.MessageSART = {3, 30, 0};
    }
    void TearDown() override
    {
        // The page is destroyed before the base TearDown runs, while the objects the base set up
        // still exist.
        FPage.reset();
        TPageTest::TearDown();
    }

    TFrameControlTable* Table() const { return FPage->GridRepeater(); }
    QString Value(int col, int row) const { return Table()->GetValue(col, row); }
    TUpDownCounter* Counter(int col, int row) const
    {
        // The cast yields null for a cell that holds no counter. EXPECT records the failure with
        // the cell's coordinates and still returns the pointer.
        auto* counter = dynamic_cast<TUpDownCounter*>(Table()->GetControl(col, row));
        EXPECT_NE(counter, nullptr) << col << "," << row;
        return counter;
    }
    QComboBox* Indicator(int row) const
    {
        // The pointer is checked with EXPECT, not ASSERT, so a test goes on after a cell holds no
        // drop-down.
        auto* box = qobject_cast<QComboBox*>(Table()->GetControl(TFrameRepeater::kColRepeatIndicator, row));
        EXPECT_NE(box, nullptr) << row;
        return box;
    }
    static void Choose(QComboBox* box, int index)
    {
        // Qt emits activated only on user interaction, not on setCurrentIndex, so it is emitted by
        // hand to stand for a choice made by the user.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    static void Click(TUpDownCounter* counter, bool up)
    {
        // A real mouse click on the arrow, so the counter's own stepping and limits apply.
        QTest::mouseClick(up ? counter->UpDown()->UpButton() : counter->UpDown()->DownButton(), Qt::LeftButton);
    }
    // The repeater record as text.
    QString Record() const
    {
        // Gives message 6, 8, 21 and SART in that order, each as indicator/guard/range with a
        // space between them; trimmed() drops the trailing space, giving for example "1/19/0
        // 0/30/0 2/15/2.5 3/30/0".
        QString text;
        const TRepeater& r = FHandler->Repeater;
        for (const TRepeaterMessage* m : {&r.Message6, &r.Message8, &r.Message21, &r.MessageSART})
            text += QStringLiteral("%1/%2/%3 ").arg(m->RepeatIndicator).arg(m->GuardTime).arg(m->Range);
        return text.trimmed();
    }

    std::unique_ptr<TFrameRepeater> FPage;
};

TEST_F(FrameRepeaterTest, TheRecordIsShownAndFillingWritesNothingBack)
{
    // The record is compared before and after filling to prove UpdateControls only reads it.
    const QString before = Record();
    FPage->UpdateControls();
    EXPECT_EQ(Record(), before);

    // Index 2 matches the indicator 2 of message 21; a range of 2.5 appears both as the cell text
    // "2.5" and as the counter's value.
    EXPECT_EQ(Indicator(TFrameRepeater::kRowMsg21)->currentIndex(), 2);
    EXPECT_EQ(Indicator(TFrameRepeater::kRowMsg21)->currentText(), "Repeat RI up to RI = 1");
    EXPECT_EQ(Counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg21)->Value(), 15);
    EXPECT_EQ(Value(TFrameRepeater::kColRange, TFrameRepeater::kRowMsg21), "2.5");
    EXPECT_EQ(Counter(TFrameRepeater::kColRange, TFrameRepeater::kRowMsg21)->Value(), 2.5);
    EXPECT_EQ(Indicator(TFrameRepeater::kRowSART)->currentText(), "Repeat up to RI = 2");
    EXPECT_EQ(Table()->GetValue(TFrameRepeater::kColMessage, TFrameRepeater::kRowSART), "Message SART:");
}

TEST_F(FrameRepeaterTest, AnEditWritesExactlyItsValueAndTheOthersAsShown)
{
    FPage->UpdateControls();
    // Guard time 19 of message 6 goes up one step to 20; the other fields of all rows must keep
    // their values.
    QTest::mouseClick(Counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg6)->UpDown()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(FHandler->Repeater.Message6.GuardTime, 20);
    EXPECT_EQ(Record(), "1/20/0 0/30/0 2/15/2.5 3/30/0");

    QComboBox* ri8 = Indicator(TFrameRepeater::kRowMsg8);
    // Choosing entry 3 for message 8 turns its 0 into 3 and leaves message 6's new guard time of
    // 20 in place.
    ri8->setCurrentIndex(3);
    emit ri8->activated(3);
    EXPECT_EQ(Record(), "1/20/0 3/30/0 2/15/2.5 3/30/0");
}

// Guard times and a range beyond what the counters offer (from the station or a file) show at the
// counters' limits but stay in the record through edits of other cells, also of their own row and
// after the cells are rebuilt, until the user changes that very cell.
TEST_F(FrameRepeaterTest, ValuesBeyondTheCountersStayUntilTheirOwnCellIsChanged)
{
    FHandler->Repeater.Message6 = {1, 45, 0};
    FHandler->Repeater.Message21 = {2, 40, 60.5};
    FPage->UpdateControls();
    EXPECT_EQ(Record(), "1/45/0 0/30/0 2/40/60.5 3/30/0");
    EXPECT_EQ(Counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg6)->Value(), 30);
    EXPECT_EQ(Counter(TFrameRepeater::kColRange, TFrameRepeater::kRowMsg21)->Value(), 50);

    // The cases run in order on one record, so each expected record builds on the one before.
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* record;
    } const cases[] = {
        {"the indicator of the same row", [&] { Choose(Indicator(TFrameRepeater::kRowMsg21), 1); },
         "1/45/0 0/30/0 1/40/60.5 3/30/0"},
        {"another row's guard time", [&] { Click(Counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg8), false); },
         "1/45/0 0/29/0 1/40/60.5 3/30/0"},
        {"the cells rebuilt by the texts", [&] { FPage->LanguageChanged(); }, "1/45/0 0/29/0 1/40/60.5 3/30/0"},
        {"the indicator of message 6", [&] { Choose(Indicator(TFrameRepeater::kRowMsg6), 3); },
         "3/45/0 0/29/0 1/40/60.5 3/30/0"},
        {"the guard time of message 6 itself", [&] { Click(Counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg6), false); },
         "3/29/0 0/29/0 1/40/60.5 3/30/0"},
        {"the range itself", [&] { Click(Counter(TFrameRepeater::kColRange, TFrameRepeater::kRowMsg21), false); },
         "3/29/0 0/29/0 1/40/49.9 3/30/0"},
        {"the guard time of message 21 itself", [&] { Click(Counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg21), true); },
         "3/29/0 0/29/0 1/30/49.9 3/30/0"},
    };
    // Worked through: message 6's guard time stays 45 while its indicator changes, but one step
    // down from the 30 the counter shows writes 29. The range steps from 50 to 49.9. Message 21's
    // up arrow at the limit 30 writes 30 over the 40 kept until then.
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(Record(), c.record) << c.what;
    }
}

// A station may report a repeat indicator beyond the four entries: the list then shows no entry, never
// the entry of the indicator shown before, and the indicator stays in the record through edits of the
// other cells, as Write sends it.
TEST_F(FrameRepeaterTest, AnIndicatorBeyondTheEntriesShowsNoEntryAndStays)
{
    // First show indicator 2, so the check below proves the list drops that entry instead of
    // keeping it.
    FHandler->Repeater.Message6.RepeatIndicator = 2;
    FPage->UpdateControls();
    ASSERT_EQ(Indicator(TFrameRepeater::kRowMsg6)->currentIndex(), 2);
    FHandler->Repeater.Message6.RepeatIndicator = 6;
    FPage->UpdateControls();
    // Indicator 6 is outside the four entries (0 to 3): the list shows no entry and no text, while
    // the table cell still holds "6".
    EXPECT_EQ(Indicator(TFrameRepeater::kRowMsg6)->currentIndex(), -1);
    EXPECT_EQ(Indicator(TFrameRepeater::kRowMsg6)->currentText(), QString());
    EXPECT_EQ(Value(TFrameRepeater::kColRepeatIndicator, TFrameRepeater::kRowMsg6), "6");
    EXPECT_EQ(Record(), "6/19/0 0/30/0 2/15/2.5 3/30/0");

    // Editing the same row's guard time (19 to 20) keeps 6, and so does rebuilding the cells.
    Click(Counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg6), true);
    EXPECT_EQ(Record(), "6/20/0 0/30/0 2/15/2.5 3/30/0");
    FPage->LanguageChanged(); // the cells rebuilt
    EXPECT_EQ(Indicator(TFrameRepeater::kRowMsg6)->currentIndex(), -1);
    Choose(Indicator(TFrameRepeater::kRowMsg8), 1);
    EXPECT_EQ(Record(), "6/20/0 1/30/0 2/15/2.5 3/30/0");
    // Only a choice in message 6's own list replaces the 6.
    Choose(Indicator(TFrameRepeater::kRowMsg6), 3);
    EXPECT_EQ(Record(), "3/20/0 1/30/0 2/15/2.5 3/30/0");
}

// A guard time held beyond the counter (255, shown as 30): what the user types is stored, also
// the number the counter showed.
TEST_F(FrameRepeaterTest, AGuardTimeTypedIsStoredAlsoWhereTheCounterShowedIt)
{
    // 255 is held in the record while the counter shows its limit 30.
    FHandler->Repeater.Message6 = {1, 255, 0};
    FPage->UpdateControls();
    TUpDownCounter* guard = Counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg6);
    ASSERT_EQ(guard->Value(), 30);
    // Selects all the text and types 30, the same number the counter already shows. The record
    // still changes from 255 to 30, because the typing itself counts as input.
    QTest::keyClick(guard->NumberBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(guard->NumberBox(), "30");
    EXPECT_EQ(Record(), "1/30/0 0/30/0 2/15/2.5 3/30/0");

    // The record is put back to 255 and refilled. The same counter pointer is used again, so this
    // step relies on UpdateControls keeping that widget.
    FHandler->Repeater.Message6 = {1, 255, 0};
    FPage->UpdateControls();
    RetypeLastDigit(guard);
    EXPECT_EQ(Record(), "1/30/0 0/30/0 2/15/2.5 3/30/0");
}

// A guard time or range typed beyond its limit is held at the limit when the typing ends (45 s gives
// 30 s): the record never keeps the digits typed before the one that went beyond.
TEST_F(FrameRepeaterTest, AValueTypedBeyondItsLimitIsHeldThereWhenTheTypingEnds)
{
    struct Case {
        const char* what;
        int col, row;
        const char* typed;
        TTypingEnd end;
        const char* record;
        int focusRow; // the indicator Tab goes to; -1: the focus stays
    } const cases[] = {
        {"guard time of message 6", TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg6, "45", teTab,
         "1/30/0 0/30/0 2/15/2.5 3/30/0", TFrameRepeater::kRowMsg8},
        {"guard time of message 21", TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg21, "99", teEnter,
         "1/19/0 0/30/0 2/30/2.5 3/30/0", -1},
        {"range of message 21", TFrameRepeater::kColRange, TFrameRepeater::kRowMsg21, "75.5", teTab,
         "1/19/0 0/30/0 2/15/50 3/30/0", TFrameRepeater::kRowSART},
    };
    // Each case starts from the fixture's record, so one case's result does not carry into the
    // next.
    const TRepeater shown = FHandler->Repeater;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FHandler->Repeater = shown;
        FPage->UpdateControls();
        TUpDownCounter* counter = Counter(c.col, c.row);
        // TypeOverCounter reports failure as an AssertionResult. The case is then skipped, since
        // ending the typing would test nothing.
        const testing::AssertionResult typed = TypeOverCounter(counter, c.typed);
        EXPECT_TRUE(typed);
        if (!typed)
            continue;
        // Worked through: 45 becomes 30 and 99 becomes 30 for guard times, and 75.5 becomes the
        // range limit 50. The digits typed before the limit was passed, such as 4 or 9, never
        // remain. Tab moves on to the next visible row's indicator; for the message 21 range that
        // is SART's, because SART shows no guard time or range. Enter keeps the focus in the
        // number box.
        EndTyping(counter, c.end);
        EXPECT_EQ(Record(), c.record);
        EXPECT_EQ(QApplication::focusWidget(),
                  c.focusRow < 0 ? static_cast<QWidget*>(counter->NumberBox()) : Indicator(c.focusRow));
    }
}

// A row pasted with Ctrl+V, from a drop-down or from a counter's number box, is the user's input as
// typed: its guard time and range are held within the counters' limits, and the record holds what the
// counters show; a row whose guard time is no number, or whose indicator names no entry of the list, is
// refused whole and changes nothing, no step to undo either. The table holds each indicator as the
// index its list shows.
TEST_F(FrameRepeaterTest, ARowPastedIsRecordedAsItsCountersShowIt)
{
    // Short names for the columns and rows used in the case table.
    constexpr int kRI = TFrameRepeater::kColRepeatIndicator;
    constexpr int kGuard = TFrameRepeater::kColGuardTime;
    constexpr int kRange = TFrameRepeater::kColRange;
    constexpr int kMsg6 = TFrameRepeater::kRowMsg6;
    constexpr int kMsg21 = TFrameRepeater::kRowMsg21;
    const char* const unchanged = "1/19/0 0/30/0 2/15/2.5 3/30/0";
    struct Case {
        const char* what;
        int col, row; // where the focus is
        const char* clipboard;
        const char* record;
    } const cases[] = {
        {"message 6 from its drop-down", kRI, kMsg6, "Message 6:\t0\t45\t0", "0/30/0 0/30/0 2/15/2.5 3/30/0"},
        {"message 21 from its drop-down", kRI, kMsg21, "Message 21:\t1\t99\t75.5", "1/19/0 0/30/0 1/30/50 3/30/0"},
        {"message 21 from its guard time", kGuard, kMsg21, "Message 21:\t1\t99\t75.5", "1/19/0 0/30/0 1/30/50 3/30/0"},
        {"message 21 from its range", kRange, kMsg21, "Message 21:\t3\t7\t2.55", "1/19/0 0/30/0 3/7/2.5 3/30/0"},
        {"a guard time that is no number, from the drop-down", kRI, kMsg6, "Message 6:\t0\tabc\t0", unchanged},
        {"a guard time that is no number, from the guard time", kGuard, kMsg6, "Message 6:\t0\tabc\t0", unchanged},
        {"an indicator of -1, from the drop-down", kRI, kMsg6, "Message 6:\t-1\t4\t0", unchanged},
        {"an indicator of 7, from the drop-down", kRI, kMsg6, "Message 6:\t7\t4\t0", unchanged},
        {"an indicator of 4, from the range", kRange, kMsg21, "Message 21:\t4\t4\t3", unchanged},
        {"an indicator that is no number, from the guard time", kGuard, kMsg21, "Message 21:\tabc\t4\t3", unchanged},
        {"an indicator with a decimal point", kRI, kMsg21, "Message 21:\t3.0\t4\t3", unchanged},
        {"an indicator with a sign and a zero", kRI, kMsg21, "Message 21:\t+03\t4\t3", "1/19/0 0/30/0 3/4/3 3/30/0"},
    };
    const TRepeater shown = FHandler->Repeater;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FHandler->Repeater = shown;
        FPage->UpdateControls();
        QWidget* focus = Table()->GetControl(c.col, c.row);
        // A counter takes the focus through a click into the line edit inside its number box; the
        // drop-down is focused directly.
        if (c.col != kRI) {
            focus = Counter(c.col, c.row)->NumberBox();
            QTest::mouseClick(focus->findChild<QLineEdit*>(), Qt::LeftButton);
        } else {
            focus->setFocus(Qt::MouseFocusReason);
        }
        // Focus arrives through the event loop, so the test waits for it instead of reading it at
        // once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == focus; }));
        // The row's table texts before the paste, compared later to show that a refused row
        // changed nothing in the table either.
        const QStringList before = Table()->Rows()[size_t(c.row)]->Columns;
        QApplication::clipboard()->setText(c.clipboard);
        QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Record(), c.record);
        const TRepeater& r = FHandler->Repeater;
        // The messages are indexed by row, so this assumes the rows for messages 6, 8 and 21 are
        // numbered 0, 1 and 2 in that order.
        const TRepeaterMessage* messages[] = {&r.Message6, &r.Message8, &r.Message21};
        for (int row = kMsg6; row <= kMsg21; ++row) {
            // The list's index, the table's text and the counter must all agree with the record,
            // so the table holds the indicator as its index, for example "3".
            EXPECT_EQ(Indicator(row)->currentIndex(), messages[row]->RepeatIndicator) << row;
            EXPECT_EQ(Value(kRI, row), QString::number(messages[row]->RepeatIndicator)) << row;
            EXPECT_EQ(Counter(kGuard, row)->Value(), messages[row]->GuardTime) << row;
        }
        EXPECT_DOUBLE_EQ(Counter(kRange, kMsg21)->Value(), r.Message21.Range);
        // Pasting must leave the focus in the cell it came from.
        EXPECT_EQ(QApplication::focusWidget(), focus);
        if (QLatin1String(c.record) == QLatin1String(unchanged)) {
            EXPECT_EQ(Table()->Rows()[size_t(c.row)]->Columns, before);
            // An undo after a refused paste must change nothing, since the refusal left no step on
            // the undo stack.
            QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier); // the refusal is no step
            EXPECT_EQ(Record(), unchanged);
            EXPECT_EQ(Table()->Rows()[size_t(c.row)]->Columns, before);
        }
    }
}

// Ctrl+C in a guard time or range copies the row, which Ctrl+V in another row's guard time pastes there.
TEST_F(FrameRepeaterTest, ARowIsCopiedAndPastedFromCounterCells)
{
    FPage->UpdateControls();
    for (int col : {TFrameRepeater::kColGuardTime, TFrameRepeater::kColRange}) {
        SCOPED_TRACE(col);
        // The clipboard is cleared first, so the text checked below can only come from this copy.
        QApplication::clipboard()->clear();
        TNumberBox* box = Counter(col, TFrameRepeater::kRowMsg21)->NumberBox();
        QTest::mouseClick(box->findChild<QLineEdit*>(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        // A copied row is the caption, indicator, guard time and range separated by tabs,
        // whichever of the two counters had the focus.
        EXPECT_EQ(QApplication::clipboard()->text(), "Message 21:\t2\t15\t2.5");
    }
    TNumberBox* guard6 = Counter(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg6)->NumberBox();
    QTest::mouseClick(guard6->findChild<QLineEdit*>(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), guard6);
    // The caption says message 21 but the row pastes into message 6. Message 6 takes indicator 2
    // and guard time 15, and its range stays 0, not 2.5.
    QTest::keyClick(guard6, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Record(), "2/15/0 0/30/0 2/15/2.5 3/30/0");
    EXPECT_EQ(guard6->Value(), 15);
}

TEST_F(FrameRepeaterTest, TheRangeIsShownAndReadWithAPointWhateverTheLocale)
{
    // Captures the current default locale so it can be restored for the later tests.
    const QLocale previous;
    // German writes a decimal comma, so a range shown as "2.5" proves the page uses a point
    // regardless of the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FPage->UpdateControls();
    EXPECT_EQ(Value(TFrameRepeater::kColRange, TFrameRepeater::kRowMsg21), "2.5");
    // One step up from 2.5 must give 2.6 in the record, and the guard time of 15 must not change.
    QTest::mouseClick(Counter(TFrameRepeater::kColRange, TFrameRepeater::kRowMsg21)->UpDown()->UpButton(), Qt::LeftButton);
    QLocale::setDefault(previous);
    EXPECT_DOUBLE_EQ(FHandler->Repeater.Message21.Range, 2.6);
    EXPECT_EQ(FHandler->Repeater.Message21.GuardTime, 15);
}

TEST_F(FrameRepeaterTest, SARTOffersOnlyTheIndicatorAndMessages6And8NoRange)
{
    auto hidden = [&](int col, int row) {
        // A cell counts as hidden only if both the table's flag and its widget's visibility
        // relative to the page say so.
        return !Table()->GetVisible(col, row) && !Table()->GetControl(col, row)->isVisibleTo(FPage.get());
    };
    auto check = [&](const char* when) {
        EXPECT_TRUE(hidden(TFrameRepeater::kColRange, TFrameRepeater::kRowMsg6)) << when;
        EXPECT_TRUE(hidden(TFrameRepeater::kColRange, TFrameRepeater::kRowMsg8)) << when;
        EXPECT_TRUE(hidden(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowSART)) << when;
        EXPECT_TRUE(hidden(TFrameRepeater::kColRange, TFrameRepeater::kRowSART)) << when;
        EXPECT_FALSE(hidden(TFrameRepeater::kColRange, TFrameRepeater::kRowMsg21)) << when;
        EXPECT_FALSE(hidden(TFrameRepeater::kColRepeatIndicator, TFrameRepeater::kRowSART)) << when;
    };
    // Checked after the build, after filling and after a rebuild, since each of them lays out the
    // cells.
    check("built");
    FPage->UpdateControls();
    check("filled");
    FPage->LanguageChanged(); // rebuilds the cells
    check("texts");
}

TEST_F(FrameRepeaterTest, NothingIsTouchedWhileTheFunctionIsNotAvailable)
{
    // When the function is not available, UpdateControls leaves the cells at "0" instead of
    // showing 15 and 3, and writes nothing to the record.
    FHandler->Repeater.FunctionAvailable = false;
    FPage->UpdateControls();
    EXPECT_EQ(Value(TFrameRepeater::kColGuardTime, TFrameRepeater::kRowMsg21), "0");
    EXPECT_EQ(Value(TFrameRepeater::kColRepeatIndicator, TFrameRepeater::kRowSART), "0");
    EXPECT_EQ(Record(), "1/19/0 0/30/0 2/15/2.5 3/30/0");
}

TEST_F(FrameRepeaterTest, TypingIntoACellKeepsTheFocusThere)
{
    FPage->UpdateControls();
    const TRepeater shown = FHandler->Repeater;
    TFocusWalk walk(FPage.get());
    // Settle lets events run for 20 between steps, and Reset puts the record back before each key
    // is tried.
    walk.Settle = [] { ServeFor(20); };
    walk.Reset = [&] {
        FHandler->Repeater = shown;
        FPage->UpdateControls();
    };
    // 8 cells take typing: four indicators, guard times in the three message rows, and the one
    // range in message 21, as the visibility test shows.
    EXPECT_EQ(walk.Keys().size(), 4 + 3 + 1) << walk.Keys().join(' ').toStdString();
    EXPECT_EQ(walk.Run(), QStringList());
}

TEST_F(FrameRepeaterTest, LanguageTextsNameTheColumnsAndTheIndicatorEntries)
{
    // A language file with its own texts for the repeater section and for Off and GetHelp from
    // General.
    FFolder.Write("lang/Test.json",
                  "{\"FileType\": \"KXLanguage\", \"LanguageTitle\": \"Test\", \"default\": \"false\", \"Sections\": {"
                  "\"General\": {\"Off\": \"Aus\", \"GetHelp\": \"Hilfe\"},"
                  "\"Repeater\": {\"RepeaterSettings\": \"Wiederholer\", \"MessageType\": \"Typ\", \"RepeatIndicator\": "
                  "\"Anzeiger\", \"GuardTime\": \"Sperrzeit\", \"Range\": \"Reichweite\", \"RI0\": \"R0\", \"RI1\": "
                  "\"R1\", \"RI2\": \"R2\"}}}");
    // The page is filled before the switch, so the test shows that changing the language keeps the
    // indicators chosen and writes nothing back.
    FLanguage->UpdateLanguages();
    FPage->UpdateControls();
    FLanguage->SetLanguage("Test");
    EXPECT_EQ(FPage->findChild<QGroupBox*>("grpRepeater")->title(), "Wiederholer");
    QStringList titles;
    for (const auto& column : Table()->Columns())
        titles.append(column->Title);
    // The guard-time and range titles get their units " [s]" and " [NM]" added after the
    // language's text.
    EXPECT_EQ(titles, QStringList({"Typ", "Anzeiger", "Sperrzeit [s]", "Reichweite [NM]"}));
    QComboBox* ri21 = Indicator(TFrameRepeater::kRowMsg21);
    ASSERT_EQ(ri21->count(), 4);
    // Entry 0 takes General's Off text. Entry n takes RIn-1, so message 21's index 2 shows R1.
    EXPECT_EQ(ri21->itemText(0), "Aus");
    EXPECT_EQ(ri21->currentText(), "R1");
    EXPECT_EQ(FPage->findChild<QToolButton*>("imgHelpRepeater")->toolTip(), "Hilfe");
    EXPECT_EQ(Record(), "1/19/0 0/30/0 2/15/2.5 3/30/0");
}

// Cut texts that differ only at their end ("Repeat RI up to RI = 1", "Repeat up to RI = 2")
// cannot be told apart: titles, captions and choices show whole, also in a longer language.
TEST_F(FrameRepeaterTest, TitlesCaptionsAndChoicesShowWhole)
{
    const auto expectWhole = [this](const char* language) {
        SCOPED_TRACE(language);
        // Every visible column title must be at least as wide as its size hint, so no text is cut.
        for (auto* title : Table()->GrdColumns()->findChildren<QLabel*>()) {
            if (title->isHidden()) // titles of an earlier build wait hidden for deletion
                continue;
            EXPECT_GE(title->width(), title->sizeHint().width()) << title->text().toStdString();
        }
        for (int row = TFrameRepeater::kRowMsg6; row <= TFrameRepeater::kRowSART; ++row) {
            QWidget* caption = Table()->GetControl(TFrameRepeater::kColMessage, row);
            ASSERT_NE(caption, nullptr);
            EXPECT_GE(caption->width(), caption->sizeHint().width()) << row;
            EXPECT_GE(Indicator(row)->width(), Indicator(row)->sizeHint().width()) << row;
        }
        // The table must fit inside the group and be at least as wide as the sum of its column
        // widths.
        const auto* group = FPage->findChild<QGroupBox*>("grpRepeater");
        EXPECT_LE(Table()->geometry().right(), group->width());
        int columns = 0;
        for (const auto& column : Table()->Columns())
            columns += column->Width;
        EXPECT_GE(Table()->width(), columns);
    };
    const auto widths = [this] {
        std::vector<int> list;
        for (const auto& column : Table()->Columns())
            list.push_back(column->Width);
        return list;
    };
    expectWhole("English");
    const std::vector<int> english = widths();
    FFolder.Write("lang/Long.json",
                  "{\"FileType\": \"KXLanguage\", \"LanguageTitle\": \"Long\", \"default\": \"false\", \"Sections\": {"
                  "\"Repeater\": {\"MessageType\": \"Nachrichtentyp der Wiederholung\", \"GuardTime\": "
                  "\"Sperrzeit zwischen zwei Wiederholungen\", \"RI2\": \"Wiederholen bis Wiederholungsanzeiger = 2\"}}}");
    // The language file is loaded while English is current. Switching to it widens the columns for
    // the longer texts, and switching back must give English's widths again.
    FLanguage->UpdateLanguages();
    FLanguage->SetLanguage("Long");
    expectWhole("Long");
    FLanguage->SetLanguage("English");
    EXPECT_EQ(widths(), english) << "shorter texts take the narrower columns back";
}

} // namespace
