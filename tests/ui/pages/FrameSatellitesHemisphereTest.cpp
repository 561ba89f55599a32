/*
 * Checks the satellite hemisphere view in three layers. First, the pure geometry that fits the
 * largest odd square into a frame and places each satellite by elevation and azimuth. Second, the
 * disc and text colours chosen by use and SNR band. Third, the frame itself, which keeps one entry
 * per PRN and paints discs onto its picture. The geometry and colour checks call static functions
 * without a widget; the frame checks show a real widget, so resizing produces a picture whose
 * pixels can be read.
 */
#include "ui/pages/FrameSatellitesHemisphere.h"

#include <gtest/gtest.h>

namespace {

TEST(HemisphereGeometry, TheLargestOddSquareWithItsHorizonCirclesAndDiscs)
{
    // Size is the largest odd number not above the smaller side (246 → 245, 300 → 299, 121 → 121)
    // and Center is (Size − 1) / 2. Every row has Radius = Center − 15, e.g. 122 − 15 = 107. A
    // frame is drawable only while that radius is above zero, so 31×40 with radius 0 is not. The k
    // noted on a row equals Radius / 15 − 1 (107 / 15 = 7 → 6), and its step is what StepFor gives
    // for that k.
    const struct {
        int32_t width, height;
        int32_t size, center, radius, step, circle;
        bool drawable;
    } cases[] = {
        {252, 246, 245, 122, 107, 15, 9, true}, // k = 6
        {100, 100, 99, 49, 34, 90, 3, true},    // k = 1
        {121, 130, 121, 60, 45, 45, 4, true},   // k = 2
        {151, 151, 151, 75, 60, 30, 6, true},   // k = 3
        {300, 300, 299, 149, 134, 10, 11, true}, // k = 7
        {500, 400, 399, 199, 184, 5, 15, true},  // k = 11
        {33, 33, 33, 16, 1, 90, 1, true},
        {31, 40, 31, 15, 0, 90, 1, false}, // no horizon left
        {20, 20, 19, 9, -6, 90, 0, false},
        {0, 0, 0, 0, -15, 90, 0, false},
        {1, 0, 0, 0, -15, 90, 0, false},
    };
    for (const auto& c : cases) {
        const THemisphereGeometry g = THemisphereGeometry::Compute(c.width, c.height);
        // Labels each expectation with the frame size, so a failing row names itself.
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(g.Size, c.size) << what;
        EXPECT_EQ(g.Center, QPoint(c.center, c.center)) << what;
        EXPECT_EQ(g.Radius, c.radius) << what;
        EXPECT_EQ(g.ElevationStep, c.step) << what;
        EXPECT_EQ(g.CircleSize, c.circle) << what;
        EXPECT_EQ(g.Drawable(), c.drawable) << what;
    }

    // The pairs sit on the edges of StepFor's bands: 1 or less gives 90, 2 gives 45, 3 gives 30, 4
    // to 6 give 15, 7 to 9 give 10, and 10 upward gives 5.
    const int32_t steps[][2] = {{-3, 90}, {1, 90}, {2, 45}, {3, 30}, {4, 15}, {6, 15}, {7, 10}, {9, 10}, {10, 5}, {40, 5}};
    for (const auto& [k, step] : steps)
        EXPECT_EQ(THemisphereGeometry::StepFor(k), step) << k;
}

TEST(HemisphereGeometry, SatellitesLieAtTheirAzimuthNorthUpEastRight)
{
    const THemisphereGeometry g = THemisphereGeometry::Compute(252, 246); // centre (122, 122), radius 107
    // Elevation e lies 107 × (90 − e) / 90 from the centre along an azimuth turning clockwise from
    // up: x adds r × sin, y subtracts r × cos. For 60/300, r = 35.67, x = 122 − 30.9 = 91.1 → 91
    // and y = 122 − 17.8 = 104.2 → 104; points round to the nearest pixel, so 159.8 becomes 160.
    const struct {
        uint8_t elevation;
        uint16_t azimuth;
        QPoint point;
    } cases[] = {
        {90, 0, {122, 122}},   {90, 217, {122, 122}}, // the zenith
        {0, 0, {122, 15}},     {0, 90, {229, 122}},   {0, 180, {122, 229}}, {0, 270, {15, 122}},
        {0, 360, {122, 15}},   {0, 450, {229, 122}},  // whole turns more
        {45, 45, {160, 84}},                          // 53.5 × 0.7071 = 37.8
        {30, 135, {172, 172}},                        // 71.33 × 0.7071 = 50.4
        {60, 300, {91, 104}},                         // 35.67: -30.9, 17.8
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.SatellitePoint(c.elevation, c.azimuth), c.point) << int(c.elevation) << "/" << c.azimuth;

    // Elevation circles every 15° from 15° to 75°.
    const int32_t radii[][2] = {{15, 89}, {30, 71}, {45, 53}, {60, 35}, {75, 17}};
    // These radii drop the fraction instead of rounding: 107 × 45 / 90 = 53.5 gives 53 and 35.67
    // gives 35.
    for (const auto& [e, r] : radii)
        EXPECT_EQ(g.ElevationRadius(e), r) << e;
}

TEST(HemisphereColors, DiscAndTextByUseAndSNRBand)
{
    const QColor grey(128, 128, 128), blue(0, 0, 255), orange(255, 165, 0), yellow(255, 255, 0), green(0, 128, 0);
    const QColor white(Qt::white), black(Qt::black);
    // Out of use the disc is grey with white text at any SNR. In use, and with SNR shown, it is
    // blue below 10, orange for 10–19 and yellow for 20–29 (both with black text), then green from
    // 30. With SNR hidden, an in-use disc is green even at SNR 5.
    const struct {
        bool inUse;
        uint8_t snr;
        bool displaySNR;
        QColor disc, text;
    } cases[] = {
        {false, 45, true, grey, white}, {false, 5, false, grey, white}, {true, 0, true, blue, white},
        {true, 9, true, blue, white},   {true, 10, true, orange, black}, {true, 19, true, orange, black},
        {true, 20, true, yellow, black}, {true, 29, true, yellow, black}, {true, 30, true, green, white},
        {true, 100, true, green, white}, {true, 5, false, green, white},
    };
    for (const auto& c : cases) {
        const auto [disc, text] = TFrameSatellitesHemisphere::Colors(c.inUse, c.snr, c.displaySNR);
        EXPECT_EQ(disc, c.disc) << c.inUse << " " << int(c.snr) << " " << c.displaySNR;
        EXPECT_EQ(text, c.text) << c.inUse << " " << int(c.snr) << " " << c.displaySNR;
    }
}

TEST(FrameSatellitesHemisphere, AddKeepsTheFirstDataOfAPRNAndDrawsTheDiscs)
{
    TFrameSatellitesHemisphere frame;
    EXPECT_TRUE(frame.DisplaySNR());
    // 252×246 gives the 245 square of the geometry table, so the picture box takes that size and
    // discs land on the points tested there.
    frame.resize(252, 246);
    frame.show();
    EXPECT_EQ(frame.pbSatellites->size(), QSize(245, 245));
    EXPECT_GT(frame.FontSize(), 0);

    // Arguments run PRN, elevation, azimuth, in use, SNR: PRN 7 at elevation 0 and azimuth 90 sits
    // at the east end of the horizon, (229, 122).
    frame.Add(7, 0, 90, true, 35);
    frame.Add(7, 90, 0, false, 5); // ignored
    frame.Add(12, 90, 0, false);   // SNR 100
    ASSERT_EQ(frame.Satellites().size(), 2u);
    EXPECT_EQ(frame.Satellites().at(7).Elevation, 0);
    EXPECT_TRUE(frame.Satellites().at(7).InUse);
    EXPECT_EQ(frame.Satellites().at(12).SNR, 100);

    // Each disc's edge, beside its number: satellite 7 at the horizon's east end, 12 at the zenith.
    const QImage& image = frame.pbSatellites->Picture();
    // Seven pixels below each centre lies on the disc: green for 7 (in use, SNR 35) and grey for
    // 12 (not in use).
    EXPECT_EQ(image.pixelColor(229, 122 + 7), QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(122, 122 + 7), QColor(128, 128, 128));

    frame.Clear();
    EXPECT_TRUE(frame.Satellites().empty());
    // After Clear, the frame's bitmap no longer holds the green disc at that point.
    EXPECT_NE(frame.Bitmap().pixelColor(229, 122 + 7), QColor(0, 128, 0));
}

TEST(FrameSatellitesHemisphere, AVerySmallFrameDrawsNothingAndAddsStillWork)
{
    TFrameSatellitesHemisphere frame;
    frame.show();
    // None of these sizes leaves a positive radius (30 → 14 − 15 = −1, 5 → 2 − 15 = −13, 0 → −15),
    // so the picture is null or one flat colour, compared against its top-left pixel.
    for (const QSize size : {QSize(30, 30), QSize(5, 40), QSize(0, 0)}) {
        frame.resize(size);
        frame.Add(3, 45, 200, true, 20);
        const QImage& image = frame.Bitmap();
        if (image.isNull())
            continue;
        const QColor background = image.pixelColor(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixelColor(x, y), background) << size.width() << "x" << size.height();
    }
    // Repeated Adds of one PRN keep a single entry even while nothing can be drawn.
    EXPECT_EQ(frame.Satellites().size(), 1u);
}

} // namespace
