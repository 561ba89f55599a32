#pragma once

#include "core/Communication.h"
#include "core/commands/KXTimer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

class TDeviceData;
class TDeviceHandler;

enum E_CmdType : int { CT_AIGet, CT_AISet, CT_KXGet, CT_KXSet, CT_KXDebug };
enum E_CmdError : int { CE_None, CE_Ok, CE_Timeout, CE_NAK, CE_Other };
enum E_CmdLogType : int { CLT_None, CLT_Command, CLT_Reply };

struct TCmdLog {
    E_CmdLogType LogType = CLT_None;
    QString Command;
};

// A device command: builds one sentence, sends it through the hub, recognises its replies among
// every received sentence (from its creation to its destruction), and ends with a result code.
//
// Threads: Send may be called on any thread; the sentence is built, logged and handed to the hub on
// the main thread, where every reply, time-out and completion runs too, so the command's state
// belongs to the main thread. Only Finished and CmdError are read elsewhere (by the queue thread).
class TCommandBase : public ICommunication {
public:
    using TOnCommandFinished = std::function<void(TCommandBase* Sender)>;
    using TOnCommandMessage = std::function<void(TCommandBase* Sender, const QString& LMsg)>;
    using TOnCommandReply = std::function<void(TCommandBase* Sender, const QString& LReply)>;

    static constexpr uint32_t kReplyTimeoutMs = 1000;
    // The reply time-out of the commands created from now on: kReplyTimeoutMs unless a test that must
    // not take a busy machine's late answer for a silent station sets more.
    static uint32_t ReplyTimeoutMs();
    static void SetReplyTimeoutMs(uint32_t value);
    static constexpr int kClosePortDelayMs = 250;
    static inline const QString kNAK = QStringLiteral("$PKXR,RES,NACK");
    static inline const QString kACK = QStringLiteral("$PKXR,RES,ACK");

    explicit TCommandBase(E_CmdType LCmdType);
    ~TCommandBase() override;
    TCommandBase(const TCommandBase&) = delete;
    TCommandBase& operator=(const TCommandBase&) = delete;

    virtual void EvaluateReply(const QStringList& LParts) = 0;
    virtual void Finish();
    virtual void CommandMessage(const QString& LMsg);
    virtual void HandleTimeout();
    // Ends a command still waiting for its reply at once with CE_Other (the line it waits on is
    // gone); a finished command stays as it ended. Main thread.
    void Cancel();
    virtual QString GetTitle() const = 0;
    virtual void CreateCommand() = 0;
    virtual void Send();

    QString Title() const { return GetTitle(); }
    static QString ErrToStr(E_CmdError LErr);

    bool Finished() const { return FFinished.load(); }
    E_CmdError CmdError() const { return FCmdError.load(); }
    E_CmdType CmdType() const { return FCmdType; }
    bool StopQueue() const { return FStopQueue; }
    int32_t Tries() const { return FTries; }
    void SetTries(int32_t value) { FTries = value; }
    QString MinVer() const { return FMinVer; }
    const QList<TCmdLog>& CmdLog() const { return FCmdLog; }
    const QStringList& ExpectedReplys() const { return FExpectedReplys; }
    // Set by the queue handler as the command's queue ends. A reply the command still takes after
    // that reaches the model past the window's validation at the queue's end, so the command's
    // completion validates it (TDeviceHandler::CheckErrors).
    bool QueueEnded() const { return FQueueEnded; }
    void SetQueueEnded(bool value) { FQueueEnded = value; }

    TOnCommandFinished OnCommandFinished;
    TOnCommandMessage OnCommandMessage;
    TOnCommandReply OnCommandReply;

    void DataSent(const QByteArray&) override {}
    void DataReceived(const QByteArray&) override {}
    void NMEATelReceived(const QString& LTel, bool LCheckSumOk) override;

    // The fields of a reply: the text between the first character and the last "*", split at ",".
    static QStringList ReplyParts(const QString& LTel);

protected:
    static QString BoolToNum(bool LValue);
    static bool NumToBool(const QString& LValue);
    static QString IntToField(int32_t LValue);
    static int32_t FieldToInt(const QString& LValue);
    static QString MMSIToField(uint64_t LMMSI); // 9 digits, zero-padded

    // Reads an unsigned field (decimal, or another base) into LTarget when it converts and fits.
    template <class T>
    static bool ReadUnsigned(const QString& LField, T& LTarget, int LBase = 10)
    {
        bool ok = false;
        const qulonglong value = LField.toULongLong(&ok, LBase);
        if (!ok || value > qulonglong(std::numeric_limits<T>::max()))
            return false;
        LTarget = T(value);
        return true;
    }
    // Reads a signed decimal field into LTarget when it converts.
    static bool ReadInt(const QString& LField, int32_t& LTarget);

    bool CheckNAK(const QString& LTel);
    void TimeoutTimer(TKXTimer* Sender);

    // A single-answer command took its reply: the timer stops and the command ends with CE_Ok.
    void AcceptReply();
    // A collecting command took a reply: it waits the timer's interval for the next one.
    void ReArm();
    // The end of a collecting command: CE_Ok when any reply came, else the time-out stands.
    void FinishCollecting();
    // A collecting read's reply about one hosted AtoN (MMSI in field 1): re-arms the timer and
    // returns the device the reply names, or nullptr when it has not LFields fields or names none.
    TDeviceData* ReplyDevice(const QStringList& LParts, int LFields);
    // Builds, logs and hands the sentence to the hub; runs on the main thread.
    void SendSentence();

    std::atomic<bool> FFinished{false};
    bool FAnswerReceived = false;
    E_CmdType FCmdType;
    std::atomic<E_CmdError> FCmdError{CE_None};
    QStringList FCmdParameter;
    QStringList FExpectedReplys;
    TDeviceHandler* FDeviceHandler;
    std::unique_ptr<TKXTimer> FTimeout;
    bool FStopQueue = false;
    int32_t FTries = 3;
    bool FClosePort = false;
    QString FMinVer = QStringLiteral("0.0.0");
    QString FUniversalCmd;
    bool FQueueEnded = false;
    bool FLateReply = false; // a read took a reply after its queue ended; its completion validates
    TCommunication* FCom;
    QList<TCmdLog> FCmdLog;
};
