#pragma once

#include "core/commands/CommandBase.h"
#include "core/DeviceData.h"

#include <memory>
#include <vector>

// Reads the AtoNs a station hosts (rebuilding the device list) or writes one AtoN's identification.
class TCommandAID : public TCommandBase {
public:
    // After the first reply the read waits this long for the next one.
    static constexpr uint32_t kCollectIntervalMs = 300;

    // LDev: the device to write; none for a read. The command does not own it.
    explicit TCommandAID(E_CmdType LCmdType, TDeviceData* LDev = nullptr);

    void EvaluateReply(const QStringList& LParts) override;
    void Finish() override;
    void HandleTimeout() override;
    QString GetTitle() const override;
    void CreateCommand() override;

    static TDeviceType StrToDeviceType(const QString& LType);

private:
    TDeviceData* FDev;
    // The AtoNs collected by a read; handed to the device handler (and so emptied) on completion.
    std::vector<std::unique_ptr<TDeviceData>> FDevList;
};
