/*
 * Reads every broadcast schedule entry into the devices' message lists, or writes one entry. A
 * read sends the "CBR" query; each "$AICBR" reply re-arms the timer and, when it has 14 fields, is
 * parsed into a record in FMessageList. Once the replies stop, the time-out runs FinishCollecting,
 * and Finish replaces every device's messages with the sorted records. A write sends the record's
 * fields and ends on its acknowledgement.
 */
#include "core/commands/CommandCBR.h"

#include "core/DeviceHandler.h"
#include "core/HelperFunctions.h"

#include <algorithm>
#include <tuple>

namespace {
constexpr int kCBRFields = 14;
}

TCommandCBR::TCommandCBR(E_CmdType LCmdType, const TCBRMessageRecord& LRecord)
    : TCommandBase(LCmdType), FRecord(LRecord)
{
}

QString TCommandCBR::GetTitle() const
{
    return FCmdType == CT_AIGet || FCmdType == CT_KXGet ? QStringLiteral("Read CBR") : QStringLiteral("Write CBR");
}

TCBRMessageRecord TCommandCBR::DefaultRecord()
{
    TCBRMessageRecord record;
    record.Msg = TDeviceData::DefaultMessage(false);
    return record;
}

void TCommandCBR::SortRecords(QList<TCBRMessageRecord>& LRecords)
{
    // A stable sort keeps records with the same MMSI, ID and index in the order they arrived.
    std::stable_sort(LRecords.begin(), LRecords.end(), [](const TCBRMessageRecord& a, const TCBRMessageRecord& b) {
        return std::tie(a.MMSI, a.MsgID, a.MsgIndex) < std::tie(b.MMSI, b.MsgID, b.MsgIndex);
    });
}

void TCommandCBR::CreateCommand()
{
    if (FCmdType == CT_AIGet) {
        FCmdParameter = {QStringLiteral("CBR")};
        FExpectedReplys = {QStringLiteral("$AICBR")};
        return;
    }
    const TMessage& m = FRecord.Msg;
    // The field order matches the read's parsing of fields 1 to 12. Every schedule mode other than
    // SM_RATDMA is written as "0", and reading maps any value but "1" to SM_FATDMA.
    FCmdParameter = {QStringLiteral("AICBR"),
                     MMSIToField(FRecord.MMSI),
                     THelperFunctions::LedingZeroes(uint64_t(FRecord.MsgID), 2),
                     QString::number(FRecord.MsgIndex),
                     IntToField(m.StartUTCHourA),
                     IntToField(m.StartUTCMinuteA),
                     QString::number(m.StartSlotA),
                     IntToField(m.SlotIntervalA),
                     m.ScheduleMode == SM_RATDMA ? QStringLiteral("1") : QStringLiteral("0"),
                     IntToField(m.StartUTCHourB),
                     IntToField(m.StartUTCMinuteB),
                     QString::number(m.StartSlotB),
                     IntToField(m.SlotIntervalB),
                     QStringLiteral("C")};
    FExpectedReplys = {kACK};
}

void TCommandCBR::EvaluateReply(const QStringList& LParts)
{
    if (FCmdType != CT_AIGet) {
        AcceptReply();
        return;
    }
    // The timer is re-armed before the size check, so a malformed reply also keeps the collection
    // going.
    ReArm();
    if (LParts.size() != kCBRFields)
        return;
    TCBRMessageRecord record = DefaultRecord();
    // A record whose MMSI, ID or index does not convert is dropped. The timing fields go through
    // FieldToInt, so an empty field becomes -1.
    if (!ReadUnsigned(LParts[1], record.MMSI) || !ReadInt(LParts[2], record.MsgID)
        || !ReadInt(LParts[3], record.MsgIndex))
        return;
    TMessage& m = record.Msg;
    m.StartUTCHourA = FieldToInt(LParts[4]);
    m.StartUTCMinuteA = FieldToInt(LParts[5]);
    m.StartSlotA = FieldToInt(LParts[6]);
    m.SlotIntervalA = FieldToInt(LParts[7]);
    m.ScheduleMode = LParts[8] == QLatin1String("1") ? SM_RATDMA : SM_FATDMA;
    m.StartUTCHourB = FieldToInt(LParts[9]);
    m.StartUTCMinuteB = FieldToInt(LParts[10]);
    m.StartSlotB = FieldToInt(LParts[11]);
    m.SlotIntervalB = FieldToInt(LParts[12]);
    FMessageList.append(record);
}

void TCommandCBR::HandleTimeout()
{
    if (FCmdType == CT_AIGet)
        FinishCollecting();
    else
        TCommandBase::HandleTimeout();
}

void TCommandCBR::Finish()
{
    // Only a read that got some reply applies anything; a silent station leaves every message list
    // as it was.
    if (FCmdType == CT_AIGet && FCmdError == CE_Ok) {
        // Every device is cleared, including one with no records in this read.
        for (const auto& dev : FDeviceHandler->Devices())
            dev->ClearMessages();
        SortRecords(FMessageList);
        for (const TCBRMessageRecord& record : FMessageList) {
            TDeviceData* dev = FDeviceHandler->GetDevice(record.MMSI);
            // Records for an MMSI that is not in the device list are skipped.
            if (!dev)
                continue;
            // Message 21 is placed at its index, while others are appended; the sort makes them
            // arrive in index order.
            if (record.MsgID == 21)
                dev->ChangeMessage(21, record.MsgIndex, record.Msg);
            else
                dev->AddMessage(record.MsgID, record.Msg);
        }
        // Applied once: a late reply starts a new collection instead of adding these again.
        FMessageList.clear();
    }
    TCommandBase::Finish();
}
