#pragma once

#include "core/Communication.h"
#include "core/Language.h"
#include "core/commands/QueueHandler.h"

#include <QWidget>

class TTerminal;

// A page that is one terminal following the hub and the queue handler: the terminal and command
// log pages. It attaches to the hub, the queue handler and the language, in this order, and its
// terminal takes the terminal texts of the language. The notifications do nothing unless a page
// says otherwise.
class TTerminalPage : public QWidget, public ILanguage, public IQueueHandler, public ICommunication {
    Q_OBJECT
public:
    // LHelpTopic: the help topic of the terminal's help image.
    TTerminalPage(QWidget* owner, const QString& LHelpTopic);
    ~TTerminalPage() override;

    // ILanguage
    void LanguageChanged() override;
    void LanguagesUpdated() override {}
    // IQueueHandler
    void QueueStarted(TCommandQueue*) override {}
    void QueueFinished(TCommandQueue*, EQueueHandlerErr, int32_t) override {}
    void ExecuteCommand(int32_t, TCommandBase*) override {}
    void CommandExecuted(int32_t, TCommandBase*) override {}
    void CommandReply(const QString&) override {}
    void QueueMessage(const QString&) override {}
    // ICommunication
    void DataSent(const QByteArray&) override {}
    void DataReceived(const QByteArray&) override {}
    void NMEATelReceived(const QString&, bool) override {}

    TTerminal* Terminal() const { return FTerminal; }

    // A line of 59 "-", the separator of the protocols on the terminals.
    static QString Separator();

protected:
    TTerminal* FTerminal;
    TCommunication* FCom;
    TQueueHandler* FQueueHandler;
    TLanguage* FLanguage;
};

// The Terminal tab: every byte sent and received on the serial link, and a line for each command a
// queue runs.
class TFrameTerminal : public TTerminalPage {
    Q_OBJECT
public:
    explicit TFrameTerminal(QWidget* owner = nullptr);

    void ExecuteCommand(int32_t LIdx, TCommandBase* LCmd) override;
    void CommandExecuted(int32_t LIdx, TCommandBase* LCmd) override;
    void DataSent(const QByteArray& LData) override;
    void DataReceived(const QByteArray& LData) override;
};
