/*
 * Draws a horizontal VSWR scale into an off-screen image and shows that image. Each resize makes a
 * new image of the widget's size and redraws it. SetVSWR redraws only for accepted values, and
 * paintEvent just copies the image to the screen. TVSWRScaleGeometry maps the values 1 to 4
 * linearly onto Length pixels, starting at x = 10. It leaves the bands above Bottom and the ticks
 * and labels below it.
 */
#include "ui/pages/VSWRScale.h"

#include <QLocale>
#include <QPainter>

#include <cmath>

namespace {

int32_t RoundToInt(double value)
{
    return int32_t(std::nearbyint(value)); // halves to even
}

constexpr int32_t kRightMargin = 20;  // W - w: 10 pixels each side
constexpr int32_t kLabelSpace = 30;   // H - b: ticks and labels below the bands
constexpr int32_t kTickLength = 5;
constexpr int32_t kLabelGap = 10;
constexpr int kMarkerWidth = 3;

} // namespace

const TVSWRBand TFrameVSWRScale::kBands[5] = {
    {"Perfect", 1.0, 1.1, QColor(0, 128, 0)},
    {"Very Good", 1.1, 1.5, QColor(50, 205, 50)},
    {"Good", 1.5, 2.0, QColor(154, 205, 50)},
    {"Indifferent", 2.0, 3.0, QColor(255, 215, 0)},
    {"Bad", 3.0, 4.0, QColor(255, 0, 0)},
};

// At the design size of 420 x 108 this gives Length 400 and Bottom 78.
TVSWRScaleGeometry TVSWRScaleGeometry::Compute(int32_t W, int32_t H)
{
    return {W - kRightMargin, H - kLabelSpace};
}

int32_t TVSWRScaleGeometry::X(double v) const
{
    // Maps 1 to 4 linearly onto Length pixels: with Length 400, X(2.0) = round(133.3) + 10 = 143,
    // and X(4.0) = 410.
    return RoundToInt((v - 1) * Length / 3) + kLeft;
}

int32_t TVSWRScaleGeometry::TickX(int i) const
{
    // Tick i marks the value 1 + i/2, so with Length 400, tick 3 (2.5) lies at 200 + 10 = 210.
    return RoundToInt(double(i) * Length / 6) + kLeft;
}

int TFrameVSWRScale::BandOf(double value)
{
    if (!Accepts(value))
        return -1;
    // The first band whose upper end exceeds the value wins, so 1.1 gives band 1; only 4.0 runs
    // through the whole loop.
    for (int i = 0; i < int(std::size(kBands)); ++i)
        if (value < kBands[i].To)
            return i;
    return int(std::size(kBands)) - 1;
}

TFrameVSWRScale::TFrameVSWRScale(QWidget* owner)
    : QWidget(owner)
{
    resize(kDesignWidth, kDesignHeight);
}

void TFrameVSWRScale::SetVSWR(double value)
{
    if (!Accepts(value)) // also NaN: every comparison with it fails
        return;
    FVSWR = value;
    Draw();
}

void TFrameVSWRScale::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FrameResize();
}

void TFrameVSWRScale::FrameResize()
{
    // The new image of the widget's size replaces the old one; its pixels are undefined until Draw
    // fills them.
    FBitmap = QImage(size(), QImage::Format_RGB32);
    Draw();
}

void TFrameVSWRScale::Draw()
{
    if (FBitmap.isNull())
        return; // not resized yet
    // The image is cleared in every case, so a frame too small for the scale shows plain
    // background.
    const QColor background = palette().color(QPalette::Window);
    FBitmap.fill(background);
    const TVSWRScaleGeometry g = TVSWRScaleGeometry::Compute(FBitmap.width(), FBitmap.height());
    if (g.Drawable()) {
        QPainter p(&FBitmap);
        p.setFont(font());
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        // Each band covers the pixels from x(from) to x(to) and from 5 to b - 1 (a stroked QRect
        // reaches one pixel past its size).
        for (const TVSWRBand& band : kBands) {
            const int32_t left = g.X(band.From);
            const QRect r(left, TVSWRScaleGeometry::kBandTop, g.X(band.To) - left,
                          g.Bottom - 1 - TVSWRScaleGeometry::kBandTop);
            p.setBrush(band.Color);
            p.drawRect(r);
        }
        p.setBrush(background);
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        const QFontMetrics metrics(p.font());
        for (int i = 0; i < TVSWRScaleGeometry::kTicks; ++i) {
            const int32_t x = g.TickX(i);
            const QString label = locale.toString(TVSWRScaleGeometry::TickValue(i), 'f', 1);
            // Starting the label half its width left of the tick centres it on the tick.
            const int32_t left = x - metrics.horizontalAdvance(label) / 2;
            p.drawText(QRect(left, g.Bottom + kLabelGap, metrics.horizontalAdvance(label), metrics.height()),
                       Qt::AlignLeft | Qt::AlignTop, label);
            p.drawLine(x, g.Bottom + 1, x, g.Bottom + kTickLength);
        }
        const int32_t bottom = g.Bottom + kTickLength;
        const int32_t right = g.Length + TVSWRScaleGeometry::kLeft;
        // An open-topped box from the top of the image down to the tick ends frames the whole
        // scale.
        p.drawPolyline(QPolygon({QPoint(TVSWRScaleGeometry::kLeft, 0), QPoint(TVSWRScaleGeometry::kLeft, bottom),
                                 QPoint(right, bottom), QPoint(right, 0)}));
        p.setPen(QPen(Qt::black, kMarkerWidth));
        // The marker reaches down to the tick ends; FVSWR starts at 4.0, so before any SetVSWR it
        // stands at the right end.
        const int32_t x = g.X(FVSWR);
        p.drawLine(x, 0, x, bottom);
    }
    // Schedules a repaint even when nothing was drawn, so the cleared image replaces the old
    // picture.
    update();
}

void TFrameVSWRScale::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!FBitmap.isNull())
        p.drawImage(0, 0, FBitmap);
}
