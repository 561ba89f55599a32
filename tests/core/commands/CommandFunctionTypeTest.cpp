/*
 * Checks the function type command against a simulated station. A read sends one GET, matches each
 * reply to an added device by its MMSI and stores the type there. A write sends the MMSI and type
 * of the single device it was given. AddDevice hands each device to the shared device list and
 * returns a raw pointer, so the test can inspect the device after the command runs.
 */
#include "core/commands/CommandFunctionType.h"

#include "tests/support/StationTest.h"

namespace {

class CommandFunctionTypeTest : public TStationTest {
protected:
    TDeviceData* AddDevice(uint64_t mmsi)
    {
        auto dev = std::make_unique<TDeviceData>();
        dev->MMSI = mmsi;
        // The pointer is taken before the move, since dev is empty afterwards; from then on the
        // device list owns the object.
        TDeviceData* raw = dev.get();
        devices->AddDevice(std::move(dev));
        return raw;
    }
};

} // namespace

TEST_F(CommandFunctionTypeTest, ReadCollectsOneReplyPerAtoN)
{
    TDeviceData* a = AddDevice(2111111);
    TDeviceData* b = AddDevice(992111112);
    b->FunctionType = FT_RIS25;
    TCommandFunctionType read(CT_KXGet);
    EXPECT_EQ(read.Title(), "Read Function Type");
    ASSERT_TRUE(RunWithReplies(read, "GET,FUNCTION_TYPE",
                               {"PKXR,RES,FUNCTION_TYPE,002111111,RIS25", "PKXR,RES,FUNCTION_TYPE,992111112,STD",
                                "PKXR,RES,FUNCTION_TYPE,99211111X,RIS25", "PKXR,RES,FUNCTION_TYPE,123456789,RIS25"}));
    EXPECT_EQ(read.CmdError(), CE_Ok);
    EXPECT_TRUE(devices->FunctionTypeAvailable);
    EXPECT_EQ(a->FunctionType, FT_RIS25);
    // The station's STD reply replaces the FT_RIS25 set above, so a read overwrites what is
    // stored.
    EXPECT_EQ(b->FunctionType, FT_MARITIME);
    EXPECT_EQ(TakeReceived(), QStringList{"$PKXR,GET,FUNCTION_TYPE*02"});
}

TEST_F(CommandFunctionTypeTest, RefusalLeavesTheFunctionUnavailable)
{
    TCommandFunctionType read(CT_KXGet);
    ASSERT_TRUE(RunWithReplies(read, "GET,FUNCTION_TYPE", {"PKXR,RES,NACK"}));
    EXPECT_EQ(read.CmdError(), CE_NAK);
    EXPECT_FALSE(devices->FunctionTypeAvailable);
}

TEST_F(CommandFunctionTypeTest, WriteSendsTheTypeOfOneDevice)
{
    TDeviceData dev;
    dev.MMSI = 992111112;
    dev.FunctionType = FT_RIS25;
    TCommandFunctionType write(CT_KXSet, &dev);
    EXPECT_EQ(write.Title(), "Write Function Type");
    ASSERT_TRUE(RunCommand(write));
    EXPECT_EQ(write.CmdError(), CE_Ok);
    EXPECT_EQ(TakeReceived(), QStringList{"$PKXR,SET,FUNCTION_TYPE,992111112,RIS25*68"});
}
