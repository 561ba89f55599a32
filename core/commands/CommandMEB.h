#pragma once

#include "core/commands/CommandBase.h"
#include "core/DeviceData.h"

#include <QList>
#include <array>

// Reads every broadcast payload (joining the sentences of each message) into the messages of the
// devices, or writes one MEB sentence.
class TCommandMEB : public TCommandBase {
public:
    static constexpr int kSequentialIDs = 4;

    TCommandMEB(E_CmdType LCmdType, const TMEBMessageRecord& LRecord);

    void EvaluateReply(const QStringList& LParts) override;
    void Finish() override;
    void HandleTimeout() override;
    QString GetTitle() const override;
    void CreateCommand() override;

    static TMEBMessageRecord DefaultRecord();
    // The fields of the MEB sentence that writes the record, from "AIMEB" to the fill bits.
    static QStringList WriteFields(const TMEBMessageRecord& LRecord);
    // Joins the sentences of each message (same MMSI, message ID and index) into one record.
    static QList<TMEBMessageRecord> MergeRecords(QList<TMEBMessageRecord> LSentences);

private:
    TMEBMessageRecord FRecord;
    QList<TMEBMessageRecord> FMessageList;
    // Header of the message being received under each sequential message identifier.
    std::array<TMEBMessageRecord, kSequentialIDs> FSeqIDData{};
};
