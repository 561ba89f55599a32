#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// Qt's undo and redo in a line edit can leave it where no key should land:
// - the redo of a deletion can leave a selection starting before the text (from -1, two characters
//   long): "abcde" with its "e" deleted, undone and redone, then an "x" typed, gave "abxc", and in a
//   masked edit the refusal of a key then wrote a NUL into the text;
// - a redo that stops at an undo boundary puts the caret where the boundary was recorded, which can
//   lie past the end of the text: the next key then pads the text with blanks ("1" and a "7" gave
//   "1 7");
// - the redo of a deletion in a masked edit leaves the caret after the blank the deletion left, so
//   the digit typed next goes one place further or is dropped.
// The guard therefore does every undo and redo of a key or of the context menu itself and puts the
// caret where the undone or redone change ends; a selection that does not lie within the text is
// dropped at every change of the text. One guard serves every line edit of the program, those inside
// spin boxes and counters included; the main window installs it.
class TEditGuard : public QObject {
public:
    // Installs the guard on the application; once installed, further calls do nothing.
    static void Install();
    // Guards one edit, also without the application's guard; a second call does nothing.
    static void Watch(QLineEdit* edit);
    // Drops the edit's selection when it does not lie within its text.
    static void KeepSelectionInText(QLineEdit* edit);
    // Undoes or redoes the edit's last change, and puts its caret where that change ends.
    static void Undo(QLineEdit* edit);
    static void Redo(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TEditGuard(QObject* parent);
    static void Revert(QLineEdit* edit, bool undo);
    // Where the caret belongs once an undo or redo has turned the text shown from before into after,
    // given where Qt put it: at a deletion's place, else within or at the end of what came back.
    // blank is the blank character of a masked edit, a null character for a plain one.
    static int CaretAfterChange(const QString& before, const QString& after, int caret, QChar blank);
};
