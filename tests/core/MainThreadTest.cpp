/*
 * Checks how TMainThread hands calls to the main thread. Synchronize runs a call in place when
 * already on the main thread. From a worker it blocks until the main thread has run the call, and
 * any exception travels back to the worker. Queue defers calls in order without blocking. Join and
 * ServeUntil serve pending hand-offs while waiting but leave deferred calls for ProcessDeferred or
 * the event loop.
 */
#include "core/MainThread.h"

#include "tests/support/TestWait.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

TEST(MainThread, CallOnTheMainThreadRunsAtOnce)
{
    ASSERT_TRUE(TMainThread::IsMainThread());
    int runs = 0;
    TMainThread::Synchronize([&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST(MainThread, WorkerCallRunsOnTheMainThreadAndWaits)
{
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        TMainThread::Synchronize([&] { ranOnMain = TMainThread::IsMainThread(); });
        returned = true;
    });
    // returned turns true only after the main thread has run the worker's call, so this wait has
    // to let hand-offs through.
    EXPECT_TRUE(WaitUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST(MainThread, ExceptionsReachTheWorker)
{
    std::atomic<bool> caught{false};
    std::thread worker([&] {
        try {
            TMainThread::Synchronize([] { throw std::runtime_error("observer failed"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
    });
    TMainThread::Join(worker);
    EXPECT_TRUE(caught);
}

TEST(MainThread, JoinServesAWorkerThatIsInsideAHandOff)
{
    // Without serving, the main thread waiting for this worker would deadlock.
    int calls = 0;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            TMainThread::Synchronize([&] { ++calls; });
    });
    TMainThread::Join(worker);
    EXPECT_EQ(calls, 50);
}

TEST(MainThread, ServeUntilGivesUpAfterItsTimeout)
{
    // An always-false predicate gives false once the 20 ms are up. A true predicate still gives
    // true with a timeout of 0, so the predicate is checked before the time limit.
    EXPECT_FALSE(TMainThread::ServeUntil([] { return false; }, 20));
    EXPECT_TRUE(TMainThread::ServeUntil([] { return true; }, 0));
}

TEST(MainThread, DeferredCallsRunLaterInOrderWithoutBlocking)
{
    QList<int> order;
    TMainThread::Queue([&] { order.append(1); });
    TMainThread::Queue([&] { order.append(2); });
    EXPECT_TRUE(order.isEmpty());
    std::thread worker([&] { TMainThread::Queue([&] { order.append(3); }); });
    worker.join();
    EXPECT_TRUE(WaitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (QList<int>{1, 2, 3}));
}

TEST(MainThread, ServingWaitsDoNotRunDeferredCalls)
{
    bool deferredRan = false;
    TMainThread::Queue([&] { deferredRan = true; });
    std::thread worker([] { TMainThread::Synchronize([] {}); });
    TMainThread::Join(worker);
    // Join served the worker's hand-off but left the queued call waiting.
    EXPECT_FALSE(deferredRan);
    TMainThread::ProcessDeferred();
    EXPECT_TRUE(deferredRan);
}

TEST(MainThread, EventLoopServesHandOffs)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        TMainThread::Synchronize([] {});
        done = true;
        // The exit is queued, so it runs from the loop that exec starts; exec therefore returns
        // only after it has served the hand-off above.
        TMainThread::Queue([] { QCoreApplication::exit(0); });
    });
    QCoreApplication::exec();
    worker.join();
    EXPECT_TRUE(done);
}

} // namespace
