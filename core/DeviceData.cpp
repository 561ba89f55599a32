#include "core/DeviceData.h"

#include "core/EncapsulatedData.h"

#include <algorithm>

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
