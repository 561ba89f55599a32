/*
 * Converts coordinates between a double in degrees and four text forms. CoordToStr writes the
 * decimal form directly from the double and derives the three minute forms from one rounded count
 * of ten-thousandths of a minute. StrToCoord tries the forms in a fixed order: NMEA rebuilt into
 * degree-minute text, then degree-minute, decimal and whole count. It reports the first one that
 * reads, else 361.
 */
#include "core/CoordinateEdit.h"

#include "core/HelperFunctions.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr QChar kDegreeSign = QChar(0x00B0);
constexpr int64_t kTenThousandthsPerMinute = 10000;
constexpr int64_t kTenThousandthsPerDegree = 60 * kTenThousandthsPerMinute; // 600000
// Larger magnitudes are no position; they would overflow the whole count and are written as 361.
constexpr double kMaxFormattable = 1.0e9;
// The NMEA form after removing "," and ".": minutes (2), fraction (4) and hemisphere letter (1) at least.
constexpr int kNMEAMinimumDigits = 7;
constexpr int kMinuteFieldWidth = 7; // "mm.ffff"

// Every value below zero is south or west, even one whose degrees and minutes round to zero.
QChar hemisphere(bool negative, E_CoordType type)
{
    if (type == CT_Latitude)
        return negative ? QChar('S') : QChar('N');
    return negative ? QChar('W') : QChar('E');
}

// The whole count of ten-thousandths of a minute of |value|, halves to even.
int64_t tenThousandthsOfMinute(double value)
{
    // At 600000 per degree, 53.5 gives exactly 32100000.
    return THelperFunctions::RoundHalfEven(std::fabs(value) * double(kTenThousandthsPerDegree));
}

} // namespace

QString TCoordinateEdit::CoordToStr(double LVal, E_CoordType LType, E_CoordFormat LFormat)
{
    if (LFormat == CF_Degree) {
        // The replace keeps "." as the decimal separator even where the formatting yields a comma.
        QString text = QString::asprintf("%3.7f", LVal).replace(QChar(','), QChar('.'));
        if (text == QLatin1String("-0.0000000"))
            text.remove(0, 1); // what rounds to zero is written as zero
        return text;
    }

    // The magnitude cap applies only to the minute forms; CF_Degree above formats whatever value
    // it is given.
    if (!std::isfinite(LVal) || std::fabs(LVal) > kMaxFormattable)
        LVal = kInvalidCoord;

    const int64_t count = tenThousandthsOfMinute(LVal);
    if (LFormat == CF_Min600000)
        return QString::number(LVal < 0 ? -count : count);

    // Splitting 32100000: 53 degrees, and the remainder 300000 gives 30 minutes and fraction 0,
    // hence "30.0000".
    const int64_t degrees = count / kTenThousandthsPerDegree;
    const int64_t minutes = (count % kTenThousandthsPerDegree) / kTenThousandthsPerMinute;
    const int64_t fraction = count % kTenThousandthsPerMinute;
    const QString minuteText = QString("%1.%2").arg(minutes, 2, 10, QChar('0')).arg(fraction, 4, 10, QChar('0'));
    const QChar letter = hemisphere(LVal < 0, LType);

    if (LFormat == CF_NMEA) {
        // NMEA pads the degrees to two digits for a latitude or three for a longitude, and puts
        // the letter after a comma.
        const int degreeDigits = LType == CT_Latitude ? 2 : 3;
        return QString("%1%2,%3").arg(degrees, degreeDigits, 10, QChar('0')).arg(minuteText).arg(letter);
    }
    return QString("%1%2%3%4").arg(degrees).arg(kDegreeSign).arg(minuteText).arg(letter);
}

double TCoordinateEdit::StrToCoord(const QString& LVal, E_CoordType LType, E_CoordFormat& LFormat)
{
    if (LVal.isEmpty())
        return kInvalidCoord;

    QString text = LVal;
    bool fromNMEA = false;
    // Both separators together mark the NMEA form. For example, "5330.0000,N" loses them to become
    // "53300000N", whose last seven characters are minutes, fraction and letter. It is rebuilt as
    // "53°30.0000N" for the branch below.
    if (text.contains(QChar(',')) && text.contains(QChar('.'))) {
        QString rest = text;
        rest.remove(QChar(',')).remove(QChar('.'));
        if (rest.size() < kNMEAMinimumDigits)
            return kInvalidCoord; // too short to be rebuilt into degrees and minutes, and no other form either
        const qsizetype n = rest.size();
        text = rest.left(n - 7) + kDegreeSign + rest.mid(n - 7, 2) + QChar('.') + rest.right(5);
        fromNMEA = true;
    }

    const qsizetype degreeSign = text.indexOf(kDegreeSign);
    if (degreeSign >= 0) {
        bool degreesOk = false;
        bool minutesOk = false;
        // Anything before the sign that is not an unsigned whole number, such as a minus or
        // nothing at all, fails here and falls through to the later forms.
        const uint degrees = text.left(degreeSign).toUInt(&degreesOk);
        QString minuteText = text.mid(degreeSign + 1, kMinuteFieldWidth);
        minuteText.replace(QChar(','), QChar('.'));
        const double minutes = minuteText.toDouble(&minutesOk);
        if (degreesOk && minutesOk && std::isfinite(minutes)) {
            // The hemisphere letter is taken as the last character and must suit LType; a wrong
            // letter also drops to the decimal tries.
            const QChar letter = text.back();
            const bool fits = LType == CT_Longitude ? (letter == QChar('E') || letter == QChar('W'))
                                                    : (letter == QChar('N') || letter == QChar('S'));
            if (fits) {
                double value = double(degrees) + minutes / 60.0;
                if (letter == QChar('W') || letter == QChar('S'))
                    value = -value;
                LFormat = fromNMEA ? CF_NMEA : CF_DegMin;
                return value;
            }
        }
    }

    // Plain decimal degrees, with "," accepted for "."; here the sign alone gives the hemisphere.
    if (text.contains(QChar('.')) || text.contains(QChar(','))) {
        bool ok = false;
        const double value = QString(text).replace(QChar(','), QChar('.')).toDouble(&ok);
        if (ok && std::isfinite(value)) {
            LFormat = CF_Degree;
            return value;
        }
    }

    bool ok = false;
    // Only a whole signed 32-bit count reads as CF_Min600000: 32100000 / 600000 gives 53.5.
    const int32_t count = text.toInt(&ok);
    if (ok) {
        LFormat = CF_Min600000;
        return double(count) / double(kTenThousandthsPerDegree);
    }
    return kInvalidCoord;
}

double TCoordinateEdit::StrToCoord(const QString& LVal, E_CoordType LType)
{
    // The recognised form is discarded; the initial value only gives the reference something to
    // bind to.
    E_CoordFormat format = CF_Degree;
    return StrToCoord(LVal, LType, format);
}
