#pragma once

#include "core/commands/CommandBase.h"
#include "core/DeviceData.h"

// Reads the function type (maritime or inland) of every hosted AtoN, or writes one
// ("FUNCTION_TYPE").
class TCommandFunctionType : public TCommandBase {
public:
    // LDev: the device to write; during a read, the device of the last reply. Not owned.
    TCommandFunctionType(E_CmdType LCmdType, TDeviceData* LDev = nullptr);

    void EvaluateReply(const QStringList& LParts) override;
    void HandleTimeout() override;
    QString GetTitle() const override;
    void CreateCommand() override;

private:
    TDeviceData* FDev;
};
