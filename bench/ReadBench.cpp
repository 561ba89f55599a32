// Wall time of a whole "Read Brelwick" started from the main window against the simulated station on
// a pseudo-terminal (the real serial link, hub and queue handler), and how much of it the protocol's
// own reply timers take: every collecting read ends only when no reply has come for its timer's
// interval (1000 ms; 300 ms after the last AID reply). The rest is Brelwick's own overhead; the
// ratio of wall time to timers is 1.00 for a program that adds nothing of its own.
//
//   ReadBench [runs]
#include "core/commands/CommandAID.h"
#include "core/commands/CommandBase.h"
#include "core/commands/QueueHandler.h"
#include "tests/station/SimStation.h"
#include "tests/station/StationLink.h"
#include "ui/window/UnitMain.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMap>
#include <QPushButton>
#include <QComboBox>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

using TClock = std::chrono::steady_clock;
constexpr int kDefaultRuns = 5;

// The interval after its last reply with which each collecting read of the queue ends.
const QMap<QString, uint32_t> kCollectingReads = {
    {"Read Version", TCommandBase::kReplyTimeoutMs}, {"Read AID", TCommandAID::kCollectIntervalMs},
    {"Read Function Type", TCommandBase::kReplyTimeoutMs}, {"Read ACF", TCommandBase::kReplyTimeoutMs},
    {"Read ACG", TCommandBase::kReplyTimeoutMs},          {"Read CBR", TCommandBase::kReplyTimeoutMs},
    {"Read MEB", TCommandBase::kReplyTimeoutMs}};

double Ms(TClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Times each command of the queues the window runs.
class TProbe : public IQueueHandler {
public:
    QList<QPair<QString, double>> Commands; // title, ms, of the last queue
    double QueueMs = 0;
    EQueueHandlerErr Result = QH_Ok;
    QEventLoop* Loop = nullptr;
    TClock::time_point Start;

    void QueueStarted(TCommandQueue*) override {}
    void QueueFinished(TCommandQueue*, EQueueHandlerErr LErr, int32_t) override
    {
        QueueMs = Ms(TClock::now() - Start);
        Result = LErr;
        if (Loop)
            Loop->quit();
    }
    void ExecuteCommand(int32_t, TCommandBase*) override { FCommandStart = TClock::now(); }
    void CommandExecuted(int32_t, TCommandBase* LCmd) override
    {
        Commands.append({LCmd->Title(), Ms(TClock::now() - FCommandStart)});
    }
    void CommandReply(const QString&) override {}
    void QueueMessage(const QString&) override {}

private:
    TClock::time_point FCommandStart;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRuns;

    QTemporaryDir work; // the window's settings and language folder go here, not into the caller's folder
    QDir::setCurrent(work.path());
    TSimStation station;
    TStationPty pty(station);
    if (!pty.IsOpen()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    qputenv("BRELWICK_PORTS", pty.Path().toLocal8Bit());

    double total = 0;
    double timers = 0;
    QMap<QString, double> perCommand;
    QStringList order;
    {
        TFormMain window;
        TQueueHandler* handler = TQueueHandler::GetInstance();
        TProbe probe;
        handler->Attach(&probe);
        auto* ports = window.findChild<QComboBox*>("FComboBoxPortName");
        ports->setCurrentIndex(ports->findText(pty.Path()));
        emit ports->activated(ports->currentIndex());

        std::printf("run   wall ms   timers ms   own ms   own %%   ratio\n");
        for (int run = 0; run < runs; ++run) {
            QEventLoop loop;
            probe.Loop = &loop;
            probe.Commands.clear();
            probe.Start = TClock::now();
            if (run == 0)
                window.findChild<QPushButton*>("FButtonOpenClose")->click(); // the automatic read
            else
                window.findChild<QPushButton*>("btnAtoNRead")->click();
            loop.exec();
            if (probe.Result != QH_Ok) {
                std::fprintf(stderr, "the read failed\n");
                return 1;
            }
            double runTimers = 0;
            for (const auto& [title, ms] : probe.Commands) {
                runTimers += kCollectingReads.value(title, 0);
                if (!perCommand.contains(title))
                    order << title;
                perCommand[title] += ms;
            }
            total += probe.QueueMs;
            timers += runTimers;
            std::printf("%3d  %8.0f  %10.0f  %7.0f  %5.1f  %6.3f\n", run + 1, probe.QueueMs, runTimers,
                        probe.QueueMs - runTimers, 100.0 * (probe.QueueMs - runTimers) / probe.QueueMs,
                        probe.QueueMs / runTimers);
        }
        handler->Detach(&probe);
        TQueueHandler::ReleaseInstance();
    }
    std::printf("mean %7.0f  %10.0f  %7.0f  %5.1f  %6.3f\n\n", total / runs, timers / runs, (total - timers) / runs,
                100.0 * (total - timers) / total, total / timers);
    std::printf("command                                 mean ms   of which timer\n");
    for (const QString& title : order)
        std::printf("%-38s %8.0f  %8u\n", title.toLocal8Bit().constData(), perCommand[title] / runs,
                    kCollectingReads.value(title, 0));
    return 0;
}
