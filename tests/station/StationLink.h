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
    explicit TStationPty(TSimStation& station, bool periodic = false, TOnTraffic onTraffic = {});
    ~TStationPty();

    bool IsOpen() const { return !FHungUp; }
    QString Path() const { return FPath; }
    void SendRaw(const QByteArray& data);
    // Hangs up the line: the terminal side sees the end of the connection.
    void HangUp();
    bool HungUp() const { return FHungUp; }

private:
    void Execute();
    void CloseAll();

    TSimStation& FStation;
    bool FPeriodic;
    TOnTraffic FOnTraffic;
    int FMaster = -1;
    int FSlave = -1;
    QString FPath;
    TStationOutbox FOutbox;
    std::atomic<bool> FHungUp{false};
    std::atomic<bool> FHangUpRequest{false};
    std::atomic<bool> FStop{false};
    std::thread FThread;
};
