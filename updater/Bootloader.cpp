/*
 * Builds and checks the frames spoken with the station's HID bootloader, and checks Intel HEX
 * records before they are sent. A command frame is put together in a payload array (command byte,
 * record bytes, CRC-16 low byte then high byte), then copied into the caller's buffer after report
 * number 0 and SOH, with DLE before every special byte, and closed with EOT. ReportCount and
 * GetReport then cut that frame into 64-byte output reports. Replies are read from SOH on: escapes
 * are removed, then the echoed command and the CRC are checked before the version or erase state
 * is taken.
 */
#include "updater/Bootloader.h"

#include <algorithm>

namespace {

// Framing bytes: wherever one of these turns up in the payload or CRC, BuildFrame writes a DLE
// before it.
constexpr uint8_t kSOH = 0x01;
constexpr uint8_t kEOT = 0x04;
constexpr uint8_t kDLE = 0x10;

// The first payload byte of a command; a valid reply repeats it in its first un-escaped byte.
constexpr uint8_t kCmdVersion = 1;
constexpr uint8_t kCmdErase = 2;
constexpr uint8_t kCmdProgram = 3;
constexpr uint8_t kCmdJumpApp = 5;

// Un-stuffed bytes of the replies: command, (major, minor,) CRC low, CRC high.
constexpr int kVersionReplyLength = 5;
// Command byte, then CRC low and high.
constexpr int kEraseReplyLength = 3;

// Entry k is the CRC register after shifting the nibble k through the polynomial 0x1021.
constexpr uint32_t kCrcTable[16] = {0x0000, 0x1021, 0x2042, 0x3063, 0x4084, 0x50A5, 0x60C6, 0x70E7, 0x8108,
    0x9129, 0xA14A, 0xB16B, 0xC18C, 0xD1AD, 0xE1CE, 0xF1EF};

// The end-of-file record ":00000001FF" is exactly this short: 10 digits, 5 bytes.
constexpr int kHexRecordMinBytes = 5; // byte count, address high and low, type, checksum
// Record types 0 to 5 are accepted; anything higher is refused.
constexpr int kHexRecordTypeLast = 5; // data, end of file, segment and linear addresses

// Upper and lower case are both accepted; any other character gives -1.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// The two characters at index i and i + 1 as one byte; -1 when they are not hexadecimal.
int HexByte(const QString& text, qsizetype i)
{
    // The caller must make sure that i + 1 is inside the text.
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace

EConvertError::EConvertError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QString EConvertError::Message() const
{
    return QString::fromStdString(what());
}

uint16_t TBootAtoN::CalcCRC16(const uint8_t* bytes, int length)
{
    // The register starts at 0, and the result gets no final XOR.
    uint32_t crc = 0;
    for (int i = 0; i < length; ++i) {
        const uint32_t b = bytes[i];
        // Each byte goes in as two nibbles, high one first, so each step needs only 16 table
        // entries. The register grows past 16 bits in the uint32_t, so only bits 12 to 15 pick the
        // index and the result is masked at the end.
        uint32_t index = ((crc >> 12) ^ (b >> 4)) & 0x0F;
        crc = kCrcTable[index] ^ (crc << 4);
        index = ((crc >> 12) ^ b) & 0x0F;
        crc = kCrcTable[index] ^ (crc << 4);
    }
    return static_cast<uint16_t>(crc & 0xFFFF);
}

void TBootAtoN::BuildFrame(std::array<uint8_t, kBootBufferSize>& payload, int length, TBootBuffer& frame,
    int& frameLength)
{
    // The CRC covers only the command and record bytes. It goes into the two payload slots after
    // length, so the payload must have room for them.
    const uint16_t crc = CalcCRC16(payload.data(), length);
    payload[length] = crc & 0xFF;
    payload[length + 1] = crc >> 8;
    // Report number 0 comes first and counts in frameLength.
    frame[0] = 0x00;
    frame[1] = kSOH;
    int position = 2;
    for (int i = 0; i < length + 2; ++i) {
        const uint8_t b = payload[i];
        // The version command byte 1 is equal to SOH, so its frame starts 00 01 10 01: report
        // number, SOH, DLE, then the command.
        if (b == kSOH || b == kEOT || b == kDLE)
            frame[position++] = kDLE;
        frame[position++] = b;
    }
    frame[position++] = kEOT;
    frameLength = position;
}

void TBootAtoN::SimpleCommand(uint8_t command, TBootBuffer& Buf, int& SizeBuf) const
{
    std::array<uint8_t, kBootBufferSize> payload{};
    payload[0] = command;
    BuildFrame(payload, 1, Buf, SizeBuf);
}

void TBootAtoN::GetVersionCmd(TBootBuffer& Buf, int& SizeBuf) const
{
    SimpleCommand(kCmdVersion, Buf, SizeBuf);
}

void TBootAtoN::GetEraseCmd(TBootBuffer& Buf, int& SizeBuf) const
{
    SimpleCommand(kCmdErase, Buf, SizeBuf);
}

void TBootAtoN::GetJumpAppCmd(TBootBuffer& Buf, int& SizeBuf) const
{
    SimpleCommand(kCmdJumpApp, Buf, SizeBuf);
}

// Leaves Buf and SizeBuf as they are.
void TBootAtoN::GetFirmCRC_Cmd(TBootBuffer&, int&) const
{
}

void TBootAtoN::GetProgCmd(TBootBuffer& Buf, int& SizeBuf, const QString& IntelHexLine) const
{
    // The first character (the colon) is skipped unread; a trailing odd digit is ignored.
    const qsizetype n = IntelHexLine.isEmpty() ? 0 : (IntelHexLine.size() - 1) / 2;
    // Checked before anything is written, so a throw leaves the caller's buffer as it was. For
    // ":00000001FF", n = (11 - 1) / 2 = 5.
    if (n > kMaxHexRecordBytes)
        throw EConvertError(QStringLiteral("HEX record too long: %1 bytes, at most %2").arg(n).arg(kMaxHexRecordBytes));
    std::array<uint8_t, kBootBufferSize> payload{};
    payload[0] = kCmdProgram;
    for (qsizetype i = 0; i < n; ++i) {
        const int value = HexByte(IntelHexLine, 1 + 2 * i);
        if (value < 0)
            throw EConvertError(QStringLiteral("'$%1' is not a valid integer value").arg(IntelHexLine.mid(1 + 2 * i, 2)));
        payload[1 + i] = static_cast<uint8_t>(value);
    }
    // The command byte plus n record bytes; for the end-of-file record that is 6.
    BuildFrame(payload, static_cast<int>(n) + 1, Buf, SizeBuf);
}

bool TBootAtoN::CheckCRC(const uint8_t* bytes, int count)
{
    // The CRC is over everything but the last two bytes, and those two hold it low byte first.
    const uint16_t crc = CalcCRC16(bytes, count - 2);
    return bytes[count - 2] == (crc & 0xFF) && bytes[count - 1] == (crc >> 8);
}

bool TBootAtoN::Unstuff(const TBootBuffer& Buf, int SizeBuf, int start, uint8_t* out, int count)
{
    // Bounded by both the read count and the buffer, so a SizeBuf larger than the buffer cannot
    // read past it.
    const int end = std::min(SizeBuf, kBootBufferSize);
    int position = start;
    for (int i = 0; i < count; ++i) {
        // After a DLE, the next byte is taken as data, even when it is SOH, EOT or DLE.
        if (position < end && Buf[position] == kDLE)
            ++position;
        if (position >= end)
            return false;
        out[i] = Buf[position++];
    }
    return true;
}

// A reply counts only when bytes came back, it starts with SOH, answers the command and passes its
// CRC: an untouched, zero-filled buffer would otherwise pass as a valid reply.
void TBootAtoN::EvalVersionResponse(const TBootBuffer& Buf, int SizeBuf)
{
    uint8_t work[kVersionReplyLength] = {};
    const bool valid = SizeBuf > 0 && Buf[0] == kSOH && Unstuff(Buf, SizeBuf, 1, work, kVersionReplyLength)
        && work[0] == kCmdVersion && CheckCRC(work, kVersionReplyLength);
    if (valid)
        FVersion = QStringLiteral("Bootloader-Version: %1.%2").arg(work[1]).arg(work[2]);
    else
        FVersion = QStringLiteral("n.a.");
}

void TBootAtoN::EvalEraseResponse(const TBootBuffer& Buf, int SizeBuf)
{
    uint8_t work[kEraseReplyLength] = {};
    // Overwritten on every call, so a bad or missing reply clears an earlier success.
    FErased = SizeBuf > 0 && Buf[0] == kSOH && Unstuff(Buf, SizeBuf, 1, work, kEraseReplyLength)
        && work[0] == kCmdErase && CheckCRC(work, kEraseReplyLength);
}

void TBootAtoN::EvalProgResponse(const TBootBuffer&, int)
{
}

void TBootAtoN::EvalFirmCRC_Response(const TBootBuffer&, int)
{
}

int TBootAtoN::ReportCount(int SizeBuf)
{
    // Example: SizeBuf 70 gives 69 data bytes and (69 + 63) / 64 = 2 reports; SizeBuf 0 is clamped
    // to 1 and still gives one report.
    const int data = std::clamp(SizeBuf, 1, kBootBufferSize) - 1; // without the report number
    return data == 0 ? 1 : (data + kBootReportDataSize - 1) / kBootReportDataSize;
}

void TBootAtoN::GetReport(const TBootBuffer& Buf, int SizeBuf, int Index, TBootReport& Report)
{
    // The zeros pad the last report and set report number 0 in Report[0].
    Report.fill(0);
    const int data = std::clamp(SizeBuf, 1, kBootBufferSize) - 1;
    const int first = Index * kBootReportDataSize;
    // Buf[0] is the frame's own report number and is skipped. For SizeBuf 70 and Index 1, the
    // bytes Buf[65..69] go to Report[1..5].
    for (int i = 0; i < kBootReportDataSize && first + i < data; ++i)
        Report[1 + i] = Buf[1 + first + i];
}

QString TBootAtoN::CheckHexRecord(const QString& line)
{
    if (!line.startsWith(QLatin1Char(':')))
        return QStringLiteral("not a HEX record");
    const qsizetype digits = line.size() - 1;
    if (digits % 2 != 0)
        return QStringLiteral("odd number of digits");
    const qsizetype count = digits / 2;
    if (count < kHexRecordMinBytes)
        return QStringLiteral("record too short");
    if (count > kMaxHexRecordBytes)
        return QStringLiteral("record too long");
    int sum = 0;
    // Only the first count entries are filled, and count was capped at kMaxHexRecordBytes above.
    int bytes[kMaxHexRecordBytes];
    for (qsizetype i = 0; i < count; ++i) {
        bytes[i] = HexByte(line, 1 + 2 * i);
        if (bytes[i] < 0)
            return QStringLiteral("invalid hexadecimal digits");
        sum += bytes[i];
    }
    // bytes[0] is the number of data bytes, so ":00000001FF" needs 0 + 5 = 5 bytes.
    if (bytes[0] + kHexRecordMinBytes != count)
        return QStringLiteral("byte count does not match the record length");
    if (bytes[3] > kHexRecordTypeLast)
        return QStringLiteral("unknown record type %1").arg(bytes[3]);
    // The checksum makes all bytes add up to 0 mod 256: 00+00+00+01+FF = 0x100, whose low byte is
    // 0.
    if ((sum & 0xFF) != 0)
        return QStringLiteral("record checksum error");
    return {};
}

int TBootAtoN::HexRecordType(const QString& line)
{
    // The type is at characters 7 and 8: after the colon, two count digits and four address
    // digits.
    return line.size() >= 9 ? HexByte(line, 7) : -1;
}
