/*
 * Checks message 17, a position optionally followed by correction data: the 80-bit form without
 * data, the data part with its words, the cap on the word count when decoding, replacing the held
 * data object, a random round trip, and agreement with gpsd.
 */
#include "ais/AISMessage17.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage17;
}

TEST(AISMessage17, CorrectionDataAreOptional)
{
    M m;
    m.SetLongitude(10);
    m.SetLatitude(54);
    m.Encode();
    EXPECT_EQ(m.BitCount(), 80u);
    // Coordinates are stored in tenths of a minute: 10 × 600 = 6000 in the 18 bits at 40, and 54 ×
    // 600 = 32400 in the 17 bits at 58.
    EXPECT_EQ(m.DataBinary().mid(40, 18), ValueToBits(6000, 18));
    EXPECT_EQ(m.DataBinary().mid(58, 17), ValueToBits(32400, 17));
    double lat = 0, lon = 0;
    ASSERT_TRUE(m.GetCoordinates(lat, lon));
    EXPECT_DOUBLE_EQ(lat, 54.0);

    m.SetDataAvailable(true);
    m.Data()->SetDGNSSData({0xABCDEF, 0x123456});
    m.Data()->SetZCount(4321);
    m.Encode();
    // 80 bits, plus 40 bits of correction header, plus 24 bits per word: 80 + 40 + 2 × 24 = 168.
    EXPECT_EQ(m.BitCount(), 168u);
    M r;
    ASSERT_TRUE(r.Decode(m.DataVDM()));
    EXPECT_EQ(r.Data()->DGNSSData(), (QList<uint32_t>{0xABCDEF, 0x123456}));
    EXPECT_EQ(r.Data()->ZCount(), 4321);
    EXPECT_FALSE(r.DataAvailable()); // decoding leaves the encoder's choice

    // A message announcing 31 words reads 29; words beyond its bits read as 0.
    M many;
    many.SetDataAvailable(true);
    many.Data()->SetN(31);
    many.Encode();
    // 30 characters with no fill bits are 180 bits; after 80 + 40 header bits, 60 remain, which is
    // two and a half words.
    ASSERT_TRUE(r.Decode(many.DataNMEA().left(30), 0));
    // The announced 31 is read as 29, and the last of those words lies past the 180 bits.
    EXPECT_EQ(r.Data()->N(), 29);
    EXPECT_EQ(r.Data()->DGNSSData().last(), 0u);
}

TEST(AISMessage17, DataHeldAreReplaced)
{
    M m;
    auto data = std::make_unique<TDifferentialCorrectionData>();
    data->SetHealth(5);
    m.SetData(std::move(data));
    EXPECT_EQ(m.Data()->Health(), 5);
    // Passing nullptr removes the data held, so the flag set next has nothing to write.
    m.SetData(nullptr);
    m.SetDataAvailable(true);
    m.Encode(); // no data: nothing after the position
    EXPECT_EQ(m.BitCount(), 80u);
    M with;
    with.SetDataAvailable(true);
    with.Encode();
    // Decoding a message that carries data creates a new data object in a receiver that held none.
    ASSERT_TRUE(m.Decode(with.DataVDM()));
    ASSERT_NE(m.Data(), nullptr);
}

TEST(AISMessage17, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(17);
    for (int i = 0; i < 50; ++i) {
        M m;
        RandomizeFields(M::Layout(), m, random);
        m.SetDataAvailable(true);
        m.Data()->SetMessageType(uint8_t(random.bounded(64)));
        m.Data()->SetStationID(uint16_t(random.bounded(1024)));
        // N stays within 0 to 29, the range the decoder keeps; each word is written through the
        // reference DGNSSData returns and drawn from 24 bits.
        m.Data()->SetN(uint8_t(random.bounded(30)));
        for (uint32_t& word : m.Data()->DGNSSData())
            word = random.bounded(1u << 24);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
        EXPECT_EQ(r.Data()->MessageType(), m.Data()->MessageType());
        EXPECT_EQ(r.Data()->StationID(), m.Data()->StationID());
        EXPECT_EQ(r.Data()->DGNSSData(), m.Data()->DGNSSData());
    }
}

TEST(AISMessage17, AgreesWithGpsd)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(17)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Longitude"), e["lon"].get<int32_t>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Latitude"), e["lat"].get<int32_t>());
        // gpsd prints the correction part as bits; read its fields from them.
        const QString bits = GpsdDataBits(e["data"].get<std::string>());
        auto field = [&bits](int start, int width) { return bits.mid(start, width).toUInt(nullptr, 2); };
        const TDifferentialCorrectionData& d = *m.Data();
        EXPECT_EQ(d.MessageType(), field(0, 6));
        EXPECT_EQ(d.StationID(), field(6, 10));
        EXPECT_EQ(d.ZCount(), field(16, 13));
        EXPECT_EQ(d.SequenceNumber(), field(29, 3));
        // The 5-bit count can announce up to 31 words, but this decoder keeps at most 29.
        EXPECT_EQ(d.N(), std::min(field(32, 5), 29u));
        EXPECT_EQ(d.Health(), field(37, 3));
        for (int i = 0; i < d.N(); ++i)
            EXPECT_EQ(d.DGNSSData()[i], bits.size() >= 40 + 24 * i ? field(40 + 24 * i, 24) : 0u) << i;
        ++compared;
    }
    EXPECT_EQ(compared, 2);
}
