#include "core/CoordinateEdit.h"

#include <QList>
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kMinuteResolution = 1.0 / 600000.0;
const QString kDeg = QString(QChar(0x00B0));

QString degMin(const char* before, const char* after)
{
    return QString(before) + kDeg + QString(after);
}

struct WriteCase {
    double value;
    E_CoordType type;
    E_CoordFormat format;
    QString text;
};

TEST(CoordinateEdit, WritesEachForm)
{
    const WriteCase cases[] = {
        {53.5, CT_Latitude, CF_Degree, "53.5000000"},
        {53.5, CT_Latitude, CF_DegMin, degMin("53", "30.0000N")},
        {53.5, CT_Latitude, CF_NMEA, "5330.0000,N"},
        {53.5, CT_Latitude, CF_Min600000, "32100000"},
        {-8.25, CT_Longitude, CF_Degree, "-8.2500000"},
        {-8.25, CT_Longitude, CF_DegMin, degMin("8", "15.0000W")},
        {-8.25, CT_Longitude, CF_NMEA, "00815.0000,W"},
        {-8.25, CT_Longitude, CF_Min600000, "-4950000"},
        {-33.8568, CT_Latitude, CF_DegMin, degMin("33", "51.4080S")},
        {-33.8568, CT_Latitude, CF_NMEA, "3351.4080,S"},
        {151.2093, CT_Longitude, CF_NMEA, "15112.5580,E"},
        {0.0, CT_Longitude, CF_NMEA, "00000.0000,E"},
        {0.0, CT_Latitude, CF_DegMin, degMin("0", "00.0000N")},
        {5.0, CT_Latitude, CF_NMEA, "0500.0000,N"},
        {0.5, CT_Latitude, CF_Degree, "0.5000000"},
        {-4e-8, CT_Latitude, CF_Degree, "0.0000000"},
        {-6e-8, CT_Latitude, CF_Degree, "-0.0000001"},
        // Minute arithmetic in floating point made these come out a unit short (53.55 as 53°32.10000N).
        {53.55, CT_Latitude, CF_DegMin, degMin("53", "33.0000N")},
        {53.55, CT_Latitude, CF_NMEA, "5333.0000,N"},
        {53.535, CT_Latitude, CF_Min600000, "32121000"},
        {-0.1, CT_Longitude, CF_Min600000, "-60000"},
        // A fraction that rounds up to a whole minute carries into minutes and degrees.
        {0.99999999, CT_Latitude, CF_DegMin, degMin("1", "00.0000N")},
        {-179.9999999, CT_Longitude, CF_NMEA, "18000.0000,W"},
        {12.9999999, CT_Latitude, CF_Min600000, "7800000"},
        // Every value below zero is south or west, even where degrees and minutes round to zero.
        {-0.0000001, CT_Latitude, CF_DegMin, degMin("0", "00.0000S")},
        {-0.0000001, CT_Latitude, CF_NMEA, "0000.0000,S"},
        {-1e-9, CT_Longitude, CF_DegMin, degMin("0", "00.0000W")},
        {-1e-9, CT_Longitude, CF_NMEA, "00000.0000,W"},
        {-1e-9, CT_Longitude, CF_Min600000, "0"},
        {-0.0, CT_Latitude, CF_DegMin, degMin("0", "00.0000N")},
        {-0.0, CT_Longitude, CF_NMEA, "00000.0000,E"},
        {1e-9, CT_Latitude, CF_NMEA, "0000.0000,N"},
        // Values that are no position are written as the invalid value, never overflow.
        {std::numeric_limits<double>::quiet_NaN(), CT_Latitude, CF_DegMin, degMin("361", "00.0000N")},
        {std::numeric_limits<double>::infinity(), CT_Longitude, CF_Min600000, "216600000"},
        {-1e300, CT_Longitude, CF_NMEA, "36100.0000,E"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TCoordinateEdit::CoordToStr(c.value, c.type, c.format), c.text);
    }
}

struct ReadCase {
    QString text;
    E_CoordType type;
    double value; // 361: nothing recognised
    E_CoordFormat format;
};

TEST(CoordinateEdit, ReadsAndRecognisesEachForm)
{
    const ReadCase cases[] = {
        {degMin("33", "51.4080S"), CT_Latitude, -33.8568, CF_DegMin},
        {degMin("33", "51,4080S"), CT_Latitude, -33.8568, CF_DegMin},
        {"3351.4080,S", CT_Latitude, -33.8568, CF_NMEA},
        {"15112.5580,E", CT_Longitude, 151.2093, CF_NMEA},
        {"00815.0000,W", CT_Longitude, -8.25, CF_NMEA},
        {"53,5", CT_Latitude, 53.5, CF_Degree},
        {"-8.25", CT_Longitude, -8.25, CF_Degree},
        {"32100000", CT_Latitude, 53.5, CF_Min600000},
        {"-4950000", CT_Longitude, -8.25, CF_Min600000},
        {"0", CT_Longitude, 0.0, CF_Min600000},
        {degMin("0", "00.0000S"), CT_Latitude, 0.0, CF_DegMin},
        {"00000.0000,W", CT_Longitude, 0.0, CF_NMEA},
        // Unreadable texts give 361 and leave the format alone.
        {"", CT_Latitude, 361, CF_Degree},
        {degMin("53", "30.5N"), CT_Latitude, 361, CF_Degree},      // minutes need four decimals
        {degMin("53", "30.0000N"), CT_Longitude, 361, CF_Degree},  // letter of the other type
        {degMin("53", "30.0000n"), CT_Latitude, 361, CF_Degree},   // letters are upper case
        {degMin("-53", "30.0000N"), CT_Latitude, 361, CF_Degree},  // degrees are unsigned
        {degMin("", "30.0000N"), CT_Latitude, 361, CF_Degree},
        {degMin("53", "ab.cdefN"), CT_Latitude, 361, CF_Degree},
        {"5330.0000,E", CT_Latitude, 361, CF_Degree},
        {"1.5,", CT_Latitude, 361, CF_Degree},                     // too short for the NMEA form
        {",.", CT_Latitude, 361, CF_Degree},
        {"abc", CT_Latitude, 361, CF_Degree},
        {"N", CT_Latitude, 361, CF_Degree},
        {kDeg, CT_Latitude, 361, CF_Degree},
        {"nan.", CT_Latitude, 361, CF_Degree},
        {"1e999.", CT_Latitude, 361, CF_Degree},
        {"99999999999", CT_Latitude, 361, CF_Degree},              // beyond 32 bits
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        E_CoordFormat format = CF_Degree;
        const double value = TCoordinateEdit::StrToCoord(c.text, c.type, format);
        EXPECT_NEAR(value, c.value, kMinuteResolution);
        EXPECT_EQ(format, c.format);
        EXPECT_NEAR(TCoordinateEdit::StrToCoord(c.text, c.type), c.value, kMinuteResolution);
    }
}

TEST(CoordinateEdit, UnreadableTextKeepsTheCallersFormat)
{
    E_CoordFormat format = CF_NMEA;
    EXPECT_EQ(TCoordinateEdit::StrToCoord("garbage", CT_Longitude, format), TCoordinateEdit::kInvalidCoord);
    EXPECT_EQ(format, CF_NMEA);
}

// Every position reads back from each form to within the form's resolution, is recognised as the
// form it was written in, and writes the same text again; a small negative value written as zero
// south or west reads back as zero, which is written north or east.
TEST(CoordinateEdit, GridRoundTripsThroughEveryForm)
{
    struct Form {
        E_CoordFormat format;
        double tolerance;
    };
    const Form forms[] = {
        {CF_Degree, 0.5e-7 + 1e-12},
        {CF_DegMin, kMinuteResolution / 2 + 1e-12},
        {CF_NMEA, kMinuteResolution / 2 + 1e-12},
        {CF_Min600000, kMinuteResolution / 2 + 1e-12},
    };
    for (const E_CoordType type : {CT_Latitude, CT_Longitude}) {
        const double limit = type == CT_Latitude ? 90.0 : 180.0;
        // A step that is no multiple of the resolution, plus the ordinary values people type.
        QList<double> values;
        for (double v = -limit; v <= limit; v += 0.0173137)
            values.append(v);
        for (int centi = -int(limit) * 100; centi <= int(limit) * 100; centi += 7)
            values.append(centi / 100.0);
        values.append({0.0, -0.0, limit, -limit, 53.55, 53.535, 1e-9, -1e-9});
        for (const double v : values) {
            for (const Form& f : forms) {
                const QString text = TCoordinateEdit::CoordToStr(v, type, f.format);
                E_CoordFormat read = f.format == CF_Degree ? CF_DegMin : CF_Degree;
                const double back = TCoordinateEdit::StrToCoord(text, type, read);
                ASSERT_EQ(read, f.format) << text.toStdString();
                ASSERT_NEAR(back, v, f.tolerance) << text.toStdString();
                const QString again = back == 0.0 ? TCoordinateEdit::CoordToStr(0.0, type, f.format) : text;
                ASSERT_EQ(TCoordinateEdit::CoordToStr(back, type, f.format), again);
            }
        }
    }
}

} // namespace
