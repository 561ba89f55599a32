/*
 * Checks message 19: the ship name padded or cut to 20 characters, the 312-bit length, a random
 * round trip, and agreement with gpsd, including the packed dimension field.
 */
#include "ais/AISMessage19.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage19;
}

TEST(AISMessage19, NameIsPaddedToTwentyCharacters)
{
    M m;
    m.SetName(QStringLiteral("ABC"));
    m.Encode();
    // 312 bits is this message's fixed length; 312 / 6 gives the 52 characters checked below.
    EXPECT_EQ(m.BitCount(), 312u);
    EXPECT_EQ(m.Name(), QStringLiteral("ABC") + QString(17, QLatin1Char(' ')));
    // The name starts at bit 143, where A, B and C are the 6-bit values 1, 2 and 3.
    EXPECT_EQ(m.DataBinary().mid(143, 18), QStringLiteral("000001000010000011"));
    EXPECT_EQ(m.DataBinary().mid(161, 6), QStringLiteral("100000")); // a blank
    M r;
    ASSERT_TRUE(r.Decode(m.DataVDM()));
    EXPECT_EQ(r.Name(), m.Name());
    EXPECT_EQ(m.DataNMEA().size(), 52);

    m.SetName(QStringLiteral("A NAME LONGER THAN TWENTY"));
    m.Encode();
    // A name longer than 20 characters is cut to its first 20 at encoding.
    EXPECT_EQ(m.Name(), QStringLiteral("A NAME LONGER THAN T"));
}

TEST(AISMessage19, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(19);
    for (int i = 0; i < 100; ++i) {
        M m;
        m.SetStationID(random.bounded(1u << 30));
        RandomizeFields(M::Layout(), m, random);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
    }
}

TEST(AISMessage19, AgreesWithGpsd)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(19)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
        EXPECT_EQ(m.Spare1().Value, e["reserved"].get<uint32_t>());
        EXPECT_EQ(RawField(M::Layout(), m, "SOG"), e["speed"].get<uint32_t>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Longitude"), e["lon"].get<int32_t>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Latitude"), e["lat"].get<int32_t>());
        EXPECT_EQ(RawField(M::Layout(), m, "COG"), e["course"].get<uint32_t>());
        EXPECT_EQ(m.TrueHeading(), e["heading"].get<int>());
        EXPECT_EQ(m.TimeStamp(), e["second"].get<int>());
        EXPECT_EQ(m.Spare2().Value, e["regional"].get<uint32_t>());
        // The decoded name keeps all 20 characters, padding included.
        EXPECT_EQ(m.Name().size(), 20);
        EXPECT_EQ(GpsdText(m.Name()), QString::fromStdString(e["shipname"].get<std::string>()));
        EXPECT_EQ(m.TypeOfShip(), e["shiptype"].get<int>());
        // Dimension packs four parts into 30 bits: bow in 9 bits from bit 21, stern in 9 from bit
        // 12, port in 6 from bit 6, and starboard in the low 6.
        EXPECT_EQ(m.Dimension() >> 21, e["to_bow"].get<uint32_t>());
        EXPECT_EQ((m.Dimension() >> 12) & 0x1FF, e["to_stern"].get<uint32_t>());
        EXPECT_EQ((m.Dimension() >> 6) & 0x3F, e["to_port"].get<uint32_t>());
        EXPECT_EQ(m.Dimension() & 0x3F, e["to_starboard"].get<uint32_t>());
        EXPECT_EQ(m.TypeOfElPosFix(), e["epfd"].get<int>());
        EXPECT_EQ(m.RAIM(), e["raim"].get<bool>());
        // gpsd gives the DTE as a number, and any non-zero value counts as set.
        EXPECT_EQ(m.DTE(), e["dte"].get<int>() != 0);
        EXPECT_EQ(m.AssignedMode(), e["assigned"].get<bool>());
        ++compared;
    }
    EXPECT_EQ(compared, 1);
}
