#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>

// One quality band of the VSWR scale.
struct TVSWRBand {
    const char* Name; // not drawn
    double From;
    double To;
    QColor Color;
};

// Where the parts of the scale lie in an image of W x H pixels; reachable without a window.
struct TVSWRScaleGeometry {
    int32_t Length = 0; // w: the scale runs from x = 10 to x = 10 + w
    int32_t Bottom = 0; // b: the bands' bottom edge

    static TVSWRScaleGeometry Compute(int32_t W, int32_t H);
    // A frame too small for bands and labels draws nothing.
    bool Drawable() const { return Length > 0 && Bottom > kBandTop; }
    // x of a value on the scale.
    int32_t X(double v) const;
    // x of tick i (0 to 6) and its label ("1.0" to "4.0" in the locale's form).
    int32_t TickX(int i) const;
    static double TickValue(int i) { return 1.0 + i / 2.0; }

    static constexpr int32_t kLeft = 10;
    static constexpr int32_t kBandTop = 5;
    static constexpr int kTicks = 7;
};

// A horizontal scale of the voltage standing wave ratio from 1.0 to 4.0 in five coloured quality
// bands, with a marker at the value shown. It draws into its image, which keeps the picture between
// repaints; nothing is drawn until the first resize.
class TFrameVSWRScale : public QWidget {
public:
    explicit TFrameVSWRScale(QWidget* owner = nullptr);

    double VSWR() const { return FVSWR; }
    // 1.0 to 4.0 is stored, shown and redrawn; anything else (also a value that is not a number) is
    // ignored: the marker stays where it was.
    void SetVSWR(double value);

    // The picture as last drawn.
    const QImage& Bitmap() const { return FBitmap; }

    static const TVSWRBand kBands[5];
    // The band a value falls in (its "to" belongs to the next band; 4.0 to the last), -1 outside 1 to 4.
    static int BandOf(double value);
    static bool Accepts(double value) { return value >= kMin && value <= kMax; }

    static constexpr double kMin = 1.0;
    static constexpr double kMax = 4.0;
    static constexpr int kDesignWidth = 420;
    static constexpr int kDesignHeight = 108;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FrameResize();
    void Draw();

    QImage FBitmap;
    double FVSWR = kMax;
};
