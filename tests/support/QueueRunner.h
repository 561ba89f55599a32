#pragma once

#include "core/commands/QueueHandler.h"
#include "tests/support/TestWait.h"

#include <QStringList>
#include <memory>

// Runs command queues through the queue handler the way the main window does, and records what the
// handler reports.
class TQueueRunner : public IQueueHandler {
public:
    TQueueRunner();
    ~TQueueRunner() override;

    // Hands the queue over and waits for its end; false when it was refused or did not end in time.
    bool Run(std::unique_ptr<TCommandQueue> LQueue, int LTimeoutMs = kQueueEndMs);
    // Runs one command in a queue of its own.
    bool RunCommand(std::unique_ptr<TCommandBase> LCmd, int LTimeoutMs = kQueueEndMs);

    EQueueHandlerErr Result = QH_Ok;
    int32_t FailedIndex = 0;
    QStringList Executed; // "<title>: <result text>" per command run, in order
    QStringList Replies;
    QStringList Messages;
    int FinishedCount = 0;

    void QueueStarted(TCommandQueue*) override {}
    void QueueFinished(TCommandQueue* LQueue, EQueueHandlerErr LErr, int32_t LIdx) override;
    void ExecuteCommand(int32_t, TCommandBase*) override {}
    void CommandExecuted(int32_t LIdx, TCommandBase* LCmd) override;
    void CommandReply(const QString& LReply) override { Replies << LReply; }
    void QueueMessage(const QString& LMsg) override { Messages << LMsg; }

private:
    TQueueHandler* FHandler;
};
