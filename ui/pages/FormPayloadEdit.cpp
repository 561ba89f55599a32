/*
 * Wraps a payload edit frame in a dialog with Ok and Cancel below it. The frame takes all extra
 * height and holds the state: message data and the binary length limit pass straight through to
 * it.
 */
#include "ui/pages/FormPayloadEdit.h"

#include "ui/controls/DialogButtons.h"
#include "ui/pages/FramePayloadEdit.h"

#include <QVBoxLayout>

TFormPayloadEdit::TFormPayloadEdit(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormPayloadEdit"));
    setWindowTitle(QStringLiteral("Edit Payload"));
    auto* pnlMain = new QVBoxLayout(this);
    // A child of the dialog, which owns it.
    FFramePayloadEdit = new TFramePayloadEdit(this);
    pnlMain->addWidget(FFramePayloadEdit, 1);
    const TDialogButtons buttons = TDialogButtons::Add(this, pnlMain);
    btnOk = buttons.btnOk;
    btnCancel = buttons.btnCancel;
    resize(kWidth, kHeight);
}

TMessage TFormPayloadEdit::MessageData() const
{
    return FFramePayloadEdit->MessageData();
}

void TFormPayloadEdit::SetMessageData(const TMessage& value)
{
    FFramePayloadEdit->SetMessageData(value);
}

uint16_t TFormPayloadEdit::MaxBinaryLen() const
{
    return FFramePayloadEdit->MaxBinaryLen();
}

void TFormPayloadEdit::SetMaxBinaryLen(uint16_t value)
{
    FFramePayloadEdit->SetMaxBinaryLen(value);
}
