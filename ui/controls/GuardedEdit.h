#pragma once

#include "ui/controls/UndoHistory.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

// A user's action on an edit that may change its text: a key, an input method's text, a drop, a
// middle click, an entry of its context menu. It ends with the next such event or boundary, or once
// the event loop runs again; what it changed is then recorded.
struct TPendingEdit {
    TUndoState Before;
    TUndoAction Action = UA_Other;
    bool Edited = false; // the edit reported a user's edit
    bool Forced = false; // a change the program makes for the user
    TUndoReach Reach;    // what that change did beyond the edit
    quint64 Serial = 0;
};

// What the edit guard knows of one line edit: its history and the user's action under way. It is the
// edit's child, found through the edit, and goes with it.
class TGuardedEdit : public QObject {
public:
    // Guards the edit; an edit guarded already keeps its own.
    static TGuardedEdit* Watch(QLineEdit* edit);
    // The edit's, none when it is not guarded.
    static TGuardedEdit* Of(const QObject* edit);

    QLineEdit* Edit() const { return FEdit; }

    // The text an undo gives back: a masked edit's as shown, its blanks included (its text leaves
    // them out); a plain edit's as it holds it, control characters included (it shows them as blanks).
    static QString TextOf(const QLineEdit* edit);
    static TUndoState StateOf(const QLineEdit* edit);

    // A user's action begins; it ends with the event being handled when endsWithTheEvent.
    void Begin(TUndoAction action, bool endsWithTheEvent);
    // The action under way ends: what it changed is recorded.
    void Finish();
    bool Pending() const { return FPending.has_value(); }
    TPendingEdit& PendingAction() { return *FPending; }

    // The history as it was last brought up to date (EndAtProgramText).
    const TUndoHistory& History() const { return FHistory; }

    // ---- How the program's own texts end the history ----
    // An undo never reaches past a text the program set, equal to the one shown or not. The guard
    // tells such a text, wherever it came from, by
    // - Qt's modified state, which every text set ends, told by a change of the text or not (a spin
    //   box sets its edit's text with its signals blocked); the guard holds it while the history has
    //   steps (Hold), also over the texts a change made for the user sets (TEditGuard::AsOneStep);
    // - the text shown, when it is another than the one the history stands at;
    // - a change of the text while no action of the user's is under way (TextChanged), or one that an
    //   action under way did not make as the user's (Finish).
    // Where the program shows the text an edit shows already, Qt sets nothing: TEditGuard::ShowText,
    // ValueShown and EndHistories end the history then (End).
    // Whether the program set a text since the history was last brought up to date.
    bool ProgramSetText() const;
    // Ends the history when the program set a text since; done before the history is read or added to.
    void EndAtProgramText();
    // The program showed a value: an undo reaches no further back, also to before an action under way.
    void End();
    // A change made for the user (TEditGuard::AsOneStep), or an undo or redo, is setting the edit's
    // values: what it shows belongs to that step and ends no history.
    bool ChangingForUser() const { return FRestoring || (FPending && FPending->Forced); }
    // Undoes or redoes a step: the edit shows the state before or right after it.
    void Revert(bool undo);

    // The edit's text changed, its caret or selection moved.
    void TextChanged();
    void Moved();

    std::function<void()> Paste;     // the owner's paste, for the context menu
    bool RefusedMiddleClick = false; // its release pastes nothing either

private:
    explicit TGuardedEdit(QLineEdit* edit);
    // Gives the edit that state back as a user's edit would: the owner follows it as it follows typing.
    void Apply(const TUndoState& state);
    // The edit counts as modified from here until the program sets a text.
    void Hold();

    QLineEdit* const FEdit;
    TUndoHistory FHistory;
    std::optional<TPendingEdit> FPending;
    quint64 FSerial = 0;
    bool FRestoring = false; // an undo or redo is changing the edit
};
