#pragma once

#include <functional>
#include <thread>

// The one road from worker threads to the main thread.
//
// Synchronize: a worker blocks until the main thread has run the call; on the main thread the call
// runs at once. Queue: a deferred call, run later by the main thread's event loop; the caller does
// not wait. ServeUntil / Join: the main thread's waits for workers; they keep running pending
// synchronous calls (never deferred calls, never user input), so a worker that is itself inside
// Synchronize cannot deadlock the wait.
class TMainThread {
public:
    TMainThread() = delete;

    static bool IsMainThread();

    // Runs call on the main thread and waits for it. An exception it throws is rethrown here.
    static void Synchronize(const std::function<void()>& call);

    // Runs call later on the main thread, after the event being handled has returned.
    static void Queue(std::function<void()> call);

    // Main thread: serves synchronous calls until done() holds or timeoutMs passes (-1: no limit).
    // Returns done(). From a worker it simply polls.
    static bool ServeUntil(const std::function<bool()>& done, int timeoutMs = -1);

    // Joins a worker thread from any thread; on the main thread it serves synchronous calls meanwhile.
    static void Join(std::thread& worker);

    // Runs the synchronous calls that are waiting now (main thread only); returns how many ran.
    static int ServePending();

    // Runs the deferred calls that are waiting now (main thread only); returns how many ran.
    // The event loop does this by itself; tests without a running loop call it.
    static int ProcessDeferred();

    // Wakes a serving wait so it tests its condition again.
    static void Wake();
};
