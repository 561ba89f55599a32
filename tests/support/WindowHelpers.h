#pragma once

// Helpers for tests that drive widgets offscreen. Header only: the support library links QtCore
// alone, and only the window test programs include this.

#include "tests/support/TestWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// Shows the window and waits until it is the active window, so that focus and keys reach it.
inline testing::AssertionResult ShowActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    if (QTest::qWaitForWindowActive(window))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "window did not become active";
}

// Types into the focused widget as a person does: one key at a time, with the timers, hand-offs and
// deferred calls served for gapMs between keys.
inline void TypeAtPace(const QString& keys, int gapMs)
{
    for (const QChar key : keys) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "no focus to type into";
        QTest::keyClick(focused, key.toLatin1());
        ServeFor(gapMs);
    }
}

// Types each character as a key that brings that text, whatever its script (QTest::keyClicks passes
// Latin-1 only).
inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Answers the next modal dialog that opens while it lives: accepts or rejects it (a message box by
// its first button of that role) and keeps its title and, for a message box, its text.
class TNextDialog {
public:
    enum TAnswer { Accept, Reject };

    explicit TNextDialog(TAnswer answer)
    {
        QObject::connect(&FPoll, &QTimer::timeout, [this, answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            FPoll.stop();
            FTitle = dialog->windowTitle();
            FAnswered = true;
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                // A message box answers with the button of that role, as a user's click does.
                FText = box->text();
                for (QAbstractButton* button : box->buttons()) {
                    const QMessageBox::ButtonRole role = box->buttonRole(button);
                    if (answer == Accept ? role == QMessageBox::AcceptRole || role == QMessageBox::YesRole
                                         : role == QMessageBox::RejectRole || role == QMessageBox::NoRole) {
                        button->click();
                        return;
                    }
                }
            }
            if (answer == Accept)
                dialog->accept();
            else
                dialog->reject();
        });
        FPoll.start(kPollMs);
    }

    bool Answered() const { return FAnswered; }
    QString Title() const { return FTitle; }
    QString Text() const { return FText; }

private:
    static constexpr int kPollMs = 10;
    QTimer FPoll;
    bool FAnswered = false;
    QString FTitle;
    QString FText;
};
