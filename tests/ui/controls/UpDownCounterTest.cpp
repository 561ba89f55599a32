/*
 * Tests a counter that pairs a number box with up/down arrows. They check defaults, limits, steps
 * per mode, wheel notches, focus and typing, mode names, rounding, layout and width. The fixture
 * TCounterTest<TUpDownCounter> provides FCounter, Changes() and Wheel(). Most tests call Changes()
 * once to discard reports left from setup, then act and read how many value changes were reported.
 * The arrows' Position counts steps of the mode above the minimum, so every value the counter
 * takes is checked against that position too.
 */
#include "ui/controls/UpDownCounter.h"

#include "tests/support/CounterTest.h"
#include "tests/support/CounterWidth.h"
#include "tests/support/WindowHelpers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

class UpDownCounterTest : public TCounterTest<TUpDownCounter> {
protected:
    // Clicks the arrow buttons of the counter's up-down part with the left button, as a user
    // would, so the counter's own click handling runs.
    void ClickUp() { QTest::mouseClick(FCounter->UpDown()->UpButton(), Qt::LeftButton); }
    void ClickDown() { QTest::mouseClick(FCounter->UpDown()->DownButton(), Qt::LeftButton); }
};

TEST_F(UpDownCounterTest, StartsAsAnIntegerCounterFromZeroToHundred)
{
    EXPECT_EQ(FCounter->Mode(), nbmInteger);
    EXPECT_EQ(FCounter->MinValue(), 0);
    EXPECT_EQ(FCounter->MaxValue(), 100);
    EXPECT_EQ(FCounter->Value(), 0);
    EXPECT_EQ(FCounter->UpDown()->Position(), 0);
    EXPECT_EQ(FCounter->UpDown()->Max(), 100);
    EXPECT_EQ(FCounter->IntStep(), 1);
    EXPECT_DOUBLE_EQ(FCounter->FloatStep(), 0.1);
    EXPECT_DOUBLE_EQ(FCounter->CurrencyStep(), 0.1);
    // The default size is 100 by 25.
    EXPECT_EQ(FCounter->size(), QSize(100, 25));
    EXPECT_TRUE(FCounter->Enabled());
}

TEST_F(UpDownCounterTest, AValueSetReportsOnlyWhenItMovesTheArrows)
{
    // Moving from 0 to 42 reports once; setting 42 again moves nothing and reports nothing.
    FCounter->SetValue(42);
    EXPECT_EQ(FCounter->UpDown()->Position(), 42);
    EXPECT_EQ(Changes(), 1);
    FCounter->SetValue(42);
    EXPECT_EQ(Changes(), 0);
    FCounter->SetValueInt(43);
    EXPECT_EQ(FCounter->ValueInt(), 43);
    EXPECT_EQ(Changes(), 1);
}

TEST_F(UpDownCounterTest, ArrowRangeFollowsLimitsAndStepOfTheMode)
{
    struct Case {
        TNumberBoxMode mode;
        double min, max;
        int max_position;
    } cases[] = {
        {nbmInteger, 0, 100, 100},
        {nbmInteger, -10, 10, 20},
        {nbmFloat, 0, 50, 500},
        {nbmCurrency, 0, 2, 20},
        {nbmInt64, 0, 1000, 1000},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh counter so limits from one case never carry into the next.
        TUpDownCounter counter;
        counter.SetMode(c.mode);
        counter.SetMinValue(c.min);
        counter.SetMaxValue(c.max);
        // The arrows' maximum is the step count from min to max: -10..10 in steps of 1 gives 20,
        // 0..50 in float steps of 0.1 gives 500, 0..2 in currency steps of 0.1 gives 20.
        EXPECT_EQ(counter.UpDown()->Max(), c.max_position) << TUpDownCounter::NumberBoxModeToStr(c.mode).toStdString();
    }
}

TEST_F(UpDownCounterTest, FloatModeStepsByItsStepWithArrowsAndByWholeUnitsWithTheWheel)
{
    FCounter->SetMode(nbmFloat);
    FCounter->SetMaxValue(50);
    FCounter->SetValue(1.0);
    Changes();
    ClickUp();
    EXPECT_DOUBLE_EQ(FCounter->Value(), 1.1);
    // Position 11 is 1.1 divided by the float step of 0.1.
    EXPECT_EQ(FCounter->UpDown()->Position(), 11);
    EXPECT_EQ(Changes(), 1);
    ClickDown();
    ClickDown();
    // Two steps down from 1.1 give 0.9.
    EXPECT_DOUBLE_EQ(FCounter->Value(), 0.9);

    FCounter->SetValue(1.0);
    Changes();
    // One notch of 120 adds a whole unit, not the 0.1 step, so 1.0 becomes 2.0 at position 20.
    Wheel(120);
    EXPECT_DOUBLE_EQ(FCounter->Value(), 2.0);
    EXPECT_EQ(FCounter->UpDown()->Position(), 20);
    EXPECT_EQ(Changes(), 1);
}

TEST_F(UpDownCounterTest, CurrencyPositionCountsInTenThousandths)
{
    FCounter->SetMode(nbmCurrency);
    for (int i = 0; i < 7; ++i)
        ClickUp();
    // Seven currency steps of 0.1 give position 7 and value 0.7.
    EXPECT_EQ(FCounter->UpDown()->Position(), 7);
    EXPECT_DOUBLE_EQ(FCounter->Value(), 0.7);
    EXPECT_DOUBLE_EQ(FCounter->ValueCurrency(), 0.7);
}

TEST_F(UpDownCounterTest, ValuesAreHeldWithinTheLimits)
{
    FCounter->SetMaxValue(30);
    FCounter->SetValue(-1);
    // -1 lies below the default minimum of 0, so the value stops at 0.
    EXPECT_EQ(FCounter->Value(), 0);
    EXPECT_EQ(FCounter->UpDown()->Position(), 0);
    FCounter->SetValue(99);
    EXPECT_EQ(FCounter->Value(), 30);
    EXPECT_EQ(FCounter->UpDown()->Position(), 30);

    // A limit set later pulls the value inside.
    FCounter->SetMaxValue(20);
    EXPECT_EQ(FCounter->Value(), 20);
    // Raising the minimum above the current value of 20 lifts the value to 25.
    FCounter->SetMinValue(25);
    EXPECT_EQ(FCounter->Value(), 25);

    // The arrows stop at the ends.
    FCounter->SetMinValue(0);
    FCounter->SetMaxValue(3);
    FCounter->SetValue(3);
    // At the maximum, a click up leaves both value and position at 3.
    ClickUp();
    EXPECT_EQ(FCounter->Value(), 3);
    EXPECT_EQ(FCounter->UpDown()->Position(), 3);
}

// A value the box cannot show as it was given (beyond the limits, finer than the decimals) is kept
// as given until the counter's value changes otherwise: pages write it back unchanged.
TEST_F(UpDownCounterTest, AValueTheBoxCannotShowIsKeptAsGivenUntilTheCounterIsChanged)
{
    struct Case {
        const char* what;
        double given;
        std::function<void()> act;
        // shown is what Value() reports; kept is what GivenValue() reports after the action.
        double shown, kept;
    } const cases[] = {
        {"nothing done", 45, [] {}, 30, 45},
        {"below the minimum", -3, [] {}, 0, -3},
        {"within the limits", 17, [] {}, 17, 17},
        {"a focus loss", 45, [&] {
             // The focus-out event is sent straight to the box without it ever having had focus;
             // the value is still kept as given.
             QFocusEvent out(QEvent::FocusOut);
             QApplication::sendEvent(FCounter->NumberBox(), &out);
         }, 30, 45},
        {"Enter", 45, [&] { QTest::keyClick(FCounter->NumberBox(), Qt::Key_Return); }, 30, 45},
        {"the arrow up at the limit", 45, [&] { ClickUp(); }, 30, 30},
        {"the arrow down", 45, [&] { ClickDown(); }, 29, 29},
        {"a wheel notch down", 45, [&] { Wheel(-120); }, 29, 29},
        {"typed", 45, [&] {
             // Ctrl+A selects the whole text, so the typed digits replace it rather than append.
             QTest::keyClick(FCounter->NumberBox(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(FCounter->NumberBox(), "12");
         }, 12, 12},
        {"set anew within", 45, [&] { FCounter->SetValue(20); }, 20, 20},
        {"set anew to what it shows", 45, [&] { FCounter->SetValue(30); }, 30, 30},
        {"set anew beyond", 45, [&] { FCounter->SetValue(31); }, 30, 31},
    };
    FCounter->SetMaxValue(30);
    for (const Case& c : cases) {
        // Setting 5 first makes the next SetValue a real change and drops the given value left by
        // the previous case.
        FCounter->SetValue(5);
        FCounter->SetValue(c.given);
        c.act();
        EXPECT_EQ(FCounter->Value(), c.shown) << c.what;
        EXPECT_EQ(FCounter->GivenValue(), c.kept) << c.what;
        // The integer form of the given value is the kept value truncated, so -3 stays -3.
        EXPECT_EQ(FCounter->GivenValueInt(), int64_t(c.kept)) << c.what;
    }

    // Finer than the decimals shown: kept as given too.
    FCounter->SetMode(nbmFloat);
    FCounter->SetDecimal(1);
    // With one decimal, 12.24 shows as 12.2 while 12.24 is kept.
    FCounter->SetValue(12.24);
    EXPECT_DOUBLE_EQ(FCounter->Value(), 12.2);
    EXPECT_DOUBLE_EQ(FCounter->GivenValue(), 12.24);
    FCounter->SetValue(2.5);
    EXPECT_DOUBLE_EQ(FCounter->GivenValue(), 2.5);
}

TEST_F(UpDownCounterTest, WhatTheUserEntersIsTakenEvenWhenTheBoxShowedItAlready)
{
    // These checks are shared through the fixture, so each counter type runs the same rules.
    CheckEnteredValuesAreTaken();
}

TEST_F(UpDownCounterTest, ANumberTypedBeyondTheLimitsIsHeldThereWhenTheTypingEnds)
{
    CheckTypedValuesAreHeldWithinTheLimits();
}

TEST_F(UpDownCounterTest, ATextThatIsNoNumberGivesBackTheValueFromBeforeTheTyping)
{
    CheckATextThatIsNoNumberGivesBackTheValueFromBeforeTheTyping();
}

TEST_F(UpDownCounterTest, LimitsOfZeroAndZeroHoldNothingAndTheArrowsStepFromTheValue)
{
    // With both limits at 0 no clamping applies, so -5000 stays.
    FCounter->SetMaxValue(0);
    FCounter->SetValue(-5000);
    EXPECT_EQ(FCounter->Value(), -5000);
    FCounter->SetValue(17);
    // Two reports: 0 to -5000, then -5000 to 17.
    EXPECT_EQ(Changes(), 2);
    ClickUp();
    EXPECT_EQ(FCounter->Value(), 18);
    ClickDown();
    ClickDown();
    EXPECT_EQ(FCounter->Value(), 16);
    // -240 is two notches down, from 16 to 14.
    Wheel(-240);
    EXPECT_EQ(FCounter->Value(), 14);
}

TEST_F(UpDownCounterTest, WheelCountsWholeNotchesTowardZero)
{
    struct Case {
        int distance;
        double expected;
        int changes;
    } cases[] = {
        {60, 50, 0}, {119, 50, 0}, {120, 51, 1}, {250, 52, 1}, {-60, 50, 0}, {-240, 48, 1}, {-359, 48, 1},
    };
    // Each case starts at 50. The distance divided by 120 is taken toward zero: 119 gives no step
    // and no report, 250 gives two, -359 gives minus two.
    for (const Case& c : cases) {
        FCounter->SetValue(50);
        Changes();
        Wheel(c.distance);
        EXPECT_EQ(FCounter->Value(), c.expected) << c.distance;
        EXPECT_EQ(Changes(), c.changes) << c.distance;
    }
    FCounter->SetMode(nbmFloat);
    FCounter->SetValue(49.5);
    Wheel(120);
    EXPECT_DOUBLE_EQ(FCounter->Value(), 50.5); // whole units, not the float step
    Wheel(120);
    EXPECT_DOUBLE_EQ(FCounter->Value(), 51.5);
    // Sent to the counter widget itself, the notch steps the value the same way.
    Wheel(-120, FCounter.get());
    EXPECT_DOUBLE_EQ(FCounter->Value(), 50.5);
}

TEST_F(UpDownCounterTest, TypingKeysEnterAndFocusLossGoThroughTheSameRules)
{
    // The window is owned by the unique_ptr; the counter and another button are put in it so focus
    // can move between them.
    auto* window = new QWidget;
    std::unique_ptr<QWidget> owner(window);
    FCounter->setParent(window);
    auto* other = new QToolButton(window);
    other->move(0, 40);
    // Keyboard focus needs an active, shown window, so the test stops if it cannot get one.
    ASSERT_TRUE(ShowActive(window));
    FCounter->NumberBox()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FCounter->NumberBox()->hasFocus(); }));
    Changes();

    QTest::keyClick(FCounter->NumberBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(FCounter->NumberBox(), "37");
    EXPECT_EQ(FCounter->Value(), 37);
    EXPECT_EQ(FCounter->UpDown()->Position(), 37);
    EXPECT_EQ(Changes(), 2); // "3", then "37"

    // The Up key steps one integer unit, like the arrow button, and moves the position with it.
    QTest::keyClick(FCounter->NumberBox(), Qt::Key_Up);
    EXPECT_EQ(FCounter->Value(), 38);
    EXPECT_EQ(FCounter->UpDown()->Position(), 38);
    EXPECT_EQ(Changes(), 1);
    QTest::keyClick(FCounter->NumberBox(), Qt::Key_Down);
    EXPECT_EQ(FCounter->Value(), 37);
    EXPECT_EQ(Changes(), 1);

    // Enter and focus loss synchronise again, and an unmoved position raises nothing.
    QTest::keyClick(FCounter->NumberBox(), Qt::Key_Return);
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    // Typing and the keys already synchronised the value, so Enter and the focus moving away
    // report nothing.
    EXPECT_EQ(Changes(), 0);
    // Detached before the owner deletes the window, because Qt deletes a parent's children and the
    // fixture still holds FCounter.
    FCounter->setParent(nullptr);
}

TEST_F(UpDownCounterTest, EnabledReachesNumberBoxAndArrows)
{
    FCounter->SetEnabled(false);
    EXPECT_FALSE(FCounter->Enabled());
    EXPECT_FALSE(FCounter->NumberBox()->isEnabled());
    // Disabling the counter disables both child parts.
    EXPECT_FALSE(FCounter->UpDown()->isEnabled());
    FCounter->SetEnabled(true);
    EXPECT_TRUE(FCounter->Enabled());
}

TEST_F(UpDownCounterTest, ModeNamesConvertExactly)
{
    for (TNumberBoxMode mode : {nbmInteger, nbmFloat, nbmCurrency, nbmInt64})
        EXPECT_EQ(TUpDownCounter::StrToNumberBoxMode(TUpDownCounter::NumberBoxModeToStr(mode)), mode);
    EXPECT_EQ(TUpDownCounter::NumberBoxModeToStr(nbmCurrency), "nbmCurrency");
    // Names match case-sensitively; any unknown text, lower-case, upper-case or empty, falls back
    // to nbmInteger.
    EXPECT_EQ(TUpDownCounter::StrToNumberBoxMode("nbmfloat"), nbmInteger);
    EXPECT_EQ(TUpDownCounter::StrToNumberBoxMode("NBMFLOAT"), nbmInteger);
    EXPECT_EQ(TUpDownCounter::StrToNumberBoxMode(""), nbmInteger);
}

TEST_F(UpDownCounterTest, IntegerModeRoundsHalvesToEven)
{
    FCounter->SetValue(2.5);
    EXPECT_EQ(FCounter->ValueInt(), 2);
    FCounter->SetValue(3.5);
    // 2.5 rounds down to 2 and 3.5 up to 4, each to the even neighbour.
    EXPECT_EQ(FCounter->ValueInt(), 4);
    // The arrow position rounds halves to even too.
    FCounter->SetMode(nbmFloat);
    FCounter->SetFloatStep(0.5);
    FCounter->SetMaxValue(10);
    FCounter->SetValue(1.25);
    // 1.25 over the step of 0.5 is 2.5, which rounds to 2; 1.75 is 3.5, which rounds to 4.
    EXPECT_EQ(FCounter->UpDown()->Position(), 2);
    FCounter->SetValue(1.75);
    EXPECT_EQ(FCounter->UpDown()->Position(), 4);
}

// The value a number box takes for a number given as text is the one it shows once set: set, it
// leaves no number beyond what the box shows.
TEST_F(UpDownCounterTest, TheValueHeldForATextIsTheOneTheBoxShows)
{
    struct Case {
        TNumberBoxMode mode;
        uint8_t decimals;
        double min, max;
        const char* text;
        // An empty held value means the box rejects the text: letters, empty text, a comma as
        // separator, nan and inf.
        std::optional<double> held;
    } const cases[] = {
        {nbmInteger, 0, 0, 30, "17", 17},       {nbmInteger, 0, 0, 30, "45", 30},
        {nbmInteger, 0, 0, 30, "-3", 0},        {nbmInteger, 0, 0, 30, "12.5", 12},
        {nbmInteger, 0, 0, 30, "13.5", 14},     {nbmInteger, 0, 0, 30, "-0.4", 0},
        {nbmFloat, 1, 0, 50, "2.5", 2.5},       {nbmFloat, 1, 0, 50, "75.5", 50},
        {nbmFloat, 1, 0, 50, "2.55", 2.5},      {nbmFloat, 1, 0, 50, "49.96", 50},
        {nbmFloat, 1, 0, 50, "-0.04", 0},       {nbmFloat, 1, 0, 50, "1e1", 10},
        {nbmFloat, 2, 0, 0, "-1234.567", -1234.57}, // limits of 0 and 0 hold nothing
        {nbmInteger, 0, 0, 30, "abc", {}},      {nbmInteger, 0, 0, 30, "", {}},
        {nbmFloat, 1, 0, 50, "2,5", {}},        {nbmFloat, 1, 0, 50, "nan", {}},
        {nbmFloat, 1, 0, 50, "inf", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FCounter->SetMode(c.mode);
        FCounter->SetDecimal(c.decimals);
        FCounter->SetMinValue(c.min);
        FCounter->SetMaxValue(c.max);
        // HeldValue reads the text through the current mode, decimals and limits without setting
        // anything: "45" is clamped to 30, "13.5" rounds to 14, "49.96" at one decimal gives 50.
        const std::optional<double> held = FCounter->NumberBox()->HeldValue(QString::fromLatin1(c.text));
        ASSERT_EQ(held.has_value(), c.held.has_value());
        if (!held)
            continue;
        EXPECT_DOUBLE_EQ(*held, *c.held);
        // Texts such as "-0.4" round to zero and must give positive zero, not negative zero.
        EXPECT_FALSE(std::signbit(*held) && *held == 0);
        // Setting the held value leaves Value and GivenValue equal to it, so nothing beyond what
        // the box shows remains kept.
        FCounter->SetValue(*held);
        EXPECT_EQ(FCounter->Value(), *held);
        EXPECT_EQ(FCounter->GivenValue(), *held);
    }
}

TEST_F(UpDownCounterTest, NumberBoxSitsLeftOfTheArrows)
{
    FCounter->resize(64, 25);
    // The geometry of the number box's parent is measured, since that parent is what sits beside
    // the arrows.
    const QRect box = FCounter->NumberBox()->parentWidget()->geometry();
    const QRect arrows = FCounter->UpDown()->geometry();
    // At a width of 64 the arrows take the right 17 pixels, from x 47, at full height.
    EXPECT_EQ(arrows, QRect(64 - 17, 0, 17, 25));
    EXPECT_EQ(box.left(), 0);
    // The box is 46 wide, leaving a gap before the arrows, and 23 high.
    EXPECT_EQ(box.width(), 64 - 3 - 15);
    EXPECT_EQ(box.height(), 23);
}

// At any size its owner gives it, the counter shows every value of its range whole (a box two
// digits wide showed 123 as "23"): in any mode and font, and after its limits change.
TEST(UpDownCounterWidth, EveryValueOfTheRangeShowsWholeAtTheSmallestWidth)
{
    QWidget holder;
    // The holder owns the counter and is shown so sizes and fonts take effect.
    auto* counter = new TUpDownCounter(&holder);
    holder.show();
    ExpectEveryRangeShowsWholeAtTheSmallestWidth(counter);
    const int narrow = counter->width();
    // A six-digit maximum needs more room, so the counter grows past its earlier width.
    counter->SetMaxValue(999999);
    EXPECT_GT(counter->width(), narrow) << "a wider range widens the counter";

    QFont large = counter->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    counter->setFont(large);
    // Resizing to 1 pixel asks for the smallest width; the counter's own minimum must still fit
    // its range.
    counter->resize(1, counter->height());
    ExpectShowsItsWholeRange(counter, "a font twice as large");

    // A minimum its owner set stays the least width.
    counter->SetMaxValue(9);
    // The minimum width set here by the owner must survive later limit changes that need less
    // room.
    counter->setMinimumWidth(150);
    counter->SetMaxValue(99);
    EXPECT_EQ(counter->minimumWidth(), 150);
    // Eleven digits need more than 150, so the counter grows past the owner's minimum.
    counter->SetMaxValue(99999999999.0);
    counter->resize(1, counter->height());
    EXPECT_GT(counter->width(), 150);
    ExpectShowsItsWholeRange(counter, "eleven digits beyond the owner's minimum");
}

} // namespace
