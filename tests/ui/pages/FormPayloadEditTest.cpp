/*
 * Tests the payload editing dialog, which hosts the payload frame and passes its binary limit and
 * message through to it. Each test sets the limit before the message, as the device page does,
 * then drives the frame's controls by mouse, keys or a TNextDialog answer and reads MessageData
 * afterwards. Most tests start from the message Message8 builds, so they can check an untouched
 * dialog by comparing against a fresh call.
 */
#include "ui/pages/FormPayloadEdit.h"

#include "core/EncapsulatedData.h"
#include "tests/support/CounterTest.h"
#include "tests/support/CounterWidth.h"
#include "tests/support/ModelDump.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ShippedLanguage.h"
#include "tests/support/WindowHelpers.h"
#include "ui/controls/UpDownCounter.h"
#include "ui/pages/FramePayloadEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// A default message whose payload is the text BUOY encoded as data, stored with the encoder's fill
// bits and with the binary flag set; tests compare against a fresh call instead of keeping a copy.
TMessage Message8()
{
    TMessage m = TDeviceData::DefaultMessage(false);
    const TED_Encoded stored = TEncapsulatedData::Encode(QStringLiteral("BUOY"), 1, 2);
    m.Payload = stored.Data;
    m.FillBits = stored.FillBits;
    m.BinaryDataFlag = true;
    return m;
}

class FormPayloadEditTest : public testing::Test {
protected:
    TShippedLanguage FLanguage;
};

// The frame's data bit limit comes out 16 below the limit given to the dialog (978 gives 962), and
// a message passed in unedited comes back equal.
TEST_F(FormPayloadEditTest, TheDialogHostsTheFrame)
{
    TFormPayloadEdit dialog;
    EXPECT_EQ(dialog.windowTitle(), "Edit Payload");
    EXPECT_EQ(dialog.size(), QSize(500, 500));
    dialog.SetMaxBinaryLen(978);
    dialog.SetMessageData(Message8());
    EXPECT_EQ(dialog.MaxBinaryLen(), 978);
    EXPECT_EQ(dialog.FramePayloadEdit()->DataBitLimit(), 962);
    EXPECT_EQ(dialog.MessageData(), Message8());
}

// At the dialog's smallest size the counters of both tabs show their whole range.
TEST_F(FormPayloadEditTest, AtItsSmallestSizeTheCountersShowTheirWholeRange)
{
    TFormPayloadEdit dialog;
    dialog.SetMaxBinaryLen(978);
    dialog.SetMessageData(Message8());
    // Qt holds a 1 by 1 request at the dialog's minimum size, so the counters are measured at the
    // smallest size the layout allows.
    dialog.resize(1, 1);
    dialog.show();
    // Counter widths are measured only once the window is shown and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTabWidget* tabs = dialog.FramePayloadEdit()->tabMain();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        // Lets the newly shown tab lay out its widgets before its counters are checked.
        QApplication::processEvents();
        ExpectCountersShowTheirWholeRange(&dialog, tabs->tabText(tab).toStdString());
    }
}

TEST_F(FormPayloadEditTest, OkStoresAndCancelLeavesTheMessage)
{
    // As the device page does it: a copy in, the result out on Ok only.
    for (const bool ok : {false, true}) {
        // Each pass builds a fresh model and dialog: Cancel must leave the model as built, and Ok
        // must store the edits.
        TMessage model = Message8();
        auto dialog = std::make_unique<TFormPayloadEdit>();
        dialog->SetMaxBinaryLen(978);
        dialog->SetMessageData(model);
        // The lambda runs inside exec, before TNextDialog presses the named button, so the edits
        // happen while the dialog is modal.
        TNextDialog answer(TNextDialog::TButton{ok ? "btnOk" : "btnCancel"}, [&](QDialog&) {
            dialog->FramePayloadEdit()->boxDACFI()->setChecked(false);
            QTest::keyClick(dialog->FramePayloadEdit()->reDataText(), Qt::Key_End);
            QTest::keyClicks(dialog->FramePayloadEdit()->reDataText(), "X");
        });
        if (dialog->exec() == QDialog::Accepted)
            model = dialog->MessageData();
        EXPECT_TRUE(answer.Answered());
        // The dialog is destroyed before the checks, so they see only what was copied out on Ok.
        dialog.reset();
        if (!ok) {
            EXPECT_EQ(model, Message8());
            continue;
        }
        // Unchecking boxDACFI and typing X at the end of the text turn the payload into the text
        // BUOYX, stored with the binary flag off, while fields the edit does not touch, such as
        // the destination, stay.
        EXPECT_FALSE(model.BinaryDataFlag);
        EXPECT_EQ(model.Payload, TEncapsulatedData::Encode(QStringLiteral("BUOYX")).Data);
        EXPECT_EQ(model.DestinationMMSI, Message8().DestinationMMSI);
    }
}

// A number of bits typed beyond the limit and the dialog closed with Ok, by Enter in the counter or
// by a click: the stored payload keeps every bit up to the limit.
TEST_F(FormPayloadEditTest, OkStoresABitCountTypedBeyondTheLimitAsTheLimit)
{
    // A default message whose payload is not built from text; before holds its bits decoded with
    // no binary flag and no fill bits.
    TMessage stored = TDeviceData::DefaultMessage(false);
    stored.Payload = QStringLiteral("5>eq`dh");
    const TED_Decoded before = TEncapsulatedData::Decode(stored.Payload, false, 0);
    for (const bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "a click on Ok");
        TMessage model = stored;
        auto dialog = std::make_unique<TFormPayloadEdit>();
        // With a limit of 112, the 200 typed into the bit counter lies beyond it.
        dialog->SetMaxBinaryLen(112);
        // The binary tab is chosen before the message is set, so the bit counter is on the visible
        // tab when the answer types into it.
        dialog->FramePayloadEdit()->tabMain()->setCurrentIndex(TFramePayloadEdit::kBinaryTab);
        dialog->SetMessageData(model);
        const TNextDialog::TBefore typeBits = [&](QDialog&) {
            EXPECT_TRUE(TypeOverCounter(dialog->FramePayloadEdit()->udNumberOfBits(), "200"));
        };
        // Optional because the answer is built in one of two ways and must outlive exec.
        std::optional<TNextDialog> answer;
        if (byEnter)
            answer.emplace(TNextDialog::Accept, typeBits); // Enter, in the bit counter
        else
            answer.emplace(TNextDialog::TButton{"btnOk"}, typeBits);
        if (dialog->exec() == QDialog::Accepted)
            model = dialog->MessageData();
        EXPECT_TRUE(answer->Answered());
        dialog.reset();
        // Decoded with the flag and fill bits stored on Ok: the length is clamped to 112, and the
        // original bits remain as its prefix.
        const TED_Decoded after = TEncapsulatedData::Decode(model.Payload, model.BinaryDataFlag, model.FillBits);
        EXPECT_EQ(after.Length, 112);
        EXPECT_EQ(after.Binary.left(before.Binary.size()), before.Binary) << "the data was cut";
    }
}

// In the dialog as on the single message page: a click on the Binary tab leaves the focus on the tab
// bar, not in the bit counter, which Up would change.
TEST_F(FormPayloadEditTest, ATabChangeLeavesTheFocusOnTheTabBar)
{
    TFormPayloadEdit dialog;
    dialog.SetMaxBinaryLen(978);
    dialog.SetMessageData(Message8());
    ASSERT_TRUE(ShowActive(&dialog));
    TFramePayloadEdit* frame = dialog.FramePayloadEdit();
    // A click in the text gives it the focus, so the tab click has to take the focus away from
    // there.
    QTest::mouseClick(frame->reDataText(), Qt::LeftButton);
    ASSERT_TRUE(frame->reDataText()->hasFocus());
    ClickTab(frame->tabMain(), TFramePayloadEdit::kBinaryTab);
    ASSERT_EQ(frame->tabMain()->currentIndex(), TFramePayloadEdit::kBinaryTab);
    QTabBar* bar = frame->tabMain()->tabBar();
    EXPECT_EQ(QApplication::focusWidget(), bar);
    // The bar shows that it has the focus, after a click as after a key.
    const QImage framed = bar->grab().toImage();
    const int64_t bits = frame->udNumberOfBits()->ValueInt();
    // Up goes to whatever has the focus; neither the bit count nor the message may change.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(frame->udNumberOfBits()->ValueInt(), bits);
    EXPECT_EQ(dialog.MessageData(), Message8());
    // A focus change with the mouse reason, as a click would make, takes the focus off the bar.
    dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->setFocus(Qt::MouseFocusReason);
    ASSERT_FALSE(bar->hasFocus());
    EXPECT_NE(bar->grab().toImage(), framed) << "the bar looks the same without the focus";
}

TEST_F(FormPayloadEditTest, EnterInTheTextLeavesTheDialogOpen)
{
    TFormPayloadEdit dialog;
    dialog.SetMaxBinaryLen(294);
    dialog.SetMessageData(Message8());
    ASSERT_TRUE(ShowActive(&dialog));
    QWidget* text = dialog.FramePayloadEdit()->reDataText();
    text->setFocus();
    // Both the main Return key and the keypad Enter are tried, and neither may accept the dialog.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(dialog.isVisible());
    // result stays 0, its value before any done call, and the message is unchanged.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.MessageData(), Message8());
}

} // namespace
