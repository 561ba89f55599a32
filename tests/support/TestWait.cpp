#include "tests/support/TestWait.h"

#include "core/MainThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace {
constexpr int kSliceMs = 2;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Read before serving: the pass that gives up starts after the time is out, so whatever came
        // due meanwhile has run, however late this thread got the processor back.
        const bool last = timer.elapsed() >= timeoutMs;
        QCoreApplication::processEvents(QEventLoop::AllEvents, kSliceMs);
        TMainThread::ServePending();
        TMainThread::ProcessDeferred();
        if (done())
            return true;
        if (last)
            return false;
        TMainThread::ServeUntil([] { return false; }, kSliceMs);
    }
}

void ServeFor(int ms)
{
    WaitUntil([] { return false; }, ms);
}

QString TestDataPath(const QString& relative)
{
    return QStringLiteral(BRELWICK_TESTDATA_DIR "/") + relative;
}
