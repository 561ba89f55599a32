/*
 * Converts message payloads between their editable form and the 6-bit armoured characters of the
 * MEB sentence. Encoding turns text into 6-bit values or takes binary data bit by bit, optionally
 * behind a 16-bit DAC/FI identifier. It then maps each 6-bit group to an armour character and
 * reports the padding bits of the last one. Decoding runs backwards: characters become 6-bit
 * values, values become bytes with the fill bits cut off, then the optional identifier is split
 * off and the bits are also shown as text.
 */
#include "core/EncapsulatedData.h"

#include <QList>
#include <algorithm>

namespace {

constexpr int kBitsPerChar = 6;
constexpr int kIdentifierBits = 16;
constexpr int kMaxBits = 0xFFFF;

// Converts text to values of the 6-bit text code; false when a character is a control character.
bool textToSixBit(const QString& text, QList<uint8_t>& values)
{
    values.clear();
    values.reserve(text.size());
    for (const QChar c : text) {
        // Only the low byte of each UTF-16 unit counts, and a byte of 64 or more folds onto 0..31,
        // so 'A' (65) and 'a' (97) both give 1, while '5' (53) stays 53.
        const int code = c.unicode() & 0xFF;
        if (code < 32) {
            values.clear();
            return false;
        }
        values.append(uint8_t(code < 64 ? code : code % 32));
    }
    return true;
}

QChar sixBitToText(uint8_t value)
{
    return QChar(value < 32 ? value + 64 : value);
}

bool bitAt(const QByteArray& data, int bit)
{
    return (uint8_t(data[bit / 8]) >> (7 - bit % 8)) & 1;
}

// Packs 6-bit values into bytes, most significant bit first, the last byte completed with zeros.
QByteArray packSixBit(const QList<uint8_t>& values)
{
    // Rounds the bit count up to whole bytes: 3 values are 18 bits and take 3 bytes, the last
    // holding only 2 payload bits.
    QByteArray out((values.size() * kBitsPerChar + 7) / 8, '\0');
    int bit = 0;
    for (const uint8_t v : values) {
        for (int i = kBitsPerChar - 1; i >= 0; --i, ++bit) {
            if ((v >> i) & 1)
                out[bit / 8] = char(uint8_t(out[bit / 8]) | (0x80 >> (bit % 8)));
        }
    }
    return out;
}

// Reads bits [from, from + count) of data in groups of six; a short last group is padded with zeros.
QList<uint8_t> unpackSixBit(const QByteArray& data, int from, int count)
{
    QList<uint8_t> values;
    values.reserve((count + kBitsPerChar - 1) / kBitsPerChar);
    for (int start = 0; start < count; start += kBitsPerChar) {
        uint8_t v = 0;
        for (int i = 0; i < kBitsPerChar; ++i) {
            const int bit = start + i;
            v = uint8_t(v << 1);
            if (bit < count && bitAt(data, from + bit))
                v |= 1;
        }
        values.append(v);
    }
    return values;
}

QByteArray identifierBytes(uint16_t dac, uint8_t fi)
{
    // The DAC fills the first 10 bits and the FI the next 6, so DAC 1 with FI 0 gives bytes 0x00
    // and 0x40.
    const uint16_t d = dac & 1023;
    QByteArray out(2, '\0');
    out[0] = char(uint8_t(d >> 2));
    out[1] = char(uint8_t(((d << 6) & 0xFF) | (fi & 63)));
    return out;
}

} // namespace

QChar TEncapsulatedData::ArmourChar(uint8_t value)
{
    value &= 63;
    return QChar(value < 40 ? value + 48 : value + 56);
}

uint8_t TEncapsulatedData::ArmourValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 48 && u <= 87)
        return uint8_t(u - 48);
    if (u >= 96 && u <= 119)
        return uint8_t(u - 56);
    return 63;
}

TED_Encoded TEncapsulatedData::Encode(const QByteArray& LData, uint16_t LLength)
{
    TED_Encoded result;
    result.Valid = true;
    // Asking for more bits than the data holds encodes only what is there. 170 bits give fill bits
    // (6 - 2) % 6 = 4 and 29 characters, the last padded with four zeros.
    const int length = std::min<int>(LLength, int(LData.size()) * 8);
    result.FillBits = uint8_t((kBitsPerChar - length % kBitsPerChar) % kBitsPerChar);
    const QList<uint8_t> values = unpackSixBit(LData, 0, length);
    result.Data.reserve(values.size());
    for (const uint8_t v : values)
        result.Data.append(ArmourChar(v));
    return result;
}

TED_Encoded TEncapsulatedData::Encode(const QByteArray& LData, uint16_t LLength, uint16_t LDAC, uint8_t LFI)
{
    // Capping the payload at 0xFFFF minus 16 bits keeps identifier plus payload within the 16-bit
    // length.
    const int length = std::min({int(LLength), int(LData.size()) * 8, kMaxBits - kIdentifierBits});
    return Encode(identifierBytes(LDAC, LFI) + LData, uint16_t(length + kIdentifierBits));
}

TED_Encoded TEncapsulatedData::Encode(const QString& LData)
{
    TED_Encoded result;
    QList<uint8_t> values;
    if (!textToSixBit(LData, values))
        return result;
    result.Valid = true;
    result.Data.reserve(values.size());
    for (const uint8_t v : values)
        result.Data.append(ArmourChar(v));
    return result;
}

TED_Encoded TEncapsulatedData::Encode(const QString& LData, uint16_t LDAC, uint8_t LFI)
{
    QList<uint8_t> values;
    textToSixBit(LData, values); // an invalid text contributes nothing but the identifier
    // (0xFFFF - 16) / 6 rounds down to 10919 characters; longer text is cut to that.
    const int maxValues = (kMaxBits - kIdentifierBits) / kBitsPerChar;
    if (values.size() > maxValues)
        values.resize(maxValues);
    return Encode(packSixBit(values), uint16_t(values.size() * kBitsPerChar), LDAC, LFI);
}

TED_Decoded TEncapsulatedData::Decode(const QString& LData, bool LBinaryDataFlag, uint8_t LFillBits)
{
    TED_Decoded result;
    result.Valid = true;

    QList<uint8_t> values;
    // Characters beyond kMaxDecodedChars are dropped and the result is marked invalid, but the
    // rest is still decoded.
    const qsizetype count = std::min<qsizetype>(LData.size(), kMaxDecodedChars);
    if (count < LData.size())
        result.Valid = false;
    values.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        values.append(ArmourValue(LData[i]));

    if (LFillBits > kMaxFillBits) {
        result.Valid = false;
        LFillBits = kMaxFillBits;
    }

    int length = 0;
    if (!values.isEmpty()) {
        // Four characters with 2 fill bits give 22 bits in 3 bytes, and the mask keeps the top 6
        // bits of the last byte; with no characters the length stays 0 whatever the fill bits.
        length = int(values.size()) * kBitsPerChar - LFillBits;
        const QByteArray all = packSixBit(values);
        result.Binary = all.left((length + 7) / 8);
        // Bits dropped as fill bits must not survive in the last byte.
        if (length % 8 != 0)
            result.Binary[result.Binary.size() - 1] = char(uint8_t(result.Binary.back()) & uint8_t(0xFF << (8 - length % 8)));
    }

    if (LBinaryDataFlag) {
        // Fewer than 16 bits cannot hold the identifier, so the result is invalid and Binary and
        // Length keep the whole payload.
        if (length < kIdentifierBits) {
            result.Valid = false;
        } else {
            const uint8_t b0 = uint8_t(result.Binary[0]);
            const uint8_t b1 = uint8_t(result.Binary[1]);
            result.DAC = uint16_t(b0 * 4 + (b1 >> 6));
            result.FI = b1 & 63;
            result.Binary.remove(0, 2);
            length -= kIdentifierBits;
        }
    }
    result.Length = uint16_t(length);

    // The text view reads the same payload bits as 6-bit values and adds 64 to 0..31, so 1 shows
    // as 'A'; 32..63 stay as they are.
    const QList<uint8_t> textValues = unpackSixBit(result.Binary, 0, length);
    result.Text.reserve(textValues.size());
    for (const uint8_t v : textValues)
        result.Text.append(sixBitToText(v));
    return result;
}
