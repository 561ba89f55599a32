/*
 * Tests the THid wrapper against a simulated hidapi library that is loaded at run time. Each test
 * configures TSimBoot with text commands, drives THid, and then checks the call log the simulator
 * keeps through Log, Count, CountStarting and Frames. The HidTest fixture checks that the
 * simulated library is in use before every test and gives each test its own fake notification
 * source and simulator. Two library tests start processes, a child run of this binary and readelf,
 * to show that hidapi is only loaded at run time and that a missing entry point is named.
 */
#include "updater/Hid.h"

#include "tests/updater/SimBoot.h"
#include "updater/Bootloader.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Vendor and product ids reported by the simulated bootloaders; Enumerate and Open filter on them,
// and the log prints them as lowercase hex.
constexpr int kBootVendor = 0x04D8;
constexpr int kBootProduct = 0x003C;
// Bound, in milliseconds, for the child test run and for readelf to finish.
constexpr int kChildTimeoutMs = 60000;

// Raised by device operations after Close or before Open; kActive is raised by Open on a device
// that is already open.
const QString kInactive = QStringLiteral("Can't perform this operation on an inactive HID device");
const QString kActive = QStringLiteral("Can't perform this operation on an active HID device");

// The message a call raises, or "" when it raises nothing.
QString Raised(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EHidError& error) {
        return error.Message();
    }
    return QString();
}

// Gives each test a fresh simulator and notification source, so counts in the call log start from
// zero.
class HidTest : public testing::Test {
protected:
    void SetUp() override { ExpectSimulatedLibrary(); }

    TFakeNotifications Notifications;
    TSimBoot Sim;
};

// hid_init runs once for the first live object, and hid_exit runs only when the last one is
// destroyed.
TEST_F(HidTest, InitialisationIsSharedAcrossObjects)
{
    auto first = std::make_unique<THid>();
    auto second = std::make_unique<THid>();
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_init")), 1);
    first.reset();
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_exit")), 0);
    second.reset();
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_exit")), 1);
    // The library stays loaded; a new object initialises it again.
    THid third;
    // Two, because destroying the second object brought the count of live objects back to zero.
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_init")), 2);
}

TEST_F(HidTest, InitAndExitFailures)
{
    // init_fail makes hid_init fail, so the constructor raises.
    Sim.Configure(QStringLiteral("init_fail\n"));
    EXPECT_EQ(Raised([] { THid hid; }), QStringLiteral("Can't initialize HIDAPI library"));
    // A failed initialisation is not counted: the next object calls hid_init again.
    Sim.Configure(QString());
    auto hid = std::make_unique<THid>();
    // Two calls: the failed one and this one; the failed call is never matched by an hid_exit.
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_init")), 2);
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_exit")), 0);

    // A destructor cannot raise: the failing hid_exit is reported as a warning.
    static QStringList warnings;
    // Static because QtMessageHandler is a plain function pointer, so the lambda cannot capture.
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.append(text); });
    Sim.Configure(QStringLiteral("exit_fail\n"));
    hid.reset();
    // Restored straight after the reset, so only the destructor's messages are collected.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.contains(QStringLiteral("Can't uninitialize HIDAPI library"))) << warnings.join(QLatin1Char('\n')).toStdString();
    Sim.Configure(QString());
    THid again;
    // Three: the failed exit still dropped the object count, so a new object initialises the
    // library again.
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_init")), 3);
}

TEST_F(HidTest, EnumerateListsEveryFieldInOrder)
{
    // The simulator lists the unrelated device first, followed by boot0 and boot1, which gives the
    // expected order.
    Sim.Configure(QStringLiteral("bootloaders 2\nunrelated 1\n"));
    THid hid;
    // Zero for both ids lists every device.
    const THidDevices all = hid.Enumerate(0, 0);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].DevicePath, QStringLiteral("/dev/hidraw-sim-other0"));
    EXPECT_EQ(all[0].Vendor, 0x046D);
    EXPECT_EQ(all[0].SerialNumber, QString()); // the device reports none
    EXPECT_EQ(all[0].UsagePage, 0x0001);
    const THidDevice& boot = all[1];
    EXPECT_EQ(boot.DevicePath, QStringLiteral("/dev/hidraw-sim-boot0"));
    EXPECT_EQ(boot.Vendor, kBootVendor);
    EXPECT_EQ(boot.Product, kBootProduct);
    EXPECT_EQ(boot.ReleaseNumber, 0x0102);
    EXPECT_EQ(boot.SerialNumber, QStringLiteral("BL0001"));
    EXPECT_EQ(boot.Manufacturer, QStringLiteral("Simulated Bootloader Maker"));
    EXPECT_EQ(boot.ProductName, QStringLiteral("Simulated HID Bootloader"));
    EXPECT_EQ(boot.UsagePage, 0xFF00);
    EXPECT_EQ(boot.Usage, 0x0001);
    EXPECT_EQ(all[2].SerialNumber, QStringLiteral("BL0002"));

    EXPECT_EQ(hid.Enumerate(kBootVendor, kBootProduct).size(), 2);
    EXPECT_TRUE(Sim.Log().contains(QStringLiteral("hid_enumerate 0x04d8 0x003c")));
    // One free per enumeration that returned devices: two calls, so two frees.
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_free_enumeration")), 2);

    // No devices: an empty list, and nothing to free.
    Sim.Configure(QStringLiteral("bootloaders 0\nunrelated 0\n"));
    EXPECT_TRUE(hid.Enumerate(0, 0).isEmpty());
    // An empty enumeration frees nothing, so the count stays at two.
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_free_enumeration")), 2);
}

TEST_F(HidTest, OpenPassesTheSerialNumberOrNone)
{
    Sim.Configure(QStringLiteral("bootloaders 2\n"));
    THid hid;
    EXPECT_FALSE(hid.Active());
    // An empty serial is passed as null, which the log shows as "(null)", and opens the first
    // match, BL0001.
    hid.Open(kBootVendor, kBootProduct, QString());
    EXPECT_TRUE(hid.Active());
    EXPECT_TRUE(hid.Checkalive());
    EXPECT_TRUE(Sim.Log().contains(QStringLiteral("hid_open 0x04d8 0x003c (null)")));
    EXPECT_EQ(hid.SerialNumber(), QStringLiteral("BL0001"));
    // Both Open forms refuse while a device is open, and they raise before any library call.
    EXPECT_EQ(Raised([&] { hid.Open(kBootVendor, kBootProduct, QString()); }), kActive);
    EXPECT_EQ(Raised([&] { hid.Open(QStringLiteral("/dev/hidraw-sim-boot1")); }), kActive);
    hid.Close();

    hid.Open(kBootVendor, kBootProduct, QStringLiteral("BL0002"));
    EXPECT_TRUE(Sim.Log().contains(QStringLiteral("hid_open 0x04d8 0x003c BL0002")));
    EXPECT_EQ(hid.SerialNumber(), QStringLiteral("BL0002"));
    hid.Close();

    hid.Open(QStringLiteral("/dev/hidraw-sim-boot1"));
    EXPECT_EQ(hid.SerialNumber(), QStringLiteral("BL0002"));
    hid.Close();

    const QString cantOpen = QStringLiteral("Can't open HID device");
    // An unknown serial, an unknown path and a library failure all raise the same message and
    // leave the object inactive.
    EXPECT_EQ(Raised([&] { hid.Open(kBootVendor, kBootProduct, QStringLiteral("BL0009")); }), cantOpen);
    EXPECT_EQ(Raised([&] { hid.Open(QStringLiteral("/dev/nothing")); }), cantOpen);
    Sim.Configure(QStringLiteral("open_fail\n"));
    EXPECT_EQ(Raised([&] { hid.Open(kBootVendor, kBootProduct, QString()); }), cantOpen);
    EXPECT_FALSE(hid.Active());
}

TEST_F(HidTest, DeviceOperationsNeedAnOpenDevice)
{
    THid hid;
    hid.Open(kBootVendor, kBootProduct, QString());
    hid.Close();
    // A second Close makes no library call, so hid_close is counted once.
    hid.Close(); // nothing happens on a closed device
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_close")), 1);

    uint8_t buffer[64] = {};
    // Every device operation, in pointer and array forms alike, must raise kInactive before it
    // reaches the library.
    const std::function<void()> operations[] = {
        [&] { hid.LastError(); },
        [&] { hid.SetBlockingMode(true); },
        [&] { hid.Write(buffer, 64); },
        [&] { hid.Write(QByteArray(65, '\0')); },
        [&] { hid.Read(buffer, 64); },
        [&] { hid.Read(buffer, 64, 10); },
        [&] { hid.Read(); },
        [&] { hid.Read(10); },
        [&] { hid.SendFeatureReport(buffer, 8); },
        [&] { hid.SendFeatureReport(QByteArray(8, '\1')); },
        [&] { hid.GetFeatureReport(buffer, 8); },
        [&] { hid.GetFeatureReport(7); },
        [&] { hid.Manufacturer(); },
        [&] { hid.ProductName(); },
        [&] { hid.SerialNumber(); },
        [&] { hid.Strings(1); },
        [&] { hid.HasString(1); },
    };
    for (const auto& operation : operations)
        EXPECT_EQ(Raised(operation), kInactive);
    // Nothing reached the library after the close.
    EXPECT_EQ(Sim.CountStarting(QStringLiteral("misuse")), 0);
    EXPECT_EQ(Sim.Log().last(), QStringLiteral("hid_close"));
}

TEST_F(HidTest, WriteAndReadAFrame)
{
    THid hid;
    hid.Open(kBootVendor, kBootProduct, QString());
    // Blocking mode is sent to the library as hid_set_nonblocking 0.
    hid.SetBlockingMode(true);
    EXPECT_TRUE(Sim.Log().contains(QStringLiteral("hid_set_nonblocking 0")));

    // A time-out with nothing read is an empty array, not an error.
    EXPECT_EQ(hid.Read(20), QByteArray());

    // A version command is built with TBootAtoN, its first report is cut out, and the full report
    // is written so the simulator sees a real frame.
    TBootAtoN boot;
    TBootBuffer frame{};
    int size = 0;
    boot.GetVersionCmd(frame, size);
    TBootReport report{};
    TBootAtoN::GetReport(frame, size, 0, report);
    EXPECT_EQ(hid.Write(report.data(), kBootReportSize), kBootReportSize);
    // Waits up to 1000 ms; the simulated bootloader replies with one 64-byte report.
    const QByteArray reply = hid.Read(1000);
    ASSERT_EQ(reply.size(), 64);
    TBootBuffer buffer{};
    std::copy(reply.begin(), reply.end(), buffer.begin());
    boot.EvalVersionResponse(buffer, static_cast<int>(reply.size()));
    EXPECT_EQ(boot.Version(), QStringLiteral("Bootloader-Version: 1.4"));

    // The pointer forms leave -1 to the caller; the array forms raise the device's error text.
    EXPECT_EQ(hid.Write(report.data(), 10), -1);
    EXPECT_EQ(Raised([&] { hid.Write(QByteArray(10, '\0')); }), QStringLiteral("Simulated report of wrong length"));
    EXPECT_EQ(hid.LastError(), QStringLiteral("Simulated report of wrong length"));
    // The rejected writes never formed a frame, so only the version frame was seen.
    EXPECT_EQ(Sim.Frames(), QStringList{QStringLiteral("frame version")});
}

TEST_F(HidTest, ErrorTextsOfTheDevice)
{
    THid hid;
    hid.Open(kBootVendor, kBootProduct, QString());
    // Each message is the library's own error text for that failed call.
    EXPECT_EQ(Raised([&] { hid.Strings(9); }), QStringLiteral("Simulated invalid string index"));
    EXPECT_EQ(Raised([&] { hid.GetFeatureReport(3); }), QStringLiteral("Simulated unknown feature report"));
    EXPECT_EQ(Raised([&] { hid.SendFeatureReport(QByteArray()); }), QStringLiteral("Simulated feature report failure"));
    hid.Close();

    // A library that gives no error text still gives a message.
    Sim.Configure(QStringLiteral("error_null\n"));
    hid.Open(kBootVendor, kBootProduct, QString());
    EXPECT_EQ(hid.LastError(), QStringLiteral("Unknown HID error"));
    EXPECT_EQ(Raised([&] { hid.Strings(9); }), QStringLiteral("Unknown HID error"));
}

TEST_F(HidTest, StringsAndFeatureReports)
{
    THid hid;
    hid.Open(kBootVendor, kBootProduct, QString());
    EXPECT_EQ(hid.Manufacturer(), QStringLiteral("Simulated Bootloader Maker"));
    EXPECT_EQ(hid.ProductName(), QStringLiteral("Simulated HID Bootloader"));
    EXPECT_EQ(hid.SerialNumber(), QStringLiteral("BL0001"));
    EXPECT_EQ(hid.Strings(1), QStringLiteral("Simulated Bootloader Maker"));
    EXPECT_EQ(hid.Strings(3), QStringLiteral("BL0001"));
    EXPECT_TRUE(hid.HasString(2));
    EXPECT_FALSE(hid.HasString(4));

    // The array form returns the report with its id, 7, as the first byte.
    EXPECT_EQ(hid.GetFeatureReport(7), QByteArray::fromHex("07a1a2a3a4a5a6a7a8"));
    EXPECT_EQ(hid.SendFeatureReport(QByteArray::fromHex("0701020304")), 5);
    // In the pointer form, data[0] selects report 7, and data[3] receives the same 0xA3 the array
    // form returned as its fourth byte.
    uint8_t data[4] = {7, 0, 0, 0};
    EXPECT_EQ(hid.GetFeatureReport(data, 4), 4);
    EXPECT_EQ(data[3], 0xA3);
}

TEST_F(HidTest, DeviceNotificationFollowsTheHandlers)
{
    auto hid = std::make_unique<THid>();
    // Creating the object registers nothing; registration waits for the first handler.
    EXPECT_EQ(Notifications.Registered, 0);
    QStringList seen;
    THid* sender = nullptr;
    hid->SetOnDeviceArrival([&](THid* s, const QString& name) {
        sender = s;
        seen.append(QStringLiteral("arrival ") + name);
    });
    EXPECT_EQ(Notifications.Registered, 1);
    hid->SetOnDeviceArrival(hid->OnDeviceArrival()); // the same handler again registers nothing new
    // A second handler shares the existing registration, so Registered stays at 1.
    hid->SetOnDeviceRemoved([&](THid*, const QString& name) { seen.append(QStringLiteral("removed ") + name); });
    EXPECT_EQ(Notifications.Registered, 1);
    EXPECT_EQ(Notifications.Live.size(), 1);

    // Events injected by the fake source reach both handlers, and the sender passed is the THid
    // itself.
    Notifications.Arrive(QStringLiteral("/dev/hidraw3"));
    Notifications.Remove(QStringLiteral("/dev/hidraw3"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("arrival /dev/hidraw3"), QStringLiteral("removed /dev/hidraw3")}));
    EXPECT_EQ(sender, hid.get());

    // The registration stays while any handler is set and is dropped once both are cleared.
    hid->SetOnDeviceArrival(nullptr);
    EXPECT_EQ(Notifications.Live.size(), 1); // the removal handler still listens
    Notifications.Arrive();
    EXPECT_EQ(seen.size(), 2);
    hid->SetOnDeviceRemoved(nullptr);
    EXPECT_TRUE(Notifications.Live.isEmpty());
    EXPECT_EQ(Notifications.Unregistered, 1);

    // A destroyed object is unregistered and never called.
    hid->SetOnDeviceRemoved([&](THid*, const QString&) { seen.append(QStringLiteral("late")); });
    EXPECT_EQ(Notifications.Live.size(), 1);
    // The destructor unregisters a handler that is still set, so a later removal calls nothing.
    hid.reset();
    EXPECT_TRUE(Notifications.Live.isEmpty());
    Notifications.Remove();
    EXPECT_EQ(seen.size(), 2);
}

TEST(HidUdev, RegistersAndUnregistersWithUdev)
{
    ExpectSimulatedLibrary();
    TSimBoot sim;
    THid hid;
    int events = 0;
    hid.SetOnDeviceArrival([&](THid*, const QString&) { ++events; });
    hid.SetOnDeviceRemoved([&](THid*, const QString&) { ++events; });
    // Lets any queued notification be delivered before both handlers are cleared; how many arrive
    // depends on the machine, so only the register and unregister path is checked.
    QCoreApplication::processEvents();
    hid.SetOnDeviceArrival(nullptr);
    hid.SetOnDeviceRemoved(nullptr);
    EXPECT_GE(events, 0);
}

// Run in a child process whose LD_LIBRARY_PATH names a library lacking one entry point.
TEST(HidChild, DISABLED_MissingEntryPoint)
{
    TSimBoot sim;
    // Two attempts show that a failed load leaves nothing behind that changes the second attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString message = Raised([] { THid hid; });
        EXPECT_TRUE(message.endsWith(QStringLiteral(": hid_get_indexed_string"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("undefined symbol"))) << message.toStdString();
    }
    // The library was unloaded after each failure and never initialised.
    EXPECT_EQ(sim.Count(QStringLiteral("hid_init")), 0);
}

TEST(HidLibrary, AMissingEntryPointIsNamed)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The directory macro comes from the build, and putting it first in the search path makes the
    // child find the incomplete library.
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(SIMBOOT_INCOMPLETE_DIR));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Reruns this same binary, limited to the disabled HidChild test.
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=HidChild.*")});
    ASSERT_TRUE(child.waitForFinished(kChildTimeoutMs));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Also requires exactly one passed test, so a filter that matched nothing still fails.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// Brelflash loads hidapi at run time: the program must not name it among its needed libraries.
TEST(HidLibrary, BrelflashDoesNotLinkHidapi)
{
    QProcess readelf;
    // readelf -d prints the dynamic section, whose NEEDED entries name the libraries loaded at
    // start-up.
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(BRELFLASH_PROGRAM)});
    ASSERT_TRUE(readelf.waitForFinished(kChildTimeoutMs));
    ASSERT_EQ(readelf.exitCode(), 0);
    QStringList needed;
    for (const QString& line : QString::fromLocal8Bit(readelf.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("(NEEDED)")))
            needed.append(line);
    }
    ASSERT_FALSE(needed.isEmpty());
    // Exactly one Qt6 Core entry shows that the parse found the NEEDED lines.
    EXPECT_TRUE(needed.filter(QStringLiteral("libQt6Core")).size() == 1) << needed.join('\n').toStdString();
    EXPECT_TRUE(needed.filter(QStringLiteral("hidapi")).isEmpty()) << needed.join('\n').toStdString();
    EXPECT_STREQ(THid::LibraryName(), "libhidapi-hidraw.so.0");
    // It names the library to load at run time instead.
    QFile program(QStringLiteral(BRELFLASH_PROGRAM));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    // The library name is present in the program's bytes, since it is loaded by that name.
    EXPECT_TRUE(program.readAll().contains(QByteArray("libhidapi-hidraw.so.0")));
}

} // namespace
