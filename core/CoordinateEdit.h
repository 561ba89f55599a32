#pragma once

#include <QString>
#include <cstdint>

enum E_CoordType : uint8_t { CT_Latitude, CT_Longitude };
enum E_CoordFormat : uint8_t { CF_Degree, CF_DegMin, CF_NMEA, CF_Min600000 };

// The text forms of a latitude or longitude (Double degrees, north and east positive):
//   CF_Degree     53.5000000          signed degrees, 7 decimals, "." whatever the locale
//   CF_DegMin     53°30.0000N         degrees, minutes with four decimals, hemisphere letter
//   CF_NMEA       5330.0000,N         as the ACF sentence carries it (longitude: three degree digits)
//   CF_Min600000  32100000            signed ten-thousandths of a minute
// The minute forms are computed from one whole count of ten-thousandths of a minute (halves to even),
// so every text reads back to the position it was written from within the form's resolution.
class TCoordinateEdit {
public:
    TCoordinateEdit() = delete;

    // Value read from text that holds no coordinate.
    static constexpr double kInvalidCoord = 361.0;

    static QString CoordToStr(double LVal, E_CoordType LType, E_CoordFormat LFormat);

    // Recognises the form by itself; LFormat tells which one and stays unchanged when none fits,
    // in which case the result is kInvalidCoord.
    static double StrToCoord(const QString& LVal, E_CoordType LType, E_CoordFormat& LFormat);
    static double StrToCoord(const QString& LVal, E_CoordType LType);
};
