/*
 * Builds one second of simulated AIS sentences per call to Next, counting the seconds in FSecond.
 * The first AtoN's ACF position, read by AtoNPosition, is the centre of the circle a vessel
 * follows, and Next returns nothing while that position is unreadable. Each call gives a position
 * report; every sixth call adds the vessel's static data, and every third call adds one AtoN's
 * report, the AtoNs taken in turn.
 */
#include "tests/station/StationTraffic.h"

#include "ais/AISMessage1_2_3.h"
#include "ais/AISMessage21.h"
#include "ais/AISMessage5.h"
#include "core/CoordinateEdit.h"
#include "tests/station/SimStation.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kCircleRadius = 0.01;   // degrees of latitude, about 0.6 NM
constexpr double kDegreesPerSecond = 0.1; // once round in an hour, about 3.8 knots

uint32_t Dimension(int a, int b, int c, int d)
{
    // Packs four values into one word: a from bit 21, b from bit 12, c from bit 6 and d in bits 0
    // to 5; (60, 20, 6, 6) gives 60<<21 | 20<<12 | 6<<6 | 6.
    return uint32_t(a) << 21 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
}

} // namespace

bool TStationTraffic::AtoNPosition(const TStationConfig& config, int index, double& lat, double& lon)
{
    if (index < 0 || index >= config.AtoNs.size())
        return false;
    const QStringList& acf = config.AtoNs[index].ACF;
    // Fields 1 to 4 are read, so at least five entries are needed.
    if (acf.size() <= 4)
        return false;
    const QChar comma = QLatin1Char(',');
    lat = TCoordinateEdit::StrToCoord(acf[1] + comma + acf[2], CT_Latitude);
    lon = TCoordinateEdit::StrToCoord(acf[3] + comma + acf[4], CT_Longitude);
    // A coordinate outside ±90 or ±180 counts as unreadable.
    return std::abs(lat) <= 90 && std::abs(lon) <= 180;
}

QByteArray TStationTraffic::Next(const TStationConfig& config)
{
    // Post-increment, so the first call is second 0, which also sends message 5 and an AtoN
    // report.
    const int second = FSecond++;
    double centreLat = 0;
    double centreLon = 0;
    if (!AtoNPosition(config, 0, centreLat, centreLon))
        return {};
    QByteArray out;

    // 0.1 degrees a second in radians; second 900 gives a quarter turn.
    const double angle = second * kDegreesPerSecond * std::numbers::pi / 180;
    TAISMessage1_2_3 position(1);
    position.SetStationID(kVesselMMSI);
    position.SetAISChannel(second % 2 == 0 ? AISChannel_A : AISChannel_B);
    position.SetNavigationalStatus(NS_UnderwayUsingEngine);
    position.SetLatitude(centreLat + kCircleRadius * std::cos(angle));
    // Dividing the east offset by cos(latitude) keeps the path round on the ground; at 60° N the
    // longitude offset doubles.
    position.SetLongitude(centreLon + kCircleRadius * std::sin(angle) / std::cos(centreLat * std::numbers::pi / 180));
    // The course follows the tangent: at angle 0 the vessel is due north of the centre heading
    // east (90), and at second 900 it heads 180.
    const double course = std::fmod(90 + second * kDegreesPerSecond, 360);
    position.SetSOG(3.8);
    position.SetCOG(course);
    position.SetTrueHeading(uint16_t(std::lround(course)) % 360);
    position.SetTimeStamp(uint8_t(second % 60));
    position.Encode();
    out += position.DataVDM().toLatin1();

    if (second % 6 == 0) {
        TAISMessage5 voyage;
        voyage.SetStationID(kVesselMMSI);
        voyage.SetAISChannel(AISChannel_B);
        voyage.SetIMONumber(9123456);
        voyage.SetCallSign(QStringLiteral("DSIM1"));
        voyage.SetName(QStringLiteral("SIM TRADER"));
        voyage.SetTypeOfShip(70);
        voyage.SetDimension(Dimension(60, 20, 6, 6));
        voyage.SetMPSD(48);
        voyage.SetDestination(QStringLiteral("BREMERHAVEN"));
        voyage.Encode();
        out += voyage.DataVDM().toLatin1();
    }

    if (second % 3 == 0) {
        // The modulo is safe because the check of AtoN 0 above proved the list non-empty; second 3
        // takes AtoN 1, second 6 AtoN 2, wrapping at the count.
        const int index = (second / 3) % int(config.AtoNs.size());
        const TStationAtoN& aton = config.AtoNs[index];
        double lat = 0;
        double lon = 0;
        if (AtoNPosition(config, index, lat, lon)) {
            TAISMessage21 report;
            report.SetStationID(uint32_t(aton.MMSI));
            report.SetAISChannel(AISChannel_A);
            bool ok = false;
            const int type = aton.ACF.size() > 11 ? aton.ACF[11].toInt(&ok) : 0;
            // A type that is missing, not a number or outside 0 to 31 becomes 0.
            report.SetTypeOfAToN(TTypeOfAtoN(ok && type >= 0 && type < 32 ? type : 0));
            const QString name = aton.ACG.size() > 5 ? aton.ACG[5] : QString();
            // The first 20 characters go in the name field, the next 14 in its extension.
            report.SetNameOfAToN(name.left(20));
            report.SetNameOfAToNExt(name.mid(20, 14));
            report.SetLatitude(lat);
            report.SetLongitude(lon);
            // Only an AtoN of type "R" is reported as real.
            report.SetVirtualFlag(aton.Type != QLatin1String("R"));
            report.SetTimeStamp(uint8_t(second % 60));
            report.Encode();
            out += report.DataVDO().toLatin1();
        }
    }
    return out;
}
