#pragma once

#include <QString>
#include <functional>

// Waits on the main thread until done() holds, serving hand-offs, deferred calls and Qt events.
// Returns done(); gives up after timeoutMs, with one serving pass begun after that time.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 30000);

// How long a test waits for a command queue to end. A queue always ends, each command by its reply or
// its time-out: the limit only catches one that hangs, and a loaded machine may take minutes.
constexpr int kQueueEndMs = 300000;

// Lets the main thread serve hand-offs and events for the given time; what came due within it has run.
void ServeFor(int ms);

// A file of the public traffic samples beside the project ("ais/sample.aivdm").
QString TestDataPath(const QString& relative);
