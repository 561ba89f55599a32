#pragma once

// Helpers for tests that turn the mouse wheel over the value controls of a window: how to turn it
// as a mouse does, which controls a page offers, what they show and how a user gives them the
// focus. Header only: the support library links QtCore alone.

#include "tests/support/SpinBoxState.h"
#include "ui/controls/UpDownCounter.h"
#include "ui/controls/WheelGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <cmath>
#include <optional>

inline constexpr int kWheelNotch = 120;

// Turns the wheel by delta (kWheelNotch a notch, negative towards the user) over the point at of a
// shown widget as a mouse does: the window hands the turn to the widget under that point, which
// may take the focus by it, and what a widget ignores goes on to its parents.
inline void TurnWheel(QWidget* over, QPoint at, int delta)
{
    QWidget* window = over->window();
    QWheelEvent event(over->mapTo(window, at), over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // As the platform delivers it: sendEvent would mark the event as the program's own, which Qt
    // hands to the receiver alone.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(window->windowHandle(), &event);
}

// The shown drop-downs, counters and spin boxes within root (a counter's number box counts as
// part of its counter).
inline QList<QWidget*> ShownValueControls(QWidget* root)
{
    QList<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisible() && TWheelGuard::ValueControl(w) == w)
            controls.append(w);
    return controls;
}

// The value a control shows: a drop-down's item index, a counter's or spin box's number.
inline double ShownValue(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentIndex();
    if (auto* counter = dynamic_cast<TCustomUpDownCounter*>(control))
        return counter->Value();
    if (const auto spin = SpinBoxState(control))
        return spin->Value;
    return std::nan("");
}

// The wheel direction that steps the control away from its limit (0 when it cannot step): a
// notch down (towards the user) selects the next item of a drop-down and takes one off a counter or
// spin box.
inline int FreeNotch(QWidget* control)
{
    double value = 0;
    double min = 0;
    double max = 0;
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Items run downwards: the next item is a notch down.
        value = -combo->currentIndex();
        min = -(combo->count() - 1);
    } else if (auto* counter = dynamic_cast<TCustomUpDownCounter*>(control)) {
        value = counter->Value();
        min = counter->MinValue();
        max = counter->MaxValue();
        if (min == 0 && max == 0) // no limits
            return kWheelNotch;
    } else if (const auto spin = SpinBoxState(control)) {
        value = spin->Value;
        min = spin->Min;
        max = spin->Max;
    }
    if (value + 1 <= max)
        return kWheelNotch;
    return value - 1 >= min ? -kWheelNotch : 0;
}

// What one notch in that direction does to the shown value.
inline double NotchStep(QWidget* control, int notch)
{
    const double up = notch > 0 ? 1 : -1;
    if (qobject_cast<QComboBox*>(control))
        return -up;
    if (const auto spin = SpinBoxState(control))
        return up * spin->Step;
    return up; // a counter: whole units
}

// The user can work in the control: a counter disables its parts, not itself.
inline bool Usable(QWidget* control)
{
    if (auto* counter = dynamic_cast<TCustomUpDownCounter*>(control))
        return control->isEnabled() && counter->Enabled();
    return control->isEnabled();
}

// Clicks into the control as a user does before turning the wheel: into a counter's number box;
// a drop-down's list, opened by the click, is closed again.
inline void ClickInto(QWidget* control)
{
    if (auto* counter = dynamic_cast<TCustomUpDownCounter*>(control))
        control = counter->NumberBox();
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->hidePopup();
}

// The wheel guard's clock while it lives: time stands still unless the test lets it pass, so that
// notches belong to one gesture or not by the test's word, however busy the machine.
class TWheelClock {
public:
    TWheelClock() { TWheelGuard::SetClock([this] { return FNow; }); }
    ~TWheelClock() { TWheelGuard::SetClock(nullptr); }
    TWheelClock(const TWheelClock&) = delete;
    TWheelClock& operator=(const TWheelClock&) = delete;

    void Pass(qint64 ms) { FNow += ms; }
    // Long enough that the next notch begins a new gesture.
    void Pause() { Pass(TWheelGuard::kGestureGapMs + 1); }

private:
    qint64 FNow = 0;
};

// How far one notch down scrolls the page of the area (a notch down and one back up, sent to its
// scroll bar alone).
inline int NotchScroll(QScrollArea* area)
{
    QScrollBar* bar = area->verticalScrollBar();
    const int before = bar->value();
    int scrolled = 0;
    for (int delta : {-kWheelNotch, kWheelNotch}) {
        const int from = bar->value();
        QWheelEvent event(QPointF(), QPointF(), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &event);
        scrolled = std::max(scrolled, std::abs(bar->value() - from));
    }
    bar->setValue(before);
    return scrolled;
}

// Where the pointer rests, in the viewport, for a notch there to scroll the page, and how many
// notches down then bring the point at of target (its middle by default) under it.
struct TScrollSpot {
    QPoint At;
    int Notches = 0;
};

// Finds such a place straight above the target, as few notches away as the page allows, and
// scrolls the area's page to show it with room to scroll on: on free page space, else over a
// control that the user has not focused. None when the page has no such room.
inline std::optional<TScrollSpot> ScrollSpotAbove(QScrollArea* area, QWidget* target, int notchScroll,
                                              std::optional<QPoint> at = std::nullopt)
{
    constexpr int kMostNotches = 4;
    constexpr int kStepPx = 4;
    QScrollBar* bar = area->verticalScrollBar();
    QWidget* page = area->widget();
    const int height = area->viewport()->height();
    const QPoint aim = at.value_or(target->rect().center());
    const auto scrolls = [](QWidget* under, bool overControls) {
        QWidget* taker = TWheelGuard::Taker(under);
        return !taker || (overControls && TWheelGuard::ValueControl(taker) && !TWheelGuard::HasUserFocus(taker));
    };
    for (bool overControls : {false, true}) {
        for (int notches = 1; notches <= kMostNotches; ++notches) {
            for (int dx = 0; dx < target->width() / 2; dx += kStepPx) {
                for (int side : {1, -1}) {
                    const QPoint onTarget(aim.x() + side * dx, aim.y());
                    const QPoint spot = target->mapTo(page, onTarget) - QPoint(0, notches * notchScroll);
                    if (spot.y() < 0 || !scrolls(page->childAt(spot), overControls))
                        continue;
                    const int value = std::max(bar->minimum(), spot.y() - height / 2);
                    if (value + notches * notchScroll > bar->maximum() || spot.y() - value >= height)
                        continue;
                    bar->setValue(value);
                    return TScrollSpot{QPoint(spot.x(), spot.y() - value), notches};
                }
            }
        }
    }
    return std::nullopt;
}

// The pointer rests over the widget.
inline bool Under(QWidget* w, QPoint global)
{
    return w->rect().contains(w->mapFromGlobal(global));
}
