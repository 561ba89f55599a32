#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QWheelEvent;
class QWidget;

// Keeps the mouse wheel with the page. A drop-down, counter or spin box takes a wheel turn only when
// the user put the focus there (a click, Tab, Backtab or a shortcut; not a tab change, a dialog
// opening or the program) and the turn begins a new wheel gesture over it. Notches that follow the
// previous one within kGestureGapMs, the pointer not moved, go where the gesture's first notch went:
// a page that began scrolling scrolls on when a control or a wheel view (the map) comes under the
// pointer. What a control does not take goes on to the widgets around it, so the scroll area that
// holds it scrolls, and the wheel never gives such a control the focus. One guard serves every
// window of the program, the pages' dialogs and the cells of the control tables too; the main window
// installs it. Seeing how each control got its focus, it also tells whether the keyboard put it there.
class TWheelGuard : public QObject {
public:
    // Notches closer than this in time, the pointer still, belong to one gesture.
    static constexpr qint64 kGestureGapMs = 1500;
    // A hand on the wheel may nudge the pointer this far without moving it.
    static constexpr int kPointerStillPx = 2;

    // Installs the guard on the application; once installed, further calls do nothing.
    static void Install();

    // The guard's clock in milliseconds; tests put their own in its place, nullptr gives the steady
    // clock back.
    static void SetClock(std::function<qint64()> clock);

    // The view zooms or scrolls on the wheel by itself (the map): it takes a gesture that begins over
    // it, and a gesture that began elsewhere passes over it to the page.
    static void AddWheelView(QWidget* view);

    // The value control that a wheel turn over w would change: w itself or the outermost drop-down,
    // counter or spin box holding it within its window (the number box's edit belongs to its
    // counter); none when w is not part of one.
    static QWidget* ValueControl(QWidget* w);
    // What a wheel turn over w would change: its value control, else the wheel view holding it
    // within its window; none for the page.
    static QWidget* Taker(QWidget* w);
    // The keyboard focus is on the control or inside it.
    static bool HasFocus(const QWidget* control);
    // The keyboard focus is on the control or inside it, and the user put it there.
    static bool HasUserFocus(const QWidget* control);
    // w has the keyboard focus, and the keyboard moved it there (Tab, Backtab or a shortcut): not a
    // click, its window's activation, a dialog or a list closing, a tab change or the program.
    static bool HasKeyboardFocus(const QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TWheelGuard(QObject* parent);
    static void KeepWheelFocusAway(QWidget* w);
    void FocusIn(QWidget* w, Qt::FocusReason reason);
    void Clicked(QWidget* w);
    void BeginNotch(QWidget* under, const QWheelEvent* event);
    // The widget w takes the wheel event (else it goes on to the parents).
    bool Takes(QWidget* w, const QEvent* event) const;
    bool UserFocused(const QWidget* w) const;

    // Per window, the widget in it that the user gave the focus, as long as it keeps it; a window
    // that is activated again gives the focus back to it, which keeps it the user's.
    QHash<const QObject*, QPointer<QWidget>> FUserFocus;
    // The widget that got the focus last, and why.
    QPointer<QWidget> FFocusIn;
    Qt::FocusReason FFocusInReason = Qt::OtherFocusReason;
    std::function<qint64()> FClock;
    bool FInGesture = false;
    qint64 FLastNotchMs = 0;
    QPoint FLastNotchAt;
    QPointer<QWidget> FGestureTaker; // what the gesture's notches change: a control, a view or none
    // The last notch on its way from the widget under the pointer to its parents (only compared).
    const QEvent* FNotchEvent = nullptr;
    QPointer<QWidget> FNotchUnder;
};
