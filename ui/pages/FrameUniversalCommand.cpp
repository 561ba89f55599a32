/*
 * Lets the user keep a list of NMEA commands, send one, and watch the queue that runs it on a
 * terminal below. Each table row holds a title and a sentence, and the table's last row only
 * carries an add button. Edits in the command column restart a two-second timer, and when it fires
 * CorrectCommands rewrites each sentence as "$" plus body plus checksum while keeping the caret
 * and selection. Send attaches to the queue handler and hub, stores the row's sentence in FCommand
 * and calls FSendCallback. Queue notifications write log lines until the queue finishes, and then
 * the page detaches again.
 */
#include "ui/pages/FrameUniversalCommand.h"

#include "core/MainThread.h"
#include "core/NMEA.h"
#include "ui/pages/FrameCommandLog.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/Terminal.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The timer restarts on every edit of a command cell, so correction runs two seconds after the
// last keystroke.
constexpr int kCorrectionDelayMs = 2000;
constexpr int kTerminalHeight = 300;
constexpr int kButtonsWidth = 28;
constexpr int kSendWidth = 50;
constexpr int kTextWidth = 300;
// 28 + 50 + 300: the buttons, send and title columns; SizeColumns gives the command column the
// rest.
constexpr int kFixedColumnsWidth = 378; // buttons, send and title columns
constexpr int kImageSize = 16;
// Index into the table's image list, which the constructor fills with the delete image first and
// the add image second.
constexpr int kImageDelete = 0;
constexpr int kImageAdd = 1;
const char* const kSection = "UniversalCommand";
const char* const kKey = "Command";
const QString kLineEnd = QStringLiteral("\r\n");
// The two row templates differ only in their first cell; the last two cells hold the title and the
// sentence.
const QStringList kCommandRow = {QStringLiteral("0"), QStringLiteral("0"), QString(), QString()};
const QStringList kAddRow = {QStringLiteral("1"), QStringLiteral("0"), QString(), QString()};

// A 16 x 16 image of a sign: a red cross (delete) or a green plus (add).
QIcon SignIcon(bool add)
{
    // Drawn on a transparent 16-pixel square: the plus is two lines through the centre (8, 8), the
    // cross runs corner to corner inset by 4.
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(add ? QColor(0, 150, 0) : QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    if (add) {
        painter.drawLine(8, 3, 8, 13);
        painter.drawLine(3, 8, 13, 8);
    } else {
        painter.drawLine(4, 4, 12, 12);
        painter.drawLine(12, 4, 4, 12);
    }
    return QIcon(pixmap);
}

TCtrlParamButton* Buttons(TColumn* column)
{
    // The static cast holds because both button columns are created with a TCtrlParamButton in
    // BuildColumns.
    return static_cast<TCtrlParamButton*>(column->Parameter.get());
}
} // namespace

TFrameUniversalCommand::TFrameUniversalCommand(QWidget* owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameUniversalCommand"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FGrpCommandList = new QGroupBox(QStringLiteral("Command List"), this);
    FGrpCommandList->setObjectName(QStringLiteral("grpCommandList"));
    auto* listLayout = new QVBoxLayout(FGrpCommandList);
    listLayout->setContentsMargins(2, 2, 2, 2);
    FTblCommands = new TFrameControlTable(FGrpCommandList);
    FTblCommands->setObjectName(QStringLiteral("tblCommands"));
    listLayout->addWidget(FTblCommands);
    FTerminal = new TTerminal(this);
    FTerminal->setFixedHeight(kTerminalHeight);
    layout->addWidget(FGrpCommandList, 1);
    layout->addWidget(FTerminal);
    // The order must match kImageDelete (0) and kImageAdd (1), which the buttons in BuildColumns
    // refer to.
    FTblCommands->ImageList() = {SignIcon(false), SignIcon(true)};
    FCommandCorrectTimer = new QTimer(this);
    FCommandCorrectTimer->setObjectName(QStringLiteral("CommandCorrectTimer"));
    FCommandCorrectTimer->setInterval(kCorrectionDelayMs);
    connect(FCommandCorrectTimer, &QTimer::timeout, this, [this] { CorrectCommands(); });

    // Language and settings stay attached for the page's life, while hub and queue handler are
    // only fetched here and attached by Follow; the destructor releases all four.
    FLanguage = TLanguage::GetInstance();
    FLanguage->Attach(this);
    FSettings = TSettings::GetInstance();
    FSettings->Attach(this);
    FCom = TCommunication::GetInstance();
    FQueueHandler = TQueueHandler::GetInstance();

    // Columns must exist before the add row is appended, and the callbacks are set only after that
    // row is in place.
    BuildColumns();
    AppendAddRow();
    FTblCommands->OnCellChanged = [this](QObject*, int LCol, int LRow) { CellChanged(LCol, LRow); };
    FTblCommands->OnButtonPressed = [this](QObject*, int LCol, int LRow) { ButtonPressed(LCol, LRow); };
    FTblCommands->installEventFilter(this);
    SizeColumns();
}

TFrameUniversalCommand::~TFrameUniversalCommand()
{
    // The callbacks are cleared before the singletons are let go, so nothing calls back into a
    // page being destroyed.
    FSendCallback = nullptr;
    FCommandCorrectTimer->stop();
    FTblCommands->OnCellChanged = nullptr;
    FTblCommands->OnButtonPressed = nullptr;
    FQueueHandler->Detach(this);
    TQueueHandler::ReleaseInstance();
    FCom->Detach(this);
    TCommunication::ReleaseInstance();
    FSettings->Remove(this);
    TSettings::ReleaseInstance();
    FLanguage->Detach(this);
    TLanguage::ReleaseInstance();
}

void TFrameUniversalCommand::BuildColumns()
{
    auto buttons = std::make_unique<TCtrlParamButton>();
    buttons->Buttons = {{QString(), QStringLiteral("Delete Entry"), kImageDelete},
                        {QString(), QStringLiteral("Add New Command"), kImageAdd}};
    auto send = std::make_unique<TCtrlParamButton>();
    send->Buttons = {{QStringLiteral("-->"), QStringLiteral("Send Command"), -1}};
    // AddColumn takes the base parameter type, so the derived pointers are moved into base
    // pointers first.
    std::unique_ptr<TCtrlParam> buttonsParam = std::move(buttons);
    std::unique_ptr<TCtrlParam> sendParam = std::move(send);
    FTblCommands->BeginUpdate();
    FColButtons = FTblCommands->AddColumn(QString(), kButtonsWidth, std::move(buttonsParam));
    FColSend = FTblCommands->AddColumn(QStringLiteral("Send"), kSendWidth, std::move(sendParam));
    FColTitle = FTblCommands->AddColumn(QStringLiteral("Title"), kTextWidth, CT_Edit);
    FColCommand = FTblCommands->AddColumn(QStringLiteral("Command"), kTextWidth, CT_Edit);
    FTblCommands->EndUpdate();
}

void TFrameUniversalCommand::AppendAddRow()
{
    // Only its add button shows.
    FTblCommands->BeginUpdate();
    TRow* row = FTblCommands->AddRow(kAddRow);
    // Hides every column from kColSend to kColCommand, leaving only the buttons column, whose add
    // button is the second of its buttons.
    for (int c = kColSend; c <= kColCommand; ++c)
        row->ColVisible[c] = false;
    FTblCommands->EndUpdate();
}

int TFrameUniversalCommand::CommandRows() const
{
    // Leaves out the trailing add row and is 0, not -1, for an empty table.
    return std::max(0, int(FTblCommands->Rows().size()) - 1);
}

void TFrameUniversalCommand::SizeColumns()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Example: a table 1000 wide with a 16-pixel scroll bar gives 1000 - 378 - 16 = 606; a narrow
    // table still gets 300.
    const int command = std::max(kTextWidth, FTblCommands->width() - kFixedColumnsWidth - scrollBar);
    // Resize events that leave both widths as they are cause no repaint.
    if (FColTitle->Width == kTextWidth && FColCommand->Width == command)
        return;
    FColTitle->Width = kTextWidth;
    FColCommand->Width = command;
    FTblCommands->Repaint();
}

bool TFrameUniversalCommand::eventFilter(QObject* watched, QEvent* event)
{
    // The event is still passed on, so the table itself sees every resize.
    if (watched == FTblCommands && event->type() == QEvent::Resize)
        SizeColumns();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Editing

void TFrameUniversalCommand::CellChanged(int LCol, int LRow)
{
    if (LCol == kColCommand) {
        // Stopping and starting again restarts the full two seconds instead of keeping the running
        // countdown.
        FCommandCorrectTimer->stop();
        FCommandCorrectTimer->start();
        return;
    }
    if (LCol != kColTitle)
        return;
    // Titles are stored before the first "|" of their setting: one cannot hold it.
    const QString title = FTblCommands->Value(kColTitle, LRow);
    if (!title.contains(QLatin1Char('|')))
        return;
    auto* editor = qobject_cast<QLineEdit*>(FTblCommands->Control(kColTitle, LRow));
    const int caret = editor ? editor->cursorPosition() : 0;
    // Example: "a|b|c" with the caret at 4 has two bars before it, so in "abc" the caret goes to
    // 2, just after "b".
    const int removedBefore = int(title.left(caret).count(QLatin1Char('|')));
    FTblCommands->SetValue(kColTitle, LRow, QString(title).remove(QLatin1Char('|')));
    if (auto* shown = qobject_cast<QLineEdit*>(FTblCommands->Control(kColTitle, LRow)))
        shown->setCursorPosition(caret - removedBefore);
}

void TFrameUniversalCommand::ButtonPressed(int LCol, int LRow)
{
    if (LCol == kColButtons) {
        // Not inside the click of one of the table's own buttons: the table is rebuilt.
        QPointer<TFrameUniversalCommand> page(this);
        // Run later on the main thread; the QPointer drops the call if the page has been destroyed
        // by then.
        TMainThread::Queue([page, LRow] {
            if (page)
                page->AddOrRemoveRow(LRow);
        });
        return;
    }
    if (LCol != kColSend)
        return;
    // Following starts before the callback, so notifications of the queue it starts reach the
    // terminal.
    Follow();
    FCommand = FTblCommands->Value(kColCommand, LRow);
    if (FSendCallback)
        FSendCallback();
}

void TFrameUniversalCommand::AddOrRemoveRow(int LRow)
{
    // A click in the last row, the add row, inserts a command row in its place and pushes it down,
    // so it stays last; any other row is removed.
    if (LRow == int(FTblCommands->Rows().size()) - 1) {
        setFocus();
        FTblCommands->InsertRow(LRow, kCommandRow);
    } else {
        FTblCommands->RemoveRow(LRow);
    }
}

QString TFrameUniversalCommand::CorrectedCommand(const QString& LCommand)
{
    return CorrectedCommand(TCommandEdit{LCommand}).Text;
}

TFrameUniversalCommand::TCommandEdit TFrameUniversalCommand::CorrectedCommand(const TCommandEdit& LTyped)
{
    const QString& typed = LTyped.Text;
    qsizetype dollars = 0;
    // Every leading "$" is counted and dropped; exactly one is put back in front of the result.
    while (dollars < typed.size() && typed[dollars] == QLatin1Char('$'))
        ++dollars;
    const QString rest = typed.mid(dollars);
    // The typed characters kept after the "$". A sentence that ends in the checksum of what goes
    // before it is corrected already; cutting at its first "*" would take the correction of "" or
    // "*abc" for a body and add a checksum again.
    QString body = rest;
    const qsizetype checked = rest.size() - 3;
    // Needs at least three characters after the dollars; it holds when encoding everything but the
    // last three characters gives the whole rest back.
    const bool checksummed = checked >= 0 && TNMEA::Encode(rest.left(checked)) == rest;
    if (!checksummed) {
        // A "*" at position 0 is not a cut point, so "*abc" stays the body instead of becoming
        // empty.
        const qsizetype star = rest.indexOf(QLatin1Char('*'));
        if (star > 0)
            body.truncate(star);
    }
    TCommandEdit corrected;
    corrected.Text = QLatin1Char('$') + (checksummed ? body : TNMEA::Encode(body));

    // The first typed "$" is the one kept; a "$" put in front goes before a caret at the start.
    const auto place = [&](int typedAt) {
        const qsizetype at = std::clamp<qsizetype>(typedAt, 0, typed.size());
        // Example: in "$$ABC", carets 1 and 2 fall on the kept "$" (1), caret 0 stays 0; in "ABC",
        // caret 0 becomes 1 because a "$" is added in front.
        if (at <= dollars)
            return at == 0 && dollars > 0 ? 0 : 1;
        // A caret inside the removed checksum is clamped to the end of the body, before the new
        // checksum; e.g. "$$ABC" with the caret at 5 gives 4.
        return 1 + int(std::min(at - dollars, body.size()));
    };
    corrected.Anchor = place(LTyped.Anchor);
    corrected.Caret = place(LTyped.Caret);
    return corrected;
}

void TFrameUniversalCommand::CorrectCommands()
{
    FCommandCorrectTimer->stop();
    for (int r = 0; r < CommandRows(); ++r) {
        TCommandEdit typed{FTblCommands->Value(kColCommand, r)};
        if (auto* editor = qobject_cast<QLineEdit*>(FTblCommands->Control(kColCommand, r))) {
            typed.Caret = editor->cursorPosition();
            // The anchor is the end of the selection away from the caret, so a selection made
            // backwards is kept backwards.
            typed.Anchor = typed.Caret;
            if (editor->hasSelectedText())
                typed.Anchor =
                    typed.Caret == editor->selectionStart() ? editor->selectionEnd() : editor->selectionStart();
        }
        const TCommandEdit corrected = CorrectedCommand(typed);
        if (corrected.Text == typed.Text)
            continue;
        FTblCommands->SetValue(kColCommand, r, corrected.Text);
        if (auto* shown = qobject_cast<QLineEdit*>(FTblCommands->Control(kColCommand, r)))
            shown->setSelection(corrected.Anchor, corrected.Caret - corrected.Anchor);
    }
    // The corrections' own change notifications start no further round.
    FCommandCorrectTimer->stop();
}

// ---------------------------------------------------------------------------------------------
// Settings and language

void TFrameUniversalCommand::SettingsLoaded()
{
    const QString section = QString::fromLatin1(kSection);
    FTblCommands->BeginUpdate();
    FTblCommands->ClearRows();
    // Reads Command0, Command1, and so on until the first empty value; a value without "|" is
    // skipped, but reading goes on.
    for (int i = 0;; ++i) {
        const QString value = FSettings->GetSetting(section, QString::fromLatin1(kKey) + QString::number(i));
        if (value.isEmpty())
            break;
        // Split at the first "|" only: a sentence may hold more.
        const qsizetype bar = value.indexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        // A row with neither title nor sentence is kept as it was saved, but brings nothing of its own.
        FSettings->Accept(value.size() > 1);
        FTblCommands->AddRow({kCommandRow[0], kCommandRow[1], value.left(bar), value.mid(bar + 1)});
    }
    // ClearRows removed the add row too, so it is appended again after the loaded rows.
    AppendAddRow();
    FTblCommands->EndUpdate();
}

void TFrameUniversalCommand::saveSettings()
{
    const QString section = QString::fromLatin1(kSection);
    // Only command rows are written, under keys numbered from 0 in table order, each as title,
    // "|", sentence.
    for (int r = 0; r < CommandRows(); ++r)
        FSettings->SetSetting(section, QString::fromLatin1(kKey) + QString::number(r),
                              FTblCommands->Value(kColTitle, r) + QLatin1Char('|') + FTblCommands->Value(kColCommand, r));
}

void TFrameUniversalCommand::LanguageChanged()
{
    auto text = [this](const char* section, const char* key) {
        return FLanguage->GetValue(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    FGrpCommandList->setTitle(text("UniversalCommand", "CommandList"));
    FColSend->Title = text("General", "Send");
    FColTitle->Title = text("General", "Title");
    FColCommand->Title = text("General", "Command");
    // Button indexes follow BuildColumns: delete is 0 and add is 1 in the buttons column, and send
    // is the only button of its column.
    Buttons(FColButtons)->Buttons[0].Hint = text("UniversalCommand", "RemoveFromList");
    Buttons(FColButtons)->Buttons[1].Hint = text("UniversalCommand", "AddToList");
    Buttons(FColSend)->Buttons[0].Hint = text("UniversalCommand", "SendCommand");
    // Titles and hints are painted by the table, so it must repaint to show them.
    FTblCommands->Repaint();
}

// ---------------------------------------------------------------------------------------------
// Following a sent sentence's queue

void TFrameUniversalCommand::Follow()
{
    // Pressing Send again while a queue runs attaches nothing twice.
    if (FFollowing)
        return;
    FQueueHandler->Attach(this);
    FCom->Attach(this);
    FFollowing = true;
}

void TFrameUniversalCommand::StopFollowing()
{
    FQueueHandler->Detach(this);
    FCom->Detach(this);
    // Clears the flag, so the next Send attaches again.
    FFollowing = false;
}

void TFrameUniversalCommand::AddLines(const QStringList& LLines)
{
    for (const QString& line : LLines)
        FTerminal->AppendText(line + kLineEnd);
}

void TFrameUniversalCommand::QueueStarted(TCommandQueue* LQueue)
{
    // Each notification turns into lines in the format that TFrameCommandLog builds, and every
    // line gets its own line end.
    AddLines(TFrameCommandLog::QueueStartLines(LQueue->QueueTitle()));
}

void TFrameUniversalCommand::QueueFinished(TCommandQueue* LQueue, EQueueHandlerErr LErr, int32_t LIdx)
{
    AddLines(TFrameCommandLog::QueueEndLines(*LQueue, LErr, LIdx));
    StopFollowing(); // the handler's and the hub's notifications allow this inside them
}

void TFrameUniversalCommand::ExecuteCommand(int32_t, TCommandBase* LCmd)
{
    AddLines(TFrameCommandLog::CommandStartLines(*LCmd));
}

void TFrameUniversalCommand::CommandExecuted(int32_t, TCommandBase* LCmd)
{
    AddLines(TFrameCommandLog::CommandEndLines(*LCmd));
}

void TFrameUniversalCommand::CommandReply(const QString& LReply)
{
    AddLines({TFrameCommandLog::ReplyLine(LReply)});
}

void TFrameUniversalCommand::QueueMessage(const QString& LMsg)
{
    AddLines({LMsg});
}

void TFrameUniversalCommand::DataSent(const QByteArray& LData)
{
    AddLines({TFrameCommandLog::SentLine(LData)});
}
