#pragma once

// Answers the modal dialogs a test makes the program open, as a person does. Header only: it needs
// Qt Widgets and QtTest, which only the programs that include it link.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Answers the modal dialogs that open while it lives, one answer each, in the order given. It waits
// until a dialog is the active window, answers it with the mouse and the keyboard, and checks that
// it closed (or that a question opened over it, which is then the next to answer). A dialog that
// does not become active, stays open after its answer or opens when no answer is left fails the
// test and is closed, so that no modal loop waits for ever.
class TNextDialog {
public:
    enum TAnswer { Accept, Reject };
    // What the person does in the dialog before answering it, or what the test looks at there.
    using TBefore = std::function<void(QDialog& LDialog)>;

    // A message box: its button of that role is clicked. Any other dialog: Accept clicks its default
    // button (the one Enter presses), Reject presses Escape.
    explicit TNextDialog(TAnswer answer, TBefore before = {}) { Then(answer, std::move(before)); }
    // A file dialog: the name is typed into its file name field, then Enter is pressed.
    explicit TNextDialog(const QString& fileName, TBefore before = {}) { Then(fileName, std::move(before)); }
    // The dialog's button of that object name is clicked.
    struct TButton {
        QString name;
    };
    explicit TNextDialog(const TButton& button, TBefore before = {}) { Then(button, std::move(before)); }
    TNextDialog(const TNextDialog&) = delete;
    TNextDialog& operator=(const TNextDialog&) = delete;

    // The dialog that opens after the one answered before, or over it.
    TNextDialog& Then(TAnswer answer, TBefore before = {})
    {
        return Add({answer, QString(), QString(), std::move(before), {}, {}});
    }
    TNextDialog& Then(const QString& fileName, TBefore before = {})
    {
        return Add({Accept, fileName, QString(), std::move(before), {}, {}});
    }
    TNextDialog& Then(const TButton& button, TBefore before = {})
    {
        return Add({Accept, QString(), button.name, std::move(before), {}, {}});
    }

    // Every answer given, and closed what it answered; nothing had to be closed for the test.
    bool Answered() const
    {
        return FNext == FSteps.size() && !FFailed && (!FLastAnswered || !FLastAnswered->isVisible());
    }
    int Count() const { return static_cast<int>(FNext); }
    QString Title(int i = 0) const { return Step(i).title; }
    QString Text(int i = 0) const { return Step(i).text; } // of a message box

    // Answers a dialog shown without a loop of its own (opened with open()) the same way, once it is
    // the active window; a dialog that stays open is closed.
    static testing::AssertionResult AnswerOpen(QDialog* dialog, TAnswer answer)
    {
        if (!dialog)
            return testing::AssertionFailure() << "no dialog to answer";
        QPointer<QDialog> shown(dialog);
        const QString title = dialog->windowTitle();
        if (!QTest::qWaitFor([&] { return !shown || Activate(shown); }, kLimitMs) || !shown) {
            if (shown)
                Close(shown);
            return testing::AssertionFailure() << "dialog \"" << title.toStdString() << "\" did not become the active window";
        }
        Act(*shown, {answer, QString(), QString(), {}, {}, {}});
        if (!shown || !shown->isVisible())
            return testing::AssertionSuccess();
        Close(shown);
        return testing::AssertionFailure() << "dialog \"" << title.toStdString() << "\" stayed open after its answer";
    }

private:
    // How long a dialog may take to become active, and to close after its answer.
    static constexpr int kLimitMs = 30000;
    static constexpr int kPollMs = 10;

    struct TStep {
        TAnswer answer;
        QString fileName; // null: no name to type
        QString button; // null: the answer's own button or key
        TBefore before;
        QString title;
        QString text;
    };

    const TStep& Step(int i) const
    {
        static const TStep none{Accept, {}, {}, {}, {}, {}};
        return i >= 0 && i < Count() ? FSteps[std::size_t(i)] : none;
    }

    TNextDialog& Add(TStep step)
    {
        FSteps.push_back(std::move(step));
        if (!FPoll.isActive()) {
            QObject::connect(&FPoll, &QTimer::timeout, [this] { Poll(); });
            FPoll.start(kPollMs);
        }
        return *this;
    }

    // Runs in whichever modal loop is on top. The answer itself goes to a call of its own, so that
    // a question the answer opens finds the poll free to answer it.
    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (dialog != FTop) { // a new dialog, or one a question over it has left
            FTop = dialog;
            FActing = false;
            FTopFor.start();
        }
        if (FAnswering.contains(dialog))
            return; // the person is still at it: typing into a loaded machine's dialog takes its time
        const bool late = FTopFor.elapsed() > kLimitMs;
        if (FActing) {
            if (late)
                Fail(dialog, "stayed open after its answer");
            return;
        }
        if (FNext == FSteps.size()) {
            if (late)
                Fail(dialog, "opened with no answer left");
            return;
        }
        if (!Activate(dialog)) {
            if (late) {
                ++FNext;
                Fail(dialog, "did not become the active window");
            }
            return;
        }
        const std::size_t step = FNext++;
        FSteps[step].title = dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            FSteps[step].text = box->text();
        FActing = true;
        FLastAnswered = dialog;
        FTopFor.start();
        QTimer::singleShot(0, &FPoll, [this, dialog = QPointer<QDialog>(dialog), step] { Answer(dialog, step); });
    }

    void Answer(const QPointer<QDialog>& dialog, std::size_t step)
    {
        if (!dialog)
            return;
        const TStep& s = FSteps[step];
        if (s.before)
            s.before(*dialog);
        if (dialog && dialog->isVisible()) {
            QDialog* answered = dialog; // a question the answer opens over it is answered meanwhile
            FAnswering.append(answered);
            Act(*dialog, s);
            FAnswering.removeOne(answered);
            FTopFor.start(); // the time to close counts from the answer's end
        }
        // Closing is part of the answer; a dialog still on top, with nothing opened over it
        // meanwhile, kept it open.
        if (dialog && dialog->isVisible() && FActing && FTop == dialog && QApplication::activeModalWidget() == dialog)
            Fail(dialog, "stayed open after its answer");
    }

    static void Act(QDialog& dialog, const TStep& s)
    {
        if (!s.fileName.isNull()) {
            TypeFileName(dialog, s.fileName);
            return;
        }
        QAbstractButton* button = s.button.isNull() ? AnswerButton(dialog, s.answer)
                                                    : dialog.findChild<QAbstractButton*>(s.button);
        if (button && button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
        else if (!s.button.isNull() || qobject_cast<QMessageBox*>(&dialog))
            ADD_FAILURE() << "the dialog shows no button for the answer " << s.button.toStdString();
        else
            QTest::keyClick(dialog.windowHandle(), s.answer == Accept ? Qt::Key_Return : Qt::Key_Escape);
    }

    // A message box's button of the answer's role; in another dialog the default button accepts
    // (the one Enter presses) and Escape rejects.
    static QAbstractButton* AnswerButton(QDialog& dialog, TAnswer answer)
    {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            for (QAbstractButton* button : box->buttons()) {
                const QMessageBox::ButtonRole role = box->buttonRole(button);
                if (answer == Accept ? role == QMessageBox::AcceptRole || role == QMessageBox::YesRole
                                     : role == QMessageBox::RejectRole || role == QMessageBox::NoRole)
                    return button;
            }
            return nullptr;
        }
        if (answer == Accept) {
            for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                if (button->isDefault() && button->isVisible())
                    return button;
            }
        }
        return nullptr;
    }

    // Into the dialog's file name field, where a person types it, then Enter once the dialog's
    // button takes it (it waits for the folder's files to be read to know the name). The completion
    // list opens when they have been read, which may be after any key: an Enter that only closed
    // the list is pressed again, as a person does who sees the dialog still open.
    static void TypeFileName(QDialog& dialog, const QString& name)
    {
        constexpr int kEnterTries = 5;
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!field || !field->isVisible()) {
            ADD_FAILURE() << "the dialog has no file name field";
            return;
        }
        QWindow* window = dialog.windowHandle();
        if (!field->hasFocus())
            QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier); // over what the field holds
        for (const QChar c : name)
            QTest::keyClick(window, c.toLatin1());
        EXPECT_EQ(field->text(), name) << "typed into the file name field";
        const QPointer<QDialog> shown(&dialog);
        TDialogShown question;
        for (int i = 0; i < kEnterTries && shown && shown->isVisible() && !question.Seen; ++i) {
            if (QApplication::activePopupWidget())
                QTest::keyClick(window, Qt::Key_Escape);
            if (field->text() != name) {
                ADD_FAILURE() << "the completion list put \"" << field->text().toStdString() << "\" in place of the name";
                break;
            }
            if (!QTest::qWaitFor([&] { return !shown || DefaultButtonEnabled(*shown); }, kLimitMs)) {
                ADD_FAILURE() << "the dialog's button did not take the name " << name.toStdString();
                break;
            }
            if (!shown)
                break;
            QTest::keyClick(window, Qt::Key_Return); // a question it opens is answered meanwhile
        }
    }

    static bool DefaultButtonEnabled(QDialog& dialog)
    {
        const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        return std::any_of(buttons.cbegin(), buttons.cend(),
                           [](const QPushButton* b) { return b->isDefault() && b->isVisible() && b->isEnabled(); });
    }

    // Whether a dialog showed while it lived (a question the dialog asked over itself).
    struct TDialogShown : QObject {
        TDialogShown() { qApp->installEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            Seen = Seen || (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched));
            return false;
        }
        bool Seen = false;
    };

    void Fail(QDialog* dialog, const char* what)
    {
        FFailed = true;
        ADD_FAILURE() << "dialog \"" << dialog->windowTitle().toStdString() << "\" " << what << State(*dialog);
        Close(dialog);
        FActing = false;
    }

    // What the person would see of a dialog that did not close: where the focus is, an open list,
    // a file name typed, whether the dialog's button takes it.
    static std::string State(QDialog& dialog)
    {
        const QWidget* focus = QApplication::focusWidget();
        std::string state = "; focus on ";
        state += focus ? focus->metaObject()->className() + (" \"" + focus->objectName().toStdString() + "\"") : "nothing";
        if (QApplication::activePopupWidget())
            state += ", a list open";
        if (const auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            state += ", name \"" + field->text().toStdString() + "\"";
        state += DefaultButtonEnabled(dialog) ? ", its button enabled" : ", its button disabled";
        return state;
    }

    // Whether the dialog is the active window. A window manager gives the focus to the modal window
    // on top; offscreen there is none, and the window under the dialog may take it (shown after
    // it, or when a question over the dialog closes), so the dialog is given the focus here.
    static bool Activate(QDialog* dialog)
    {
        if (QApplication::activeWindow() == dialog)
            return true;
        QApplication::setActiveWindow(dialog);
        return false;
    }

    static void Close(QDialog* dialog)
    {
        dialog->reject();
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }

    QTimer FPoll;
    std::vector<TStep> FSteps;
    std::size_t FNext = 0;
    QPointer<QDialog> FTop; // the dialog on top when last polled
    QElapsedTimer FTopFor; // since it came on top, or since its answer
    bool FActing = false; // FTop has had its answer
    QList<QDialog*> FAnswering; // answers under way, one within another where a question opened over a dialog
    QPointer<QDialog> FLastAnswered;
    bool FFailed = false;
};
