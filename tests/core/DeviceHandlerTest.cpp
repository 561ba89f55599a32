/*
 * Tests the TDeviceHandler singleton's own state and device list: values after creation, reference
 * counting, adding, replacing, looking up and removing devices, the station MMSI, version
 * comparison, clearing function availability, saving and restoring a whole configuration, and
 * observer notification across threads. The fixture takes the handler in SetUp and releases it in
 * TearDown. addDevices names each device dev<index at insertion>, so the order of the list can be
 * checked after replacements and removals.
 */
#include "core/DeviceHandler.h"

#include "core/FrameErrorList.h"
#include "core/MainThread.h"
#include "tests/support/ModelDump.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class DeviceHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { FHandler = TDeviceHandler::GetInstance(); }
    void TearDown() override { TDeviceHandler::ReleaseInstance(); }

    // Adds devices with the given MMSIs; their names tell them apart.
    void addDevices(std::initializer_list<uint64_t> mmsis)
    {
        for (const uint64_t mmsi : mmsis) {
            auto dev = std::make_unique<TDeviceData>();
            dev->MMSI = mmsi;
            // Takes the count before the add, so the first device is dev0.
            dev->Name = QString("dev%1").arg(FHandler->DeviceCount());
            FHandler->AddDevice(std::move(dev));
        }
    }

    QStringList names() const
    {
        QStringList out;
        for (const auto& dev : FHandler->Devices())
            out << dev->Name;
        return out;
    }

    TDeviceHandler* FHandler = nullptr;
};

TEST_F(DeviceHandlerTest, NewInstanceState)
{
    EXPECT_EQ(FHandler->AtoNStation(), 0u);
    EXPECT_EQ(FHandler->DeviceCount(), 0);
    EXPECT_FALSE(FHandler->GPSOutStates.ToggleOn);
    EXPECT_EQ(FHandler->GPSOutStates.BSHTest, 0);
    // GPS outputs start at 3 while the AIS outputs start at 0.
    for (const int32_t out : {FHandler->GPSOutStates.NMEA1, FHandler->GPSOutStates.NMEA2, FHandler->GPSOutStates.USB,
                              FHandler->GPSOutStates.WiFi, FHandler->GPSOutStates.M, FHandler->GPSOutStates.NMEA2000,
                              FHandler->GPSOutStates.Unknown})
        EXPECT_EQ(out, 3);
    EXPECT_FALSE(FHandler->AISOutStates.ToggleOn);
    EXPECT_EQ(FHandler->AISOutStates.NMEA1, 0);
    EXPECT_EQ(FHandler->AISOutStates.Unknown, 0);
    for (const TLRRecord* lr : {&FHandler->Light, &FHandler->Racon}) {
        EXPECT_FALSE(lr->FunctionAvailable);
        EXPECT_EQ(lr->Config, LRC_DIS);
        EXPECT_EQ(lr->State, LRS_Off);
        EXPECT_FALSE(lr->Line0);
        EXPECT_FALSE(lr->Line1);
    }
    EXPECT_FALSE(FHandler->Repeater.FunctionAvailable);
    for (const TRepeaterMessage* m : {&FHandler->Repeater.Message6, &FHandler->Repeater.Message8,
                                      &FHandler->Repeater.Message21, &FHandler->Repeater.MessageSART}) {
        EXPECT_EQ(m->RepeatIndicator, 0);
        EXPECT_EQ(m->GuardTime, 30);
        EXPECT_EQ(m->Range, 0.0);
    }
    EXPECT_TRUE(FHandler->Version.SoftwareRevision.isEmpty());
    EXPECT_FALSE(FHandler->FunctionTypeAvailable);
    EXPECT_EQ(FHandler->PowerLevel, 0);
    EXPECT_FALSE(FHandler->PowerLevelAvailable);
    // The static default for a repeater message has the same guard time of 30 as the fields of a
    // new instance.
    const TRepeaterMessage def = TDeviceHandler::RepeaterDefaultMsg();
    EXPECT_EQ(def.GuardTime, 30);
}

TEST_F(DeviceHandlerTest, SingletonHoldsTheErrorListAndStartsAfresh)
{
    // Creating the handler took one reference on the error list.
    EXPECT_EQ(TErrorList::RefCount(), 1); // held from creation
    EXPECT_EQ(TDeviceHandler::GetInstance(), FHandler);
    // The extra GetInstance raised the handler's count to 2, so this release leaves it alive and
    // the device can still be added.
    TDeviceHandler::ReleaseInstance();
    addDevices({5});
    // The second release is the last one, so the handler goes away together with its devices and
    // its hold on the error list.
    TDeviceHandler::ReleaseInstance(); // the last holder frees devices and the error list
    EXPECT_EQ(TErrorList::RefCount(), 0);
    TDeviceHandler::ReleaseInstance(); // at a count of 0 nothing happens
    FHandler = TDeviceHandler::GetInstance();
    EXPECT_EQ(FHandler->DeviceCount(), 0);
}

TEST_F(DeviceHandlerTest, UpdateDeviceReplacesTheLastMatchOrAppends)
{
    addDevices({100, 101, 102, 103, 104});
    auto fresh = std::make_unique<TDeviceData>();
    fresh->MMSI = 102;
    fresh->Name = "new";
    TDeviceData* raw = fresh.get();
    // The device with the same MMSI is replaced in place by the passed object, keeping its
    // position.
    FHandler->UpdateDevice(std::move(fresh));
    EXPECT_EQ(names(), QStringList({"dev0", "dev1", "new", "dev3", "dev4"}));
    EXPECT_EQ(FHandler->Device(2), raw);

    auto other = std::make_unique<TDeviceData>();
    other->MMSI = 999;
    other->Name = "appended";
    // An MMSI not in the list is appended at the end.
    FHandler->UpdateDevice(std::move(other));
    EXPECT_EQ(names().back(), QString("appended"));
    EXPECT_EQ(FHandler->DeviceCount(), 6);
    // A null pointer leaves the list unchanged, both for UpdateDevice and for AddDevice.
    FHandler->UpdateDevice(nullptr);
    FHandler->AddDevice(nullptr);
    EXPECT_EQ(FHandler->DeviceCount(), 6);
}

TEST_F(DeviceHandlerTest, GetDeviceFindsTheLaterOfTwo)
{
    // MMSI 7 is held by dev0 and dev3. Lookup returns the later one.
    addDevices({7, 8, 9, 7});
    ASSERT_NE(FHandler->GetDevice(7), nullptr);
    EXPECT_EQ(FHandler->GetDevice(7)->Name, QString("dev3"));
    EXPECT_EQ(FHandler->GetDevice(10), nullptr);
    // MMSIs compare as full 64-bit values.
    addDevices({0x1'0000'0007ull});
    EXPECT_EQ(FHandler->GetDevice(7)->Name, QString("dev3"));
    EXPECT_EQ(FHandler->GetDevice(0x1'0000'0007ull)->Name, QString("dev4"));

    auto same = std::make_unique<TDeviceData>();
    same->MMSI = 7;
    same->Name = "replaced";
    FHandler->UpdateDevice(std::move(same));
    // UpdateDevice also picks the later match, so dev3 is replaced and dev0 stays.
    EXPECT_EQ(names(), QStringList({"dev0", "dev1", "dev2", "replaced", "dev4"}));
}

TEST_F(DeviceHandlerTest, RemoveDevices)
{
    addDevices({1, 2, 3});
    // Out-of-range indexes, including -1, are ignored.
    FHandler->RemoveDevice(7);
    FHandler->RemoveDevice(-1);
    EXPECT_EQ(FHandler->DeviceCount(), 3);
    TDeviceData outsider;
    FHandler->RemoveDevice(&outsider);
    // The cast picks the pointer overload. A pointer that is not in the list, or null, removes
    // nothing.
    FHandler->RemoveDevice(static_cast<const TDeviceData*>(nullptr));
    EXPECT_EQ(FHandler->DeviceCount(), 3);
    FHandler->RemoveDevice(FHandler->Device(1));
    EXPECT_EQ(names(), QStringList({"dev0", "dev2"}));
    FHandler->RemoveDevice(0);
    EXPECT_EQ(names(), QStringList({"dev2"}));
    // Indexes past the end give null rather than failing.
    EXPECT_EQ(FHandler->Device(1), nullptr);
    EXPECT_EQ(FHandler->IndexOf(&outsider), -1);
    addDevices({4, 5});
    FHandler->ClearDevices();
    EXPECT_EQ(FHandler->DeviceCount(), 0);
}

TEST_F(DeviceHandlerTest, AtoNStationFollowsIntoTheFirstDevice)
{
    // With no devices the value is only stored.
    FHandler->SetAtoNStation(992000001);
    EXPECT_EQ(FHandler->AtoNStation(), 992000001u);
    EXPECT_EQ(FHandler->DeviceCount(), 0);
    addDevices({1, 2});
    // With devices, the station MMSI is also written into device 0; the other devices keep their
    // own.
    FHandler->SetAtoNStation(992000002);
    EXPECT_EQ(FHandler->Device(0)->MMSI, 992000002u);
    EXPECT_EQ(FHandler->Device(1)->MMSI, 2u);
}

TEST_F(DeviceHandlerTest, CheckVersion)
{
    const struct {
        const char* minimum;
        const char* station;
        E_VersionCheck result;
    } cases[] = {
        {"2.1.0", "2.0.9", VC_Smaller},   {"2.1.0", "2.1.0", VC_Equal},   {"2.1.0", "2.1.10", VC_Bigger},
        {"2.0.30", "2.0.29", VC_Smaller}, {"2.0.30", "3.0.0", VC_Bigger}, {"1.255.255", "2.0.0", VC_Bigger},
        {"0.0.0", "1.2.3", VC_Bigger},    {"0.0.0", "0.0.0", VC_Bigger},  {"0.0.0", "", VC_Invalid},
        {"2.1", "2.1.0", VC_Invalid},     {"2.x.0", "2.1.0", VC_Invalid}, {"2.1.0.0", "2.1.0", VC_Invalid},
        {"2.1.0", "", VC_Invalid},        {"2.1.0", "2.1", VC_Invalid},   {"2.1.0", "V2.1.0", VC_Invalid},
        {"", "2.1.0", VC_Invalid},        {"2..0", "2.1.0", VC_Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minimum) + " vs " + c.station);
        FHandler->Version.SoftwareRevision = c.station;
        EXPECT_EQ(FHandler->CheckVersion(c.minimum), c.result);
    }
}

TEST_F(DeviceHandlerTest, ClearFunctionAvailability)
{
    FHandler->Light.FunctionAvailable = true;
    FHandler->Light.Config = LRC_SEQ;
    FHandler->Racon.FunctionAvailable = true;
    FHandler->Repeater.FunctionAvailable = true;
    FHandler->FunctionTypeAvailable = true;
    FHandler->PowerLevelAvailable = true;
    FHandler->PowerLevel = 2;
    FHandler->ClearFunctionAvailability();
    EXPECT_FALSE(FHandler->Light.FunctionAvailable);
    EXPECT_FALSE(FHandler->Racon.FunctionAvailable);
    EXPECT_FALSE(FHandler->Repeater.FunctionAvailable);
    EXPECT_FALSE(FHandler->FunctionTypeAvailable);
    EXPECT_FALSE(FHandler->PowerLevelAvailable);
    // Only the availability flags change. The configured values stay.
    EXPECT_EQ(FHandler->Light.Config, LRC_SEQ); // only the availability changes
    EXPECT_EQ(FHandler->PowerLevel, 2);
}

TEST_F(DeviceHandlerTest, AKeptConfigurationComesBackWholeOverWhateverCameMeanwhile)
{
    addDevices({2111111, 992000002});
    TDeviceData* second = FHandler->Device(1);
    second->DirectionOfImpact = 270; // the two fields a device's Assign leaves alone
    second->FunctionType = FT_RIS25;
    second->SetVirtualFlag(2);
    second->Latitude = 53.5;
    TMessage message = TDeviceData::DefaultMessage(false);
    message.Payload = QStringLiteral("1P000Oh1");
    second->AddMessage(6, message);
    FHandler->SetAtoNStation(2111111);
    FHandler->Light = TLRRecord{true, LRC_SEQ, LRS_On, true, false};
    FHandler->Racon = TLRRecord{true, LRC_BUS, LRS_Error, false, true};
    FHandler->Repeater.FunctionAvailable = true;
    FHandler->Repeater.Message8.GuardTime = 20;
    FHandler->FunctionTypeAvailable = true;
    FHandler->PowerLevel = 2;
    FHandler->PowerLevelAvailable = true;
    // A text dump of the whole model taken before the snapshot, used to check that restoring
    // brings back every field.
    const QString before = DumpModel();

    // Taken before the changes that follow, which imitate a read that stopped half way.
    const TConfiguration kept = FHandler->Configuration();
    // What a read that stops half way leaves: new blank devices, nothing offered.
    FHandler->ClearFunctionAvailability();
    FHandler->ClearDevices();
    for (int i = 0; i < 3; ++i)
        FHandler->AddDevice(std::make_unique<TDeviceData>());
    FHandler->SetAtoNStation(0);
    FHandler->Light.Config = LRC_DIS;
    FHandler->Repeater.Message8.GuardTime = 30;
    FHandler->PowerLevel = 0;
    // Ensures the changes are visible in the dump, so the equality after restoring means
    // something.
    ASSERT_NE(DumpModel(), before);

    FHandler->SetConfiguration(kept);
    EXPECT_EQ(DumpModel(), before);
    EXPECT_EQ(FHandler->Device(1)->DirectionOfImpact, 270);
    EXPECT_EQ(FHandler->Device(1)->FunctionType, FT_RIS25);

    // Put back as copies: edits made afterwards do not reach the kept configuration.
    FHandler->Device(1)->Name = QStringLiteral("EDITED");
    FHandler->SetConfiguration(kept);
    EXPECT_EQ(DumpModel(), before);
}

// Logs its id on each call and checks that the call arrives on the main thread.
class RecordingObserver : public IDeviceHandler {
public:
    explicit RecordingObserver(QList<int>& log, int id) : FLog(log), FId(id) {}
    void DeviceDataChanged() override
    {
        EXPECT_TRUE(TMainThread::IsMainThread());
        FLog.append(FId);
    }

private:
    QList<int>& FLog;
    int FId;
};

TEST_F(DeviceHandlerTest, NotificationsRunOnTheMainThreadInOrder)
{
    QList<int> log;
    RecordingObserver a(log, 1);
    RecordingObserver b(log, 2);
    FHandler->Attach(&a);
    FHandler->Attach(&b);
    FHandler->FireDataChangedNotification();
    // Observers are called in the order they were attached.
    EXPECT_EQ(log, QList<int>({1, 2}));

    std::atomic<bool> returned{false};
    std::thread worker([&] {
        // Called from a worker thread. The observers still run on the main thread, so the test
        // waits for the worker's flag before joining it.
        FHandler->FireDataChangedNotification(); // waits for the main thread
        returned = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return returned.load(); }));
    TMainThread::Join(worker);
    EXPECT_EQ(log, QList<int>({1, 2, 1, 2}));

    FHandler->Detach(&a);
    FHandler->FireDataChangedNotification();
    // After detaching, only the remaining observer is called.
    EXPECT_EQ(log, QList<int>({1, 2, 1, 2, 2}));
    // Detaching the last observer keeps the handler from holding a pointer to a stack object once
    // the test ends.
    FHandler->Detach(&b);
}

} // namespace
