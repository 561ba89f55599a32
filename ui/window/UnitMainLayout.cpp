// Builds the window's controls and lays them out: the menus, the top panel with the port and the
// progress area, the command buttons and version box, the tabs with their pages, the errors.
#include "ui/window/UnitMain.h"

#include "ui/controls/HelpTopic.h"
#include "ui/controls/TabOrder.h"
#include "ui/pages/FrameCommandLog.h"
#include "ui/pages/FrameDeviceData.h"
#include "ui/pages/FrameDiagnostics.h"
#include "ui/pages/FrameGlobalSettings.h"
#include "ui/pages/FrameRepeater.h"
#include "ui/pages/FrameSingleMessage.h"
#include "ui/pages/FrameTelegramList.h"
#include "ui/pages/FrameTerminal.h"
#include "ui/pages/FrameUniversalCommand.h"
#include "ui/window/FrameErrorListPage.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Sizes in pixels for the fixed heights, widths and grid minimums set below. The right panel may
// grow past kRightPanelWidth (see FitRightPanel), but it never shrinks below it.
constexpr int kTopPanelHeight = 121;
constexpr int kSerialGroupWidth = 250;
constexpr int kRightPanelWidth = 160;
constexpr int kButtonRowHeight = 40;
constexpr int kVersionGroupHeight = 120;
constexpr int kErrorGroupHeight = 105;
constexpr int kDeviceListWidth = 160;
constexpr int kDeviceColumnWidth = 150;
// This is the minimum width of the progress grid's first column and also the fixed width of its
// two title labels. Keeping them equal makes the captions end where the bar's first column ends.
constexpr int kProgressFirstColumn = 100;
// This serves as both column 2's minimum width and pnlResult's fixed width, so the result label
// fills that column exactly.
constexpr int kProgressResultColumn = 160;
constexpr int kProgressBarRowHeight = 40;
constexpr int kProgressTextRowHeight = 25;
constexpr int kVersionValueChars = 16; // version values of up to this many characters show whole
} // namespace

// Builds four menus and a Help action that sits directly on the menu bar. Each action is connected
// to a slot of the window through a lambda capturing this, and the menu items are given object
// names at the end.
void TFormMain::BuildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("File"));
    mnuLoad = mnuFile->addAction(QStringLiteral("Load"));
    mnuLoadFrom = mnuFile->addAction(QStringLiteral("Load From.."));
    mnuSave = mnuFile->addAction(QStringLiteral("Save"));
    mnuSaveAs = mnuFile->addAction(QStringLiteral("Save As.."));
    mnuFile->addSeparator();
    mnuLoadRecent = mnuFile->addMenu(QStringLiteral("Load Recent Files"));
    // The recent-files submenu starts disabled and empty.
    mnuLoadRecent->setEnabled(false);
    connect(mnuLoad, &QAction::triggered, this, [this] { LoadSettingsFile(); });
    connect(mnuLoadFrom, &QAction::triggered, this, [this] { LoadFromClicked(); });
    connect(mnuSave, &QAction::triggered, this, [this] { SaveClicked(); });
    connect(mnuSaveAs, &QAction::triggered, this, [this] { SaveAsClicked(); });

    mnuUpdate = menuBar()->addMenu(QStringLiteral("Update"));
    mnuOpenUpdateTool = mnuUpdate->addAction(QStringLiteral("Open Update Tool"));
    mnuInvokeReset = mnuUpdate->addAction(QStringLiteral("Invoke Reset"));
    connect(mnuOpenUpdateTool, &QAction::triggered, this, [this] { OpenUpdateTool(); });
    connect(mnuInvokeReset, &QAction::triggered, this, [this] { InvokeResetClicked(); });

    mnuDisplay = menuBar()->addMenu(QStringLiteral("Display"));
    mnuExpertMode = mnuDisplay->addAction(QStringLiteral("Expert Mode"));
    // For a checkable action, Qt flips the check mark before triggered is emitted. So the checked
    // state is already the new one when ExpertModeClicked runs.
    mnuExpertMode->setCheckable(true);
    connect(mnuExpertMode, &QAction::triggered, this, [this] { ExpertModeClicked(); });

    mnuLanguage = menuBar()->addMenu(QStringLiteral("Language"));
    // Help is an action added straight to the menu bar rather than a menu. Its lambda captures
    // nothing and always opens the same help page.
    mnuHelp = menuBar()->addAction(QStringLiteral("Help"));
    connect(mnuHelp, &QAction::triggered, this, [] { THelpTopic::Open(QStringLiteral("Vantorix.htm")); });

    // Object names let findChild and style-sheet selectors find each menu item by name.
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuLoad->setObjectName(QStringLiteral("mnuLoad"));
    mnuLoadFrom->setObjectName(QStringLiteral("mnuLoadFrom"));
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    mnuSaveAs->setObjectName(QStringLiteral("mnuSaveAs"));
    mnuLoadRecent->setObjectName(QStringLiteral("mnuLoadRecent"));
    mnuUpdate->setObjectName(QStringLiteral("mnuUpdate"));
    mnuOpenUpdateTool->setObjectName(QStringLiteral("mnuOpenUpdateTool"));
    mnuInvokeReset->setObjectName(QStringLiteral("mnuInvokeReset"));
    mnuDisplay->setObjectName(QStringLiteral("mnuDisplay"));
    mnuExpertMode->setObjectName(QStringLiteral("mnuExpertMode"));
    mnuLanguage->setObjectName(QStringLiteral("mnuLanguage"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
}

// Builds a top panel of fixed height with a horizontal layout. The serial group has a fixed width
// on the left, and the progress group takes the rest. The progress grid has three columns: titles,
// a stretching middle, and the result panel.
void TFormMain::BuildTop()
{
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(kTopPanelHeight);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(2, 0, 2, 0);

    grpSerialCom = new QGroupBox(QStringLiteral("Serial Communication"), pnlTop);
    grpSerialCom->setObjectName(QStringLiteral("grpSerialCom"));
    grpSerialCom->setFixedWidth(kSerialGroupWidth);
    // No widgets are added to this layout here.
    auto* serialLayout = new QVBoxLayout(grpSerialCom);
    serialLayout->setContentsMargins(2, 2, 2, 2);
    top->addWidget(grpSerialCom);

    grpProgress = new QGroupBox(QStringLiteral("Progress"), pnlTop);
    grpProgress->setObjectName(QStringLiteral("grpProgress"));
    // Stretch factor 1 gives the progress group all the width left after the 250 px serial group
    // and the margins.
    top->addWidget(grpProgress, 1);
    grdProgress = new QGridLayout(grpProgress);
    grdProgress->setContentsMargins(4, 2, 4, 2);
    grdProgress->setColumnMinimumWidth(0, kProgressFirstColumn);
    // Only column 1 stretches, so any extra width goes to the bar and the text values. Columns 0
    // and 2 keep their minimums.
    grdProgress->setColumnStretch(1, 1);
    grdProgress->setColumnMinimumWidth(2, kProgressResultColumn);

    pbarCom = new QProgressBar(grpProgress);
    pbarCom->setObjectName(QStringLiteral("pbarCom"));
    pbarCom->setTextVisible(false);
    // A range of 0..1 at value 0 shows an empty bar.
    pbarCom->setRange(0, 1);
    pbarCom->setValue(0);
    // barState is a dynamic property that a style sheet can match with a [barState="normal"]
    // selector. The inline sheet colours the filled chunk blue.
    pbarCom->setProperty("barState", QStringLiteral("normal"));
    pbarCom->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: blue; }"));
    pnlResult = new QLabel(QStringLiteral("-"), grpProgress);
    pnlResult->setObjectName(QStringLiteral("pnlResult"));
    pnlResult->setAlignment(Qt::AlignCenter);
    pnlResult->setFrameShape(QFrame::Panel);
    pnlResult->setFrameShadow(QFrame::Raised);
    // Without autoFillBackground, a QLabel does not paint its palette's Window role. With it set,
    // a palette change colours the whole raised panel, not just the text.
    pnlResult->setAutoFillBackground(true);
    pnlResult->setFixedWidth(kProgressResultColumn);
    // The bar spans columns 0 and 1 of row 0, and the result label sits in column 2 beside it.
    grdProgress->addWidget(pbarCom, 0, 0, 1, 2);
    grdProgress->addWidget(pnlResult, 0, 2);
    grdProgress->setRowMinimumHeight(0, kProgressBarRowHeight);

    lblLastCommandQueueTitle = new QLabel(QStringLiteral("Command Queue:"), grpProgress);
    lblLastCommandQueueTitle->setObjectName(QStringLiteral("lblLastCommandQueueTitle"));
    lblLastCommandQueue = new QLabel(QStringLiteral("-"), grpProgress);
    lblLastCommandQueue->setObjectName(QStringLiteral("lblLastCommandQueue"));
    lblCommandTitle = new QLabel(QStringLiteral("Command:"), grpProgress);
    lblCommandTitle->setObjectName(QStringLiteral("lblCommandTitle"));
    lblCommand = new QLabel(QStringLiteral("-"), grpProgress);
    lblCommand->setObjectName(QStringLiteral("lblCommand"));
    grdProgress->addWidget(lblLastCommandQueueTitle, 1, 0);
    // Each text value spans columns 1 and 2, so a long command text can run under the result
    // panel's column.
    grdProgress->addWidget(lblLastCommandQueue, 1, 1, 1, 2);
    grdProgress->addWidget(lblCommandTitle, 2, 0);
    grdProgress->addWidget(lblCommand, 2, 1, 1, 2);
    grdProgress->setRowMinimumHeight(1, kProgressTextRowHeight);
    grdProgress->setRowMinimumHeight(2, kProgressTextRowHeight);
    lblLastCommandQueueTitle->setFixedWidth(kProgressFirstColumn);
    lblCommandTitle->setFixedWidth(kProgressFirstColumn);
}

// Builds the right panel as a one-column grid. Five command buttons sit in rows 0 to 5, with row 3
// left empty. Row 6 is a stretch row, and the version box sits in row 7. The panel's width is then
// fitted to the version box.
void TFormMain::BuildRight()
{
    pnlRight = new QWidget(this);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    pnlRight->setFixedWidth(kRightPanelWidth);
    auto* grdButtons = new QGridLayout(pnlRight);
    grdButtons->setObjectName(QStringLiteral("grdButtons"));
    grdButtons->setContentsMargins(4, 4, 4, 4);

    // Every button starts disabled. Its minimum height of 32 (40 minus 8) leaves a few pixels of
    // each 40 px row free around it.
    auto makeButton = [this](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption, pnlRight);
        button->setObjectName(QString::fromLatin1(name));
        button->setEnabled(false);
        button->setMinimumHeight(kButtonRowHeight - 8);
        return button;
    };
    btnAtoNRead = makeButton("btnAtoNRead", QStringLiteral("Read AtoN"));
    btnAtoNWrite = makeButton("btnAtoNWrite", QStringLiteral("Write AtoN"));
    btnClearConfig = makeButton("btnClearConfig", QStringLiteral("Clear Config"));
    // The & makes G the button's mnemonic, so Alt+G clicks it.
    btnToggleGPS = makeButton("btnToggleGPS", QStringLiteral("Toggel &GPS On/Off"));
    btnToggleAIS = makeButton("btnToggleAIS", QStringLiteral("Toggle AIS On/Off"));
    connect(btnAtoNRead, &QPushButton::clicked, this, [this] { ReadClicked(); });
    connect(btnAtoNWrite, &QPushButton::clicked, this, [this] { WriteClicked(); });
    connect(btnClearConfig, &QPushButton::clicked, this, [this] { ClearClicked(); });
    connect(btnToggleGPS, &QPushButton::clicked, this, [this] { ToggleGPSClicked(); });
    connect(btnToggleAIS, &QPushButton::clicked, this, [this] { ToggleAISClicked(); });
    grdButtons->addWidget(btnAtoNRead, 0, 0);
    grdButtons->addWidget(btnAtoNWrite, 1, 0);
    grdButtons->addWidget(btnClearConfig, 2, 0);
    grdButtons->addWidget(btnToggleGPS, 4, 0);
    grdButtons->addWidget(btnToggleAIS, 5, 0);
    // Rows 0 to 5 get a 40 px minimum. That includes the empty row 3, which becomes a 40 px gap
    // between Clear Config and the two toggle buttons.
    for (int row = 0; row <= 5; ++row)
        grdButtons->setRowMinimumHeight(row, kButtonRowHeight);
    // Row 6 takes all spare height, which keeps the buttons at the top and pushes the version box
    // to the bottom.
    grdButtons->setRowStretch(6, 1);

    grpDeviceVer = new QGroupBox(QStringLiteral("Device Version"), pnlRight);
    grpDeviceVer->setObjectName(QStringLiteral("grpDeviceVer"));
    grpDeviceVer->setFixedHeight(kVersionGroupHeight);
    auto* versionLayout = new QGridLayout(grpDeviceVer);
    versionLayout->setContentsMargins(4, 2, 4, 2);
    // Zero vertical spacing keeps the five caption/value rows inside the box's fixed 120 px
    // height.
    versionLayout->setVerticalSpacing(0);
    // Room for the values in this desktop's font: digits and capitals of average width.
    const QString sample = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const int sampleWidth = grpDeviceVer->fontMetrics().horizontalAdvance(sample);
    // This is a ceiling division: the average width of one sample character times 16, rounded up.
    // For example, a sample width of 250 px gives (250*16+35)/36 = 4035/36 = 112 px, where the
    // exact value is 111.1.
    const int valueWidth = (sampleWidth * kVersionValueChars + int(sample.size()) - 1) / int(sample.size());
    // Captures versionLayout and valueWidth by reference. It writes the new labels through the
    // reference-to-pointer parameters into the window's members.
    auto makePair = [&](int row, QLabel*& title, const char* titleName, const QString& caption, QLabel*& value,
                        const char* valueName) {
        title = new QLabel(caption, grpDeviceVer);
        title->setObjectName(QString::fromLatin1(titleName));
        value = new QLabel(QStringLiteral("-"), grpDeviceVer);
        value->setObjectName(QString::fromLatin1(valueName));
        // A longer value is cut at the box's edge rather than squeezing its caption.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The Ignored policy drops the label's size hint, but an explicit minimum width still
        // binds the layout. So each value keeps valueWidth however short its text.
        value->setMinimumWidth(valueWidth);
        versionLayout->addWidget(title, row, 0);
        versionLayout->addWidget(value, row, 1);
    };
    makePair(0, lblDeviceVerVendorTitle, "lblDeviceVerVendorTitle", QStringLiteral("Vendor:"), lblDeviceVerVendor,
             "lblDeviceVerVendor");
    makePair(1, lblDeviceVerSerialTitle, "lblDeviceVerSerialTitle", QStringLiteral("Serial:"), lblDeviceVerSerial,
             "lblDeviceVerSerial");
    makePair(2, lblDeviceVerModelTitle, "lblDeviceVerModelTitle", QStringLiteral("Model:"), lblDeviceVerModel,
             "lblDeviceVerModel");
    makePair(3, lblDeviceVerFirmwareTitle, "lblDeviceVerFirmwareTitle", QStringLiteral("FW Version:"),
             lblDeviceVerFirmware, "lblDeviceVerFirmware");
    makePair(4, lblDeviceVerHardwareTitle, "lblDeviceVerHardwareTitle", QStringLiteral("HW Version:"),
             lblDeviceVerHardware, "lblDeviceVerHardware");
    // Column 1 takes any width beyond the minimums, and the captions in column 0 keep their own
    // size.
    versionLayout->setColumnStretch(1, 1);
    grdButtons->addWidget(grpDeviceVer, 7, 0);
    // This must run after all five pairs are in the box, because it reads the box's
    // minimumSizeHint.
    FitRightPanel();
}

// For example, with 4 px margins on each side: a version box that needs 180 px gives max(160, 188)
// = 188, while one that needs 140 px gives max(160, 148) = 160.
void TFormMain::FitRightPanel()
{
    // As wide as the version box needs for its captions and values, never narrower than designed.
    const QMargins margins = pnlRight->layout()->contentsMargins();
    pnlRight->setFixedWidth(
        std::max(kRightPanelWidth, grpDeviceVer->minimumSizeHint().width() + margins.left() + margins.right()));
}

namespace {
// A tab sheet holding one page that fills it. Until a page is built, its tab holds an empty one.
QWidget* MakeTab(QWidget* parent, const char* tabName, const char* pageName)
{
    // Builds a tab with a zero-margin vertical layout. A named page widget is added only when
    // pageName is not null.
    auto* tab = new QWidget(parent);
    tab->setObjectName(QString::fromLatin1(tabName));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    if (pageName) {
        auto* page = new QWidget(tab);
        page->setObjectName(QString::fromLatin1(pageName));
        layout->addWidget(page);
    }
    return tab;
}
} // namespace

// Creates the main tab widget and its nine tabs, each filled with one page. It also creates a
// parentless FFormDummy holding FTabDummy. The tabs are then captioned and added in a fixed order,
// and the handler for tab changes is connected last.
void TFormMain::BuildTabs()
{
    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    // FFormDummy has no parent, so the unique_ptr alone decides its lifetime. FTabDummy is its
    // child and is deleted with it.
    FFormDummy = std::make_unique<QWidget>();
    FFormDummy->setObjectName(QStringLiteral("FFormDummy"));
    FTabDummy = new QTabWidget(FFormDummy.get());
    FTabDummy->setObjectName(QStringLiteral("FTabDummy"));

    tabDeviceSettings = MakeTab(tabMain, "tabDeviceSettings", nullptr);
    auto* deviceLayout = new QHBoxLayout;
    deviceLayout->setContentsMargins(0, 0, 0, 0);
    // This cast depends on MakeTab having given the tab a QVBoxLayout. The list and the scroll box
    // sit side by side in the nested horizontal layout.
    static_cast<QVBoxLayout*>(tabDeviceSettings->layout())->addLayout(deviceLayout);
    grpAtonList = new QGroupBox(QStringLiteral("Device List"), tabDeviceSettings);
    grpAtonList->setObjectName(QStringLiteral("grpAtonList"));
    grpAtonList->setFixedWidth(kDeviceListWidth);
    auto* listGrid = new QGridLayout(grpAtonList);
    listGrid->setContentsMargins(2, 2, 2, 2);
    imgHelpDeviceList = THelpTopic::CreateButton(grpAtonList, QStringLiteral("imgHelpDeviceList"),
                                                 QStringLiteral("Vantorix_DeviceSettings.htm#DeviceList"));
    btnAddDevice = new QPushButton(QStringLiteral("Add"), grpAtonList);
    btnAddDevice->setObjectName(QStringLiteral("btnAddDevice"));
    btnRemoveDevice = new QPushButton(QStringLiteral("Remove"), grpAtonList);
    btnRemoveDevice->setObjectName(QStringLiteral("btnRemoveDevice"));
    // Remove starts disabled while Add is enabled from the start.
    btnRemoveDevice->setEnabled(false);
    connect(btnAddDevice, &QPushButton::clicked, this, [this] { AddDeviceClicked(); });
    connect(btnRemoveDevice, &QPushButton::clicked, this, [this] { RemoveDeviceClicked(); });
    lstDevices = new QTreeWidget(grpAtonList);
    lstDevices->setObjectName(QStringLiteral("lstDevices"));
    lstDevices->setColumnCount(1);
    lstDevices->setHeaderLabels({QStringLiteral("Device")});
    // The tree is used as a flat list: one hidden-header column, no root decoration, whole-row
    // single selection and no in-place editing.
    lstDevices->setHeaderHidden(true);
    lstDevices->setColumnWidth(0, kDeviceColumnWidth);
    lstDevices->setRootIsDecorated(false);
    lstDevices->setSelectionMode(QAbstractItemView::SingleSelection);
    lstDevices->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstDevices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The 150 px column fits inside the 160 px box minus its margins, so no horizontal scroll bar
    // is needed.
    lstDevices->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Mouse events of a scroll view arrive at its viewport, while key and focus events arrive at
    // the view itself. Filtering both routes every one of them through the window's eventFilter.
    lstDevices->viewport()->installEventFilter(this);
    lstDevices->installEventFilter(this);
    TTabOrder::FrameFocus(lstDevices); // the selection's colour hides the style's own frame
    // The help button sits at the top right in row 0, Add and Remove are in row 1, and the list
    // fills row 2 across both columns.
    listGrid->addWidget(imgHelpDeviceList, 0, 1, Qt::AlignRight);
    listGrid->addWidget(btnAddDevice, 1, 0);
    listGrid->addWidget(btnRemoveDevice, 1, 1);
    listGrid->addWidget(lstDevices, 2, 0, 1, 2);
    deviceLayout->addWidget(grpAtonList);
    sbDeviceData = new QScrollArea(tabDeviceSettings);
    sbDeviceData->setObjectName(QStringLiteral("sbDeviceData"));
    sbDeviceData->setWidgetResizable(true);
    // No stop of the Tab key, where it shows no focus: the page's controls scroll it into view.
    sbDeviceData->setFocusPolicy(Qt::NoFocus);
    // Below its smallest size (what its controls need in this desktop's font, whatever texts they
    // show) the page keeps it and the scroll box scrolls instead of cutting the page off.
    FFrameDeviceData = new TFrameDeviceData;
    // The device page is created without a parent. setWidget reparents it to the scroll area,
    // which then owns it, and setWidgetResizable lets the page grow with the area.
    sbDeviceData->setWidget(FFrameDeviceData);
    TTabOrder::KeepFocusInView(sbDeviceData);
    // Stretch 1 gives the scroll box all the width beyond the fixed 160 px list group.
    deviceLayout->addWidget(sbDeviceData, 1);

    tabGlobalSettings = MakeTab(tabMain, "tabGlobalSettings", nullptr);
    FFrameGlobalSettings = new TFrameGlobalSettings(tabGlobalSettings);
    tabGlobalSettings->layout()->addWidget(FFrameGlobalSettings);
    tabRepeater = MakeTab(tabMain, "tabRepeater", nullptr);
    FFrameRepeater = new TFrameRepeater(tabRepeater);
    tabRepeater->layout()->addWidget(FFrameRepeater);
    tabDiagnostics = MakeTab(tabMain, "tabDiagnostics", nullptr);
    FFrameDiagnostics = new TFrameDiagnostics(tabDiagnostics);
    tabDiagnostics->layout()->addWidget(FFrameDiagnostics);
    tabTelegramMonitor = MakeTab(tabMain, "tabTelegramMonitor", nullptr);
    // The telegram list page is kept in no member, so it is reachable only through its tab's
    // layout.
    tabTelegramMonitor->layout()->addWidget(new TFrameTelegramList(tabTelegramMonitor));
    tabTerminal = MakeTab(tabMain, "tabTerminal", nullptr);
    FFrameTerminal = new TFrameTerminal(tabTerminal);
    tabTerminal->layout()->addWidget(FFrameTerminal);
    tabCommandLog = MakeTab(tabMain, "tabCommandLog", nullptr);
    FFrameCommandLog = new TFrameCommandLog(tabCommandLog);
    tabCommandLog->layout()->addWidget(FFrameCommandLog);
    tabSingleMessage = MakeTab(tabMain, "tabSingleMessage", nullptr);
    FFrameSingleMessage = new TFrameSingleMessage(tabSingleMessage);
    tabSingleMessage->layout()->addWidget(FFrameSingleMessage);
    tabUniversalCommand = MakeTab(tabMain, "tabUniversalCommand", nullptr);
    FFrameUniversalCommand = new TFrameUniversalCommand(tabUniversalCommand);
    tabUniversalCommand->layout()->addWidget(FFrameUniversalCommand);

    // Each tab is paired with its caption, and this order becomes the tab index order from 0 to 8.
    const std::pair<QWidget*, const char*> tabs[] = {
        {tabDeviceSettings, "Device Settings"}, {tabGlobalSettings, "Global Settings"},
        {tabRepeater, "Repeater"},              {tabDiagnostics, "Diagnostics"},
        {tabTelegramMonitor, "Telegram Monitor"}, {tabTerminal, "Terminal"},
        {tabCommandLog, "Command Log"},         {tabSingleMessage, "Single Message"},
        {tabUniversalCommand, "Universal Command"}};
    for (const auto& [tab, caption] : tabs) {
        // The caption is also stored on the tab under kTabCaptionProperty. Code holding only the
        // tab widget can read it from there.
        tab->setProperty(kTabCaptionProperty, QString::fromLatin1(caption));
        tabMain->addTab(tab, QString::fromLatin1(caption));
    }
    // The handler is connected only after this, so the currentChanged signals from the first
    // addTab and from this call run neither UpdateActiveTab nor the focus move.
    tabMain->setCurrentIndex(0);
    // A tab changed by the user leaves the focus on the tab bar, in sight, and not in a control of
    // the page that the wheel or a key would then change.
    TTabOrder::FocusableTabBar(tabMain);
    connect(tabMain, &QTabWidget::currentChanged, this, [this] {
        // While FArrangingTabs is set, a change of the current tab neither updates the active page
        // nor moves the focus.
        if (FArrangingTabs)
            return;
        UpdateActiveTab();
        TTabOrder::FocusTabBar(tabMain);
    });
}

// Builds the error group at a fixed 105 px height. The error list starts disabled and takes all
// the width, and the help button is aligned to the top at the right.
void TFormMain::BuildErrors()
{
    grpErrors = new QGroupBox(QStringLiteral("Errors"), this);
    grpErrors->setObjectName(QStringLiteral("grpErrors"));
    grpErrors->setFixedHeight(kErrorGroupHeight);
    auto* layout = new QHBoxLayout(grpErrors);
    layout->setContentsMargins(2, 2, 2, 2);
    FFrameErrorList = new TFrameErrorList(grpErrors);
    FFrameErrorList->setEnabled(false);
    layout->addWidget(FFrameErrorList, 1);
    imgHelpError = THelpTopic::CreateButton(grpErrors, QStringLiteral("imgHelpError"), QStringLiteral("Vantorix_Errors.htm"));
    layout->addWidget(imgHelpError, 0, Qt::AlignTop);
}
