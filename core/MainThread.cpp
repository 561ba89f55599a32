/*
 * Hands calls from worker threads to the main thread through two queues in one shared state.
 * Synchronous calls block their callers until a pass on the main thread runs them; deferred calls
 * run later in batches. Each enqueue also posts an event to the Qt application so that its loop
 * runs the matching pass. Without an application nothing is posted, and the main thread must call
 * ServePending, ServeUntil or ProcessDeferred itself. A wake counter kept under the same mutex
 * lets a wait notice Wake calls without missing any.
 */
#include "core/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>

namespace {

// Longest sleep of one ServeUntil pass, so done() is tested again at least this often even when
// nothing wakes the wait.
constexpr int kServePollMs = 5;

// The entry lives on the calling worker's stack. The queue holds its address, which stays valid
// because the worker does not return before done is set.
struct TSyncCall {
    const std::function<void()>* call = nullptr;
    bool done = false;
    std::exception_ptr error;
};

struct TState {
    std::mutex syncMutex; // guards syncCalls, the done flags and wakeups
    std::condition_variable syncCv;
    std::deque<TSyncCall*> syncCalls;
    uint64_t wakeups = 0; // counts Wake calls, so a serving wait sees one that came while it tested

    std::mutex deferredMutex; // guards deferredCalls
    std::deque<std::function<void()>> deferredCalls;
};

TState& state()
{
    static TState s;
    return s;
}

// Without an application object the main thread is the one that started the program.
const std::thread::id gStartThread = std::this_thread::get_id();

// Without an application object nothing is posted.
void postToEventLoop(void (*run)())
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, run, Qt::QueuedConnection);
}

void serveFromEventLoop() { TMainThread::ServePending(); }
void deferredFromEventLoop() { TMainThread::ProcessDeferred(); }

} // namespace

bool TMainThread::IsMainThread()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == gStartThread;
}

void TMainThread::Synchronize(const std::function<void()>& call)
{
    // On the main thread the call runs at once; queueing it would wait for a pass that this same
    // thread would have to run.
    if (IsMainThread()) {
        call();
        return;
    }
    TState& s = state();
    TSyncCall entry;
    entry.call = &call;
    {
        std::lock_guard lock(s.syncMutex);
        s.syncCalls.push_back(&entry);
    }
    // Wakes a ServeUntil wait, whose predicate sees that the queue is not empty; the posted event
    // covers a main thread that is idling in its event loop.
    s.syncCv.notify_all();
    postToEventLoop(&serveFromEventLoop);
    {
        std::unique_lock lock(s.syncMutex);
        // The same mutex guards done, so the write in ServePending cannot fall between the test
        // and the sleep.
        s.syncCv.wait(lock, [&] { return entry.done; });
    }
    if (entry.error)
        std::rethrow_exception(entry.error);
}

void TMainThread::Queue(std::function<void()> call)
{
    TState& s = state();
    {
        std::lock_guard lock(s.deferredMutex);
        s.deferredCalls.push_back(std::move(call));
    }
    // Each call posts one event, but each pass runs every queued call, so later events may find
    // the queue empty.
    postToEventLoop(&deferredFromEventLoop);
}

int TMainThread::ServePending()
{
    if (!IsMainThread())
        return 0;
    TState& s = state();
    int count = 0;
    for (;;) {
        TSyncCall* entry = nullptr;
        {
            // The entry is taken under the lock and run outside it, so workers can enqueue
            // meanwhile and are served in this same loop.
            std::lock_guard lock(s.syncMutex);
            if (s.syncCalls.empty())
                break;
            entry = s.syncCalls.front();
            s.syncCalls.pop_front();
        }
        std::exception_ptr error;
        try {
            (*entry->call)();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(s.syncMutex);
            entry->error = error;
            entry->done = true;
        }
        // All waiting workers share the condition variable, and each one rechecks only its own
        // done flag.
        s.syncCv.notify_all();
        ++count;
    }
    return count;
}

int TMainThread::ProcessDeferred()
{
    if (!IsMainThread())
        return 0;
    TState& s = state();
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard lock(s.deferredMutex);
        // Swapped out, so calls queued by a running call wait for the next pass.
        calls.swap(s.deferredCalls);
    }
    for (auto& call : calls)
        call();
    return int(calls.size());
}

bool TMainThread::ServeUntil(const std::function<bool()>& done, int timeoutMs)
{
    using clock = std::chrono::steady_clock;
    // A negative timeout means no limit, because the deadline is then never checked.
    const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    const bool main = IsMainThread();
    TState& s = state();
    for (;;) {
        uint64_t seen = 0;
        {
            std::lock_guard lock(s.syncMutex);
            // The counter is read before done() is tested, so a Wake between the test and the
            // sleep changes it and the wait ends at once.
            seen = s.wakeups;
        }
        if (main)
            ServePending();
        if (done())
            return true;
        if (timeoutMs >= 0 && clock::now() >= deadline)
            return false;
        std::unique_lock lock(s.syncMutex);
        s.syncCv.wait_for(lock, std::chrono::milliseconds(kServePollMs),
                          [&] { return (main && !s.syncCalls.empty()) || s.wakeups != seen; });
    }
}

void TMainThread::Join(std::thread& worker)
{
    if (!worker.joinable())
        return;
    // A thread cannot join itself, so it is detached instead.
    if (worker.get_id() == std::this_thread::get_id()) {
        worker.detach();
        return;
    }
    if (IsMainThread()) {
        // A watcher joins the worker so that this thread can keep serving its calls until it has ended.
        std::mutex m;
        std::condition_variable cv;
        bool finished = false;
        std::thread watcher([&] {
            worker.join();
            {
                std::lock_guard lock(m);
                finished = true;
            }
            Wake();
        });
        ServeUntil([&] {
            std::lock_guard lock(m);
            return finished;
        });
        // This returns promptly, because finished is set only after the worker's join has
        // returned.
        watcher.join();
        return;
    }
    worker.join();
}

void TMainThread::Wake()
{
    TState& s = state();
    {
        std::lock_guard lock(s.syncMutex);
        ++s.wakeups;
    }
    s.syncCv.notify_all();
}
