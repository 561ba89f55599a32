#include "ui/controls/GuardedEdit.h"

#include "core/MainThread.h"
#include "ui/controls/EditGuard.h"

#include <QLineEdit>
#include <QPointer>
#include <QVariant>

#include <utility>

namespace {

const char* const kGuardProperty = "guardedEdit"; // the edit's TGuardedEdit

} // namespace

TGuardedEdit::TGuardedEdit(QLineEdit* edit)
    : QObject(edit)
    , FEdit(edit)
{
    edit->setProperty(kGuardProperty, QVariant::fromValue<QObject*>(this));
}

TGuardedEdit* TGuardedEdit::Watch(QLineEdit* edit)
{
    if (TGuardedEdit* guarded = Of(edit))
        return guarded;
    auto* guarded = new TGuardedEdit(edit);
    connect(edit, &QLineEdit::textEdited, guarded, [guarded] {
        if (guarded->FPending)
            guarded->FPending->Edited = true;
    });
    connect(edit, &QLineEdit::textChanged, guarded, [guarded] { guarded->TextChanged(); });
    connect(edit, &QLineEdit::cursorPositionChanged, guarded, [guarded] { guarded->Moved(); });
    connect(edit, &QLineEdit::selectionChanged, guarded, [guarded] { guarded->Moved(); });
    return guarded;
}

TGuardedEdit* TGuardedEdit::Of(const QObject* edit)
{
    return edit ? dynamic_cast<TGuardedEdit*>(edit->property(kGuardProperty).value<QObject*>()) : nullptr;
}

QString TGuardedEdit::TextOf(const QLineEdit* edit)
{
    return edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
}

TUndoState TGuardedEdit::StateOf(const QLineEdit* edit)
{
    TUndoState state;
    state.Text = TextOf(edit);
    state.Cursor = edit->cursorPosition();
    state.SelStart = edit->hasSelectedText() ? int(edit->selectionStart()) : state.Cursor;
    state.SelLength = edit->hasSelectedText() ? int(edit->selectionLength()) : 0;
    return state;
}

void TGuardedEdit::Begin(TUndoAction action, bool endsWithTheEvent)
{
    Finish();
    EndAtProgramText();
    FPending = TPendingEdit{StateOf(FEdit), action, false, false, {}, ++FSerial};
    if (endsWithTheEvent) {
        const quint64 serial = FSerial;
        TMainThread::Queue([self = QPointer<TGuardedEdit>(this), serial] {
            if (self && self->FPending && self->FPending->Serial == serial)
                self->Finish();
        });
    }
}

void TGuardedEdit::Finish()
{
    if (!FPending)
        return;
    const TPendingEdit done = std::move(*FPending);
    FPending.reset();
    const TUndoState after = StateOf(FEdit);
    // A change made for the user is the user's, whatever texts it set to make it (a row pasted that
    // sets a cell to what it shows).
    if (done.Forced)
        Hold();
    if (!done.Reach) {
        if (after == done.Before) {
            // The edit's own rules took the user's input back (a validator dropped a space or a control
            // character, which Qt counts as a text set): nothing changed, the history neither.
            if (done.Edited)
                Hold();
            return;
        }
        // Only the caret or the selection moved. (A masked edit reports a digit typed over the same
        // digit, or over a blank that is that digit, as an edit: a step of the user's, as Qt counts
        // it, though the text stays the same.)
        if (after.Text == done.Before.Text && !done.Edited) {
            FHistory.Separate();
            return;
        }
        if (!done.Edited && !done.Forced) {
            End(); // a text the program set
            return;
        }
    }
    // A text set by code that told nobody (a spin box's own formatting) ended the history before.
    if (const TUndoState* current = FHistory.Current(); current && current->Text != done.Before.Text)
        End();
    FHistory.Record(done.Before, after, done.Action, done.Reach);
    Hold();
}

bool TGuardedEdit::ProgramSetText() const
{
    if (FHistory.Empty())
        return false;
    const TUndoState* current = FHistory.Current();
    return !FEdit->isModified() || !current || current->Text != TextOf(FEdit);
}

void TGuardedEdit::EndAtProgramText()
{
    if (ProgramSetText())
        End();
}

void TGuardedEdit::End()
{
    FPending.reset();
    FHistory.Clear();
}

void TGuardedEdit::Revert(bool undo)
{
    Finish();
    if (FEdit->isReadOnly())
        return;
    EndAtProgramText();
    const TUndoStep* step = undo ? FHistory.Undo() : FHistory.Redo();
    if (!step)
        return;
    const TUndoState target = undo ? step->Before : step->After;
    if (const TUndoReach reach = step->Reach) {
        const QPointer<TGuardedEdit> alive(this);
        FRestoring = true;
        const bool taken = reach(undo);
        if (!alive)
            return;
        FRestoring = false;
        if (!taken) {
            FHistory.Clear(); // what the step reached changed since: it cannot be taken back whole
            return;
        }
    }
    Apply(target);
}

void TGuardedEdit::TextChanged()
{
    TEditGuard::KeepSelectionInText(FEdit);
    if (!FRestoring && !FPending)
        End(); // a text the program set
}

void TGuardedEdit::Moved()
{
    if (!FRestoring && !FPending)
        FHistory.Separate();
}

void TGuardedEdit::Apply(const TUndoState& state)
{
    const QPointer<TGuardedEdit> alive(this);
    FRestoring = true;
    if (TextOf(FEdit) != state.Text) {
        FEdit->selectAll();
        FEdit->insert(state.Text);
        if (alive && TextOf(FEdit) != state.Text)
            FEdit->setText(state.Text);
    }
    if (!alive)
        return;
    if (state.SelLength == 0)
        FEdit->setSelection(state.Cursor, 0); // exactly there, also beside a mask's literal
    else if (state.Cursor == state.SelStart)
        FEdit->setSelection(state.SelStart + state.SelLength, -state.SelLength);
    else
        FEdit->setSelection(state.SelStart, state.SelLength);
    FRestoring = false;
    if (TextOf(FEdit) != state.Text)
        FHistory.Clear(); // its owner would not take it back
    else
        Hold();
}

void TGuardedEdit::Hold()
{
    FEdit->setModified(true);
}
