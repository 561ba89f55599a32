/*
 * Checks the safety-related text of message 12: its length in bits, the cut made by the setter,
 * the unlimited mode that avoids the cut, a random round trip, and agreement with gpsd's decodes.
 */
#include "ais/AISMessage12.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage12;
}

TEST(AISMessage12, TextLengthAndLimit)
{
    M m;
    m.SetSafetyRelatedText(QStringLiteral("HELLO"));
    m.Encode();
    // 72 bits of fixed fields plus 6 bits per character: 72 + 5 × 6 = 102.
    EXPECT_EQ(m.BitCount(), 102u);
    m.SetSafetyRelatedText(QString(200, QLatin1Char('X')));
    // The setter cuts the text to 156 characters before any encoding takes place.
    EXPECT_EQ(m.SafetyRelatedText().size(), 156);
    M unlimited;
    // With the unlimited flag set, all 200 characters are kept, which gives 72 + 1200 bits.
    unlimited.SetUnlimited(true);
    unlimited.SetSafetyRelatedText(QString(200, QLatin1Char('X')));
    unlimited.Encode();
    EXPECT_EQ(unlimited.BitCount(), 72u + 200 * 6);
}

TEST(AISMessage12, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(12);
    for (int i = 0; i < 50; ++i) {
        M m;
        RandomizeFields(M::Layout(), m, random);
        QString text;
        // Text lengths run from 0 to 156, so both the empty text and the limit can come up.
        for (int k = int(random.bounded(157)); k > 0; --k)
            text += TAISFieldTypes::Get6BitChar(uint8_t(random.bounded(64)));
        m.SetSafetyRelatedText(text);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
        EXPECT_EQ(r.SafetyRelatedText(), text);
    }
}

TEST(AISMessage12, AgreesWithGpsd)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(12)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
        EXPECT_EQ(m.SequenceNumber(), e["seqno"].get<int>());
        EXPECT_EQ(m.DestinationID(), e["dest_mmsi"].get<uint32_t>());
        EXPECT_EQ(m.Retransmit(), e["retransmit"].get<bool>());
        EXPECT_EQ(GpsdText(m.SafetyRelatedText()), QString::fromStdString(e["text"].get<std::string>()));
        ++compared;
    }
    EXPECT_EQ(compared, 7);
}
