#pragma once

#include "core/CoordinateEdit.h"
#include "core/DeviceData.h"
#include "core/InterfacedObject.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TErrorList;
class TLanguage;

enum E_LRConfig : uint8_t { LRC_DIS, LRC_SEQ, LRC_BUS };
enum E_LRStates : uint8_t { LRS_On, LRS_Off, LRS_Error };
enum E_VersionCheck : uint8_t { VC_Invalid, VC_Smaller, VC_Equal, VC_Bigger };

// Light or racon as the station reports it.
struct TLRRecord {
    bool FunctionAvailable = false; // the station offers the function
    E_LRConfig Config = LRC_DIS;
    E_LRStates State = LRS_Off;
    bool Line0 = false;
    bool Line1 = false;
};

struct TRepeaterMessage {
    uint8_t RepeatIndicator = 0;
    uint8_t GuardTime = 30;
    double Range = 0;
};

struct TRepeater {
    bool FunctionAvailable = false;
    TRepeaterMessage Message6;
    TRepeaterMessage Message8;
    TRepeaterMessage Message21;
    TRepeaterMessage MessageSART;
};

// GNSS output setting per output, as the GPSCONF sentence carries it.
struct TGPSOutStates {
    bool ToggleOn = false;
    int32_t BSHTest = 0;
    int32_t NMEA1 = 3;
    int32_t NMEA2 = 3;
    int32_t USB = 3;
    int32_t WiFi = 3;
    int32_t M = 3;
    int32_t NMEA2000 = 3;
    int32_t Unknown = 3;
};

// AIS output setting per output, as the AIS_CONF sentence carries it.
struct TAISOutStates {
    bool ToggleOn = false;
    int32_t NMEA1 = 0;
    int32_t NMEA2 = 0;
    int32_t USB = 0;
    int32_t WiFi = 0;
    int32_t M = 0;
    int32_t NMEA2000 = 0;
    int32_t Unknown = 0;
};

// The station's VER reply.
struct TVersion {
    QString DeviceType;
    QString VendorID;
    QString UniqueIdentifier;
    QString ManufacturerSerialNumber;
    QString ModelCode;
    QString SoftwareRevision;
    QString HardwareRevision;
};

// One schedule of one message on one channel, as the validation walks them.
struct TScheduleErrList {
    int32_t Device = 0;  // index in the device list
    int32_t Row = 0;     // number of the message within its device
    int32_t MsgID = 0;   // 6, 8, 21 or 25
    int32_t MsgIdx = 0;  // index in its list
    TScheduleMode ScheduleMode = SM_FATDMA;
    int32_t Channel = 0; // 0 channel A, 1 channel B
    int32_t Slot = -1;   // phase of the schedule within its interval; -1 when it has none
    int32_t Interval = 0; // slots for FATDMA, seconds for RATDMA
    uint32_t DestinationMMSI = 0; // message 6 only
};

class IDeviceHandler {
public:
    virtual ~IDeviceHandler() = default;
    virtual void DeviceDataChanged() = 0;
    // The device leaves the list and is freed right after (removed, replaced, or the list cleared).
    virtual void DeviceReleasing(const TDeviceData*) {}
};

// The functions the station offers, with their settings: the part of the live state that belongs
// to the configuration (a Write sends them).
struct TStationFunctions {
    TLRRecord Light;
    TLRRecord Racon;
    TRepeater Repeater;
    bool FunctionTypeAvailable = false;
    int32_t PowerLevel = 0;
    bool PowerLevelAvailable = false;
};

// A copy of the configuration the program holds: the devices, the station's MMSI and its functions.
struct TConfiguration {
    std::vector<std::unique_ptr<TDeviceData>> Devices;
    uint64_t AtoNStation = 0;
    TStationFunctions Functions;
};

// What the system knows about the connected station: the AtoN stations it hosts (the device list,
// which owns its devices), the station's own MMSI and the live state of its replies.
// Changed on the main thread; the queue thread reads it while a queue runs.
class TDeviceHandler : public TRefCountedSingleton<TDeviceHandler>, public TStationFunctions {
public:
    // The device list the program offers; the handler itself enforces no limit.
    static constexpr int kMaxDevices = 16;

    void Attach(IDeviceHandler* LObs);
    void Detach(IDeviceHandler* LObs);

    void AddDevice(std::unique_ptr<TDeviceData> LDev);
    void RemoveDevice(const TDeviceData* LDev);
    void RemoveDevice(int32_t LIdx);
    // Replaces the device with the same MMSI (the last such), else appends.
    void UpdateDevice(std::unique_ptr<TDeviceData> LDev);
    void ClearDevices();
    // The last device with that MMSI, or nullptr.
    TDeviceData* GetDevice(uint64_t LMMSI) const;

    const std::vector<std::unique_ptr<TDeviceData>>& Devices() const { return FDevices; }
    int32_t DeviceCount() const { return int32_t(FDevices.size()); }
    // Entry LIdx, or nullptr outside the list.
    TDeviceData* Device(int32_t LIdx) const;
    int32_t IndexOf(const TDeviceData* LDev) const;

    // Compares a command's minimum firmware version with the station's SoftwareRevision.
    E_VersionCheck CheckVersion(const QString& LVersion) const;

    // Calls every observer on the main thread and waits; callable from any thread.
    void FireDataChangedNotification();

    // A copy of the configuration as it stands, and putting such a copy back (copied again, so it
    // can be put back more than once). Kept around a read, so that one that does not complete
    // leaves no half-read station behind.
    TConfiguration Configuration() const;
    void SetConfiguration(const TConfiguration& LConfig);

    // Marks light, racon, repeater, function type and power level as not offered, as before a read.
    void ClearFunctionAvailability();

    static TRepeaterMessage RepeaterDefaultMsg();

    // Validates the whole device list and replaces the errors it reported last time with the new
    // findings, in one error list update. Other errors in the list are left alone.
    void CheckErrors();

    // A position the user entered for a device that could not be read (the device keeps the one it
    // holds): CheckErrors reports it as an error of that device and field until it is cleared, the
    // device leaves the list or another text of the field is set. Both give whether anything changed.
    bool SetUnreadablePosition(const TDeviceData* LDev, E_CoordType LType, const QString& LText);
    bool ClearUnreadablePosition(const TDeviceData* LDev, E_CoordType LType);

    // Appends the channel A and B schedules of one message; LRow counts the messages of a device.
    static void AppendScheduleData(QList<TScheduleErrList>& LLstSchedule, int32_t& LRow, int32_t LDev, int32_t LMsgID,
                                   int32_t LIdx, const TMessage& LMsg);
    static int64_t GCD(int64_t a, int64_t b);
    // 0 when both are 0 or less.
    static int64_t LCM(int64_t a, int64_t b);
    // Whether the slot sequences Slot + k * Interval of two FATDMA schedules (Interval > 0) come within
    // LTolerance slots of each other anywhere in their common period.
    static bool SlotsCollide(const TScheduleErrList& e1, const TScheduleErrList& e2, int32_t LTolerance);

    static constexpr int32_t kSlotsPerMinute = 2250;
    static constexpr int32_t kSlotsPerHour = 135000;
    static constexpr int32_t kSlotsPerDay = 3240000;
    static constexpr int32_t kMinIntervalSlots = 375; // 10 s
    static constexpr int32_t kOverlapTolerance = 2;
    // An MMSI has nine digits; 0 stands for none.
    static constexpr uint64_t kMaxMMSI = 999999999;
    static bool ValidMMSI(uint64_t LMMSI) { return LMMSI != 0 && LMMSI <= kMaxMMSI; }

    uint64_t AtoNStation() const { return FAtoNStation; }
    // Also the MMSI of the first device, when there is one.
    void SetAtoNStation(uint64_t value);

    // Light, Racon, Repeater, FunctionTypeAvailable, PowerLevel and PowerLevelAvailable come with
    // TStationFunctions.
    TGPSOutStates GPSOutStates;
    TAISOutStates AISOutStates;
    TVersion Version;

private:
    friend class TRefCountedSingleton<TDeviceHandler>;
    TDeviceHandler();
    ~TDeviceHandler();

    struct TErrorTexts;
    struct TUnreadablePosition {
        const TDeviceData* Device; // not dereferenced: only compared with the list's devices
        E_CoordType Type;
        QString Text;
    };
    void CheckErrorMMSI(const TErrorTexts& texts);
    void CheckUnreadablePositions(const TErrorTexts& texts);
    void CheckErrorSchedulingMsg(const QList<TScheduleErrList>& LLstSchedule, const TErrorTexts& texts);
    void NotifyReleasing(const TDeviceData* LDev);
    void AddError(const QString& LSourceTitle, const QString& LErrorMessage, const QString& LMetaData);

    TLanguage* FLanguage = nullptr;
    uint64_t FAtoNStation = 0;
    TErrorList* FErrList = nullptr;
    QList<uint64_t> FCurErrors;
    QList<TUnreadablePosition> FUnreadable;
    TObserverList<IDeviceHandler> FObservers;
    std::vector<std::unique_ptr<TDeviceData>> FDevices;
};
