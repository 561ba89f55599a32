#pragma once

#include <QString>
#include <functional>

// Waits on the main thread until done() holds, serving hand-offs, deferred calls and Qt events.
// Returns done(); gives up after timeoutMs, with one serving pass begun after that time.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 30000);

// Lets the main thread serve hand-offs and events for the given time; what came due within it has run.
void ServeFor(int ms);

// A file of the public traffic samples beside the project ("ais/sample.aivdm").
QString TestDataPath(const QString& relative);
