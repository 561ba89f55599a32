#include "core/DeviceHandler.h"

#include "core/FrameErrorList.h"
#include "core/MainThread.h"

#include <QStringList>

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
}

TDeviceHandler::~TDeviceHandler()
{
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
    if (LIdx >= 0 && LIdx < DeviceCount())
        FDevices.erase(FDevices.begin() + LIdx);
}

void TDeviceHandler::UpdateDevice(std::unique_ptr<TDeviceData> LDev)
{
    if (!LDev)
        return;
    for (auto it = FDevices.rbegin(); it != FDevices.rend(); ++it) {
        if ((*it)->MMSI == LDev->MMSI) {
            *it = std::move(LDev); // frees the old device
            return;
        }
    }
    FDevices.push_back(std::move(LDev));
}

void TDeviceHandler::ClearDevices()
{
    FDevices.clear();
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
