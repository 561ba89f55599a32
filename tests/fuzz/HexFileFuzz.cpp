// An Intel HEX update file through Brelflash's reading and checking, and every line of it, checked
// or not, into the program frame and the output reports that carry it.

#include "tests/fuzz/FuzzSupport.h"
#include "updater/BootMain.h"
#include "updater/Bootloader.h"

#include <vector>

namespace {

// Undoes a frame: report number 0, SOH, escaped payload and CRC, EOT. Empty when it is not one.
std::vector<uint8_t> Unframe(const TBootBuffer& frame, int size)
{
    std::vector<uint8_t> bytes;
    if (size < 3 || frame[0] != 0x00 || frame[1] != 0x01 || frame[size_t(size - 1)] != 0x04)
        return {};
    for (int i = 2; i < size - 1; ++i) {
        if (frame[size_t(i)] == 0x10)
            ++i;
        if (i >= size - 1)
            return {};
        bytes.push_back(frame[size_t(i)]);
    }
    return bytes;
}

// The program frame of a line carries the command and the line's bytes, under a sound CRC, and
// its reports hold the frame whole.
void CheckFrame(const QString& line, const TBootBuffer& frame, int size)
{
    FUZZ_CHECK(size > 0 && size <= kBootBufferSize);
    const std::vector<uint8_t> payload = Unframe(frame, size);
    FUZZ_CHECK(payload.size() >= 3 && payload[0] == 0x03);
    const size_t n = payload.size() - 2;
    const uint16_t crc = TBootAtoN::CalcCRC16(payload.data(), int(n));
    FUZZ_CHECK(payload[n] == (crc & 0xFF) && payload[n + 1] == (crc >> 8));
    FUZZ_CHECK(qsizetype(n - 1) == (line.isEmpty() ? 0 : (line.size() - 1) / 2));
    for (size_t i = 1; i < n; ++i)
        FUZZ_CHECK(payload[i] == line.mid(qsizetype(2 * i - 1), 2).toUInt(nullptr, 16));

    std::vector<uint8_t> carried;
    const int reports = TBootAtoN::ReportCount(size);
    for (int r = 0; r < reports; ++r) {
        TBootReport report{};
        TBootAtoN::GetReport(frame, size, r, report);
        FUZZ_CHECK(report[0] == 0x00);
        carried.insert(carried.end(), report.begin() + 1, report.end());
    }
    FUZZ_CHECK(carried.size() >= size_t(size - 1));
    for (int i = 1; i < size; ++i)
        FUZZ_CHECK(carried[size_t(i - 1)] == frame[size_t(i)]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzTempPath(QStringLiteral("update.hex"));
    FUZZ_CHECK(FuzzWriteFile(path, FuzzBytes(data, size)));
    QStringList lines;
    QString error;
    const bool loaded = TFormBoot::LoadHexFile(path, lines, error);
    FUZZ_CHECK(loaded == error.isEmpty());

    TBootAtoN boot;
    for (const QString& line : lines) {
        FUZZ_CHECK(TBootAtoN::CheckHexRecord(line).isEmpty());
        TBootBuffer frame{};
        int frameSize = 0;
        boot.GetProgCmd(frame, frameSize, line); // a checked record always makes a frame
        CheckFrame(line, frame, frameSize);
    }

    // Unchecked lines: a frame, or a conversion error that leaves the buffer as it was.
    for (const QString& line : FuzzLatin1(data, size).split(QLatin1Char('\n'))) {
        TBootBuffer frame{};
        int frameSize = -7;
        try {
            boot.GetProgCmd(frame, frameSize, line);
        } catch (const EConvertError&) {
            FUZZ_CHECK(frameSize == -7);
            continue;
        }
        CheckFrame(line, frame, frameSize);
        (void)TBootAtoN::CheckHexRecord(line);
        (void)TBootAtoN::HexRecordType(line);
    }
    return 0;
}
