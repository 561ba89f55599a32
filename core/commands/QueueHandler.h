#pragma once

#include "core/commands/CommandQueue.h"
#include "core/InterfacedObject.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TDeviceHandler;

enum EQueueHandlerErr : int { QH_Ok, QH_PortClosed, QH_QueueInProgress, QH_UserStop, QH_CommandFailed };

// Observers of the queue handler; every call arrives on the main thread.
class IQueueHandler {
public:
    virtual ~IQueueHandler() = default;
    virtual void QueueStarted(TCommandQueue* LQueue) = 0;
    // LIdx: index of the first recorded failure, 0 when there is none.
    virtual void QueueFinished(TCommandQueue* LQueue, EQueueHandlerErr LErr, int32_t LIdx) = 0;
    virtual void ExecuteCommand(int32_t LIdx, TCommandBase* LCmd) = 0;
    virtual void CommandExecuted(int32_t LIdx, TCommandBase* LCmd) = 0;
    virtual void CommandReply(const QString& LReply) = 0;
    virtual void QueueMessage(const QString& LMsg) = 0;
};

// Runs one command queue at a time on its own thread, one command after the other.
//
// The queue thread only waits: version checks, notifications, CreateCommand and everything a command
// does with the model run on the main thread through the synchronous hand-off, so the model is read
// consistently while the user works on it.
class TQueueHandler : public TRefCountedSingleton<TQueueHandler> {
public:
    void Attach(IQueueHandler* LObs);
    void Detach(IQueueHandler* LObs);

    // Main thread. Takes the queue when it is accepted (QH_Ok); a refused queue stays the caller's.
    EQueueHandlerErr ExecuteCue(std::unique_ptr<TCommandQueue>& LQueue);
    static QString ErrorToStr(EQueueHandlerErr LErr);
    // Main thread. Ends the running queue as failed at the command it is on, without waiting for
    // that command's time-out: the command ends with CE_Other and no later one runs. The failure is
    // recorded like any other (the first one recorded is reported). Nothing when no queue runs.
    void AbortQueue();

    bool InProgress() const { return FInProgress.load(); }
    // The queue last accepted (running or done), owned by the handler; main thread.
    TCommandQueue* CurrentQueue() const;

private:
    friend class TRefCountedSingleton<TQueueHandler>;
    TQueueHandler();
    ~TQueueHandler();

    void Execute();
    void RunQueue(TCommandQueue* LQueue);
    bool WaitForCommand(TCommandBase* LCmd);
    template <class F>
    void NotifyHere(F&& call); // main thread
    template <class F>
    void Notify(F&& call); // from the queue thread, through the hand-off
    void FreeRetired();
    void CommandMessage(const QString& LMsg);
    void CommandReply(const QString& LReply);

    static constexpr int kFinishedPollMs = 2;

    std::thread FThread;
    std::mutex FEventLock; // guards FSignalled and FCurrent's hand-over to the queue thread
    std::condition_variable FEvent;
    bool FSignalled = false;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FInProgress{false};
    std::atomic<bool> FAbort{false}; // set by AbortQueue, cleared when a queue is accepted
    std::unique_ptr<TCommandQueue> FCurrent;
    // Queues replaced while a notification was running: freed once it has returned, so an observer
    // never holds a freed queue.
    std::vector<std::unique_ptr<TCommandQueue>> FRetired;
    int FNotifyDepth = 0; // main thread only
    TObserverList<IQueueHandler> FObservers; // main thread only
    TDeviceHandler* FDeviceHandler;
};
