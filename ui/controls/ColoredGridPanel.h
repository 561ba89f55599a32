#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

// A colour as the pages name it: an RGB value ($00BBGGRR) or a system colour (high byte $FF,
// the system colour's index in the low byte).
using TColor = uint32_t;
constexpr TColor clHighlight = 0xFF00000D;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clBtnShadow = 0xFF000010;

enum TSizeStyle : int { ssAbsolute, ssPercent, ssAuto };
// What the panel does with a control that finds no free cell.
enum TExpandStyle : int { emAddRows, emAddColumns, emFixedSize };
// How a control is aligned inside its cell area; alNone places it by its anchors.
enum TAlign : int { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind : int { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// The layout errors of the panel: a row or column deleted while a control starts in it, no free
// cell with emFixedSize, a span below 1.
class EGridPanelException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TColoredCustomGridPanel;
class TColoredCellCollection;

// One row or column: its size style, its value (pixels or percent) and its computed size.
class TColoredCellItem {
public:
    explicit TColoredCellItem(TColoredCellCollection* collection)
        : FCollection(collection)
    {
    }

    TSizeStyle SizeStyle() const { return FSizeStyle; }
    void SetSizeStyle(TSizeStyle value);
    double Value() const { return FValue; }
    void SetValue(double value); // absolute items keep whole pixels
    int Size() const { return FSize; }
    bool AutoAdded() const { return FAutoAdded; }

private:
    friend class TColoredCellCollection;
    friend class TColoredCustomGridPanel;

    TColoredCellCollection* FCollection;
    TSizeStyle FSizeStyle = ssPercent;
    double FValue = 0;
    int FSize = 0;
    bool FAutoAdded = false;
};
using TColoredRowItem = TColoredCellItem;
using TColoredColumnItem = TColoredCellItem;

// The rows or the columns of a panel.
class TColoredCellCollection {
public:
    TColoredCellCollection(TColoredCustomGridPanel* owner, bool rows);

    int Count() const { return int(FItems.size()); }
    TColoredCellItem* operator[](int index) const { return FItems[size_t(index)].get(); }
    TColoredCellItem* Items(int index) const { return (*this)[index]; }
    TColoredCustomGridPanel* Owner() const { return FOwner; }

    // Appends an item (percent, value 0) and brings the panel's colours to the new counts.
    TColoredCellItem* Add();
    // Refused while a control starts in that row or column; controls beyond it move back by one.
    void Delete(int index);
    void Clear();
    void EquallySplitPercentuals();

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

    void Changed();

private:
    friend class TColoredCustomGridPanel;

    TColoredCustomGridPanel* FOwner;
    bool FRows;
    std::vector<std::unique_ptr<TColoredCellItem>> FItems;
    int FUpdateCount = 0;
};

class TColoredRowCollection : public TColoredCellCollection {
public:
    explicit TColoredRowCollection(TColoredCustomGridPanel* owner)
        : TColoredCellCollection(owner, true)
    {
    }
};

class TColoredColumnCollection : public TColoredCellCollection {
public:
    explicit TColoredColumnCollection(TColoredCustomGridPanel* owner)
        : TColoredCellCollection(owner, false)
    {
    }
};

class TColoredControlCollection;

// A control in the grid: the cell of its top-left corner and the cells it spans.
class TColoredControlItem {
public:
    TColoredControlItem(TColoredControlCollection* collection, QWidget* control);

    QWidget* Control() const { return FControl; }
    int Column() const { return FColumn; }
    void SetColumn(int value) { SetLocation(value, FRow); }
    int Row() const { return FRow; }
    void SetRow(int value) { SetLocation(FColumn, value); }
    int ColumnSpan() const { return FColumnSpan; }
    void SetColumnSpan(int value);
    int RowSpan() const { return FRowSpan; }
    void SetRowSpan(int value);
    void SetLocation(int AColumn, int ARow, bool APushed = false);

    TAlign Align = alNone;
    int Anchors = akLeft | akTop;

private:
    friend class TColoredControlCollection;
    friend class TColoredCustomGridPanel;
    void SetSpan(int columnSpan, int rowSpan);

    TColoredControlCollection* FCollection;
    QWidget* FControl;
    int FColumn = -1;
    int FRow = -1;
    int FColumnSpan = 1;
    int FRowSpan = 1;
    int FPushed = 0; // how often a span pushed this control aside
    int FHomeColumn = -1; // where it stood before the first push
    int FHomeRow = -1;
};

class TColoredControlCollection {
public:
    explicit TColoredControlCollection(TColoredCustomGridPanel* owner)
        : FOwner(owner)
    {
    }

    int Count() const { return int(FItems.size()); }
    TColoredControlItem* operator[](int index) const { return FItems[size_t(index)].get(); }
    TColoredCustomGridPanel* Owner() const { return FOwner; }

    // Puts the control into the panel (its parent becomes the panel): at the given cell, or with
    // -1, -1 at the first free cell by the expand style.
    TColoredControlItem* AddControl(QWidget* AControl, int AColumn = -1, int ARow = -1);
    // Takes the control out of the grid (it stays the panel's child); also called for a child
    // that is being freed, so it only compares the pointer.
    void RemoveControl(const QObject* AControl);
    int IndexOf(const QWidget* AControl) const;
    // The control whose cell area covers the cell, none otherwise.
    QWidget* Controls(int AColumn, int ARow) const;
    TColoredControlItem* ControlItems(int AColumn, int ARow) const;
    void Clear() { FItems.clear(); }

private:
    friend class TColoredCustomGridPanel;
    friend class TColoredControlItem;

    TColoredCustomGridPanel* FOwner;
    std::vector<std::unique_ptr<TColoredControlItem>> FItems;
};

// The sizing of one row or column, as the size computation reads and writes it.
struct TCellSizing {
    TSizeStyle SizeStyle = ssPercent;
    double Value = 0;
    int Size = 0; // auto items bring their size; the others get theirs
};

// A panel that places its child controls in the cells of a grid of rows and columns and fills
// every cell with a colour of its own.
class TColoredCustomGridPanel : public QWidget {
public:
    explicit TColoredCustomGridPanel(QWidget* owner = nullptr);
    ~TColoredCustomGridPanel() override;

    TColoredRowCollection& RowCollection() { return FRowCollection; }
    TColoredColumnCollection& ColumnCollection() { return FColumnCollection; }
    TColoredControlCollection& ControlCollection() { return FControlCollection; }
    TExpandStyle ExpandStyle() const { return FExpandStyle; }
    void SetExpandStyle(TExpandStyle value) { FExpandStyle = value; }

    TColor GetCellColor(int AColumn, int ARow) const;
    TColor CellColor(int AColumn, int ARow) const { return GetCellColor(AColumn, ARow); }
    void SetCellColor(int AColumn, int ARow, TColor Value);
    void UpdateCellColors();

    void BeginUpdate();
    void EndUpdate();
    bool RecalcCellSizesEnabled() const { return FRecalcCellSizesDisabled == 0; }
    bool RecalcCellPercentsEnabled() const { return !FRecalcCellPercentsDisabled; }

    QRect GetCellRect(int AColumn, int ARow);
    QRect CellRect(int AColumn, int ARow) { return GetCellRect(AColumn, ARow); }
    QSize GetCellSizes(int AColumn, int ARow);
    QSize CellSize(int AColumn, int ARow) { return GetCellSizes(AColumn, ARow); }
    int GetColumnSpanIndex(int AColumn, int ARow) const;
    int GetRowSpanIndex(int AColumn, int ARow) const;
    bool IsColumnEmpty(int AColumn) const;
    bool IsRowEmpty(int ARow) const;
    void UpdateControlsColumn(int AColumn);
    void UpdateControlsRow(int ARow);
    int CellCount() const { return FRowCollection.Count() * FColumnCollection.Count(); }

    // Places the controls now (sizes first when they are marked for computation).
    void ArrangeControls();
    void MarkChanged();

    // Sizes of one dimension: absolute items take their whole pixels, auto items keep the size they
    // bring, percent items share what is left (rebalanced unless the panel is being resized),
    // rounding halves to even with the error carried on; the last item, when a percent one, takes
    // the rest.
    static void CalcCellSizes(std::vector<TCellSizing>& cells, int space, bool rebalance);
    // A control's place in its cell area: aligned, or by its anchors at its own size at most the area.
    static QRect PlaceInArea(const QRect& area, QSize own, TAlign align, int anchors);
    static QColor ToQColor(TColor color, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    // Fills every cell with its colour from the panel's top-left corner.
    void PaintCells(class QPainter& painter);

private:
    friend class TColoredCellCollection;
    friend class TColoredControlCollection;
    friend class TColoredControlItem;

    void RecalcIfNeeded();
    void RecalcCellDimensions();
    void RecalcDimension(TColoredCellCollection& cells, int space, bool columns);
    bool FindFreeCell(int& column, int& row, const TColoredControlItem* ignore = nullptr) const;
    void ExpandForControl(int& column, int& row);
    void RemoveEmptyAutoAdded();
    QRect AreaOf(const TColoredControlItem& item);

    std::vector<std::vector<TColor>> FCellColor; // [row][column]
    TColoredRowCollection FRowCollection;
    TColoredColumnCollection FColumnCollection;
    TColoredControlCollection FControlCollection;
    bool FRecalcCellSizes = true;
    int32_t FRecalcCellSizesDisabled = 0;
    bool FRecalcCellPercentsDisabled = false;
    QSize FLastSpace; // the space of the last computation
    TExpandStyle FExpandStyle = emAddRows;
};

class TColoredGridPanel : public TColoredCustomGridPanel {
public:
    explicit TColoredGridPanel(QWidget* owner = nullptr)
        : TColoredCustomGridPanel(owner)
    {
    }
};
