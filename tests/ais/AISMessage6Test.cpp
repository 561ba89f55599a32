/*
 * Checks message 6, whose 72-bit header can be followed by a 16-bit application identifier (DAC
 * and FI) and then binary data. Messages are built with setters and encoded, then DataVDM is
 * decoded into a fresh or reused instance, and bit counts, identifier and data are compared. The
 * last check compares decoded corpus sentences with gpsd's output for them.
 */
#include "ais/AISMessage6.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage6;
}

// Two data bytes add 16 bits to the 72-bit header, giving 88, and a valid identifier adds 16 more,
// giving 104.
TEST(AISMessage6, ApplicationIdentifierIsOptional)
{
    M m;
    m.SetBinaryData(QByteArray("\x12\x34", 2));
    m.Encode();
    EXPECT_EQ(m.BitCount(), 88u);
    m.SetDACFI({true, 1, 31});
    m.Encode();
    EXPECT_EQ(m.BitCount(), 104u);

    M r;
    ASSERT_TRUE(r.Decode(m.DataVDM()));
    EXPECT_TRUE(r.DACFI().Valid);
    EXPECT_EQ(r.DACFI().DAC, 1);
    EXPECT_EQ(r.DACFI().FI, 31);
    EXPECT_EQ(r.BinaryData(), QByteArray("\x12\x34", 2));

    // Decoding a bare header into r, which held DAC 1, resets the identifier to invalid with DAC 0
    // and empties the data.
    M header;
    header.Encode();
    EXPECT_EQ(header.BitCount(), 72u);
    ASSERT_TRUE(r.Decode(header.DataVDM()));
    EXPECT_FALSE(r.DACFI().Valid);
    EXPECT_EQ(r.DACFI().DAC, 0);
    EXPECT_TRUE(r.BinaryData().isEmpty());
}

TEST(AISMessage6, BinaryDataLimit)
{
    M m;
    // Outgoing data is cut to 117 bytes unless SetUnlimited(true) is given. 130 bytes then encode
    // to 72 + 1040 bits, with no identifier set.
    m.SetBinaryData(QByteArray(130, 'x'));
    EXPECT_EQ(m.BinaryData().size(), 117);
    M unlimited;
    unlimited.SetUnlimited(true);
    unlimited.SetBinaryData(QByteArray(130, 'x'));
    unlimited.Encode();
    EXPECT_EQ(unlimited.BitCount(), 72u + 130 * 8);
    // A received message keeps all its data.
    M r;
    ASSERT_TRUE(r.Decode(unlimited.DataVDM()));
    EXPECT_EQ(r.BinaryData().size(), 130 - 2); // the first two bytes read as an application identifier
    r.Encode();
    EXPECT_EQ(r.BinaryData().size(), 117); // until it is encoded
}

TEST(AISMessage6, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(6);
    for (int i = 0; i < 50; ++i) {
        M m;
        RandomizeFields(M::Layout(), m, random);
        // DAC and FI stay within 10 and 6 bits, and data lengths run from 0 to 117 bytes, so the
        // limit never cuts them.
        m.SetDACFI({true, uint16_t(random.bounded(1024)), uint8_t(random.bounded(64))});
        QByteArray data(int(random.bounded(118)), '\0');
        for (char& byte : data)
            byte = char(random.bounded(256));
        m.SetBinaryData(data);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
        EXPECT_EQ(r.DACFI().DAC, m.DACFI().DAC);
        EXPECT_EQ(r.DACFI().FI, m.DACFI().FI);
        EXPECT_EQ(r.BinaryData(), data);
    }
}

TEST(AISMessage6, AgreesWithGpsd)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(6)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.RepeatIndicator(), e["repeat"].get<int>());
        EXPECT_EQ(m.StationID(), e["mmsi"].get<uint32_t>());
        EXPECT_EQ(m.SequenceNumber(), e["seqno"].get<int>());
        EXPECT_EQ(m.DestinationID(), e["dest_mmsi"].get<uint32_t>());
        EXPECT_EQ(m.Retransmit(), e["retransmit"].get<bool>());
        ASSERT_TRUE(m.DACFI().Valid);
        EXPECT_EQ(m.DACFI().DAC, e["dac"].get<int>());
        EXPECT_EQ(m.DACFI().FI, e["fid"].get<int>());
        if (e.contains("data")) { // gpsd prints known applications decoded instead
            const QString expected = GpsdDataBits(e["data"].get<std::string>());
            // 88 is the header plus the identifier, so the difference is the number of data bits.
            // Only that many bits of BinaryData are compared.
            EXPECT_EQ(m.BitCount() - 88, uint32_t(expected.size()));
            EXPECT_EQ(BytesToBits(m.BinaryData(), expected.size()), expected);
        }
        ++compared;
    }
    // The count pins the corpus size, so a corpus that yields fewer cases fails instead of passing
    // quietly.
    EXPECT_EQ(compared, 13);
}
