// Throughput of the Telegram Monitor page on recorded traffic: the file's bytes go into the
// communication hub from a worker thread, in chunks of the serial worker's size and as fast as the hub
// takes them; the hub cuts the sentences and hands each to the shown page on the main thread, which
// joins, decodes and lists them. Reports sentences per second, the longest time the main thread's
// event loop went without running a 10 ms timer (how responsive the window stays), the rows left and
// the process's peak memory.
//
//   TelegramListBench [traffic.nmea]   (default: the public AIS traffic of the tests)
#include "core/AnalyseGNSS.h"
#include "core/Communication.h"
#include "core/DeviceData.h"
#include "core/DeviceHandler.h"
#include "core/GlobalObjects.h"
#include "ui/pages/FrameTelegramList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr qsizetype kChunk = 1024; // what the serial worker hands up at most
constexpr int kTickMs = 10;

using TClock = std::chrono::steady_clock;

long PeakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Counts the sentences the hub hands on.
class TCounter : public ICommunication {
public:
    void DataSent(const QByteArray&) override {}
    void DataReceived(const QByteArray&) override {}
    void NMEATelReceived(const QString&, bool) override { ++Sentences; }
    int Sentences = 0;
};

// The sentences the hub will cut from the bytes: one per line feed whose line holds a start character.
int ExpectedSentences(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // no line feed ends it
    int count = 0;
    for (const QByteArray& line : lines)
        if (line.contains('!') || line.contains('$'))
            ++count;
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(BRELWICK_TESTDATA_DIR "/ais/gpsd-aishub-3min.nmea");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const int expected = ExpectedSentences(bytes);

    QTemporaryDir work; // nothing of the page's singletons may touch the caller's folder
    QDir::setCurrent(work.path());

    TDeviceHandler* devices = TDeviceHandler::GetInstance();
    devices->AddDevice(std::make_unique<TDeviceData>()); // distances are computed
    TGlobalObjects* global = TGlobalObjects::GetInstance();
    global->AnalyseGNSS()->AnalyseNMEA("$GPRMC,120000.00,A,5430.0000,N,01015.0000,E,0.0,0.0,131226,,,A*00");
    TCommunication* hub = TCommunication::GetInstance();
    TCounter counter;
    int rows = 0;
    int pending = 0;
    double seconds = 0;
    qint64 longestStallMs = 0;
    const long rssBefore = PeakRssKiB();
    {
        TFrameTelegramList page;
        page.resize(1200, 700);
        page.show();
        hub->Attach(&counter);

        QEventLoop loop;
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(kTickMs);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestStallMs = std::max(longestStallMs, sinceTick.restart() - kTickMs);
            if (counter.Sentences >= expected)
                loop.quit();
        });
        const TClock::time_point start = TClock::now();
        std::thread feeder([&] {
            for (qsizetype at = 0; at < bytes.size(); at += kChunk)
                hub->DataReceived(bytes.mid(at, kChunk));
        });
        sinceTick.start();
        tick.start();
        loop.exec();
        seconds = std::chrono::duration<double>(TClock::now() - start).count();
        feeder.join();
        hub->Detach(&counter);
        rows = page.Model()->rowCount();
        pending = page.TelegramsParts().PendingCount();
    }
    const long rssAfter = PeakRssKiB();
    TCommunication::ReleaseInstance();
    TGlobalObjects::ReleaseInstance();
    devices->ClearDevices();
    TDeviceHandler::ReleaseInstance();

    std::printf("file            %s\n", qPrintable(path));
    std::printf("sentences       %d of %d\n", counter.Sentences, expected);
    std::printf("seconds         %.2f\n", seconds);
    std::printf("sentences/s     %.0f\n", counter.Sentences / seconds);
    std::printf("longest stall   %lld ms (main thread without its %d ms timer)\n", longestStallMs, kTickMs);
    std::printf("rows left       %d (bound %d, trimmed to %d)\n", rows, TTelegramListModel::kMaxRows,
                TTelegramListModel::kKeepRows);
    std::printf("pending parts   %d telegrams\n", pending);
    std::printf("peak RSS        %ld KiB (%ld KiB before the page)\n", rssAfter, rssBefore);
    return counter.Sentences == expected ? 0 : 1;
}
