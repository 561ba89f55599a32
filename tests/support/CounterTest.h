#pragma once

// Fixture for the counter tests: a shown counter whose change notifications are counted; and how a
// user retypes a counter's number.

#include "ui/controls/UpDownCounter.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The user types the last digit of the number a counter shows over itself: the text and the value
// stay the same, but the user has entered it.
inline void RetypeLastDigit(TCustomUpDownCounter* counter)
{
    TNumberBox* box = counter->NumberBox();
    const QString last = box->text().right(1);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(box, last);
}

template <class TCounter>
class TCounterTest : public testing::Test {
protected:
    void SetUp() override
    {
        FCounter = std::make_unique<TCounter>();
        FCounter->OnChanged = [this](QObject* sender) {
            EXPECT_EQ(sender, FCounter.get());
            ++FChanges;
        };
        FCounter->show();
    }

    // The notifications since the last call.
    int Changes()
    {
        const int n = FChanges;
        FChanges = 0;
        return n;
    }

    // Turns the wheel over the number box (or elsewhere over the counter).
    void Wheel(int distance, QWidget* over = nullptr)
    {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, distance), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over ? over : FCounter->NumberBox(), &event);
    }

    // A value given beyond the limit shows as the limit; whatever the user enters then is the
    // counter's value and is reported, also when the box showed it already. Enter or a focus loss
    // alone enter nothing.
    void CheckEnteredValuesAreTaken()
    {
        TNumberBox* box = FCounter->NumberBox();
        struct Case {
            const char* what;
            std::function<void()> act;
            double kept;
        } const cases[] = {
            {"the shown number typed over it", [&] {
                 QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(box, "30");
             }, 30},
            {"its last digit typed over itself", [&] { RetypeLastDigit(FCounter.get()); }, 30},
            {"the shown number pasted over it", [&] {
                 QApplication::clipboard()->setText(QStringLiteral("30"));
                 QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
             }, 30},
            {"a wheel notch against the limit", [&] { Wheel(120); }, 30},
            {"the arrow up against the limit", [&] { QTest::mouseClick(FCounter->UpDown()->UpButton(), Qt::LeftButton); }, 30},
            {"Enter alone", [&] { QTest::keyClick(box, Qt::Key_Return); }, 255},
        };
        FCounter->SetMaxValue(30);
        double reported = -1;
        FCounter->OnChanged = [&](QObject*) { reported = FCounter->GivenValue(); };
        for (const Case& c : cases) {
            FCounter->SetValue(255);
            reported = -1;
            c.act();
            EXPECT_EQ(FCounter->Value(), 30) << c.what;
            EXPECT_EQ(FCounter->GivenValue(), c.kept) << c.what;
            if (c.kept != 255) {
                EXPECT_EQ(reported, c.kept) << c.what << ": reported";
            }
        }
        FCounter->OnChanged = nullptr;
    }

    std::unique_ptr<TCounter> FCounter;
    int FChanges = 0;
};
