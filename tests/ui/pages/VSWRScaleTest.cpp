/*
 * Tests the VSWR scale in three parts: the geometry that maps a value from 1.0 to 4.0 onto a
 * horizontal span of pixels, the lookup of the colour band for a value, and the widget that paints
 * bands and a marker into a bitmap. The geometry and band checks call static functions with no
 * widget. The widget tests resize and show the scale first, because its bitmap stays null until a
 * resize, and then read pixels back to find the marker and the band colours.
 */
#include "ui/pages/VSWRScale.h"

#include <QColor>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(VSWRScaleGeometry, ValuesAndTicksLieOnTheScaleRoundedHalvesToEven)
{
    // In every row Length is W − 20 and Bottom is H − 30, and X is 10 plus (v − 1) × Length / 3
    // rounded half to even. For example, 1.1 on a length of 242 gives 0.1 × 242 / 3 = 8.07 → 8,
    // plus 10 gives 18.
    const struct {
        int32_t W, H;
        double v;
        int32_t length, bottom, x;
    } cases[] = {
        {262, 108, 2.5, 242, 78, 131}, // 1.5 × 242 / 3 = 121
        {262, 108, 1.0, 242, 78, 10},  // the left end
        {262, 108, 4.0, 242, 78, 252}, // the right end
        {262, 108, 1.1, 242, 78, 18},  // 8.07 → 8
        {420, 108, 1.7, 400, 78, 103}, // 93.33 → 93
        {23, 50, 1.5, 3, 20, 10},      // 0.5 → 0
        {23, 50, 2.5, 3, 20, 12},      // 1.5 → 2
        {23, 50, 3.5, 3, 20, 12},      // 2.5 → 2
    };
    for (const auto& c : cases) {
        const TVSWRScaleGeometry g = TVSWRScaleGeometry::Compute(c.W, c.H);
        EXPECT_EQ(g.Length, c.length) << c.W;
        EXPECT_EQ(g.Bottom, c.bottom) << c.H;
        EXPECT_EQ(g.X(c.v), c.x) << c.W << " " << c.v;
    }

    // Seven ticks from 1.0 to 4.0 in steps of 0.5; with a scale 3 pixels long the halves go to even.
    const TVSWRScaleGeometry wide = TVSWRScaleGeometry::Compute(262, 108);
    // Each step of 0.5 adds 242 / 6 = 40.33 pixels, so tick 2 lands at 10 + 80.67 → 91 and tick 5
    // at 10 + 201.67 → 212.
    const int32_t wideTicks[] = {10, 50, 91, 131, 171, 212, 252};
    const TVSWRScaleGeometry narrow = TVSWRScaleGeometry::Compute(23, 50);
    // On a length of 3, tick i sits i × 0.5 pixels from 10, so the offsets 0.5 → 0 and 2.5 → 2
    // keep ticks 1 and 5 at 10 and 12.
    const int32_t narrowTicks[] = {10, 10, 11, 12, 12, 12, 13};
    for (int i = 0; i < TVSWRScaleGeometry::kTicks; ++i) {
        EXPECT_EQ(wide.TickX(i), wideTicks[i]) << i;
        EXPECT_EQ(narrow.TickX(i), narrowTicks[i]) << i;
        EXPECT_DOUBLE_EQ(TVSWRScaleGeometry::TickValue(i), 1.0 + 0.5 * i);
    }
}

TEST(VSWRScaleGeometry, FramesTooSmallForBandsAndLabelsAreNotDrawn)
{
    // The smallest size shown that draws is 21×36. A width of 20 or a height of 35 alone is enough
    // to stop drawing, as are zero and negative sizes.
    const struct {
        int32_t W, H;
        bool drawable;
    } cases[] = {
        {262, 108, true}, {21, 36, true}, {20, 108, false}, {262, 35, false}, {0, 0, false}, {-5, -5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TVSWRScaleGeometry::Compute(c.W, c.H).Drawable(), c.drawable) << c.W << "x" << c.H;
}

TEST(VSWRScaleBands, EachValueFallsInOneColourBand)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each band includes its lower edge, so 1.1, 1.5, 2.0 and 3.0 each open the next band, while
    // 4.0 still falls in the last one. Values below 1.0 or above 4.0, NaN and infinity all give
    // −1, and no colour is checked for them.
    const struct {
        double v;
        int band;
        QColor color;
    } cases[] = {
        {1.0, 0, QColor(0, 128, 0)},     {1.09, 0, QColor(0, 128, 0)},   {1.1, 1, QColor(50, 205, 50)},
        {1.49, 1, QColor(50, 205, 50)},  {1.5, 2, QColor(154, 205, 50)}, {1.7, 2, QColor(154, 205, 50)},
        {2.0, 3, QColor(255, 215, 0)},   {2.99, 3, QColor(255, 215, 0)}, {3.0, 4, QColor(255, 0, 0)},
        {4.0, 4, QColor(255, 0, 0)},     {0.9, -1, {}},                  {4.1, -1, {}},
        {-1.7, -1, {}},                  {nan, -1, {}},                  {inf, -1, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TFrameVSWRScale::BandOf(c.v), c.band) << c.v;
        if (c.band >= 0) {
            EXPECT_EQ(TFrameVSWRScale::kBands[c.band].Color, c.color) << c.v;
        }
    }
}

class VSWRScaleTest : public testing::Test {
protected:
    static constexpr int kWidth = 262;
    static constexpr int kHeight = 108;

    // A pixel row above the bands holds only the frame lines and the marker.
    bool Black(int x) const { return scale.Bitmap().pixelColor(x, 2) == QColor(Qt::black); }
    // Scans row 2 from kLeft + 2 so that the frame line at the scale's left end is not taken for
    // the marker. The first black pixel found is the marker's left edge. A result of −1 means the
    // marker sits on a frame line.
    int MarkerX() const
    {
        for (int x = TVSWRScaleGeometry::kLeft + 2; x < kWidth - TVSWRScaleGeometry::kLeft - 1; ++x)
            if (Black(x))
                return x + 1; // the marker is three pixels wide
        return -1;
    }

    TFrameVSWRScale scale;
};

TEST_F(VSWRScaleTest, NothingIsDrawnBeforeTheFirstResizeThenTheMarkerStandsAtTheValue)
{
    EXPECT_TRUE(scale.Bitmap().isNull());
    // Before any value is set, the scale reads 4.0, its right end.
    EXPECT_EQ(scale.VSWR(), 4.0);
    scale.SetVSWR(2.5);
    // SetVSWR only stores the value; the bitmap appears with the first resize.
    EXPECT_TRUE(scale.Bitmap().isNull()) << "no picture before a resize";

    scale.resize(kWidth, kHeight);
    scale.show();
    ASSERT_EQ(scale.Bitmap().size(), QSize(kWidth, kHeight));
    // 2.5 lands at 131, the same x as in the 262×108 geometry case.
    EXPECT_EQ(MarkerX(), 131);
    EXPECT_EQ(scale.Bitmap().pixelColor(131, 40), QColor(Qt::black)) << "the marker crosses the bands";
    EXPECT_EQ(scale.Bitmap().pixelColor(100, 40), QColor(255, 215, 0)) << "the band from 2.0 to 3.0";

    scale.SetVSWR(1.0);
    // At 1.0 the marker covers the frame line at x 10, so the scan finds nothing. The black pixels
    // at 9, 10 and 11 show that the marker is still drawn there.
    EXPECT_EQ(MarkerX(), -1) << "on the left frame line";
    EXPECT_TRUE(Black(9) && Black(10) && Black(11));
}

TEST_F(VSWRScaleTest, ValuesOutsideTheScaleAreIgnored)
{
    scale.resize(kWidth, kHeight);
    scale.show();
    scale.SetVSWR(2.5);
    // Every rejected value leaves both the stored 2.5 and the drawn marker unchanged.
    for (double v : {0.9, 4.1, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        scale.SetVSWR(v);
        EXPECT_EQ(scale.VSWR(), 2.5) << v;
        EXPECT_EQ(MarkerX(), 131) << v;
    }

    scale.SetVSWR(1.7);
    // Plus the left offset of 10, 56 gives 66.
    EXPECT_EQ(MarkerX(), 66); // 56.47 → 56
}

TEST_F(VSWRScaleTest, AVerySmallFrameDrawsNothing)
{
    scale.show();
    // Each size is below the drawable minimum in width, height or both. The bitmap still takes the
    // size, but every pixel matches the corner pixel.
    for (const QSize size : {QSize(15, 108), QSize(262, 20), QSize(1, 1)}) {
        scale.resize(size);
        ASSERT_EQ(scale.Bitmap().size(), size);
        const QColor background = scale.Bitmap().pixelColor(0, 0);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(scale.Bitmap().pixelColor(x, y), background) << size.width() << "x" << size.height();
    }
}

} // namespace
