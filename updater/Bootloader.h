#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>

// Every frame and every reply lives in a caller's buffer of this size.
constexpr int kBootBufferSize = 256;
using TBootBuffer = std::array<uint8_t, kBootBufferSize>;

// The bootloader's output reports: the report number 0 followed by 64 bytes.
constexpr int kBootReportDataSize = 64;
constexpr int kBootReportSize = 1 + kBootReportDataSize;
using TBootReport = std::array<uint8_t, kBootReportSize>;

// The longest HEX record (in bytes, after the colon) whose frame fits the buffer even when every
// byte of it must be escaped: 2 * (record + command + CRC) + report number + SOH + EOT <= 256.
constexpr int kMaxHexRecordBytes = 123;

// A HEX line that cannot be turned into a program frame.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message);
    QString Message() const;
};

// Codec of the station's USB HID bootloader: builds command frames, checks and decodes replies.
// Frames: report number 0, SOH, payload and CRC-16 (XMODEM, low byte first) with DLE escaping, EOT.
class TBootAtoN {
public:
    TBootAtoN() = default;

    QString Version() const { return FVersion; }
    void SetVersion(const QString& value) { FVersion = value; }
    bool Erased() const { return FErased; }
    void SetErased(bool value) { FErased = value; }

    void GetVersionCmd(TBootBuffer& Buf, int& SizeBuf) const;
    void GetEraseCmd(TBootBuffer& Buf, int& SizeBuf) const;
    // Raises EConvertError for a pair that is not hexadecimal or a record too long for the frame;
    // Buf and SizeBuf are then left untouched.
    void GetProgCmd(TBootBuffer& Buf, int& SizeBuf, const QString& IntelHexLine) const;
    void GetJumpAppCmd(TBootBuffer& Buf, int& SizeBuf) const;
    // The firmware CRC command is part of the protocol but never sent: it builds nothing.
    void GetFirmCRC_Cmd(TBootBuffer& Buf, int& SizeBuf) const;

    // SizeBuf is the number of bytes the read returned; nothing beyond it counts as a reply.
    void EvalVersionResponse(const TBootBuffer& Buf, int SizeBuf);
    void EvalEraseResponse(const TBootBuffer& Buf, int SizeBuf);
    void EvalProgResponse(const TBootBuffer& Buf, int SizeBuf);
    void EvalFirmCRC_Response(const TBootBuffer& Buf, int SizeBuf);

    // CRC-16/XMODEM, four bits at a time.
    static uint16_t CalcCRC16(const uint8_t* bytes, int length);

    // A frame goes to the device as full output reports; a frame longer than one report's data
    // continues in the next one, the last one padded with zeros.
    static int ReportCount(int SizeBuf);
    static void GetReport(const TBootBuffer& Buf, int SizeBuf, int Index, TBootReport& Report);

    // Checks one Intel HEX record line: syntax, byte count, record type, checksum and length.
    // Returns an empty text when the record is sound, else what is wrong with it.
    static QString CheckHexRecord(const QString& line);
    // The record type of a line that passed CheckHexRecord.
    static int HexRecordType(const QString& line);

private:
    static void BuildFrame(std::array<uint8_t, kBootBufferSize>& payload, int length, TBootBuffer& frame,
        int& frameLength);
    static bool CheckCRC(const uint8_t* bytes, int count);
    // Copies count un-escaped reply bytes from position start on; false when the reply ends first.
    static bool Unstuff(const TBootBuffer& Buf, int SizeBuf, int start, uint8_t* out, int count);
    void SimpleCommand(uint8_t command, TBootBuffer& Buf, int& SizeBuf) const;

    QString FVersion;
    bool FErased = false;
};
