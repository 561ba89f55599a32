/*
 * Checks TAISMessageCreate::FromNMEAString, which turns a bare payload, a payload with a fill-bit
 * count, one or more !AIVDM sentences or the raw test-script form into an object of the class for
 * the message ID, or returns null. Headers built for every 6-bit ID fix which class each ID gets
 * and which IDs give nothing. Hand-made inputs cover refused texts, zero-filling of short
 * payloads, joining of multi-part sentences and the survival of channel and slot. The corpus files
 * then check each real message against its own sentences and against cut-short copies.
 */
#include "ais/AISMessageCreate.h"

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
#include "core/NMEA.h"
#include "tests/support/AISCorpus.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {
// A payload of the header of the given message ID: 42 bits.
QString headerPayload(uint8_t id)
{
    // Seven characters of six bits make the 42 bits; only the first one varies, so the ID is the
    // only value the header sets and the six '0' characters fill the rest.
    return QString(TAISFieldTypes::GetNMEAChar(id)) + QStringLiteral("000000");
}

// True when the created object is of class T or derives from it; kept as a function so one map can
// hold a check per ID.
template <class T>
bool is(const TAISMessageBase* m)
{
    return dynamic_cast<const T*>(m) != nullptr;
}
} // namespace

TEST(AISMessageCreate, ClassForEveryIdentifier)
{
    // Expected class for each ID that has one; an ID missing from this map must make
    // FromNMEAString return null.
    const std::map<int, std::function<bool(const TAISMessageBase*)>> classes = {
        {1, is<TAISMessage1_2_3>},  {2, is<TAISMessage1_2_3>},  {3, is<TAISMessage1_2_3>}, {4, is<TAISMessage4_11>},
        {5, is<TAISMessage5>},      {6, is<TAISMessage6>},      {7, is<TAISMessage7_13>},  {8, is<TAISMessage8>},
        {9, is<TAISMessage9>},      {10, is<TAISMessage10>},    {11, is<TAISMessage4_11>}, {12, is<TAISMessage12>},
        {13, is<TAISMessage7_13>},  {14, is<TAISMessage14>},    {15, is<TAISMessage15>},   {16, is<TAISMessage16>},
        {17, is<TAISMessage17>},    {18, is<TAISMessage18>},    {19, is<TAISMessage19>},   {21, is<TAISMessage21>},
        {22, is<TAISMessage22>},    {23, is<TAISMessage23>},    {24, is<TAISMessage24>},   {25, is<TAISMessage25>},
        {26, is<TAISMessage26>},    {27, is<TAISMessage27>},    {60, is<TAISMessage60>},
    };
    // All 64 values a 6-bit ID can hold, so IDs 0, 20, 28 to 59 and 61 to 63 are all checked for a
    // null result.
    for (uint8_t id = 0; id < 64; ++id) {
        const std::unique_ptr<TAISMessageBase> m = TAISMessageCreate::FromNMEAString(headerPayload(id));
        const auto found = classes.find(id);
        if (found == classes.end()) {
            EXPECT_EQ(m, nullptr) << int(id);
            continue;
        }
        ASSERT_NE(m, nullptr) << int(id);
        EXPECT_TRUE(found->second(m.get())) << int(id);
        EXPECT_EQ(m->MsgID(), id); // classes of several IDs keep the received one
    }
}

TEST(AISMessageCreate, TextsWithoutAMessage)
{
    EXPECT_EQ(TAISMessageCreate::FromNMEAString(QString()), nullptr); // ID 0
    EXPECT_EQ(TAISMessageCreate::FromNMEAString(QStringLiteral("Dh3OvjB8IN>4")), nullptr); // message 20
    // A payload with a space inside it gives no message.
    EXPECT_EQ(TAISMessageCreate::FromNMEAString(QStringLiteral("15RT gt0")), nullptr);
    // A fill count of 7 is refused for a payload that decodes with no fill count given.
    EXPECT_EQ(TAISMessageCreate::FromNMEAString(QStringLiteral("15RTgt0"), 7), nullptr);
    // The same payload as a whole sentence whose fill field reads 9 is refused as well.
    EXPECT_EQ(TAISMessageCreate::FromNMEAString(QStringLiteral("!AIVDM,1,1,,A,15RTgt0,9*00")), nullptr);
}

TEST(AISMessageCreate, SingleCharacterIsAMessageOneOfZeros)
{
    // One character is just the 6-bit ID, yet a message comes back: every field beyond it reads as
    // zero, and BitCount stays at the 6 bits received.
    const std::unique_ptr<TAISMessageBase> m = TAISMessageCreate::FromNMEAString(QStringLiteral("1"));
    auto* report = dynamic_cast<TAISMessage1_2_3*>(m.get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->MsgID(), 1);
    EXPECT_EQ(report->StationID(), 0u);
    EXPECT_EQ(report->SOG(), 0.0);
    EXPECT_EQ(report->CommunicationState()->ComState(), 0u);
    EXPECT_EQ(report->BitCount(), 6u);
}

TEST(AISMessageCreate, SentencesChannelAndCommunicationState)
{
    // A full sentence with its '!' prefix, built through TNMEA::Encode, on channel B with fill
    // count 0.
    const QString sentence = QLatin1Char('!') + TNMEA::Encode(QStringLiteral("AIVDM,1,1,,B,38Id705000rRVJhE7cl9n;160000,0"));
    const std::unique_ptr<TAISMessageBase> m = TAISMessageCreate::FromNMEAString(sentence);
    auto* report = dynamic_cast<TAISMessage1_2_3*>(m.get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->MsgID(), 3);
    EXPECT_EQ(report->AISChannel(), AISChannel_B);
    EXPECT_EQ(report->CommunicationState()->ComStateStru(), ECSCSS_ITDMA);
    uint16_t increment = 0;
    // The communication state is ITDMA, so a slot increment can be read from it.
    EXPECT_TRUE(report->ReadSlotIncrement(increment));
    EXPECT_EQ(report->StationID(), 563808000u);

    // The raw test-script form carries channel and slot.
    report->SetSlot(1234);
    // FromNMEAString takes the test-script raw text (C:channel;S:slot; then hex bytes) as input
    // too, so slot 1234 and channel B come back along with the same bits.
    const std::unique_ptr<TAISMessageBase> again = TAISMessageCreate::FromNMEAString(report->DataTestScriptRaw());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Slot(), 1234);
    EXPECT_EQ(again->AISChannel(), AISChannel_B);
    EXPECT_EQ(again->DataBinary(), report->DataBinary());
}

TEST(AISMessageCreate, PartsOfOneMessageAreJoined)
{
    // Two parts with sequence ID 1: the first 60 characters carry 360 bits with fill 0, the second
    // 11 characters carry 66 bits with fill 2, so the joined message holds 360 + 66 - 2 = 424
    // bits.
    const QString parts = QStringLiteral("!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C\r\n"
                                         "!AIVDM,2,2,1,A,88888888880,2*25\r\n");
    const std::unique_ptr<TAISMessageBase> m = TAISMessageCreate::FromNMEAString(parts);
    auto* voyage = dynamic_cast<TAISMessage5*>(m.get());
    ASSERT_NE(voyage, nullptr);
    EXPECT_EQ(voyage->BitCount(), 424u);
    EXPECT_EQ(voyage->StationID(), 351759000u);
    EXPECT_EQ(voyage->Destination().trimmed(), QStringLiteral("NEW YORK"));
    EXPECT_EQ(voyage->IMONumber(), 9134270u);

    // The joined payload with the fill bits of its last part gives the same message.
    const std::unique_ptr<TAISMessageBase> joined = TAISMessageCreate::FromNMEAString(
        QStringLiteral("55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp888888888880"), 2);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->DataBinary(), voyage->DataBinary());
}

// Every message of the public traffic samples, whole and cut short.
TEST(AISMessageCreate, RealTraffic)
{
    // Corpus files read through ReadAISCorpus; each entry gives payload, fill bits, ID, source
    // line and the sentences it came from.
    const char* const files[] = {
        "ais/sample.aivdm",         "ais/typeexamples.nmea",         "ais/libais-test.nmea",
        "ais/gpsd-18-27.nmea",      "ais/gpsd-ais-nmea.nmea",        "ais/gpsd-raw-messages.nmea",
        "ais/gpsd-type6-fid55.nmea", "ais/gpsd-unpack-sixbit.nmea",  "ais/pyais-ais-test-messages.nmea",
        "ais/pyais-gatehouse.nmea", "ais/pyais-messages.nmea",       "ais/pyais-mixed.nmea",
        "ais/pyais-nmea-data-sample.nmea", "ais/pyais-test-decode.nmea", "ais/gpsd-aishub-3min.nmea",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const QList<TAISCorpusMessage> messages = ReadAISCorpus(QString::fromLatin1(file));
        EXPECT_FALSE(messages.isEmpty());
        // Files of more than 10000 messages get only the decode and ID check; the heavier checks
        // below are skipped for them.
        const bool large = messages.size() > 10000;
        int decoded = 0;
        for (const TAISCorpusMessage& message : messages) {
            const std::unique_ptr<TAISMessageBase> m =
                TAISMessageCreate::FromNMEAString(message.Payload, uint8_t(message.FillBits));
            // IDs with a class are 1 to 27 except 20, plus 60, the same set as the map in
            // ClassForEveryIdentifier; every other ID must be refused.
            const bool hasClass = message.MsgID > 0 && message.MsgID != 20 && (message.MsgID < 28 || message.MsgID == 60);
            ASSERT_EQ(m != nullptr, hasClass) << message.Line;
            if (!m)
                continue;
            ++decoded;
            EXPECT_EQ(m->MsgID(), message.MsgID);
            if (large)
                continue;
            // The sentences themselves give the same bits, and the message encodes again.
            const std::unique_ptr<TAISMessageBase> fromSentences = TAISMessageCreate::FromNMEAString(message.Sentences);
            ASSERT_NE(fromSentences, nullptr) << message.Line;
            EXPECT_EQ(fromSentences->DataBinary(), m->DataBinary()) << message.Line;
            double lat = 0, lon = 0;
            // Called only to show that it runs for every class; the coordinates are not compared.
            m->GetCoordinates(lat, lon);
            EXPECT_FALSE(m->DataVDM().isEmpty());
            // Cut short anywhere, with any fill count, nothing breaks.
            if (QString::fromLatin1(file) == QLatin1String("ais/sample.aivdm")) {
                // Every third prefix length from 0 (an empty payload), with fill counts cycling
                // through 0 to 6, including counts a short payload cannot hold; any message that
                // still comes back must encode without crashing.
                for (qsizetype n = 0; n < message.Payload.size(); n += 3) {
                    const std::unique_ptr<TAISMessageBase> cut =
                        TAISMessageCreate::FromNMEAString(message.Payload.left(n), uint8_t(n % 7));
                    if (cut)
                        cut->Encode();
                }
            }
        }
        // Each file must give at least one message of a known class.
        EXPECT_GT(decoded, 0);
    }
}
