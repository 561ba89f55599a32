#include "core/commands/CommandAID.h"

#include "core/DeviceHandler.h"

namespace {
constexpr int kAIDFields = 6;
}

TCommandAID::TCommandAID(E_CmdType LCmdType, TDeviceData* LDev) : TCommandBase(LCmdType), FDev(LDev) {}

QString TCommandAID::GetTitle() const
{
    return FCmdType == CT_AIGet || FCmdType == CT_KXGet ? QStringLiteral("Read AID") : QStringLiteral("Write AID");
}

TDeviceType TCommandAID::StrToDeviceType(const QString& LType)
{
    if (LType == QLatin1String("R"))
        return RealAtoN;
    if (LType == QLatin1String("P"))
        return ParentAtoN;
    if (LType == QLatin1String("C"))
        return ChildAtoN;
    if (LType == QLatin1String("M"))
        return Maintance;
    return VirtualSynAtoN;
}

void TCommandAID::CreateCommand()
{
    FTimeout->SetInterval(ReplyTimeoutMs());
    if (FCmdType == CT_AIGet) {
        FCmdParameter = {QStringLiteral("AID")};
        FExpectedReplys = {QStringLiteral("$AIAID")};
        return;
    }
    FCmdParameter = {QStringLiteral("AIAID"), MMSIToField(FDeviceHandler->AtoNStation()), QStringLiteral("1"),
                     MMSIToField(FDev ? FDev->MMSI : 0),
                     FDev && FDev->RealAtoN() ? QStringLiteral("R") : QStringLiteral("V"), QStringLiteral("C")};
    FExpectedReplys = {kACK};
}

void TCommandAID::EvaluateReply(const QStringList& LParts)
{
    if (FCmdType != CT_AIGet) {
        AcceptReply();
        return;
    }
    if (LParts.size() != kAIDFields)
        return;
    // Once its queue has ended the device list belongs to the user again: a late identification
    // would replace every device, with the edits made since and the objects the window shows.
    if (QueueEnded())
        return;
    FTimeout->SetInterval(kCollectIntervalMs);
    ReArm();
    uint64_t station = 0;
    if (!ReadUnsigned(LParts[1], station))
        return;
    FDeviceHandler->SetAtoNStation(station);
    uint64_t mmsi = 0;
    if (!ReadUnsigned(LParts[3], mmsi))
        return;
    auto dev = std::make_unique<TDeviceData>();
    dev->MMSI = mmsi;
    dev->DeviceType = StrToDeviceType(LParts[4]);
    dev->SetRealAtoN(FDevList.empty());
    FDevList.push_back(std::move(dev));
}

void TCommandAID::HandleTimeout()
{
    if (FCmdType != CT_AIGet) {
        TCommandBase::HandleTimeout();
        return;
    }
    // Only a usable reply counts: replies the read could not take must not empty the device list.
    if (!FDevList.empty())
        FCmdError = CE_Ok;
    Finish();
}

void TCommandAID::Finish()
{
    if (FCmdType == CT_AIGet && FCmdError == CE_Ok) {
        FDeviceHandler->ClearDevices();
        bool unconfigured = false;
        for (auto& dev : FDevList) {
            if (dev->MMSI == 0) {
                dev->SetRealAtoN(true);
                unconfigured = true;
            }
            FDeviceHandler->UpdateDevice(std::move(dev));
        }
        // Handed over: a later reply starts a new list and can never hand these again.
        FDevList.clear();
        if (unconfigured)
            FCmdError = CE_Other;
    }
    TCommandBase::Finish();
}
