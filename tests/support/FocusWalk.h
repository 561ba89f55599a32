#pragma once

// Types into a page as a person does, one control after another: each enabled, visible control a
// user types into or steps (edits, text boxes, number boxes, drop-down lists) gets the focus, its
// text is selected, and two keys go one at a time to whatever then has the focus, with the page's
// change handling run after each. The walk reports every control that lost the focus on the way or
// does not hold what was typed. Header only: the support library links QtCore alone, and only the
// user-interface test programs include this.

#include "tests/support/SpinBoxState.h"
#include "ui/controls/ControlTable.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

class TFocusWalk {
public:
    explicit TFocusWalk(QWidget* page)
        : FPage(page)
    {
    }

    // The page's change handling between keys (timers, deferred calls).
    std::function<void()> Settle = [] {};
    // Brings the page back to where it started before each control; may stay empty.
    std::function<void()> Reset;

    // The enabled, visible editable controls, by key: the object names from the page down, joined
    // by "/", with a control table's cell as "Table[column,row]".
    QStringList Keys() const
    {
        QStringList keys;
        for (const auto& [key, control] : Controls())
            if (control->isEnabled() && control->isVisible())
                keys << key;
        return keys;
    }

    // Walks every control of Keys(); the problems found, one line each.
    QStringList Run()
    {
        QStringList problems;
        const QStringList keys = Keys();
        for (const QString& key : keys) {
            if (Reset)
                Reset();
            QWidget* control = nullptr;
            for (const auto& [k, c] : Controls())
                if (k == key)
                    control = c;
            if (!control || !control->isEnabled() || !control->isVisible()) {
                problems << key + QStringLiteral(": not there to type into after the reset");
                continue;
            }
            const QString problem = Probe(key, control);
            if (!problem.isEmpty())
                problems << problem;
        }
        return problems;
    }

private:
    // What a control shows: an edit's displayed text, a text box's text, a number box's value, a
    // drop-down list's item index.
    static QString Shown(const QWidget* control)
    {
        if (const auto* edit = qobject_cast<const QLineEdit*>(control))
            return edit->displayText();
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(control))
            return text->toPlainText();
        if (const auto* number = qobject_cast<const QDoubleSpinBox*>(control))
            return QString::number(number->value());
        if (const auto* number = qobject_cast<const QSpinBox*>(control))
            return QString::number(number->value());
        if (const auto* box = qobject_cast<const QComboBox*>(control))
            return QString::number(box->currentIndex());
        return QString();
    }

    // What a person does in one control and what it then shows.
    struct TProbe {
        QString Typed;  // typed over the selected text, one character at a time; empty: Steps
        int Steps = 0;  // without typing: presses of Down (positive) or Up (negative)
        QString Shown;  // what Shown() then gives; empty: it starts with Typed
    };

    static bool Editable(const QWidget* control)
    {
        if (control->focusPolicy() == Qt::NoFocus)
            return false;
        const QWidget* parent = control->parentWidget();
        if (const auto* edit = qobject_cast<const QLineEdit*>(control))
            // The edits inside number boxes and lists belong to them.
            return !edit->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(parent)
                   && !qobject_cast<const QComboBox*>(parent);
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(control))
            return !text->isReadOnly();
        if (const auto* number = qobject_cast<const QAbstractSpinBox*>(control))
            return !number->isReadOnly();
        return qobject_cast<const QComboBox*>(control) != nullptr;
    }

    static bool CellOf(const TFrameControlTable* table, const QWidget* control, int& column, int& row)
    {
        for (row = 0; row < int(table->Rows().size()); ++row)
            for (column = 0; column < int(table->Columns().size()); ++column)
                if (table->GetControl(column, row) == control)
                    return true;
        return false;
    }

    QString KeyOf(QWidget* control) const
    {
        QStringList parts;
        for (QWidget* x = control; x && x != FPage; x = x->parentWidget()) {
            TFrameControlTable* table = nullptr;
            for (QWidget* a = x->parentWidget(); a && a != FPage && !table; a = a->parentWidget())
                table = dynamic_cast<TFrameControlTable*>(a);
            int column = -1;
            int row = -1;
            if (table && CellOf(table, x, column, row)) {
                parts.prepend(QStringLiteral("%1[%2,%3]").arg(table->objectName()).arg(column).arg(row));
                x = table;
                continue;
            }
            if (!x->objectName().isEmpty() && !x->objectName().startsWith(QLatin1String("qt_")))
                parts.prepend(x->objectName());
        }
        return parts.join(QLatin1Char('/'));
    }

    // Every control of the page with its key; keys that repeat get "#2", "#3", ...
    QList<std::pair<QString, QWidget*>> Controls() const
    {
        QList<std::pair<QString, QWidget*>> controls;
        QMap<QString, int> seen;
        for (QWidget* control : FPage->findChildren<QWidget*>()) {
            if (!Editable(control))
                continue;
            QString key = KeyOf(control);
            const int n = ++seen[key];
            if (n > 1)
                key += QStringLiteral("#%1").arg(n);
            controls.append({key, control});
        }
        return controls;
    }

    static bool HasFocus(const QWidget* control)
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == control || control->isAncestorOf(focus));
    }

    // Two characters typed, or two steps where typing makes no sense, by the control's kind: a
    // list moves two items, a number box takes a two-digit number within its range.
    static TProbe ProbeOf(QWidget* control)
    {
        TProbe probe;
        if (auto* box = qobject_cast<QComboBox*>(control)) {
            const int index = box->currentIndex();
            probe.Steps = index + 2 < box->count() ? 2 : -2;
            probe.Shown = QString::number(std::clamp(index + probe.Steps, 0, std::max(0, box->count() - 1)));
            return probe;
        }
        if (qobject_cast<QAbstractSpinBox*>(control)) {
            const auto [value, min, max, step] = SpinBoxState(control).value_or(TSpinBoxState());
            // Two digits where the range holds such a number, else the arrow keys.
            const double low = std::max(std::ceil(min), 10.0);
            const double high = std::min(std::floor(max), 99.0);
            if (low <= high) {
                probe.Typed = QString::number(std::clamp(75.0, low, high));
                probe.Shown = probe.Typed;
            } else {
                probe.Steps = -2;
                probe.Shown = QString::number(std::clamp(value + 2 * step, min, max));
            }
            return probe;
        }
        probe.Typed = QStringLiteral("12");
        if (qobject_cast<QPlainTextEdit*>(control))
            probe.Shown = probe.Typed;
        return probe;
    }

    QString Probe(const QString& key, QWidget* control)
    {
        const TProbe probe = ProbeOf(control);
        control->setFocus(Qt::TabFocusReason);
        if (!HasFocus(control))
            return key + QStringLiteral(": does not take the focus (is the window active?)");
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
            text->selectAll();
        else if (auto* number = qobject_cast<QAbstractSpinBox*>(control))
            number->selectAll();
        // A control the page rebuilds while it is typed into is gone with the focus.
        const QPointer<QWidget> typedInto(control);
        QString lostTo;
        auto press = [&](auto&& pressed) {
            QWidget* target = QApplication::focusWidget();
            if (!target)
                return;
            QTest::keyClick(target, pressed);
            Settle();
            if (lostTo.isEmpty() && (!typedInto || !HasFocus(typedInto))) {
                QWidget* now = QApplication::focusWidget();
                lostTo = now ? KeyOf(now) : QStringLiteral("nothing");
            }
        };
        for (const QChar c : probe.Typed)
            press(c.toLatin1());
        for (int i = 0; i < std::abs(probe.Steps); ++i)
            press(probe.Steps > 0 ? Qt::Key_Down : Qt::Key_Up);

        if (!typedInto)
            return key + QStringLiteral(": was rebuilt while typed into; the focus went to ") + lostTo;
        QStringList problems;
        if (!lostTo.isEmpty())
            problems << QStringLiteral("the focus went to ") + lostTo;
        const QString shown = Shown(control);
        const bool holds = probe.Shown.isEmpty() ? shown.startsWith(probe.Typed) : shown == probe.Shown;
        if (!holds)
            problems << QStringLiteral("shows \"%1\" where \"%2\" was expected")
                            .arg(shown, probe.Shown.isEmpty() ? probe.Typed + QStringLiteral("...") : probe.Shown);
        return problems.isEmpty() ? QString() : key + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
    }

    QWidget* FPage;
};
