/*
 * Checks message 60, whose layout is picked by the part number and the destination indicator
 * together. Each check sets fields through the setters and calls Encode. Round trips then decode
 * DataVDM, or DataNMEA with FillBits, into a fresh instance, while a decode into a used instance
 * shows which fields a part leaves alone. Field-by-field comparisons go through the support
 * helpers that take M::PositionLayout().
 */
#include "ais/AISMessage60.h"

#include "tests/support/AISLayoutAccess.h"
#include "tests/support/AISPartNumber.h"

#include <gtest/gtest.h>

namespace {
using M = TAISMessage60;
}

TEST(AISMessage60, DataSizeFollowsTheDestinationIndicator)
{
    M m;
    // By default the data holds 127 bits, kept as 16 bytes with 7 bits of the last one in use.
    EXPECT_EQ(m.ProprietaryDataBits(), 127);
    EXPECT_EQ(m.ProprietaryData(), QByteArray(16, '\0'));
    m.SetProprietaryData(QByteArray("0123456789ABCDEF"));
    m.SetDestinationIndicator(true);
    EXPECT_EQ(m.ProprietaryDataBits(), 127); // the indicator alone fixes nothing
    m.SetPartNumber(1);
    // With part 1 and the indicator set, 97 bits need 13 bytes, because 12 bytes hold only 96. So
    // the 16 bytes given earlier are cut to their first 13.
    EXPECT_EQ(m.ProprietaryDataBits(), 97);
    EXPECT_EQ(m.ProprietaryData(), QByteArray("0123456789ABC"));
    m.SetDestinationIndicator(false);
    m.SetProprietaryData(QByteArray("xy"));
    // With the indicator cleared again, shorter data is padded with zero bytes to the full 16.
    EXPECT_EQ(m.ProprietaryData(), QByteArray("xy").leftJustified(16, '\0'));
    // 30 is 127 minus 97.
    EXPECT_EQ(m.Spare().Bits, 30);
}

TEST(AISMessage60, BitCountsOfTheParts)
{
    struct TCase {
        uint8_t Part;
        bool Destination;
        uint32_t Bits;
    };
    // Parts 0 and 1 take 168 bits and parts 2 and 3 take 40, whatever the indicator. The streamed
    // part and flag identify a failing case.
    const TCase cases[] = {{0, false, 168}, {0, true, 168}, {1, false, 168}, {1, true, 168}, {2, false, 40}, {3, true, 40}};
    for (const TCase& c : cases) {
        M m;
        m.SetDestinationIndicator(c.Destination);
        m.SetPartNumber(c.Part);
        m.Encode();
        EXPECT_EQ(m.BitCount(), c.Bits) << int(c.Part) << c.Destination;
    }
}

TEST(AISMessage60, EachPartSurvivesEncodingAndDecoding)
{
    QRandomGenerator random(60);
    for (uint8_t part : {0, 1, 2, 3}) {
        for (bool destination : {false, true}) {
            M m;
            // IDs are kept below 2^30 so they fit their 30-bit fields and come back unchanged.
            m.SetStationID(random.bounded(1u << 30));
            RandomizeFields(M::PositionLayout(), m, random);
            m.SetDestinationIndicator(destination);
            m.SetDestinationID(random.bounded(1u << 30));
            m.SetPartNumber(part);
            // Sixteen random bytes are at least as many as any part holds, and the setter cuts
            // them to the current size.
            QByteArray data(16, '\0');
            for (char& byte : data)
                byte = char(random.bounded(256));
            m.SetProprietaryData(data);
            m.Encode();
            M r;
            ASSERT_TRUE(r.Decode(m.DataVDM()));
            EXPECT_EQ(r.PartNumber(), part);
            double lat = 0, lon = 0;
            if (part == 0) {
                ExpectSameFields(M::PositionLayout(), m, r);
                EXPECT_EQ(r.DestinationIndicator(), destination);
                EXPECT_EQ(r.ProprietaryDataBits(), 0);
                EXPECT_TRUE(r.ProprietaryData().isEmpty());
                // Random coordinates may fall outside the valid range, so the expected result
                // comes from AISPositionValid rather than being fixed to true.
                EXPECT_EQ(r.GetCoordinates(lat, lon), AISPositionValid(m.Latitude(), m.Longitude()));
            } else if (part == 1) {
                EXPECT_EQ(r.ProprietaryDataBits(), m.ProprietaryDataBits());
                QByteArray expected = m.ProprietaryData();
                expected.back() = char(uint8_t(expected.back()) & (destination ? 0x80 : 0xFE)); // 1 or 7 bits used
                EXPECT_EQ(r.ProprietaryData(), expected);
                EXPECT_FALSE(r.GetCoordinates(lat, lon)); // parts other than 0 carry no position
            } else {
                EXPECT_FALSE(r.GetCoordinates(lat, lon));
            }
            // The destination ID is compared just for parts 0 and 1 with the indicator set.
            if (part <= 1 && destination) {
                EXPECT_EQ(r.DestinationID(), m.DestinationID());
            }
        }
    }
}

TEST(AISMessage60, LaterPartsLeaveThePosition)
{
    M m;
    m.SetLatitude(54.5);
    m.SetLongitude(10.25);
    m.SetProprietaryData(QByteArray(16, 'x'));
    // Decoding this 40-bit part 3 into a message holding a position and data updates the part
    // number and clears the data, but keeps latitude and longitude.
    M part3;
    part3.SetPartNumber(3);
    part3.Encode();
    ASSERT_TRUE(m.Decode(part3.DataNMEA(), part3.FillBits()));
    EXPECT_EQ(m.PartNumber(), 3);
    EXPECT_TRUE(m.ProprietaryData().isEmpty());
    EXPECT_DOUBLE_EQ(m.Latitude(), 54.5);
    EXPECT_DOUBLE_EQ(m.Longitude(), 10.25);
}

TEST(AISMessage60, CutMessagesDecodeWithoutHarm)
{
    // Parts 0 and 1 are the two 168-bit layouts.
    for (uint8_t part : {0, 1}) {
        M m;
        m.SetPartNumber(part);
        m.Encode();
        M r;
        DecodeEveryPrefix(r, m.DataNMEA());
    }
}

// The part number chooses the layout and goes out in 2 bits: one above 3 would be sent as another part.
TEST(AISMessage60, APartNumberAboveThreeIsRefused)
{
    // The expected bit counts are for parts 0 to 3, as in BitCountsOfTheParts. The lambdas set the
    // destination indicator and read it back.
    ExpectPartNumbersAboveThreeRefused<M>(
        {168, 168, 40, 40}, [](M& m) { m.SetDestinationIndicator(true); },
        [](const M& m) { return m.DestinationIndicator(); });
}
