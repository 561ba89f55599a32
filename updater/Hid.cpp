/*
 * Gives the program its USB HID access by loading the hidapi hidraw library at run time and
 * binding its entry points into one shared table. Every THid takes one reference to that library:
 * its constructor loads it if needed and calls hid_init for the first user, and its destructor
 * calls hid_exit when the last user goes. A THid holds at most one open device handle; its read,
 * write, feature-report and string calls turn a -1 result into an EHidError carrying hidapi's
 * error text. Arrival and removal of devices come from a udev monitor on the hidraw subsystem. Its
 * socket is watched by a QSocketNotifier in the Qt event loop, so the handlers run on that loop's
 * thread. THid gets that monitor from a factory that can be replaced.
 */
#include "updater/Hid.h"

#include <hidapi.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QtGlobal>

#include <dlfcn.h>
#include <libudev.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace {

// Loaded by its soname through the system's library search, never from a relative path.
constexpr char kHidApiLibraryName[] = "libhidapi-hidraw.so.0";
// Wide characters for device strings. DeviceString puts a terminator in the last one.
constexpr int kStringBufferChars = 256;
// Room for one report in the QByteArray overloads; their results are clamped to it.
constexpr int kReportBufferSize = 256;

// The library and its entry points, shared by all THid objects.
struct THidApi {
    void* Handle = nullptr;
    decltype(&::hid_init) hid_init = nullptr;
    decltype(&::hid_exit) hid_exit = nullptr;
    decltype(&::hid_enumerate) hid_enumerate = nullptr;
    decltype(&::hid_free_enumeration) hid_free_enumeration = nullptr;
    decltype(&::hid_open) hid_open = nullptr;
    decltype(&::hid_open_path) hid_open_path = nullptr;
    decltype(&::hid_write) hid_write = nullptr;
    decltype(&::hid_read_timeout) hid_read_timeout = nullptr;
    decltype(&::hid_read) hid_read = nullptr;
    decltype(&::hid_set_nonblocking) hid_set_nonblocking = nullptr;
    decltype(&::hid_send_feature_report) hid_send_feature_report = nullptr;
    decltype(&::hid_get_feature_report) hid_get_feature_report = nullptr;
    decltype(&::hid_close) hid_close = nullptr;
    decltype(&::hid_get_manufacturer_string) hid_get_manufacturer_string = nullptr;
    decltype(&::hid_get_product_string) hid_get_product_string = nullptr;
    decltype(&::hid_get_serial_number_string) hid_get_serial_number_string = nullptr;
    decltype(&::hid_get_indexed_string) hid_get_indexed_string = nullptr;
    decltype(&::hid_error) hid_error = nullptr;
};

// Every pointer stays null until LoadHidApi has bound every entry.
THidApi Api;
// hid_init runs only when the count goes from 0 to 1, and hid_exit only when it goes from 1 to 0.
int HidApiInitCount = 0;
std::mutex HidApiLock; // guards Api and HidApiInitCount while THid objects come and go

// A function-local static, so a factory set through SetDeviceNotificationFactory applies to every
// THid made afterwards. The default registers with udev.
TDeviceNotificationFactory& NotificationFactory()
{
    static TDeviceNotificationFactory factory = &TUdevDeviceNotification::Register;
    return factory;
}

// dlerror gives null when no error is recorded.
QString LoaderError()
{
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("Unknown loader error");
}

bool HidApiLoaded()
{
    return Api.Handle != nullptr;
}

// Resetting to a default THidApi clears the handle too, so HidApiLoaded is false and the next
// LoadHidApi tries from the start.
void UnloadHidApi()
{
    if (Api.Handle)
        dlclose(Api.Handle);
    Api = THidApi();
}

// RTLD_NOW resolves every symbol at load time, so unresolved dependencies fail here and not at a
// first call. RTLD_LOCAL keeps the library's symbols out of the global namespace.
void LoadHidApiLibrary(const char* name)
{
    Api.Handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!Api.Handle)
        throw EHidError(LoaderError() + QStringLiteral(": ") + QString::fromLatin1(name));
}

void* GetHidApiProc(const char* name)
{
    // Clears any older loader error, so LoaderError reports this dlsym.
    dlerror();
    void* entry = dlsym(Api.Handle, name);
    // A missing entry unloads the whole library, so no half-bound table stays behind.
    if (!entry) {
        const QString error = LoaderError();
        UnloadHidApi();
        throw EHidError(error + QStringLiteral(": ") + QString::fromLatin1(name));
    }
    return entry;
}

template <typename F>
void Bind(F& entry, const char* name)
{
    entry = reinterpret_cast<F>(GetHidApiProc(name));
}

void LoadHidApi()
{
    // Loaded once per process. The library is never unloaded after hid_exit.
    if (HidApiLoaded())
        return;
    LoadHidApiLibrary(kHidApiLibraryName);
    Bind(Api.hid_init, "hid_init");
    Bind(Api.hid_exit, "hid_exit");
    Bind(Api.hid_enumerate, "hid_enumerate");
    Bind(Api.hid_free_enumeration, "hid_free_enumeration");
    Bind(Api.hid_open, "hid_open");
    Bind(Api.hid_open_path, "hid_open_path");
    Bind(Api.hid_write, "hid_write");
    Bind(Api.hid_read_timeout, "hid_read_timeout");
    Bind(Api.hid_read, "hid_read");
    Bind(Api.hid_set_nonblocking, "hid_set_nonblocking");
    Bind(Api.hid_send_feature_report, "hid_send_feature_report");
    Bind(Api.hid_get_feature_report, "hid_get_feature_report");
    Bind(Api.hid_close, "hid_close");
    Bind(Api.hid_get_manufacturer_string, "hid_get_manufacturer_string");
    Bind(Api.hid_get_product_string, "hid_get_product_string");
    Bind(Api.hid_get_serial_number_string, "hid_get_serial_number_string");
    Bind(Api.hid_get_indexed_string, "hid_get_indexed_string");
    Bind(Api.hid_error, "hid_error");
}

void HidApiInit()
{
    std::lock_guard lock(HidApiLock);
    LoadHidApi();
    // Runs under HidApiLock. If hid_init fails the count stays at 0, so the next THid tries again.
    if (HidApiInitCount == 0 && Api.hid_init() == -1)
        throw EHidError(QStringLiteral("Can't initialize HIDAPI library"));
    ++HidApiInitCount;
}

void HidApiExit()
{
    std::lock_guard lock(HidApiLock);
    // Extra calls are ignored, so the count never goes below zero.
    if (HidApiInitCount <= 0)
        return;
    // The count goes down even when hid_exit fails.
    if (--HidApiInitCount == 0 && Api.hid_exit() == -1)
        throw EHidError(QStringLiteral("Can't uninitialize HIDAPI library"));
}

QString WideText(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

// A negative size becomes 0 instead of a huge size_t.
size_t Length(int size)
{
    return static_cast<size_t>(std::max(size, 0));
}

} // namespace

EHidError::EHidError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QString EHidError::Message() const
{
    return QString::fromStdString(what());
}

// ---------------------------------------------------------------------------------------------
// udev device notification

struct TUdevDeviceNotification::TImpl {
    udev* Udev = nullptr;
    udev_monitor* Monitor = nullptr;
    std::unique_ptr<QSocketNotifier> Notifier;
    TDeviceChangeEvent OnChange;

    // The notifier goes first, so it stops watching the monitor's descriptor before the monitor is
    // released.
    ~TImpl()
    {
        Notifier.reset();
        if (Monitor)
            udev_monitor_unref(Monitor);
        if (Udev)
            udev_unref(Udev);
    }

    // One device per wake-up: the notifier fires again while more are waiting, and the handler,
    // called last, may end this registration.
    void Receive()
    {
        // Returns null when no event is pending.
        udev_device* device = udev_monitor_receive_device(Monitor);
        if (!device)
            return;
        // The action and node texts belong to the udev device, so they are turned into QStrings
        // before it is unreferenced.
        const QString action = QString::fromLatin1(udev_device_get_action(device));
        const char* node = udev_device_get_devnode(device);
        // The device node is used when there is one; otherwise the sysfs path.
        const QString name = QString::fromLocal8Bit(node ? node : udev_device_get_syspath(device));
        udev_device_unref(device);
        // Actions other than add and remove are dropped.
        if (action == QLatin1String("add"))
            OnChange(DC_Arrival, name);
        else if (action == QLatin1String("remove"))
            OnChange(DC_Removed, name);
    }
};

TUdevDeviceNotification::TUdevDeviceNotification(std::unique_ptr<TImpl> impl)
    : FImpl(std::move(impl))
{
}

TUdevDeviceNotification::~TUdevDeviceNotification() = default;

// Any failing step returns nullptr, and impl's destructor releases whatever was made up to that
// point.
std::unique_ptr<IDeviceNotification> TUdevDeviceNotification::Register(TDeviceChangeEvent OnChange)
{
    auto impl = std::make_unique<TImpl>();
    impl->OnChange = std::move(OnChange);
    impl->Udev = udev_new();
    if (!impl->Udev)
        return nullptr;
    // Events from the udev daemon, after its rules have run, rather than raw kernel events.
    impl->Monitor = udev_monitor_new_from_netlink(impl->Udev, "udev");
    // Only hidraw devices are reported.
    if (!impl->Monitor || udev_monitor_filter_add_match_subsystem_devtype(impl->Monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(impl->Monitor) < 0)
        return nullptr;
    const int fd = udev_monitor_get_fd(impl->Monitor);
    if (fd < 0)
        return nullptr;
    impl->Notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    // The lambda holds a raw pointer. The notifier that calls it belongs to the same TImpl and is
    // reset first in its destructor.
    TImpl* raw = impl.get();
    QObject::connect(impl->Notifier.get(), &QSocketNotifier::activated, [raw] { raw->Receive(); });
    return std::unique_ptr<IDeviceNotification>(new TUdevDeviceNotification(std::move(impl)));
}

// ---------------------------------------------------------------------------------------------
// THid

THid::THid()
    : FNotificationFactory(NotificationFactory())
{
    // A library that cannot be loaded or initialised throws from here, so the THid is never built.
    HidApiInit();
}

THid::~THid()
{
    // Notification stops first, so no callback reaches an object that is being destroyed, and the
    // device is closed before hid_exit. Errors are only logged, because a destructor must not
    // throw.
    StopDeviceNotification();
    Close();
    try {
        HidApiExit();
    } catch (const EHidError& error) {
        qWarning("%s", error.what());
    }
}

const char* THid::LibraryName()
{
    return kHidApiLibraryName;
}

void THid::SetDeviceNotificationFactory(TDeviceNotificationFactory factory)
{
    // A null factory restores the udev default.
    NotificationFactory() = factory ? std::move(factory) : TDeviceNotificationFactory(&TUdevDeviceNotification::Register);
}

THidDevices THid::Enumerate(int Vendor, int Product)
{
    THidDevices result;
    // Needs no open device. hidapi treats a Vendor or Product of 0 as matching any.
    hid_device_info* list = Api.hid_enumerate(static_cast<unsigned short>(Vendor), static_cast<unsigned short>(Product));
    // No match gives an empty list.
    if (!list)
        return result;
    for (const hid_device_info* info = list; info; info = info->next) {
        THidDevice device;
        device.DevicePath = QString::fromLocal8Bit(info->path);
        device.Vendor = info->vendor_id;
        device.Product = info->product_id;
        device.ReleaseNumber = info->release_number;
        device.SerialNumber = WideText(info->serial_number);
        device.Manufacturer = WideText(info->manufacturer_string);
        device.ProductName = WideText(info->product_string);
        device.UsagePage = info->usage_page;
        device.Usage = info->usage;
        result.append(device);
    }
    // Every string was converted to a QString above, before the list is freed.
    Api.hid_free_enumeration(list);
    return result;
}

void THid::Open(int Vendor, int Product, const QString& SerialNumber)
{
    CheckInactive();
    // The wide serial is kept in a local so that c_str stays valid through the call. An empty
    // serial passes null, which opens the first device that matches.
    const std::wstring serial = SerialNumber.toStdWString();
    FDevice = Api.hid_open(static_cast<unsigned short>(Vendor), static_cast<unsigned short>(Product),
        SerialNumber.isEmpty() ? nullptr : serial.c_str());
    if (!FDevice)
        throw EHidError(QStringLiteral("Can't open HID device"));
}

void THid::Open(const QString& DevicePath)
{
    CheckInactive();
    FDevice = Api.hid_open_path(DevicePath.toLocal8Bit().constData());
    if (!FDevice)
        throw EHidError(QStringLiteral("Can't open HID device"));
}

void THid::Close()
{
    if (!FDevice)
        return;
    Api.hid_close(FDevice);
    FDevice = nullptr;
}

QString THid::LastError()
{
    CheckActive();
    const wchar_t* text = Api.hid_error(FDevice);
    return text ? QString::fromWCharArray(text) : QStringLiteral("Unknown HID error");
}

void THid::SetBlockingMode(bool Blocking)
{
    CheckActive();
    // hidapi's flag is the reverse: 1 means non-blocking.
    CheckResult(Api.hid_set_nonblocking(FDevice, Blocking ? 0 : 1));
}

int THid::Write(const uint8_t* Data, int Size)
{
    CheckActive();
    // The raw overloads return hidapi's result without checking it. Only the QByteArray overloads
    // throw on -1.
    return Api.hid_write(FDevice, Data, Length(Size));
}

int THid::Write(const QByteArray& Data)
{
    const int result = Write(reinterpret_cast<const uint8_t*>(Data.constData()), static_cast<int>(Data.size()));
    CheckResult(result);
    return result;
}

int THid::Read(uint8_t* Data, int Size)
{
    CheckActive();
    return Api.hid_read(FDevice, Data, Length(Size));
}

int THid::Read(uint8_t* Data, int Size, int Timeout)
{
    CheckActive();
    // Timeout is in milliseconds. A result of 0 means no report came in time.
    return Api.hid_read_timeout(FDevice, Data, Length(Size), Timeout);
}

QByteArray THid::Read()
{
    uint8_t buffer[kReportBufferSize] = {};
    const int result = Read(buffer, kReportBufferSize);
    CheckResult(result);
    // A result of 0 gives an empty array.
    return QByteArray(reinterpret_cast<const char*>(buffer), std::clamp(result, 0, kReportBufferSize));
}

QByteArray THid::Read(int Timeout)
{
    uint8_t buffer[kReportBufferSize] = {};
    const int result = Read(buffer, kReportBufferSize, Timeout);
    CheckResult(result);
    return QByteArray(reinterpret_cast<const char*>(buffer), std::clamp(result, 0, kReportBufferSize));
}

int THid::SendFeatureReport(const uint8_t* Data, int Size)
{
    CheckActive();
    return Api.hid_send_feature_report(FDevice, Data, Length(Size));
}

int THid::SendFeatureReport(const QByteArray& Data)
{
    const int result
        = SendFeatureReport(reinterpret_cast<const uint8_t*>(Data.constData()), static_cast<int>(Data.size()));
    CheckResult(result);
    return result;
}

int THid::GetFeatureReport(uint8_t* Data, int Size)
{
    CheckActive();
    return Api.hid_get_feature_report(FDevice, Data, Length(Size));
}

QByteArray THid::GetFeatureReport(uint8_t Report)
{
    uint8_t buffer[kReportBufferSize] = {};
    // The first byte names the report to fetch, and the returned array starts with it.
    buffer[0] = Report;
    const int result = GetFeatureReport(buffer, kReportBufferSize);
    CheckResult(result);
    return QByteArray(reinterpret_cast<const char*>(buffer), std::clamp(result, 0, kReportBufferSize));
}

QString THid::DeviceString(const std::function<int(wchar_t*, size_t)>& call)
{
    CheckActive();
    wchar_t buffer[kStringBufferChars] = {};
    CheckResult(call(buffer, kStringBufferChars));
    buffer[kStringBufferChars - 1] = 0; // the library need not terminate a cut text
    return QString::fromWCharArray(buffer);
}

QString THid::Manufacturer()
{
    return DeviceString([this](wchar_t* text, size_t size) { return Api.hid_get_manufacturer_string(FDevice, text, size); });
}

QString THid::ProductName()
{
    return DeviceString([this](wchar_t* text, size_t size) { return Api.hid_get_product_string(FDevice, text, size); });
}

QString THid::SerialNumber()
{
    return DeviceString([this](wchar_t* text, size_t size) { return Api.hid_get_serial_number_string(FDevice, text, size); });
}

QString THid::GetString(int Index)
{
    return DeviceString([this, Index](wchar_t* text, size_t size) {
        return Api.hid_get_indexed_string(FDevice, Index, text, size);
    });
}

bool THid::GetHasString(int Index)
{
    CheckActive();
    wchar_t buffer[kStringBufferChars] = {};
    // Gives false on -1 instead of throwing.
    return Api.hid_get_indexed_string(FDevice, Index, buffer, kStringBufferChars) != -1;
}

void THid::CheckActive() const
{
    if (!FDevice)
        throw EHidError(QStringLiteral("Can't perform this operation on an inactive HID device"));
}

void THid::CheckInactive() const
{
    if (FDevice)
        throw EHidError(QStringLiteral("Can't perform this operation on an active HID device"));
}

void THid::CheckResult(int result)
{
    if (result == -1)
        throw EHidError(LastError());
}

void THid::SetOnDeviceArrival(TDeviceArrivalEvent value)
{
    // Setting either handler starts notification; clearing both stops it.
    FOnDeviceArrival = std::move(value);
    UpdateDeviceNotification();
}

void THid::SetOnDeviceRemoved(TDeviceRemovedEvent value)
{
    FOnDeviceRemoved = std::move(value);
    UpdateDeviceNotification();
}

void THid::UpdateDeviceNotification()
{
    if (FOnDeviceArrival || FOnDeviceRemoved)
        StartDeviceNotification();
    else
        StopDeviceNotification();
}

bool THid::StartDeviceNotification()
{
    // Repeated starts keep the existing registration.
    if (FNotificationHandle)
        return true;
    // The QSocketNotifier needs an application object. Without one the result is false, and a
    // later setter call can try again.
    if (!QCoreApplication::instance())
        return false;
    FNotificationHandle = FNotificationFactory([this](TDeviceChange change, const QString& name) {
        DeviceChanged(change, name);
    });
    return FNotificationHandle != nullptr;
}

bool THid::StopDeviceNotification()
{
    // Dropping the handle destroys its notifier and udev monitor.
    FNotificationHandle.reset();
    return true;
}

void THid::DeviceChanged(TDeviceChange change, const QString& name)
{
    // A change with no handler set is dropped.
    if (change == DC_Arrival && FOnDeviceArrival)
        FOnDeviceArrival(this, name);
    else if (change == DC_Removed && FOnDeviceRemoved)
        FOnDeviceRemoved(this, name);
}
