#pragma once

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

// A message in parts (24, 60) whose part number chooses the layout and goes out in 2 bits: one above 3 is
// refused by the setter and is a bad cell of the text form (column 2), ending its block, so what is sent
// always decodes as the part that chose it. LFollowing sets the field of column 3 in the message the text is
// taken from; LFollowingRead tells whether a reader took it. LBitsOfPart: the encoded length of each part.
template <class TMsg>
void ExpectPartNumbersAboveThreeRefused(const std::array<uint32_t, 4>& LBitsOfPart,
                                        const std::function<void(TMsg&)>& LFollowing,
                                        const std::function<bool(const TMsg&)>& LFollowingRead)
{
    const struct {
        const char* cell;
        bool kept;
    } cases[] = {
        {"0", true},   {"1", true},    {"2", true},    {"3", true},   {"4", false},
        {"5", false},  {"255", false}, {"256", false}, {"-1", false}, {"4294967296", false},
    };
    constexpr uint8_t kBefore = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const QString cell = QString::fromLatin1(c.cell);
        bool number = false;
        const uint value = cell.toUInt(&number);
        const uint8_t expected = c.kept ? uint8_t(value) : kBefore;
        if (number && value <= 255) {
            TMsg m;
            m.SetPartNumber(kBefore);
            m.SetPartNumber(uint8_t(value));
            EXPECT_EQ(m.PartNumber(), expected);
        }

        TMsg source;
        LFollowing(source);
        QStringList cells = source.MsgToString().split(QLatin1Char('\t'));
        cells[2] = cell;
        TMsg r;
        r.SetPartNumber(kBefore);
        r.MsgFromString(cells.join(QLatin1Char('\t')));
        EXPECT_EQ(r.PartNumber(), expected);
        EXPECT_EQ(LFollowingRead(r), c.kept);

        r.SetPartNumber(r.PartNumber()); // message 60 sizes its data by the part written
        r.Encode();
        EXPECT_EQ(r.BitCount(), LBitsOfPart[r.PartNumber() & 3]);
        TMsg back;
        ASSERT_TRUE(back.Decode(r.DataVDM()));
        EXPECT_EQ(back.PartNumber(), r.PartNumber());
    }
}
