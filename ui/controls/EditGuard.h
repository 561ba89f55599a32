#pragma once

#include <QObject>

class QLineEdit;

// Qt's redo of a deletion can leave a line edit's selection starting before its text (from -1, two
// characters long). The next key then works on positions outside the text: "abcde" with its "e"
// deleted, undone and redone, then an "x" typed, gives "abxc"; in a masked edit the refusal of a key
// then writes a NUL into the text. Every undo and redo reports the text as changed, so a selection
// that does not lie within the text is dropped there, before any other key, paste or drop reaches
// the edit; the caret stays. One guard serves every line edit of the program, those inside spin
// boxes and counters included; the main window installs it.
class TEditGuard : public QObject {
public:
    // Installs the guard on the application; once installed, further calls do nothing.
    static void Install();
    // Guards one edit, also without the application's guard; a second call does nothing.
    static void Watch(QLineEdit* edit);
    // Drops the edit's selection when it does not lie within its text.
    static void KeepSelectionInText(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TEditGuard(QObject* parent);
};
