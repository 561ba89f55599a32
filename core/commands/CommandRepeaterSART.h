#pragma once

#include "core/commands/CommandRepeater.h"

// Reads or writes the repeat indicator of SART messages ("REPEAT_SART").
class TCommandRepeaterSART : public TCommandRepeater {
public:
    explicit TCommandRepeaterSART(E_CmdType LCmdType);

    void EvaluateReply(const QStringList& LParts) override;
    QString GetTitle() const override;
    void CreateCommand() override;
};
