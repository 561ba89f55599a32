#include "core/commands/CommandBase.h"

#include "core/Communication.h"
#include "core/HelperFunctions.h"
#include "core/MainThread.h"
#include "core/NMEA.h"
#include "tests/support/TestWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

// Comfortably beyond the reply time-out plus the hub's cycle.
constexpr int kBeyondTimeoutMs = 1400;

// A single-answer command: takes a reply of exactly FFields fields, ignores others.
class TProbeCommand : public TCommandBase {
public:
    TProbeCommand(E_CmdType type, QStringList params, QStringList replies, int fields = 3)
        : TCommandBase(type), FParams(std::move(params)), FReplies(std::move(replies)), FFields(fields)
    {
        OnCommandFinished = [this](TCommandBase*) { ++finishCount; };
    }
    void SetUniversal(const QString& text) { FUniversalCmd = text; }
    void EvaluateReply(const QStringList& LParts) override
    {
        lastParts = LParts;
        if (LParts.size() == FFields)
            AcceptReply();
    }
    QString GetTitle() const override { return QStringLiteral("Probe"); }
    void CreateCommand() override
    {
        FCmdParameter = FParams;
        FExpectedReplys = FReplies;
    }
    void Run()
    {
        CreateCommand();
        Send();
    }

    int finishCount = 0;
    QStringList lastParts;

private:
    QStringList FParams;
    QStringList FReplies;
    int FFields;
};

// Stands in for the main window: records what the commands send; may answer at once.
class TLine : public ICommunication {
public:
    TLine() : com(TCommunication::GetInstance()) { com->Attach(this); }
    ~TLine() override
    {
        com->Detach(this);
        TCommunication::ReleaseInstance();
    }
    void DataSent(const QByteArray& LData) override
    {
        sent << THelperFunctions::ByteArrToStr(LData);
        if (onSent)
            onSent();
    }
    void DataReceived(const QByteArray&) override {}
    void NMEATelReceived(const QString&, bool) override {}

    // Bytes from the station, as the serial link hands them to the hub.
    void Receive(const QString& text) { com->DataReceived(THelperFunctions::StrToByteArr(text)); }
    static QString Framed(const QString& body) { return QLatin1Char('$') + TNMEA::EncodeCRLF(body); }

    TCommunication* com;
    QStringList sent;
    std::function<void()> onSent;
};

} // namespace

TEST(CommandBase, BuildsTheSentenceOfEveryType)
{
    struct Case {
        E_CmdType type;
        QStringList params;
        QString universal;
        QString expected;
    };
    const Case cases[] = {
        {CT_AIGet, {"ACF"}, {}, "$AIAIQ,ACF*39\r\n"},
        {CT_AISet, {"AIAID", "002111111", "1", "002111111", "R", "C"}, {}, "$AIAID,002111111,1,002111111,R,C*48\r\n"},
        {CT_KXGet, {"ATON-LIGHT"}, {}, "$PKXR,GET,ATON-LIGHT*20\r\n"},
        {CT_KXSet, {"ATON-LIGHT", "SEQ"}, {}, "$PKXR,SET,ATON-LIGHT,SEQ*5F\r\n"},
        {CT_KXDebug, {"LED", "0"}, {}, "$PKXR,DEBUG,LED,0*11\r\n"},
        // A typed sentence is re-framed: one "$", nothing from the first "*", CR or LF, a fresh checksum.
        {CT_KXGet, {}, "$PKXR,GET,VER*00\r\n", "$PKXR,GET,VER*06\r\n"},
        {CT_KXGet, {}, "PKXR,GET,VER\r\n", "$PKXR,GET,VER*06\r\n"},
        {CT_KXGet, {}, "$PKXR,GET,VER\nrest*99", "$PKXR,GET,VER*06\r\n"},
    };
    TLine line;
    for (const Case& c : cases) {
        TProbeCommand cmd(c.type, c.params, {});
        if (!c.universal.isEmpty())
            cmd.SetUniversal(c.universal);
        line.sent.clear();
        cmd.Run();
        ASSERT_EQ(line.sent.size(), 1);
        EXPECT_EQ(line.sent[0], c.expected);
        ASSERT_FALSE(cmd.CmdLog().isEmpty());
        EXPECT_EQ(cmd.CmdLog()[0].LogType, CLT_Command);
        EXPECT_EQ(cmd.CmdLog()[0].Command + "\r\n", c.expected);
    }
}

TEST(CommandBase, CommandWithoutReplyIsDoneWhenSentAndStaysOk)
{
    TLine line;
    TProbeCommand cmd(CT_KXDebug, {"LED", "0"}, {});
    cmd.Run();
    EXPECT_TRUE(cmd.Finished());
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    // Nothing is waited for, so no time-out may turn the result into a failure later.
    ServeFor(kBeyondTimeoutMs);
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    EXPECT_EQ(cmd.finishCount, 0);
}

TEST(CommandBase, MatchingReplyEndsTheCommandAndIsLogged)
{
    TLine line;
    TProbeCommand cmd(CT_KXSet, {"SAVE"}, {TCommandBase::kACK});
    QString seenReply;
    cmd.OnCommandReply = [&](TCommandBase*, const QString& reply) { seenReply = reply; };
    cmd.Run();
    EXPECT_FALSE(cmd.Finished());
    line.Receive("noise" + TLine::Framed("GPRMC,1,2") + TLine::Framed("PKXR,RES,ACK"));
    ASSERT_TRUE(WaitUntil([&] { return cmd.Finished(); }));
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    EXPECT_EQ(seenReply, "$PKXR,RES,ACK*1C\r\n");
    EXPECT_EQ(cmd.lastParts, (QStringList{"PKXR", "RES", "ACK"}));
    ASSERT_EQ(cmd.CmdLog().size(), 2);
    EXPECT_EQ(cmd.CmdLog()[1].LogType, CLT_Reply);
    EXPECT_EQ(cmd.CmdLog()[1].Command, "$PKXR,RES,ACK*1C\r\n");
    ServeFor(kBeyondTimeoutMs);
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    EXPECT_EQ(cmd.finishCount, 1);
}

TEST(CommandBase, ReplyWithBadChecksumIsIgnoredAndTheTimerEndsTheCommand)
{
    TLine line;
    TProbeCommand cmd(CT_KXSet, {"SAVE"}, {TCommandBase::kACK});
    cmd.Run();
    line.Receive("$PKXR,RES,ACK*1D\r\n$PKXR,RES,ACK*1c\r\n");
    ASSERT_TRUE(WaitUntil([&] { return cmd.Finished(); }));
    EXPECT_EQ(cmd.CmdError(), CE_Timeout);
    EXPECT_EQ(cmd.CmdLog().size(), 1) << "an ignored reply is not logged";
}

TEST(CommandBase, UnusableReplyDoesNotStopTheTimer)
{
    // A reply with the expected prefix that the command cannot use (here: wrong field count) must
    // leave the time-out running, or the command would never end and its queue would hang.
    TLine line;
    TProbeCommand cmd(CT_KXGet, {"PWRCONF"}, {"$PKXR,RES,PWRCONF"}, 4);
    cmd.Run();
    line.Receive(TLine::Framed("PKXR,RES,PWRCONF"));
    ASSERT_TRUE(WaitUntil([&] { return cmd.Finished(); }));
    EXPECT_EQ(cmd.CmdError(), CE_Timeout);
    EXPECT_EQ(cmd.lastParts, (QStringList{"PKXR", "RES", "PWRCONF"})) << "the reply was evaluated";
}

TEST(CommandBase, NackEndsEveryAttachedCommandAndStaysFinal)
{
    TLine line;
    TProbeCommand running(CT_KXSet, {"SAVE"}, {TCommandBase::kACK});
    TProbeCommand waiting(CT_KXGet, {"PWRCONF"}, {"$PKXR,RES,PWRCONF"}, 4);
    running.Run();
    // Honoured even with a bad checksum.
    line.Receive("$PKXR,RES,NACK*00\r\n");
    ASSERT_TRUE(WaitUntil([&] { return running.Finished() && waiting.Finished(); }));
    EXPECT_EQ(running.CmdError(), CE_NAK);
    EXPECT_EQ(waiting.CmdError(), CE_NAK);
    // The refusal stops the timer: no time-out overwrites it, no second completion.
    ServeFor(kBeyondTimeoutMs);
    EXPECT_EQ(running.CmdError(), CE_NAK);
    EXPECT_EQ(running.finishCount, 1);

    // Running later resets the state the refusal left.
    waiting.Run();
    EXPECT_FALSE(waiting.Finished());
    EXPECT_EQ(waiting.CmdError(), CE_None);
    line.Receive(TLine::Framed("PKXR,RES,PWRCONF,3"));
    ASSERT_TRUE(WaitUntil([&] { return waiting.Finished(); }));
    EXPECT_EQ(waiting.CmdError(), CE_Ok);
}

TEST(CommandBase, ReplyEvaluatedWhileSendingFindsTheTimerArmed)
{
    // The line answers before SendData has even returned; the timer must already run, so it is
    // the reply (not a later arming) that has the last word.
    TLine line;
    TProbeCommand cmd(CT_KXSet, {"SAVE"}, {TCommandBase::kACK});
    line.onSent = [&] { cmd.NMEATelReceived(QStringLiteral("$PKXR,RES,ACK*1C\r\n"), true); };
    cmd.Run();
    EXPECT_TRUE(cmd.Finished());
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    ServeFor(kBeyondTimeoutMs);
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    EXPECT_EQ(cmd.finishCount, 1);
}

TEST(CommandBase, SendFromAnotherThreadRunsOnTheMainThread)
{
    TLine line;
    TProbeCommand cmd(CT_KXSet, {"SAVE"}, {TCommandBase::kACK});
    bool sentOnMain = false;
    line.onSent = [&] { sentOnMain = TMainThread::IsMainThread(); };
    cmd.CreateCommand();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        cmd.Send();
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(sentOnMain);
    EXPECT_EQ(line.sent.size(), 1);
}

TEST(CommandBase, DestroyingACommandWithArmedTimerNeitherCallsNorBlocks)
{
    TLine line;
    int finished = 0;
    auto cmd = std::make_unique<TProbeCommand>(CT_KXSet, QStringList{"SAVE"}, QStringList{TCommandBase::kACK});
    cmd->OnCommandFinished = [&](TCommandBase*) { ++finished; };
    cmd->Run();
    // Keep the main thread busy past the time-out, so the expiry waits for it when the command dies.
    std::this_thread::sleep_for(std::chrono::milliseconds(kBeyondTimeoutMs));
    cmd.reset();
    ServeFor(200);
    EXPECT_EQ(finished, 0);

    auto fresh = std::make_unique<TProbeCommand>(CT_KXSet, QStringList{"SAVE"}, QStringList{TCommandBase::kACK});
    fresh->OnCommandFinished = [&](TCommandBase*) { ++finished; };
    fresh->Run();
    fresh.reset(); // returns at once, the reply time is still running
    ServeFor(kBeyondTimeoutMs);
    EXPECT_EQ(finished, 0);
}

TEST(CommandBase, TextsAndFieldConversions)
{
    EXPECT_EQ(TCommandBase::ErrToStr(CE_None), "");
    EXPECT_EQ(TCommandBase::ErrToStr(CE_Ok), "Ok");
    EXPECT_EQ(TCommandBase::ErrToStr(CE_Timeout), "Timed out");
    EXPECT_EQ(TCommandBase::ErrToStr(CE_NAK), "Not acknowledged");
    EXPECT_EQ(TCommandBase::ErrToStr(CE_Other), "Other error");

    EXPECT_EQ(TCommandBase::ReplyParts("$AIAID,1,,2*hh\r\n"), (QStringList{"AIAID", "1", "", "2"}));
    EXPECT_EQ(TCommandBase::ReplyParts("$A,B*1*22\r\n"), (QStringList{"A", "B*1"})) << "up to the last star";
    EXPECT_TRUE(TCommandBase::ReplyParts("$PKXR,RES,ACK\r\n").isEmpty());
}
