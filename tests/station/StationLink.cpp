/*
 * Station outputs wait in TStationOutbox by due time, and each link has a worker thread that
 * delivers them. TStationHubLink observes the hub. Bytes Brelwick sends go to TSimStation::Receive
 * on the sender's thread, and the answers are posted to the outbox. A condition variable then
 * wakes the thread, which hands due outputs to DataReceived. TStationPty serves a pseudo-terminal:
 * its thread writes due outputs and, if asked, the periodic sentences to the master side, and
 * posts the station's answers to what it reads. After a hang-up the pty's thread has closed both
 * ends and ended, and ComeBack can open a new terminal under the same link.
 */
#include "tests/station/StationLink.h"

#include "core/MainThread.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Neither worker waits longer than this, so a stop or hang-up request is noticed within about 20
// ms even when nothing is queued.
constexpr int kIdlePollMs = 20;
constexpr int kPeriodicMs = 1000;
constexpr int kWriteStallMs = 200;
} // namespace

// ---------------------------------------------------------------------------------------------

void TStationOutbox::Post(const QList<TStationOutput>& outputs)
{
    const auto now = TClock::now();
    std::lock_guard lock(FLock);
    for (const TStationOutput& o : outputs)
        FQueue.emplace(now + std::chrono::milliseconds(o.DelayMs), o); // equal times keep their order
}

// The multimap is ordered by due time, so the loop takes entries from the front until one lies in
// the future.
QList<TStationOutput> TStationOutbox::TakeDue(int& nextMs)
{
    const auto now = TClock::now();
    std::lock_guard lock(FLock);
    QList<TStationOutput> due;
    while (!FQueue.empty() && FQueue.begin()->first <= now) {
        due << FQueue.begin()->second;
        FQueue.erase(FQueue.begin());
    }
    // duration_cast truncates: with 4.6 ms left it gives 4, and the +1 makes 5, so the next wait
    // does not end just before the output is due and loop again.
    nextMs = FQueue.empty()
                 ? -1
                 : int(std::chrono::duration_cast<std::chrono::milliseconds>(FQueue.begin()->first - now).count()) + 1;
    return due;
}

void TStationOutbox::Clear()
{
    std::lock_guard lock(FLock);
    FQueue.clear();
}

// ---------------------------------------------------------------------------------------------

TStationHubLink::TStationHubLink(TSimStation& station) : FStation(station), FCom(TCommunication::GetInstance())
{
    FCom->Attach(this);
    FThread = std::thread([this] { Execute(); });
}

TStationHubLink::~TStationHubLink()
{
    FCom->Detach(this);
    // FStop is set before the wake, so the woken thread sees it and leaves its loop.
    FStop = true;
    {
        std::lock_guard lock(FWakeLock);
        FWake = true;
    }
    FWakeCv.notify_all();
    TMainThread::Join(FThread); // the thread may be handing received bytes to the main thread
    // Pairs with the GetInstance call in the constructor.
    TCommunication::ReleaseInstance();
}

void TStationHubLink::SendRaw(const QByteArray& data)
{
    FOutbox.Post({TStationOutput{0, data, false}});
    {
        std::lock_guard lock(FWakeLock);
        FWake = true;
    }
    FWakeCv.notify_all();
}

void TStationHubLink::DataSent(const QByteArray& LData)
{
    // Once hung up, the station hears nothing more.
    if (FHungUp)
        return;
    FOutbox.Post(FStation.Receive(LData));
    {
        std::lock_guard lock(FWakeLock);
        FWake = true;
    }
    FWakeCv.notify_all();
}

void TStationHubLink::Execute()
{
    while (!FStop) {
        int nextMs = -1;
        for (const TStationOutput& o : FOutbox.TakeDue(nextMs)) {
            // A hang-up output drops everything still queued, and its own data is not delivered
            // either.
            if (o.HangUp) {
                FHungUp = true;
                FOutbox.Clear();
            }
            if (FHungUp || FStop)
                break;
            FCom->DataReceived(o.Data);
        }
        const int wait = nextMs < 0 ? kIdlePollMs : std::min(nextMs, kIdlePollMs);
        std::unique_lock lock(FWakeLock);
        // The predicate returns at once if a wake was posted before the wait began; FWake is reset
        // afterwards so the next wake is seen.
        FWakeCv.wait_for(lock, std::chrono::milliseconds(wait), [this] { return FWake; });
        FWake = false;
    }
}

// ---------------------------------------------------------------------------------------------

TStationPty::TStationPty(TSimStation& station, bool periodic, TOnTraffic onTraffic, const QString& link)
    : FStation(station), FPeriodic(periodic), FOnTraffic(std::move(onTraffic)), FLink(link)
{
    // On failure no thread is started and the line reports closed.
    if (!OpenLine())
        FHungUp = true;
}

TStationPty::~TStationPty()
{
    FStop = true;
    if (FThread.joinable())
        FThread.join();
    CloseAll();
    if (!FLink.isEmpty())
        ::unlink(QFile::encodeName(FLink).constData());
}

bool TStationPty::OpenLine()
{
    // Non-blocking, so a write nobody reads returns EAGAIN and writeAll can give up after a stall
    // instead of blocking the thread.
    FMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    char name[256] = {};
    if (FMaster < 0 || grantpt(FMaster) != 0 || unlockpt(FMaster) != 0 || ptsname_r(FMaster, name, sizeof name) != 0) {
        CloseAll();
        return false;
    }
    FTerminal = QString::fromLocal8Bit(name);
    // Holding the terminal side open keeps the line alive while Brelwick has the port closed.
    FSlave = ::open(name, O_RDWR | O_NOCTTY);
    termios tio{};
    if (FSlave >= 0 && tcgetattr(FSlave, &tio) == 0) {
        // Raw mode lets bytes pass unchanged, without echo or line editing.
        cfmakeraw(&tio);
        tcsetattr(FSlave, TCSANOW, &tio);
    }
    if (!FLink.isEmpty()) {
        // Re-pointed in one step: whoever opens the link finds the old terminal or the new one.
        const QByteArray link = QFile::encodeName(FLink);
        const QByteArray fresh = link + ".new";
        ::unlink(fresh.constData());
        if (::symlink(name, fresh.constData()) != 0 || ::rename(fresh.constData(), link.constData()) != 0) {
            CloseAll();
            return false;
        }
    }
    // Both flags are cleared only now, just before a new thread starts serving the line.
    FHangUpRequest = false;
    FHungUp = false;
    FThread = std::thread([this] { Execute(); });
    return true;
}

bool TStationPty::ComeBack()
{
    if (FLink.isEmpty())
        return false;
    // The request makes the running thread close both ends and return, and the join waits for
    // that. CloseAll is harmless when the ends are already closed, because it sets them to -1.
    HangUp();
    if (FThread.joinable())
        FThread.join();
    CloseAll();
    FHungUp = true;
    FOutbox.Clear();
    return OpenLine();
}

void TStationPty::SendRaw(const QByteArray& data)
{
    FOutbox.Post({TStationOutput{0, data, false}});
}

void TStationPty::HangUp()
{
    FHangUpRequest = true;
}

void TStationPty::CloseAll()
{
    if (FSlave >= 0)
        ::close(FSlave);
    if (FMaster >= 0)
        ::close(FMaster);
    FSlave = -1;
    FMaster = -1;
}

void TStationPty::Execute()
{
    auto writeAll = [this](const QByteArray& data) {
        if (FOnTraffic)
            FOnTraffic("->", data);
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(FMaster, data.constData() + done, size_t(data.size() - done));
            if (n > 0) {
                done += n;
                continue;
            }
            // EAGAIN and EINTR, or a zero-byte write, fall through to waiting for the line to
            // accept more bytes.
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return;
            pollfd p{FMaster, POLLOUT, 0};
            if (::poll(&p, 1, kWriteStallMs) <= 0)
                return; // nobody reads the line: the rest is lost, as on a real wire
        }
    };

    // The first periodic burst leaves one second after the thread starts. Adding the interval,
    // rather than restarting from now, keeps a steady one-second cadence.
    auto nextPeriodic = TStationOutbox::TClock::now() + std::chrono::milliseconds(kPeriodicMs);
    char buffer[4096];
    while (!FStop) {
        int nextMs = -1;
        for (const TStationOutput& o : FOutbox.TakeDue(nextMs)) {
            if (o.HangUp)
                FHangUpRequest = true;
            if (FHangUpRequest)
                break;
            writeAll(o.Data);
        }
        if (FHangUpRequest) {
            CloseAll();
            FOutbox.Clear();
            FHungUp = true;
            return;
        }
        if (FPeriodic && TStationOutbox::TClock::now() >= nextPeriodic) {
            writeAll(FStation.Periodic());
            nextPeriodic += std::chrono::milliseconds(kPeriodicMs);
        }
        pollfd p{FMaster, POLLIN, 0};
        const int wait = nextMs < 0 ? kIdlePollMs : std::min(nextMs, kIdlePollMs);
        if (::poll(&p, 1, wait) <= 0)
            continue;
        // poll can return without POLLIN, for example with only a hang-up event. The read is then
        // skipped, and the sleep keeps the loop from spinning.
        const ssize_t n = (p.revents & POLLIN) ? ::read(FMaster, buffer, sizeof buffer) : -1;
        if (n > 0) {
            const QByteArray data(buffer, n);
            if (FOnTraffic)
                FOnTraffic("<-", data);
            FOutbox.Post(FStation.Receive(data));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait)); // no reader on the line now
        }
    }
}
