/*
 * Holds the bit string shared by every AIS message and converts it between fields and text
 * formats. Encode applies limits, writes the header and subclass fields most significant bit
 * first, then derives fill bits, 6-bit groups, bytes, test script, NMEA armouring and VDM/VDO
 * sentences in that order. The accessors encode lazily. Decode tries a bare payload, then VDM/VDO
 * sentences, then the raw test script. Only on success does it let the fields read back through
 * the cursor that FetchBits advances.
 */
#include "ais/AISMessageBase.h"

#include "ais/AISMessageText.h"

#include "core/HelperFunctions.h"
#include "core/NMEA.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kCharsPerSentence = 60; // armouring characters per VDM/VDO sentence
// Fill bits go up to 5; some base stations pad a whole character and announce 6, which is taken as said.
constexpr int kMaxFillBits = 6;
constexpr uint32_t kMessage6FixedBits = 72; // header and the fixed fields before the application identifier
// 600000 raw units per degree is 10000 per minute of arc.
constexpr double kRawPerDegree = 600000.0;
const QString kSequentialId = QStringLiteral("5");

// One sentence of a received text: its fragment number, payload and fill bits.
struct TSentencePart {
    int Fragment;
    QStringView Payload;
    int FillBits;
};

// Leading decimal digits of a field ("2*1C" gives 2); -1 without digits.
int leadingNumber(QStringView field)
{
    int value = -1;
    for (QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // value starts at -1 and becomes 0 at the first digit, so a field without leading digits
        // keeps -1.
        value = (value < 0 ? 0 : value) * 10 + (c.unicode() - '0');
        // Stops once the value passes 1000000 so the int cannot overflow; that large result still
        // fails the fill bit check.
        if (value > 1000000)
            return value;
    }
    return value;
}
} // namespace

// Scales, rounds and wraps the value into LBits unsigned bits, so negatives come out as two's
// complement. For example, -1.5 with factor 1 and 16 bits rounds to -2, fmod gives -2, and adding
// 65536 yields 65534. Non-finite results give 0, and widths above 32 count as 32.
uint32_t AISRoundToBits(double LValue, double LFactor, uint8_t LBits)
{
    const double scaled = LValue * LFactor;
    if (!std::isfinite(scaled))
        return 0;
    const double rounded = std::nearbyint(scaled); // the default rounding mode takes halves to even
    const double modulus = std::ldexp(1.0, LBits > 32 ? 32 : LBits);
    double low = std::fmod(rounded, modulus);
    if (low < 0)
        low += modulus;
    return uint32_t(low);
}

bool AISPositionValid(double LLat, double LLon)
{
    // The bounds are inclusive; NaN or infinity fails.
    return std::isfinite(LLat) && std::isfinite(LLon) && std::fabs(LLat) <= 90.0 && std::fabs(LLon) <= 180.0;
}

TAISMessageBase::TAISMessageBase() = default;

TAISMessageBase::~TAISMessageBase() = default;

void TAISMessageBase::SetUnlimited(bool v)
{
    // Re-encodes at once so that CheckLimits takes effect and every cached format matches the new
    // setting.
    FUnlimited = v;
    Encode();
}

QString TAISMessageBase::DataBinary() const
{
    QString text(qsizetype(FDataBinary.Count), Qt::Uninitialized);
    QChar* out = text.data();
    for (uint32_t i = 0; i < FDataBinary.Count; ++i)
        out[i] = BitAt(i) ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// Encoding runs at most once until Decode or DecodeFrom clears the flag. The Data accessors below
// return references to these cached members.
void TAISMessageBase::EnsureEncoded()
{
    if (!FFormatsEncoded)
        Encode();
}

const QByteArray& TAISMessageBase::Data6Bit()
{
    EnsureEncoded();
    return FData6Bit;
}

const QByteArray& TAISMessageBase::Data8Bit()
{
    EnsureEncoded();
    return FData8Bit;
}

const QString& TAISMessageBase::DataTestScript()
{
    EnsureEncoded();
    return FDataTestScript;
}

const QString& TAISMessageBase::DataTestScriptRaw()
{
    EnsureEncoded();
    return FDataTestScriptRaw;
}

const QString& TAISMessageBase::DataNMEA()
{
    EnsureEncoded();
    return FDataNMEA;
}

const QString& TAISMessageBase::DataVDM()
{
    EnsureEncoded();
    return FDataVDM;
}

const QString& TAISMessageBase::DataVDO()
{
    EnsureEncoded();
    return FDataVDO;
}

void TAISMessageBase::Encode()
{
    // Limits come first so that clipped values are what gets encoded.
    CheckLimits();
    ClearBits();
    EncodeFields();
    // Fill bits round the bit count up to whole 6-bit characters: 40 bits leave 4 over and need 2
    // fill bits, while 168 bits need 0.
    FFillBits = uint8_t((6 - FDataBinary.Count % 6) % 6);
    // The order matters: the NMEA text maps FData6Bit, the raw test script prints FData8Bit, and
    // the VDM/VDO sentences split FDataNMEA.
    BuildData6Bit();
    BuildData8Bit();
    BuildTestScript();
    BuildDataNMEA();
    BuildDataVDMVDO();
    FFormatsEncoded = true;
}

bool TAISMessageBase::Decode(const QString& LStr)
{
    ClearBits();
    FFormatsEncoded = false;
    if (!ParseInput(LStr, 0))
        return false;
    DecodeFields();
    return true;
}

bool TAISMessageBase::Decode(const QString& LStr, uint8_t LFillBits)
{
    ClearBits();
    FFormatsEncoded = false;
    // More than 6 fill bits is rejected. LFillBits only applies to a bare payload, because
    // sentences carry their own fill bits.
    if (LFillBits > kMaxFillBits || !ParseInput(LStr, LFillBits))
        return false;
    DecodeFields();
    return true;
}

void TAISMessageBase::DecodeFrom(TAISMessageBase& Parsed)
{
    // Takes over bits that another message already parsed and leaves that message empty, then
    // decodes without parsing text again.
    FDataBinary = std::move(Parsed.FDataBinary);
    Parsed.ClearBits();
    FAISChannel = Parsed.FAISChannel;
    FSlot = Parsed.FSlot;
    FFormatsEncoded = false;
    DecodeFields();
}

void TAISMessageBase::MsgFromString(const QString& LStr)
{
    const QStringList columns = LStr.split(QLatin1Char('\t'));
    uint32_t raw = 0;
    // Needs at least two tab-separated cells. If the first cell does not parse, nothing changes; a
    // bad second cell keeps the old station ID.
    if (columns.size() < 2 || !AISParseCell(CF_U, columns[0], raw))
        return;
    FRepeatIndicator = uint8_t(raw);
    if (AISParseCell(CF_U, columns[1], raw))
        FStationID = raw;
}

QString TAISMessageBase::MsgToString() const
{
    return AISFormatCell(CF_U, FRepeatIndicator) + QLatin1Char('\t') + AISFormatCell(CF_U, FStationID);
}

bool TAISMessageBase::ReadTrueHeading(uint16_t&) const
{
    return false;
}

bool TAISMessageBase::ReadSOG(uint16_t& LSOG) const
{
    // 65535 together with false marks the value as absent; position reports override this.
    LSOG = 65535;
    return false;
}

bool TAISMessageBase::ReadCOG(uint16_t& LCOG) const
{
    LCOG = 65535;
    return false;
}

bool TAISMessageBase::ReadSyncState(ECS_SyncState& LSyncState) const
{
    // ComStateForReading is null for messages without a communication state. In that case each
    // Read method gives its default and false; otherwise it returns the Exists flag of that part.
    const TAISCommunicationState* state = ComStateForReading();
    LSyncState = state ? state->SyncState() : ECSSS_UTCDirect;
    return state != nullptr;
}

bool TAISMessageBase::ReadSlotTimeout(uint8_t& LSlotTimeout) const
{
    const TAISCommunicationState* state = ComStateForReading();
    LSlotTimeout = state ? state->SlotTimeoutVal() : 255;
    return state && state->SlotTimeout().Exists;
}

bool TAISMessageBase::ReadReceivedStations(uint16_t& LReceivedStations) const
{
    const TAISCommunicationState* state = ComStateForReading();
    LReceivedStations = state ? state->ReceivedStationsVal() : 65535;
    return state && state->ReceivedStations().Exists;
}

bool TAISMessageBase::ReadSlotNo(uint16_t& LSlotNo) const
{
    const TAISCommunicationState* state = ComStateForReading();
    LSlotNo = state ? state->SlotNumberVal() : 65535;
    return state && state->SlotNumber().Exists;
}

bool TAISMessageBase::ReadUTCHourMin(uint8_t& LUTCHour, uint8_t& LUTCMin) const
{
    const TAISCommunicationState* state = ComStateForReading();
    LUTCHour = state ? state->UTCHourVal() : 255;
    LUTCMin = state ? state->UTCMinVal() : 255;
    return state && state->UTCHourMin().Exists;
}

bool TAISMessageBase::ReadSlotOffset(uint16_t& LSlotOffset) const
{
    const TAISCommunicationState* state = ComStateForReading();
    LSlotOffset = state ? state->SlotOffsetVal() : 65535;
    return state && state->SlotOffset().Exists;
}

bool TAISMessageBase::ReadSlotIncrement(uint16_t& LSlotIncrement) const
{
    const TAISCommunicationState* state = ComStateForReading();
    LSlotIncrement = state ? state->SlotIncrementVal() : 65535;
    return state && state->SlotIncrement().Exists;
}

bool TAISMessageBase::ReadNumberOFSlots(ECS_NumberOfSlots& LNumberOfSlots) const
{
    const TAISCommunicationState* state = ComStateForReading();
    LNumberOfSlots = state ? state->NumberOfSlotsVal() : ENOS_1;
    return state && state->NumberOfSlots().Exists;
}

bool TAISMessageBase::ReadKeepFlag(bool& LKeepFlag) const
{
    const TAISCommunicationState* state = ComStateForReading();
    LKeepFlag = state ? state->KeepFlagVal() : false;
    return state && state->KeepFlag().Exists;
}

bool TAISMessageBase::ReportPosition(double Lat, double Lon, double& LLat, double& LLon)
{
    // The outputs are filled even for an invalid position; only the return value tells the caller
    // which case applies.
    LLat = Lat;
    LLon = Lon;
    return AISPositionValid(Lat, Lon);
}

void TAISMessageBase::ReplaceComState(std::unique_ptr<TAISCommunicationState>& LState, TComStateSelect LFlag)
{
    const uint32_t kept = LState ? LState->ComState() : 0;
    LState = std::make_unique<TAISCommunicationState>(LFlag == CSSF_ITDMA ? ECSCSS_ITDMA : ECSCSS_SOTDMA);
    LState->SetComState(kept);
}

void TAISMessageBase::StoreSpare(TSpare& LSpare, const TSpare& LValue)
{
    // The destination's Bits decides the mask and is kept, so with Bits 2 a value of 7 stores 3.
    // Bits must therefore be set before the first store.
    LSpare.Value = LSpare.Bits >= 32 ? LValue.Value : LValue.Value & ((1u << LSpare.Bits) - 1);
}

uint32_t TAISMessageBase::DegreesToRaw(double Degrees)
{
    return AISRoundToBits(Degrees, kRawPerDegree, 32);
}

double TAISMessageBase::RawToDegrees(uint32_t Raw)
{
    return double(int32_t(Raw)) / kRawPerDegree;
}

void TAISMessageBase::EncodeFields()
{
    // 6 + 2 + 30 = 38 header bits, which is why subclass layouts start at bit 38; overrides call
    // this first.
    AppendBits(FMsgID, 6);
    AppendBits(FRepeatIndicator, 2);
    AppendBits(FStationID, 30);
}

void TAISMessageBase::DecodeFields()
{
    // Resets the read cursor so fields are read from bit 0.
    FDataBinaryGet = 0;
    FMsgID = uint8_t(FetchBits(6));
    FRepeatIndicator = uint8_t(FetchBits(2));
    FStationID = FetchBits(30);
}

void TAISMessageBase::BuildTestScript()
{
    // Builds two lines, labels over values, padding each column to the longer of its label and
    // value so they line up; "Mid " and "8; " both become four characters.
    QString header = QString::number(FSlot) + QStringLiteral(" 3 ");
    QString values = QString::number(FSlot) + QLatin1Char(' ');
    values += FAISChannel == AISChannel_A ? QStringLiteral("0 ") : QStringLiteral("1 ");

    auto padToSameLength = [](QString& a, QString& b) {
        const qsizetype length = std::max(a.size(), b.size());
        a = a.leftJustified(length, QLatin1Char(' '));
        b = b.leftJustified(length, QLatin1Char(' '));
    };
    const QString fixed[3][2] = {
        {QStringLiteral("Mid "), QString::number(FMsgID) + QStringLiteral("; ")},
        {QStringLiteral("R "), QString::number(FRepeatIndicator) + QStringLiteral("; ")},
        {QStringLiteral("StationID "), QString::asprintf("%.8X", FStationID) + QStringLiteral("; ")}};
    for (const auto& column : fixed) {
        QString label = column[0];
        QString value = column[1];
        padToSameLength(label, value);
        header += label;
        values += value;
    }
    for (const TTestScriptType& entry : FTestScriptEntries) {
        QString label = entry.Comment;
        QString value = entry.Command + QLatin1Char(';');
        padToSameLength(label, value);
        header += QLatin1Char(' ') + label;
        values += QLatin1Char(' ') + value;
    }
    FDataTestScript = header + QStringLiteral("\r\n") + values;
    // ParseTestScriptRaw reads this C:channel;S:slot;hex form back. Any channel other than A is
    // written as 1, and FData8Bit must already be built.
    FDataTestScriptRaw = (FAISChannel == AISChannel_A ? QStringLiteral("C:0;") : QStringLiteral("C:1;")) +
                         QStringLiteral("S:") + QString::number(FSlot) + QLatin1Char(';') +
                         THelperFunctions::ByteArrToHex(FData8Bit, QStringLiteral(" "), true);
}

void TAISMessageBase::CheckLimits()
{
}

void TAISMessageBase::ClearBits()
{
    FDataBinary.Bytes.clear();
    FDataBinary.Count = 0;
    FDataBinaryGet = 0;
}

// Appends the low Bits of Value, most significant bit first; widths above 32 first add zero bits
// in front. For example, 6 bits at position 5 put 3 bits in the low end of byte 0 and the other 3
// in the top of byte 1.
void TAISMessageBase::AppendBits(uint32_t Value, uint8_t Bits)
{
    if (Bits > 32) {
        AppendBits(0, uint8_t(Bits - 32)); // a 32-bit value has nothing above bit 31
        Bits = 32;
    }
    if (Bits == 0)
        return;
    uint32_t pos = FDataBinary.Count;
    FDataBinary.Count += Bits;
    // New bytes are zero, which the OR below relies on.
    FDataBinary.Bytes.resize((FDataBinary.Count + 7) / 8, 0);
    // The 32-bit case skips the mask because shifting 1u by 32 is undefined.
    const uint64_t value = Bits == 32 ? Value : (Value & ((1u << Bits) - 1));
    unsigned left = Bits;
    while (left > 0) {
        const unsigned room = 8 - (pos & 7);
        const unsigned n = left < room ? left : room;
        const uint8_t chunk = uint8_t((value >> (left - n)) & ((1u << n) - 1));
        FDataBinary.Bytes[pos >> 3] |= uint8_t(chunk << (room - n));
        pos += n;
        left -= n;
    }
}

void TAISMessageBase::AppendBytes(const QByteArray& Bytes, uint32_t Bits)
{
    // Takes bits from the top of each byte and never more than the bytes hold, so 12 bits write
    // all of byte 0 and the top 4 bits of byte 1.
    const uint32_t available = uint32_t(Bytes.size()) * 8;
    if (Bits > available)
        Bits = available;
    for (uint32_t i = 0; Bits > 0; ++i) {
        const uint8_t n = Bits >= 8 ? 8 : uint8_t(Bits);
        AppendBits(uint8_t(Bytes[i]) >> (8 - n), n);
        Bits -= n;
    }
}

void TAISMessageBase::AppendString6Bit(const QString& Text)
{
    for (QChar c : Text)
        AppendBits(TAISFieldTypes::Get6BitASCII(c), 6);
}

uint32_t TAISMessageBase::FetchBits(uint8_t Bits, bool Signed)
{
    const uint32_t start = FDataBinaryGet;
    // Reads at most the bits left after the cursor and advances it. Near the end fewer bits come
    // back, right-aligned, and past the end the result is 0.
    const uint32_t take = std::min<uint32_t>(Bits, FDataBinary.Count - start);
    FDataBinaryGet += take;
    // Only the last 32 bits of a wider field fit the result; the ones before them shift out.
    const uint32_t skip = take > 32 ? take - 32 : 0;
    uint64_t value = 0;
    const uint32_t first = start + skip;
    const uint32_t count = take - skip;
    if (count > 0) {
        // The bytes covering the bits are loaded into 64 bits, then shifted and masked. For
        // example, first 5 and count 6 span bytes 0 and 1, shift right by 16 - 5 - 6 = 5, and keep
        // 6 bits. At most 5 bytes are loaded.
        const uint32_t lastByte = (first + count - 1) >> 3;
        for (uint32_t i = first >> 3; i <= lastByte; ++i)
            value = (value << 8) | FDataBinary.Bytes[i];
        const uint32_t spanBits = (lastByte - (first >> 3) + 1) * 8;
        value >>= spanBits - (first & 7) - count;
        value &= count == 32 ? 0xFFFFFFFFull : ((1ull << count) - 1);
    }
    uint32_t result = uint32_t(value);
    // Signed fields below 32 bits copy their top bit upward: a 27-bit value starting with 1 gets
    // 0xFFFFFFFF << 27 ORed in.
    if (Signed && take > 0 && Bits < 32 && BitAt(start))
        result |= 0xFFFFFFFFu << Bits;
    return result;
}

QByteArray TAISMessageBase::FetchBytes(uint32_t Bits)
{
    // Any leftover bits sit at the top of the last byte with zeros below, so 12 bits give two
    // bytes, the second holding 4 bits in its high nibble.
    QByteArray bytes((Bits + 7) / 8, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uint8_t n = Bits >= 8 ? 8 : uint8_t(Bits);
        bytes[i] = char(uint8_t(FetchBits(n) << (8 - n)));
        Bits -= n;
    }
    return bytes;
}

QString TAISMessageBase::FetchString6Bit(uint32_t Bits)
{
    // Reads Bits / 6 characters and leaves the remainder unread, so 40 bits give 6 characters and
    // leave 4 bits.
    QString text(qsizetype(Bits / 6), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = TAISFieldTypes::Get6BitChar(uint8_t(FetchBits(6)));
    return text;
}

void TAISMessageBase::GetDACFI(TDACFI& DACFI)
{
    // Peeks at the 10-bit DAC and 6-bit FI after the fixed fields without moving the cursor. With
    // fewer than 88 bits, DACFI stays default and Valid stays false.
    const uint32_t saved = FDataBinaryGet;
    DACFI = TDACFI{};
    if (FDataBinary.Count >= kMessage6FixedBits + 16) {
        FDataBinaryGet = kMessage6FixedBits;
        DACFI.DAC = uint16_t(FetchBits(10));
        DACFI.FI = uint8_t(FetchBits(6));
        DACFI.Valid = true;
    }
    FDataBinaryGet = saved;
}

void TAISMessageBase::FitText(QString& LText, int LLength)
{
    // Cuts or pads with spaces to exactly LLength; CutText below only shortens.
    if (LText.size() != LLength)
        LText = LText.left(LLength).leftJustified(LLength, QLatin1Char(' '));
}

void TAISMessageBase::CutText(QString& LText, int LLength)
{
    if (LText.size() > LLength)
        LText.truncate(LLength);
}

void TAISMessageBase::RemoveTrailingBits(uint32_t Bits)
{
    // Removing more bits than exist leaves an empty buffer. The partial last byte is masked so
    // that dropped bits read as zero and later appends can OR into them; Count 10 keeps mask 0xC0.
    FDataBinary.Count -= std::min(Bits, FDataBinary.Count);
    FDataBinary.Bytes.resize((FDataBinary.Count + 7) / 8);
    if (FDataBinary.Count & 7)
        FDataBinary.Bytes.back() &= uint8_t(0xFF00u >> (FDataBinary.Count & 7));
}

bool TAISMessageBase::ParseInput(const QString& Text, int FillBits)
{
    // Each parser clears the bits first, so a failed attempt leaves nothing behind for the next
    // one.
    return ParsePayload(Text, FillBits) || ParseVDMVDO(Text) || ParseTestScriptRaw(Text);
}

bool TAISMessageBase::ParsePayload(const QString& Text, int FillBits)
{
    ClearBits();
    return AppendPayload(Text, FillBits);
}

bool TAISMessageBase::AppendPayload(QStringView Text, int FillBits)
{
    // Appends after any existing bits so that several sentence payloads join. Fill bits are
    // removed only from this part, and never more than it added. An invalid character aborts with
    // the part's earlier bits already appended.
    FDataBinary.Bytes.reserve(FDataBinary.Bytes.size() + size_t(Text.size()) * 6 / 8 + 1);
    const uint32_t before = FDataBinary.Count;
    for (QChar c : Text) {
        const uint8_t idx = TAISFieldTypes::GetNMEAIdx(c);
        if (idx == 255)
            return false;
        AppendBits(idx, 6);
    }
    RemoveTrailingBits(std::min<uint32_t>(uint32_t(FillBits), FDataBinary.Count - before));
    return true;
}

bool TAISMessageBase::ParseVDMVDO(const QString& Text)
{
    ClearBits();
    // Any field containing VDM or VDO starts a sentence. Two fields on is the fragment number,
    // four the channel, five the payload and six the fill bits, so "2*1C" reads as 2.
    const QList<QStringView> fields = QStringView(Text).split(QLatin1Char(','));
    const qsizetype count = fields.size();
    if (count < 7)
        return false;
    QList<TSentencePart> parts;
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView field = fields[i];
        if (!(field.contains(QLatin1String("VDM")) || field.contains(QLatin1String("VDO"))) || count <= i + 5)
            continue;
        if (fields[i + 4] == QLatin1String("B"))
            FAISChannel = AISChannel_B;
        const int fill = i + 6 < count ? leadingNumber(fields[i + 6]) : 0;
        if (fill > kMaxFillBits)
            return false;
        parts.append({leadingNumber(fields[i + 2]), fields[i + 5], fill < 0 ? 0 : fill});
        // Jumps to the payload, so the next search resumes at the fill field.
        i += 5;
    }
    if (parts.isEmpty())
        return false;
    // The fragments of one message join in the order of their numbers, whatever order they came in.
    if (std::all_of(parts.begin(), parts.end(), [](const TSentencePart& p) { return p.Fragment >= 0; }))
        std::stable_sort(parts.begin(), parts.end(),
                         [](const TSentencePart& a, const TSentencePart& b) { return a.Fragment < b.Fragment; });
    for (const TSentencePart& part : parts)
        if (!AppendPayload(part.Payload, part.FillBits))
            return false;
    return true;
}

bool TAISMessageBase::ParseTestScriptRaw(const QString& Text)
{
    ClearBits();
    // Expects exactly C:channel;S:slot;hex. Channel and slot are only set when their part splits
    // into two at the colon, and a non-number there rejects the text.
    if (!Text.startsWith(QLatin1String("C:")))
        return false;
    const QStringList parts = Text.split(QLatin1Char(';'));
    if (parts.size() != 3)
        return false;
    const QStringList channel = parts[0].split(QLatin1Char(':'));
    if (channel.size() == 2) {
        bool ok = false;
        const qlonglong value = channel[1].trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        FAISChannel = TAISChannel(uint8_t(value));
    }
    const QStringList slot = parts[1].split(QLatin1Char(':'));
    if (slot.size() == 2) {
        bool ok = false;
        const qlonglong value = slot[1].trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        FSlot = uint16_t(value);
    }
    const QByteArray bytes = THelperFunctions::HexToByteArr(parts[2]);
    for (char byte : bytes)
        AppendBits(uint8_t(byte), 8);
    return true;
}

void TAISMessageBase::BuildData6Bit()
{
    // Splits the bits into groups of 6, with the last group left-aligned over zeros: 40 bits give
    // 7 groups, the last holding 4 bits shifted up by 2. The read cursor is saved and restored.
    const uint32_t groups = (FDataBinary.Count + 5) / 6;
    FData6Bit.resize(groups);
    const uint32_t saved = FDataBinaryGet;
    FDataBinaryGet = 0;
    for (uint32_t i = 0; i < groups; ++i) {
        const uint32_t left = FDataBinary.Count - FDataBinaryGet;
        const uint8_t n = left >= 6 ? 6 : uint8_t(left);
        FData6Bit[i] = char(uint8_t(FetchBits(n) << (6 - n)));
    }
    FDataBinaryGet = saved;
}

void TAISMessageBase::BuildData8Bit()
{
    // Copies the packed bytes directly; the unused low bits of the last byte are zero.
    FData8Bit = QByteArray(reinterpret_cast<const char*>(FDataBinary.Bytes.data()), qsizetype(FDataBinary.Bytes.size()));
}

void TAISMessageBase::BuildDataNMEA()
{
    FDataNMEA.resize(FData6Bit.size());
    QChar* out = FDataNMEA.data();
    for (qsizetype i = 0; i < FData6Bit.size(); ++i)
        out[i] = TAISFieldTypes::GetNMEAChar(uint8_t(FData6Bit[i]));
}

void TAISMessageBase::BuildDataVDMVDO()
{
    FDataVDM.clear();
    FDataVDO.clear();
    // Any channel other than B is written as A.
    const QString channel = FAISChannel == AISChannel_B ? QStringLiteral("B") : QStringLiteral("A");
    const qsizetype total = FDataNMEA.size();
    // The sentence count rounds up, so 100 characters give 2 sentences of 60 and 40.
    const qsizetype partCount = total / kCharsPerSentence + (total % kCharsPerSentence ? 1 : 0);
    qsizetype offset = 0;
    int index = 0;
    while (offset < total) {
        const qsizetype rest = total - offset;
        const bool last = rest <= kCharsPerSentence;
        const QString chunk = FDataNMEA.mid(offset, last ? rest : kCharsPerSentence);
        offset += chunk.size();
        ++index;
        TNMEAData data;
        // The sequential ID is set only for multi-sentence messages, and fill bits only on the
        // last sentence, with "0" before it.
        data.Data = {QStringLiteral("AIVDM"),
                     QString::number(partCount),
                     QString::number(index),
                     partCount > 1 ? kSequentialId : QString(),
                     channel,
                     chunk,
                     last ? QString::number(FFillBits) : QStringLiteral("0")};
        FDataVDM += QLatin1Char('!') + TNMEA::Encode(data) + QStringLiteral("\r\n");
        // The same fields are emitted again as AIVDO; only the first field differs.
        data.Data[0] = QStringLiteral("AIVDO");
        FDataVDO += QLatin1Char('!') + TNMEA::Encode(data) + QStringLiteral("\r\n");
    }
}
