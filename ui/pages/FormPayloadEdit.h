#pragma once

#include "core/DeviceData.h"

#include <QDialog>

#include <cstdint>

class QPushButton;
class TFramePayloadEdit;

// The modal payload dialog of the device page: the payload frame with Ok and Cancel. The caller
// sets the caption, the frame's tab, MaxBinaryLen and then MessageData, and reads MessageData
// back on Ok.
class TFormPayloadEdit : public QDialog {
public:
    explicit TFormPayloadEdit(QWidget* owner = nullptr);

    TMessage MessageData() const;
    void SetMessageData(const TMessage& value);
    uint16_t MaxBinaryLen() const;
    void SetMaxBinaryLen(uint16_t value);

    TFramePayloadEdit* FramePayloadEdit() const { return FFramePayloadEdit; }

    static constexpr int kWidth = 500;
    static constexpr int kHeight = 500;

private:
    TFramePayloadEdit* FFramePayloadEdit;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};
