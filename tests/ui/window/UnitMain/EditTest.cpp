// The window's edits take a key after an undo and redo where they show their caret: the device's
// name and a message table cell keep what the user typed.

#include "tests/ui/window/UnitMain/LaptopWindow.h"

#include "ui/controls/ControlTable.h"
#include "ui/editors/NameOfAtoN.h"

#include <QLineEdit>

namespace {

// The pause in milliseconds between the keys passed to PressKeys.
constexpr int kGapMs = 20;

class UnitMainEditTest : public TLaptopWindowTest {};

TEST_F(UnitMainEditTest, AKeyAfterADeletionUndoneAndRedoneLandsAtTheCaret)
{
    TFrameDeviceData* page = FWindow->FrameDeviceData();
    TDeviceData* device = TDeviceHandler::GetInstance()->Devices()[0].get();
    TDeviceHandler::ReleaseInstance();
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    const QKeyCombination redo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    // End, Shift+Left and Backspace delete the last character, undo brings it back, and redo
    // deletes it again. The caret must then sit at the end of the text for the next key to land
    // there.
    const QList<QKeyCombination> history{Qt::Key_End, QKeyCombination(Qt::ShiftModifier, Qt::Key_Left),
                                         Qt::Key_Backspace, undo, redo};

    QLineEdit* name = page->fldAtoNName->fldName();
    ASSERT_EQ(name->text(), "New AtoN");
    QTest::mouseClick(name, Qt::LeftButton);
    PressKeys(history, kGapMs);
    // "New AtoN" less its last character.
    ASSERT_EQ(name->text(), "New Ato");
    PressKeys({Qt::Key_X}, kGapMs);
    EXPECT_EQ(name->text(), "New Atox");
    EXPECT_EQ(device->Name, "New Atox");
    EXPECT_EQ(QApplication::focusWidget(), name);

    auto* slot = qobject_cast<QLineEdit*>(page->MessageTable->GetControl(TFrameDeviceData::mcSlotA, 0));
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->text(), QString::number(device->Message21[0].StartSlotA));
    // With a known 1000, the deletion leaves 100 and the typed 7 makes 1007.
    slot->setText("1000");
    QTest::mouseClick(slot, Qt::LeftButton);
    PressKeys(history, kGapMs);
    PressKeys({Qt::Key_7}, kGapMs);
    EXPECT_EQ(slot->text(), "1007");
    // The typed digit reaches the device's message data, not just the edit.
    EXPECT_EQ(device->Message21[0].StartSlotA, 1007);
    EXPECT_EQ(QApplication::focusWidget(), slot);
}

} // namespace
