#pragma once

#include "ais/AISCommunicationState.h"
#include "ais/AISFieldTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

enum TAISChannel : uint8_t { AISChannel_A = 0, AISChannel_B = 1 };

// One entry of a message's test script: a column label and its value.
struct TTestScriptType {
    QString Comment;
    QString Command;
};

// A spare field and its width in bits.
struct TSpare {
    uint32_t Value = 0;
    uint8_t Bits = 0;
};

// The application identifier of a binary message.
struct TDACFI {
    bool Valid = false;
    uint16_t DAC = 0;
    uint8_t FI = 0;
};

// How a field's bits are read and written.
enum TAISFieldKind : uint8_t {
    FK_Unsigned, // plain binary number
    FK_Signed,   // two's complement, sign-extended from the field width when read
    FK_Boolean,  // one bit
    FK_Text,     // 6-bit ASCII, Bits / 6 characters, cut and blank-padded in the field when written
    FK_Bytes     // a byte array; always placed by the class's own code
};

// How a field is written in a cell of the tab-separated text form (MsgToString).
enum TAISCellFormat : uint8_t {
    CF_None, // not part of the text form
    CF_U,    // unsigned decimal (positions as their raw 32-bit value)
    CF_I,    // signed decimal (enumerations as their ordinal)
    CF_B,    // "TRUE" or "FALSE"
    CF_P,    // "-1" for True, "0" for False
    CF_H,    // bytes in hexadecimal
    CF_T,    // the text as it is
    CF_C,    // the 19-bit communication state in decimal
    CF_E,    // the packed ETA in decimal
    CF_S     // the value of a spare field in decimal
};

inline constexpr int64_t kAISNoNotAvailable = std::numeric_limits<int64_t>::min();
// Start of a field that has no fixed place in the bit layout: the class's own code places it (optional or
// variable parts), and the layout walkers pass it by. It is listed in a table for its text-form column.
inline constexpr uint16_t kAISNoPlace = 0xFFFF;

// One field of a message layout. Encoding and decoding both walk the same table, and the text form takes its
// columns from it, so a field is written once.
template <class TMsg>
struct TAISField {
    const char* Name;
    uint16_t Start; // first bit: from the start of the message, or from the start of an optional block
    uint8_t Bits;
    TAISFieldKind Kind;
    double Scale;         // unit of the raw value (degrees per unit for positions, 1 for codes and counts)
    int64_t NotAvailable; // raw value that means "not available", kAISNoNotAvailable when there is none
    uint32_t (*Get)(const TMsg&);
    void (*Set)(TMsg&, uint32_t);
    QString TMsg::*Text;               // the text of an FK_Text field
    QByteArray TMsg::*Bytes = nullptr; // the bytes of an FK_Bytes field
    int8_t Column = -1;                // column of the text form, from 2 on; -1 when not part of it
    TAISCellFormat Cell = CF_None;
    bool FittingOnly = false;          // a cell of a number that does not fit in Bits is a conversion error

    // The same field, written in the given column of the text form.
    constexpr TAISField InColumn(int8_t LColumn, TAISCellFormat LCell) const
    {
        TAISField f = *this;
        f.Column = LColumn;
        f.Cell = LCell;
        return f;
    }
    // The same field, its cell refused unless its number fits in the field's bits: for a field that
    // chooses what follows it, where the low bits of a larger number would choose something else.
    constexpr TAISField OnlyFittingCells() const
    {
        TAISField f = *this;
        f.FittingOnly = true;
        return f;
    }
    constexpr bool Placed() const { return Start != kAISNoPlace; }
};

// The fields of a table follow each other without gaps from the block's first bit to its end.
template <class TMsg, size_t N>
constexpr bool AISLayoutIsContiguous(const TAISField<TMsg> (&fields)[N], uint32_t first, uint32_t end)
{
    uint32_t next = first;
    for (const TAISField<TMsg>& f : fields) {
        if (!f.Placed())
            continue;
        if (f.Start != next || f.Bits == 0 || (f.Kind == FK_Text && f.Bits % 6 != 0))
            return false;
        next += f.Bits;
    }
    return next == end;
}

namespace aislayout {
template <class T>
constexpr uint32_t rawOf(const T& v)
{
    if constexpr (std::is_same_v<T, TSpare>)
        return v.Value;
    else if constexpr (std::is_same_v<T, bool>)
        return v ? 1u : 0u;
    else if constexpr (std::is_enum_v<T>)
        return uint32_t(std::underlying_type_t<T>(v));
    else if constexpr (std::is_signed_v<T>)
        return uint32_t(int32_t(v));
    else
        return uint32_t(v);
}

template <class T>
constexpr void assignRaw(T& target, uint32_t raw)
{
    if constexpr (std::is_same_v<T, TSpare>)
        target.Value = raw;
    else if constexpr (std::is_same_v<T, bool>)
        target = raw != 0;
    else if constexpr (std::is_enum_v<T>)
        target = T(std::underlying_type_t<T>(raw));
    else
        target = T(raw); // keeps the low bits, as the storage width allows
}

template <auto Member>
struct memberOf;
template <class C, class T, T C::*Member>
struct memberOf<Member> {
    using Class = C;
    static uint32_t get(const C& m) { return rawOf(m.*Member); }
    static void set(C& m, uint32_t raw) { assignRaw(m.*Member, raw); }
};
} // namespace aislayout

// A numeric, Boolean, enumeration or spare field bound to a data member.
template <auto Member>
constexpr auto AISField(const char* name, uint16_t start, uint8_t bits, TAISFieldKind kind = FK_Unsigned,
                        double scale = 1.0, int64_t notAvailable = kAISNoNotAvailable)
{
    using M = aislayout::memberOf<Member>;
    return TAISField<typename M::Class>{name, start, bits, kind, scale, notAvailable, &M::get, &M::set, nullptr};
}

// A 6-bit ASCII text field of bits / 6 characters.
template <class TMsg>
constexpr TAISField<TMsg> AISText(const char* name, uint16_t start, uint8_t bits, QString TMsg::*text)
{
    return TAISField<TMsg>{name, start, bits, FK_Text, 1.0, kAISNoNotAvailable, nullptr, nullptr, text};
}

// A text of no fixed length, placed by the class's own code.
template <class TMsg>
constexpr TAISField<TMsg> AISFreeText(const char* name, QString TMsg::*text)
{
    return AISText<TMsg>(name, kAISNoPlace, 0, text);
}

// A byte array, placed by the class's own code.
template <class TMsg>
constexpr TAISField<TMsg> AISBytes(const char* name, QByteArray TMsg::*bytes)
{
    return TAISField<TMsg>{name, kAISNoPlace, 0, FK_Bytes, 1.0, kAISNoNotAvailable, nullptr, nullptr, nullptr, bytes};
}

// A field read and written through functions of the message (communication state, selector flags).
template <class TMsg>
constexpr TAISField<TMsg> AISFieldFn(const char* name, uint16_t start, uint8_t bits, uint32_t (*get)(const TMsg&),
                                     void (*set)(TMsg&, uint32_t))
{
    return TAISField<TMsg>{name, start, bits, FK_Unsigned, 1.0, kAISNoNotAvailable, get, set, nullptr};
}

// The 19-bit communication state of a message that owns a TAISCommunicationState.
template <class TMsg>
constexpr TAISField<TMsg> AISComStateField(uint16_t start)
{
    return AISFieldFn<TMsg>(
        "CommunicationState", start, 19, [](const TMsg& m) { return m.CommunicationState()->ComState(); },
        [](TMsg& m, uint32_t v) { m.CommunicationState()->SetComState(v); });
}

// The selector bit that names the structure of the communication state after it.
template <class TMsg>
constexpr TAISField<TMsg> AISComStateSelField(uint16_t start)
{
    return AISFieldFn<TMsg>(
        "ComStateSelFlag", start, 1, [](const TMsg& m) { return uint32_t(m.ComStateSelFlag()); },
        [](TMsg& m, uint32_t v) { m.SetComStateSelFlag(TComStateSelect(v)); });
}

class TAISMessageCreate;

// The abstract AIS message: header fields, the working bit string and every external form built from it.
class TAISMessageBase {
public:
    TAISMessageBase();
    virtual ~TAISMessageBase();
    TAISMessageBase(const TAISMessageBase&) = delete;
    TAISMessageBase& operator=(const TAISMessageBase&) = delete;

    bool Unlimited() const { return FUnlimited; }
    void SetUnlimited(bool v);
    uint8_t MsgID() const { return FMsgID; }
    uint8_t RepeatIndicator() const { return FRepeatIndicator; }
    void SetRepeatIndicator(uint8_t v) { FRepeatIndicator = v; }
    uint32_t StationID() const { return FStationID; }
    void SetStationID(uint32_t v) { FStationID = v; }
    TAISChannel AISChannel() const { return FAISChannel; }
    void SetAISChannel(TAISChannel v) { FAISChannel = v; }
    uint16_t Slot() const { return FSlot; }
    void SetSlot(uint16_t v) { FSlot = v; }
    uint8_t FillBits() const { return FFillBits; }

    // The working bits as "0"/"1" characters, most significant first.
    QString DataBinary() const;
    // Number of bits of the working bit string.
    uint32_t BitCount() const { return FDataBinary.Count; }

    // The output forms; each encodes first when the message was decoded or created since the last Encode.
    const QByteArray& Data6Bit();
    const QByteArray& Data8Bit();
    const QString& DataTestScript();
    const QString& DataTestScriptRaw();
    const QString& DataNMEA();
    const QString& DataVDM();
    const QString& DataVDO();

    void Encode();
    // Takes an armoured payload, one or more "VDM"/"VDO" sentences of one message, or the raw test-script form.
    bool Decode(const QString& LStr);
    // The same for a bare payload whose last LFillBits bits are padding (0 to 5, or 6 for a padded character).
    bool Decode(const QString& LStr, uint8_t LFillBits);

    virtual void MsgFromString(const QString& LStr);
    virtual QString MsgToString() const;
    virtual bool GetCoordinates(double& LLat, double& LLon) const = 0;
    virtual bool ReadTrueHeading(uint16_t& LTrueHeading) const;
    virtual bool ReadSOG(uint16_t& LSOG) const;
    virtual bool ReadCOG(uint16_t& LCOG) const;
    virtual bool ReadSyncState(ECS_SyncState& LSyncState) const;
    virtual bool ReadSlotTimeout(uint8_t& LSlotTimeout) const;
    virtual bool ReadReceivedStations(uint16_t& LReceivedStations) const;
    virtual bool ReadSlotNo(uint16_t& LSlotNo) const;
    virtual bool ReadUTCHourMin(uint8_t& LUTCHour, uint8_t& LUTCMin) const;
    virtual bool ReadSlotOffset(uint16_t& LSlotOffset) const;
    virtual bool ReadSlotIncrement(uint16_t& LSlotIncrement) const;
    virtual bool ReadNumberOFSlots(ECS_NumberOfSlots& LNumberOfSlots) const;
    virtual bool ReadKeepFlag(bool& LKeepFlag) const;

    // Degrees to 1/10000 minute, halves to even, kept as the low 32 bits of the signed result.
    static uint32_t DegreesToRaw(double Degrees);
    static double RawToDegrees(uint32_t Raw);
    // The same for positions in 1/10 minute.
    static uint32_t DegreesToTenthRaw(double Degrees) { return DegreesToRaw(Degrees / 1000.0); }
    static double TenthRawToDegrees(uint32_t Raw) { return RawToDegrees(Raw) * 1000.0; }

protected:
    virtual void EncodeFields();
    virtual void DecodeFields();
    virtual void BuildTestScript();
    virtual void CheckLimits();

    void SetMsgID(uint8_t v) { FMsgID = v; }

    void AppendBits(uint32_t Value, uint8_t Bits);
    void AppendBytes(const QByteArray& Bytes, uint32_t Bits);
    void AppendString6Bit(const QString& Text);
    uint32_t FetchBits(uint8_t Bits, bool Signed = false);
    QByteArray FetchBytes(uint32_t Bits);
    QString FetchString6Bit(uint32_t Bits);
    // Bits not yet read by the decoder.
    uint32_t RemainingBits() const { return FDataBinary.Count - FDataBinaryGet; }
    void GetDACFI(TDACFI& DACFI);

    template <class TMsg>
    void AppendLayout(std::span<const TAISField<TMsg>> layout, TMsg& msg);
    template <class TMsg>
    void FetchLayout(std::span<const TAISField<TMsg>> layout, TMsg& msg);

    // Hands out a position and tells whether it is one (not "not available", not beyond the poles).
    static bool ReportPosition(double Lat, double Lon, double& LLat, double& LLon);
    // The answer of messages that carry no position.
    static bool ReportNoPosition(double& LLat, double& LLon)
    {
        LLat = 0;
        LLon = 0;
        return false;
    }
    // Hands out a raw field of the reading family.
    static bool ReportRaw(uint16_t Value, uint16_t& LValue)
    {
        LValue = Value;
        return true;
    }

    // The communication state the reading family answers from; none for messages without one.
    virtual const TAISCommunicationState* ComStateForReading() const { return nullptr; }
    // Recreates a communication state in the structure the selector names, keeping its 19 bits.
    static void ReplaceComState(std::unique_ptr<TAISCommunicationState>& LState, TComStateSelect LFlag);
    // Stores the value of a spare field, cut to the field's width.
    static void StoreSpare(TSpare& LSpare, const TSpare& LValue);

    // Cuts a text to LLength characters and pads it with blanks to that length.
    static void FitText(QString& LText, int LLength);
    // Cuts a text to at most LLength characters.
    static void CutText(QString& LText, int LLength);

    QList<TTestScriptType> FTestScriptEntries;

private:
    friend class TAISMessageCreate;

    // The working bits, packed most significant bit first.
    struct TBits {
        std::vector<uint8_t> Bytes;
        uint32_t Count = 0;
    };

    bool ParseInput(const QString& Text, int FillBits);
    bool ParsePayload(const QString& Text, int FillBits);
    bool AppendPayload(QStringView Text, int FillBits);
    bool ParseVDMVDO(const QString& Text);
    bool ParseTestScriptRaw(const QString& Text);
    void RemoveTrailingBits(uint32_t Bits);
    void ClearBits();
    bool BitAt(uint32_t Pos) const { return (FDataBinary.Bytes[Pos >> 3] >> (7 - (Pos & 7))) & 1; }
    void BuildData6Bit();
    void BuildData8Bit();
    void BuildDataNMEA();
    void BuildDataVDMVDO();
    void EnsureEncoded();
    // Takes the bits, channel and slot another message has parsed, then decodes the fields from them.
    void DecodeFrom(TAISMessageBase& Parsed);

    bool FUnlimited = false;
    uint8_t FMsgID = 0;
    uint8_t FRepeatIndicator = 0;
    uint32_t FStationID = 0;
    TAISChannel FAISChannel = AISChannel_A;
    uint16_t FSlot = 100;
    uint8_t FFillBits = 0;
    TBits FDataBinary;
    uint32_t FDataBinaryGet = 0; // decode cursor into FDataBinary
    QByteArray FData6Bit;
    QByteArray FData8Bit;
    QString FDataTestScript;
    QString FDataTestScriptRaw;
    QString FDataNMEA;
    QString FDataVDM;
    QString FDataVDO;
    bool FFormatsEncoded = false;
};

template <class TMsg>
void TAISMessageBase::AppendLayout(std::span<const TAISField<TMsg>> layout, TMsg& msg)
{
    for (const TAISField<TMsg>& f : layout) {
        if (!f.Placed())
            continue;
        if (f.Kind == FK_Text) {
            QString& text = msg.*(f.Text);
            FitText(text, f.Bits / 6);
            AppendString6Bit(text);
        } else {
            AppendBits(f.Get(msg), f.Bits);
        }
    }
}

template <class TMsg>
void TAISMessageBase::FetchLayout(std::span<const TAISField<TMsg>> layout, TMsg& msg)
{
    for (const TAISField<TMsg>& f : layout) {
        if (!f.Placed())
            continue;
        if (f.Kind == FK_Text)
            msg.*(f.Text) = FetchString6Bit(f.Bits);
        else
            f.Set(msg, FetchBits(f.Bits, f.Kind == FK_Signed));
    }
}

// Units of the position fields.
inline constexpr double kAISDegreesPerRaw = 1.0 / 600000.0;   // 1/10000 minute
inline constexpr double kAISDegreesPerTenth = 1.0 / 600.0;    // 1/10 minute
inline constexpr int64_t kAISLongitudeNotAvailable = 181 * 600000;
inline constexpr int64_t kAISLatitudeNotAvailable = 91 * 600000;
inline constexpr int64_t kAISLongitudeTenthNotAvailable = 181 * 600;
inline constexpr int64_t kAISLatitudeTenthNotAvailable = 91 * 600;

// A position in degrees that a report can stand for: not the "not available" values, nothing beyond the poles.
bool AISPositionValid(double LLat, double LLon);
// Value × LFactor rounded half to even, kept as the low LBits bits (no undefined conversion for any input).
uint32_t AISRoundToBits(double LValue, double LFactor, uint8_t LBits);
