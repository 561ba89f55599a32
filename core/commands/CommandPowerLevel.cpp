/*
 * Reads or writes the station's transmit power level with the PKXR PWRCONF sentence. A read stores
 * the number from the status reply and marks the level available. A write sends the device
 * handler's stored level and waits for an acknowledgement.
 */
#include "core/commands/CommandPowerLevel.h"

#include "core/DeviceHandler.h"

namespace {
constexpr int kPowerFields = 4;
}

TCommandPowerLevel::TCommandPowerLevel(E_CmdType LCmdType) : TCommandBase(LCmdType) {}

QString TCommandPowerLevel::GetTitle() const
{
    return FCmdType == CT_KXGet || FCmdType == CT_AIGet ? QStringLiteral("Read Power Level")
                                                        : QStringLiteral("Write Power Level");
}

void TCommandPowerLevel::CreateCommand()
{
    if (FCmdType == CT_KXGet) {
        FCmdParameter = {QStringLiteral("PWRCONF")};
        FExpectedReplys = {QStringLiteral("$PKXR,RES,PWRCONF"), kNAK};
        return;
    }
    // The level is taken from the device handler when the sentence is built, not when the command
    // is constructed.
    FCmdParameter = {QStringLiteral("PWRCONF"), QString::number(FDeviceHandler->PowerLevel)};
    FExpectedReplys = {kACK};
}

void TCommandPowerLevel::EvaluateReply(const QStringList& LParts)
{
    if (FCmdType != CT_KXGet) {
        AcceptReply();
        return;
    }
    // Replies with fewer than four fields, or for another key, are skipped and do not end the
    // read.
    if (LParts.size() < kPowerFields || LParts[1] != QLatin1String("RES") || LParts[2] != QLatin1String("PWRCONF"))
        return;
    int32_t level = 0;
    if (!ReadInt(LParts[3], level)) {
        // A level that is not a number ends the read without success; the stored level stays.
        FTimeout->SetEnabled(false);
        FCmdError = CE_None;
        Finish();
        return;
    }
    FDeviceHandler->PowerLevel = level;
    FDeviceHandler->PowerLevelAvailable = true;
    AcceptReply();
}
