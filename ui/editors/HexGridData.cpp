/*
 * Implements the widget-free parts: a list of nibbles with a cursor, an anchor and edit
 * operations, plus the arithmetic that places nibbles in rows. Current and Start are the state
 * that operations move, while SelStart and SelEnd are derived from them by UpdateSelection.
 * ClampSelection, KeyDown and the mouse handlers call it; after MarkAll, PasteText or TypeNibble
 * the caller must call it before painting or copying. Edits keep the length: inserting drops the
 * last nibble, and shifting removal pads with zeros. THexLayout maps indexes to cells of MaxCols
 * per row and points back to indexes.
 */
#include "ui/editors/HexGrid.h"

#include <algorithm>

namespace {

constexpr uint8_t kNibbleMask = 0x0F;
const char kHexDigits[] = "0123456789ABCDEF";

} // namespace

// ---- TNibbleBuffer ----

void TNibbleBuffer::SetNibbles(const QByteArray& value)
{
    FNibbles = value;
    for (char& nibble : FNibbles)
        nibble = char(uint8_t(nibble) & kNibbleMask);
    // A shorter list could leave the cursor or anchor past its end.
    ClampSelection();
}

void TNibbleBuffer::SetNibbleCount(int32_t value)
{
    // A negative count empties the list; growing appends zeros.
    FNibbles.resize(std::max(0, value), 0);
    ClampSelection();
}

QByteArray TNibbleBuffer::Bytes() const
{
    const int32_t n = NibbleCount();
    // Five nibbles 1 2 3 4 5 give bytes 0x12 0x34 0x05.
    QByteArray bytes((n + 1) / 2, 0);
    for (int32_t k = 0; k < n / 2; ++k)
        bytes[k] = char(uint8_t(FNibbles[2 * k]) << 4 | uint8_t(FNibbles[2 * k + 1]));
    if (n % 2 != 0)
        bytes[n / 2] = FNibbles[n - 1];
    return bytes;
}

void TNibbleBuffer::SetBytes(const QByteArray& value)
{
    QByteArray nibbles(2 * value.size(), 0);
    for (qsizetype k = 0; k < value.size(); ++k) {
        // 0xAB becomes the nibbles 0x0A then 0x0B.
        nibbles[2 * k] = char(uint8_t(value[k]) >> 4);
        nibbles[2 * k + 1] = char(uint8_t(value[k]) & kNibbleMask);
    }
    SetNibbles(nibbles);
}

void TNibbleBuffer::ClampSelection()
{
    // For an empty list last is 0, which keeps the clamp bounds ordered.
    const int32_t last = std::max(0, NibbleCount() - 1);
    FSelection.Current = std::clamp(FSelection.Current, 0, last);
    FSelection.Start = std::clamp(FSelection.Start, 0, last);
    UpdateSelection();
}

int TNibbleBuffer::HexValue(QChar c)
{
    bool ok = false;
    // toInt in base 16 accepts 0 to 9 and both cases of a to f.
    const int value = QStringView(&c, 1).toInt(&ok, 16);
    return ok ? value : -1;
}

QChar TNibbleBuffer::HexDigit(uint8_t nibble)
{
    return QChar(kHexDigits[nibble & kNibbleMask]);
}

void TNibbleBuffer::CursorLeft()
{
    FSelection.Current = std::max(0, FSelection.Current - 1);
}

void TNibbleBuffer::CursorRight()
{
    if (FNibbles.isEmpty())
        return;
    // Stops at the last nibble, so further typing keeps overwriting that nibble.
    FSelection.Current = std::min(FSelection.Current + 1, NibbleCount() - 1);
}

bool TNibbleBuffer::TypeNibble(QChar c)
{
    const int value = HexValue(c);
    const int32_t at = FSelection.Current;
    if (value < 0 || at < 0 || at >= NibbleCount())
        return false;
    if (FInsertMode == IM_Insert) // the last nibble drops off the end
        std::copy_backward(FNibbles.begin() + at, FNibbles.end() - 1, FNibbles.end());
    FNibbles[at] = char(value);
    CursorRight();
    return true;
}

void TNibbleBuffer::RemoveSelection()
{
    const int32_t n = NibbleCount();
    if (n == 0)
        return;
    const int32_t first = FSelection.SelStart;
    const int32_t last = std::min(FSelection.SelEnd, n - 1);
    if (FRemoveMode == RM_ReplaceWithZeroes) {
        std::fill(FNibbles.begin() + first, FNibbles.begin() + last + 1, char(0));
    } else {
        const int32_t width = last - first + 1;
        for (int32_t i = first; i < n; ++i)
            FNibbles[i] = i + width < n ? FNibbles[i + width] : char(0);
    }
    // SelStart and SelEnd stay stale until UpdateSelection runs; KeyDown calls it at its end.
    FSelection.Current = FSelection.Start = first;
}

void TNibbleBuffer::UpdateSelection()
{
    FSelection.SelStart = std::min(FSelection.Start, FSelection.Current);
    FSelection.SelEnd = std::max(FSelection.Start, FSelection.Current);
}

void TNibbleBuffer::MarkAll()
{
    if (FNibbles.isEmpty())
        return;
    FSelection.Start = 0;
    FSelection.Current = NibbleCount() - 1;
}

QString TNibbleBuffer::CopySelection() const
{
    QString text;
    const int32_t last = std::min(FSelection.SelEnd, NibbleCount() - 1);
    for (int32_t i = FSelection.SelStart; i <= last; ++i) {
        // With 1 2 3 4 5 6 and nibbles 1 to 4 selected, the text is "2 34 5". A blank follows each
        // odd index, and trimmed drops the blank at the end.
        text += HexDigit(uint8_t(FNibbles[i]));
        if (i % 2 != 0)
            text += QChar(' ');
    }
    return text.trimmed();
}

void TNibbleBuffer::PasteText(const QString& text)
{
    // Room runs from the cursor to the end of the list. Characters that are not hex digits are
    // skipped without using it.
    int32_t room = NibbleCount() - FSelection.Current;
    for (QChar c : text) {
        if (room <= 0)
            break;
        if (TypeNibble(c))
            --room;
    }
}

void TNibbleBuffer::MouseDown(int32_t index, bool shift)
{
    // A press outside the list, including -1, keeps the old cursor and anchor.
    if (index >= 0 && index < NibbleCount()) {
        FSelection.Current = index;
        if (!shift)
            FSelection.Start = index;
    }
    UpdateSelection();
}

void TNibbleBuffer::MouseMove(int32_t index)
{
    if (index >= 0 && index < NibbleCount())
        FSelection.Current = index;
    UpdateSelection();
}

E_HexKeyAction TNibbleBuffer::KeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text, int32_t maxCols)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const int32_t n = NibbleCount();
    TSelection& s = FSelection;
    E_HexKeyAction action = HKA_None;
    switch (key) {
    case Qt::Key_Backspace:
        RemoveSelection();
        // Removes the selection, which may be just the cursor's nibble, then steps left: with the
        // cursor at 3, nibble 3 is cleared and the cursor moves to 2.
        CursorLeft();
        s.Start = s.Current;
        break;
    case Qt::Key_Delete:
        RemoveSelection();
        s.Start = s.Current;
        break;
    case Qt::Key_Home:
        s.Current = 0;
        if (!shift)
            s.Start = 0;
        break;
    case Qt::Key_End:
        if (n > 0)
            s.Current = n - 1;
        if (!shift)
            s.Start = s.Current;
        break;
    case Qt::Key_Left:
        CursorLeft();
        if (!shift)
            s.Start = s.Current;
        break;
    case Qt::Key_Right:
        CursorRight();
        if (!shift)
            s.Start = s.Current;
        break;
    case Qt::Key_Up:
        // Moves from the selection's start and collapses the selection: with 8 columns, 10 goes to
        // 2, while 5 stays put.
        if (maxCols > 0 && s.SelStart >= maxCols)
            s.Current = s.Start = s.SelStart - maxCols;
        break;
    case Qt::Key_Down:
        // Moves only when the target nibble exists.
        if (maxCols > 0 && s.SelStart + maxCols < n)
            s.Current = s.Start = s.SelStart + maxCols;
        break;
    case Qt::Key_Insert:
        action = HKA_ToggleInsert;
        break;
    default:
        if (ctrl) {
            if (key == Qt::Key_A)
                MarkAll();
            else if (key == Qt::Key_C)
                action = HKA_Copy;
            else if (key == Qt::Key_V)
                action = HKA_Paste;
            else if (key >= Qt::Key_0 && key <= Qt::Key_9 && TypeNibble(QChar('0' + (key - Qt::Key_0))))
                s.Start = s.Current;
        } else if (text.size() == 1 && TypeNibble(text[0])) {
            // After typing, the anchor follows the cursor so the selection collapses.
            s.Start = s.Current;
        }
        break;
    }
    // One call refreshes the range for every branch above.
    UpdateSelection();
    return action;
}

// ---- THexLayout ----

THexLayout THexLayout::Compute(int32_t parentWidth, int32_t nibbleCount, bool lineWrap)
{
    THexLayout layout;
    const int32_t n = std::max(0, nibbleCount);
    if (!lineWrap) {
        layout.MaxCols = n;
        layout.MaxRows = n > 0 ? 1 : 0;
        layout.Width = kCellWidth * n;
    } else {
        layout.Width = std::max(0, parentWidth - kParentMargin);
        if (n > 0) {
            // For a parent 200 wide: Width is 194, (194 − 2) / 11 gives 17 columns, rounded down
            // to 16. Forty nibbles then need 3 rows and a height of 75.
            int32_t cols = (layout.Width - 2) / kCellWidth;
            cols -= cols % 2; // whole bytes a row
            layout.MaxCols = std::max(2, cols);
            layout.MaxRows = (n + layout.MaxCols - 1) / layout.MaxCols;
        }
    }
    layout.Height = layout.MaxRows * kCellHeight + 3;
    return layout;
}

int32_t THexLayout::NibbleAt(int32_t x, int32_t y, int32_t maxCols, int32_t nibbleCount)
{
    if (x < 0 || y < 0)
        return -1;
    // The multiplication is done in 64 bits. With 16 columns, the point (30, 30) falls in row 1,
    // column 2, which is index 18.
    const int64_t index = int64_t(maxCols) * (y / kCellHeight) + x / kCellWidth;
    return index < nibbleCount ? int32_t(index) : -1;
}

QPoint THexLayout::CellOrigin(int32_t index, int32_t maxCols)
{
    // Without wrap an empty list has 0 columns; this branch avoids dividing by zero.
    if (maxCols <= 0)
        return QPoint(1, 1);
    return QPoint(1 + index % maxCols * kCellWidth, 1 + index / maxCols * kCellHeight);
}
