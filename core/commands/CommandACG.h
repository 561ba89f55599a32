#pragma once

#include "core/commands/CommandBase.h"
#include "core/DeviceData.h"

// Reads the extended configuration (status, off-position, name, dimensions) of every hosted AtoN,
// or writes one.
class TCommandACG : public TCommandBase {
public:
    // LDev: the device to write; during a read, the device of the last reply. Not owned.
    TCommandACG(E_CmdType LCmdType, TDeviceData* LDev = nullptr);

    void EvaluateReply(const QStringList& LParts) override;
    void HandleTimeout() override;
    QString GetTitle() const override;
    void CreateCommand() override;

    // A free text as one sentence field: NMEA reserved and control characters in the "^hh"
    // hexadecimal form, so the text can never split or end the sentence. DecodeField reverses it.
    static QString EncodeField(const QString& LText);
    static QString DecodeField(const QString& LField);

private:
    TDeviceData* FDev;
};
