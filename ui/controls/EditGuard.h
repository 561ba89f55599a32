#pragma once

#include "ui/controls/UndoHistory.h"

#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Undo and redo of every line edit of the program, those inside spin boxes and counters included.
// Qt's own history cannot give an edit back as it was: it restores a caret from where a character was
// removed and a selection recorded at a later step, and its redo can leave a selection that starts
// before the text. The guard therefore keeps its own history of each edit it watches: the text, caret
// and selection before and after each step of the user's (a run of typed characters, a run of
// deletions, a cut, a paste), and an undo or a redo, by key or from the context menu, gives back
// exactly one of those states. It changes the text as the user's edits do, so the edit's owner
// follows it as it follows typing.
// A masked edit takes no text its mask finds no place for, however it comes (a key, an input method,
// a paste, a drop, a middle click): the text, caret and selection stay as they were, also over a
// selection, which Qt would blank before it finds the text refused. An input that an edit's own rules
// drop whole (a space a number box trims, control characters a name leaves out) keeps its history too.
// The main window installs the guard for the whole application.
class TEditGuard {
public:
    // Installs the guard on the application; once installed, further calls do nothing.
    static void Install();
    // Guards one edit, also without the application's guard; a second call does nothing.
    static void Watch(QLineEdit* edit);
    // Drops the edit's selection when it does not lie within its text.
    static void KeepSelectionInText(QLineEdit* edit);
    // Runs a change the program makes in the edit for its user (a paste of its own) as one step of
    // the edit's history, undone and redone as the user's own; the texts it sets are the user's, so
    // a change that leaves the edit as it showed itself keeps its history. A change that reaches
    // beyond the edit (a table's row pasted) returns that reach, which the step's undo and redo then
    // run: the step is kept also when the edit itself stays as it was.
    static void AsOneStep(QLineEdit* edit, const std::function<TUndoReach()>& change);

    // ---- The program's own texts ----
    // An undo never reaches past a value the program showed. A text set into an edit ends its history
    // by itself (TGuardedEdit::EndAtProgramText tells it, also when the text equals the one shown).
    // Where the program shows the text a field shows already, these end the history; they are the
    // only way a page shows a text only when it differs.
    // Shows the text: set only when it differs (an equal text would move the caret and report a
    // change to the owner), and the history ends either way.
    static void ShowText(QLineEdit* edit, const QString& text);
    // The same for a plain text edit, which keeps Qt's own history.
    static void ShowText(QPlainTextEdit* edit, const QString& text);
    // The program showed a value through a setter that sets the edit's text only when it differs
    // (a spin box's setValue): the history ends as a text set ends it.
    static void ValueShown(QLineEdit* edit);
    // While one lives, the program shows again what its fields showed (a station shown anew, its tab
    // entered; a view of the same data brought up): a field that shows its value already keeps its
    // history. A field shown another value ends it all the same.
    class TRefresh {
    public:
        explicit TRefresh(bool LActive = true);
        ~TRefresh();
        TRefresh(const TRefresh&) = delete;
        TRefresh& operator=(const TRefresh&) = delete;

    private:
        const bool FActive;
    };
    // The program showed values in the widget (a station selected, read, written or loaded): the
    // history of every line edit in it, the widget itself when it is one, ends, whether a text
    // changed or not, refresh or not.
    static void EndHistories(QWidget* widget);

    // Whether the edit's mask takes nothing of the text brought in where the user's text goes in
    // (over the selection, else at the caret): such a text changes nothing, however it comes.
    static bool Refuses(const QLineEdit* edit, const QString& text);
    // The entry Paste of the edit's context menu runs this instead of the edit's own paste, as the
    // owner's Ctrl+V does (a table pastes whole rows).
    static void SetPaste(QLineEdit* edit, std::function<void()> paste);
    // Undoes or redoes the edit's last step as the keys do.
    static void Undo(QLineEdit* edit);
    static void Redo(QLineEdit* edit);
};
