/*
 * Computes, without any widget, every position the dimension frame draws at: the scaled station
 * outline and antenna point, the circle of a round station, where the paint box and counters
 * stand, arrow heads, text sizes and where each caption goes. Caption placement first gathers
 * obstacles: the antenna mark and the captions placed so far as rectangles, outline pixels as hard
 * lines and arrow pixels as soft ones. Each caption then takes the first free candidate position,
 * first keeping clear of arrows and then not. Captions are placed in a fixed order, and each one
 * placed becomes an obstacle for those after it.
 */
#include "ui/editors/FrameDimension.h"

#include <QFontMetrics>
#include <QList>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

int32_t RoundToInt(double value)
{
    // Under the default rounding mode, 2.5 rounds to 2 and 3.5 to 4.
    return int32_t(std::nearbyint(value)); // halves to even
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

constexpr int32_t kCaptionGap = 2;      // between a caption and what it stands beside
constexpr int32_t kLabelOffset = 10;    // the antenna's caption starts this far right of the antenna
constexpr int32_t kLetterRise = 15;     // C and D stand this far above their arrows where they can
constexpr int32_t kTotalArrowGap = 7;   // the total arrows stand this far outside the outline
constexpr int32_t kTotalTextGap = 10;   // and their texts this far
constexpr int32_t kUprightTotalLeft = 27; // the upright A + B total starts this far left of the outline

// What the captions must keep clear of: outlines always, arrows where there is room.
struct TObstacles {
    // A caption must stand wholly inside Box.
    QRect Box;
    QList<QRect> Rects;  // captions placed so far and the antenna mark
    QList<QPoint> Lines; // outline pixels
    QList<QPoint> Soft;  // arrow pixels
};

void AddLine(QList<QPoint>& points, QPoint from, QPoint to)
{
    // The step count follows the longer axis, and is at least 1 so a point-to-itself line still
    // adds its point. QPoint division rounds each coordinate: (0,0) to (4,2) gives (0,0), (1,1),
    // (2,1), (3,2), (4,2).
    const int steps = std::max({std::abs(to.x() - from.x()), std::abs(to.y() - from.y()), 1});
    for (int k = 0; k <= steps; ++k)
        points.append(from + (to - from) * k / steps);
}

bool Free(const QRect& rect, const TObstacles& o, bool avoidArrows)
{
    // A rectangle reaching outside the box is never free, in either pass.
    if (!o.Box.contains(rect))
        return false;
    for (const QRect& other : o.Rects)
        if (rect.intersects(other))
            return false;
    // Outline pixels must stay one pixel clear of the caption; arrow pixels only must not fall
    // inside it.
    const QRect clearance = rect.adjusted(-1, -1, 1, 1);
    for (const QPoint& p : o.Lines)
        if (clearance.contains(p))
            return false;
    if (avoidArrows)
        for (const QPoint& p : o.Soft)
            if (rect.contains(p))
                return false;
    return true;
}

// The first free place of the candidates, clear of the arrows too where one is; else the first.
QRect Place(TObstacles& o, const QSize& size, const std::vector<QPoint>& candidates)
{
    // The first pass demands clearance from arrows; the second lets a caption lie over an arrow,
    // but never over an outline or another caption.
    for (bool avoidArrows : {true, false}) {
        for (const QPoint& at : candidates) {
            if (Free(QRect(at, size), o, avoidArrows)) {
                o.Rects.append(QRect(at, size));
                return o.Rects.last();
            }
        }
    }
    // When no candidate is free even then, the first is taken anyway and still recorded, so later
    // captions avoid it. Candidates must not be empty; every caller here passes at least one.
    o.Rects.append(QRect(candidates.front(), size));
    return o.Rects.last();
}

// Places along a row of the drawing, nearest to x first.
void AddRow(std::vector<QPoint>& candidates, int32_t x, int32_t y, int32_t width, int32_t step)
{
    // Alternates right and left of x at growing distances, keeping each position between 0 and
    // width − 1. With x = 40, step 10 and width 100 the order is 40, 50, 30, 60, 20, 70, 10, 80,
    // 0, 90.
    for (int32_t k = 0; k <= width / step; ++k) {
        if (x + k * step < width)
            candidates.emplace_back(x + k * step, y);
        if (k > 0 && x - k * step >= 0)
            candidates.emplace_back(x - k * step, y);
    }
}

QRect MarkAround(QPoint p)
{
    const int32_t r = TRectangleCaptions::kMarkRadius;
    // QRect corners are inclusive, so this is a square of side 2r + 1 = 11 pixels centred on p.
    return QRect(p - QPoint(r, r), p + QPoint(r, r));
}

} // namespace

TRectangleDrawing TRectangleDrawing::Compute(int32_t width, int32_t height, int32_t A, int32_t B, int32_t C, int32_t D)
{
    TRectangleDrawing g;
    const int32_t h = height - kBorder;
    const int32_t w = width - kBorder;
    // Summed wide: a file may hold dimensions no counter offers.
    const int64_t ab = int64_t(A) + B;
    const int64_t cd = int64_t(C) + D;
    const double sv = ab > 0 ? double(h) / double(ab) : 0;
    const double sh = cd > 0 ? double(w) / double(cd) : 0;
    // Taking the smaller scale keeps proportions, and an axis whose sum is 0 zeroes the whole
    // drawing. Example: 200 × 150, A 20, B 10, C 5, D 5 gives w 170, h 120, sv 4, sh 17 and scale
    // 4.
    g.Scale = std::max(0.0, std::min(sv, sh));
    g.a = RoundToInt(A * g.Scale);
    g.b = RoundToInt(B * g.Scale);
    g.c = RoundToInt(C * g.Scale);
    g.d = RoundToInt(D * g.Scale);
    // Continuing the example: a 80, b 40, c 20, d 20 give Left (170 − 40) / 2 + 28 = 93, Top 0,
    // Right 133, Bottom 120, and P (113, 80). Vertically the outline is only centred;
    // TRectangleCaptions adds the top band.
    g.R.Left = (w - (g.c + g.d)) / 2 + kLeftShift;
    g.R.Top = (h - (g.a + g.b)) / 2;
    g.R.Right = g.R.Left + g.c + g.d;
    g.R.Bottom = g.R.Top + g.a + g.b;
    g.P = QPoint(g.R.Left + g.c, g.R.Top + g.a);
    return g;
}

TCircleDrawing TCircleDrawing::Compute(int32_t width, int32_t height, int32_t counterHeight)
{
    TCircleDrawing g;
    // The diameter fits the smaller of the width and the height above the counter, and the centre
    // is raised by half the counter's height. Example: 200 × 150 with a 24-pixel counter gives
    // radius 63 and centre (100, 63).
    g.Radius = std::max(0, std::min(height - counterHeight, width) / 2);
    g.Centre = QPoint(width / 2, height / 2 - counterHeight / 2);
    return g;
}

TDimensionArrangement TDimensionArrangement::Compute(int32_t width, int32_t height, bool circle, QSize counter,
                                                     QSize radiusCounter)
{
    TDimensionArrangement g;
    if (circle) {
        g.PaintBox = QRect(0, 0, width, height);
        // The circle uses the whole frame as paint box, with the radius counter centred on its
        // bottom edge, in the room TCircleDrawing leaves below the circle.
        g.Radius = QRect(QPoint((width - radiusCounter.width()) / 2, height - radiusCounter.height()), radiusCounter);
        return g;
    }
    const int32_t left = counter.width();
    // Otherwise the counters take a column on the left and a row at the bottom, and the paint box
    // is the rest, never negative in size.
    g.PaintBox = QRect(left, 0, std::max(0, width - left), std::max(0, height - counter.height()));
    // q and v are quarters of the paint box without its border. A and B are centred on the first
    // and third quarter heights, C and D on the first and third quarter widths past the border.
    const int32_t q = (g.PaintBox.width() - TRectangleDrawing::kBorder) / 4;
    const int32_t v = (g.PaintBox.height() - TRectangleDrawing::kBorder) / 4;
    const int32_t halfW = counter.width() / 2;
    const int32_t halfH = counter.height() / 2;
    g.DimA = QRect(QPoint(0, v - halfH), counter);
    g.DimB = QRect(QPoint(0, 3 * v - halfH), counter);
    g.DimC = QRect(QPoint(left + TRectangleDrawing::kBorder + q - halfW, g.PaintBox.height()), counter);
    g.DimD = QRect(QPoint(left + TRectangleDrawing::kBorder + 3 * q - halfW, g.PaintBox.height()), counter);
    return g;
}

void TDimensionGeometry::ToPolar(int32_t dx, int32_t dy, double& r, double& angle)
{
    // Computed in double so that dx² + dy² cannot overflow.
    r = std::sqrt(double(dx) * dx + double(dy) * dy);
    angle = 0;
    if (r > 0) {
        // acos gives 0 to 180; a vector pointing down the screen is below the axis in
        // counter-clockwise terms. Example: (0, 5) gives 90 from acos, then 270.
        angle = std::acos(dx / r) * 180.0 / std::numbers::pi;
        if (dy > 0)
            angle = 360 - angle;
    } else {
        r = 0;
    }
}

QPoint TDimensionGeometry::FromPolar(double r, double angle)
{
    // A length that is not positive, NaN included, gives the origin.
    if (!(r > 0))
        return QPoint(0, 0);
    // y is negated to turn the counter-clockwise angle back into screen coordinates, where y grows
    // downwards.
    return QPoint(RoundToInt(r * std::cos(Radians(angle))), -RoundToInt(r * std::sin(Radians(angle))));
}

QPolygon TDimensionGeometry::ArrowHead(QPoint from, QPoint tip)
{
    double r = 0;
    double angle = 0;
    ToPolar(tip.x() - from.x(), tip.y() - from.y(), r, angle);
    const auto corner = [&](double turn) {
        // The corners lie kHeadLength back from the tip along the reversed direction, turned by
        // ±30°; the angle is rounded to whole degrees and brought into 0 to 359. Example: an arrow
        // pointing right has angle 0, so its corners are at 150° and 210°, that is tip + (−5, −3)
        // and tip + (−5, 3).
        const double a = std::fmod(std::nearbyint(angle + 180 + turn) + 360, 360);
        return tip + FromPolar(kHeadLength, a);
    };
    return QPolygon({tip, corner(-kHeadHalfAngle), corner(kHeadHalfAngle)});
}

TDimensionTexts TDimensionTexts::Measure(const QFontMetrics& metrics, int32_t A, int32_t B, int32_t C, int32_t D)
{
    TDimensionTexts t;
    // Every text has the font's line height; only the widths differ.
    const int32_t th = metrics.height();
    t.Antenna = QSize(metrics.horizontalAdvance(AntennaCaption()), th);
    int32_t letter = 0;
    for (const char* l : {"A", "B", "C", "D"})
        letter = std::max(letter, int32_t(metrics.horizontalAdvance(QString::fromLatin1(l))));
    t.Letter = QSize(letter, th);
    // Summed in 64 bits, as DrawRectangle does, so the measured text is the text written.
    t.TotalAB = QSize(metrics.horizontalAdvance(Metres(int64_t(A) + B)), th);
    t.TotalCD = QSize(metrics.horizontalAdvance(Metres(int64_t(C) + D)), th);
    t.Radius = QSize(metrics.horizontalAdvance(Metres(A)), th);
    return t;
}

QString TDimensionTexts::AntennaCaption()
{
    return QStringLiteral("GNSS-Antenna");
}

QString TDimensionTexts::Metres(int64_t value)
{
    // Example: 12 gives "12 m".
    return QString::number(value) + QStringLiteral(" m");
}

TRectangleCaptions TRectangleCaptions::Compute(E_StationType type, int32_t width, int32_t height, int32_t A,
                                               int32_t B, int32_t C, int32_t D, const TDimensionTexts& texts)
{
    TRectangleCaptions g;
    // The antenna's caption gets a band of its own above the outline, clear of the antenna mark
    // where the antenna stands at the bow.
    const int32_t band = texts.Antenna.height() + kMarkRadius + kCaptionGap;
    // The outline is computed for the height without the band and then moved down by it, so the
    // band lies above the outline and the outline keeps its shape.
    g.Drawing = TRectangleDrawing::Compute(width, height - band, A, B, C, D);
    TDimensionRect& R = g.Drawing.R;
    R.Top += band;
    R.Bottom += band;
    g.Drawing.P.ry() += band;
    const QPoint P = g.Drawing.P;
    const QPoint bottomRight(R.Right - 1, R.Bottom - 1);
    if (type == ST_Ship) {
        // The ship's bow comes to a point at the top middle and reaches full width a quarter of
        // the way down; the sides and stern are straight.
        const int32_t m = R.Left + (R.Right - R.Left) / 2;
        const int32_t y4 = R.Top + (R.Bottom - R.Top) / 4;
        g.Outline = QPolygon({QPoint(m, R.Top), QPoint(R.Right, y4), bottomRight, QPoint(R.Left, R.Bottom - 1),
                              QPoint(R.Left, y4), QPoint(m, R.Top)});
    } else {
        g.Outline = QPolygon({QPoint(R.Left, R.Top), QPoint(R.Right - 1, R.Top), bottomRight,
                              QPoint(R.Left, R.Bottom - 1), QPoint(R.Left, R.Top)});
    }
    g.AntennaMark = MarkAround(P);

    const bool hasAB = int64_t(A) + B > 0;
    const bool hasCD = int64_t(C) + D > 0;
    TObstacles o;
    // Captions may use the whole paint box, the band and the borders included.
    o.Box = QRect(0, 0, width, height);
    o.Rects.append(g.AntennaMark);
    for (int i = 0; i + 1 < g.Outline.size(); ++i)
        AddLine(o.Lines, g.Outline[i], g.Outline[i + 1]);
    if (type == ST_Ship) // the dotted bow line
        AddLine(o.Lines, QPoint(std::max(g.Outline[0].x(), P.x()), R.Top), QPoint(R.Left, R.Top));
    // The antenna's two arrows across the outline are soft obstacles, so captions stay off them
    // only where there is room.
    AddLine(o.Soft, QPoint(P.x(), R.Top), QPoint(P.x(), R.Bottom - 1));
    AddLine(o.Soft, QPoint(R.Left, P.y()), QPoint(R.Right - 1, P.y()));
    if (hasCD)
        AddLine(o.Soft, QPoint(R.Left, R.Bottom + kTotalArrowGap), QPoint(R.Right, R.Bottom + kTotalArrowGap));
    if (hasAB)
        AddLine(o.Soft, QPoint(R.Left - kTotalArrowGap, R.Top), QPoint(R.Left - kTotalArrowGap, R.Bottom - 1));

    const int32_t w = width - TRectangleDrawing::kBorder;
    const int32_t below = R.Bottom + kTotalTextGap;
    // The order is significant: totals first, then the antenna caption, then the letters, each
    // treating the ones placed before it as obstacles.
    if (hasCD) {
        const int32_t t = texts.TotalCD.width();
        g.TotalCD = Place(o, texts.TotalCD, {QPoint(w / 2 + t / 2, below), QPoint((R.Left + R.Right - t) / 2, below)});
    }
    if (hasAB) {
        // Upright beside the outline, centred on it; a text longer than the outline starts at its top.
        const int32_t t = texts.TotalAB.width();
        // This is the top of a box of height t centred on the outline's middle, held no higher
        // than R.Top. Example: outline 23 to 143 and t 40 give 83 + 20 − 40 = 63.
        const int32_t top = std::max((R.Top + R.Bottom) / 2 + t / 2 - t, R.Top);
        // The box is turned: its width is the line height and its height the text's width.
        g.TotalAB = Place(o, QSize(texts.TotalAB.height(), t), {QPoint(R.Left - kUprightTotalLeft, top)});
    }

    // The antenna's caption in the band, right of the antenna as far as the drawing allows, else left.
    const int32_t aw = texts.Antenna.width();
    const int32_t bandTop = R.Top - band;
    // Both candidates are clamped so that the caption fits within the width with a pixel to spare;
    // the one right of the antenna is tried first.
    const int32_t right = std::max(0, std::min(P.x() + kLabelOffset, width - aw - 1));
    const int32_t left = std::max(0, std::min(P.x() - kLabelOffset - aw, width - aw - 1));
    g.Antenna = Place(o, texts.Antenna, {QPoint(right, bandTop), QPoint(left, bandTop)});

    // The letters beside their arrows and clear of the antenna; where a part is too short for its
    // letter, in the band or below the C + D arrow, as near to their place as there is room.
    const int32_t tw = texts.Letter.width();
    const int32_t th = texts.Letter.height();
    // Rows are searched in steps of about half a letter's width.
    const int32_t step = tw / 2 + 1;
    const int32_t underTotal = R.Bottom + kTotalArrowGap + kCaptionGap;
    const int32_t clearRight = P.x() + kMarkRadius + kCaptionGap;
    const int32_t clearLeft = P.x() - kMarkRadius - kCaptionGap - tw;
    const auto letter = [&](std::vector<QPoint> candidates, int32_t x, bool bandFirst) {
        // After the caller's own spots come whole rows, in the band and just below the C + D
        // arrow, nearest to x first; bandFirst picks which row is tried first. The width is
        // reduced so that the letter fits.
        AddRow(candidates, x, bandFirst ? bandTop : underTotal, width - tw, step);
        AddRow(candidates, x, bandFirst ? underTotal : bandTop, width - tw, step);
        return Place(o, texts.Letter, candidates);
    };
    if (A > 0) {
        // Centred in height on the part of the A arrow between the outline's top and the antenna;
        // B does the same below the antenna.
        const int32_t y = R.Top + (P.y() - R.Top) / 2 - th / 2;
        // Tried right of the arrow, then left of it, then the same two moved clear of the antenna
        // mark.
        g.A = letter({QPoint(P.x() + 2, y), QPoint(P.x() - 2 - tw, y), QPoint(clearRight, y), QPoint(clearLeft, y)},
                     P.x() + 2, true);
    }
    if (B > 0) {
        const int32_t y = R.Bottom - ((R.Bottom - P.y()) / 2 + th / 2);
        g.B = letter({QPoint(P.x() + 2, y), QPoint(P.x() - 2 - tw, y), QPoint(clearRight, y), QPoint(clearLeft, y)},
                     P.x() + 2, false);
    }
    // C and D try first kLetterRise above their arrow, then just over it, then just under it.
    const int32_t rise = P.y() - kLetterRise;
    const int32_t over = P.y() - th - kCaptionGap;
    const int32_t under = P.y() + kCaptionGap;
    if (C > 0) {
        const int32_t x = R.Left + (P.x() - R.Left) / 2 - tw / 2;
        // The smaller of x and the spot left of the mark, so C only moves away from the antenna; D
        // uses the larger for the same reason.
        const int32_t clear = std::min(x, clearLeft);
        g.C = letter({QPoint(x, rise), QPoint(x, over), QPoint(clear, over), QPoint(x, under), QPoint(clear, under)},
                     x, false);
    }
    if (D > 0) {
        const int32_t x = R.Right - ((R.Right - P.x()) / 2 + tw / 2);
        const int32_t clear = std::max(x, clearRight);
        g.D = letter({QPoint(x, rise), QPoint(x, over), QPoint(clear, over), QPoint(x, under), QPoint(clear, under)},
                     x, false);
    }
    return g;
}

TCircleCaptions TCircleCaptions::Compute(int32_t width, int32_t height, int32_t counterHeight,
                                         const TDimensionTexts& texts)
{
    TCircleCaptions g;
    g.Drawing = TCircleDrawing::Compute(width, height, counterHeight);
    const QPoint c = g.Drawing.Centre;
    const int32_t r = g.Drawing.Radius;
    g.AntennaMark = MarkAround(c);

    TObstacles o;
    o.Box = QRect(0, 0, width, height);
    o.Rects.append(g.AntennaMark);
    // The circle becomes 1440 sampled pixels a quarter degree apart; neighbouring samples lie less
    // than a pixel apart for radii below about 229.
    constexpr int kSteps = 1440;
    for (int k = 0; k < kSteps; ++k) {
        const double angle = 2 * std::numbers::pi * k / kSteps;
        o.Lines.append(c + QPoint(RoundToInt(r * std::cos(angle)), RoundToInt(r * std::sin(angle))));
    }
    // The radius arrow, from the circle's left edge to the antenna mark, as a soft obstacle.
    AddLine(o.Soft, QPoint(c.x() - r + 1, c.y()), QPoint(c.x() - TRectangleCaptions::kMarkRadius, c.y()));

    const int32_t th = texts.Radius.height();
    // rx centres the text on the left half of the horizontal radius; it is tried above the arrow,
    // then below it.
    const int32_t rx = c.x() - r + (r - texts.Radius.width()) / 2;
    g.Radius = Place(o, texts.Radius, {QPoint(rx, c.y() - th), QPoint(rx, c.y() + kCaptionGap)});

    // Beside the antenna where the circle is wide enough, else centred below or above it, else outside.
    const int32_t aw = texts.Antenna.width();
    const int32_t ah = texts.Antenna.height();
    const int32_t mark = TRectangleCaptions::kMarkRadius + kCaptionGap;
    // The last two candidates are the paint box's top right and top left corners.
    g.Antenna = Place(o, texts.Antenna,
                      {QPoint(c.x() + kLabelOffset, c.y() - ah / 2), QPoint(c.x() - aw / 2, c.y() + mark),
                       QPoint(c.x() - aw / 2, c.y() - mark - ah), QPoint(c.x() + r + kCaptionGap, c.y() - ah / 2),
                       QPoint(width - aw - 1, 0), QPoint(0, 0)});
    return g;
}
