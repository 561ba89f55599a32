#include "core/commands/CommandClear.h"

namespace {
constexpr int kAIDFields = 6;
}

TCommandClear::TCommandClear() : TCommandBase(CT_AIGet) {}

QString TCommandClear::GetTitle() const
{
    return QStringLiteral("Clear Config");
}

void TCommandClear::CreateCommand()
{
    FTimeout->SetInterval(ReplyTimeoutMs());
    if (FCmdType == CT_AIGet) {
        FCmdParameter = {QStringLiteral("AID")};
        FExpectedReplys = {QStringLiteral("$AIAID")};
        return;
    }
    const QString station = MMSIToField(FMMSI);
    FCmdParameter = {QStringLiteral("AIAID"), station, QStringLiteral("0"), station, QStringLiteral("R"),
                     QStringLiteral("C")};
    if (!FExpectedReplys.contains(kACK))
        FExpectedReplys.append(kACK);
}

void TCommandClear::EvaluateReply(const QStringList& LParts)
{
    if (FCmdType == CT_AISet) {
        // The clearing sentence is answered like any write; AID replies no longer concern it.
        if (LParts.size() >= 3 && LParts[1] == QLatin1String("RES") && LParts[2] == QLatin1String("ACK"))
            AcceptReply();
        return;
    }
    FTimeout->SetInterval(kCollectIntervalMs);
    ReArm();
    if (LParts.size() == kAIDFields && !ReadUnsigned(LParts[1], FMMSI))
        FStopQueue = true;
}

void TCommandClear::HandleTimeout()
{
    if (FCmdType == CT_AIGet && FAnswerReceived)
        FCmdError = CE_Ok;
    Finish();
}

void TCommandClear::Finish()
{
    if (FCmdType == CT_AIGet && FCmdError == CE_Ok && FMMSI != 0) {
        // Second phase: the clearing AID. The command ends with its acknowledgement (or refusal, or
        // time-out), so the queue goes on only once the station has answered it.
        FCmdType = CT_AISet;
        CreateCommand();
        SendSentence();
        return;
    }
    TCommandBase::Finish();
}
