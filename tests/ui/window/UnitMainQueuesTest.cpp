// The content of every queue the main window builds: each entry's command, its error-handling mode
// and whether it is the jump point. The modes decide what a failing station leaves behind, so each
// one is listed here.
#include "ui/window/UnitMain.h"

#include "core/commands/CommandACF.h"
#include "core/commands/CommandACG.h"
#include "core/commands/CommandAID.h"
#include "core/commands/CommandCBR.h"
#include "core/commands/CommandClear.h"
#include "core/commands/CommandDebugOutput.h"
#include "core/commands/CommandFunctionType.h"
#include "core/commands/CommandGetVersion.h"
#include "core/commands/CommandLight.h"
#include "core/commands/CommandMEB.h"
#include "core/commands/CommandPowerLevel.h"
#include "core/commands/CommandRacon.h"
#include "core/commands/CommandRepeater.h"
#include "core/commands/CommandRepeaterSART.h"
#include "core/commands/CommandReset.h"
#include "core/commands/CommandSaveToFlash.h"
#include "core/commands/CommandToggleAIS.h"
#include "core/commands/CommandToggleGPS.h"
#include "core/commands/CommandUniversal.h"
#include "core/Communication.h"
#include "core/DeviceHandler.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One expected queue entry. The title, mode and jump point are compared as a list of strings, so a
// failure prints both queues whole; the class is checked on its own afterwards.
struct TExpectedEntry {
    // Points to an Is<T> instantiation that ENTRY fills in.
    bool (*IsClass)(const TCommandBase*);
    // The stringized type name, used only in the failure message of the class check.
    const char* ClassName;
    QString Title; // the command's title, which names its parameters ("GPS Off", "Restore GPS Settings")
    // Compared against the queue entry's HandleErr.
    EQueueErrHandling Mode;
    // Defaults to false so ENTRY may leave it out; only the entry where the restoring begins sets
    // it.
    bool JumpPoint = false;
};

// True when LCmd's dynamic type is T or derives from it; a null LCmd gives false.
template <class T>
bool Is(const TCommandBase* LCmd)
{
    return dynamic_cast<const T*>(LCmd) != nullptr;
}

// Stringizes T for ClassName and passes the rest through in field order, e.g. ENTRY(TCommandACF,
// "Read ACF", QEH_Jump) gives {Is<TCommandACF>, "TCommandACF", "Read ACF", QEH_Jump, false}.
#define ENTRY(T, ...) TExpectedEntry{Is<T>, #T, __VA_ARGS__}

// For commands queued once per device or per record; Times(0, ...) gives an empty list, which is
// how a count of zero drops out of a concatenation.
QList<TExpectedEntry> Times(int LCount, const TExpectedEntry& LEntry)
{
    return QList<TExpectedEntry>(LCount, LEntry);
}

QString Describe(const QString& LTitle, EQueueErrHandling LMode, bool LJumpPoint)
{
    // The names are picked by the enum's value, so they follow the order of EQueueErrHandling's
    // enumerators.
    static const char* const modes[] = {"QEH_Continue", "QEH_Stop", "QEH_Jump", "QEH_JumpNoError"};
    // E.g. ("Restore GPS Settings", QEH_Continue, true) gives "Restore GPS Settings | QEH_Continue
    // | jump point"; without the jump point the last part is left off.
    return LTitle + QStringLiteral(" | ") + QLatin1String(modes[LMode]) + (LJumpPoint ? " | jump point" : "");
}

// The sentences the commands would send, in order.
class TSentCatcher : public ICommunication {
public:
    // Attaches to the communication singleton so every DataSent reaches Sent.
    TSentCatcher() : FHub(TCommunication::GetInstance()) { FHub->Attach(this); }
    ~TSentCatcher() override
    {
        // Detaches before releasing the reference taken in the constructor, so the hub keeps no
        // pointer to the destroyed catcher.
        FHub->Detach(this);
        TCommunication::ReleaseInstance();
    }
    // trimmed() drops the line ending, so the sentences compare as bare text.
    void DataSent(const QByteArray& LData) override { Sent << QString::fromLatin1(LData).trimmed(); }
    // Replies are ignored: these tests look only at what the commands send.
    void DataReceived(const QByteArray&) override {}
    void NMEATelReceived(const QString&, bool) override {}
    QStringList Sent;

private:
    TCommunication* FHub;
};

// Each test holds one device handler reference from SetUp to TearDown, so the devices a test adds
// are released with it.
class UnitMainQueues : public testing::Test {
protected:
    void SetUp() override { handler = TDeviceHandler::GetInstance(); }
    void TearDown() override { TDeviceHandler::ReleaseInstance(); }

    // Two devices holding two, one, one and zero messages in the lists 6, 8, 21 and 25.
    void AddTwoDevices()
    {
        // Each device gets two messages in list 6, the second with StartSlotA 7 so the two differ,
        // and one message in list 8.
        for (uint64_t mmsi : {992000001u, 992000002u}) {
            auto device = std::make_unique<TDeviceData>();
            device->MMSI = mmsi;
            TMessage message = TDeviceData::DefaultMessage(false);
            device->AddMessage(6, message);
            message.StartSlotA = 7;
            device->AddMessage(6, message);
            device->AddMessage(8, message);
            handler->AddDevice(std::move(device));
        }
        // Lists 21 and 25 are not filled here; the assertions pin the one message 21 and zero
        // message 25 that a new device brings, which the counts below depend on.
        ASSERT_EQ(handler->Device(1)->Message21.size(), 1);
        ASSERT_EQ(handler->Device(1)->Message25.size(), 0);
    }

    TDeviceHandler* handler = nullptr;
};

TEST_F(UnitMainQueues, EveryQueueHoldsItsCommandsWithTheirModesAndJumpPoint)
{
    AddTwoDevices();
    // With every optional function offered, the write queue holds all of its per-station entries.
    handler->Light.FunctionAvailable = true;
    handler->Racon.FunctionAvailable = true;
    handler->PowerLevelAvailable = true;
    handler->Repeater.FunctionAvailable = true;
    handler->FunctionTypeAvailable = true;
    // Counts the MEB records of lists 6, 8 and 25 of every device; the write queue holds one MEB
    // entry per record. With AddTwoDevices this comes to 6, as the total checked in the
    // write-order test shows.
    int mebRecords = 0;
    for (const auto& device : handler->Devices())
        for (int32_t id : {6, 8, 25})
            for (int32_t i = 0; i < device->MessageList(id)->size(); ++i)
                mebRecords += int(device->GetMEBRecords(id, i).size());
    // Keeps the Times(mebRecords, ...) expectation from passing on an empty count.
    ASSERT_GT(mebRecords, 0);
    // The records of device 0's first messages in lists 6 and 8, sent alone by the single-message
    // queue.
    const QList<TMEBMessageRecord> singleMessage = handler->Device(0)->GetMEBRecords(6, 0)
                                                   + handler->Device(0)->GetMEBRecords(8, 0);

    // build makes a fresh queue, which the loop owns; title is the queue's expected QueueTitle.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TCommandQueue>()> build;
        QString title;
        QList<TExpectedEntry> entries;
    };
    const QList<Case> cases = {
        {"read", [] { return TFormMain::CreateReadQueue(); }, "Read Brelwick",
         {ENTRY(TCommandToggleGPS, "GPS Off", QEH_Stop),
          ENTRY(TCommandToggleAIS, "AIS Off", QEH_Stop),
          ENTRY(TCommandGetVersion, "Read Version", QEH_Stop),
          ENTRY(TCommandDebugOutput, "Set Debug Function : LED Change: Off", QEH_Stop),
          ENTRY(TCommandLight, "Read Light/Lantern", QEH_Continue),
          ENTRY(TCommandRacon, "Read Racon", QEH_Continue),
          ENTRY(TCommandPowerLevel, "Read Power Level", QEH_Continue),
          ENTRY(TCommandRepeater, "Read Repeater Config", QEH_Continue),
          ENTRY(TCommandRepeaterSART, "Read Repeater Config SART", QEH_Continue),
          ENTRY(TCommandAID, "Read AID", QEH_JumpNoError),
          ENTRY(TCommandFunctionType, "Read Function Type", QEH_Continue),
          ENTRY(TCommandACF, "Read ACF", QEH_Jump),
          ENTRY(TCommandACG, "Read ACG", QEH_Jump),
          ENTRY(TCommandCBR, "Read CBR", QEH_Continue),
          ENTRY(TCommandMEB, "Read MEB", QEH_Continue),
          ENTRY(TCommandToggleGPS, "Restore GPS Settings", QEH_Stop, true),
          ENTRY(TCommandToggleAIS, "Restore AIS Settings", QEH_Stop)}},
        {"write, two devices, every function offered", [this] { return TFormMain::CreateWriteQueue(*handler); },
         "Write Brelwick",
         QList<TExpectedEntry>{ENTRY(TCommandToggleGPS, "GPS Off", QEH_Stop),
                               ENTRY(TCommandToggleAIS, "AIS Off", QEH_Jump),
                               ENTRY(TCommandDebugOutput, "Set Debug Function : LED Change: Off", QEH_Jump),
                               ENTRY(TCommandClear, "Clear Config", QEH_Jump),
                               ENTRY(TCommandLight, "Write Light/Lantern", QEH_Continue),
                               ENTRY(TCommandRacon, "Write Racon", QEH_Jump),
                               ENTRY(TCommandPowerLevel, "Write Power Level", QEH_Jump),
                               ENTRY(TCommandRepeater, "Write Repeater Config", QEH_Jump),
                               ENTRY(TCommandRepeaterSART, "Write Repeater Config SART", QEH_Jump)}
             + Times(2, ENTRY(TCommandAID, "Write AID", QEH_Jump))
             + Times(2, ENTRY(TCommandACF, "Write ACF", QEH_Jump))
             + Times(2, ENTRY(TCommandACG, "Write ACG", QEH_Jump))
             + Times(2, ENTRY(TCommandFunctionType, "Write Function Type", QEH_Jump))
             + Times(8, ENTRY(TCommandCBR, "Write CBR", QEH_Jump))
             + Times(mebRecords, ENTRY(TCommandMEB, "Write MEB", QEH_Jump))
             + QList<TExpectedEntry>{ENTRY(TCommandToggleGPS, "Restore GPS Settings", QEH_Continue, true),
                                     ENTRY(TCommandToggleAIS, "Restore AIS Settings", QEH_Continue),
                                     // Stops rather than continues: a save that did not happen, or that the
                                     // station refused, must fail the queue, and it never stores a
                                     // configuration that was only partly written.
                                     ENTRY(TCommandSaveToFlash, "Save To Flash", QEH_Stop)}},
        {"clear", [] { return TFormMain::CreateClearQueue(); }, "Clear Brelwick",
         {ENTRY(TCommandClear, "Clear Config", QEH_Stop)}},
        {"toggle GPS", [] { return TFormMain::CreateToggleGPSQueue(); }, "Toggle GPS On/Off",
         {ENTRY(TCommandToggleGPS, "Toggle GPS", QEH_Stop)}},
        {"toggle AIS", [] { return TFormMain::CreateToggleAISQueue(); }, "Toggle AIS Message On/Off",
         {ENTRY(TCommandToggleAIS, "Toggle AIS", QEH_Stop)}},
        {"reset", [] { return TFormMain::CreateResetQueue(); }, "Reset Device",
         {ENTRY(TCommandReset, "Reset Device", QEH_Stop)}},
        {"universal command", [] { return TFormMain::CreateUniversalQueue("$PKXR,GET,PWRCONF*1E"); },
         "Universal Command", {ENTRY(TCommandUniversal, "Universal Command", QEH_Stop)}},
        {"diagnosis on", [] { return TFormMain::CreateDiagnosisQueue(true); }, "Enable Diagnosis Data",
         {ENTRY(TCommandToggleGPS, "GPS On", QEH_Stop)}},
        {"diagnosis off", [] { return TFormMain::CreateDiagnosisQueue(false); }, "Disable Diagnosis Data",
         {ENTRY(TCommandToggleGPS, "Restore GPS Settings", QEH_Stop)}},
        {"single message", [&] { return TFormMain::CreateSingleMessageQueue(singleMessage); }, "Send Single Message",
         Times(int(singleMessage.size()), ENTRY(TCommandMEB, "Write MEB", QEH_Stop))},
        {"single message without records", [] { return TFormMain::CreateSingleMessageQueue({}); },
         "Send Single Message", {}},
    };

    // Every case builds its own queue, so the cases do not share state, though all of them read
    // the same handler.
    for (const Case& c : cases) {
        const std::unique_ptr<TCommandQueue> queue = c.build();
        EXPECT_EQ(queue->QueueTitle(), c.title) << c.name;
        QStringList expected, actual;
        for (const TExpectedEntry& entry : c.entries)
            expected << Describe(entry.Title, entry.Mode, entry.JumpPoint);
        for (const TQueueEntry& entry : queue->QueueCommands())
            actual << Describe(entry.Command->Title(), entry.HandleErr, entry.IsJumpPoint);
        EXPECT_EQ(actual, expected) << c.name;
        // Checks only the entries both lists hold, so a length mismatch, already reported above,
        // indexes past neither.
        for (qsizetype i = 0; i < std::min(c.entries.size(), queue->QueueCommands().size()); ++i)
            EXPECT_TRUE(c.entries[i].IsClass(queue->QueueCommands()[i].Command))
                << c.name << ", entry " << i << " is no " << c.entries[i].ClassName;
    }
}

TEST_F(UnitMainQueues, TheUniversalCommandSendsTheTypedTextAndTakesTheStandardReplies)
{
    // The typed text must arrive in the command unchanged, and an ACK or a NAK must each count as
    // its reply.
    const std::unique_ptr<TCommandQueue> queue = TFormMain::CreateUniversalQueue("$PKXR,GET,PWRCONF*1E");
    ASSERT_EQ(queue->QueueCommands().size(), 1);
    auto* command = dynamic_cast<TCommandUniversal*>(queue->QueueCommands()[0].Command);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->CmdStr(), "$PKXR,GET,PWRCONF*1E");
    EXPECT_EQ(command->ExpectedReplys(), QStringList({TCommandBase::kACK, TCommandBase::kNAK}));
}

TEST_F(UnitMainQueues, TheWriteQueueWritesEachGroupForEveryDeviceBeforeTheNext)
{
    AddTwoDevices();
    std::unique_ptr<TCommandQueue> queue = TFormMain::CreateWriteQueue(*handler);
    const QList<TQueueEntry>& entries = queue->QueueCommands();
    // 4 leading entries, 2 AID, 2 ACF and 2 ACG, 8 CBR (four schedules per device: 6, 6, 8, 21), 6
    // MEB, then 2 restores and the save. No optional function is offered, so none is written.
    ASSERT_EQ(entries.size(), 4 + 2 + 2 + 2 + 8 + 6 + 3);

    // The per-device entries name device 0, then device 1; the schedules device 0 (6, 6, 8, 21), then
    // device 1 (6, 6, 8, 21).
    TSentCatcher catcher;
    // Entries 4 to 17 are the AID, ACF, ACG and CBR entries; CreateCommand builds each sentence
    // before Send passes it to the hub.
    for (int i = 4; i < 18; ++i) {
        entries[i].Command->CreateCommand();
        entries[i].Command->Send();
    }
    ASSERT_EQ(catcher.Sent.size(), 14);
    QStringList order;
    // For the first six sentences: the sentence's first six characters, e.g. "$AIAID", and which
    // device's MMSI it carries.
    for (const QString& sentence : catcher.Sent.mid(0, 6))
        order << sentence.left(6) + (sentence.contains("992000001")   ? " device 0"
                                     : sentence.contains("992000002") ? " device 1"
                                                                      : " no device");
    EXPECT_EQ(order, QStringList({"$AIAID device 0", "$AIAID device 1", "$AIACF device 0", "$AIACF device 1",
                                  "$AIACG device 0", "$AIACG device 1"}));
    order.clear();
    // Fields 1 to 3 of each CBR sentence: the MMSI, the message list and the index in it, e.g.
    // "992000001,06,1" for the second list 6 message of device 0.
    for (const QString& sentence : catcher.Sent.mid(6))
        order << sentence.section(',', 1, 3);
    EXPECT_EQ(order, QStringList({"992000001,06,0", "992000001,06,1", "992000001,08,0", "992000001,21,0",
                                  "992000002,06,0", "992000002,06,1", "992000002,08,0", "992000002,21,0"}));
}

TEST_F(UnitMainQueues, TheOptionalFunctionsAreWrittenOnlyWhenTheStationOffersThem)
{
    // One device with default data, so the count of per-device entries stays fixed while only the
    // offered functions change.
    handler->AddDevice(std::make_unique<TDeviceData>());
    auto titles = [&] {
        QStringList list;
        const std::unique_ptr<TCommandQueue> queue = TFormMain::CreateWriteQueue(*handler);
        for (const TQueueEntry& entry : queue->QueueCommands())
            list << entry.Command->Title();
        return list;
    };
    const QStringList none = titles();
    handler->Light.FunctionAvailable = true;
    handler->Racon.FunctionAvailable = true;
    handler->PowerLevelAvailable = true;
    handler->Repeater.FunctionAvailable = true;
    handler->FunctionTypeAvailable = true;
    const QStringList all = titles();
    // Five optional entries after the leading four, plus one Write Function Type for the single
    // device.
    EXPECT_EQ(all.size(), none.size() + 6);
    // The five sit right after GPS Off, AIS Off, the debug output and Clear Config, in this order.
    EXPECT_EQ(all.mid(4, 5), QStringList({"Write Light/Lantern", "Write Racon", "Write Power Level",
                                          "Write Repeater Config", "Write Repeater Config SART"}));
    // Function type is written per device later in the queue, not among the five, so it is only
    // looked for.
    EXPECT_TRUE(all.contains("Write Function Type"));
    EXPECT_FALSE(none.contains("Write Function Type"));
}

} // namespace
