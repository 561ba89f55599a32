// Wall time of one firmware update through Brelflash's window against the simulated bootloader,
// which answers every frame at once: from the device's arrival to "Update successfully finished."
// for a HEX file of 450 lines, and the time per line. The goal is under 2 s for the file.
//
//   UpdateBench [runs]
//
// The simulated bootloader stands in for hidapi; the program restarts itself with LD_LIBRARY_PATH
// naming its folder, the way Brelflash finds the real library.
#include "tests/updater/HexFile.h"
#include "updater/BootMain.h"
#include "updater/Hid.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
constexpr int kDefaultRuns = 5;
constexpr int kLines = 450;
constexpr int kRunLimitMs = 120000;
const char* const kSuccess = "Update successfully finished.";
const char* const kBootName = "/dev/hidraw-sim-boot0";

double Ms(TClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Restarts the program with the simulated bootloader's folder first in LD_LIBRARY_PATH; false
// when that fails. The dynamic loader reads the variable only when a program starts.
bool UseSimulatedBootloader(char** argv)
{
    const QByteArray dir(SIMBOOT_DIR);
    const QByteArray path = qgetenv("LD_LIBRARY_PATH");
    if (path.split(':').contains(dir))
        return true;
    qputenv("LD_LIBRARY_PATH", path.isEmpty() ? dir : dir + ':' + path);
    execv("/proc/self/exe", argv);
    std::perror("restart with the simulated bootloader");
    return false;
}

// Stands in for udev: the window's device events are delivered by the benchmark.
struct TInjectedNotification : IDeviceNotification {
    static inline TDeviceChangeEvent Event;
    ~TInjectedNotification() override { Event = nullptr; }
};

struct TRun {
    double ArrivalMs = 0; // the arrival handler: settling, search, version, erase, worker started
    double TotalMs = 0;   // arrival to success
    bool Ok = false;
};

TRun UpdateOnce(const QString& file)
{
    TRun run;
    TFormBoot form;
    form.show();
    form.OpenUpdateFile(file);
    if (!TInjectedNotification::Event)
        return run;

    const auto start = TClock::now();
    TInjectedNotification::Event(DC_Arrival, QString::fromLatin1(kBootName));
    run.ArrivalMs = Ms(TClock::now() - start);

    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (form.RichEdit1->toPlainText().contains(QLatin1String(kSuccess))) {
            run.Ok = true;
            loop.quit();
        } else if (form.Idle() || Ms(TClock::now() - start) > kRunLimitMs) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    run.TotalMs = Ms(TClock::now() - start);
    if (!run.Ok)
        std::fprintf(stderr, "the update did not finish:\n%s\n", form.RichEdit1->toPlainText().toLocal8Bit().constData());
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    if (!UseSimulatedBootloader(argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRuns;

    QTemporaryDir work;
    const QString config = work.filePath(QStringLiteral("simboot.conf"));
    QFile(config).open(QIODevice::WriteOnly); // the defaults: one bootloader that answers at once
    qputenv("SIMBOOT_CONFIG", config.toLocal8Bit());
    qunsetenv("SIMBOOT_LOG");
    const QString file = work.filePath(QStringLiteral("firmware.hex"));
    {
        QFile hex(file);
        if (!hex.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        hex.write(HexFirmware(kLines).join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }
    THid::SetDeviceNotificationFactory([](TDeviceChangeEvent event) -> std::unique_ptr<IDeviceNotification> {
        TInjectedNotification::Event = std::move(event);
        return std::make_unique<TInjectedNotification>();
    });

    std::printf("update of %d HEX lines against a bootloader that answers at once\n", kLines);
    std::printf("run   arrival ms   programming ms   total ms   ms per line\n");
    std::vector<double> totals;
    for (int i = 0; i < runs; ++i) {
        const TRun run = UpdateOnce(file);
        if (!run.Ok)
            return 1;
        totals.push_back(run.TotalMs);
        std::printf("%3d  %11.1f  %15.1f  %9.1f  %12.3f\n", i + 1, run.ArrivalMs, run.TotalMs - run.ArrivalMs,
                    run.TotalMs, run.TotalMs / kLines);
    }
    std::sort(totals.begin(), totals.end());
    const double median = totals[totals.size() / 2];
    std::printf("median %.1f ms for the file, %.3f ms per line (goal: under 2000 ms)\n", median, median / kLines);
    THid::SetDeviceNotificationFactory(nullptr);
    return 0;
}
