/*
 * Implements a hex editor widget in three layers: THexGrid owns a hidden focus widget and a scroll
 * area, the scroll area holds a TPaintArea, and the paint area wraps a TNibbleBuffer for the data
 * and a THexLayout for the geometry. Keys reach the focus widget; THexGrid's event filter passes
 * them to TPaintArea::KeyDown, which lets the buffer edit and then carries out the clipboard or
 * mode action it returns. Mouse presses and moves go through the paint area's callbacks, which
 * THexGrid sets to take the focus and forward them. Any change of count, data or wrap recomputes
 * the layout and resizes the paint area, which sets how far the scroll area can scroll. THexGrid
 * reports edits through OnChanged.
 */
#include "ui/editors/HexGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

// ---- TPaintArea ----

TPaintArea::TPaintArea(QWidget* parent)
    : QWidget(parent)
    , FMnuClipBoard(this)
{
    // The timer only runs in insert mode, because SetInsertMode starts and stops it; each tick
    // flips the cursor bar's visibility.
    FBlinkTimer.setInterval(kBlinkMs);
    connect(&FBlinkTimer, &QTimer::timeout, this, [this] {
        FCursorOn = !FCursorOn;
        update();
    });
    FMnuMarkAll = FMnuClipBoard.addAction(QStringLiteral("Mark All"));
    FMnuSeparator = FMnuClipBoard.addSeparator();
    FMnuCopy = FMnuClipBoard.addAction(QStringLiteral("Copy"));
    FMnuPaste = FMnuClipBoard.addAction(QStringLiteral("Paste"));
    // One handler serves the whole menu and tells the entries apart by their action pointers.
    connect(&FMnuClipBoard, &QMenu::triggered, this, [this](QAction* item) { MenuClick(item); });
    QFont font = this->font();
    font.setPointSize(kFontPointSize);
    setFont(font);
    setAutoFillBackground(true);
    // Before the first viewport resize FParentWidth is 0, so an empty buffer lays out as 0 × 3
    // pixels.
    UpdateLayout();
}

void TPaintArea::SetFocused(bool value)
{
    FFocused = value;
    update();
}

void TPaintArea::SetInsertMode(E_InsertMode value)
{
    FBuffer.SetInsertMode(value);
    // Entering insert mode shows the bar at once. Overwrite mode forces it off so paintEvent draws
    // no bar.
    FCursorOn = value == IM_Insert;
    if (FCursorOn)
        FBlinkTimer.start();
    else
        FBlinkTimer.stop();
    update();
}

void TPaintArea::ToggleInsertMode()
{
    SetInsertMode(InsertMode() == IM_Insert ? IM_Overwrite : IM_Insert);
}

void TPaintArea::SetLineWrap(bool value)
{
    FLineWrap = value;
    UpdateLayout();
}

void TPaintArea::SetNibbleCount(int32_t value)
{
    FBuffer.SetNibbleCount(value);
    UpdateLayout();
}

void TPaintArea::SetNibbles(const QByteArray& value)
{
    FBuffer.SetNibbles(value);
    UpdateLayout();
}

void TPaintArea::SetBytes(const QByteArray& value)
{
    FBuffer.SetBytes(value);
    UpdateLayout();
}

void TPaintArea::UpdateLayout()
{
    // With wrap on and FParentWidth still 0, Compute falls back to 2 columns, which is one byte a
    // row.
    FLayout = THexLayout::Compute(FParentWidth, FBuffer.NibbleCount(), FLineWrap);
    // The scroll area does not resize its widget, so this size alone decides the scroll range.
    resize(FLayout.Width, FLayout.Height);
    update();
}

void TPaintArea::ParentResized(int32_t width, int32_t height)
{
    FParentWidth = width;
    FParentHeight = height;
    // This provisional size is replaced by the layout's own size in UpdateLayout just below.
    resize(std::max(0, width - THexLayout::kParentMargin), std::max(0, height - THexLayout::kParentMargin));
    UpdateLayout();
}

void TPaintArea::KeyDown(QKeyEvent* event)
{
    // MaxCols is passed so Up and Down move by one row. The buffer returns only what it cannot do
    // itself: clipboard access and the blink timer.
    switch (FBuffer.KeyDown(event->key(), event->modifiers(), event->text(), FLayout.MaxCols)) {
    case HKA_ToggleInsert:
        ToggleInsertMode();
        break;
    case HKA_Copy:
        CopySelection();
        break;
    case HKA_Paste:
        PasteText();
        break;
    case HKA_None:
        break;
    }
    update();
}

void TPaintArea::MouseDownEvent(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at)
{
    // The index is -1 off the nibbles; the buffer then ignores the press. A right click opens the
    // menu without moving the cursor.
    const int32_t index = THexLayout::NibbleAt(at.x(), at.y(), FLayout.MaxCols, FBuffer.NibbleCount());
    if (button == Qt::LeftButton)
        FBuffer.MouseDown(index, shift & Qt::ShiftModifier);
    else if (button == Qt::RightButton)
        ShowMenu(at);
    update();
}

void TPaintArea::MouseMoveEvent(Qt::MouseButtons buttons, QPoint at)
{
    // Only a drag with the left button extends the selection.
    if (!(buttons & Qt::LeftButton))
        return;
    FBuffer.MouseMove(THexLayout::NibbleAt(at.x(), at.y(), FLayout.MaxCols, FBuffer.NibbleCount()));
    update();
}

void TPaintArea::ShowMenu(QPoint at)
{
    // Checked each time the menu opens, so Paste is enabled only while the clipboard holds text.
    FMnuPaste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    FMnuClipBoard.popup(mapToGlobal(at));
}

void TPaintArea::MenuClick(QAction* item)
{
    if (item == FMnuMarkAll) {
        FBuffer.MarkAll();
        // MarkAll moves only Start and Current; UpdateSelection derives the SelStart and SelEnd
        // that painting and copying read.
        FBuffer.UpdateSelection();
    } else if (item == FMnuCopy) {
        CopySelection();
    } else if (item == FMnuPaste) {
        PasteText();
        // Only a menu paste is reported here; a Ctrl+V paste is reported by the grid's key filter
        // after KeyDown.
        if (OnPasted)
            OnPasted();
    }
    update();
}

void TPaintArea::CopySelection()
{
    // An empty grid leaves the clipboard untouched.
    if (FBuffer.NibbleCount() > 0)
        QGuiApplication::clipboard()->setText(FBuffer.CopySelection());
}

void TPaintArea::PasteText()
{
    FBuffer.PasteText(QGuiApplication::clipboard()->text());
    // TypeNibble moves Current without recomputing the range, so the range is refreshed here.
    FBuffer.UpdateSelection();
}

void TPaintArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QColor window = palette().color(QPalette::Base);
    const QColor highlight = palette().color(QPalette::Highlight);
    const TSelection& s = FBuffer.Selection();
    const QByteArray& nibbles = FBuffer.Nibbles();
    for (int32_t i = 0; i < nibbles.size(); ++i) {
        const QPoint cell = THexLayout::CellOrigin(i, FLayout.MaxCols);
        // Each byte's dotted box is drawn once, at its even nibble, before both of its digits.
        if (i % 2 == 0) {
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.setBrush(window);
            painter.drawRect(THexLayout::ByteBox(cell));
        }
        // The highlight appears only while the grid holds the focus.
        const bool selected = FFocused && s.SelStart <= i && i <= s.SelEnd;
        const QString digit(TNibbleBuffer::HexDigit(uint8_t(nibbles[i])));
        const QPoint origin = THexLayout::DigitOrigin(cell, i);
        painter.fillRect(QRect(origin, QSize(metrics.horizontalAdvance(digit), metrics.height())),
                         selected ? highlight : window);
        painter.setPen(selected ? Qt::white : Qt::black);
        painter.drawText(origin + QPoint(0, metrics.ascent()), digit);
        // The bar sits under the first selected nibble and shows only in the "on" phase of the
        // blink.
        if (i == s.SelStart && FCursorOn)
            painter.fillRect(THexLayout::CursorBar(cell), Qt::black);
    }
}

void TPaintArea::mousePressEvent(QMouseEvent* event)
{
    // Clicks do nothing unless the owner has set the callback; THexGrid sets it.
    if (OnMouseDown)
        OnMouseDown(event);
}

void TPaintArea::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event);
}

// ---- THexGrid ----

THexGrid::THexGrid(QWidget* owner)
    : QWidget(owner)
    , FFldFocus(new QWidget(this))
    , FScrollBox(new QScrollArea(this))
    , FPaintArea(new TPaintArea)
{
    // Behind the scroll box, never seen, but it takes the focus and the keys.
    FFldFocus->setObjectName(QStringLiteral("fldFocus"));
    // At 1 × 1 and lowered beneath the scroll box, it stays hidden but can still hold the keyboard
    // focus.
    FFldFocus->setGeometry(0, 0, 1, 1);
    FFldFocus->setFocusPolicy(Qt::StrongFocus);
    FFldFocus->installEventFilter(this);
    FFldFocus->lower();

    FScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    FScrollBox->setFrameShape(QFrame::NoFrame);
    FScrollBox->setWidgetResizable(false);
    FScrollBox->setFocusPolicy(Qt::NoFocus);
    // The scroll area takes ownership of the paint area.
    FScrollBox->setWidget(FPaintArea);
    // Viewport resizes supply the width that line wrapping uses.
    FScrollBox->viewport()->installEventFilter(this);

    FPaintArea->OnMouseDown = [this](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton)
            FFldFocus->setFocus(Qt::MouseFocusReason);
        FPaintArea->MouseDownEvent(event->button(), event->modifiers(), event->position().toPoint());
        Changed();
    };
    FPaintArea->OnMouseMove = [this](QMouseEvent* event) {
        FPaintArea->MouseMoveEvent(event->buttons(), event->position().toPoint());
    };
    FPaintArea->OnPasted = [this] { Changed(); };

    // The paint area counts as focused only while the hidden widget has the focus.
    FFocusChanged = connect(qApp, &QApplication::focusChanged, this,
                            [this](QWidget*, QWidget* now) { FPaintArea->SetFocused(now == FFldFocus); });
}

THexGrid::~THexGrid()
{
    disconnect(FFocusChanged); // the base destructor moves the focus on
    FFldFocus->removeEventFilter(this);
    FScrollBox->viewport()->removeEventFilter(this);
    // These callbacks capture this; clearing them keeps them from running while the QWidget base
    // destroys the children.
    FPaintArea->OnMouseDown = nullptr;
    FPaintArea->OnMouseMove = nullptr;
    FPaintArea->OnPasted = nullptr;
}

void THexGrid::SetBytes(const QByteArray& value)
{
    FPaintArea->SetBytes(value);
    Changed();
}

void THexGrid::SetByteCount(int32_t value)
{
    // Converts the byte count to nibbles: 3 bytes become 6 nibbles.
    FPaintArea->SetNibbleCount(2 * value);
    Changed();
}

void THexGrid::SetNibbles(const QByteArray& value)
{
    FPaintArea->SetNibbles(value);
    Changed();
}

void THexGrid::SetNibbleCount(int32_t value)
{
    FPaintArea->SetNibbleCount(value);
    Changed();
}

void THexGrid::Changed()
{
    if (OnChanged)
        OnChanged(this);
}

bool THexGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FScrollBox->viewport() && event->type() == QEvent::Resize) {
        // The viewport's width, not the grid's, sets how many bytes fit in a row.
        FPaintArea->ParentResized(FScrollBox->viewport()->width(), FScrollBox->viewport()->height());
    } else if (watched == FFldFocus && event->type() == QEvent::ShortcutOverride) {
        // Mark All, Copy and Paste belong to the grid while it has the focus, not to the window's menus.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier
            && (key->key() == Qt::Key_A || key->key() == Qt::Key_C || key->key() == Qt::Key_V)) {
            // Accepting the override makes Qt deliver these keys as a KeyPress, which the branch
            // below passes to KeyDown.
            event->accept();
            return true;
        }
    } else if (watched == FFldFocus && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab are passed on so focus can leave the grid.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        FPaintArea->KeyDown(key);
        Changed();
        // Every other key is consumed and reported as a change.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void THexGrid::resizeEvent(QResizeEvent*)
{
    // The scroll box fills the grid; its viewport resize then triggers ParentResized.
    FScrollBox->setGeometry(rect());
}
