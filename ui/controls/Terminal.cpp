/*
 * Text appended from any thread is kept in one of two string lists, and a worker thread hands each
 * batch to the main thread, which writes it into a read-only memo. AppendText adds to the write
 * list under FCS_Append, then sets FSignalled and wakes the worker. The worker swaps the two list
 * indexes and runs Drain through TMainThread::Synchronize. Drain joins the batch, trims the memo
 * once it reaches its line limit, and scrolls to the end. TTerminal builds the group box, help
 * button and memo, turns double clicks into clearing or pausing, and destroys the worker before
 * its memo.
 */
#include "ui/controls/Terminal.h"

#include "core/Language.h"
#include "core/MainThread.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kFontPixelSize = 13;
constexpr int kHelpImageSize = 16;
const QColor kBackground(0, 0, 0);
const QColor kForeground(0, 255, 0); // lime

int DocumentLines(const QTextDocument* doc)
{
    // A document always has at least one block, and a trailing "\n" leaves an empty last block of
    // length 1 (its separator only), which is not counted: "a\nb\n" has 3 blocks but 2 lines.
    const bool lastEmpty = doc->lastBlock().length() <= 1;
    return doc->blockCount() - (lastEmpty ? 1 : 0);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TTerminalThread

TTerminalThread::TTerminalThread(QPlainTextEdit* LTerminal)
    : FTerminal(LTerminal)
{
    // Started in the body, not the initializer list: FThread is the first member declared, so at
    // this point every member Execute reads already exists.
    FThread = std::thread([this] { Execute(); });
}

TTerminalThread::~TTerminalThread()
{
    {
        std::lock_guard lock(FEventMutex);
        // Setting FSignalled too lets the wait's predicate pass, so a worker that is waiting wakes
        // and sees the end.
        FTerminated = true;
        FSignalled = true;
    }
    FEvent.notify_all();
    TMainThread::Join(FThread);
}

void TTerminalThread::AppendText(const QString& LText)
{
    {
        std::lock_guard lock(FCS_Append);
        FStrings[FStringIdxW].append(LText);
    }
    {
        std::lock_guard lock(FEventMutex);
        // Set under the event mutex so a worker between its check and its wait cannot miss it;
        // several appends before it wakes make one pass.
        FSignalled = true;
    }
    FEvent.notify_one();
}

void TTerminalThread::Execute()
{
    while (!FTerminated) {
        {
            std::unique_lock lock(FEventMutex);
            FEvent.wait(lock, [this] { return FSignalled; });
            // Cleared while still locked, so any append after this point causes another pass.
            FSignalled = false;
        }
        if (FTerminated)
            break;
        {
            std::lock_guard lock(FCS_Append);
            // The lists trade roles: what was written becomes the batch, and new appends go into
            // the list Drain emptied last time.
            std::swap(FStringIdxR, FStringIdxW);
        }
        try {
            // An exception from one pass is swallowed so that the loop and later appends go on.
            TMainThread::Synchronize([this] { Drain(); });
        } catch (...) {
            // One failed pass loses its batch only.
        }
    }
}

void TTerminalThread::Drain()
{
    // The read list is the worker's own between two swaps, and the worker waits here.
    QStringList& list = FStrings[FStringIdxR];
    QString text = list.join(QString());
    list.clear();
    // Line ends reach the memo as "\n" only: a CR LF split between two chunks still makes one break.
    text.remove(QLatin1Char('\r'));
    QTextDocument* doc = FTerminal->document();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);

    const int lines = DocumentLines(doc);
    // Trims in one cut, not line by line: with 1530 lines, block 530 is found and everything
    // before it is removed, leaving FClearToLines (1000) lines.
    if (lines >= FMaxLines) {
        const QTextBlock keepFrom = doc->findBlockByNumber(lines - FClearToLines);
        cursor.setPosition(0);
        cursor.setPosition(keepFrom.position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (FScrollEnd) {
        QScrollBar* bar = FTerminal->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
}

// ---------------------------------------------------------------------------------------------
// TTerminal

TTerminal::TTerminal(QWidget* owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("Terminal"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FGrpTerminal = new QGroupBox(this);
    FGrpTerminal->setObjectName(QStringLiteral("grpTerminal"));
    layout->addWidget(FGrpTerminal);

    auto* grid = new QGridLayout(FGrpTerminal);
    grid->setContentsMargins(4, 4, 4, 4);
    FImgHelp = new QToolButton(FGrpTerminal);
    FImgHelp->setObjectName(QStringLiteral("imgHelp"));
    FImgHelp->setIcon(style()->standardIcon(QStyle::SP_TitleBarContextHelpButton));
    FImgHelp->setIconSize(QSize(kHelpImageSize, kHelpImageSize));
    FImgHelp->setAutoRaise(true);
    FImgHelp->setVisible(false);
    FMemoTerminal = new QPlainTextEdit(FGrpTerminal);
    FMemoTerminal->setObjectName(QStringLiteral("MemoTerminal"));
    FMemoTerminal->setReadOnly(true);
    FMemoTerminal->setUndoRedoEnabled(false);
    FMemoTerminal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(kFontPixelSize);
    FMemoTerminal->setFont(font);
    QPalette colours = FMemoTerminal->palette();
    // All three colour groups, so the colours stay the same while the window is inactive or the
    // memo is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, kBackground);
        colours.setColor(group, QPalette::Text, kForeground);
    }
    FMemoTerminal->setPalette(colours);
    grid->addWidget(FImgHelp, 0, 0, Qt::AlignRight);
    grid->addWidget(FMemoTerminal, 1, 0);
    grid->setRowStretch(1, 1);

    // The box's filter sees only clicks on its own area (border and title), because clicks on the
    // memo go to the memo's viewport, which has its own filter.
    FGrpTerminal->installEventFilter(this);
    FMemoTerminal->viewport()->installEventFilter(this);
    UpdateCaption();
    // Made last, once the memo it writes into exists.
    FTerminalTherad = std::make_unique<TTerminalThread>(FMemoTerminal);
}

TTerminal::~TTerminal()
{
    // The worker may be inside its drain: it ends while the memo still stands.
    FTerminalTherad.reset();
}

void TTerminal::AppendText(const QString& LText)
{
    // Text sent while paused is dropped, not held back for later.
    if (FPaused.load())
        return;
    FTerminalTherad->AppendText(LText);
}

void TTerminal::Clear()
{
    // Text the worker has not yet drained still arrives after the clear.
    FMemoTerminal->clear();
}

void TTerminal::SetCaption(const QString& value)
{
    FCaption = value;
    UpdateCaption();
}

void TTerminal::SetHintClear(const QString& value)
{
    FHintClear = value;
    UpdateCaption();
}

void TTerminal::SetHintPause(const QString& value)
{
    FHintPause = value;
    UpdateCaption();
}

void TTerminal::SetPausedText(const QString& value)
{
    FPausedText = value;
    UpdateCaption();
}

bool TTerminal::InfoVisible() const
{
    // isHidden rather than isVisible, so the setting reads back even while the terminal itself is
    // not shown.
    return !FImgHelp->isHidden();
}

void TTerminal::SetInfoVisible(bool value)
{
    FImgHelp->setVisible(value);
}

void TTerminal::SetLanguageTexts(const TLanguage& LLanguage)
{
    const QString section = QStringLiteral("Terminal");
    FCaption = LLanguage.GetValue(section, QStringLiteral("Terminal"));
    FHintClear = LLanguage.GetValue(section, QStringLiteral("HintDblClickFrame"));
    FHintPause = LLanguage.GetValue(section, QStringLiteral("HintDblClickArea"));
    FPausedText = LLanguage.GetValue(section, QStringLiteral("paused"));
    FImgHelp->setToolTip(LLanguage.GetValue(QStringLiteral("General"), QStringLiteral("GetHelp")));
    UpdateCaption();
}

void TTerminal::SetPaused(bool value)
{
    FPaused = value;
    UpdateCaption();
}

QString TTerminal::Text() const
{
    return FMemoTerminal->toPlainText();
}

int TTerminal::LineCount() const
{
    return DocumentLines(FMemoTerminal->document());
}

void TTerminal::UpdateCaption()
{
    // For example "Terminal(paused)", with no space before the bracket.
    FGrpTerminal->setTitle(FPaused ? FCaption + QLatin1Char('(') + FPausedText + QLatin1Char(')') : FCaption);
    FGrpTerminal->setToolTip(FHintClear + QStringLiteral(" - ") + FHintPause);
}

bool TTerminal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == FGrpTerminal) {
            Clear();
            // Consumed, so the box does not also handle the double click itself.
            return true;
        }
        if (watched == FMemoTerminal->viewport()) {
            SetPaused(!Paused());
            // Consumed, so the memo does not also select the word under the mouse.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
