#pragma once

#include "core/InterfacedObject.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class TSerialCom;

class ICommunication {
public:
    virtual ~ICommunication() = default;
    virtual void DataSent(const QByteArray& LData) = 0;
    virtual void DataReceived(const QByteArray& LData) = 0;
    virtual void NMEATelReceived(const QString& LTel, bool LCheckSumOk) = 0;
};

struct TCommandEntry {
    QString Command; // one received chunk, one character per byte
};

// The meeting point of all NMEA traffic: outgoing bytes go to the observers (the main window writes
// them to the port); received bytes are cut into sentences on the hub's own thread and handed, each
// with its validity flag, to the observers on the main thread.
class TCommunication : public TRefCountedSingleton<TCommunication> {
public:
    void Attach(ICommunication* LObs);
    void Detach(ICommunication* LObs);

    void SendData(const QByteArray& LData);
    void DataReceived(const QByteArray& LData);

    TSerialCom* SerialCom() const { return FSerCom.load(); }
    void SetSerialCom(TSerialCom* value) { FSerCom.store(value); }

    // Length of the received text still waiting for its line feed, as of the last cycle.
    qsizetype PendingSize() const { return FPendingSize.load(); }

    // The longest unterminated sentence kept while waiting for its line feed.
    static constexpr qsizetype kMaxPendingSentence = 4096;

private:
    friend class TRefCountedSingleton<TCommunication>;
    friend class TCommunicationTestAccess;

    TCommunication();
    ~TCommunication();

    void Execute();
    void Wake();
    void ProcessCycle();
    void CutSentences();
    static qsizetype FindSentenceStart(const QString& text, qsizetype from = 0);

    std::atomic<TSerialCom*> FSerCom{nullptr};
    std::thread FThread;
    std::mutex FEventMutex; // guards FSignalled: set by destruction and by received line ends
    std::condition_variable FEvent;
    bool FSignalled = false;
    std::atomic<bool> FTerminated{false};
    const unsigned FCycleTimeMs = 100;

    std::mutex FLock; // guards the append to the write list and the swap of the indexes
    QList<TCommandEntry> FLists[2];
    int FWriteIndex = 0;
    int FReadIndex = 1;

    QString FPending; // received text not yet cut; the hub thread's own
    std::atomic<qsizetype> FPendingSize{0};
    TObserverList<ICommunication> FObservers; // changed and notified on the main thread only
};
