/*
 * Tests the payload editor, which turns text or binary data into the armoured payload of a
 * message. Static helpers set the limits: BitLimit takes 16 bits for the DAC and FI identifier off
 * the budget, TextLimit allows whole 6-bit characters, and FillBitsOf pads to a multiple of six.
 * The fixture sets the budget before the message and counts OnDataChanged calls made after
 * opening. Input arrives as real key, paste, drop and input-method events on the text view, the
 * bit counter and the tabs. Each result is checked by decoding the stored message with
 * TEncapsulatedData.
 */
#include "ui/pages/FramePayloadEdit.h"

#include "core/EncapsulatedData.h"
#include "tests/support/CounterTest.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/HelpPages.h"
#include "tests/support/ModelDump.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ShippedLanguage.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestWait.h"
#include "tests/support/UrlCatcher.h"
#include "tests/support/WindowHelpers.h"
#include "ui/controls/EditGuard.h"
#include "ui/controls/UpDownCounter.h"
#include "ui/editors/HexGrid.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using TFrame = TFramePayloadEdit;

TEST(FramePayloadEditLimits, TheTextHoldsWholeCharactersOfTheBitLimit)
{
    // 294 bits hold 294/6 = 49 characters; with DAC and FI, 294 − 16 = 278 bits hold 46, since
    // 278/6 = 46.3. A budget of 16, 10 or 0 with the identifier leaves no bits rather than a
    // wrapped count, and 17 leaves one bit, too few for a character.
    const struct {
        uint16_t budget;
        bool dacfi;
        uint16_t bits;
        int characters;
    } cases[] = {
        {294, false, 294, 49}, {294, true, 278, 46}, {278, false, 278, 46}, {128, false, 128, 21},
        {978, true, 962, 160}, {16, true, 0, 0},     {10, true, 0, 0},      {0, true, 0, 0},
        {0, false, 0, 0},      {17, true, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TFrame::BitLimit(c.budget, c.dacfi), c.bits) << c.budget << " " << c.dacfi;
        EXPECT_EQ(TFrame::TextLimit(c.bits), c.characters) << c.bits;
        // What the text may hold never encodes past the budget.
        EXPECT_LE(c.characters * 6 + (c.dacfi ? 16 : 0), std::max<int>(c.budget, c.dacfi ? 16 : 0)) << c.budget;
    }

    // Padding to the next multiple of six: 4 bits take 2 fill bits, 7 take 5, and multiples of six
    // take none. Each value is checked against the fill Encode reports for the same bit count.
    const uint8_t fill[] = {0, 5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0};
    for (int bits = 0; bits <= 12; ++bits) {
        EXPECT_EQ(TFrame::FillBitsOf(bits), fill[bits]) << bits;
        EXPECT_EQ(TFrame::FillBitsOf(bits), TEncapsulatedData::Encode(QByteArray(2, '\0'), uint16_t(bits)).FillBits);
    }
}

TEST(FramePayloadEditLimits, OnlyCharactersTheArmouringTakesAreEncodable)
{
    const struct {
        QChar c;
        bool encodable;
    } cases[] = {
        {u'A', true},  {u' ', true},   {u'z', true},   {u'_', true},   {u'~', false},  {QChar(0xE9), false},
        {u'\t', false}, {u'\n', false}, {u'\r', false}, {QChar(0x1F), false}, {QChar(0x100), false},
        {QChar(0x2028), false}, {QChar(0x2029), false},
    };
    for (const auto& c : cases) {
        // Lower-case z counts as encodable, while ~, accented letters, control characters and the
        // line and paragraph separators do not.
        EXPECT_EQ(TPayloadTextEdit::Encodable(c.c), c.encodable) << int(c.c.unicode());
        const QString text = QStringLiteral("A") + c.c;
        // Whatever the edit keeps, the armouring takes.
        EXPECT_TRUE(TEncapsulatedData::Encode(TPayloadTextEdit::EncodableText(text)).Valid);
        if (c.encodable) {
            EXPECT_TRUE(TEncapsulatedData::Encode(text).Valid) << int(c.c.unicode());
        }
    }
}

// An addressed message to a fixed destination with the given payload, binary flag and fill bits;
// every other field comes from DefaultMessage, and tests compare whole messages against it.
TMessage Message6(const QString& payload = QString(), bool binary = false, uint8_t fill = 0)
{
    TMessage m = TDeviceData::DefaultMessage(false);
    m.DestinationMMSI = 211000001;
    m.Addressed = true;
    m.Payload = payload;
    m.BinaryDataFlag = binary;
    m.FillBits = fill;
    return m;
}

class FramePayloadEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        FFrame = std::make_unique<TFrame>();
        // Every report must come from the frame itself, and the count tells how many edits were
        // reported.
        FFrame->OnDataChanged = [this](QObject* Sender) {
            EXPECT_EQ(Sender, FFrame.get());
            ++FChanges;
        };
    }

    void Open(uint16_t budget, const TMessage& m)
    {
        // The budget is set before the message so the message is shown against its own limit; the
        // counter restarts so changes made while opening are not counted.
        FFrame->SetMaxBinaryLen(budget);
        FFrame->SetMessageData(m);
        FChanges = 0;
    }
    // The characters the text view holds, as they are (the plain text shows a no-break space as a blank).
    QString Text() const { return FFrame->reDataText()->document()->toRawText(); }
    // keyClicks sends one key press per character, so each typed character is a separate edit.
    void Type(const QString& text) const { QTest::keyClicks(FFrame->reDataText(), text); }
    void SetBits(int bits) const { FFrame->udNumberOfBits()->SetValueInt(bits); }

    // Declared before the frame, so the language exists before the frame is built and outlives it
    // when the fixture is destroyed.
    TShippedLanguage FLanguage;
    std::unique_ptr<TFrame> FFrame;
    int FChanges = 0;
};

TEST_F(FramePayloadEditTest, TextsComeFromTheLanguage)
{
    EXPECT_EQ(FFrame->boxDACFI()->text(), "Use DAC and FI");
    EXPECT_EQ(FFrame->findChild<QGroupBox*>("grpData")->title(), "Data");
    EXPECT_EQ(FFrame->findChild<QGroupBox*>("grpEncoded")->title(), "Encoded Data");
    EXPECT_EQ(FFrame->tabMain()->tabText(0), "Text");
    EXPECT_EQ(FFrame->tabMain()->tabText(1), "Binary");
    EXPECT_EQ(FFrame->findChild<QToolButton*>("imgHelpData")->toolTip(), "Get help");
    EXPECT_EQ(FFrame->findChild<QLabel*>("lblNumberOfBits")->text(), "Number of Bits:");
}

TEST_F(FramePayloadEditTest, TheFrameFollowsALanguageChange)
{
    TTestFolder folder;
    folder.Write("Deutsch.json", R"({"FileType": "KXLanguage", "LanguageTitle": "Deutsch", "default": "false",
        "Sections": {"EditPayload": {"Data": "Daten", "Text": "Klartext"}}})");
    // Path and language are switched on the language the fixture holds; the frame updates without
    // any call of its own.
    FLanguage.Language()->SetLanguagePath(folder.Root());
    FLanguage.Language()->SetLanguage("Deutsch");
    EXPECT_EQ(FFrame->findChild<QGroupBox*>("grpData")->title(), "Daten");
    EXPECT_EQ(FFrame->tabMain()->tabText(0), "Klartext");
    EXPECT_EQ(FFrame->boxDACFI()->text(), ""); // a missing key is an empty text
}

TEST_F(FramePayloadEditTest, TypedTextIsEncodedAndReported)
{
    Open(294, Message6());
    Type("AIs");
    // One report per key: three characters, three changes.
    EXPECT_EQ(FChanges, 3);
    const TMessage& m = FFrame->MessageData();
    EXPECT_EQ(m.Payload, "19C");
    EXPECT_EQ(m.FillBits, 0);
    EXPECT_FALSE(m.BinaryDataFlag);
    EXPECT_EQ(FFrame->reEncoded()->toPlainText(), "19C");
    TMessage rest = m;
    rest.Payload.clear();
    EXPECT_EQ(rest, Message6()); // the other fields pass through

    // With DAC and FI the identifier leads.
    FFrame->boxDACFI()->setChecked(true);
    // Checking the box and setting DAC 235 and FI 10 each re-encode; the payload then equals the
    // text encoded behind that identifier, and the binary flag is set.
    FFrame->udDAC()->SetValueInt(235);
    FFrame->udFI()->SetValueInt(10);
    EXPECT_EQ(FFrame->MessageData().Payload, TEncapsulatedData::Encode(QStringLiteral("AIS"), 235, 10).Data);
    EXPECT_TRUE(FFrame->MessageData().BinaryDataFlag);
    const TED_Decoded back = TEncapsulatedData::Decode(FFrame->MessageData().Payload, true, FFrame->MessageData().FillBits);
    EXPECT_EQ(back.DAC, 235);
    EXPECT_EQ(back.FI, 10);
    EXPECT_EQ(back.Text, "AIS");
}

TEST_F(FramePayloadEditTest, OpeningShowsTheStoredPayloadAndWritesNothingBack)
{
    // HELLO behind DAC 235 and FI 10 takes 16 + 5 × 6 = 46 bits.
    const TED_Encoded stored = TEncapsulatedData::Encode(QStringLiteral("HELLO"), 235, 10);
    const TMessage m = Message6(stored.Data, true, stored.FillBits);
    Open(978, m);
    EXPECT_EQ(FFrame->MessageData(), m);
    EXPECT_EQ(FChanges, 0);
    EXPECT_TRUE(FFrame->boxDACFI()->isChecked());
    EXPECT_TRUE(FFrame->udDAC()->Enabled());
    EXPECT_TRUE(FFrame->findChild<QLabel*>("lblFI")->isEnabled());
    EXPECT_EQ(FFrame->udDAC()->ValueInt(), 235);
    EXPECT_EQ(FFrame->udFI()->ValueInt(), 10);
    EXPECT_EQ(Text(), "HELLO");
    // The counter shows the data bits without the identifier: 5 characters × 6 = 30.
    EXPECT_EQ(FFrame->udNumberOfBits()->ValueInt(), 30);
    EXPECT_EQ(FFrame->reEncoded()->toPlainText(), stored.Data);
    // The budget of 978 less the 16 identifier bits.
    EXPECT_EQ(FFrame->DataBitLimit(), 962);

    // A payload longer than the limit is shown whole, not cut, until it is edited.
    const QString longText(60, 'X');
    // 60 characters against 294 bits, which hold only 49.
    const TMessage longMessage = Message6(TEncapsulatedData::Encode(longText).Data);
    Open(294, longMessage);
    EXPECT_EQ(Text(), longText);
    EXPECT_EQ(FFrame->MessageData(), longMessage);
}

TEST_F(FramePayloadEditTest, EnterAndCharactersTheArmouringRefusesAreNotTyped)
{
    Open(294, Message6());
    Type("AB");
    QTest::keyClick(FFrame->reDataText(), Qt::Key_Return);
    QTest::keyClick(FFrame->reDataText(), Qt::Key_Enter, Qt::KeypadModifier);
    QKeyEvent wide(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x100)));
    QApplication::sendEvent(FFrame->reDataText(), &wide);
    EXPECT_EQ(Text(), "AB");
    // Only A and B were reported; the refused keys made no change.
    EXPECT_EQ(FChanges, 2);

    QTest::keyClick(FFrame->reDataText(), Qt::Key_Backspace); // editing keys still work
    EXPECT_EQ(Text(), "A");

    // Pasted tabs and line breaks are dropped instead of emptying the payload.
    QGuiApplication::clipboard()->setText("B\tC\r\nD\x01");
    QTest::keyClick(FFrame->reDataText(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "ABCD");
    EXPECT_EQ(FFrame->MessageData().Payload, TEncapsulatedData::Encode(QStringLiteral("ABCD")).Data);
    EXPECT_FALSE(FFrame->MessageData().Payload.isEmpty());

    // An input method's text is held to the same characters, the caret after what it brought.
    QTest::keyClick(FFrame->reDataText(), Qt::Key_Left);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("E\tF\n"));
    QApplication::sendEvent(FFrame->reDataText(), &composed);
    EXPECT_EQ(Text(), "ABCEFD");
    EXPECT_EQ(FFrame->reDataText()->textCursor().position(), 5);
    EXPECT_EQ(FFrame->MessageData().Payload, TEncapsulatedData::Encode(QStringLiteral("ABCEFD")).Data);
}

// Typed, pasted, dropped, committed by an input method or set by code, the text view keeps a character
// exactly when the armouring gives it back (lower-case letters come back as capitals): the text shown
// is the text sent.
TEST_F(FramePayloadEditTest, TheTextKeepsOnlyCharactersThePayloadGivesBack)
{
    const struct {
        const char* name;
        QChar c;
    } chars[] = {
        {"A", u'A'},
        {"7", u'7'},
        {"blank", u' '},
        {"?", u'?'},
        {"_", u'_'},
        {"a", u'a'},
        {"`", u'`'},
        {"{", u'{'},
        {"~", u'~'},
        {"e acute", QChar(0xE9)},
        {"euro", QChar(0x20AC)},
        {"L stroke", QChar(0x141)},
        {"CJK middle", QChar(0x4E2D)},
        {"Cyrillic A", QChar(0x410)},
        {"C dot, low byte a line feed", QChar(0x10A)},
        {"line separator", QChar(0x2028)},
        {"no-break space", QChar(0xA0)},
    };
    auto typeIt = [this](const QString& text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(FFrame->reDataText(), &key);
    };
    // Fills the clipboard and pastes with Ctrl+V.
    auto pasteIt = [this](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(FFrame->reDataText(), Qt::Key_V, Qt::ControlModifier);
    };
    auto dropIt = [this](const QString& text) {
        // The drop point is the end of the text, so a kept character is appended as it is in the
        // other ways.
        QMimeData data;
        data.setText(text);
        QWidget* viewport = FFrame->reDataText()->viewport();
        QTextCursor end = FFrame->reDataText()->textCursor();
        end.movePosition(QTextCursor::End);
        const QPoint at = FFrame->reDataText()->cursorRect(end).center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    };
    auto commitIt = [this](const QString& text) {
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(FFrame->reDataText(), &composed);
    };
    // Replaces the whole text with the current text plus the new character.
    auto setIt = [this](const QString& text) { FFrame->reDataText()->setPlainText(Text() + text); };
    const std::pair<const char*, std::function<void(const QString&)>> ways[] = {
        {"typed", typeIt}, {"pasted", pasteIt}, {"dropped", dropIt}, {"committed by an input method", commitIt},
        {"set by code", setIt}};

    for (const auto& ch : chars) {
        const QString one(ch.c);
        // A character counts as given back when it encodes and decodes to its upper-case form.
        const TED_Encoded armoured = TEncapsulatedData::Encode(one);
        const bool givenBack =
            armoured.Valid && TEncapsulatedData::Decode(armoured.Data, false, armoured.FillBits).Text == one.toUpper();
        // Each way starts from a freshly opened frame holding AB.
        for (const auto& [way, bringIn] : ways) {
            SCOPED_TRACE(std::string(ch.name) + " " + way);
            Open(294, Message6());
            Type("AB");
            bringIn(one);
            EXPECT_EQ(Text(), givenBack ? "AB" + one : QStringLiteral("AB"));
            const TMessage& m = FFrame->MessageData();
            // Whatever the text holds, the payload decodes to the same text in capitals.
            EXPECT_EQ(TEncapsulatedData::Decode(m.Payload, m.BinaryDataFlag, m.FillBits).Text, Text().toUpper());
        }
    }
}

TEST_F(FramePayloadEditTest, DACAndFIChangeTheLimit)
{
    Open(294, Message6());
    EXPECT_EQ(FFrame->DataBitLimit(), 294);
    EXPECT_FALSE(FFrame->udDAC()->Enabled());
    Type(QString(50, 'A'));
    // The 50th A is refused, because 294 bits hold 49 characters.
    EXPECT_EQ(Text().size(), 49);

    FFrame->boxDACFI()->setChecked(true);
    EXPECT_EQ(FFrame->DataBitLimit(), 278);
    EXPECT_EQ(FFrame->udNumberOfBits()->MaxValue(), 278);
    // Checking the box cuts the text to the new limit at once: 278 bits hold 46 characters.
    EXPECT_EQ(Text().size(), 46);
    EXPECT_TRUE(FFrame->udDAC()->Enabled());
    // The encoded payload, identifier included, stays within the 294-bit budget.
    EXPECT_LE(FFrame->MessageData().Payload.size() * 6 - FFrame->MessageData().FillBits, 294);
    Type("A");
    EXPECT_EQ(Text().size(), 46);

    FFrame->boxDACFI()->setChecked(false);
    EXPECT_EQ(FFrame->DataBitLimit(), 294);
    EXPECT_EQ(FFrame->MaxBinaryLen(), 294);
    Type("AAAA");
    // Back at 294 bits: 46 + 4 characters make 50, held at 49.
    EXPECT_EQ(Text().size(), 49);

    // Reopening with the same budget gives the same limit, however often.
    const TMessage withId = Message6(TEncapsulatedData::Encode(QStringLiteral("X"), 1, 1).Data, true, 2);
    for (int i = 0; i < 2; ++i) {
        // Each opening of a message that carries the identifier takes the 16 bits off the same
        // budget, so the limit does not shrink from one opening to the next.
        Open(294, withId);
        EXPECT_EQ(FFrame->DataBitLimit(), 278) << i;
    }
    Open(294, Message6());
    EXPECT_EQ(FFrame->DataBitLimit(), 294);

    // A budget too small for the identifier leaves no room at all, never a wrapped number.
    Open(10, Message6());
    FFrame->boxDACFI()->setChecked(true);
    EXPECT_EQ(FFrame->DataBitLimit(), 0);
    Type("AB");
    EXPECT_EQ(Text(), "");
    FFrame->tabMain()->setCurrentIndex(TFrame::kBinaryTab);
    SetBits(40);
    EXPECT_EQ(FFrame->udNumberOfBits()->ValueInt(), 0);
    // Three characters carry the 16 identifier bits plus 2 fill bits.
    EXPECT_EQ(FFrame->MessageData().Payload.size(), 3); // the identifier only
}

TEST_F(FramePayloadEditTest, TypingIntoAnyFieldKeepsTheFocusThere)
{
    ASSERT_TRUE(ShowActive(FFrame.get()));
    const TMessage withId = Message6(TEncapsulatedData::Encode(QStringLiteral("X"), 1, 1).Data, true, 2);
    // Each tab has its own data field, so the walk runs once per tab.
    for (int tab : {TFrame::kTextTab, TFrame::kBinaryTab}) {
        SCOPED_TRACE(tab);
        FFrame->tabMain()->setCurrentIndex(tab);
        Open(294, withId);
        TFocusWalk walk(FFrame.get());
        walk.Settle = [] { ServeFor(20); };
        walk.Reset = [&] { Open(294, withId); };
        // Every control a user types into must appear among the walk's stops.
        const QString keys = walk.Keys().join(QLatin1Char(' '));
        for (const char* control : {"udDAC", "udFI", tab == TFrame::kTextTab ? "reDataText" : "udNumberOfBits"})
            EXPECT_TRUE(keys.contains(QLatin1String(control))) << control << " in " << keys.toStdString();
        EXPECT_EQ(walk.Run(), QStringList());
    }
}

// The focus in the text, a click on the Binary tab leaves it on the tab bar, which frames its tab,
// and Up changes no number of bits; Ctrl+Tab from the bit counter back to the text does the same.
TEST_F(FramePayloadEditTest, ATabChangeLeavesTheFocusOnTheTabBar)
{
    ASSERT_TRUE(ShowActive(FFrame.get()));
    Open(294, Message6());
    QTabWidget* tabs = FFrame->tabMain();
    QTabBar* bar = tabs->tabBar();
    // The bar's look without focus, compared later to show that a focus frame is drawn.
    const QImage unfocused = bar->grab().toImage();
    QTest::mouseClick(FFrame->reDataText(), Qt::LeftButton);
    ASSERT_TRUE(FFrame->reDataText()->hasFocus());
    Type("AIS");

    ClickTab(tabs, TFrame::kBinaryTab);
    ASSERT_EQ(tabs->currentIndex(), TFrame::kBinaryTab);
    // Clicking the tab moves the focus from the text to the bar, not into the binary view.
    EXPECT_EQ(QApplication::focusWidget(), bar);
    // 18 bits for the three characters typed.
    ASSERT_EQ(FFrame->udNumberOfBits()->ValueInt(), 18);
    // Up goes to the tab bar, so the bit count stays 18.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(FFrame->udNumberOfBits()->ValueInt(), 18);
    EXPECT_NE(bar->grab().toImage(), unfocused) << "the tab bar does not show that it has the focus";

    QTest::mouseClick(FFrame->udNumberOfBits()->NumberBox(), Qt::LeftButton);
    ASSERT_TRUE(FFrame->udNumberOfBits()->NumberBox()->hasFocus());
    // Ctrl+Tab from the bit counter goes back to the text tab and leaves the focus on the bar, as
    // a click does; text and payload are those typed before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), TFrame::kTextTab);
    EXPECT_EQ(QApplication::focusWidget(), bar);
    EXPECT_EQ(Text(), "AIS");
    EXPECT_EQ(FFrame->MessageData().Payload, "19C");
}

TEST_F(FramePayloadEditTest, TheBitCountCutsAndRestoresBytes)
{
    Open(294, Message6());
    FFrame->tabMain()->setCurrentIndex(TFrame::kBinaryTab);
    SetBits(12);
    // 12 bits need two bytes.
    EXPECT_EQ(FFrame->hgrdData()->ByteCount(), 2);
    FFrame->hgrdData()->SetBytes(QByteArray("\xAB\xCD", 2));
    EXPECT_EQ(FFrame->MessageData().Payload, "bt"); // 101010 111100
    EXPECT_EQ(FFrame->MessageData().FillBits, 0);

    // 4 bits keep 1010, the high nibble of 0xAB. The grid still shows that byte, and the payload
    // pads the 4 bits to 6 with 2 fill bits.
    SetBits(4);
    EXPECT_EQ(FFrame->hgrdData()->Bytes(), QByteArray("\xAB", 1));
    EXPECT_EQ(FFrame->MessageData().Payload, "`"); // 1010, completed to 101000
    EXPECT_EQ(FFrame->MessageData().FillBits, 2);
    // Widening again brings 0xCD back: the cut bytes are kept, not zeroed.
    SetBits(12);
    EXPECT_EQ(FFrame->hgrdData()->Bytes(), QByteArray("\xAB\xCD", 2));
    SetBits(24);
    // A third byte beyond the kept data is zero.
    EXPECT_EQ(FFrame->hgrdData()->Bytes(), QByteArray("\xAB\xCD\x00", 3));
    // Clamped to the 294-bit limit: 294 bits fill 37 bytes (294 / 8 rounded up) and 49 characters.
    SetBits(1000);
    EXPECT_EQ(FFrame->udNumberOfBits()->ValueInt(), 294);
    EXPECT_EQ(FFrame->hgrdData()->ByteCount(), 37);
    EXPECT_EQ(FFrame->MessageData().Payload.size(), 49);
}

// A number of bits typed beyond the limit is held at the limit when the typing ends: every bit of the
// data stays, none is cut to the digits typed before the one that went beyond.
TEST_F(FramePayloadEditTest, ABitCountTypedBeyondTheLimitKeepsEveryBitUpToIt)
{
    ASSERT_TRUE(ShowActive(FFrame.get()));
    // Thirty bytes, 240 bits, encoded behind DAC 235 and FI 10 under the 978-bit budget.
    QByteArray data(30, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(0x5A + 7 * i);
    const TED_Encoded withId = TEncapsulatedData::Encode(data, uint16_t(data.size() * 8), 235, 10);
    const TMessage dataWithId = Message6(withId.Data, true, withId.FillBits);
    // The 112-bit cases open a 7-character payload of 42 bits and type 200. The identifier case
    // types 9999 against a 962-bit limit. The sign case types only a minus, so no number is
    // entered and the 36 bits of the 6-character payload stay.
    const struct {
        const char* what;
        uint16_t budget;
        TMessage message;
        const char* typed;
        TTypingEnd end;
        int held;
    } cases[] = {
        {"a limit of 112 bits", 112, Message6("5>eq`dh"), "200", teTab, 112},
        {"a limit of 112 bits, ended by Enter", 112, Message6("5>eq`dh"), "200", teEnter, 112},
        {"a limit of 962 bits behind DAC and FI", 978, dataWithId, "9999", teTab, 962},
        // No number typed: the bits from before the typing, not none.
        {"a sign alone over 36 bits", 294, Message6("1BCDEF"), "-", teTab, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FFrame->tabMain()->setCurrentIndex(TFrame::kBinaryTab);
        Open(c.budget, c.message);
        const TMessage& opened = c.message;
        const TED_Decoded before = TEncapsulatedData::Decode(opened.Payload, opened.BinaryDataFlag, opened.FillBits);
        const testing::AssertionResult typed = TypeOverCounter(FFrame->udNumberOfBits(), c.typed);
        EXPECT_TRUE(typed);
        // A failed typing skips the remaining checks of this case.
        if (!typed)
            continue;
        EndTyping(FFrame->udNumberOfBits(), c.end);
        EXPECT_EQ(FFrame->udNumberOfBits()->ValueInt(), c.held);
        const TMessage& m = FFrame->MessageData();
        const TED_Decoded after = TEncapsulatedData::Decode(m.Payload, m.BinaryDataFlag, m.FillBits);
        EXPECT_EQ(after.Length, c.held);
        // Payload bits minus fill equal the held bits, plus 16 when the identifier leads.
        EXPECT_EQ(m.Payload.size() * 6 - m.FillBits, c.held + (m.BinaryDataFlag ? 16 : 0));
        EXPECT_EQ(after.Binary.left(before.Binary.size()), before.Binary) << "the data was cut";
        // Bits added beyond the old data are zero.
        EXPECT_EQ(after.Binary.mid(before.Binary.size()), QByteArray(after.Binary.size() - before.Binary.size(), '\0'));
        EXPECT_EQ(after.DAC, before.DAC);
        EXPECT_EQ(after.FI, before.FI);
        // Tab moves on to the hex grid's focus field, while Enter leaves the focus in the number
        // box.
        EXPECT_EQ(QApplication::focusWidget(),
                  c.end == teTab ? FFrame->hgrdData()->fldFocus() : FFrame->udNumberOfBits()->NumberBox());
    }
}

TEST_F(FramePayloadEditTest, BothTabsShowTheSameStoredPayload)
{
    Open(294, Message6());
    Type("AIS");
    FFrame->tabMain()->setCurrentIndex(TFrame::kBinaryTab);
    EXPECT_EQ(FFrame->hgrdData()->Bytes(), QByteArray("\x04\x94\xC0", 3));
    EXPECT_EQ(FFrame->udNumberOfBits()->ValueInt(), 18);
    EXPECT_EQ(FFrame->MessageData().Payload, "19C");

    SetBits(12); // "AI"
    FFrame->tabMain()->setCurrentIndex(TFrame::kTextTab);
    EXPECT_EQ(Text(), "AI");
    // The text tab shows the cut data, and the payload shrinks to two characters.
    EXPECT_EQ(FFrame->MessageData().Payload, "19");
}

// A change of tab shows the stored message again in the view it brings up: what was typed into the
// text and the bit count stays undoable. A message the program shows ends their histories, also
// where it shows what they show already.
TEST_F(FramePayloadEditTest, AMessageShownEndsTheHistoriesATabChangeKeepsThem)
{
    TEditGuard::Install(); // as the main window does
    ASSERT_TRUE(ShowActive(FFrame.get()));
    Open(294, Message6("1BCDEF")); // "ARSTUV", 36 bits
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    const QKeyCombination redo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    QTabWidget* tabs = FFrame->tabMain();
    // The line edit inside the counter's number box, whose end() puts the caret after the last
    // digit.
    QLineEdit* bits = FFrame->udNumberOfBits()->NumberBox()->findChild<QLineEdit*>();
    // The text gets Q typed and then deleted, so an undo brings Q back. The bit count 36 loses its
    // 6 and gets it back, so an undo shows 3. Both edits end where they began, so the payload
    // stays 1BCDEF throughout.
    const struct {
        const char* what;
        int tab;
        QWidget* field;
        QString (*shown)(const TFrame&);
        const char* undone; // what an undo shows
    } fields[] = {
        {"the text", TFrame::kTextTab, FFrame->reDataText(),
         [](const TFrame& f) { return f.reDataText()->toPlainText(); }, "ARSTUVQ"},
        {"the bit count", TFrame::kBinaryTab, FFrame->udNumberOfBits()->NumberBox(),
         [](const TFrame& f) { return f.udNumberOfBits()->NumberBox()->text(); }, "3"},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.what);
        ClickTab(tabs, f.tab);
        f.field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.field->hasFocus(); }));
        if (f.tab == TFrame::kTextTab) {
            PressKeys({Qt::Key_End}, 0);
            TypeAtPace("Q", 0);
            PressKeys({Qt::Key_Backspace}, 0);
        } else {
            bits->end(false);
            PressKeys({Qt::Key_Backspace}, 0);
            TypeAtPace("6", 0);
        }
        const QString shown = f.shown(*FFrame);
        // Switching away and back shows the stored message again in this view.
        ClickTab(tabs, 1 - f.tab);
        ClickTab(tabs, f.tab);
        f.field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.field->hasFocus(); }));
        PressKeys({undo}, 0);
        EXPECT_EQ(f.shown(*FFrame), QString(f.undone));
        PressKeys({redo}, 0);
        EXPECT_EQ(f.shown(*FFrame), shown);
        EXPECT_EQ(FFrame->MessageData().Payload, "1BCDEF");

        // Setting the same message again counts as a message the program shows, which must end
        // both histories: undo and redo then change nothing.
        FFrame->SetMessageData(FFrame->MessageData());
        for (const QKeyCombination key : {undo, undo, redo}) {
            PressKeys({key}, 0);
            EXPECT_EQ(f.shown(*FFrame), shown);
        }
        EXPECT_EQ(FFrame->MessageData().Payload, "1BCDEF");
        // The focus stays in the field throughout.
        EXPECT_EQ(QApplication::focusWidget(), f.field);
    }
}

TEST_F(FramePayloadEditTest, HelpImagesOpenTheirTopics)
{
    TUrlCatcher catcher;
    // Opening file URLs is caught so no viewer starts. The handler is removed before the asserts,
    // so an early return cannot leave it installed.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    THelpPages pages;
    // The help page exists as a local file; each click opens it with a different fragment.
    const QString page = pages.Add("Vantorix_EditPayload.htm");
    FFrame->findChild<QToolButton*>("imgUseDACFI")->click();
    FFrame->findChild<QToolButton*>("imgHelpData")->click();
    FFrame->tabMain()->setCurrentIndex(TFrame::kBinaryTab);
    FFrame->findChild<QToolButton*>("imgHelpData")->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.Urls.size(), 3);
    QStringList fragments;
    for (const QUrl& url : catcher.Urls) {
        EXPECT_EQ(url.toLocalFile(), page);
        fragments.append(url.fragment());
    }
    // The DAC and FI image asks for DACAndFI, and the data image asks for the view of the current
    // tab.
    EXPECT_EQ(fragments, QStringList({"DACAndFI", "TextView", "BinaryView"}));
}

} // namespace

