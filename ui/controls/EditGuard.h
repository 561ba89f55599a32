#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QMenu;

// Undo and redo of every line edit of the program, those inside spin boxes and counters included.
// Qt's own history cannot give an edit back as it was: it restores a caret from where a character was
// removed and a selection recorded at a later step, and its redo can leave a selection that starts
// before the text. The guard therefore keeps its own history of each edit it watches: the text, caret
// and selection before and after each step of the user's (a run of typed characters, a run of
// deletions, a cut, a paste), and an undo or a redo, by key or from the context menu, gives back
// exactly one of those states. It changes the text as the user's edits do, so the edit's owner
// follows it as it follows typing. A text the program sets ends the history, as in Qt.
// A masked edit takes no key its mask refuses: the text, caret and selection stay as they were, also
// over a selection, which Qt would blank before it finds the key refused.
// The main window installs the guard for the whole application.
class TEditGuard : public QObject {
public:
    // Installs the guard on the application; once installed, further calls do nothing.
    static void Install();
    // Guards one edit, also without the application's guard; a second call does nothing.
    static void Watch(QLineEdit* edit);
    // Drops the edit's selection when it does not lie within its text.
    static void KeepSelectionInText(QLineEdit* edit);
    // Runs a change the program makes in the edit for its user (a paste of its own) as one step of
    // the edit's history, undone and redone as the user's own.
    static void AsOneStep(QLineEdit* edit, const std::function<void()>& change);
    // Undoes or redoes the edit's last step as the keys do.
    static void Undo(QLineEdit* edit);
    static void Redo(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TEditGuard(QObject* parent);
    static void Revert(QLineEdit* edit, bool undo);
    static bool FilterKey(QLineEdit* edit, QKeyEvent* key);
    // Whether the key brings text that the edit's mask finds no place for, at its caret or over its
    // selection.
    static bool MaskRefuses(const QLineEdit* edit, const QString& typed);
    static void GuardMenu(QLineEdit* edit, QMenu* menu);
};
