/*
 * Tests the nibble editor in two layers. TNibbleBuffer and THexLayout are driven directly from
 * small tables of cases. THexGrid is then shown in a window and fed real mouse and key events.
 * Lists are written as hex-digit strings through N and read back through Digits. Buffer places a
 * selection with MouseDown at the anchor and MouseMove to the moving end. The window tests share a
 * fixture that counts OnChanged reports and shortens the cursor blink, and they find cell
 * positions through THexLayout::CellOrigin, so those positions follow the grid's column count at
 * its current width.
 */
#include "ui/editors/HexGrid.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/WindowHelpers.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Nibbles written as hex digits: "12AB" is 1, 2, 10, 11.
QByteArray N(const char* digits)
{
    QByteArray nibbles;
    for (const char* p = digits; *p; ++p)
        nibbles += char(TNibbleBuffer::HexValue(QChar(*p)));
    return nibbles;
}

// The inverse of N: each list entry becomes its hex digit, so Digits(N("12AB")) gives "12AB"
// again, with upper-case letters as the expected results show.
QString Digits(const QByteArray& nibbles)
{
    QString text;
    for (char n : nibbles)
        text += TNibbleBuffer::HexDigit(uint8_t(n));
    return text;
}

// Builds a buffer over the given digits with the anchor at start and the cursor at current. A
// start above current gives a backwards selection, which several cases rely on.
TNibbleBuffer Buffer(const char* digits, int32_t start, int32_t current)
{
    TNibbleBuffer buffer;
    buffer.SetNibbles(N(digits));
    buffer.MouseDown(start, false);
    buffer.MouseMove(current);
    return buffer;
}

TEST(NibbleBuffer, BytesPackTwoNibblesHighHalfFirst)
{
    TNibbleBuffer buffer;
    buffer.SetNibbles(N("123"));
    // An odd trailing nibble fills a byte of its own as its low half, so "123" packs to 0x12 0x03.
    // ByteCount still counts only the one whole byte.
    EXPECT_EQ(buffer.Bytes(), QByteArray("\x12\x03", 2));
    EXPECT_EQ(buffer.ByteCount(), 1);

    buffer.SetBytes(QByteArray("\xAB\x01\xF0", 3));
    EXPECT_EQ(Digits(buffer.Nibbles()), "AB01F0");
    EXPECT_EQ(buffer.ByteCount(), 3);

    // Growing by bytes pads with zero nibbles. Shrinking by nibbles cuts from the end, and a
    // negative count empties the list rather than failing.
    buffer.SetByteCount(4);
    EXPECT_EQ(Digits(buffer.Nibbles()), "AB01F000");
    buffer.SetNibbleCount(3);
    EXPECT_EQ(Digits(buffer.Nibbles()), "AB0");
    buffer.SetNibbleCount(-5);
    EXPECT_TRUE(buffer.Nibbles().isEmpty());

    buffer.SetNibbles(QByteArray("\x1F\xFF\x07", 3)); // only nibbles go into the list
    EXPECT_EQ(Digits(buffer.Nibbles()), "FF7");
}

TEST(NibbleBuffer, TypingOverwritesOrInsertsAndKeepsTheLength)
{
    const struct {
        const char* nibbles;
        E_InsertMode mode;
        int32_t at;
        QString typed;
        const char* result;
        int32_t cursor;
    } cases[] = {
        {"1234", IM_Overwrite, 0, "a", "A234", 1},
        {"1234", IM_Overwrite, 3, "F", "123F", 3},   // the last nibble: the cursor stays
        {"1234", IM_Overwrite, 3, "EF", "123F", 3},
        {"1234", IM_Insert, 0, "F", "F123", 1},      // shifts right, the last drops off
        {"1234", IM_Insert, 2, "ab", "12AB", 3},
        {"1234", IM_Insert, 3, "9", "1239", 3},
        {"1234", IM_Overwrite, 1, "g", "1234", 1},   // no hex digit
        {"123", IM_Overwrite, 2, "c", "12C", 2},     // odd counts
    };
    // Each case puts the cursor at at with no selection, and every case expects the nibble count
    // to stay the same.
    for (const auto& c : cases) {
        TNibbleBuffer buffer = Buffer(c.nibbles, c.at, c.at);
        buffer.SetInsertMode(c.mode);
        // Characters are typed one at a time, so multi-character entries also check each cursor
        // step. Overwriting the last nibble keeps the cursor there, so "EF" at 3 writes E and then
        // F over the same nibble. Inserting "ab" at 2 gives 12A3 with the cursor at 3, then B goes
        // in at 3 and pushes the 3 off.
        for (QChar ch : c.typed)
            buffer.TypeNibble(ch);
        EXPECT_EQ(Digits(buffer.Nibbles()), c.result) << c.nibbles << " " << c.typed.toStdString();
        EXPECT_EQ(buffer.Selection().Current, c.cursor) << c.nibbles << " " << c.typed.toStdString();
    }
}

TEST(NibbleBuffer, DeletingZeroesOrShiftsTheSelection)
{
    const struct {
        const char* nibbles;
        E_RemoveMode mode;
        int32_t start, current;
        const char* result;
    } cases[] = {
        {"1234", RM_ShiftFoloingNibbles, 1, 2, "1400"},
        {"1234", RM_ReplaceWithZeroes, 1, 2, "1004"},
        {"1234", RM_ShiftFoloingNibbles, 2, 1, "1400"}, // selected backwards
        {"1234", RM_ShiftFoloingNibbles, 0, 3, "0000"},
        {"1234", RM_ShiftFoloingNibbles, 3, 3, "1230"},
        {"12345", RM_ShiftFoloingNibbles, 0, 0, "23450"},
    };
    // Shifting moves the nibbles after the selection down and fills the freed tail with zeros,
    // while replacing zeroes only the selected range; both keep the count. In "1234" with 1..2
    // selected, shifting gives "14" plus "00" and zeroing gives "1004". Afterwards the anchor and
    // the cursor both sit at the lower end of the old selection, whichever way it was made.
    for (const auto& c : cases) {
        TNibbleBuffer buffer = Buffer(c.nibbles, c.start, c.current);
        buffer.SetRemoveMode(c.mode);
        buffer.RemoveSelection();
        EXPECT_EQ(Digits(buffer.Nibbles()), c.result) << c.nibbles;
        EXPECT_EQ(buffer.Selection().Current, std::min(c.start, c.current));
        EXPECT_EQ(buffer.Selection().Start, std::min(c.start, c.current));
    }
}

TEST(NibbleBuffer, KeysAreDecidedByTheirCharacterAndCtrl)
{
    constexpr auto ctrl = Qt::ControlModifier;
    constexpr auto shift = Qt::ShiftModifier;
    constexpr auto keypad = Qt::KeypadModifier;
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int32_t start, current; // before
        const char* result;
        // SelStart and SelEnd are the selection ordered low to high, unlike Start and Current:
        // shift+left from 4 gives 3..4.
        int32_t selStart, selEnd; // after
        E_HexKeyAction action;
    } cases[] = {
        {"digit", Qt::Key_7, {}, "7", 1, 1, "17345678", 2, 2, HKA_None},
        {"keypad digit", Qt::Key_1, keypad, "1", 1, 1, "11345678", 2, 2, HKA_None},
        {"keypad 6 is no F", Qt::Key_6, keypad, "6", 0, 0, "62345678", 1, 1, HKA_None},
        {"lower-case letter", Qt::Key_C, {}, "c", 0, 0, "C2345678", 1, 1, HKA_None},
        {"upper-case letter", Qt::Key_F, shift, "F", 7, 7, "1234567F", 7, 7, HKA_None},
        {"no hex digit", Qt::Key_G, {}, "g", 2, 2, "12345678", 2, 2, HKA_None},
        {"F7 pastes nothing", Qt::Key_F7, {}, "", 2, 2, "12345678", 2, 2, HKA_None},
        {"ctrl+A marks all", Qt::Key_A, ctrl, "\x01", 3, 3, "12345678", 0, 7, HKA_None},
        {"ctrl+B nothing", Qt::Key_B, ctrl, "\x02", 3, 3, "12345678", 3, 3, HKA_None},
        {"ctrl+C copies", Qt::Key_C, ctrl, "\x03", 1, 2, "12345678", 1, 2, HKA_Copy},
        {"ctrl+V pastes", Qt::Key_V, ctrl, "\x16", 1, 1, "12345678", 1, 1, HKA_Paste},
        {"ctrl+digit types", Qt::Key_5, ctrl, "", 0, 0, "52345678", 1, 1, HKA_None},
        {"insert toggles", Qt::Key_Insert, {}, "", 2, 2, "12345678", 2, 2, HKA_ToggleInsert},
        {"backspace", Qt::Key_Backspace, {}, "", 3, 3, "12305678", 2, 2, HKA_None},
        {"backspace at 0", Qt::Key_Backspace, {}, "", 0, 0, "02345678", 0, 0, HKA_None},
        {"backspace on a selection", Qt::Key_Backspace, {}, "", 2, 4, "12000678", 1, 1, HKA_None},
        {"delete", Qt::Key_Delete, {}, "", 4, 2, "12000678", 2, 2, HKA_None},
        {"home", Qt::Key_Home, {}, "", 5, 5, "12345678", 0, 0, HKA_None},
        {"shift+home", Qt::Key_Home, shift, "", 5, 5, "12345678", 0, 5, HKA_None},
        {"end", Qt::Key_End, {}, "", 2, 2, "12345678", 7, 7, HKA_None},
        {"shift+end", Qt::Key_End, shift, "", 2, 2, "12345678", 2, 7, HKA_None},
        {"left", Qt::Key_Left, {}, "", 0, 0, "12345678", 0, 0, HKA_None},
        {"shift+left", Qt::Key_Left, shift, "", 4, 4, "12345678", 3, 4, HKA_None},
        {"right at the end", Qt::Key_Right, {}, "", 7, 7, "12345678", 7, 7, HKA_None},
        {"shift+right", Qt::Key_Right, shift, "", 4, 4, "12345678", 4, 5, HKA_None},
        {"down a row", Qt::Key_Down, {}, "", 1, 2, "12345678", 5, 5, HKA_None},
        {"down past the end", Qt::Key_Down, {}, "", 5, 5, "12345678", 5, 5, HKA_None},
        {"up a row", Qt::Key_Up, shift, "", 6, 5, "12345678", 1, 1, HKA_None},
        {"up in the first row", Qt::Key_Up, {}, "", 3, 3, "12345678", 3, 3, HKA_None},
    };
    for (const auto& c : cases) {
        TNibbleBuffer buffer = Buffer("12345678", c.start, c.current);
        // The last argument, 4, is the row width in nibbles, so Up and Down step by four. They
        // start from the lower end of the selection and collapse it even with Shift: 6..5 up gives
        // 1..1. A step that would leave the list, such as 5 down to 9 of 8, does nothing.
        // Backspace zeroes the nibble or selection at the cursor and then moves to one before its
        // lower end, so 3 gives "12305678" with the cursor at 2. Copy, paste and Insert change
        // nothing here; KeyDown only returns them as actions.
        const E_HexKeyAction action = buffer.KeyDown(c.key, c.modifiers, c.text, 4);
        EXPECT_EQ(Digits(buffer.Nibbles()), c.result) << c.what;
        EXPECT_EQ(buffer.Selection().SelStart, c.selStart) << c.what;
        EXPECT_EQ(buffer.Selection().SelEnd, c.selEnd) << c.what;
        EXPECT_EQ(action, c.action) << c.what;
    }
}

TEST(NibbleBuffer, AnEmptyListTakesEveryKeyWithoutChange)
{
    for (int key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right,
                    Qt::Key_Up, Qt::Key_Down, Qt::Key_A, Qt::Key_1}) {
        for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier),
                                                Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            TNibbleBuffer buffer;
            // With an empty list and a row width of 0, every listed key and modifier mix, Ctrl+A
            // and digits included, must leave the list, the cursor, the anchor and the copy text
            // as they were.
            buffer.KeyDown(key, modifiers, key == Qt::Key_A ? "a" : "1", 0);
            EXPECT_TRUE(buffer.Nibbles().isEmpty());
            EXPECT_EQ(buffer.Selection().Current, 0);
            EXPECT_EQ(buffer.Selection().Start, 0);
            EXPECT_EQ(buffer.CopySelection(), "");
        }
    }
    TNibbleBuffer buffer;
    // Paste, mark-all and a press on nibble 0 are no-ops too, because index 0 does not exist in an
    // empty list.
    buffer.PasteText("12");
    buffer.MarkAll();
    buffer.MouseDown(0, false);
    EXPECT_TRUE(buffer.Nibbles().isEmpty());
    EXPECT_EQ(buffer.Selection().Current, 0);
}

TEST(NibbleBuffer, CopyWritesABlankAfterEachByte)
{
    const struct {
        int32_t start, current;
        QString text;
    } cases[] = {
        {0, 3, "12 AB"},
        {3, 0, "12 AB"},
        {1, 4, "2 AB C"},
        {4, 4, "C"},
        {0, 5, "12 AB CD"},
    };
    // Copy puts a blank at each byte boundary, that is after each odd index, but none after the
    // last copied nibble. For 1..4 of "12ABCD" this gives "2 AB C", since nibble 1 closes the
    // first byte.
    for (const auto& c : cases)
        EXPECT_EQ(Buffer("12ABCD", c.start, c.current).CopySelection(), c.text) << c.start << "-" << c.current;
}

TEST(NibbleBuffer, PasteTypesTheHexDigitsThatFit)
{
    const struct {
        const char* nibbles;
        E_InsertMode mode;
        int32_t at;
        QString text;
        const char* result;
        int32_t cursor;
    } cases[] = {
        {"000000", IM_Overwrite, 0, "12 AB", "12AB00", 4},
        {"000000", IM_Overwrite, 1, "x1-2\r\n3\t;g", "012300", 4}, // other characters are skipped
        {"0000", IM_Overwrite, 0, "123456789", "1234", 3},           // no further than the end
        {"0000", IM_Overwrite, 2, "ABCDEF", "00AB", 3},
        {"1234", IM_Insert, 1, "9 8 7", "1987", 3},
        {"1234", IM_Insert, 0, QString(100000, 'F'), "FFFF", 3},
        {"123", IM_Overwrite, 0, "", "123", 0},
    };
    // Pasting types each hex digit of the text in turn, with the same cursor rules as typing, and
    // skips every other character. Writing stops at the list's end, so the cursor lands after the
    // last written digit or on the last index. Inserting "9 8 7" at 1 in "1234" goes 1923, 1982,
    // 1987 and leaves the cursor at 3.
    for (const auto& c : cases) {
        TNibbleBuffer buffer = Buffer(c.nibbles, c.at, c.at);
        buffer.SetInsertMode(c.mode);
        buffer.PasteText(c.text);
        EXPECT_EQ(Digits(buffer.Nibbles()), c.result) << c.text.left(20).toStdString();
        EXPECT_EQ(buffer.Selection().Current, c.cursor) << c.text.left(20).toStdString();
        // Whatever the input, including a 100000-character paste, every entry stays a single
        // nibble.
        for (char n : buffer.Nibbles())
            EXPECT_LE(uint8_t(n), 15);
    }
}

TEST(NibbleBuffer, TheSelectionStaysWithinAShorterList)
{
    TNibbleBuffer buffer = Buffer("12345678", 5, 7);
    // Cutting the list to four nibbles pulls both ends of the 5..7 selection back to the new last
    // index, 3.
    buffer.SetNibbleCount(4);
    EXPECT_EQ(buffer.Selection().SelStart, 3);
    EXPECT_EQ(buffer.Selection().SelEnd, 3);
    // Delete zeroes nibble 3, and the row width of 2 plays no part in it.
    buffer.KeyDown(Qt::Key_Delete, {}, "", 2);
    EXPECT_EQ(Digits(buffer.Nibbles()), "1230");
    EXPECT_EQ(buffer.CopySelection(), "0");
    buffer.SetNibbles({});
    EXPECT_EQ(buffer.Selection().Current, 0);
}

TEST(HexLayout, RowsHoldWholeBytesOfTheWidth)
{
    const struct {
        int32_t parentWidth, n;
        bool wrap;
        THexLayout layout;
    } cases[] = {
        {100, 20, true, {3, 8, 94, 75}},   // (94 - 2) div 11 = 8
        {106, 20, true, {3, 8, 100, 75}},  // 8.9 → 8
        {117, 20, true, {3, 8, 111, 75}},  // 9 → 8: whole bytes
        {30, 5, true, {3, 2, 24, 75}},     // exactly one byte a row
        {10, 5, true, {3, 2, 4, 75}},      // narrower than a byte: still one
        {0, 3, true, {2, 2, 0, 51}},
        {-20, 3, true, {2, 2, 0, 51}},
        {100, 0, true, {0, 0, 94, 3}},
        {100, 20, false, {1, 20, 220, 27}},
        {100, 0, false, {0, 0, 0, 3}},
    };
    // The expected values imply cells 11 pixels wide and rows 24 high, plus 3. With wrap, the
    // width is the parent's width less 6, floored at 0. The columns are the whole bytes that fit,
    // but never fewer than one byte, and the rows are the nibbles divided by the columns, rounded
    // up. For a width of 100 and 20 nibbles: 94 wide, 8 columns, 3 rows and a height of 3·24+3 =
    // 75. Without wrap every nibble sits in one row 20·11 = 220 wide, and an empty list has no
    // rows and a height of 3.
    for (const auto& c : cases) {
        const THexLayout layout = THexLayout::Compute(c.parentWidth, c.n, c.wrap);
        const std::string what = std::to_string(c.parentWidth) + "/" + std::to_string(c.n);
        EXPECT_EQ(layout.MaxRows, c.layout.MaxRows) << what;
        EXPECT_EQ(layout.MaxCols, c.layout.MaxCols) << what;
        EXPECT_EQ(layout.Width, c.layout.Width) << what;
        EXPECT_EQ(layout.Height, c.layout.Height) << what;
    }
}

TEST(HexLayout, NibbleUnderAPoint)
{
    const struct {
        int32_t x, y, index;
    } cases[] = {
        {0, 0, 0},   {10, 23, 0}, {11, 0, 1},  {43, 0, 3},
        {0, 24, 4},  {50, 0, 4},  // right of a row's last cell: the following row
        {0, 48, -1}, {32, 24, 6}, {33, 24, -1}, {-1, 0, -1}, {0, -5, -1},
    };
    // With 4 columns and 7 nibbles, x past the last column wraps into the next row, so (50,0)
    // gives 4. A cell beyond the list gives -1, such as (33,24) for index 7 or any point in row 2
    // at y 48, and so does any negative coordinate.
    for (const auto& c : cases)
        EXPECT_EQ(THexLayout::NibbleAt(c.x, c.y, 4, 7), c.index) << c.x << "," << c.y;
    // Index 5 with 4 columns is column 1 of row 1, whose origin is 1 + 11 = 12 across and 1 + 24 =
    // 25 down.
    EXPECT_EQ(THexLayout::CellOrigin(5, 4), QPoint(12, 25));
    EXPECT_EQ(THexLayout::ByteBox(QPoint(1, 1)), QRect(QPoint(1, 1), QPoint(24, 26)));
    EXPECT_EQ(THexLayout::DigitOrigin(QPoint(12, 1), 1), QPoint(12, 4));
    EXPECT_EQ(THexLayout::DigitOrigin(QPoint(1, 1), 0), QPoint(3, 4));
}

// ---- The grid in a window ----

constexpr int kShortBlinkMs = 20;

// Each test gets a fresh 100×120 grid whose OnChanged reports are counted, and each report is
// checked to come from the grid itself. The short blink interval lets waits on the blinking cursor
// end quickly.
class HexGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        FGrid = std::make_unique<THexGrid>();
        FGrid->resize(100, 120);
        FGrid->OnChanged = [this](QObject* sender) {
            EXPECT_EQ(sender, FGrid.get());
            ++FChanges;
        };
        FGrid->SetBlinkInterval(kShortBlinkMs);
    }

    // Returns the reports made since the last call and resets the count, so one bare call discards
    // the reports from setup steps.
    int Changes()
    {
        const int n = FChanges;
        FChanges = 0;
        return n;
    }

    TPaintArea* Area() const { return FGrid->PaintArea(); }
    const TSelection& Sel() const { return Area()->Buffer().Selection(); }
    // Returns a point 5 right of and 10 below the cell's origin, which lies inside the cell of
    // that index at the current column count.
    QPoint At(int32_t index) const
    {
        return THexLayout::CellOrigin(index, Area()->Layout().MaxCols) + QPoint(5, 10);
    }

    std::unique_ptr<THexGrid> FGrid;
    int FChanges = 0;
};

TEST_F(HexGridTest, PropertiesChangeTheListAndReport)
{
    FGrid->SetBytes(QByteArray("\x12\x34", 2));
    EXPECT_EQ(Digits(FGrid->Nibbles()), "1234");
    EXPECT_EQ(Changes(), 1);
    // Five nibbles pack into three bytes, with the fifth as a low half that is 0 here, while
    // ByteCount still counts two.
    FGrid->SetNibbleCount(5);
    EXPECT_EQ(FGrid->Bytes(), QByteArray("\x12\x34\x00", 3));
    EXPECT_EQ(FGrid->ByteCount(), 2);
    FGrid->SetByteCount(1);
    FGrid->SetNibbles(N("AB"));
    EXPECT_EQ(FGrid->NibbleCount(), 2);
    // SetNibbleCount, SetByteCount and SetNibbles each reported once.
    EXPECT_EQ(Changes(), 3);

    EXPECT_EQ(FGrid->RemoveMode(), RM_ReplaceWithZeroes);
    EXPECT_EQ(FGrid->InsertMode(), IM_Overwrite);
    EXPECT_TRUE(FGrid->LineWrap());
    FGrid->SetRemoveMode(RM_ShiftFoloingNibbles);
    EXPECT_EQ(FGrid->RemoveMode(), RM_ShiftFoloingNibbles);
    // A fresh paint area keeps the default blink interval; only the fixture's grid was shortened.
    EXPECT_EQ(TPaintArea().BlinkInterval(), TPaintArea::kBlinkMs);
}

TEST_F(HexGridTest, KeysEditInBothModes)
{
    ASSERT_TRUE(ShowActive(FGrid.get()));
    FGrid->SetNibbles(N("12345678"));
    // The click places the cursor on nibble 0 and hands the focus to fldFocus, which all later
    // keys go to.
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, At(0));
    ASSERT_TRUE(FGrid->fldFocus()->hasFocus());
    // Discards the reports from SetNibbles and the click.
    Changes();

    QTest::keyClicks(FGrid->fldFocus(), "ab");
    EXPECT_EQ(Digits(FGrid->Nibbles()), "AB345678");
    // Each typed digit reports one change.
    EXPECT_EQ(Changes(), 2);
    QTest::keyClick(FGrid->fldFocus(), Qt::Key_9, Qt::KeypadModifier);
    EXPECT_EQ(Digits(FGrid->Nibbles()), "AB945678");

    QTest::keyClick(FGrid->fldFocus(), Qt::Key_Insert);
    EXPECT_EQ(FGrid->InsertMode(), IM_Insert);
    EXPECT_TRUE(Area()->CursorOn());
    QTest::keyClick(FGrid->fldFocus(), Qt::Key_Home);
    QTest::keyClicks(FGrid->fldFocus(), "0");
    // In insert mode the 0 goes in at index 0 and pushes the last nibble, 8, off the end.
    EXPECT_EQ(Digits(FGrid->Nibbles()), "0AB94567");
    QPixmap canvas(Area()->size());
    Area()->render(&canvas); // with the selection highlighted and the cursor bar
    // The cursor blinks in insert mode.
    EXPECT_TRUE(WaitUntil([this] { return !Area()->CursorOn(); }));
    EXPECT_TRUE(WaitUntil([this] { return Area()->CursorOn(); }));

    QTest::keyClick(FGrid->fldFocus(), Qt::Key_Insert);
    EXPECT_EQ(FGrid->InsertMode(), IM_Overwrite);
    // Back in overwrite mode the cursor bar is off right away.
    EXPECT_FALSE(Area()->CursorOn());

    // Shift+End selects from the cursor at 1 to the last index, 7, so the copy holds AB94567.
    QTest::keyClick(FGrid->fldFocus(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(FGrid->fldFocus(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "A B9 45 67"); // blanks after odd indexes
    // Delete zeroes the selection; nibble 0 was already 0, so the whole list reads as zeros.
    QTest::keyClick(FGrid->fldFocus(), Qt::Key_Delete);
    EXPECT_EQ(Digits(FGrid->Nibbles()), "00000000");

    // Ctrl+V overwrites from the cursor at 1 with the digits of "A B9 45 67", which restores the
    // list.
    QTest::keyClick(FGrid->fldFocus(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Digits(FGrid->Nibbles()), "0AB94567");
    // F7 brings no text and changes nothing.
    QTest::keyClick(FGrid->fldFocus(), Qt::Key_F7);
    EXPECT_EQ(Digits(FGrid->Nibbles()), "0AB94567");
}

TEST_F(HexGridTest, CopyAndPasteKeysGoToTheGridBeforeTheWindowsShortcuts)
{
    QAction copy(FGrid.get());
    copy.setShortcut(QKeySequence::Copy);
    // A window action bound to the standard Copy shortcut competes with the grid's own Ctrl+C.
    FGrid->addAction(&copy);
    bool windowCopied = false;
    QObject::connect(&copy, &QAction::triggered, [&] { windowCopied = true; });
    FGrid->SetNibbles(N("12AB"));
    ASSERT_TRUE(ShowActive(FGrid.get()));
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, At(0));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(FGrid->fldFocus(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(FGrid->fldFocus(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "12 AB");
    // The grid took Ctrl+C itself, so the window action never fired.
    EXPECT_FALSE(windowCopied);
}

TEST_F(HexGridTest, MouseSelectsAndTheHighlightFollowsTheFocus)
{
    // A second focusable child placed below the grid, at y 100, lets the test take the focus away.
    auto* other = new QLineEdit(FGrid.get());
    other->move(0, 100);
    FGrid->SetNibbles(N("123456789ABC"));
    ASSERT_TRUE(ShowActive(FGrid.get()));
    // At a width of 100 the layout has 8 columns, so index 9 lies in the second row.
    ASSERT_EQ(Area()->Layout().MaxCols, 8);
    Changes();

    QTest::mousePress(Area(), Qt::LeftButton, Qt::NoModifier, At(1));
    // The press alone reports one change.
    EXPECT_EQ(Changes(), 1);
    EXPECT_TRUE(Area()->Focused());
    QTest::mouseMove(Area(), At(9));
    // A move event with the left button held drags the cursor end from 1 to 9, while the anchor
    // stays at 1.
    QMouseEvent drag(QEvent::MouseMove, At(9), Area()->mapToGlobal(At(9)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Area(), &drag);
    QTest::mouseRelease(Area(), Qt::LeftButton, Qt::NoModifier, At(9));
    EXPECT_EQ(Sel().SelStart, 1);
    EXPECT_EQ(Sel().SelEnd, 9);
    EXPECT_EQ(Sel().Start, 1);

    // Shift+click moves only the cursor end and keeps the anchor at 1.
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::ShiftModifier, At(4));
    EXPECT_EQ(Sel().SelStart, 1);
    EXPECT_EQ(Sel().SelEnd, 4);
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 100)); // no nibble there
    EXPECT_EQ(Sel().SelEnd, 4);

    other->setFocus();
    // Giving the focus to the other child turns the area's focused state off, and a click brings
    // it back.
    EXPECT_FALSE(Area()->Focused());
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, At(2));
    EXPECT_TRUE(Area()->Focused());
}

TEST_F(HexGridTest, LaysOutAtTheWidthOfTheScrollBox)
{
    FGrid->SetNibbles(QByteArray(40, 0));
    ASSERT_TRUE(ShowActive(FGrid.get()));
    const struct {
        int width, cols;
    } cases[] = {{100, 8}, {300, 26}, {40, 2}, {12, 2}, {2, 2}};
    for (const auto& c : cases) {
        FGrid->resize(c.width, 120);
        // The processed events let the grid lay out again at the scroll box's viewport width, so
        // the column count must match Compute at that width and stay at or below the case's bound.
        QApplication::processEvents();
        const int viewport = FGrid->ScrollBox()->viewport()->width();
        EXPECT_EQ(Area()->Layout().MaxCols, THexLayout::Compute(viewport, 40, true).MaxCols) << c.width;
        EXPECT_LE(Area()->Layout().MaxCols, c.cols) << c.width;
        // The area's height is 24 per row plus 3.
        EXPECT_EQ(Area()->height(), Area()->Layout().MaxRows * 24 + 3);
        QPixmap canvas(300, 600);
        Area()->render(&canvas, QPoint(), QRegion(0, 0, 300, 600)); // paints at every width
    }

    FGrid->resize(300, 120);
    // Without wrap, all 40 nibbles sit in one row 40·11 = 440 pixels wide, wider than the
    // 300-pixel grid, so the scroll box must scroll sideways.
    FGrid->SetLineWrap(false);
    QApplication::processEvents();
    EXPECT_EQ(Area()->Layout().MaxRows, 1);
    EXPECT_EQ(Area()->width(), 440);
    EXPECT_GT(FGrid->ScrollBox()->horizontalScrollBar()->maximum(), 0); // scrolls sideways
}

TEST_F(HexGridTest, ContextMenuPastesOnlyText)
{
    FGrid->SetNibbles(N("0000"));
    ASSERT_TRUE(ShowActive(FGrid.get()));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(Area(), Qt::RightButton, Qt::NoModifier, At(1));
    EXPECT_TRUE(Area()->MnuClipBoard()->isVisible());
    // With the clipboard cleared, Paste is disabled.
    EXPECT_FALSE(Area()->MnuPaste()->isEnabled());
    Area()->MnuClipBoard()->hide();

    QGuiApplication::clipboard()->setText("9F");
    // The left click first puts the cursor on nibble 1, where the paste will go.
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, At(1));
    QTest::mouseClick(Area(), Qt::RightButton, Qt::NoModifier, At(1));
    EXPECT_TRUE(Area()->MnuPaste()->isEnabled());
    Changes();
    Area()->MnuPaste()->trigger();
    // Overwriting from 1 with 9 and F gives "09F0", reported once.
    EXPECT_EQ(Digits(FGrid->Nibbles()), "09F0");
    EXPECT_EQ(Changes(), 1);

    Area()->MnuMarkAll()->trigger();
    Area()->MnuCopy()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "09 F0");
    Area()->MnuClipBoard()->hide();
}

} // namespace
