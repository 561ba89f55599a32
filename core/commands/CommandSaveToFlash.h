#pragma once

#include "core/commands/CommandBase.h"

// Makes the station store its configuration ("SAVE").
class TCommandSaveToFlash : public TCommandBase {
public:
    TCommandSaveToFlash();

    void EvaluateReply(const QStringList& LParts) override;
    QString GetTitle() const override;
    void CreateCommand() override;
};
