#pragma once

#include "core/commands/CommandQueue.h"
#include "core/Communication.h"
#include "core/DeviceData.h"
#include "core/DeviceHandler.h"
#include "core/FrameErrorList.h"
#include "core/Language.h"
#include "core/commands/QueueHandler.h"
#include "core/Settings.h"

#include <QByteArray>
#include <QColor>
#include <QMargins>
#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QGridLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QScreen;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TContinuousCommands;
class TFrameCommandLog;
class TFrameDiagnostics;
class TFrameDeviceData;
class TFrameErrorList;
class TFrameGlobalSettings;
class TFrameRepeater;
class TFrameSingleMessage;
class TFrameTerminal;
class TFrameUniversalCommand;
class TSerialComControl;
class TStatusPanel;

// The one window of Brelwick: the pages as tabs, the serial port panel, the device list, the command
// buttons, the progress area, the device version box, the error list and the status bar. It joins
// the serial port to the communication hub and loads and saves the program's settings.
// Everything here runs on the main thread.
class TFormMain : public QMainWindow,
                  public ILanguage,
                  public IErrorList,
                  public IQueueHandler,
                  public ICommunication,
                  public ISettings {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // The main routine once the application exists: readies the process, creates the window, shows
    // it and runs the message loop until it closes; the loop's exit code.
    static int Run();

    static QString WindowCaption();
    // The MMSI warning the window raises each time it is shown.
    static QString MMSIWarningText();
    // A question answered Yes or No in a box named LName, No being what Enter chooses.
    static bool AskYesNo(QWidget* LParent, const char* LName, const QString& LCaption, const QString& LText,
                         QMessageBox::Icon LIcon = QMessageBox::Warning);

    // ILanguage
    void LanguageChanged() override;
    void LanguagesUpdated() override;
    // IErrorList
    void ErrorListChanged() override;
    // IQueueHandler
    void QueueStarted(TCommandQueue* LQueue) override;
    void QueueFinished(TCommandQueue* LQueue, EQueueHandlerErr LErr, int32_t LIdx) override;
    void ExecuteCommand(int32_t LIdx, TCommandBase* LCmd) override;
    void CommandExecuted(int32_t LIdx, TCommandBase* LCmd) override;
    void CommandReply(const QString& LReply) override;
    void QueueMessage(const QString& LMsg) override;
    // ICommunication
    void DataSent(const QByteArray& LData) override;
    void DataReceived(const QByteArray& LData) override;
    void NMEATelReceived(const QString& LTel, bool LCheckSumOk) override;
    // ISettings
    void SettingsLoaded() override;
    void saveSettings() override;
    void loadFinished() override;

    // The queues the window builds, by their titles.
    static const QString kQueueRead;
    static const QString kQueueWrite;
    static const QString kQueueClear;
    static const QString kQueueToggleGPS;
    static const QString kQueueToggleAIS;
    static const QString kQueueReset;
    static const QString kQueueUniversal;
    static const QString kQueueEnableDiag;
    static const QString kQueueDisableDiag;
    static const QString kQueueSingleMessage;
    // The version query alone: how an opening identifies the device when the user keeps the
    // configuration instead of reading it.
    static const QString kQueueIdentify;

    static std::unique_ptr<TCommandQueue> CreateReadQueue();
    // From the device list and the functions the last read found.
    static std::unique_ptr<TCommandQueue> CreateWriteQueue(const TDeviceHandler& LHandler);
    static std::unique_ptr<TCommandQueue> CreateIdentifyQueue();
    static std::unique_ptr<TCommandQueue> CreateSingleMessageQueue(const QList<TMEBMessageRecord>& LRecords);
    static std::unique_ptr<TCommandQueue> CreateClearQueue();
    static std::unique_ptr<TCommandQueue> CreateToggleGPSQueue();
    static std::unique_ptr<TCommandQueue> CreateToggleAISQueue();
    static std::unique_ptr<TCommandQueue> CreateResetQueue();
    static std::unique_ptr<TCommandQueue> CreateUniversalQueue(const QString& LCommand);
    // "Enable Diagnosis Data" or "Disable Diagnosis Data".
    static std::unique_ptr<TCommandQueue> CreateDiagnosisQueue(bool LOn);

    // The send callbacks of the single message and universal command pages.
    void SendSingleMessage(const QList<TMEBMessageRecord>& LRecords);
    void SendUniversalCommand(const QString& LCommand);

    TSerialComControl* SerCom() const { return FSerCom; }
    TFrameErrorList* FrameErrorList() const { return FFrameErrorList; }
    TFrameGlobalSettings* FrameGlobalSettings() const { return FFrameGlobalSettings; }
    TFrameRepeater* FrameRepeater() const { return FFrameRepeater; }
    TFrameDiagnostics* FrameDiagnostics() const { return FFrameDiagnostics; }
    TFrameDeviceData* FrameDeviceData() const { return FFrameDeviceData; }
    bool ExpertMode() const;
    void SetExpertMode(bool value);

    // The part of a screen that windows may cover, without the desktop's panels. A test stands in
    // here for a desktop whose panels the platform does not report.
    std::function<QRect(const QScreen* LScreen)> AvailableArea;
    // Until the window manager has framed the window its frame is unknown: a title bar this high
    // and side and bottom borders this wide are kept free.
    static constexpr int kTitleBarHeight = 30;
    static constexpr int kFrameBorder = 4;
    // Window bounds as the settings keep them (the frame's top-left corner, the size inside the
    // frame), moved and, where needed, shrunk down to LMinimum so that the window, LFrame included,
    // lies within LArea. Bounds that cover the whole area come back filling it. A window that
    // cannot shrink enough keeps its top-left corner, and so its title bar, in the area.
    static QRect FitBounds(const QRect& LBounds, const QMargins& LFrame, const QSize& LMinimum, const QRect& LArea);

    QString StatusText() const;
    QColor StatusColor() const;

    // The folder of the help pages, beside the program.
    static QString HelpFolder();
    // The language folder: "lang" in the start folder when it has one, else the one beside the program.
    static QString LanguageFolder();
    // The program that Open Update Tool starts.
    static QString UpdateToolPath();

    // File menu without its dialogs. Load From..: loads a configuration file; a file that cannot be
    // read, or from which the load takes no value, changes nothing. Save As..: saves it (".ini"
    // appended to a name without extension), then the program's own settings file. False when the
    // file could not be read or written.
    bool LoadFromPath(const QString& LPath);
    bool SaveAsPath(const QString& LPath);
    QStringList RecentFiles() const { return FRecentFiles; }
    // The "RecentFiles" value: the paths joined by ","; a path that holds "," or '"' is enclosed in
    // double quotes (inner ones doubled). The plain comma-joined form reads as before.
    static QString RecentFilesToStr(const QStringList& LFiles);
    static QStringList StrToRecentFiles(const QString& LValue);
    static constexpr int kMaxRecentFiles = 10;

    // Closes the window's part of the program: saves the settings and lets go of the singletons.
    // Runs once, when the window closes or is destroyed. When the settings cannot be saved and LAsk,
    // the user is asked first whether to close anyway; false when not, everything then as it was.
    bool FormClose(bool LAsk = false);

    // Showing the window the first time places it at its stored or default bounds.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kDefaultWidth = 1200; // the nine tabs of expert mode side by side, without scrolling
    static constexpr int kDefaultHeight = 760;
    // Where a tab keeps its caption, also while it is parked.
    static constexpr const char* kTabCaptionProperty = "tabCaption";

    void BuildMenus();
    void BuildTop();
    void BuildRight();
    void BuildTabs();
    void BuildErrors();
    void FormCreate();
    void FitRightPanel();
    // With no stored bounds: large enough for the whole device page, within the screen.
    QSize DefaultSize();
    // The frame the window manager drew around the window, title bar included; none until it has.
    QMargins DrawnFrame() const;
    // The drawn frame, or until there is one a frame of kFrameBorder and kTitleBarHeight.
    QMargins FrameMargins() const;
    // LBounds (frame corner, inner size) moved and shrunk into the free area of the screen they lie
    // on, LFrame included.
    QRect FittedBounds(const QRect& LBounds, const QMargins& LFrame);
    // Fits the window with its frame as known, and keeps its bounds as the ones it was asked for.
    void FitToScreen();
    // Once the window manager has framed the window: fits the bounds it was asked for with that frame.
    void FitFramed();
    // Gives the window LBounds: its frame's top-left corner at their corner, its size theirs. Qt
    // takes a position as the frame's before the native window exists and once the frame is known;
    // in between it would put the window itself there.
    void PlaceFrame(const QRect& LBounds);

    void SerialDataReceived(const QByteArray& LData);
    void SerialPortOpened();
    void SerialPortClosed();
    void SerialPortError(int LError);

    // Hands a queue to the queue handler; false when it was refused (the queue is then freed).
    // LBeforeStart runs once the queue is sure to be accepted, before any of it runs.
    bool ExecuteQueue(std::unique_ptr<TCommandQueue> LQueue, const std::function<void()>& LBeforeStart = {});
    void ReadClicked();
    // The Read queue, as the Read button and the port's opening (LOpening) start it; false when it
    // was refused.
    bool ReadStation(bool LOpening = false);
    // The opening's identification without a Read; false when the queue was refused.
    bool IdentifyStation();
    // Whether the device on the line said it is one of the line's (its version reply).
    bool DeviceIdentified() const;
    // At the end of the queue an opening ran: the port stays open only for a device that said it
    // is one of the line's; another is let go, and the status bar says why.
    void CheckOpeningIdentity();
    // Whether a read may replace the configuration: after a Write that did not complete the user
    // is asked first; false also when the port closed meanwhile.
    bool MayReplaceUnwritten();
    void WriteClicked();
    void ClearClicked();
    void ToggleGPSClicked();
    void ToggleAISClicked();
    void InvokeResetClicked();
    void SetDiagnosis(bool LOn);
    void SetProgressError(bool LError);
    void SetResult(const QString& LText, const QColor& LColor);
    void EnableLoading(bool LEnable);
    void LoadSettingsFile();

    void SetStatus(const QString& LText, const QColor& LColor);
    void ClearStatus();

    void UpdateDeviceList();
    void UpdateDeviceButtons();
    void DeviceSelected();
    void DeviceDataChanged(); // the device page's OnChange
    void SelectDevice(int LIdx);
    int SelectedDeviceIndex() const;
    void AddDeviceClicked();
    void RemoveDeviceClicked();
    void UpdateCommandButtons();
    void EnableControls(bool Enable);
    void ArrangeTabs();
    void UpdateActiveTab();
    void UpdateVersionLabels();
    void ErrorSelected(QObject* Sender, const QString& LMetaData);
    void UpdateLanguageMenuChecks();
    void AddRecentFile(const QString& LPath);
    void UpdateRecentFilesMenu();
    void LoadFromClicked();
    void SaveAsClicked();
    void SaveClicked();
    // Saves the configuration to the file; when LReport, a failure is shown and a success ends a
    // failure shown before.
    bool SaveSettingsTo(const QString& LPath, bool LReport = true);
    // Saves the program's own file as the window closes; when that fails, whether to close anyway,
    // asked when LAsk.
    bool SaveAtClose(bool LAsk);
    // The language text of LKey and the file's full path, whichever way the file was named.
    QString FileFailureText(const char* LKey, const QString& LPath) const;
    // That text in red, with the system's reason when there is one.
    void ShowFileFailure(const char* LKey, const QString& LPath, const QString& LReason = QString());
    // Ends a red status shown before the status changed LStatusSince.
    void EndFailureShown(quint64 LStatusSince);
    // Loads a user's file (Load From.., a recent file) or the program's own (Load). A file that
    // cannot be read, or from which the load takes nothing, is shown as such, leaves the
    // configuration as it was and goes from the recent files; false then.
    bool LoadFile(const QString& LPath, bool LUserFile);
    QList<QWidget*> AllTabs() const; // the nine tabs in their fixed order, shown or parked
    void OpenUpdateTool();
    void ExpertModeClicked();
    void MoveToOrigin();
    void SetTabCaption(QWidget* LTab, const QString& LCaption);
    void ParkTab(QWidget* LTab);
    void RestoreTabAfter(QWidget* LTab, QWidget* LAfter);
    bool PortOpen() const;

    // The window's controls: the top panel with the port and the progress area, the tabs, the
    // command buttons and version box, the errors, the status bar and the menus.
    QWidget* pnlTop = nullptr;
    QGroupBox* grpSerialCom = nullptr;
    QGroupBox* grpProgress = nullptr;
    QGridLayout* grdProgress = nullptr;
    QProgressBar* pbarCom = nullptr;
    QLabel* pnlResult = nullptr;
    QLabel* lblLastCommandQueueTitle = nullptr;
    QLabel* lblLastCommandQueue = nullptr;
    QLabel* lblCommandTitle = nullptr;
    QLabel* lblCommand = nullptr;
    QTabWidget* tabMain = nullptr;
    QWidget* tabDeviceSettings = nullptr;
    QWidget* tabGlobalSettings = nullptr;
    QWidget* tabRepeater = nullptr;
    QWidget* tabDiagnostics = nullptr;
    QWidget* tabTelegramMonitor = nullptr;
    QWidget* tabTerminal = nullptr;
    QWidget* tabCommandLog = nullptr;
    QWidget* tabSingleMessage = nullptr;
    QWidget* tabUniversalCommand = nullptr;
    TFrameDiagnostics* FFrameDiagnostics = nullptr;
    QGroupBox* grpAtonList = nullptr;
    QPushButton* btnAddDevice = nullptr;
    QPushButton* btnRemoveDevice = nullptr;
    QTreeWidget* lstDevices = nullptr;
    QToolButton* imgHelpDeviceList = nullptr;
    QScrollArea* sbDeviceData = nullptr;
    TFrameDeviceData* FFrameDeviceData = nullptr;
    QWidget* pnlRight = nullptr;
    QPushButton* btnAtoNRead = nullptr;
    QPushButton* btnAtoNWrite = nullptr;
    QPushButton* btnClearConfig = nullptr;
    QPushButton* btnToggleGPS = nullptr;
    QPushButton* btnToggleAIS = nullptr;
    QGroupBox* grpDeviceVer = nullptr;
    QLabel* lblDeviceVerVendorTitle = nullptr;
    QLabel* lblDeviceVerVendor = nullptr;
    QLabel* lblDeviceVerSerialTitle = nullptr;
    QLabel* lblDeviceVerSerial = nullptr;
    QLabel* lblDeviceVerModelTitle = nullptr;
    QLabel* lblDeviceVerModel = nullptr;
    QLabel* lblDeviceVerFirmwareTitle = nullptr;
    QLabel* lblDeviceVerFirmware = nullptr;
    QLabel* lblDeviceVerHardwareTitle = nullptr;
    QLabel* lblDeviceVerHardware = nullptr;
    QGroupBox* grpErrors = nullptr;
    TFrameErrorList* FFrameErrorList = nullptr;
    TFrameTerminal* FFrameTerminal = nullptr;
    TFrameCommandLog* FFrameCommandLog = nullptr;
    TFrameGlobalSettings* FFrameGlobalSettings = nullptr;
    TFrameRepeater* FFrameRepeater = nullptr;
    TFrameUniversalCommand* FFrameUniversalCommand = nullptr;
    TFrameSingleMessage* FFrameSingleMessage = nullptr;
    QToolButton* imgHelpError = nullptr;
    TStatusPanel* barStatus = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuLoadFrom = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QMenu* mnuLoadRecent = nullptr;
    QMenu* mnuUpdate = nullptr;
    QAction* mnuOpenUpdateTool = nullptr;
    QAction* mnuInvokeReset = nullptr;
    QMenu* mnuDisplay = nullptr;
    QAction* mnuExpertMode = nullptr;
    QMenu* mnuLanguage = nullptr;
    QAction* mnuHelp = nullptr;

    std::unique_ptr<QWidget> FFormDummy;
    QTabWidget* FTabDummy = nullptr;
    TLanguage* FLanguage = nullptr;
    TSettings* FSettings = nullptr;
    TSerialComControl* FSerCom = nullptr;
    TDeviceHandler* FDeviceHandler = nullptr;
    TCommunication* FCom = nullptr;
    TQueueHandler* FQueueHandler = nullptr;
    std::unique_ptr<TContinuousCommands> FContCmd;
    // The station's own GNSS output settings while the diagnosis data are on: a Read or Write on
    // the Diagnostics tab reads the switched-on values, which must not become the ones to restore.
    std::optional<TGPSOutStates> FKeepGPSOutStates;
    // The configuration as it was before the running Read: put back when the Read does not complete.
    std::optional<TConfiguration> FBeforeRead;
    // The configuration holds what a Write did not get onto the station: a read asks before it
    // replaces it.
    bool FUnwritten = false;
    // The port closed under the running queue, by any way (the device gone too), until it is opened
    // again: what the queue's last command still sends goes nowhere.
    bool FQueueCutOff = false;
    QStringList FRecentFiles;
    quint64 FStatusChanges = 0; // texts the status bar has been given
    bool FIgnoreLoadValues = false;
    bool FDiagOn = false;
    bool FPortOpenCue = false; // the running queue is the one an opening started: its end identifies the device
    TErrorList* FErrorList = nullptr;

    bool FClosed = false;
    bool FBoundsLoaded = false; // the settings held window bounds
    bool FBoundsShown = false; // the window has been shown once, at its stored or default bounds
    QRect FAskedBounds; // the bounds the window was last asked for (frame corner, inner size), fitted as they are
    bool FFramedFit = false; // the window has been fitted with the frame the window manager drew
    bool FArrangingTabs = false; // tabs moved or chosen by the window itself, not by the user
};
