/*
 * Checks the SNR bar chart in three parts. The geometry maps SNR onto a fixed 0–60 height scale
 * and lays bars into equal slots of the plot. The colour function picks a bar colour by use and
 * SNR band. The frame collects satellites by PRN but turns them into bars only when UpdateDiagram
 * is called.
 */
#include "ui/pages/FrameSatellitesSNR.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(SNRChartGeometry, BarsStandOnTheAxisWithHeightsOfAFixedZeroToSixtyScale)
{
    const TSNRChartGeometry g = TSNRChartGeometry::Compute(640, 480);
    // In the 640×480 frame the plot leaves margins of 50 on the left, 20 on top, 10 on the right
    // and 40 at the bottom.
    EXPECT_EQ(g.Plot, QRect(QPoint(50, 20), QPoint(629, 439))); // 580 × 420
    // Heights are SNR × 420 / 60, i.e. 7 pixels per unit, clamped to 0..420: 61 and 99 stop at the
    // top and −3 stays at zero.
    const int32_t heights[][2] = {{0, 0}, {1, 7}, {10, 70}, {30, 210}, {59, 413}, {60, 420}, {61, 420}, {99, 420}, {-3, 0}};
    for (const auto& [snr, height] : heights)
        EXPECT_EQ(g.BarHeight(snr), height) << snr;

    // Four bars in 580 pixels give slots of 145, with a 101-wide bar starting 22 pixels into its
    // slot, so index 3 starts at 50 + 3 × 145 + 22 = 507. Bars stand on y = 440 with their top at
    // 440 − height, e.g. 440 − 210 = 230 for SNR 30. A lone bar is 406 wide and starts at 50 + 87
    // = 137.
    const struct {
        int32_t index, count, snr;
        QRect bar;
    } cases[] = {
        {0, 4, 30, QRect(72, 230, 101, 210)}, // slots of 145 pixels, bars of 101 in their middle
        {3, 4, 60, QRect(507, 20, 101, 420)},
        {1, 4, 0, QRect(217, 440, 101, 0)},
        {0, 1, 45, QRect(137, 125, 406, 315)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.Bar(c.index, c.count, c.snr), c.bar) << c.index << "/" << c.count;

    // At these margins a 40×40 frame has no room for plot height, so its bars are empty; a count
    // of zero also gives an empty bar.
    const TSNRChartGeometry tiny = TSNRChartGeometry::Compute(40, 40);
    EXPECT_EQ(tiny.BarHeight(30), 0);
    EXPECT_TRUE(tiny.Bar(0, 3, 30).isEmpty());
    EXPECT_TRUE(g.Bar(0, 0, 30).isEmpty()) << "no bars";
}

TEST(SNRChartColors, UnusedGreyUsedBySNRBand)
{
    // Out of use is always (160, 160, 164). In use the colour follows the band: red below 10,
    // orange for 10–19, yellow for 20–29 and green from 30.
    const struct {
        bool inUse;
        uint8_t snr;
        QColor color;
    } cases[] = {
        {false, 40, QColor(160, 160, 164)}, {true, 0, QColor(255, 0, 0)},    {true, 9, QColor(255, 0, 0)},
        {true, 10, QColor(255, 165, 0)},    {true, 19, QColor(255, 165, 0)}, {true, 20, QColor(255, 255, 0)},
        {true, 29, QColor(255, 255, 0)},    {true, 30, QColor(0, 128, 0)},   {true, 99, QColor(0, 128, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFrameSatellitesSNR::BarColor(c.inUse, c.snr), c.color) << c.inUse << " " << int(c.snr);
}

TEST(FrameSatellitesSNR, BarsSortedByPRNAndRebuiltOnlyByUpdateDiagram)
{
    TFrameSatellitesSNR frame;
    // Arguments are PRN, SNR and in use.
    frame.Add(20, 34, true);
    frame.Add(5, 19, true);
    frame.Add(13, 29, false);
    frame.Add(5, 45, false); // a PRN already there keeps its first data
    frame.Add(2, 8, true);
    EXPECT_TRUE(frame.Bars().isEmpty()) << "nothing is drawn before UpdateDiagram";

    frame.UpdateDiagram();
    // Bars come sorted by PRN rather than by Add order, each labelled with its PRN as text. PRN 5
    // keeps SNR 19 and the orange of an in-use bar.
    const QList<TSNRBar> expected = {
        {8, "2", QColor(255, 0, 0)},
        {19, "5", QColor(255, 165, 0)},
        {29, "13", QColor(160, 160, 164)},
        {34, "20", QColor(0, 128, 0)},
    };
    EXPECT_EQ(frame.Bars(), expected);

    frame.Clear();
    EXPECT_EQ(frame.SatelliteCount(), 0);
    EXPECT_EQ(frame.Bars(), expected) << "Clear leaves the bars until the next UpdateDiagram";
    frame.UpdateDiagram();
    EXPECT_TRUE(frame.Bars().isEmpty());

    // These steps only paint: an SNR above 60 and a 30×30 frame must draw without failing, and
    // nothing is compared.
    frame.resize(200, 150);
    frame.show();
    frame.Add(1, 99, true);
    frame.UpdateDiagram();
    frame.repaint(); // a bar above the scale and a tiny chart paint without fault
    frame.resize(30, 30);
    frame.repaint();
}

} // namespace
