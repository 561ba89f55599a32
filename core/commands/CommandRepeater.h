#pragma once

#include "core/commands/CommandBase.h"

struct TRepeaterMessage;

// Reads or writes the repeater: repeat indicator and guard time of messages 6, 8 and 21, and the
// range of message 21 ("REPEAT_CTRL").
class TCommandRepeater : public TCommandBase {
public:
    explicit TCommandRepeater(E_CmdType LCmdType);

    void EvaluateReply(const QStringList& LParts) override;
    QString GetTitle() const override;
    void CreateCommand() override;

    // Repeat indicators are kept shifted by one: 0 is "OFF", n > 0 goes on the wire as n - 1.
    static QString RepeatIndicatorToField(uint8_t LValue);
    static bool FieldToRepeatIndicator(const QString& LField, uint8_t& LValue);

protected:
    // A reply this read cannot convert ends it at once without success.
    void Refuse();
};
