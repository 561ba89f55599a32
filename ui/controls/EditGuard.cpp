#include "ui/controls/EditGuard.h"

#include "core/MainThread.h"
#include "ui/controls/UndoHistory.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace {

const char* const kGuardedProperty = "selectionGuarded";

QPointer<TEditGuard> installed; // the application's: guards every edit when it is polished
QPointer<TEditGuard> keyGuard;  // on each guarded edit (and its spin box)

QHash<const QLineEdit*, TUndoHistory> histories;

// A user's action on an edit that may change its text: a key, an input method's text, a drop, a
// middle click, an entry of its context menu. It ends with the next such event or boundary, or once
// the event loop runs again; what it changed is then recorded.
struct TPending {
    QPointer<QLineEdit> Edit;
    TUndoState Before;
    TUndoAction Action = UA_Other;
    bool Edited = false; // the edit reported a user's edit
    bool Forced = false; // a change the program makes for the user
    quint64 Serial = 0;
};
std::optional<TPending> pending;
quint64 lastSerial = 0;
const QLineEdit* restoring = nullptr; // an undo or redo is changing this edit

// The text an undo gives back: a masked edit's as shown, its blanks included (its text leaves them
// out); a plain edit's as it holds it, control characters included (it shows them as blanks).
QString TextOf(const QLineEdit* edit)
{
    return edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
}

TUndoState StateOf(const QLineEdit* edit)
{
    TUndoState state;
    state.Text = TextOf(edit);
    state.Cursor = edit->cursorPosition();
    state.SelStart = edit->hasSelectedText() ? int(edit->selectionStart()) : state.Cursor;
    state.SelLength = edit->hasSelectedText() ? int(edit->selectionLength()) : 0;
    return state;
}

bool IsPending(const QLineEdit* edit)
{
    return pending && pending->Edit == edit;
}

void FinishPending()
{
    if (!pending)
        return;
    const TPending done = std::move(*pending);
    pending.reset();
    QLineEdit* edit = done.Edit;
    if (!edit)
        return;
    const TUndoState after = StateOf(edit);
    if (after == done.Before)
        return;
    TUndoHistory& history = histories[edit];
    // Only the caret or the selection moved. (A masked edit reports a digit typed over the same
    // digit, or over a blank that is that digit, as an edit: a step of the user's, as Qt counts it,
    // though the text stays the same.)
    if (after.Text == done.Before.Text && !done.Edited) {
        history.Separate();
        return;
    }
    if (!done.Edited && !done.Forced) {
        history.Clear(); // a text the program set, as Qt's history ends with it
        return;
    }
    // A text set by code that told nobody (a spin box's own formatting) ended the history before.
    if (const TUndoState* current = history.Current(); current && current->Text != done.Before.Text)
        history.Clear();
    history.Record(done.Before, after, done.Action);
}

void Begin(QLineEdit* edit, TUndoAction action, bool endsWithTheEvent)
{
    FinishPending();
    pending = TPending{edit, StateOf(edit), action, false, false, ++lastSerial};
    if (endsWithTheEvent) {
        const quint64 serial = lastSerial;
        TMainThread::Queue([serial] {
            if (pending && pending->Serial == serial)
                FinishPending();
        });
    }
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

// Gives the edit that state back as a user's edit would: the owner follows it as it follows typing.
void Apply(QLineEdit* edit, const TUndoState& state)
{
    const QPointer<QLineEdit> alive(edit);
    restoring = edit;
    if (TextOf(edit) != state.Text) {
        edit->selectAll();
        edit->insert(state.Text);
        if (alive && TextOf(edit) != state.Text)
            edit->setText(state.Text);
    }
    if (alive) {
        if (state.SelLength == 0)
            edit->setSelection(state.Cursor, 0); // exactly there, also beside a mask's literal
        else if (state.Cursor == state.SelStart)
            edit->setSelection(state.SelStart + state.SelLength, -state.SelLength);
        else
            edit->setSelection(state.SelStart, state.SelLength);
    }
    restoring = nullptr;
    if (alive && TextOf(edit) != state.Text)
        histories[edit].Clear(); // its owner would not take it back
}

// The history of the edit as it stands, once the text shown is checked against it.
TUndoHistory* CurrentHistory(const QLineEdit* edit)
{
    const auto it = histories.find(edit);
    if (it == histories.end())
        return nullptr;
    const TUndoState* current = it->Current();
    if (!current || current->Text != TextOf(edit)) {
        it->Clear();
        return nullptr;
    }
    return &*it;
}

void TextChanged(const QLineEdit* edit)
{
    if (restoring == edit || IsPending(edit))
        return;
    if (const auto it = histories.find(edit); it != histories.end())
        it->Clear();
}

void Moved(const QLineEdit* edit)
{
    if (restoring == edit || IsPending(edit))
        return;
    if (const auto it = histories.find(edit); it != histories.end())
        it->Separate();
}

// The object that does the edit's editing, which the context menu's Delete is connected to.
QObject* LineControl(const QLineEdit* edit)
{
    for (QObject* child : edit->children())
        if (qstrcmp(child->metaObject()->className(), "QWidgetLineControl") == 0)
            return child;
    return nullptr;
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
    if (!keyGuard)
        keyGuard = new TEditGuard(qApp);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] {
        if (IsPending(edit))
            pending->Edited = true;
    });
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
        KeepSelectionInText(edit);
        TextChanged(edit);
    });
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, [edit] { Moved(edit); });
    QObject::connect(edit, &QLineEdit::selectionChanged, edit, [edit] { Moved(edit); });
    QObject::connect(edit, &QObject::destroyed, keyGuard, [edit] { histories.remove(edit); });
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

void TEditGuard::AsOneStep(QLineEdit* edit, const std::function<void()>& change)
{
    if (!edit || !edit->property(kGuardedProperty).toBool()) {
        change();
        return;
    }
    if (IsPending(edit)) { // within the user's key: the step ends with it
        pending->Forced = true;
        change();
        return;
    }
    Begin(edit, UA_Other, false);
    pending->Forced = true;
    change();
    FinishPending();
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
    FinishPending();
    if (edit->isReadOnly())
        return;
    TUndoHistory* history = CurrentHistory(edit);
    if (!history)
        return;
    const TUndoState* target = undo ? history->Undo() : history->Redo();
    if (target)
        Apply(edit, TUndoState(*target));
}

bool TEditGuard::MaskRefuses(const QLineEdit* edit, const QString& typed)
{
    // Where the mask would place the text depends on the mask alone, not on what the edit holds.
    QLineEdit probe;
    probe.setInputMask(edit->inputMask());
    probe.setSelection(edit->hasSelectedText() ? int(edit->selectionStart()) : edit->cursorPosition(), 1);
    bool refused = false;
    QObject::connect(&probe, &QLineEdit::inputRejected, &probe, [&refused] { refused = true; });
    probe.insert(typed);
    return refused;
}

bool TEditGuard::FilterKey(QLineEdit* edit, QKeyEvent* key)
{
    const bool undo = key->matches(QKeySequence::Undo);
    if (undo || key->matches(QKeySequence::Redo)) {
        if (edit->isReadOnly())
            return false;
        Revert(edit, undo);
        key->accept();
        return true;
    }
    if (edit->isReadOnly())
        return false;
    const bool typed = IsTyped(key);
    if (typed && !edit->inputMask().isEmpty() && MaskRefuses(edit, key->text())) {
        FinishPending();
        key->accept();
        return true;
    }
    Begin(edit, KeyAction(key, typed, edit->hasSelectedText()), true);
    return false;
}

// The entries of the edit's context menu that change its text run through the guard: its undo and
// redo, and the cut, paste and delete recorded as steps. Qt connects them to the edit's slots (the
// delete to the slot of the edit's line control), which name them.
void TEditGuard::GuardMenu(QLineEdit* edit, QMenu* menu)
{
    QObject* control = LineControl(edit);
    for (QAction* action : menu->actions()) {
        for (const bool undo : {true, false}) {
            if (!QObject::disconnect(action, SIGNAL(triggered()), edit, undo ? SLOT(undo()) : SLOT(redo())))
                continue;
            const TUndoHistory* history = CurrentHistory(edit);
            action->setEnabled(!edit->isReadOnly() && history && (undo ? history->CanUndo() : history->CanRedo()));
            QObject::connect(action, &QAction::triggered, edit, [edit, undo] { Revert(edit, undo); });
        }
        std::function<void()> change;
        if (QObject::disconnect(action, SIGNAL(triggered()), edit, SLOT(cut())))
            change = [edit] { edit->cut(); };
        else if (QObject::disconnect(action, SIGNAL(triggered()), edit, SLOT(paste())))
            change = [edit] { edit->paste(); };
        else if (control && QObject::disconnect(action, SIGNAL(triggered()), control, SLOT(_q_deleteSelected())))
            change = [edit] { edit->del(); }; // the entry is there for a selection only
        if (change)
            QObject::connect(action, &QAction::triggered, edit, [edit, change] { AsOneStep(edit, change); });
    }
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
    if (event->type() == QEvent::ChildPolished) {
        // The standard context menu is the edit's child, polished once its entries are in.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
                GuardMenu(edit, menu);
        return false;
    }
    QLineEdit* edit = GuardedEdit(watched);
    if (!edit)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return FilterKey(edit, static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod: {
        const auto* input = static_cast<const QInputMethodEvent*>(event);
        if (input->replacementLength() > 0)
            Begin(edit, UA_Other, true);
        else if (!input->commitString().isEmpty())
            Begin(edit, edit->hasSelectedText() ? UA_TypingOverSelection : UA_Typing, true);
        return false;
    }
    case QEvent::Drop:
    case QEvent::MouseButtonRelease: // a middle click pastes
        Begin(edit, UA_Other, true);
        return false;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::ContextMenu:
        FinishPending();
        return false;
    default:
        return false;
    }
}
