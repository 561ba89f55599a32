#pragma once

#include "updater/Bootloader.h"
#include "updater/Hid.h"

#include <QColor>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>

class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;

// How the programming worker ended.
struct TFlashResult {
    int Run = 0;        // the update it belongs to
    int Sent = 0;       // lines sent
    bool Stopped = false;
    QString Error;      // empty unless the update failed
};

// The window of Brelflash: the user chooses an Intel HEX file; every USB arrival while idle then
// looks for the station's bootloader, reads its version, erases it, programs the file line by line
// on a worker and starts the new application. Every step is reported in the log.
class TFormBoot : public QWidget {
    Q_OBJECT

public:
    explicit TFormBoot(QWidget* parent = nullptr);
    ~TFormBoot() override;

    // The components.
    QFrame* Panel_GUI = nullptr;
    QPushButton* BitBtnOpenCrypt = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* Edit_Crypt = nullptr;
    QFrame* Panel_ProgressBar = nullptr;
    QProgressBar* ProgressBar_Flash = nullptr;
    QLabel* Image_Instruct = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QFileDialog* OpenDialog_Hex = nullptr; // made when the button is first pressed
    QTimer* Timer_Progress = nullptr;

    // The button: runs the file dialog and takes the chosen file.
    void BitBtnOpenCryptClick();
    // Takes a chosen update file: reads and checks it, refusing a bad one.
    void OpenUpdateFile(const QString& FileName);
    void Hid_DeviceArrival(THid* Sender, const QString& DeviceName);
    void Hid_DeviceRemoved(THid* Sender, const QString& DeviceName);
    void Timer_ProgressTimer();
    void Clear_GUI();
    // Shows the window in front of the others: Brelflash was started again.
    void BringToFront();

    // Idle: the next arrival may start an update.
    bool Idle() const { return FinishedAndDisconnected; }
    // Program frames whose reply did not come within its time-out.
    int RepeatCount();

    // The window's outer size for the primary monitor's pixels per inch.
    static QSize WindowSize(double PixelsPerInch);
    // Reads an Intel HEX file into its records and checks every one of them. A file that cannot
    // be read, holds no records, has a bad record or does not end with the end-of-file record is
    // refused: the result is false and Error says why.
    static bool LoadHexFile(const QString& FileName, QStringList& Lines, QString& Error);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void BuildComponents();
    bool SearchAndOpen_MCH_HID();
    void StartUpdate(const QStringList& lines);
    bool Read_BL_Version();
    bool Erase_Device();
    void Flash_Device();
    void JumpApp_Device();
    TFlashResult Flash_Loop(int run);
    int ReadEraseReply(TBootBuffer& reply);
    // The worker's end, run later on the main thread.
    Q_INVOKABLE void Flash_Finished();
    void Reset_State();
    void StopWorker();
    void UpdateOpenButton();
    bool AskStopUpdate();
    void ConfirmationClosed();
    void ForgetUpdateFile();
    int WriteFrame(const TBootBuffer& frame, int size);
    void AddLogLine(const QString& Text, const QColor& Colour);
    void AddBlankLine();

    std::unique_ptr<THid> Hid;
    std::unique_ptr<TBootAtoN> BootAtoN;
    QString FCreateError; // why the HID library could not be used, shown once the window is up
    bool FShown = false;

    int Microchip_Idx = -1;
    THidDevice Microchip_Device;
    std::mutex FlashLock; // guards FlashProgress, FlashRepeat and FFlashResult
    int FlashProgress = 0;
    int FlashRepeat = 0;
    int FlashLines = 0;
    bool FlashFinished = false;
    bool FinishedAndDisconnected = true;

    bool DeviceSearched = false;
    bool FileOpened = false;
    QString UpdateFileName;
    QStringList HexLines;

    std::atomic<bool> FStopFlash = false;
    class TFlashTask;
    std::unique_ptr<TFlashTask> FWorker;
    TFlashResult FFlashResult; // guarded by FlashLock
    int FRun = 0;
};

// The main routine of Brelflash once the application object exists: the only Brelflash of the user's
// session shows its window until it is closed; a later start asks that one to come to the front,
// says that it runs and ends.
int RunBrelflash();
