#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class TPosixSerialPort;
class TSerialCom;

enum TParity : int32_t { Parity_None, Parity_Odd, Parity_Even, Parity_Mark, Parity_Space };
enum TDataBits : int32_t { DataBits_7, DataBits_8 };
enum TStopBits : int32_t { StopBits_1, StopBits_1_5, StopBits_2 };
enum TDTRControl : int32_t { DTRControl_Disable, DTRControl_Enable, DTRControl_Handshake };
enum TRTSControl : int32_t { RTSControl_Disable, RTSControl_Enable, RTSControl_Handshake, RTSControl_Toggle };
enum TSerialComError : int32_t {
    SerialComError_Ok,
    SerialComError_PortAlreadyOpen,
    SerialComError_CouldNotOpenPort,
    SerialComError_PortNotOpen,
    SerialComError_Disconnected // the device went away while the port was open; the port is closed
};

// Handshake and flag settings of the port. Those without a meaning on this platform (Binary,
// DsrSensitivity, TXContinueOnXoff, ErrorChar, Null, AbortOnError) travel in the settings string only.
class TComFlags {
public:
    bool Binary = true;
    bool Parity = false; // check the parity of received bytes
    bool OutxCtsFlow = false;
    bool OutxDsrFlow = false;
    TDTRControl DtrControl = DTRControl_Disable;
    bool DsrSensitivity = false;
    bool TXContinueOnXoff = false;
    bool OutX = false;
    bool InX = false;
    bool ErrorChar = false;
    bool Null = false;
    TRTSControl RtsControl = RTSControl_Disable;
    bool AbortOnError = false;
};

class TPortSettings {
public:
    QString PortName = QStringLiteral("COM1");
    uint32_t BaudRate = 115200;
    TParity Parity = Parity_None;
    TDataBits DataBits = DataBits_8;
    TStopBits StopBits = StopBits_1;
    TComFlags Flags;
};

struct TPortName {
    QString Name;
    int32_t Number = -1; // the port number used for sorting, -1 when the name has none
};

using TOnNotify = std::function<void(TSerialCom* Sender)>;
using TOnError = std::function<void(TSerialCom* Sender, TSerialComError LError)>;
using TOnDataExchanged = std::function<void(TSerialCom* Sender, const QByteArray& LData)>;
using TOnStateChanged = std::function<void(TSerialCom* Sender, bool LState)>;
using TOnText = std::function<void(TSerialCom* Sender, const QString& LText)>;

// One serial port and the worker thread that does all reading and writing on it.
//
// The worker runs from creation: it parks while the port is closed; while it is open it reads one
// byte per pass (waiting at most kReadTimeoutMs, or until Send queues a packet), hands received
// chunks to the main thread when they reach BufferSize bytes or a read comes back empty, writes
// what Send queued and watches the modem lines. When the device goes away (the line hangs up) the
// worker closes the port itself: OnClose, then OnError(SerialComError_Disconnected). OnDataReceived,
// OnError, OnOpen, OnClose, OnText and the modem-line events run on the main thread (through
// TMainThread::Synchronize from other threads); OnDataSent runs on the worker. Events are assigned
// while the port is closed.
class TSerialCom {
public:
    // A one-byte read gives up after 1 ms interval + 1 ms per byte + 10 ms.
    static constexpr int kReadTimeoutMs = 11;
    // A write gives up after 10 ms per byte + 10 ms.
    static constexpr int kWriteTimeoutPerByteMs = 10;
    static constexpr int kWriteTimeoutConstantMs = 10;
    static constexpr uint16_t kDefaultBufferSize = 1024;
    static constexpr uint32_t kDefaultBaudRate = 115200;
    static constexpr int kSettingsFieldCount = 18;

    TSerialCom();
    ~TSerialCom();
    TSerialCom(const TSerialCom&) = delete;
    TSerialCom& operator=(const TSerialCom&) = delete;

    bool OpenCOMPort();
    void CloseCOMPort();
    void Send(const QByteArray& LData);

    static QString ErrorToStr(TSerialComError LError);

    // The machine's serial devices merged with LExtraNames (see MergePorts).
    static QStringList GetPorts(const QStringList& LExtraNames = {});
    static void FillPorts(QStringList& LPorts, const QStringList& LExtraNames = {});

    // Names of the serial devices under a sysfs tty class folder: entries with a device behind them,
    // without serial-core slots that have no UART (type 0).
    static QStringList DevicePortNames(const QString& LSysClassTty = QStringLiteral("/sys/class/tty"));

    // The port list rules: LDeviceNames are taken as they are; of each of LExtraNames that contains
    // "COM" only the COM name is kept ("COM12 (USB)" gives "COM12"); an extra name already listed
    // (compared without regard to case) is dropped; the list is sorted by port number.
    static QStringList MergePorts(const QStringList& LDeviceNames, const QStringList& LExtraNames);
    // The number after "COM", or else the trailing digits of the name; -1 when there is none.
    static int32_t PortNumber(const QString& LName);

    QString SettingsToStr() const;
    // Takes the settings of such a string; false, the settings as they were, for a string of fewer
    // fields or while the port is open.
    bool StrToSettings(const QString& LStr);

    // Reading is for any thread; changes are for the caller that opens and closes the port.
    TPortSettings* PortSettings() const { return FPortSettings.get(); }
    void SetPortSettings(TPortSettings* value); // takes value as its own
    uint16_t BufferSize() const { return FBufferSize.load(); }
    void SetBufferSize(uint16_t value);
    bool IsOpen() const { return FPortOpen.load(); }
    uint32_t LastError() const { return FLastError; }

    TOnNotify OnOpen;
    TOnNotify OnClose;
    TOnError OnError;
    TOnDataExchanged OnDataSent;
    TOnDataExchanged OnDataReceived;
    TOnStateChanged OnCTSChanged;
    TOnStateChanged OnDSRChanged;
    TOnStateChanged OnRingChanged;
    TOnStateChanged OnRLSDChanged;
    TOnText OnText;

private:
    void Execute();
    void ExecutePass(QByteArray& LChunk, uint64_t& LChunkSession);
    void ParkWhileClosed();
    void SignalEvent();
    void ReleasePort(bool LNotify);
    void DropQueuedSends();
    std::unique_lock<std::mutex> LockPort();

    void DoError(TSerialComError LError);
    void DoText(const QString& LText);
    void DoNotify(const TOnNotify TSerialCom::*LEvent);
    void DoModemChanges(uint32_t LOld, uint32_t LNew);

    std::thread FThread;
    std::atomic<bool> FTerminated{false};

    std::mutex FEventMutex; // guards FSignalled
    std::condition_variable FEvent;
    bool FSignalled = false;

    std::mutex FCS_SendDataList; // guards the append to the fill list and the swap of the indexes
    int32_t FSendDataIdxR = 1;
    int32_t FSendDataIdxW = 0;
    QList<QByteArray> FSendData[2];

    // Guards FComFile, FSession and FModemStat, and is held for every read, write and status query
    // on the handle, so the handle is never released while the worker is inside one.
    std::mutex FPortLock;
    std::unique_ptr<TPosixSerialPort> FComFile;
    std::atomic<bool> FPortOpen{false};
    std::atomic<int> FClosing{0}; // closes under way: the worker keeps off the handle meanwhile
    uint64_t FSession = 0; // counts the opens, so a chunk never spans two connections
    uint32_t FModemStat = 0;

    std::unique_ptr<TPortSettings> FPortSettings;
    uint32_t FLastError = 0;
    std::atomic<uint16_t> FBufferSize{kDefaultBufferSize};
};
