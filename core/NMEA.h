#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct TNMEAData {
    QStringList Data;     // body fields; empty when the body checksum fails
    QStringList TagBlock; // tag block fields; empty when absent or its checksum fails
};

class TNMEA {
public:
    TNMEA() = delete;

    static QString Encode(const QString& Text);
    static QString EncodeCRLF(const QString& Text);
    static QString Encode(const TNMEAData& Data);
    static TNMEAData Decode(const QString& Sentence);

private:
    friend class TNMEATestAccess;
    static uint8_t CalcChecksum(const QString& Text);
    static QString ChecksumToHex(const QString& Text);
    static bool CheckChecksum(const QString& Text);
};
