#include "core/Communication.h"

#include "core/HelperFunctions.h"
#include "core/MainThread.h"
#include "core/NMEA.h"

#include <chrono>

TCommunication::TCommunication()
{
    FThread = std::thread([this] { Execute(); });
}

TCommunication::~TCommunication()
{
    FTerminated = true;
    Wake();
    // The thread may be waiting for the main thread inside a notification: serve it while joining.
    TMainThread::Join(FThread);
}

void TCommunication::Attach(ICommunication* LObs)
{
    FObservers.Attach(LObs);
}

void TCommunication::Detach(ICommunication* LObs)
{
    FObservers.Detach(LObs);
}

void TCommunication::SendData(const QByteArray& LData)
{
    TMainThread::Synchronize([&] { FObservers.Notify([&](ICommunication* o) { o->DataSent(LData); }); });
}

void TCommunication::DataReceived(const QByteArray& LData)
{
    {
        std::lock_guard lock(FLock);
        FLists[FWriteIndex].append(TCommandEntry{THelperFunctions::ByteArrToStr(LData)});
    }
    // A line end may complete a sentence: wake the hub so a reply is handled as it arrives instead of
    // on the next cycle. Text without one waits for the cycle, which runs at least every cycle time.
    if (LData.contains('\n'))
        Wake();
    TMainThread::Synchronize([&] { FObservers.Notify([&](ICommunication* o) { o->DataReceived(LData); }); });
}

void TCommunication::Wake()
{
    {
        std::lock_guard lock(FEventMutex);
        FSignalled = true;
    }
    FEvent.notify_all();
}

void TCommunication::Execute()
{
    for (;;) {
        {
            std::unique_lock lock(FEventMutex);
            FEvent.wait_for(lock, std::chrono::milliseconds(FCycleTimeMs), [this] { return FSignalled; });
            FSignalled = false;
        }
        if (FTerminated)
            break;
        ProcessCycle();
    }
}

void TCommunication::ProcessCycle()
{
    {
        std::lock_guard lock(FLock);
        std::swap(FWriteIndex, FReadIndex);
    }
    QList<TCommandEntry>& readList = FLists[FReadIndex];
    try {
        for (const TCommandEntry& entry : readList) {
            if (FTerminated)
                break;
            FPending += entry.Command;
            CutSentences();
        }
    } catch (...) {
        // A failing observer or decode costs this cycle only.
    }
    // Emptied whatever happened, so no sentence is delivered twice.
    readList.clear();
    FPendingSize = FPending.size();
}

qsizetype TCommunication::FindSentenceStart(const QString& text, qsizetype from)
{
    const qsizetype dollar = text.indexOf(QLatin1Char('$'), from);
    const qsizetype bang = text.indexOf(QLatin1Char('!'), from);
    if (dollar < 0)
        return bang;
    if (bang < 0)
        return dollar;
    return std::min(dollar, bang);
}

void TCommunication::CutSentences()
{
    qsizetype start = FindSentenceStart(FPending);
    while (start >= 0 && !FTerminated) {
        const qsizetype lf = FPending.indexOf(QLatin1Char('\n'), start);
        if (lf < 0)
            break;
        const QString sentence = FPending.mid(start, lf - start + 1);
        FPending.remove(0, lf + 1);
        const bool valid = !TNMEA::Decode(sentence).Data.isEmpty();
        TMainThread::Synchronize(
            [&] { FObservers.Notify([&](ICommunication* o) { o->NMEATelReceived(sentence, valid); }); });
        start = FindSentenceStart(FPending);
    }
    // Noise in front of a start character can never become part of a sentence.
    if (start < 0) {
        FPending.clear();
        return;
    }
    if (start > 0)
        FPending.remove(0, start);
    // A line feed that never comes must not grow the pending text without bound.
    while (FPending.size() > kMaxPendingSentence) {
        const qsizetype next = FindSentenceStart(FPending, 1);
        if (next < 0) {
            FPending.clear();
            break;
        }
        FPending.remove(0, next);
    }
}
