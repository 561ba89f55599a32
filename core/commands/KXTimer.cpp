#include "core/commands/KXTimer.h"

#include "core/MainThread.h"

TKXTimer::TKXTimer() = default;

TKXTimer::~TKXTimer()
{
    {
        std::lock_guard lock(FLock);
        FTerminated = true;
        FOnTimer = nullptr;
        FSignalled = true;
    }
    FEvent.notify_all();
    // An expiry may be waiting for the main thread right now: serve it (it calls nothing, the timer
    // is terminated) instead of blocking.
    TMainThread::Join(FThread);
}

uint32_t TKXTimer::Interval() const
{
    std::lock_guard lock(FLock);
    return FInterval;
}

void TKXTimer::SetInterval(uint32_t value)
{
    std::lock_guard lock(FLock);
    FInterval = value;
    FStart = true;
}

bool TKXTimer::Enabled() const
{
    std::lock_guard lock(FLock);
    return FEnabled;
}

void TKXTimer::SetEnabled(bool value)
{
    {
        std::lock_guard lock(FLock);
        FEnabled = value;
        FStart = true;
        FSignalled = true;
        ++FArmCount;
        if (value && !FThreadActive && !FTerminated) {
            // A thread that has cleared FThreadActive has released the lock for the last time, so
            // joining it here cannot wait for anything.
            if (FThread.joinable())
                FThread.join();
            FThreadActive = true;
            FThread = std::thread([this] { Execute(); });
        }
    }
    FEvent.notify_all();
}

bool TKXTimer::AutoReload() const
{
    std::lock_guard lock(FLock);
    return FAutoReload;
}

void TKXTimer::SetAutoReload(bool value)
{
    std::lock_guard lock(FLock);
    FAutoReload = value;
}

TKXTimer::TOnNotify TKXTimer::OnTimer() const
{
    std::lock_guard lock(FLock);
    return FOnTimer;
}

void TKXTimer::SetOnTimer(TOnNotify value)
{
    std::lock_guard lock(FLock);
    FOnTimer = std::move(value);
}

bool TKXTimer::ThreadRunning() const
{
    std::lock_guard lock(FLock);
    return FThreadActive;
}

void TKXTimer::Execute()
{
    std::unique_lock lock(FLock);
    bool armed = false;
    TClock::time_point deadline{};
    for (;;) {
        if (FTerminated)
            break;
        if (FStart) {
            FStart = false;
            if (!FEnabled)
                break;
            deadline = TClock::now() + std::chrono::milliseconds(FInterval);
            armed = true;
        }
        if (!armed)
            break; // idle: the thread ends and is started again when the timer is next armed
        FEvent.wait_until(lock, deadline, [this] { return FSignalled || FTerminated; });
        FSignalled = false;
        if (FTerminated)
            break;
        if (FStart)
            continue; // restart: a new interval begins now
        if (TClock::now() < deadline)
            continue;
        armed = FAutoReload;
        if (armed)
            deadline = TClock::now() + std::chrono::milliseconds(FInterval);
        if (FEnabled) {
            const uint64_t arm = FArmCount;
            lock.unlock();
            TMainThread::Synchronize([this, arm] {
                TOnNotify handler;
                {
                    std::lock_guard guard(FLock);
                    // Disabled, re-armed or dying since the expiry: nothing is delivered.
                    if (FTerminated || !FEnabled || FArmCount != arm)
                        return;
                    handler = FOnTimer;
                }
                if (handler)
                    handler(this);
            });
            lock.lock();
        }
    }
    FThreadActive = false;
}
