/*
 * Tests TDeviceHandler::CheckErrors and the static schedule helpers behind it. SetUp writes a
 * small language file into a temporary directory, loads it, attaches the fixture to the error list
 * as an observer and takes the handler singleton; TearDown releases all three in the reverse
 * order. Devices are built with addDevice, and check() runs CheckErrors and reads back every entry
 * of the error list as a Finding. Table tests clear the devices before each case so device indexes
 * restart at 0. The last tests call AppendScheduleData, GCD, LCM and SlotsCollide directly, and
 * check SlotsCollide against a step-by-step walk.
 */
#include "core/DeviceHandler.h"

#include "core/FrameErrorList.h"
#include "core/Language.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace {

// The three fields of an error entry that the tests compare. The defaulted == lets EXPECT_EQ
// compare whole QLists of findings.
struct Finding {
    QString title;
    QString message;
    QString meta;
    bool operator==(const Finding&) const = default;
};

// Found by gtest through argument-dependent lookup, so a failed comparison prints the three texts
// instead of raw bytes.
void PrintTo(const Finding& f, std::ostream* os)
{
    *os << "{" << f.title.toStdString() << " | " << f.message.toStdString() << " | " << f.meta.toStdString() << "}";
}

// One channel's schedule. kUnset sets every field to -1, which the cases use to mean "not set".
struct Sched {
    int32_t hour, minute, slot, interval;
};
constexpr Sched kUnset{-1, -1, -1, -1};

// Starts from the default message and fills in channel A and B. The destination only matters for
// message 6 (see the check at the end of PhaseOfEachChannel).
TMessage message(TScheduleMode mode, Sched a, Sched b, uint32_t destination = 0)
{
    TMessage m = TDeviceData::DefaultMessage(false);
    m.ScheduleMode = mode;
    m.StartUTCHourA = a.hour;
    m.StartUTCMinuteA = a.minute;
    m.StartSlotA = a.slot;
    m.SlotIntervalA = a.interval;
    m.StartUTCHourB = b.hour;
    m.StartUTCMinuteB = b.minute;
    m.StartSlotB = b.slot;
    m.SlotIntervalB = b.interval;
    m.DestinationMMSI = destination;
    return m;
}

// The fixture is also an IErrorList so that it can attach itself and count ErrorListChanged calls
// in FNotifications.
class CheckErrorsTest : public ::testing::Test, public IErrorList {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        QFile file(FDir.filePath("Test.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each text is short and unique, so an expected message shows which key produced it, e.g.
        // "BadMMSI" for Errors/InvalidMMSI.
        file.write(R"({"FileType": "KXLanguage", "LanguageTitle": "Test", "default": "false", "Sections": {
            "General": {"Channel": "Ch"},
            "Errors": {"InvalidMMSI": "BadMMSI", "DuplicateMMSI": "DupMMSI", "Devices": "Devs",
                       "InvalidInterval": "BadInterval", "InvalidTooShort": "TooShort",
                       "NoNegativeValues": "NoStart", "InvalidDestinationMMSI": "BadDest",
                       "OverlappingStartSlot": "Overlap", "InvalidCoordinate": "BadCoord"}}})");
        file.close();
        // The language is loaded here, before the handler is first obtained a few lines below.
        FLanguage = TLanguage::GetInstance();
        FLanguage->SetLanguagePath(FDir.path());
        FLanguage->SetLanguage("Test");
        // Fails early if the file was not read; otherwise every expected message would fail for an
        // unrelated reason.
        ASSERT_EQ(FLanguage->GetValue("Errors", "Devices"), QString("Devs"));
        FErrors = TErrorList::GetInstance();
        FErrors->Attach(this);
        FHandler = TDeviceHandler::GetInstance();
    }

    // Reverse of SetUp: devices go and the handler is released before the fixture detaches from
    // the error list and the list is emptied.
    void TearDown() override
    {
        FHandler->ClearDevices();
        TDeviceHandler::ReleaseInstance();
        FErrors->Detach(this);
        FErrors->ClearErrors();
        TErrorList::ReleaseInstance();
        TLanguage::ReleaseInstance();
    }

    void ErrorListChanged() override { ++FNotifications; }

    // The handler takes ownership of the device. The returned reference is only used until the
    // device is removed or the list is cleared.
    TDeviceData& addDevice(uint64_t mmsi, bool real = false)
    {
        auto dev = std::make_unique<TDeviceData>();
        dev->MMSI = mmsi;
        if (real)
            dev->SetRealAtoN(true);
        TDeviceData& ref = *dev;
        FHandler->AddDevice(std::move(dev));
        return ref;
    }

    // Returns every entry in the error list, including entries added by others (see
    // RerunReplacesItsOwnErrorsWithOneNotification), in list order.
    QList<Finding> check()
    {
        FHandler->CheckErrors();
        QList<Finding> out;
        for (const TErrorEntry& e : FErrors->Errors())
            out.append(Finding{e.SourceTitle, e.ErrorMessage, e.MetaData});
        return out;
    }

    QTemporaryDir FDir;
    TLanguage* FLanguage = nullptr;
    TErrorList* FErrors = nullptr;
    TDeviceHandler* FHandler = nullptr;
    int FNotifications = 0;
};

// Title of message 8, index 0, on device 0: the message the ScheduleRules cases add.
const QString kT80 = "AtoN 0 --> Msg ID: 8 Msg Idx: 0";

TEST_F(CheckErrorsTest, MissingMMSI)
{
    addDevice(0);
    // The title of a device field is spelled "Aton", while message titles use "AtoN". The MMSI is
    // zero-padded to nine digits.
    EXPECT_EQ(check(), QList<Finding>({{"Aton 0 --> MMSI", "BadMMSI: 000000000", "DeviceData;0,MMSI"}}));
}

TEST_F(CheckErrorsTest, DuplicateMMSIIsReportedOnceAtItsSecondHolder)
{
    // Devices 0..5 hold 5, 6, 5, 0, 5, 6. The invalid 0 is listed first. Each duplicated value is
    // reported once, at its second holder (device 2 for 5, device 5 for 6), and the message lists
    // all of its holders.
    for (const uint64_t mmsi : {5, 6, 5, 0, 5, 6})
        addDevice(mmsi);
    EXPECT_EQ(check(), QList<Finding>({
                           {"Aton 3 --> MMSI", "BadMMSI: 000000000", "DeviceData;3,MMSI"},
                           {"Aton 2 --> MMSI", "DupMMSI: 000000005 Devs: AtoN 0, AtoN 2, AtoN 4", "DeviceData;2,MMSI"},
                           {"Aton 5 --> MMSI", "DupMMSI: 000000006 Devs: AtoN 1, AtoN 5", "DeviceData;5,MMSI"},
                       }));
}

struct MMSICase {
    const char* name;
    QList<uint64_t> mmsis;
    QList<Finding> expected;
};

// An MMSI has nine digits: 0 and anything larger are invalid, listed with the number as stored,
// and take no part in the duplicate test (2^32 + 5 is not a second 5).
TEST_F(CheckErrorsTest, MMSIValidity)
{
    const MMSICase cases[] = {
        {"none", {0}, {{"Aton 0 --> MMSI", "BadMMSI: 000000000", "DeviceData;0,MMSI"}}},
        {"smallest", {1}, {}},
        {"largest", {999999999}, {}},
        {"ten digits", {1000000000}, {{"Aton 0 --> MMSI", "BadMMSI: 1000000000", "DeviceData;0,MMSI"}}},
        {"beyond 32 bits",
         {5, 0x1'0000'0005ull},
         {{"Aton 1 --> MMSI", "BadMMSI: 4294967301", "DeviceData;1,MMSI"}}},
        {"largest 64-bit",
         {UINT64_MAX},
         {{"Aton 0 --> MMSI", "BadMMSI: 18446744073709551615", "DeviceData;0,MMSI"}}},
        {"Add after the largest", {999999999, 1000000000}, {{"Aton 1 --> MMSI", "BadMMSI: 1000000000", "DeviceData;1,MMSI"}}},
        {"duplicate",
         {992000001, 992000001},
         {{"Aton 1 --> MMSI", "DupMMSI: 992000001 Devs: AtoN 0, AtoN 1", "DeviceData;1,MMSI"}}},
        {"invalid twice is no duplicate",
         {1000000000, 1000000000},
         {{"Aton 0 --> MMSI", "BadMMSI: 1000000000", "DeviceData;0,MMSI"},
          {"Aton 1 --> MMSI", "BadMMSI: 1000000000", "DeviceData;1,MMSI"}}},
    };
    // Each case runs on an empty device list. The error list needs no clearing because each check
    // replaces the handler's earlier entries.
    for (const MMSICase& c : cases) {
        SCOPED_TRACE(c.name);
        FHandler->ClearDevices();
        for (const uint64_t mmsi : c.mmsis)
            addDevice(mmsi);
        EXPECT_EQ(check(), c.expected);
    }
}

// A position entered for a device that could not be read is an error of that device and field
// until it is cleared or the device leaves the list; the index follows the device.
TEST_F(CheckErrorsTest, UnreadablePositionsAreErrorsOfTheirDeviceAndField)
{
    TDeviceData& first = addDevice(1);
    TDeviceData& second = addDevice(2);
    // Returns true when it records something new. Repeating the same field and text returns false.
    EXPECT_TRUE(FHandler->SetUnreadablePosition(&second, CT_Longitude, "8°15.0000w"));
    EXPECT_TRUE(FHandler->SetUnreadablePosition(&second, CT_Latitude, "53°31.5N"));
    EXPECT_FALSE(FHandler->SetUnreadablePosition(&second, CT_Latitude, "53°31.5N")) << "nothing new";
    // An empty text is still recorded; its message then ends right after ": ".
    EXPECT_TRUE(FHandler->SetUnreadablePosition(&first, CT_Latitude, ""));
    // Sorted by device and then by field: device 1's latitude comes before its longitude, although
    // the longitude was set first.
    EXPECT_EQ(check(), QList<Finding>({
                           {"Aton 0 --> Latitude", "BadCoord: ", "DeviceData;0,Latitude"},
                           {"Aton 1 --> Latitude", "BadCoord: 53°31.5N", "DeviceData;1,Latitude"},
                           {"Aton 1 --> Longitude", "BadCoord: 8°15.0000w", "DeviceData;1,Longitude"},
                       }));
    // Clearing returns true only while there is something to clear.
    EXPECT_TRUE(FHandler->ClearUnreadablePosition(&second, CT_Longitude));
    EXPECT_FALSE(FHandler->ClearUnreadablePosition(&second, CT_Longitude));
    // Removing device 0 moves the second device to index 0, and its remaining latitude error moves
    // with it.
    FHandler->RemoveDevice(&first);
    EXPECT_EQ(check(), QList<Finding>({{"Aton 0 --> Latitude", "BadCoord: 53°31.5N", "DeviceData;0,Latitude"}}));
}

struct ScheduleCase {
    const char* name;
    int32_t msgId;
    TMessage msg;
    QList<Finding> expected;
};

// One message on a virtual device (whose message 21 entry is row 0 and unset).
TEST_F(CheckErrorsTest, ScheduleRules)
{
    // Channel B at slot 500 stays well clear of channel A's slot 10. Arithmetic check: 1125
    // divides the 3240000 slots of a day (2880 times), and so does 1000; 7 does not.
    const Sched far{0, 0, 500, 1125};
    // RATDMA intervals are seconds at 37.5 slots per second, so 9 s is 337 slots and 10 s is 375.
    // 9 divides 3240000, so that case is only TooShort; 7 does not, so it is both.
    const ScheduleCase cases[] = {
        {"FATDMA 1125 divides a day", 8, message(SM_FATDMA, {0, 0, 10, 1125}, far), {}},
        {"FATDMA 1000 divides a day", 8, message(SM_FATDMA, {0, 0, 10, 1000}, {0, 0, 500, 1000}), {}},
        {"FATDMA 7 does not",
         8,
         message(SM_FATDMA, {0, 0, 10, 7}, far),
         {{kT80, "BadInterval", "DeviceData;0,Interval,1,8,0,0"}, {kT80, "TooShort", "DeviceData;0,Interval,1,8,0,0"}}},
        {"RATDMA 9 s is 337 slots",
         8,
         message(SM_RATDMA, {0, 0, 0, 9}, {0, 0, 0, 60}),
         {{kT80, "TooShort", "DeviceData;0,Interval,1,8,0,0"}}},
        {"RATDMA 10 s is 375 slots", 8, message(SM_RATDMA, {0, 0, 0, 10}, {0, 0, 0, 10}), {}},
        // Kept as it is: a RATDMA interval counts seconds but must divide the day's slot count.
        {"RATDMA 7 s",
         8,
         message(SM_RATDMA, {0, 0, 0, 60}, {0, 0, 0, 7}),
         {{kT80, "BadInterval", "DeviceData;0,Interval,1,8,0,1"}, {kT80, "TooShort", "DeviceData;0,Interval,1,8,0,1"}}},
        {"message 6 without destination, once",
         6,
         message(SM_RATDMA, {0, 0, 0, 60}, {0, 0, 0, 60}, 0),
         {{"AtoN 0 --> Msg ID: 6 Msg Idx: 0", "BadDest: 000000000", "DeviceData;0,DestinationMMSI,1,6,0,0"}}},
        {"message 6 with destination", 6, message(SM_RATDMA, {0, 0, 0, 60}, {0, 0, 0, 60}, 211000000), {}},
        {"message 6 to the largest MMSI", 6, message(SM_RATDMA, {0, 0, 0, 60}, {0, 0, 0, 60}, 999999999), {}},
        {"message 6 to a ten-digit destination",
         6,
         message(SM_RATDMA, {0, 0, 0, 60}, {0, 0, 0, 60}, 1000000000),
         {{"AtoN 0 --> Msg ID: 6 Msg Idx: 0", "BadDest: 1000000000", "DeviceData;0,DestinationMMSI,1,6,0,0"}}},
        {"message 6 to the largest 32-bit number",
         6,
         message(SM_RATDMA, {0, 0, 0, 60}, {0, 0, 0, 60}, UINT32_MAX),
         {{"AtoN 0 --> Msg ID: 6 Msg Idx: 0", "BadDest: 4294967295", "DeviceData;0,DestinationMMSI,1,6,0,0"}}},
        {"unset message 8 lacks both starts",
         8,
         message(SM_RATDMA, kUnset, kUnset),
         {{kT80, "NoStart", "DeviceData;0,StartSlot,1,8,0,0"}, {kT80, "NoStart", "DeviceData;0,StartSlot,1,8,0,1"}}},
        // An unset FATDMA interval takes no part in the overlap test (the walk never ended).
        {"unset FATDMA schedule",
         25,
         message(SM_FATDMA, kUnset, kUnset),
         {{"AtoN 0 --> Msg ID: 25 Msg Idx: 0", "NoStart", "DeviceData;0,StartSlot,1,25,0,0"},
          {"AtoN 0 --> Msg ID: 25 Msg Idx: 0", "NoStart", "DeviceData;0,StartSlot,1,25,0,1"}}},
        {"FATDMA start without interval",
         8,
         message(SM_FATDMA, {0, 0, 10, -1}, far),
         {{kT80, "NoStart", "DeviceData;0,StartSlot,1,8,0,0"}}},
        // An interval of 0 is invalid and takes no part in the overlap test (it divided by zero).
        {"FATDMA interval 0",
         8,
         message(SM_FATDMA, {0, 0, 10, 0}, far),
         {{kT80, "BadInterval", "DeviceData;0,Interval,1,8,0,0"}, {kT80, "TooShort", "DeviceData;0,Interval,1,8,0,0"}}},
        {"RATDMA interval 0",
         8,
         message(SM_RATDMA, {0, 0, 10, 60}, {0, 0, 10, 0}),
         {{kT80, "BadInterval", "DeviceData;0,Interval,1,8,0,1"}, {kT80, "TooShort", "DeviceData;0,Interval,1,8,0,1"}}},
        {"channels A and B of one message overlap",
         8,
         message(SM_FATDMA, {0, 0, 100, 2250}, {0, 0, 100, 2250}),
         {{kT80, "Overlap " + kT80 + " Ch A", "DeviceData;0,StartSlot,1,8,0,1"}}},
        {"two slots apart overlap",
         8,
         message(SM_FATDMA, {0, 0, 100, 2250}, {0, 1, 102, 4500}),
         {{kT80, "Overlap " + kT80 + " Ch A", "DeviceData;0,StartSlot,1,8,0,1"}}},
        {"three slots apart do not", 8, message(SM_FATDMA, {0, 0, 100, 2250}, {0, 1, 103, 4500}), {}},
        {"across the end of the day",
         8,
         message(SM_FATDMA, {0, 0, 0, 3240000}, {23, 59, 2249, 3240000}),
         {{kT80, "Overlap " + kT80 + " Ch A", "DeviceData;0,StartSlot,1,8,0,1"}}},
        {"RATDMA schedules never overlap", 8, message(SM_RATDMA, {0, 0, 100, 60}, {0, 0, 100, 60}), {}},
    };
    // A fresh device per case, with the case's message appended to the list that matches msgId.
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.name);
        FHandler->ClearDevices();
        // Metadata reads DeviceData;device,field,row,message id,message index,channel. Channel 1
        // is B.
        TDeviceData& dev = addDevice(992000001);
        if (c.msgId == 8)
            dev.Message8.append(c.msg);
        else if (c.msgId == 6)
            dev.Message6.append(c.msg);
        else
            dev.Message25.append(c.msg);
        EXPECT_EQ(check(), c.expected);
    }
}

// Rows number the device's messages across types in the order 21, 6, 8, 25. The message 25 at row
// 5 has destination 0 but gets no BadDest, because only message 6 is checked. Its sibling at row 6
// has 5 s, which divides the day's slots, so it is only TooShort.
TEST_F(CheckErrorsTest, RowsCountMessagesOfADeviceInWalkOrder)
{
    TDeviceData& dev = addDevice(992000001, true); // two message 21 entries: rows 0 and 1
    dev.Message6.append(message(SM_RATDMA, {0, 0, 0, 60}, {0, 0, 0, 60}, 211000000)); // row 2
    dev.Message8.append(message(SM_RATDMA, {0, 0, 0, 60}, {0, 0, 0, 60}));            // row 3
    dev.Message8.append(message(SM_RATDMA, {0, 0, 0, 60}, {0, 0, 0, 7}));             // row 4
    dev.Message25.append(message(SM_RATDMA, {0, 0, 0, 60}, {0, 0, 0, 60}, 0));        // row 5
    dev.Message25.append(message(SM_RATDMA, {0, 0, 0, 5}, {0, 0, 0, 60}));            // row 6
    const QList<Finding> found = check();
    EXPECT_EQ(found, QList<Finding>({
                         {"AtoN 0 --> Msg ID: 8 Msg Idx: 1", "BadInterval", "DeviceData;0,Interval,4,8,1,1"},
                         {"AtoN 0 --> Msg ID: 8 Msg Idx: 1", "TooShort", "DeviceData;0,Interval,4,8,1,1"},
                         {"AtoN 0 --> Msg ID: 25 Msg Idx: 1", "TooShort", "DeviceData;0,Interval,6,25,1,0"},
                     }));
}

TEST_F(CheckErrorsTest, Message21EntriesOfOneDeviceMayShareSlots)
{
    // Channel A starts at slot 100 and channel B at slot 1000, both every 2250 slots, so the
    // channels of one entry never come within two slots of each other.
    const TMessage m21 = message(SM_FATDMA, {0, 0, 100, 2250}, {0, 0, 1000, 2250});
    TDeviceData& real = addDevice(992000001, true);
    real.ChangeMessage(21, 0, m21);
    real.ChangeMessage(21, 1, m21);
    // Identical schedules in two message 21 entries of one device raise nothing.
    EXPECT_TRUE(check().isEmpty());

    // The same schedule on a second device collides with both of the first device's entries.
    TDeviceData& other = addDevice(992000002);
    other.ChangeMessage(21, 0, m21);
    const QString t0 = "AtoN 0 --> Msg ID: 21 Msg Idx: 0";
    const QString t1 = "AtoN 0 --> Msg ID: 21 Msg Idx: 1";
    const QString t2 = "AtoN 1 --> Msg ID: 21 Msg Idx: 0";
    // Each overlap is reported at the later device: one finding per entry of the first device and
    // per channel, with A against A and B against B.
    EXPECT_EQ(check(), QList<Finding>({
                           {t2, "Overlap " + t0 + " Ch A", "DeviceData;1,StartSlot,0,21,0,0"},
                           {t2, "Overlap " + t0 + " Ch B", "DeviceData;1,StartSlot,0,21,0,1"},
                           {t2, "Overlap " + t1 + " Ch A", "DeviceData;1,StartSlot,0,21,0,0"},
                           {t2, "Overlap " + t1 + " Ch B", "DeviceData;1,StartSlot,0,21,0,1"},
                       }));

    // The two channels of one message 21 entry may not share slots.
    FHandler->ClearDevices();
    // Slots 100 and 101 lie one slot apart within one entry, so channel B is reported against
    // channel A.
    addDevice(992000003).ChangeMessage(21, 0, message(SM_FATDMA, {0, 0, 100, 2250}, {0, 0, 101, 2250}));
    EXPECT_EQ(check(), QList<Finding>({{"AtoN 0 --> Msg ID: 21 Msg Idx: 0", "Overlap AtoN 0 --> Msg ID: 21 Msg Idx: 0 Ch A",
                                        "DeviceData;0,StartSlot,0,21,0,1"}}));
}

TEST_F(CheckErrorsTest, RerunReplacesItsOwnErrorsWithOneNotification)
{
    // An entry from another source. Reruns must keep it and replace only the handler's own
    // entries.
    FErrors->AddError("elsewhere", "kept", "Other;1");
    addDevice(0);
    // Resets the count so that the notification from AddError and any from adding the device are
    // not counted.
    FNotifications = 0;
    check();
    EXPECT_EQ(FNotifications, 1);
    ASSERT_EQ(FErrors->Errors().size(), 2);
    const uint64_t firstId = FErrors->Errors()[1].ErrorID;
    check();
    EXPECT_EQ(FNotifications, 2);
    ASSERT_EQ(FErrors->Errors().size(), 2);
    EXPECT_EQ(FErrors->Errors()[0].ErrorMessage, QString("kept"));
    EXPECT_EQ(FErrors->Errors()[1].MetaData, QString("DeviceData;0,MMSI"));
    // A new ErrorID shows that the rerun removed the old entry and added a new one rather than
    // keeping it.
    EXPECT_NE(FErrors->Errors()[1].ErrorID, firstId);

    FHandler->Device(0)->MMSI = 992000001;
    // Once the MMSI is valid, only the other source's entry is left, and the emptying rerun still
    // notifies exactly once.
    check();
    EXPECT_EQ(FNotifications, 3);
    ASSERT_EQ(FErrors->Errors().size(), 1);
    EXPECT_EQ(FErrors->Errors()[0].ErrorMessage, QString("kept"));
}

TEST_F(CheckErrorsTest, MissingTextsGiveEmptyMessages)
{
    // Releasing both singletons drops the language loaded in SetUp. The new instances have no
    // texts, so the message keeps only ": " and the MMSI.
    TLanguage::ReleaseInstance();
    TDeviceHandler::ReleaseInstance(); // the handler held the language: both start afresh, without texts
    FLanguage = TLanguage::GetInstance();
    FHandler = TDeviceHandler::GetInstance();
    addDevice(0);
    EXPECT_EQ(check(), QList<Finding>({{"Aton 0 --> MMSI", ": 000000000", "DeviceData;0,MMSI"}}));
}

TEST(ScheduleData, PhaseOfEachChannel)
{
    const struct {
        Sched a;
        int32_t phase;
    } cases[] = {
        {{0, 0, 10, 2250}, 10},
        {{-1, -1, 10, 2250}, 10},             // unset hour and minute count as 24 and 60
        {{25, 61, 10, 1000}, 260},            // (135000 + 2250 + 10) mod 1000
        {{1, 30, 5, 3240000}, 202505},
        {{0, 0, 4000, 3000}, 1000},
        {{0, 0, -1, 2250}, -1},               // no start slot
        {{0, 0, 10, -1}, -1},                 // no interval
        {{0, 0, 10, 0}, 10},                  // no repetition: the start itself
        {{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, int32_t((7 * 135000 + 7 * 2250 + int64_t(INT32_MAX)) % 3240000)},
        {{-5, 0, 0, 2250}, int32_t((-5 * 135000) % 3240000 % 2250)},
    };
    // Phase = (hour·135000 + minute·2250 + slot) mod 3240000 mod interval, with 2250 slots per
    // minute. Example: 1:30, slot 5 → 135000 + 67500 + 5 = 202505. Hour 25 and minute 61 wrap to 1
    // and 1, giving 137260 mod 1000 = 260. All-max values reduce to 7 and 7 in 64-bit arithmetic.
    // Hour -5 gives -675000, a multiple of 2250, so the phase is 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        QList<TScheduleErrList> list;
        int32_t row = 3;
        TMessage m = message(SM_FATDMA, c.a, {0, 0, 0, 2250}, 55);
        // Arguments after the row are device 2, message 6 and index 1. Two entries are appended,
        // one per channel, sharing row 3, and the row is advanced by one.
        TDeviceHandler::AppendScheduleData(list, row, 2, 6, 1, m);
        EXPECT_EQ(row, 4);
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(list[0].Slot, c.phase);
        EXPECT_EQ(list[0].Interval, c.a.interval);
        EXPECT_EQ(list[0].Row, 3);
        EXPECT_EQ(list[1].Row, 3);
        EXPECT_EQ(list[0].Channel, 0);
        EXPECT_EQ(list[1].Channel, 1);
        EXPECT_EQ(list[0].Device, 2);
        EXPECT_EQ(list[0].MsgIdx, 1);
        EXPECT_EQ(list[0].DestinationMMSI, 55u);
    }
    QList<TScheduleErrList> list;
    int32_t row = 0;
    TDeviceHandler::AppendScheduleData(list, row, 0, 8, 0, message(SM_RATDMA, {0, 0, 0, 60}, {0, 0, 0, 60}, 55));
    // With message 8 the destination is not copied; only message 6 keeps it.
    EXPECT_EQ(list[0].DestinationMMSI, 0u); // message 6 only
    EXPECT_EQ(list[0].ScheduleMode, SM_RATDMA);
}

TEST(ScheduleData, GCDAndLCM)
{
    EXPECT_EQ(TDeviceHandler::GCD(375, 750), 375);
    EXPECT_EQ(TDeviceHandler::GCD(64, 81), 1);
    EXPECT_EQ(TDeviceHandler::GCD(0, 9), 9);
    EXPECT_EQ(TDeviceHandler::LCM(375, 750), 750);
    EXPECT_EQ(TDeviceHandler::LCM(64, 81), 5184);
    // LCM gives 0 when either value is not positive, e.g. for 0,0 and -1,-5.
    EXPECT_EQ(TDeviceHandler::LCM(0, 0), 0);
    EXPECT_EQ(TDeviceHandler::LCM(-1, -5), 0);
    EXPECT_EQ(TDeviceHandler::LCM(3240000, 3240000), 3240000);
}

// The walk over both slot sequences through one common period, step by step.
bool walkCollide(int64_t slot1, int64_t i1, int64_t slot2, int64_t i2, int64_t tolerance)
{
    // Reference model: both starts are reduced modulo their intervals, and the walk covers one
    // common period plus the larger start.
    const int64_t l = TDeviceHandler::LCM(i1, i2);
    int64_t s1 = slot1 % i1;
    int64_t s2 = slot2 % i2;
    const int64_t limit = l + std::max(s1, s2);
    bool last = false;
    bool result = false;
    // The end test comes before the distance test, so the step that passes the limit is still
    // compared once.
    while (!last) {
        if (s1 > limit || s2 > limit)
            last = true;
        // Example with starts 0/375 and 2/750 and tolerance 2: they differ by 2 at once, so the
        // result is true.
        if (std::abs(s1 - s2) <= tolerance) {
            result = true;
            last = true;
        }
        // Moves the lagging sequence forward by at least one interval, or by as many whole
        // intervals as fit into the gap. With a start of -1, the modulo stays -1 in C++, and the
        // walk still starts from there.
        if (s2 > s1)
            s1 += i1 * std::max<int64_t>(1, (s2 - s1) / i1);
        else
            s2 += i2 * std::max<int64_t>(1, (s1 - s2) / i2);
    }
    return result;
}

TScheduleErrList entry(int32_t slot, int32_t interval)
{
    // Only Slot and Interval are set. The other fields keep their defaults, which SlotsCollide
    // must not depend on for these cases.
    TScheduleErrList e;
    e.Slot = slot;
    e.Interval = interval;
    return e;
}

TEST(ScheduleData, SlotsCollide)
{
    EXPECT_TRUE(TDeviceHandler::SlotsCollide(entry(0, 375), entry(2, 750), 2));
    // Slots 0, 375, 750… against 3, 753…: the closest pair is 3 apart, which is more than the
    // tolerance of 2.
    EXPECT_FALSE(TDeviceHandler::SlotsCollide(entry(0, 375), entry(3, 750), 2));
    EXPECT_TRUE(TDeviceHandler::SlotsCollide(entry(3, 375), entry(0, 750), 3));
    // 373 and the next period's 375 are 2 apart, so the wrap is counted.
    EXPECT_TRUE(TDeviceHandler::SlotsCollide(entry(0, 375), entry(373, 375), 2)); // across the period's end
    // An interval of -1 or 0 never collides.
    EXPECT_FALSE(TDeviceHandler::SlotsCollide(entry(0, -1), entry(0, 375), 2));
    EXPECT_FALSE(TDeviceHandler::SlotsCollide(entry(0, 0), entry(0, 375), 2));
}

// The arithmetic answer agrees with the walk for every pair of repeating schedules tried.
TEST(ScheduleData, SlotsCollideAgreesWithTheWalk)
{
    const int32_t intervals[] = {1, 2, 3, 5, 7, 64, 81, 375, 625, 750, 1000, 1125, 2250, 4500, 5184, 40000, 135000, 3240000};
    // A fixed seed makes the random starts the same in every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (const int32_t i1 : intervals) {
        for (const int32_t i2 : intervals) {
            for (int k = 0; k < 60; ++k) {
                int32_t s1 = int32_t(rng() % uint32_t(i1));
                int32_t s2 = int32_t(rng() % uint32_t(i2));
                // The first case of each pair uses the start -1.
                if (k == 0)
                    s1 = -1; // an unset start slot still takes part
                // Every third case puts s2 within 3 slots of s1 modulo i2, so that hits and near
                // misses within the tolerances 0 and 2 are common.
                if (k % 3 == 1)
                    s2 = int32_t((s1 + int64_t(rng() % 7) - 3 + i2) % i2); // near misses and hits
                for (const int32_t tol : {0, 2}) {
                    // ASSERT stops at the first disagreement and prints both schedules and the
                    // tolerance.
                    ASSERT_EQ(TDeviceHandler::SlotsCollide(entry(s1, i1), entry(s2, i2), tol), walkCollide(s1, i1, s2, i2, tol))
                        << s1 << "/" << i1 << " " << s2 << "/" << i2 << " tol " << tol;
                }
            }
        }
    }
}

} // namespace
