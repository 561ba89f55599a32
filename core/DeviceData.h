#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

enum TDeviceType : uint8_t { RealAtoN, VirtualSynAtoN, ParentAtoN, ChildAtoN, Maintance };
enum TScheduleMode : uint8_t { SM_FATDMA, SM_RATDMA };
enum EFunctionType : uint8_t { FT_MARITIME, FT_RIS25 };

// One scheduled broadcast message. Unset schedule values are -1.
struct TMessage {
    TScheduleMode ScheduleMode = SM_FATDMA;
    int32_t StartUTCHourA = 0;
    int32_t StartUTCMinuteA = 0;
    int32_t StartSlotA = 0;
    int32_t SlotIntervalA = 0; // slots for FATDMA, seconds for RATDMA
    int32_t StartUTCHourB = 0;
    int32_t StartUTCMinuteB = 0;
    int32_t StartSlotB = 0;
    int32_t SlotIntervalB = 0;
    int32_t PayloadType = 0; // row of the ASM table; 0 is "Custom"
    uint32_t DestinationMMSI = 0;
    bool Addressed = false;
    bool BinaryDataFlag = false;
    int32_t AISChannel = 0; // channel code of the MEB sentence
    QString Payload; // AIS 6-bit armoured characters
    uint8_t FillBits = 0;

    bool operator==(const TMessage&) const = default;
};

// One MEB sentence's worth of a message.
struct TMEBMessageRecord {
    int32_t SentenceMax = 0;
    int32_t SentenceNo = 0;
    int32_t SequentialID = 0;
    uint32_t MMSI = 0;
    int32_t MsgID = 0;
    int32_t MsgIndex = 0;
    int32_t Channel = 0;
    int32_t BroadCastBehaviour = 0;
    uint64_t DestMMSI = 0;
    bool BinaryFlag = false;
    QString Payload;
    uint8_t FillBits = 0;
    bool Addressed = false;

    bool operator==(const TMEBMessageRecord&) const = default;
};

// A VHF channel by its 4-digit ITU number and its frequency in MHz.
struct TITUChannel {
    uint16_t ITUChannel = 0;
    double Frequency = 0;
};

// An application-specific message type, found in a binary payload by its DAC and FI.
struct TASMMessage {
    QString Title;
    uint16_t DAC = 0;
    uint8_t FI = 0;
};

// The VHF channel table (114 rows); a new copy on each call.
QList<TITUChannel> GetITUChannels();
// The row of the channel table with that 4-digit number, or -1 (numbers from the station or a file
// may be anything).
int32_t GetITUChannelIndex(int32_t LChannel);

// The ASM table; row 0 is "Custom".
const QList<TASMMessage>& GetASMMessages();
// Index of the row whose title is LTitle (case-sensitive), or -1.
int32_t GetASMIndex(const QString& LTitle);
// The title of row LIdx; a number outside the table (as read from a file) is kept as its decimal text.
QString GetASMTitle(int32_t LIdx);

// The configuration of one AtoN station.
class TDeviceData {
public:
    TDeviceData();
    TDeviceData(const TDeviceData&) = delete;
    TDeviceData& operator=(const TDeviceData&) = delete;

    static constexpr int kMaxMessages = 8; // lists 6, 8 and 25
    static constexpr int kMEBChunk = 39; // payload characters per MEB sentence
    static constexpr int kMEBChunkAddressed = 30;

    // 0 real AtoN, 1 virtual AtoN, 2 synthetic AtoN. Non-zero keeps one message 21 entry, 0 two.
    uint8_t VirtualFlag() const { return FVirtualFlag; }
    void SetVirtualFlag(uint8_t value);
    // The station's own AtoN (the first of the device list). Setting it always makes the entry real.
    bool RealAtoN() const { return FRealAtoN; }
    void SetRealAtoN(bool value);

    bool AddMessage(int32_t LMsgId, const TMessage& LMsg);
    TMessage GetMessage(int32_t LMsgId, int32_t LIndex) const;
    void RemoveMessage(int32_t LMsgId, int32_t LIndex);
    void ChangeMessage(int32_t LMsgId, int32_t LIndex, const TMessage& LMsg);
    void ClearMessages();

    // The list of message 6, 8, 21 or 25; nullptr for any other identifier.
    QList<TMessage>* MessageList(int32_t LMsgId);
    const QList<TMessage>* MessageList(int32_t LMsgId) const;

    // Cuts lists that break the model's limits back to them (6, 8 and 25 at most 8 entries; 21 one
    // entry for a virtual or synthetic AtoN, two for a real one). Readers that fill the lists
    // directly call it when they are done, so every other caller can rely on the limits.
    void TrimMessageLists();

    QList<TMEBMessageRecord> GetMEBRecords(int32_t LMsgId, int32_t LIndex) const;
    void AddMEBData(const TMEBMessageRecord& LMEBRecord);

    // The stored forms of a station (settings keys "AtoN<i>" and "AtoN<i>_Message"). The device string
    // is 25 fields joined by U+201C; the message string holds every entry of lists 6, 8, 21 and 25,
    // joined by ";", each of 16 fields joined by ",". The readers also take the older forms ("S...S").
    QString GetSettings() const;
    // Reads a device string into this object; LIdx is its index in the stored list (0 is the station's
    // own real AtoN). False when it cannot be read, also when the line GetSettings would write for it
    // reads back as another station (a name holding the separator): the caller then drops the station.
    bool SetSettings(const QString& LSettings, int32_t LIdx);
    QString GetMessageSettings() const;
    // Reads a message string into the lists of a new object; true once an entry has been stored.
    bool SetMessageSettings(const QString& LSettings);

    // Each message's AIS channel, which the message string does not carry (settings key
    // "AtoN<i>_Channel"): entries of message identifier, index in its list and channel, joined by
    // ",", the entries joined by ";", in the order of the message string.
    QString GetChannelSettings() const;
    // Sets the channel of each entry that names a message of the lists and a channel code (0 to 3);
    // every other message keeps its own. Read after the message string. True once a channel has been set.
    bool SetChannelSettings(const QString& LSettings);

    // Copies this object into Dest; DirectionOfImpact and FunctionType stay Dest's own.
    void AssignTo(TDeviceData& Dest) const;
    void Assign(const TDeviceData& Source) { Source.AssignTo(*this); }

    static QString ScheduleModeToStr(TScheduleMode LMode);
    static TScheduleMode StrToScheduleMode(const QString& LMode);
    static QString FunctionTypeToStr(EFunctionType LType);
    static EFunctionType StrToFunctionType(const QString& LType);
    static TMessage DefaultMessage(bool LMsg21);
    // The three armoured characters of the DAC and FI of an ASM row; empty for 0 and any non-row.
    static QString CreateASMPayload(int32_t LIdx);

    TDeviceType DeviceType = VirtualSynAtoN;
    uint64_t MMSI = 0;
    QString Name = QStringLiteral("New AtoN");
    int32_t TypeOfAtoN = 0;
    uint16_t DirectionOfImpact = 0;
    bool SyncLostBehaviour = true;
    double Latitude = 0;
    double Longitude = 0;
    int32_t PosAccurancy = 0;
    uint8_t OffPositionBehaviour = 1;
    int32_t OffPositionThreshold = 50;
    std::array<int32_t, 4> Dimension = {5, 5, 1, 1}; // A, B, C, D
    int32_t TypeOfEPFS = 0;
    int32_t RXChannel1 = 2087;
    int32_t RXChannel2 = 2088;
    int32_t TXChannel1 = 2087;
    int32_t TXChannel2 = 2088;
    uint64_t AddressedMMSI = 210000001;
    bool AcknowledgeMsg7 = false;
    uint8_t AtoNStatus = 0;
    QList<TMessage> Message6;
    QList<TMessage> Message8;
    QList<TMessage> Message21;
    QList<TMessage> Message25;
    EFunctionType FunctionType = FT_MARITIME;

private:
    uint8_t FVirtualFlag = 1;
    bool FRealAtoN = false;
};
