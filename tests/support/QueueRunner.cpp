/*
 * Attaches to the queue handler for the runner's whole life, hands it queues and records what it
 * reports back. Run clears the lists of the last run, then serves the main thread until the
 * finished count rises past the value it held before the hand-over.
 */
#include "tests/support/QueueRunner.h"

#include "tests/support/TestWait.h"

TQueueRunner::TQueueRunner() : FHandler(TQueueHandler::GetInstance())
{
    FHandler->Attach(this);
}

TQueueRunner::~TQueueRunner()
{
    FHandler->Detach(this);
    TQueueHandler::ReleaseInstance();
}

bool TQueueRunner::Run(std::unique_ptr<TCommandQueue> LQueue, int LTimeoutMs)
{
    Executed.clear();
    Replies.clear();
    Messages.clear();
    // Comparing with the count taken before the hand-over keeps a finish from an earlier queue
    // from ending this wait.
    const int before = FinishedCount;
    if (FHandler->ExecuteCue(LQueue) != QH_Ok)
        return false;
    return WaitUntil([&] { return FinishedCount > before; }, LTimeoutMs);
}

bool TQueueRunner::RunCommand(std::unique_ptr<TCommandBase> LCmd, int LTimeoutMs)
{
    auto queue = std::make_unique<TCommandQueue>(LCmd->Title());
    queue->AddCommand(std::move(LCmd), QEH_Stop);
    return Run(std::move(queue), LTimeoutMs);
}

void TQueueRunner::QueueFinished(TCommandQueue*, EQueueHandlerErr LErr, int32_t LIdx)
{
    Result = LErr;
    FailedIndex = LIdx;
    ++FinishedCount;
}

void TQueueRunner::CommandExecuted(int32_t, TCommandBase* LCmd)
{
    Executed << LCmd->Title() + QStringLiteral(": ") + TCommandBase::ErrToStr(LCmd->CmdError());
}
