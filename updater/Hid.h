#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

struct hid_device_;

// Every failure of the HID layer.
class EHidError : public std::runtime_error {
public:
    explicit EHidError(const QString& message);
    QString Message() const;
};

// One enumerated HID device.
struct THidDevice {
    QString DevicePath;
    uint16_t Vendor = 0;
    uint16_t Product = 0;
    uint16_t ReleaseNumber = 0;
    QString SerialNumber;
    QString Manufacturer;
    QString ProductName;
    uint16_t UsagePage = 0;
    uint16_t Usage = 0;
};
using THidDevices = QList<THidDevice>;

class THid;
using TDeviceArrivalEvent = std::function<void(THid* Sender, const QString& DeviceName)>;
using TDeviceRemovedEvent = std::function<void(THid* Sender, const QString& DeviceName)>;

// Arrivals and removals of devices, as the platform reports them.
enum TDeviceChange : int { DC_Arrival, DC_Removed };
using TDeviceChangeEvent = std::function<void(TDeviceChange Change, const QString& DeviceName)>;

// A registration for device notifications: while it lives, every arrival and removal is passed to
// the event it was created with, on the main thread. Destroying it unregisters.
class IDeviceNotification {
public:
    virtual ~IDeviceNotification() = default;
};
// Registers for notifications; nullptr when that is not possible.
using TDeviceNotificationFactory = std::function<std::unique_ptr<IDeviceNotification>(TDeviceChangeEvent)>;

// Device notifications from udev: a hidraw node appearing or going away. udev announces a node
// only once it exists and its rules (permissions) have been applied, so an arrival can be opened.
class TUdevDeviceNotification : public IDeviceNotification {
public:
    ~TUdevDeviceNotification() override;
    static std::unique_ptr<IDeviceNotification> Register(TDeviceChangeEvent OnChange);

private:
    struct TImpl;
    explicit TUdevDeviceNotification(std::unique_ptr<TImpl> impl);
    std::unique_ptr<TImpl> FImpl;
};

// Owns at most one open HID device and wraps the hidapi library, which is loaded at run time on
// first use and stays loaded; the library's initialisation is shared by all THid objects.
class THid {
public:
    // Loads and initialises the library; raises EHidError on failure.
    THid();
    // Unregisters the device notification, closes the device and releases the library's
    // initialisation. A failing hid_exit is reported as a warning, since a destructor cannot raise.
    ~THid();
    THid(const THid&) = delete;
    THid& operator=(const THid&) = delete;

    bool Active() const { return FDevice != nullptr; }

    THidDevices Enumerate(int Vendor, int Product);
    void Open(int Vendor, int Product, const QString& SerialNumber);
    void Open(const QString& DevicePath);
    void Close();
    bool Checkalive() const { return Active(); }
    QString LastError();
    void SetBlockingMode(bool Blocking);

    // Pointer forms return the library's result unchecked (bytes, 0 or -1).
    int Write(const uint8_t* Data, int Size);
    int Write(const QByteArray& Data);
    int Read(uint8_t* Data, int Size);
    int Read(uint8_t* Data, int Size, int Timeout);
    QByteArray Read();
    QByteArray Read(int Timeout);
    int SendFeatureReport(const uint8_t* Data, int Size);
    int SendFeatureReport(const QByteArray& Data);
    int GetFeatureReport(uint8_t* Data, int Size);
    QByteArray GetFeatureReport(uint8_t Report);

    QString Manufacturer();
    QString ProductName();
    QString SerialNumber();
    QString Strings(int Index) { return GetString(Index); }
    bool HasString(int Index) { return GetHasString(Index); }

    const TDeviceArrivalEvent& OnDeviceArrival() const { return FOnDeviceArrival; }
    const TDeviceRemovedEvent& OnDeviceRemoved() const { return FOnDeviceRemoved; }
    // Setting a handler registers for device notifications; clearing both unregisters.
    void SetOnDeviceArrival(TDeviceArrivalEvent value);
    void SetOnDeviceRemoved(TDeviceRemovedEvent value);

    // The source of device notifications for THid objects created from now on (udev by default).
    static void SetDeviceNotificationFactory(TDeviceNotificationFactory factory);

    // The file name the library is loaded by, through the system's library search.
    static const char* LibraryName();

private:
    QString GetString(int Index);
    // A device string read into a buffer of 256 wide characters.
    QString DeviceString(const std::function<int(wchar_t*, size_t)>& call);
    bool GetHasString(int Index);
    void CheckActive() const;
    void CheckInactive() const;
    void CheckResult(int result);
    bool StartDeviceNotification();
    bool StopDeviceNotification();
    void DeviceChanged(TDeviceChange change, const QString& name);
    void UpdateDeviceNotification();

    hid_device_* FDevice = nullptr;
    std::unique_ptr<IDeviceNotification> FNotificationHandle;
    TDeviceNotificationFactory FNotificationFactory;
    TDeviceArrivalEvent FOnDeviceArrival;
    TDeviceRemovedEvent FOnDeviceRemoved;
};
