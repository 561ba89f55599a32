/*
 * Tests the AID command. A read sends "AIQ,AID", rebuilds the whole device list from the replies
 * in the order they arrive, and takes the station MMSI from the first reply. It keeps collecting
 * while replies come within kCollectIntervalMs of each other. A write sends one device's
 * identification and reports the station's acknowledgement or refusal. The tests also cover
 * replies that arrive after the read has ended, with and without its queue having finished, and
 * map the type letters to device types.
 */
#include "core/commands/CommandAID.h"

#include "tests/support/StationTest.h"

#include <QElapsedTimer>

namespace {

class CommandAIDTest : public TStationTest {
protected:
    // Collects the MMSIs in list order, so one comparison checks both which devices the read built
    // and their order.
    QList<uint64_t> DeviceMMSIs() const
    {
        QList<uint64_t> mmsis;
        for (const auto& dev : devices->Devices())
            mmsis << dev->MMSI;
        return mmsis;
    }
};

} // namespace

TEST_F(CommandAIDTest, ReadRebuildsTheDeviceListInReplyOrder)
{
    // An unnamed device placed first must not survive: the expected list holds only the three
    // replied MMSIs.
    devices->AddDevice(std::make_unique<TDeviceData>()); // whatever was there goes
    TCommandAID cmd(CT_AIGet);
    EXPECT_EQ(cmd.Title(), "Read AID");
    ASSERT_TRUE(RunCommand(cmd));
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    EXPECT_EQ(TakeReceived(), QStringList{"$AIAIQ,AID*31"});
    EXPECT_EQ(DeviceMMSIs(), (QList<uint64_t>{2111111, 992111112, 992111113}));
    // The station MMSI comes from the replies' first field, 002111111.
    EXPECT_EQ(devices->AtoNStation(), 2111111u);
    const auto& list = devices->Devices();
    EXPECT_TRUE(list[0]->RealAtoN());
    EXPECT_EQ(list[0]->DeviceType, RealAtoN);
    EXPECT_FALSE(list[1]->RealAtoN());
    EXPECT_EQ(list[1]->DeviceType, VirtualSynAtoN);
}

TEST_F(CommandAIDTest, RepliesSpreadOverTimeAreCollectedUntilThreeHundredMillisecondsPass)
{
    // Sent a tenth of a second apart. Whether they all belong to the read depends on when the command
    // took them, which a busy machine stretches: the check is made when each came within the collect
    // time of the one before, and the read is tried again when they did not.
    station.Script("AIQ,AID", {SR_Silent});
    // Timing on a loaded machine can split the replies across the collect window. The loop
    // retries, and only the last attempt checks whatever spread it got.
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        TCommandAID cmd(CT_AIGet);
        QElapsedTimer clock;
        clock.start();
        QList<qint64> taken; // when the command took each reply
        // Records when the command received each reply, measured from just before sending.
        cmd.OnCommandReply = [&](TCommandBase*, const QString&) { taken << clock.elapsed(); };
        cmd.CreateCommand();
        cmd.Send();
        QElapsedTimer sinceLast;
        // All three come from station 002111111, with type letters P, C and M.
        for (const char* aton : {"002111111,P", "992111112,C", "992111113,M"}) {
            link->SendRaw(TSimStation::Frame(QStringLiteral("AIAID,002111111,1,%1,C").arg(aton)));
            sinceLast.start();
            ServeFor(100);
        }
        ASSERT_TRUE(WaitUntil([&] { return cmd.Finished(); }));
        // The read may finish only once the collect time has passed since the last reply.
        EXPECT_GE(sinceLast.elapsed(), 300);
        // All three reached it, late ones too: none is left on its way to the next attempt.
        ASSERT_TRUE(WaitUntil([&] { return taken.size() == 3; }));
        bool spread = true;
        // The replies count as spread only if each arrived less than kCollectIntervalMs after the
        // one before. A larger gap could end the read early and give a shorter list.
        for (qsizetype i = 1; spread && i < taken.size(); ++i)
            spread = taken[i] - taken[i - 1] < qint64(TCommandAID::kCollectIntervalMs);
        if (!spread && attempt + 1 < kAttempts)
            continue;
        EXPECT_EQ(cmd.CmdError(), CE_Ok);
        ASSERT_EQ(DeviceMMSIs(), (QList<uint64_t>{2111111, 992111112, 992111113}));
        // The first reply is the station's own AtoN, whatever its letter.
        EXPECT_TRUE(devices->Devices()[0]->RealAtoN());
        EXPECT_EQ(devices->Devices()[0]->DeviceType, ParentAtoN);
        EXPECT_EQ(devices->Devices()[1]->DeviceType, ChildAtoN);
        EXPECT_EQ(devices->Devices()[2]->DeviceType, Maintance);
        break;
    }
}

TEST_F(CommandAIDTest, ReplyEdgeCases)
{
    struct Case {
        const char* name;
        QStringList replies;
        E_CmdError result;
        QList<uint64_t> mmsis;
    };
    // MMSI 0 means an unconfigured station: the read fails with CE_Other but still leaves one real
    // AtoN entry with MMSI 0. A repeated MMSI keeps its first position and takes the later data. A
    // reply that is short or has a bad MMSI is dropped without ending the read.
    const QList<Case> cases = {
        {"an unconfigured station", {"AIAID,000000000,1,000000000,R,C"}, CE_Other, {0}},
        {"the same MMSI twice: the later replaces the earlier",
         {"AIAID,002111111,1,002111111,R,C", "AIAID,002111111,1,992111112,V,C", "AIAID,002111111,1,002111111,V,C"},
         CE_Ok,
         {2111111, 992111112}},
        {"a reply of another field count is ignored",
         {"AIAID,002111111,1,002111111,R,C", "AIAID,002111111,1,992111112,V"},
         CE_Ok,
         {2111111}},
        {"an MMSI that is not a number ends that reply",
         {"AIAID,002111111,1,99211111X,V,C", "AIAID,002111111,1,002111111,R,C"},
         CE_Ok,
         {2111111}},
    };
    for (const Case& c : cases) {
        devices->ClearDevices();
        // The scripted station stays silent, so the only replies are the ones this case sends.
        station.Script("AIQ,AID", {SR_Silent});
        QByteArray block;
        // All of a case's replies go in one block, so they arrive together inside one collect
        // window.
        for (const QString& r : c.replies)
            block += TSimStation::Frame(r);
        TCommandAID cmd(CT_AIGet);
        cmd.CreateCommand();
        cmd.Send();
        link->SendRaw(block);
        ASSERT_TRUE(WaitUntil([&] { return cmd.Finished(); })) << c.name;
        EXPECT_EQ(cmd.CmdError(), c.result) << c.name;
        EXPECT_EQ(DeviceMMSIs(), c.mmsis) << c.name;
        if (c.result == CE_Other) {
            EXPECT_TRUE(devices->Devices()[0]->RealAtoN()) << c.name;
        }
    }
}

TEST_F(CommandAIDTest, OnlyUnusableRepliesLeaveTheDeviceListAlone)
{
    // Replies the read cannot take must neither hang it nor empty the device list.
    devices->AddDevice(std::make_unique<TDeviceData>());
    devices->Devices()[0]->MMSI = 123456789;
    // Here every reply has the wrong field count: the read times out instead of hanging, and the
    // old list is kept.
    station.Script("AIQ,AID", {SR_WrongFieldCount});
    TCommandAID cmd(CT_AIGet);
    ASSERT_TRUE(RunCommand(cmd));
    EXPECT_EQ(cmd.CmdError(), CE_Timeout);
    EXPECT_EQ(DeviceMMSIs(), QList<uint64_t>{123456789});
}

TEST_F(CommandAIDTest, LateReplyAfterCompletionNeverHandsOverTheSameDevicesAgain)
{
    TCommandAID cmd(CT_AIGet);
    ASSERT_TRUE(RunCommand(cmd));
    ASSERT_EQ(devices->DeviceCount(), 3);
    int finishes = 0;
    cmd.OnCommandFinished = [&](TCommandBase*) { ++finishes; };
    // A stray reply long after the end: it is still evaluated and completes the read again.
    link->SendRaw(TSimStation::Frame("AIAID,002111111,1,992111119,V,C"));
    ASSERT_TRUE(WaitUntil([&] { return finishes == 1; }));
    ASSERT_EQ(DeviceMMSIs(), QList<uint64_t>{992111119});
    for (const auto& dev : devices->Devices())
        EXPECT_NE(dev, nullptr);
}

TEST_F(CommandAIDTest, LateReplyAfterItsQueueEndedLeavesTheDeviceListAlone)
{
    TCommandAID cmd(CT_AIGet);
    ASSERT_TRUE(RunCommand(cmd));
    ASSERT_EQ(devices->DeviceCount(), 3);
    const TDeviceData* first = devices->Devices()[0].get();
    devices->Devices()[0]->Name = QStringLiteral("EDITED");
    // Once its queue has ended, the command still receives a reply but must neither finish nor
    // touch the list.
    cmd.SetQueueEnded(true);
    int finishes = 0;
    cmd.OnCommandFinished = [&](TCommandBase*) { ++finishes; };
    int taken = 0;
    cmd.OnCommandReply = [&](TCommandBase*, const QString&) { ++taken; };
    link->SendRaw(TSimStation::Frame("AIAID,002111111,1,992111119,V,C"));
    ASSERT_TRUE(WaitUntil([&] { return taken == 1; }));
    // Three collect times is long enough for any collect that had started to finish.
    ServeFor(TCommandAID::kCollectIntervalMs * 3); // a collect time it must not have started
    EXPECT_EQ(finishes, 0);
    ASSERT_EQ(DeviceMMSIs(), (QList<uint64_t>{2111111, 992111112, 992111113}));
    // Same object and kept edit: the list was not rebuilt, even with equal MMSIs.
    EXPECT_EQ(devices->Devices()[0].get(), first);
    EXPECT_EQ(devices->Devices()[0]->Name, "EDITED");
}

TEST_F(CommandAIDTest, WriteSendsTheIdentificationAndTakesTheAcknowledgement)
{
    devices->SetAtoNStation(2111111);
    TDeviceData real;
    real.MMSI = 2111111;
    real.SetRealAtoN(true);
    TDeviceData virt;
    virt.MMSI = 992111112;

    // A real AtoN is sent with "R" and any other with "V". Both carry the station MMSI set above
    // in their second field.
    TCommandAID writeReal(CT_AISet, &real);
    EXPECT_EQ(writeReal.Title(), "Write AID");
    ASSERT_TRUE(RunCommand(writeReal));
    EXPECT_EQ(writeReal.CmdError(), CE_Ok);
    TCommandAID writeVirtual(CT_AISet, &virt);
    ASSERT_TRUE(RunCommand(writeVirtual));
    EXPECT_EQ(TakeReceived(),
              (QStringList{"$AIAID,002111111,1,002111111,R,C*48", "$AIAID,002111111,1,992111112,V,C*4F"}));

    // A refusal of the write gives CE_NAK.
    station.Script("AIAID", {SR_Nack});
    TCommandAID refused(CT_AISet, &virt);
    ASSERT_TRUE(RunCommand(refused));
    EXPECT_EQ(refused.CmdError(), CE_NAK);
}

TEST(CommandAID, TypeLetters)
{
    EXPECT_EQ(TCommandAID::StrToDeviceType("R"), RealAtoN);
    EXPECT_EQ(TCommandAID::StrToDeviceType("V"), VirtualSynAtoN);
    EXPECT_EQ(TCommandAID::StrToDeviceType("P"), ParentAtoN);
    EXPECT_EQ(TCommandAID::StrToDeviceType("C"), ChildAtoN);
    EXPECT_EQ(TCommandAID::StrToDeviceType("M"), Maintance);
    // Only the uppercase letters R, P, C and M are recognised; lowercase and empty fall back to a
    // virtual AtoN.
    EXPECT_EQ(TCommandAID::StrToDeviceType("r"), VirtualSynAtoN);
    EXPECT_EQ(TCommandAID::StrToDeviceType(""), VirtualSynAtoN);
}
