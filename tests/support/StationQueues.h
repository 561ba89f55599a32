#pragma once

// The command queues as the design lists them, for device-core tests that run them against the simulated
// station (they cannot link the window). The window's own Write queue differs in one entry: its save to
// flash stops on failure, so a half-written configuration is never stored.

#include "core/CommandQueue.h"

#include <memory>

// "Read Brelwick": outputs off, version, debug output, global functions, the AtoNs and their
// configuration, schedules and payloads, outputs restored.
std::unique_ptr<TCommandQueue> BuildReadQueue();
// "Write Brelwick" from the device list and live state as they are now.
std::unique_ptr<TCommandQueue> BuildWriteQueue();
// A queue of one command, mode QEH_Stop.
std::unique_ptr<TCommandQueue> BuildSingleQueue(const QString& LTitle, std::unique_ptr<TCommandBase> LCmd);
