/*
 * Checks the single-slot message 25 codec, whose binary data limit depends on the destination and
 * structured flags. Tests cover the limit for each flag pair, random round trips that compare the
 * destination and application fields only when their flag is set, and gpsd corpus cases. For gpsd
 * the data is rebuilt as a bit string, since gpsd's data field starts at a different bit.
 */
#include "ais/AISMessage25.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage25;
}

TEST(AISMessage25, DataLimitFollowsTheFlagsAsTheyStand)
{
    struct TCase {
        bool Destination, Structured;
        qsizetype Bytes;
    };
    // The data limit goes down by 4 bytes for a destination (32 bits) and by 2 bytes for an
    // application identifier (16 bits): 40 header bits plus 16 bytes is 168 bits, one slot.
    const TCase cases[] = {{true, true, 10}, {true, false, 12}, {false, true, 14}, {false, false, 16}};
    for (const TCase& c : cases) {
        M m;
        m.SetDestinationIndicator(c.Destination);
        m.SetBinaryDataFlag(c.Structured);
        m.SetBinaryData(QByteArray(40, 'x'));
        // The 40 bytes are cut to the limit for the flags set at that moment, so the flags are set
        // before the data.
        EXPECT_EQ(m.BinaryData().size(), c.Bytes);
        m.Encode();
        EXPECT_LE(m.BitCount(), 168u); // one slot
    }
}

TEST(AISMessage25, EncodeThenDecodeGivesTheSameMessage)
{
    QRandomGenerator random(25);
    for (int i = 0; i < 100; ++i) {
        M m;
        RandomizeFields(M::Layout(), m, random);
        RandomizeFields(M::DestinationLayout(), m, random);
        RandomizeFields(M::ApplicationLayout(), m, random);
        // 16 bytes is the limit with no flags; with a flag set the setter cuts it.
        QByteArray data(16, '\0');
        for (char& byte : data)
            byte = char(random.bounded(256));
        m.SetBinaryData(data);
        m.Encode();
        M r;
        ASSERT_TRUE(r.Decode(m.DataVDM()));
        ExpectSameFields(M::Layout(), m, r);
        // Destination and application fields are compared only when the flag puts them into the
        // message.
        if (m.DestinationIndicator())
            ExpectSameFields(M::DestinationLayout(), m, r);
        if (m.BinaryDataFlag())
            ExpectSameFields(M::ApplicationLayout(), m, r);
        EXPECT_EQ(r.BinaryData(), m.BinaryData());
    }
}

TEST(AISMessage25, AgreesWithGpsd)
{
    int compared = 0;
    for (const TDecodedCase& c : GpsdCases(25)) {
        const nlohmann::json& e = c.Expected;
        SCOPED_TRACE(c.Message.Line);
        M m;
        ASSERT_TRUE(m.Decode(c.Message.Sentences));
        EXPECT_EQ(m.DestinationIndicator(), e["addressed"].get<bool>());
        EXPECT_EQ(m.BinaryDataFlag(), e["structured"].get<bool>());
        QString ours;
        QString theirs = GpsdDataBits(e["data"].get<std::string>());
        if (m.DestinationIndicator()) {
            EXPECT_EQ(m.DestinationID(), e["dest_mmsi"].get<uint32_t>());
            // ITU-R M.1371 puts 2 spare bits after the destination; gpsd reads them as the start of the data.
            ours += ValueToBits(m.Spare().Value, 2);
        }
        if (m.BinaryDataFlag()) {
            ours += ValueToBits(m.ApplicationIdentifier(), 16);
            theirs.prepend(ValueToBits(e["app_id"].get<uint32_t>(), 16));
        }
        // Data bits are the message bits minus the 40 header bits, 32 for a destination and 16 for
        // an application identifier: 168 bits with both flags leave 80.
        ours += BytesToBits(m.BinaryData(), m.BitCount() - 40 - (m.DestinationIndicator() ? 32 : 0) -
                                                (m.BinaryDataFlag() ? 16 : 0));
        EXPECT_EQ(ours, theirs);
        ++compared;
    }
    EXPECT_EQ(compared, 3);
}
