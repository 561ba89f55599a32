/*
 * Small shared conversions: packing values of given bit widths into bytes and reading them back,
 * bytes to and from per-byte strings and hex text, and day-based date values between UTC and local
 * time. It also covers boolean text, zero-padded numbers and rounding halves to even.
 */
#include "core/HelperFunctions.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstdint>

namespace {
constexpr double kSecondsPerDay = 86400.0;
// 30 December 1899 00:00 UTC as seconds since the Unix epoch.
constexpr qint64 kDateTimeEpochSecs = -2209161600LL;

// Offset of local time from UTC, in seconds, at the UTC instant the value names.
int localOffsetAt(TDateTime value)
{
    // The value counts days from the epoch above, so 1.5 is 36 hours after it. Non-finite or huge
    // values give offset 0 instead of an overflowing conversion.
    const double secs = value * kSecondsPerDay + double(kDateTimeEpochSecs);
    if (!std::isfinite(secs) || std::fabs(secs) > 1e15)
        return 0;
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(qint64(std::floor(secs)), QTimeZone::utc());
    return utc.toLocalTime().offsetFromUtc();
}
} // namespace

QByteArray THelperFunctions::JoinBits(const QList<TJoinBits>& list)
{
    QByteArray result;
    // Bit 7 of acc is a marker: each data bit shifts it up one place. When it reaches bit 15, the
    // low byte holds eight data bits and is emitted.
    uint16_t acc = 0x0080;
    for (const TJoinBits& entry : list) {
        if (entry.Length <= 0)
            continue;
        // Only the low 32 bits of a value count and widths above 32 are cut to 32; the value is
        // left-aligned so its top bit goes first.
        const int len = entry.Length > 32 ? 32 : entry.Length;
        uint32_t word = uint32_t(entry.Value & 0xFFFFFFFFu);
        word = len == 32 ? word : uint32_t(word << (32 - len));
        for (int i = 0; i < len; ++i) {
            acc = uint16_t((acc << 1) | (word >> 31));
            word <<= 1;
            if (acc & 0x8000) {
                result.append(char(acc & 0xFF));
                acc = 0x0080;
            }
        }
    }
    // Leftover bits are pushed up until the marker reaches bit 15, padding with zeros: the three
    // bits 101 leave acc at 0x0405, which becomes byte 0xA0.
    if (acc > 0x0080) {
        while (!(acc & 0x8000))
            acc = uint16_t(acc << 1);
        result.append(char(acc & 0xFF));
    }
    return result;
}

QByteArray THelperFunctions::JoinByteArrays(const QByteArray& LArr1, const QByteArray& LArr2)
{
    return LArr1 + LArr2;
}

QList<uint32_t> THelperFunctions::ExtractBits(const QByteArray& bitArray, const QList<int32_t>& bitCnt)
{
    QList<uint32_t> result;
    // An empty array gives an empty list, not one zero per count.
    if (bitArray.isEmpty())
        return result;
    const qint64 totalBits = qint64(bitArray.size()) * 8;
    qint64 pos = 0;
    result.reserve(bitCnt.size());
    for (int32_t count : bitCnt) {
        uint32_t value = 0;
        // Bits are read most significant first and positions past the end read as 0. A count above
        // 32 keeps only the last 32 bits read.
        for (int32_t i = 0; i < count; ++i, ++pos) {
            uint32_t bit = 0;
            if (pos < totalBits)
                bit = (uint8_t(bitArray[pos >> 3]) >> (7 - (pos & 7))) & 1u;
            value = (value << 1) | bit;
        }
        result.append(value);
    }
    return result;
}

QString THelperFunctions::ByteArrToStr(const QByteArray& arr)
{
    QString s(arr.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < arr.size(); ++i)
        out[i] = QChar(ushort(uint8_t(arr[i])));
    return s;
}

QByteArray THelperFunctions::StrToByteArr(const QString& str)
{
    QByteArray arr(str.size(), Qt::Uninitialized);
    // Only the low byte of each UTF-16 unit is kept.
    for (qsizetype i = 0; i < str.size(); ++i)
        arr[i] = char(str[i].unicode() & 0xFF);
    return arr;
}

QString THelperFunctions::ByteArrToHex(const QByteArray& arr, const QString& sep, bool upcase)
{
    static const char kUpper[] = "0123456789ABCDEF";
    static const char kLower[] = "0123456789abcdef";
    const char* digits = upcase ? kUpper : kLower;
    QString s;
    s.reserve(arr.size() * (2 + sep.size()));
    for (qsizetype i = 0; i < arr.size(); ++i) {
        if (i > 0)
            s += sep;
        const uint8_t b = uint8_t(arr[i]);
        s += QChar(digits[b >> 4]);
        s += QChar(digits[b & 0xF]);
    }
    return s;
}

QByteArray THelperFunctions::HexToByteArr(const QString& str)
{
    QByteArray digits;
    // Characters other than hex digits are skipped and an odd count gets a trailing 0, so "AB C"
    // gives bytes 0xAB and 0xC0.
    for (QChar c : str.toUpper()) {
        const ushort u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F'))
            digits.append(char(u));
    }
    if (digits.size() % 2)
        digits.append('0');
    auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    QByteArray out(digits.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char((nibble(digits[2 * i]) << 4) | nibble(digits[2 * i + 1]));
    return out;
}

TDateTime THelperFunctions::UTCToLocalTime(TDateTime AValue)
{
    return AValue + localOffsetAt(AValue) / kSecondsPerDay;
}

TDateTime THelperFunctions::LocalTimeToUTC(TDateTime AValue)
{
    // The daylight-saving period is decided on the given value as if it were UTC.
    return AValue - localOffsetAt(AValue) / kSecondsPerDay;
}

bool THelperFunctions::StrToBool(const QString& LValue)
{
    // The comparison ignores case, and any text other than true gives false.
    return LValue.toUpper() == QLatin1String("TRUE");
}

bool THelperFunctions::IsBoolStr(const QString& LValue)
{
    const QString upper = LValue.toUpper();
    return upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE");
}

QString THelperFunctions::BoolToStr(bool LValue)
{
    return LValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString THelperFunctions::LedingZeroes(uint64_t LVal, int32_t LDigits)
{
    QString s = QString::number(qulonglong(LVal));
    // A number longer than LDigits is kept whole.
    if (s.size() < LDigits)
        s.prepend(QString(LDigits - s.size(), QLatin1Char('0')));
    return s;
}

int64_t THelperFunctions::RoundHalfEven(double value)
{
    // nearbyint follows the default rounding mode, which rounds halves to even.
    const double r = std::nearbyint(value);
    // So 2.5 gives 2 and 3.5 gives 4, while a NaN input gives 0.
    if (std::isnan(r))
        return 0;
    // Out-of-range values saturate instead of converting with undefined behaviour.
    if (r >= 9223372036854775807.0)
        return INT64_MAX;
    if (r <= -9223372036854775808.0)
        return INT64_MIN;
    return int64_t(r);
}
