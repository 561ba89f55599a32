// The single message page's conversions: ABM and BBM sentences into a message, a message into MEB
// records and sentences. No window is involved.
#include "core/commands/CommandMEB.h"
#include "core/HelperFunctions.h"
#include "core/NMEA.h"
#include "ui/pages/FrameSingleMessage.h"

namespace {
constexpr int kMMSIDigits = 9;
constexpr int kABMFields = 9;
constexpr int kBBMFields = 8;
constexpr uint16_t kBudgetBinary = 294; // messages 6 and 8
constexpr uint16_t kBudgetMsg25 = 128;

bool ToUInt(const QString& LField, uint32_t& LTarget)
{
    bool ok = false;
    const uint value = LField.toUInt(&ok);
    if (ok)
        LTarget = value;
    return ok;
}

// Reads one line into its slot; a field that does not convert ends the line, the earlier ones stay.
// False when the line has no slot.
bool ReadPart(const QStringList& f, QList<TMsgPart>& parts)
{
    const bool abm = f[0] == QLatin1String("AIABM");
    uint32_t number = 0;
    if (!ToUInt(f[2], number) || number == 0 || number > uint32_t(parts.size()))
        return false; // a sentence number of 0 has no slot and must not disturb the others
    TMsgPart& part = parts[int(number - 1)];
    uint32_t value = 0;
    if (!ToUInt(f[3], value))
        return true;
    part.SeqID = uint8_t(value);
    part.IsABM = abm;
    const int first = abm ? 4 : 3; // the BBM has no destination field
    if (abm) {
        if (!ToUInt(f[4], value))
            return true;
        part.DestMMSI = value;
    }
    if (!ToUInt(f[first + 1], value))
        return true;
    part.Channel = uint8_t(value);
    if (!ToUInt(f[first + 2], value))
        return true;
    part.MsgID = uint8_t(value);
    part.Data = f[first + 3];
    if (!ToUInt(f[first + 4], value))
        return true;
    part.FillBits = uint8_t(value);
    return true;
}
} // namespace

QString TFrameSingleMessage::MMSIText(uint64_t LMMSI)
{
    return THelperFunctions::LedingZeroes(LMMSI, kMMSIDigits);
}

uint16_t TFrameSingleMessage::BitBudget(uint8_t LMsgID)
{
    switch (LMsgID) {
    case 6:
    case 8:
        return kBudgetBinary;
    case 25:
        return kBudgetMsg25;
    default:
        return 0;
    }
}

TSingleMessage TFrameSingleMessage::ConvertABMBBM(const QStringList& LLines, uint32_t LSourceMMSI)
{
    TSingleMessage result;
    result.Valid = true;
    result.SourceMMSI = LSourceMMSI;
    // Empty and blank lines are no sentences: a pasted text's last line end would be one more slot.
    QStringList lines;
    for (const QString& line : LLines)
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    QList<TMsgPart> parts(lines.size());
    bool any = false;
    for (const QString& line : lines) {
        const QStringList f = TNMEA::Decode(line).Data;
        if (f.isEmpty())
            continue;
        if ((f[0] == QLatin1String("AIABM") && f.size() >= kABMFields) ||
            (f[0] == QLatin1String("AIBBM") && f.size() >= kBBMFields))
            any = ReadPart(f, parts) || any;
    }
    if (!any) {
        // Nothing converted: the message shown is kept rather than replaced by an empty one.
        result.Valid = false;
        return result;
    }
    const TMsgPart& first = parts.first();
    for (const TMsgPart& part : parts) {
        // An empty slot differs too: every line must be a sentence of the message.
        if (part.IsABM != first.IsABM || part.SeqID != first.SeqID || part.Channel != first.Channel ||
            part.MsgID != first.MsgID || part.DestMMSI != first.DestMMSI)
            result.Valid = false;
        result.Data += part.Data;
    }
    result.Addressed = first.IsABM;
    result.MsgID = first.MsgID;
    result.DestMMSI = first.DestMMSI;
    result.Channel = first.Channel;
    result.FillBits = parts.last().FillBits;
    result.DACFI = false;
    // A destination of more than nine digits is no MMSI, and its nine-digit field would send the
    // message to another station.
    if (result.Addressed && result.DestMMSI > TDeviceHandler::kMaxMMSI)
        result.Valid = false;
    return result;
}

QList<TMEBMessageRecord> TFrameSingleMessage::BuildMEBRecords(const TSingleMessage& LMsg)
{
    QList<TMEBMessageRecord> records;
    if (!LMsg.Valid)
        return records;
    const qsizetype chunk = LMsg.Addressed ? kMEBChunkAddressed : kMEBChunk;
    const qsizetype count = (LMsg.Data.size() + chunk - 1) / chunk;
    for (qsizetype i = 0; i < count; ++i) {
        TMEBMessageRecord r;
        r.SentenceMax = int32_t(count);
        r.SentenceNo = int32_t(i + 1);
        r.SequentialID = 1;
        r.MMSI = LMsg.SourceMMSI;
        r.MsgID = LMsg.MsgID;
        r.MsgIndex = 0;
        r.Channel = LMsg.Channel;
        r.BroadCastBehaviour = 1;
        r.Addressed = LMsg.Addressed;
        r.DestMMSI = LMsg.DestMMSI;
        r.BinaryFlag = LMsg.DACFI;
        r.FillBits = LMsg.FillBits;
        r.Payload = LMsg.Data.mid(i * chunk, chunk);
        records.append(r);
    }
    return records;
}

QString TFrameSingleMessage::BuildMEBSentences(const QList<TMEBMessageRecord>& LRecords)
{
    if (LRecords.isEmpty())
        return kInvalidData;
    QString text;
    // The very sentences the MEB write command sends.
    for (const TMEBMessageRecord& record : LRecords)
        text += QLatin1Char('$') + TNMEA::EncodeCRLF(TCommandMEB::WriteFields(record).join(QLatin1Char(',')));
    return text;
}
