/*
 * Switches one debug function of the station. CreateCommand builds "PKXR,DEBUG,<key>,<1|0>" and
 * leaves no expected reply, so SendSentence ends the command with CE_Ok as it sends, and no timer
 * runs. DebugKey gives the key used on the wire, and DebugName the text used in the title.
 */
#include "core/commands/CommandDebugOutput.h"

TCommandDebugOutput::TCommandDebugOutput(EDebugFkt LDebugFkt, bool LOnOff)
    : TCommandBase(CT_KXDebug), FDebugFkt(LDebugFkt), FOnOff(LOnOff)
{
}

QString TCommandDebugOutput::DebugKey(EDebugFkt LDebugFkt)
{
    switch (LDebugFkt) {
    case DF_Freq:
        return QStringLiteral("FREQ");
    case DF_Chan:
        return QStringLiteral("CHAN");
    case DF_Rx2Mode:
        return QStringLiteral("RX2-MODE");
    case DF_ADC:
        return QStringLiteral("ADC");
    case DF_LED:
        return QStringLiteral("LED");
    case DF_SD:
        return QStringLiteral("SD");
    case DF_Tag:
        return QStringLiteral("TAG");
    case DF_RxTab:
        return QStringLiteral("RXTAB");
    }
    // An enum value outside the listed cases gives an empty key.
    return {};
}

QString TCommandDebugOutput::DebugName(EDebugFkt LDebugFkt)
{
    switch (LDebugFkt) {
    case DF_Freq:
        return QStringLiteral("Frequency Change");
    case DF_Chan:
        return QStringLiteral("Channel Change");
    case DF_Rx2Mode:
        return QStringLiteral("Rx2 Mode Change");
    case DF_ADC:
        return QStringLiteral("ADC Change");
    case DF_LED:
        return QStringLiteral("LED Change");
    case DF_SD:
        return QStringLiteral("SD Change");
    case DF_Tag:
        return QStringLiteral("Tag Blocks");
    case DF_RxTab:
        return QStringLiteral("Rx Slot-Table");
    }
    return {};
}

QString TCommandDebugOutput::GetTitle() const
{
    // Example: DF_SD switched on gives the title "Set Debug Function : SD Change: On".
    return QStringLiteral("Set Debug Function : ") + DebugName(FDebugFkt)
           + (FOnOff ? QStringLiteral(": On") : QStringLiteral(": Off"));
}

void TCommandDebugOutput::CreateCommand()
{
    FCmdParameter = {DebugKey(FDebugFkt), BoolToNum(FOnOff)};
    // With an empty list the command never waits, and NMEATelReceived ignores every sentence
    // except a NAK.
    FExpectedReplys.clear();
}
