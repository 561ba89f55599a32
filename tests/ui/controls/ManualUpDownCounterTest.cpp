/*
 * Tests TManualUpDownCounter through the shared TCounterTest fixture: how many change reports a
 * setting, an arrow click or a wheel turn makes, how typed and 32-bit values are held within the
 * limits, and where the caption, number box and arrows sit. Changes() is read as the count of
 * reports since its previous call, so each check sees only the steps just before it.
 */
#include "ui/controls/ManualUpDownCounter.h"

#include "tests/support/CounterTest.h"
#include "tests/support/CounterWidth.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ManualUpDownCounterTest : public TCounterTest<TManualUpDownCounter> {};

TEST_F(ManualUpDownCounterTest, ReportsEverySynchronisationEvenWithoutMovement)
{
    // The number box's own change and the property's synchronisation both report.
    FCounter->SetValue(42);
    EXPECT_EQ(FCounter->UpDown()->Position(), 42);
    EXPECT_EQ(Changes(), 2);
    FCounter->SetValue(42);
    // Setting the same value again still reports once, from the property's synchronisation alone.
    EXPECT_EQ(Changes(), 1);

    // An arrow click: the box's change, then the click itself.
    QTest::mouseClick(FCounter->UpDown()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(FCounter->Value(), 43);
    EXPECT_EQ(Changes(), 2);
}

TEST_F(ManualUpDownCounterTest, WheelBelowOneNotchReportsOnlyWithinLimits)
{
    FCounter->SetValue(10);
    Changes();
    // 60 is half of the usual 120 per wheel notch: the value stays at 10, yet one report is made.
    Wheel(60);
    EXPECT_EQ(FCounter->Value(), 10);
    EXPECT_EQ(Changes(), 1);
    // -240 is two notches down: 10 becomes 8 in both the counter and its arrows.
    Wheel(-240);
    EXPECT_EQ(FCounter->Value(), 8);
    EXPECT_EQ(FCounter->UpDown()->Position(), 8);
}

TEST_F(ManualUpDownCounterTest, WhatTheUserEntersIsTakenEvenWhenTheBoxShowedItAlready)
{
    CheckEnteredValuesAreTaken();
}

TEST_F(ManualUpDownCounterTest, ANumberTypedBeyondTheLimitsIsHeldThereWhenTheTypingEnds)
{
    CheckTypedValuesAreHeldWithinTheLimits();
}

TEST_F(ManualUpDownCounterTest, ATextThatIsNoNumberGivesBackTheValueFromBeforeTheTyping)
{
    CheckATextThatIsNoNumberGivesBackTheValueFromBeforeTheTyping();
}

TEST_F(ManualUpDownCounterTest, ValueIntIsThirtyTwoBits)
{
    FCounter->SetMaxValue(1e12);
    FCounter->SetValue(5e11);
    // 5e11 does not fit in 32 bits, so ValueInt gives INT32_MAX.
    EXPECT_EQ(FCounter->ValueInt(), INT32_MAX);
    FCounter->SetValueInt(-7);
    EXPECT_EQ(FCounter->Value(), 0); // held at the minimum
}

TEST_F(ManualUpDownCounterTest, CaptionShowsInFrontOfTheNumberBox)
{
    FCounter->resize(200, 25);
    QApplication::processEvents();
    QWidget* box = FCounter->NumberBox()->parentWidget();
    EXPECT_FALSE(FCounter->lblCaption()->isVisible());
    EXPECT_EQ(box->x(), 3);
    // With no caption the arrows are 17 wide at the right margin: 200 - 3 - 17 = 180 is their x,
    // and the number box ends right before them.
    EXPECT_EQ(FCounter->UpDown()->geometry(), QRect(200 - 3 - 17, 0, 17, 25));
    EXPECT_EQ(box->geometry().right() + 1, FCounter->UpDown()->x());

    FCounter->SetCaption("A [m]");
    EXPECT_EQ(FCounter->Caption(), "A [m]");
    FCounter->resize(201, 25);
    QApplication::processEvents();
    EXPECT_TRUE(FCounter->lblCaption()->isVisible());
    EXPECT_EQ(FCounter->lblCaption()->x(), 3);
    // The box starts after a margin of 3, the caption's width and a gap of 3.
    EXPECT_EQ(box->x(), FCounter->lblCaption()->width() + 6);
    EXPECT_EQ(box->geometry().right() + 1, FCounter->UpDown()->x());

    FCounter->SetCaption("");
    EXPECT_FALSE(FCounter->lblCaption()->isVisible());
}

// Its caption takes room of its own: the number box still shows every value of the range whole.
TEST(ManualUpDownCounterWidth, EveryValueOfTheRangeShowsWholeBesideAnyCaption)
{
    QWidget holder;
    // Owned by holder, which deletes it.
    auto* counter = new TManualUpDownCounter(&holder);
    holder.show();
    for (const char* caption : {"", "A", "Radius", "A much longer caption"}) {
        SCOPED_TRACE(caption);
        counter->SetCaption(QString::fromLatin1(caption));
        ExpectEveryRangeShowsWholeAtTheSmallestWidth(counter);
    }
}

} // namespace
