/*
 * Checks TNMEA framing. Encode appends '*' and a two-digit upper-case checksum to a body. Decode
 * drops line ends wherever they sit, verifies that checksum and splits the body at commas into
 * Data. A tag block between backslashes carries its own checksum and is encoded and checked apart
 * from the sentence, so a bad tag checksum costs only TagBlock.
 */
#include "core/NMEA.h"

#include <gtest/gtest.h>

namespace {

TEST(NMEA, EncodeAppendsUpperCaseChecksum)
{
    const struct {
        const char* body;
        const char* framed;
    } cases[] = {
        {"AIAIQ,VER", "AIAIQ,VER*3C"},
        {"AIAIQ,ACF", "AIAIQ,ACF*39"},
        {"", "*00"},
        {"PKXR,RES,ACK", "PKXR,RES,ACK*1C"},
        {"PKXR,RES,NACK", "PKXR,RES,NACK*52"},
        {"PKXR,GET,GPSCONF", "PKXR,GET,GPSCONF*07"},
        {"AIACF,002111111,1,5330.0000,N,00815.0000,W,1,2087,2088,2087,2088,1,05,0,C",
         "AIACF,002111111,1,5330.0000,N,00815.0000,W,1,2087,2088,2087,2088,1,05,0,C*35"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TNMEA::Encode(QString::fromLatin1(c.body)), QString::fromLatin1(c.framed)) << c.body;
    EXPECT_EQ(TNMEA::EncodeCRLF(QStringLiteral("AIAIQ,VER")), QStringLiteral("AIAIQ,VER*3C\r\n"));
}

TEST(NMEA, ChecksumUsesOnlyTheLowByteOfEachCharacter)
{
    // U+0141 has the low byte 0x41, the code of 'A', so both bodies must end in the same checksum.
    EXPECT_EQ(TNMEA::Encode(QString::fromUtf16(u"A\u0141")).right(2), TNMEA::Encode(QStringLiteral("AA")).right(2));
}

TEST(NMEA, DecodeChecksAndSplits)
{
    const struct {
        const char* sentence;
        QStringList data;
    } cases[] = {
        {"$AIAIQ,VER*3C\r\n", {"AIAIQ", "VER"}},
        {"$AIAIQ,VER*3c\r\n", {}},               // lower-case digits fail
        {"$AIAIQ,VER*3D\r\n", {}},               // wrong checksum
        {"$AIAIQ,VER", {}},                      // no checksum at all
        {"$A\r\nIAIQ,VER*3C", {"AIAIQ", "VER"}}, // line ends never reach fields or the checksum
        {"$AB", {}},                             // too short to carry a checksum
        {"$,,*00", {"", "", ""}},                // empty fields are kept
        {"!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26\r\n",
         {"AIVDM", "1", "1", "", "A", "13aEOK?P00PD2wVMdLDRhgvL289?", "0"}},
    };
    for (const auto& c : cases) {
        // Every failing case yields an empty Data rather than partial fields, and a line that does
        // not start with a backslash never yields a TagBlock.
        const TNMEAData d = TNMEA::Decode(QString::fromLatin1(c.sentence));
        EXPECT_EQ(d.Data, c.data) << c.sentence;
        EXPECT_TRUE(d.TagBlock.isEmpty()) << c.sentence;
    }
}

TEST(NMEA, TagBlocksRoundTripAndFailApart)
{
    TNMEAData in;
    in.TagBlock = QStringList{"s:A1", "c:5"};
    in.Data = QStringList{"AIVDM", "1"};
    const QString encoded = TNMEA::Encode(in);
    // The tag block is framed like a sentence of its own, between two backslashes, and the body
    // follows with its own checksum.
    EXPECT_EQ(encoded, QStringLiteral("\\") + TNMEA::Encode(QStringLiteral("s:A1,c:5")) + QStringLiteral("\\") +
                           TNMEA::Encode(QStringLiteral("AIVDM,1")));

    // close is the index of the second backslash, the one that ends the tag block.
    const qsizetype close = encoded.indexOf(QLatin1Char('\\'), 1);
    // A received line puts the start character '!' before the body and ends in CR LF; Encode adds
    // neither.
    const QString received = encoded.left(close + 1) + QStringLiteral("!") + encoded.mid(close + 1) + QStringLiteral("\r\n");
    const TNMEAData out = TNMEA::Decode(received);
    EXPECT_EQ(out.TagBlock, in.TagBlock);
    EXPECT_EQ(out.Data, in.Data);

    QString badTag = received;
    // The character before close is the tag block's last checksum digit. Swapping it between '0'
    // and '1' always changes it, so only the tag block fails its check.
    badTag[close - 1] = badTag[close - 1] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    const TNMEAData partly = TNMEA::Decode(badTag);
    EXPECT_TRUE(partly.TagBlock.isEmpty());
    EXPECT_EQ(partly.Data, in.Data);
}

TEST(NMEA, LineEndsInATagBlockReachNoTagField)
{
    // The checksum is checked without line ends; the fields were once cut with them, which kept a
    // CR in a field or cut the last field short by the characters the CR had taken.
    const QString tag = TNMEA::Encode(QStringLiteral("s:A1,c:5"));
    // The first line has a CR inside the tag text, the second one between the tag checksum and the
    // closing backslash; tag.right(3) is the '*' and its two checksum digits.
    for (const QString& received : {QStringLiteral("\\s:A\r1,c:5") + tag.right(3) + QStringLiteral("\\!AIVDM,1*4A\r\n"),
                                    QStringLiteral("\\") + tag + QStringLiteral("\r\\!AIVDM,1*4A\r\n")}) {
        const TNMEAData d = TNMEA::Decode(received);
        EXPECT_EQ(d.TagBlock, (QStringList{"s:A1", "c:5"})) << received.toStdString();
        EXPECT_EQ(d.Data, (QStringList{"AIVDM", "1"})) << received.toStdString();
    }
}

TEST(NMEA, EncodeOfEmptyPartsLeavesThemOut)
{
    TNMEAData onlyBody;
    onlyBody.Data = QStringList{"AIAIQ", "VER"};
    EXPECT_EQ(TNMEA::Encode(onlyBody), QStringLiteral("AIAIQ,VER*3C"));
    // With neither part set, Encode gives an empty string, not the bare "*00" that an empty body
    // gives.
    EXPECT_EQ(TNMEA::Encode(TNMEAData()), QString());
}

} // namespace
