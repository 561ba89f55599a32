// The command queues the window builds, how it hands them over and follows them, and what it does
// when one ends.
#include "ui/window/UnitMain.h"

#include "core/commands/CommandACF.h"
#include "core/commands/CommandACG.h"
#include "core/commands/CommandAID.h"
#include "core/commands/CommandCBR.h"
#include "core/commands/CommandClear.h"
#include "core/commands/CommandDebugOutput.h"
#include "core/commands/CommandFunctionType.h"
#include "core/commands/CommandGetVersion.h"
#include "core/commands/CommandLight.h"
#include "core/commands/CommandMEB.h"
#include "core/commands/CommandPowerLevel.h"
#include "core/commands/CommandRacon.h"
#include "core/commands/CommandRepeater.h"
#include "core/commands/CommandRepeaterSART.h"
#include "core/commands/CommandReset.h"
#include "core/commands/CommandSaveToFlash.h"
#include "core/commands/CommandToggleAIS.h"
#include "core/commands/CommandToggleGPS.h"
#include "core/commands/CommandUniversal.h"
#include "core/SerialCom.h"
#include "ui/controls/EditGuard.h"
#include "ui/pages/FrameDeviceData.h"
#include "ui/window/SerialComControl.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

const QString TFormMain::kQueueRead = QStringLiteral("Read Brelwick");
const QString TFormMain::kQueueWrite = QStringLiteral("Write Brelwick");
const QString TFormMain::kQueueClear = QStringLiteral("Clear Brelwick");
const QString TFormMain::kQueueToggleGPS = QStringLiteral("Toggle GPS On/Off");
const QString TFormMain::kQueueToggleAIS = QStringLiteral("Toggle AIS Message On/Off");
const QString TFormMain::kQueueReset = QStringLiteral("Reset Device");
const QString TFormMain::kQueueUniversal = QStringLiteral("Universal Command");
const QString TFormMain::kQueueEnableDiag = QStringLiteral("Enable Diagnosis Data");
const QString TFormMain::kQueueDisableDiag = QStringLiteral("Disable Diagnosis Data");
const QString TFormMain::kQueueSingleMessage = QStringLiteral("Send Single Message");
const QString TFormMain::kQueueIdentify = QStringLiteral("Identify Brelwick");

namespace {
// The last entry of the Write queue: the station stores its configuration only when every command
// of the queue before it ended well, so a half-written configuration never replaces the stored one.
// Otherwise it sends nothing and fails.
class TSaveWhenWritten : public TCommandSaveToFlash {
public:
    explicit TSaveWhenWritten(const TCommandQueue& LQueue)
        : FQueue(LQueue)
    {
    }

    void Send() override
    {
        for (const TQueueEntry& entry : FQueue.QueueCommands()) {
            if (entry.Command == this)
                break;
            if (entry.Command->CmdError() != CE_Ok) {
                FCmdError = CE_Other;
                FFinished = true;
                return;
            }
        }
        TCommandSaveToFlash::Send();
    }

private:
    const TCommandQueue& FQueue;
};

std::unique_ptr<TCommandQueue> SingleCommandQueue(const QString& LTitle, std::unique_ptr<TCommandBase> LCmd)
{
    auto queue = std::make_unique<TCommandQueue>(LTitle);
    queue->AddCommand(std::move(LCmd), QEH_Stop);
    return queue;
}
} // namespace

std::unique_ptr<TCommandQueue> TFormMain::CreateReadQueue()
{
    auto queue = std::make_unique<TCommandQueue>(kQueueRead);
    queue->AddCommand(std::make_unique<TCommandToggleGPS>(TG_Off), QEH_Stop);
    queue->AddCommand(std::make_unique<TCommandToggleAIS>(TA_Off), QEH_Stop);
    queue->AddCommand(std::make_unique<TCommandGetVersion>(), QEH_Stop);
    queue->AddCommand(std::make_unique<TCommandDebugOutput>(DF_LED, false), QEH_Stop);
    queue->AddCommand(std::make_unique<TCommandLight>(CT_KXGet), QEH_Continue);
    queue->AddCommand(std::make_unique<TCommandRacon>(CT_KXGet), QEH_Continue);
    queue->AddCommand(std::make_unique<TCommandPowerLevel>(CT_KXGet), QEH_Continue);
    queue->AddCommand(std::make_unique<TCommandRepeater>(CT_KXGet), QEH_Continue);
    queue->AddCommand(std::make_unique<TCommandRepeaterSART>(CT_KXGet), QEH_Continue);
    queue->AddCommand(std::make_unique<TCommandAID>(CT_AIGet, nullptr), QEH_JumpNoError);
    queue->AddCommand(std::make_unique<TCommandFunctionType>(CT_KXGet, nullptr), QEH_Continue);
    queue->AddCommand(std::make_unique<TCommandACF>(CT_AIGet, nullptr), QEH_Jump);
    queue->AddCommand(std::make_unique<TCommandACG>(CT_AIGet, nullptr), QEH_Jump);
    queue->AddCommand(std::make_unique<TCommandCBR>(CT_AIGet, TCommandCBR::DefaultRecord()), QEH_Continue);
    queue->AddCommand(std::make_unique<TCommandMEB>(CT_AIGet, TCommandMEB::DefaultRecord()), QEH_Continue);
    queue->AddCommand(std::make_unique<TCommandToggleGPS>(TG_Restore), QEH_Stop, true);
    queue->AddCommand(std::make_unique<TCommandToggleAIS>(TA_Restore), QEH_Stop);
    return queue;
}

std::unique_ptr<TCommandQueue> TFormMain::CreateWriteQueue(const TDeviceHandler& LHandler)
{
    auto queue = std::make_unique<TCommandQueue>(kQueueWrite);
    queue->AddCommand(std::make_unique<TCommandToggleGPS>(TG_Off), QEH_Stop);
    queue->AddCommand(std::make_unique<TCommandToggleAIS>(TA_Off), QEH_Jump);
    queue->AddCommand(std::make_unique<TCommandDebugOutput>(DF_LED, false), QEH_Jump);
    queue->AddCommand(std::make_unique<TCommandClear>(), QEH_Jump);
    if (LHandler.Light.FunctionAvailable)
        queue->AddCommand(std::make_unique<TCommandLight>(CT_KXSet), QEH_Continue);
    if (LHandler.Racon.FunctionAvailable)
        queue->AddCommand(std::make_unique<TCommandRacon>(CT_KXSet), QEH_Jump);
    if (LHandler.PowerLevelAvailable)
        queue->AddCommand(std::make_unique<TCommandPowerLevel>(CT_KXSet), QEH_Jump);
    if (LHandler.Repeater.FunctionAvailable) {
        queue->AddCommand(std::make_unique<TCommandRepeater>(CT_KXSet), QEH_Jump);
        queue->AddCommand(std::make_unique<TCommandRepeaterSART>(CT_KXSet), QEH_Jump);
    }

    const auto& devices = LHandler.Devices();
    for (const auto& device : devices)
        queue->AddCommand(std::make_unique<TCommandAID>(CT_AISet, device.get()), QEH_Jump);
    for (const auto& device : devices)
        queue->AddCommand(std::make_unique<TCommandACF>(CT_AISet, device.get()), QEH_Jump);
    for (const auto& device : devices)
        queue->AddCommand(std::make_unique<TCommandACG>(CT_AISet, device.get()), QEH_Jump);
    if (LHandler.FunctionTypeAvailable)
        for (const auto& device : devices)
            queue->AddCommand(std::make_unique<TCommandFunctionType>(CT_KXSet, device.get()), QEH_Jump);
    for (const auto& device : devices) {
        for (int32_t msgId : {6, 8, 21, 25}) {
            const QList<TMessage>* messages = device->MessageList(msgId);
            for (qsizetype i = 0; i < messages->size(); ++i) {
                TCBRMessageRecord record;
                record.MMSI = device->MMSI;
                record.MsgID = msgId;
                record.MsgIndex = int32_t(i);
                record.Msg = messages->at(i);
                queue->AddCommand(std::make_unique<TCommandCBR>(CT_AISet, record), QEH_Jump);
            }
        }
    }
    for (const auto& device : devices) {
        for (int32_t msgId : {6, 8, 25}) {
            const qsizetype count = device->MessageList(msgId)->size();
            for (qsizetype i = 0; i < count; ++i)
                for (const TMEBMessageRecord& record : device->GetMEBRecords(msgId, int32_t(i)))
                    queue->AddCommand(std::make_unique<TCommandMEB>(CT_AISet, record), QEH_Jump);
        }
    }
    queue->AddCommand(std::make_unique<TCommandToggleGPS>(TG_Restore), QEH_Continue, true);
    queue->AddCommand(std::make_unique<TCommandToggleAIS>(TA_Restore), QEH_Continue);
    // A save that did not happen (or that the station refused) fails the queue: never "Ok" without it.
    queue->AddCommand(std::make_unique<TSaveWhenWritten>(*queue), QEH_Stop);
    return queue;
}

std::unique_ptr<TCommandQueue> TFormMain::CreateIdentifyQueue()
{
    return SingleCommandQueue(kQueueIdentify, std::make_unique<TCommandGetVersion>());
}

std::unique_ptr<TCommandQueue> TFormMain::CreateSingleMessageQueue(const QList<TMEBMessageRecord>& LRecords)
{
    auto queue = std::make_unique<TCommandQueue>(kQueueSingleMessage);
    for (const TMEBMessageRecord& record : LRecords)
        queue->AddCommand(std::make_unique<TCommandMEB>(CT_AISet, record), QEH_Stop);
    return queue;
}

std::unique_ptr<TCommandQueue> TFormMain::CreateClearQueue()
{
    return SingleCommandQueue(kQueueClear, std::make_unique<TCommandClear>());
}

std::unique_ptr<TCommandQueue> TFormMain::CreateToggleGPSQueue()
{
    return SingleCommandQueue(kQueueToggleGPS, std::make_unique<TCommandToggleGPS>(TG_Toggle));
}

std::unique_ptr<TCommandQueue> TFormMain::CreateToggleAISQueue()
{
    return SingleCommandQueue(kQueueToggleAIS, std::make_unique<TCommandToggleAIS>(TA_Toggle));
}

std::unique_ptr<TCommandQueue> TFormMain::CreateResetQueue()
{
    return SingleCommandQueue(kQueueReset, std::make_unique<TCommandReset>());
}

std::unique_ptr<TCommandQueue> TFormMain::CreateUniversalQueue(const QString& LCommand)
{
    return SingleCommandQueue(kQueueUniversal, std::make_unique<TCommandUniversal>(kQueueUniversal, LCommand, true));
}

std::unique_ptr<TCommandQueue> TFormMain::CreateDiagnosisQueue(bool LOn)
{
    if (LOn)
        return SingleCommandQueue(kQueueEnableDiag, std::make_unique<TCommandToggleGPS>(TG_On));
    return SingleCommandQueue(kQueueDisableDiag, std::make_unique<TCommandToggleGPS>(TG_Restore));
}

bool TFormMain::ExecuteQueue(std::unique_ptr<TCommandQueue> LQueue, const std::function<void()>& LBeforeStart)
{
    // Refused while a queue runs: the running queue keeps its progress area, the refused one is freed
    // with LQueue. Only the main thread changes the flag, so the queue is sure to be accepted below.
    if (FQueueHandler->InProgress()) {
        SetStatus(TQueueHandler::ErrorToStr(QH_QueueInProgress), Qt::red);
        return false;
    }
    // Everything the queue relies on is set before it is handed over: handing over frees the previous
    // queue, and while its commands go the new one may already run and even end.
    if (LBeforeStart)
        LBeforeStart();
    ClearStatus();
    EnableControls(false);
    EnableLoading(false);
    lblLastCommandQueue->setText(LQueue->QueueTitle());
    lblCommand->setText(QStringLiteral("-"));
    pbarCom->setRange(0, std::max(int(LQueue->QueueCommands().size()), 1));
    pbarCom->setValue(0);
    SetProgressError(false);
    SetResult(FLanguage->GetValue(QStringLiteral("General"), QStringLiteral("Running")) + QStringLiteral("..."),
              palette().color(QPalette::Midlight));
    const EQueueHandlerErr accepted = FQueueHandler->ExecuteCue(LQueue);
    if (accepted != QH_Ok) {
        SetStatus(TQueueHandler::ErrorToStr(accepted), Qt::red);
        return false;
    }
    return true;
}

void TFormMain::ReadClicked()
{
    if (MayReplaceUnwritten())
        ReadStation();
}

bool TFormMain::MayReplaceUnwritten()
{
    if (!FUnwritten)
        return true;
    // Enter keeps the configuration.
    const QString text = FLanguage->GetValue(QStringLiteral("Main"), QStringLiteral("ReplaceUnwritten"));
    return AskYesNo(this, "ReadQuestion", windowTitle(), text, QMessageBox::Question) && PortOpen();
}

bool TFormMain::ReadStation(bool LOpening)
{
    FDeviceHandler->Version.VendorID.clear();
    return ExecuteQueue(CreateReadQueue(), [this, LOpening] {
        FPortOpenCue = LOpening;
        FBeforeRead = FDeviceHandler->Configuration();
        if (FDiagOn)
            FKeepGPSOutStates = FDeviceHandler->GPSOutStates;
        // Only the station's replies make a function available.
        FDeviceHandler->ClearFunctionAvailability();
    });
}

void TFormMain::WriteClicked()
{
    // The queue takes the device list as it is now: a position still being typed goes with it, and
    // one that cannot be read is an error that holds the write back.
    FFrameDeviceData->ReportPendingPosition();
    if (!FErrorList->Errors().isEmpty())
        return;
    ExecuteQueue(CreateWriteQueue(*FDeviceHandler), [this] {
        if (FDiagOn)
            FKeepGPSOutStates = FDeviceHandler->GPSOutStates;
    });
}

void TFormMain::ClearClicked()
{
    ExecuteQueue(CreateClearQueue());
}

void TFormMain::ToggleGPSClicked()
{
    ExecuteQueue(CreateToggleGPSQueue());
}

void TFormMain::ToggleAISClicked()
{
    ExecuteQueue(CreateToggleAISQueue());
}

void TFormMain::InvokeResetClicked()
{
    ExecuteQueue(CreateResetQueue());
}

void TFormMain::SendUniversalCommand(const QString& LCommand)
{
    ExecuteQueue(CreateUniversalQueue(LCommand));
}

void TFormMain::SendSingleMessage(const QList<TMEBMessageRecord>& LRecords)
{
    ExecuteQueue(CreateSingleMessageQueue(LRecords));
}

void TFormMain::SetDiagnosis(bool LOn)
{
    // The state follows the queue: it changes when the queue is accepted and is set back when the
    // queue fails (QueueFinished).
    ExecuteQueue(CreateDiagnosisQueue(LOn), [this, LOn] { FDiagOn = LOn; });
}

void TFormMain::SetProgressError(bool LError)
{
    pbarCom->setProperty("barState", LError ? QStringLiteral("error") : QStringLiteral("normal"));
    pbarCom->setStyleSheet(LError ? QStringLiteral("QProgressBar::chunk { background-color: red; }")
                                  : QStringLiteral("QProgressBar::chunk { background-color: blue; }"));
}

void TFormMain::SetResult(const QString& LText, const QColor& LColor)
{
    pnlResult->setText(LText);
    QPalette pal = pnlResult->palette();
    pal.setColor(QPalette::Window, LColor);
    pnlResult->setPalette(pal);
}

void TFormMain::EnableLoading(bool LEnable)
{
    // A running queue reads the device list: nothing may replace it meanwhile.
    mnuLoad->setEnabled(LEnable);
    mnuLoadFrom->setEnabled(LEnable);
    mnuLoadRecent->setEnabled(LEnable && !FRecentFiles.isEmpty());
}

void TFormMain::QueueStarted(TCommandQueue*)
{
}

void TFormMain::ExecuteCommand(int32_t, TCommandBase* LCmd)
{
    lblCommand->setText(LCmd->Title());
}

void TFormMain::CommandExecuted(int32_t LIdx, TCommandBase*)
{
    pbarCom->setValue(LIdx + 1);
}

void TFormMain::CommandReply(const QString&)
{
}

void TFormMain::QueueMessage(const QString&)
{
}

void TFormMain::QueueFinished(TCommandQueue* LQueue, EQueueHandlerErr LErr, int32_t LIdx)
{
    const QString title = LQueue->QueueTitle();
    // A device the opening lets go changes nothing the user had: its read is not taken.
    const bool letGo = FPortOpenCue && !DeviceIdentified();
    if (title == kQueueClear && LErr == QH_Ok) {
        FDeviceHandler->SetAtoNStation(0);
        FDeviceHandler->ClearDevices();
        auto device = std::make_unique<TDeviceData>();
        device->SetRealAtoN(true);
        FDeviceHandler->AddDevice(std::move(device));
    }
    if (title == kQueueRead) {
        // A read that did not complete leaves no half-read station to edit or write.
        if ((LErr != QH_Ok || letGo) && FBeforeRead)
            FDeviceHandler->SetConfiguration(*FBeforeRead);
        FBeforeRead.reset();
    }
    if (title == kQueueWrite || ((title == kQueueRead || title == kQueueClear) && LErr == QH_Ok && !letGo))
        FUnwritten = LErr != QH_Ok;
    if (FKeepGPSOutStates && (title == kQueueRead || title == kQueueWrite)) {
        FDeviceHandler->GPSOutStates = *FKeepGPSOutStates;
        FKeepGPSOutStates.reset();
    }
    if (LErr != QH_Ok) {
        if (title == kQueueEnableDiag)
            FDiagOn = false;
        else if (title == kQueueDisableDiag)
            FDiagOn = true;
    }

    FDeviceHandler->CheckErrors(); // what the station sent is validated like every edit
    UpdateDeviceList();
    UpdateDeviceButtons();
    pbarCom->setValue(pbarCom->maximum());
    SelectDevice(0);
    DeviceSelected();
    // The stations as read, written or cleared are shown: an undo in a field brings back no text from before.
    if (title == kQueueRead || title == kQueueWrite || title == kQueueClear)
        TEditGuard::EndHistories(this);
    UpdateVersionLabels();
    // A queue that ended with the port closed (the device gone, a reset) leaves the closed state.
    EnableControls(PortOpen());
    EnableLoading(true);

    const bool portOpenCue = FPortOpenCue;
    if (LErr == QH_Ok) {
        SetResult(FLanguage->GetValue(QStringLiteral("General"), QStringLiteral("Ok")), QColor(6, 178, 37));
        if (portOpenCue)
            UpdateActiveTab();
    } else {
        if (LErr == QH_UserStop)
            pnlResult->setText(FLanguage->GetValue(QStringLiteral("General"), QStringLiteral("Stopped")));
        else if (LErr == QH_CommandFailed)
            pnlResult->setText(FLanguage->GetValue(QStringLiteral("General"), QStringLiteral("Failed")));
        SetResult(pnlResult->text(), Qt::red);
        SetProgressError(true);
        // The command that failed, not the last one run: a jump still runs the restores after it.
        const QList<TQueueEntry>& entries = LQueue->QueueCommands();
        if (LErr == QH_CommandFailed && LIdx >= 0 && LIdx < entries.size())
            lblCommand->setText(entries[LIdx].Command->Title());
    }

    if (portOpenCue)
        CheckOpeningIdentity();
    ArrangeTabs();
    UpdateCommandButtons();
}
