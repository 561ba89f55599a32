/*
 * Tests for the frame-dimension editor, in two layers. The first layer covers the static Compute
 * helpers: the rectangle drawing's scale and corners, the circle drawing, where the counters stand
 * around the paint box, polar conversion, arrow heads and caption placement. Each is given fixed
 * sizes and checked against worked numbers. The second layer drives the TFrameDimension widget
 * itself through its counters, station type changes, resizes, undo history and painting. Its
 * fixture counts OnChanged reports in FChanges, and tests reset that count just before the action
 * they measure.
 */
#include "ui/editors/FrameDimension.h"

#include "ui/controls/EditGuard.h"
#include "ui/controls/ManualUpDownCounter.h"

#include "tests/support/CounterTest.h"
#include "tests/support/CounterWidth.h"
#include "tests/support/WindowHelpers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// One scale fits A+B into the outline's height of 100 and C+D into its width of 170, and the
// smaller fit wins. For A=B=10 and C=D=5 that is min(100/20, 170/10) = 5, so a=b=50 and c=d=25.
// The antenna P then sits at (R.left + c, R.top + a), for example 88+25 = 113 and 0+50 = 50.
TEST(DimensionGeometry, OneScaleForBothAxesAndTheAntennaAtCA)
{
    // A paint box of 200 × 130: 170 × 100 for the outline.
    const struct {
        int32_t A, B, C, D;
        double scale;
        int32_t a, b, c, d;
        TDimensionRect R;
        QPoint P;
    } cases[] = {
        {10, 10, 5, 5, 5, 50, 50, 25, 25, {88, 0, 138, 100}, {113, 50}},
        {3, 1, 2, 2, 25, 75, 25, 50, 50, {63, 0, 163, 100}, {113, 75}},
        {1, 1, 100, 70, 1, 1, 1, 100, 70, {28, 49, 198, 51}, {128, 50}}, // the width decides
        {1, 7, 1, 1, 12.5, 12, 88, 12, 12, {101, 0, 125, 100}, {113, 12}}, // 12.5 → 12, 87.5 → 88
        {0, 0, 5, 5, 0, 0, 0, 0, 0, {113, 50, 113, 50}, {113, 50}},        // no length: all on P
        {10, 10, 0, 0, 0, 0, 0, 0, 0, {113, 50, 113, 50}, {113, 50}},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, {113, 50, 113, 50}, {113, 50}},
    };
    for (const auto& c : cases) {
        const TRectangleDrawing g = TRectangleDrawing::Compute(200, 130, c.A, c.B, c.C, c.D);
        // Names the case in each failure message, since the loop runs all rows under one test.
        const std::string what = std::to_string(c.A) + "," + std::to_string(c.B) + "," + std::to_string(c.C) + ","
            + std::to_string(c.D);
        EXPECT_DOUBLE_EQ(g.Scale, c.scale) << what;
        EXPECT_EQ(g.a, c.a) << what;
        EXPECT_EQ(g.b, c.b) << what;
        EXPECT_EQ(g.c, c.c) << what;
        EXPECT_EQ(g.d, c.d) << what;
        EXPECT_EQ(g.R, c.R) << what;
        EXPECT_EQ(g.P, c.P) << what;
    }
    // A box smaller than its border draws at scale 0, not mirrored.
    EXPECT_EQ(TRectangleDrawing::Compute(10, 10, 5, 5, 5, 5).Scale, 0);
}

TEST(DimensionGeometry, CircleLeavesRoomForTheRadiusCounter)
{
    // In a 223×155 box the counter's 24 pixels come off the height first: (155−24)/2 = 65 and
    // 223/2 = 111. In a 400×100 box the height decides, (100−24)/2 = 38. A 10×10 box leaves
    // nothing, and the radius stays at 0 instead of going negative.
    const TCircleDrawing g = TCircleDrawing::Compute(223, 155, 24);
    EXPECT_EQ(g.Radius, 65);
    EXPECT_EQ(g.Centre, QPoint(111, 65));
    EXPECT_EQ(TCircleDrawing::Compute(400, 100, 24).Radius, 38);
    EXPECT_EQ(TCircleDrawing::Compute(10, 10, 24).Radius, 0);
}

TEST(DimensionGeometry, CountersStandAroundThePaintBox)
{
    const QSize counter(60, 24);
    const QSize radius(90, 24);
    // The paint box starts after the 60-pixel counter column and ends above the 24-pixel counter
    // row: 229−60 = 169 wide, 161−24 = 137 high. Each counter's rect is its centre less half its
    // size, for example 26−12 = 14 for A and 124−30 = 94 for C.
    TDimensionArrangement g = TDimensionArrangement::Compute(229, 161, false, counter, radius);
    EXPECT_EQ(g.PaintBox, QRect(60, 0, 169, 137));
    EXPECT_EQ(g.DimA, QRect(QPoint(0, 14), counter));   // centred on v = 26
    EXPECT_EQ(g.DimB, QRect(QPoint(0, 66), counter));   // on 3v
    EXPECT_EQ(g.DimC, QRect(QPoint(94, 137), counter)); // on 60 + 30 + q, q = 34
    EXPECT_EQ(g.DimD, QRect(QPoint(162, 137), counter));

    // In circle mode the paint box takes the whole frame, and the radius counter is centred in the
    // bottom row: (229−90)/2 = 69, 161−24 = 137.
    g = TDimensionArrangement::Compute(229, 161, true, counter, radius);
    EXPECT_EQ(g.PaintBox, QRect(0, 0, 229, 161));
    EXPECT_EQ(g.Radius, QRect(QPoint(69, 137), radius));

    // A frame smaller than the counters gives an empty paint box, never a negative size.
    g = TDimensionArrangement::Compute(30, 10, false, counter, radius); // smaller than the counters
    EXPECT_EQ(g.PaintBox.size(), QSize(0, 0));
}

TEST(DimensionGeometry, PolarAnglesCountCounterClockwiseOnTheScreen)
{
    // Angles are in degrees, and screen y grows downward, so a step up (dy −10) is 90°. (3,−3)
    // gives r = √18 ≈ 4.2426 at 45°, and the origin gives r 0 at angle 0.
    const struct {
        int dx, dy;
        double r, angle;
    } cases[] = {
        {10, 0, 10, 0}, {0, -10, 10, 90}, {-10, 0, 10, 180}, {0, 10, 10, 270}, {3, -3, 4.242640687, 45}, {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        double r = -1, angle = -1;
        TDimensionGeometry::ToPolar(c.dx, c.dy, r, angle);
        EXPECT_NEAR(r, c.r, 1e-6) << c.dx << "," << c.dy;
        EXPECT_NEAR(angle, c.angle, 1e-9) << c.dx << "," << c.dy;
    }
    // 6 at 150° is (−5.196, 3) before rounding, and the y flips to −3 because up is negative on
    // screen. A zero or negative radius lands on the origin.
    EXPECT_EQ(TDimensionGeometry::FromPolar(6, 150), QPoint(-5, -3));
    EXPECT_EQ(TDimensionGeometry::FromPolar(6, 90), QPoint(0, -6));
    EXPECT_EQ(TDimensionGeometry::FromPolar(0, 45), QPoint(0, 0));
    EXPECT_EQ(TDimensionGeometry::FromPolar(-3, 45), QPoint(0, 0));

    // The tip is the end point, and the two base points lie 5 back along the line and 3 to either
    // side. Which base point comes first turns with the direction. A zero-length line still yields
    // three points, so a caller can draw it without a size check.
    EXPECT_EQ(TDimensionGeometry::ArrowHead(QPoint(0, 0), QPoint(10, 0)), QPolygon({{10, 0}, {5, -3}, {5, 3}}));
    EXPECT_EQ(TDimensionGeometry::ArrowHead(QPoint(10, 0), QPoint(0, 0)), QPolygon({{0, 0}, {5, 3}, {5, -3}}));
    EXPECT_EQ(TDimensionGeometry::ArrowHead(QPoint(0, 0), QPoint(0, -10)), QPolygon({{0, -10}, {-3, -5}, {3, -5}}));
    EXPECT_EQ(TDimensionGeometry::ArrowHead(QPoint(4, 4), QPoint(4, 4)).size(), 3); // no length: no crash
}

// Every pixel of the lines joining the corners in turn.
QList<QPoint> LinePoints(const QPolygon& corners)
{
    // Steps are the larger of |dx| and |dy|, and at least 1. So no two consecutive points are more
    // than one pixel apart on the longer axis, and a zero-length segment still adds both ends.
    // Integer division truncates toward the start. Shared corners appear twice, and fewer than two
    // corners give an empty list.
    QList<QPoint> points;
    for (int i = 0; i + 1 < corners.size(); ++i) {
        const QPoint from = corners[i];
        const QPoint to = corners[i + 1];
        const int steps = std::max({std::abs(to.x() - from.x()), std::abs(to.y() - from.y()), 1});
        for (int k = 0; k <= steps; ++k)
            points.append(from + (to - from) * k / steps);
    }
    return points;
}

QList<QPoint> CirclePoints(QPoint centre, int radius)
{
    QList<QPoint> points;
    // 1440 samples, a quarter degree apart (π/720 radians), each rounded to a pixel. Because the
    // loop covers the full turn, the direction of y does not matter.
    for (int k = 0; k < 1440; ++k) {
        const double angle = k * std::numbers::pi / 720;
        points.append(centre + QPoint(int(std::lround(radius * std::cos(angle))), int(std::lround(radius * std::sin(angle)))));
    }
    return points;
}

std::string RectText(const QRect& r)
{
    // Formats the rect as W×H+X+Y for failure messages.
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+"
           + std::to_string(r.y());
}

// The captions stand in the paint box, apart from each other, off the outline and off the antenna mark.
void ExpectCaptionsApart(const std::vector<std::pair<std::string, QRect>>& captions, const QList<QPoint>& outline,
                         const QRect& mark, const QSize& box, const std::string& what)
{
    // Each pair of captions is checked once, since k starts past i.
    for (size_t i = 0; i < captions.size(); ++i) {
        const auto& [name, rect] = captions[i];
        // A null rect is a caption that is not drawn, so it has no place to check.
        if (rect.isNull())
            continue;
        EXPECT_TRUE(QRect(QPoint(0, 0), box).contains(rect)) << what << ": " << name << " " << RectText(rect);
        EXPECT_FALSE(rect.intersects(mark)) << what << ": " << name << " on the antenna";
        // Any outline pixel inside the caption's rect counts as a hit.
        const auto on = std::find_if(outline.begin(), outline.end(), [&](QPoint p) { return rect.contains(p); });
        EXPECT_EQ(on, outline.end()) << what << ": " << name << " " << RectText(rect) << " on the outline";
        for (size_t k = i + 1; k < captions.size(); ++k)
            EXPECT_FALSE(rect.intersects(captions[k].second)) << what << ": " << name << " on " << captions[k].first;
    }
}

// "C" and "D" crowded the antenna and "GNSS-Antenna" stood on the outline.
TEST(DimensionGeometry, CaptionsOverlapNeitherEachOtherNorTheOutline)
{
    const QFontMetrics metrics(QApplication::font());
    // The sweep crosses every station type, frame sizes from the default 229×161 upward, and
    // dimension sets with zeros, the counters' maxima (511 and 63) and lopsided shapes.
    const QSize frames[] = {{229, 161}, {229, 360}, {300, 220}, {400, 300}, {600, 400}};
    const int dims[][4] = {{5, 5, 5, 5},   {10, 10, 5, 5},   {3, 12, 4, 2},  {12, 3, 2, 4},   {50, 50, 2, 2},
                           {100, 20, 10, 10}, {1, 1, 63, 63}, {20, 5, 1, 60}, {20, 5, 60, 1},  {511, 1, 63, 0},
                           {1, 511, 0, 63}, {0, 0, 5, 5},    {10, 10, 0, 0}, {0, 0, 0, 0},    {511, 511, 63, 63},
                           {1, 0, 0, 1}};
    const QSize counter(TFrameDimension::kCounterWidth, TFrameDimension::kCounterHeight);
    const QSize radiusCounter(TFrameDimension::kRadiusCounterWidth, TFrameDimension::kCounterHeight);
    for (E_StationType type : {ST_Rectangle, ST_Ship, ST_Circle}) {
        for (QSize frame : frames) {
            // The box comes from the same arrangement the widget uses, so the captions are placed
            // in the size the widget would paint.
            const QSize box = TDimensionArrangement::Compute(frame.width(), frame.height(), type == ST_Circle, counter,
                                                             radiusCounter)
                                  .PaintBox.size();
            for (const auto& d : dims) {
                const std::string what = std::to_string(type) + " " + std::to_string(d[0]) + "," + std::to_string(d[1])
                                         + "," + std::to_string(d[2]) + "," + std::to_string(d[3]) + " in "
                                         + std::to_string(box.width()) + "x" + std::to_string(box.height());
                const TDimensionTexts texts = TDimensionTexts::Measure(metrics, d[0], d[1], d[2], d[3]);
                if (type == ST_Circle) {
                    // A circle has just two captions, the antenna and the radius. They are checked
                    // against sampled pixels of the drawn circle.
                    const TCircleCaptions g =
                        TCircleCaptions::Compute(box.width(), box.height(), TFrameDimension::kCounterHeight, texts);
                    ExpectCaptionsApart({{"GNSS-Antenna", g.Antenna}, {"radius", g.Radius}},
                                        CirclePoints(g.Drawing.Centre, g.Drawing.Radius), g.AntennaMark, box, what);
                    continue;
                }
                const TRectangleCaptions g =
                    TRectangleCaptions::Compute(type, box.width(), box.height(), d[0], d[1], d[2], d[3], texts);
                // The antenna caption is always placed, and each of A to D has a caption exactly
                // when its dimension is not zero.
                EXPECT_FALSE(g.Antenna.isNull()) << what;
                EXPECT_EQ(g.A.isNull(), d[0] == 0) << what;
                EXPECT_EQ(g.B.isNull(), d[1] == 0) << what;
                EXPECT_EQ(g.C.isNull(), d[2] == 0) << what;
                EXPECT_EQ(g.D.isNull(), d[3] == 0) << what;
                ExpectCaptionsApart({{"GNSS-Antenna", g.Antenna},
                                     {"A", g.A},
                                     {"B", g.B},
                                     {"C", g.C},
                                     {"D", g.D},
                                     {"A+B", g.TotalAB},
                                     {"C+D", g.TotalCD}},
                                    LinePoints(g.Outline), g.AntennaMark, box, what);
            }
        }
    }
}

class FrameDimensionTest : public testing::Test {
protected:
    void SetUp() override
    {
        FFrame = std::make_unique<TFrameDimension>();
        // Every report must come from the frame itself. The count is all that the tests read.
        FFrame->OnChanged = [this](QObject* sender) {
            EXPECT_EQ(sender, FFrame.get());
            ++FChanges;
        };
    }

    void SetDims(int a, int b, int c, int d)
    {
        // The dimensions are set in order A to D, and each setter may report a change of its own.
        FFrame->SetDimA(a);
        FFrame->SetDimB(b);
        FFrame->SetDimC(c);
        FFrame->SetDimD(d);
    }

    void Paint()
    {
        // expandedTo keeps the canvas at least 1×1, so the 0×0 case in the drawing test still
        // paints onto a real pixmap.
        QPixmap canvas(FFrame->size().expandedTo(QSize(1, 1)));
        FFrame->render(&canvas);
    }

    std::unique_ptr<TFrameDimension> FFrame;
    int FChanges = 0;
};

TEST_F(FrameDimensionTest, CreatedAsARectangleWithFiveCounters)
{
    // 229×161 is the frame size that the arrangement and caption tests use as their smallest.
    EXPECT_EQ(FFrame->size(), QSize(229, 161));
    EXPECT_EQ(FFrame->StationType(), ST_Rectangle);
    EXPECT_EQ(FFrame->DimA(), 0);
    EXPECT_EQ(FFrame->DimD(), 0);
    EXPECT_EQ(FChanges, 0);
    const struct {
        TManualUpDownCounter* counter;
        const char* caption;
        int width, max;
    } counters[] = {
        {FFrame->udDimA(), "A", 60, 511},    {FFrame->udDimB(), "B", 60, 511}, {FFrame->udDimC(), "C", 60, 63},
        {FFrame->udDimD(), "D", 60, 63},     {FFrame->udRadius(), "Radius", 90, 511},
    };
    // The designed width, or wider where a caption and its range need more; A to D alike.
    const int dimNeed = std::max({FFrame->udDimA()->minimumWidth(), FFrame->udDimB()->minimumWidth(),
                                  FFrame->udDimC()->minimumWidth(), FFrame->udDimD()->minimumWidth()});
    // A to D share the widest need among them, so they stay equal in width. The radius counter
    // answers only to its own need. Heights are always 24.
    for (const auto& c : counters) {
        EXPECT_EQ(c.counter->Caption(), c.caption);
        const int need = c.counter == FFrame->udRadius() ? c.counter->minimumWidth() : dimNeed;
        EXPECT_EQ(c.counter->size(), QSize(std::max(c.width, need), 24)) << c.caption;
        EXPECT_EQ(c.counter->MinValue(), 0) << c.caption;
        EXPECT_EQ(c.counter->MaxValue(), c.max) << c.caption;
    }
}

// In circle mode, A is the radius. It moves into the radius counter and back into the A counter,
// while B to D wait unchanged.
TEST_F(FrameDimensionTest, DimensionASurvivesResizesAndTheCircle)
{
    FFrame->show();
    SetDims(300, 20, 10, 12);
    FFrame->resize(300, 200);
    EXPECT_EQ(FFrame->DimA(), 300);
    FFrame->SetStationType(ST_Circle);
    EXPECT_EQ(FFrame->DimA(), 300);
    EXPECT_EQ(FFrame->udRadius()->ValueInt(), 300);
    FFrame->resize(250, 180);
    FFrame->SetStationType(ST_Rectangle);
    EXPECT_EQ(FFrame->DimA(), 300);
    EXPECT_EQ(FFrame->udDimA()->ValueInt(), 300);
    EXPECT_EQ(FFrame->DimB(), 20);
    EXPECT_EQ(FFrame->DimC(), 10);
    EXPECT_EQ(FFrame->DimD(), 12);
}

TEST_F(FrameDimensionTest, InCircleModeOnlyTheRadiusWritesDimensionA)
{
    FFrame->show();
    SetDims(40, 20, 10, 12);
    FFrame->SetStationType(ST_Circle);
    EXPECT_FALSE(FFrame->udDimA()->isVisible());
    EXPECT_FALSE(FFrame->udDimD()->isVisible());
    EXPECT_TRUE(FFrame->udRadius()->isVisible());

    FChanges = 0;
    // The radius's up button writes A, raising it from 40 to 41.
    QTest::mouseClick(FFrame->udRadius()->UpDown()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(FFrame->DimA(), 41);
    EXPECT_GT(FChanges, 0);
    // Setting B and resizing re-show the dimensions. The hidden A counter, still at 40, must not
    // write back over the radius's 41.
    FFrame->SetDimB(21); // the hidden A counter still holds 40
    FFrame->resize(260, 170);
    EXPECT_EQ(FFrame->DimA(), 41);

    FFrame->SetDimA(7);
    EXPECT_EQ(FFrame->udRadius()->ValueInt(), 7);
    FFrame->SetStationType(ST_Rectangle);
    EXPECT_TRUE(FFrame->udDimA()->isVisible());
    EXPECT_FALSE(FFrame->udRadius()->isVisible());
    EXPECT_EQ(FFrame->udDimA()->ValueInt(), 7);
}

// One click on C's up button turns 5 into 6 and reports it.
TEST_F(FrameDimensionTest, CounterChangesReachTheHost)
{
    FFrame->show();
    SetDims(10, 10, 5, 5);
    FChanges = 0;
    QTest::mouseClick(FFrame->udDimC()->UpDown()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(FFrame->DimC(), 6);
    EXPECT_GT(FChanges, 0);
    // 100 is beyond C's range of 0 to 63. The counter shows 63, but DimC keeps 100.
    FFrame->SetDimC(100); // shown at the counter's limit, and kept as given
    EXPECT_EQ(FFrame->udDimC()->ValueInt(), 63);
    EXPECT_EQ(FFrame->DimC(), 100);
}

// A resize or another shape shows the same dimensions anew: what was typed into a counter stays
// undoable. A dimension set ends its counter's history, also when the counter shows it already.
TEST_F(FrameDimensionTest, TypingStaysUndoableThroughResizesUntilADimensionIsSet)
{
    // Undo goes through TEditGuard, so it must be installed before any key is pressed.
    TEditGuard::Install(); // as the main window does
    ASSERT_TRUE(ShowActive(FFrame.get()));
    SetDims(10, 10, 5, 5);
    TNumberBox* box = FFrame->udDimC()->NumberBox();
    box->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    const QKeyCombination redo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    // Ctrl+A selects the shown 5, so typing "12" replaces it.
    PressKeys({QKeyCombination(Qt::ControlModifier, Qt::Key_A)}, 0);
    TypeAtPace("12", 0);
    ASSERT_EQ(FFrame->DimC(), 12);
    // The resize and the two shape changes each show the same dimensions anew. The undo afterward
    // proves they left the typed history intact.
    FFrame->resize(300, 200);
    FFrame->SetStationType(ST_Circle);
    FFrame->SetStationType(ST_Rectangle);
    box->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
    PressKeys({undo}, 0);
    EXPECT_EQ(box->text(), "5");
    EXPECT_EQ(FFrame->DimC(), 5);
    PressKeys({redo}, 0);
    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(FFrame->DimC(), 12);

    // 12 is already shown, yet setting it still ends the counter's history, so undo has nothing to
    // go back to. Focus stays in the box.
    FFrame->SetDimC(12);
    PressKeys({undo}, 0);
    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(FFrame->DimC(), 12);
    EXPECT_EQ(QApplication::focusWidget(), box);
}

// Dimensions beyond their counters' ranges (a station's C of 80, a file's A of 600) stay as given
// through changes of the other counters, resizes and the circle, until their own counter changes.
TEST_F(FrameDimensionTest, ADimensionBeyondItsCounterStaysUntilThatCounterChanges)
{
    FFrame->show();
    // A (600) is beyond 511, and C (80) and D (70) are beyond 63, so all three counters show
    // clamped numbers.
    SetDims(600, 20, 80, 70);
    const auto dims = [&] {
        return std::vector<int32_t>{FFrame->DimA(), FFrame->DimB(), FFrame->DimC(), FFrame->DimD()};
    };
    EXPECT_EQ(dims(), (std::vector<int32_t>{600, 20, 80, 70}));
    EXPECT_EQ(FFrame->udDimA()->ValueInt(), 511);
    EXPECT_EQ(FFrame->udDimC()->ValueInt(), 63);
    QTest::mouseClick(FFrame->udDimB()->UpDown()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(dims(), (std::vector<int32_t>{600, 21, 80, 70}));
    FFrame->resize(300, 200);
    FFrame->SetStationType(ST_Circle);
    // The radius counter shows 600 clamped to 511, yet A keeps 600.
    EXPECT_EQ(FFrame->udRadius()->ValueInt(), 511);
    EXPECT_EQ(dims(), (std::vector<int32_t>{600, 21, 80, 70}));
    FFrame->SetStationType(ST_Rectangle);
    EXPECT_EQ(dims(), (std::vector<int32_t>{600, 21, 80, 70}));

    // Clicking C down steps from the shown 63, not the stored 80, giving 62. A likewise goes from
    // 511 to 510.
    QTest::mouseClick(FFrame->udDimC()->UpDown()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(dims(), (std::vector<int32_t>{600, 21, 62, 70}));
    QTest::mouseClick(FFrame->udDimA()->UpDown()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(dims(), (std::vector<int32_t>{510, 21, 62, 70}));

    // Typed, the number shown is the dimension, also when the counter showed it already.
    FFrame->SetDimD(70);
    // D was 70 and is shown as 63. Once RetypeLastDigit has run, D takes the shown 63.
    RetypeLastDigit(FFrame->udDimD());
    EXPECT_EQ(dims(), (std::vector<int32_t>{510, 21, 62, 63}));
}

TEST_F(FrameDimensionTest, CountersFollowTheSizeOfTheFrame)
{
    FFrame->show();
    FFrame->resize(400, 300);
    const QSize counter = FFrame->udDimA()->size();
    const QSize radius = FFrame->udRadius()->size();
    // The expected geometry is computed from the counters' actual sizes, since those can exceed
    // the designed width.
    const TDimensionArrangement g = TDimensionArrangement::Compute(400, 300, false, counter, radius);
    EXPECT_EQ(FFrame->pbMain()->geometry(), g.PaintBox);
    EXPECT_EQ(FFrame->udDimB()->geometry(), g.DimB);
    EXPECT_EQ(FFrame->udDimD()->geometry(), g.DimD);
    FFrame->SetStationType(ST_Circle);
    EXPECT_EQ(FFrame->pbMain()->geometry(), QRect(0, 0, 400, 300));
    // Centred in the bottom row: x = (400 − w)/2, y = 300 − 24 = 276.
    EXPECT_EQ(FFrame->udRadius()->geometry(), QRect((400 - radius.width()) / 2, 276, radius.width(), 24));
}

// Dimensions of three digits show whole ("23" of 123 while the drawing said 128 m).
TEST_F(FrameDimensionTest, EveryCounterShowsItsWholeRangeInEitherShape)
{
    FFrame->show();
    // ST_Ship is included alongside the two shapes the other widget tests switch between.
    for (E_StationType type : {ST_Rectangle, ST_Circle, ST_Ship}) {
        FFrame->SetStationType(type);
        ExpectCountersShowTheirWholeRange(FFrame.get(), "station type " + std::to_string(type));
    }
}

// Every shape draws at any size; where the drawing is large enough, the GNSS antenna's caption
// shows whole wherever the antenna stands ("GNSS-Ante" beside an antenna near the right edge).
TEST_F(FrameDimensionTest, DrawsEveryShapeAtAnySizeWithTheAntennaCaptionWhole)
{
    FFrame->show();
    // The INT32_MAX rows feed the scale computation values far beyond the counters' ranges.
    // Painting them must still finish.
    const int dims[][4] = {{0, 0, 0, 0}, {0, 0, 5, 5},  {10, 10, 0, 0},  {3, 12, 4, 2},
                           {5, 5, 1, 1}, {5, 5, 1, 60}, {5, 5, 60, 1}, {511, 1, 63, 0}, {511, 511, 63, 63},
                           // a hand-edited file's dimensions, far beyond the counters
                           {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, {INT32_MAX, 1, 1, INT32_MAX}};
    // The sizes run down to 0×0, below the frame's designed size.
    const QSize sizes[] = {{229, 161}, {600, 400}, {40, 30}, {0, 0}};
    for (E_StationType type : {ST_Rectangle, ST_Ship, ST_Circle}) {
        FFrame->SetStationType(type);
        for (const auto& d : dims) {
            SetDims(d[0], d[1], d[2], d[3]);
            for (QSize size : sizes) {
                FFrame->resize(size);
                Paint();
                // Below kWidth, only painting is checked. The caption must stay inside the paint
                // box only from that width up.
                if (size.width() < TFrameDimension::kWidth)
                    continue;
                // The antenna caption's rect must lie within pbMain's own rect, so its text shows
                // whole.
                const QRect label = FFrame->AntennaLabelRect();
                EXPECT_TRUE(FFrame->pbMain()->rect().contains(label))
                    << type << " " << d[0] << "," << d[1] << "," << d[2] << "," << d[3] << " in " << size.width()
                    << "x" << size.height() << ": " << label.x() << "+" << label.width() << " of "
                    << FFrame->pbMain()->width();
            }
        }
    }
}

} // namespace
