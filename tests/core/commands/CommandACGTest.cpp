/*
 * Tests the ACG command: the field escaping used for the AtoN name, the ten-field write sentence,
 * and the read that fills a registered device. Escaping turns each reserved or non-printable
 * character into "^" plus two hex digits. Decoding reverses it and keeps any "^" that does not
 * start a valid escape. The name is escaped before sending, so a comma or star in it cannot split
 * the sentence.
 */
#include "core/commands/CommandACG.h"

#include "tests/support/StationTest.h"

TEST(CommandACG, FieldEncoding)
{
    struct Case {
        QString text, field;
    };
    // Each escape is "^" plus the character's code in two uppercase hex digits: ',' is 2C, '*' is
    // 2A, TAB is 09, DEL is 7F. "ü" is code FC, so it fits one escape.
    const Case cases[] = {
        {"BUOY 7", "BUOY 7"},
        {"BUOY 7, NORTH*", "BUOY 7^2C NORTH^2A"},
        {"$!*,\\^~", "^24^21^2A^2C^5C^5E^7E"},
        {"TAB\tCR\rLF\nDEL\x7f", "TAB^09CR^0DLF^0ADEL^7F"},
        {QString::fromUtf8("Sübeck"), "S^FCbeck"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TCommandACG::EncodeField(c.text), c.field) << c.text.toStdString();
        EXPECT_EQ(TCommandACG::DecodeField(c.field), c.text) << c.field.toStdString();
    }
    // "€" has no code that fits in one byte, so it becomes "?", and that cannot be decoded back.
    EXPECT_EQ(TCommandACG::EncodeField(QString::fromUtf8("€")), "?") << "no byte carries it";
    // Decoding also takes lowercase hex digits.
    EXPECT_EQ(TCommandACG::DecodeField("A^2cB"), "A,B");
    EXPECT_EQ(TCommandACG::DecodeField("^ZZ ^4"), "^ZZ ^4") << "not an escape: kept as it is";
}

namespace {
class CommandACGTest : public TStationTest {};
} // namespace

TEST_F(CommandACGTest, WriteSendsTheTenFieldsWithTheNameEscaped)
{
    TDeviceData dev;
    dev.MMSI = 2111111;
    dev.AtoNStatus = 0x1A;
    dev.OffPositionThreshold = 50;
    dev.AcknowledgeMsg7 = true;
    dev.OffPositionBehaviour = 1;
    dev.SyncLostBehaviour = false;
    dev.Name = QStringLiteral("BUOY 7, NORTH*");
    dev.Dimension = {12, 3, 4, 56};
    TCommandACG cmd(CT_AISet, &dev);
    EXPECT_EQ(cmd.Title(), "Write ACG");
    ASSERT_TRUE(RunCommand(cmd));
    EXPECT_EQ(cmd.CmdError(), CE_Ok);
    const QStringList sent = TakeReceived();
    // The status 0x1A goes out as "1A" and the threshold 50 as "0050". The dimensions {12,3,4,56}
    // become "012","003","04","56", so three digits each for the first two and two for the last
    // two.
    EXPECT_EQ(sent, QStringList{"$AIACG,002111111,1A,0050,1,1,0,BUOY 7^2C NORTH^2A,0120030456,C*29"});
    EXPECT_EQ(TCommandBase::ReplyParts(sent[0]).size(), 10) << "the name cannot shift the fields";
}

TEST_F(CommandACGTest, ReadFillsTheDeviceAndDecodesTheName)
{
    struct Case {
        const char* name;
        QString reply;
        QString atonName;
        std::array<int32_t, 4> dims;
    };
    // The second reply's dimension field has nine characters instead of ten, so the dimensions are
    // not read. The device keeps a fresh device's {5,5,1,1}, while every other field is still
    // taken.
    const QList<Case> cases = {
        {"all fields", "AIACG,002111111,1A,0100,1,0,0,BUOY 7^2C NORTH,0120030456,C", "BUOY 7, NORTH", {12, 3, 4, 56}},
        {"nine dimension characters: all but the dimensions", "AIACG,002111111,1A,0100,1,0,0,WRECK,012003045,C",
         "WRECK", {5, 5, 1, 1}},
    };
    for (const Case& c : cases) {
        // A fresh device per case, so the second case's unchanged dimensions prove the short field
        // was skipped.
        auto owned = std::make_unique<TDeviceData>();
        owned->MMSI = 2111111;
        TDeviceData* dev = owned.get();
        devices->AddDevice(std::move(owned));
        TCommandACG cmd(CT_AIGet);
        ASSERT_TRUE(RunWithReplies(cmd, "AIQ,ACG", {c.reply})) << c.name;
        EXPECT_EQ(cmd.CmdError(), CE_Ok);
        EXPECT_EQ(dev->AtoNStatus, 0x1A) << c.name;
        EXPECT_EQ(dev->OffPositionThreshold, 100) << c.name;
        EXPECT_TRUE(dev->AcknowledgeMsg7) << c.name;
        EXPECT_EQ(dev->OffPositionBehaviour, 0) << c.name;
        EXPECT_FALSE(dev->SyncLostBehaviour) << c.name;
        EXPECT_EQ(dev->Name, c.atonName) << c.name;
        EXPECT_EQ(dev->Dimension, c.dims) << c.name;
        devices->ClearDevices();
    }
}
