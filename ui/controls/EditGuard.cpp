#include "ui/controls/EditGuard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

const char* const kGuardedProperty = "selectionGuarded";

QPointer<TEditGuard> installed; // the application's: guards every edit when it is polished
QPointer<TEditGuard> keyGuard;  // on each guarded edit (and its spin box): its undo and redo

// The blank character that a masked edit shows for an empty position; null for a plain edit.
QChar MaskBlank(const QLineEdit* edit)
{
    const QString mask = edit->inputMask();
    if (mask.isEmpty())
        return QChar();
    // Qt names the blank after the mask only when it is not a space.
    return mask.size() >= 2 && mask[mask.size() - 2] == QLatin1Char(';') ? mask.back() : QLatin1Char(' ');
}

// The guarded edit whose keys reach the watched object: the edit itself, or a spin box's, which the
// spin box hands its keys to without any filter seeing them.
QLineEdit* GuardedEdit(QObject* watched)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched))
            edit = spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return edit && edit->property(kGuardedProperty).toBool() ? edit : nullptr;
}

// A context menu of the edit undoes and redoes through the guard. Its entries are known by the slots
// Qt connects them to, by name.
void GuardMenu(QLineEdit* edit, QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (QObject::disconnect(action, SIGNAL(triggered()), edit, SLOT(undo())))
            QObject::connect(action, &QAction::triggered, edit, [edit] { TEditGuard::Undo(edit); });
        else if (QObject::disconnect(action, SIGNAL(triggered()), edit, SLOT(redo())))
            QObject::connect(action, &QAction::triggered, edit, [edit] { TEditGuard::Redo(edit); });
    }
}

} // namespace

TEditGuard::TEditGuard(QObject* parent)
    : QObject(parent)
{
}

void TEditGuard::Install()
{
    if (installed)
        return;
    installed = new TEditGuard(qApp);
    qApp->installEventFilter(installed);
    // Edits polished before the guard came.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            Watch(edit);
}

void TEditGuard::Watch(QLineEdit* edit)
{
    if (edit->property(kGuardedProperty).toBool())
        return;
    edit->setProperty(kGuardedProperty, true);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { KeepSelectionInText(edit); });
    if (!keyGuard)
        keyGuard = new TEditGuard(qApp);
    edit->installEventFilter(keyGuard);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(edit->parent()))
        spin->installEventFilter(keyGuard);
}

void TEditGuard::KeepSelectionInText(QLineEdit* edit)
{
    if (!edit->hasSelectedText())
        return;
    const int start = edit->selectionStart();
    if (start < 0 || start + edit->selectionLength() > edit->displayText().size())
        edit->deselect();
}

void TEditGuard::Undo(QLineEdit* edit)
{
    Revert(edit, true);
}

void TEditGuard::Redo(QLineEdit* edit)
{
    Revert(edit, false);
}

void TEditGuard::Revert(QLineEdit* edit, bool undo)
{
    if (edit->isReadOnly())
        return;
    const QString before = edit->displayText();
    const QPointer<QLineEdit> alive(edit);
    if (undo)
        edit->undo();
    else
        edit->redo();
    if (!alive)
        return; // its owner freed it on the change
    // A selection Qt brings back with the text it restores stays.
    KeepSelectionInText(edit);
    if (edit->hasSelectedText())
        return;
    const int caret = CaretAfterChange(before, edit->displayText(), edit->cursorPosition(), MaskBlank(edit));
    if (caret != edit->cursorPosition())
        edit->setCursorPosition(caret);
}

int TEditGuard::CaretAfterChange(const QString& before, const QString& after, int caret, QChar blank)
{
    const int size = int(after.size());
    if (before == after)
        return std::clamp(caret, 0, size);
    const int common = int(std::min(before.size(), after.size()));
    int prefix = 0;
    while (prefix < common && before[prefix] == after[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < common - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const int end = size - suffix;
    // Whether the change brought characters back; in a masked edit a deletion leaves blanks.
    bool entered = false;
    for (int i = prefix; i < end && !entered; ++i)
        entered = blank.isNull() || (after[i] != blank && (i >= before.size() || after[i] != before[i]));
    if (!entered)
        return prefix;
    return caret >= prefix && caret <= end ? caret : end;
}

bool TEditGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (this == installed) {
        // Every widget is polished before it first shows, and so before the user can type into it.
        if (event->type() == QEvent::Polish)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                Watch(edit);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        if (!undo && !key->matches(QKeySequence::Redo))
            return false;
        QLineEdit* edit = GuardedEdit(watched);
        if (!edit || edit->isReadOnly())
            return false;
        Revert(edit, undo);
        key->accept();
        return true;
    }
    // The standard context menu is the edit's child, polished once its entries are in.
    if (event->type() == QEvent::ChildPolished)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
                GuardMenu(edit, menu);
    return false;
}
