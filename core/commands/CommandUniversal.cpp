/*
 * Sends a sentence typed by the user and classifies its reply. Each acknowledgement or refusal
 * text that is added also joins the expected replies. EvaluateReply matches the rebuilt reply
 * against both lists, then stops the time-out and marks the command finished.
 */
#include "core/commands/CommandUniversal.h"

TCommandUniversal::TCommandUniversal(const QString& LTitle, const QString& LCmdStr, bool LStdReply)
    : TCommandBase(CT_KXSet), FTitle(LTitle)
{
    FUniversalCmd = LCmdStr;
    if (LStdReply) {
        AddACKReply(kACK);
        AddNAKReply(kNAK);
    }
}

void TCommandUniversal::AddACKReply(const QString& LAckStr)
{
    FReplyAck.append(LAckStr);
    FExpectedReplys.append(LAckStr);
}

void TCommandUniversal::AddNAKReply(const QString& LNakStr)
{
    FReplyNak.append(LNakStr);
    FExpectedReplys.append(LNakStr);
}

void TCommandUniversal::EvaluateReply(const QStringList& LParts)
{
    // The parts PKXR, RES and ACK rebuild to "$PKXR,RES,ACK". A reply that is in neither list ends
    // the command as CE_None.
    const QString rebuilt = QLatin1Char('$') + LParts.join(QLatin1Char(','));
    if (FReplyAck.contains(rebuilt))
        FCmdError = CE_Ok;
    else if (FReplyNak.contains(rebuilt))
        FCmdError = CE_NAK;
    else
        FCmdError = CE_None;
    FTimeout->SetEnabled(false);
    FFinished = true;
}
