/*
 * Checks the two-part message 24 codec. The part number picks the layout: part 0 carries the name,
 * part 1 the type, vendor, call sign and dimensions, and decoding a part writes only its own
 * fields, so one object can gather both parts of a station. Tests cover the bit count and text cut
 * or padding per part, random round trips of parts A and B into one object, a merged record
 * matched against gpsd, and refusal of part numbers above 3.
 */
#include "ais/AISMessage24.h"

#include "tests/support/AISCorpus.h"
#include "tests/support/AISLayoutAccess.h"
#include "tests/support/AISPartNumber.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage24;
}

TEST(AISMessage24, BitCountsOfTheParts)
{
    // Part number to encoded bits: part 0 gives 160, part 1 gives 168, and parts 2 and 3 give 40.
    const std::pair<uint8_t, uint32_t> cases[] = {{0, 160}, {1, 168}, {2, 40}, {3, 40}};
    for (auto [part, bits] : cases) {
        M m;
        m.SetPartNumber(part);
        m.SetName(QStringLiteral("SHIP"));
        m.SetVendorID(QStringLiteral("VENDOR ID"));
        m.Encode();
        EXPECT_EQ(m.BitCount(), bits);
        // Only part 0 pads the name to 20 characters: "SHIP" plus 16 blanks.
        EXPECT_EQ(m.Name(), part == 0 ? QStringLiteral("SHIP") + QString(16, QLatin1Char(' ')) : QStringLiteral("SHIP"));
        // Only part 1 cuts the vendor ID to 7 characters: "VENDOR ID" becomes "VENDOR ".
        EXPECT_EQ(m.VendorID(), part == 1 ? QStringLiteral("VENDOR ") : QStringLiteral("VENDOR ID"));
    }
}

TEST(AISMessage24, EachPartLeavesTheOthersFields)
{
    QRandomGenerator random(24);
    for (int i = 0; i < 50; ++i) {
        M a;
        a.SetPartNumber(0);
        RandomizeFields(M::PartALayout(), a, random);
        a.Encode();
        M b;
        b.SetPartNumber(1);
        RandomizeFields(M::PartBLayout(), b, random);
        b.Encode();
        M r;
        ASSERT_TRUE(r.Decode(a.DataVDM()));
        ASSERT_TRUE(r.Decode(b.DataVDM()));
        ExpectSameFields(M::PartALayout(), a, r);
        ExpectSameFields(M::PartBLayout(), b, r);
        // The part number follows the last decode, here part B.
        EXPECT_EQ(r.PartNumber(), 1);
    }
}

// gpsd prints one record merged from part A and part B of a station.
TEST(AISMessage24, AgreesWithGpsd)
{
    const QList<TAISCorpusMessage> messages = ReadAISCorpus(QStringLiteral("ais/sample.aivdm"));
    int compared = 0;
    for (const nlohmann::json& e : ReadJsonLines(QStringLiteral("ais/sample.aivdm.ju.chk"))) {
        if (e["type"].get<int>() != 24)
            continue;
        M merged;
        for (const TAISCorpusMessage& message : messages) {
            M part;
            // Each type 24 message is decoded once to learn its station; matching ones are decoded
            // again into the same object so parts A and B add up.
            if (message.MsgID == 24 && part.Decode(message.Sentences) && part.StationID() == e["mmsi"].get<uint32_t>())
                merged.Decode(message.Sentences);
        }
        SCOPED_TRACE(e["mmsi"].get<uint32_t>());
        EXPECT_EQ(GpsdText(merged.Name()), QString::fromStdString(e["shipname"].get<std::string>()));
        EXPECT_EQ(merged.TypeOfShip(), e["shiptype"].get<int>());
        EXPECT_EQ(GpsdText(merged.VendorID()), QString::fromStdString(e["vendorid"].get<std::string>()));
        EXPECT_EQ(GpsdText(merged.CallSign()), QString::fromStdString(e["callsign"].get<std::string>()));
        // Dimension packs bow from bit 21 up, stern in 9 bits from bit 12, port in 6 bits from bit
        // 6 and starboard in the low 6 bits.
        EXPECT_EQ(merged.Dimension() >> 21, e["to_bow"].get<uint32_t>());
        EXPECT_EQ((merged.Dimension() >> 12) & 0x1FF, e["to_stern"].get<uint32_t>());
        EXPECT_EQ((merged.Dimension() >> 6) & 0x3F, e["to_port"].get<uint32_t>());
        EXPECT_EQ(merged.Dimension() & 0x3F, e["to_starboard"].get<uint32_t>());
        ++compared;
    }
    EXPECT_EQ(compared, 2);
}

// The part number chooses the layout and goes out in 2 bits: one above 3 would be sent as another part.
TEST(AISMessage24, APartNumberAboveThreeIsRefused)
{
    // Expected bit counts for parts 0 to 3, a setter for the name and a check that it stayed.
    ExpectPartNumbersAboveThreeRefused<M>(
        {160, 168, 40, 40}, [](M& m) { m.SetName(QStringLiteral("SHIP")); },
        [](const M& m) { return m.Name() == QStringLiteral("SHIP"); });
}
