/*
 * Builds the main window and ties the serial port panel and the shared singleton handlers to it.
 * It keeps the device list, the tab set, the command buttons, the status bar and the language
 * texts in step with the device handler. Rows of the device list follow the handler's device
 * order, so a row index is also a device index. Selection goes through SelectDevice, which blocks
 * the list's signals, and then DeviceSelected, which feeds the pages. Tabs that are not offered
 * are parked in FTabDummy; their captions live in a widget property so that they survive parking.
 */
#include "ui/window/UnitMain.h"

#include "core/commands/ContinuousCommands.h"
#include "core/HelperFunctions.h"
#include "core/SerialCom.h"
#include "ui/pages/FrameCommandLog.h"
#include "ui/pages/FrameDeviceData.h"
#include "ui/window/FrameErrorListPage.h"
#include "ui/pages/FrameGlobalSettings.h"
#include "ui/pages/FrameRepeater.h"
#include "ui/pages/FrameSingleMessage.h"
#include "ui/controls/HelpTopic.h"
#include "ui/controls/EditGuard.h"
#include "ui/controls/WheelGuard.h"
#include "ui/pages/FrameUniversalCommand.h"
#include "ui/window/SerialComControl.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <csignal>

namespace {
// Upper limit of the device list: at 16 rows UpdateDeviceButtons greys the Add button.
constexpr int kMaxDevices = 16;
// Pixels added to the width of the widest caption text to give the width of the progress grid's
// first column.
constexpr int kCaptionColumnPadding = 5;

const char* const kCaption = "Merivex Configuration Tool";
const char* const kVersion = "2.17 [beta]";

// Used for title labels: "Vendor" becomes "Vendor:".
QString WithColon(const QString& text)
{
    return text + QLatin1Char(':');
}

} // namespace

// The one owner-drawn panel of the status bar: its text at the top-left corner on its colour.
class TStatusPanel : public QWidget {
public:
    // Starts on the palette's window colour, so an uncoloured bar looks like the rest of the
    // window; the minimum height leaves 4 pixels above one line of text.
    explicit TStatusPanel(QWidget* parent)
        : QWidget(parent)
        , FColor(palette().color(QPalette::Window))
    {
        setObjectName(QStringLiteral("barStatus"));
        setMinimumHeight(fontMetrics().height() + 4);
    }

    // Each setter stores its value and schedules a repaint, so the next paintEvent shows it.
    void SetText(const QString& text)
    {
        FText = text;
        update();
    }
    void SetColor(const QColor& color)
    {
        FColor = color;
        update();
    }
    QString Text() const { return FText; }
    QColor Color() const { return FColor; }

protected:
    // The whole panel is filled with FColor first, then the text is drawn in the palette's text
    // colour.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), FColor);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, FText);
    }

private:
    QString FText;
    QColor FColor;
};

// The guards are installed first, then the menus, and then the builders that create pnlTop,
// tabMain, pnlRight and grpErrors. FormCreate comes last because it uses grpSerialCom and the page
// frames those builders made.
TFormMain::TFormMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    // Before the pages: their drop-downs and counters never take the focus from the wheel.
    TWheelGuard::Install();
    TEditGuard::Install(); // no key after an undo and redo lands outside an edit's text
    // The default reports Qt's available geometry of the screen; the member can be replaced.
    AvailableArea = [](const QScreen* LScreen) { return LScreen->availableGeometry(); };
    // The starting size; FormCreate resizes to DefaultSize when the settings held no bounds.
    resize(kDefaultWidth, kDefaultHeight);
    BuildMenus();
    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    setCentralWidget(central);
    BuildTop();
    BuildTabs();
    BuildRight();
    BuildErrors();
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the tabs all extra width, while pnlRight keeps its own size.
    middle->addWidget(tabMain, 1);
    middle->addWidget(pnlRight);
    centralLayout->addWidget(pnlTop);
    // The middle row takes any extra height; the top panel and the error group keep theirs.
    centralLayout->addLayout(middle, 1);
    centralLayout->addWidget(grpErrors);
    barStatus = new TStatusPanel(this);
    // Stretch 1 lets the status panel span the whole status bar.
    statusBar()->addWidget(barStatus, 1);
    statusBar()->setSizeGripEnabled(true);
    FormCreate();
}

TFormMain::~TFormMain()
{
    // Also covers a window that is destroyed without a close event.
    FormClose();
}

QString TFormMain::WindowCaption()
{
    // For example, the caption, then " - Version ", then the version string.
    return QString::fromLatin1(kCaption) + QStringLiteral(" - Version ") + QString::fromLatin1(kVersion);
}

QString TFormMain::MMSIWarningText()
{
    return QStringLiteral(
        "ATTENTION: It is a violation of the rules of national authorities  to use this application to program "
        "an MMSI that has not been properly assigned to the end user, or to otherwise program any innacurate data "
        "into a device.");
}

QString TFormMain::HelpFolder()
{
    return THelpTopic::Folder();
}

QString TFormMain::LanguageFolder()
{
    // A start folder without texts must not get an empty language folder of its own: the program's
    // texts travel beside it.
    const QString local = QStringLiteral("lang");
    // A relative path, resolved against the current folder; when it is missing or is not a folder,
    // the folder beside the executable is used.
    if (QFileInfo(local).isDir())
        return local;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/lang");
}

QString TFormMain::UpdateToolPath()
{
    // From the program's own folder, never from the current one.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/brelflash");
}

// ---------------------------------------------------------------------------------------------
// Start-up and close

int TFormMain::Run()
{
    // A write beyond the file size limit fails (EFBIG) and is reported as a full disk is: the signal
    // would end the program at once, and with it the session's configuration.
    std::signal(SIGXFSZ, SIG_IGN);
    int result = 0;
    {
        // The window lives on the stack inside this block, so its destructor, and with it
        // FormClose, runs before Run returns.
        TFormMain window;
        window.show();
        // Returns once the event loop has ended, with the loop's exit code.
        result = QApplication::exec();
    } // the window closes its part of the program before the application ends
    return result;
}

void TFormMain::FormCreate()
{
    move(0, 0);
    setWindowTitle(WindowCaption());
    FRecentFiles.clear();

    // The panel is a child of this window. Its parity, data bits and stop bits rows are switched
    // off, so only the port and the baud rate are offered.
    FSerCom = new TSerialComControl(this);
    FSerCom->SetShowParity(false);
    FSerCom->SetShowDataBits(false);
    FSerCom->SetShowStopBits(false);
    grpSerialCom->layout()->addWidget(FSerCom);
    // The port belongs to the panel, which is a child of this window; the lambdas that capture
    // this are reached through it.
    TSerialCom* port = FSerCom->SerialCom();
    port->OnDataReceived = [this](TSerialCom*, const QByteArray& LData) { SerialDataReceived(LData); };
    port->OnOpen = [this](TSerialCom*) { SerialPortOpened(); };
    port->OnClose = [this](TSerialCom*) { SerialPortClosed(); };
    // The error enum is passed on as an int.
    port->OnError = [this](TSerialCom*, TSerialComError LError) { SerialPortError(int(LError)); };

    // Attach registers the window as an observer, so the singletons call its overridden interface
    // methods.
    FDeviceHandler = TDeviceHandler::GetInstance();
    FQueueHandler = TQueueHandler::GetInstance();
    FQueueHandler->Attach(this);
    FErrorList = TErrorList::GetInstance();
    FErrorList->Attach(this);
    FCom = TCommunication::GetInstance();
    FCom->Attach(this);
    // The communication hub uses the panel's port for its traffic.
    FCom->SetSerialCom(port);
    FLanguage = TLanguage::GetInstance();
    FLanguage->SetLanguagePath(LanguageFolder());
    FLanguage->Attach(this);
    FIgnoreLoadValues = false;
    FSettings = TSettings::GetInstance();
    FSettings->Attach(this);
    // Loads the settings once all observers are attached, so this window is among those registered
    // before the load.
    FSettings->Load();
    FDiagOn = false;
    FPortOpenCue = false;
    // Pages, command buttons and the error list start greyed.
    EnableControls(false);

    FFrameDeviceData->OnChange = [this](QObject*) { DeviceDataChanged(); };
    FFrameErrorList->OnErrorSelected = [this](QObject* Sender, const QString& LMetaData) {
        ErrorSelected(Sender, LMetaData);
    };
    // Set before ArrangeTabs below, so the Repeater tab is not parked.
    FDeviceHandler->Repeater.FunctionAvailable = true; // the Repeater tab shows from the start
    FFrameUniversalCommand->SetSendCallBack([this] { SendUniversalCommand(FFrameUniversalCommand->Command()); });
    FFrameSingleMessage->SetSendCallBack([this] { SendSingleMessage(FFrameSingleMessage->MEBRecords()); });
    FFrameSingleMessage->OnNotSent = [this](const QString& LMessage) { SetStatus(LMessage, Qt::red); };
    // The single message page asks this flag each time instead of keeping a copy.
    FFrameSingleMessage->SkipViewKeys = [this] { return FIgnoreLoadValues; };
    FFrameCommandLog->OnLogFailed = [this](const QString& LPath, const QString& LReason) {
        ShowFileFailure("LogFailed", LPath, LReason);
    };
    // Needs FDeviceHandler and mnuExpertMode, both of which exist at this point.
    ArrangeTabs();
    FContCmd = std::make_unique<TContinuousCommands>();
    EnableControls(false);
    // FBoundsLoaded tells whether the settings held window bounds; without them the window takes
    // DefaultSize.
    if (!FBoundsLoaded)
        resize(DefaultSize());

    // Alt+0 moves the window back to the top-left corner; the shortcut works anywhere in the
    // window.
    auto* origin = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_0), this);
    origin->setContext(Qt::WindowShortcut);
    connect(origin, &QShortcut::activated, this, [this] { MoveToOrigin(); });
}

void TFormMain::MoveToOrigin()
{
    move(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Status bar

void TFormMain::SetStatus(const QString& LText, const QColor& LColor)
{
    // The counter grows on every set, including ClearStatus, so a snapshot of it shows whether the
    // status has changed since it was taken.
    ++FStatusChanges;
    barStatus->SetColor(LColor);
    barStatus->SetText(LText);
}

// Empty text on the window colour.
void TFormMain::ClearStatus()
{
    // Red belongs to the failure the text told: a bar without it is not red.
    SetStatus(QString(), palette().color(QPalette::Window));
}

QString TFormMain::StatusText() const
{
    return barStatus->Text();
}

QColor TFormMain::StatusColor() const
{
    return barStatus->Color();
}

// ---------------------------------------------------------------------------------------------
// Device list

void TFormMain::UpdateDeviceList()
{
    // The blocker keeps selection signals quiet during the rebuild; the rebuilt list has no
    // selection, so callers restore it with SelectDevice.
    const QSignalBlocker quiet(lstDevices);
    lstDevices->clear();
    const QString kinds[] = {FLanguage->GetValue(QStringLiteral("GeneralAIS"), QStringLiteral("real")),
                             FLanguage->GetValue(QStringLiteral("GeneralAIS"), QStringLiteral("virtual")),
                             FLanguage->GetValue(QStringLiteral("GeneralAIS"), QStringLiteral("synthetic"))};
    const auto& devices = FDeviceHandler->Devices();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        TDeviceData* device = devices[i].get();
        const int flag = device->VirtualFlag();
        // Flags 0, 1 and 2 map to real, virtual and synthetic; any other value leaves the kind
        // empty, which gives for example "AtoN 3 ()".
        const QString kind = flag >= 0 && flag <= 2 ? kinds[flag] : QString();
        // Rows are numbered from 0, so the first device reads "AtoN 0 (real)".
        auto* item = new QTreeWidgetItem({QStringLiteral("AtoN %1 (%2)").arg(i).arg(kind)});
        // The pointer is kept as a quintptr so that QVariant can hold it.
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(device)));
        lstDevices->addTopLevelItem(item);
    }
}

int TFormMain::SelectedDeviceIndex() const
{
    const QList<QTreeWidgetItem*> selected = lstDevices->selectedItems();
    // -1 when nothing is selected; when several rows are selected, only the first counts.
    return selected.isEmpty() ? -1 : lstDevices->indexOfTopLevelItem(selected.first());
}

void TFormMain::SelectDevice(int LIdx)
{
    const QSignalBlocker quiet(lstDevices);
    lstDevices->clearSelection();
    // topLevelItem gives null for an index out of range, -1 included, so such an index only clears
    // the selection.
    if (QTreeWidgetItem* item = lstDevices->topLevelItem(LIdx)) {
        lstDevices->setCurrentItem(item);
        item->setSelected(true);
    }
}

void TFormMain::UpdateDeviceButtons()
{
    const int count = lstDevices->topLevelItemCount();
    btnAddDevice->setEnabled(count < kMaxDevices);
    // Remove is greyed when only one device is left or the first device is selected. With no
    // selection and several devices it stays enabled, but RemoveDeviceClicked then returns at
    // once.
    btnRemoveDevice->setEnabled(count != 1 && SelectedDeviceIndex() != 0);
}

void TFormMain::DeviceSelected()
{
    const int index = SelectedDeviceIndex();
    // When the index gives no device, the device page keeps what it showed, while the other pages
    // are still refreshed.
    if (TDeviceData* device = FDeviceHandler->Device(index)) {
        // The choices of the virtual flag depend on it: set before the device is shown.
        FFrameDeviceData->SetFirstDev(index == 0);
        FFrameDeviceData->SetDeviceData(device);
    }
    FFrameSingleMessage->UpdateSourceMMSI();
    FFrameSingleMessage->UpdateControls();
    UpdateDeviceButtons();
    FFrameRepeater->UpdateControls();
}

void TFormMain::DeviceDataChanged()
{
    // The rebuild drops the selection, so it is restored by its index.
    const int selected = SelectedDeviceIndex();
    UpdateDeviceList();
    SelectDevice(selected);
}

void TFormMain::AddDeviceClicked()
{
    // The copy takes the devices as the page shows them: a position still being typed is stored first.
    FFrameDeviceData->ReportPendingPosition();
    // The new device copies the last one with the MMSI one higher, for example 5 becomes 6. It is
    // always marked as not real, with virtual flag 1; with no devices at all it keeps its
    // defaults.
    auto device = std::make_unique<TDeviceData>();
    const auto& devices = FDeviceHandler->Devices();
    if (!devices.empty()) {
        const TDeviceData* last = devices.back().get();
        device->Assign(*last);
        device->MMSI = last->MMSI + 1;
    }
    device->SetRealAtoN(false);
    device->SetVirtualFlag(1);
    FDeviceHandler->AddDevice(std::move(device));
    UpdateDeviceList();
    UpdateDeviceButtons();
    // The appended device is the last row.
    SelectDevice(lstDevices->topLevelItemCount() - 1);
    DeviceSelected();
    FDeviceHandler->CheckErrors(); // the new MMSI may clash with another device
}

void TFormMain::RemoveDeviceClicked()
{
    const int index = SelectedDeviceIndex();
    if (index < 0)
        return;
    FDeviceHandler->RemoveDevice(index);
    UpdateDeviceList();
    // The same index now selects the device that followed; when the last one was removed it
    // selects the new last. For example, removing index 2 of 3 selects 1.
    SelectDevice(std::min(index, lstDevices->topLevelItemCount() - 1));
    UpdateDeviceButtons();
    DeviceSelected();
    FDeviceHandler->CheckErrors(); // errors of the removed device must not stay behind
}

// ---------------------------------------------------------------------------------------------
// Enabling

void TFormMain::UpdateCommandButtons()
{
    // Read, Clear and the two toggles need an open port; Write also needs an empty error list.
    const bool open = PortOpen();
    btnAtoNRead->setEnabled(open);
    btnClearConfig->setEnabled(open);
    btnToggleGPS->setEnabled(open);
    btnToggleAIS->setEnabled(open);
    btnAtoNWrite->setEnabled(open && FErrorList->Errors().isEmpty());
    const bool expert = ExpertMode();
    // Visibility depends only on expert mode and is set separately from the enabled state.
    btnToggleGPS->setVisible(expert);
    btnToggleAIS->setVisible(expert);
}

void TFormMain::EnableControls(bool Enable)
{
    // A disabled tab can still be chosen; only its content is greyed.
    for (QWidget* tab : {tabDeviceSettings, tabRepeater, tabGlobalSettings, tabDiagnostics, tabTelegramMonitor,
                         tabTerminal, tabCommandLog})
        tab->setEnabled(Enable);
    // All five buttons get the same state here, Write included; UpdateCommandButtons also weighs
    // the error list for Write.
    for (QPushButton* button : {btnAtoNRead, btnAtoNWrite, btnClearConfig, btnToggleGPS, btnToggleAIS})
        button->setEnabled(Enable);
    FFrameErrorList->setEnabled(Enable);
    update();
}

bool TFormMain::ExpertMode() const
{
    return mnuExpertMode->isChecked();
}

void TFormMain::SetExpertMode(bool value)
{
    mnuExpertMode->setChecked(value);
}

void TFormMain::ExpertModeClicked()
{
    // The action has already inverted its check mark.
    ArrangeTabs();
    UpdateCommandButtons();
}

// ---------------------------------------------------------------------------------------------
// Tabs

void TFormMain::SetTabCaption(QWidget* LTab, const QString& LCaption)
{
    // The property keeps the caption for a tab that is moved later; both tab widgets are updated,
    // whichever one holds the tab.
    LTab->setProperty(kTabCaptionProperty, LCaption);
    for (QTabWidget* owner : {tabMain, FTabDummy}) {
        const int i = owner->indexOf(LTab);
        if (i >= 0)
            owner->setTabText(i, LCaption);
    }
}

void TFormMain::ParkTab(QWidget* LTab)
{
    // A tab that is not in tabMain, for example one already parked, is left as it is.
    const int i = tabMain->indexOf(LTab);
    if (i < 0)
        return;
    tabMain->removeTab(i);
    // Adding the tab to FTabDummy keeps the page alive, with its caption, while it is hidden.
    FTabDummy->addTab(LTab, LTab->property(kTabCaptionProperty).toString());
}

void TFormMain::RestoreTabAfter(QWidget* LTab, QWidget* LAfter)
{
    const int parked = FTabDummy->indexOf(LTab);
    if (parked >= 0)
        FTabDummy->removeTab(parked);
    const int current = tabMain->indexOf(LTab);
    const int wanted = tabMain->indexOf(LAfter) + 1;
    if (current >= 0) {
        // A tab that is already right after LAfter stays where it is.
        if (current == wanted || current == wanted - 1)
            return;
        tabMain->removeTab(current);
    }
    // The index is computed again because removing the tab in front of LAfter shifts LAfter. For
    // example, with LAfter at 3 and the tab at 1, LAfter moves to 2 and the tab goes in at 3. When
    // LAfter is not shown, the tab goes first.
    tabMain->insertTab(std::min(tabMain->indexOf(LAfter) + 1, tabMain->count()), LTab,
                       LTab->property(kTabCaptionProperty).toString());
}

void TFormMain::ArrangeTabs()
{
    FArrangingTabs = true;
    // Parking can change the current tab, so the active one is remembered and chosen again if it
    // is still shown.
    QWidget* active = tabMain->currentWidget();
    const bool repeater = FDeviceHandler->Repeater.FunctionAvailable;
    const bool expert = ExpertMode();
    if (!repeater)
        ParkTab(tabRepeater);
    if (!expert) {
        ParkTab(tabCommandLog);
        ParkTab(tabSingleMessage);
        ParkTab(tabUniversalCommand);
    }
    // The restores run in chain order because each one anchors on the one before: Command Log
    // after Terminal, Single Message after Command Log, Universal Command after Single Message.
    if (repeater)
        RestoreTabAfter(tabRepeater, tabGlobalSettings);
    if (expert) {
        RestoreTabAfter(tabCommandLog, tabTerminal);
        RestoreTabAfter(tabSingleMessage, tabCommandLog);
        RestoreTabAfter(tabUniversalCommand, tabSingleMessage);
    }
    if (tabMain->indexOf(active) >= 0)
        tabMain->setCurrentWidget(active);
    FArrangingTabs = false;
    // Runs after the flag is cleared, so the page's regrouping is not counted as part of the tab
    // moves.
    FFrameGlobalSettings->SetExpertMode(expert);
    FFrameGlobalSettings->ReorganizeGroups();
}

void TFormMain::UpdateActiveTab()
{
    // The global and device pages refresh only when they are the current tab and enabled; the
    // single message page refreshes its source MMSI even when disabled.
    if (tabMain->currentWidget() == tabGlobalSettings && tabGlobalSettings->isEnabled())
        FFrameGlobalSettings->UpdateControls();
    if (tabMain->currentWidget() == tabDeviceSettings && tabDeviceSettings->isEnabled())
        FFrameDeviceData->UpdateControls();
    if (tabMain->currentWidget() == tabSingleMessage)
        FFrameSingleMessage->UpdateSourceMMSI();
    const bool diagnostics = tabMain->currentWidget() == tabDiagnostics;
    // With the port open, entering Diagnostics switches diagnosis on and leaving it switches it
    // off; nothing is sent when the state already matches.
    if (PortOpen() && FDiagOn != diagnostics)
        SetDiagnosis(diagnostics);
}

// ---------------------------------------------------------------------------------------------
// Errors, versions, help, update

void TFormMain::ErrorListChanged()
{
    UpdateCommandButtons();
}

void TFormMain::ErrorSelected(QObject*, const QString& LMetaData)
{
    // Only metadata of the form "DeviceData;<index>,<more>" is handled, for example
    // "DeviceData;2,X"; metadata from other sources is ignored.
    const QStringList parts = LMetaData.split(QLatin1Char(';'));
    if (parts.size() != 2 || parts[0] != QLatin1String("DeviceData"))
        return;
    // The switch to the device tab is marked as the window's own.
    FArrangingTabs = true;
    tabMain->setCurrentWidget(tabDeviceSettings);
    FArrangingTabs = false;
    const QStringList items = parts[1].split(QLatin1Char(','));
    if (items.size() >= 2) {
        bool ok = false;
        const int index = items[0].toInt(&ok);
        // An index that is not a number or lies outside the list only switches the tab.
        if (ok && index >= 0 && index < lstDevices->topLevelItemCount()) {
            SelectDevice(index);
            DeviceSelected();
            // Only the named device's field: another device's would take the focus for nothing.
            FFrameDeviceData->FocusErrorControl(items);
        }
    }
}

void TFormMain::UpdateVersionLabels()
{
    const TVersion& version = FDeviceHandler->Version;
    QString vendor = version.VendorID;
    // Every '@' is removed, for example "AB@@" becomes "AB".
    vendor.remove(QLatin1Char('@'));
    lblDeviceVerVendor->setText(vendor);
    lblDeviceVerSerial->setText(version.ManufacturerSerialNumber);
    lblDeviceVerModel->setText(version.ModelCode);
    lblDeviceVerFirmware->setText(version.SoftwareRevision);
    lblDeviceVerHardware->setText(version.HardwareRevision);
}

void TFormMain::OpenUpdateTool()
{
    QProcess::startDetached(UpdateToolPath(), {}); // the result is not reported
}

// ---------------------------------------------------------------------------------------------
// Events

bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager frames the window after it is shown, and tells its frame with the
    // geometry it reports: fitted once the window has taken that geometry.
    if (watched == windowHandle() && !FFramedFit
        && (event->type() == QEvent::Expose || event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // The zero-delay timer runs FitFramed after the current event has been handled. It is
        // scheduled again on each such event until FFramedFit is set.
        QTimer::singleShot(0, this, [this] { FitFramed(); });
    }
    // Clicks arrive at the list's viewport and keys at the list itself; on release the selection
    // has already changed.
    const bool click = watched == lstDevices->viewport() && event->type() == QEvent::MouseButtonRelease;
    const bool key = watched == lstDevices && event->type() == QEvent::KeyRelease;
    if (click || key) {
        // With nothing selected the first device is chosen, so the device page always shows one.
        if (SelectedDeviceIndex() < 0)
            SelectDevice(0);
        DeviceSelected();
    }
    // Never consumes an event: each one goes on to the base class.
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Language

void TFormMain::LanguageChanged()
{
    auto text = [this](const char* section, const char* key) {
        return FLanguage->GetValue(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    mnuFile->setTitle(text("Menu", "File"));
    mnuLoad->setText(text("Menu", "Load"));
    mnuLoadFrom->setText(text("Menu", "LoadFrom"));
    mnuSave->setText(text("Menu", "Save"));
    mnuSaveAs->setText(text("Menu", "SaveAs"));
    mnuLoadRecent->setTitle(text("Menu", "LoadRecent"));
    mnuUpdate->setTitle(text("Menu", "Update"));
    mnuOpenUpdateTool->setText(text("Menu", "OpenUpdateTool"));
    mnuInvokeReset->setText(text("Menu", "InvokeReset"));
    mnuDisplay->setTitle(text("Menu", "Display"));
    mnuExpertMode->setText(text("Menu", "ExpertMode"));
    mnuLanguage->setTitle(text("Menu", "Language"));
    mnuHelp->setText(text("Menu", "Help"));

    grpAtonList->setTitle(text("Main", "DeviceList"));
    grpProgress->setTitle(text("Progress", "Progress"));
    lblLastCommandQueueTitle->setText(WithColon(text("Progress", "CommandQueue")));
    // The width of the caption text without its colon, plus 5 pixels. Both title labels get this
    // width, so their values line up.
    const int firstColumn = fontMetrics().horizontalAdvance(text("Progress", "CommandQueue")) + kCaptionColumnPadding;
    grdProgress->setColumnMinimumWidth(0, firstColumn);
    lblLastCommandQueueTitle->setFixedWidth(firstColumn);
    lblCommandTitle->setFixedWidth(firstColumn);
    lblCommandTitle->setText(WithColon(text("General", "Command")));
    btnAddDevice->setText(text("General", "Add"));
    btnRemoveDevice->setText(text("General", "Remove"));
    grpSerialCom->setTitle(text("SerialCom", "SerCom"));
    FSerCom->SetPortText(text("SerialCom", "Port"));
    FSerCom->SetBaudrateText(text("SerialCom", "Baudrate"));
    FSerCom->SetParityText(text("SerialCom", "Parity"));
    FSerCom->SetOpenText(text("General", "Open"));
    FSerCom->SetCloseText(text("General", "Close"));
    FSerCom->SetNewText(text("General", "New"));
    btnAtoNRead->setText(text("Main", "ReadAtoN"));
    btnAtoNWrite->setText(text("Main", "WriteAtoN"));
    btnClearConfig->setText(text("Main", "ClearConfig"));
    btnToggleGPS->setText(text("Main", "ToggleGPS"));
    btnToggleAIS->setText(text("Main", "ToggleAIS"));
    grpDeviceVer->setTitle(text("Main", "DeviceVersion"));
    lblDeviceVerVendorTitle->setText(WithColon(text("Main", "Vendor")));
    lblDeviceVerSerialTitle->setText(WithColon(text("Main", "SerialNo")));
    lblDeviceVerModelTitle->setText(WithColon(text("Main", "Model")));
    lblDeviceVerFirmwareTitle->setText(WithColon(text("Main", "FWVersion")));
    lblDeviceVerHardwareTitle->setText(WithColon(text("Main", "HWVersion")));
    // Run again because the new texts change the widths of the right panel's contents.
    FitRightPanel();
    grpErrors->setTitle(text("Errors", "Errors"));
    FFrameErrorList->SetErrorText(text("Errors", "Error"));
    FFrameErrorList->SetPositionText(text("Errors", "Position"));
    SetTabCaption(tabDeviceSettings, text("DeviceData", "DeviceSettings"));
    SetTabCaption(tabGlobalSettings, text("GlobalSettings", "GlobalSettings"));
    SetTabCaption(tabRepeater, text("Repeater", "Repeater"));
    SetTabCaption(tabDiagnostics, text("Diagnostics", "Diagnostics"));
    SetTabCaption(tabTelegramMonitor, text("TelegramMonitor", "TelegramMonitor"));
    SetTabCaption(tabTerminal, text("Terminal", "Terminal"));
    SetTabCaption(tabCommandLog, text("CommandLog", "CommandLog"));
    SetTabCaption(tabSingleMessage, text("SingleMessage", "SingleMessage"));
    SetTabCaption(tabUniversalCommand, text("UniversalCommand", "UniversalCommand"));
    imgHelpDeviceList->setToolTip(text("General", "GetHelp"));
    imgHelpError->setToolTip(text("General", "GetHelp"));

    UpdateLanguageMenuChecks();
    // The list is rebuilt because the kind names come from the language; the selection is restored
    // by its index.
    FDeviceHandler->CheckErrors(); // the error texts follow the language
    const int selected = SelectedDeviceIndex();
    UpdateDeviceList();
    SelectDevice(selected);
}
