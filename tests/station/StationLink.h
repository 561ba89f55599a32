#pragma once

// The two roads between the simulated station and Brelwick: in-process through the hub (fast tests),
// and through a pseudo-terminal that Brelwick opens with its real serial link.

#include "core/Communication.h"
#include "tests/station/SimStation.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// Station outputs waiting for their time.
class TStationOutbox {
public:
    using TClock = std::chrono::steady_clock;

    void Post(const QList<TStationOutput>& outputs);
    // The outputs due now, in order. nextMs: time until the next one (-1 when none is waiting).
    QList<TStationOutput> TakeDue(int& nextMs);
    void Clear();

private:
    std::mutex FLock; // guards FQueue
    std::multimap<TClock::time_point, TStationOutput> FQueue;
};

// In-process: the station is an observer of the hub. What Brelwick sends reaches the station at
// once; the station's answers are fed into the hub as received bytes, from the link's own thread.
class TStationHubLink : public ICommunication {
public:
    explicit TStationHubLink(TSimStation& station);
    ~TStationHubLink() override;

    // Sends bytes as the station, now.
    void SendRaw(const QByteArray& data);
    bool HungUp() const { return FHungUp; }

    void DataSent(const QByteArray& LData) override;
    void DataReceived(const QByteArray&) override {}
    void NMEATelReceived(const QString&, bool) override {}

private:
    void Execute();

    TSimStation& FStation;
    TCommunication* FCom;
    TStationOutbox FOutbox;
    std::atomic<bool> FHungUp{false};
    std::atomic<bool> FStop{false};
    std::mutex FWakeLock; // guards FWake
    std::condition_variable FWakeCv;
    bool FWake = false;
    std::thread FThread;
};

// A pseudo-terminal served by the station: Brelwick opens Path() as its serial port. The station
// keeps a handle on the terminal side itself, so Brelwick can close and reopen the port (reset).
class TStationPty {
public:
    // Traffic report for the station program: direction ("<-" received, "->" sent) and the bytes.
    using TOnTraffic = std::function<void(const char* direction, const QByteArray& data)>;

    // periodic: send the station's unsolicited sentences once a second (the station program does).
    // link: Brelwick reaches the terminal through a symbolic link of this path, which the station
    // points at it; Path() is then the link, and the station can come back after a hang-up under
    // the same name, as a USB serial adapter plugged in again does.
    explicit TStationPty(TSimStation& station, bool periodic = false, TOnTraffic onTraffic = {},
                         const QString& link = {});
    ~TStationPty();

    bool IsOpen() const { return !FHungUp; }
    QString Path() const { return FLink.isEmpty() ? FTerminal : FLink; }
    void SendRaw(const QByteArray& data);
    // Hangs up the line: the station closes its end of the terminal, and Brelwick's end sees the
    // line go down, as when the adapter is pulled. What the station still had to send is lost.
    void HangUp();
    bool HungUp() const { return FHungUp; }
    // After a hang-up (or hanging up first): a new terminal, the link pointed at it, served as
    // before. False without a link, or when no terminal could be had.
    bool ComeBack();

private:
    bool OpenLine();
    void Execute();
    void CloseAll();

    TSimStation& FStation;
    bool FPeriodic;
    TOnTraffic FOnTraffic;
    int FMaster = -1;
    int FSlave = -1;
    QString FLink;
    QString FTerminal;
    TStationOutbox FOutbox;
    std::atomic<bool> FHungUp{false};
    std::atomic<bool> FHangUpRequest{false};
    std::atomic<bool> FStop{false};
    std::thread FThread;
};
