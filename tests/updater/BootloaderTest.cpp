/*
 * Tests TBootAtoN's bootloader protocol without a device. Command frames in TBootBuffer start with
 * a 0 byte, then SOH 0x01, the command and its payload, then the CRC-16 low byte first, then EOT
 * 0x04. Every 0x01, 0x04 or 0x10 in command, payload or CRC is preceded by 0x10. Replies use the
 * same framing without the leading 0. Frames travel to the device in fixed-size HID reports. The
 * tests also cover HEX record validation and parsing of the version and erase replies.
 */
#include "updater/Bootloader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the first size bytes of a built frame, so a comparison fails on any byte or length
// difference.
Bytes FrameBytes(const TBootBuffer& buf, int size)
{
    return Bytes(buf.begin(), buf.begin() + size);
}

// Bytes past the reply stay zero, as after a short read.
TBootBuffer Reply(const Bytes& bytes)
{
    TBootBuffer buf{};
    std::copy(bytes.begin(), bytes.end(), buf.begin());
    return buf;
}

// A reply frame as the device sends it: SOH, escaped payload and CRC, EOT.
Bytes ReplyFrame(Bytes payload)
{
    // The CRC covers the unescaped payload and is appended low byte first; the escaping loop below
    // then applies to the CRC bytes too.
    const uint16_t crc = TBootAtoN::CalcCRC16(payload.data(), static_cast<int>(payload.size()));
    payload.push_back(crc & 0xFF);
    payload.push_back(crc >> 8);
    Bytes frame{0x01};
    for (uint8_t b : payload) {
        if (b == 0x01 || b == 0x04 || b == 0x10)
            frame.push_back(0x10);
        frame.push_back(b);
    }
    frame.push_back(0x04);
    return frame;
}

// "123456789" must give 0x31C3, the XMODEM check value. One byte 0x01 gives the polynomial 0x1021,
// since the start value is 0. Lengths of zero or below give 0.
TEST(Bootloader, Crc16IsXmodem)
{
    const char* check = "123456789";
    EXPECT_EQ(TBootAtoN::CalcCRC16(reinterpret_cast<const uint8_t*>(check), 9), 0x31C3);
    const uint8_t one = 0x01;
    EXPECT_EQ(TBootAtoN::CalcCRC16(&one, 1), 0x1021);
    EXPECT_EQ(TBootAtoN::CalcCRC16(&one, 0), 0);
    EXPECT_EQ(TBootAtoN::CalcCRC16(&one, -3), 0);
}

// Version frame: command 0x01 and CRC 0x1021 both need escaping, so the result reads 00 01 10 01
// 21 10 10 04.
TEST(Bootloader, CommandFramesByteForByte)
{
    TBootAtoN boot;
    TBootBuffer buf{};
    int size = 0;
    boot.GetVersionCmd(buf, size);
    EXPECT_EQ(FrameBytes(buf, size), (Bytes{0x00, 0x01, 0x10, 0x01, 0x21, 0x10, 0x10, 0x04}));
    boot.GetEraseCmd(buf, size);
    EXPECT_EQ(FrameBytes(buf, size), (Bytes{0x00, 0x01, 0x02, 0x42, 0x20, 0x04}));
    boot.GetJumpAppCmd(buf, size);
    EXPECT_EQ(FrameBytes(buf, size), (Bytes{0x00, 0x01, 0x05, 0xA5, 0x50, 0x04}));

    // The firmware CRC command builds nothing.
    TBootBuffer untouched{};
    untouched.fill(0xEE);
    int untouchedSize = 17;
    // Size 17 and the 0xEE fill must survive, which shows nothing was written.
    boot.GetFirmCRC_Cmd(untouched, untouchedSize);
    EXPECT_EQ(untouchedSize, 17);
    EXPECT_EQ(untouched[0], 0xEE);
}

// The program command 0x03 carries the bytes decoded from the digit pairs after the colon; an
// empty line or a lone colon gives the command with its CRC 0x3063 and nothing else.
TEST(Bootloader, ProgramFrames)
{
    struct Case {
        const char* line;
        Bytes frame;
    };
    const Case cases[] = {
        // The record type 0x04 is escaped; CRC 0x2C32 goes low byte first.
        {":020000040000FA", {0x00, 0x01, 0x03, 0x02, 0x00, 0x00, 0x10, 0x04, 0x00, 0x00, 0xFA, 0x32, 0x2C, 0x04}},
        {"", {0x00, 0x01, 0x03, 0x63, 0x30, 0x04}},
        {":", {0x00, 0x01, 0x03, 0x63, 0x30, 0x04}},
        // A trailing odd digit is ignored; letters of either case convert.
        {":020000040000FAB", {0x00, 0x01, 0x03, 0x02, 0x00, 0x00, 0x10, 0x04, 0x00, 0x00, 0xFA, 0x32, 0x2C, 0x04}},
        {":020000040000fa", {0x00, 0x01, 0x03, 0x02, 0x00, 0x00, 0x10, 0x04, 0x00, 0x00, 0xFA, 0x32, 0x2C, 0x04}},
    };
    TBootAtoN boot;
    for (const Case& c : cases) {
        TBootBuffer buf{};
        int size = 0;
        boot.GetProgCmd(buf, size, QString::fromLatin1(c.line));
        EXPECT_EQ(FrameBytes(buf, size), c.frame) << c.line;
    }
}

// 0x10 gives 16 data bytes 01 04 10 repeated; the record passes CheckHexRecord before framing.
TEST(Bootloader, ProgramFrameOfAFullDataRecordFitsAndEscapes)
{
    // 16 data bytes, several of them control bytes: each is escaped, the frame ends in EOT.
    const QString line = QStringLiteral(":100000000104100104100104100104100104100186");
    ASSERT_EQ(TBootAtoN::CheckHexRecord(line), QString());
    TBootAtoN boot;
    TBootBuffer buf{};
    int size = 0;
    boot.GetProgCmd(buf, size, line);
    Bytes unescaped;
    // Starts after the 0 byte and SOH, stops before EOT, and skips each 0x10 escape prefix.
    for (int i = 2; i < size - 1; ++i) {
        if (buf[i] == 0x10)
            ++i;
        unescaped.push_back(buf[i]);
    }
    EXPECT_EQ(buf[size - 1], 0x04);
    // 1 command byte + 21 record bytes (count, two address bytes, type, 16 data bytes, checksum) +
    // 2 CRC bytes = 24.
    ASSERT_EQ(unescaped.size(), 1u + 21u + 2u);
    EXPECT_EQ(unescaped[0], 0x03);
    EXPECT_EQ(unescaped[5], 0x01);
    const uint16_t crc = TBootAtoN::CalcCRC16(unescaped.data(), 22);
    EXPECT_EQ(unescaped[22], crc & 0xFF);
    EXPECT_EQ(unescaped[23], crc >> 8);
}

// Record bytes beyond kMaxHexRecordBytes, and anything that is not a hex digit pair, throw
// EConvertError. A throw must leave the target buffer and size as they were (42 and the 0xEE
// fill).
TEST(Bootloader, BadLinesRaiseAndLeaveTheBufferAlone)
{
    TBootAtoN boot;
    const QString longest = QStringLiteral(":") + QString(2 * kMaxHexRecordBytes, QLatin1Char('1'));
    TBootBuffer buf{};
    int size = 0;
    // The worst case of the longest accepted line still fits: every byte escaped.
    const QString escapedLongest = QStringLiteral(":") + QString(2 * kMaxHexRecordBytes, QLatin1Char('0')).replace(QStringLiteral("00"), QStringLiteral("10"));
    boot.GetProgCmd(buf, size, escapedLongest);
    EXPECT_LE(size, kBootBufferSize);
    EXPECT_EQ(buf[size - 1], 0x04);
    // The longest accepted line must not throw.
    boot.GetProgCmd(buf, size, longest);

    const QString cases[] = {
        QStringLiteral(":0G0000040000FA"),
        QStringLiteral(":02 0000040000FA"),
        QStringLiteral(":020000040000F\u00e4"),
        longest + QStringLiteral("11"), // one record byte more than the frame can carry
        QStringLiteral(":") + QString(1000, QLatin1Char('F')),
    };
    for (const QString& line : cases) {
        TBootBuffer target{};
        target.fill(0xEE);
        int targetSize = 42;
        EXPECT_THROW(boot.GetProgCmd(target, targetSize, line), EConvertError) << line.toStdString();
        EXPECT_EQ(targetSize, 42);
        EXPECT_EQ(target[0], 0xEE);
        EXPECT_EQ(target[1], 0xEE);
    }
    try {
        boot.GetProgCmd(buf, size, QStringLiteral(":0G"));
    } catch (const EConvertError& error) {
        // The message quotes the failing digit pair with a '$' prefix.
        EXPECT_EQ(error.Message(), QStringLiteral("'$0G' is not a valid integer value"));
    }
}

TEST(Bootloader, VersionReplies)
{
    struct Case {
        Bytes reply;
        int size;
        const char* version;
    };
    // Reply payload 01 major minor gives "major.minor" in decimal, so 0x10 reads as 16.
    const Bytes v14 = ReplyFrame({0x01, 0x01, 0x04}); // both numbers need escaping
    const Bytes v216 = ReplyFrame({0x01, 0x02, 0x10});
    const Bytes v30 = ReplyFrame({0x01, 0x03, 0x00});
    Bytes badCrc = v30;
    // Corrupts one byte of the reply, so its CRC check fails.
    badCrc[badCrc.size() - 3] ^= 0xFF;
    Bytes noSoh = v30;
    noSoh[0] = 0x00;
    const Case cases[] = {
        {v14, 64, "Bootloader-Version: 1.4"},
        {v216, 64, "Bootloader-Version: 2.16"},
        {v30, static_cast<int>(v30.size()), "Bootloader-Version: 3.0"},
        {badCrc, 64, "n.a."},
        {noSoh, 64, "n.a."},
        // Nothing read: a zero-filled buffer is no version 0.0.
        {Bytes{}, 0, "n.a."},
        {Bytes{}, 64, "n.a."},
        {v30, -1, "n.a."},
        // A reply cut short of its CRC.
        {v30, 4, "n.a."},
        // The erase reply is no version reply.
        {ReplyFrame({0x02}), 64, "n.a."},
    };
    // Version() is empty before any reply is evaluated, and failed replies give "n.a.".
    for (const Case& c : cases) {
        TBootAtoN boot;
        EXPECT_EQ(boot.Version(), QString());
        boot.EvalVersionResponse(Reply(c.reply), c.size);
        EXPECT_EQ(boot.Version(), QString::fromLatin1(c.version));
    }
}

// The erase reply is payload 0x02 alone; its CRC 0x2042 needs no escaping, so index 2 is the CRC
// low byte 0x42.
TEST(Bootloader, EraseReplies)
{
    const Bytes good = ReplyFrame({0x02});
    Bytes bad = good;
    bad[2] ^= 0x01;
    struct Case {
        Bytes reply;
        int size;
        bool erased;
    };
    const Case cases[] = {
        {good, 64, true},
        {good, static_cast<int>(good.size()), true},
        {bad, 64, false},
        {Bytes{}, 0, false},
        {Bytes{}, 64, false},
        {ReplyFrame({0x03}), 64, false},
    };
    for (const Case& c : cases) {
        TBootAtoN boot;
        EXPECT_FALSE(boot.Erased());
        boot.EvalEraseResponse(Reply(c.reply), c.size);
        EXPECT_EQ(boot.Erased(), c.erased);
    }
}

// Each report starts with 0; the remaining bytes carry the frame from its second byte on, and
// unused bytes are zero.
TEST(Bootloader, FramesTravelInFullReports)
{
    TBootAtoN boot;
    TBootBuffer buf{};
    int size = 0;
    boot.GetEraseCmd(buf, size);
    ASSERT_EQ(TBootAtoN::ReportCount(size), 1);
    TBootReport report{};
    report.fill(0xEE);
    TBootAtoN::GetReport(buf, size, 0, report);
    EXPECT_EQ(report[0], 0x00);
    EXPECT_EQ(report[1], 0x01);
    EXPECT_EQ(report[5], 0x04);
    for (int i = 6; i < kBootReportSize; ++i)
        EXPECT_EQ(report[i], 0x00) << i;

    // 64 frame bytes fit one report exactly; 65 need a second one.
    EXPECT_EQ(TBootAtoN::ReportCount(65), 1);
    EXPECT_EQ(TBootAtoN::ReportCount(66), 2);
    EXPECT_EQ(TBootAtoN::ReportCount(kBootBufferSize), 4);

    // 32 data bytes of 0x10, every one escaped, with checksum E0, make a frame longer than one
    // report.
    const QString line = QStringLiteral(":20000000") + QString(32, QLatin1Char('1')).replace(QStringLiteral("1"), QStringLiteral("10"))
        + QStringLiteral("E0"); // every data byte escaped
    ASSERT_EQ(TBootAtoN::CheckHexRecord(line), QString());
    boot.GetProgCmd(buf, size, line);
    ASSERT_GT(size, 1 + kBootReportDataSize);
    const int reports = TBootAtoN::ReportCount(size);
    ASSERT_EQ(reports, 2);
    Bytes joined;
    for (int r = 0; r < reports; ++r) {
        TBootAtoN::GetReport(buf, size, r, report);
        EXPECT_EQ(report[0], 0x00);
        joined.insert(joined.end(), report.begin() + 1, report.end());
    }
    // Joining the reports without their first bytes must rebuild frame bytes 1 to size-1.
    EXPECT_EQ(Bytes(joined.begin(), joined.begin() + size - 1), Bytes(buf.begin() + 1, buf.begin() + size));
    EXPECT_TRUE(std::all_of(joined.begin() + size - 1, joined.end(), [](uint8_t b) { return b == 0; }));
}

// CheckHexRecord returns an empty string for a valid record and an error text otherwise. Record
// types 0 to 5 pass and 6 is refused.
TEST(Bootloader, HexRecordChecks)
{
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {":020000040000FA", ""},
        {":00000001FF", ""},
        {":10010000214601360121470136007EFE09D2190140", ""},
        {":0300300002337A1E", ""},
        {":020000021200EA", ""},
        {":04000005000000CD2A", ""},
        {"020000040000FA", "not a HEX record"},
        {"", "not a HEX record"},
        {":020000040000F", "odd number of digits"},
        {":00000001", "record too short"},
        {":020000040000FB", "record checksum error"},
        {":030000040000FA", "byte count does not match the record length"},
        {":0200000G0000FA", "invalid hexadecimal digits"},
        {":020000060000F8", "unknown record type 6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBootAtoN::CheckHexRecord(QString::fromLatin1(c.line)), QString::fromLatin1(c.error)) << c.line;
    // One byte beyond kMaxHexRecordBytes.
    const QString tooLong = QStringLiteral(":") + QString(2 * (kMaxHexRecordBytes + 1), QLatin1Char('0'));
    EXPECT_EQ(TBootAtoN::CheckHexRecord(tooLong), QStringLiteral("record too long"));
    // HexRecordType reads the fourth record byte.
    EXPECT_EQ(TBootAtoN::HexRecordType(QStringLiteral(":00000001FF")), 1);
    EXPECT_EQ(TBootAtoN::HexRecordType(QStringLiteral(":020000040000FA")), 4);
}

} // namespace
