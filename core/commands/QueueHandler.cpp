#include "core/commands/QueueHandler.h"

#include "core/DeviceHandler.h"
#include "core/MainThread.h"

#include <chrono>

TQueueHandler::TQueueHandler() : FDeviceHandler(TDeviceHandler::GetInstance())
{
    FThread = std::thread([this] { Execute(); });
}

TQueueHandler::~TQueueHandler()
{
    FTerminated = true;
    {
        std::lock_guard lock(FEventLock);
        FSignalled = true;
    }
    FEvent.notify_all();
    // The thread may be waiting for the main thread inside a notification: serve it while joining.
    TMainThread::Join(FThread);
    // Commands detach from the hub on the main thread, so the queues are freed here, not by the thread.
    FCurrent.reset();
    FRetired.clear();
    TDeviceHandler::ReleaseInstance();
}

void TQueueHandler::Attach(IQueueHandler* LObs)
{
    FObservers.Attach(LObs);
}

void TQueueHandler::Detach(IQueueHandler* LObs)
{
    FObservers.Detach(LObs);
}

QString TQueueHandler::ErrorToStr(EQueueHandlerErr LErr)
{
    switch (LErr) {
    case QH_Ok:
        return QStringLiteral("Ok");
    case QH_PortClosed:
        return QStringLiteral("Port in not opened");
    case QH_QueueInProgress:
        return QStringLiteral("Another queue is in progress");
    case QH_UserStop:
        return QStringLiteral("Queue stopped by user");
    case QH_CommandFailed:
        return QStringLiteral("Command failed");
    }
    return {};
}

TCommandQueue* TQueueHandler::CurrentQueue() const
{
    return FCurrent.get();
}

EQueueHandlerErr TQueueHandler::ExecuteCue(std::unique_ptr<TCommandQueue>& LQueue)
{
    if (FInProgress || !LQueue)
        return QH_QueueInProgress;
    FInProgress = true;
    FAbort = false;
    {
        std::lock_guard lock(FEventLock);
        if (FCurrent)
            FRetired.push_back(std::move(FCurrent));
        FCurrent = std::move(LQueue);
        FSignalled = true;
    }
    FreeRetired();
    FEvent.notify_all();
    return QH_Ok;
}

void TQueueHandler::AbortQueue()
{
    if (FInProgress)
        FAbort = true;
}

void TQueueHandler::FreeRetired()
{
    if (FNotifyDepth != 0)
        return;
    // Freeing commands can serve pending hand-offs (their timers join), and so notifications that
    // come back here: take the list out first, so no queue is freed twice.
    std::vector<std::unique_ptr<TCommandQueue>> doomed;
    doomed.swap(FRetired);
    doomed.clear();
}

template <class F>
void TQueueHandler::NotifyHere(F&& call)
{
    struct TDepth {
        TQueueHandler& h;
        explicit TDepth(TQueueHandler& handler) : h(handler) { ++h.FNotifyDepth; }
        ~TDepth()
        {
            --h.FNotifyDepth;
            h.FreeRetired();
        }
    } depth(*this);
    FObservers.Notify(call);
}

template <class F>
void TQueueHandler::Notify(F&& call)
{
    TMainThread::Synchronize([&] { NotifyHere(call); });
}

void TQueueHandler::CommandMessage(const QString& LMsg)
{
    NotifyHere([&](IQueueHandler* o) { o->QueueMessage(LMsg); });
}

void TQueueHandler::CommandReply(const QString& LReply)
{
    NotifyHere([&](IQueueHandler* o) { o->CommandReply(LReply); });
}

void TQueueHandler::Execute()
{
    for (;;) {
        TCommandQueue* queue = nullptr;
        {
            std::unique_lock lock(FEventLock);
            FEvent.wait(lock, [this] { return FSignalled; });
            FSignalled = false;
            if (FTerminated)
                break;
            // Stays valid: only an accepted ExecuteCue replaces it, and none is accepted while it runs.
            queue = FCurrent.get();
        }
        if (queue)
            RunQueue(queue);
    }
}

bool TQueueHandler::WaitForCommand(TCommandBase* LCmd)
{
    // No limit here: every command ends by its own reply timer, or when the queue is aborted.
    while (!LCmd->Finished() && !FAbort) {
        if (FTerminated)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kFinishedPollMs));
    }
    return true;
}

void TQueueHandler::RunQueue(TCommandQueue* LQueue)
{
    const QList<TQueueEntry>& entries = LQueue->QueueCommands();
    const int32_t count = int32_t(entries.size());
    bool failed = false;
    int32_t failedIdx = 0;
    int32_t remembered = 0;
    TCommandBase* running = nullptr;

    auto recordFailure = [&] {
        if (!failed) {
            failed = true;
            failedIdx = remembered;
        }
    };

    try {
        Notify([&](IQueueHandler* o) { o->QueueStarted(LQueue); });
        int32_t idx = 0;
        while (idx < count) {
            const TQueueEntry entry = entries[idx];
            TCommandBase* cmd = entry.Command;
            remembered = idx;
            bool skip = false;
            bool aborted = false;
            TMainThread::Synchronize([&] {
                // Checked on the main thread, where AbortQueue sets it: an abort that comes between
                // two commands ends the queue before the next one.
                if (FAbort) {
                    aborted = true;
                    return;
                }
                if (FDeviceHandler->CheckVersion(cmd->MinVer()) == VC_Smaller) {
                    skip = true;
                    return;
                }
                NotifyHere([&](IQueueHandler* o) { o->ExecuteCommand(remembered, cmd); });
                running = cmd;
                cmd->OnCommandMessage = [this](TCommandBase*, const QString& msg) { CommandMessage(msg); };
                cmd->OnCommandReply = [this](TCommandBase*, const QString& reply) { CommandReply(reply); };
                cmd->CreateCommand();
            });
            if (aborted) {
                recordFailure();
                break;
            }
            if (skip) {
                ++idx;
                continue;
            }
            cmd->Send();
            if (!WaitForCommand(cmd))
                break;
            if (FAbort)
                TMainThread::Synchronize([cmd] { cmd->Cancel(); });
            if (FAbort && cmd->CmdError() != CE_Ok) {
                // Ended where it was; a command that had done its work before counts as done.
                recordFailure();
                idx = count;
            } else if (cmd->CmdError() != CE_Ok) {
                switch (entry.HandleErr) {
                case QEH_Stop:
                    recordFailure();
                    idx = count;
                    break;
                case QEH_Jump:
                case QEH_JumpNoError: {
                    if (entry.HandleErr == QEH_Jump)
                        recordFailure();
                    int32_t next = idx + 1;
                    while (next < count && !entries[next].IsJumpPoint)
                        ++next;
                    idx = next - 1; // the jump point runs next; without one the queue ends
                    break;
                }
                case QEH_Continue:
                    break;
                }
            }
            running = nullptr;
            TMainThread::Synchronize([&] {
                cmd->OnCommandMessage = nullptr;
                cmd->OnCommandReply = nullptr;
            });
            Notify([&](IQueueHandler* o) { o->CommandExecuted(remembered, cmd); });
            ++idx;
        }
    } catch (...) {
        // The queue is abandoned but reported, so the handler takes the next one.
        recordFailure();
        if (running) {
            TCommandBase* cmd = running;
            TMainThread::Synchronize([cmd] {
                cmd->OnCommandMessage = nullptr;
                cmd->OnCommandReply = nullptr;
            });
        }
    }
    if (FTerminated)
        return;

    const EQueueHandlerErr result = failed ? QH_CommandFailed : QH_Ok;
    const int32_t index = failed ? failedIdx : 0;
    try {
        TMainThread::Synchronize([&] {
            // Cleared on the main thread as part of the report: a queue handed over from inside the
            // report (or by a click at that moment) is accepted, and the reported one stays alive
            // until every observer has had it.
            FInProgress = false;
            // What the window validates at the queue's end is behind the commands now: whatever
            // they still take into the model, they validate themselves.
            for (const TQueueEntry& entry : entries)
                entry.Command->SetQueueEnded(true);
            NotifyHere([&](IQueueHandler* o) { o->QueueFinished(LQueue, result, index); });
        });
    } catch (...) {
        // A failing observer does not stop the handler.
    }
}
