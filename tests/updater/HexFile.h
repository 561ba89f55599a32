#pragma once

// Intel HEX firmware images for the updater's tests and benchmark.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

inline QString HexRecord(int type, int address, const QByteArray& data)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(data.size()));
    bytes.append(static_cast<char>((address >> 8) & 0xFF));
    bytes.append(static_cast<char>(address & 0xFF));
    bytes.append(static_cast<char>(type));
    bytes.append(data);
    int sum = 0;
    for (char b : bytes)
        sum += static_cast<uint8_t>(b);
    bytes.append(static_cast<char>((0x100 - (sum & 0xFF)) & 0xFF));
    return QStringLiteral(":") + QString::fromLatin1(bytes.toHex().toUpper());
}

// A firmware image of total lines: extended linear address records every 64 KiB, 16-byte data
// records, the end-of-file record last.
inline QStringList HexFirmware(int total)
{
    QStringList lines;
    int address = 0;
    while (lines.size() < total - 1) {
        if (address % 0x10000 == 0) {
            QByteArray upper;
            upper.append(static_cast<char>((address >> 24) & 0xFF));
            upper.append(static_cast<char>((address >> 16) & 0xFF));
            lines.append(HexRecord(4, 0, upper));
            if (lines.size() == total - 1)
                break;
        }
        QByteArray data;
        for (int i = 0; i < 16; ++i)
            data.append(static_cast<char>((address + i * 7) & 0xFF));
        lines.append(HexRecord(0, address & 0xFFFF, data));
        address += 0x1000; // sparse, so a few hundred lines cross several 64 KiB pages
    }
    lines.append(QStringLiteral(":00000001FF"));
    return lines;
}
