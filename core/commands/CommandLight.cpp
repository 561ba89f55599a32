/*
 * Reads or writes a light or racon function through the shared PKXR key sentence. A read parses
 * the status reply into the record that the subclass returns from Record(). A write sends that
 * record's configuration. Light and racon differ only in key, display name and the device-handler
 * record they use.
 */
#include "core/commands/CommandLight.h"

#include "core/DeviceHandler.h"

namespace {
constexpr int kStatusFields = 7;

QString configToStr(E_LRConfig config)
{
    switch (config) {
    case LRC_SEQ:
        return QStringLiteral("SEQ");
    case LRC_BUS:
        return QStringLiteral("BUS");
    case LRC_DIS:
        break;
    }
    return QStringLiteral("DIS");
}
} // namespace

TCommandLightRacon::TCommandLightRacon(E_CmdType LCmdType, const QString& LKey, const QString& LName)
    : TCommandBase(LCmdType), FKey(LKey), FName(LName)
{
}

QString TCommandLightRacon::GetTitle() const
{
    return (FCmdType == CT_KXGet || FCmdType == CT_AIGet ? QStringLiteral("Read ") : QStringLiteral("Write "))
           + FName;
}

void TCommandLightRacon::CreateCommand()
{
    if (FCmdType == CT_KXGet) {
        FCmdParameter = {FKey};
        FExpectedReplys = {QStringLiteral("$PKXR,RES,") + FKey, kNAK};
        return;
    }
    FCmdParameter = {FKey, configToStr(Record().Config)};
    FExpectedReplys = {kACK};
}

void TCommandLightRacon::EvaluateReply(const QStringList& LParts)
{
    if (FCmdType != CT_KXGet) {
        AcceptReply();
        return;
    }
    // A reply that is too short or names another key is skipped without AcceptReply, so a racon
    // status cannot complete a light read.
    if (LParts.size() < kStatusFields || LParts[1] != QLatin1String("RES") || LParts[2] != FKey)
        return;
    TLRRecord& r = Record();
    r.FunctionAvailable = true;
    // Unrecognised text falls back: a config other than SEQ or BUS reads as DIS, and a state other
    // than ON or ERR reads as off.
    r.Config = LParts[3] == QLatin1String("SEQ") ? LRC_SEQ : LParts[3] == QLatin1String("BUS") ? LRC_BUS : LRC_DIS;
    r.State = LParts[4] == QLatin1String("ON") ? LRS_On : LParts[4] == QLatin1String("ERR") ? LRS_Error : LRS_Off;
    r.Line0 = LParts[5] == QLatin1String("ON");
    r.Line1 = LParts[6] == QLatin1String("ON");
    FDeviceHandler->FireDataChangedNotification();
    AcceptReply();
}

TCommandLight::TCommandLight(E_CmdType LCmdType)
    : TCommandLightRacon(LCmdType, QStringLiteral("ATON-LIGHT"), QStringLiteral("Light/Lantern"))
{
}

TLRRecord& TCommandLight::Record() const
{
    return FDeviceHandler->Light;
}
