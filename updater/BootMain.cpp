/*
 * Runs a firmware update over USB HID. Opening a HEX file only checks it and shows the
 * instructions. When a device arrives, the window rereads the file, opens the bootloader device,
 * reads its version and sends the erase command from the main thread. A TFlashTask worker then
 * waits for the erase reply and sends every record. The worker and the main thread share
 * FlashProgress, FlashRepeat and FFlashResult under FlashLock, and the worker stops when
 * FStopFlash is set. Its end posts Flash_Finished to the main thread, which drops the result if
 * FRun has moved on and otherwise sends the jump-to-application command. A one-second timer moves
 * the progress bar and, once the update is finished, asks the user to unplug.
 */
#include "updater/BootMain.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace {

// SearchAndOpen_MCH_HID picks the bootloader among all enumerated HID devices by this vendor and
// product pair.
constexpr int kBootVendor = 0x04D8;
constexpr int kBootProduct = 0x003C;

// Timer_ProgressTimer runs at this period, so the bar moves at most once a second whatever the
// record rate.
constexpr int kProgressIntervalMs = 1000;
// The worker publishes FlashProgress only when the record index is a multiple of this, for example
// 0, 200 and 400. The exact count is stored once the loop ends.
constexpr int kProgressStep = 200;         // lines between progress updates
constexpr int kArrivalSettleMs = 50;       // lets a fresh device settle before it is searched
constexpr int kVersionReplyTimeoutMs = 1000;
constexpr int kEraseReplyTimeoutMs = 10000; // erasing the flash takes seconds on real devices
constexpr int kProgReplyTimeoutMs = 200;
// ReadEraseReply splits its 10000 ms wait into reads of this length, so a stop request is seen
// within about one slice.
constexpr int kReadSliceMs = 200;           // a long wait is cut so a stop request is seen
// LoadHexFile checks this limit before it reads the whole file into memory.
constexpr qint64 kMaxHexFileBytes = 64 * 1024 * 1024;

// These are the starting pixel sizes; FormShow later replaces the window size with one from
// WindowSize.
constexpr int kClientWidth = 742;
constexpr int kClientHeight = 512;
constexpr int kPanelGuiHeight = 122;
constexpr int kButtonWidth = 185;
constexpr int kButtonHeight = 68;
constexpr int kButtonFontPixels = 16;
constexpr int kProgressPanelWidth = 294;
constexpr int kProgressPanelHeight = 54;
constexpr int kInstructWidth = 276;
constexpr int kLogMargin = 5;
constexpr int kLogFontPoints = 11;

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

const char* const kCaption = "Merivex Firmware Update";
const char* const kInstruction = "Please unplug the USB-cable from Merivex, then connect the cable again. The 12/24 V "
                                 "supply voltage must be switched off during update. The update process starts "
                                 "automatically!";
// This is logged in red when a device arrives before any file was opened; its leading CRLF gives
// an empty first log line.
const char* const kNoFile = "\r\nNo update file opened! Please open the current version first before proceeding."
                            "\r\nFor help, please contact Tarvolin AG service";

// closeEvent shows this only while a worker exists and no stop was requested yet.
const char* const kStopQuestion = "An update is running. Stop it and close the window?\n\nThe station will be left "
                                  "without working firmware until it is updated again.";

const char* const kWriteFailed = "Error: Writing to the device failed!";
const char* const kReadFailed = "Error: Reading from the device failed!";

// The instruction picture: unplug the station, switch its supply off, plug it in again.
QPixmap InstructionPicture()
{
    // The picture leaves 16 px of the label's fixed width free, here 276 - 16 = 260 px.
    const int width = kInstructWidth - 16;
    const int height = 300;
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);

    // box draws a rounded rectangle with its text centred; arrow draws a line and a filled head at
    // its end.
    auto box = [&](const QRectF& r, const QString& text, const QColor& fill) {
        p.setPen(QPen(Qt::darkGray, 2));
        p.setBrush(fill);
        p.drawRoundedRect(r, 6, 6);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, text);
    };
    auto arrow = [&](QPointF from, QPointF to) {
        p.setPen(QPen(QColor(0, 0, 255), 3));
        p.drawLine(from, to);
        // d is the unit direction from start to end and n is its perpendicular. The head's base
        // corners lie 10 px back along d and 6 px to each side along n.
        const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
        const QPointF n(-d.y(), d.x());
        QPainterPath head;
        head.moveTo(to);
        head.lineTo(to - d * 10 + n * 6);
        head.lineTo(to - d * 10 - n * 6);
        head.closeSubpath();
        p.fillPath(head, QColor(0, 0, 255));
    };

    // 1: unplug.
    box(QRectF(10, 10, 70, 50), QStringLiteral("PC"), QColor(230, 230, 230));
    box(QRectF(width - 90, 10, 80, 50), QStringLiteral("Merivex"), QColor(200, 220, 255));
    p.setPen(QPen(Qt::black, 3));
    // The cable is drawn in two pieces with a gap from x 110 to 140, and the arrow at x 125 points
    // into that gap to show it unplugged.
    p.drawLine(QPointF(80, 35), QPointF(110, 35));
    p.drawLine(QPointF(140, 35), QPointF(width - 90, 35));
    arrow(QPointF(125, 70), QPointF(125, 45));
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 75, width, 20), Qt::AlignCenter, QStringLiteral("1. Unplug USB"));

    // 2: supply off.
    box(QRectF(width / 2.0 - 50, 110, 100, 50), QStringLiteral("12/24 V"), QColor(255, 230, 200));
    p.setPen(QPen(QColor(255, 0, 0, 150), 3)); // crossed out, the text still readable
    p.drawLine(QPointF(width / 2.0 - 50, 110), QPointF(width / 2.0 + 50, 160));
    p.drawLine(QPointF(width / 2.0 + 50, 110), QPointF(width / 2.0 - 50, 160));
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 165, width, 20), Qt::AlignCenter, QStringLiteral("2. Supply off"));

    // 3: plug in again.
    box(QRectF(10, 200, 70, 50), QStringLiteral("PC"), QColor(230, 230, 230));
    box(QRectF(width - 90, 200, 80, 50), QStringLiteral("Merivex"), QColor(200, 220, 255));
    p.setPen(QPen(Qt::black, 3));
    // A single unbroken line shows the cable plugged in again.
    p.drawLine(QPointF(80, 225), QPointF(width - 90, 225));
    arrow(QPointF(125, 195), QPointF(125, 218));
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 265, width, 20), Qt::AlignCenter, QStringLiteral("3. Plug in USB"));
    return picture;
}

// CRLF is turned into LF before lone CR, so a CRLF counts as one break and not two. For example
// "a\r\nb\r" becomes "a\nb\n", which splits to "a", "b" and "", and the trailing empty entry is
// then removed.
QStringList SplitLines(const QString& text)
{
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = unified.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // a final line break adds no empty line
    return lines;
}

} // namespace

// The programming loop's thread, which the caller can wait for. It is a thread of its own, not one
// of the application's pool: Qt paints with the pool's threads, and on a one-core machine the
// pool has only one, which the loop would hold for the whole update while the window waits to
// paint. Waiting joins the thread. The loop never waits for the main thread.
class TFormBoot::TFlashTask final {
public:
    // The body is only stored here; no thread runs until Start.
    explicit TFlashTask(std::function<void()> body)
        : FBody(std::move(body))
    {
    }
    // Destroying the task joins its thread, so FWorker.reset() blocks until the loop has returned.
    ~TFlashTask() { Wait(); }
    TFlashTask(const TFlashTask&) = delete;
    TFlashTask& operator=(const TFlashTask&) = delete;

    void Start() { FThread = std::thread(FBody); }
    // Wait may be called more than once: after the first join the thread is no longer joinable and
    // later calls return at once.
    void Wait()
    {
        if (FThread.joinable())
            FThread.join();
    }

private:
    std::function<void()> FBody;
    std::thread FThread;
};

// Widgets are built before FormCreate, because a failed HID start still leaves a usable window
// that shows the error.
TFormBoot::TFormBoot(QWidget* parent)
    : QWidget(parent)
{
    BuildComponents();
    FormCreate();
}

TFormBoot::~TFormBoot()
{
    // FormDestroy joins the worker before Hid and BootAtoN are freed, because the loop uses both.
    FormDestroy();
}

void TFormBoot::BuildComponents()
{
    setWindowTitle(QString::fromLatin1(kCaption));
    resize(kClientWidth, kClientHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Panel_GUI = new QFrame(this);
    Panel_GUI->setFixedHeight(kPanelGuiHeight);
    BitBtnOpenCrypt = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton),
        QStringLiteral("Open update file"), Panel_GUI);
    BitBtnOpenCrypt->setFixedSize(kButtonWidth, kButtonHeight);
    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setStyleHint(QFont::SansSerif);
    buttonFont.setPixelSize(kButtonFontPixels);
    BitBtnOpenCrypt->setFont(buttonFont);
    BitBtnOpenCrypt->setIconSize(QSize(32, 32));
    connect(BitBtnOpenCrypt, &QPushButton::clicked, this, [this] { BitBtnOpenCryptClick(); });

    Label12 = new QLabel(QStringLiteral("Update Firmware Version:"), Panel_GUI);
    Edit_Crypt = new QLineEdit(Panel_GUI);
    Edit_Crypt->setReadOnly(true);
    QPalette editPalette = Edit_Crypt->palette();
    // The read-only path field is given the button background colour so it does not look editable.
    editPalette.setColor(QPalette::Base, editPalette.color(QPalette::Button));
    Edit_Crypt->setPalette(editPalette);

    Panel_ProgressBar = new QFrame(Panel_GUI);
    Panel_ProgressBar->setFixedSize(kProgressPanelWidth, kProgressPanelHeight);
    ProgressBar_Flash = new QProgressBar(Panel_ProgressBar);
    ProgressBar_Flash->setRange(0, 100);
    ProgressBar_Flash->setValue(0);
    auto* progressLayout = new QVBoxLayout(Panel_ProgressBar);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(ProgressBar_Flash);
    // StartUpdate shows the bar only once the erase command has been sent.
    Panel_ProgressBar->hide();

    auto* topRow = new QHBoxLayout;
    topRow->addWidget(BitBtnOpenCrypt, 0, Qt::AlignLeft | Qt::AlignTop);
    topRow->addStretch(1);
    topRow->addWidget(Panel_ProgressBar, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* guiLayout = new QVBoxLayout(Panel_GUI);
    guiLayout->setContentsMargins(8, 6, 8, 6);
    guiLayout->setSpacing(2);
    guiLayout->addLayout(topRow);
    guiLayout->addStretch(1);
    guiLayout->addWidget(Label12);
    guiLayout->addWidget(Edit_Crypt);

    Image_Instruct = new QLabel(this);
    Image_Instruct->setFixedWidth(kInstructWidth);
    Image_Instruct->setAlignment(Qt::AlignCenter);
    Image_Instruct->setPixmap(InstructionPicture());
    // OpenUpdateFile shows the picture only once a file has passed the checks.
    Image_Instruct->hide();

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(kLogMargin, kLogMargin, kLogMargin, kLogMargin);
    body->addWidget(Image_Instruct);
    body->addWidget(RichEdit1, 1);
    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);
    formLayout->addWidget(Panel_GUI);
    formLayout->addLayout(body, 1);

    Timer_Progress = new QTimer(this);
    Timer_Progress->setInterval(kProgressIntervalMs);
    connect(Timer_Progress, &QTimer::timeout, this, [this] { Timer_ProgressTimer(); });
    // The timer runs from the start; with no records counted it changes nothing until
    // FlashFinished is set.
    Timer_Progress->start();
}

void TFormBoot::FormCreate()
{
    try {
        Hid = std::make_unique<THid>();
        Hid->SetOnDeviceArrival([this](THid* sender, const QString& name) { Hid_DeviceArrival(sender, name); });
        Hid->SetOnDeviceRemoved([this](THid* sender, const QString& name) { Hid_DeviceRemoved(sender, name); });
    } catch (const EHidError& error) {
        // The window still opens; no device event will ever arrive and no update can start.
        Hid.reset();
        FCreateError = error.Message();
        return;
    }
    // BootAtoN is made only when Hid started; the rest of the code checks Hid alone.
    BootAtoN = std::make_unique<TBootAtoN>();
    FileOpened = false;
}

void TFormBoot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // FShown makes the error box and FormShow happen on the first show only, so showing the window
    // again does not clear the log.
    if (FShown)
        return;
    FShown = true;
    if (!FCreateError.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Brelflash"), FCreateError, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open() is not modal, so FormShow runs while the box is up.
        box->open();
    }
    FormShow();
}

void TFormBoot::FormShow()
{
    // Without Hid no update can start, so the state is left as constructed.
    if (!Hid)
        return;
    Reset_State();
    Image_Instruct->hide();
    Panel_ProgressBar->hide();
    Edit_Crypt->clear();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = WindowSize(screen->logicalDotsPerInch());
        resize(size);
    }
}

// The dpi is turned into a whole percent of 96 and mapped to one of three sizes. For example, 96
// dpi gives 100 and 660x520, 120 dpi gives 125 and 800x600, and 144 dpi gives 150 and 960x720.
QSize TFormBoot::WindowSize(double PixelsPerInch)
{
    // Rounded half to even, as the platform rounds.
    const double scale = std::nearbyint(PixelsPerInch * 100.0 / 96.0);
    if (scale < 112)
        return QSize(660, 520);
    if (scale < 135)
        return QSize(800, 600);
    return QSize(960, 720);
}

void TFormBoot::closeEvent(QCloseEvent* event)
{
    // Stopping leaves the station half written, so the user decides.
    if (FWorker && !FStopFlash) {
        if (!AskStopUpdate()) {
            event->ignore();
            return;
        }
        // No frame begins after the answer; the one under way is waited for when the window goes.
        FStopFlash = true;
        // Bumping FRun makes Flash_Finished's run check fail for the stopped worker.
        ++FRun; // its end reports nothing and starts no application
    }
    QWidget::closeEvent(event);
}

bool TFormBoot::AskStopUpdate()
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), QString::fromLatin1(kStopQuestion),
        QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("StopQuestion"));
    // With No as the default, Enter keeps the update running.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TFormBoot::FormDestroy()
{
    // The worker is joined first, since it reads from and writes to Hid and BootAtoN.
    StopWorker();
    Timer_Progress->stop();
    if (Hid && Hid->Active())
        Hid->Close();
    Hid.reset();
    BootAtoN.reset();
}

void TFormBoot::BitBtnOpenCryptClick()
{
    // Made on first use: the dialog watches the file system from a thread of its own.
    if (!OpenDialog_Hex) {
        OpenDialog_Hex = new QFileDialog(this);
        OpenDialog_Hex->setNameFilter(QStringLiteral("Hex-File (*.hex)"));
        OpenDialog_Hex->setFileMode(QFileDialog::ExistingFile);
        OpenDialog_Hex->setAcceptMode(QFileDialog::AcceptOpen);
    }
    // Cancelling keeps whatever file was open before.
    if (OpenDialog_Hex->exec() != QDialog::Accepted || OpenDialog_Hex->selectedFiles().isEmpty())
        return;
    OpenUpdateFile(OpenDialog_Hex->selectedFiles().constFirst());
}

void TFormBoot::OpenUpdateFile(const QString& FileName)
{
    QStringList lines;
    QString error;
    // The lines are read here only to check the file. The device-arrival handler reads the file
    // again before it erases the station.
    RichEdit1->clear();
    if (!LoadHexFile(FileName, lines, error)) {
        // A refused file also drops the previously opened one, so no arrival starts an update from
        // it.
        ForgetUpdateFile();
        AddLogLine(error, kRed);
        return;
    }
    UpdateFileName = FileName;
    Edit_Crypt->setText(FileName);
    Image_Instruct->show();
    AddLogLine(QString::fromLatin1(kInstruction), kBlue);
    FileOpened = true;
}

void TFormBoot::ForgetUpdateFile()
{
    FileOpened = false;
    UpdateFileName.clear();
    Edit_Crypt->clear();
    Image_Instruct->hide();
}

bool TFormBoot::LoadHexFile(const QString& FileName, QStringList& Lines, QString& Error)
{
    Lines.clear();
    const QString refused = QStringLiteral("Update file refused: ");
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Error = refused + QStringLiteral("cannot read ") + FileName;
        return false;
    }
    if (file.size() > kMaxHexFileBytes) {
        Error = refused + QStringLiteral("the file is too large");
        return false;
    }
    // Latin-1 maps each byte to one character, so any byte sequence decodes.
    const QStringList text = SplitLines(QString::fromLatin1(file.readAll()));
    bool ended = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString record = text[i].trimmed();
        if (record.isEmpty())
            continue;
        const QString where = refused + QStringLiteral("line %1: ").arg(i + 1);
        if (ended) {
            Error = where + QStringLiteral("record after the end-of-file record");
            return false;
        }
        const QString problem = TBootAtoN::CheckHexRecord(record);
        if (!problem.isEmpty()) {
            Error = where + problem;
            return false;
        }
        ended = TBootAtoN::HexRecordType(record) == 1;
        Lines.append(record);
    }
    if (Lines.isEmpty()) {
        Error = refused + QStringLiteral("the file holds no HEX records");
        return false;
    }
    if (!ended) {
        // A file without an end record returns an empty list.
        Lines.clear();
        Error = refused + QStringLiteral("no end-of-file record");
        return false;
    }
    return true;
}

void TFormBoot::Hid_DeviceArrival(THid*, const QString&)
{
    // The no-file message is logged for each device that arrives.
    if (!FileOpened) {
        AddLogLine(QString::fromLatin1(kNoFile), kRed);
        return;
    }
    // FinishedAndDisconnected is true only while idle. An arrival during an update, or before the
    // finished device was unplugged, starts nothing.
    if (FinishedAndDisconnected) {
        Reset_State();
        AddBlankLine();
        AddLogLine(QStringLiteral("Device arrival."), kBlue);
        DeviceSearched = false;
        // The file may have changed since it was chosen: the station is erased for a sound file only.
        QStringList lines;
        QString error;
        // A file that fails now is forgotten, so later arrivals log the no-file message instead of
        // retrying it.
        if (!LoadHexFile(UpdateFileName, lines, error)) {
            AddLogLine(error, kRed);
            ForgetUpdateFile();
            return;
        }
        if (!SearchAndOpen_MCH_HID())
            AddLogLine(QStringLiteral("Cannot find and open Device!"), kRed);
        // The wait runs on the main thread, so the window does not repaint for these 50 ms.
        QThread::msleep(kArrivalSettleMs);
        if (DeviceSearched) {
            if (Hid->Checkalive())
                StartUpdate(lines);
            else
                AddLogLine(QStringLiteral("Reconnect USB again!"), kBlue);
        }
    }
    // This is cleared for every arrival, so the next arrival's check starts afresh.
    DeviceSearched = false;
}

bool TFormBoot::SearchAndOpen_MCH_HID()
{
    bool result = false;
    const THidDevices devices = Hid->Enumerate(0, 0);
    // The loop goes on after a match, so Microchip_Idx and Microchip_Device keep the last matching
    // device.
    for (qsizetype i = 0; i < devices.size(); ++i) {
        const THidDevice& device = devices[i];
        if (device.Vendor != kBootVendor || device.Product != kBootProduct)
            continue;
        Microchip_Idx = static_cast<int>(i);
        Microchip_Device = device;
        // A second bootloader fails to open beside the first, and that failure closes the first:
        // with two attached, none stays open.
        try {
            Hid->Open(device.Vendor, device.Product, device.SerialNumber);
            Hid->SetBlockingMode(true);
            result = true;
        } catch (const EHidError&) {
            Hid->Close();
        }
    }
    // This is set even when no device matched, so the caller then relies on Checkalive.
    DeviceSearched = true;
    return result;
}

void TFormBoot::StartUpdate(const QStringList& lines)
{
    // The timer was stopped after a previous finish; restarting it lets the bar move for this run.
    Timer_Progress->start();
    // False marks an update under way, so a removal from here on is reported as an interruption.
    FinishedAndDisconnected = false;
    if (!Read_BL_Version()) {
        AddLogLine(QStringLiteral("Error: The bootloader does not answer!"), kRed);
        Hid->Close();
        FinishedAndDisconnected = true;
        AddLogLine(QStringLiteral("Reconnect USB again!"), kBlue);
        return;
    }
    if (!Erase_Device()) {
        AddLogLine(QString::fromLatin1(kWriteFailed), kRed);
        Hid->Close();
        FinishedAndDisconnected = true;
        AddLogLine(QStringLiteral("Reconnect USB again!"), kBlue);
        return;
    }
    // The worker reads HexLines without the lock; it is assigned only here, before the thread
    // starts.
    HexLines = lines;
    Flash_Device();
    Panel_ProgressBar->show();
    AddBlankLine();
    AddLogLine(QStringLiteral("Erased. Updating..."), kBlue);
    AddBlankLine();
    AddLogLine(QStringLiteral("WARNING: Do NOT unplug Merivex or interrupt update during progress!"), kRed);
}

// The frame is sent as ReportCount(size) reports of kBootReportSize bytes each. The result is the
// total byte count, or -1 at the first failed write; reports sent before that failure stay sent.
int TFormBoot::WriteFrame(const TBootBuffer& frame, int size)
{
    TBootReport report{};
    int written = 0;
    for (int i = 0; i < TBootAtoN::ReportCount(size); ++i) {
        TBootAtoN::GetReport(frame, size, i, report);
        const int result = Hid->Write(report.data(), kBootReportSize);
        if (result < 0)
            return -1;
        written += result;
    }
    return written;
}

bool TFormBoot::Read_BL_Version()
{
    TBootBuffer frame{};
    TBootBuffer reply{};
    int size = 0;
    BootAtoN->GetVersionCmd(frame, size);
    int read = -1;
    // When the write fails, read stays -1 and EvalVersionResponse is given that count.
    if (WriteFrame(frame, size) >= 0)
        read = Hid->Read(reply.data(), kBootBufferSize, kVersionReplyTimeoutMs);
    BootAtoN->EvalVersionResponse(reply, read);
    AddLogLine(BootAtoN->Version(), kBlue);
    // Any version text other than "n.a." counts as an answer.
    return BootAtoN->Version() != QLatin1String("n.a.");
}

bool TFormBoot::Erase_Device()
{
    // The reply is the worker's first read.
    TBootBuffer frame{};
    int size = 0;
    // Clearing the flag first means a flag left from an earlier run cannot pass the worker's
    // Erased check.
    BootAtoN->SetErased(false);
    BootAtoN->GetEraseCmd(frame, size);
    return WriteFrame(frame, size) >= 0;
}

void TFormBoot::Flash_Device()
{
    ProgressBar_Flash->setValue(0);
    // The file's records: its blank lines are none and are not sent, so the update is complete
    // once every record is sent.
    FlashLines = static_cast<int>(HexLines.size());
    FlashFinished = false;
    FinishedAndDisconnected = false;
    {
        std::lock_guard lock(FlashLock);
        FlashProgress = 0;
        FlashRepeat = 0;
    }
    FStopFlash = false;
    // Each worker carries its own run number, so a late result from an older run is recognised and
    // dropped.
    const int run = ++FRun;
    FWorker = std::make_unique<TFlashTask>([this, run] {
        const TFlashResult result = Flash_Loop(run);
        {
            std::lock_guard lock(FlashLock);
            FFlashResult = result;
        }
        // The worker's end, a deferred call: it runs later on the main thread and nobody waits for it.
        // It is dropped if the window goes first.
        QMetaObject::invokeMethod(this, "Flash_Finished", Qt::QueuedConnection);
    });
    FWorker->Start();
    // The open button is disabled while the worker exists.
    UpdateOpenButton();
}

// Returns 0 on a stop request or when the deadline passes, a negative count on a read error, and
// otherwise the bytes read. The total wait is at most about 10000 ms plus one slice.
int TFormBoot::ReadEraseReply(TBootBuffer& reply)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEraseReplyTimeoutMs);
    for (;;) {
        if (FStopFlash)
            return 0;
        const int read = Hid->Read(reply.data(), kBootBufferSize, kReadSliceMs);
        if (read != 0 || std::chrono::steady_clock::now() >= deadline)
            return read;
    }
}

TFlashResult TFormBoot::Flash_Loop(int run)
{
    TFlashResult result;
    result.Run = run;
    TBootBuffer frame{};
    TBootBuffer reply{};
    int i = 0;
    try {
        // All of this runs on the worker thread; only FlashLock-guarded fields and the result
        // reach the main thread.
        const int erased = ReadEraseReply(reply);
        if (FStopFlash) {
            result.Stopped = true;
            return result;
        }
        if (erased < 0) {
            result.Error = QString::fromLatin1(kReadFailed);
            return result;
        }
        BootAtoN->EvalEraseResponse(reply, erased);
        if (!BootAtoN->Erased()) {
            // A count of 0 means no reply arrived before the deadline, which is told apart from a
            // reply that reports failure.
            result.Error = erased == 0 ? QStringLiteral("Error: The device does not confirm the erase!")
                                       : QStringLiteral("Error: Erase failed!");
            return result;
        }
        for (; i < HexLines.size(); ++i) {
            if (FStopFlash) {
                result.Stopped = true;
                break;
            }
            int size = 0;
            BootAtoN->GetProgCmd(frame, size, HexLines[i]);
            if (WriteFrame(frame, size) < 0) {
                result.Error = QString::fromLatin1(kWriteFailed);
                break;
            }
            reply.fill(0);
            // A reply that times out (count 0) does not stop the update; it is counted in
            // FlashRepeat and the next record is sent.
            const int read = Hid->Read(reply.data(), kBootBufferSize, kProgReplyTimeoutMs);
            if (read < 0) {
                result.Error = QString::fromLatin1(kReadFailed);
                break;
            }
            // The lock is held only for the shared counters, released at the end of each pass.
            std::lock_guard lock(FlashLock);
            if (i % kProgressStep == 0)
                FlashProgress = i;
            if (read == 0)
                ++FlashRepeat;
        }
    } catch (const EConvertError& error) {
        result.Error = QStringLiteral("Error: ") + error.Message();
    } catch (const EHidError& error) {
        result.Error = QStringLiteral("Error: ") + error.Message();
    }
    std::lock_guard lock(FlashLock);
    // i is the number of records sent completely. For example, all 1000 records sent gives 1000,
    // which equals FlashLines, and Flash_Finished requires that.
    FlashProgress = i;
    result.Sent = i;
    return result;
}

void TFormBoot::Flash_Finished()
{
    TFlashResult result;
    {
        std::lock_guard lock(FlashLock);
        result = FFlashResult;
    }
    // A removal (or the window closing) may have ended this update since the worker stopped.
    if (result.Run != FRun || FinishedAndDisconnected || FlashFinished || !Hid)
        return;
    StopWorker(); // it has ended: this joins it
    // After an error no jump is sent, so the device stays in its bootloader and a reconnect starts
    // over.
    if (!result.Error.isEmpty()) {
        AddBlankLine();
        AddLogLine(result.Error, kRed);
        return;
    }
    int progress = 0;
    {
        std::lock_guard lock(FlashLock);
        progress = FlashProgress;
    }
    // The jump is sent only when every record was sent and the device is still open; a stop or a
    // partial send ends quietly.
    if (result.Stopped || progress != FlashLines || FlashLines == 0 || !Hid->Active())
        return;
    JumpApp_Device();
    AddBlankLine();
    AddLogLine(QStringLiteral("Update successfully finished."), kBlue);
    ProgressBar_Flash->setValue(100);
    // The next timer tick sees this flag and shows the confirmation box.
    FlashFinished = true;
}

void TFormBoot::JumpApp_Device()
{
    try {
        TBootBuffer frame{};
        int size = 0;
        BootAtoN->GetJumpAppCmd(frame, size);
        // Exceptions are caught and dropped, so success is logged even if this last command fails.
        WriteFrame(frame, size); // the bootloader leaves at once; a failing write changes nothing
    } catch (...) {
    }
}

void TFormBoot::Timer_ProgressTimer()
{
    {
        std::lock_guard lock(FlashLock);
        if (FlashLines > 0)
            ProgressBar_Flash->setValue(static_cast<int>(static_cast<qint64>(FlashProgress) * 100 / FlashLines));
    }
    if (!FlashFinished)
        return;
    // The timer stops while the box is open, so only one box is shown at a time.
    Timer_Progress->stop();
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Confimation"),
        QStringLiteral("Update finished.\nPlease unplug Device from PC!\nThen press OK!"), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this] { ConfirmationClosed(); });
    box->open();
}

void TFormBoot::ConfirmationClosed()
{
    // A device still open means it was not unplugged yet. The timer then shows the box again on
    // the next tick; once unplugged, the window returns to idle for the next arrival.
    if (Hid && Hid->Active())
        Timer_Progress->start(); // the box comes back until the device is unplugged
    else
        FinishedAndDisconnected = true;
}

void TFormBoot::Hid_DeviceRemoved(THid*, const QString&)
{
    // When idle, a removal is only logged. During an update it is reported as an interruption and
    // the window goes idle, which makes Flash_Finished drop the result. After a finish the removal
    // is left to ConfirmationClosed.
    if (FinishedAndDisconnected) {
        AddBlankLine();
        AddLogLine(QStringLiteral("Device removed."), kBlue);
    } else if (!FlashFinished) {
        AddBlankLine();
        AddLogLine(QStringLiteral("Error: Update interrupted!"), kBlue);
        AddLogLine(QStringLiteral("Plug in Device again!"), kBlue);
        FinishedAndDisconnected = true;
    }
    // The worker stops before the device is closed, so nothing touches a closed device.
    StopWorker();
    Hid->Close();
}

void TFormBoot::StopWorker()
{
    // Blocks on the main thread until the loop sees FStopFlash, at most one record's write and
    // reply wait, or one read slice. The flag stays set until the next Flash_Device.
    if (!FWorker)
        return;
    FStopFlash = true;
    FWorker->Wait();
    FWorker.reset();
    UpdateOpenButton();
}

// A file is chosen only while nothing is written to the station; a file dialog opened before the
// update began closes unanswered.
void TFormBoot::UpdateOpenButton()
{
    // The button is enabled exactly when no worker object exists; the function is called after a
    // worker is made and after one is reset.
    const bool enabled = !FWorker;
    if (BitBtnOpenCrypt->isEnabled() != enabled)
        BitBtnOpenCrypt->setEnabled(enabled);
    if (!enabled && OpenDialog_Hex && OpenDialog_Hex->isVisible())
        OpenDialog_Hex->reject();
}

int TFormBoot::RepeatCount()
{
    // The worker increments FlashRepeat once for each record whose reply timed out in the current
    // run, so it is read under the lock.
    std::lock_guard lock(FlashLock);
    return FlashRepeat;
}

void TFormBoot::Reset_State()
{
    RichEdit1->clear();
    {
        std::lock_guard lock(FlashLock);
        FlashProgress = 0;
        FlashRepeat = 0;
    }
    FlashLines = 0;
    FlashFinished = false;
    // This idle flag is what lets the next device arrival start an update.
    FinishedAndDisconnected = true;
}

void TFormBoot::Clear_GUI()
{
    RichEdit1->clear();
}

void TFormBoot::AddLogLine(const QString& Text, const QColor& Colour)
{
    // Each line is inserted at the end of the document in its own block, including the last, so
    // the next call starts on a fresh line. Only CRLF and LF split the text.
    RichEdit1->setFocus();
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif); // a close sans-serif where Tahoma is not installed
    font.setPointSize(kLogFontPoints);
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(Colour);
    const QStringList lines = QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        cursor.insertText(line, format);
        cursor.insertBlock();
    }
    RichEdit1->setTextCursor(cursor);
    RichEdit1->ensureCursorVisible();
}

void TFormBoot::AddBlankLine()
{
    // AddLogLine leaves the document ending on an empty block, so one more block here shows as one
    // blank line between entries.
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
}
