// Faults of the station, injected through the pseudo-terminal: each queue ends as its error-handling
// modes say, without hanging.
#include "tests/e2e/ExampleModel.h"
#include "tests/e2e/PtyStationTest.h"
#include "tests/support/ModelDump.h"
#include "ui/window/UnitMain.h"

namespace {

// Executed matches one exact "title: result" line of the runner; Trace joins all of them for
// failure output.
class EndToEndFaults : public TPtyStationTest {
protected:
    bool Executed(const QString& entry) const { return runner.Executed.contains(entry); }
    std::string Trace() const { return runner.Executed.join("\n").toStdString(); }
};

// Entries of the Read queue.
constexpr int kReadVersion = 2;
// Index of Read ACF in the Read queue. Both FailedIndex and an Executed count of index + 1 show
// that the queue stopped at this entry.
constexpr int kReadACF = 11;

} // namespace

TEST_F(EndToEndFaults, OptionalReadsRefusedOrUnansweredLetTheReadSucceed)
{
    // Three optional reads fail in three different ways: refused, unanswered, and answered with
    // the wrong field count.
    station.Script("GET,ATON-LIGHT", {SR_Nack});
    station.Script("GET,ATON-RACON", {SR_Silent});
    station.Script("GET,PWRCONF", {SR_WrongFieldCount});
    ASSERT_TRUE(runner.Run(TFormMain::CreateReadQueue(), kQueueTimeoutMs));
    // None of these failures fails the queue.
    EXPECT_EQ(runner.Result, QH_Ok) << Trace();
    EXPECT_TRUE(Executed("Read Light/Lantern: Not acknowledged")) << Trace();
    EXPECT_TRUE(Executed("Read Racon: Timed out")) << Trace();
    // A reply with the wrong field count is not accepted, so this read is reported as timed out,
    // like the silent one.
    EXPECT_TRUE(Executed("Read Power Level: Timed out")) << Trace();
    // Each failed optional read leaves its function marked as unavailable.
    EXPECT_FALSE(devices->Light.FunctionAvailable);
    EXPECT_FALSE(devices->Racon.FunctionAvailable);
    EXPECT_FALSE(devices->PowerLevelAvailable);
    // The AID read is unaffected, so the station's three devices are still read.
    EXPECT_EQ(devices->DeviceCount(), 3);
    EXPECT_TRUE(Executed("Restore AIS Settings: Ok"));
}

TEST_F(EndToEndFaults, GarbageBetweenTheSentencesChangesNothing)
{
    for (const char* key : {"GET,GPSCONF", "AIQ,VER", "AIQ,AID", "AIQ,ACF", "AIQ,ACG", "AIQ,CBR", "AIQ,MEB"})
        station.Script(key, {SR_Answer, 0, 1, true});
    ASSERT_TRUE(runner.Run(TFormMain::CreateReadQueue(), kQueueTimeoutMs));
    EXPECT_EQ(runner.Result, QH_Ok) << Trace();
    // A dump equal to the example model shows that no value read was altered.
    EXPECT_EQ(DumpModel(), kExampleModel);
}

TEST_F(EndToEndFaults, MissingConfigurationJumpsToTheRestoreAndFails)
{
    // A bad checksum makes the ACF reply be dropped, so the read times out. The queue jumps to its
    // restores and fails at kReadACF.
    station.Script("AIQ,ACF", {SR_BadChecksum});
    ASSERT_TRUE(runner.Run(TFormMain::CreateReadQueue(), kQueueTimeoutMs));
    EXPECT_EQ(runner.Result, QH_CommandFailed) << Trace();
    EXPECT_EQ(runner.FailedIndex, kReadACF);
    EXPECT_TRUE(Executed("Read ACF: Timed out")) << Trace();
    EXPECT_FALSE(Executed("Read ACG: Ok")) << "skipped up to the jump point";
    EXPECT_TRUE(Executed("Restore GPS Settings: Ok"));
    // The restore put the GPS outputs back to the example's setting.
    EXPECT_EQ(station.Config().GPSConf, TStationConfig::Example().GPSConf) << "the outputs are back on";
}

TEST_F(EndToEndFaults, VersionReadFaults)
{
    // A reply with the wrong field count for the version query.
    station.Script("AIQ,VER", {SR_WrongFieldCount});
    ASSERT_TRUE(runner.Run(TFormMain::CreateReadQueue(), kQueueTimeoutMs));
    // The reply is no version, but a reply: the read ends by its timer, the version stays empty and
    // the queue goes on; the compatibility gate then sees no vendor.
    EXPECT_EQ(runner.Result, QH_Ok) << Trace();
    // The version stays empty, so its vendor ID is empty.
    EXPECT_EQ(devices->Version.VendorID, "");

    // Silence fails the version read.
    station.Script("AIQ,VER", {SR_Silent});
    ASSERT_TRUE(runner.Run(TFormMain::CreateReadQueue(), kQueueTimeoutMs));
    EXPECT_EQ(runner.Result, QH_CommandFailed) << Trace();
    EXPECT_EQ(runner.FailedIndex, kReadVersion);
    // Only entries 0 to 2 ran, so nothing after the failing version read was executed.
    EXPECT_EQ(runner.Executed.size(), kReadVersion + 1) << "a failing version read ends the queue";
}

TEST_F(EndToEndFaults, HangUpInTheMiddleOfAQueue)
{
    // The station hangs up when ACF is queried.
    station.Script("AIQ,ACF", {SR_HangUp});
    ASSERT_TRUE(runner.Run(TFormMain::CreateReadQueue(), kQueueTimeoutMs));
    EXPECT_TRUE(pty.HungUp());
    EXPECT_FALSE(line.Port().IsOpen());
    // The line reports exactly one close event and stays closed.
    EXPECT_EQ(line.ClosedEvents(), 1);
    EXPECT_EQ(runner.Result, QH_CommandFailed) << Trace();
    EXPECT_EQ(runner.FailedIndex, kReadACF);
    EXPECT_TRUE(Executed("Read ACF: Other error")) << Trace();
    // The command ends with "Other error" as soon as the line goes, and no later entry waits for
    // its own timer.
    EXPECT_EQ(runner.Executed.size(), kReadACF + 1) << "the queue ends where the line went, with no time-outs after";
}

TEST_F(EndToEndFaults, RefusedWriteJumpsToTheRestores)
{
    // A Read first, so the model holds a configuration to write.
    ASSERT_TRUE(runner.Run(TFormMain::CreateReadQueue(), kQueueTimeoutMs));
    // The station refuses the ACG write.
    station.Script("AIACG", {SR_Nack});
    ASSERT_TRUE(runner.Run(TFormMain::CreateWriteQueue(*devices), kQueueTimeoutMs));
    EXPECT_EQ(runner.Result, QH_CommandFailed) << Trace();
    EXPECT_TRUE(Executed("Write ACG: Not acknowledged")) << Trace();
    // The writes after ACG are skipped up to the restores.
    EXPECT_FALSE(Executed("Write CBR: Ok"));
    EXPECT_TRUE(Executed("Restore GPS Settings: Ok"));
    EXPECT_TRUE(Executed("Restore AIS Settings: Ok"));
    EXPECT_EQ(station.Config().GPSConf, TStationConfig::Example().GPSConf);
    EXPECT_EQ(station.Config().AISConf, TStationConfig::Example().AISConf);
    // Saving fails with "Other error", and the station never receives SET,SAVE.
    EXPECT_TRUE(Executed("Save To Flash: Other error")) << Trace();
    EXPECT_FALSE(station.ReceivedKeys().contains("SET,SAVE")) << "a partly written configuration is not stored";
}
