#pragma once

#include "core/commands/CommandBase.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// What a command's failure (any result but CE_Ok) means for the rest of its queue.
enum EQueueErrHandling : int {
    QEH_Continue,    // go on; the queue's result is not affected
    QEH_Stop,        // record the failure and end the queue
    QEH_Jump,        // record the failure and go on at the next jump point
    QEH_JumpNoError, // go on at the next jump point, recording nothing
};

struct TQueueEntry {
    TCommandBase* Command = nullptr;
    EQueueErrHandling HandleErr = QEH_Continue;
    bool IsJumpPoint = false;
};

// A titled list of commands run one after the other; it owns its commands.
class TCommandQueue {
public:
    explicit TCommandQueue(const QString& LTitle);
    ~TCommandQueue();
    TCommandQueue(const TCommandQueue&) = delete;
    TCommandQueue& operator=(const TCommandQueue&) = delete;

    // Appends the command; the queue owns it from now on. Returns it for the caller's convenience.
    TCommandBase* AddCommand(std::unique_ptr<TCommandBase> LCmd, EQueueErrHandling LHandleErr,
                             bool LIsJumpPoint = false);

    QString QueueTitle() const { return FQueueTitle; }
    const QList<TQueueEntry>& QueueCommands() const { return FQueueCommands; }

private:
    QString FQueueTitle;
    QList<TQueueEntry> FQueueCommands;
    std::vector<std::unique_ptr<TCommandBase>> FOwned;
};
