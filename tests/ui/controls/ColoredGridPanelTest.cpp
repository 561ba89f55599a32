/*
 * Tests the grid panel in two parts. CalcCellSizes and PlaceInArea are static, so their cases run
 * as tables without a window: each sizing case gives the cells, the space and the rebalance flag,
 * and checks the pixel sizes and the values left behind. The fixture then builds a fresh
 * TColoredGridPanel per test and checks its default 2 x 2 layout, cell colours, placement of
 * controls by expand style, deletion rules, spans and the nesting of updates.
 */
#include "ui/controls/ColoredGridPanel.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// ---- sizes of one dimension, without a window ----

struct SizingCase {
    // Printed with each failing expectation.
    const char* name;
    std::vector<TCellSizing> cells;
    // Pixels to share among the cells.
    int space;
    // false keeps the percents as given and lets the last percent take the rest, as the resizing
    // case below shows.
    bool rebalance;
    // Expected pixel sizes; values holds the cell values expected afterwards, which CalcCellSizes
    // may rewrite.
    std::vector<int> sizes;
    std::vector<double> values;
};

TEST(ColoredGridPanelSizes, FollowTheSizeRules)
{
    // Two 50% shares of 101 px are 50.5 each: the first rounds half to even to 50 and carries 0.5,
    // so the second gets 51. Three shares of 100 go 33.33 to 33, then 33.67 to 34, then 33.33 to
    // 33, summing to 100. Zero percents count as equal shares and are given equal values.
    const SizingCase cases[] = {
        {"two zero percents share 101 px, the half rounds to even and carries",
         {{ssPercent, 0}, {ssPercent, 0}}, 101, true, {50, 51}, {50, 50}},
        {"halves to even at a small space", {{ssPercent, 50}, {ssPercent, 50}}, 5, true, {2, 3}, {50, 50}},
        {"three zero percents: the error carries on", {{ssPercent, 0}, {ssPercent, 0}, {ssPercent, 0}}, 100, true,
         {33, 34, 33}, {100.0 / 3, 100.0 / 3, 100.0 / 3}},
        {"absolute takes whole pixels, percent the rest", {{ssAbsolute, 100.9}, {ssPercent, 100}}, 300, true,
         {100, 200}, {100.9, 100}},
        {"percents share what the absolute leaves", {{ssAbsolute, 25}, {ssPercent, 40}, {ssPercent, 60}}, 125, true,
         {25, 40, 60}, {25, 40, 60}},
        {"auto keeps the size it brings", {{ssAuto, 0, 40}, {ssPercent, 100}}, 140, true, {40, 100}, {0, 100}},
        {"values far from 100 are rebalanced", {{ssPercent, 30}, {ssPercent, 30}}, 200, true, {100, 100}, {50, 50}},
        {"not while resizing: the last percent takes the rest",
         {{ssPercent, 30}, {ssPercent, 30}}, 200, false, {60, 140}, {30, 70}},
        {"a little under 100 is mended in the last value", {{ssPercent, 33.3}, {ssPercent, 33.3}, {ssPercent, 33.3}},
         300, true, {100, 100, 100}, {33.3, 33.3, 33.4}},
        {"absolute beyond the space leaves percents nothing", {{ssAbsolute, 200}, {ssPercent, 100}}, 100, true,
         {200, 0}, {200, 100}},
        {"a percent before an absolute last column takes no rest", {{ssPercent, 100}, {ssAbsolute, 10}}, 111, true,
         {101, 10}, {100, 10}},
        {"no space", {{ssPercent, 0}, {ssPercent, 0}}, 0, true, {0, 0}, {50, 50}},
    };
    for (const SizingCase& c : cases) {
        // CalcCellSizes works on a copy, so each case starts from its own table.
        std::vector<TCellSizing> cells = c.cells;
        TColoredCustomGridPanel::CalcCellSizes(cells, c.space, c.rebalance);
        std::vector<int> sizes;
        for (const TCellSizing& cell : cells)
            sizes.push_back(cell.Size);
        EXPECT_EQ(sizes, c.sizes) << c.name;
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_NEAR(cells[i].Value, c.values[i], 1e-9) << c.name << ", item " << i;
    }
}

TEST(ColoredGridPanelSizes, ControlsKeepTheirSizeInsideTheAreaByAnchorsOrAlignment)
{
    // In the 100 x 30 area at (10, 20), right and bottom anchors put a 40 x 10 control at
    // 10+100-40 = 70 and 20+30-10 = 40; all four or no anchors centre it, (100-41)/2 = 29 giving x
    // 39; a control larger than the area is cut to it; alClient fills the area, and the side
    // aligns keep only the control's own height or width.
    const QRect area(10, 20, 100, 30);
    struct Case {
        QSize own;
        TAlign align;
        int anchors;
        QRect expected;
    } cases[] = {
        {{40, 10}, alNone, akLeft | akTop, {10, 20, 40, 10}},
        {{40, 10}, alNone, akRight | akBottom, {70, 40, 40, 10}},
        {{41, 11}, alNone, akLeft | akRight | akTop | akBottom, {39, 29, 41, 11}},
        {{40, 10}, alNone, 0, {40, 30, 40, 10}},
        {{400, 100}, alNone, akLeft | akTop, {10, 20, 100, 30}},
        {{40, 10}, alClient, 0, {10, 20, 100, 30}},
        {{40, 10}, alTop, 0, {10, 20, 100, 10}},
        {{40, 10}, alBottom, 0, {10, 40, 100, 10}},
        {{40, 10}, alLeft, 0, {10, 20, 40, 30}},
        {{40, 10}, alRight, 0, {70, 20, 40, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TColoredCustomGridPanel::PlaceInArea(area, c.own, c.align, c.anchors), c.expected)
            << c.align << "/" << c.anchors;
}

// ---- the panel ----

class ColoredGridPanelTest : public testing::Test {
protected:
    // Every test gets a new panel, so no layout or colour carries over.
    void SetUp() override { FPanel = std::make_unique<TColoredGridPanel>(); }

    // Labels are children of the panel with a fixed 20 x 10 size that the geometry checks rely on.
    QLabel* NewLabel(const QString& text)
    {
        auto* label = new QLabel(text, FPanel.get());
        label->resize(20, 10);
        return label;
    }
    // Empty when the cell holds no control or a control that is not a QLabel.
    QString At(int column, int row) const
    {
        const auto* label = qobject_cast<QLabel*>(FPanel->ControlCollection().Controls(column, row));
        return label ? label->text() : QString();
    }

    std::unique_ptr<TColoredGridPanel> FPanel;
};

TEST_F(ColoredGridPanelTest, StartsWithTwoByTwoEqualCellsInButtonFace)
{
    EXPECT_EQ(FPanel->RowCollection().Count(), 2);
    EXPECT_EQ(FPanel->ColumnCollection().Count(), 2);
    EXPECT_EQ(FPanel->CellCount(), 4);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(FPanel->GetCellColor(c, r), clBtnFace);
    // 101 px split in two gives 50 and 51 as in the first sizing case, and 40 gives rows of 20, so
    // cell (1, 1) starts at (50, 20).
    FPanel->resize(101, 40);
    FPanel->ArrangeControls();
    EXPECT_EQ(FPanel->GetCellSizes(0, 0), QSize(50, 20));
    EXPECT_EQ(FPanel->GetCellRect(1, 1), QRect(50, 20, 51, 20));
    EXPECT_DOUBLE_EQ(FPanel->ColumnCollection()[0]->Value(), 50);
    EXPECT_DOUBLE_EQ(FPanel->ColumnCollection()[1]->Value(), 50);
}

TEST_F(ColoredGridPanelTest, ColoursStayWhenRowsAreAddedAndStartOverAfterClearing)
{
    FPanel->SetCellColor(1, 0, 0x0000FF);
    FPanel->SetCellColor(0, 1, clHighlight);
    // Adding a row keeps the colours already set and gives the new cells clBtnFace.
    FPanel->RowCollection().Add();
    EXPECT_EQ(FPanel->GetCellColor(1, 0), 0x0000FFu);
    EXPECT_EQ(FPanel->GetCellColor(0, 1), clHighlight);
    EXPECT_EQ(FPanel->GetCellColor(0, 2), clBtnFace);
    EXPECT_EQ(FPanel->GetCellColor(1, 2), clBtnFace);

    // After both collections are cleared, the new cells start over at clBtnFace.
    FPanel->RowCollection().Clear();
    FPanel->ColumnCollection().Clear();
    FPanel->RowCollection().Add();
    for (int i = 0; i < 3; ++i)
        FPanel->ColumnCollection().Add();
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(FPanel->GetCellColor(c, 0), clBtnFace);
}

TEST_F(ColoredGridPanelTest, ColourOutsideTheGridIsButtonFaceAndCannotBeSet)
{
    // Sets outside the grid, a negative column included, are ignored and leave cell (0, 0)
    // untouched.
    FPanel->SetCellColor(5, 5, 0x123456);
    FPanel->SetCellColor(-1, 0, 0x123456);
    EXPECT_EQ(FPanel->GetCellColor(5, 5), clBtnFace);
    EXPECT_EQ(FPanel->GetCellColor(-1, 0), clBtnFace);
    EXPECT_EQ(FPanel->GetCellColor(0, 0), clBtnFace);
}

TEST_F(ColoredGridPanelTest, CellsArePaintedInTheirColours)
{
    FPanel->resize(40, 20);
    FPanel->SetCellColor(1, 0, 0x0000FF); // red in $00BBGGRR
    FPanel->SetCellColor(0, 1, 0xFF0000);
    // Pixel (30, 5) lies in cell (1, 0) and (5, 15) in cell (0, 1) of a 40 x 20 panel; unset cell
    // (0, 0) paints in the palette's button colour.
    const QImage image = FPanel->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(30, 5)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(5, 15)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(image.pixel(5, 5)), FPanel->palette().color(QPalette::Button));
}

TEST_F(ColoredGridPanelTest, AbsoluteSizesAreWholePixels)
{
    TColoredCellItem* row = FPanel->RowCollection()[0];
    row->SetSizeStyle(ssAbsolute);
    // 25.7 becomes 25 for both value and size, unlike CalcCellSizes, which keeps an absolute 100.9
    // in the value.
    row->SetValue(25.7);
    EXPECT_EQ(row->Value(), 25);
    EXPECT_EQ(row->Size(), 25);
}

TEST_F(ColoredGridPanelTest, ControlsFillTheFirstFreeCellsByTheExpandStyle)
{
    // Five labels in the 2 x 2 grid fill row by row: a, b, c, d, then e in an added third row
    // marked AutoAdded. Three rows of 100 px are 33, 34 and 33, so row 2 starts at 67, and the
    // label keeps its 20 x 10 at the cell's top left.
    FPanel->resize(100, 100);
    for (const char* text : {"a", "b", "c", "d", "e"})
        FPanel->ControlCollection().AddControl(NewLabel(text));
    EXPECT_EQ(At(1, 0), "b");
    EXPECT_EQ(At(0, 1), "c");
    EXPECT_EQ(At(0, 2), "e");
    ASSERT_EQ(FPanel->RowCollection().Count(), 3);
    EXPECT_TRUE(FPanel->RowCollection()[2]->AutoAdded());
    EXPECT_EQ(FPanel->ControlCollection().Controls(0, 2)->geometry(), QRect(0, 67, 20, 10));

    // The added row goes again when it is empty.
    delete FPanel->ControlCollection().Controls(0, 2);
    // The deleted label leaves the control collection at once.
    EXPECT_EQ(FPanel->ControlCollection().Count(), 4);
    EXPECT_EQ(FPanel->RowCollection().Count(), 2);

    TColoredGridPanel byColumns;
    // emAddColumns fills column by column: b lands at (0, 1) and e in an added third column at (2,
    // 0).
    byColumns.SetExpandStyle(emAddColumns);
    for (const char* text : {"a", "b", "c", "d", "e"})
        byColumns.ControlCollection().AddControl(new QLabel(text, &byColumns));
    EXPECT_EQ(qobject_cast<QLabel*>(byColumns.ControlCollection().Controls(0, 1))->text(), "b");
    EXPECT_EQ(qobject_cast<QLabel*>(byColumns.ControlCollection().Controls(2, 0))->text(), "e");
    EXPECT_EQ(byColumns.ColumnCollection().Count(), 3);

    TColoredGridPanel fixed;
    // emFixedSize takes four controls in its 2 x 2 cells; the fifth throws and is not added.
    fixed.SetExpandStyle(emFixedSize);
    for (int i = 0; i < 4; ++i)
        fixed.ControlCollection().AddControl(new QLabel(&fixed));
    auto* extra = new QLabel(&fixed);
    EXPECT_THROW(fixed.ControlCollection().AddControl(extra), EGridPanelException);
    EXPECT_EQ(fixed.ControlCollection().IndexOf(extra), -1);
}

TEST_F(ColoredGridPanelTest, RowsHoldingAControlCannotBeDeletedAndLaterRowsMoveUp)
{
    // A third row lets "low" sit at (1, 2) while row 1 stays empty.
    FPanel->RowCollection().Add();
    FPanel->ControlCollection().AddControl(NewLabel("top"), 0, 0);
    FPanel->ControlCollection().AddControl(NewLabel("low"), 1, 2);
    EXPECT_THROW(FPanel->RowCollection().Delete(0), EGridPanelException);
    EXPECT_THROW(FPanel->ColumnCollection().Delete(1), EGridPanelException);
    EXPECT_EQ(FPanel->RowCollection().Count(), 3);
    // Row 1 holds nothing, so it goes, and "low" moves up from row 2 to row 1.
    FPanel->RowCollection().Delete(1);
    EXPECT_EQ(FPanel->RowCollection().Count(), 2);
    EXPECT_EQ(At(1, 1), "low");
}

TEST_F(ColoredGridPanelTest, SpansCoverCellsPushOthersAsideAndLetThemReturn)
{
    FPanel->ControlCollection().AddControl(NewLabel("wide"), 0, 0);
    FPanel->ControlCollection().AddControl(NewLabel("right"), 1, 0);
    TColoredControlItem* wide = FPanel->ControlCollection()[0];
    // A span of 0 throws; a span of 2 covers (1, 0), so At reports "wide" there and "right" moves
    // to the next free cell, (0, 1), returning when the span shrinks back.
    EXPECT_THROW(wide->SetColumnSpan(0), EGridPanelException);
    wide->SetColumnSpan(2);
    EXPECT_EQ(At(1, 0), "wide");
    EXPECT_EQ(At(0, 1), "right");
    wide->SetColumnSpan(1);
    EXPECT_EQ(At(1, 0), "right");
    EXPECT_EQ(At(0, 1), "");

    // Spanning both rows of a 100 x 40 panel, the alClient control fills column 0: 50 x 40.
    FPanel->resize(100, 40);
    wide->SetRowSpan(2);
    wide->Align = alClient;
    FPanel->ArrangeControls();
    EXPECT_EQ(wide->Control()->geometry(), QRect(0, 0, 50, 40));
}

TEST_F(ColoredGridPanelTest, UpdatesNestAndAnUnmatchedEndChangesNothing)
{
    // An EndUpdate with no BeginUpdate leaves recalculation on; after two begins, recalculation
    // returns only with the second end.
    FPanel->EndUpdate();
    EXPECT_TRUE(FPanel->RecalcCellSizesEnabled());
    FPanel->BeginUpdate();
    FPanel->BeginUpdate();
    FPanel->EndUpdate();
    EXPECT_FALSE(FPanel->RecalcCellSizesEnabled());
    FPanel->EndUpdate();
    EXPECT_TRUE(FPanel->RecalcCellSizesEnabled());
}

} // namespace
