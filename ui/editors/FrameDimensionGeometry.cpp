#include "ui/editors/FrameDimension.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

int32_t RoundToInt(double value)
{
    return int32_t(std::nearbyint(value)); // halves to even
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

TRectangleDrawing TRectangleDrawing::Compute(int32_t width, int32_t height, int32_t A, int32_t B, int32_t C, int32_t D)
{
    TRectangleDrawing g;
    const int32_t h = height - kBorder;
    const int32_t w = width - kBorder;
    const double sv = A + B > 0 ? double(h) / (A + B) : 0;
    const double sh = C + D > 0 ? double(w) / (C + D) : 0;
    g.Scale = std::max(0.0, std::min(sv, sh));
    g.a = RoundToInt(A * g.Scale);
    g.b = RoundToInt(B * g.Scale);
    g.c = RoundToInt(C * g.Scale);
    g.d = RoundToInt(D * g.Scale);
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
        g.Radius = QRect(QPoint((width - radiusCounter.width()) / 2, height - radiusCounter.height()), radiusCounter);
        return g;
    }
    const int32_t left = counter.width();
    g.PaintBox = QRect(left, 0, std::max(0, width - left), std::max(0, height - counter.height()));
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
    r = std::sqrt(double(dx) * dx + double(dy) * dy);
    angle = 0;
    if (r > 0) {
        angle = std::acos(dx / r) * 180.0 / std::numbers::pi;
        if (dy > 0)
            angle = 360 - angle;
    } else {
        r = 0;
    }
}

QPoint TDimensionGeometry::FromPolar(double r, double angle)
{
    if (!(r > 0))
        return QPoint(0, 0);
    return QPoint(RoundToInt(r * std::cos(Radians(angle))), -RoundToInt(r * std::sin(Radians(angle))));
}

QPolygon TDimensionGeometry::ArrowHead(QPoint from, QPoint tip)
{
    double r = 0;
    double angle = 0;
    ToPolar(tip.x() - from.x(), tip.y() - from.y(), r, angle);
    const auto corner = [&](double turn) {
        const double a = std::fmod(std::nearbyint(angle + 180 + turn) + 360, 360);
        return tip + FromPolar(kHeadLength, a);
    };
    return QPolygon({tip, corner(-kHeadHalfAngle), corner(kHeadHalfAngle)});
}
