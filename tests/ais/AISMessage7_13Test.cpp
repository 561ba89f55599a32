/*
 * Checks the acknowledgement class shared by messages 7 and 13, which is constructed with the
 * message ID it carries. Encoding writes four stations, 168 bits, while decoding accepts fewer and
 * reads absent stations as zero. Random fields are round-tripped, and decoded MMSIs are compared
 * with gpsd's.
 */
#include "ais/AISMessage7_13.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage7_13;
}

TEST(AISMessage7_13, IdentifierAndLength)
{
    // A given 12 ends up as 7. The 168 bits are 40 for the header plus 4 × 32 for the stations.
    for (auto [given, id] : {std::pair{7, 7}, {13, 13}, {12, 7}}) {
        M m{uint8_t(given)};
        EXPECT_EQ(m.MsgID(), id);
        m.Encode();
        EXPECT_EQ(m.BitCount(), 168u); // always four stations
    }
}

TEST(AISMessage7_13, ShortAcknowledgementReadsMissingStationsAsZero)
{
    M m{7};
    m.SetDestinationID1(123456789);
    m.SetSequenceNumberID1(3);
    m.SetDestinationID2(55);
    m.Encode();
    M r{7};
    // A stale DestinationID2 of 99 shows that decoding writes zero over an absent station rather
    // than leaving the old value.
    r.SetDestinationID2(99);
    ASSERT_TRUE(r.Decode(m.DataNMEA().left(12), 0)); // 72 bits: one station
    EXPECT_EQ(r.DestinationID1(), 123456789u);
    EXPECT_EQ(r.SequenceNumberID1(), 3);
    EXPECT_EQ(r.DestinationID2(), 0u);
    EXPECT_EQ(r.SequenceNumberID4(), 0);
}

TEST(AISMessage7_13, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(7);
    for (uint8_t id : {7, 13}) {
        for (int i = 0; i < 50; ++i) {
            M m{id};
            RandomizeFields(M::Layout(), m, random);
            m.Encode();
            M r{id};
            ASSERT_TRUE(r.Decode(m.DataVDM()));
            ExpectSameFields(M::Layout(), m, r);
        }
    }
}

TEST(AISMessage7_13, AgreesWithGpsd)
{
    int compared = 0;
    for (int type : {7, 13}) {
        for (const TDecodedCase& c : GpsdCases(type)) {
            const nlohmann::json& e = c.Expected;
            SCOPED_TRACE(c.Message.Line);
            M m{uint8_t(type)};
            ASSERT_TRUE(m.Decode(c.Message.Sentences));
            EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
            // One acknowledgement ends 8 bits into its third MMSI; gpsd fills the missing bits with zeros.
            for (const char* key : {"mmsi1", "mmsi2", "mmsi3", "mmsi4"}) {
                // key[4] is the digit after "mmsi", which gives DestinationID1 to DestinationID4.
                const QByteArray name = QByteArray("DestinationID") + key[4];
                EXPECT_EQ(ZeroFilledField(M::Layout(), m, name.constData()), e[key].get<uint32_t>()) << key;
            }
            ++compared;
        }
    }
    // Four corpus cases are counted over both types.
    EXPECT_EQ(compared, 4);
}
