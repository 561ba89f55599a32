/*
 * Shows the protocol of command queue runs in a terminal and writes each line to a file per queue
 * in the Log folder. QueueStarted opens the file, named after the queue title, and writes a
 * separator-framed start time to it alone; each notification then turns its event into lines
 * through the static line builders, and AddLine sends every line to both terminal and file.
 * QueueFinished writes the end lines and closes the file. A failure to make the folder or to open,
 * write or close the file calls OnLogFailed with the absolute path and a system reason; later
 * lines reach the terminal only.
 */
#include "ui/pages/FrameCommandLog.h"

#include "core/commands/CommandBase.h"
#include "core/commands/CommandQueue.h"
#include "core/HelperFunctions.h"
#include "core/WholeFile.h"
#include "ui/controls/Terminal.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kLineEnd = QStringLiteral("\r\n");

// Replies and sent data may carry CR or LF; dropping them keeps each on one protocol line.
QString WithoutLineEnds(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// The system locale's short date and long time.
QString StartTime()
{
    const QLocale locale = QLocale::system();
    return locale.toString(QDateTime::currentDateTime(), locale.dateFormat(QLocale::ShortFormat) +
                                                             QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat));
}
} // namespace

TFrameCommandLog::TFrameCommandLog(QWidget* owner)
    : TTerminalPage(owner, QStringLiteral("Vantorix_CommandLog.htm"))
{
    setObjectName(QStringLiteral("FrameCommandLog"));
}

TFrameCommandLog::~TFrameCommandLog()
{
    OnLogFailed = nullptr; // nobody is left to tell
    // Closes a file a queue left open.
    CloseLog();
}

QString TFrameCommandLog::LogFolder()
{
    return QStringLiteral("Log");
}

// Path separators and control characters become '_', so the title stays one file name in the
// folder: "A/B" gives "Log/A_B.log". The path is relative, so it lands in the working directory's
// Log folder.
QString TFrameCommandLog::LogFileName(const QString& LQueueTitle)
{
    QString name = LQueueTitle;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    return LogFolder() + QLatin1Char('/') + name + QStringLiteral(".log");
}

// ---------------------------------------------------------------------------------------------
// Protocol lines

QStringList TFrameCommandLog::QueueStartLines(const QString& LTitle)
{
    return {Separator(), QStringLiteral("Start Queue: ") + LTitle, Separator()};
}

QStringList TFrameCommandLog::CommandStartLines(const TCommandBase& LCmd)
{
    return {Separator(), QStringLiteral("Execute Command: ") + LCmd.Title()};
}

QStringList TFrameCommandLog::CommandEndLines(const TCommandBase& LCmd)
{
    return {QStringLiteral("Result         : ") + TCommandBase::ErrToStr(LCmd.CmdError()), Separator()};
}

// On an error the failing command's title and index are added; an index outside the queue, such as
// -1, gives an empty title.
QStringList TFrameCommandLog::QueueEndLines(const TCommandQueue& LQueue, EQueueHandlerErr LErr, int32_t LIdx)
{
    QStringList lines{Separator(), QStringLiteral("Queue Finished:  ") + LQueue.QueueTitle(),
                      QStringLiteral("Result:          ") + TQueueHandler::ErrorToStr(LErr)};
    if (LErr != QH_Ok) {
        const QList<TQueueEntry>& entries = LQueue.QueueCommands();
        const QString title = LIdx >= 0 && LIdx < entries.size() ? entries[LIdx].Command->Title() : QString();
        lines << QStringLiteral("Error at Command:     ") + title
              << QStringLiteral("Error at Queue Index: ") + QString::number(LIdx);
    }
    lines << Separator();
    return lines;
}

QString TFrameCommandLog::ReplyLine(const QString& LReply)
{
    return WithoutLineEnds(LReply);
}

QString TFrameCommandLog::SentLine(const QByteArray& LData)
{
    return QStringLiteral("--> ") + WithoutLineEnds(THelperFunctions::ByteArrToStr(LData));
}

// ---------------------------------------------------------------------------------------------
// The log

void TFrameCommandLog::AddLine(const QString& LText)
{
    FTerminal->AppendText(LText + kLineEnd);
    WriteToLog(LText);
}

void TFrameCommandLog::AddLines(const QStringList& LLines)
{
    for (const QString& line : LLines)
        AddLine(line);
}

void TFrameCommandLog::WriteToLog(const QString& LText)
{
    if (FLogFile < 0)
        return;
    // Line for line: the file holds the protocol so far whatever happens to the program. After a
    // failure the log stops, cut, rather than go on with lines after a gap.
    if (!TWholeFile::WriteAll(FLogFile, (LText + QLatin1Char('\n')).toUtf8())) {
        // Taken before close, which may set errno itself.
        const int error = errno;
        ::close(FLogFile);
        FLogFile = -1;
        LogFailed(FLogPath, error);
    }
}

void TFrameCommandLog::LogFailed(const QString& LPath, int LError)
{
    if (OnLogFailed)
        OnLogFailed(QFileInfo(LPath).absoluteFilePath(), TWholeFile::SystemReason(LError));
}

void TFrameCommandLog::OpenLog(const QString& LTitle)
{
    CloseLog(); // a queue abandoned without its end leaves its file behind, closed
    // The same title gives the same file, which the open below truncates, so a rerun replaces the
    // earlier protocol.
    FLogPath = LogFileName(LTitle);
    // An existing folder (EEXIST) is accepted; the mode passes through the process umask.
    if (::mkdir(QFile::encodeName(LogFolder()).constData(), 0777) != 0 && errno != EEXIST) {
        LogFailed(LogFolder(), errno);
        return;
    }
    // A "Log" that is not a folder fails here, as the file that cannot be made in it.
    const int fd = ::open(QFile::encodeName(FLogPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        LogFailed(FLogPath, errno);
        return;
    }
    FLogFile = fd;
    // The header goes to the file only, not to the terminal.
    WriteToLog(Separator());
    WriteToLog(StartTime());
    WriteToLog(Separator());
}

void TFrameCommandLog::CloseLog()
{
    if (FLogFile < 0)
        return;
    const int fd = FLogFile;
    // Cleared before close, so the descriptor goes to close only once, whatever close returns.
    FLogFile = -1;
    // A file system may keep a write's failure until the file closes (network, quota).
    if (::close(fd) != 0 && errno != EINTR)
        LogFailed(FLogPath, errno);
}

// ---------------------------------------------------------------------------------------------
// Notifications

void TFrameCommandLog::QueueStarted(TCommandQueue* LQueue)
{
    // Opened before the start lines are added, so they reach the new file.
    OpenLog(LQueue->QueueTitle());
    AddLines(QueueStartLines(LQueue->QueueTitle()));
}

void TFrameCommandLog::QueueFinished(TCommandQueue* LQueue, EQueueHandlerErr LErr, int32_t LIdx)
{
    AddLines(QueueEndLines(*LQueue, LErr, LIdx));
    // Closed after the end lines, which are the file's last.
    CloseLog();
}

void TFrameCommandLog::ExecuteCommand(int32_t, TCommandBase* LCmd)
{
    AddLines(CommandStartLines(*LCmd));
}

void TFrameCommandLog::CommandExecuted(int32_t, TCommandBase* LCmd)
{
    AddLines(CommandEndLines(*LCmd));
}

void TFrameCommandLog::CommandReply(const QString& LReply)
{
    AddLine(ReplyLine(LReply));
}

void TFrameCommandLog::QueueMessage(const QString& LMsg)
{
    AddLine(LMsg);
}

void TFrameCommandLog::DataSent(const QByteArray& LData)
{
    AddLine(SentLine(LData));
}
