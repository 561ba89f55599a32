/*
 * Runs the queue handler singleton against queues of scripted commands and checks what it reports.
 * TRecorder turns every observer notification into a line of text, and each test compares that log
 * with the order expected for the error-handling modes, version gates, aborts, exceptions and
 * hand-overs. Queues are built with Build, passed to ExecuteCue, and awaited through the count of
 * finished reports, while WaitUntil serves the main thread. SetUp attaches the recorder to the
 * handler. TearDown detaches it, releases both singletons and clears the device version so a
 * revision set by one test stays out of the next.
 */
#include "core/commands/QueueHandler.h"

#include "core/Communication.h"
#include "core/DeviceHandler.h"
#include "core/FrameErrorList.h"
#include "core/HelperFunctions.h"
#include "core/MainThread.h"
#include "core/NMEA.h"
#include "tests/support/TestWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// The sentences the hub hands to its observers.
struct TSentenceProbe : ICommunication {
    // Telegrams in the order NMEATelReceived got them; the flag that comes with each one is
    // dropped.
    QStringList Sentences;
    void DataSent(const QByteArray&) override {}
    void DataReceived(const QByteArray&) override {}
    void NMEATelReceived(const QString& LTel, bool) override { Sentences << LTel; }
};

// A command whose outcome is scripted: it ends with its result as soon as it is sent.
class TScriptedCommand : public TCommandBase {
public:
    // The default minimum version of "0.0.0" keeps the entry from being skipped by the version
    // gate; only tests that pass a higher value make the gate matter.
    TScriptedCommand(QString name, E_CmdError result, QString minVer = QStringLiteral("0.0.0"))
        : TCommandBase(CT_KXGet), FName(std::move(name)), FResult(result)
    {
        // FMinVer is a base member, so it can only be set once the base has been constructed.
        FMinVer = minVer;
    }
    void EvaluateReply(const QStringList&) override {}
    QString GetTitle() const override { return FName; }
    void CreateCommand() override
    {
        // Lets a test make one entry throw while the queue creates it; the exception test expects
        // the queue to end reported as failed at that entry's index.
        if (throwOnCreate)
            throw std::runtime_error("broken command");
    }
    void Send() override
    {
        // FFinished is reset before anything else so the command starts fresh. FCmdError is set
        // before Finish so the handler reads the scripted result. The message reaches queue
        // observers as "message of <name>".
        TMainThread::Synchronize([this] {
            FFinished = false;
            FCmdError = FResult;
            CommandMessage(QStringLiteral("message of ") + FName);
            Finish();
        });
    }
    bool throwOnCreate = false;

private:
    QString FName;
    E_CmdError FResult;
};

// A read with a single answer: "$PKXR,RES,PWRCONF" and one value. It waits for its answer long
// enough for a busy machine, so the tests see the answer taken, not a time-out.
class TAsking : public TCommandBase {
public:
    // The abort tests count on this minute-long wait: within their wait, only AbortQueue can end
    // the command.
    static constexpr int kPatientReplyMs = 60000;
    TAsking() : TCommandBase(CT_KXGet) { FTimeout->SetInterval(kPatientReplyMs); }
    void EvaluateReply(const QStringList& parts) override
    {
        // Any other part count is ignored, and the command keeps waiting until its timer runs out.
        if (parts.size() == 4)
            AcceptReply();
    }
    QString GetTitle() const override { return QStringLiteral("ask"); }
    void CreateCommand() override
    {
        // The parameter and expected reply turn the base Send into a real query, which is answered
        // by a "$PKXR,RES,PWRCONF" sentence with one value.
        FCmdParameter = {QStringLiteral("PWRCONF")};
        FExpectedReplys = {QStringLiteral("$PKXR,RES,PWRCONF")};
    }
};

// Records every notification as text.
class TRecorder : public IQueueHandler {
public:
    void QueueStarted(TCommandQueue* q) override { log << "start " + q->QueueTitle(); }
    void QueueFinished(TCommandQueue* q, EQueueHandlerErr err, int32_t idx) override
    {
        // Gives "finished <title> <error text> <index>", e.g. "finished Q Command failed 1";
        // ErrorToStr supplies the error text.
        log << QStringLiteral("finished %1 %2 %3").arg(q->QueueTitle(), TQueueHandler::ErrorToStr(err)).arg(idx);
        // The count goes up before the hook runs. RunToEnd and WaitUntil loops poll this counter
        // to learn that a queue has ended.
        ++finishedCount;
        if (onFinished)
            onFinished(q);
    }
    void ExecuteCommand(int32_t idx, TCommandBase* c) override
    {
        log << QStringLiteral("exec %1 %2").arg(idx).arg(c->Title());
        // The hook runs after the line is logged, so an abort made from inside it appears after
        // "exec".
        if (onExecute)
            onExecute(idx);
    }
    void CommandExecuted(int32_t idx, TCommandBase* c) override
    {
        log << QStringLiteral("done %1 %2").arg(idx).arg(c->Title());
    }
    // Collects replies in arrival order; the reply test expects exactly one.
    void CommandReply(const QString& r) override { replies << r; }
    void QueueMessage(const QString& m) override { messages << m; }

    QStringList log;
    QStringList replies;
    QStringList messages;
    int finishedCount = 0;
    // Lets a test act from inside the finished report, e.g. start the next queue.
    std::function<void(TCommandQueue*)> onFinished;
    std::function<void(int32_t)> onExecute;
};

// One scripted queue entry: the command's result, its error-handling mode, whether it is a jump
// point, and the minimum station version it needs.
struct TEntrySpec {
    E_CmdError result;
    EQueueErrHandling mode;
    bool jumpPoint = false;
    QString minVer = QStringLiteral("0.0.0");
};

class QueueHandlerTest : public testing::Test {
protected:
    void SetUp() override
    {
        devices = TDeviceHandler::GetInstance();
        handler = TQueueHandler::GetInstance();
        handler->Attach(&recorder);
    }
    void TearDown() override
    {
        // The recorder is detached before the instance is released, so no notification reaches it
        // after the test.
        handler->Detach(&recorder);
        TQueueHandler::ReleaseInstance();
        // The version is cleared before release so a SoftwareRevision set by a test does not stay
        // on the instance.
        devices->Version = TVersion{};
        TDeviceHandler::ReleaseInstance();
    }

    // The queue has sent the command's sentence: an answer given now is one the command waits for
    // (given earlier, it would be lost to the send, which starts the command afresh).
    static bool WaitSent(const TCommandBase* command)
    {
        // Polls the command's own log until any CLT_Command entry appears. Returns false if
        // WaitUntil gives up first.
        return WaitUntil([command] {
            const QList<TCmdLog>& log = command->CmdLog();
            return std::any_of(log.begin(), log.end(), [](const TCmdLog& entry) { return entry.LogType == CLT_Command; });
        });
    }

    // Commands are named c0, c1 and so on by position, so a log line like "exec 2 c2" shows both
    // index and name.
    static std::unique_ptr<TCommandQueue> Build(const QString& title, const QList<TEntrySpec>& specs)
    {
        auto queue = std::make_unique<TCommandQueue>(title);
        for (int i = 0; i < specs.size(); ++i)
            queue->AddCommand(std::make_unique<TScriptedCommand>(QStringLiteral("c%1").arg(i), specs[i].result,
                                                                 specs[i].minVer),
                              specs[i].mode, specs[i].jumpPoint);
        return queue;
    }

    // Returns false if the handler refuses the queue. Otherwise it waits for one more finished
    // report than it saw before the call, so it can run several times in one test without
    // resetting the counter.
    bool RunToEnd(std::unique_ptr<TCommandQueue> queue)
    {
        const int before = recorder.finishedCount;
        // On QH_Ok, ExecuteCue empties the caller's pointer (see the refusal test); a refused
        // queue stays with the caller.
        if (handler->ExecuteCue(queue) != QH_Ok)
            return false;
        return WaitUntil([&] { return recorder.finishedCount > before; });
    }

    TDeviceHandler* devices = nullptr;
    TQueueHandler* handler = nullptr;
    TRecorder recorder;
};

} // namespace

TEST_F(QueueHandlerTest, ErrorHandlingModesGiveTheseNotificationSequences)
{
    // Any non-Ok result counts as a failure; the cases also use CE_NAK and CE_Other.
    const E_CmdError ok = CE_Ok;
    const E_CmdError bad = CE_Timeout;
    struct Case {
        const char* name;
        QList<TEntrySpec> entries;
        QStringList expected; // between "start" and "finished"
        QString result;
    };
    // Example "jump with error…": c0 fails under QEH_Jump, so c1 and c2 are skipped with no
    // notification; c3 is the jump point and runs, then c4 runs. The failure of c0 is still
    // reported as "Command failed 0". In "jump without error", c0 fails under QEH_JumpNoError: the
    // skip happens but no failure is recorded, so the result is "Ok 0".
    const QList<Case> cases = {
        {"all succeed",
         {{ok, QEH_Stop}, {ok, QEH_Stop}},
         {"exec 0 c0", "done 0 c0", "exec 1 c1", "done 1 c1"},
         "Ok 0"},
        {"stop",
         {{ok, QEH_Stop}, {bad, QEH_Stop}, {ok, QEH_Stop}},
         {"exec 0 c0", "done 0 c0", "exec 1 c1", "done 1 c1"},
         "Command failed 1"},
        {"continue",
         {{bad, QEH_Continue}, {CE_NAK, QEH_Continue}, {ok, QEH_Stop}},
         {"exec 0 c0", "done 0 c0", "exec 1 c1", "done 1 c1", "exec 2 c2", "done 2 c2"},
         "Ok 0"},
        {"jump with error over two entries to the jump point",
         {{bad, QEH_Jump}, {ok, QEH_Stop}, {ok, QEH_Stop}, {ok, QEH_Stop, true}, {ok, QEH_Stop}},
         {"exec 0 c0", "done 0 c0", "exec 3 c3", "done 3 c3", "exec 4 c4", "done 4 c4"},
         "Command failed 0"},
        {"jump with error and no jump point ends the queue",
         {{ok, QEH_Stop}, {CE_NAK, QEH_Jump}, {ok, QEH_Stop}},
         {"exec 0 c0", "done 0 c0", "exec 1 c1", "done 1 c1"},
         "Command failed 1"},
        {"jump without error",
         {{CE_Other, QEH_JumpNoError}, {ok, QEH_Stop}, {ok, QEH_Stop, true}},
         {"exec 0 c0", "done 0 c0", "exec 2 c2", "done 2 c2"},
         "Ok 0"},
        {"a jump point right after the failing entry",
         {{bad, QEH_JumpNoError}, {ok, QEH_Stop, true}},
         {"exec 0 c0", "done 0 c0", "exec 1 c1", "done 1 c1"},
         "Ok 0"},
        {"the first recorded failure is reported, a later stop still ends the queue",
         {{bad, QEH_Jump}, {ok, QEH_Stop}, {bad, QEH_Stop, true}, {ok, QEH_Stop}},
         {"exec 0 c0", "done 0 c0", "exec 2 c2", "done 2 c2"},
         "Command failed 0"},
        {"version gate skips without notification",
         {{ok, QEH_Stop, false, "2.1.0"}, {ok, QEH_Stop, false, "2.0.9"}, {bad, QEH_Stop, false, "2.1.1"}},
         {"exec 0 c0", "done 0 c0", "exec 1 c1", "done 1 c1"},
         "Ok 0"},
        {"empty queue", {}, {}, "Ok 0"},
    };
    // The station revision is 2.1.0 for every case. In the version-gate case, entries needing
    // 2.1.0 and 2.0.9 run, while the one needing 2.1.1 is skipped silently, so its failing result
    // never counts.
    devices->Version.SoftwareRevision = QStringLiteral("2.1.0");
    for (const Case& c : cases) {
        // Only the log is cleared between cases; finishedCount keeps growing, and RunToEnd
        // compares against a snapshot of it.
        recorder.log.clear();
        ASSERT_TRUE(RunToEnd(Build("Q", c.entries))) << c.name;
        QStringList expected = c.expected;
        expected.prepend("start Q");
        expected.append("finished Q " + c.result);
        EXPECT_EQ(recorder.log, expected) << c.name;
        // Once the finished report has been delivered, the handler is already idle.
        EXPECT_FALSE(handler->InProgress()) << c.name;
    }
}

TEST_F(QueueHandlerTest, UnreadableStationVersionSkipsNothing)
{
    // With no readable revision, even an entry that needs 9.9.9 runs.
    devices->Version.SoftwareRevision.clear();
    ASSERT_TRUE(RunToEnd(Build("Q", {{CE_Ok, QEH_Stop, false, "9.9.9"}})));
    EXPECT_EQ(recorder.log, (QStringList{"start Q", "exec 0 c0", "done 0 c0", "finished Q Ok 0"}));
}

TEST_F(QueueHandlerTest, SecondQueueWhileOneRunsIsRefusedAndStaysTheCallers)
{
    // A queue that runs a while: one command waiting for a reply that never comes.
    class TSilent : public TScriptedCommand {
    public:
        TSilent() : TScriptedCommand(QStringLiteral("silent"), CE_Ok) {}
        void CreateCommand() override
        {
            FCmdParameter = {QStringLiteral("PWRCONF")};
            FExpectedReplys = {QStringLiteral("$PKXR,RES,PWRCONF")};
        }
        // The scripted Send is bypassed, so the base really sends and then waits for a reply that
        // never comes. The command ends only by its timer.
        void Send() override { TCommandBase::Send(); }
    };
    auto running = std::make_unique<TCommandQueue>(QStringLiteral("Running"));
    running->AddCommand(std::make_unique<TSilent>(), QEH_Stop);
    // A raw pointer is kept because ExecuteCue empties running on acceptance; it is compared with
    // CurrentQueue below.
    TCommandQueue* runningPtr = running.get();
    ASSERT_EQ(handler->ExecuteCue(running), QH_Ok);
    EXPECT_EQ(running, nullptr);
    // Waiting for the command to execute makes sure the second request falls while the first queue
    // is still running.
    ASSERT_TRUE(WaitUntil([&] { return recorder.log.contains("exec 0 silent"); }));

    auto second = Build("Second", {{CE_Ok, QEH_Stop}});
    EXPECT_EQ(handler->ExecuteCue(second), QH_QueueInProgress);
    ASSERT_NE(second, nullptr) << "a refused queue stays with the caller";
    EXPECT_EQ(handler->CurrentQueue(), runningPtr);
    EXPECT_EQ(TQueueHandler::ErrorToStr(QH_QueueInProgress), "Another queue is in progress");

    ASSERT_TRUE(WaitUntil([&] { return recorder.finishedCount == 1; }));
    // Under QEH_Stop, the time-out of entry 0 ends the queue as failed at index 0.
    EXPECT_EQ(recorder.log.last(), "finished Running Command failed 0") << "the time-out fails the command";
    // The same refused queue object is accepted once the handler is idle again.
    EXPECT_EQ(handler->ExecuteCue(second), QH_Ok);
    ASSERT_TRUE(WaitUntil([&] { return recorder.finishedCount == 2; }));
}

TEST_F(QueueHandlerTest, QueueHandedOverFromTheFinishedReportKeepsTheReportedQueueAlive)
{
    // A second observer, told after the first has started the next queue, still gets the queue
    // that ended, intact.
    TRecorder later;
    // Attached after the recorder, so this observer is notified after the recorder's hook has
    // already started the next queue.
    handler->Attach(&later);
    bool handedOver = false;
    recorder.onFinished = [&](TCommandQueue* q) {
        if (q->QueueTitle() == "First") {
            auto next = Build("Next", {{CE_Ok, QEH_Stop}});
            // Being accepted from inside QueueFinished shows the handler takes a new queue while
            // the finished report is still being delivered.
            handedOver = handler->ExecuteCue(next) == QH_Ok;
        }
    };
    ASSERT_TRUE(RunToEnd(Build("First", {{CE_Ok, QEH_Stop}, {CE_Ok, QEH_Stop}})));
    EXPECT_TRUE(handedOver) << "the handler takes a queue from inside the finished report";
    // Two reports for this observer: the one for First, with its title still readable after Next
    // started, and the one for Next.
    ASSERT_TRUE(WaitUntil([&] { return later.finishedCount == 2; }));
    EXPECT_TRUE(later.log.contains("finished First Ok 0"));
    EXPECT_EQ(later.log.last(), "finished Next Ok 0");
    handler->Detach(&later);
}

TEST_F(QueueHandlerTest, InProgressLastsUntilTheFinishedReport)
{
    // Whenever the main thread sees the handler idle, the report has been delivered: a click can
    // never start a queue between the end of one and its report.
    auto queue = Build("Q", {{CE_Ok, QEH_Stop}, {CE_Ok, QEH_Stop}, {CE_Ok, QEH_Stop}});
    ASSERT_EQ(handler->ExecuteCue(queue), QH_Ok);
    bool violated = false;
    ASSERT_TRUE(WaitUntil([&] {
        // Every poll checks for the forbidden state: handler idle while no finished report has
        // arrived yet.
        if (!handler->InProgress() && recorder.finishedCount == 0)
            violated = true;
        return recorder.finishedCount == 1;
    }));
    EXPECT_FALSE(violated);
}

TEST_F(QueueHandlerTest, ExceptionInAQueueReportsTheFailureAndFreesTheHandler)
{
    // All entries use QEH_Continue, so the exception, not the mode, is what ends the queue.
    auto queue = Build("Broken", {{CE_Ok, QEH_Continue}, {CE_Ok, QEH_Continue}, {CE_Ok, QEH_Continue}});
    // QueueCommands exposes the entries with raw command pointers; the cast holds because Build
    // only adds TScriptedCommand.
    static_cast<TScriptedCommand*>(queue->QueueCommands()[1].Command)->throwOnCreate = true;
    ASSERT_TRUE(RunToEnd(std::move(queue)));
    EXPECT_EQ(recorder.log.last(), "finished Broken Command failed 1");
    EXPECT_FALSE(handler->InProgress());
    // After the exception the handler accepts the next queue and runs it to Ok.
    ASSERT_TRUE(RunToEnd(Build("After", {{CE_Ok, QEH_Stop}}))) << "the next queue is accepted";
    EXPECT_EQ(recorder.log.last(), "finished After Ok 0");
}

TEST_F(QueueHandlerTest, RepliesAndMessagesOfTheRunningCommandReachTheObservers)
{
    TCommunication* com = TCommunication::GetInstance();
    auto queue = std::make_unique<TCommandQueue>(QStringLiteral("Q"));
    // AddCommand returns a raw pointer to the command, which the queue owns; the test uses it to
    // watch the command's log.
    TCommandBase* asking = queue->AddCommand(std::make_unique<TAsking>(), QEH_Stop);
    queue->AddCommand(std::make_unique<TScriptedCommand>(QStringLiteral("talker"), CE_Ok), QEH_Stop);
    ASSERT_EQ(handler->ExecuteCue(queue), QH_Ok);
    ASSERT_TRUE(WaitSent(asking));
    const QString reply = QLatin1Char('$') + TNMEA::EncodeCRLF(QStringLiteral("PKXR,RES,PWRCONF,2"));
    // Feeding the hub directly stands in for bytes arriving from the port; the recorder must get
    // exactly this sentence as the reply.
    com->DataReceived(THelperFunctions::StrToByteArr(reply));
    ASSERT_TRUE(WaitUntil([&] { return recorder.finishedCount == 1; }));
    EXPECT_EQ(recorder.replies, QStringList{reply});
    // Only the talker sends a message, so exactly one message reaches QueueMessage.
    EXPECT_EQ(recorder.messages, QStringList{"message of talker"});
    EXPECT_EQ(recorder.log.last(), "finished Q Ok 0");

    // Once its run is over, the command's replies are no longer the queue's. The hub hands a
    // sentence to all its observers at once: once the probe has it, the command has had it too.
    EXPECT_FALSE(asking->OnCommandReply);
    TSentenceProbe probe;
    com->Attach(&probe);
    com->DataReceived(THelperFunctions::StrToByteArr(reply));
    EXPECT_TRUE(WaitUntil([&] { return probe.Sentences == QStringList{reply}; }));
    // The recorder still holds only the first reply.
    EXPECT_EQ(recorder.replies.size(), 1);
    com->Detach(&probe);
    // The hub singleton obtained in this test is released here.
    TCommunication::ReleaseInstance();
}

TEST(QueueHandler, IdleHandlerEndsWithoutNotification)
{
    TRecorder recorder;
    TQueueHandler* handler = TQueueHandler::GetInstance();
    handler->Attach(&recorder);
    // Serves events for 50 ms so any stray notification would have a chance to arrive.
    ServeFor(50);
    TQueueHandler::ReleaseInstance();
    EXPECT_TRUE(recorder.log.isEmpty());
    // A count of 0 shows this test's single GetInstance was balanced by its ReleaseInstance.
    EXPECT_EQ(TQueueHandler::RefCount(), 0);
}

TEST(QueueHandler, ErrorTexts)
{
    // The exact texts matter because the finished log lines and the window show them as they are.
    EXPECT_EQ(TQueueHandler::ErrorToStr(QH_Ok), "Ok");
    EXPECT_EQ(TQueueHandler::ErrorToStr(QH_PortClosed), "Port in not opened");
    EXPECT_EQ(TQueueHandler::ErrorToStr(QH_QueueInProgress), "Another queue is in progress");
    EXPECT_EQ(TQueueHandler::ErrorToStr(QH_UserStop), "Queue stopped by user");
    EXPECT_EQ(TQueueHandler::ErrorToStr(QH_CommandFailed), "Command failed");
}

TEST_F(QueueHandlerTest, AReadTakingAReplyAfterItsQueueEndedValidatesTheModel)
{
    struct TValidations : IErrorList {
        int count = 0;
        // Counts each ErrorListChanged call as one validation of the model.
        void ErrorListChanged() override { ++count; }
    } validations;
    TErrorList* errors = TErrorList::GetInstance();
    errors->Attach(&validations);
    TCommunication* com = TCommunication::GetInstance();
    const QString reply = QLatin1Char('$') + TNMEA::EncodeCRLF(QStringLiteral("PKXR,RES,PWRCONF,2"));
    TAsking standing; // attached like the standing light and racon queries, never queued
    // CreateCommand sets this command's expected reply, so it matches the same PWRCONF sentence as
    // the queued read.
    standing.CreateCommand();

    auto queue = std::make_unique<TCommandQueue>(QStringLiteral("Q"));
    TCommandBase* asking = queue->AddCommand(std::make_unique<TAsking>(), QEH_Stop);
    queue->AddCommand(std::make_unique<TScriptedCommand>(QStringLiteral("talker"), CE_Ok), QEH_Stop);
    ASSERT_EQ(handler->ExecuteCue(queue), QH_Ok);
    ASSERT_TRUE(WaitSent(asking));
    com->DataReceived(THelperFunctions::StrToByteArr(reply));
    ASSERT_TRUE(WaitUntil([&] { return recorder.finishedCount == 1; }));
    // No validation happens while the queue runs; the reply it took did not trigger one.
    EXPECT_EQ(validations.count, 0) << "what a queue brings is validated at its end, by the window";

    // The same sentence again, now after the queue has ended: the read that belonged to the queue
    // takes it and validates.
    com->DataReceived(THelperFunctions::StrToByteArr(reply));
    EXPECT_TRUE(WaitUntil([&] { return validations.count > 0; }));
    // Waiting 300 ms more gives any second validation, e.g. from the standing query, time to show
    // up.
    ServeFor(300);
    EXPECT_EQ(validations.count, 1) << "the read of the ended queue validates, the standing query does not";

    errors->Detach(&validations);
    TErrorList::ReleaseInstance();
    TCommunication::ReleaseInstance();
}

// Each case ends the queue with AbortQueue while the read at index "waiting" waits out its
// minute-long timer.
TEST_F(QueueHandlerTest, AnAbortEndsTheQueueAtTheCommandWaitingForItsReply)
{
    // The command that waits would wait a minute for its reply; the others end at once.
    struct Case {
        const char* name;
        QList<TEntrySpec> before; // scripted entries ahead of the waiting one
        EQueueErrHandling mode;   // of the waiting entry
        QStringList expected;     // between "start" and "finished"
        QString result;
    };
    // A scripted c0 runs first, then the waiting read at index 1.
    const QStringList runsFirst = {"exec 0 c0", "done 0 c0", "exec 1 ask", "done 1 ask"};
    const QList<Case> cases = {
        {"its failure would go on with the next", {{CE_Ok, QEH_Stop}}, QEH_Continue, runsFirst, "Command failed 1"},
        {"its failure would jump", {{CE_Ok, QEH_Stop}}, QEH_Jump, runsFirst, "Command failed 1"},
        {"its failure would jump without error", {{CE_Ok, QEH_Stop}}, QEH_JumpNoError, runsFirst, "Command failed 1"},
        {"its failure would stop", {{CE_Ok, QEH_Stop}}, QEH_Stop, runsFirst, "Command failed 1"},
        {"a failure recorded before is the one reported",
         {{CE_Timeout, QEH_Jump}, {CE_Ok, QEH_Stop}},
         QEH_Continue,
         {"exec 0 c0", "done 0 c0", "exec 2 ask", "done 2 ask"},
         "Command failed 0"},
    };
    for (const Case& c : cases) {
        recorder.log.clear();
        auto queue = Build("Q", c.before);
        // The waiting read's index equals the number of scripted entries ahead of it.
        const int waiting = int(c.before.size());
        // Both the read and the entry after it are jump points. Even so, none of the modes lets
        // "after" run once the queue is aborted.
        TCommandBase* asking = queue->AddCommand(std::make_unique<TAsking>(), c.mode, true);
        queue->AddCommand(std::make_unique<TScriptedCommand>(QStringLiteral("after"), CE_Ok), QEH_Stop, true);
        const int before = recorder.finishedCount;
        ASSERT_EQ(handler->ExecuteCue(queue), QH_Ok) << c.name;
        ASSERT_TRUE(WaitSent(asking)) << c.name;
        ASSERT_TRUE(recorder.log.contains(QStringLiteral("exec %1 ask").arg(waiting))) << c.name;
        // AbortQueue is called while the read waits. The finished report must arrive long before
        // the read's own timer would end it.
        handler->AbortQueue();
        ASSERT_TRUE(WaitUntil([&] { return recorder.finishedCount > before; })) << c.name << ": still waiting";
        QStringList expected = c.expected;
        expected.prepend("start Q");
        expected.append("finished Q " + c.result);
        EXPECT_EQ(recorder.log, expected) << c.name;
        // The aborted read ends with CE_Other whatever its mode is. In the last case, c0's failure
        // under QEH_Jump skips c1 and is the one reported, index 0.
        EXPECT_EQ(asking->CmdError(), CE_Other) << c.name;
        EXPECT_FALSE(handler->InProgress()) << c.name;
    }
}

TEST_F(QueueHandlerTest, AnAbortBetweenCommandsEndsTheQueueBeforeTheNextAndAnIdleOneDoesNothing)
{
    // With no queue running, the abort is not kept for later: the next queue runs whole.
    handler->AbortQueue(); // no queue runs: nothing to end, now or later
    ASSERT_TRUE(RunToEnd(Build("Idle", {{CE_Ok, QEH_Stop}, {CE_Ok, QEH_Stop}})));
    EXPECT_EQ(recorder.log.last(), "finished Idle Ok 0");

    // Aborted while c1 runs, which ends well at once: it counts as done, c2 is not run.
    recorder.log.clear();
    // Abort from the exec notification of index 1. c1 still finishes Ok and is logged as done, and
    // c2 is never run, even though it is a jump point.
    recorder.onExecute = [&](int32_t idx) {
        if (idx == 1)
            handler->AbortQueue();
    };
    // The queue is reported failed at index 2, the entry that did not get to run.
    ASSERT_TRUE(RunToEnd(Build("Q", {{CE_Ok, QEH_Stop}, {CE_Ok, QEH_Continue}, {CE_Ok, QEH_Stop, true}})));
    EXPECT_EQ(recorder.log, (QStringList{"start Q", "exec 0 c0", "done 0 c0", "exec 1 c1", "done 1 c1",
                                         "finished Q Command failed 2"}));

    // The hook is cleared so the next queue is not aborted.
    recorder.onExecute = nullptr;
    ASSERT_TRUE(RunToEnd(Build("Next", {{CE_Ok, QEH_Stop}})));
    EXPECT_EQ(recorder.log.last(), "finished Next Ok 0") << "the next queue runs whole";
}
