// A key after an undo and redo lands where the edit shows its caret and selection, in a plain edit,
// a spin box's edit and a control table's edit cell: Qt's redo of a deletion left a selection from
// before the text, and the next key then landed elsewhere ("abcde", its "e" deleted, undone and
// redone, then "x" gave "abxc"). After every undo and redo the caret lies within the text, where the
// change ends: Qt's redo put it where an undo boundary was recorded, past the end of the text, and the
// next key padded the text with a blank ("1" and a "7" gave "1 7"); in a masked edit it put it after
// the blank a redone deletion left, and the digit typed next was dropped.

#include "ui/controls/EditGuard.h"

#include "tests/support/WindowHelpers.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/UpDownCounter.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kGapMs = 0;

// Where a key lands in an edit as it shows itself: over its selection, else at its caret.
QString Typed(const TLineEditState& before, const QString& key)
{
    QString text = before.text;
    if (before.selectionLength > 0 && before.selectionStart >= 0)
        return text.replace(before.selectionStart, before.selectionLength, key);
    return text.insert(before.caret, key);
}

class EditGuardTest : public testing::Test {
protected:
    void SetUp() override
    {
        FEarly = new QLineEdit(&FWindow); // made before the guard came
        TEditGuard::Install();
        auto* layout = new QVBoxLayout(&FWindow);
        FPlain = new QLineEdit(&FWindow);
        FSpin = new QSpinBox(&FWindow);
        FSpin->setRange(0, 99999);
        FTable = new TFrameControlTable(&FWindow);
        FTable->BeginUpdate();
        FTable->AddColumn("Interval", 80, CT_Edit);
        auto time = std::make_unique<TCtrlParamMaskedEdit>();
        time->EditMask = "99:99";
        FTable->AddColumn("UTC", 60, std::move(time));
        FTable->AddRow({"12345", "12:30"});
        FTable->EndUpdate();
        FCounter = new TUpDownCounter(&FWindow);
        FCounter->SetMaxValue(511);
        FMMSI = new QLineEdit(&FWindow);
        TFrameControlTable::SetInputMask(FMMSI, TFrameControlTable::ToInputMask("!999999999;1;0"));
        for (QWidget* w : {static_cast<QWidget*>(FEarly), static_cast<QWidget*>(FPlain), static_cast<QWidget*>(FSpin),
                           static_cast<QWidget*>(FTable), static_cast<QWidget*>(FCounter), static_cast<QWidget*>(FMMSI)})
            layout->addWidget(w);
        FWindow.resize(400, 300);
        ASSERT_TRUE(ShowActive(&FWindow));
    }

    QWidget FWindow;
    QLineEdit* FEarly = nullptr;
    QLineEdit* FPlain = nullptr;
    QSpinBox* FSpin = nullptr;
    TFrameControlTable* FTable = nullptr;
    TUpDownCounter* FCounter = nullptr;
    QLineEdit* FMMSI = nullptr;
};

TEST_F(EditGuardTest, AKeyAfterAnUndoAndRedoLandsWhereTheEditShowsItsCaret)
{
    struct TEditCase {
        const char* what;
        std::function<QLineEdit*()> edit;
        std::function<void()> fill;
        std::function<QString()> stored; // what the edit's owner holds
    };
    const TEditCase edits[] = {
        {"an edit made before the guard", [&] { return FEarly; }, [&] { FEarly->setText("12345"); },
         [&] { return FEarly->text(); }},
        {"a plain edit", [&] { return FPlain; }, [&] { FPlain->setText("12345"); }, [&] { return FPlain->text(); }},
        {"a spin box", [&] { return FSpin->findChild<QLineEdit*>(); }, [&] { FSpin->setValue(12345); },
         [&] { return QString::number(FSpin->value()); }},
        {"a control table's edit cell", [&] { return qobject_cast<QLineEdit*>(FTable->GetControl(0, 0)); },
         [&] { FTable->SetValue(0, 0, "12345"); }, [&] { return FTable->GetValue(0, 0); }},
    };
    for (const TEditCase& c : edits) {
        SCOPED_TRACE(c.what);
        for (const TEditHistory& history : UndoRedoHistories()) {
            SCOPED_TRACE(history.what);
            c.fill();
            QLineEdit* edit = c.edit();
            ASSERT_NE(edit, nullptr);
            // A spin box keeps the focus and hands its keys to its edit.
            QWidget* focus = edit->focusProxy() ? edit->focusProxy() : edit;
            focus->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), focus);
            PressKeys({Qt::Key_End}, kGapMs);
            PressKeys(history.keys, kGapMs);
            const TLineEditState before = LineEditState(edit);
            PressKeys({Qt::Key_7}, kGapMs);
            EXPECT_EQ(edit->text(), Typed(before, "7")) << "from " << testing::PrintToString(before);
            EXPECT_EQ(c.stored(), edit->text());
            EXPECT_EQ(QApplication::focusWidget(), focus);
        }
    }
}

// Each history ends in an undo or redo that Qt left with its caret out of place; the key typed next
// goes where the change ended, and nothing else enters the text.
TEST_F(EditGuardTest, AfterAnUndoOrRedoTheCaretLiesWhereTheChangeEnds)
{
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    const QKeyCombination redo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    const QKeyCombination redoY(Qt::ControlModifier, Qt::Key_Y);
    const QKeyCombination shiftRight(Qt::ShiftModifier, Qt::Key_Right);
    // "51" selected and deleted, "0" typed at the end; both undone, the deletion redone.
    const QList<QKeyCombination> boundary = {Qt::Key_Home, shiftRight, shiftRight, Qt::Key_Backspace, Qt::Key_End,
                                             Qt::Key_0,    undo,       undo,       redo};
    struct TCase {
        const char* what;
        std::function<QLineEdit*()> edit;
        QString text;
        QList<QKeyCombination> keys;
        int caret;          // after the keys
        const char* typed;  // shown once a 7 is typed
        std::function<QString()> stored; // what the edit's owner holds then
    };
    const auto cell = [this](int col) { return qobject_cast<QLineEdit*>(FTable->GetControl(col, 0)); };
    const TCase cases[] = {
        {"a table's edit cell", [&] { return cell(0); }, "511", boundary, 0, "71", [&] { return FTable->GetValue(0, 0); }},
        {"a counter's number box", [&] { return FCounter->NumberBox()->findChild<QLineEdit*>(); }, "511", boundary, 0,
         "71", [&] { return QString::number(FCounter->Value()); }},
        {"a plain edit", [&] { return FPlain; }, "abc",
         {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Right, Qt::Key_X, undo, undo, redo}, 2, "ab7",
         [&] { return FPlain->text(); }},
        {"a masked time cell, redone", [&] { return cell(1); }, "12:30", {Qt::Key_End, Qt::Key_Backspace, undo, redo},
         4, "12:37", [&] { return FTable->GetValue(1, 0); }},
        {"a masked time cell, redone by Ctrl+Y", [&] { return cell(1); }, "12:30",
         {Qt::Key_End, Qt::Key_Backspace, undo, redoY}, 4, "12:37", [&] { return FTable->GetValue(1, 0); }},
        {"a masked MMSI", [&] { return FMMSI; }, "211000005",
         {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, undo, redo}, 7, "21100007 ", [&] { return FMMSI->text(); }},
        {"a masked time cell, undone", [&] { return cell(1); }, "12:30",
         {Qt::Key_Home, Qt::Key_Delete, Qt::Key_Delete, undo}, 0, "72:30", [&] { return FTable->GetValue(1, 0); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit* edit = c.edit();
        ASSERT_NE(edit, nullptr);
        QWidget* focus = edit->focusProxy() ? edit->focusProxy() : edit; // a spin box hands its keys on
        focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == focus; }));
        edit->selectAll();
        QTest::keyClicks(focus, c.text);
        ASSERT_EQ(edit->displayText(), c.text);
        PressKeys(c.keys, kGapMs);
        const TLineEditState before = LineEditState(edit);
        EXPECT_EQ(before.caret, c.caret) << testing::PrintToString(before);
        EXPECT_LE(before.caret, before.shown.size());
        PressKeys({Qt::Key_7}, kGapMs);
        EXPECT_EQ(edit->displayText(), c.typed) << "from " << testing::PrintToString(before);
        EXPECT_EQ(c.stored(), edit->text());
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }
}

// The context menu's Undo and Redo are the keys' own.
TEST_F(EditGuardTest, TheContextMenusUndoAndRedoPutTheCaretAsTheKeysDo)
{
    FPlain->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FPlain->hasFocus(); }));
    FPlain->selectAll();
    QTest::keyClicks(FPlain, "abc");
    PressKeys({Qt::Key_End, Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Right, Qt::Key_X}, kGapMs);
    const auto choose = [this](int entry) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, FPlain->rect().center(), FPlain->mapToGlobal(FPlain->rect().center()));
        QApplication::sendEvent(FPlain, &event);
        QMenu* menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* action = menu->actions().value(entry); // Undo, then Redo
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
    };
    choose(0);
    choose(0);
    EXPECT_EQ(FPlain->text(), "abc");
    choose(1);
    EXPECT_EQ(FPlain->text(), "ab");
    EXPECT_EQ(FPlain->cursorPosition(), 2);
    PressKeys({Qt::Key_7}, kGapMs);
    EXPECT_EQ(FPlain->text(), "ab7");
}

} // namespace
