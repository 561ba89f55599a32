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
#include <QTabBar>
#include <QTest>

// Why a control that has the focus does not show it to the user; empty when it does. Scroll areas,
// frames and plain widgets draw no focus; a list shows it at its current line.
inline QString WithoutVisibleFocus(const QWidget* stop)
{
    if (!stop->isVisible())
        return QStringLiteral("hidden");
    if (stop->visibleRegion().isEmpty())
        return QStringLiteral("covered or out of view");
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
