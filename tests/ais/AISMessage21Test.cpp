/*
 * Checks message 21: the optional name extension and the zeros that pad it to a byte boundary, the
 * cuts of both name fields, how a trailing character of value 0 reads back, random round trips,
 * agreement with gpsd and libais, and decoding cut sentences.
 */
#include "ais/AISMessage21.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage21;
}

TEST(AISMessage21, NameExtensionAndByteBoundary)
{
    struct TCase {
        int ExtensionChars;
        uint32_t Bits;
        int ByteBoundary;
    };
    // 272 bits without an extension, plus 6 per character, then zeros up to the next multiple of
    // 8: 1 character is 278 + 2, 7 are 314 + 6, 13 are 350 + 2. 20 characters are cut to 14, which
    // gives the same 360 bits as 14.
    const TCase cases[] = {{0, 272, 0}, {1, 280, 2}, {2, 288, 4}, {3, 296, 6}, {4, 296, 0},
                           {7, 320, 6}, {13, 352, 2}, {14, 360, 4}, {20, 360, 4}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ExtensionChars);
        M m;
        m.SetNameOfAToN(QStringLiteral("ABC"));
        const QString extension = QStringLiteral("EXTENSIONOFTWENTYCHR").left(c.ExtensionChars);
        m.SetNameOfAToNExt(extension);
        m.Encode();
        EXPECT_EQ(m.BitCount(), c.Bits);
        EXPECT_EQ(m.SpareByteBoundary(), c.ByteBoundary);
        // The name is padded with blanks to 20 characters even though only 3 were given.
        EXPECT_EQ(m.NameOfAToN(), QStringLiteral("ABC") + QString(17, QLatin1Char(' ')));
        EXPECT_EQ(m.NameOfAToNExt(), extension.left(14));
        // The last ByteBoundary bits of the message are the padding zeros.
        EXPECT_TRUE(m.DataBinary().endsWith(QString(c.ByteBoundary, QLatin1Char('0'))));
        // The zeros up to the byte boundary and the sentence's fill bits are no characters of the extension.
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        EXPECT_EQ(r.NameOfAToNExt(), m.NameOfAToNExt());
        EXPECT_EQ(r.NameOfAToN(), m.NameOfAToN());
    }
    M plain;
    plain.SetNameOfAToN(QStringLiteral("ABC"));
    plain.Encode();
    EXPECT_EQ(plain.DataNMEA().size(), 46);
    // Without an extension, 272 bits need 46 characters, which hold 276 bits, so 4 fill bits end
    // the sentence.
    EXPECT_EQ(plain.FillBits(), 4);
}

TEST(AISMessage21, TextsAreCutInTheFields)
{
    M m;
    m.SetNameOfAToN(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    m.SetNameOfAToNExt(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    m.Encode();
    EXPECT_EQ(m.NameOfAToN(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    // The name is cut to 20 characters and the extension to 14.
    EXPECT_EQ(m.NameOfAToNExt(), QStringLiteral("ABCDEFGHIJKLMN"));
}

TEST(AISMessage21, AnExtensionCharacterOfValueZeroIsOnlyDroppedWhereItCanBePadding)
{
    // A 4-character extension ending in value 0 has no padding; the same bits could also be 3 characters and
    // six zeros, which is what an encoder sends for 3 characters, so that is how they read.
    M m;
    // Here @ is the character of value 0.
    m.SetNameOfAToNExt(QStringLiteral("AB@C@"));
    m.Encode();
    M r;
    ASSERT_TRUE(r.Decode(m.DataVDM()));
    EXPECT_EQ(r.NameOfAToNExt(), QStringLiteral("AB@C@")); // 5 characters: 30 bits and 2 of padding
    m.SetNameOfAToNExt(QStringLiteral("ABC@"));
    m.Encode();
    ASSERT_TRUE(r.Decode(m.DataVDM()));
    EXPECT_EQ(r.NameOfAToNExt(), QStringLiteral("ABC"));
}

TEST(AISMessage21, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(21);
    for (int i = 0; i < 100; ++i) {
        M m;
        m.SetStationID(random.bounded(1u << 30));
        RandomizeFields(M::Layout(), m, random);
        QString extension;
        for (int k = int(random.bounded(15)); k > 0; --k)
            extension += TAISFieldTypes::Get6BitChar(uint8_t(1 + random.bounded(63)));
        m.SetNameOfAToNExt(extension);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
        EXPECT_EQ(r.NameOfAToNExt(), extension);
    }
}

TEST(AISMessage21, AgreesWithGpsd)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(21)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
        EXPECT_EQ(m.TypeOfAToN(), e["aid_type"].get<int>());
        // gpsd prints the name and its extension as one string.
        EXPECT_EQ(GpsdText(m.NameOfAToN() + m.NameOfAToNExt()), QString::fromStdString(e["name"].get<std::string>()));
        EXPECT_EQ(m.PositionAccuracy() == PA_High, e["accuracy"].get<bool>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Longitude"), e["lon"].get<int32_t>());
        EXPECT_EQ(SignedField(M::Layout(), m, "Latitude"), e["lat"].get<int32_t>());
        // Dimension packs bow (9 bits from bit 21), stern (9 from bit 12), and port and starboard
        // (6 each) into one value.
        EXPECT_EQ(m.Dimension() >> 21, e["to_bow"].get<uint32_t>());
        EXPECT_EQ((m.Dimension() >> 12) & 0x1FF, e["to_stern"].get<uint32_t>());
        EXPECT_EQ((m.Dimension() >> 6) & 0x3F, e["to_port"].get<uint32_t>());
        EXPECT_EQ(m.Dimension() & 0x3F, e["to_starboard"].get<uint32_t>());
        EXPECT_EQ(m.TypeOfElPosFix(), e["epfd"].get<int>());
        EXPECT_EQ(m.TimeStamp(), e["second"].get<int>());
        // gpsd's regional field holds the AtoN status for this message.
        EXPECT_EQ(m.AtoNStatus(), e["regional"].get<int>());
        EXPECT_EQ(m.OffPosition(), e["off_position"].get<bool>());
        EXPECT_EQ(m.RAIM(), e["raim"].get<bool>());
        EXPECT_EQ(m.VirtualFlag(), e["virtual_aid"].get<bool>());
        ++compared;
    }
    EXPECT_EQ(compared, 2);
}

TEST(AISMessage21, AgreesWithLibais)
{
    int compared = 0;
    for (const TDecodedCase& c : LibaisCases(21)) {
        const nlohmann::json& e = c.Expected;
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.AssignedMode(), e["assigned"].get<bool>());
        EXPECT_EQ(m.Spare().Value, e["spare"].get<uint32_t>());
        EXPECT_EQ(m.OffPosition(), e["off_position"].get<bool>());
        EXPECT_EQ(m.AtoNStatus(), e["regional"].get<int>());
        EXPECT_FLOAT_EQ(float(m.Longitude()), e["lon"].get<float>());
        ++compared;
    }
    EXPECT_EQ(compared, 1);
}

TEST(AISMessage21, CutMessagesDecodeWithoutHarm)
{
    M m;
    m.SetNameOfAToN(QStringLiteral("NAME"));
    m.SetNameOfAToNExt(QStringLiteral("EXTENDED"));
    m.Encode();
    M r;
    // The encoded sentence carries an 8-character extension, so some of the prefixes
    // DecodeEveryPrefix tries end inside it.
    DecodeEveryPrefix(r, m.DataNMEA());
}
