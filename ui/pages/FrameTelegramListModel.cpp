// The rows of the telegram list: what a telegram shows, its distance and its colour.
#include "ui/pages/FrameTelegramList.h"

#include "ais/AISMessageBase.h"
#include "ais/AISMessageCreate.h"

#include <QLocale>

#include <cmath>

namespace {
constexpr long double kDegToRad = 0.017453292519943295L;
constexpr long double kEarthRadiusKm = 6371.0L;
constexpr double kKmPerNM = 1.852;
constexpr double kMPerKm = 1000.0;

// The locale's long time format less its time zone, which the time column does not show.
QString LongTimeFormat()
{
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            result += c;
    }
    return result.trimmed();
}
} // namespace

const QColor TTelegramListModel::kColorOut = QColor(0, 255, 255);
const QColor TTelegramListModel::kColorRepeat = QColor(255, 0, 255);

TTelegramListModel::TTelegramListModel(QObject* parent)
    : QAbstractTableModel(parent)
    , FCaptions{QStringLiteral("Time "),      QStringLiteral("Dir"), QStringLiteral("Channel"),
                QStringLiteral("Msg ID"),     QStringLiteral("Station ID"), QStringLiteral("RI"),
                QStringLiteral("Distance"),   QStringLiteral("NMEA")}
{
}

int TTelegramListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FData.size());
}

int TTelegramListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TTelegramListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= FData.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        QString text = Text(index.row(), index.column());
        // The sentences' own line ends would break the row; the view shows them side by side.
        if (index.column() == colNMEA && role == Qt::DisplayRole)
            text = text.simplified();
        return text;
    }
    if (role == Qt::BackgroundRole) {
        const QColor color = RowColor(FData[index.row()]);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    return {};
}

QVariant TTelegramListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return FCaptions[size_t(section)];
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString TTelegramListModel::Text(int LRow, int LColumn) const
{
    const TTelegramRow& row = FData[LRow];
    switch (LColumn) {
    case colTime:
        return TimeToStr(row.Time);
    case colDirection:
        return row.VDM ? QStringLiteral("IN") : QStringLiteral("OUT");
    case colChannel:
        return QString(row.Channel);
    case colMsgID:
        return QString::number(row.MsgID);
    case colStationID:
        return QString::number(row.StationID);
    case colRI:
        return QString::number(row.RepeatIndicator);
    case colDistance:
        return TFrameTelegramList::DistanceToStr(row.Data.Distance, FDistUnit);
    case colNMEA:
        return row.Raw;
    default:
        return {};
    }
}

void TTelegramListModel::AddRow(const TTelegramRow& LRow)
{
    const int row = int(FData.size());
    beginInsertRows(QModelIndex(), row, row);
    FData.append(LRow);
    endInsertRows();
    if (FData.size() > kMaxRows) {
        const int remove = int(FData.size()) - kKeepRows;
        beginRemoveRows(QModelIndex(), 0, remove - 1);
        FData.remove(0, remove);
        endRemoveRows();
    }
}

void TTelegramListModel::Clear()
{
    beginResetModel();
    FData.clear();
    endResetModel();
}

void TTelegramListModel::SetDistUnit(E_DistUnit LUnit)
{
    FDistUnit = LUnit;
    if (!FData.isEmpty())
        emit dataChanged(index(0, colDistance), index(int(FData.size()) - 1, colDistance), {Qt::DisplayRole});
}

void TTelegramListModel::SetCaption(int LColumn, const QString& LCaption)
{
    if (LColumn < 0 || LColumn >= kColumnCount || FCaptions[size_t(LColumn)] == LCaption)
        return;
    FCaptions[size_t(LColumn)] = LCaption;
    emit headerDataChanged(Qt::Horizontal, LColumn, LColumn);
}

QColor TTelegramListModel::RowColor(const TTelegramRow& LRow)
{
    if (LRow.RepeatIndicator > 0)
        return kColorRepeat;
    if (!LRow.VDM)
        return kColorOut;
    return {};
}

QString TTelegramListModel::TimeToStr(const QDateTime& LTime)
{
    static const QString format = QLocale().dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + LongTimeFormat();
    return QLocale().toString(LTime, format);
}

// ---------------------------------------------------------------------------------------------
// Distances

double TFrameTelegramList::Haversine(double LLat1, double LLon1, double LLat2, double LLon2)
{
    const long double dPhi = ((long double)LLat1 - LLat2) * kDegToRad;
    const long double dLambda = ((long double)LLon1 - LLon2) * kDegToRad;
    const long double sinPhi = std::sin(dPhi / 2);
    const long double sinLambda = std::sin(dLambda / 2);
    const long double a = sinPhi * sinPhi + std::cos(LLat1 * kDegToRad) * std::cos(LLat2 * kDegToRad) * sinLambda *
                                                sinLambda;
    const long double c = 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
    return double(kEarthRadiusKm * c);
}

double TFrameTelegramList::CalcDistance(const TAISMessageBase& LMsg, bool LHasDevices,
                                        const std::optional<TOwnPosition>& LOwn)
{
    double lat = 0;
    double lon = 0;
    if (!LHasDevices || !LOwn || !LMsg.GetCoordinates(lat, lon))
        return -1;
    return Haversine(LOwn->Latitude, LOwn->Longitude, lat, lon);
}

QString TFrameTelegramList::DistanceToStr(double LDistance, E_DistUnit LUnit)
{
    if (LDistance < 0)
        return QStringLiteral("-");
    double value = LDistance;
    if (LUnit == DU_M)
        value = LDistance * kMPerKm;
    else if (LUnit == DU_NM)
        value = LDistance / kKmPerNM;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

QString TFrameTelegramList::DistUnitToStr(E_DistUnit LUnit)
{
    switch (LUnit) {
    case DU_M:
        return QStringLiteral("m");
    case DU_KM:
        return QStringLiteral("km");
    case DU_NM:
    default:
        return QStringLiteral("NM");
    }
}

E_DistUnit TFrameTelegramList::StrToDistUnit(const QString& LText)
{
    if (LText == QLatin1String("m"))
        return DU_M;
    if (LText == QLatin1String("km"))
        return DU_KM;
    return DU_NM;
}

std::optional<TTelegramRow> TFrameTelegramList::MakeRow(const TTelParts& LParts, bool LHasDevices,
                                                        const std::optional<TOwnPosition>& LOwn)
{
    if (LParts.Parts.isEmpty())
        return std::nullopt;
    QString payload;
    QString raw;
    for (const TVDMTel& part : LParts.Parts) {
        payload += part.NMEAStr;
        raw += part.Raw + QLatin1Char('\r');
    }
    // The factory's object has decoded the payload already.
    const std::unique_ptr<TAISMessageBase> message = TAISMessageCreate::FromNMEAString(payload);
    if (!message)
        return std::nullopt;
    TTelegramRow row;
    row.Time = QDateTime::currentDateTime();
    row.VDM = LParts.Parts.front().VDM;
    row.Channel = LParts.Parts.front().Channel;
    row.MsgID = message->MsgID();
    row.StationID = message->StationID();
    row.RepeatIndicator = message->RepeatIndicator();
    row.Data.Distance = CalcDistance(*message, LHasDevices, LOwn);
    row.Raw = raw;
    return row;
}
