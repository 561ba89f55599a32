#pragma once

#include "core/commands/CommandBase.h"

// Reads or writes the transmit power level ("PWRCONF").
class TCommandPowerLevel : public TCommandBase {
public:
    explicit TCommandPowerLevel(E_CmdType LCmdType);

    void EvaluateReply(const QStringList& LParts) override;
    QString GetTitle() const override;
    void CreateCommand() override;
};
