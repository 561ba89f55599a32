#pragma once

#include "core/commands/QueueHandler.h"
#include "ui/pages/FrameTerminal.h"

#include <QStringList>

#include <functional>

// The Command Log tab: a readable protocol of every queue run and of every sentence sent, on its
// terminal and, line for line, in a file per queue title in the folder "Log" of the start folder.
// Each run of a queue overwrites the file of its title. The terminal always shows the whole
// protocol; a log that cannot be written whole is reported once per queue through OnLogFailed.
class TFrameCommandLog : public TTerminalPage {
    Q_OBJECT
public:
    explicit TFrameCommandLog(QWidget* owner = nullptr);
    ~TFrameCommandLog() override;

    void QueueStarted(TCommandQueue* LQueue) override;
    void QueueFinished(TCommandQueue* LQueue, EQueueHandlerErr LErr, int32_t LIdx) override;
    void ExecuteCommand(int32_t LIdx, TCommandBase* LCmd) override;
    void CommandExecuted(int32_t LIdx, TCommandBase* LCmd) override;
    void CommandReply(const QString& LReply) override;
    void QueueMessage(const QString& LMsg) override;
    void DataSent(const QByteArray& LData) override;

    bool LogOpen() const { return FLogFile >= 0; }

    // A queue's log that could not be written whole, at the first failure: the log's absolute path
    // and the system's reason. The rest of that queue's protocol reaches the terminal only.
    std::function<void(const QString& LPath, const QString& LReason)> OnLogFailed;

    // The folder of the logs, relative to the start folder.
    static QString LogFolder();
    // The log file of a queue title: characters that cannot stand in a file name ("/", "\" and
    // control characters) become "_", so the file stays inside the log folder.
    static QString LogFileName(const QString& LQueueTitle);

    // The protocol's lines, shared with the universal command page.
    static QStringList QueueStartLines(const QString& LTitle);
    static QStringList CommandStartLines(const TCommandBase& LCmd);
    static QStringList CommandEndLines(const TCommandBase& LCmd);
    static QStringList QueueEndLines(const TCommandQueue& LQueue, EQueueHandlerErr LErr, int32_t LIdx);
    static QString ReplyLine(const QString& LReply);
    static QString SentLine(const QByteArray& LData);

private:
    void AddLine(const QString& LText);
    void AddLines(const QStringList& LLines);
    void WriteToLog(const QString& LText);
    void OpenLog(const QString& LTitle);
    void CloseLog();
    void LogFailed(const QString& LPath, int LError);

    int FLogFile = -1; // written unbuffered, so that a failure shows at the write that meets it
    QString FLogPath;
};
