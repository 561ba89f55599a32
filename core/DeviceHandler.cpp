#include "core/DeviceHandler.h"

#include "core/FrameErrorList.h"
#include "core/HelperFunctions.h"
#include "core/Language.h"
#include "core/MainThread.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace {

constexpr int kVersionParts = 3;

// "a.b.c" as (a << 16) + (b << 8) + c; false unless the text has three numeric parts.
bool versionValue(const QString& text, uint32_t& value)
{
    const QStringList parts = text.split(QChar('.'));
    if (parts.size() != kVersionParts)
        return false;
    uint32_t v = 0;
    for (int i = 0; i < kVersionParts; ++i) {
        bool ok = false;
        const int32_t part = parts[i].toInt(&ok);
        if (!ok)
            return false;
        v += uint32_t(part) << (8 * (kVersionParts - 1 - i));
    }
    value = v;
    return true;
}

} // namespace

TDeviceHandler::TDeviceHandler()
{
    FErrList = TErrorList::GetInstance();
    FLanguage = TLanguage::GetInstance();
}

TDeviceHandler::~TDeviceHandler()
{
    TLanguage::ReleaseInstance();
    TErrorList::ReleaseInstance();
    FDevices.clear();
}

void TDeviceHandler::Attach(IDeviceHandler* LObs)
{
    FObservers.Attach(LObs);
}

void TDeviceHandler::Detach(IDeviceHandler* LObs)
{
    FObservers.Detach(LObs);
}

void TDeviceHandler::AddDevice(std::unique_ptr<TDeviceData> LDev)
{
    if (LDev)
        FDevices.push_back(std::move(LDev));
}

void TDeviceHandler::RemoveDevice(const TDeviceData* LDev)
{
    const int32_t idx = IndexOf(LDev);
    if (idx >= 0)
        RemoveDevice(idx);
}

void TDeviceHandler::RemoveDevice(int32_t LIdx)
{
    if (LIdx >= 0 && LIdx < DeviceCount()) {
        NotifyReleasing(FDevices[size_t(LIdx)].get());
        FDevices.erase(FDevices.begin() + LIdx);
    }
}

void TDeviceHandler::UpdateDevice(std::unique_ptr<TDeviceData> LDev)
{
    if (!LDev)
        return;
    for (auto it = FDevices.rbegin(); it != FDevices.rend(); ++it) {
        if ((*it)->MMSI == LDev->MMSI) {
            NotifyReleasing(it->get());
            *it = std::move(LDev); // frees the old device
            return;
        }
    }
    FDevices.push_back(std::move(LDev));
}

void TDeviceHandler::ClearDevices()
{
    for (const auto& device : FDevices)
        NotifyReleasing(device.get());
    FDevices.clear();
}

void TDeviceHandler::NotifyReleasing(const TDeviceData* LDev)
{
    // Pages that show the device let go of it before it is freed; what the user could not enter for
    // it goes too, as a later device may be given the same address.
    TMainThread::Synchronize([this, LDev] {
        FUnreadable.removeIf([LDev](const TUnreadablePosition& p) { return p.Device == LDev; });
        FObservers.Notify([LDev](IDeviceHandler* o) { o->DeviceReleasing(LDev); });
    });
}

TDeviceData* TDeviceHandler::GetDevice(uint64_t LMMSI) const
{
    for (auto it = FDevices.rbegin(); it != FDevices.rend(); ++it)
        if ((*it)->MMSI == LMMSI)
            return it->get();
    return nullptr;
}

TDeviceData* TDeviceHandler::Device(int32_t LIdx) const
{
    if (LIdx < 0 || LIdx >= DeviceCount())
        return nullptr;
    return FDevices[size_t(LIdx)].get();
}

int32_t TDeviceHandler::IndexOf(const TDeviceData* LDev) const
{
    for (size_t i = 0; i < FDevices.size(); ++i)
        if (FDevices[i].get() == LDev)
            return int32_t(i);
    return -1;
}

E_VersionCheck TDeviceHandler::CheckVersion(const QString& LVersion) const
{
    uint32_t minimum = 0;
    uint32_t station = 0;
    if (!versionValue(LVersion, minimum) || !versionValue(Version.SoftwareRevision, station))
        return VC_Invalid;
    if (minimum == 0)
        return VC_Bigger;
    if (minimum > station)
        return VC_Smaller;
    if (minimum == station)
        return VC_Equal;
    return VC_Bigger;
}

void TDeviceHandler::FireDataChangedNotification()
{
    // The observer list belongs to the main thread: walk it there.
    TMainThread::Synchronize([this] { FObservers.Notify([](IDeviceHandler* o) { o->DeviceDataChanged(); }); });
}

namespace {
std::unique_ptr<TDeviceData> copyOf(const TDeviceData& LDev)
{
    auto copy = std::make_unique<TDeviceData>();
    copy->Assign(LDev);
    // Assign makes a copy to be edited into a new device: it leaves these two to the target, and
    // its real-AtoN flag resets the kind (with the message 21 entries that go with it).
    copy->DirectionOfImpact = LDev.DirectionOfImpact;
    copy->FunctionType = LDev.FunctionType;
    copy->SetVirtualFlag(LDev.VirtualFlag());
    copy->Message21 = LDev.Message21;
    return copy;
}
} // namespace

TConfiguration TDeviceHandler::Configuration() const
{
    TConfiguration config;
    for (const auto& device : FDevices)
        config.Devices.push_back(copyOf(*device));
    config.AtoNStation = FAtoNStation;
    config.Functions = static_cast<const TStationFunctions&>(*this);
    return config;
}

void TDeviceHandler::SetConfiguration(const TConfiguration& LConfig)
{
    ClearDevices();
    for (const auto& device : LConfig.Devices)
        FDevices.push_back(copyOf(*device));
    FAtoNStation = LConfig.AtoNStation;
    static_cast<TStationFunctions&>(*this) = LConfig.Functions;
}

void TDeviceHandler::ClearFunctionAvailability()
{
    Light.FunctionAvailable = false;
    Racon.FunctionAvailable = false;
    Repeater.FunctionAvailable = false;
    FunctionTypeAvailable = false;
    PowerLevelAvailable = false;
}

TRepeaterMessage TDeviceHandler::RepeaterDefaultMsg()
{
    TRepeaterMessage msg;
    msg.RepeatIndicator = 0;
    msg.GuardTime = 30;
    msg.Range = 0;
    return msg;
}

void TDeviceHandler::SetAtoNStation(uint64_t value)
{
    FAtoNStation = value;
    if (!FDevices.empty())
        FDevices.front()->MMSI = value;
}

// ---------------------------------------------------------------------------------------------
// Validation

namespace {

const QString kErrors = QStringLiteral("Errors");

// Built by concatenation: validation runs after every edit and may word thousands of findings.
// The errors of one field of a device (the MMSI, a position).
QString fieldTitle(int32_t device, const QString& field)
{
    return QStringLiteral("Aton ") + QString::number(device) + QStringLiteral(" --> ") + field;
}

QString fieldMetaData(int32_t device, const QString& field)
{
    return QStringLiteral("DeviceData;") + QString::number(device) + QLatin1Char(',') + field;
}

const QString kMMSIField = QStringLiteral("MMSI");

QString positionField(E_CoordType type)
{
    return type == CT_Latitude ? QStringLiteral("Latitude") : QStringLiteral("Longitude");
}

QString scheduleTitle(const TScheduleErrList& e)
{
    return QStringLiteral("AtoN ") + QString::number(e.Device) + QStringLiteral(" --> Msg ID: ") + QString::number(e.MsgID)
        + QStringLiteral(" Msg Idx: ") + QString::number(e.MsgIdx);
}

QString scheduleMetaData(const TScheduleErrList& e, const QString& field)
{
    const QChar comma(',');
    return QStringLiteral("DeviceData;") + QString::number(e.Device) + field + comma + QString::number(e.Row) + comma
        + QString::number(e.MsgID) + comma + QString::number(e.MsgIdx) + comma + QString::number(e.Channel);
}

// Two slot sequences s1 + k * I1 and s2 + m * I2 (running forever both ways, as schedules repeat
// daily) differ by every value congruent to s1 - s2 modulo g = gcd(I1, I2); they come within
// tolerance of each other exactly when such a value lies within the tolerance of 0.
// Int is int32_t where phases and intervals lie within a day's slots (the faster division), else int64_t.
template <class Int>
bool phasesCollide(Int s1, Int s2, Int g, Int tolerance)
{
    Int r = (s1 - s2) % g;
    if (r < 0)
        r += g;
    return r <= tolerance || g - r <= tolerance;
}

bool takesPartInOverlap(const TScheduleErrList& e)
{
    // Unset (-1) and zero intervals have no repetition to compare.
    return e.ScheduleMode == SM_FATDMA && e.Interval > 0 && TDeviceHandler::kSlotsPerDay % e.Interval == 0;
}

} // namespace

struct TDeviceHandler::TErrorTexts {
    explicit TErrorTexts(const TLanguage& lang)
        : InvalidMMSI(lang.GetValue(kErrors, QStringLiteral("InvalidMMSI")))
        , DuplicateMMSI(lang.GetValue(kErrors, QStringLiteral("DuplicateMMSI")))
        , Devices(lang.GetValue(kErrors, QStringLiteral("Devices")))
        , InvalidInterval(lang.GetValue(kErrors, QStringLiteral("InvalidInterval")))
        , InvalidTooShort(lang.GetValue(kErrors, QStringLiteral("InvalidTooShort")))
        , NoNegativeValues(lang.GetValue(kErrors, QStringLiteral("NoNegativeValues")))
        , InvalidDestinationMMSI(lang.GetValue(kErrors, QStringLiteral("InvalidDestinationMMSI")))
        , OverlappingStartSlot(lang.GetValue(kErrors, QStringLiteral("OverlappingStartSlot")))
        , Channel(lang.GetValue(QStringLiteral("General"), QStringLiteral("Channel")))
        , InvalidCoordinate(lang.GetValue(kErrors, QStringLiteral("InvalidCoordinate")))
    {
    }
    QString InvalidMMSI;
    QString DuplicateMMSI;
    QString Devices;
    QString InvalidInterval;
    QString InvalidTooShort;
    QString NoNegativeValues;
    QString InvalidDestinationMMSI;
    QString OverlappingStartSlot;
    QString Channel;
    QString InvalidCoordinate;
};

void TDeviceHandler::CheckErrors()
{
    QList<TScheduleErrList> schedules;
    for (int32_t dev = 0; dev < DeviceCount(); ++dev) {
        const TDeviceData& data = *FDevices[size_t(dev)];
        int32_t row = 0;
        for (const int32_t id : {21, 6, 8, 25}) {
            const QList<TMessage>& list = *data.MessageList(id);
            for (int32_t idx = 0; idx < list.size(); ++idx)
                AppendScheduleData(schedules, row, dev, id, idx, list[idx]);
        }
    }

    FErrList->BeginUpdate();
    for (const uint64_t id : std::as_const(FCurErrors))
        FErrList->RemoveError(id);
    FCurErrors.clear();

    const TErrorTexts texts(*FLanguage);
    CheckErrorMMSI(texts);
    CheckUnreadablePositions(texts);
    CheckErrorSchedulingMsg(schedules, texts);
    FErrList->EndUpdate();
}

void TDeviceHandler::AddError(const QString& LSourceTitle, const QString& LErrorMessage, const QString& LMetaData)
{
    FCurErrors.append(FErrList->AddError(LSourceTitle, LErrorMessage, LMetaData));
}

void TDeviceHandler::AppendScheduleData(QList<TScheduleErrList>& LLstSchedule, int32_t& LRow, int32_t LDev,
                                        int32_t LMsgID, int32_t LIdx, const TMessage& LMsg)
{
    const int32_t row = LRow++;
    const struct {
        int32_t hour, minute, slot, interval;
    } channels[2] = {
        {LMsg.StartUTCHourA, LMsg.StartUTCMinuteA, LMsg.StartSlotA, LMsg.SlotIntervalA},
        {LMsg.StartUTCHourB, LMsg.StartUTCMinuteB, LMsg.StartSlotB, LMsg.SlotIntervalB},
    };
    for (int32_t ch = 0; ch < 2; ++ch) {
        const auto& c = channels[ch];
        const int64_t hour = c.hour == -1 ? 24 : c.hour;
        const int64_t minute = c.minute == -1 ? 60 : c.minute;
        int32_t phase = -1;
        if (c.slot >= 0 && c.interval >= 0) {
            // 64 bits: hour, minute and slot come from files and the station unchecked.
            const int64_t daySlot = ((hour % 24) * kSlotsPerHour + (minute % 60) * kSlotsPerMinute + c.slot) % kSlotsPerDay;
            // An interval of 0 has no phase; the start itself is kept so that it is not taken for unset.
            phase = int32_t(c.interval > 0 ? daySlot % c.interval : daySlot);
        }
        TScheduleErrList e;
        e.Device = LDev;
        e.Row = row;
        e.MsgID = LMsgID;
        e.MsgIdx = LIdx;
        e.ScheduleMode = LMsg.ScheduleMode;
        e.Channel = ch;
        e.Slot = phase;
        e.Interval = c.interval;
        e.DestinationMMSI = LMsgID == 6 ? LMsg.DestinationMMSI : 0;
        LLstSchedule.append(e);
    }
}

void TDeviceHandler::CheckErrorMMSI(const TErrorTexts& texts)
{
    // Valid MMSI (it fits 32 bits) -> indices of the devices holding it, in device order.
    QHash<uint32_t, QList<int32_t>> holders;
    QList<uint32_t> order; // MMSIs in order of their first holder
    for (int32_t i = 0; i < DeviceCount(); ++i) {
        const uint64_t mmsi = FDevices[size_t(i)]->MMSI;
        // None, or more digits than an MMSI has: an error, and no part in the duplicate test.
        if (!ValidMMSI(mmsi)) {
            AddError(fieldTitle(i, kMMSIField), texts.InvalidMMSI + QStringLiteral(": ") + THelperFunctions::LedingZeroes(mmsi, 9),
                     fieldMetaData(i, kMMSIField));
            continue;
        }
        QList<int32_t>& list = holders[uint32_t(mmsi)];
        if (list.isEmpty())
            order.append(uint32_t(mmsi));
        list.append(i);
    }
    // One error per MMSI held twice or more, at its second holder, naming every holder.
    for (const uint32_t mmsi : std::as_const(order)) {
        const QList<int32_t>& list = holders[mmsi];
        if (list.size() < 2)
            continue;
        QStringList names;
        for (const int32_t i : list)
            names << QStringLiteral("AtoN ") + QString::number(i);
        const QString message = texts.DuplicateMMSI + QStringLiteral(": ") + QString::number(mmsi).rightJustified(9, QChar('0'))
            + QStringLiteral(" ") + texts.Devices + QStringLiteral(": ") + names.join(QStringLiteral(", "));
        AddError(fieldTitle(list[1], kMMSIField), message, fieldMetaData(list[1], kMMSIField));
    }
}

bool TDeviceHandler::SetUnreadablePosition(const TDeviceData* LDev, E_CoordType LType, const QString& LText)
{
    for (TUnreadablePosition& p : FUnreadable)
        if (p.Device == LDev && p.Type == LType) {
            if (p.Text == LText)
                return false;
            p.Text = LText;
            return true;
        }
    FUnreadable.append({LDev, LType, LText});
    return true;
}

bool TDeviceHandler::ClearUnreadablePosition(const TDeviceData* LDev, E_CoordType LType)
{
    return FUnreadable.removeIf([=](const TUnreadablePosition& p) { return p.Device == LDev && p.Type == LType; }) > 0;
}

void TDeviceHandler::CheckUnreadablePositions(const TErrorTexts& texts)
{
    for (int32_t i = 0; i < DeviceCount(); ++i)
        for (const E_CoordType type : {CT_Latitude, CT_Longitude})
            for (const TUnreadablePosition& p : std::as_const(FUnreadable))
                if (p.Device == FDevices[size_t(i)].get() && p.Type == type)
                    AddError(fieldTitle(i, positionField(type)), texts.InvalidCoordinate + QStringLiteral(": ") + p.Text,
                             fieldMetaData(i, positionField(type)));
}

void TDeviceHandler::CheckErrorSchedulingMsg(const QList<TScheduleErrList>& LLstSchedule, const TErrorTexts& texts)
{
    for (const TScheduleErrList& e : LLstSchedule) {
        if (e.Interval == 0 || kSlotsPerDay % e.Interval > 0)
            AddError(scheduleTitle(e), texts.InvalidInterval, scheduleMetaData(e, QStringLiteral(",Interval")));
        if (e.MsgID == 6 && e.Channel == 0 && !ValidMMSI(e.DestinationMMSI))
            AddError(scheduleTitle(e), texts.InvalidDestinationMMSI + QStringLiteral(": ") + THelperFunctions::LedingZeroes(e.DestinationMMSI, 9),
                     scheduleMetaData(e, QStringLiteral(",DestinationMMSI")));
    }

    for (const TScheduleErrList& e : LLstSchedule) {
        if (e.MsgID == 21)
            continue;
        if (e.Slot < 0)
            AddError(scheduleTitle(e), texts.NoNegativeValues, scheduleMetaData(e, QStringLiteral(",StartSlot")));
        const int64_t intervalSlots = e.ScheduleMode == SM_FATDMA ? int64_t(e.Interval) : int64_t(e.Interval) * kSlotsPerMinute / 60;
        // A negative (unset) interval is never too short.
        if (intervalSlots >= 0 && intervalSlots < kMinIntervalSlots)
            AddError(scheduleTitle(e), texts.InvalidTooShort, scheduleMetaData(e, QStringLiteral(",Interval")));
    }

    // Overlaps: every pair of repeating FATDMA schedules, as all share the station's one transmitter.
    // The schedules use few distinct intervals, so their common divisors are worked out once.
    struct TCandidate {
        qsizetype entry;
        int32_t phase;
        qsizetype interval; // index into intervals
    };
    QList<TCandidate> candidates;
    QList<int32_t> intervals;
    for (qsizetype i = 0; i < LLstSchedule.size(); ++i) {
        const TScheduleErrList& e = LLstSchedule[i];
        if (!takesPartInOverlap(e))
            continue;
        qsizetype k = intervals.indexOf(e.Interval);
        if (k < 0) {
            k = intervals.size();
            intervals.append(e.Interval);
        }
        candidates.append(TCandidate{i, e.Slot % e.Interval, k});
    }
    const qsizetype n = intervals.size();
    std::vector<int32_t> gcd(size_t(n * n));
    for (qsizetype a = 0; a < n; ++a)
        for (qsizetype b = 0; b < n; ++b)
            gcd[size_t(a * n + b)] = int32_t(GCD(intervals[a], intervals[b]));
    QList<QString> titles(LLstSchedule.size()); // worded on first use
    const auto titleOf = [&](qsizetype entry) -> const QString& {
        if (titles[entry].isEmpty())
            titles[entry] = scheduleTitle(LLstSchedule[entry]);
        return titles[entry];
    };

    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const TCandidate& ci = candidates[i];
        const int32_t* gcdRow = &gcd[size_t(ci.interval * n)];
        for (qsizetype j = i + 1; j < candidates.size(); ++j) {
            const TCandidate& cj = candidates[j];
            if (!phasesCollide<int32_t>(ci.phase, cj.phase, gcdRow[cj.interval], kOverlapTolerance))
                continue;
            const TScheduleErrList& ei = LLstSchedule[ci.entry];
            const TScheduleErrList& ej = LLstSchedule[cj.entry];
            // Two message 21 entries of one device may share slots; the two channels of one may not.
            if (ei.MsgID == 21 && ej.MsgID == 21 && ei.Device == ej.Device && ei.MsgIdx != ej.MsgIdx)
                continue;
            const QString message = texts.OverlappingStartSlot + QChar(' ') + titleOf(ci.entry) + QChar(' ') + texts.Channel
                + (ei.Channel == 0 ? QStringLiteral(" A") : QStringLiteral(" B"));
            AddError(titleOf(cj.entry), message, scheduleMetaData(ej, QStringLiteral(",StartSlot")));
        }
    }
}

int64_t TDeviceHandler::GCD(int64_t a, int64_t b)
{
    while (b != 0) {
        const int64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

int64_t TDeviceHandler::LCM(int64_t a, int64_t b)
{
    if (a <= 0 && b <= 0)
        return 0;
    return a * b / GCD(a, b);
}

bool TDeviceHandler::SlotsCollide(const TScheduleErrList& e1, const TScheduleErrList& e2, int32_t LTolerance)
{
    if (e1.Interval <= 0 || e2.Interval <= 0)
        return false;
    return phasesCollide<int64_t>(e1.Slot % e1.Interval, e2.Slot % e2.Interval, GCD(e1.Interval, e2.Interval), LTolerance);
}
