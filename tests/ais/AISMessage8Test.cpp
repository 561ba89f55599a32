/*
 * Checks message 8, which carries broadcast binary data behind a 40-bit header with no separate
 * application identifier. Outgoing data is capped at 121 bytes unless unlimited, and received fill
 * bits never become data. Random messages round-trip, and gpsd's DAC and FI are read from the
 * first two data bytes.
 */
#include "ais/AISMessage8.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage8;
}

TEST(AISMessage8, BinaryDataLimit)
{
    M m;
    // 130 bytes are cut to 121, which is 40 + 968 bits. Unlimited keeps all 130, and a received
    // message decodes every one of them.
    m.SetBinaryData(QByteArray(130, 'x'));
    EXPECT_EQ(m.BinaryData().size(), 121);
    m.Encode();
    EXPECT_EQ(m.BitCount(), 40u + 121 * 8);

    M unlimited;
    unlimited.SetUnlimited(true);
    unlimited.SetBinaryData(QByteArray(130, 'x'));
    unlimited.Encode();
    EXPECT_EQ(unlimited.BitCount(), 40u + 130 * 8);
    M r;
    ASSERT_TRUE(r.Decode(unlimited.DataVDM()));
    EXPECT_EQ(r.BinaryData(), QByteArray(130, 'x'));
}

TEST(AISMessage8, ReceivedFillBitsAreNoData)
{
    const QString payload = QStringLiteral("8@2<HW@0BkdhF0dcH59=RiRRDqnJ7wfRwwwwwwwwwwwwwwwwwwwwwwwwwt0");
    M m;
    ASSERT_TRUE(m.Decode(QStringLiteral("!AIVDM,1,1,,A,") + payload + QStringLiteral(",2*7D")));
    // The 2 fill bits are dropped from the bit count, so the data after the header gets no partial
    // byte built from them.
    EXPECT_EQ(m.BitCount(), uint32_t(payload.size()) * 6 - 2);
    EXPECT_EQ(m.BinaryData().size(), 39); // no partial byte made of fill bits
    // Encoding the received message gives the received payload back, not one with more data.
    EXPECT_EQ(m.DataNMEA(), payload);
    EXPECT_EQ(m.FillBits(), 2);
}

TEST(AISMessage8, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(8);
    for (int i = 0; i < 50; ++i) {
        M m;
        // The spare stays below 4 and the data within 0 to 121 bytes, inside the limit.
        m.SetSpare(TSpare{random.bounded(4u), 0});
        QByteArray data(int(random.bounded(122)), '\0');
        for (char& byte : data)
            byte = char(random.bounded(256));
        m.SetBinaryData(data);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        EXPECT_EQ(r.Spare().Value, m.Spare().Value);
        EXPECT_EQ(r.BinaryData(), data);
    }
}

TEST(AISMessage8, AgreesWithGpsd)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(8)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
        // The application identifier stays at the front of the data.
        const QByteArray data = m.BinaryData();
        ASSERT_GE(data.size(), 2);
        // The DAC is the first byte and the top two bits of the second. For example, DAC 235 is
        // 0011101011, so data[0] is 58, and 58 << 2 | 3 gives 235 back. The low six bits of
        // data[1] are the FI.
        EXPECT_EQ((uint8_t(data[0]) << 2) | (uint8_t(data[1]) >> 6), e["dac"].get<int>());
        EXPECT_EQ(uint8_t(data[1]) & 0x3F, e["fid"].get<int>());
        if (e.contains("data")) {
            const QString expected = GpsdDataBits(e["data"].get<std::string>());
            // 56 is the header plus the 16 identifier bits.
            EXPECT_EQ(m.BitCount() - 56, uint32_t(expected.size()));
            EXPECT_EQ(BytesToBits(data.mid(2), expected.size()), expected);
        }
        ++compared;
    }
    // The count pins the corpus size.
    EXPECT_EQ(compared, 18);
}
