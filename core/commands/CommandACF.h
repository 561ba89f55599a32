#pragma once

#include "core/commands/CommandBase.h"
#include "core/DeviceData.h"

// Reads the general configuration (position, channels, type) of every hosted AtoN, or writes one.
class TCommandACF : public TCommandBase {
public:
    // LDev: the device to write; during a read, the device of the last reply. Not owned.
    TCommandACF(E_CmdType LCmdType, TDeviceData* LDev = nullptr);

    void EvaluateReply(const QStringList& LParts) override;
    void HandleTimeout() override;
    QString GetTitle() const override;
    void CreateCommand() override;

private:
    TDeviceData* FDev;
};
