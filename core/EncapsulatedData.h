#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The armoured form of a payload: AIS 6-bit characters and the fill bits of the last one.
struct TED_Encoded {
    bool Valid = false;
    QString Data;
    uint8_t FillBits = 0; // 0 to 5
};

// A payload as the user edits it: text, or binary data after an optional DAC/FI identifier.
struct TED_Decoded {
    bool Valid = false;
    uint16_t Length = 0; // payload bits after any identifier
    QString Text;
    QByteArray Binary;
    uint16_t DAC = 0;
    uint8_t FI = 0;
};

// 6-bit armouring of broadcast message payloads (messages 6, 8 and 25) as the MEB sentence carries them.
class TEncapsulatedData {
public:
    TEncapsulatedData() = delete;

    // The armouring alphabet: "0".."W" then "`".."w"; position v carries the 6-bit value v.
    static QChar ArmourChar(uint8_t value);
    // The 6-bit value of an armoured character; a character outside the alphabet counts as 63.
    static uint8_t ArmourValue(QChar c);

    // The first LLength bits of LData (never more than the data holds).
    static TED_Encoded Encode(const QByteArray& LData, uint16_t LLength);
    static TED_Encoded Encode(const QByteArray& LData, uint16_t LLength, uint16_t LDAC, uint8_t LFI);
    static TED_Encoded Encode(const QString& LData);
    static TED_Encoded Encode(const QString& LData, uint16_t LDAC, uint8_t LFI);

    // Fill bits above 5 are not a valid count: the result is marked invalid and at most 5 are dropped.
    static TED_Decoded Decode(const QString& LData, bool LBinaryDataFlag, uint8_t LFillBits);

    static constexpr uint8_t kMaxFillBits = 5;
    // Length counts bits in 16 bits: longer armoured payloads are cut to this many characters.
    static constexpr int kMaxDecodedChars = 0xFFFF / 6;
};
