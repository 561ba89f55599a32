/*
 * Checks the six-bit armouring of encapsulated data. Text or binary payloads, optionally preceded
 * by a 10-bit DAC and a 6-bit FI identifier, are cut into six-bit groups, and each group is
 * written as one character of a 64-character alphabet. The padding added to the last group is
 * reported as FillBits. Decode reverses this from the armoured string, a flag saying whether an
 * identifier is present, and the fill-bit count. The tests go from the alphabet to encode cases,
 * identifier handling, decode cases, round trips and size limits.
 */
#include "core/EncapsulatedData.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Builds a QByteArray from small integers so expected byte tables can be written as hex; each
// value is narrowed to char.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

TEST(EncapsulatedData, AlphabetMapsEveryValueAndBack)
{
    QString alphabet;
    for (int v = 0; v < 64; ++v)
        alphabet.append(TEncapsulatedData::ArmourChar(uint8_t(v)));
    // The alphabet is two runs: values 0 to 39 map to '0' through 'W' and values 40 to 63 map to
    // '`' through 'w', so for example 48 gives 'h'.
    EXPECT_EQ(alphabet, QString("0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVW`abcdefghijklmnopqrstuvw"));
    for (int v = 0; v < 64; ++v)
        EXPECT_EQ(TEncapsulatedData::ArmourValue(alphabet[v]), v);
    // Every character between the two runs, outside them or beyond ASCII reads back as 63, the
    // same value as 'w'; the streamed code point shows which one failed.
    for (QChar c : QString("XYZ[\\]^_ x!~\x7F") + QChar(0x00E9))
        EXPECT_EQ(TEncapsulatedData::ArmourValue(c), 63) << int(c.unicode());
}

// One text encode case: the input, the expected Valid flag and the expected armoured string.
struct TextCase {
    const char* text;
    bool valid;
    const char* data;
};

TEST(EncapsulatedData, EncodeText)
{
    // Text characters take the low six bits of their code. So 'A' (65) becomes 1, 'I' (73) becomes
    // 9 and 'S' (83) becomes 19, armoured as '1', '9' and 'C'. '?' (63) gives 'w' and a space (32)
    // gives 'P'.
    const TextCase cases[] = {
        {"AIS", true, "19C"},
        {"ais", true, "19C"}, // lower case reads as upper case
        {"", true, ""},
        {"HELLO WORLD?", true, "85<<?PG?B<4w"},
        {"@[\\]^_ !", true, "0KLMNOPQ"},
        {"A\tB", false, ""}, // a control character makes the whole text invalid
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TED_Encoded enc = TEncapsulatedData::Encode(QString(c.text));
        EXPECT_EQ(enc.Valid, c.valid);
        EXPECT_EQ(enc.Data, QString(c.data));
        // Text always fills whole six-bit groups, so no case expects fill bits.
        EXPECT_EQ(enc.FillBits, 0);
    }
}

// One binary encode case: the bytes, the number of bits to encode, and the expected armoured
// string and fill-bit count.
struct BinaryCase {
    QByteArray data;
    uint16_t bits;
    const char* armoured;
    uint8_t fill;
};

TEST(EncapsulatedData, EncodeBinaryWithFillBits)
{
    // Bits are read most significant first and the last group is padded with zeros. 0xFF at 8 bits
    // gives 111111 and then 11 plus four zeros, that is 63 and 48, armoured "wh" with 4 fill bits.
    // 0x80 at 1 bit gives 100000, value 32, "P", with 5 fill bits.
    const BinaryCase cases[] = {
        {bytes({0xFF}), 8, "wh", 4},
        {bytes({0xFF, 0xF0}), 12, "ww", 0},
        {bytes({0x04, 0x10, 0x41}), 24, "1111", 0},
        {bytes({0x80}), 1, "P", 5},
        {bytes({0xAB, 0xCD}), 0, "", 0},
        {bytes({0xFF, 0xFF}), 10, "wt", 2}, // bits past LLength are not encoded
        {bytes({0xFF}), 40, "wh", 4},       // a length beyond the data is cut to the data
        {QByteArray(), 16, "", 0},
    };
    for (const BinaryCase& c : cases) {
        SCOPED_TRACE(c.armoured);
        const TED_Encoded enc = TEncapsulatedData::Encode(c.data, c.bits);
        // Binary input is valid in every case, even with zero bits or no data.
        EXPECT_TRUE(enc.Valid);
        EXPECT_EQ(enc.Data, QString(c.armoured));
        EXPECT_EQ(enc.FillBits, c.fill);
    }
}

TEST(EncapsulatedData, IdentifierPrefix)
{
    // The identifier alone is 10 + 6 = 16 bits, which takes three characters with 18 - 16 = 2 fill
    // bits.
    const TED_Encoded empty = TEncapsulatedData::Encode(QByteArray(), 0, 235, 10);
    EXPECT_TRUE(empty.Valid);
    EXPECT_EQ(empty.Data.size(), 3);
    EXPECT_EQ(empty.FillBits, 2);
    // Decode needs the encoder's fill-bit count to know where the payload ends; here nothing is
    // left after the identifier, so the length is 0.
    const TED_Decoded dec = TEncapsulatedData::Decode(empty.Data, true, 2);
    EXPECT_TRUE(dec.Valid);
    EXPECT_EQ(dec.DAC, 235);
    EXPECT_EQ(dec.FI, 10);
    EXPECT_EQ(dec.Length, 0);
    EXPECT_TRUE(dec.Binary.isEmpty());

    // Values beyond 10 and 6 bits are masked, never spill into each other.
    const TED_Encoded masked = TEncapsulatedData::Encode(QByteArray(), 0, 0xFFFF, 0xFF);
    const TED_Decoded maskedDec = TEncapsulatedData::Decode(masked.Data, true, masked.FillBits);
    EXPECT_EQ(maskedDec.DAC, 1023);
    EXPECT_EQ(maskedDec.FI, 63);

    const TED_Encoded withData = TEncapsulatedData::Encode(bytes({0xDE, 0xAD, 0xBE}), 20, 1, 31);
    // 16 identifier bits plus 20 data bits make 36, a multiple of six, so the expected fill count
    // is 0.
    EXPECT_EQ(withData.FillBits, (6 - 36 % 6) % 6);
    const TED_Decoded back = TEncapsulatedData::Decode(withData.Data, true, withData.FillBits);
    EXPECT_TRUE(back.Valid);
    EXPECT_EQ(back.DAC, 1);
    EXPECT_EQ(back.FI, 31);
    EXPECT_EQ(back.Length, 20);
    // Only 20 of the 24 input bits are kept, so the low nibble of 0xBE comes back as zero, giving
    // 0xB0.
    EXPECT_EQ(back.Binary, bytes({0xDE, 0xAD, 0xB0}));
}

TEST(EncapsulatedData, TextWithIdentifier)
{
    const TED_Encoded enc = TEncapsulatedData::Encode(QString("AIS"), 235, 10);
    EXPECT_TRUE(enc.Valid);
    // 16 identifier bits plus three six-bit characters make 34 bits, so 2 fill bits are expected.
    EXPECT_EQ(enc.FillBits, (6 - 34 % 6) % 6);
    const TED_Decoded dec = TEncapsulatedData::Decode(enc.Data, true, enc.FillBits);
    EXPECT_EQ(dec.DAC, 235);
    EXPECT_EQ(dec.FI, 10);
    EXPECT_EQ(dec.Length, 18);
    EXPECT_EQ(dec.Text, QString("AIS"));

    // An invalid text leaves only the identifier.
    const TED_Encoded tab = TEncapsulatedData::Encode(QString("A\tB"), 235, 10);
    EXPECT_TRUE(tab.Valid);
    // The invalid text is dropped whole, so the result equals the identifier-only encoding.
    EXPECT_EQ(tab.Data, TEncapsulatedData::Encode(QByteArray(), 0, 235, 10).Data);
}

// One decode case: the armoured input, whether an identifier is expected, the fill count, and the
// expected Valid flag, payload bit length and text.
struct DecodeCase {
    const char* armoured;
    bool binary;
    uint8_t fill;
    bool valid;
    uint16_t length;
    const char* text;
};

TEST(EncapsulatedData, Decode)
{
    // Decoded text maps values 0 to 31 back to '@' through '_' and leaves 32 to 63 as they are, so
    // 48 reads as '0' and 63 as '?'. In the last case the length 13 is 18 - 5: a count of 9 still
    // removes at most five bits, while the result is flagged invalid.
    const DecodeCase cases[] = {
        {"19C", false, 0, true, 18, "AIS"},
        {"", false, 0, true, 0, ""},
        {"", true, 0, false, 0, ""},
        {"ww", true, 0, false, 12, "??"},   // two characters are too short for an identifier
        {"wh", false, 4, true, 8, "?0"},    // a short last group is completed with zero bits
        {"1X", false, 0, true, 12, "A?"},   // a character outside the alphabet counts as 63
        {"19C", false, 9, false, 13, "AI@"}, // fill bits beyond 5 are no valid count
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.armoured);
        const TED_Decoded dec = TEncapsulatedData::Decode(QString(c.armoured), c.binary, c.fill);
        EXPECT_EQ(dec.Valid, c.valid);
        EXPECT_EQ(dec.Length, c.length);
        EXPECT_EQ(dec.Text, QString(c.text));
    }
}

TEST(EncapsulatedData, DecodeDropsFillBitsFromBinary)
{
    const TED_Decoded dec = TEncapsulatedData::Decode(QString("wh"), false, 4);
    EXPECT_EQ(dec.Binary, bytes({0xFF}));
    // One character with 5 fill bits leaves a single payload bit; the rest of the byte is zero, so
    // 'w' yields 0x80.
    const TED_Decoded one = TEncapsulatedData::Decode(QString("w"), false, 5);
    EXPECT_EQ(one.Length, 1);
    EXPECT_EQ(one.Binary, bytes({0x80}));
}

TEST(EncapsulatedData, BinaryRoundTripsOverLengths)
{
    QByteArray data;
    for (int i = 0; i < 40; ++i)
        data.append(char(i * 37 + 11));
    // Every bit length from 0 to 320 must give exactly that many payload bits (characters times
    // six minus fill bits) and decode back to the input cut to that length.
    for (int bits = 0; bits <= 8 * int(data.size()); ++bits) {
        const TED_Encoded enc = TEncapsulatedData::Encode(data, uint16_t(bits));
        ASSERT_EQ(enc.Data.size() * 6 - enc.FillBits, bits);
        const TED_Decoded dec = TEncapsulatedData::Decode(enc.Data, false, enc.FillBits);
        ASSERT_EQ(dec.Length, bits);
        QByteArray expected = data.left((bits + 7) / 8);
        // Keeps only the top bits % 8 bits of the last byte; for 12 bits the mask is 0xFF << 4,
        // which keeps the high nibble.
        if (bits % 8)
            expected.back() = char(uint8_t(expected.back()) & uint8_t(0xFF << (8 - bits % 8)));
        ASSERT_EQ(dec.Binary, expected) << bits;
    }
}

TEST(EncapsulatedData, OverlongInputStaysInBounds)
{
    // A 20000-character text still encodes as valid, and whatever part of it decodes must agree
    // with the reported bit length at six bits per character.
    const TED_Encoded big = TEncapsulatedData::Encode(QString(20000, QChar('A')), 1, 1);
    EXPECT_TRUE(big.Valid);
    const TED_Decoded dec = TEncapsulatedData::Decode(big.Data, true, big.FillBits);
    EXPECT_EQ(dec.DAC, 1);
    EXPECT_EQ(dec.Text.size() * 6, dec.Length);

    // Decoding stops at kMaxDecodedChars characters: a longer input is flagged invalid and its
    // length stops at that cap times six.
    const TED_Decoded longText = TEncapsulatedData::Decode(QString(20000, QChar('1')), false, 0);
    EXPECT_FALSE(longText.Valid);
    EXPECT_EQ(longText.Length, TEncapsulatedData::kMaxDecodedChars * 6);
}

} // namespace
