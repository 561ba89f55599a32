/*
 * Reads the station's MEB broadcast payloads, or writes one. A read sends "MEB" and collects each
 * 14-field $AIMEB reply whose numbering converts. The first sentence of a message sets its header
 * under its sequential identifier, later sentences copy that header, and each one becomes a
 * record. On a successful end, Finish joins the sentences of each message and puts the payload,
 * fill bits and addressing into the matching message of the device with that MMSI. A write sends
 * the record's fields and waits for an acknowledgement.
 */
#include "core/commands/CommandMEB.h"

#include "core/DeviceHandler.h"
#include "core/HelperFunctions.h"

#include <algorithm>
#include <tuple>

namespace {
constexpr int kMEBFields = 14;

// A numeric field is true when it is not zero ("2" gives true, "0" gives false); otherwise only
// the text True, in any case, counts as true.
bool readBinaryFlag(const QString& field)
{
    bool ok = false;
    const qlonglong number = field.toLongLong(&ok);
    if (ok)
        return number != 0;
    return field.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}
} // namespace

TCommandMEB::TCommandMEB(E_CmdType LCmdType, const TMEBMessageRecord& LRecord)
    : TCommandBase(LCmdType), FRecord(LRecord)
{
}

QString TCommandMEB::GetTitle() const
{
    return FCmdType == CT_AIGet || FCmdType == CT_KXGet ? QStringLiteral("Read MEB") : QStringLiteral("Write MEB");
}

TMEBMessageRecord TCommandMEB::DefaultRecord()
{
    TMEBMessageRecord record;
    // Only the channel differs from the record's defaults; it is set to 2.
    record.Channel = 2;
    return record;
}

QStringList TCommandMEB::WriteFields(const TMEBMessageRecord& LRecord)
{
    // Field 9, the destination, stays empty for a broadcast message, and field 11 is always the
    // constant C.
    return {QStringLiteral("AIMEB"),
            QString::number(LRecord.SentenceMax),
            QString::number(LRecord.SentenceNo),
            QString::number(LRecord.SequentialID),
            QString::number(LRecord.Channel),
            MMSIToField(LRecord.MMSI),
            THelperFunctions::LedingZeroes(uint64_t(LRecord.MsgID), 2),
            QString::number(LRecord.MsgIndex),
            QString::number(LRecord.BroadCastBehaviour),
            LRecord.Addressed ? MMSIToField(LRecord.DestMMSI) : QString(),
            BoolToNum(LRecord.BinaryFlag),
            QStringLiteral("C"),
            LRecord.Payload,
            QString::number(LRecord.FillBits)};
}

void TCommandMEB::CreateCommand()
{
    if (FCmdType == CT_AIGet) {
        FCmdParameter = {QStringLiteral("MEB")};
        FExpectedReplys = {QStringLiteral("$AIMEB")};
        return;
    }
    FCmdParameter = WriteFields(FRecord);
    FExpectedReplys = {kACK};
}

void TCommandMEB::EvaluateReply(const QStringList& LParts)
{
    if (FCmdType != CT_AIGet) {
        AcceptReply();
        return;
    }
    ReArm();
    if (LParts.size() != kMEBFields)
        return;
    TMEBMessageRecord record;
    // The sentence's own numbering goes into record and the message identity into header; header
    // is kept only when this is the first sentence.
    TMEBMessageRecord header;
    // Fields 1 to 8 must convert in every sentence; a sequential identifier has four values only.
    if (!ReadInt(LParts[1], record.SentenceMax) || !ReadInt(LParts[2], record.SentenceNo)
        || !ReadInt(LParts[3], record.SequentialID) || record.SequentialID < 0
        || record.SequentialID >= kSequentialIDs || !ReadInt(LParts[4], header.Channel)
        || !ReadUnsigned(LParts[5], header.MMSI) || !ReadInt(LParts[6], header.MsgID)
        || !ReadInt(LParts[7], header.MsgIndex) || !ReadInt(LParts[8], header.BroadCastBehaviour))
        return;
    if (record.SentenceNo == 1) {
        header.SentenceMax = record.SentenceMax;
        header.SentenceNo = 1;
        header.SequentialID = record.SequentialID;
        // A destination given by the station makes the message addressed, so it is written back so.
        header.Addressed = ReadUnsigned(LParts[9], header.DestMMSI);
        if (!header.Addressed)
            header.DestMMSI = 0;
        header.BinaryFlag = readBinaryFlag(LParts[10]);
        FSeqIDData[size_t(record.SequentialID)] = header;
        record = header;
    } else {
        // A later sentence takes the header stored under its sequential identifier and keeps only
        // its own sentence number; the channel, MMSI and message fields it carries are not used.
        const int32_t number = record.SentenceNo;
        record = FSeqIDData[size_t(record.SequentialID)];
        record.SentenceNo = number;
    }
    record.Payload = LParts[12];
    uint8_t fill = 0;
    // A fill-bit field that does not convert counts as 0.
    record.FillBits = ReadUnsigned(LParts[13], fill) ? fill : 0;
    FMessageList.append(record);
}

QList<TMEBMessageRecord> TCommandMEB::MergeRecords(QList<TMEBMessageRecord> LSentences)
{
    // A stable sort by MMSI, message ID, index, then sentence number puts the sentences of one
    // message together and in order. For example, sentences 2 and 1 of one message come out as 1,
    // 2, and their payloads join first then second.
    std::stable_sort(LSentences.begin(), LSentences.end(), [](const TMEBMessageRecord& a, const TMEBMessageRecord& b) {
        return std::tie(a.MMSI, a.MsgID, a.MsgIndex, a.SentenceNo) < std::tie(b.MMSI, b.MsgID, b.MsgIndex, b.SentenceNo);
    });
    QList<TMEBMessageRecord> merged;
    for (const TMEBMessageRecord& s : LSentences) {
        if (!merged.isEmpty() && merged.last().MMSI == s.MMSI && merged.last().MsgID == s.MsgID
            && merged.last().MsgIndex == s.MsgIndex) {
            merged.last().Payload += s.Payload;
            // The fill bits pad the end of the payload: the last sentence's count holds.
            merged.last().FillBits = s.FillBits;
        } else {
            merged.append(s);
        }
    }
    return merged;
}

void TCommandMEB::HandleTimeout()
{
    if (FCmdType == CT_AIGet)
        FinishCollecting();
    else
        TCommandBase::HandleTimeout();
}

void TCommandMEB::Finish()
{
    if (FCmdType == CT_AIGet && FCmdError == CE_Ok) {
        for (const TMEBMessageRecord& record : MergeRecords(FMessageList)) {
            TDeviceData* dev = FDeviceHandler->GetDevice(record.MMSI);
            const QList<TMessage>* list = dev ? dev->MessageList(record.MsgID) : nullptr;
            // Records for an unknown device, or with a message index outside that device's message
            // list, are dropped.
            if (!list || record.MsgIndex < 0 || record.MsgIndex >= list->size())
                continue;
            dev->AddMEBData(record);
            // Fill bits and the addressing belong to the payload just as much: keep them, so a
            // Read followed by a Write gives the station back what it had.
            TMessage msg = dev->GetMessage(record.MsgID, record.MsgIndex);
            msg.FillBits = record.FillBits;
            msg.Addressed = record.Addressed;
            dev->ChangeMessage(record.MsgID, record.MsgIndex, msg);
        }
        FMessageList.clear();
    }
    TCommandBase::Finish();
}
