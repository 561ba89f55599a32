#pragma once

// Helpers for tests that drive widgets offscreen. Header only: the support library links QtCore
// alone, and only the window test programs include this.

#include "tests/support/NextDialog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// Shows the window and waits until it is the active window, so that focus and keys reach it.
inline testing::AssertionResult ShowActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    if (QTest::qWaitForWindowActive(window))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "window did not become active";
}

// Chooses an entry of a drop-down list as a person does: a click opens its list, the arrow keys go
// to the entry and Enter chooses it, also when it is the entry shown already. The box's window is
// made active again (offscreen, none is once the list has closed) and the box keeps the focus.
inline testing::AssertionResult ChooseFromList(QComboBox* box, int index)
{
    constexpr int kMostKeys = 100;
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    if (!WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }))
        return testing::AssertionFailure() << "the click did not open the list";
    QAbstractItemView* list = box->view();
    if (index < 0 || index >= box->count())
        return testing::AssertionFailure() << "the list has no entry " << index;
    for (int i = 0; i < kMostKeys && list->currentIndex().row() != index; ++i)
        QTest::keyClick(list, list->currentIndex().row() < index ? Qt::Key_Down : Qt::Key_Up);
    if (list->currentIndex().row() != index)
        return testing::AssertionFailure() << "the keys did not reach entry " << index;
    QTest::keyClick(list, Qt::Key_Return);
    if (!WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }))
        return testing::AssertionFailure() << "the list did not close";
    return ShowActive(box->window());
}

// The places of the entries of a line edit's standard context menu.
enum TEditMenuEntry { emUndo, emRedo, emSeparator, emCut, emCopy, emPaste, emDelete };

// Opens the context menu of the focused widget and chooses the entry with the mouse once the menu
// shows. A spin box's menu runs its own event loop, a line edit's does not.
inline testing::AssertionResult ChooseFromContextMenu(QWidget* focus, int entry)
{
    bool chosen = false;
    bool disabled = false;
    QTimer chooser;
    chooser.setInterval(5);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (chosen || !menu || !menu->windowHandle() || !menu->windowHandle()->isExposed())
            return;
        chosen = true;
        QAction* action = menu->actions().value(entry);
        disabled = !action || !action->isEnabled();
        if (disabled)
            menu->close(); // a click would leave it open
        else
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    chooser.start();
    const QPoint at = focus->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    QApplication::sendEvent(focus, &event);
    const bool closed = WaitUntil([&] { return chosen && !QApplication::activePopupWidget(); }, 10000);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (!closed || disabled)
        return testing::AssertionFailure() << "the context menu's entry " << entry << " could not be chosen";
    return testing::AssertionSuccess();
}

// Clicks the tab of that index in the tabs' bar, as a person does.
inline void ClickTab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// Shows the main window and accepts the warning that showing it raises; the window settles meanwhile.
inline testing::AssertionResult ShowAcceptingWarning(QWidget* window)
{
    TNextDialog warning(TNextDialog::Accept);
    window->show();
    if (WaitUntil([&] { return warning.Answered(); }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the warning was not answered";
}

// One key that brings that character, whatever its script (QTest's key clicks pass Latin-1 only).
inline void TypeKey(QWidget* widget, QChar c)
{
    if (c.unicode() <= 0xFF) {
        QTest::keyClick(widget, char(c.unicode()));
        return;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
}

// Types into the focused widget as a person does: one key at a time, with the timers, hand-offs and
// deferred calls served for gapMs between keys.
inline void TypeAtPace(const QString& keys, int gapMs)
{
    for (const QChar key : keys) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "no focus to type into";
        TypeKey(focused, key);
        ServeFor(gapMs);
    }
}

// Presses the keys one at a time into the focused widget, with gapMs served after each.
inline void PressKeys(const QList<QKeyCombination>& keys, int gapMs)
{
    for (const QKeyCombination key : keys) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "no focus to press keys in";
        QTest::keyClick(focused, key.key(), key.keyboardModifiers());
        ServeFor(gapMs);
    }
}

// Pastes the clipboard into the focused widget with Ctrl+V, with gapMs served after.
inline void PasteByKey(int gapMs)
{
    PressKeys({QKeyCombination(Qt::ControlModifier, Qt::Key_V)}, gapMs);
}

// An input method's commit of the text into the focused widget, with gapMs served after; it replaces
// replaceLength characters from replaceFrom, counted from the caret (-1: the character before it), as
// an input method does that composes with what was typed before.
inline void CommitAtPace(const QString& text, int gapMs, int replaceFrom = 0, int replaceLength = 0)
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "no focus to commit into";
    QInputMethodEvent commit;
    commit.setCommitString(text, replaceFrom, replaceLength);
    QApplication::sendEvent(focused, &commit);
    ServeFor(gapMs);
}

// A text dragged from elsewhere over the widget and dropped at that point; whether the widget took it.
inline bool DropText(QWidget* widget, const QString& text, const QPoint& at)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &dropped);
    return enter.isAccepted() || move.isAccepted() || dropped.isAccepted();
}

// The point of a line edit behind its text, where a drop goes in at the end.
inline QPoint BehindTheText(const QLineEdit* edit)
{
    return {edit->contentsRect().right() - 2, edit->height() / 2};
}

// Types each character as a key that brings that text, whatever its script.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        TypeKey(widget, c);
}

// Keys that the digit positions of a masked edit refuse: numbers that are no ASCII digit (the
// superscript two, a key of its own on French keyboards, an Arabic-Indic three, a full-width five and
// a vulgar quarter), letters and a sign.
inline QStringList RefusedKeys()
{
    return {QString(QChar(0x00B2)), QString(QChar(0x0663)), QString(QChar(0xFF15)), QString(QChar(0x00BC)),
            QStringLiteral("x"),    QStringLiteral("K"),    QStringLiteral("+")};
}

// Calls check(place, key) for every place and every key of RefusedKeys(), traced by the
// place's what and the key.
template <class TPlaces, class TCheck>
void ForEachRefusedKey(const TPlaces& places, TCheck check)
{
    for (const auto& place : places) {
        for (const QString& key : RefusedKeys()) {
            SCOPED_TRACE(QString("%1: U+%2").arg(place.what).arg(key[0].unicode(), 4, 16, QChar('0')).toStdString());
            check(place, key);
        }
    }
}

// Where in a line edit to type: at the caret, or over a selection of that many characters; in the
// edit as it is, or emptied by the user first.
struct TEditPlace {
    const char* what;
    int start = 0; // the caret, or where the selection starts
    int selected = 0;
    bool emptied = false;
};

// A paste into a line edit: where, and the clipboard's text.
struct TEditPaste {
    TEditPlace place;
    QString clipboard;
};

// Gives the edit the focus, empties it as a user does when the place asks, and sets its caret and
// selection.
inline void FocusAt(QLineEdit* edit, const TEditPlace& place)
{
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    if (place.emptied) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    edit->setSelection(place.start, place.selected);
}

// Types every key of RefusedKeys() at every place, and has an input method commit each there too, also
// in place of the character before the caret, and pastes the clipboard text of every paste (its place and clipboard) with Ctrl+V, each into the
// focused edit as prepare(place) leaves it, with gapMs served after; check(place, act) does act
// between what it compares before and after.
template <class TPlaces, class TPastes, class TPrepare, class TCheck>
void TypeAndPasteRefused(const TPlaces& places, const TPastes& pastes, int gapMs, TPrepare prepare, TCheck check)
{
    ForEachRefusedKey(places, [&](const auto& place, const QString& key) {
        prepare(place);
        check(place, [&] { TypeAtPace(key, gapMs); });
        SCOPED_TRACE("committed by an input method");
        prepare(place);
        check(place, [&] { CommitAtPace(key, gapMs); });
        SCOPED_TRACE("committed by an input method over the character before the caret");
        prepare(place);
        check(place, [&] { CommitAtPace(key, gapMs, -1, 1); });
    });
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.place.what);
        prepare(paste.place);
        QApplication::clipboard()->setText(paste.clipboard);
        check(paste.place, [&] { PasteByKey(gapMs); });
    }
}

// What a user did to an edit before the next key: deletions from the caret and selection it had,
// undone and redone. Qt's redo of a masked edit's deletion may leave it an odd selection.
struct TEditHistory {
    const char* what;
    QList<QKeyCombination> keys;
};

inline QList<TEditHistory> UndoRedoHistories()
{
    const QKeyCombination shiftLeft(Qt::ShiftModifier, Qt::Key_Left);
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    const QKeyCombination redo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    const QKeyCombination cut(Qt::ControlModifier, Qt::Key_X);
    return {
        {"after a deleted character undone", {shiftLeft, Qt::Key_Backspace, undo}},
        {"after a deleted character undone and redone", {shiftLeft, Qt::Key_Backspace, undo, redo}},
        {"after a deletion and a cut undone and redone", {Qt::Key_Backspace, shiftLeft, cut, undo, undo, redo, redo}},
    };
}

// Whether the text holds a character no masked edit takes in a digit position: a control character
// (NUL among them) or a number that is no ASCII digit.
inline bool HoldsForeignCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 || (c.isNumber() && (c < QLatin1Char('0') || c > QLatin1Char('9')));
    });
}

// Expects the focused masked edit, whose first position takes a digit, to take a user's keys there:
// Delete blanks it, a digit fills it, Backspace blanks it again; its text never holds a foreign
// character.
inline void ExpectTakesDigits(int gapMs)
{
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr) << "no line edit has the focus";
    const auto first = [&] { return edit->displayText().left(1); };
    PressKeys({Qt::Key_Home, Qt::Key_Delete}, gapMs);
    const QString blank = first();
    EXPECT_NE(blank, QString("7"));
    PressKeys({Qt::Key_7}, gapMs);
    EXPECT_EQ(first(), QString("7"));
    EXPECT_EQ(edit->cursorPosition(), 1);
    PressKeys({Qt::Key_Backspace}, gapMs);
    EXPECT_EQ(first(), blank);
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_FALSE(HoldsForeignCharacter(edit->text())) << edit->text().toStdString();
    EXPECT_FALSE(HoldsForeignCharacter(edit->displayText())) << edit->displayText().toStdString();
}

// After each history of UndoRedoHistories(), done where prepare(place) leaves the edit: types the
// keys of RefusedKeys() one after another at every place (a refused key leaves the edit as the
// history left it, for the next key to find), and pastes the clipboard text of every paste with
// Ctrl+V; check(place, act) does act between what it compares before and after. The edit then still
// takes digits.
template <class TPlaces, class TPastes, class TPrepare, class TCheck>
void TypeAndPasteRefusedAfterUndoAndRedo(const TPlaces& places, const TPastes& pastes, int gapMs, TPrepare prepare,
                                         TCheck check)
{
    for (const TEditHistory& history : UndoRedoHistories()) {
        SCOPED_TRACE(history.what);
        for (const auto& place : places) {
            SCOPED_TRACE(place.what);
            prepare(place);
            PressKeys(history.keys, gapMs);
            for (const QString& key : RefusedKeys()) {
                SCOPED_TRACE(QString("U+%1").arg(key[0].unicode(), 4, 16, QChar('0')).toStdString());
                check(place, [&] { TypeAtPace(key, gapMs); });
            }
            ExpectTakesDigits(gapMs);
        }
        for (const auto& paste : pastes) {
            SCOPED_TRACE(paste.place.what);
            prepare(paste.place);
            PressKeys(history.keys, gapMs);
            QApplication::clipboard()->setText(paste.clipboard);
            check(paste.place, [&] { PasteByKey(gapMs); });
            ExpectTakesDigits(gapMs);
        }
    }
}

// What a line edit holds and shows, with its caret and selection.
struct TLineEditState {
    QString text;
    QString shown;
    int caret = 0;
    int selectionStart = -1;
    int selectionLength = 0;
    QString selected;
    bool operator==(const TLineEditState&) const = default;
};

inline TLineEditState LineEditState(const QLineEdit* edit)
{
    return {edit->text(),           edit->displayText(),     edit->cursorPosition(),
            edit->selectionStart(), edit->selectionLength(), edit->selectedText()};
}

inline void PrintTo(const TLineEditState& state, std::ostream* os)
{
    const auto quoted = [](const QString& text) {
        std::string out = "\"";
        for (const QChar c : text)
            out += c.unicode() < 0x20 ? "\\x" + QString::number(c.unicode(), 16).rightJustified(2, u'0').toStdString()
                                      : QString(c).toStdString();
        return out + '"';
    };
    *os << quoted(state.text) << " shown " << quoted(state.shown) << " caret " << state.caret << " selection "
        << quoted(state.selected) << " from " << state.selectionStart << " of " << state.selectionLength;
}
