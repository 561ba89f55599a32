// Input reports of the bootloader as the HID layer delivers them, into the version and erase
// reply decoders (and the two replies the codec takes without decoding).

#include "tests/fuzz/FuzzSupport.h"
#include "updater/Bootloader.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The read returns at most one buffer; the byte count is what the read reported.
    TBootBuffer reply{};
    const int count = int(std::min<size_t>(size, reply.size()));
    if (count > 0)
        std::memcpy(reply.data(), data, size_t(count));

    TBootAtoN boot;
    boot.EvalVersionResponse(reply, count);
    const QString version = boot.Version();
    FUZZ_CHECK(version == QLatin1String("n.a.") || version.startsWith(QLatin1String("Bootloader-Version: ")));
    boot.EvalEraseResponse(reply, count);
    boot.EvalProgResponse(reply, count);
    boot.EvalFirmCRC_Response(reply, count);
    // A failed read reports -1 bytes.
    boot.EvalVersionResponse(reply, -1);
    FUZZ_CHECK(boot.Version() == QLatin1String("n.a."));
    boot.EvalEraseResponse(reply, -1);
    FUZZ_CHECK(!boot.Erased());

    // A sound version reply built from the first two bytes decodes to them, however they are escaped.
    if (size >= 2) {
        uint8_t payload[5] = {1, data[0], data[1], 0, 0};
        const uint16_t crc = TBootAtoN::CalcCRC16(payload, 3);
        payload[3] = uint8_t(crc & 0xFF);
        payload[4] = uint8_t(crc >> 8);
        TBootBuffer frame{};
        int n = 0;
        frame[n++] = 0x01;
        for (uint8_t b : payload) {
            if (b == 0x01 || b == 0x04 || b == 0x10)
                frame[n++] = 0x10;
            frame[n++] = b;
        }
        frame[n++] = 0x04;
        boot.EvalVersionResponse(frame, n);
        FUZZ_CHECK(boot.Version() == QStringLiteral("Bootloader-Version: %1.%2").arg(data[0]).arg(data[1]));
    }
    return 0;
}
