/*
 * Checks the page that composes one AIS message and shows it as MEB sentences. The static parts
 * come first: splitting the payload into records, formatting records as sentences, the bit budget
 * per message kind, and converting pasted ABM or BBM sentences back into a message. A fixture then
 * builds the widget against a settings singleton and the hosted devices it adds. It drives the
 * combo boxes, payload editor, destination field and the Convert and Send buttons, checking the
 * records and text shown, what a save and load keep, and that refused keys and undo leave fields
 * unchanged.
 */
#include "ui/pages/FrameSingleMessage.h"

#include "core/NMEA.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/PageTest.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ShippedLanguage.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowHelpers.h"
#include "ui/pages/FramePayloadEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using TPage = TFrameSingleMessage;

// Forty payload characters, more than one sentence of either kind tested below can carry.
const QString kPayload40 = QStringLiteral("0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVW");

// A valid message from source 992351000; channel 2 and destination 1234 are set for addressed
// messages, channel 0 otherwise.
TSingleMessage Message(uint8_t msgID, bool addressed, const QString& data)
{
    TSingleMessage m;
    m.Valid = true;
    m.SourceMMSI = 992351000;
    m.DestMMSI = 1234;
    m.MsgID = msgID;
    m.Channel = addressed ? 2 : 0;
    m.Data = data;
    m.Addressed = addressed;
    return m;
}

QStringList Lines(const QString& text)
{
    // Each sentence ends in CR LF, so the final one leaves an empty piece, which is dropped; an
    // empty text therefore gives no lines at all.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(SingleMessageSentences, TheMessagesGiveTheseMEBSentencesEachAValidSentence)
{
    // Message 25 with a five-digit source, channel 3, DAC/FI and 2 fill bits, to check padding and
    // the flag and fill fields.
    TSingleMessage binary25 = Message(25, false, "3h0");
    binary25.SourceMMSI = 12345;
    binary25.Channel = 3;
    binary25.DACFI = true;
    binary25.FillBits = 2;
    // Broadcast message 8 carries 39 payload characters per sentence and addressed message 6 only
    // 30, so 40 characters split into 39 + 1 and 30 + 10. For 39 characters only the structure is
    // checked, not the exact text.
    const struct {
        const char* name;
        TSingleMessage msg;
        QStringList sentences;
    } cases[] = {
        {"message 8, 40 characters: 39 and 1",
         Message(8, false, kPayload40),
         {"$AIMEB,2,1,1,0,992351000,08,0,1,,0,C,0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUV,0*44",
          "$AIMEB,2,2,1,0,992351000,08,0,1,,0,C,W,0*47"}},
        {"message 6 addressed, 40 characters: 30 and 10",
         Message(6, true, kPayload40),
         {"$AIMEB,2,1,1,2,992351000,06,0,1,000001234,0,C,0123456789:;<=>?@ABCDEFGHIJKLM,0*2A",
          "$AIMEB,2,2,1,2,992351000,06,0,1,000001234,0,C,NOPQRSTUVW,0*29"}},
        {"message 25 with DAC and FI, fill bits, short source",
         binary25,
         {"$AIMEB,1,1,1,3,000012345,25,0,1,,1,C,3h0,2*70"}},
        {"exactly one chunk", Message(8, false, kPayload40.left(39)), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<TMEBMessageRecord> records = TPage::BuildMEBRecords(c.msg);
        const QString text = TPage::BuildMEBSentences(records);
        EXPECT_TRUE(text.endsWith("\r\n"));
        const QStringList lines = Lines(text);
        if (!c.sentences.isEmpty()) {
            EXPECT_EQ(lines, c.sentences);
        }
        ASSERT_EQ(lines.size(), records.size());
        QString joined;
        for (int i = 0; i < lines.size(); ++i) {
            // Decoded fields start with the address, giving 14. Field 2 is the sentence number, 9
            // the destination (empty unless addressed) and 12 the payload chunk; the chunks in
            // order must rebuild the data.
            const QStringList fields = TNMEA::Decode(lines[i]).Data;
            ASSERT_EQ(fields.size(), 14) << lines[i].toStdString();
            EXPECT_EQ(fields[2].toInt(), i + 1);
            EXPECT_EQ(fields[9].isEmpty(), !c.msg.Addressed);
            EXPECT_EQ(records[i].FillBits, c.msg.FillBits) << "the same fill bits in every record";
            joined += fields[12];
        }
        EXPECT_EQ(joined, c.msg.Data);
    }
}

TEST(SingleMessageSentences, AnEmptyPayloadOrAnInvalidMessageGivesNoRecords)
{
    // An empty payload or a message marked invalid yields no records, and formatting no records
    // gives a message text instead of sentences.
    EXPECT_TRUE(TPage::BuildMEBRecords(Message(8, false, "")).isEmpty());
    EXPECT_EQ(TPage::BuildMEBSentences({}), "Invalid Data");
    TSingleMessage invalid = Message(8, false, kPayload40);
    invalid.Valid = false;
    EXPECT_TRUE(TPage::BuildMEBRecords(invalid).isEmpty());
}

TEST(SingleMessageSentences, TheBitBudgetFollowsTheMessageKindAndMMSIsShowNineDigits)
{
    // Messages 6 and 8 allow 294 data bits, 25 allows 128, and any other kind 0. MMSIText pads to
    // nine digits but leaves a ten-digit number whole.
    EXPECT_EQ(TPage::BitBudget(6), 294);
    EXPECT_EQ(TPage::BitBudget(8), 294);
    EXPECT_EQ(TPage::BitBudget(25), 128);
    EXPECT_EQ(TPage::BitBudget(7), 0);
    EXPECT_EQ(TPage::MMSIText(1234), "000001234");
    EXPECT_EQ(TPage::MMSIText(992351000), "992351000");
    EXPECT_EQ(TPage::MMSIText(1234567890), "1234567890");
}

TEST(SingleMessageConversion, ABMAndBBMSentencesJoinIntoOneMessage)
{
    // ABM fields run total, number, sequence, destination, channel, message ID, payload, fill
    // bits; BBM has no destination. Each pair splits one payload across sentences 1 and 2.
    const QString abm1 = "!AIABM,2,1,1,211378120,1,6,ABCD,0*7A";
    const QString abm2 = "!AIABM,2,2,1,211378120,1,6,EF,4*7A";
    const QString bbm1 = "!AIBBM,2,1,2,3,8,H0,0*1B";
    const QString bbm2 = "!AIBBM,2,2,2,3,8,w,2*15";
    const QString number0 = "!AIABM,2,0,1,211378120,1,6,XX,0*7F";
    // Parts join by sentence number, so reversed order gives the same data, and the fill bits are
    // those of sentence 2. Invalid cases still carry whatever the conversion had read, and their
    // expected fields pin that as well: a wrong checksum drops the second sentence, leaving "ABCD"
    // with fill 0.
    const struct {
        const char* name;
        QStringList lines;
        bool valid;
        uint8_t msgID;
        uint8_t channel;
        uint32_t dest;
        bool addressed;
        const char* data;
        uint8_t fillBits;
    } cases[] = {
        {"one ABM", {"  !AIABM,1,1,3,211378120,2,6,1BCD,0*08 "}, true, 6, 2, 211378120, true, "1BCD", 0},
        {"two ABM in order", {abm1, abm2}, true, 6, 1, 211378120, true, "ABCDEF", 4},
        {"two ABM reversed", {abm2, abm1}, true, 6, 1, 211378120, true, "ABCDEF", 4},
        {"two BBM", {bbm2, bbm1}, true, 8, 3, 0, false, "H0w", 2},
        // Empty and blank lines are no sentences: a pasted text's last line end leaves the message whole.
        {"an empty third line", {abm1, abm2, ""}, true, 6, 1, 211378120, true, "ABCDEF", 4},
        {"blank lines around and between", {"", abm2, " \t", abm1, "", "  "}, true, 6, 1, 211378120, true, "ABCDEF", 4},
        {"blank lines only", {"", "  "}, false, 0, 0, 0, false, "", 0},
        {"ABM and BBM mixed", {abm1, "!AIBBM,2,2,1,1,6,EF,4*68"}, false, 6, 1, 211378120, true, "ABCDEF", 4},
        {"a wrong checksum", {abm1, "!AIABM,2,2,1,211378120,1,6,EF,4*00"}, false, 6, 1, 211378120, true, "ABCD", 0},
        {"a sentence number beyond the lines", {abm2}, false, 0, 0, 0, false, "", 0},
        // Sentence number 0 has no slot: it is skipped and leaves the other sentences as they are.
        {"sentence number 0 between", {abm1, number0, abm2}, false, 6, 1, 211378120, true, "ABCDEF", 0},
        {"sentence number 0 alone", {number0}, false, 0, 0, 0, false, "", 0},
        // An MMSI has nine digits: a longer destination is no message to send.
        {"the largest destination", {"!AIABM,1,1,0,999999999,1,6,1BCD,0*0C"}, true, 6, 1, 999999999, true, "1BCD", 0},
        {"a ten-digit destination", {"!AIABM,1,1,0,1000000000,1,6,1BCD,0*34"}, false, 6, 1, 1000000000, true, "1BCD", 0},
        {"a fill bit field that is no number",
         {"!AIABM,1,1,0,211378120,1,6,1BCD,x*40"}, true, 6, 1, 211378120, true, "1BCD", 0},
        // No sentence converted at all: invalid, so the page keeps what it shows.
        {"no lines", {}, false, 0, 0, 0, false, "", 0},
        {"no sentence", {"hello"}, false, 0, 0, 0, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever the case, the source is the MMSI passed in and DAC/FI stays off.
        const TSingleMessage m = TPage::ConvertABMBBM(c.lines, 992351000);
        EXPECT_EQ(m.Valid, c.valid);
        EXPECT_EQ(m.MsgID, c.msgID);
        EXPECT_EQ(m.Channel, c.channel);
        EXPECT_EQ(m.DestMMSI, c.dest);
        EXPECT_EQ(m.Addressed, c.addressed);
        EXPECT_EQ(m.Data, QString::fromLatin1(c.data));
        EXPECT_EQ(m.FillBits, c.fillBits);
        EXPECT_EQ(m.SourceMMSI, 992351000u);
        EXPECT_FALSE(m.DACFI);
    }
}

// ---------------------------------------------------------------------------------------------
// The page

class FrameSingleMessageTest : public TPageTest {
protected:
    // Holds the settings singleton that the save and load tests call.
    void SetUp() override
    {
        TPageTest::SetUp();
        FSettings = TSettings::GetInstance();
    }
    void TearDown() override
    {
        // The page goes before the settings instance is released and before the base fixture tears
        // down, the reverse of how they were made.
        page.reset();
        TSettings::ReleaseInstance();
        TPageTest::TearDown();
    }

    // Every test adds its devices before NewPage, and the source box then lists them in the order
    // added.
    void AddDevice(uint64_t mmsi)
    {
        auto device = std::make_unique<TDeviceData>();
        device->MMSI = mmsi;
        FHandler->AddDevice(std::move(device));
    }
    void NewPage()
    {
        // The old page is destroyed before the new one is built, so two pages never exist at once.
        page.reset();
        page = std::make_unique<TPage>();
        page->resize(900, 900);
        page->show();
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so the
    // signal is emitted to make the page react. A text not in the box fails the test rather than
    // choosing index −1.
    void Choose(QComboBox* box, const QString& text) const
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    // Sets the editor's text directly; the checks right after each call show that the page follows
    // this edit on its own.
    void TypePayload(const QString& text) const { page->FramePayloadEdit()->reDataText()->setPlainText(text); }

    TSettings* FSettings = nullptr;
    std::unique_ptr<TPage> page;
};

TEST_F(FrameSingleMessageTest, ANewPageComposesAMessage6ToTheFirstDeviceAndShowsItsSentencesAsTyped)
{
    AddDevice(992351000);
    AddDevice(1234);
    NewPage();
    // A new page starts on message 6, with sources in the order added, shown padded to nine
    // digits. Message 6 forces the destination on and locks its check box.
    EXPECT_EQ(page->boxMsgID()->currentText(), "6");
    EXPECT_EQ(page->boxSourceMMSI()->count(), 2);
    EXPECT_EQ(page->boxSourceMMSI()->itemText(1), "000001234");
    EXPECT_EQ(page->boxSourceMMSI()->currentText(), "992351000");
    EXPECT_TRUE(page->boxEnDestMMSI()->isChecked());
    EXPECT_FALSE(page->boxEnDestMMSI()->isEnabled());
    // Without a payload there are no records, and the sentence text says so.
    EXPECT_EQ(page->MEBText(), "Invalid Data");
    EXPECT_TRUE(page->MEBRecords().isEmpty());
    EXPECT_EQ(page->boxChannel()->itemText(1), "1 = Channel A");

    // Typing alone rebuilds the records and text. "AIS" becomes the single payload "19C",
    // addressed to 0 while no destination is typed, and the sentence box shows the CR LF lines
    // joined by LF.
    TypePayload("AIS");
    EXPECT_EQ(page->MEBText(), TPage::BuildMEBSentences(page->MEBRecords()));
    ASSERT_EQ(page->MEBRecords().size(), 1);
    EXPECT_EQ(page->MEBRecords()[0].Payload, "19C");
    EXPECT_EQ(page->MEBRecords()[0].DestMMSI, 0u);
    EXPECT_EQ(page->reMEBSentence()->toPlainText(), Lines(page->MEBText()).join('\n'));

    // A short destination typed reads as itself.
    page->flDestMMSI()->setText("000001234");
    EXPECT_EQ(page->MEBRecords()[0].DestMMSI, 1234u);
    // A number of another script is no digit: a text holding one is refused as a whole.
    page->flDestMMSI()->setText(u"2110\u00B90005"_qs);
    EXPECT_EQ(page->flDestMMSI()->displayText(), "000001234");
    ASSERT_EQ(page->MEBRecords().size(), 1);
    EXPECT_EQ(page->MEBRecords()[0].DestMMSI, 1234u);
    // The second source, shown padded, is sent as its number.
    Choose(page->boxSourceMMSI(), "000001234");
    EXPECT_EQ(page->MEBRecords()[0].MMSI, 1234u);
}

// A hosted device whose MMSI has more than nine digits (an error of the device page) is no source.
TEST_F(FrameSingleMessageTest, ASourceBeyondNineDigitsGivesTheInvalidMessageText)
{
    // The ten-digit device comes first, so it is the default source, and no record is built until
    // the nine-digit one is chosen.
    AddDevice(1000000000);
    AddDevice(992351000);
    NewPage();
    TypePayload("AIS");
    EXPECT_EQ(page->boxSourceMMSI()->currentText(), "1000000000");
    EXPECT_EQ(page->MEBText(), TPage::kInvalidMessage);
    EXPECT_TRUE(page->MEBRecords().isEmpty());
    Choose(page->boxSourceMMSI(), "992351000");
    ASSERT_EQ(page->MEBRecords().size(), 1);
    EXPECT_EQ(page->MEBRecords()[0].MMSI, 992351000u);
}

TEST_F(FrameSingleMessageTest, WithoutAHostedDeviceThePageShowsTheInvalidMessageText)
{
    NewPage();
    // With no devices there is no source, and the message stays invalid even with a payload.
    EXPECT_EQ(page->boxSourceMMSI()->count(), 0);
    TypePayload("AIS");
    EXPECT_EQ(page->MEBText(), TPage::kInvalidMessage);
    EXPECT_TRUE(page->MEBRecords().isEmpty());
}

TEST_F(FrameSingleMessageTest, TheMessageKindSetsTheDestinationAndTheEditorsBitBudget)
{
    AddDevice(992351000);
    NewPage();
    TFramePayloadEdit* editor = page->FramePayloadEdit();
    // Message 8 is broadcast only: the box is cleared and locked, and the destination field is
    // disabled.
    Choose(page->boxMsgID(), "8");
    EXPECT_FALSE(page->boxEnDestMMSI()->isChecked());
    EXPECT_FALSE(page->boxEnDestMMSI()->isEnabled());
    EXPECT_FALSE(page->flDestMMSI()->isEnabled());
    EXPECT_EQ(editor->DataBitLimit(), 294);
    // DAC and FI on and off, with data changed between: one limit for each state.
    editor->boxDACFI()->setChecked(true);
    // DAC/FI takes 16 bits from the 294 budget, leaving 278, and the record's binary flag follows
    // it.
    EXPECT_EQ(editor->DataBitLimit(), 278);
    TypePayload("HELLO");
    EXPECT_EQ(editor->DataBitLimit(), 278);
    EXPECT_TRUE(page->SingleMsg().DACFI);
    EXPECT_TRUE(page->MEBRecords()[0].BinaryFlag);
    editor->boxDACFI()->setChecked(false);
    EXPECT_EQ(editor->DataBitLimit(), 294);

    // Message 25 brings its own 128-bit budget and leaves addressing to the user, still unchecked
    // from message 8.
    Choose(page->boxMsgID(), "25");
    EXPECT_EQ(editor->DataBitLimit(), 128) << "the budget of the kind just chosen";
    EXPECT_TRUE(page->boxEnDestMMSI()->isEnabled());
    EXPECT_FALSE(page->boxEnDestMMSI()->isChecked());
    page->boxEnDestMMSI()->setChecked(true);
    EXPECT_TRUE(page->flDestMMSI()->isEnabled());
    EXPECT_TRUE(page->MEBRecords()[0].Addressed);

    // Back on message 6, addressing is forced on and locked again.
    Choose(page->boxMsgID(), "6");
    EXPECT_TRUE(page->boxEnDestMMSI()->isChecked());
    EXPECT_FALSE(page->boxEnDestMMSI()->isEnabled());
}

// The kind of message switches the destination on and off; the payload editor's limits follow
// every edit.
TEST_F(FrameSingleMessageTest, TypingIntoAnyFieldKeepsTheFocusThere)
{
    AddDevice(992351000);
    AddDevice(1234);
    NewPage();
    ASSERT_TRUE(ShowActive(page.get()));
    // Settle lets events run for 20 ms after each step, and Reset brings back message 6 with
    // DAC/FI on. The control list checks that the walk covers the DAC and FI fields as well as the
    // page's own, and Run is expected to report nothing.
    TFocusWalk walk(page.get());
    walk.Settle = [] { ServeFor(20); };
    walk.Reset = [this] {
        Choose(page->boxMsgID(), "6");
        page->FramePayloadEdit()->boxDACFI()->setChecked(true);
    };
    walk.Reset();
    const QString keys = walk.Keys().join(QLatin1Char(' '));
    for (const char* control : {"boxMsgID", "boxSourceMMSI", "boxChannel", "flDestMMSI", "reABM", "reDataText", "udDAC", "udFI"})
        EXPECT_TRUE(keys.contains(QLatin1String(control))) << control << " in " << keys.toStdString();
    EXPECT_EQ(walk.Run(), QStringList());
}

TEST_F(FrameSingleMessageTest, ConvertingAnABMTakesItsKindChannelDestinationAndPayload)
{
    AddDevice(992351000);
    NewPage();
    Choose(page->boxMsgID(), "8");
    // The ABM's destination 1234, channel 1 and message 6 replace the page's choice of message 8.
    page->reABM()->setPlainText("!AIABM,1,1,0,1234,1,6,1BCD,0*31");
    page->btnConvert()->click();
    EXPECT_EQ(page->boxMsgID()->currentText(), "6");
    EXPECT_EQ(page->boxChannel()->currentIndex(), 1);
    EXPECT_EQ(page->flDestMMSI()->text(), "000001234") << "padded, so that it reads back as 1234";
    EXPECT_TRUE(page->boxEnDestMMSI()->isChecked());
    EXPECT_EQ(page->FramePayloadEdit()->MessageData().Payload, "1BCD");
    ASSERT_EQ(page->MEBRecords().size(), 1);
    EXPECT_EQ(page->MEBRecords()[0].DestMMSI, 1234u);
    EXPECT_EQ(page->MEBRecords()[0].Payload, "1BCD");

    // Message 25: the destination box keeps its state, and the sentences follow it.
    page->reABM()->setPlainText("!AIABM,1,1,0,211378120,1,25,1BCD,0*39");
    page->btnConvert()->click();
    EXPECT_EQ(page->boxMsgID()->currentText(), "25");
    EXPECT_TRUE(page->boxEnDestMMSI()->isEnabled());
    EXPECT_TRUE(page->boxEnDestMMSI()->isChecked());
    EXPECT_TRUE(page->MEBRecords()[0].Addressed);
    EXPECT_EQ(page->MEBRecords()[0].MsgID, 25);

    // Sentences that do not belong together leave an invalid message and the controls as they were.
    page->reABM()->setPlainText("!AIABM,2,1,1,211378120,1,6,ABCD,0*7A\n!AIBBM,2,2,1,1,6,EF,4*68");
    page->btnConvert()->click();
    EXPECT_FALSE(page->SingleMsg().Valid);
    EXPECT_EQ(page->boxMsgID()->currentText(), "25");
    page->flDestMMSI()->setText("000000042"); // the next change reads the controls again
    EXPECT_TRUE(page->SingleMsg().Valid);
    EXPECT_EQ(page->MEBRecords()[0].DestMMSI, 42u);
}

TEST_F(FrameSingleMessageTest, ASentenceConvertsAlikeWithLineEndsAndBlankLinesAfterIt)
{
    AddDevice(992351000);
    NewPage();
    // The page's starting ABM text is one line that converts to a valid message. Its message and
    // sentences are the reference for every line ending below.
    const QString sample = page->reABM()->toPlainText();
    ASSERT_FALSE(sample.contains('\n'));
    page->btnConvert()->click();
    ASSERT_TRUE(page->SingleMsg().Valid);
    const TSingleMessage converted = page->SingleMsg();
    const QString sentences = page->MEBText();
    ASSERT_EQ(page->MEBRecords().size(), 1);

    const struct {
        const char* name;
        const char* ending;
    } cases[] = {
        {"LF", "\n"},
        {"CR LF", "\r\n"},
        {"two empty lines", "\n\n\n"},
        {"two blank lines", "\r\n \r\n\t\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Another message first, so that a conversion that changes nothing shows.
        Choose(page->boxMsgID(), "8");
        TypePayload("HELLO");
        ASSERT_NE(page->MEBText(), sentences);
        // Trailing line ends and blank lines must not change the result: the same message and
        // sentences, with message 6 chosen again.
        page->reABM()->setPlainText(sample + QString::fromLatin1(c.ending));
        page->btnConvert()->click();
        EXPECT_EQ(page->SingleMsg(), converted);
        EXPECT_EQ(page->MEBText(), sentences);
        EXPECT_EQ(page->boxMsgID()->currentText(), "6");
    }
}

TEST_F(FrameSingleMessageTest, SendWithoutARecordCallsNothingAndSaysThatNothingWasSentAndWhy)
{
    const TShippedLanguage language;
    AddDevice(992351000);
    // Each case leaves no record at Send time: no payload, a refused pair of sentences, or a
    // ten-digit destination. The reason is the text the page shows in place of sentences.
    const struct {
        const char* name;
        const char* payload;
        const char* abm; // converted before Send when set
        QString why;
    } cases[] = {
        {"an empty payload", "", nullptr, TPage::kInvalidData},
        {"sentences that do not belong together", "HELLO",
         "!AIABM,2,1,1,211378120,1,6,ABCD,0*7A\n!AIBBM,2,2,1,1,6,EF,4*68", TPage::kInvalidMessage},
        {"a ten-digit destination", "HELLO", "!AIABM,1,1,0,1000000000,1,6,1BCD,0*34", TPage::kInvalidMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewPage();
        int sent = 0;
        // Counts calls to the send callback and collects what OnNotSent is told.
        page->SetSendCallBack([&] { ++sent; });
        QStringList told;
        page->OnNotSent = [&](const QString& message) { told << message; };
        TypePayload(QString::fromLatin1(c.payload));
        if (c.abm) {
            page->reABM()->setPlainText(QString::fromLatin1(c.abm));
            page->btnConvert()->click();
        }
        ASSERT_TRUE(page->MEBRecords().isEmpty());
        page->btnSend()->click();
        EXPECT_EQ(sent, 0);
        // One notice prefixed "Nothing was sent: ", with the same reason shown in MEBText and in
        // the sentence box.
        EXPECT_EQ(told, QStringList{"Nothing was sent: " + c.why});
        EXPECT_EQ(page->MEBText(), c.why);
        EXPECT_EQ(page->reMEBSentence()->toPlainText(), c.why);
    }
}

TEST_F(FrameSingleMessageTest, TheInputsSurviveASaveAndALoad)
{
    AddDevice(992351000);
    AddDevice(1234);
    NewPage();
    // Every input is set away from its default, including the second source and the binary tab, so
    // a load that missed one would show.
    Choose(page->boxMsgID(), "25");
    page->boxEnDestMMSI()->setChecked(true);
    page->flDestMMSI()->setText("000004321");
    Choose(page->boxSourceMMSI(), "000001234");
    Choose(page->boxChannel(), "3 = Both Channels");
    page->FramePayloadEdit()->boxDACFI()->setChecked(true);
    TypePayload("HI");
    page->reABM()->setPlainText("first line\nsecond line");
    page->FramePayloadEdit()->tabMain()->setCurrentIndex(TFramePayloadEdit::kBinaryTab);
    const TSingleMessage before = page->SingleMsg();
    const QString sentences = page->MEBText();
    ASSERT_TRUE(FSettings->Save("saved.ini"));

    // A fresh page has default controls; the load must bring back the message, the sentences and
    // each control.
    NewPage();
    ASSERT_TRUE(FSettings->Load("saved.ini"));
    EXPECT_EQ(page->SingleMsg(), before);
    EXPECT_EQ(page->MEBText(), sentences);
    EXPECT_EQ(page->boxSourceMMSI()->currentText(), "000001234");
    EXPECT_EQ(page->flDestMMSI()->text(), "000004321");
    EXPECT_EQ(page->boxChannel()->currentIndex(), 3);
    EXPECT_EQ(page->reABM()->toPlainText(), "first line\nsecond line");
    EXPECT_EQ(page->FramePayloadEdit()->tabMain()->currentIndex(), TFramePayloadEdit::kBinaryTab);
    EXPECT_TRUE(page->FramePayloadEdit()->boxDACFI()->isChecked());

    // In the file, message 25 is stored as index 2 of the kind list, the check state as TRUE and
    // the binary tab as 1; either line end is accepted.
    QFile file("saved.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains("[SingleMessage]")) << text.toStdString();
    EXPECT_TRUE(text.contains("MsgIDIdx=2\r\n") || text.contains("MsgIDIdx=2\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Addressed=TRUE")) << text.toStdString();
    EXPECT_TRUE(text.contains("PayloadEditTab=1")) << text.toStdString();
}

TEST_F(FrameSingleMessageTest, BadStoredValuesAreIgnored)
{
    AddDevice(992351000);
    {
        QFile file("bad.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Every value here is out of range or unknown: kind index 7, a channel that is no number,
        // a source MMSI of no device, 99 fill bits and a negative tab. Only the payload is usable.
        file.write("[SingleMessage]\nMsgIDIdx=7\nChannel=x\nSourceMMSI=55\nFillBits=99\nPayload=19C\n"
                   "[Main]\nPayloadEditTab=-3\n");
    }
    NewPage();
    ASSERT_TRUE(FSettings->Load("bad.ini"));
    // Each bad value leaves its default (message 6, channel 0, the first device, the text tab,
    // fill 0), while the payload still loads.
    EXPECT_EQ(page->boxMsgID()->currentText(), "6");
    EXPECT_EQ(page->boxChannel()->currentIndex(), 0);
    EXPECT_EQ(page->boxSourceMMSI()->currentText(), "992351000");
    EXPECT_EQ(page->FramePayloadEdit()->tabMain()->currentIndex(), TFramePayloadEdit::kTextTab);
    EXPECT_EQ(page->SingleMsg().FillBits, 0);
    EXPECT_EQ(page->SingleMsg().Data, "19C");
}

// A key of a number that is no ASCII digit, a letter or a sign, typed anywhere into the destination
// (over a selection too), or a paste or a stored text holding such a number changes nothing: the field keeps its text, caret and selection, and the
// sentences their destination. So too after deletions undone and redone; the field takes digits
// afterwards.
TEST_F(FrameSingleMessageTest, AKeyADigitPositionRefusesLeavesTheDestinationAsItWas)
{
    AddDevice(992351000);
    NewPage();
    ASSERT_TRUE(ShowActive(page.get()));
    TypePayload("AIS");
    QLineEdit* field = page->flDestMMSI();
    // The field filled afresh, and as the place asks.
    const auto prepare = [&](const TEditPlace& place) {
        field->setText("211000005");
        FocusAt(field, place);
    };
    // Does act, and expects the field and the sentences as they were.
    const auto check = [&](const TEditPlace&, const std::function<void()>& act) {
        const TLineEditState shown = LineEditState(field);
        const QString sentences = page->MEBText();
        act();
        EXPECT_EQ(LineEditState(field), shown);
        EXPECT_EQ(page->MEBText(), sentences);
        EXPECT_EQ(QApplication::focusWidget(), field);
    };
    // The places cover both ends, a middle caret, selections and an emptied field. Each is tried
    // with keys typed at a 20 ms pace and with the pastes, which hold a superscript, an
    // Arabic-Indic digit and a NUL.
    const TEditPlace places[] = {
        {"at its start", 0, 0},  {"after its first digit", 1, 0}, {"at its end", 9, 0},
        {"over 1000", 2, 4},     {"emptied", 0, 0, true},         {"emptied, in the middle", 4, 0, true},
        {"over its first two digits", 0, 2}, {"over its last two digits", 7, 2},
    };
    const TEditPaste pastes[] = {
        {{"a superscript pasted after its first digit", 1, 0}, u"\u00B2"_qs},
        {{"a whole destination with an Arabic-Indic one pasted", 0, 9}, u"2\u066110000005"_qs},
        {{"a NUL pasted over 1000", 2, 4}, QString(QChar(0))},
    };
    TypeAndPasteRefused(places, pastes, 20, prepare, check);
    // The same again once undo and redo have given the field a history; this paste mixes a NUL
    // with digits, so the digits do not make it acceptable.
    const TEditPlace placesAfterHistory[] = {
        {"after its first digit", 1, 0},
        {"at its end", 9, 0},
        {"over 1000", 2, 4},
        {"emptied, in the middle", 4, 0, true},
    };
    const TEditPaste pastesAfterHistory[] = {
        {{"a NUL and digits pasted at its start", 0, 0}, QChar(0) + QString("21")},
    };
    TypeAndPasteRefusedAfterUndoAndRedo(placesAfterHistory, pastesAfterHistory, 20, prepare, check);
    // After all the refusals, the record still reads 211000005 from the field.
    prepare({"filled"});
    ASSERT_EQ(page->MEBRecords().size(), 1);
    EXPECT_EQ(page->MEBRecords()[0].DestMMSI, 211000005u);

    // A stored destination that holds one leaves the field as it was, still refusing such a key.
    {
        QFile file("stored.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(u"[SingleMessage]\nMsgIDIdx=0\nDestMMSI=2110\u00B20005\nAddressed=TRUE\nPayload=19C\n"_qs.toUtf8());
    }
    prepare({"filled"});
    // The load keeps the shown value and the record's destination.
    ASSERT_TRUE(FSettings->Load("stored.ini"));
    EXPECT_EQ(field->displayText(), "211000005");
    ASSERT_EQ(page->MEBRecords().size(), 1);
    EXPECT_EQ(page->MEBRecords()[0].DestMMSI, 211000005u);
    const TEditPlace afterFirst{"after its first digit", 1, 0};
    FocusAt(field, afterFirst);
    check(afterFirst, [&] { TypeAtPace(u"\u00B2"_qs, 20); });
}

// A conversion ends the history of every field it shows a value in, also where the field shows that
// value already: an undo there afterwards brings back nothing typed before it, and Send sends what the
// fields show.
TEST_F(FrameSingleMessageTest, AnUndoNeverBringsBackWhatWasTypedBeforeAConversionShowedTheSame)
{
    AddDevice(992351000);
    NewPage();
    ASSERT_TRUE(ShowActive(page.get()));
    QList<TMEBMessageRecord> sent;
    page->SetSendCallBack([&] { sent = page->MEBRecords(); });
    page->reABM()->setPlainText("!AIABM,1,1,0,211378120,1,6,1BCDEF,0*0B"); // "ARSTUV" to 211378120
    const QKeyCombination selectAll(Qt::ControlModifier, Qt::Key_A);
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    const QKeyCombination redo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    const QKeyCombination shiftLeft(Qt::ShiftModifier, Qt::Key_Left);
    QPlainTextEdit* text = page->FramePayloadEdit()->reDataText();
    QLineEdit* dest = page->flDestMMSI();
    // Each field is typed to end showing exactly what the conversion will show, but with an undo
    // history. The payload gets a Q that is then deleted. The destination gets a 9 over its last
    // 0, which is backspaced, and the 0 is retyped.
    const struct {
        const char* what;
        QWidget* field;
        std::function<void()> type;
        std::function<QString()> shown;
    } fields[] = {
        {"the payload's text", text, [&] {
             PressKeys({selectAll}, 20);
             TypeAtPace("ARSTUVQ", 20);
             PressKeys({Qt::Key_Backspace}, 20);
         }, [&] { return text->toPlainText(); }},
        {"the destination", dest, [&] {
             PressKeys({selectAll}, 20);
             TypeAtPace("211378120", 20);
             PressKeys({Qt::Key_End, shiftLeft}, 20);
             TypeAtPace("9", 20);
             PressKeys({Qt::Key_Backspace}, 20);
             TypeAtPace("0", 20);
         }, [&] { return dest->displayText(); }},
    };
    QStringList typed;
    for (const auto& f : fields) {
        f.field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.field->hasFocus(); }));
        f.type();
        typed << f.shown();
    }
    ASSERT_EQ(typed, QStringList({"ARSTUV", "211378120"}));
    QTest::mouseClick(page->btnConvert(), Qt::LeftButton);
    ASSERT_TRUE(page->SingleMsg().Valid);
    for (const auto& f : fields) {
        SCOPED_TRACE(f.what);
        f.field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.field->hasFocus(); }));
        const QString shown = f.shown();
        // Two undos and a redo must leave each field as the conversion showed it, with focus still
        // there.
        for (const QKeyCombination key : {undo, undo, redo}) {
            PressKeys({key}, 20);
            EXPECT_EQ(f.shown(), shown);
        }
        EXPECT_EQ(QApplication::focusWidget(), f.field);
    }
    EXPECT_EQ(text->toPlainText(), "ARSTUV");
    EXPECT_EQ(dest->displayText(), "211378120");
    QTest::mouseClick(page->btnSend(), Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Payload, "1BCDEF");
    EXPECT_EQ(sent[0].DestMMSI, 211378120u);
}

TEST_F(FrameSingleMessageTest, AStoredCheckStateGivesWayToTheRuleOfTheMessageKind)
{
    AddDevice(992351000);
    // Index 1 is message 8, which clears and locks the box whatever is stored; index 2 is message
    // 25, which takes the stored state and leaves the box enabled. The destination field and the
    // message's Addressed follow the check state.
    const struct {
        const char* file;
        bool checked;
        bool enabled;
    } cases[] = {
        {"", true, false}, // a first start: message 6, no stored check state
        {"[SingleMessage]\nMsgIDIdx=1\nAddressed=TRUE\n", false, false},
        {"[SingleMessage]\nMsgIDIdx=2\nAddressed=TRUE\n", true, true},
        {"[SingleMessage]\nMsgIDIdx=2\nAddressed=FALSE\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        {
            QFile file("stored.ini");
            // Truncate makes each case's file replace the previous one; the empty case writes
            // nothing.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.file);
        }
        NewPage();
        FSettings->Load("stored.ini");
        EXPECT_EQ(page->boxEnDestMMSI()->isChecked(), c.checked);
        EXPECT_EQ(page->boxEnDestMMSI()->isEnabled(), c.enabled);
        EXPECT_EQ(page->flDestMMSI()->isEnabled(), c.checked);
        EXPECT_EQ(page->SingleMsg().Addressed, c.checked);
    }
}

TEST_F(FrameSingleMessageTest, SendCallsTheCallbackOnlyWhenItIsSet)
{
    AddDevice(992351000);
    NewPage();
    TypePayload("AIS");
    // A click before any callback is set must neither call anything nor fail.
    page->btnSend()->click();
    int sent = 0;
    int told = 0;
    page->SetSendCallBack([&] { ++sent; });
    page->OnNotSent = [&](const QString&) { ++told; };
    // Once the callback is set and a record exists, one click calls it once and OnNotSent stays
    // silent.
    page->btnSend()->click();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(told, 0);
}

} // namespace
