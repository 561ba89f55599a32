#include "tests/support/XDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <csignal>
#include <sys/prctl.h>

namespace {
constexpr int kStartMs = 60000; // the server's display number, and the window manager taking over
constexpr int kToolMs = 30000; // one run of xprop or xwininfo
constexpr int kStopMs = 10000;
constexpr int kPollMs = 20;
constexpr int kDepth = 24;

// The window manager's settings: its defaults, but a margin at the bottom of the screen where a
// panel would be, which windows keep clear of.
const char* const kRcXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>%1</bottom><left>0</left><right>0</right></margins>
</openbox_config>
)";

// A helper program's output, or nothing when it could not run or failed.
std::optional<QString> Output(const QString& LProgram, const QStringList& LArguments)
{
    QProcess tool;
    tool.start(LProgram, LArguments);
    if (!tool.waitForFinished(kToolMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished(kStopMs);
        return std::nullopt;
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// The numbers of an xprop line "NAME(CARDINAL) = 1, 2, 3"; none when the property is not set.
QList<int> PropertyNumbers(const QString& LOutput, const QString& LName)
{
    QList<int> numbers;
    for (const QString& line : LOutput.split(QLatin1Char('\n'))) {
        if (!line.startsWith(LName + QLatin1Char('(')) || !line.contains(QLatin1Char('=')))
            continue;
        static const QRegularExpression number(QStringLiteral("-?\\d+"));
        for (const QRegularExpressionMatch& m : number.globalMatch(line.section(QLatin1Char('='), 1)))
            numbers.append(m.captured().toInt());
    }
    return numbers;
}

std::optional<int> InfoNumber(const QString& LInfo, const QString& LLabel)
{
    const QRegularExpression line(QStringLiteral("^\\s*%1:\\s*(-?\\d+)\\s*$").arg(QRegularExpression::escape(LLabel)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(LInfo);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

QString WindowId(quint64 LWindow)
{
    return QStringLiteral("0x%1").arg(LWindow, 0, 16);
}

// Xvfb and openbox end when the test program does, however it ends.
void EndWithParent(QProcess& LProcess)
{
    LProcess.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}
} // namespace

TXDesktop::TXDesktop(const QSize& LScreen, int LPanel)
    : FFolder(QDir::tempPath() + QStringLiteral("/brelwick-desktop-XXXXXX"))
{
    if (!FFolder.isValid())
        FError = QStringLiteral("no temporary folder");
    else if (StartServer(LScreen) && StartWindowManager(LPanel))
        WaitManaged(LScreen, LPanel);
}

TXDesktop::~TXDesktop()
{
    Stop(FWindowManager);
    Stop(FServer);
}

bool TXDesktop::StartServer(const QSize& LScreen)
{
    // The server takes the first free display and names it on its output: tests running side by
    // side never meet. It does not reset when its last client leaves: a reset drops the clients
    // still connecting, and on a busy machine openbox may still be connecting when a poll of xprop
    // below ends, and then gives up.
    EndWithParent(FServer);
    FServer.setProcessChannelMode(QProcess::SeparateChannels);
    FServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("%1x%2x%3").arg(LScreen.width()).arg(LScreen.height()).arg(kDepth),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset"),
                                           QStringLiteral("-displayfd"), QStringLiteral("1")});
    QElapsedTimer timer;
    timer.start();
    QByteArray number;
    while (!number.endsWith('\n')) {
        if (timer.elapsed() > kStartMs || !FServer.waitForReadyRead(kStartMs)) {
            FError = QStringLiteral("Xvfb did not start: ") + FServer.errorString() + QLatin1Char(' ')
                     + QString::fromLocal8Bit(FServer.readAllStandardError());
            return false;
        }
        number += FServer.readAllStandardOutput();
    }
    FDisplay = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

bool TXDesktop::StartWindowManager(int LPanel)
{
    const QString rc = FFolder.filePath(QStringLiteral("rc.xml"));
    QFile file(rc);
    if (!file.open(QIODevice::WriteOnly) || file.write(QString::fromLatin1(kRcXml).arg(LPanel).toUtf8()) < 0) {
        FError = QStringLiteral("cannot write ") + rc;
        return false;
    }
    file.close();
    // Its own settings only, and its cache in the test's folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), FDisplay);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), FFolder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), FFolder.filePath(QStringLiteral("cache")));
    FWindowManager.setProcessEnvironment(environment);
    EndWithParent(FWindowManager);
    FWindowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), rc});
    if (!FWindowManager.waitForStarted(kStartMs)) {
        FError = QStringLiteral("openbox did not start: ") + FWindowManager.errorString();
        return false;
    }
    return true;
}

bool TXDesktop::WaitManaged(const QSize& LScreen, int LPanel)
{
    // Managing once it names itself on the root window and has set the work area its margin leaves.
    const QRect area(0, 0, LScreen.width(), LScreen.height() - LPanel);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const std::optional<QString> root =
            Output(QStringLiteral("xprop"), {QStringLiteral("-display"), FDisplay, QStringLiteral("-root"),
                                             QStringLiteral("_NET_SUPPORTING_WM_CHECK"), QStringLiteral("_NET_WORKAREA")});
        const QList<int> work = root ? PropertyNumbers(*root, QStringLiteral("_NET_WORKAREA")) : QList<int>();
        if (root && root->contains(QStringLiteral("_NET_SUPPORTING_WM_CHECK(WINDOW)")) && work.size() >= 4
            && QRect(work[0], work[1], work[2], work[3]) == area)
            return true;
        if (FWindowManager.state() == QProcess::NotRunning || FServer.state() == QProcess::NotRunning
            || timer.elapsed() > kStartMs) {
            FError = QStringLiteral("openbox did not take over the display: ")
                     + QString::fromLocal8Bit(FWindowManager.readAllStandardError());
            return false;
        }
        // Without an event loop a process's end shows only to a wait for it, which also keeps what
        // it said for the error above.
        FWindowManager.waitForFinished(kPollMs);
    }
}

void TXDesktop::Stop(QProcess& LProcess)
{
    if (LProcess.state() == QProcess::NotRunning)
        return;
    LProcess.terminate();
    if (!LProcess.waitForFinished(kStopMs)) {
        LProcess.kill();
        LProcess.waitForFinished(kStopMs);
    }
}

std::optional<QRect> TXDesktop::WorkArea()
{
    const std::optional<QString> root = Output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    const QList<int> work = root ? PropertyNumbers(*root, QStringLiteral("_NET_WORKAREA")) : QList<int>();
    if (work.size() < 4)
        return std::nullopt;
    return QRect(work[0], work[1], work[2], work[3]);
}

std::optional<QRect> TXDesktop::ClientOf(quint64 LWindow)
{
    const std::optional<QString> info = Output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), WindowId(LWindow)});
    if (!info || !info->contains(QStringLiteral("Map State: IsViewable")))
        return std::nullopt;
    const std::optional<int> x = InfoNumber(*info, QStringLiteral("Absolute upper-left X"));
    const std::optional<int> y = InfoNumber(*info, QStringLiteral("Absolute upper-left Y"));
    const std::optional<int> width = InfoNumber(*info, QStringLiteral("Width"));
    const std::optional<int> height = InfoNumber(*info, QStringLiteral("Height"));
    if (!x || !y || !width || !height)
        return std::nullopt;
    return QRect(*x, *y, *width, *height);
}

std::optional<QRect> TXDesktop::FrameOf(quint64 LWindow)
{
    const std::optional<QString> extents =
        Output(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(LWindow), QStringLiteral("_NET_FRAME_EXTENTS")});
    const QList<int> frame = extents ? PropertyNumbers(*extents, QStringLiteral("_NET_FRAME_EXTENTS")) : QList<int>();
    const std::optional<QRect> client = ClientOf(LWindow);
    if (frame.size() != 4 || !client)
        return std::nullopt;
    // Left, right, top, bottom.
    return client->marginsAdded(QMargins(frame[0], frame[2], frame[1], frame[3]));
}
