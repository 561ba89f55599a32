#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QFontMetrics;
class QPainter;
class TManualUpDownCounter;

enum E_StationType : int { ST_Rectangle, ST_Circle, ST_Ship };

// ---- The geometry of the drawing (FrameDimensionGeometry.cpp), reachable without a window ----

// A rectangle with the right and bottom edges exclusive, as the drawing computes it.
struct TDimensionRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool operator==(const TDimensionRect&) const = default;
};

// The station outline R and the antenna point P for dimensions A (bow), B (stern), C (port) and
// D (starboard) on a paint box of width × height; one scale for both axes, 0 when A + B or C + D
// is 0 (everything then stands on P).
struct TRectangleDrawing {
    double Scale = 0;
    int32_t a = 0, b = 0, c = 0, d = 0; // the dimensions in pixels
    TDimensionRect R;
    QPoint P;

    static TRectangleDrawing Compute(int32_t width, int32_t height, int32_t A, int32_t B, int32_t C, int32_t D);
    static constexpr int32_t kBorder = 30;
    static constexpr int32_t kLeftShift = 28;
};

// The circle of a round station; counterHeight leaves room for the radius counter below.
struct TCircleDrawing {
    int32_t Radius = 0;
    QPoint Centre;

    static TCircleDrawing Compute(int32_t width, int32_t height, int32_t counterHeight);
};

// Where the paint box and the counters stand in a frame of width × height.
struct TDimensionArrangement {
    QRect PaintBox, DimA, DimB, DimC, DimD, Radius;

    static TDimensionArrangement Compute(int32_t width, int32_t height, bool circle, QSize counter, QSize radiusCounter);
};

// The sizes of the drawing's texts in the font it is drawn with.
struct TDimensionTexts {
    QSize Antenna;          // "GNSS-Antenna"
    QSize Letter;           // the widest of the letters "A" to "D"
    QSize TotalAB, TotalCD; // "A + B m" (before it is turned upright) and "C + D m"
    QSize Radius;           // "A m" of the circle

    static TDimensionTexts Measure(const QFontMetrics& metrics, int32_t A, int32_t B, int32_t C, int32_t D);
    static QString AntennaCaption();
    static QString Metres(int64_t value);
};

// Where the drawing of a rectangle or a ship writes its captions: apart from each other, off the
// outline and off the antenna mark, beside their arrows where there is room and outside the outline
// where there is not. The antenna's caption stands in a band above the outline. A caption that is
// not drawn is a null rectangle; the A + B total is the box its upright text covers.
struct TRectangleCaptions {
    TRectangleDrawing Drawing; // the outline and the antenna point, below the band
    QPolygon Outline;          // the solid outline's corners, ending where it began
    QRect AntennaMark;
    QRect Antenna, A, B, C, D, TotalAB, TotalCD;

    static TRectangleCaptions Compute(E_StationType type, int32_t width, int32_t height, int32_t A, int32_t B,
                                      int32_t C, int32_t D, const TDimensionTexts& texts);
    static constexpr int32_t kMarkRadius = 5;
};

// The same for the circle of a round station: the antenna's caption and the radius.
struct TCircleCaptions {
    TCircleDrawing Drawing;
    QRect AntennaMark, Antenna, Radius;

    static TCircleCaptions Compute(int32_t width, int32_t height, int32_t counterHeight, const TDimensionTexts& texts);
};

class TDimensionGeometry {
public:
    TDimensionGeometry() = delete;

    // Length and angle in degrees of a vector, counter-clockwise on the screen (y grows downwards).
    static void ToPolar(int32_t dx, int32_t dy, double& r, double& angle);
    static QPoint FromPolar(double r, double angle);
    // The filled head of an arrow from point 1 to its tip at point 2.
    static QPolygon ArrowHead(QPoint from, QPoint tip);

    static constexpr double kHeadLength = 6;
    static constexpr double kHeadHalfAngle = 30;
};

// ---- The frame (FrameDimension.cpp) ----

// The reference dimensions of a station, edited in counters around a drawing: a rectangle or a
// ship outline with dimension arrows and the GNSS antenna, or for a round station a circle with
// its radius. The radius is dimension A; in circle mode only the radius counter writes it.
class TFrameDimension : public QWidget {
public:
    using TOnChanged = std::function<void(QObject* Sender)>;

    explicit TFrameDimension(QWidget* owner = nullptr);
    ~TFrameDimension() override;

    int32_t DimA() const { return FDimA; }
    void SetDimA(int32_t value);
    int32_t DimB() const { return FDimB; }
    void SetDimB(int32_t value);
    int32_t DimC() const { return FDimC; }
    void SetDimC(int32_t value);
    int32_t DimD() const { return FDimD; }
    void SetDimD(int32_t value);
    E_StationType StationType() const { return FStationType; }
    void SetStationType(E_StationType value);

    // Where the drawing writes the GNSS antenna's caption: whole in the drawing and off the outline.
    QRect AntennaLabelRect() const;

    QWidget* pbMain() const { return FPbMain; }
    TManualUpDownCounter* udDimA() const { return FUdDimA; }
    TManualUpDownCounter* udDimB() const { return FUdDimB; }
    TManualUpDownCounter* udDimC() const { return FUdDimC; }
    TManualUpDownCounter* udDimD() const { return FUdDimD; }
    TManualUpDownCounter* udRadius() const { return FUdRadius; }

    TOnChanged OnChanged;

    static constexpr int kWidth = 229;
    static constexpr int kHeight = 161;
    static constexpr int kCounterWidth = 60;
    static constexpr int kRadiusCounterWidth = 90;
    static constexpr int kCounterHeight = 24;
    static constexpr int kMaxBowStern = 511;
    static constexpr int kMaxPortStarboard = 63;
    static constexpr int kInitialCounterValue = 5;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TManualUpDownCounter* NewCounter(const QString& caption, int width, int max);
    void SetDim(int32_t& field, TManualUpDownCounter* counter, int32_t value);
    void CounterChanged(QObject* Sender);
    void ShowDimA();
    void ArrangeControls();
    void DrawRectangle(QPainter& painter);
    void DrawCircle(QPainter& painter);
    static void DrawArrow(QPainter& painter, QPoint from, QPoint to);

    QWidget* FPbMain;
    TManualUpDownCounter* FUdDimA;
    TManualUpDownCounter* FUdDimB;
    TManualUpDownCounter* FUdDimC;
    TManualUpDownCounter* FUdDimD;
    TManualUpDownCounter* FUdRadius;
    int32_t FDimA = 0;
    int32_t FDimB = 0;
    int32_t FDimC = 0;
    int32_t FDimD = 0;
    E_StationType FStationType = ST_Rectangle;
};
