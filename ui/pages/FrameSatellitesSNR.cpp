/*
 * Draws a bar chart of satellite SNR values scaled to the widget's size. Add collects satellites
 * and ignores a PRN it already holds. UpdateDiagram turns them into bars through BarsOf, which
 * sorts by PRN and picks each colour, then asks for a repaint. Each paint recomputes
 * TSNRChartGeometry from the current size and uses it for the axes, the grid, the labels and every
 * bar's rectangle.
 */
#include "ui/pages/FrameSatellitesSNR.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {
constexpr int32_t kBarPercent = 70; // of a bar's slot
constexpr int32_t kTickLength = 4;
constexpr int32_t kGap = 3;
} // namespace

TSNRChartGeometry TSNRChartGeometry::Compute(int32_t width, int32_t height)
{
    TSNRChartGeometry g;
    // The corners are inclusive. A 640 x 480 widget gives (50,20) to (629,439), so the plot is 580
    // wide and 420 high.
    g.Plot = QRect(QPoint(kLeftSpace, kTopSpace), QPoint(width - kRightSpace - 1, height - kBottomSpace - 1));
    return g;
}

int32_t TSNRChartGeometry::BarHeight(int32_t snr) const
{
    if (Plot.height() <= 0)
        return 0;
    // Values outside 0 to 60 are clamped, and integer division rounds down. With a plot 420 high,
    // an SNR of 35 gives 35*420/60 = 245 pixels.
    return (std::clamp(snr, 0, kAxisMax) * Plot.height()) / kAxisMax;
}

int32_t TSNRChartGeometry::Y(int32_t value) const
{
    // Plot.bottom()+1 is the row just below the plot, so 0 maps to the bottom axis line and 60 to
    // Plot.top().
    return Plot.bottom() + 1 - BarHeight(value);
}

QRect TSNRChartGeometry::Bar(int32_t index, int32_t count, int32_t snr) const
{
    if (count <= 0 || Plot.width() <= 0 || Plot.height() <= 0)
        return {};
    // Slot edges come from cumulative integer division, so the slots fill the width exactly and
    // differ by at most one pixel. With width 580, left 50 and 3 bars, the edges are 50, 243, 436
    // and 630, giving slots of 193, 193 and 194.
    const int32_t slotLeft = Plot.left() + (index * Plot.width()) / count;
    const int32_t slotRight = Plot.left() + ((index + 1) * Plot.width()) / count;
    const int32_t slot = slotRight - slotLeft;
    // A 193-pixel slot gives a bar 135 wide, centred (193-135)/2 = 29 pixels in.
    const int32_t width = std::max(1, (slot * kBarPercent) / 100);
    const int32_t height = BarHeight(snr);
    return QRect(slotLeft + (slot - width) / 2, Plot.bottom() + 1 - height, width, height);
}

QColor TFrameSatellitesSNR::BarColor(bool InUse, uint8_t SNR)
{
    // An unused satellite is grey whatever its SNR. Otherwise the bands are below 10 red, 10 to 19
    // orange, 20 to 29 yellow, and 30 or more green.
    if (!InUse)
        return QColor(160, 160, 164);
    if (SNR < 10)
        return QColor(255, 0, 0);
    if (SNR < 20)
        return QColor(255, 165, 0);
    if (SNR < 30)
        return QColor(255, 255, 0);
    return QColor(0, 128, 0);
}

// The list is taken by value, so the sort reorders a copy and FSatellites keeps its add order.
QList<TSNRBar> TFrameSatellitesSNR::BarsOf(QList<TSatellite> satellites)
{
    // An exchange sort: for each position, every later entry with a smaller PRN is swapped into it.
    for (qsizetype i = 0; i + 1 < satellites.size(); ++i)
        for (qsizetype j = i + 1; j < satellites.size(); ++j)
            if (satellites[j].PRN < satellites[i].PRN)
                std::swap(satellites[i], satellites[j]);
    QList<TSNRBar> bars;
    for (const TSatellite& sat : satellites)
        bars.append({sat.SNR, QString::number(sat.PRN), BarColor(sat.InUse, sat.SNR)});
    return bars;
}

TFrameSatellitesSNR::TFrameSatellitesSNR(QWidget* owner)
    : QWidget(owner)
{
    resize(kDesignWidth, kDesignHeight);
}

void TFrameSatellitesSNR::Add(uint8_t PRN, uint8_t SNR, bool InUse)
{
    for (const TSatellite& sat : FSatellites)
        if (sat.PRN == PRN)
            return;
    FSatellites.append({PRN, SNR, InUse});
}

void TFrameSatellitesSNR::Clear()
{
    FSatellites.clear();
}

void TFrameSatellitesSNR::UpdateDiagram()
{
    FBars = BarsOf(FSatellites);
    update();
}

void TFrameSatellitesSNR::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // The geometry is never cached, so a resize takes effect on the next paint.
    const TSNRChartGeometry g = TSNRChartGeometry::Compute(width(), height());
    if (g.Plot.width() <= 0 || g.Plot.height() <= 0)
        return; // too small for a chart
    const QFontMetrics metrics(p.font());
    p.fillRect(g.Plot, palette().color(QPalette::Base));

    // Left axis: 0 to 60 dB with its grid lines, and its title upright beside it.
    p.setPen(palette().color(QPalette::Mid));
    // Grid lines start at 10 because the 0 line is the bottom axis drawn below.
    for (int32_t v = TSNRChartGeometry::kAxisStep; v <= TSNRChartGeometry::kAxisMax; v += TSNRChartGeometry::kAxisStep)
        p.drawLine(g.Plot.left(), g.Y(v), g.Plot.right(), g.Y(v));
    p.setPen(palette().color(QPalette::WindowText));
    for (int32_t v = 0; v <= TSNRChartGeometry::kAxisMax; v += TSNRChartGeometry::kAxisStep) {
        const int32_t y = g.Y(v);
        p.drawLine(g.Plot.left() - kTickLength, y, g.Plot.left(), y);
        const QString label = QString::number(v);
        p.drawText(QRect(0, y - metrics.height() / 2, g.Plot.left() - kTickLength - kGap, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, label);
    }
    // The offset of one row makes both axes meet at Y(0), the row of the zero tick.
    p.drawLine(g.Plot.bottomLeft() + QPoint(0, 1), g.Plot.topLeft());
    p.drawLine(g.Plot.bottomLeft() + QPoint(0, 1), g.Plot.bottomRight() + QPoint(0, 1));
    p.save();
    // After translating to the plot's vertical centre, the -90 rotation makes the title read
    // bottom to top, centred on that point.
    p.translate(metrics.height() / 2 + 1, g.Plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-g.Plot.height() / 2, -metrics.height() / 2, g.Plot.height(), metrics.height()), Qt::AlignCenter,
               QString::fromLatin1(kLeftTitle));
    p.restore();
    p.drawText(QRect(g.Plot.left(), height() - metrics.height() - kGap, g.Plot.width(), metrics.height()),
               Qt::AlignCenter, QString::fromLatin1(kBottomTitle));

    // The bars with their values above them and their PRN below the axis.
    const int32_t count = int32_t(FBars.size());
    for (int32_t i = 0; i < count; ++i) {
        const TSNRBar& bar = FBars[i];
        const QRect r = g.Bar(i, count, bar.Value);
        if (r.height() > 0)
            p.fillRect(r, bar.Color);
        // These are the same slot edges Bar uses, so the texts are centred on the whole slot
        // rather than on the narrower bar.
        const int32_t slotLeft = g.Plot.left() + (i * g.Plot.width()) / count;
        const int32_t slotWidth = g.Plot.left() + ((i + 1) * g.Plot.width()) / count - slotLeft;
        // A zero SNR gives an empty bar whose top is the axis row, so its value still shows just
        // above the axis.
        p.drawText(QRect(slotLeft, r.top() - metrics.height() - 1, slotWidth, metrics.height()), Qt::AlignCenter,
                   QString::number(bar.Value));
        p.drawText(QRect(slotLeft, g.Plot.bottom() + kGap, slotWidth, metrics.height()), Qt::AlignCenter, bar.Label);
    }
}
