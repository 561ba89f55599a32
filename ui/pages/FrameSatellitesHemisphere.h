#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <map>
#include <utility>


// The sky plot's geometry for a frame of the given size; reachable without a window.
struct THemisphereGeometry {
    int32_t Size = 0;          // s: the square image's side
    QPoint Center;             // FCenter
    int32_t Radius = 0;        // FRadius: the horizon circle
    int32_t ElevationStep = 0; // FElevationStep: degrees between elevation circles
    int32_t CircleSize = 0;    // FCircleSize: a satellite disc's radius

    static THemisphereGeometry Compute(int32_t width, int32_t height);
    // Degrees between elevation circles for k = Radius div 15 - 1.
    static int32_t StepFor(int32_t k);
    // A frame too small for a horizon circle draws nothing.
    bool Drawable() const { return Radius > 0; }
    // The pixel of a satellite at that elevation and azimuth (north up, east right).
    QPoint SatellitePoint(uint8_t Elevation, uint16_t Azimuth) const;
    // The radius of the elevation circle of e degrees.
    int32_t ElevationRadius(int32_t e) const { return ((90 - e) * Radius) / 90; }
};

// An image control: shows its picture at its top left corner.
class TImageBox : public QWidget {
public:
    explicit TImageBox(QWidget* parent = nullptr) : QWidget(parent) {}
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FPicture;
};

// A polar diagram of the sky seen from the antenna, north up: each satellite a numbered disc at its
// azimuth and elevation, coloured by whether it is used and by its SNR. It draws into the image of
// pbSatellites, which it sizes to the largest odd square that fits.
class TFrameSatellitesHemisphere : public QWidget {
public:
    struct TSatellite {
        uint8_t PRN = 0;
        uint8_t Elevation = 0;
        uint16_t Azimuth = 0;
        bool InUse = false;
        uint8_t SNR = 0;
    };

    explicit TFrameSatellitesHemisphere(QWidget* owner = nullptr);

    // A PRN already held keeps its first data.
    void Add(uint8_t PRN, uint8_t Elevation, uint16_t Azimuth, bool InUse, uint8_t SNR);
    void Add(uint8_t PRN, uint8_t Elevation, uint16_t Azimuth, bool InUse) { Add(PRN, Elevation, Azimuth, InUse, 100); }
    void Clear();

    bool DisplaySNR() const { return FDisplaySNR; }
    void SetDisplaySNR(bool value) { FDisplaySNR = value; }

    const std::map<uint8_t, TSatellite>& Satellites() const { return FSatellites; }
    const THemisphereGeometry& Geometry() const { return FGeometry; }
    int32_t FontSize() const { return FFontSize; }
    // The picture as last drawn.
    const QImage& Bitmap() const { return FBitmap; }

    // Disc and text colour of a satellite.
    static std::pair<QColor, QColor> Colors(bool InUse, uint8_t SNR, bool DisplaySNR);

    TImageBox* pbSatellites = nullptr;

    static constexpr int kDesignWidth = 252;
    static constexpr int kDesignHeight = 246;
    static constexpr int kLabelFontSize = 10;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FrameResize();
    void CalcGeometry();
    void Draw();

    std::map<uint8_t, TSatellite> FSatellites;
    THemisphereGeometry FGeometry;
    int32_t FFontSize = 0;
    bool FDisplaySNR = true;
    QImage FBitmap;
};
