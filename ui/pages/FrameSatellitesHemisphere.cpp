/*
 * Draws a sky plot on an image shown by a TImageBox: a horizon circle, elevation rings, compass
 * letters and a numbered disc for each PRN, coloured by use and SNR. CalcGeometry derives the
 * square size, radius, disc size, ring step and PRN font size from the widget size at construction
 * and on each resize. Draw repaints the whole image from FSatellites after each Add, Clear or
 * resize. Add keeps the first entry for a PRN and ignores any later one.
 */
#include "ui/pages/FrameSatellitesHemisphere.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

int32_t RoundToInt(double value)
{
    // For example, 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return int32_t(std::nearbyint(value)); // halves to even
}

constexpr int32_t kHorizonMargin = 15;
constexpr int32_t kCirclePercent = 4;
constexpr int32_t kCompassGap = 2;
constexpr int kMaxFontSize = 200; // the search for the PRN font ends here whatever the disc size

QFont WithPointSize(QFont font, int size)
{
    font.setPointSize(size);
    return font;
}

} // namespace

void TImageBox::SetPicture(const QImage& value)
{
    FPicture = value;
    update();
}

void TImageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The picture is drawn unscaled at the top left.
    if (!FPicture.isNull())
        p.drawImage(0, 0, FPicture);
}

THemisphereGeometry THemisphereGeometry::Compute(int32_t width, int32_t height)
{
    THemisphereGeometry g;
    // The side is made odd so the centre falls on a pixel. A 301 by 200 widget gives size 199,
    // centre (99, 99), radius 84, disc 7 and step StepFor(84 / 15 - 1) = 15. A side of 0 gives -1,
    // which is clamped to 0.
    int32_t s = std::min(width, height);
    if (s % 2 == 0)
        s -= 1;
    g.Size = std::max(s, 0);
    g.Center = QPoint(g.Size / 2, g.Size / 2);
    g.Radius = g.Size / 2 - kHorizonMargin;
    g.CircleSize = (kCirclePercent * g.Size) / 100;
    g.ElevationStep = StepFor(g.Radius / kHorizonMargin - 1);
    return g;
}

// k is the radius measured in horizon margins, less one; more room allows finer ring steps.
int32_t THemisphereGeometry::StepFor(int32_t k)
{
    if (k <= 1)
        return 90;
    if (k == 2)
        return 45;
    if (k == 3)
        return 30;
    if (k <= 6)
        return 15;
    if (k <= 9)
        return 10;
    return 5;
}

QPoint THemisphereGeometry::SatellitePoint(uint8_t Elevation, uint16_t Azimuth) const
{
    // f is 0 at the zenith and 1 on the horizon. Azimuth 0 maps to 90 degrees, straight up, and 90
    // maps to 0 degrees, to the right. The y offset is subtracted because screen y grows downward.
    const double f = (90.0 - Elevation) / 90.0;
    const double a = double((360 - int(Azimuth) % 360 + 90) % 360) * std::numbers::pi / 180.0;
    return QPoint(Center.x() + RoundToInt(Radius * f * std::cos(a)), Center.y() - RoundToInt(Radius * f * std::sin(a)));
}

std::pair<QColor, QColor> TFrameSatellitesHemisphere::Colors(bool InUse, uint8_t SNR, bool DisplaySNR)
{
    // A satellite not in use is grey. When SNR is ignored or is 30 or more it is green; below 10
    // it is blue, from 10 to 19 orange, and from 20 to 29 yellow with black text.
    if (!InUse)
        return {QColor(128, 128, 128), Qt::white};
    if (!DisplaySNR || SNR >= 30)
        return {QColor(0, 128, 0), Qt::white};
    if (SNR < 10)
        return {QColor(0, 0, 255), Qt::white};
    if (SNR < 20)
        return {QColor(255, 165, 0), Qt::black};
    return {QColor(255, 255, 0), Qt::black};
}

TFrameSatellitesHemisphere::TFrameSatellitesHemisphere(QWidget* owner)
    : QWidget(owner)
{
    pbSatellites = new TImageBox(this);
    pbSatellites->setObjectName(QStringLiteral("pbSatellites"));
    resize(kDesignWidth, kDesignHeight);
    CalcGeometry();
}

void TFrameSatellitesHemisphere::Add(uint8_t PRN, uint8_t Elevation, uint16_t Azimuth, bool InUse, uint8_t SNR)
{
    if (FSatellites.contains(PRN))
        return;
    FSatellites[PRN] = TSatellite{PRN, Elevation, Azimuth, InUse, SNR};
    Draw();
}

void TFrameSatellitesHemisphere::Clear()
{
    FSatellites.clear();
    Draw();
}

void TFrameSatellitesHemisphere::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FrameResize();
}

void TFrameSatellitesHemisphere::FrameResize()
{
    CalcGeometry();
    Draw();
}

void TFrameSatellitesHemisphere::CalcGeometry()
{
    FGeometry = THemisphereGeometry::Compute(width(), height());
    pbSatellites->setGeometry(0, 0, FGeometry.Size, FGeometry.Size);
    // A zero size leaves a null image, and Draw then clears the picture.
    FBitmap = FGeometry.Size > 0 ? QImage(FGeometry.Size, FGeometry.Size, QImage::Format_RGB32) : QImage();
    FFontSize = 1;
    // The loop grows the font while "99" fits the disc, so it stops at the first size wider than
    // the disc, or at kMaxFontSize.
    while (FFontSize < kMaxFontSize
           && QFontMetrics(WithPointSize(font(), FFontSize)).horizontalAdvance(QStringLiteral("99")) <= FGeometry.CircleSize)
        ++FFontSize;
}

void TFrameSatellitesHemisphere::Draw()
{
    if (FBitmap.isNull()) {
        pbSatellites->SetPicture({});
        return;
    }
    const QColor background = palette().color(QPalette::Window);
    FBitmap.fill(background);
    const THemisphereGeometry& g = FGeometry;
    if (g.Drawable()) {
        QPainter p(&FBitmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        const QPoint c = g.Center;
        p.drawEllipse(c, g.Radius, g.Radius);

        p.setFont(WithPointSize(font(), kLabelFontSize));
        const QFontMetrics labels(p.font());
        // Rings are drawn at each step below 90 degrees, each labelled just above its top.
        for (int32_t e = g.ElevationStep; e < 90; e += g.ElevationStep) {
            const int32_t r = g.ElevationRadius(e);
            p.drawEllipse(c, r, r);
            const QString text = QString::number(e) + QChar(0x00B0);
            const int tw = labels.horizontalAdvance(text);
            p.drawText(QRect(c.x() - tw / 2, c.y() - r - labels.height(), tw, labels.height()), Qt::AlignCenter, text);
        }
        p.drawLine(c.x(), c.y() - g.Radius, c.x(), c.y() + g.Radius);
        p.drawLine(c.x() - g.Radius, c.y(), c.x() + g.Radius, c.y());

        const auto letter = [&](const QString& text, int left, int top) {
            p.drawText(QRect(left, top, labels.horizontalAdvance(text), labels.height()), Qt::AlignCenter, text);
        };
        const int th = labels.height();
        letter(QStringLiteral("N"), c.x() - labels.horizontalAdvance(QStringLiteral("N")) / 2, c.y() - g.Radius - th);
        letter(QStringLiteral("S"), c.x() - labels.horizontalAdvance(QStringLiteral("S")) / 2, c.y() + g.Radius);
        letter(QStringLiteral("W"), c.x() - g.Radius - kCompassGap - labels.horizontalAdvance(QStringLiteral("W")),
               c.y() - th / 2);
        letter(QStringLiteral("E"), c.x() + g.Radius + kCompassGap, c.y() - th / 2);

        p.setFont(WithPointSize(font(), FFontSize));
        const QFontMetrics numbers(p.font());
        // Each disc is painted in turn, so a later disc covers an earlier one where they overlap.
        for (const auto& [prn, sat] : FSatellites) {
            const auto [disc, text] = Colors(sat.InUse, sat.SNR, FDisplaySNR);
            const QPoint at = g.SatellitePoint(sat.Elevation, sat.Azimuth);
            p.setPen(Qt::black);
            p.setBrush(disc);
            p.drawEllipse(at, g.CircleSize, g.CircleSize);
            p.setPen(text);
            const QString number = QString::number(prn);
            const int tw = numbers.horizontalAdvance(number);
            p.drawText(QRect(at.x() - tw / 2, at.y() - numbers.height() / 2, tw, numbers.height()), Qt::AlignCenter, number);
        }
    }
    // The finished image is handed over only after all drawing is done.
    pbSatellites->SetPicture(FBitmap);
}
