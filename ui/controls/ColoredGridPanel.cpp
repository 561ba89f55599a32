/*
 * Lays out child widgets in a grid of rows and columns and paints every cell in a color of its
 * own. Each row or column item is sized absolutely, automatically from the largest control
 * starting in it, or as a percent of the space the other items leave. A change to a cell item goes
 * through its collection's Changed to the panel's MarkChanged, which flags a recalculation and,
 * unless an update is open, re-arranges the controls and repaints. Control items hold a starting
 * cell and a span; new controls take the first free cell, and the grid grows to make one. Panel
 * BeginUpdate and EndUpdate nest and hold all recalculation until the outermost EndUpdate.
 */
#include "ui/controls/ColoredGridPanel.h"

#include <QChildEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The constructor makes this many rows and this many columns.
constexpr int kInitialCells = 2;
// Percent values this close to 100 in all count as 100 (per item).
constexpr double kPercentTolerancePerItem = 0.05;
// Percent sums within this of 100 are not rescaled in CalcCellSizes.
constexpr double kPercentEpsilon = 0.0001;
// Colors with this top byte are system colors whose low byte picks a palette role in ToQColor.
constexpr TColor kSystemColorFlag = 0xFF000000;

// Half-open test over the item's span: column 1 with span 2 covers columns 1 and 2, not 3.
bool Covers(const TColoredControlItem& item, int column, int row)
{
    return column >= item.Column() && column < item.Column() + item.ColumnSpan() && row >= item.Row() &&
           row < item.Row() + item.RowSpan();
}

} // namespace

// ---- TColoredCellItem ----

void TColoredCellItem::SetSizeStyle(TSizeStyle value)
{
    FSizeStyle = value;
    // Switching to absolute runs SetValue again so the stored value is truncated and copied into
    // FSize; other styles only notify.
    if (FSizeStyle == ssAbsolute)
        SetValue(FValue);
    else
        FCollection->Changed();
}

void TColoredCellItem::SetValue(double value)
{
    if (FSizeStyle == ssAbsolute) {
        // Non-finite values become 0, others are clamped to plus or minus 1e9 and truncated toward
        // zero, so 12.7 gives 12 and -3.9 gives -3, and the int conversion stays in range.
        FValue = std::isfinite(value) ? std::trunc(std::clamp(value, -1e9, 1e9)) : 0;
        FSize = int(FValue);
    } else {
        FValue = value;
    }
    FCollection->Changed();
}

// ---- TColoredCellCollection ----

TColoredCellCollection::TColoredCellCollection(TColoredCustomGridPanel* owner, bool rows)
    : FOwner(owner)
    , FRows(rows)
{
}

TColoredCellItem* TColoredCellCollection::Add()
{
    // The item is appended before UpdateCellColors so the color matrix grows to the new count, and
    // Changed comes last so any layout it starts sees the full matrix.
    FItems.push_back(std::make_unique<TColoredCellItem>(this));
    FOwner->UpdateCellColors();
    Changed();
    return FItems.back().get();
}

void TColoredCellCollection::Delete(int index)
{
    // An index out of range is ignored silently.
    if (index < 0 || index >= Count())
        return;
    // Only a control whose starting row or column is this index blocks the delete; the exception
    // leaves the collection untouched.
    if (FRows ? !FOwner->IsRowEmpty(index) : !FOwner->IsColumnEmpty(index))
        throw EGridPanelException(FRows ? "Cannot delete a row that holds a control"
                                        : "Cannot delete a column that holds a control");
    FItems.erase(FItems.begin() + index);
    // Controls past the deleted index move back by one so they keep their place relative to the
    // remaining cells.
    if (FRows)
        FOwner->UpdateControlsRow(index);
    else
        FOwner->UpdateControlsColumn(index);
    Changed();
}

void TColoredCellCollection::Clear()
{
    // Deleting from the end inside an update marks the panel changed once; if a Delete throws,
    // EndUpdate still balances the count before rethrowing, and the items after the failing one
    // stay deleted.
    BeginUpdate();
    try {
        while (Count() > 0)
            Delete(Count() - 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TColoredCellCollection::EquallySplitPercentuals()
{
    // Every percent item is zeroed, so CalcCellSizes sees a sum of 0 and gives each an equal
    // share: three percent columns get 33.33 each.
    for (auto& item : FItems) {
        if (item->FSizeStyle == ssPercent) {
            item->FValue = 0;
            item->FSize = 0;
        }
    }
    Changed();
}

void TColoredCellCollection::EndUpdate()
{
    // An unbalanced EndUpdate is ignored; only the outermost one notifies.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0)
        Changed();
}

void TColoredCellCollection::Changed()
{
    // A change inside an update is dropped here; the final EndUpdate sends one in its place.
    if (!Updating())
        FOwner->MarkChanged();
}

// ---- TColoredControlItem ----

TColoredControlItem::TColoredControlItem(TColoredControlCollection* collection, QWidget* control)
    : FCollection(collection)
    , FControl(control)
{
}

void TColoredControlItem::SetLocation(int AColumn, int ARow, bool APushed)
{
    if (APushed) {
        // Only the first push records the home cell, so a control pushed twice still remembers
        // where it began; FPushed counts the pushes.
        if (FPushed++ == 0) {
            FHomeColumn = FColumn;
            FHomeRow = FRow;
        }
    }
    FColumn = AColumn;
    FRow = ARow;
    FCollection->Owner()->MarkChanged();
}

void TColoredControlItem::SetColumnSpan(int value)
{
    SetSpan(value, FRowSpan);
}

void TColoredControlItem::SetRowSpan(int value)
{
    SetSpan(FColumnSpan, value);
}

void TColoredControlItem::SetSpan(int columnSpan, int rowSpan)
{
    // Spans below 1 throw before any field is changed.
    if (columnSpan < 1 || rowSpan < 1)
        throw EGridPanelException("A control spans at least one cell");
    TColoredCustomGridPanel* panel = FCollection->Owner();
    FColumnSpan = columnSpan;
    FRowSpan = rowSpan;
    // Controls that start in the cells now covered move aside, to the first free cells.
    for (auto& other : FCollection->FItems) {
        // Only controls whose starting cell falls in the new span move; one that merely overlaps
        // it from outside stays put.
        if (other.get() == this || !Covers(*this, other->FColumn, other->FRow))
            continue;
        int column = -1;
        int row = -1;
        // The moved control is ignored so its own cells do not count against it; with no free cell
        // the grid grows, or throws under a fixed size.
        if (!panel->FindFreeCell(column, row, other.get()))
            panel->ExpandForControl(column, row);
        other->SetLocation(column, row, true);
    }
    // Controls pushed aside earlier return when their cell is free again.
    for (auto& other : FCollection->FItems) {
        // Controls never pushed, or whose home is still under this span, stay where they are.
        if (other->FPushed == 0 || Covers(*this, other->FHomeColumn, other->FHomeRow))
            continue;
        const TColoredControlItem* there = FCollection->ControlItems(other->FHomeColumn, other->FHomeRow);
        // ControlItems gives the first item covering the home cell; a cell taken by another
        // control keeps this one away.
        if (there && there != other.get())
            continue;
        // The push count is reset first and SetLocation is called without a push, so the home cell
        // is not recorded again.
        other->FPushed = 0;
        other->SetLocation(other->FHomeColumn, other->FHomeRow);
    }
    panel->MarkChanged();
}

// ---- TColoredControlCollection ----

TColoredControlItem* TColoredControlCollection::AddControl(QWidget* AControl, int AColumn, int ARow)
{
    // A null control adds nothing and returns null.
    if (!AControl)
        return nullptr;
    const int existing = IndexOf(AControl);
    // A control already in the grid keeps its item and its cell; the given column and row are not
    // applied.
    if (existing >= 0)
        return FItems[size_t(existing)].get();
    // A negative column or row asks for the first free cell, in the order of the expand style,
    // growing the grid if none is left.
    if (AColumn < 0 || ARow < 0) {
        if (!FOwner->FindFreeCell(AColumn, ARow))
            FOwner->ExpandForControl(AColumn, ARow);
    }
    // Only a control taken from another parent is reparented and shown.
    if (AControl->parentWidget() != FOwner) {
        AControl->setParent(FOwner);
        AControl->show();
    }
    FItems.push_back(std::make_unique<TColoredControlItem>(this, AControl));
    TColoredControlItem* item = FItems.back().get();
    item->FColumn = AColumn;
    item->FRow = ARow;
    FOwner->MarkChanged();
    return item;
}

void TColoredControlCollection::RemoveControl(const QObject* AControl)
{
    int index = -1;
    for (size_t i = 0; i < FItems.size() && index < 0; ++i)
        if (static_cast<QObject*>(FItems[i]->FControl) == AControl)
            index = int(i);
    // Controls not in the grid are ignored.
    if (index < 0)
        return;
    FItems.erase(FItems.begin() + index);
    // Rows and columns the grid added for itself and that are now empty go with the control.
    FOwner->RemoveEmptyAutoAdded();
    FOwner->MarkChanged();
}

int TColoredControlCollection::IndexOf(const QWidget* AControl) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->FControl == AControl)
            return int(i);
    return -1;
}

TColoredControlItem* TColoredControlCollection::ControlItems(int AColumn, int ARow) const
{
    // The first item in insertion order that covers the cell wins, whether it starts there or
    // spans into it.
    for (const auto& item : FItems)
        if (Covers(*item, AColumn, ARow))
            return item.get();
    return nullptr;
}

QWidget* TColoredControlCollection::Controls(int AColumn, int ARow) const
{
    const TColoredControlItem* item = ControlItems(AColumn, ARow);
    return item ? item->Control() : nullptr;
}

// ---- TColoredCustomGridPanel ----

TColoredCustomGridPanel::TColoredCustomGridPanel(QWidget* owner)
    : QWidget(owner)
    , FRowCollection(this)
    , FColumnCollection(this)
    , FControlCollection(this)
{
    // The initial cells are added inside an update so they are sized and arranged once.
    BeginUpdate();
    for (int i = 0; i < kInitialCells; ++i) {
        FRowCollection.Add();
        FColumnCollection.Add();
    }
    EndUpdate();
}

TColoredCustomGridPanel::~TColoredCustomGridPanel()
{
    // The children go with the panel; nothing is to be arranged for them any more.
    ++FRecalcCellSizesDisabled;
    // The counter raised above is never lowered, so clearing the controls neither arranges nor
    // repaints a panel being destroyed.
    FControlCollection.Clear();
}

TColor TColoredCustomGridPanel::GetCellColor(int AColumn, int ARow) const
{
    // Cells outside the matrix read as clBtnFace, the same color new cells get.
    if (ARow < 0 || size_t(ARow) >= FCellColor.size())
        return clBtnFace;
    const std::vector<TColor>& row = FCellColor[size_t(ARow)];
    if (AColumn < 0 || size_t(AColumn) >= row.size())
        return clBtnFace;
    return row[size_t(AColumn)];
}

void TColoredCustomGridPanel::SetCellColor(int AColumn, int ARow, TColor Value)
{
    // Writes outside the matrix are ignored.
    if (ARow < 0 || size_t(ARow) >= FCellColor.size())
        return;
    std::vector<TColor>& row = FCellColor[size_t(ARow)];
    if (AColumn < 0 || size_t(AColumn) >= row.size())
        return;
    row[size_t(AColumn)] = Value;
    // Inside an update the closing EndUpdate repaints once.
    if (RecalcCellSizesEnabled())
        repaint();
}

void TColoredCustomGridPanel::UpdateCellColors()
{
    const size_t rows = size_t(FRowCollection.Count());
    const size_t columns = size_t(FColumnCollection.Count());
    // The overlapping top-left block keeps its colors and new cells get clBtnFace: going from 2×2
    // to 3×2 keeps all four colors and adds two.
    const size_t keepRows = std::min(rows, FCellColor.size());
    // The kept width comes from the first row; the inner loop also stops at each row's own length.
    const size_t keepColumns = keepRows > 0 ? std::min(columns, FCellColor[0].size()) : 0;
    std::vector<std::vector<TColor>> colors(rows, std::vector<TColor>(columns, clBtnFace));
    for (size_t r = 0; r < keepRows; ++r)
        for (size_t c = 0; c < keepColumns && c < FCellColor[r].size(); ++c)
            colors[r][c] = FCellColor[r][c];
    FCellColor = std::move(colors);
}

void TColoredCustomGridPanel::BeginUpdate()
{
    // The panel counter is raised before the collections', and EndUpdate lowers them in reverse
    // order.
    ++FRecalcCellSizesDisabled;
    FRowCollection.BeginUpdate();
    FColumnCollection.BeginUpdate();
}

void TColoredCustomGridPanel::EndUpdate()
{
    // An EndUpdate without its BeginUpdate must not leave the panel frozen.
    if (FRecalcCellSizesDisabled == 0)
        return;
    FColumnCollection.EndUpdate();
    FRowCollection.EndUpdate();
    // On reaching zero the sizes are forced to recalculate, since changes made meanwhile were held
    // back.
    if (--FRecalcCellSizesDisabled == 0) {
        FRecalcCellSizes = true;
        update();
        ArrangeControls();
    }
}

void TColoredCustomGridPanel::MarkChanged()
{
    // The flag is set even while updates are open so the held-back work is done at the end.
    FRecalcCellSizes = true;
    if (!RecalcCellSizesEnabled())
        return;
    ArrangeControls();
    update();
}

// Absolute and auto items take their sizes first; percent items share what remains, never less
// than 0.
void TColoredCustomGridPanel::CalcCellSizes(std::vector<TCellSizing>& cells, int space, bool rebalance)
{
    int rest = space;
    int percentCount = 0;
    double sum = 0;
    for (TCellSizing& cell : cells) {
        if (cell.SizeStyle == ssAbsolute) {
            cell.Size = int(cell.Value);
            rest -= cell.Size;
        } else if (cell.SizeStyle == ssAuto) {
            rest -= cell.Size;
        } else {
            ++percentCount;
            sum += cell.Value;
        }
    }
    if (percentCount == 0)
        return;

    // Values a little off 100 in all are mended in the last item, when it can give the excess.
    if (size_t(percentCount) == cells.size()) {
        const double excess = sum - 100;
        if (std::abs(excess) <= double(percentCount) * kPercentTolerancePerItem && cells.back().Value > excess) {
            cells.back().Value -= excess;
            sum = 100;
        }
    }
    // All percents zero means an equal split; otherwise, when rebalancing, the values are scaled
    // to 100, so 20 and 30 become 40 and 60.
    if (sum == 0) {
        for (TCellSizing& cell : cells)
            if (cell.SizeStyle == ssPercent)
                cell.Value = 100.0 / percentCount;
    } else if (rebalance && std::abs(sum - 100) > kPercentEpsilon) {
        for (TCellSizing& cell : cells)
            if (cell.SizeStyle == ssPercent)
                cell.Value *= 100 / sum;
    }

    const int available = std::max(rest, 0);
    double carried = 0;
    int used = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        TCellSizing& cell = cells[i];
        if (cell.SizeStyle != ssPercent)
            continue;
        // The rounding error is carried to the next item: 100 pixels over three items of 33.333
        // give 33, 34 and 33, using all 100.
        const double exact = available * cell.Value / 100 + carried;
        const double rounded = std::nearbyint(exact); // halves to even
        cell.Size = int(std::clamp(rounded, -1e9, 1e9));
        carried = exact - rounded;
        used += cell.Size;
        // This applies only when the last item is a percent; it takes the leftover pixels, never
        // below 0, and its value is rewritten to match its size.
        if (i + 1 == cells.size() && used != available) {
            cell.Size = std::max(0, cell.Size + available - used);
            if (available > 0)
                cell.Value = cell.Size * 100.0 / available;
        }
    }
}

void TColoredCustomGridPanel::RecalcDimension(TColoredCellCollection& cells, int space, bool columns)
{
    std::vector<TCellSizing> sizing;
    sizing.reserve(size_t(cells.Count()));
    for (int i = 0; i < cells.Count(); ++i) {
        const TColoredCellItem* item = cells[i];
        TCellSizing cell{item->FSizeStyle, item->FValue, item->FSize};
        // An auto item is as wide or tall as the largest control starting in it; controls spanning
        // into it from before are not counted.
        if (cell.SizeStyle == ssAuto) {
            cell.Size = 0;
            for (const auto& control : FControlCollection.FItems) {
                if ((columns ? control->FColumn : control->FRow) == i && control->FControl)
                    cell.Size = std::max(cell.Size, columns ? control->FControl->width() : control->FControl->height());
            }
        }
        sizing.push_back(cell);
    }
    // While the collection updates, percent items keep their old sizes and only absolute sizes are
    // refreshed.
    if (cells.Updating()) {
        // Percent items wait for the end of the collection's update.
        for (TCellSizing& cell : sizing)
            if (cell.SizeStyle == ssAbsolute)
                cell.Size = int(cell.Value);
    } else {
        // Whether percents are rescaled to 100 is left to RecalcCellPercentsEnabled; resizeEvent
        // and RecalcIfNeeded set FRecalcCellPercentsDisabled before a recalculation and
        // RecalcCellDimensions clears it afterwards.
        CalcCellSizes(sizing, space, RecalcCellPercentsEnabled());
    }
    // Values are written back too, since mending, rebalancing and the last item's correction may
    // have changed them.
    for (int i = 0; i < cells.Count(); ++i) {
        cells[i]->FValue = sizing[size_t(i)].Value;
        cells[i]->FSize = sizing[size_t(i)].Size;
    }
}

// GetCellRect, ArrangeControls and painting all call this, so sizes are recomputed lazily only
// when flagged or the space changed.
void TColoredCustomGridPanel::RecalcIfNeeded()
{
    if (!RecalcCellSizesEnabled())
        return;
    // A hidden panel gets its resize event only when shown; its size may have changed before.
    if (contentsRect().size() != FLastSpace) {
        FRecalcCellSizes = true;
        FRecalcCellPercentsDisabled = true;
    }
    if (FRecalcCellSizes)
        RecalcCellDimensions();
}

void TColoredCustomGridPanel::RecalcCellDimensions()
{
    const QRect space = contentsRect();
    // The space is remembered so RecalcIfNeeded can detect a size change that had no resize event.
    FLastSpace = space.size();
    RecalcDimension(FColumnCollection, space.width(), true);
    RecalcDimension(FRowCollection, space.height(), false);
    FRecalcCellSizes = false;
    FRecalcCellPercentsDisabled = false;
}

QRect TColoredCustomGridPanel::PlaceInArea(const QRect& area, QSize own, TAlign align, int anchors)
{
    // The control's own size is clipped to the area; docked aligns stretch across the area, the
    // others keep their own size.
    const int w = std::min(own.width(), area.width());
    const int h = std::min(own.height(), area.height());
    switch (align) {
    case alClient:
        return area;
    case alTop:
        return QRect(area.left(), area.top(), area.width(), h);
    case alBottom:
        return QRect(area.left(), area.top() + area.height() - h, area.width(), h);
    case alLeft:
        return QRect(area.left(), area.top(), w, area.height());
    case alRight:
        return QRect(area.left() + area.width() - w, area.top(), w, area.height());
    case alNone:
        break;
    }
    auto place = [](int start, int length, int size, bool nearSide, bool farSide) {
        if (nearSide && !farSide)
            return start;
        if (farSide && !nearSide)
            return start + length - size;
        // With both anchors or neither the control is centred: area left 10, width 100 and size 31
        // give x = 10 + 69 / 2 = 44.
        return start + (length - size) / 2; // toward zero
    };
    const int x = place(area.left(), area.width(), w, anchors & akLeft, anchors & akRight);
    const int y = place(area.top(), area.height(), h, anchors & akTop, anchors & akBottom);
    return QRect(x, y, w, h);
}

QRect TColoredCustomGridPanel::AreaOf(const TColoredControlItem& item)
{
    // The span is clipped to the grid: column 2 with span 3 in four columns ends at column 3.
    const int lastColumn = std::min(item.FColumn + item.FColumnSpan, FColumnCollection.Count()) - 1;
    const int lastRow = std::min(item.FRow + item.FRowSpan, FRowCollection.Count()) - 1;
    const QRect first = GetCellRect(item.FColumn, item.FRow);
    // A starting cell outside the grid gives a null rectangle, so such a control is not moved.
    if (first.isNull())
        return QRect();
    return first.united(GetCellRect(lastColumn, lastRow));
}

void TColoredCustomGridPanel::ArrangeControls()
{
    if (!RecalcCellSizesEnabled())
        return;
    RecalcIfNeeded();
    for (const auto& item : FControlCollection.FItems) {
        if (!item->FControl)
            continue;
        const QRect area = AreaOf(*item);
        if (!area.isNull())
            item->FControl->setGeometry(PlaceInArea(area, item->FControl->size(), item->Align, item->Anchors));
    }
}

QRect TColoredCustomGridPanel::GetCellRect(int AColumn, int ARow)
{
    // Cells outside the grid give a null rectangle.
    if (AColumn < 0 || AColumn >= FColumnCollection.Count() || ARow < 0 || ARow >= FRowCollection.Count())
        return QRect();
    RecalcIfNeeded();
    const QRect space = contentsRect();
    int x = space.left();
    // The offset is the sum of the sizes before the cell, counted from the contents rectangle's
    // corner.
    for (int c = 0; c < AColumn; ++c)
        x += FColumnCollection[c]->FSize;
    int y = space.top();
    for (int r = 0; r < ARow; ++r)
        y += FRowCollection[r]->FSize;
    return QRect(x, y, FColumnCollection[AColumn]->FSize, FRowCollection[ARow]->FSize);
}

QSize TColoredCustomGridPanel::GetCellSizes(int AColumn, int ARow)
{
    return GetCellRect(AColumn, ARow).size();
}

int TColoredCustomGridPanel::GetColumnSpanIndex(int AColumn, int ARow) const
{
    // Row-major index: with four columns, cell (1, 2) gives 1 + 2 × 4 = 9.
    return AColumn + ARow * FColumnCollection.Count();
}

int TColoredCustomGridPanel::GetRowSpanIndex(int AColumn, int ARow) const
{
    // Column-major index: with three rows, cell (1, 2) gives 2 + 1 × 3 = 5.
    return ARow + AColumn * FRowCollection.Count();
}

bool TColoredCustomGridPanel::IsColumnEmpty(int AColumn) const
{
    // Only a control's starting column counts; one spanning into the column from the left leaves
    // it empty.
    for (const auto& item : FControlCollection.FItems)
        if (item->FColumn == AColumn)
            return false;
    return true;
}

bool TColoredCustomGridPanel::IsRowEmpty(int ARow) const
{
    for (const auto& item : FControlCollection.FItems)
        if (item->FRow == ARow)
            return false;
    return true;
}

void TColoredCustomGridPanel::UpdateControlsColumn(int AColumn)
{
    // Called after a column is deleted; Delete refuses a column that holds a control, so none can
    // still point at the removed index.
    for (const auto& item : FControlCollection.FItems)
        if (item->FColumn > AColumn)
            --item->FColumn;
}

void TColoredCustomGridPanel::UpdateControlsRow(int ARow)
{
    for (const auto& item : FControlCollection.FItems)
        if (item->FRow > ARow)
            --item->FRow;
}

bool TColoredCustomGridPanel::FindFreeCell(int& column, int& row, const TColoredControlItem* ignore) const
{
    const int rows = FRowCollection.Count();
    const int columns = FColumnCollection.Count();
    auto isFree = [&](int c, int r) {
        for (const auto& item : FControlCollection.FItems)
            if (item.get() != ignore && Covers(*item, c, r))
                return false;
        return true;
    };
    // With emAddRows the search runs row by row, left to right; otherwise column by column, top to
    // bottom.
    const bool rowMajor = FExpandStyle == emAddRows;
    const int outer = rowMajor ? rows : columns;
    const int inner = rowMajor ? columns : rows;
    for (int o = 0; o < outer; ++o) {
        for (int i = 0; i < inner; ++i) {
            const int c = rowMajor ? i : o;
            const int r = rowMajor ? o : i;
            if (isFree(c, r)) {
                column = c;
                row = r;
                return true;
            }
        }
    }
    // On failure column and row are left as they were.
    return false;
}

void TColoredCustomGridPanel::ExpandForControl(int& column, int& row)
{
    if (FExpandStyle == emFixedSize)
        throw EGridPanelException("No free cell for the control");
    TColoredCellCollection& grow = FExpandStyle == emAddRows ? static_cast<TColoredCellCollection&>(FRowCollection)
                                                             : FColumnCollection;
    TColoredCellCollection& other = FExpandStyle == emAddRows ? static_cast<TColoredCellCollection&>(FColumnCollection)
                                                              : FRowCollection;
    // A grid with no item in the other dimension gets one too, or no cell could exist.
    if (other.Count() == 0)
        other.Add()->FAutoAdded = true;
    grow.Add()->FAutoAdded = true;
    // The percent items of the grown collection are split equally so the new row or column gets a
    // share.
    grow.EquallySplitPercentuals();
    if (!FindFreeCell(column, row))
        throw EGridPanelException("No free cell for the control");
}

void TColoredCustomGridPanel::RemoveEmptyAutoAdded()
{
    // Deleting from the end keeps the remaining indexes valid; only auto-added items with no
    // control starting in them go, so Delete does not throw.
    for (int r = FRowCollection.Count() - 1; r >= 0; --r)
        if (FRowCollection[r]->FAutoAdded && IsRowEmpty(r))
            FRowCollection.Delete(r);
    for (int c = FColumnCollection.Count() - 1; c >= 0; --c)
        if (FColumnCollection[c]->FAutoAdded && IsColumnEmpty(c))
            FColumnCollection.Delete(c);
}

void TColoredCustomGridPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    PaintCells(painter);
}

void TColoredCustomGridPanel::PaintCells(QPainter& painter)
{
    // Cells are drawn from the widget's top-left corner with freshly computed sizes; space past
    // the last cell keeps the window fill.
    RecalcIfNeeded();
    int y = 0;
    for (int r = 0; r < FRowCollection.Count(); ++r) {
        const int height = FRowCollection[r]->FSize;
        int x = 0;
        for (int c = 0; c < FColumnCollection.Count(); ++c) {
            const int width = FColumnCollection[c]->FSize;
            painter.fillRect(QRect(x, y, width, height), ToQColor(GetCellColor(c, r), palette()));
            x += width;
        }
        y += height;
    }
}

void TColoredCustomGridPanel::resizeEvent(QResizeEvent*)
{
    // A resize recomputes pixel sizes but not the percent values.
    FRecalcCellSizes = true;
    FRecalcCellPercentsDisabled = true;
    ArrangeControls();
}

void TColoredCustomGridPanel::childEvent(QChildEvent* event)
{
    // The base handler runs first; removal covers both a freed control and one reparented
    // elsewhere.
    QWidget::childEvent(event);
    // A control that is freed or moves elsewhere leaves the grid.
    if (event->removed())
        FControlCollection.RemoveControl(event->child());
}

QColor TColoredCustomGridPanel::ToQColor(TColor color, const QPalette& palette)
{
    // Other colors hold red in the low byte, green in the next and blue in the third: 0x00FF8000
    // gives red 0, green 0x80, blue 0xFF.
    if ((color & kSystemColorFlag) != kSystemColorFlag)
        return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    // The low byte of a system color picks a palette role; any value not listed falls back to the
    // window color.
    switch (color & 0xFF) {
    case 5:
        return palette.color(QPalette::Base);
    case 8:
        return palette.color(QPalette::Text);
    case 13:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 15:
        return palette.color(QPalette::Button);
    case 16:
        return palette.color(QPalette::Mid);
    case 18:
        return palette.color(QPalette::ButtonText);
    case 20:
        return palette.color(QPalette::Light);
    case 21:
        return palette.color(QPalette::Shadow);
    case 22:
        return palette.color(QPalette::Midlight);
    case 23:
        return palette.color(QPalette::ToolTipText);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    default:
        return palette.color(QPalette::Window);
    }
}
