/*
 * Tests the ACF command both ways. A write turns one device's position, channel and type fields
 * into a single sentence. A read sends "AIQ,ACF" and copies each usable reply into the
 * already-registered device with the same MMSI. The fixture registers devices in the shared list
 * and keeps raw pointers, so each check reads the fields the read wrote. The reply cases show
 * which replies change nothing, and that only silence makes the read fail.
 */
#include "core/commands/CommandACF.h"

#include "tests/support/StationTest.h"

namespace {

class CommandACFTest : public TStationTest {
protected:
    // Moves ownership into the device list and returns the raw pointer, so the test can inspect
    // the device after the read filled it.
    TDeviceData* AddDevice(uint64_t mmsi)
    {
        auto dev = std::make_unique<TDeviceData>();
        dev->MMSI = mmsi;
        TDeviceData* raw = dev.get();
        devices->AddDevice(std::move(dev));
        return raw;
    }
};

} // namespace

TEST_F(CommandACFTest, WriteSendsTheSixteenFields)
{
    struct Case {
        double lat, lon;
        int type, virtualFlag;
        QString expected;
    };
    // Positions go out as degrees and decimal minutes. Latitude 53.5 gives 53° and 0.5·60 = 30
    // minutes, so "5330.0000,N"; longitude -8.25 gives "00815.0000,W". In the second case -33.8568
    // gives 0.8568·60 = 51.408, so "3351.4080,S". The MMSI is padded to nine digits and the type
    // to two ("05").
    const Case cases[] = {
        {53.5, -8.25, 5, 0, "$AIACF,002111111,1,5330.0000,N,00815.0000,W,1,2087,2088,2087,2088,1,05,0,C*35"},
        {-33.8568, 151.2093, 19, 2, "$AIACF,002111111,1,3351.4080,S,15112.5580,E,1,2087,2088,2087,2088,1,19,2,C*3A"},
    };
    for (const Case& c : cases) {
        // A fresh device for each case, so one case's values cannot leak into the next sentence.
        TDeviceData dev;
        dev.MMSI = 2111111;
        dev.TypeOfEPFS = 1;
        dev.PosAccurancy = 1;
        dev.Latitude = c.lat;
        dev.Longitude = c.lon;
        dev.TypeOfAtoN = c.type;
        dev.SetVirtualFlag(uint8_t(c.virtualFlag));
        // The write form takes the device to send; the read form has none and looks devices up by
        // MMSI.
        TCommandACF cmd(CT_AISet, &dev);
        EXPECT_EQ(cmd.Title(), "Write ACF");
        ASSERT_TRUE(RunCommand(cmd));
        EXPECT_EQ(cmd.CmdError(), CE_Ok);
        EXPECT_EQ(TakeReceived(), QStringList{c.expected});
    }
}

TEST_F(CommandACFTest, ReadFillsTheDevicesByMMSI)
{
    TDeviceData* a = AddDevice(2111111);
    // The third reply's MMSI 123456789 matches neither device, so it has nothing to update.
    TDeviceData* b = AddDevice(992111112);
    TCommandACF cmd(CT_AIGet);
    EXPECT_EQ(cmd.Title(), "Read ACF");
    ASSERT_TRUE(RunWithReplies(cmd, "AIQ,ACF",
                               {"AIACF,002111111,1,5330.0000,N,00815.0000,W,1,2087,2088,2086,2085,1,05,0,C",
                                "AIACF,992111112,2,3351.4080,S,15112.5580,E,0,1001,1002,1003,1004,1,19,2,C",
                                "AIACF,123456789,2,3351.4080,S,15112.5580,E,0,1001,1002,1003,1004,1,19,2,C"}));
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    EXPECT_EQ(a->TypeOfEPFS, 1);
    EXPECT_DOUBLE_EQ(a->Latitude, 53.5);
    EXPECT_DOUBLE_EQ(a->Longitude, -8.25);
    EXPECT_EQ(a->PosAccurancy, 1);
    // The reply's transmit channels 2086/2085 differ from its receive channels 2087/2088, so
    // swapped fields would show here.
    EXPECT_EQ(a->TXChannel1, 2086);
    EXPECT_EQ(a->TXChannel2, 2085);
    EXPECT_EQ(a->TypeOfAtoN, 5);
    EXPECT_EQ(a->VirtualFlag(), 0);
    EXPECT_EQ(a->Message21.size(), 2) << "a real AtoN keeps both message 21 entries";
    EXPECT_NEAR(b->Latitude, -33.8568, 1e-6);
    EXPECT_EQ(b->RXChannel1, 1001);
    EXPECT_EQ(b->VirtualFlag(), 2);
    EXPECT_EQ(devices->DeviceCount(), 2) << "a reply for an unknown AtoN adds nothing";
}

TEST_F(CommandACFTest, RepliesItCannotUse)
{
    struct Case {
        const char* name;
        QString reply;
        int epfs, channel;
    };
    // Case one has no trailing field and case two has an MMSI that does not convert, so both leave
    // a fresh device's 0 and 2087. In case three the "X" stops evaluation at the first channel
    // field: the EPFS type 2 before it is already stored, and the channel keeps 2087.
    const QList<Case> cases = {
        {"fifteen fields change nothing", "AIACF,002111111,2,5330.0000,N,00815.0000,W,1,1001,2088,2087,2088,1,05,0", 0,
         2087},
        {"an MMSI that is no number", "AIACF,00211111X,2,5330.0000,N,00815.0000,W,1,1001,2088,2087,2088,1,05,0,C", 0,
         2087},
        {"the evaluation ends at the first field that does not convert",
         "AIACF,002111111,2,5330.0000,N,00815.0000,W,1,X,2088,2087,2088,1,05,0,C", 2, 2087},
    };
    for (const Case& c : cases) {
        TDeviceData* dev = AddDevice(2111111);
        TCommandACF cmd(CT_AIGet);
        ASSERT_TRUE(RunWithReplies(cmd, "AIQ,ACF", {c.reply})) << c.name;
        EXPECT_EQ(cmd.CmdError(), CE_Ok) << c.name << ": the reply still keeps the read collecting";
        EXPECT_EQ(dev->TypeOfEPFS, c.epfs) << c.name;
        EXPECT_EQ(dev->RXChannel1, c.channel) << c.name;
        // Empties the list so each case's AddDevice registers the only device.
        devices->ClearDevices();
    }
    // With no reply at all the read ends with a time-out, unlike the unusable replies above, which
    // still leave it Ok.
    TCommandACF silent(CT_AIGet);
    ASSERT_TRUE(RunWithReplies(silent, "AIQ,ACF", {}));
    EXPECT_EQ(silent.CmdError(), CE_Timeout);
}
