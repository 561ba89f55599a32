/*
 * Tests the THelperFunctions utilities. They pack fields of given bit widths into bytes and read
 * them back, and convert bytes to and from text and hex. They also handle boolean text, zero
 * padding, half-even rounding and conversion between UTC and local TDateTime values. Table-driven
 * cases carry a name or input, so a failing row identifies itself.
 */
#include "core/HelperFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

struct JoinCase {
    const char* name;
    // Each TJoinBits is a value and a bit length, packed in list order.
    QList<TJoinBits> fields;
    QByteArray expected;
};

TEST(HelperFunctions, JoinBitsPacksMostSignificantBitFirst)
{
    // Fields are packed most significant bit first and the last byte is padded with zeros. 6 + 2 +
    // 30 = 38 bits need five bytes, and the last byte holds six ones and two zero bits, 0xFC. Only
    // the low Length bits of a value are kept, so 0xFF at 4 bits gives 0xF0.
    const JoinCase cases[] = {
        {"one bit", {{1, 1}}, bytes({0x80})},
        {"six and two fill a byte", {{0x3F, 6}, {0x3, 2}}, bytes({0xFF})},
        {"38 bits in five bytes, padded with zeros", {{0x3F, 6}, {0, 2}, {0x3FFFFFFF, 30}},
         bytes({0xFC, 0xFF, 0xFF, 0xFF, 0xFC})},
        {"only the low 32 bits of 64", {{0xFFFFFFFF00000001ULL, 32}}, bytes({0x00, 0x00, 0x00, 0x01})},
        {"value wider than its length is cut", {{0xFF, 4}}, bytes({0xF0})},
        {"zero and negative lengths pack nothing", {{1, 0}, {1, -3}, {1, 1}}, bytes({0x80})},
        {"empty list", {}, QByteArray()},
    };
    for (const JoinCase& c : cases)
        EXPECT_EQ(THelperFunctions::JoinBits(c.fields).toHex(), c.expected.toHex()) << c.name;
}

TEST(HelperFunctions, ExtractBitsReadsPastTheEndAsZero)
{
    // Reading 4, 8 and 8 bits from 16 bits runs four bits past the end. The third field takes four
    // real zero bits and four missing ones, which also read as zero.
    EXPECT_EQ(THelperFunctions::ExtractBits(bytes({0xFF, 0x00}), {4, 8, 8}), (QList<uint32_t>{0xF, 0xF0, 0x00}));
    // With no data nothing is returned at all, not a list of zeros.
    EXPECT_TRUE(THelperFunctions::ExtractBits(QByteArray(), {4, 8}).isEmpty());
    // Zero and negative counts yield 0 without using up bits, so the 4-bit field still reads the
    // top nibble 0xA.
    EXPECT_EQ(THelperFunctions::ExtractBits(bytes({0xAB}), {0, -1, 4}), (QList<uint32_t>{0, 0, 0xA}));
    EXPECT_EQ(THelperFunctions::ExtractBits(bytes({0x12, 0x34, 0x56, 0x78}), {32}), (QList<uint32_t>{0x12345678}));
}

TEST(HelperFunctions, ExtractBitsInvertsJoinBits)
{
    // The widths 6, 2, 30, 1, 32 and 7 cross byte boundaries at different offsets. Every value
    // fits its width, so reading with the same widths must return the same values.
    const QList<TJoinBits> fields = {{5, 6}, {1, 2}, {123456789, 30}, {0, 1}, {0xFFFFFFFF, 32}, {77, 7}};
    QList<int32_t> counts;
    QList<uint32_t> values;
    for (const TJoinBits& f : fields) {
        counts.append(f.Length);
        values.append(uint32_t(f.Value));
    }
    EXPECT_EQ(THelperFunctions::ExtractBits(THelperFunctions::JoinBits(fields), counts), values);
}

TEST(HelperFunctions, ByteAndTextConversions)
{
    // Bytes map one to one onto code points 0 to 255. In the other direction only the low byte of
    // each character is kept, so U+0141 becomes 0x41.
    EXPECT_EQ(THelperFunctions::ByteArrToStr(bytes({0x24, 0x41, 0xFF})), QString::fromUtf16(u"$A\u00FF"));
    EXPECT_EQ(THelperFunctions::StrToByteArr(QString::fromUtf16(u"$\u0141")), bytes({0x24, 0x41}));
    EXPECT_EQ(THelperFunctions::ByteArrToHex(bytes({0x0A, 0xFF}), QStringLiteral(" "), false), QStringLiteral("0a ff"));
    EXPECT_EQ(THelperFunctions::ByteArrToHex(bytes({0x0A, 0xFF}), QStringLiteral("-"), true), QStringLiteral("0A-FF"));
    EXPECT_EQ(THelperFunctions::ByteArrToHex(QByteArray(), QStringLiteral(" "), true), QString());
}

TEST(HelperFunctions, HexToByteArrSkipsNonDigitsAndCompletesOddCounts)
{
    // Only hexadecimal digits count, in either case. An odd number of digits gets a zero as the
    // last nibble, so "ab- c" gives 0xAB 0xC0, and text with no digits gives no bytes.
    const struct {
        const char* text;
        QByteArray expected;
    } cases[] = {
        {"ab- c", bytes({0xAB, 0xC0})},
        {"0x1F", bytes({0x01, 0xF0})}, // the x is skipped, leaving 0, 1, F
        {"DEADbeef", bytes({0xDE, 0xAD, 0xBE, 0xEF})},
        {"", QByteArray()},
        {"zz", QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(THelperFunctions::HexToByteArr(QString::fromLatin1(c.text)).toHex(), c.expected.toHex()) << c.text;
}

TEST(HelperFunctions, BooleanTextsAndLeadingZeroes)
{
    EXPECT_TRUE(THelperFunctions::StrToBool(QStringLiteral("tRuE")));
    // Only an exact "true", ignoring case, is true; surrounding spaces and "1" are false.
    EXPECT_FALSE(THelperFunctions::StrToBool(QStringLiteral(" true")));
    EXPECT_FALSE(THelperFunctions::StrToBool(QStringLiteral("1")));
    EXPECT_FALSE(THelperFunctions::StrToBool(QString()));
    EXPECT_EQ(THelperFunctions::BoolToStr(true), QStringLiteral("TRUE"));
    EXPECT_EQ(THelperFunctions::BoolToStr(false), QStringLiteral("FALSE"));

    // The number is padded with zeros to the given width and never cut, so ten digits at width 9
    // stay ten digits.
    EXPECT_EQ(THelperFunctions::LedingZeroes(2087, 4), QStringLiteral("2087"));
    EXPECT_EQ(THelperFunctions::LedingZeroes(5, 2), QStringLiteral("05"));
    EXPECT_EQ(THelperFunctions::LedingZeroes(1234567890, 9), QStringLiteral("1234567890"));
    EXPECT_EQ(THelperFunctions::LedingZeroes(2111111, 9), QStringLiteral("002111111"));
}

TEST(HelperFunctions, RoundingTakesHalvesToEven)
{
    // Halves go to the nearest even integer; values beyond the int64 range saturate and NaN gives
    // 0.
    EXPECT_EQ(THelperFunctions::RoundHalfEven(0.5), 0);
    EXPECT_EQ(THelperFunctions::RoundHalfEven(1.5), 2);
    EXPECT_EQ(THelperFunctions::RoundHalfEven(2.5), 2);
    EXPECT_EQ(THelperFunctions::RoundHalfEven(-2.5), -2);
    EXPECT_EQ(THelperFunctions::RoundHalfEven(2.6), 3);
    EXPECT_EQ(THelperFunctions::RoundHalfEven(1e300), INT64_MAX);
    EXPECT_EQ(THelperFunctions::RoundHalfEven(-1e300), INT64_MIN);
    EXPECT_EQ(THelperFunctions::RoundHalfEven(std::nan("")), 0);
}

TEST(HelperFunctions, LocalTimeFollowsTheTimeZoneRule)
{
    // Setting TZ and calling tzset makes the local-time functions follow this zone's rules for the
    // rest of the process.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const TDateTime winterNoon = 45306.5; // 15 January 2024 12:00
    const TDateTime summerNoon = 45488.5; // 15 July 2024 12:00
    // TDateTime counts days, so the expected offsets of one hour in winter and two hours in summer
    // are 1/24 and 2/24 of a day.
    EXPECT_NEAR(THelperFunctions::UTCToLocalTime(winterNoon) - winterNoon, 1.0 / 24, 1e-9);
    EXPECT_NEAR(THelperFunctions::UTCToLocalTime(summerNoon) - summerNoon, 2.0 / 24, 1e-9);
    // Converting back to UTC must undo the summer offset.
    EXPECT_NEAR(THelperFunctions::LocalTimeToUTC(THelperFunctions::UTCToLocalTime(summerNoon)), summerNoon, 1e-9);
}

} // namespace
