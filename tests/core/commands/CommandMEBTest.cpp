/*
 * Checks the MEB command, which writes one message sentence or reads all of them from the station.
 * A read groups the returned sentences by MMSI, message ID and message index. It joins their
 * payloads in sentence-number order through MergeRecords and stores each message in the device
 * slot given by its message index. A write sends one record as one sentence, so a multi-sentence
 * message takes one command per record, as the round-trip test does with GetMEBRecords.
 */
#include "core/commands/CommandMEB.h"

#include "tests/support/StationTest.h"

namespace {

class CommandMEBTest : public TStationTest {
protected:
    // A device with three empty message 8 entries.
    TDeviceData* AddDevice(uint64_t mmsi)
    {
        auto dev = std::make_unique<TDeviceData>();
        dev->MMSI = mmsi;
        for (int i = 0; i < 3; ++i)
            dev->AddMessage(8, TDeviceData::DefaultMessage(false));
        TDeviceData* raw = dev.get();
        devices->AddDevice(std::move(dev));
        return raw;
    }
};

} // namespace

TEST_F(CommandMEBTest, WriteSendsOneSentence)
{
    TMEBMessageRecord plain = TCommandMEB::DefaultRecord();
    plain.SentenceMax = 1;
    plain.SentenceNo = 1;
    plain.MMSI = 2111111;
    plain.MsgID = 8;
    plain.BinaryFlag = true;
    plain.Payload = QStringLiteral("0@@");
    plain.DestMMSI = 211000001; // not addressed: the destination stays empty
    TMEBMessageRecord addressed = plain;
    addressed.MsgID = 6;
    // The addressed record differs in message ID, index, fill bits and channel, and only it
    // carries the destination MMSI into the sentence.
    addressed.MsgIndex = 1;
    addressed.Addressed = true;
    addressed.FillBits = 4;
    addressed.Channel = 1;
    struct Case {
        TMEBMessageRecord record;
        QString expected;
    };
    // The MMSI is padded to nine digits and the message ID to two. The field after the sequential
    // identifier follows Channel: 1 for the addressed record, 2 for the default one.
    const Case cases[] = {
        {plain, "$AIMEB,1,1,0,2,002111111,08,0,0,,1,C,0@@,0*24"},
        {addressed, "$AIMEB,1,1,0,1,002111111,06,1,0,211000001,1,C,0@@,4*1F"},
    };
    for (const Case& c : cases) {
        TCommandMEB cmd(CT_AISet, c.record);
        EXPECT_EQ(cmd.Title(), "Write MEB");
        ASSERT_TRUE(RunCommand(cmd));
        EXPECT_EQ(cmd.CmdError(), CE_Ok);
        EXPECT_EQ(TakeReceived(), QStringList{c.expected});
    }
}

TEST_F(CommandMEBTest, ReadJoinsTheSentencesOfEachMessage)
{
    TDeviceData* a = AddDevice(2111111);
    TDeviceData* b = AddDevice(992111112);
    TCommandMEB cmd(CT_AIGet, TCommandMEB::DefaultRecord());
    EXPECT_EQ(cmd.Title(), "Read MEB");
    ASSERT_TRUE(RunWithReplies(cmd, "AIQ,MEB",
                               {// three sentences of one message, out of order
                                "AIMEB,3,1,0,1,002111111,08,0,0,,1,C,AAA,2",
                                "AIMEB,3,3,0,1,002111111,08,0,0,,1,C,CCC,2",
                                "AIMEB,3,2,0,1,002111111,08,0,0,,1,C,BBB,2",
                                // the same message ID and index for another AtoN, addressed
                                "AIMEB,1,1,1,2,992111112,08,0,0,211000001,1,C,XYZ,4",
                                // a text message: binary flag as a word
                                "AIMEB,1,1,2,2,002111111,08,1,0,,False,C,TXT,x",
                                // a sequential identifier that does not exist
                                "AIMEB,1,1,4,2,002111111,08,2,0,,1,C,BAD,0",
                                "AIMEB,1,2,4,2,002111111,08,2,0,,1,C,BAD,0"}));
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    // The slot is chosen by the message index field, not by the sequential identifier: the text
    // message with index 1 lands in Message8[1].
    EXPECT_EQ(a->Message8[0].Payload, "AAABBBCCC");
    EXPECT_EQ(a->Message8[0].AISChannel, 1);
    EXPECT_EQ(a->Message8[0].FillBits, 2) << "the station's fill bits are kept";
    EXPECT_FALSE(a->Message8[0].Addressed);
    EXPECT_TRUE(a->Message8[0].BinaryDataFlag);
    EXPECT_EQ(a->Message8[1].Payload, "TXT");
    EXPECT_FALSE(a->Message8[1].BinaryDataFlag);
    EXPECT_EQ(a->Message8[1].FillBits, 0) << "fill bits that are no number read as 0";
    EXPECT_EQ(a->Message8[2].Payload, "") << "sentences under a sequential identifier outside 0 to 3 are dropped";
    EXPECT_EQ(b->Message8[0].Payload, "XYZ");
    EXPECT_TRUE(b->Message8[0].Addressed) << "a destination makes the message addressed";
    EXPECT_EQ(b->Message8[0].DestinationMMSI, 211000001u);
    EXPECT_EQ(b->Message8[0].FillBits, 4);
}

TEST_F(CommandMEBTest, ReadThenWriteGivesTheStationTheSameSentences)
{
    TDeviceData* dev = AddDevice(2111111);
    const QStringList sentences = {"AIMEB,2,1,0,1,002111111,08,0,0,211000001,1,C,"
                                   "5E@000000000000000000000000000,3",
                                   "AIMEB,2,2,0,1,002111111,08,0,0,211000001,1,C,01,3"};
    TCommandMEB read(CT_AIGet, TCommandMEB::DefaultRecord());
    ASSERT_TRUE(RunWithReplies(read, "AIQ,MEB", sentences));
    // Discards the AIQ query, so only the written sentences are compared.
    TakeReceived();
    // GetMEBRecords yields one record per stored sentence, and each record is written with its own
    // command.
    for (const TMEBMessageRecord& record : dev->GetMEBRecords(8, 0)) {
        TCommandMEB write(CT_AISet, record);
        ASSERT_TRUE(RunCommand(write));
    }
    QStringList expected;
    for (const QString& s : sentences)
        expected << QString::fromLatin1(TSimStation::Frame(s)).trimmed();
    EXPECT_EQ(TakeReceived(), expected);
}

TEST(CommandMEB, MergeKeepsMessagesApart)
{
    auto sentence = [](uint32_t mmsi, int id, int index, int no, const char* payload) {
        TMEBMessageRecord r;
        r.MMSI = mmsi;
        r.MsgID = id;
        r.MsgIndex = index;
        r.SentenceNo = no;
        r.Payload = QString::fromLatin1(payload);
        return r;
    };
    // Sentences 2 and 1 of MMSI 2, ID 8, index 0 join as ab, while the other MMSI and the other
    // message ID stay separate. The result is ordered by MMSI and then by message ID.
    const QList<TMEBMessageRecord> merged = TCommandMEB::MergeRecords(
        {sentence(2, 8, 0, 2, "b"), sentence(1, 8, 0, 1, "x"), sentence(2, 8, 0, 1, "a"), sentence(2, 6, 0, 1, "c")});
    ASSERT_EQ(merged.size(), 3);
    EXPECT_EQ(merged[0].Payload, "x");
    EXPECT_EQ(merged[1].Payload, "c");
    EXPECT_EQ(merged[2].Payload, "ab");
}
