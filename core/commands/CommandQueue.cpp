#include "core/commands/CommandQueue.h"

TCommandQueue::TCommandQueue(const QString& LTitle) : FQueueTitle(LTitle) {}

TCommandQueue::~TCommandQueue()
{
    // Commands go in list order, each detaching itself from the hub.
    for (auto& cmd : FOwned)
        cmd.reset();
}

TCommandBase* TCommandQueue::AddCommand(std::unique_ptr<TCommandBase> LCmd, EQueueErrHandling LHandleErr,
                                        bool LIsJumpPoint)
{
    TCommandBase* cmd = LCmd.get();
    FOwned.push_back(std::move(LCmd));
    FQueueCommands.append(TQueueEntry{cmd, LHandleErr, LIsJumpPoint});
    return cmd;
}
