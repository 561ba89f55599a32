/*
 * Checks the light and racon commands, which read and write one configuration each and share their
 * reply parsing, through a simulated station. A read stores the config, the state and two line
 * flags in the device list, marks the function available, and notifies both attached device
 * handlers and standing continuous commands. Status sentences that the station sends unasked
 * update the same records. TChangeCounter counts the notifications a handler receives.
 */
#include "core/commands/CommandLight.h"

#include "core/commands/CommandRacon.h"
#include "core/commands/ContinuousCommands.h"
#include "tests/support/StationTest.h"

namespace {

class TChangeCounter : public IDeviceHandler {
public:
    void DeviceDataChanged() override { ++changes; }
    int changes = 0;
};

class CommandLightTest : public TStationTest {};

} // namespace

TEST_F(CommandLightTest, ReadStoresTheStatusAndNotifies)
{
    TChangeCounter counter;
    devices->Attach(&counter);
    TContinuousCommands standing;
    int updates = 0;
    standing.OnUpdateData = [&](TCommandBase*) { ++updates; };

    TCommandLight cmd(CT_KXGet);
    EXPECT_EQ(cmd.Title(), "Read Light/Lantern");
    // The fields after the key are the config, the state and the two line values, in that order.
    ASSERT_TRUE(RunWithReplies(cmd, "GET,ATON-LIGHT", {"PKXR,RES,ATON-LIGHT,SEQ,ERR,ON,OFF"}));
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    EXPECT_EQ(TakeReceived(), QStringList{"$PKXR,GET,ATON-LIGHT*20"});
    const TLRRecord& light = devices->Light;
    EXPECT_TRUE(light.FunctionAvailable);
    EXPECT_EQ(light.Config, LRC_SEQ);
    EXPECT_EQ(light.State, LRS_Error);
    EXPECT_TRUE(light.Line0);
    EXPECT_FALSE(light.Line1);
    // Besides the attached counter, the standing continuous commands report the read once through
    // OnUpdateData.
    EXPECT_EQ(counter.changes, 2) << "one notification from each listening light read";
    EXPECT_EQ(updates, 1);
    devices->Detach(&counter);
}

TEST_F(CommandLightTest, ReplyValuesTable)
{
    struct Case {
        QString fields;
        E_LRConfig config;
        E_LRStates state;
        bool line0, line1;
    };
    // An unknown config word reads as LRC_DIS, only the exact upper-case ON counts as on for the
    // state and the lines, and a field beyond the fourth is ignored; for example, SEQ,on,off,x
    // gives LRS_Off and two false lines.
    const Case cases[] = {
        {"BUS,ON,OFF,ON", LRC_BUS, LRS_On, false, true},
        {"XYZ,OFF,ON,ON,EXTRA", LRC_DIS, LRS_Off, true, true},
        {"SEQ,on,off,x", LRC_SEQ, LRS_Off, false, false},
    };
    for (const Case& c : cases) {
        // A racon command is used here because it parses the same fields, into devices->Racon.
        TCommandRacon cmd(CT_KXGet);
        ASSERT_TRUE(RunWithReplies(cmd, "GET,ATON-RACON", {"PKXR,RES,ATON-RACON," + c.fields}));
        EXPECT_EQ(cmd.CmdError(), CE_Ok) << c.fields.toStdString();
        EXPECT_EQ(devices->Racon.Config, c.config) << c.fields.toStdString();
        EXPECT_EQ(devices->Racon.State, c.state) << c.fields.toStdString();
        EXPECT_EQ(devices->Racon.Line0, c.line0) << c.fields.toStdString();
        EXPECT_EQ(devices->Racon.Line1, c.line1) << c.fields.toStdString();
    }
    EXPECT_FALSE(devices->Light.FunctionAvailable) << "a racon reply is not a light reply";
}

TEST_F(CommandLightTest, RefusedOrShortReplies)
{
    TCommandLight refused(CT_KXGet);
    ASSERT_TRUE(RunWithReplies(refused, "GET,ATON-LIGHT", {"PKXR,RES,NACK"}));
    EXPECT_EQ(refused.CmdError(), CE_NAK);
    EXPECT_FALSE(devices->Light.FunctionAvailable) << "a refusal never makes the function available";

    TCommandLight shortReply(CT_KXGet);
    // With one field short, the reply is not taken as the answer, so the command waits until its
    // timer ends it.
    ASSERT_TRUE(RunWithReplies(shortReply, "GET,ATON-LIGHT", {"PKXR,RES,ATON-LIGHT,SEQ,ERR,ON"}));
    EXPECT_EQ(shortReply.CmdError(), CE_Timeout);
    EXPECT_FALSE(devices->Light.FunctionAvailable);
}

TEST_F(CommandLightTest, WriteSendsTheConfiguration)
{
    devices->Light.Config = LRC_SEQ;
    devices->Racon.Config = LRC_BUS;
    TCommandLight light(CT_KXSet);
    EXPECT_EQ(light.Title(), "Write Light/Lantern");
    TCommandRacon racon(CT_KXSet);
    EXPECT_EQ(racon.Title(), "Write Racon");
    station.SetConfig(TStationConfig::Example());
    ASSERT_TRUE(RunCommand(light));
    ASSERT_TRUE(RunCommand(racon));
    EXPECT_EQ(light.CmdError(), CE_Ok);
    EXPECT_EQ(racon.CmdError(), CE_Ok);
    EXPECT_EQ(TakeReceived(), (QStringList{"$PKXR,SET,ATON-LIGHT,SEQ*5F", "$PKXR,SET,ATON-RACON,BUS*53"}));
}

TEST_F(CommandLightTest, StatusSentencesUpdateTheLiveStateAtAnyTime)
{
    TContinuousCommands standing;
    int updates = 0;
    standing.OnUpdateData = [&](TCommandBase*) { ++updates; };
    // The station sends its racon status unasked; the config BUS and the state On checked below
    // come from that sentence.
    link->SendRaw(station.StatusSentence("ATON-RACON"));
    ASSERT_TRUE(WaitUntil([&] { return updates == 1; }));
    EXPECT_TRUE(devices->Racon.FunctionAvailable);
    EXPECT_EQ(devices->Racon.Config, LRC_BUS);
    EXPECT_EQ(devices->Racon.State, LRS_On);
    link->SendRaw(station.StatusSentence("ATON-LIGHT"));
    ASSERT_TRUE(WaitUntil([&] { return updates == 2; }));
    EXPECT_EQ(devices->Light.State, LRS_Error);
}
