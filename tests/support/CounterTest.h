#pragma once

// Fixture for the counter tests: a shown counter whose change notifications are counted; and how a
// user retypes a counter's number, types over it and ends the typing.

#include "tests/support/WindowHelpers.h"
#include "ui/controls/UpDownCounter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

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

// The user clicks into the counter's number box, selects its text and types the keys one at a time,
// the events of each served before the next; the box must show each key as it was typed.
inline testing::AssertionResult TypeOverCounter(TCustomUpDownCounter* counter, const QString& keys)
{
    TNumberBox* box = counter->NumberBox();
    QTest::mouseClick(box->findChild<QLineEdit*>(), Qt::LeftButton);
    if (!box->hasFocus())
        return testing::AssertionFailure() << "the click did not put the focus into the counter";
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (qsizetype typed = 1; typed <= keys.size(); ++typed) {
        TypeKey(QApplication::focusWidget(), keys[typed - 1]);
        QApplication::processEvents();
        if (box->text() != keys.left(typed))
            return testing::AssertionFailure() << "typed " << keys.left(typed).toStdString() << ", the box shows "
                                               << box->text().toStdString();
    }
    return testing::AssertionSuccess();
}

// How the user ends typing into a counter.
enum TTypingEnd : int {
    teTab, teEnter, teArrowUp, teArrowDown, teWheelDown, teKeyUp, teKeyDown, teKeyPageUp, teKeyPageDown
};

// Ends the typing as a person does, with the focus in the counter's number box.
inline void EndTyping(TCustomUpDownCounter* counter, TTypingEnd end)
{
    switch (end) {
    case teTab:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
    case teEnter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case teArrowUp:
        QTest::mouseClick(counter->UpDown()->UpButton(), Qt::LeftButton);
        break;
    case teArrowDown:
        QTest::mouseClick(counter->UpDown()->DownButton(), Qt::LeftButton);
        break;
    case teKeyUp:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        break;
    case teKeyDown:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        break;
    case teKeyPageUp:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        break;
    case teKeyPageDown:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        break;
    case teWheelDown: {
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -TCustomUpDownCounter::kWheelNotch),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(counter->NumberBox(), &wheel);
        break;
    }
    }
    QApplication::processEvents();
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

    // A number typed beyond the limits shows as typed; when the typing ends the counter holds the
    // nearer limit. Its owner sees the numbers typed within the limits and then the one held, never a
    // number the box cut short.
    void CheckTypedValuesAreHeldWithinTheLimits()
    {
        CheckTyping({
            {"within the limits", nbmInteger, 0, 30, 12, "17", teTab, 17, 17, {1, 17}},
            {"beyond the maximum", nbmInteger, 0, 30, 12, "45", teTab, 30, 30, {4, 30}},
            {"three digits beyond", nbmInteger, 0, 112, 42, "200", teTab, 112, 112, {2, 20, 112}},
            {"four digits beyond", nbmInteger, 0, 962, 30, "9999", teTab, 962, 962, {9, 99, 962}},
            {"below the minimum", nbmInteger, 10, 100, 50, "5", teTab, 10, 0, {10}},
            {"negative below a minimum of 0", nbmInteger, 0, 30, 12, "-7", teTab, 0, 0, {0}},
            {"below a negative minimum", nbmInteger, -50, -10, -20, "-75", teTab, -50, 0, {-50}},
            {"ended by Enter", nbmInteger, 0, 30, 12, "45", teEnter, 30, 30, {4, 30}},
            {"ended by the arrow up", nbmInteger, 0, 30, 12, "45", teArrowUp, 30, 30, {4, 30}},
            {"ended by the arrow down", nbmInteger, 0, 30, 12, "45", teArrowDown, 29, 29, {4, 30, 29}},
            {"ended by the wheel", nbmInteger, 0, 30, 12, "45", teWheelDown, 29, 29, {4, 30, 29}},
            // The arrow keys do as the arrow buttons: the limit first, then one step.
            {"ended by the Down key", nbmInteger, 0, 30, 12, "45", teKeyDown, 29, 29, {4, 30, 29}},
            {"ended by the Up key", nbmInteger, 0, 30, 12, "45", teKeyUp, 30, 30, {4, 30}},
            {"below the minimum, ended by the Up key", nbmInteger, 10, 100, 50, "5", teKeyUp, 11, 1, {10, 11}},
            {"float beyond the maximum", nbmFloat, 0, 50, 2.5, "75.5", teTab, 50, 500, {7, 50}},
            {"float decimals beyond", nbmFloat, 0, 50, 2.5, "50.25", teTab, 50, 500, {5, 50}},
            {"float below the minimum", nbmFloat, 1, 5, 3, "0.25", teTab, 1, 0, {1}},
            {"float ended by the arrow down", nbmFloat, 0, 50, 2.5, "75", teArrowDown, 49.9, 499, {7, 50, 49.9}},
            {"currency beyond the maximum", nbmCurrency, 0, 2, 1, "3.5", teTab, 2, 20, {2}},
            // In every mode the keys step by the counter's step, onto the arrows' positions; the page
            // keys by ten of them.
            {"float ended by the Up key", nbmFloat, 0, 50, 2.5, "20", teKeyUp, 20.1, 201, {2, 20, 20.1}},
            {"float beyond, ended by the Down key", nbmFloat, 0, 50, 2.5, "75.5", teKeyDown, 49.9, 499, {7, 50, 49.9}},
            {"float between two steps, ended by the Down key", nbmFloat, 0, 50, 2.5, "20.27", teKeyDown, 20.2, 202,
             {2, 20, 20.2, 20.27, 20.2}},
            {"float ended by the PageUp key", nbmFloat, 0, 50, 2.5, "20", teKeyPageUp, 21, 210, {2, 20, 21}},
            {"float beyond, ended by the PageDown key", nbmFloat, 0, 50, 2.5, "75.5", teKeyPageDown, 49, 490,
             {7, 50, 49}},
            {"float below a minimum, ended by the Up key", nbmFloat, 1, 5, 3, "0.25", teKeyUp, 1.1, 1, {1, 1.1}},
            {"currency ended by the Up key", nbmCurrency, 0, 2, 1, "1.5", teKeyUp, 1.6, 16, {1.5, 1.6}},
            {"currency beyond, ended by the Down key", nbmCurrency, 0, 2, 1, "3.5", teKeyDown, 1.9, 19, {2, 1.9}},
            {"64-bit integer ended by the Up key", nbmInt64, 0, 30, 12, "17", teKeyUp, 18, 18, {1, 17, 18}},
        });
    }

    // A text that is no number when the typing ends (a sign alone, nothing) gives back the value the
    // counter held before the typing, however the typing ends; a step then goes from there. Its owner
    // sees the numbers typed meanwhile and that value, never the minimum.
    void CheckATextThatIsNoNumberGivesBackTheValueFromBeforeTheTyping()
    {
        CheckTyping({
            {"a sign alone, ended by Tab", nbmInteger, 0, 30, 12, "-", teTab, 12, 12, {}},
            {"a sign alone, ended by Enter", nbmInteger, 0, 30, 12, "-", teEnter, 12, 12, {}},
            {"a sign alone, ended by the Down key", nbmInteger, 0, 30, 12, "-", teKeyDown, 11, 11, {11}},
            {"a sign alone, ended by the arrow down", nbmInteger, 0, 30, 12, "-", teArrowDown, 11, 11, {11}},
            {"a sign alone above a minimum", nbmInteger, 10, 30, 12, "-", teTab, 12, 2, {}},
            {"a digit typed and deleted, ended by Tab", nbmInteger, 0, 30, 12, "7", teTab, 12, 12, {7, 12}, true},
            {"a digit typed and deleted, ended by the arrow down", nbmInteger, 0, 30, 12, "7", teArrowDown, 11, 11,
             {7, 12, 11}, true},
            {"a float's sign alone, ended by Tab", nbmFloat, 0, 50, 2.5, "-", teTab, 2.5, 25, {}},
        });
    }

    struct TTypingCase {
        const char* what;
        TNumberBoxMode mode;
        double min, max, start;
        const char* typed;
        TTypingEnd end;
        double held;
        int position;
        std::vector<double> reported; // the values the owner is told, each once, after the start
        bool deleted = false;         // what was typed deleted with Backspace before the end
    };

    // Types over a counter between another field as a person does, and ends the typing.
    void CheckTyping(const std::vector<TTypingCase>& cases)
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* counter = new TCounter(&window);
        auto* after = new QLineEdit(&window);
        layout->addWidget(counter);
        layout->addWidget(after);
        ASSERT_TRUE(ShowActive(&window));
        std::vector<double> reported;
        counter->OnChanged = [&](QObject*) {
            if (reported.empty() || reported.back() != counter->GivenValue())
                reported.push_back(counter->GivenValue());
        };
        TNumberBox* box = counter->NumberBox();
        for (const TTypingCase& c : cases) {
            SCOPED_TRACE(c.what);
            counter->SetMode(c.mode);
            counter->SetDecimal(2);
            counter->SetMinValue(c.min);
            counter->SetMaxValue(c.max);
            counter->SetValue(c.start);
            reported = {c.start};
            const testing::AssertionResult typed = TypeOverCounter(counter, QString::fromLatin1(c.typed));
            EXPECT_TRUE(typed);
            if (!typed)
                continue;
            if (c.deleted)
                QTest::keyClick(box, Qt::Key_Backspace);
            EndTyping(counter, c.end);
            reported.erase(reported.begin());
            EXPECT_DOUBLE_EQ(counter->Value(), c.held);
            EXPECT_EQ(box->text(), box->textFromValue(c.held));
            EXPECT_EQ(counter->UpDown()->Position(), c.position);
            EXPECT_EQ(QApplication::focusWidget(), c.end == teTab ? static_cast<QWidget*>(after) : box);
            EXPECT_EQ(reported.size(), c.reported.size()) << testing::PrintToString(reported);
            for (size_t i = 0; i < std::min(reported.size(), c.reported.size()); ++i)
                EXPECT_DOUBLE_EQ(reported[i], c.reported[i]) << i;
        }
        counter->OnChanged = nullptr;
    }

    std::unique_ptr<TCounter> FCounter;
    int FChanges = 0;
};
