#include "ui/controls/TabOrder.h"

#include <QApplication>
#include <QHash>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

QList<QWidget*> TTabOrder::Stops(QWidget* control)
{
    // Not the parts of a window of its own (a drop-down's list), nor a part that passes its focus on.
    QWidget* window = control->window();
    const auto takesTab = [window](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->window() == window;
    };
    QList<QWidget*> stops;
    if (takesTab(control))
        stops << control;
    for (QWidget* w : control->findChildren<QWidget*>())
        if (takesTab(w))
            stops << w;
    if (stops.size() > 1) {
        // As the chain holds them: a control's parts in the order it made them, unless chained since.
        QHash<const QWidget*, int> place;
        int i = 0;
        QWidget* w = window;
        do {
            place.insert(w, i++);
            w = w->nextInFocusChain();
        } while (w != window);
        std::stable_sort(stops.begin(), stops.end(),
                         [&place](const QWidget* a, const QWidget* b) { return place.value(a) < place.value(b); });
    }
    return stops;
}

void TTabOrder::Chain(QWidget* LAfter, const QList<QWidget*>& LStops)
{
    QWidget* previous = LAfter;
    for (QWidget* stop : LStops) {
        if (previous)
            QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

void TTabOrder::KeepFocusInView(QScrollArea* LArea)
{
    QObject::connect(qApp, &QApplication::focusChanged, LArea, [LArea](QWidget*, QWidget* now) {
        if (now && LArea->widget() && LArea->widget()->isAncestorOf(now))
            LArea->ensureWidgetVisible(now, 0, 0);
    });
}
