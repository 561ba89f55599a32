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
        QCoreApplication::processEvents(QEventLoop::AllEvents, kSliceMs);
        TMainThread::ServePending();
        TMainThread::ProcessDeferred();
        if (done())
            return true;
        if (timer.elapsed() >= timeoutMs)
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
