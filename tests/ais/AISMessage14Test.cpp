/*
 * Checks message 14's broadcast text: the cut to 161 characters on encoding, the unlimited mode
 * that skips the cut, a round trip of spare and text, and agreement with gpsd and libais.
 */
#include "ais/AISMessage14.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage14;
}

TEST(AISMessage14, TextLimit)
{
    M m;
    m.SetSafetyRelatedText(QString(200, QLatin1Char('A')));
    m.Encode();
    // 200 characters are cut to 161, and 40 fixed bits plus 161 × 6 = 966 text bits give 1006.
    EXPECT_EQ(m.SafetyRelatedText().size(), 161);
    EXPECT_EQ(m.BitCount(), 1006u);
    M unlimited;
    unlimited.SetUnlimited(true);
    unlimited.SetSafetyRelatedText(QString(200, QLatin1Char('A')));
    unlimited.Encode();
    // Unlimited mode keeps all 200 characters: 40 + 200 × 6 = 1240 bits.
    EXPECT_EQ(unlimited.BitCount(), 40u + 1200);
    M r;
    ASSERT_TRUE(r.Decode(unlimited.DataVDM()));
    EXPECT_EQ(r.SafetyRelatedText(), QString(200, QLatin1Char('A'))); // received texts are not cut
}

TEST(AISMessage14, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(14);
    for (int i = 0; i < 50; ++i) {
        M m;
        // Only the spare and the text are set here; the spare takes values 0 to 3.
        m.SetSpare(TSpare{random.bounded(4u), 0});
        QString text;
        // Lengths 0 to 161 cover the empty text and the longest text that needs no cut.
        for (int k = int(random.bounded(162)); k > 0; --k)
            text += TAISFieldTypes::Get6BitChar(uint8_t(random.bounded(64)));
        m.SetSafetyRelatedText(text);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        EXPECT_EQ(r.Spare().Value, m.Spare().Value);
        EXPECT_EQ(r.SafetyRelatedText(), text);
    }
}

TEST(AISMessage14, AgreesWithGpsdAndLibais)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(14)) {
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.StationID(), c.Expected["mmsi"].get<uint32_t>());
        EXPECT_EQ(GpsdText(m.SafetyRelatedText()), QString::fromStdString(c.Expected["text"].get<std::string>()));
        ++compared;
    }
    for (const TDecodedCase& c : LibaisCases(14)) {
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.Spare().Value, c.Expected["spare"].get<uint32_t>());
        EXPECT_EQ(GpsdText(m.SafetyRelatedText()), QString::fromStdString(c.Expected["text"].get<std::string>()));
        ++compared;
    }
    // The gpsd and libais cases together make 4 comparisons.
    EXPECT_EQ(compared, 4);
}
