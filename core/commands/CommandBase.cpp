/*
 * Base of every device command. The constructor attaches the command to the hub and sets up its
 * reply timer. A subclass's CreateCommand fills FCmdParameter and FExpectedReplys, and Send has
 * SendSentence build, log and transmit the sentence on the main thread. The hub then hands each
 * received sentence to NMEATelReceived, which logs a matching reply and passes its fields to
 * EvaluateReply. A command ends through AcceptReply, or through a NAK, or it collects replies with
 * ReArm until its timer fires; every path reaches Finish, which sets FFinished and raises
 * OnCommandFinished, with FCmdError holding the result.
 */
#include "core/commands/CommandBase.h"

#include "core/DeviceHandler.h"
#include "core/HelperFunctions.h"
#include "core/MainThread.h"
#include "core/NMEA.h"
#include "core/SerialCom.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace {
// Atomic, so SetReplyTimeoutMs and a reader may run on different threads; a change reaches only
// timers that read it afterwards, in a constructor or a CreateCommand.
std::atomic<uint32_t> gReplyTimeoutMs = TCommandBase::kReplyTimeoutMs;
}

uint32_t TCommandBase::ReplyTimeoutMs()
{
    return gReplyTimeoutMs;
}

void TCommandBase::SetReplyTimeoutMs(uint32_t value)
{
    gReplyTimeoutMs = value;
}

TCommandBase::TCommandBase(E_CmdType LCmdType)
    : FCmdType(LCmdType), FDeviceHandler(TDeviceHandler::GetInstance()), FTimeout(std::make_unique<TKXTimer>()),
      FCom(TCommunication::GetInstance())
{
    FCom->Attach(this);
    FTimeout->SetInterval(ReplyTimeoutMs());
    FTimeout->SetOnTimer([this](TKXTimer* sender) { TimeoutTimer(sender); });
}

TCommandBase::~TCommandBase()
{
    // The timer is stopped and its callback dropped first, so no tick can reach a command being
    // destroyed.
    FTimeout->SetEnabled(false);
    FTimeout->SetOnTimer(nullptr);
    FCom->Detach(this);
    // These releases pair with the GetInstance calls in the constructor.
    TCommunication::ReleaseInstance();
    TDeviceHandler::ReleaseInstance();
    FTimeout.reset();
}

QString TCommandBase::ErrToStr(E_CmdError LErr)
{
    switch (LErr) {
    case CE_None:
        return {};
    case CE_Ok:
        return QStringLiteral("Ok");
    case CE_Timeout:
        return QStringLiteral("Timed out");
    case CE_NAK:
        return QStringLiteral("Not acknowledged");
    case CE_Other:
        return QStringLiteral("Other error");
    }
    return {};
}

void TCommandBase::Finish()
{
    FFinished = true;
    // A read applies its replies by the time it completes: validation follows the model.
    if (std::exchange(FLateReply, false))
        FDeviceHandler->CheckErrors();
    if (OnCommandFinished)
        OnCommandFinished(this);
}

void TCommandBase::CommandMessage(const QString& LMsg)
{
    if (OnCommandMessage)
        OnCommandMessage(this, LMsg);
}

void TCommandBase::HandleTimeout()
{
    FCmdError = CE_Timeout;
    Finish();
    FFinished = true;
}

void TCommandBase::Cancel()
{
    // Without this guard a cancel would overwrite the result of a command that has already ended.
    if (FFinished)
        return;
    FTimeout->SetEnabled(false);
    FCmdError = CE_Other;
    Finish();
}

void TCommandBase::Send()
{
    // The command's state belongs to the main thread; the queue thread only waits.
    TMainThread::Synchronize([this] { SendSentence(); });
    // The port closes only after Synchronize has returned, so the sentence has reached the hub;
    // the delay blocks the calling thread, not the main thread.
    if (FClosePort) {
        // Give the sentence time to leave before the line goes down.
        std::this_thread::sleep_for(std::chrono::milliseconds(kClosePortDelayMs));
        if (TSerialCom* port = FCom->SerialCom())
            port->CloseCOMPort();
    }
}

void TCommandBase::SendSentence()
{
    FCmdError = CE_None;
    const bool expectsReply = !FExpectedReplys.isEmpty();
    // A command expecting no reply ends at once with CE_Ok, as the debug-output command does.
    FFinished = !expectsReply;
    if (!expectsReply)
        FCmdError = CE_Ok;

    QString body;
    // Example: CT_KXGet with parameters {"FUNCTION_TYPE"} gives "PKXR,GET,FUNCTION_TYPE". CT_AISet
    // has no prefix, so its first parameter starts the body with no comma before it.
    if (FUniversalCmd.isEmpty()) {
        switch (FCmdType) {
        case CT_AIGet:
            body = QStringLiteral("AIAIQ");
            break;
        case CT_AISet:
            break;
        case CT_KXGet:
            body = QStringLiteral("PKXR,GET");
            break;
        case CT_KXSet:
            body = QStringLiteral("PKXR,SET");
            break;
        case CT_KXDebug:
            body = QStringLiteral("PKXR,DEBUG");
            break;
        }
        for (const QString& p : FCmdParameter) {
            if (!body.isEmpty())
                body += QLatin1Char(',');
            body += p;
        }
    } else {
        body = FUniversalCmd;
        if (body.startsWith(QLatin1Char('$')))
            body.remove(0, 1);
        // A pasted sentence loses everything from the first "*", CR or LF, so "$PKXR,GET,X*hh\r\n"
        // is sent as the body "PKXR,GET,X".
        for (QChar end : {QLatin1Char('*'), QLatin1Char('\r'), QLatin1Char('\n')}) {
            const qsizetype at = body.indexOf(end);
            if (at >= 0)
                body.truncate(at);
        }
    }
    const QString sentence = QLatin1Char('$') + TNMEA::Encode(body);
    FCmdLog.append(TCmdLog{CLT_Command, sentence});
    // Armed before the bytes leave, so even an immediate reply finds the timer running. A command
    // that expects nothing has ended already and gets no time-out.
    if (expectsReply)
        FTimeout->SetEnabled(true);
    FCom->SendData(THelperFunctions::StrToByteArr(sentence + QStringLiteral("\r\n")));
}

QStringList TCommandBase::ReplyParts(const QString& LTel)
{
    // Example: "$A,B,C*cs" gives ["A","B","C"], so field 0 is the sentence identifier. A sentence
    // with no "*", or with "*" as its first character, gives an empty list.
    const qsizetype star = LTel.lastIndexOf(QLatin1Char('*'));
    if (star < 1)
        return {};
    return LTel.mid(1, star - 1).split(QLatin1Char(','));
}

bool TCommandBase::CheckNAK(const QString& LTel)
{
    if (!LTel.startsWith(kNAK))
        return false;
    // The refusal is final: the timer must not turn it into a time-out later.
    FTimeout->SetEnabled(false);
    FCmdError = CE_NAK;
    Finish();
    return true;
}

void TCommandBase::NMEATelReceived(const QString& LTel, bool LCheckSumOk)
{
    // A NAK is checked before the checksum and the expected list, so it ends the command even when
    // kNAK is not among the expected replies.
    if (CheckNAK(LTel))
        return;
    if (FExpectedReplys.isEmpty() || !LCheckSumOk)
        return;
    // The list is searched from its last entry back, and only the first match is logged and
    // evaluated.
    for (qsizetype i = FExpectedReplys.size() - 1; i >= 0; --i) {
        if (!LTel.startsWith(FExpectedReplys[i]))
            continue;
        FCmdLog.append(TCmdLog{CLT_Reply, LTel});
        if (OnCommandReply)
            OnCommandReply(this, LTel);
        FAnswerReceived = true;
        // Only reads set the flag; a late write reply changes nothing in the model that needs
        // validating.
        if (FQueueEnded && (FCmdType == CT_AIGet || FCmdType == CT_KXGet))
            FLateReply = true;
        // The timer keeps running: only a reply the command actually takes stops or re-arms it, so
        // a reply it cannot use still lets it end by its timer.
        EvaluateReply(ReplyParts(LTel));
        return;
    }
}

void TCommandBase::TimeoutTimer(TKXTimer*)
{
    FTimeout->SetEnabled(false);
    FCmdError = CE_Timeout;
    HandleTimeout();
}

void TCommandBase::AcceptReply()
{
    FTimeout->SetEnabled(false);
    FCmdError = CE_Ok;
    Finish();
}

void TCommandBase::ReArm()
{
    FTimeout->SetEnabled(true);
}

void TCommandBase::FinishCollecting()
{
    // With no reply, FCmdError keeps the CE_Timeout that TimeoutTimer set.
    if (FAnswerReceived)
        FCmdError = CE_Ok;
    Finish();
}

TDeviceData* TCommandBase::ReplyDevice(const QStringList& LParts, int LFields)
{
    // The timer is re-armed before the fields are checked, so a malformed reply also extends the
    // wait.
    ReArm();
    uint64_t mmsi = 0;
    if (LParts.size() != LFields || !ReadUnsigned(LParts[1], mmsi))
        return nullptr;
    return FDeviceHandler->GetDevice(mmsi);
}

QString TCommandBase::BoolToNum(bool LValue)
{
    return LValue ? QStringLiteral("1") : QStringLiteral("0");
}

bool TCommandBase::NumToBool(const QString& LValue)
{
    return LValue == QLatin1String("1");
}

QString TCommandBase::IntToField(int32_t LValue)
{
    // Empty field and -1 map onto each other: IntToField(-1) is "", and FieldToInt("") is -1. A
    // field reading "-1" also gives -1.
    return LValue == -1 ? QString() : QString::number(LValue);
}

int32_t TCommandBase::FieldToInt(const QString& LValue)
{
    bool ok = false;
    const int32_t value = LValue.toInt(&ok);
    return ok ? value : -1;
}

QString TCommandBase::MMSIToField(uint64_t LMMSI)
{
    return THelperFunctions::LedingZeroes(LMMSI, 9);
}

bool TCommandBase::ReadInt(const QString& LField, int32_t& LTarget)
{
    bool ok = false;
    const int32_t value = LField.toInt(&ok);
    // On a failed conversion LTarget keeps its old value.
    if (ok)
        LTarget = value;
    return ok;
}
