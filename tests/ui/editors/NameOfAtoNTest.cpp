/*
 * Tests the name field of an AtoN frame. The field keeps an optional direction suffix at the end
 * of the name: "%%" followed by three digits below 360. The frame's static rules for splitting,
 * rebuilding, caret limits and deletion are checked from tables. Then the frame is shown, and real
 * keys, clicks, pastes and drops go to its QLineEdit to check that the caret, selections and
 * deletions stay within the name proper and leave the suffix whole. The tables allow 29 name
 * characters while the suffix is in use and 34 without it, the five-character difference being the
 * suffix.
 */
#include "ui/editors/NameOfAtoN.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/WindowHelpers.h"
#include "ui/controls/EditGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using TSplit = TFrameNameOfAtoN::TSplitName;

TEST(NameOfAtoNSplit, ASuffixIsPercentPercentAndADirectionBelow360)
{
    const struct {
        QString text;
        TSplit split;
    } cases[] = {
        {"BUOY 7%%045", {"BUOY 7", "%%045"}},
        {"%%000", {"", "%%000"}},
        {"GATE%%359", {"GATE", "%%359"}},
        {"GATE%%360", {"GATE%%360", ""}},   // no direction
        {"GATE%%400", {"GATE%%400", ""}},
        {"GATE%%12A", {"GATE%%12A", ""}},   // not digits
        {"GATE%% 12", {"GATE%% 12", ""}},
        {"GATE%%+12", {"GATE%%+12", ""}},
        {"GATE%-123", {"GATE%-123", ""}},   // one percent sign
        {"%%12", {"%%12", ""}},             // too short
        {"", {"", ""}},
        {"A%%123%%045", {"A%%123", "%%045"}}, // only the last suffix counts
    };
    // A suffix counts only when it is a trailing "%%" followed by exactly three digits with a
    // value from 0 to 359. Anything else, such as "%%360" or the two-digit "%%12", stays in the
    // name and leaves the suffix empty.
    for (const auto& c : cases)
        EXPECT_EQ(TFrameNameOfAtoN::SplitName(c.text), c.split) << c.text.toStdString();
}

TEST(NameOfAtoNSplit, RebuildingCutsTheNameProperAndAppendsTheCurrentSuffix)
{
    const QString thirty(30, 'N');
    const QString forty(40, 'N');
    const struct {
        QString text;
        int maxLen;
        bool use;
        uint16_t dir;
        QString result;
    } cases[] = {
        {"BUOY 7", 29, true, 45, "BUOY 7%%045"},
        {"BUOY 7%%045", 29, true, 90, "BUOY 7%%090"},      // replaced by the current direction
        {"GATE%%123", 34, false, 123, "GATE"},              // the suffix goes once not used
        {"GATE%%400", 29, true, 123, "GATE%%400%%123"},     // no suffix: part of the name
        {thirty, 29, true, 0, QString(29, 'N') + "%%000"},
        {thirty, 34, false, 0, thirty},
        {forty, 34, false, 0, QString(34, 'N')},
        {thirty + "%%007", 29, true, 7, QString(29, 'N') + "%%007"}, // the suffix does not count
        {QString(28, 'N') + "%%400", 29, true, 1, QString(28, 'N') + "%" + "%%001"}, // cut inside a false suffix
        {"", 29, true, 359, "%%359"},
    };
    // BuildText(text, maxLen, use, dir) drops any valid suffix from text, cuts the rest to maxLen,
    // and appends "%%" with dir as three digits when use is set. A false suffix stays part of the
    // name and is cut like any other text: 28 N's plus "%%400" cut to 29 keep one "%", and "%%001"
    // follows.
    for (const auto& c : cases)
        EXPECT_EQ(TFrameNameOfAtoN::BuildText(c.text, c.maxLen, c.use, c.dir), c.result) << c.text.toStdString();
}

TEST(NameOfAtoNSplit, CaretAndDeleteStayOutOfTheSuffix)
{
    // CaretLimit(length, use, maxLen) is the length less five when the suffix is in use, floored
    // at 0 and capped at maxLen. So 11 with the suffix gives 6, 3 gives 0, and 40 without the
    // suffix gives 34.
    EXPECT_EQ(TFrameNameOfAtoN::CaretLimit(11, true, 29), 6);
    EXPECT_EQ(TFrameNameOfAtoN::CaretLimit(11, false, 34), 11);
    EXPECT_EQ(TFrameNameOfAtoN::CaretLimit(40, false, 34), 34);
    EXPECT_EQ(TFrameNameOfAtoN::CaretLimit(3, true, 29), 0);

    // "BUOY 7%%045": the name proper ends at 6.
    EXPECT_TRUE(TFrameNameOfAtoN::DeleteAllowed(11, true, 5, 5));
    EXPECT_TRUE(TFrameNameOfAtoN::DeleteAllowed(11, true, 2, 6)); // selection up to the suffix
    // A caret at 6 or beyond is refused, because Delete would remove the character after it, the
    // first of the suffix.
    EXPECT_FALSE(TFrameNameOfAtoN::DeleteAllowed(11, true, 6, 6));
    EXPECT_FALSE(TFrameNameOfAtoN::DeleteAllowed(11, true, 11, 11));
    EXPECT_FALSE(TFrameNameOfAtoN::DeleteAllowed(11, true, 2, 7)); // selection into the suffix
    // Without a suffix, Delete at the end is allowed.
    EXPECT_TRUE(TFrameNameOfAtoN::DeleteAllowed(11, false, 11, 11));
}

class NameOfAtoNTest : public testing::Test {
protected:
    void SetUp() override
    {
        FFrame = std::make_unique<TFrameNameOfAtoN>();
        FFrame->resize(300, 25);
    }

    // The frame's line edit, which all keys, clicks, pastes and drops go to.
    QLineEdit* Edit() const { return FFrame->fldName(); }

    std::unique_ptr<TFrameNameOfAtoN> FFrame;
};

TEST_F(NameOfAtoNTest, PropertiesKeepTheSuffix)
{
    FFrame->SetText("BUOY 7");
    FFrame->SetDirOfImpact(45);
    // Setting the direction and then the flag after the text appends the suffix, so Text carries
    // it while Name keeps only the name proper.
    FFrame->SetUseDirOfImpact(true);
    EXPECT_EQ(FFrame->Text(), "BUOY 7%%045");
    EXPECT_EQ(FFrame->Name(), "BUOY 7");

    FFrame->SetText("GATE%%123");
    // A valid suffix in the given text sets the direction.
    EXPECT_EQ(FFrame->DirOfImpact(), 123);
    EXPECT_EQ(FFrame->Text(), "GATE%%123");
    FFrame->SetText("GATE%%400");
    // An invalid suffix leaves the direction at 123 and stays in the name, so the current suffix
    // is appended behind it.
    EXPECT_EQ(FFrame->DirOfImpact(), 123);
    EXPECT_EQ(FFrame->Text(), "GATE%%400%%123");
    EXPECT_EQ(FFrame->Name(), "GATE%%400");

    FFrame->SetText("GATE%%123");
    // Turning the suffix off drops it from the text but keeps the direction.
    FFrame->SetUseDirOfImpact(false);
    EXPECT_EQ(FFrame->Text(), "GATE");
    EXPECT_EQ(FFrame->DirOfImpact(), 123);
}

TEST_F(NameOfAtoNTest, EveryChangeOfTheTextReachesTheHost)
{
    QSignalSpy changes(Edit(), &QLineEdit::textChanged);
    FFrame->SetText("BUOY");
    EXPECT_EQ(changes.count(), 1);
    FFrame->SetUseDirOfImpact(true);
    EXPECT_EQ(changes.count(), 2);
    // The text is "BUOY%%000" before and after, so no further signal is counted.
    FFrame->SetDirOfImpact(0); // the same text
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(NameOfAtoNTest, DeleteAndKeyReleaseKeepTheSuffix)
{
    ASSERT_TRUE(ShowActive(FFrame.get()));
    FFrame->SetUseDirOfImpact(true);
    FFrame->SetDirOfImpact(45);
    FFrame->SetText("BUOY 7%%045");
    Edit()->setFocus();

    Edit()->setCursorPosition(11);
    // Delete at 11, behind the suffix, is refused.
    QTest::keyClick(Edit(), Qt::Key_Delete);
    EXPECT_EQ(FFrame->Text(), "BUOY 7%%045");
    EXPECT_LE(Edit()->cursorPosition(), 6); // put back after the release

    Edit()->setCursorPosition(6);
    QTest::keyClick(Edit(), Qt::Key_Delete); // at the start of the suffix
    EXPECT_EQ(FFrame->Text(), "BUOY 7%%045");

    Edit()->setCursorPosition(4);
    QTest::keyClick(Edit(), Qt::Key_Delete); // within the name proper
    // Delete inside the name proper removes the blank and leaves the caret at 4.
    EXPECT_EQ(FFrame->Text(), "BUOY7%%045");
    EXPECT_EQ(Edit()->cursorPosition(), 4);

    Edit()->setSelection(2, 4); // "Y7%%"
    // The four-character selection from 2 runs into the suffix, so Delete is refused.
    QTest::keyClick(Edit(), Qt::Key_Delete);
    EXPECT_EQ(FFrame->Text(), "BUOY7%%045");

    // A selection stops at the suffix, so typing over it leaves the suffix whole.
    Edit()->setCursorPosition(2);
    QTest::keyClick(Edit(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Edit()->selectedText(), "OY7");
    QTest::keyClick(Edit(), Qt::Key_X);
    EXPECT_EQ(FFrame->Text(), "BUx%%045");

    QTest::keyClick(Edit(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Edit()->selectedText(), "BUx");
    QTest::keyClick(Edit(), Qt::Key_Z);
    // Ctrl+A also selects only the name proper, so z replaces "BUx".
    EXPECT_EQ(FFrame->Text(), "z%%045");

    // Backwards too: the caret keeps its end of the selection.
    QTest::keyClick(Edit(), Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Edit()->selectedText(), "z");
    EXPECT_EQ(Edit()->cursorPosition(), 0);
}

TEST_F(NameOfAtoNTest, TypingIsCutToTheNameLength)
{
    ASSERT_TRUE(ShowActive(FFrame.get()));
    FFrame->SetUseDirOfImpact(true);
    FFrame->SetText(QString(29, 'N'));
    Edit()->setFocus();
    Edit()->setCursorPosition(29);
    // The name proper already holds 29 characters, the limit while the suffix is in use, so the
    // typed Z is cut off and the caret stays within 29.
    QTest::keyClick(Edit(), Qt::Key_Z);
    EXPECT_EQ(FFrame->Text(), QString(29, 'N') + "%%000");
    EXPECT_LE(Edit()->cursorPosition(), 29);
}

TEST_F(NameOfAtoNTest, ClickAndEnterPutTheCaretBeforeTheSuffix)
{
    ASSERT_TRUE(ShowActive(FFrame.get()));
    FFrame->SetUseDirOfImpact(true);
    FFrame->SetText("BUOY");
    Edit()->setCursorPosition(9);
    // The caret was first put at 9, inside the suffix. A click 100 pixels right of the centre,
    // behind the text, still puts it at 4, the end of "BUOY".
    QTest::mouseClick(Edit(), Qt::LeftButton, Qt::NoModifier, Edit()->rect().center() + QPoint(100, 0));
    EXPECT_EQ(Edit()->cursorPosition(), 4);
}

TEST_F(NameOfAtoNTest, ControlCharactersAreRefusedWhenTypedOrPasted)
{
    ASSERT_TRUE(ShowActive(FFrame.get()));
    FFrame->SetText("BUOY");
    Edit()->setFocus();
    Edit()->setCursorPosition(4);

    QGuiApplication::clipboard()->setText(" 7\r\n\tA\x01^B*");
    // Carriage return, line feed, tab and the other control character are removed from the pasted
    // text, while blanks and printable characters stay.
    Edit()->paste();
    EXPECT_EQ(FFrame->Text(), "BUOY 7A^B*"); // characters reserved by NMEA stay: the name is sent escaped

    // The escape character typed before C is dropped.
    QTest::keyClicks(Edit(), QString(QChar(27)) + "C");
    EXPECT_EQ(FFrame->Text(), "BUOY 7A^B*C");

    // Text inserted in code loses its tab as well.
    Edit()->insert("\tD");
    EXPECT_EQ(FFrame->Text(), "BUOY 7A^B*CD");
}

// What was typed and undone in the name can be redone after a click into it, or after a drop of
// control characters, which the name refuses and which change nothing.
TEST_F(NameOfAtoNTest, AClickOrARefusedDropKeepsWhatCanBeRedone)
{
    ASSERT_TRUE(ShowActive(FFrame.get()));
    TEditGuard::Watch(Edit());
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    const QKeyCombination redo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    const struct {
        const char* what;
        std::function<void()> act;
    } acts[] = {
        {"a click behind the text",
         [this] { QTest::mouseClick(Edit(), Qt::LeftButton, Qt::NoModifier, BehindTheText(Edit())); }},
        {"a drop of control characters", [this] { DropText(Edit(), "\x01\r\n", BehindTheText(Edit())); }},
    };
    for (const auto& a : acts) {
        SCOPED_TRACE(a.what);
        FFrame->SetText("x");
        Edit()->setFocus();
        // The typing that follows needs the line edit to have the focus.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Edit()->hasFocus(); }));
        PressKeys({Qt::Key_End}, 0);
        TypeAtPace("aaa", 0);
        // One undo takes the text back to "x".
        PressKeys({undo}, 0);
        ASSERT_EQ(FFrame->Text(), "x");
        a.act();
        EXPECT_EQ(FFrame->Text(), "x");
        EXPECT_EQ(Edit()->cursorPosition(), 1);
        // The act must have left the text and the caret unchanged, so the undone typing can still
        // be redone.
        PressKeys({redo}, 0);
        EXPECT_EQ(FFrame->Text(), "xaaa");
        EXPECT_EQ(QApplication::focusWidget(), Edit());
    }
}

} // namespace
