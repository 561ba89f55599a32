#include "ui/controls/EditGuard.h"

#include "ui/controls/GuardedEdit.h"
#include "ui/controls/InputMask.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QClipboard>
#include <QDropEvent>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

int refreshes = 0; // TEditGuard::TRefresh objects alive

// Whether the edit's mask takes nothing of the text put in at that position.
bool MaskRefuses(const QLineEdit* edit, const QString& text, int at)
{
    return TInputMask(edit->inputMask()).Refuses(text, at);
}

// Where the user's text goes in: over the selection, else at the caret.
int InsertionPoint(const QLineEdit* edit)
{
    return edit->hasSelectedText() ? int(edit->selectionStart()) : edit->cursorPosition();
}

// Whether the key brings text that the edit would insert, as Qt's line edit tells.
bool IsTyped(const QKeyEvent* key)
{
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

TUndoAction KeyAction(const QKeyEvent* key, bool typed, bool selected)
{
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
        return UA_Other;
    if (key->key() == Qt::Key_Backspace && !(key->modifiers() & Qt::ControlModifier))
        return selected ? UA_Other : UA_Backspace;
    if (key->matches(QKeySequence::Delete))
        return selected ? UA_Other : UA_Delete;
    if (typed)
        return selected ? UA_TypingOverSelection : UA_Typing;
    return UA_Other;
}

// The guarded edit whose events reach the watched object: the edit itself, or a spin box's, which the
// spin box hands its keys to without any filter seeing them.
TGuardedEdit* GuardedEdit(QObject* watched)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched))
            edit = spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return TGuardedEdit::Of(edit);
}

// What the user's key asks of the edit. An undo or redo is the guard's; a text the mask refuses
// changes nothing; any other key may begin a step.
bool FilterKey(TGuardedEdit& guarded, QKeyEvent* key)
{
    QLineEdit* edit = guarded.Edit();
    const bool undo = key->matches(QKeySequence::Undo);
    if (undo || key->matches(QKeySequence::Redo)) {
        if (edit->isReadOnly())
            return false;
        guarded.Revert(undo);
        key->accept();
        return true;
    }
    if (edit->isReadOnly())
        return false;
    const bool typed = IsTyped(key);
    const bool refused = typed ? TEditGuard::Refuses(edit, key->text())
                         : key->matches(QKeySequence::Paste)
                             ? TEditGuard::Refuses(edit, QApplication::clipboard()->text())
                             : false;
    if (refused) {
        guarded.Finish();
        key->accept();
        return true;
    }
    guarded.Begin(KeyAction(key, typed, edit->hasSelectedText()), true);
    return false;
}

// A drag over the edit or its drop: one whose text the mask refuses is not taken, and the caret,
// which a drag moves under the pointer, stays.
bool FilterDrag(TGuardedEdit& guarded, QDropEvent* drag, bool drop)
{
    QLineEdit* edit = guarded.Edit();
    const QMimeData* data = drag->mimeData();
    if (!edit->isReadOnly() && data && data->hasText()
        && MaskRefuses(edit, data->text(), edit->cursorPositionAt(drag->position().toPoint()))) {
        drag->ignore();
        return true;
    }
    if (drop)
        guarded.Begin(UA_Other, true);
    return false;
}

// A middle click pastes the selection's text where it is released, after its press moved the caret
// there; one whose text the mask refuses does neither.
bool FilterMiddleClick(TGuardedEdit& guarded, const QMouseEvent* click)
{
    QLineEdit* edit = guarded.Edit();
    if (click->type() == QEvent::MouseButtonRelease) {
        if (std::exchange(guarded.RefusedMiddleClick, false))
            return true;
        guarded.Begin(UA_Other, true);
        return false;
    }
    guarded.Finish();
    const QClipboard* clipboard = QApplication::clipboard();
    guarded.RefusedMiddleClick = !edit->isReadOnly() && clipboard->supportsSelection()
        && MaskRefuses(edit, clipboard->text(QClipboard::Selection), edit->cursorPositionAt(click->position().toPoint()));
    return guarded.RefusedMiddleClick;
}

// An input method's commit goes in over the selection, else at the caret, or in place of the characters
// it replaces, counted from there (the character before the caret, when it composes with it); one the
// mask refuses changes nothing, not even what it would replace.
bool FilterInputMethod(TGuardedEdit& guarded, QInputMethodEvent* input)
{
    QLineEdit* edit = guarded.Edit();
    const QString commit = input->commitString();
    if (!commit.isEmpty() && !edit->isReadOnly()
        && MaskRefuses(edit, commit, InsertionPoint(edit) + input->replacementStart())) {
        guarded.Finish();
        input->accept();
        return true;
    }
    if (input->replacementLength() > 0)
        guarded.Begin(UA_Other, true);
    else if (!commit.isEmpty())
        guarded.Begin(edit->hasSelectedText() ? UA_TypingOverSelection : UA_Typing, true);
    return false;
}

// The entries of a line edit's standard context menu that the guard takes over.
enum TMenuEntry { meNone, meUndo, meRedo, meCut, mePaste, meDelete };

// Which entry of the edit's standard context menu the action is, cut loose from the slot that Qt
// connected it to: the only way to tell them, as their texts are translated. Checked against Qt 6.4,
// whose menu connects its Undo, Redo, Cut and Paste to the edit's slots of those names and its
// Delete to the private slot _q_deleteSelected() of the edit's QWidgetLineControl.
TMenuEntry TakeMenuEntry(QAction* action, QLineEdit* edit)
{
    const struct {
        TMenuEntry entry;
        const char* slot;
    } edits[] = {{meUndo, SLOT(undo())}, {meRedo, SLOT(redo())}, {meCut, SLOT(cut())}, {mePaste, SLOT(paste())}};
    for (const auto& [entry, slot] : edits)
        if (QObject::disconnect(action, SIGNAL(triggered()), edit, slot))
            return entry;
    for (QObject* child : edit->children())
        if (qstrcmp(child->metaObject()->className(), "QWidgetLineControl") == 0
            && QObject::disconnect(action, SIGNAL(triggered()), child, SLOT(_q_deleteSelected())))
            return meDelete;
    return meNone;
}

// The entries of the edit's context menu that change its text run through the guard: its undo and
// redo, and the cut, paste and delete recorded as steps; a paste the mask refuses changes nothing,
// and an owner's paste takes the place of the edit's.
void GuardMenu(TGuardedEdit& guarded, QMenu* menu)
{
    QLineEdit* edit = guarded.Edit();
    const QPointer<TGuardedEdit> target(&guarded);
    const auto step = [edit](QAction* action, const std::function<void()>& change) {
        QObject::connect(action, &QAction::triggered, edit, [edit, change] {
            TEditGuard::AsOneStep(edit, [&change] {
                change();
                return TUndoReach();
            });
        });
    };
    guarded.EndAtProgramText(); // Undo and Redo are offered as the history stands now
    for (QAction* action : menu->actions()) {
        const TMenuEntry entry = TakeMenuEntry(action, edit);
        switch (entry) {
        case meNone:
            break;
        case meUndo:
        case meRedo: {
            const bool undo = entry == meUndo;
            const TUndoHistory& history = guarded.History();
            action->setEnabled(!edit->isReadOnly() && (undo ? history.CanUndo() : history.CanRedo()));
            QObject::connect(action, &QAction::triggered, edit, [target, undo] {
                if (target)
                    target->Revert(undo);
            });
            break;
        }
        case meCut:
            step(action, [edit] { edit->cut(); });
            break;
        case mePaste:
            if (guarded.Paste) {
                QObject::connect(action, &QAction::triggered, edit, [target] {
                    if (target && target->Paste)
                        target->Paste();
                });
                break;
            }
            step(action, [edit] {
                if (!TEditGuard::Refuses(edit, QApplication::clipboard()->text()))
                    edit->paste();
            });
            break;
        case meDelete:
            step(action, [edit] { edit->del(); }); // the entry is there for a selection only
            break;
        }
    }
}

// Finds every line edit of the application as it is polished, and guards it: every widget is polished
// before it first shows, and so before the user can type into it.
class TEditFinder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                TEditGuard::Watch(edit);
        return false;
    }
};

// Watches what the user does to each guarded edit, on the edit and on its spin box: keys and input
// methods, drags, drops and clicks, and the context menu. It begins and ends the user's actions,
// takes the undo and redo, and keeps out what the mask refuses.
class TUserActionFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            // The standard context menu is the edit's child, polished once its entries are in.
            if (TGuardedEdit* guarded = TGuardedEdit::Of(watched))
                if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
                    GuardMenu(*guarded, menu);
            return false;
        }
        TGuardedEdit* guarded = GuardedEdit(watched);
        if (!guarded)
            return false;
        const bool onEdit = watched == guarded->Edit();
        switch (event->type()) {
        case QEvent::KeyPress:
            return FilterKey(*guarded, static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            return FilterInputMethod(*guarded, static_cast<QInputMethodEvent*>(event));
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return onEdit && FilterDrag(*guarded, static_cast<QDropEvent*>(event), event->type() == QEvent::Drop);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (onEdit && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                return FilterMiddleClick(*guarded, static_cast<QMouseEvent*>(event));
            guarded->Finish();
            return false;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::ContextMenu:
            guarded->Finish();
            return false;
        default:
            return false;
        }
    }
};

QPointer<TEditFinder> editFinder;             // the application's, once the guard is installed
QPointer<TUserActionFilter> userActionFilter; // on each guarded edit and its spin box

} // namespace

void TEditGuard::Install()
{
    if (editFinder)
        return;
    editFinder = new TEditFinder(qApp);
    qApp->installEventFilter(editFinder);
    // Edits polished before the guard came.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            Watch(edit);
}

void TEditGuard::Watch(QLineEdit* edit)
{
    if (!edit || TGuardedEdit::Of(edit))
        return;
    TGuardedEdit::Watch(edit);
    if (!userActionFilter)
        userActionFilter = new TUserActionFilter(qApp);
    edit->installEventFilter(userActionFilter);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(edit->parent()))
        spin->installEventFilter(userActionFilter);
}

void TEditGuard::KeepSelectionInText(QLineEdit* edit)
{
    if (!edit->hasSelectedText())
        return;
    const int start = edit->selectionStart();
    if (start < 0 || start + edit->selectionLength() > edit->displayText().size())
        edit->deselect();
}

void TEditGuard::AsOneStep(QLineEdit* edit, const std::function<TUndoReach()>& change)
{
    const QPointer<TGuardedEdit> guarded = TGuardedEdit::Of(edit);
    if (!guarded) {
        change();
        return;
    }
    const bool withinKey = guarded->Pending(); // the user's key: the step ends with it
    if (!withinKey)
        guarded->Begin(UA_Other, false);
    guarded->PendingAction().Forced = true;
    TUndoReach reach = change();
    if (!guarded || !guarded->Pending())
        return; // the program showed a value meanwhile: the history ended
    if (reach)
        guarded->PendingAction().Reach = std::move(reach);
    if (!withinKey)
        guarded->Finish();
}

void TEditGuard::ShowText(QLineEdit* edit, const QString& text)
{
    if (TGuardedEdit::TextOf(edit) != text)
        edit->setText(text);
    else
        ValueShown(edit);
}

void TEditGuard::ShowText(QPlainTextEdit* edit, const QString& text)
{
    if (edit->toPlainText() != text)
        edit->setPlainText(text); // Qt's history ends with it
    else if (refreshes == 0)
        edit->document()->clearUndoRedoStacks();
}

void TEditGuard::ValueShown(QLineEdit* edit)
{
    if (refreshes != 0)
        return;
    if (TGuardedEdit* guarded = TGuardedEdit::Of(edit); guarded && !guarded->ChangingForUser())
        guarded->End();
}

TEditGuard::TRefresh::TRefresh(bool LActive)
    : FActive(LActive)
{
    if (FActive)
        ++refreshes;
}

TEditGuard::TRefresh::~TRefresh()
{
    if (FActive)
        --refreshes;
}

void TEditGuard::EndHistories(QWidget* widget)
{
    if (!widget)
        return;
    QList<QLineEdit*> edits = widget->findChildren<QLineEdit*>();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edits.prepend(edit);
    for (QLineEdit* edit : edits)
        if (TGuardedEdit* guarded = TGuardedEdit::Of(edit))
            guarded->End();
}

bool TEditGuard::Refuses(const QLineEdit* edit, const QString& text)
{
    return MaskRefuses(edit, text, InsertionPoint(edit));
}

void TEditGuard::SetPaste(QLineEdit* edit, std::function<void()> paste)
{
    Watch(edit);
    if (TGuardedEdit* guarded = TGuardedEdit::Of(edit))
        guarded->Paste = std::move(paste);
}

void TEditGuard::Undo(QLineEdit* edit)
{
    if (TGuardedEdit* guarded = TGuardedEdit::Of(edit))
        guarded->Revert(true);
}

void TEditGuard::Redo(QLineEdit* edit)
{
    if (TGuardedEdit* guarded = TGuardedEdit::Of(edit))
        guarded->Revert(false);
}
