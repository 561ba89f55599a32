#include "core/SerialCom.h"

#include "core/MainThread.h"
#include "core/PosixSerialPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <utility>

namespace {

// While a close is under way the worker waits this long before it looks again.
constexpr int kCloseBackoffMs = 2;

const QString kParityTexts[] = {QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
                                QStringLiteral("Mark"), QStringLiteral("Space")};
const QString kDataBitsTexts[] = {QStringLiteral("7"), QStringLiteral("8")};
const QString kStopBitsTexts[] = {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
const QString kDtrTexts[] = {QStringLiteral("Disable"), QStringLiteral("Enable"), QStringLiteral("Handshake")};
const QString kRtsTexts[] = {QStringLiteral("Disable"), QStringLiteral("Enable"), QStringLiteral("Handshake"),
                             QStringLiteral("Toggle")};

template <size_t N>
const QString& enumText(const QString (&texts)[N], int value)
{
    return value >= 0 && size_t(value) < N ? texts[value] : texts[0];
}

template <size_t N>
int textIndex(const QString (&texts)[N], const QString& text, int fallback)
{
    for (size_t i = 0; i < N; ++i) {
        if (texts[i] == text)
            return int(i);
    }
    return fallback;
}

// Positions of the fields in the settings string.
enum : int {
    kFieldPortName = 0,
    kFieldBaudRate = 1,
    kFieldParity = 2,
    kFieldDataBits = 3,
    kFieldStopBits = 4,
    kFieldDtrControl = 9,
    kFieldRtsControl = 16,
};

struct TBoolField {
    int Index;
    bool TComFlags::*Flag;
};

constexpr TBoolField kBoolFields[] = {
    {5, &TComFlags::Binary},
    {6, &TComFlags::Parity},
    {7, &TComFlags::OutxCtsFlow},
    {8, &TComFlags::OutxDsrFlow},
    {10, &TComFlags::DsrSensitivity},
    {11, &TComFlags::TXContinueOnXoff},
    {12, &TComFlags::OutX},
    {13, &TComFlags::InX},
    {14, &TComFlags::ErrorChar},
    {15, &TComFlags::Null},
    {17, &TComFlags::AbortOnError},
};

bool isDecimalDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// A decimal integer with an optional sign and nothing else; no value when the text is not one or
// does not fit 32 bits.
std::optional<int64_t> parseInteger(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!isDecimalDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return value;
}

int writeTimeoutMs(qsizetype bytes)
{
    const int64_t ms = TSerialCom::kWriteTimeoutConstantMs + int64_t(TSerialCom::kWriteTimeoutPerByteMs) * bytes;
    return int(std::min<int64_t>(ms, std::numeric_limits<int>::max()));
}

} // namespace

TSerialCom::TSerialCom()
    : FComFile(std::make_unique<TPosixSerialPort>())
    , FPortSettings(std::make_unique<TPortSettings>())
{
    FThread = std::thread([this] { Execute(); });
}

TSerialCom::~TSerialCom()
{
    FTerminated = true;
    SignalEvent();
    FComFile->Interrupt();
    // The worker may be waiting for the main thread inside an event: serve it while joining.
    TMainThread::Join(FThread);
}

// ---- opening and closing ----

std::unique_lock<std::mutex> TSerialCom::LockPort()
{
    std::unique_lock lock(FPortLock, std::defer_lock);
    // The worker holds the lock only for one read, write or status query, never while it waits for
    // the main thread; still the main thread keeps serving while it waits.
    if (TMainThread::IsMainThread())
        TMainThread::ServeUntil([&] { return lock.try_lock(); });
    else
        lock.lock();
    return lock;
}

bool TSerialCom::OpenCOMPort()
{
    if (FPortOpen) {
        DoError(SerialComError_PortAlreadyOpen);
        return false;
    }
    const QString portName = FPortSettings->PortName;
    const QString path = TPosixSerialPort::DevicePath(portName);
    DoText(QStringLiteral("Port Name: ") + portName);
    DoText(QStringLiteral("Port Filename: ") + path);

    int error = 0;
    {
        auto lock = LockPort();
        if (FPortOpen) {
            lock.unlock();
            DoError(SerialComError_PortAlreadyOpen);
            return false;
        }
        error = FComFile->Open(path);
        if (error == 0) {
            FComFile->Configure(*FPortSettings);
            // Read here, before the worker runs: once it polls, it holds the handle nearly always.
            if (const auto status = FComFile->ModemStatus())
                FModemStat = *status;
            ++FSession;
            FPortOpen = true;
        }
    }
    if (error != 0) {
        DoText(QStringLiteral("Invalid Handle"));
        FLastError = uint32_t(error);
        DoError(SerialComError_CouldNotOpenPort);
        return false;
    }
    SignalEvent();
    DoNotify(&TSerialCom::OnOpen);
    return true;
}

void TSerialCom::CloseCOMPort()
{
    if (FPortOpen)
        ReleasePort(true);
}

void TSerialCom::ReleasePort(bool LNotify)
{
    ++FClosing;
    FComFile->Interrupt(); // a read or write in progress ends at once
    bool released = false;
    {
        auto lock = LockPort();
        if (FPortOpen) {
            FComFile->Close();
            FPortOpen = false;
            released = true;
        }
    }
    --FClosing;
    {
        std::lock_guard lock(FEventMutex);
    }
    FEvent.notify_all();
    if (!released)
        return;
    DropQueuedSends();
    if (LNotify)
        DoNotify(&TSerialCom::OnClose);
}

void TSerialCom::DropQueuedSends()
{
    // What was queued for this connection is not sent to the next one. Called once the port is
    // marked closed: Send queues nothing after that.
    std::lock_guard lock(FCS_SendDataList);
    FSendData[FSendDataIdxW].clear();
}

void TSerialCom::Send(const QByteArray& LData)
{
    bool queued = false;
    {
        // Tested under the lock: a close empties the fill list after it has marked the port closed.
        std::lock_guard lock(FCS_SendDataList);
        if (FPortOpen) {
            FSendData[FSendDataIdxW].append(LData);
            queued = true;
        }
    }
    if (!queued) {
        DoError(SerialComError_PortNotOpen);
        return;
    }
    // The worker writes after its read: end the read's wait so the packet goes out now.
    FComFile->Kick();
}

// ---- the worker ----

void TSerialCom::SignalEvent()
{
    {
        std::lock_guard lock(FEventMutex);
        FSignalled = true;
    }
    FEvent.notify_all();
}

void TSerialCom::ParkWhileClosed()
{
    std::unique_lock lock(FEventMutex);
    FEvent.wait(lock, [this] { return FSignalled || FTerminated; });
    FSignalled = false;
}

void TSerialCom::Execute()
{
    QByteArray chunk;
    uint64_t chunkSession = 0;
    while (!FTerminated) {
        try {
            if (!FPortOpen) {
                chunk.clear();
                ParkWhileClosed();
                continue;
            }
            ExecutePass(chunk, chunkSession);
        } catch (...) {
            // A failing event handler costs this pass only.
        }
    }
    OnOpen = nullptr;
    OnClose = nullptr;
    OnError = nullptr;
    OnDataSent = nullptr;
    OnDataReceived = nullptr;
    ReleasePort(false);
}

void TSerialCom::ExecutePass(QByteArray& LChunk, uint64_t& LChunkSession)
{
    if (FClosing > 0) {
        std::unique_lock lock(FEventMutex);
        FEvent.wait_for(lock, std::chrono::milliseconds(kCloseBackoffMs), [this] { return FClosing == 0; });
        return;
    }

    // 1. and 2.: one byte; a chunk is handed up when full or when a read comes back empty.
    bool complete = false;
    bool gone = false;
    {
        std::lock_guard lock(FPortLock);
        if (!FPortOpen)
            return;
        if (LChunkSession != FSession) {
            LChunk.clear();
            LChunkSession = FSession;
        }
        uint8_t byte = 0;
        if (FComFile->ReadByte(byte, kReadTimeoutMs)) {
            LChunk.append(char(byte));
            complete = LChunk.size() >= qsizetype(FBufferSize.load());
        } else {
            complete = !LChunk.isEmpty();
            // The device has gone: the port is released here, under the lock, so no close from
            // another thread can come between (and a port opened again meanwhile is not touched).
            gone = FComFile->HungUp();
            if (gone) {
                FComFile->Close();
                FPortOpen = false;
            }
        }
    }
    if (complete) {
        const QByteArray data = std::exchange(LChunk, QByteArray());
        TMainThread::Synchronize([&] {
            if (OnDataReceived)
                OnDataReceived(this, data);
        });
    }
    if (gone) {
        DropQueuedSends();
        DoNotify(&TSerialCom::OnClose);
        DoError(SerialComError_Disconnected);
        return;
    }

    // 3. and 4.: the list Send filled becomes the one to write.
    {
        std::lock_guard lock(FCS_SendDataList);
        std::swap(FSendDataIdxR, FSendDataIdxW);
    }
    // Taken out at once, so a failing OnDataSent cannot leave packets behind to be sent twice.
    const QList<QByteArray> packets = std::exchange(FSendData[FSendDataIdxR], QList<QByteArray>());
    for (const QByteArray& packet : packets) {
        {
            std::lock_guard lock(FPortLock);
            if (!FPortOpen || FClosing > 0)
                break;
            FComFile->Write(packet, writeTimeoutMs(packet.size()));
        }
        if (OnDataSent)
            OnDataSent(this, packet);
    }

    // 5.: modem lines.
    uint32_t oldStatus = 0;
    uint32_t newStatus = 0;
    {
        std::lock_guard lock(FPortLock);
        if (!FPortOpen)
            return;
        const auto status = FComFile->ModemStatus();
        if (!status || *status == FModemStat)
            return;
        oldStatus = FModemStat;
        newStatus = *status;
        FModemStat = newStatus;
    }
    DoModemChanges(oldStatus, newStatus);
}

// ---- events ----

void TSerialCom::DoError(TSerialComError LError)
{
    TMainThread::Synchronize([&] {
        if (OnError)
            OnError(this, LError);
    });
}

void TSerialCom::DoText(const QString& LText)
{
    TMainThread::Synchronize([&] {
        if (OnText)
            OnText(this, LText);
    });
}

void TSerialCom::DoNotify(const TOnNotify TSerialCom::*LEvent)
{
    TMainThread::Synchronize([&] {
        if (this->*LEvent)
            (this->*LEvent)(this);
    });
}

void TSerialCom::DoModemChanges(uint32_t LOld, uint32_t LNew)
{
    struct TLine {
        uint32_t Bit;
        TOnStateChanged TSerialCom::*Event;
    };
    static constexpr TLine kLines[] = {
        {TPosixSerialPort::kModemCTS, &TSerialCom::OnCTSChanged},
        {TPosixSerialPort::kModemDSR, &TSerialCom::OnDSRChanged},
        {TPosixSerialPort::kModemRing, &TSerialCom::OnRingChanged},
        {TPosixSerialPort::kModemRLSD, &TSerialCom::OnRLSDChanged},
    };
    TMainThread::Synchronize([&] {
        for (const TLine& line : kLines) {
            if (((LOld ^ LNew) & line.Bit) && this->*line.Event)
                (this->*line.Event)(this, (LNew & line.Bit) != 0);
        }
    });
}

// ---- settings ----

void TSerialCom::SetPortSettings(TPortSettings* value)
{
    std::unique_ptr<TPortSettings> given(value);
    if (FPortOpen) {
        DoError(SerialComError_PortAlreadyOpen);
        return;
    }
    if (given)
        FPortSettings = std::move(given);
}

void TSerialCom::SetBufferSize(uint16_t value)
{
    if (FPortOpen) {
        DoError(SerialComError_PortAlreadyOpen);
        return;
    }
    FBufferSize = value;
}

QString TSerialCom::SettingsToStr() const
{
    const TPortSettings& s = *FPortSettings;
    QStringList fields(kSettingsFieldCount);
    fields[kFieldPortName] = s.PortName;
    fields[kFieldBaudRate] = QString::number(s.BaudRate);
    fields[kFieldParity] = enumText(kParityTexts, s.Parity);
    fields[kFieldDataBits] = enumText(kDataBitsTexts, s.DataBits);
    fields[kFieldStopBits] = enumText(kStopBitsTexts, s.StopBits);
    fields[kFieldDtrControl] = enumText(kDtrTexts, s.Flags.DtrControl);
    fields[kFieldRtsControl] = enumText(kRtsTexts, s.Flags.RtsControl);
    for (const TBoolField& field : kBoolFields)
        fields[field.Index] = s.Flags.*field.Flag ? QStringLiteral("true") : QStringLiteral("false");
    return fields.join(QLatin1Char(','));
}

bool TSerialCom::StrToSettings(const QString& LStr)
{
    if (FPortOpen) {
        DoError(SerialComError_PortAlreadyOpen);
        return false;
    }
    const QStringList f = LStr.split(QLatin1Char(','));
    if (f.size() < kSettingsFieldCount)
        return false;
    const TComFlags defaults;
    TPortSettings& s = *FPortSettings;
    s.PortName = f[kFieldPortName];
    // Only a positive rate is a rate; anything else falls back to the default.
    const auto baud = parseInteger(f[kFieldBaudRate]);
    s.BaudRate = baud && *baud > 0 ? uint32_t(*baud) : kDefaultBaudRate;
    s.Parity = TParity(textIndex(kParityTexts, f[kFieldParity], Parity_None));
    s.DataBits = f[kFieldDataBits] == kDataBitsTexts[DataBits_7] ? DataBits_7 : DataBits_8;
    s.StopBits = TStopBits(textIndex(kStopBitsTexts, f[kFieldStopBits], StopBits_1));
    s.Flags.DtrControl = TDTRControl(textIndex(kDtrTexts, f[kFieldDtrControl], DTRControl_Disable));
    s.Flags.RtsControl = TRTSControl(textIndex(kRtsTexts, f[kFieldRtsControl], RTSControl_Disable));
    // "true" and "false" exactly; any other text gives the flag's default.
    for (const TBoolField& field : kBoolFields) {
        const QString& text = f[field.Index];
        s.Flags.*field.Flag = text == QLatin1String("true")    ? true
                              : text == QLatin1String("false") ? false
                                                               : defaults.*field.Flag;
    }
    return true;
}

QString TSerialCom::ErrorToStr(TSerialComError LError)
{
    switch (LError) {
    case SerialComError_Ok: return QStringLiteral("Ok");
    case SerialComError_PortAlreadyOpen: return QStringLiteral("Port already opened");
    case SerialComError_CouldNotOpenPort: return QStringLiteral("Could not open port");
    case SerialComError_PortNotOpen: return QStringLiteral("Port not yet opend");
    case SerialComError_Disconnected: return QStringLiteral("Device disconnected");
    }
    return QString();
}

// ---- the port list ----

QStringList TSerialCom::DevicePortNames(const QString& LSysClassTty)
{
    QStringList names;
    const QDir dir(LSysClassTty);
    const QStringList entries = dir.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        const QString folder = dir.filePath(entry);
        // Virtual terminals and pseudo-terminals have no device behind them.
        if (!QFileInfo::exists(folder + QStringLiteral("/device")))
            continue;
        // Serial-core reserves slots (ttyS0..ttyS31) whether or not a UART answers; type 0 is none.
        QFile type(folder + QStringLiteral("/type"));
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
            continue;
        names.append(entry);
    }
    return names;
}

int32_t TSerialCom::PortNumber(const QString& LName)
{
    if (LName.startsWith(QLatin1String("COM"))) {
        const auto number = parseInteger(QStringView(LName).mid(3));
        return number ? int32_t(*number) : -1;
    }
    qsizetype start = LName.size();
    while (start > 0 && isDecimalDigit(LName[start - 1]))
        --start;
    if (start == LName.size())
        return -1;
    const auto number = parseInteger(QStringView(LName).mid(start));
    return number ? int32_t(*number) : -1;
}

QStringList TSerialCom::MergePorts(const QStringList& LDeviceNames, const QStringList& LExtraNames)
{
    QList<TPortName> ports;
    for (const QString& name : LDeviceNames)
        ports.append(TPortName{name, -1});
    for (QString name : LExtraNames) {
        const qsizetype com = name.indexOf(QLatin1String("COM"));
        if (com >= 0) {
            qsizetype end = com + 3;
            while (end < name.size() && isDecimalDigit(name[end]))
                ++end;
            name = name.mid(com, end - com);
        }
        bool listed = false;
        for (const TPortName& port : ports) {
            if (port.Name.compare(name, Qt::CaseInsensitive) == 0) {
                listed = true;
                break;
            }
        }
        if (!listed)
            ports.append(TPortName{name, -1});
    }
    for (TPortName& port : ports)
        port.Number = PortNumber(port.Name);
    // Exchange sort: the order of names with the same number is the one users have always seen.
    for (qsizetype i = 0; i < ports.size(); ++i) {
        for (qsizetype j = i + 1; j < ports.size(); ++j) {
            if (ports[i].Number > ports[j].Number)
                std::swap(ports[i], ports[j]);
        }
    }
    QStringList names;
    for (const TPortName& port : ports)
        names.append(port.Name);
    return names;
}

QStringList TSerialCom::GetPorts(const QStringList& LExtraNames)
{
    return MergePorts(DevicePortNames(), LExtraNames);
}

void TSerialCom::FillPorts(QStringList& LPorts, const QStringList& LExtraNames)
{
    LPorts.clear();
    LPorts.append(GetPorts(LExtraNames));
}
