#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class QGroupBox;
class TLanguage;
class QPlainTextEdit;
class QToolButton;

// Collects text appended from any thread and moves it into the memo in batches on the main thread,
// keeping the memo below its line limit. Its thread starts at once and waits.
class TTerminalThread {
public:
    explicit TTerminalThread(QPlainTextEdit* LTerminal);
    // Ends the thread and waits for it; on the main thread the wait keeps serving hand-offs, so a
    // worker inside its drain cannot hang it.
    ~TTerminalThread();
    TTerminalThread(const TTerminalThread&) = delete;
    TTerminalThread& operator=(const TTerminalThread&) = delete;

    // Any thread.
    void AppendText(const QString& LText);

    uint16_t MaxLines() const { return FMaxLines; }
    uint16_t ClearToLines() const { return FClearToLines; }

private:
    void Execute();
    void Drain(); // main thread

    std::thread FThread;
    std::mutex FEventMutex; // guards FSignalled
    std::condition_variable FEvent;
    bool FSignalled = false;
    std::atomic<bool> FTerminated{false};
    std::mutex FCS_Append; // guards FStrings and both indexes
    QPlainTextEdit* FTerminal;
    const uint16_t FMaxLines = 1500;
    const bool FScrollEnd = true;
    const uint16_t FClearToLines = 1000;
    QStringList FStrings[2];
    int32_t FStringIdxR = 1;
    int32_t FStringIdxW = 0;
};

// A read-only traffic view in a captioned group box. A double click on the box's border clears it,
// a double click inside the text pauses it (appends are then dropped) or lets it run again.
class TTerminal : public QWidget {
    Q_OBJECT
public:
    explicit TTerminal(QWidget* owner = nullptr);
    ~TTerminal() override;

    // Any thread. Callers add their own line ends; a text without one continues the line.
    void AppendText(const QString& LText);
    void Clear();

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString HintClear() const { return FHintClear; }
    void SetHintClear(const QString& value);
    QString HintPause() const { return FHintPause; }
    void SetHintPause(const QString& value);
    QString PausedText() const { return FPausedText; }
    void SetPausedText(const QString& value);
    bool InfoVisible() const;
    void SetInfoVisible(bool value);
    uint16_t MaxLines() const { return FTerminalTherad->MaxLines(); }
    uint16_t ClearToLines() const { return FTerminalTherad->ClearToLines(); }

    // Caption, hints and paused text from the language section "Terminal", the help hint from
    // "General".
    void SetLanguageTexts(const TLanguage& LLanguage);

    bool Paused() const { return FPaused.load(); }
    void SetPaused(bool value);

    // The shown text, with "\n" line ends, and its number of lines (a last line break adds none).
    QString Text() const;
    int LineCount() const;

    QGroupBox* grpTerminal() const { return FGrpTerminal; }
    QPlainTextEdit* MemoTerminal() const { return FMemoTerminal; }
    QToolButton* imgHelp() const { return FImgHelp; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateCaption();

    QGroupBox* FGrpTerminal;
    QToolButton* FImgHelp;
    QPlainTextEdit* FMemoTerminal;
    std::unique_ptr<TTerminalThread> FTerminalTherad;
    std::atomic<bool> FPaused{false};
    QString FCaption = QStringLiteral("Terminal");
    QString FHintClear = QStringLiteral("Double click on frame border to clear terminal");
    QString FHintPause = QStringLiteral("Double click inside terminal to pause");
    QString FPausedText = QStringLiteral("paused");
};
