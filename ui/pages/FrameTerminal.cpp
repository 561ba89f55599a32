/*
 * Gives the terminal and command log pages one shared base and builds the Terminal tab on it.
 * TTerminalPage lays out a single borderless terminal, opens the page's help topic when the help
 * button is clicked, and takes the communication hub, queue handler and language. It attaches to
 * each one, and the destructor detaches and releases each one again. TFrameTerminal overrides four
 * notifications: a run command is framed by separator lines, and data sent or received on the
 * serial link is printed as text.
 */
#include "ui/pages/FrameTerminal.h"

#include "core/commands/CommandBase.h"
#include "core/HelperFunctions.h"
#include "ui/controls/HelpTopic.h"
#include "ui/controls/Terminal.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {
// ExecuteCommand and CommandExecuted draw separators of this many dashes around each command's
// output.
constexpr int kSeparatorLength = 59;
// Goes after separators and command titles only; data from DataSent and DataReceived is appended
// without it.
const QString kLineEnd = QStringLiteral("\r\n");
} // namespace

// ---------------------------------------------------------------------------------------------
// TTerminalPage

TTerminalPage::TTerminalPage(QWidget* owner, const QString& LHelpTopic)
    : QWidget(owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTerminal = new TTerminal(this);
    layout->addWidget(FTerminal);
    // The topic is captured by value, so the click still opens it after the constructor has
    // returned.
    connect(FTerminal->imgHelp(), &QToolButton::clicked, this, [LHelpTopic] { THelpTopic::Open(LHelpTopic); });

    // Each GetInstance here is matched by a ReleaseInstance in the destructor.
    FCom = TCommunication::GetInstance();
    FCom->Attach(this);
    FQueueHandler = TQueueHandler::GetInstance();
    FQueueHandler->Attach(this);
    FLanguage = TLanguage::GetInstance();
    FLanguage->Attach(this);
    FTerminal->SetInfoVisible(true);
}

TTerminalPage::~TTerminalPage()
{
    FLanguage->Detach(this);
    TLanguage::ReleaseInstance();
    FCom->Detach(this);
    TCommunication::ReleaseInstance();
    FQueueHandler->Detach(this);
    TQueueHandler::ReleaseInstance();
}

QString TTerminalPage::Separator()
{
    return QString(kSeparatorLength, QLatin1Char('-'));
}

void TTerminalPage::LanguageChanged()
{
    FTerminal->SetLanguageTexts(*FLanguage);
}

// ---------------------------------------------------------------------------------------------
// TFrameTerminal

TFrameTerminal::TFrameTerminal(QWidget* owner)
    : TTerminalPage(owner, QStringLiteral("Vantorix_Terminal.htm"))
{
    setObjectName(QStringLiteral("FrameTerminal"));
}

void TFrameTerminal::ExecuteCommand(int32_t, TCommandBase* LCmd)
{
    FTerminal->AppendText(Separator() + kLineEnd + QStringLiteral("Execute Command: ") + LCmd->Title() + kLineEnd);
}

void TFrameTerminal::CommandExecuted(int32_t, TCommandBase*)
{
    FTerminal->AppendText(Separator() + kLineEnd);
}

void TFrameTerminal::DataSent(const QByteArray& LData)
{
    // The leading arrow marks outgoing bytes apart from received ones, which DataReceived prints
    // bare.
    FTerminal->AppendText(QStringLiteral(" --> ") + THelperFunctions::ByteArrToStr(LData));
}

void TFrameTerminal::DataReceived(const QByteArray& LData)
{
    FTerminal->AppendText(THelperFunctions::ByteArrToStr(LData));
}
