/*
 * Reads or writes the repeater configuration with the PKXR REPEAT_CTRL sentence. A write sends the
 * repeat indicators and guard times of messages 6, 8 and 21, then the range in tenths. A read
 * converts a ten-field reply into a copy of the stored configuration and replaces the stored one
 * only if every field converts; otherwise Refuse ends the command without success.
 */
#include "core/commands/CommandRepeater.h"

#include "core/DeviceHandler.h"
#include "core/HelperFunctions.h"

namespace {
constexpr int kRepeaterFields = 10;
constexpr double kRangeTenths = 10.0;
} // namespace

TCommandRepeater::TCommandRepeater(E_CmdType LCmdType) : TCommandBase(LCmdType) {}

QString TCommandRepeater::GetTitle() const
{
    return FCmdType == CT_KXGet || FCmdType == CT_AIGet ? QStringLiteral("Read Repeater Config")
                                                        : QStringLiteral("Write Repeater Config");
}

QString TCommandRepeater::RepeatIndicatorToField(uint8_t LValue)
{
    // For example, a stored 0 gives OFF and a stored 3 gives "2".
    return LValue == 0 ? QStringLiteral("OFF") : QString::number(LValue - 1);
}

bool TCommandRepeater::FieldToRepeatIndicator(const QString& LField, uint8_t& LValue)
{
    if (LField == QLatin1String("OFF")) {
        LValue = 0;
        return true;
    }
    uint8_t n = 0;
    // For example, "2" is stored as 3 and "OFF" as 0.
    if (!ReadUnsigned(LField, n) || n == 255)
        return false; // n + 1 must fit
    LValue = uint8_t(n + 1);
    return true;
}

void TCommandRepeater::Refuse()
{
    // The timeout is switched off first so that it cannot also end the command after Finish.
    FTimeout->SetEnabled(false);
    FCmdError = CE_None;
    Finish();
}

void TCommandRepeater::CreateCommand()
{
    if (FCmdType == CT_KXGet) {
        FCmdParameter = {QStringLiteral("REPEAT_CTRL")};
        FExpectedReplys = {QStringLiteral("$PKXR,RES,REPEAT_CTRL"), kNAK};
        return;
    }
    const TRepeater& r = FDeviceHandler->Repeater;
    // The fields follow the pairs of messages 6, 8 and 21, then the range in tenths: a range of
    // 2.5 goes out as 25.
    FCmdParameter = {QStringLiteral("REPEAT_CTRL"),
                     RepeatIndicatorToField(r.Message6.RepeatIndicator),
                     QString::number(r.Message6.GuardTime),
                     RepeatIndicatorToField(r.Message8.RepeatIndicator),
                     QString::number(r.Message8.GuardTime),
                     RepeatIndicatorToField(r.Message21.RepeatIndicator),
                     QString::number(r.Message21.GuardTime),
                     QString::number(THelperFunctions::RoundHalfEven(r.Message21.Range * kRangeTenths))};
    FExpectedReplys = {kACK};
}

void TCommandRepeater::EvaluateReply(const QStringList& LParts)
{
    if (FCmdType != CT_KXGet) {
        AcceptReply();
        return;
    }
    // A reply of any other size or key is skipped, and the read goes on waiting.
    if (LParts.size() != kRepeaterFields || LParts[1] != QLatin1String("RES")
        || LParts[2] != QLatin1String("REPEAT_CTRL"))
        return;
    // All or nothing: a reply with a number that does not convert changes no value.
    TRepeater r = FDeviceHandler->Repeater;
    int32_t tenths = 0;
    if (!FieldToRepeatIndicator(LParts[3], r.Message6.RepeatIndicator) || !ReadUnsigned(LParts[4], r.Message6.GuardTime)
        || !FieldToRepeatIndicator(LParts[5], r.Message8.RepeatIndicator)
        || !ReadUnsigned(LParts[6], r.Message8.GuardTime)
        || !FieldToRepeatIndicator(LParts[7], r.Message21.RepeatIndicator)
        || !ReadUnsigned(LParts[8], r.Message21.GuardTime) || !ReadInt(LParts[9], tenths)) {
        Refuse();
        return;
    }
    // This reverses the write: 25 tenths read back as a range of 2.5.
    r.Message21.Range = tenths / kRangeTenths;
    r.FunctionAvailable = true;
    FDeviceHandler->Repeater = r;
    AcceptReply();
}
