#include "ui/controls/WheelGuard.h"

#include "ui/controls/UpDownCounter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

bool IsValueControl(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || dynamic_cast<const TCustomUpDownCounter*>(w);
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

bool TWheelGuard::HasFocus(const QWidget* control)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

void TWheelGuard::KeepWheelFocusAway(QWidget* w)
{
    // Qt gives these the focus on a wheel turn (WheelFocus): the turn would then change them.
    if ((qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) && w->focusPolicy() == Qt::WheelFocus)
        w->setFocusPolicy(Qt::StrongFocus);
}

bool TWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildPolished: // after the style's polish, which may set the focus policy
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            KeepWheelFocusAway(static_cast<QWidget*>(child));
        break;
    case QEvent::Wheel:
        if (watched->isWidgetType()) {
            QWidget* control = ValueControl(static_cast<QWidget*>(watched));
            if (control && !HasFocus(control)) {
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
