/*
 * Tests the two text forms of the AIS message classes: the tab-separated row written by
 * MsgToString and read by MsgFromString, and the test-script forms DataTestScript and
 * DataTestScriptRaw. Each class describes its row through a TAISTextForm of TAISField entries;
 * columns 0 and 1 belong to the base (repeat indicator and station ID), and the rest split into a
 * main block and a spare block. The helpers walk that layout to fill messages with random values,
 * compare them column by column and round-trip them through text, encoding and the raw form.
 * Further cases fix the cell formats, how a short row or a bad cell ends only its own block, and
 * the exact test-script layout.
 */
#include "ais/AISMessageText.h"

#include "ais/AISMessage10.h"
#include "ais/AISMessage12.h"
#include "ais/AISMessage14.h"
#include "ais/AISMessage15.h"
#include "ais/AISMessage16.h"
#include "ais/AISMessage17.h"
#include "ais/AISMessage18.h"
#include "ais/AISMessage19.h"
#include "ais/AISMessage1_2_3.h"
#include "ais/AISMessage21.h"
#include "ais/AISMessage22.h"
#include "ais/AISMessage23.h"
#include "ais/AISMessage24.h"
#include "ais/AISMessage25.h"
#include "ais/AISMessage26.h"
#include "ais/AISMessage27.h"
#include "ais/AISMessage4_11.h"
#include "ais/AISMessage5.h"
#include "ais/AISMessage6.h"
#include "ais/AISMessage60.h"
#include "ais/AISMessage7_13.h"
#include "ais/AISMessage8.h"
#include "ais/AISMessage9.h"

#include "tests/support/QtPrinters.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
// Random messages per class in each round-trip run; with the fixed seed below the same ones are
// drawn every time.
constexpr int kMessagesPerClass = 200;

QStringList columnsOf(const TAISMessageBase& m)
{
    // Columns are split on tabs, which is why a text cell must never contain one (see
    // TextCellsStayOneRow).
    return m.MsgToString().split(QLatin1Char('\t'));
}

// The text of a message with one column replaced.
QString withCell(const TAISMessageBase& m, int column, const QString& cell)
{
    QStringList cells = columnsOf(m);
    // column must be below the row's column count; nothing here checks it.
    cells[column] = cell;
    return cells.join(QLatin1Char('\t'));
}

QString randomText(QRandomGenerator& random, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += TAISFieldTypes::Get6BitChar(uint8_t(random.bounded(64)));
    return text;
}

QByteArray randomBytes(QRandomGenerator& random, int length)
{
    QByteArray bytes(length, '\0');
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// Gives every column of a message's text form a random value its bits can carry; texts and byte arrays of
// no fixed length get a random length.
template <class TMsg>
void randomize(TMsg& m, QRandomGenerator& random)
{
    m.SetRepeatIndicator(uint8_t(random.bounded(4)));
    m.SetStationID(random.bounded(1u << 30));
    const TAISTextForm<TMsg>& form = TMsg::TextForm();
    // Columns 0 and 1 are the repeat indicator and station ID, set just above through their own
    // setters.
    for (int column = 2; column < form.FullCount(); ++column) {
        const TAISField<TMsg>& f = *form.Field(column);
        if (f.Cell == CF_T) {
            // A text of fixed width gets 0 to Bits/6 characters, e.g. 0 to 20 for 120 bits; Bits
            // of 0 marks a text of no fixed length, which gets 0 to 39.
            m.*(f.Text) = randomText(random, int(random.bounded(f.Bits ? f.Bits / 6 + 1 : 40)));
        } else if (f.Cell == CF_H) {
            // Byte arrays get 0 to 19 random bytes.
            m.*(f.Bytes) = randomBytes(random, int(random.bounded(20)));
        } else {
            // Keeps the value within the field width, e.g. mask 0xFF for 8 bits; 32 bits or more
            // skip the mask because shifting 1u by 32 is undefined.
            const uint32_t value = f.Bits >= 32 ? random.generate() : random.generate() & ((1u << f.Bits) - 1);
            const bool negative = f.Kind == FK_Signed && (value >> (f.Bits - 1)) & 1;
            // A signed field with its top bit set is sign-extended to 32 bits: for 8 bits, 0x81
            // becomes 0xFFFFFF81, the raw value CF_I reads from -127 in CellFormats.
            f.Set(m, negative ? value | (0xFFFFFFFFu << f.Bits) : value);
        }
    }
}

// The parts that the text form leaves out or that decoding does not set are taken from the original.
template <class TMsg>
void copyOutsideTheText(const TMsg&, TMsg&)
{
}
template <>
void copyOutsideTheText(const TAISMessage6& from, TAISMessage6& to)
{
    // Message 6's DACFI is not in its row, so it is copied before the two encodings are compared.
    to.SetDACFI(from.DACFI());
}
template <>
void copyOutsideTheText(const TAISMessage60&, TAISMessage60& to)
{
    to.SetProprietaryData(to.ProprietaryData()); // its size follows the destination indicator read
}

// Flags that choose optional parts when encoding; decoding leaves them as they are.
template <class TMsg>
void copyEncodingFlags(const TMsg&, TMsg&)
{
}
template <>
void copyEncodingFlags(const TAISMessage16& from, TAISMessage16& to)
{
    // d was randomized, so its flag may differ from m's; decoding leaves it untouched, and without
    // this copy d would encode different optional parts.
    to.SetAssignStationB(from.AssignStationB());
}
template <>
void copyEncodingFlags(const TAISMessage17& from, TAISMessage17& to)
{
    to.SetDataAvailable(from.DataAvailable());
}

// Class parts of no column.
template <class TMsg>
void randomizeRest(TMsg&, QRandomGenerator&)
{
}
template <>
void randomizeRest(TAISMessage6& m, QRandomGenerator& random)
{
    // Decoding takes the first 16 data bits for the application identifier when there are that many.
    m.SetDACFI({true, uint16_t(random.bounded(1024)), uint8_t(random.bounded(64))});
}
template <>
void randomizeRest(TAISMessage17& m, QRandomGenerator& random)
{
    QList<uint32_t> words;
    // 0 to 29 correction words of 24 bits each; 29 is also the most MsgFromString reads back (see
    // CorrectionWordsOfMessage17).
    for (int i = int(random.bounded(30)); i > 0; --i)
        words.append(random.bounded(1u << 24));
    m.Data()->SetDGNSSData(words);
}
template <>
void randomizeRest(TAISMessage60& m, QRandomGenerator&)
{
    m.SetProprietaryData(m.ProprietaryData()); // the size the part and destination indicator take
}

template <class TMsg>
void expectSameColumns(const TMsg& a, const TMsg& b)
{
    EXPECT_EQ(a.RepeatIndicator(), b.RepeatIndicator());
    EXPECT_EQ(a.StationID(), b.StationID());
    const TAISTextForm<TMsg>& form = TMsg::TextForm();
    // Checks the same columns randomize fills: texts and byte arrays through their members, other
    // cells through the field's getter, naming the field on failure.
    for (int column = 2; column < form.FullCount(); ++column) {
        const TAISField<TMsg>& f = *form.Field(column);
        if (f.Cell == CF_T)
            EXPECT_EQ(a.*(f.Text), b.*(f.Text)) << f.Name;
        else if (f.Cell == CF_H)
            EXPECT_EQ(a.*(f.Bytes), b.*(f.Bytes)) << f.Name;
        else
            EXPECT_EQ(f.Get(a), f.Get(b)) << f.Name;
    }
}

// Bits a message gains from the raw test-script form, which carries whole bytes: a text that runs to the end
// of the message reads six or seven zero bits completing its last byte as one more character.
QString bitsGainedFromRawForm(TAISMessageBase& m)
{
    // Bits missing to a whole byte: BitCount 74 leaves 2 bits in the last byte, so pad is 6 and
    // one 6-bit character is gained; BitCount 76 gives pad 4 and nothing.
    const uint32_t pad = (8 - m.BitCount() % 8) % 8;
    // Only messages 12 and 14 end in a text here.
    const bool textToTheEnd = m.MsgID() == 12 || m.MsgID() == 14;
    // With pad 7 only six of the bits make a character, so one character is gained either way.
    return textToTheEnd && pad >= 6 ? QStringLiteral("000000") : QString();
}

template <class TMsg, class... TArgs>
void checkRandomMessages(QRandomGenerator& random, TArgs... args)
{
    for (int i = 0; i < kMessagesPerClass; ++i) {
        // args holds the ID for classes that serve several IDs.
        TMsg m(args...);
        randomize(m, random);
        randomizeRest(m, random);
        // Channel 0 or 1 and a slot below 2250, which the raw form must carry back.
        m.SetAISChannel(TAISChannel(random.bounded(2)));
        m.SetSlot(uint16_t(random.bounded(2250)));
        SCOPED_TRACE(qPrintable(m.MsgToString()));

        // The text form restores every column, whatever the reader held before.
        TMsg r(args...);
        // The reader starts from other random values, so any column MsgFromString leaves unset
        // shows up as a mismatch.
        randomize(r, random);
        r.MsgFromString(m.MsgToString());
        expectSameColumns(m, r);
        // Message 17's correction words have no TAISField of their own, so they are compared here.
        if constexpr (std::is_same_v<TMsg, TAISMessage17>) {
            EXPECT_EQ(r.Data()->DGNSSData(), m.Data()->DGNSSData());
        }
        // The row written again must equal the first one character for character.
        EXPECT_EQ(r.MsgToString(), m.MsgToString());
        copyOutsideTheText(m, r);
        // Both encode afresh so DataBinary reflects the values just set.
        m.Encode();
        r.Encode();
        EXPECT_EQ(r.DataBinary(), m.DataBinary());

        // The raw test-script form restores the message, its channel and its slot.
        TMsg d(args...);
        randomize(d, random);
        // Decode must take the raw form even into a message already holding other values.
        ASSERT_TRUE(d.Decode(m.DataTestScriptRaw()));
        copyEncodingFlags(m, d);
        d.Encode();
        // The raw form is whole bytes, so a text running to the end may gain a character; see
        // bitsGainedFromRawForm.
        EXPECT_EQ(d.DataBinary(), m.DataBinary() + bitsGainedFromRawForm(m));
        EXPECT_EQ(d.AISChannel(), m.AISChannel());
        EXPECT_EQ(d.Slot(), m.Slot());
    }
}

// A fresh message's text form: every column is there, none twice, and the counts are the class's.
struct TColumnCase {
    // Builds a fresh message of the class from the constructor arguments captured in columnCase.
    std::function<std::unique_ptr<TAISMessageBase>()> Make;
    // Expected counts: MainCount ends the main block and includes the two base columns; FullCount
    // adds the spare block.
    int MainCount, FullCount;
    // The counts the class's TextForm reports.
    std::function<std::pair<int, int>()> Counts;
    // True when every column from 2 to FullCount - 1 has a field.
    std::function<bool()> EveryColumnHasAField;
};

template <class TMsg, class... TArgs>
TColumnCase columnCase(int mainCount, int fullCount, TArgs... args)
{
    // Arguments are captured by value so Make can build messages after columnCase has returned.
    return {[=] { return std::unique_ptr<TAISMessageBase>(new TMsg(args...)); }, mainCount, fullCount,
            [] { return std::pair{TMsg::TextForm().MainCount(), TMsg::TextForm().FullCount()}; },
            [] {
                for (int column = 2; column < TMsg::TextForm().FullCount(); ++column)
                    if (!TMsg::TextForm().Field(column))
                        return false;
                return true;
            }};
}
} // namespace

TEST(AISMessageText, ColumnsOfEveryClass)
{
    // For message 4/11, MainCount 15 and FullCount 16 mean the main block runs to column 14 and
    // the spare is column 15.
    const TColumnCase cases[] = {
        columnCase<TAISMessage1_2_3>(15, 15, uint8_t(1)), columnCase<TAISMessage4_11>(15, 16, uint8_t(4)),
        columnCase<TAISMessage5>(13, 14),                 columnCase<TAISMessage6>(6, 7),
        columnCase<TAISMessage7_13>(10, 11, uint8_t(7)),  columnCase<TAISMessage8>(3, 4),
        columnCase<TAISMessage9>(15, 17),                 columnCase<TAISMessage10>(3, 5),
        columnCase<TAISMessage12>(6, 7),                  columnCase<TAISMessage14>(3, 4),
        columnCase<TAISMessage15>(10, 14),                columnCase<TAISMessage16>(9, 11),
        columnCase<TAISMessage17>(10, 12),                columnCase<TAISMessage18>(18, 20),
        columnCase<TAISMessage19>(16, 19),                columnCase<TAISMessage21>(16, 17),
        columnCase<TAISMessage22>(14, 16),                columnCase<TAISMessage23>(11, 14),
        columnCase<TAISMessage24>(9, 10),                 columnCase<TAISMessage25>(7, 8),
        columnCase<TAISMessage26>(9, 11),                 columnCase<TAISMessage27>(10, 11),
        columnCase<TAISMessage60>(18, 18),
    };
    for (const TColumnCase& c : cases) {
        const std::unique_ptr<TAISMessageBase> m = c.Make();
        SCOPED_TRACE(m->MsgID());
        EXPECT_EQ(c.Counts(), std::pair(c.MainCount, c.FullCount));
        EXPECT_TRUE(c.EveryColumnHasAField());
        // A fresh message 17 holds no correction words, so its row is the full count too.
        EXPECT_EQ(columnsOf(*m).size(), c.FullCount);
    }
    // A fresh message 10 writes five columns, each of them zero.
    EXPECT_EQ(TAISMessage10().MsgToString(), QStringLiteral("0\t0\t0\t0\t0"));
}

TEST(AISMessageText, EveryClassReadsBackWhatItWrote)
{
    // Fixed seed, so a failure reproduces.
    QRandomGenerator random(29);
    for (uint8_t id : {1, 2, 3})
        checkRandomMessages<TAISMessage1_2_3>(random, id);
    for (uint8_t id : {4, 11})
        checkRandomMessages<TAISMessage4_11>(random, id);
    checkRandomMessages<TAISMessage5>(random);
    checkRandomMessages<TAISMessage6>(random);
    for (uint8_t id : {7, 13})
        checkRandomMessages<TAISMessage7_13>(random, id);
    checkRandomMessages<TAISMessage8>(random);
    checkRandomMessages<TAISMessage9>(random);
    checkRandomMessages<TAISMessage10>(random);
    checkRandomMessages<TAISMessage12>(random);
    checkRandomMessages<TAISMessage14>(random);
    checkRandomMessages<TAISMessage15>(random);
    checkRandomMessages<TAISMessage16>(random);
    checkRandomMessages<TAISMessage17>(random);
    checkRandomMessages<TAISMessage18>(random);
    checkRandomMessages<TAISMessage19>(random);
    checkRandomMessages<TAISMessage21>(random);
    checkRandomMessages<TAISMessage22>(random);
    checkRandomMessages<TAISMessage23>(random);
    checkRandomMessages<TAISMessage24>(random);
    checkRandomMessages<TAISMessage25>(random);
    checkRandomMessages<TAISMessage26>(random);
    checkRandomMessages<TAISMessage27>(random);
    checkRandomMessages<TAISMessage60>(random);
}

TEST(AISMessageText, CellFormats)
{
    struct TWrite {
        TAISCellFormat Cell;
        uint32_t Raw;
        const char* Text;
    };
    // CF_U prints the full 32-bit unsigned range, CF_I the raw value as signed (0xFFFFFF81 is
    // -127), CF_B TRUE or FALSE, and CF_P a set flag as -1 and a clear one as 0.
    const TWrite writes[] = {
        {CF_U, 0xFFFFFFFFu, "4294967295"}, {CF_I, 0xFFFFFF81u, "-127"}, {CF_I, 200, "200"},
        {CF_B, 1, "TRUE"},                 {CF_B, 0, "FALSE"},          {CF_P, 1, "-1"},
        {CF_P, 0, "0"},                    {CF_C, 524287, "524287"},    {CF_S, 300, "300"},
    };
    for (const TWrite& w : writes)
        EXPECT_EQ(AISFormatCell(w.Cell, w.Raw), QLatin1String(w.Text)) << w.Text;

    struct TRead {
        TAISCellFormat Cell;
        const char* Text;
        bool Ok;
        uint32_t Raw;
    };
    // CF_U wraps out-of-range numbers to 32 bits (4294967296 gives 0) and refuses non-numbers and
    // empty text; CF_B gives 1 for true or TRUE and succeeds with 0 for any other text; CF_P takes
    // any integer, nonzero as 1, and true or false in any case, but refuses other words and empty
    // text.
    const TRead reads[] = {
        // The unsigned range the writer produces, and the low bits of a negative number.
        {CF_U, "4294967295", true, 0xFFFFFFFFu},
        {CF_U, "-1", true, 0xFFFFFFFFu},
        {CF_U, "4294967296", true, 0},
        {CF_U, "12x", false, 0},
        {CF_U, "", false, 0},
        {CF_I, "-127", true, 0xFFFFFF81u},
        {CF_S, "7", true, 7},
        {CF_E, "1", true, 1},
        {CF_B, "true", true, 1},
        {CF_B, "TRUE", true, 1},
        {CF_B, "1", true, 0},
        {CF_B, "yes", true, 0},
        {CF_P, "-1", true, 1},
        {CF_P, "0", true, 0},
        {CF_P, "7", true, 1},
        {CF_P, "True", true, 1},
        {CF_P, "fAlSe", true, 0},
        {CF_P, "yes", false, 0},
        {CF_P, "", false, 0},
    };
    for (const TRead& r : reads) {
        // Starts at a value none of the cases expects; raw is only checked when parsing succeeds.
        uint32_t raw = 12345;
        EXPECT_EQ(AISParseCell(r.Cell, QLatin1String(r.Text), raw), r.Ok) << r.Text;
        if (r.Ok) {
            EXPECT_EQ(raw, r.Raw) << r.Text;
        }
    }
}

TEST(AISMessageText, SpareBlockIsReadWhenTheRowHoldsIt)
{
    TAISMessage4_11 source(4);
    source.SetStationID(2579999);
    source.SetUTCYear(2024);
    source.SetSpare({300, 9});
    const QStringList cells = columnsOf(source);
    // Two base columns, the main block up to column 14 and the spare in column 15.
    ASSERT_EQ(cells.size(), 16);
    struct TCase {
        int Columns;
        bool Main, Spare;
    };
    // Rows cut to 16, 15 or 14 columns, or given one extra: a missing spare still leaves the main
    // block read, a missing main column leaves the whole main block unread, and an extra column is
    // ignored.
    const TCase cases[] = {{16, true, true}, {15, true, false}, {14, false, false}, {17, true, true}};
    for (const TCase& c : cases) {
        TAISMessage4_11 r(4);
        // The extra cell is appended first so mid can take 17 columns as well.
        r.MsgFromString((cells + QStringList{QStringLiteral("extra")}).mid(0, c.Columns).join(QLatin1Char('\t')));
        SCOPED_TRACE(c.Columns);
        EXPECT_EQ(r.StationID(), 2579999u); // the base reads its two columns whatever follows
        EXPECT_EQ(r.UTCYear(), c.Main ? 2024 : 0);
        EXPECT_EQ(r.Spare().Value, c.Spare ? 300u : 0u);
    }
    // A spare read from the text keeps bits beyond its width; encoding sends its own width.
    TAISMessage4_11 wide(4);
    // Column 15 is the spare, and 1000 is kept as read.
    wide.MsgFromString(withCell(source, 15, QStringLiteral("1000")));
    EXPECT_EQ(wide.Spare().Value, 1000u);
}

TEST(AISMessageText, ABadCellEndsItsBlock)
{
    TAISMessage1_2_3 one(1);
    one.SetNavigationalStatus(NS_Moored);
    one.SetROTAIS(-127);
    one.SetSOG(10.0);
    one.SetTrueHeading(45);
    TAISMessage1_2_3 r(1);
    r.SetSOG(0.7);
    r.SetTrueHeading(300);
    // Column 4 is SOG; 'fast' is no number, so reading stops there: nav status and rate of turn
    // before it are read, while SOG and true heading keep the 0.7 and 300 set above.
    r.MsgFromString(withCell(one, 4, QStringLiteral("fast")));
    EXPECT_EQ(r.NavigationalStatus(), NS_Moored);
    EXPECT_EQ(r.ROTAIS(), -127);
    EXPECT_DOUBLE_EQ(r.SOG(), 0.7);
    EXPECT_EQ(r.TrueHeading(), 300);

    // Main block and spare block stand apart, and so does the base's.
    TAISMessage9 nine;
    nine.SetRepeatIndicator(3);
    nine.SetAltitude(1200);
    nine.SetSpare1({5, 7});
    nine.SetSpare2({6, 3});
    struct TCase {
        int Column;
        bool Repeat, Altitude, Spare1, Spare2;
    };
    // A '-' in column 0 spoils only the base block, in column 2 only the main block, in column 15
    // both spares because the rest of the block is skipped, and in column 16 only the second
    // spare.
    const TCase cases[] = {
        {0, false, true, true, true},
        {2, true, false, true, true},
        {15, true, true, false, false},
        {16, true, true, true, false},
    };
    for (const TCase& c : cases) {
        TAISMessage9 m;
        m.MsgFromString(withCell(nine, c.Column, QStringLiteral("-")));
        SCOPED_TRACE(c.Column);
        EXPECT_EQ(m.RepeatIndicator(), c.Repeat ? 3 : 0);
        EXPECT_EQ(m.Altitude(), c.Altitude ? 1200 : 0);
        EXPECT_EQ(m.Spare1().Value, c.Spare1 ? 5u : 0u);
        EXPECT_EQ(m.Spare2().Value, c.Spare2 ? 6u : 0u);
    }
}

TEST(AISMessageText, FlagCellsOfMessage16)
{
    TAISMessage16 source;
    source.SetDestinationIDA(211000001);
    source.SetAssignStationB(true);
    // Column 8 holds the flag in CF_P style: -1 for set, 0 for clear.
    EXPECT_EQ(columnsOf(source)[8], QStringLiteral("-1"));
    source.SetAssignStationB(false);
    EXPECT_EQ(columnsOf(source)[8], QStringLiteral("0"));

    struct TCase {
        const char* Cell;
        bool Read, AssignStationB;
    };
    // '7' counts as set, 'True' and 'FALSE' work in any case, and 'yes' fails, so the flag keeps
    // the true that r held before reading.
    const TCase cases[] = {{"-1", true, true},   {"0", true, false},     {"7", true, true},
                           {"True", true, true}, {"FALSE", true, false}, {"yes", false, true}};
    for (const TCase& c : cases) {
        TAISMessage16 r;
        r.SetAssignStationB(true);
        r.SetSpare1({1, 2});
        r.MsgFromString(withCell(source, 8, QLatin1String(c.Cell)));
        SCOPED_TRACE(c.Cell);
        EXPECT_EQ(r.AssignStationB(), c.AssignStationB);
        EXPECT_EQ(r.DestinationIDA(), 211000001u); // read before the flag in its block
        EXPECT_EQ(r.Spare1().Value, 0u);           // the spare block is read either way
    }
}

TEST(AISMessageText, TextCellsStayOneRow)
{
    TAISMessage14 m;
    // A tab, CR and LF each become one space, so the row keeps its four columns and reads back the
    // spaced text.
    m.SetSafetyRelatedText(QStringLiteral("A\tB\r\nC"));
    const QStringList cells = columnsOf(m);
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[2], QStringLiteral("A B  C"));
    TAISMessage14 r;
    r.MsgFromString(m.MsgToString());
    EXPECT_EQ(r.SafetyRelatedText(), QStringLiteral("A B  C"));
}

TEST(AISMessageText, CorrectionWordsOfMessage17)
{
    TAISMessage17 m;
    m.SetDataAvailable(true);
    m.Data()->SetHealth(5);
    m.Data()->SetDGNSSData({0x123456, 0xABCDEF, 7});
    m.SetSpare1({2, 2});
    m.SetSpare2({17, 5});
    const QStringList cells = columnsOf(m);
    // 10 main columns, 3 correction words and 2 spares make 15 columns.
    ASSERT_EQ(cells.size(), 15);
    // Health 5, then the words in decimal (0x123456 is 1193046, 0xABCDEF is 11259375), then the
    // two spares.
    EXPECT_EQ(cells.mid(9), (QStringList{"5", "1193046", "11259375", "7", "2", "17"}));

    TAISMessage17 r;
    // Five stale words, which reading must replace with the three in the row.
    r.Data()->SetDGNSSData({9, 9, 9, 9, 9});
    r.MsgFromString(m.MsgToString());
    EXPECT_TRUE(r.DataAvailable());
    EXPECT_EQ(r.Data()->DGNSSData(), m.Data()->DGNSSData());
    EXPECT_EQ(r.Spare1().Value, 2u);
    EXPECT_EQ(r.Spare2().Value, 17u);

    // Without words the spares are columns 10 and 11.
    TAISMessage17 none;
    // The 10 main columns plus two spares, so no column is left for words.
    none.MsgFromString((cells.mid(0, 10) + QStringList{"3", "4"}).join(QLatin1Char('\t')));
    EXPECT_TRUE(none.Data()->DGNSSData().isEmpty());
    EXPECT_EQ(none.Spare1().Value, 3u);
    EXPECT_EQ(none.Spare2().Value, 4u);

    // At most 29 words; the spares stay the last two columns.
    QStringList many = cells.mid(0, 10);
    // 35 candidate words: only the first 29 (values 0 to 28) are kept, and the last two columns
    // still go to the spares.
    for (int i = 0; i < 35; ++i)
        many.append(QString::number(i));
    many << QStringLiteral("1") << QStringLiteral("9");
    r.MsgFromString(many.join(QLatin1Char('\t')));
    ASSERT_EQ(r.Data()->DGNSSData().size(), 29);
    EXPECT_EQ(r.Data()->DGNSSData().last(), 28u);
    EXPECT_EQ(r.Spare2().Value, 9u);

    // A word that is no number ends the main block; the words before it are read.
    QStringList bad = cells;
    // The second word is not a number.
    bad[11] = QStringLiteral("?");
    TAISMessage17 partly;
    partly.MsgFromString(bad.join(QLatin1Char('\t')));
    // The list still has three entries, the bad word read as 0; the spares after it are read as
    // their own block.
    ASSERT_EQ(partly.Data()->DGNSSData().size(), 3);
    EXPECT_EQ(partly.Data()->DGNSSData()[0], 0x123456u);
    EXPECT_EQ(partly.Data()->DGNSSData()[1], 0u);
    EXPECT_EQ(partly.Spare2().Value, 17u);
}

TEST(AISMessageText, TestScriptOfAFreshMessage1)
{
    TAISMessage1_2_3 m(1);
    // Two lines joined by CRLF: labels, then values.
    const QStringList lines = m.DataTestScript().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    // Each label and its value are padded to the longer of the two.
    EXPECT_EQ(lines[0], QStringLiteral("100 3 ") + "Mid " + "R  " + "StationID " + " NavStatus" + " ROTAIS" + " SOG  " +
                            " PA" + " Longitude" + " Latitude " + " COG  " + " TrueHeading" + " TimeStamp" +
                            " SpecialManoeuvre" + " ExtendedCapabilities" + " RAIM" + " CommunicationState");
    EXPECT_EQ(lines[1], QStringLiteral("100 0 ") + "1;  " + "0; " + "00000000; " + " 0;       " + " 00;   " +
                            " 0000;" + " 0;" + " 00000000;" + " 00000000;" + " 0000;" + " 0000;      " +
                            " 00;      " + " 0;              " + " 0;                  " + " 0;  " +
                            " 00000;            ");
    // 168 bits make 21 bytes: 04 is ID 1 in the top six bits (000001 then two zero bits), followed
    // by 20 zero bytes; C is the channel and S the slot, 100 for a fresh message.
    EXPECT_EQ(m.DataTestScriptRaw(), QStringLiteral("C:0;S:100;04") + QStringLiteral(" 00").repeated(20));
}

TEST(AISMessageText, TestScriptValues)
{
    // The rate of turn as its byte, a negative position as its 32-bit raw value.
    TAISMessage1_2_3 one(1);
    one.SetROTAIS(-127);
    // -1/600000 degree is raw -1 in 1/600000-degree units, so the column holds the 32-bit raw
    // value 4294967295.
    one.SetLongitude(-1.0 / 600000);
    EXPECT_EQ(columnsOf(one)[3], QStringLiteral("-127"));
    EXPECT_EQ(columnsOf(one)[6], QStringLiteral("4294967295"));
    const QStringList lines = one.DataTestScript().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    const qsizetype rot = lines[0].indexOf(QStringLiteral(" ROTAIS")) + 1;
    // 0x81 is -127 as one byte.
    EXPECT_EQ(lines[1].mid(rot, 6), QStringLiteral("81;   "));
    const qsizetype lon = lines[0].indexOf(QStringLiteral(" Longitude")) + 1;
    EXPECT_EQ(lines[1].mid(lon, 9), QStringLiteral("FFFFFFFF;"));

    // A message of 168 bits on channel B.
    TAISMessage18 eighteen;
    eighteen.SetAISChannel(AISChannel_B);
    // 0x48 is 01001000, ID 18 in the top six bits; channel B is written as 1.
    EXPECT_EQ(eighteen.DataTestScriptRaw(), QStringLiteral("C:1;S:100;48") + QStringLiteral(" 00").repeated(20));
    EXPECT_TRUE(eighteen.DataTestScript().endsWith(QStringLiteral("\r\n100 1 18; 0; 00000000;  ;                  ")));

    // Data words: groups of four bytes, the last completed with zeros.
    TAISMessage6 six;
    // Five bytes make two words, 01020304 and 05000000.
    six.SetBinaryData(QByteArray::fromHex("0102030405"));
    const QString data = QStringLiteral(" Binary data (32bit)  ");
    const QString wordPad(12, QLatin1Char(' ')); // a value of 9 characters under a label of 21
    EXPECT_TRUE(six.DataTestScript().contains(QStringLiteral(" S ") + data + data + QStringLiteral("\r\n")));
    EXPECT_TRUE(six.DataTestScript().endsWith(QStringLiteral(" 0; 01020304;") + wordPad + " 05000000;" + wordPad));
    TAISMessage8 eight;
    EXPECT_TRUE(eight.DataTestScript().endsWith(QStringLiteral("00000000;  0;")));
    // Message 14 packs the 6-bit values of its text: "AB" is 000001 000010.
    TAISMessage14 fourteen;
    fourteen.SetSafetyRelatedText(QStringLiteral("AB"));
    // 000001 000010 padded to 32 bits is 0000 0100 0010 0000 followed by zeros, which reads
    // 04200000.
    EXPECT_TRUE(fourteen.DataTestScript().endsWith(QStringLiteral(" 0; 04200000;          ")));
}

TEST(AISMessageText, TestScriptOfMessage21)
{
    TAISMessage21 m;
    m.SetNameOfAToN(QStringLiteral("NORTH PIER"));
    m.SetNameOfAToNExt(QStringLiteral("LIGHT"));
    // The status is written in hex, as the 'A5;' cell checked below.
    m.SetAtoNStatus(0xA5);
    m.SetVirtualFlag(true);
    const QStringList lines = m.DataTestScript().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" RAIM Virtual Assigned S  NameOfAtoNExt   S ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" 0;   1;      0;       0; LIGHT         ; 0;")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" NORTH PIER          ;")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" A5;       ")));
}
