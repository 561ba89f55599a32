#pragma once

#include "core/commands/CommandBase.h"
#include "core/DeviceData.h"

#include <QList>

// One schedule entry on the wire: the AtoN, the message and its position in its list.
struct TCBRMessageRecord {
    uint64_t MMSI = 0;
    int32_t MsgID = 0;
    int32_t MsgIndex = 0;
    TMessage Msg;
};

// Reads every broadcast schedule into the message lists of the devices, or writes one entry.
class TCommandCBR : public TCommandBase {
public:
    TCommandCBR(E_CmdType LCmdType, const TCBRMessageRecord& LRecord);

    void EvaluateReply(const QStringList& LParts) override;
    void Finish() override;
    void HandleTimeout() override;
    QString GetTitle() const override;
    void CreateCommand() override;

    static TCBRMessageRecord DefaultRecord();
    // Ascending by MMSI, message ID and message index.
    static void SortRecords(QList<TCBRMessageRecord>& LRecords);

private:
    TCBRMessageRecord FRecord;
    QList<TCBRMessageRecord> FMessageList;
};
