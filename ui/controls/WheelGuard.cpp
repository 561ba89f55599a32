#include "ui/controls/WheelGuard.h"

#include "ui/controls/UpDownCounter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

const char* const kWheelViewProperty = "wheelView";

bool IsValueControl(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || dynamic_cast<const TCustomUpDownCounter*>(w);
}

bool IsWheelView(const QWidget* w)
{
    return w->property(kWheelViewProperty).toBool();
}

qint64 SteadyClock()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

QPointer<TWheelGuard> installed;

} // namespace

TWheelGuard::TWheelGuard(QObject* parent)
    : QObject(parent)
{
}

void TWheelGuard::Install()
{
    if (installed)
        return;
    installed = new TWheelGuard(qApp);
    qApp->installEventFilter(installed);
    // Controls polished before the guard came keep the wheel away from the focus too.
    for (QWidget* w : QApplication::allWidgets())
        KeepWheelFocusAway(w);
}

void TWheelGuard::SetClock(std::function<qint64()> clock)
{
    Install();
    installed->FClock = std::move(clock);
    installed->FInGesture = false; // times of two clocks do not compare
}

void TWheelGuard::AddWheelView(QWidget* view)
{
    view->setProperty(kWheelViewProperty, true);
}

QWidget* TWheelGuard::ValueControl(QWidget* w)
{
    QWidget* control = nullptr;
    for (; w; w = w->parentWidget()) {
        if (IsValueControl(w))
            control = w;
        if (w->isWindow()) // a drop-down's open list is a window of its own: it scrolls
            break;
    }
    return control;
}

QWidget* TWheelGuard::Taker(QWidget* w)
{
    if (QWidget* control = ValueControl(w))
        return control;
    for (; w; w = w->parentWidget()) {
        if (IsWheelView(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool TWheelGuard::HasFocus(const QWidget* control)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

bool TWheelGuard::HasUserFocus(const QWidget* control)
{
    return installed && HasFocus(control) && installed->UserFocused(QApplication::focusWidget());
}

bool TWheelGuard::HasKeyboardFocus(const QWidget* w)
{
    if (!installed || !w || w != QApplication::focusWidget() || installed->FFocusIn != w)
        return false;
    switch (installed->FFocusInReason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

bool TWheelGuard::UserFocused(const QWidget* w) const
{
    const auto it = FUserFocus.constFind(w->window());
    return it != FUserFocus.constEnd() && it.value() == w;
}

void TWheelGuard::KeepWheelFocusAway(QWidget* w)
{
    // Qt gives these the focus on a wheel turn (WheelFocus): the turn would then change them.
    if ((qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) && w->focusPolicy() == Qt::WheelFocus)
        w->setFocusPolicy(Qt::StrongFocus);
}

void TWheelGuard::FocusIn(QWidget* w, Qt::FocusReason reason)
{
    // A dialog that shows announces its first control with a Tab before that has the focus; the focus
    // itself comes with the window's activation.
    if (!w->hasFocus())
        return;
    FFocusIn = w;
    FFocusInReason = reason;
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        FUserFocus.removeIf([](const auto& entry) { return entry.value().isNull(); }); // closed windows
        FUserFocus.insert(w->window(), w);
        FInGesture = false; // the user aims anew
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break; // the focus comes back to where it was, the user's or not
    default: // a tab change, a dialog's first control, the program
        FUserFocus.remove(w->window());
        break;
    }
}

void TWheelGuard::Clicked(QWidget* w)
{
    // Qt has given the focus for the click before the widget sees it; a click into the control
    // that had the focus already brings no focus event, yet the user has put the focus there now.
    for (; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            QWidget* target = w;
            while (target->focusProxy())
                target = target->focusProxy();
            if (target == QApplication::focusWidget())
                FocusIn(target, Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow())
            return;
    }
}

void TWheelGuard::BeginNotch(QWidget* under, const QWheelEvent* event)
{
    const qint64 now = FClock ? FClock() : SteadyClock();
    const QPoint at = event->globalPosition().toPoint();
    const bool goesOn = FInGesture && now - FLastNotchMs <= kGestureGapMs
                        && (at - FLastNotchAt).manhattanLength() <= kPointerStillPx;
    FInGesture = true;
    FLastNotchMs = now;
    FLastNotchAt = at;
    FNotchEvent = event;
    FNotchUnder = under;
    if (goesOn)
        return;
    QWidget* taker = Taker(under);
    FGestureTaker = taker && (IsWheelView(taker) || HasUserFocus(taker)) ? taker : nullptr;
}

bool TWheelGuard::Takes(QWidget* w, const QEvent* event) const
{
    const bool notch = event == FNotchEvent && FNotchUnder && (w == FNotchUnder || w->isAncestorOf(FNotchUnder));
    if (!notch) {
        // Sent by the program, not turned by the user: a control takes it while it has the focus.
        const QWidget* control = ValueControl(w);
        return !control || HasFocus(control);
    }
    const QWidget* taker = Taker(w);
    return !taker || taker == FGestureTaker;
}

bool TWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildPolished: // after the style's polish, which may set the focus policy
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            KeepWheelFocusAway(static_cast<QWidget*>(child));
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType())
            FocusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        FInGesture = false; // a click aims anew
        if (event->spontaneous() && watched->isWidgetType())
            Clicked(static_cast<QWidget*>(watched));
        break;
    case QEvent::Wheel:
        if (watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Only the widget under the pointer gets the platform's notch; its parents get it passed on.
            if (event->spontaneous())
                BeginNotch(w, static_cast<QWheelEvent*>(event));
            if (!Takes(w, event)) {
                // Ignored, the turn goes on to the parents: the control's page scrolls.
                event->ignore();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return false;
}
