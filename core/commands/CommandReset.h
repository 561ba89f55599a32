#pragma once

#include "core/commands/CommandBase.h"

// Restarts the station; the serial port is closed shortly after the sentence has left.
class TCommandReset : public TCommandBase {
public:
    TCommandReset();

    void EvaluateReply(const QStringList&) override {}
    QString GetTitle() const override;
    void CreateCommand() override;
};
