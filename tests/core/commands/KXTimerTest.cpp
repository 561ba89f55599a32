/*
 * Checks TKXTimer, which waits on its own thread and delivers each expiry to its handler on the
 * main thread. A timer fires once per SetEnabled(true) unless auto reload is on, and arming it
 * again restarts the interval. Disabling or destroying it cancels a pending expiry, and its thread
 * exists only while it waits. TTimerProbe records how often the handler ran, whether every call
 * was on the main thread, and how long after arming the last call came.
 */
#include "core/commands/KXTimer.h"

#include "core/MainThread.h"
#include "tests/support/TestWait.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

struct TTimerProbe {
    TKXTimer timer;
    int fired = 0;
    bool onMainThread = true;
    QElapsedTimer clock;
    qint64 firedAt = -1;

    explicit TTimerProbe(uint32_t interval)
    {
        timer.SetInterval(interval);
        timer.SetOnTimer([this](TKXTimer* sender) {
            EXPECT_EQ(sender, &timer);
            // Accumulated with and, so a single call off the main thread keeps it false.
            onMainThread = onMainThread && TMainThread::IsMainThread();
            ++fired;
            firedAt = clock.elapsed();
        });
    }
    void Arm()
    {
        // The clock restarts with each Arm, so firedAt counts from the last arming.
        clock.start();
        timer.SetEnabled(true);
    }
};

} // namespace

TEST(KXTimer, FiresOnceOnTheMainThreadAfterItsInterval)
{
    TTimerProbe probe(200);
    probe.Arm();
    ASSERT_TRUE(WaitUntil([&] { return probe.fired == 1; }));
    EXPECT_GE(probe.firedAt, 200);
    EXPECT_TRUE(probe.onMainThread);
    // Its thread hands an expiry over and waits for it: once the thread has ended, none can follow.
    ASSERT_TRUE(WaitUntil([&] { return !probe.timer.ThreadRunning(); }));
    EXPECT_EQ(probe.fired, 1) << "a timer without auto reload fires once";
    EXPECT_TRUE(probe.timer.Enabled()) << "expiry does not clear Enabled";
}

TEST(KXTimer, ArmingAgainRestartsTheInterval)
{
    TTimerProbe probe(400);
    probe.Arm();
    // Not serving meanwhile: however late this thread runs again, the first expiry cannot have
    // been delivered before the second call.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(probe.fired, 0);
    probe.Arm(); // the clock restarts with the second call
    ASSERT_TRUE(WaitUntil([&] { return probe.fired == 1; }));
    // This is measured from the second arming, about 200 ms in, so an expiry 400 ms after the
    // first arming would have shown a value near 200.
    EXPECT_GE(probe.firedAt, 400);
}

TEST(KXTimer, IntervalSetWhileIdleWaitsForEnabled)
{
    TTimerProbe probe(100);
    // The second interval replaces the first; a firedAt of at least 150 shows that it was used.
    probe.timer.SetInterval(150);
    // The main thread is served without arming, so neither an expiry nor a thread may appear.
    ServeFor(400);
    EXPECT_EQ(probe.fired, 0);
    EXPECT_FALSE(probe.timer.ThreadRunning());
    probe.Arm();
    ASSERT_TRUE(WaitUntil([&] { return probe.fired == 1; }));
    EXPECT_GE(probe.firedAt, 150);
}

TEST(KXTimer, DisablingCancelsThePendingExpiry)
{
    TTimerProbe probe(200);
    probe.Arm();
    probe.timer.SetEnabled(false);
    ASSERT_TRUE(WaitUntil([&] { return !probe.timer.ThreadRunning(); }));
    EXPECT_EQ(probe.fired, 0);
}

TEST(KXTimer, AutoReloadFiresEveryInterval)
{
    TTimerProbe probe(100);
    probe.timer.SetAutoReload(true);
    probe.Arm();
    ASSERT_TRUE(WaitUntil([&] { return probe.fired >= 3; }));
    probe.timer.SetEnabled(false);
    const int seen = probe.fired;
    ASSERT_TRUE(WaitUntil([&] { return !probe.timer.ThreadRunning(); }));
    EXPECT_LE(probe.fired, seen + 1) << "an expiry already handed over may still arrive, nothing after";
}

TEST(KXTimer, ThreadEndsWhenIdleAndStartsAgainWhenArmed)
{
    TTimerProbe probe(50);
    EXPECT_FALSE(probe.timer.ThreadRunning()) << "no thread before the timer is first armed";
    probe.Arm();
    EXPECT_TRUE(probe.timer.ThreadRunning());
    // The thread ends by itself after the single expiry, and arming again starts a new one.
    ASSERT_TRUE(WaitUntil([&] { return probe.fired == 1 && !probe.timer.ThreadRunning(); }));
    probe.Arm();
    ASSERT_TRUE(WaitUntil([&] { return probe.fired == 2; }));
}

TEST(KXTimer, ReArmInsideTheHandlerFiresAgain)
{
    TKXTimer timer;
    int fired = 0;
    timer.SetInterval(50);
    timer.SetOnTimer([&](TKXTimer* t) {
        // Each call re-arms until the third, so the count stops at 3.
        if (++fired < 3)
            t->SetEnabled(true);
    });
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return fired == 3; }));
}

TEST(KXTimer, DestroyingAnArmedTimerNeitherCallsNorBlocks)
{
    int fired = 0;
    {
        auto timer = std::make_unique<TKXTimer>();
        timer->SetInterval(30);
        timer->SetOnTimer([&](TKXTimer*) { ++fired; });
        timer->SetEnabled(true);
        // Keep the main thread away long enough that the expiry is waiting for it when the timer dies.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        timer.reset();
    }
    // Serving the main thread after destruction gives any expiry already handed over a chance to
    // arrive; none does.
    ServeFor(100);
    EXPECT_EQ(fired, 0);

    auto armed = std::make_unique<TKXTimer>();
    armed->SetInterval(60000);
    armed->SetOnTimer([&](TKXTimer*) { ++fired; });
    armed->SetEnabled(true);
    armed.reset(); // returns at once although a minute is still to wait
    EXPECT_EQ(fired, 0);
}
