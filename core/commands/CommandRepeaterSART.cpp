/*
 * Reads or writes only the SART repeat indicator, reusing the repeater command's indicator
 * conversion and its Refuse. A read takes the indicator from a four-field REPEAT_SART reply and
 * marks the repeater function available. A write sends the stored indicator shifted back for the
 * wire.
 */
#include "core/commands/CommandRepeaterSART.h"

#include "core/DeviceHandler.h"

namespace {
constexpr int kSARTFields = 4;
}

TCommandRepeaterSART::TCommandRepeaterSART(E_CmdType LCmdType) : TCommandRepeater(LCmdType) {}

QString TCommandRepeaterSART::GetTitle() const
{
    return FCmdType == CT_KXGet || FCmdType == CT_AIGet ? QStringLiteral("Read Repeater Config SART")
                                                        : QStringLiteral("Write Repeater Config SART");
}

void TCommandRepeaterSART::CreateCommand()
{
    if (FCmdType == CT_KXGet) {
        FCmdParameter = {QStringLiteral("REPEAT_SART")};
        FExpectedReplys = {QStringLiteral("$PKXR,RES,REPEAT_SART"), kNAK};
        return;
    }
    FCmdParameter = {QStringLiteral("REPEAT_SART"),
                     RepeatIndicatorToField(FDeviceHandler->Repeater.MessageSART.RepeatIndicator)};
    FExpectedReplys = {kACK};
}

void TCommandRepeaterSART::EvaluateReply(const QStringList& LParts)
{
    if (FCmdType != CT_KXGet) {
        AcceptReply();
        return;
    }
    if (LParts.size() != kSARTFields || LParts[1] != QLatin1String("RES") || LParts[2] != QLatin1String("REPEAT_SART"))
        return;
    uint8_t indicator = 0;
    // An indicator that does not convert ends the read and leaves the stored value unchanged.
    if (!FieldToRepeatIndicator(LParts[3], indicator)) {
        Refuse();
        return;
    }
    FDeviceHandler->Repeater.MessageSART.RepeatIndicator = indicator;
    FDeviceHandler->Repeater.FunctionAvailable = true;
    AcceptReply();
}
