#pragma once

// Helpers for tests that drive widgets offscreen. Header only: the support library links QtCore
// alone, and only the window test programs include this.

#include <QApplication>
#include <QDialog>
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

// Answers the next modal dialog that opens while it lives: accepts or rejects it and keeps its
// title and text (a message box's text, else the dialog's window title).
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
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                FText = box->text();
            FAnswered = true;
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
