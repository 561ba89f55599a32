#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>

// One bar of the chart: its value, its label under the axis and its colour.
struct TSNRBar {
    uint8_t Value = 0;
    QString Label;
    QColor Color;
    bool operator==(const TSNRBar&) const = default;
};

// Where the chart's plot area and bars lie; reachable without a window.
struct TSNRChartGeometry {
    QRect Plot; // the area inside the axes

    // The plot area of a chart of that size, leaving room for the axes' labels and titles.
    static TSNRChartGeometry Compute(int32_t width, int32_t height);
    // The height in pixels of a bar of that SNR: the axis runs fixed from 0 to 60 dB.
    int32_t BarHeight(int32_t snr) const;
    // Bar index of count bars, each in the middle of its slot, standing on the bottom axis.
    QRect Bar(int32_t index, int32_t count, int32_t snr) const;
    // The plot's y of an axis value (0 to 60).
    int32_t Y(int32_t value) const;

    static constexpr int32_t kAxisMax = 60;
    static constexpr int32_t kAxisStep = 10;
    static constexpr int32_t kLeftSpace = 50;
    static constexpr int32_t kBottomSpace = 40;
    static constexpr int32_t kTopSpace = 20; // room for the value mark of a full bar
    static constexpr int32_t kRightSpace = 10;
};

// A bar chart of the SNR of each satellite, ordered by PRN, coloured by SNR band. Add and Clear
// change the satellites only; UpdateDiagram rebuilds the bars from them.
class TFrameSatellitesSNR : public QWidget {
public:
    struct TSatellite {
        uint8_t PRN = 0;
        uint8_t SNR = 0;
        bool InUse = false;
    };

    explicit TFrameSatellitesSNR(QWidget* owner = nullptr);

    // A PRN already held keeps its first data. Nothing is redrawn.
    void Add(uint8_t PRN, uint8_t SNR, bool InUse);
    // Empties the satellites; the bars stay until the next UpdateDiagram.
    void Clear();
    void UpdateDiagram();

    int SatelliteCount() const { return int(FSatellites.size()); }
    // The bars of the last UpdateDiagram, left to right.
    const QList<TSNRBar>& Bars() const { return FBars; }

    static QColor BarColor(bool InUse, uint8_t SNR);
    // The bars of these satellites: sorted by PRN, labelled with it.
    static QList<TSNRBar> BarsOf(QList<TSatellite> satellites);

    static constexpr const char* kBottomTitle = "Satellite ID";
    static constexpr const char* kLeftTitle = "SNR [dB]";
    static constexpr const char* kSeriesTitle = "Satellites";
    static constexpr int kDesignWidth = 640;
    static constexpr int kDesignHeight = 480;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<TSatellite> FSatellites; // in the order they were added
    QList<TSNRBar> FBars;
};
