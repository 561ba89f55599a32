// The window's Read, Write and Clear queues through a pseudo-terminal, the real serial link, the hub and
// the queue handler.
#include "core/FrameErrorList.h"
#include "tests/e2e/ExampleModel.h"
#include "tests/e2e/PtyStationTest.h"
#include "tests/support/ModelDump.h"
#include "ui/window/UnitMain.h"

namespace {
class EndToEndReadWrite : public TPtyStationTest {};
} // namespace

TEST_F(EndToEndReadWrite, ReadFillsTheModelAndWriteGivesTheStationBackItsConfiguration)
{
    const TStationConfig given = station.Config();
    ASSERT_TRUE(runner.Run(TFormMain::CreateReadQueue(), kQueueTimeoutMs));
    EXPECT_EQ(runner.Result, QH_Ok) << runner.Executed.join("\n").toStdString();
    EXPECT_EQ(DumpModel(), kExampleModel);
    // The example is a valid configuration: it can be written back as it was read.
    TErrorList* errors = TErrorList::GetInstance();
    devices->CheckErrors();
    EXPECT_EQ(errors->Errors().size(), 0) << (errors->Errors().isEmpty() ? "" : errors->Errors()[0].MetaData.toStdString());
    TErrorList::ReleaseInstance();

    station.ClearReceived();
    ASSERT_TRUE(runner.Run(TFormMain::CreateWriteQueue(*devices), kQueueTimeoutMs));
    EXPECT_EQ(runner.Result, QH_Ok) << runner.Executed.join("\n").toStdString();
    EXPECT_EQ(station.Received(), kExampleWrite);
    EXPECT_EQ(station.Config(), given) << station.Config().ToText().toStdString();
    EXPECT_EQ(station.SavedConfig(), given);

    // A fresh Read of what was written gives the same model.
    devices->ClearDevices();
    devices->SetAtoNStation(0);
    devices->Version = TVersion{};
    devices->ClearFunctionAvailability();
    ASSERT_TRUE(runner.Run(TFormMain::CreateReadQueue(), kQueueTimeoutMs));
    EXPECT_EQ(runner.Result, QH_Ok);
    EXPECT_EQ(DumpModel(), kExampleModel);
}

TEST_F(EndToEndReadWrite, ClearEmptiesTheStationAndAReadThenFindsItUnconfigured)
{
    ASSERT_TRUE(runner.Run(TFormMain::CreateClearQueue(), kQueueTimeoutMs));
    EXPECT_EQ(runner.Result, QH_Ok);
    EXPECT_EQ(station.Received(), (QStringList{"$AIAIQ,AID*31", "$AIAID,002111111,0,002111111,R,C*49"}));
    EXPECT_TRUE(station.Config().AtoNs.isEmpty());
    EXPECT_TRUE(station.Config().Schedules.empty());
    EXPECT_TRUE(station.Config().Payloads.empty());

    // An unconfigured station: the AID read reports "Other error", the queue jumps to the restore
    // without failing.
    ASSERT_TRUE(runner.Run(TFormMain::CreateReadQueue(), kQueueTimeoutMs));
    EXPECT_EQ(runner.Result, QH_Ok);
    EXPECT_TRUE(runner.Executed.contains("Read AID: Other error")) << runner.Executed.join("\n").toStdString();
    EXPECT_FALSE(runner.Executed.contains("Read ACF: Ok"));
    ASSERT_EQ(devices->DeviceCount(), 1);
    EXPECT_EQ(devices->Devices()[0]->MMSI, 0u);
    EXPECT_TRUE(devices->Devices()[0]->RealAtoN());
}

TEST_F(EndToEndReadWrite, RefusedClearFailsTheClearQueue)
{
    station.Script("AIAID", {SR_Nack});
    ASSERT_TRUE(runner.Run(TFormMain::CreateClearQueue(), kQueueTimeoutMs));
    EXPECT_EQ(runner.Result, QH_CommandFailed);
    EXPECT_EQ(runner.Executed, QStringList{"Clear Config: Not acknowledged"});
    EXPECT_EQ(station.Config().AtoNs.size(), 3);
}
