/*
 * Checks the message 5 codec: texts cut and padded to their widths, the packed ETA, random round
 * trips and gpsd corpus cases. The 424-bit message spans two sentences, and decoding drops the
 * fill bits after the spare. Texts go out in the 6-bit character set, so characters outside it do
 * not come back as sent.
 */
#include "ais/AISMessage5.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage5;
}

TEST(AISMessage5, TextsAreCutAndPadded)
{
    M m;
    m.SetIMONumber(9999999);
    m.SetName(QStringLiteral("abc"));
    m.SetDestination(QStringLiteral("A DESTINATION BEYOND TWENTY"));
    m.Encode();
    // 424 bits need 71 six-bit characters, 426 bits, so 2 fill bits.
    EXPECT_EQ(m.BitCount(), 424u);
    EXPECT_EQ(m.DataNMEA().size(), 71);
    EXPECT_EQ(m.FillBits(), 2);
    // An unset call sign is 7 blanks.
    EXPECT_EQ(m.CallSign(), QString(7, QLatin1Char(' ')));
    // The call sign sits at bits 70 to 111, each blank sent as 100000.
    EXPECT_EQ(m.DataBinary().mid(70, 42), QStringLiteral("100000").repeated(7)); // seven blanks
    EXPECT_EQ(m.DataBinary().mid(112, 18), QString(18, QLatin1Char('0')));       // lower case goes as value 0
    // The destination is cut to its 20-character width.
    EXPECT_EQ(m.Destination(), QStringLiteral("A DESTINATION BEYOND"));

    M r;
    ASSERT_TRUE(r.Decode(m.DataVDM())); // two sentences; the fill bits after the spare are dropped
    EXPECT_EQ(r.BitCount(), 424u);
    EXPECT_EQ(r.IMONumber(), 9999999u);
    EXPECT_EQ(r.CallSign(), QString(7, QLatin1Char(' ')));
    // The zero value from each lower-case letter decodes as '@'.
    EXPECT_EQ(r.Name(), QStringLiteral("@@@") + QString(17, QLatin1Char(' ')));
    EXPECT_EQ(r.Destination(), m.Destination());
}

TEST(AISMessage5, EstimatedTimeOfArrival)
{
    M m;
    // Month 12, day 12, 23:59 pack as 12<<16 | 12<<11 | 23<<6 | 59 = 0xC65FB at bits 274 to 293.
    m.SetETA({12, 12, 23, 59});
    m.Encode();
    EXPECT_EQ(m.DataBinary().mid(274, 20), ValueToBits(0xC65FB, 20));
    M r;
    ASSERT_TRUE(r.Decode(m.DataVDM()));
    EXPECT_EQ(r.ETA(), (TAISDateTime{12, 12, 23, 59}));
}

TEST(AISMessage5, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(5);
    for (int i = 0; i < 100; ++i) {
        M m;
        // Station IDs are drawn below 2^30 to fit the 30-bit field.
        m.SetStationID(random.bounded(1u << 30));
        RandomizeFields(M::Layout(), m, random);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
    }
}

TEST(AISMessage5, AgreesWithGpsd)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(5)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
        EXPECT_EQ(m.IMONumber(), e["imo"].get<uint32_t>());
        EXPECT_EQ(m.AVI(), e["ais_version"].get<int>());
        EXPECT_EQ(GpsdText(m.CallSign()), QString::fromStdString(e["callsign"].get<std::string>()));
        EXPECT_EQ(GpsdText(m.Name()), QString::fromStdString(e["shipname"].get<std::string>()));
        EXPECT_EQ(m.TypeOfShip(), e["shiptype"].get<int>());
        // Dimension packs bow from bit 21 up, stern in 9 bits from bit 12, port in 6 bits from bit
        // 6 and starboard in the low 6 bits.
        EXPECT_EQ(m.Dimension() >> 21, e["to_bow"].get<uint32_t>());
        EXPECT_EQ((m.Dimension() >> 12) & 0x1FF, e["to_stern"].get<uint32_t>());
        EXPECT_EQ((m.Dimension() >> 6) & 0x3F, e["to_port"].get<uint32_t>());
        EXPECT_EQ(m.Dimension() & 0x3F, e["to_starboard"].get<uint32_t>());
        EXPECT_EQ(m.TypeOfElPosFix(), e["epfd"].get<int>());
        const TAISDateTime eta = m.ETA();
        // gpsd prints the ETA as "MM-DDTHH:MMZ" with no year.
        EXPECT_EQ(QString::asprintf("%02d-%02dT%02d:%02dZ", eta.Month, eta.Day, eta.Hour, eta.Minute),
                  QString::fromStdString(e["eta"].get<std::string>()));
        EXPECT_EQ(m.MPSD(), e["draught"].get<int>());
        EXPECT_EQ(GpsdText(m.Destination()), QString::fromStdString(e["destination"].get<std::string>()));
        // The codec holds DTE as a bool; gpsd prints 0 or 1.
        EXPECT_EQ(m.DTE(), e["dte"].get<int>() != 0);
        ++compared;
    }
    EXPECT_EQ(compared, 3);
}
