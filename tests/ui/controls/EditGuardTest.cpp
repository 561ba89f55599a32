// A key after an undo and redo lands where the edit shows its caret and selection, in a plain edit,
// a spin box's edit and a control table's edit cell: Qt's redo of a deletion left a selection from
// before the text, and the next key then landed elsewhere ("abcde", its "e" deleted, undone and
// redone, then "x" gave "abxc").

#include "ui/controls/EditGuard.h"

#include "tests/support/WindowHelpers.h"
#include "ui/controls/ControlTable.h"

#include <QLineEdit>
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
        FTable->AddRow({"12345"});
        FTable->EndUpdate();
        for (QWidget* w : {static_cast<QWidget*>(FEarly), static_cast<QWidget*>(FPlain),
                           static_cast<QWidget*>(FSpin), static_cast<QWidget*>(FTable)})
            layout->addWidget(w);
        FWindow.resize(400, 300);
        ASSERT_TRUE(ShowActive(&FWindow));
    }

    QWidget FWindow;
    QLineEdit* FEarly = nullptr;
    QLineEdit* FPlain = nullptr;
    QSpinBox* FSpin = nullptr;
    TFrameControlTable* FTable = nullptr;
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

} // namespace
