#pragma once

// Goes through a window with the Tab key as a person does, one press at a time, and tells whether
// each control reached shows the user where the focus is. Header only: the support library links
// QtCore alone, and only the user-interface test programs include this.

#include "tests/support/TestWait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QTabBar>
#include <QTest>

// The part of w that the widgets around it leave in view (an area's viewport stops short of its
// scroll bars), in w's own coordinates.
inline QRect ShownPart(const QWidget* w)
{
    QRect shown = w->rect();
    QPoint origin; // w's top left in the widget whose rect clips next
    for (const QWidget* p = w; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        origin += p->pos();
        shown &= p->parentWidget()->rect().translated(-origin);
    }
    return shown;
}

// Why a control that has the focus does not show it to the user; empty when it does. Scroll areas,
// frames and plain widgets draw no focus; a list shows it at its current line. A control shows
// whole: no part of it lies beyond the edge of an area around it, whose view ends where its scroll
// bars begin.
inline QString WithoutVisibleFocus(const QWidget* stop)
{
    if (!stop->isVisible())
        return QStringLiteral("hidden");
    if (stop->visibleRegion().isEmpty())
        return QStringLiteral("covered or out of view");
    if (ShownPart(stop) != stop->rect())
        return QStringLiteral("partly out of view");
    if (const auto* list = qobject_cast<const QAbstractItemView*>(stop))
        return list->currentIndex().isValid() ? QString() : QStringLiteral("a list without a current line");
    if (qobject_cast<const QLineEdit*>(stop) || qobject_cast<const QAbstractSpinBox*>(stop)
        || qobject_cast<const QComboBox*>(stop) || qobject_cast<const QAbstractButton*>(stop)
        || qobject_cast<const QTabBar*>(stop))
        return QString();
    return QStringLiteral("draws no focus: ") + QString::fromLatin1(stop->metaObject()->className());
}

// A control the Tab key reached, and why it did not show the user the focus then (empty when it did).
struct TTabStop {
    QWidget* Control = nullptr;
    QString Unseen;
};

// The controls the Tab key reaches from the focus widget on, one press at a time with the
// window's change handling served between presses, up to and with last; at most limit presses.
inline QList<TTabStop> TabStops(QWidget* last, int limit, int gapMs = 5)
{
    QList<TTabStop> stops;
    for (int i = 0; i < limit; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            break;
        QTest::keyClick(focused, Qt::Key_Tab);
        ServeFor(gapMs);
        QWidget* now = QApplication::focusWidget();
        if (!now)
            break;
        stops.append({now, WithoutVisibleFocus(now)});
        if (now == last)
            break;
    }
    return stops;
}
