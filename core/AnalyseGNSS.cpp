/*
 * Turns NMEA GSA, GSV and RMC sentences into per-talker satellite lists, a merged satellite view,
 * dilution values, and a position with time. AnalyseNMEA cuts each sentence at '*', splits it on
 * commas and picks a handler by the address suffix. GSV sentences fill one TGNSSService per talker
 * and stop the single-shot merge timer. A GSA marks the used satellites and restarts that timer,
 * whose timeout runs Merge: it copies every service's satellites into one list and calls
 * OnSatellitesChanged. RMC updates the date-time and coordinates, then calls
 * OnPositionAndTimeChanged whenever it has enough fields.
 */
#include "core/AnalyseGNSS.h"

#include <QDate>
#include <QTime>

namespace {

constexpr int kGSAMinFields = 18;    // address, mode, fix, 12 satellites, PDOP, HDOP, VDOP
constexpr int kGSASystemField = 18;  // the system identifier of multi-system receivers
constexpr int kGSAFirstSatField = 3;
constexpr int kGSALastSatField = 14;
constexpr int kGSVMinFields = 6;
constexpr int kGSVFirstSatField = 4;
constexpr int kRMCMinFields = 12;
constexpr double kSecondsPerDay = 86400.0;

// A decimal number that fits 0..max.
bool ReadUnsigned(const QString& text, unsigned max, unsigned& value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // Negatives are rejected before the cast to unsigned, which would otherwise wrap -1 into a
    // huge value that passes the max test; an empty field fails toInt and is rejected too.
    if (!ok || v < 0 || unsigned(v) > max)
        return false;
    value = unsigned(v);
    return true;
}

bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Two decimal digits at pos.
bool TwoDigits(const QString& text, qsizetype pos, int& value)
{
    // The bounds check comes first so the indexing below stays inside the text: "12" gives 12 at
    // pos 0 but fails at pos 1.
    if (pos + 2 > text.size() || !IsAsciiDigit(text[pos]) || !IsAsciiDigit(text[pos + 1]))
        return false;
    value = text[pos].digitValue() * 10 + text[pos + 1].digitValue();
    return true;
}

// Degrees from "d..dmm.f...": degDigits of degrees, then the minutes as a decimal number with any
// count of decimals ("4916.45", "4739.71890", "4333.190206").
bool ReadCoordinate(const QString& text, int degDigits, double maxDegrees, double& value)
{
    if (text.size() < degDigits + 2)
        return false;
    int degrees = 0;
    for (int i = 0; i < degDigits; ++i) {
        if (!IsAsciiDigit(text[i]))
            return false;
        degrees = degrees * 10 + text[i].digitValue();
    }
    const QString minutesText = text.mid(degDigits);
    const qsizetype point = minutesText.indexOf(QLatin1Char('.'));
    // The point may only follow exactly two minute digits: "4916.45" with 2 degree digits leaves
    // "16.45", with the point at 2; "491.645" leaves "1.645", with the point at 1, and is
    // rejected.
    if (point != -1 && point != 2)
        return false;
    for (qsizetype i = 0; i < minutesText.size(); ++i)
        if (i != point && !IsAsciiDigit(minutesText[i]))
            return false;
    bool ok = false;
    const double minutes = minutesText.toDouble(&ok);
    if (!ok || minutes >= 60.0)
        return false;
    // "4916.45" gives 49 + 16.45 / 60 = 49.27417 degrees.
    const double degreesValue = degrees + minutes / 60.0;
    if (degreesValue > maxDegrees)
        return false;
    value = degreesValue;
    return true;
}

} // namespace

TGNSSSatellite* TGNSSService::Find(int id) const
{
    for (const auto& sat : FSatellites)
        if (sat->ID == id)
            return sat.get();
    return nullptr;
}

void TGNSSService::AnalyseGSV(const QStringList& AParam)
{
    // A trailing signal identifier (NMEA 4.10) is cut off with the incomplete group.
    const qsizetype count = AParam.size() - AParam.size() % 4;
    bool ok = false;
    const int msgNo = AParam.value(2).toInt(&ok);
    if (!ok)
        return;
    // The list is cleared before the count is checked, so a first sentence with a bad count still
    // leaves the talker empty.
    if (msgNo == 1)
        FSatellites.clear(); // a new cycle
    const int msgCnt = AParam.value(1).toInt(&ok);
    if (!ok)
        return;
    FMsgCnt = msgCnt;
    FMsgNo = msgNo;

    for (qsizetype i = kGSVFirstSatField; i + 3 < count; i += 4) {
        unsigned id = 0, elevation = 0, azimuth = 0, snr = 0;
        // A repeated ID keeps the first entry of the cycle.
        if (!ReadUnsigned(AParam[i], UINT8_MAX, id) || Find(int(id)))
            continue;
        // Not a number (an untracked satellite has no SNR) reads as 0.
        if (!ReadUnsigned(AParam[i + 1], UINT8_MAX, elevation))
            elevation = 0;
        if (!ReadUnsigned(AParam[i + 2], UINT16_MAX, azimuth))
            azimuth = 0;
        if (!ReadUnsigned(AParam[i + 3], UINT8_MAX, snr))
            snr = 0;
        auto sat = std::make_unique<TGNSSSatellite>();
        sat->ID = uint8_t(id);
        sat->Elevation = uint8_t(elevation);
        sat->Azimuth = uint16_t(azimuth);
        sat->SNR = uint8_t(snr);
        FSatellites.push_back(std::move(sat));
    }
}

void TGNSSService::AnalyseGSA(const QStringList& AParam)
{
    // Used is recomputed from scratch, and IDs that no GSV of this talker listed are skipped.
    for (const auto& sat : FSatellites)
        sat->Used = false;
    for (int i = kGSAFirstSatField; i <= kGSALastSatField && i < AParam.size(); ++i) {
        unsigned id = 0;
        if (!ReadUnsigned(AParam[i], UINT8_MAX, id))
            continue;
        if (TGNSSSatellite* sat = Find(int(id)))
            sat->Used = true;
    }
}

TAnalyseGNSS::TAnalyseGNSS()
{
    FUpdateTimer.setSingleShot(true);
    FUpdateTimer.setInterval(kMergeDelayMs);
    QObject::connect(&FUpdateTimer, &QTimer::timeout, &FUpdateTimer, [this] { Merge(); });
}

TAnalyseGNSS::~TAnalyseGNSS() = default;

bool TAnalyseGNSS::AnalyseNMEA(const QString& LNMEAMsg)
{
    const qsizetype star = LNMEAMsg.indexOf(QLatin1Char('*'));
    if (star < 0)
        return false;
    const QStringList fields = LNMEAMsg.left(star).split(QLatin1Char(','));
    // split always returns at least one element, so fields[0] exists even for "*".
    const QString& address = fields[0];
    if (address.endsWith(QLatin1String("GSA")))
        AnalyseGSA(fields);
    else if (address.endsWith(QLatin1String("GSV")))
        AnalyseGSV(fields);
    else if (address.endsWith(QLatin1String("RMC")))
        AnalyseRMC(fields);
    else
        return false;
    return true;
}

TGNSSService* TAnalyseGNSS::Service(const QString& talker)
{
    auto& service = FServices[talker];
    if (!service)
        service = std::make_unique<TGNSSService>(talker);
    return service.get();
}

void TAnalyseGNSS::AnalyseGSA(const QStringList& fields)
{
    if (fields.size() < kGSAMinFields)
        return;
    // "$GPGSA" gives "GP"; a system field of 4 then overrides it with "GL", while an unreadable or
    // out-of-range value keeps the address talker.
    QString talker = fields[0].mid(1, 2).toUpper();
    if (fields.size() > kGSASystemField) {
        // The stations' receivers number the systems this way, unlike NMEA 0183 4.10.
        static const char* const kSystems[] = {"GQ", "GP", "GA", "GB", "GL"};
        bool ok = false;
        const int system = fields[kGSASystemField].toInt(&ok);
        if (ok && system >= 0 && system < int(std::size(kSystems)))
            talker = QString::fromLatin1(kSystems[system]);
    }
    Service(talker)->AnalyseGSA(fields);

    bool ok = false;
    // Fields 15..17 exist because at least 18 fields were checked above; an empty DOP keeps the
    // previous value.
    if (const double v = fields[15].toDouble(&ok); ok)
        FGSAPDOP = v;
    if (const double v = fields[16].toDouble(&ok); ok)
        FGSAHDOP = v;
    if (const double v = fields[17].toDouble(&ok); ok)
        FGSAVDOP = v;

    // Merge runs kMergeDelayMs after the last GSA, unless a GSV of the next cycle stops the timer
    // first.
    FUpdateTimer.start();
}

void TAnalyseGNSS::AnalyseGSV(const QStringList& fields)
{
    if (fields.size() < kGSVMinFields)
        return;
    FUpdateTimer.stop();
    // The merged view is marked stale while a GSV cycle is being collected, and only Merge marks
    // it valid again.
    FSatellitesValid = false;
    Service(fields[0].mid(1, 2).toUpper())->AnalyseGSV(fields);
}

void TAnalyseGNSS::Merge()
{
    FUpdateTimer.stop();
    FSatellitesValid = true;
    FSatellites.clear();
    FSatsInUse = 0;
    for (const auto& [talker, service] : FServices) {
        for (const auto& sat : service->Satellites()) {
            FSatellites.append(*sat);
            FSatsInUse += sat->Used ? 1 : 0;
        }
    }
    FSatsInView = int32_t(FSatellites.size());
    if (OnSatellitesChanged)
        OnSatellitesChanged(this);
}

void TAnalyseGNSS::AnalyseRMC(const QStringList& fields)
{
    if (fields.size() < kRMCMinFields)
        return;

    // Fractions of seconds are ignored.
    const QString& time = fields[1];
    const QString& date = fields[9];
    int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
    if (TwoDigits(time, 0, hour) && TwoDigits(time, 2, minute) && TwoDigits(time, 4, second)
        && TwoDigits(date, 0, day) && TwoDigits(date, 2, month) && TwoDigits(date, 4, year)) {
        const QDate d(2000 + year, month, day);
        const QTime t(hour, minute, second);
        if (d.isValid() && t.isValid())
            FPosDateTime = double(QDate(1899, 12, 30).daysTo(d)) + t.msecsSinceStartOfDay() / 1000.0 / kSecondsPerDay;
    }

    double latitude = 0;
    const bool latitudeRead = ReadCoordinate(fields[3], 2, 90.0, latitude);
    if (latitudeRead)
        FLatitude = fields[4].toUpper() == QLatin1String("S") ? -latitude : latitude;
    double longitude = 0;
    const bool longitudeRead = ReadCoordinate(fields[5], 3, 180.0, longitude);
    if (longitudeRead)
        FLongitude = fields[6].toUpper() == QLatin1String("W") ? -longitude : longitude;
    // Once both coordinates have been read, FHasPosition stays true even if later sentences carry
    // none.
    FHasPosition = FHasPosition || (latitudeRead && longitudeRead);

    if (OnPositionAndTimeChanged)
        OnPositionAndTimeChanged(this);
}
