#include "ais/AISMessage26.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage26;
}

TEST(AISMessage26, DataLimitFollowsTheFlagsAsTheyStand)
{
    struct TCase {
        bool Destination, Structured;
        qsizetype Bytes;
    };
    const TCase cases[] = {{true, true, 119}, {true, false, 121}, {false, true, 123}, {false, false, 125}};
    for (const TCase& c : cases) {
        M m;
        m.SetDestinationIndicator(c.Destination);
        m.SetBinaryDataFlag(c.Structured);
        m.SetBinaryData(QByteArray(200, 'x'));
        EXPECT_EQ(m.BinaryData().size(), c.Bytes);
    }
}

TEST(AISMessage26, TrailerIsTheLastTwentyFourBits)
{
    // Header and flags 40 bits, 2 data bytes, the trailer: 80 bits, given in the raw test-script form.
    M m;
    m.SetBinaryData(QByteArray("\xAB\xCD", 2));
    m.SetSpare2(TSpare{0xA, 0});
    m.SetComStateSelFlag(CSSF_ITDMA);
    m.CommunicationState()->SetSlotIncrementVal(1000);
    m.Encode();
    ASSERT_EQ(m.BitCount(), 80u);
    M r;
    ASSERT_TRUE(r.Decode(m.DataTestScriptRaw()));
    EXPECT_EQ(r.BinaryData(), QByteArray("\xAB\xCD", 2));
    EXPECT_EQ(r.Spare2().Value, 0xAu);
    EXPECT_EQ(r.ComStateSelFlag(), CSSF_ITDMA);
    uint16_t increment = 0;
    EXPECT_TRUE(r.ReadSlotIncrement(increment));
    EXPECT_EQ(increment, 1000);

    // The sentence says which bits are padding, so the armoured form decodes the same.
    ASSERT_TRUE(r.Decode(m.DataVDM()));
    EXPECT_EQ(r.BinaryData(), QByteArray("\xAB\xCD", 2));
    EXPECT_EQ(r.CommunicationState()->ComState(), m.CommunicationState()->ComState());
    // A bare payload without its fill count keeps the 4 padding bits as message bits.
    ASSERT_TRUE(r.Decode(m.DataNMEA()));
    EXPECT_EQ(r.BinaryData().size(), 3);
}

TEST(AISMessage26, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(26);
    for (int i = 0; i < 100; ++i) {
        M m;
        RandomizeFields(M::Layout(), m, random);
        RandomizeFields(M::DestinationLayout(), m, random);
        RandomizeFields(M::ApplicationLayout(), m, random);
        RandomizeFields(M::TrailerLayout(), m, random);
        QByteArray data(int(random.bounded(126)), '\0');
        for (char& byte : data)
            byte = char(random.bounded(256));
        m.SetBinaryData(data);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
        ExpectSameFields(M::TrailerLayout(), m, r);
        EXPECT_EQ(r.BinaryData(), m.BinaryData());
    }
}

TEST(AISMessage26, AgreesWithGpsdAndLibais)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(26)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.RepeatIndicator(), e["repeat"].get<int>());
        EXPECT_EQ(m.DestinationIndicator(), e["addressed"].get<bool>());
        EXPECT_EQ(m.BinaryDataFlag(), e["structured"].get<bool>());
        QString ours;
        QString theirs = GpsdDataBits(e["data"].get<std::string>());
        if (m.DestinationIndicator()) {
            EXPECT_EQ(m.DestinationID(), e["dest_mmsi"].get<uint32_t>());
            ours += ValueToBits(m.Spare1().Value, 2); // gpsd reads the 2 spare bits as data
        }
        if (m.BinaryDataFlag()) {
            ours += ValueToBits(m.ApplicationIdentifier(), 16);
            theirs.prepend(ValueToBits(e["app_id"].get<uint32_t>(), 16));
        }
        const uint32_t dataBits =
            m.BitCount() - 40 - (m.DestinationIndicator() ? 32 : 0) - (m.BinaryDataFlag() ? 16 : 0) - 24;
        ours += BytesToBits(m.BinaryData(), dataBits);
        // gpsd takes a 20-bit radio field as the trailer, so the 4 spare bits before it end its data.
        ours += ValueToBits(m.Spare2().Value, 4);
        EXPECT_EQ(ours, theirs);
        // gpsd 3.22 prints 0 for the radio field of message 26 whatever was sent.
        EXPECT_EQ(e["radio"].get<uint32_t>(), 0u);
        EXPECT_EQ((uint32_t(m.ComStateSelFlag()) << 19) | m.CommunicationState()->ComState(),
                  m.DataBinary().right(20).toUInt(nullptr, 2));
        ++compared;
    }
    for (const TDecodedCase& c : LibaisCases(26)) {
        const nlohmann::json& e = c.Expected;
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.DestinationID(), e["dest_mmsi"].get<uint32_t>());
        // Like gpsd, libais reads the application identifier from just after the MMSI, where ITU-R M.1371 has
        // 2 spare bits first.
        ASSERT_TRUE(m.DestinationIndicator() && m.BinaryDataFlag());
        const uint32_t theirs = (m.Spare1().Value << 14) | (m.ApplicationIdentifier() >> 2);
        EXPECT_EQ(theirs >> 6, e["dac"].get<uint32_t>());
        EXPECT_EQ(theirs & 0x3F, e["fid"].get<uint32_t>());
        EXPECT_EQ(m.CommunicationState()->SyncState(), e["sync_state"].get<int>());
        EXPECT_EQ(m.CommunicationState()->ReceivedStationsVal(), e["received_stations"].get<int>());
        ++compared;
    }
    EXPECT_EQ(compared, 6);
}
