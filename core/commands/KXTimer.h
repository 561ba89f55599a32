#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// A command's reply time-out: a one-shot (or auto-reloading) timer whose expiry is delivered on the
// main thread. Its thread runs only while the timer is armed: it starts when the timer is armed and
// ends once the timer has expired or been disabled, so thousands of idle commands hold no threads.
class TKXTimer {
public:
    using TOnNotify = std::function<void(TKXTimer* Sender)>;

    TKXTimer();
    ~TKXTimer();
    TKXTimer(const TKXTimer&) = delete;
    TKXTimer& operator=(const TKXTimer&) = delete;

    uint32_t Interval() const;
    // Takes effect at the thread's next wake-up; it does not restart a running wait by itself.
    void SetInterval(uint32_t value);

    bool Enabled() const;
    // True (re)arms the timer for Interval ms from now; False cancels a pending expiry.
    void SetEnabled(bool value);

    bool AutoReload() const;
    void SetAutoReload(bool value);

    TOnNotify OnTimer() const;
    void SetOnTimer(TOnNotify value);

    // Whether the timer's thread exists now (it ends while the timer is idle).
    bool ThreadRunning() const;

private:
    using TClock = std::chrono::steady_clock;

    void Execute();

    mutable std::mutex FLock; // guards every field below
    std::condition_variable FEvent;
    bool FSignalled = false;
    TOnNotify FOnTimer;
    uint32_t FInterval = 0;
    bool FEnabled = false;
    bool FAutoReload = false;
    bool FStart = false;      // a (re)start is pending
    bool FTerminated = false;
    bool FThreadActive = false;
    uint64_t FArmCount = 0;   // counts (re)starts, so an expiry overtaken by a re-arm is not delivered
    std::thread FThread;
};
