/*
 * Reads the function type of every hosted AtoN, or writes one device's type. A read collects
 * "$PKXR,RES,FUNCTION_TYPE,<mmsi>,<type>" replies until its timer runs out, and writes each type
 * into the device with that MMSI. A write ends on its acknowledgement.
 */
#include "core/commands/CommandFunctionType.h"

#include "core/DeviceHandler.h"

namespace {
constexpr int kFunctionTypeFields = 5;
}

TCommandFunctionType::TCommandFunctionType(E_CmdType LCmdType, TDeviceData* LDev)
    : TCommandBase(LCmdType), FDev(LDev)
{
}

QString TCommandFunctionType::GetTitle() const
{
    return FCmdType == CT_KXGet ? QStringLiteral("Read Function Type") : QStringLiteral("Write Function Type");
}

void TCommandFunctionType::CreateCommand()
{
    if (FCmdType == CT_KXGet || !FDev) {
        FCmdParameter = {QStringLiteral("FUNCTION_TYPE")};
        FExpectedReplys = {QStringLiteral("$PKXR,RES,FUNCTION_TYPE"), kNAK};
        return;
    }
    FCmdParameter = {QStringLiteral("FUNCTION_TYPE"), MMSIToField(FDev->MMSI),
                     TDeviceData::FunctionTypeToStr(FDev->FunctionType)};
    FExpectedReplys = {kACK};
}

void TCommandFunctionType::EvaluateReply(const QStringList& LParts)
{
    if (FCmdType != CT_KXGet) {
        AcceptReply();
        return;
    }
    ReArm();
    // A NACK reply also has "RES" in field 1, but CheckNAK has already consumed it before
    // EvaluateReply runs.
    if (LParts.size() < 2 || LParts[1] != QLatin1String("RES"))
        return;
    // Any RES reply marks the feature as available, even one whose fields are malformed.
    FDeviceHandler->FunctionTypeAvailable = true;
    uint64_t mmsi = 0;
    if (LParts.size() != kFunctionTypeFields || !ReadUnsigned(LParts[3], mmsi))
        return;
    if (TDeviceData* dev = FDeviceHandler->GetDevice(mmsi)) {
        dev->FunctionType = TDeviceData::StrToFunctionType(LParts[4]);
        // FDev follows the last device a reply updated.
        FDev = dev;
    }
}

void TCommandFunctionType::HandleTimeout()
{
    if (FCmdType == CT_KXGet)
        FinishCollecting();
    else
        TCommandBase::HandleTimeout();
}
