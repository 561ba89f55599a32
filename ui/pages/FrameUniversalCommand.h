#pragma once

#include "core/Communication.h"
#include "core/Language.h"
#include "core/commands/QueueHandler.h"
#include "core/Settings.h"

#include <QString>
#include <QWidget>

#include <functional>

class QGroupBox;
class QTimer;
class TColumn;
class TFrameControlTable;
class TTerminal;

// The Universal Command tab: a user-edited list of titled free-form sentences, kept in the settings
// (section "UniversalCommand"). Each sentence gets its "$" and checksum put right shortly after it
// is edited; its send button hands it to the main window, and the page follows the queue that runs
// it, and the sentence sent, on its terminal until that queue ends.
class TFrameUniversalCommand : public QWidget,
                               public ILanguage,
                               public ISettings,
                               public IQueueHandler,
                               public ICommunication {
    Q_OBJECT
public:
    using TSendCallback = std::function<void()>;

    explicit TFrameUniversalCommand(QWidget* owner = nullptr);
    ~TFrameUniversalCommand() override;

    void SetSendCallBack(TSendCallback LCallback) { FSendCallback = std::move(LCallback); }
    // The sentence of the row whose send button was pressed last.
    QString Command() const { return FCommand; }

    // ILanguage
    void LanguageChanged() override;
    void LanguagesUpdated() override {}
    // ISettings
    void SettingsLoaded() override;
    void saveSettings() override;
    void loadFinished() override {}
    // IQueueHandler
    void QueueStarted(TCommandQueue* LQueue) override;
    void QueueFinished(TCommandQueue* LQueue, EQueueHandlerErr LErr, int32_t LIdx) override;
    void ExecuteCommand(int32_t LIdx, TCommandBase* LCmd) override;
    void CommandExecuted(int32_t LIdx, TCommandBase* LCmd) override;
    void CommandReply(const QString& LReply) override;
    void QueueMessage(const QString& LMsg) override;
    // ICommunication
    void DataSent(const QByteArray& LData) override;
    void DataReceived(const QByteArray&) override {}
    void NMEATelReceived(const QString&, bool) override {}

    // A sentence in its editor: the text and the selection from Anchor to Caret (both the same
    // when nothing is selected), as character positions.
    struct TCommandEdit {
        QString Text;
        int Anchor = 0;
        int Caret = 0;
        bool operator==(const TCommandEdit&) const = default;
    };

    // The sentence as the correction leaves it: "$", the text less its leading "$" and anything
    // from a "*" that is not its first character, "*" and the checksum. A sentence that already
    // ends in its checksum only loses surplus leading "$", so correcting twice changes nothing.
    static QString CorrectedCommand(const QString& LCommand);
    // The same, with the selection kept on the characters the user typed: each end stays after the
    // same character as before, and an end after the last character of the body, or inside what
    // the correction cuts, stands at the end of the body, before the "*", so typing goes on there.
    static TCommandEdit CorrectedCommand(const TCommandEdit& LTyped);

    // Attached to the queue handler and the hub, from a send to the end of a queue.
    bool Following() const { return FFollowing; }

    QGroupBox* grpCommandList() const { return FGrpCommandList; }
    TFrameControlTable* tblCommands() const { return FTblCommands; }
    TTerminal* Terminal() const { return FTerminal; }
    QTimer* CommandCorrectTimer() const { return FCommandCorrectTimer; }

    static constexpr int kColButtons = 0;
    static constexpr int kColSend = 1;
    static constexpr int kColTitle = 2;
    static constexpr int kColCommand = 3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildColumns();
    void AppendAddRow();
    void SizeColumns();
    void CellChanged(int LCol, int LRow);
    void ButtonPressed(int LCol, int LRow);
    void AddOrRemoveRow(int LRow);
    void CorrectCommands();
    void AddLines(const QStringList& LLines);
    void Follow();
    void StopFollowing();
    int CommandRows() const; // the rows above the add row

    QGroupBox* FGrpCommandList;
    TFrameControlTable* FTblCommands;
    TTerminal* FTerminal;
    QTimer* FCommandCorrectTimer;
    TColumn* FColButtons = nullptr;
    TColumn* FColSend = nullptr;
    TColumn* FColTitle = nullptr;
    TColumn* FColCommand = nullptr;

    TSendCallback FSendCallback;
    QString FCommand;
    TLanguage* FLanguage;
    TSettings* FSettings;
    TCommunication* FCom;
    TQueueHandler* FQueueHandler;
    bool FFollowing = false;
};
