#include "ui/window/UnitMain.h"

#include "core/commands/ContinuousCommands.h"
#include "core/HelperFunctions.h"
#include "core/SerialCom.h"
#include "ui/pages/FrameCommandLog.h"
#include "ui/pages/FrameDiagnostics.h"
#include "ui/pages/FrameDeviceData.h"
#include "ui/window/FrameErrorListPage.h"
#include "ui/pages/FrameGlobalSettings.h"
#include "ui/pages/FrameRepeater.h"
#include "ui/pages/FrameSingleMessage.h"
#include "ui/pages/FrameTelegramList.h"
#include "ui/pages/FrameTerminal.h"
#include "ui/controls/HelpTopic.h"
#include "ui/controls/TabOrder.h"
#include "ui/controls/EditGuard.h"
#include "ui/controls/WheelGuard.h"
#include "ui/pages/FrameUniverasalCommand.h"
#include "ui/window/SerialComControl.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <csignal>

namespace {
constexpr int kTopPanelHeight = 121;
constexpr int kSerialGroupWidth = 250;
constexpr int kRightPanelWidth = 160;
constexpr int kButtonRowHeight = 40;
constexpr int kVersionGroupHeight = 120;
constexpr int kErrorGroupHeight = 105;
constexpr int kDeviceListWidth = 160;
constexpr int kDeviceColumnWidth = 150;
constexpr int kMaxDevices = 16;
constexpr int kProgressFirstColumn = 100;
constexpr int kProgressResultColumn = 160;
constexpr int kProgressBarRowHeight = 40;
constexpr int kProgressTextRowHeight = 25;
constexpr int kCaptionColumnPadding = 5;
constexpr int kDefaultWidth = 1200; // the nine tabs of expert mode side by side, without scrolling
constexpr int kDefaultHeight = 760;
constexpr int kVersionValueChars = 16; // version values of up to this many characters show whole

const char* const kCaption = "Merivex Configuration Tool";
const char* const kVersion = "2.17 [beta]";
const char* const kTabCaptionProperty = "tabCaption";

QString WithColon(const QString& text)
{
    return text + QLatin1Char(':');
}

} // namespace

// The one owner-drawn panel of the status bar: its text at the top-left corner on its colour.
class TStatusPanel : public QWidget {
public:
    explicit TStatusPanel(QWidget* parent)
        : QWidget(parent)
        , FColor(palette().color(QPalette::Window))
    {
        setObjectName(QStringLiteral("barStatus"));
        setMinimumHeight(fontMetrics().height() + 4);
    }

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

TFormMain::TFormMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    // Before the pages: their drop-downs and counters never take the focus from the wheel.
    TWheelGuard::Install();
    TEditGuard::Install(); // no key after an undo and redo lands outside an edit's text
    AvailableArea = [](const QScreen* LScreen) { return LScreen->availableGeometry(); };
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
    middle->addWidget(tabMain, 1);
    middle->addWidget(pnlRight);
    centralLayout->addWidget(pnlTop);
    centralLayout->addLayout(middle, 1);
    centralLayout->addWidget(grpErrors);
    barStatus = new TStatusPanel(this);
    statusBar()->addWidget(barStatus, 1);
    statusBar()->setSizeGripEnabled(true);
    FormCreate();
}

TFormMain::~TFormMain()
{
    FormClose();
}

QString TFormMain::WindowCaption()
{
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
// Building the controls

void TFormMain::BuildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("File"));
    mnuLoad = mnuFile->addAction(QStringLiteral("Load"));
    mnuLoadFrom = mnuFile->addAction(QStringLiteral("Load From.."));
    mnuSave = mnuFile->addAction(QStringLiteral("Save"));
    mnuSaveAs = mnuFile->addAction(QStringLiteral("Save As.."));
    mnuFile->addSeparator();
    mnuLoadRecent = mnuFile->addMenu(QStringLiteral("Load Recent Files"));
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
    mnuExpertMode->setCheckable(true);
    connect(mnuExpertMode, &QAction::triggered, this, [this] { ExpertModeClicked(); });

    mnuLanguage = menuBar()->addMenu(QStringLiteral("Language"));
    mnuHelp = menuBar()->addAction(QStringLiteral("Help"));
    connect(mnuHelp, &QAction::triggered, this, [] { THelpTopic::Open(QStringLiteral("Vantorix.htm")); });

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
    auto* serialLayout = new QVBoxLayout(grpSerialCom);
    serialLayout->setContentsMargins(2, 2, 2, 2);
    top->addWidget(grpSerialCom);

    grpProgress = new QGroupBox(QStringLiteral("Progress"), pnlTop);
    grpProgress->setObjectName(QStringLiteral("grpProgress"));
    top->addWidget(grpProgress, 1);
    grdProgress = new QGridLayout(grpProgress);
    grdProgress->setContentsMargins(4, 2, 4, 2);
    grdProgress->setColumnMinimumWidth(0, kProgressFirstColumn);
    grdProgress->setColumnStretch(1, 1);
    grdProgress->setColumnMinimumWidth(2, kProgressResultColumn);

    pbarCom = new QProgressBar(grpProgress);
    pbarCom->setObjectName(QStringLiteral("pbarCom"));
    pbarCom->setTextVisible(false);
    pbarCom->setRange(0, 1);
    pbarCom->setValue(0);
    pbarCom->setProperty("barState", QStringLiteral("normal"));
    pbarCom->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: blue; }"));
    pnlResult = new QLabel(QStringLiteral("-"), grpProgress);
    pnlResult->setObjectName(QStringLiteral("pnlResult"));
    pnlResult->setAlignment(Qt::AlignCenter);
    pnlResult->setFrameShape(QFrame::Panel);
    pnlResult->setFrameShadow(QFrame::Raised);
    pnlResult->setAutoFillBackground(true);
    pnlResult->setFixedWidth(kProgressResultColumn);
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
    grdProgress->addWidget(lblLastCommandQueue, 1, 1, 1, 2);
    grdProgress->addWidget(lblCommandTitle, 2, 0);
    grdProgress->addWidget(lblCommand, 2, 1, 1, 2);
    grdProgress->setRowMinimumHeight(1, kProgressTextRowHeight);
    grdProgress->setRowMinimumHeight(2, kProgressTextRowHeight);
    lblLastCommandQueueTitle->setFixedWidth(kProgressFirstColumn);
    lblCommandTitle->setFixedWidth(kProgressFirstColumn);
}

void TFormMain::BuildRight()
{
    pnlRight = new QWidget(this);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    pnlRight->setFixedWidth(kRightPanelWidth);
    auto* grdButtons = new QGridLayout(pnlRight);
    grdButtons->setObjectName(QStringLiteral("grdButtons"));
    grdButtons->setContentsMargins(4, 4, 4, 4);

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
    for (int row = 0; row <= 5; ++row)
        grdButtons->setRowMinimumHeight(row, kButtonRowHeight);
    grdButtons->setRowStretch(6, 1);

    grpDeviceVer = new QGroupBox(QStringLiteral("Device Version"), pnlRight);
    grpDeviceVer->setObjectName(QStringLiteral("grpDeviceVer"));
    grpDeviceVer->setFixedHeight(kVersionGroupHeight);
    auto* versionLayout = new QGridLayout(grpDeviceVer);
    versionLayout->setContentsMargins(4, 2, 4, 2);
    versionLayout->setVerticalSpacing(0);
    // Room for the values in this desktop's font: digits and capitals of average width.
    const QString sample = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const int sampleWidth = grpDeviceVer->fontMetrics().horizontalAdvance(sample);
    const int valueWidth = (sampleWidth * kVersionValueChars + int(sample.size()) - 1) / int(sample.size());
    auto makePair = [&](int row, QLabel*& title, const char* titleName, const QString& caption, QLabel*& value,
                        const char* valueName) {
        title = new QLabel(caption, grpDeviceVer);
        title->setObjectName(QString::fromLatin1(titleName));
        value = new QLabel(QStringLiteral("-"), grpDeviceVer);
        value->setObjectName(QString::fromLatin1(valueName));
        // A longer value is cut at the box's edge rather than squeezing its caption.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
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
    versionLayout->setColumnStretch(1, 1);
    grdButtons->addWidget(grpDeviceVer, 7, 0);
    FitRightPanel();
}

void TFormMain::FitRightPanel()
{
    // As wide as the version box needs for its captions and values, never narrower than designed.
    const QMargins margins = pnlRight->layout()->contentsMargins();
    pnlRight->setFixedWidth(
        std::max(kRightPanelWidth, grpDeviceVer->minimumSizeHint().width() + margins.left() + margins.right()));
}

QSize TFormMain::DefaultSize()
{
    // For a moment the scroll box asks for the whole device page: the window's smallest size is
    // then the one that shows it. Sizes measured while the window was hidden may be stale (texts
    // came after them), so every widget and layout measures anew.
    const auto remeasure = [this] {
        for (QWidget* widget : findChildren<QWidget*>())
            widget->updateGeometry();
        for (QLayout* inner : findChildren<QLayout*>())
            inner->invalidate();
        layout()->invalidate();
    };
    ensurePolished();
    remeasure();
    // The same for the Single Message page, which scrolls as a whole.
    auto* singleMessage = FFrameSingleMessage->findChild<QScrollArea*>(QStringLiteral("sbSingleMessage"));
    const QSize before = sbDeviceData->minimumSize();
    const QSize singleBefore = singleMessage->minimumSize();
    // With its frame, and room for its scroll bars: a pixel that the shown page or frame takes
    // more must not bring them in. The page's size hint is its arrangement with every group side
    // by side.
    const int room = 2 * sbDeviceData->frameWidth() + sbDeviceData->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    sbDeviceData->setMinimumSize(FFrameDeviceData->sizeHint() + QSize(room, room));
    singleMessage->setMinimumHeight(singleMessage->widget()->minimumSizeHint().height() + 2 * singleMessage->frameWidth());
    remeasure();
    QSize size = minimumSizeHint().expandedTo(QSize(kDefaultWidth, kDefaultHeight));
    sbDeviceData->setMinimumSize(before);
    singleMessage->setMinimumSize(singleBefore);
    remeasure();
    if (const QScreen* display = screen())
        size = size.boundedTo(AvailableArea(display).size().shrunkBy(FrameMargins()));
    return size;
}

QMargins TFormMain::DrawnFrame() const
{
    const QWindow* handle = windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QMargins TFormMain::FrameMargins() const
{
    const QMargins drawn = DrawnFrame();
    return drawn.isNull() ? QMargins(kFrameBorder, kTitleBarHeight, kFrameBorder, kFrameBorder) : drawn;
}

QRect TFormMain::FitBounds(const QRect& LBounds, const QMargins& LFrame, const QSize& LMinimum, const QRect& LArea)
{
    const QSize size = LBounds.size().boundedTo(LArea.size().shrunkBy(LFrame)).expandedTo(LMinimum).expandedTo(QSize(1, 1));
    const QSize outer = size.grownBy(LFrame);
    const auto place = [](int at, int extent, int areaStart, int areaExtent) {
        return std::max(areaStart, std::min(at, areaStart + areaExtent - extent));
    };
    return QRect(QPoint(place(LBounds.x(), outer.width(), LArea.x(), LArea.width()),
                        place(LBounds.y(), outer.height(), LArea.y(), LArea.height())),
                 size);
}

namespace {
// The screen a window with this frame opens on: the one holding its centre, else the one holding
// most of it; bounds that lie on no screen (a monitor since removed) stay with LFallback.
QScreen* ScreenOf(const QRect& LFrame, QScreen* LFallback)
{
    if (QScreen* centre = QGuiApplication::screenAt(LFrame.center()))
        return centre;
    QScreen* best = LFallback;
    qint64 bestArea = 0;
    for (QScreen* candidate : QGuiApplication::screens()) {
        const QRect shared = candidate->geometry().intersected(LFrame);
        const qint64 area = qint64(shared.width()) * shared.height();
        if (!shared.isEmpty() && area > bestArea) {
            best = candidate;
            bestArea = area;
        }
    }
    return best;
}
} // namespace

QRect TFormMain::FittedBounds(const QRect& LBounds, const QMargins& LFrame)
{
    QScreen* display = ScreenOf(QRect(LBounds.topLeft(), LBounds.size().grownBy(LFrame)), screen());
    if (!display)
        return LBounds;
    const QSize minimum = minimumSizeHint().expandedTo(minimumSize());
    return FitBounds(LBounds, LFrame, minimum, AvailableArea(display));
}

void TFormMain::FitToScreen()
{
    FAskedBounds = QRect(pos(), size());
    PlaceFrame(FittedBounds(FAskedBounds, FrameMargins()));
}

void TFormMain::FitFramed()
{
    const QMargins drawn = DrawnFrame();
    if (FFramedFit || !isVisible() || drawn.isNull())
        return;
    FFramedFit = true;
    PlaceFrame(FittedBounds(FAskedBounds, drawn));
}

void TFormMain::PlaceFrame(const QRect& LBounds)
{
    if (LBounds.size() != size())
        resize(LBounds.size());
    if (LBounds.topLeft() != pos())
        move(LBounds.topLeft());
}

namespace {
// A tab sheet holding one page that fills it. Until a page is built, its tab holds an empty one.
QWidget* MakeTab(QWidget* parent, const char* tabName, const char* pageName)
{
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

void TFormMain::BuildTabs()
{
    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    FFormDummy = std::make_unique<QWidget>();
    FFormDummy->setObjectName(QStringLiteral("FFormDummy"));
    FTabDummy = new QTabWidget(FFormDummy.get());
    FTabDummy->setObjectName(QStringLiteral("FTabDummy"));

    tabDeviceSettings = MakeTab(tabMain, "tabDeviceSettings", nullptr);
    auto* deviceLayout = new QHBoxLayout;
    deviceLayout->setContentsMargins(0, 0, 0, 0);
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
    btnRemoveDevice->setEnabled(false);
    connect(btnAddDevice, &QPushButton::clicked, this, [this] { AddDeviceClicked(); });
    connect(btnRemoveDevice, &QPushButton::clicked, this, [this] { RemoveDeviceClicked(); });
    lstDevices = new QTreeWidget(grpAtonList);
    lstDevices->setObjectName(QStringLiteral("lstDevices"));
    lstDevices->setColumnCount(1);
    lstDevices->setHeaderLabels({QStringLiteral("Device")});
    lstDevices->setHeaderHidden(true);
    lstDevices->setColumnWidth(0, kDeviceColumnWidth);
    lstDevices->setRootIsDecorated(false);
    lstDevices->setSelectionMode(QAbstractItemView::SingleSelection);
    lstDevices->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstDevices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstDevices->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstDevices->viewport()->installEventFilter(this);
    lstDevices->installEventFilter(this);
    TTabOrder::FrameFocus(lstDevices); // the selection's colour hides the style's own frame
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
    sbDeviceData->setWidget(FFrameDeviceData);
    TTabOrder::KeepFocusInView(sbDeviceData);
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

    const std::pair<QWidget*, const char*> tabs[] = {
        {tabDeviceSettings, "Device Settings"}, {tabGlobalSettings, "Global Settings"},
        {tabRepeater, "Repeater"},              {tabDiagnostics, "Diagnostics"},
        {tabTelegramMonitor, "Telegram Monitor"}, {tabTerminal, "Terminal"},
        {tabCommandLog, "Command Log"},         {tabSingleMessage, "Single Message"},
        {tabUniversalCommand, "Universal Command"}};
    for (const auto& [tab, caption] : tabs) {
        tab->setProperty(kTabCaptionProperty, QString::fromLatin1(caption));
        tabMain->addTab(tab, QString::fromLatin1(caption));
    }
    tabMain->setCurrentIndex(0);
    // A tab changed by the user leaves the focus on the tab bar, in sight, and not in a control of
    // the page that the wheel or a key would then change.
    TTabOrder::FocusableTabBar(tabMain);
    connect(tabMain, &QTabWidget::currentChanged, this, [this] {
        if (FArrangingTabs)
            return;
        UpdateActiveTab();
        TTabOrder::FocusTabBar(tabMain);
    });
}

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

// ---------------------------------------------------------------------------------------------
// Start-up and close

int TFormMain::Run()
{
    // A write beyond the file size limit fails (EFBIG) and is reported as a full disk is: the signal
    // would end the program at once, and with it the session's configuration.
    std::signal(SIGXFSZ, SIG_IGN);
    int result = 0;
    {
        TFormMain window;
        window.show();
        result = QApplication::exec();
    } // the window closes its part of the program before the application ends
    return result;
}

void TFormMain::FormCreate()
{
    move(0, 0);
    setWindowTitle(WindowCaption());
    FRecentFiles.clear();

    FSerCom = new TSerialComControl(this);
    FSerCom->SetShowParity(false);
    FSerCom->SetShowDataBits(false);
    FSerCom->SetShowStopBits(false);
    grpSerialCom->layout()->addWidget(FSerCom);
    TSerialCom* port = FSerCom->SerialCom();
    port->OnDataReceived = [this](TSerialCom*, const QByteArray& LData) { SerialDataReceived(LData); };
    port->OnOpen = [this](TSerialCom*) { SerialPortOpened(); };
    port->OnClose = [this](TSerialCom*) { SerialPortClosed(); };
    port->OnError = [this](TSerialCom*, TSerialComError LError) { SerialPortError(int(LError)); };

    FDeviceHandler = TDeviceHandler::GetInstance();
    FQueueHandler = TQueueHandler::GetInstance();
    FQueueHandler->Attach(this);
    FErrorList = TErrorList::GetInstance();
    FErrorList->Attach(this);
    FCom = TCommunication::GetInstance();
    FCom->Attach(this);
    FCom->SetSerialCom(port);
    FLanguage = TLanguage::GetInstance();
    FLanguage->SetLanguagePath(LanguageFolder());
    FLanguage->Attach(this);
    FIgnoreLoadValues = false;
    FSettings = TSettings::GetInstance();
    FSettings->Attach(this);
    FSettings->Load();
    FDiagOn = false;
    FPortOpenCue = false;
    EnableControls(false);

    FFrameDeviceData->OnChange = [this](QObject*) { DeviceDataChanged(); };
    FFrameErrorList->OnErrorSelected = [this](QObject* Sender, const QString& LMetaData) {
        ErrorSelected(Sender, LMetaData);
    };
    FDeviceHandler->Repeater.FunctionAvailable = true; // the Repeater tab shows from the start
    FFrameUniversalCommand->SetSendCallBack([this] { SendUniversalCommand(FFrameUniversalCommand->Command()); });
    FFrameSingleMessage->SetSendCallBack([this] { SendSingleMessage(FFrameSingleMessage->MEBRecords()); });
    FFrameSingleMessage->OnNotSent = [this](const QString& LMessage) { SetStatus(LMessage, Qt::red); };
    ArrangeTabs();
    FContCmd = std::make_unique<TContinousCommands>();
    EnableControls(false);
    if (!FBoundsLoaded)
        resize(DefaultSize());

    auto* origin = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_0), this);
    origin->setContext(Qt::WindowShortcut);
    connect(origin, &QShortcut::activated, this, [this] { MoveToOrigin(); });
}

bool TFormMain::FormClose(bool LAsk)
{
    if (FClosed)
        return true;
    // Before anything is let go: a user who keeps the window keeps it working.
    if (!SaveAtClose(LAsk))
        return false;
    FClosed = true;
    FFrameUniversalCommand->SetSendCallBack({});
    FFrameSingleMessage->SetSendCallBack({});
    FFrameSingleMessage->OnNotSent = nullptr;
    FContCmd.reset();
    FSettings->Remove(this);
    TSettings::ReleaseInstance();
    FLanguage->Detach(this);
    TLanguage::ReleaseInstance();
    FErrorList->Detach(this);
    TErrorList::ReleaseInstance();
    TSerialCom* port = FSerCom->SerialCom();
    port->OnDataReceived = nullptr;
    port->OnOpen = nullptr;
    port->OnClose = nullptr;
    port->OnError = nullptr;
    TDeviceHandler::ReleaseInstance();
    FCom->Detach(this);
    if (FCom->SerialCom() == port)
        FCom->SetSerialCom(nullptr);
    TCommunication::ReleaseInstance();
    // Waits for a running queue's thread while serving its hand-offs: closing mid-queue cannot hang.
    FQueueHandler->Detach(this);
    TQueueHandler::ReleaseInstance();
    FRecentFiles.clear();
    return true;
}

void TFormMain::setVisible(bool visible)
{
    // Placed while the native window does not exist yet, so that the window manager opens its frame
    // where it belongs. Measured in the screen the window opens on, which may not be the one it was
    // built in (stored bounds may come from a larger screen or one since removed).
    if (visible && !FBoundsShown && !isVisible()) {
        FBoundsShown = true;
        if (!FBoundsLoaded)
            resize(DefaultSize());
        FAskedBounds = QRect(pos(), size());
        // Until the frame is known only bounds that cannot fit are moved, counting a usual frame,
        // so that bounds which fit open as they are; the frame is counted as drawn once it is.
        if (FittedBounds(FAskedBounds, QMargins()) != FAskedBounds)
            PlaceFrame(FittedBounds(FAskedBounds, FrameMargins()));
    }
    QMainWindow::setVisible(visible);
}

void TFormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (QWindow* handle = windowHandle(); handle && !FFramedFit)
        handle->installEventFilter(this);
    FitFramed();
    // Raised once the window itself is on screen.
    QTimer::singleShot(0, this, [this] {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), MMSIWarningText(), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("MMSIWarning"));
        box.exec();
    });
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    if (!FormClose(true)) {
        event->ignore(); // kept open as it was: the next close asks again
        return;
    }
    QMainWindow::closeEvent(event);
}

void TFormMain::MoveToOrigin()
{
    move(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Serial port

bool TFormMain::PortOpen() const
{
    return FSerCom && FSerCom->SerialCom()->IsOpen();
}

void TFormMain::SerialDataReceived(const QByteArray& LData)
{
    FCom->DataReceived(LData);
}

void TFormMain::SerialPortOpened()
{
    FDeviceGone = false;
    SetStatus(QStringLiteral("Port opened"), palette().color(QPalette::Window));
    UpdateCommandButtons();
    FPortOpenCue = true;
    if (MayReplaceUnwritten()) {
        ReadStation();
        return;
    }
    // Kept to be written again: the pages are there as after a read.
    EnableControls(PortOpen());
    UpdateCommandButtons();
}

void TFormMain::SerialPortClosed()
{
    SetStatus(QStringLiteral("Port closed"), palette().color(QPalette::Window));
    UpdateCommandButtons();
    FSerCom->UpdateControls();
    EnableControls(false);
    FDiagOn = false; // the next connection starts with the station's own GNSS output
}

void TFormMain::SerialPortError(int LError)
{
    QString text = TSerialCom::ErrorToStr(TSerialComError(LError));
    if (LError == SerialComError_Disconnected) {
        // The port has closed already: a running queue ends at its command instead of timing out
        // command by command on a line that is gone.
        FDeviceGone = true;
        FQueueHandler->AbortQueue();
        const QString said = FLanguage->GetValue(QStringLiteral("SerialCom"), QStringLiteral("Disconnected"));
        if (!said.isEmpty())
            text = said;
    }
    SetStatus(text, Qt::red);
}

void TFormMain::DataSent(const QByteArray& LData)
{
    // A command already on its way when the device went: the status keeps saying why it fails.
    if (FDeviceGone)
        return;
    FSerCom->SerialCom()->Send(LData);
}

void TFormMain::DataReceived(const QByteArray&)
{
}

void TFormMain::NMEATelReceived(const QString&, bool)
{
}

// ---------------------------------------------------------------------------------------------
// Status bar

void TFormMain::SetStatus(const QString& LText, const QColor& LColor)
{
    ++FStatusChanges;
    barStatus->SetColor(LColor);
    barStatus->SetText(LText);
}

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
    const QSignalBlocker quiet(lstDevices);
    lstDevices->clear();
    const QString kinds[] = {FLanguage->GetValue(QStringLiteral("GeneralAIS"), QStringLiteral("real")),
                             FLanguage->GetValue(QStringLiteral("GeneralAIS"), QStringLiteral("virtual")),
                             FLanguage->GetValue(QStringLiteral("GeneralAIS"), QStringLiteral("synthetic"))};
    const auto& devices = FDeviceHandler->Devices();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        TDeviceData* device = devices[i].get();
        const int flag = device->VirtualFlag();
        const QString kind = flag >= 0 && flag <= 2 ? kinds[flag] : QString();
        auto* item = new QTreeWidgetItem({QStringLiteral("AtoN %1 (%2)").arg(i).arg(kind)});
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(device)));
        lstDevices->addTopLevelItem(item);
    }
}

int TFormMain::SelectedDeviceIndex() const
{
    const QList<QTreeWidgetItem*> selected = lstDevices->selectedItems();
    return selected.isEmpty() ? -1 : lstDevices->indexOfTopLevelItem(selected.first());
}

void TFormMain::SelectDevice(int LIdx)
{
    const QSignalBlocker quiet(lstDevices);
    lstDevices->clearSelection();
    if (QTreeWidgetItem* item = lstDevices->topLevelItem(LIdx)) {
        lstDevices->setCurrentItem(item);
        item->setSelected(true);
    }
}

void TFormMain::UpdateDeviceButtons()
{
    const int count = lstDevices->topLevelItemCount();
    btnAddDevice->setEnabled(count < kMaxDevices);
    btnRemoveDevice->setEnabled(count != 1 && SelectedDeviceIndex() != 0);
}

void TFormMain::DeviceSelected()
{
    const int index = SelectedDeviceIndex();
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
    const int selected = SelectedDeviceIndex();
    UpdateDeviceList();
    SelectDevice(selected);
}

void TFormMain::AddDeviceClicked()
{
    // The copy takes the devices as the page shows them: a position still being typed is stored first.
    FFrameDeviceData->ReportPendingPosition();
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
    SelectDevice(std::min(index, lstDevices->topLevelItemCount() - 1));
    UpdateDeviceButtons();
    DeviceSelected();
    FDeviceHandler->CheckErrors(); // errors of the removed device must not stay behind
}

// ---------------------------------------------------------------------------------------------
// Enabling

void TFormMain::UpdateCommandButtons()
{
    const bool open = PortOpen();
    btnAtoNRead->setEnabled(open);
    btnClearConfig->setEnabled(open);
    btnToggleGPS->setEnabled(open);
    btnToggleAIS->setEnabled(open);
    btnAtoNWrite->setEnabled(open && FErrorList->Errors().isEmpty());
    const bool expert = ExpertMode();
    btnToggleGPS->setVisible(expert);
    btnToggleAIS->setVisible(expert);
}

void TFormMain::EnableControls(bool Enable)
{
    // A disabled tab can still be chosen; only its content is greyed.
    for (QWidget* tab : {tabDeviceSettings, tabRepeater, tabGlobalSettings, tabDiagnostics, tabTelegramMonitor,
                         tabTerminal, tabCommandLog})
        tab->setEnabled(Enable);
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
    LTab->setProperty(kTabCaptionProperty, LCaption);
    for (QTabWidget* owner : {tabMain, FTabDummy}) {
        const int i = owner->indexOf(LTab);
        if (i >= 0)
            owner->setTabText(i, LCaption);
    }
}

void TFormMain::ParkTab(QWidget* LTab)
{
    const int i = tabMain->indexOf(LTab);
    if (i < 0)
        return;
    tabMain->removeTab(i);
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
        if (current == wanted || current == wanted - 1)
            return;
        tabMain->removeTab(current);
    }
    tabMain->insertTab(std::min(tabMain->indexOf(LAfter) + 1, tabMain->count()), LTab,
                       LTab->property(kTabCaptionProperty).toString());
}

void TFormMain::ArrangeTabs()
{
    FArrangingTabs = true;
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
    FFrameGlobalSettings->SetExpertMode(expert);
    FFrameGlobalSettings->ReorganizeGroups();
}

void TFormMain::UpdateActiveTab()
{
    if (tabMain->currentWidget() == tabGlobalSettings && tabGlobalSettings->isEnabled())
        FFrameGlobalSettings->UpdateControls();
    if (tabMain->currentWidget() == tabDeviceSettings && tabDeviceSettings->isEnabled())
        FFrameDeviceData->UpdateControls();
    if (tabMain->currentWidget() == tabSingleMessage)
        FFrameSingleMessage->UpdateSourceMMSI();
    const bool diagnostics = tabMain->currentWidget() == tabDiagnostics;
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
    const QStringList parts = LMetaData.split(QLatin1Char(';'));
    if (parts.size() != 2 || parts[0] != QLatin1String("DeviceData"))
        return;
    FArrangingTabs = true;
    tabMain->setCurrentWidget(tabDeviceSettings);
    FArrangingTabs = false;
    const QStringList items = parts[1].split(QLatin1Char(','));
    if (items.size() >= 2) {
        bool ok = false;
        const int index = items[0].toInt(&ok);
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
        QTimer::singleShot(0, this, [this] { FitFramed(); });
    }
    const bool click = watched == lstDevices->viewport() && event->type() == QEvent::MouseButtonRelease;
    const bool key = watched == lstDevices && event->type() == QEvent::KeyRelease;
    if (click || key) {
        if (SelectedDeviceIndex() < 0)
            SelectDevice(0);
        DeviceSelected();
    }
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
    FDeviceHandler->CheckErrors(); // the error texts follow the language
    const int selected = SelectedDeviceIndex();
    UpdateDeviceList();
    SelectDevice(selected);
}
