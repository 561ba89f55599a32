/*
 * Checks the version query. Only a reply with every field, up to and including the hardware
 * revision, is taken as the version, and the first such reply wins over later ones.
 */
#include "core/commands/CommandGetVersion.h"

#include "tests/support/StationTest.h"

namespace {
class CommandGetVersionTest : public TStationTest {};
} // namespace

TEST_F(CommandGetVersionTest, TheFirstFullReplyBecomesTheVersion)
{
    TCommandGetVersion cmd;
    EXPECT_EQ(cmd.Title(), "Read Version");
    // The first reply stops after the software revision, so the second, full reply is stored; the
    // third is also full but comes later and is ignored.
    ASSERT_TRUE(RunWithReplies(cmd, "AIQ,VER",
                               {"AIVER,1,1,AtoN,KXR@@@,0001,SN-1,MX,1.2.3",
                                "AIVER,1,1,AtoN,KXR@@@,0001,SN-1,MX,2.1.0,1.0",
                                "AIVER,1,1,Other,XYZ,0002,SN-2,MX,3.0.0,2.0"}));
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    EXPECT_EQ(TakeReceived(), QStringList{"$AIAIQ,VER*3C"});
    const TVersion& v = devices->Version;
    EXPECT_EQ(v.DeviceType, "AtoN");
    EXPECT_EQ(v.VendorID, "KXR@@@");
    EXPECT_EQ(v.UniqueIdentifier, "0001");
    EXPECT_EQ(v.ManufacturerSerialNumber, "SN-1");
    EXPECT_EQ(v.ModelCode, "MX");
    EXPECT_EQ(v.SoftwareRevision, "2.1.0");
    EXPECT_EQ(v.HardwareRevision, "1.0");
}

TEST_F(CommandGetVersionTest, NoFullReplyLeavesTheVersionEmpty)
{
    // A stale vendor is set first, so the test shows that a read without a full reply clears the
    // stored version.
    devices->Version.VendorID = QStringLiteral("KXR-OLD");
    TCommandGetVersion cmd;
    ASSERT_TRUE(RunWithReplies(cmd, "AIQ,VER", {"AIVER,1,1,AtoN,KXR@@@,0001,SN-1,MX,1.2.3"}));
    EXPECT_EQ(devices->Version.VendorID, "");
    EXPECT_EQ(devices->Version.SoftwareRevision, "");

    TCommandGetVersion silent;
    // With no reply at all, the command ends by its timer.
    ASSERT_TRUE(RunWithReplies(silent, "AIQ,VER", {}));
    EXPECT_EQ(silent.CmdError(), CE_Timeout);
}

TEST(CommandGetVersion, VendorPrefixOfTheLine)
{
    EXPECT_EQ(TCommandGetVersion::kVendorPrefix, "KXR");
    EXPECT_TRUE(TStationConfig::Example().Version.value(3).startsWith(TCommandGetVersion::kVendorPrefix));
}
