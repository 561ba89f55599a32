#include "core/DeviceData.h"

#include "core/CoordinateEdit.h"
#include "core/EncapsulatedData.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace {

constexpr int kMessage21EntriesReal = 2;
constexpr int kMessage21EntriesVirtual = 1;

struct TChannelBand {
    int first;
    int last;
    int firstKHz; // frequency of the first channel
};

// Channels 1001-1028, 1060-1088, 2001-2028, 2060-2088, 50 kHz apart within each band.
constexpr TChannelBand kChannelBands[] = {
    {1001, 1028, 156050},
    {1060, 1088, 156025},
    {2001, 2028, 160650},
    {2060, 2088, 160625},
};
constexpr int kChannelSpacingKHz = 50;

QList<TITUChannel> buildChannelTable()
{
    QList<TITUChannel> table;
    for (const TChannelBand& band : kChannelBands) {
        for (int n = band.first; n <= band.last; ++n) {
            const int kHz = band.firstKHz + (n - band.first) * kChannelSpacingKHz;
            // Division of the exact integer gives the double nearest to the decimal frequency.
            table.append(TITUChannel{uint16_t(n), double(kHz) / 1000.0});
        }
    }
    return table;
}

const QList<TITUChannel>& channelTable()
{
    static const QList<TITUChannel> table = buildChannelTable();
    return table;
}

} // namespace

QList<TITUChannel> GetITUChannels()
{
    return QList<TITUChannel>(channelTable().cbegin(), channelTable().cend());
}

int32_t GetITUChannelIndex(int32_t LChannel)
{
    const QList<TITUChannel>& table = channelTable();
    for (qsizetype i = 0; i < table.size(); ++i)
        if (table[i].ITUChannel == LChannel)
            return int32_t(i);
    return -1;
}

const QList<TASMMessage>& GetASMMessages()
{
    static const QList<TASMMessage> table = {TASMMessage{QStringLiteral("Custom"), 0, 0}};
    return table;
}

int32_t GetASMIndex(const QString& LTitle)
{
    const QList<TASMMessage>& table = GetASMMessages();
    for (qsizetype i = 0; i < table.size(); ++i)
        if (table[i].Title == LTitle)
            return int32_t(i);
    return -1;
}

QString GetASMTitle(int32_t LIdx)
{
    const QList<TASMMessage>& table = GetASMMessages();
    if (LIdx >= 0 && LIdx < table.size())
        return table[LIdx].Title;
    return QString::number(LIdx);
}

TDeviceData::TDeviceData()
{
    Message21.append(DefaultMessage(true));
}

void TDeviceData::SetVirtualFlag(uint8_t value)
{
    FVirtualFlag = value;
    if (value != 0 && Message21.size() == kMessage21EntriesReal)
        Message21.removeAt(1);
    if (value == 0 && Message21.size() == kMessage21EntriesVirtual)
        Message21.append(DefaultMessage(true));
}

void TDeviceData::SetRealAtoN(bool value)
{
    FRealAtoN = value;
    SetVirtualFlag(0);
}

QList<TMessage>* TDeviceData::MessageList(int32_t LMsgId)
{
    switch (LMsgId) {
    case 6: return &Message6;
    case 8: return &Message8;
    case 21: return &Message21;
    case 25: return &Message25;
    default: return nullptr;
    }
}

const QList<TMessage>* TDeviceData::MessageList(int32_t LMsgId) const
{
    return const_cast<TDeviceData*>(this)->MessageList(LMsgId);
}

bool TDeviceData::AddMessage(int32_t LMsgId, const TMessage& LMsg)
{
    if (LMsgId == 21)
        return false;
    QList<TMessage>* list = MessageList(LMsgId);
    if (!list || list->size() >= kMaxMessages)
        return false;
    list->append(LMsg);
    return true;
}

TMessage TDeviceData::GetMessage(int32_t LMsgId, int32_t LIndex) const
{
    const QList<TMessage>* list = MessageList(LMsgId);
    if (list && LIndex >= 0 && LIndex < list->size())
        return list->at(LIndex);
    TMessage unset;
    unset.ScheduleMode = SM_RATDMA;
    unset.StartUTCHourA = unset.StartUTCMinuteA = unset.StartSlotA = unset.SlotIntervalA = -1;
    unset.StartUTCHourB = unset.StartUTCMinuteB = unset.StartSlotB = unset.SlotIntervalB = -1;
    return unset;
}

void TDeviceData::RemoveMessage(int32_t LMsgId, int32_t LIndex)
{
    if (LMsgId == 21)
        return;
    QList<TMessage>* list = MessageList(LMsgId);
    if (list && LIndex >= 0 && LIndex < list->size())
        list->removeAt(LIndex);
}

void TDeviceData::ChangeMessage(int32_t LMsgId, int32_t LIndex, const TMessage& LMsg)
{
    QList<TMessage>* list = MessageList(LMsgId);
    if (list && LIndex >= 0 && LIndex < list->size())
        (*list)[LIndex] = LMsg;
}

void TDeviceData::ClearMessages()
{
    Message6.clear();
    Message8.clear();
    Message25.clear();
}

void TDeviceData::TrimMessageLists()
{
    for (QList<TMessage>* list : {&Message6, &Message8, &Message25})
        if (list->size() > kMaxMessages)
            list->resize(kMaxMessages);
    const int entries21 = FVirtualFlag == 0 ? kMessage21EntriesReal : kMessage21EntriesVirtual;
    if (Message21.size() > entries21)
        Message21.resize(entries21);
}

QList<TMEBMessageRecord> TDeviceData::GetMEBRecords(int32_t LMsgId, int32_t LIndex) const
{
    const TMessage msg = GetMessage(LMsgId, LIndex);
    const qsizetype chunk = msg.Addressed ? kMEBChunkAddressed : kMEBChunk;
    const qsizetype count = std::max<qsizetype>(1, (msg.Payload.size() + chunk - 1) / chunk);

    QList<TMEBMessageRecord> records;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        TMEBMessageRecord rec;
        rec.SentenceMax = int32_t(count);
        rec.SentenceNo = int32_t(i + 1);
        rec.SequentialID = 0;
        rec.MMSI = uint32_t(MMSI);
        rec.MsgID = LMsgId;
        rec.MsgIndex = LIndex;
        rec.Channel = msg.AISChannel;
        rec.BroadCastBehaviour = 0;
        rec.DestMMSI = msg.DestinationMMSI;
        rec.BinaryFlag = msg.BinaryDataFlag;
        rec.FillBits = msg.FillBits;
        rec.Addressed = msg.Addressed;
        rec.Payload = msg.Payload.mid(i * chunk, chunk);
        records.append(rec);
    }
    return records;
}

void TDeviceData::AddMEBData(const TMEBMessageRecord& LMEBRecord)
{
    QList<TMessage>* list = MessageList(LMEBRecord.MsgID);
    if (!list || LMEBRecord.MsgIndex < 0 || LMEBRecord.MsgIndex >= list->size())
        return;

    TMessage msg = list->at(LMEBRecord.MsgIndex);
    msg.DestinationMMSI = uint32_t(LMEBRecord.DestMMSI);
    msg.BinaryDataFlag = LMEBRecord.BinaryFlag;
    msg.AISChannel = LMEBRecord.Channel;
    msg.PayloadType = 0;
    msg.Payload = LMEBRecord.Payload;

    if (msg.BinaryDataFlag && msg.Payload.size() >= 3) {
        uint32_t bits = 0;
        for (int i = 0; i < 3; ++i)
            bits = (bits << 6) | TEncapsulatedData::ArmourValue(msg.Payload[i]);
        const uint16_t dac = uint16_t(bits >> 8);
        const uint8_t fi = uint8_t((bits >> 2) & 63);
        const QList<TASMMessage>& table = GetASMMessages();
        for (qsizetype row = 1; row < table.size(); ++row) {
            if (table[row].DAC == dac && table[row].FI == fi) {
                msg.PayloadType = int32_t(row);
                break;
            }
        }
    }
    (*list)[LMEBRecord.MsgIndex] = msg;
}

void TDeviceData::AssignTo(TDeviceData& Dest) const
{
    if (&Dest == this)
        return;
    Dest.DeviceType = DeviceType;
    Dest.MMSI = MMSI;
    Dest.Name = Name;
    Dest.TypeOfAtoN = TypeOfAtoN;
    Dest.SyncLostBehaviour = SyncLostBehaviour;
    Dest.Latitude = Latitude;
    Dest.Longitude = Longitude;
    Dest.PosAccurancy = PosAccurancy;
    Dest.OffPositionBehaviour = OffPositionBehaviour;
    Dest.OffPositionThreshold = OffPositionThreshold;
    Dest.Dimension = Dimension;
    Dest.TypeOfEPFS = TypeOfEPFS;
    Dest.RXChannel1 = RXChannel1;
    Dest.RXChannel2 = RXChannel2;
    Dest.TXChannel1 = TXChannel1;
    Dest.TXChannel2 = TXChannel2;
    Dest.AddressedMMSI = AddressedMMSI;
    Dest.AcknowledgeMsg7 = AcknowledgeMsg7;

    Dest.SetVirtualFlag(FVirtualFlag);
    Dest.AtoNStatus = AtoNStatus;
    Dest.SetRealAtoN(FRealAtoN);

    Dest.Message6 = Message6;
    Dest.Message8 = Message8;
    Dest.Message21 = Message21;
    Dest.Message25 = Message25;
}

QString TDeviceData::ScheduleModeToStr(TScheduleMode LMode)
{
    return LMode == SM_RATDMA ? QStringLiteral("RATDMA") : QStringLiteral("FATDMA");
}

TScheduleMode TDeviceData::StrToScheduleMode(const QString& LMode)
{
    return LMode == QLatin1String("RATDMA") ? SM_RATDMA : SM_FATDMA;
}

QString TDeviceData::FunctionTypeToStr(EFunctionType LType)
{
    return LType == FT_RIS25 ? QStringLiteral("RIS25") : QStringLiteral("STD");
}

EFunctionType TDeviceData::StrToFunctionType(const QString& LType)
{
    return LType == QLatin1String("RIS25") ? FT_RIS25 : FT_MARITIME;
}

TMessage TDeviceData::DefaultMessage(bool LMsg21)
{
    TMessage msg;
    msg.ScheduleMode = SM_RATDMA;
    msg.PayloadType = GetASMIndex(QStringLiteral("Custom"));
    msg.FillBits = 0;
    msg.BinaryDataFlag = false;
    msg.Addressed = false;
    msg.DestinationMMSI = 0;
    msg.AISChannel = 2;
    if (LMsg21) {
        msg.StartUTCHourA = msg.StartUTCMinuteA = msg.StartSlotA = msg.SlotIntervalA = -1;
        msg.StartUTCHourB = msg.StartUTCMinuteB = msg.StartSlotB = msg.SlotIntervalB = -1;
    } else {
        msg.StartUTCHourA = 24;
        msg.StartUTCMinuteA = 0;
        msg.StartSlotA = 1000;
        msg.SlotIntervalA = 360;
        msg.StartUTCHourB = 24;
        msg.StartUTCMinuteB = 3;
        msg.StartSlotB = 1000;
        msg.SlotIntervalB = 360;
    }
    return msg;
}

QString TDeviceData::CreateASMPayload(int32_t LIdx)
{
    const QList<TASMMessage>& table = GetASMMessages();
    if (LIdx <= 0 || LIdx >= table.size())
        return QString();
    const uint32_t bits = (uint32_t(table[LIdx].DAC & 1023) << 8) | (uint32_t(table[LIdx].FI & 63) << 2);
    QString out;
    for (int shift = 12; shift >= 0; shift -= 6)
        out.append(TEncapsulatedData::ArmourChar(uint8_t((bits >> shift) & 63)));
    return out;
}

// ---- Settings strings ----

namespace {

const QChar kDeviceFieldSep(0x201C);
const QChar kMessageFieldSep(QLatin1Char(','));
const QChar kMessageEntrySep(QLatin1Char(';'));
// The older forms: "S" + groups + "S".
const QChar kOldGroupSep(0x0001);
const QChar kOldEntrySep(0x0002);
const QChar kOldFieldSep(0x0005);

constexpr int kDeviceFields = 25;
constexpr int kDeviceFieldsMin = 24;
constexpr int kOldDeviceFieldsMin = 22;
constexpr int kMessageFieldsMin = 14;
constexpr int kMessagePayloadField = 12; // 0-based
constexpr int kOldMessageFieldsMin = 7;
constexpr int kChannelFields = 3; // message identifier, index in its list, channel
constexpr int kOldMessageGroups = 4;
constexpr int kMessageIds[] = {6, 8, 21, 25};

// Ranges of the values that choose from a list.
constexpr int kMaxDeviceType = Maintance;
constexpr int kMaxVirtualFlag = 2;
constexpr int kMaxTypeOfAtoN = 31;
constexpr int kMaxTypeOfEPFS = 15;
constexpr int32_t kMaxAISChannel = 3; // MEB channel codes: 0 no preference, 1 A, 2 B, 3 both
constexpr int kMaxPosAccuracy = 1;
constexpr int kMaxFillBits = 5;

QString BoolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool TextBool(const QString& text)
{
    return text != QLatin1String("0");
}

// A decimal number that fits T and lies within [lo, hi]; value is written only on success.
template <class T>
bool ReadNumber(const QString& text, T& value, T lo = std::numeric_limits<T>::min(), T hi = std::numeric_limits<T>::max())
{
    bool ok = false;
    if constexpr (std::is_signed_v<T>) {
        const qlonglong v = text.toLongLong(&ok, 10);
        if (!ok || v < qlonglong(lo) || v > qlonglong(hi))
            return false;
        value = T(v);
    } else {
        if (text.trimmed().startsWith(QLatin1Char('-')))
            return false;
        const qulonglong v = text.toULongLong(&ok, 10);
        if (!ok || v < qulonglong(lo) || v > qulonglong(hi))
            return false;
        value = T(v);
    }
    return true;
}

bool ReadDeviceType(const QString& text, TDeviceType& value)
{
    int v = 0;
    if (!ReadNumber(text, v, 0, kMaxDeviceType))
        return false;
    value = TDeviceType(v);
    return true;
}

// A channel must be one of the channel table.
bool ReadChannel(const QString& text, int32_t& value)
{
    int32_t v = 0;
    if (!ReadNumber(text, v) || GetITUChannelIndex(v) < 0)
        return false;
    value = v;
    return true;
}

// Fields 1 to 15, which both forms of the device string share. Reading stops at the first field
// that fails; those before it stay read.
bool ReadLeadingFields(TDeviceData& d, const QStringList& f)
{
    if (!ReadDeviceType(f[0], d.DeviceType) || !ReadNumber(f[1], d.MMSI))
        return false;
    d.Name = f[2];
    if (!ReadNumber(f[3], d.TypeOfAtoN, 0, kMaxTypeOfAtoN))
        return false;
    d.SyncLostBehaviour = TextBool(f[4]);
    d.Latitude = TCoordinateEdit::StrToCoord(f[5], CT_Latitude);
    d.Longitude = TCoordinateEdit::StrToCoord(f[6], CT_Longitude);
    if (!ReadNumber(f[7], d.PosAccurancy, 0, kMaxPosAccuracy))
        return false;
    if (!ReadNumber(f[8], d.OffPositionBehaviour))
        d.OffPositionBehaviour = 1;
    return ReadNumber(f[9], d.OffPositionThreshold) && ReadNumber(f[10], d.Dimension[0])
        && ReadNumber(f[11], d.Dimension[1]) && ReadNumber(f[12], d.Dimension[2]) && ReadNumber(f[13], d.Dimension[3])
        && ReadNumber(f[14], d.TypeOfEPFS, 0, kMaxTypeOfEPFS);
}

// The device string's fields 1 to 25 (at least 24). Reading stops at the first field that fails.
bool ReadDeviceFields(TDeviceData& d, const QStringList& f)
{
    if (!ReadLeadingFields(d, f) || !ReadChannel(f[15], d.RXChannel1) || !ReadChannel(f[16], d.RXChannel2)
        || !ReadChannel(f[17], d.TXChannel1) || !ReadChannel(f[18], d.TXChannel2) || !ReadNumber(f[19], d.AddressedMMSI))
        return false;
    d.AcknowledgeMsg7 = TextBool(f[20]);
    d.FunctionType = TDeviceData::StrToFunctionType(f[21]);
    uint8_t virtualFlag = 0;
    if (!ReadNumber(f[22], virtualFlag, uint8_t(0), uint8_t(kMaxVirtualFlag)))
        return false;
    d.SetVirtualFlag(virtualFlag);
    if (!ReadNumber(f[23], d.AtoNStatus))
        return false;
    if (f.size() >= kDeviceFields)
        ReadNumber(f[24], d.DirectionOfImpact); // a failure keeps the old value
    return true;
}

bool ReadDeviceString(TDeviceData& d, const QStringList& f, bool onlyWhatReadsBack);

// A name holding the separator is cut into pieces by it in the line written for the station, and
// those pieces may read as other fields: the station is kept only when its written line reads back
// as the same station, or the next load would quietly turn it into another one.
bool WrittenLineReadsBack(const TDeviceData& d)
{
    if (!d.Name.contains(kDeviceFieldSep))
        return true;
    const QString written = d.GetSettings();
    TDeviceData again;
    return ReadDeviceString(again, written.split(kDeviceFieldSep), false) && again.GetSettings() == written;
}

// The fields of a device string whose name is made of the pieces after the first two, as many as
// leave `fields` fields in all.
QStringList JoinNamePieces(const QStringList& f, qsizetype fields)
{
    const qsizetype nameParts = f.size() - fields + 1;
    return f.mid(0, 2) + QStringList{f.mid(2, nameParts).join(kDeviceFieldSep)} + f.mid(2 + nameParts);
}

// The current form of the device string, at least 24 fields. The name is free text and may hold the
// separator itself, which cuts it into pieces. A string that is exactly the line written for a
// station whose name holds pieces reads as that station, even where its first 25 fields would read
// as another one (a name holding a whole line of its own). Otherwise the fields as they stand are
// read; when they do not read, the fields after the name, counted from the end (the string with or
// without its last field), give the pieces that belong to the name; the first such joining that
// reads is taken, with onlyWhatReadsBack only when the line written for it reads back as the same
// station. Fields as they stand that fail stay read up to the failing one.
bool ReadDeviceString(TDeviceData& d, const QStringList& f, bool onlyWhatReadsBack)
{
    if (f.size() < kDeviceFieldsMin)
        return false;
    if (f.size() > kDeviceFields) {
        const QStringList joined = JoinNamePieces(f, kDeviceFields);
        TDeviceData trial;
        if (ReadDeviceFields(trial, joined) && trial.GetSettings() == f.join(kDeviceFieldSep))
            return ReadDeviceFields(d, joined);
    }
    if (ReadDeviceFields(d, f))
        return true;
    for (const qsizetype fields : {kDeviceFields, kDeviceFieldsMin}) {
        if (f.size() - fields + 1 < 2)
            continue;
        const QStringList joined = JoinNamePieces(f, fields);
        TDeviceData trial;
        trial.DirectionOfImpact = d.DirectionOfImpact; // what a string without the field leaves
        if (ReadDeviceFields(trial, joined))
            return (!onlyWhatReadsBack || WrittenLineReadsBack(trial)) && ReadDeviceFields(d, joined);
    }
    return false;
}

// Splits a message string into entries. An armoured payload may hold ";", which also separates the
// entries: a piece cut off inside its payload field has exactly 13 fields, and the pieces after it
// that do not start an entry of their own belong to it. A piece that continues a payload has its
// binary flag as second field, never a schedule mode; one that has a mode there, in any letter
// case, is an entry, so a short entry (cut off or edited by hand) never swallows the next one.
QList<QStringList> SplitMessageEntries(const QString& text)
{
    const QStringList pieces = text.split(kMessageEntrySep);
    auto startsEntry = [](const QString& piece) {
        const QStringList f = piece.split(kMessageFieldSep);
        if (f.size() < 2)
            return false;
        const QString mode = f[1].trimmed();
        return mode.compare(QLatin1String("FATDMA"), Qt::CaseInsensitive) == 0
            || mode.compare(QLatin1String("RATDMA"), Qt::CaseInsensitive) == 0;
    };
    QList<QStringList> entries;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QString entry = pieces[i];
        while (entry.count(kMessageFieldSep) == kMessagePayloadField && i + 1 < pieces.size() && !startsEntry(pieces[i + 1]))
            entry += kMessageEntrySep + pieces[++i];
        entries.append(entry.split(kMessageFieldSep));
    }
    return entries;
}

bool ReadMessageEntry(const QStringList& f, int32_t& id, TMessage& msg)
{
    msg = TDeviceData::DefaultMessage(false);
    if (!ReadNumber(f[0], id))
        return false;
    msg.ScheduleMode = TDeviceData::StrToScheduleMode(f[1]);
    int32_t* schedule[] = {&msg.StartUTCHourA, &msg.StartUTCMinuteA, &msg.StartSlotA, &msg.SlotIntervalA,
                           &msg.StartUTCHourB, &msg.StartUTCMinuteB, &msg.StartSlotB, &msg.SlotIntervalB};
    for (int k = 0; k < 8; ++k)
        if (!ReadNumber(f[2 + k], *schedule[k]))
            return false;
    if (!ReadNumber(f[10], msg.DestinationMMSI))
        return false;
    // A title of the table, else a row number of it; anything else is "Custom".
    msg.PayloadType = GetASMIndex(f[11]);
    if (msg.PayloadType < 0 && !ReadNumber(f[11], msg.PayloadType, 0, int32_t(GetASMMessages().size() - 1)))
        msg.PayloadType = 0;
    msg.Payload = f[12];
    msg.BinaryDataFlag = TextBool(f[13]);
    msg.FillBits = 0;
    if (f.size() > 14 && !ReadNumber(f[14], msg.FillBits, uint8_t(0), uint8_t(kMaxFillBits)))
        return false;
    msg.Addressed = f.size() > 15 && TextBool(f[15]);
    if (id == 6)
        msg.Addressed = true;
    return true;
}

QString MessageEntry(int32_t id, const TMessage& m)
{
    const QStringList fields = {
        QString::number(id),
        TDeviceData::ScheduleModeToStr(m.ScheduleMode),
        QString::number(m.StartUTCHourA),
        QString::number(m.StartUTCMinuteA),
        QString::number(m.StartSlotA),
        QString::number(m.SlotIntervalA),
        QString::number(m.StartUTCHourB),
        QString::number(m.StartUTCMinuteB),
        QString::number(m.StartSlotB),
        QString::number(m.SlotIntervalB),
        QString::number(m.DestinationMMSI),
        GetASMTitle(m.PayloadType),
        m.Payload,
        BoolText(m.BinaryDataFlag),
        QString::number(m.FillBits),
        BoolText(m.Addressed),
    };
    return fields.join(kMessageFieldSep);
}

} // namespace

QString TDeviceData::GetSettings() const
{
    const QStringList fields = {
        QString::number(int(DeviceType)),
        QString::number(MMSI),
        Name,
        QString::number(TypeOfAtoN),
        BoolText(SyncLostBehaviour),
        TCoordinateEdit::CoordToStr(Latitude, CT_Latitude, CF_DegMin),
        TCoordinateEdit::CoordToStr(Longitude, CT_Longitude, CF_DegMin),
        QString::number(PosAccurancy),
        QString::number(OffPositionBehaviour),
        QString::number(OffPositionThreshold),
        QString::number(Dimension[0]),
        QString::number(Dimension[1]),
        QString::number(Dimension[2]),
        QString::number(Dimension[3]),
        QString::number(TypeOfEPFS),
        QString::number(RXChannel1),
        QString::number(RXChannel2),
        QString::number(TXChannel1),
        QString::number(TXChannel2),
        QString::number(AddressedMMSI),
        BoolText(AcknowledgeMsg7),
        FunctionTypeToStr(FunctionType),
        QString::number(FVirtualFlag),
        QString::number(AtoNStatus),
        QString::number(DirectionOfImpact),
    };
    static_assert(kDeviceFields == 25);
    return fields.join(kDeviceFieldSep);
}

bool TDeviceData::SetSettings(const QString& LSettings, int32_t LIdx)
{
    SetRealAtoN(false);
    if (LIdx == 0)
        SetRealAtoN(true);

    if (LSettings.startsWith(QLatin1Char('S')) && LSettings.endsWith(QLatin1Char('S'))) {
        const QStringList f = LSettings.sliced(1, std::max<qsizetype>(0, LSettings.size() - 2)).split(kOldGroupSep);
        if (f.size() < kOldDeviceFieldsMin || !ReadLeadingFields(*this, f) || !ReadChannel(f[15], RXChannel1))
            return false;
        TXChannel1 = RXChannel1;
        if (!ReadChannel(f[16], RXChannel2))
            return false;
        TXChannel2 = RXChannel2;
        if (!ReadNumber(f[17], AddressedMMSI))
            return false;
        AcknowledgeMsg7 = TextBool(f[18]);
        FunctionType = f[19] == QLatin1String("0") ? FT_MARITIME : FT_RIS25;
        SetVirtualFlag(0);
        if (f[20] != QLatin1String("0"))
            SetVirtualFlag(LIdx == 0 ? 2 : 1);
        // Its own separator leaves a name holding U+201C whole; the line written for it may not.
        return WrittenLineReadsBack(*this);
    }

    return ReadDeviceString(*this, LSettings.split(kDeviceFieldSep), true);
}

QString TDeviceData::GetMessageSettings() const
{
    QStringList entries;
    for (int id : kMessageIds)
        for (const TMessage& msg : *MessageList(id))
            entries << MessageEntry(id, msg);
    return entries.join(kMessageEntrySep);
}

QString TDeviceData::GetChannelSettings() const
{
    QStringList entries;
    for (int id : kMessageIds) {
        const QList<TMessage>& list = *MessageList(id);
        for (qsizetype i = 0; i < list.size(); ++i)
            entries << QStringList{QString::number(id), QString::number(i), QString::number(list[i].AISChannel)}.join(
                kMessageFieldSep);
    }
    return entries.join(kMessageEntrySep);
}

bool TDeviceData::SetChannelSettings(const QString& LSettings)
{
    bool stored = false;
    for (const QString& entry : LSettings.split(kMessageEntrySep)) {
        const QStringList f = entry.split(kMessageFieldSep);
        int32_t id = 0;
        int32_t index = -1;
        int32_t channel = 0;
        if (f.size() < kChannelFields || !ReadNumber(f[0], id) || !ReadNumber(f[1], index, 0)
            || !ReadNumber(f[2], channel, 0, kMaxAISChannel))
            continue;
        QList<TMessage>* list = MessageList(id);
        if (!list || index >= list->size())
            continue;
        (*list)[index].AISChannel = channel;
        stored = true;
    }
    return stored;
}

bool TDeviceData::SetMessageSettings(const QString& LSettings)
{
    bool stored = false;
    if (LSettings.startsWith(QLatin1Char('S')) && LSettings.endsWith(QLatin1Char('S'))) {
        const QStringList groups = LSettings.sliced(1, std::max<qsizetype>(0, LSettings.size() - 2)).split(kOldGroupSep);
        if (groups.size() != kOldMessageGroups)
            return false;
        auto readTime = [](const QString& text, int32_t& hour, int32_t& minute) {
            const QStringList hm = text.split(QLatin1Char(':'));
            if (hm.size() != 2)
                return true; // not a time: the defaults stay
            return ReadNumber(hm[0], hour) && ReadNumber(hm[1], minute);
        };
        bool ok = true;
        for (int g = 0; g < kOldMessageGroups && ok; ++g) {
            QList<TMessage>& list = *MessageList(kMessageIds[g]);
            list.clear();
            for (const QString& entry : groups[g].split(kOldEntrySep)) {
                const QStringList f = entry.split(kOldFieldSep);
                if (f.size() < kOldMessageFieldsMin)
                    continue;
                TMessage msg = DefaultMessage(false);
                msg.ScheduleMode = StrToScheduleMode(f[0]);
                ok = readTime(f[1], msg.StartUTCHourA, msg.StartUTCMinuteA);
                if (ok) {
                    ReadNumber(f[2], msg.StartSlotA);
                    ReadNumber(f[3], msg.SlotIntervalA);
                    ok = readTime(f[4], msg.StartUTCHourB, msg.StartUTCMinuteB);
                }
                if (!ok)
                    break; // a start time that is not one ends the whole reading
                ReadNumber(f[5], msg.StartSlotB);
                ReadNumber(f[6], msg.SlotIntervalB);
                list.append(msg);
                stored = true;
            }
        }
        // The older form knows no limits; cut the lists back to the model's, and keep the message 21
        // entries a station always has.
        TrimMessageLists();
        const int entries21 = FVirtualFlag == 0 ? kMessage21EntriesReal : kMessage21EntriesVirtual;
        while (Message21.size() < entries21)
            Message21.append(DefaultMessage(true));
        return stored;
    }

    int32_t index21 = 0;
    for (const QStringList& f : SplitMessageEntries(LSettings)) {
        if (f.size() < kMessageFieldsMin)
            continue;
        int32_t id = 0;
        TMessage msg;
        if (!ReadMessageEntry(f, id, msg))
            continue;
        if (id == 21) {
            if (index21 < Message21.size()) {
                ChangeMessage(21, index21, msg);
                stored = true;
            }
            ++index21;
        } else {
            stored = AddMessage(id, msg) || stored;
        }
    }
    return stored;
}
