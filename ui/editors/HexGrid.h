#pragma once

#include <QByteArray>
#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <Qt>

#include <cstdint>
#include <functional>

class QAction;
class QKeyEvent;
class QScrollArea;

// ---- The pure parts (HexGridData.cpp): the nibble list with its selection and edit operations,
// and the grid's geometry. No widget is needed to use them. ----

enum E_RemoveMode : int { RM_ReplaceWithZeroes, RM_ShiftFoloingNibbles };
enum E_InsertMode : int { IM_Overwrite, IM_Insert };

// Nibble indexes. Current is the moving end, where typing happens; Start the anchor.
struct TSelection {
    int32_t Current = 0;
    int32_t Start = 0;
    int32_t SelStart = 0;
    int32_t SelEnd = 0;
};

// What a key asks of the grid beyond the nibble list.
enum E_HexKeyAction : int { HKA_None, HKA_ToggleInsert, HKA_Copy, HKA_Paste };

// The data of the grid: one value 0 to 15 per entry. Its length changes only through SetNibbles,
// SetNibbleCount, SetBytes and SetByteCount; typing and deleting keep it. Every operation acts only
// on nibbles that exist, and the selection always lies within the list.
class TNibbleBuffer {
public:
    const QByteArray& Nibbles() const { return FNibbles; }
    void SetNibbles(const QByteArray& value); // values are taken modulo 16
    int32_t NibbleCount() const { return int32_t(FNibbles.size()); }
    void SetNibbleCount(int32_t value); // new nibbles are 0
    // Two nibbles a byte, high half first; an odd last nibble is the low half of the last byte.
    QByteArray Bytes() const;
    void SetBytes(const QByteArray& value);
    int32_t ByteCount() const { return NibbleCount() / 2; }
    void SetByteCount(int32_t value) { SetNibbleCount(2 * value); }

    const TSelection& Selection() const { return FSelection; }
    E_RemoveMode RemoveMode() const { return FRemoveMode; }
    void SetRemoveMode(E_RemoveMode value) { FRemoveMode = value; }
    E_InsertMode InsertMode() const { return FInsertMode; }
    void SetInsertMode(E_InsertMode value) { FInsertMode = value; }

    // A key press: key code and modifiers as Qt gives them, text the character it types. Keys
    // that type are decided by their character, so keypad digits type digits; with Ctrl, A marks
    // all, C copies and V pastes. maxCols: nibbles per row, for Up and Down.
    E_HexKeyAction KeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text, int32_t maxCols);

    void CursorLeft();
    void CursorRight();
    // Types a hex digit (a to f as A to F) at Current; false for any other character.
    bool TypeNibble(QChar c);
    void RemoveSelection();
    void UpdateSelection();
    void MarkAll();
    // The selected digits with a blank after each byte: "12 AB".
    QString CopySelection() const;
    // Types the hex digits of text at the cursor, as many as fit before the end; the rest is skipped.
    void PasteText(const QString& text);
    // Mouse: a press at a nibble (-1: none) moves the cursor, and without Shift the anchor too;
    // dragging moves the cursor only.
    void MouseDown(int32_t index, bool shift);
    void MouseMove(int32_t index);

    static int HexValue(QChar c); // -1 for no hex digit
    static QChar HexDigit(uint8_t nibble);

private:
    void ClampSelection();

    QByteArray FNibbles;
    TSelection FSelection;
    E_RemoveMode FRemoveMode = RM_ReplaceWithZeroes;
    E_InsertMode FInsertMode = IM_Overwrite;
};

// Where the nibbles stand: cells of 11 × 24 pixels from (1, 1), FMaxCols a row.
struct THexLayout {
    int32_t MaxRows = 0;
    int32_t MaxCols = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    // With line wrap the rows fill the parent's width less 6 with whole bytes, at least one byte a
    // row however narrow; without it all nibbles stand in one row.
    static THexLayout Compute(int32_t parentWidth, int32_t nibbleCount, bool lineWrap);
    // The nibble under a point of the area, or -1. A point right of a row's last cell lands in the
    // following row.
    static int32_t NibbleAt(int32_t x, int32_t y, int32_t maxCols, int32_t nibbleCount);
    static QPoint CellOrigin(int32_t index, int32_t maxCols);
    // The dotted box around a byte's two digits, drawn at its even nibble.
    static QRect ByteBox(QPoint cell) { return QRect(cell, QPoint(cell.x() + 23, cell.y() + 25)); }
    static QPoint DigitOrigin(QPoint cell, int32_t index) { return cell + QPoint(index % 2 == 0 ? 2 : 0, 3); }
    static QRect CursorBar(QPoint cell) { return QRect(QPoint(cell.x() + 1, cell.y() + 21), QPoint(cell.x() + 9, cell.y() + 23)); }

    static constexpr int32_t kCellWidth = 11;
    static constexpr int32_t kCellHeight = 24;
    static constexpr int32_t kParentMargin = 6;
};

// ---- The widgets (HexGrid.cpp) ----

// The drawing and editing surface inside the grid's scroll box.
class TPaintArea : public QWidget {
public:
    explicit TPaintArea(QWidget* parent = nullptr);

    TNibbleBuffer& Buffer() { return FBuffer; }
    const THexLayout& Layout() const { return FLayout; }

    bool Focused() const { return FFocused; }
    void SetFocused(bool value);
    E_RemoveMode RemoveMode() const { return FBuffer.RemoveMode(); }
    void SetRemoveMode(E_RemoveMode value) { FBuffer.SetRemoveMode(value); }
    E_InsertMode InsertMode() const { return FBuffer.InsertMode(); }
    // Insert mode shows the blinking cursor bar.
    void SetInsertMode(E_InsertMode value);
    bool LineWrap() const { return FLineWrap; }
    void SetLineWrap(bool value);
    bool CursorOn() const { return FCursorOn; }
    int BlinkInterval() const { return FBlinkTimer.interval(); }
    void SetBlinkInterval(int ms) { FBlinkTimer.setInterval(ms); }

    void ParentResized(int32_t width, int32_t height);
    void KeyDown(QKeyEvent* event);
    void MouseDownEvent(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void MouseMoveEvent(Qt::MouseButtons buttons, QPoint at);
    int32_t GetNibbleCount() const { return FBuffer.NibbleCount(); }
    void SetNibbleCount(int32_t value);
    const QByteArray& GetNibbles() const { return FBuffer.Nibbles(); }
    void SetNibbles(const QByteArray& value);
    void SetBytes(const QByteArray& value);
    // After the list changed through the buffer: lays out again and repaints.
    void UpdateLayout();

    QMenu* MnuClipBoard() { return &FMnuClipBoard; }
    QAction* MnuMarkAll() const { return FMnuMarkAll; }
    QAction* MnuCopy() const { return FMnuCopy; }
    QAction* MnuPaste() const { return FMnuPaste; }

    std::function<void(QMouseEvent* event)> OnMouseDown;
    std::function<void(QMouseEvent* event)> OnMouseMove;
    std::function<void()> OnPasted; // a paste through the menu

    static constexpr int kBlinkMs = 500;
    static constexpr int kFontPointSize = 10;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ShowMenu(QPoint at);
    void MenuClick(QAction* item);
    void CopySelection();
    void PasteText();
    void ToggleInsertMode();

    TNibbleBuffer FBuffer;
    THexLayout FLayout;
    bool FFocused = false;
    QTimer FBlinkTimer;
    bool FCursorOn = false;
    bool FLineWrap = true;
    int32_t FParentWidth = 0;
    int32_t FParentHeight = 0;
    QMenu FMnuClipBoard;
    QAction* FMnuMarkAll;
    QAction* FMnuSeparator;
    QAction* FMnuCopy;
    QAction* FMnuPaste;
};

// Binary data edited one hexadecimal digit (nibble) at a time, in boxes of two digits wrapped to the
// control's width, with a selection, insert and overwrite modes, two ways of deleting, and Mark
// All, Copy and Paste on the context menu. OnChanged follows every change through the properties,
// every key and mouse press in the grid and a paste through the menu.
class THexGrid : public QWidget {
public:
    using TOnChanged = std::function<void(QObject* Sender)>;

    explicit THexGrid(QWidget* owner = nullptr);
    ~THexGrid() override;

    QByteArray Bytes() const { return FPaintArea->Buffer().Bytes(); }
    void SetBytes(const QByteArray& value);
    int32_t ByteCount() const { return FPaintArea->Buffer().ByteCount(); }
    void SetByteCount(int32_t value);
    QByteArray Nibbles() const { return FPaintArea->GetNibbles(); }
    void SetNibbles(const QByteArray& value);
    int32_t NibbleCount() const { return FPaintArea->GetNibbleCount(); }
    void SetNibbleCount(int32_t value);
    E_RemoveMode RemoveMode() const { return FPaintArea->RemoveMode(); }
    void SetRemoveMode(E_RemoveMode value) { FPaintArea->SetRemoveMode(value); }
    E_InsertMode InsertMode() const { return FPaintArea->InsertMode(); }
    void SetInsertMode(E_InsertMode value) { FPaintArea->SetInsertMode(value); }
    bool LineWrap() const { return FPaintArea->LineWrap(); }
    void SetLineWrap(bool value) { FPaintArea->SetLineWrap(value); }
    int BlinkInterval() const { return FPaintArea->BlinkInterval(); }
    void SetBlinkInterval(int ms) { FPaintArea->SetBlinkInterval(ms); }

    TPaintArea* PaintArea() const { return FPaintArea; }
    QScrollArea* ScrollBox() const { return FScrollBox; }
    // Holds the keyboard focus for the grid.
    QWidget* fldFocus() const { return FFldFocus; }

    TOnChanged OnChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Changed();

    QMetaObject::Connection FFocusChanged;
    QWidget* FFldFocus;
    QScrollArea* FScrollBox;
    TPaintArea* FPaintArea; // owned by the scroll box
};
