#include "ais/AISMessageBase.h"

#include "core/NMEA.h"

#include <QRandomGenerator>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A message of the header alone, plus whatever a test appends; exposes the bit primitives.
class TBareMessage : public TAISMessageBase {
public:
    bool GetCoordinates(double& LLat, double& LLon) const override
    {
        LLat = LLon = 0;
        return false;
    }
    using TAISMessageBase::AppendBits;
    using TAISMessageBase::AppendBytes;
    using TAISMessageBase::AppendString6Bit;
    using TAISMessageBase::FetchBits;
    using TAISMessageBase::FetchBytes;
    using TAISMessageBase::FetchString6Bit;
    using TAISMessageBase::GetDACFI;
    using TAISMessageBase::RemainingBits;
    using TAISMessageBase::SetMsgID;

    std::function<void(TBareMessage&)> Extra;
    int Decodes = 0;

    // Starts decoding the current bits again, just after the header.
    void Rewind() { DecodeFields(); }

protected:
    void EncodeFields() override
    {
        TAISMessageBase::EncodeFields();
        if (Extra)
            Extra(*this);
    }
    void DecodeFields() override
    {
        TAISMessageBase::DecodeFields();
        ++Decodes;
    }
};

// A message of the given length: header, then zeros.
void makeLength(TBareMessage& m, uint32_t bits)
{
    m.Extra = [bits](TBareMessage& self) {
        for (uint32_t left = bits - 38; left > 0;) {
            const uint8_t n = left > 32 ? 32 : uint8_t(left);
            self.AppendBits(0, n);
            left -= n;
        }
    };
}

QString sentence(const QString& body)
{
    return QLatin1Char('!') + TNMEA::Encode(body);
}
} // namespace

TEST(AISMessageBase, EmptyTextIsAPayloadWithoutBits)
{
    TBareMessage m;
    m.SetStationID(123);
    m.SetRepeatIndicator(2);
    EXPECT_TRUE(m.Decode(QString()));
    EXPECT_EQ(m.MsgID(), 0);
    EXPECT_EQ(m.RepeatIndicator(), 0);
    EXPECT_EQ(m.StationID(), 0u);
    EXPECT_EQ(m.DataBinary(), QString());
}

TEST(AISMessageBase, HeaderOfAPayload)
{
    TBareMessage m;
    ASSERT_TRUE(m.Decode(QStringLiteral("15RTgt0PAso;90TKcjM8h6g208CQ")));
    EXPECT_EQ(m.MsgID(), 1);
    EXPECT_EQ(m.RepeatIndicator(), 0);
    EXPECT_EQ(m.StationID(), 371798000u);
    EXPECT_EQ(m.BitCount(), 168u);
    EXPECT_TRUE(m.DataBinary().startsWith(QStringLiteral("000001")));
}

TEST(AISMessageBase, ChannelOfASentence)
{
    const QString onB = sentence(QStringLiteral("AIVDM,1,1,,B,15RTgt0PAso;90TKcjM8h6g208CQ,0"));
    const QString onA = sentence(QStringLiteral("AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0"));
    TBareMessage m;
    ASSERT_TRUE(m.Decode(onB));
    EXPECT_EQ(m.AISChannel(), AISChannel_B);
    EXPECT_EQ(m.StationID(), 371798000u);
    ASSERT_TRUE(m.Decode(onA));
    EXPECT_EQ(m.AISChannel(), AISChannel_B); // "A" leaves the channel as it was
    TBareMessage fresh;
    ASSERT_TRUE(fresh.Decode(onA));
    EXPECT_EQ(fresh.AISChannel(), AISChannel_A);
}

TEST(AISMessageBase, ReceivedFillBitsAreRemoved)
{
    // 7 armouring characters are 42 bits; the sentence says the last 4 are padding.
    const QString payload = QStringLiteral("15RTgt0");
    TBareMessage m;
    ASSERT_TRUE(m.Decode(sentence(QStringLiteral("AIVDM,1,1,,A,") + payload + QStringLiteral(",4"))));
    EXPECT_EQ(m.BitCount(), 38u);
    ASSERT_TRUE(m.Decode(payload, 4));
    EXPECT_EQ(m.BitCount(), 38u);
    // A bare payload without its fill count keeps every bit it holds.
    ASSERT_TRUE(m.Decode(payload));
    EXPECT_EQ(m.BitCount(), 42u);
    // The fill count never takes more than the payload holds.
    ASSERT_TRUE(m.Decode(QStringLiteral("1"), 5));
    EXPECT_EQ(m.BitCount(), 1u);
    ASSERT_TRUE(m.Decode(QString(), 5));
    EXPECT_EQ(m.BitCount(), 0u);
    // Some base stations pad a whole character and say 6; more than that is no valid sentence.
    ASSERT_TRUE(m.Decode(sentence(QStringLiteral("AIVDM,1,1,2,2,") + payload + QStringLiteral(",6"))));
    EXPECT_EQ(m.BitCount(), 36u);
    m.Decodes = 0;
    EXPECT_FALSE(m.Decode(payload, 7));
    EXPECT_FALSE(m.Decode(sentence(QStringLiteral("AIVDM,1,1,,A,") + payload + QStringLiteral(",7"))));
    EXPECT_FALSE(m.Decode(sentence(QStringLiteral("AIVDM,1,1,,A,") + payload + QStringLiteral(",12"))));
    EXPECT_EQ(m.Decodes, 0);
}

TEST(AISMessageBase, SentencesOfOneMessageJoinTheirPayloads)
{
    TBareMessage source;
    makeLength(source, 424);
    source.SetStationID(351759000);
    source.Encode();
    const QStringList parts = source.DataVDM().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(parts.size(), 2);

    for (const QString& text : {parts[0] + QStringLiteral("\r\n") + parts[1], parts[1] + QStringLiteral("\r\n") + parts[0],
                                source.DataVDM()}) {
        TBareMessage m;
        ASSERT_TRUE(m.Decode(text));
        EXPECT_EQ(m.BitCount(), 424u); // both payloads, fill bits of the last removed
        EXPECT_EQ(m.DataBinary(), source.DataBinary());
    }
    // One part alone still decodes what it carries.
    TBareMessage first;
    ASSERT_TRUE(first.Decode(parts[0]));
    EXPECT_EQ(first.BitCount(), 360u);
    EXPECT_EQ(first.StationID(), 351759000u);
}

TEST(AISMessageBase, ArmouredTestScriptIsAPayload)
{
    TBareMessage m;
    // Only armouring characters: taken as a payload, not as the raw test script.
    ASSERT_TRUE(m.Decode(QStringLiteral("C:0;S:100;0102")));
    EXPECT_EQ(m.BitCount(), 14u * 6);
    EXPECT_EQ(m.Slot(), 100);
    ASSERT_TRUE(m.Decode(QStringLiteral("C:1;S:42;04 12 34 56 78")));
    EXPECT_EQ(m.AISChannel(), AISChannel_B);
    EXPECT_EQ(m.Slot(), 42);
    EXPECT_EQ(m.BitCount(), 40u);
    EXPECT_EQ(m.MsgID(), 1);
}

TEST(AISMessageBase, UndecodableTextsLeaveTheFields)
{
    const QString texts[] = {
        QStringLiteral("15RT gt0"),                    // a blank is no armouring character
        QStringLiteral("!AIVDM,1,1,,A,15RT"),           // too few fields
        QStringLiteral("a,b,c,d,e,f,g"),                // no VDM/VDO field
        QStringLiteral("!AIVDM,1,1,,A,15R~T,0*00"),     // bad payload character
        QStringLiteral("!AIVDM,1,1,,A"),                // VDM without five fields after it
        QStringLiteral("C:x;S:1;00 11"),                // channel is no number
        QStringLiteral("C:0;S:y;00 11"),                // slot is no number
        QStringLiteral("C:0;S:1;00 11;22"),             // four parts
        QStringLiteral("C:0 S:1 00 11"),                // one part
        QStringLiteral("x,x,x,x,x,x,!AIVDM,1,1,,A"),    // the VDM field is too near the end
    };
    for (const QString& text : texts) {
        TBareMessage m;
        m.SetStationID(77);
        EXPECT_FALSE(m.Decode(text)) << qPrintable(text);
        EXPECT_EQ(m.StationID(), 77u) << qPrintable(text);
        EXPECT_EQ(m.Decodes, 0);
    }
}

TEST(AISMessageBase, MalformedInputNeverBreaksTheDecoder)
{
    const QString alphabet = QStringLiteral("0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVW`abcdefghijklmnopqrstuvw,,,,!*VDMVDOC:;S \r\n\\x~");
    QRandomGenerator random(4711);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        const int length = int(random.bounded(120));
        for (int k = 0; k < length; ++k)
            text += alphabet[int(random.bounded(int(alphabet.size())))];
        if (i % 3 == 0)
            text = QStringLiteral("!AIVDM,2,1,3,B,") + text;
        TBareMessage m;
        m.Decode(text);
        m.Decode(text, uint8_t(random.bounded(8)));
        m.Encode();
        EXPECT_EQ(m.DataNMEA().size(), qsizetype((m.BitCount() + 5) / 6));
    }
    TBareMessage m;
    for (const char* text : {",,,,,,,,,,,,", "!AIVDM,,,,,,,,", "VDM,VDM,VDM,VDM,VDM,VDM,VDM", "!AIVDM,1,1,,B,,99999999999*00",
                             "C:", "C:;;", "C:99999999999999999999;S:-1;zz"})
        m.Decode(QString::fromLatin1(text));
}

TEST(AISMessageBase, EncodedFormsOfOneAndTwoSentences)
{
    TBareMessage shortMessage;
    makeLength(shortMessage, 168);
    shortMessage.Encode();
    EXPECT_EQ(shortMessage.DataNMEA().size(), 28);
    EXPECT_EQ(shortMessage.FillBits(), 0);
    EXPECT_EQ(shortMessage.DataVDM(),
              sentence(QStringLiteral("AIVDM,1,1,,A,") + shortMessage.DataNMEA() + QStringLiteral(",0")) +
                  QStringLiteral("\r\n"));
    EXPECT_EQ(shortMessage.DataVDO(),
              sentence(QStringLiteral("AIVDO,1,1,,A,") + shortMessage.DataNMEA() + QStringLiteral(",0")) +
                  QStringLiteral("\r\n"));

    TBareMessage longMessage;
    makeLength(longMessage, 424);
    longMessage.SetAISChannel(AISChannel_B);
    longMessage.Encode();
    const QString nmea = longMessage.DataNMEA();
    EXPECT_EQ(nmea.size(), 71);
    EXPECT_EQ(longMessage.FillBits(), 2);
    EXPECT_EQ(longMessage.DataVDM(),
              sentence(QStringLiteral("AIVDM,2,1,5,B,") + nmea.left(60) + QStringLiteral(",0")) + QStringLiteral("\r\n") +
                  sentence(QStringLiteral("AIVDM,2,2,5,B,") + nmea.mid(60) + QStringLiteral(",2")) + QStringLiteral("\r\n"));
    EXPECT_EQ(longMessage.Data6Bit().size(), 71);
    EXPECT_EQ(longMessage.Data8Bit().size(), 53);
}

TEST(AISMessageBase, SixAndEightBitFormsArePaddedWithZeros)
{
    TBareMessage m;
    m.Extra = [](TBareMessage& self) { self.AppendBits(0b101, 3); }; // 41 bits
    m.SetStationID(0x3FFFFFFF);
    m.Encode();
    const QByteArray six = m.Data6Bit();
    ASSERT_EQ(six.size(), 7);
    EXPECT_EQ(uint8_t(six[6]), 0b111010); // the last bit of the station ID, 101, two zeros
    const QByteArray eight = m.Data8Bit();
    ASSERT_EQ(eight.size(), 6);
    EXPECT_EQ(uint8_t(eight[5]), 0b10000000); // bit 40, the last 1, and seven zeros
    EXPECT_EQ(m.FillBits(), 1);
}

TEST(AISMessageBase, BitPrimitives)
{
    TBareMessage m;
    m.Extra = [](TBareMessage& self) {
        self.AppendBits(0x5A5A5A5A, 0);                // nothing
        self.AppendBits(uint32_t(-1234567), 27);       // a negative field
        self.AppendBits(0xFFFFFFFF, 32);
        self.AppendBits(1, 40);                        // wider than the value: zeros in front
        self.AppendBytes(QByteArray("\xAB\xCD", 2), 12); // 12 bits of two bytes
        self.AppendBytes(QByteArray("\xFF", 1), 20);     // not beyond the end of the array
        self.AppendString6Bit(QStringLiteral("A1a"));
    };
    m.Encode();
    EXPECT_EQ(m.BitCount(), 38u + 27 + 32 + 40 + 12 + 8 + 18);
    TBareMessage r;
    ASSERT_TRUE(r.Decode(m.DataNMEA(), m.FillBits()));
    EXPECT_EQ(int32_t(r.FetchBits(27, true)), -1234567);
    EXPECT_EQ(r.FetchBits(32), 0xFFFFFFFFu);
    EXPECT_EQ(r.FetchBits(40), 1u); // the low 32 bits of a wider field
    EXPECT_EQ(r.FetchBytes(12), QByteArray("\xAB\xC0", 2)); // a last partial byte is left-aligned
    EXPECT_EQ(r.FetchBits(8), 0xFFu);
    EXPECT_EQ(r.FetchString6Bit(18), QStringLiteral("A1@")); // lower case is sent as value 0
    EXPECT_EQ(r.RemainingBits(), 0u);

    // Reading past the end gives the bits that are left, then zeros.
    TBareMessage p;
    ASSERT_TRUE(p.Decode(QStringLiteral("0000000:"))); // 48 bits, the last six 001010
    p.FetchBits(6);
    EXPECT_EQ(p.FetchBits(10), 0b1010u);
    EXPECT_EQ(p.FetchBits(10), 0u);
    EXPECT_EQ(p.FetchString6Bit(12), QStringLiteral("@@"));
    p.Rewind();
    p.FetchBits(6);
    EXPECT_EQ(p.FetchBits(10, true), 0b1010u | (0xFFFFFFFFu << 10)); // sign-extended from the field's width
    p.Rewind();
    p.FetchBits(7);
    EXPECT_EQ(p.FetchBits(3, true), 0b010u);
}

TEST(AISMessageBase, DegreeConversions)
{
    struct TCase {
        double Degrees;
        int64_t Raw;
    };
    const TCase cases[] = {
        {-0.5, -300000}, {181.0, 181 * 600000}, {91.0, 91 * 600000}, {-180.0, -108000000}, {0.0, 0},
        {45.123456, 27074074}, // 27074073.6 rounds up
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TAISMessageBase::DegreesToRaw(c.Degrees), uint32_t(int32_t(c.Raw))) << c.Degrees;
        EXPECT_DOUBLE_EQ(TAISMessageBase::RawToDegrees(uint32_t(int32_t(c.Raw))), double(c.Raw) / 600000.0);
    }
    // Halves go to the even neighbour, whatever the sign; out-of-range values give defined low bits.
    EXPECT_EQ(AISRoundToBits(2.5, 1, 32), 2u);
    EXPECT_EQ(AISRoundToBits(3.5, 1, 32), 4u);
    EXPECT_EQ(AISRoundToBits(-2.5, 1, 32), uint32_t(-2));
    EXPECT_EQ(AISRoundToBits(12.25, 10, 16), 122u);
    EXPECT_EQ(AISRoundToBits(12.75, 10, 16), 128u);
    EXPECT_EQ(AISRoundToBits(4294967301.0, 1, 32), 5u);
    EXPECT_EQ(AISRoundToBits(-1.0, 1, 16), 0xFFFFu);
    EXPECT_EQ(AISRoundToBits(NAN, 1, 32), 0u);
    EXPECT_EQ(AISRoundToBits(INFINITY, 1, 32), 0u);
    EXPECT_EQ(AISRoundToBits(1e300, 1, 32), 0u); // a multiple of 2^32
    EXPECT_EQ(TAISMessageBase::DegreesToRaw(1e30), AISRoundToBits(1e30, 600000, 32));
}

TEST(AISMessageBase, ApplicationIdentifierOfABinaryMessage)
{
    TBareMessage m;
    m.Extra = [](TBareMessage& self) {
        self.AppendBits(0, 34);
        self.AppendBits(235, 10);
        self.AppendBits(10, 6);
    };
    m.Encode();
    TBareMessage r;
    ASSERT_TRUE(r.Decode(m.DataNMEA(), m.FillBits()));
    r.FetchBits(5);
    const uint32_t before = r.RemainingBits();
    TDACFI dacfi;
    r.GetDACFI(dacfi);
    EXPECT_TRUE(dacfi.Valid);
    EXPECT_EQ(dacfi.DAC, 235);
    EXPECT_EQ(dacfi.FI, 10);
    EXPECT_EQ(r.RemainingBits(), before); // the cursor stays

    TBareMessage shortMessage;
    makeLength(shortMessage, 72);
    shortMessage.Encode();
    ASSERT_TRUE(r.Decode(shortMessage.DataNMEA(), shortMessage.FillBits()));
    r.GetDACFI(dacfi);
    EXPECT_FALSE(dacfi.Valid);
    EXPECT_EQ(dacfi.DAC, 0);
}

TEST(AISMessageBase, FormsAreBuiltLazilyAndUnlimitedReencodes)
{
    TBareMessage m;
    ASSERT_TRUE(m.Decode(QStringLiteral("15RTgt0PAso;90TKcjM8h6g208CQ")));
    // Reading a form after decoding encodes the decoded header again.
    EXPECT_EQ(m.DataNMEA(), QStringLiteral("15RTgt0"));
    m.SetStationID(1);
    EXPECT_EQ(m.DataNMEA(), QStringLiteral("15RTgt0")); // kept until the next Encode
    m.SetUnlimited(true);
    EXPECT_EQ(m.DataNMEA(), QStringLiteral("100000@"));
}

TEST(AISMessageBase, TestScriptForms)
{
    TBareMessage m;
    makeLength(m, 168);
    m.SetAISChannel(AISChannel_B);
    m.SetMsgID(1);
    m.Encode();
    const QString raw = m.DataTestScriptRaw();
    EXPECT_TRUE(raw.startsWith(QStringLiteral("C:1;S:100;04 00 00 00 00"))) << qPrintable(raw);
    EXPECT_EQ(raw.size(), 10 + 21 * 3 - 1);
    const QStringList lines = m.DataTestScript().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("100 3 Mid R  StationID "));
    EXPECT_EQ(lines[1], QStringLiteral("100 1 1;  0; 00000000; "));
    // The raw form decodes back to the same bits, channel and slot.
    TBareMessage r;
    ASSERT_TRUE(r.Decode(raw));
    EXPECT_EQ(r.DataBinary(), m.DataBinary());
    EXPECT_EQ(r.AISChannel(), AISChannel_B);
}
