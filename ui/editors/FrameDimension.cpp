/*
 * Lays out and paints the reference-dimension editor: five counters around a plain paint box,
 * which this widget paints through an event filter. A counter change goes to CounterChanged, which
 * copies every counter into FDimA to FDimD, repaints and raises OnChanged. The setters go the
 * other way: they store a dimension and show it in its counter. ArrangeControls runs on
 * construction, on every resize and on every change of station type; it takes positions from
 * TDimensionArrangement and shows either the four dimension counters or the radius counter.
 * Painting takes every position from TRectangleCaptions or TCircleCaptions and only draws.
 */
#include "ui/editors/FrameDimension.h"

#include "ui/controls/ControlState.h"
#include "ui/controls/EditGuard.h"
#include "ui/controls/ManualUpDownCounter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

// Clamps the counter's value into int32_t, so a value outside that range is stored as the nearest
// end instead of wrapping around.
int32_t Given(const TManualUpDownCounter* counter)
{
    return int32_t(std::clamp<int64_t>(counter->GivenValueInt(), INT32_MIN, INT32_MAX));
}

// The drawn mark has the same radius as the mark that caption placement keeps clear of.
constexpr int kAntennaMarkRadius = TRectangleCaptions::kMarkRadius;
constexpr int kArrowGap = 5;     // arrows end this far from the antenna point
constexpr int kTotalGap = 7;     // the total arrows stand this far outside the outline
// 900 tenths is 90 degrees; DrawRectangle divides by 10 before rotating.
constexpr int kVerticalTextOrientation = 900; // tenths of a degree

// Writes text with its top left corner at (x, y), as the drawing measures its texts.
void TextOut(QPainter& painter, int x, int y, const QString& text)
{
    // drawText places text by its baseline, so the ascent is added: with an ascent of 12, text
    // asked for at y = 40 gets its baseline at 52.
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

void TextOut(QPainter& painter, const QRect& at, const QString& text)
{
    TextOut(painter, at.left(), at.top(), text);
}

} // namespace

TFrameDimension::TFrameDimension(QWidget* owner)
    : QWidget(owner)
    , FPbMain(new QWidget(this))
{
    FPbMain->setObjectName(QStringLiteral("pbMain"));
    // Provisional geometry; ArrangeControls sets the real one at the end of construction.
    FPbMain->setGeometry(3, 3, kWidth - 6, kHeight - 6);
    // The paint box is a plain QWidget with no painting of its own; its paint events are drawn in
    // eventFilter.
    FPbMain->installEventFilter(this);
    FUdDimA = NewCounter(QStringLiteral("A"), kCounterWidth, kMaxBowStern);
    FUdDimB = NewCounter(QStringLiteral("B"), kCounterWidth, kMaxBowStern);
    FUdDimC = NewCounter(QStringLiteral("C"), kCounterWidth, kMaxPortStarboard);
    FUdDimD = NewCounter(QStringLiteral("D"), kCounterWidth, kMaxPortStarboard);
    // The four stand alike, as wide as the widest of them needs.
    const int dimWidth = std::max({FUdDimA->width(), FUdDimB->width(), FUdDimC->width(), FUdDimD->width()});
    for (TManualUpDownCounter* counter : {FUdDimA, FUdDimB, FUdDimC, FUdDimD})
        counter->resize(dimWidth, kCounterHeight);
    // The radius is dimension A and takes its range.
    FUdRadius = NewCounter(QStringLiteral("Radius"), kRadiusCounterWidth, kMaxBowStern);
    for (TManualUpDownCounter* counter : {FUdDimA, FUdDimB, FUdDimC, FUdDimD, FUdRadius})
        counter->OnChanged = [this](QObject* sender) { CounterChanged(sender); };
    // The size is set before ArrangeControls, because it computes every position from width() and
    // height().
    resize(kWidth, kHeight);
    ArrangeControls();
}

TFrameDimension::~TFrameDimension()
{
    // Qt deletes child widgets in ~QWidget, after this body has run, so the filter and callbacks
    // are removed first; nothing the children do then can reach eventFilter or CounterChanged of a
    // frame that is partly destroyed.
    FPbMain->removeEventFilter(this);
    for (TManualUpDownCounter* counter : {FUdDimA, FUdDimB, FUdDimC, FUdDimD, FUdRadius})
        counter->OnChanged = nullptr;
}

TManualUpDownCounter* TFrameDimension::NewCounter(const QString& caption, int width, int max)
{
    auto* counter = new TManualUpDownCounter(this);
    // This gives the object names udDimA to udDimD and udDimRadius.
    counter->setObjectName(QStringLiteral("udDim") + caption);
    counter->SetCaption(caption);
    counter->SetMinValue(0);
    counter->SetMaxValue(max);
    counter->resize(width, kCounterHeight); // widened where its range needs more
    counter->SetValueInt(kInitialCounterValue);
    return counter;
}

void TFrameDimension::ShowDimA()
{
    // The counter that writes A in the current mode goes first, so the other one only echoes it.
    if (FStationType == ST_Circle) {
        FUdRadius->SetValueInt(FDimA);
        FUdDimA->SetValueInt(FDimA);
    } else {
        FUdDimA->SetValueInt(FDimA);
        FUdRadius->SetValueInt(FDimA);
    }
}

void TFrameDimension::SetDimA(int32_t value)
{
    FDimA = value;
    ShowDimA();
    FPbMain->update();
}

void TFrameDimension::SetDim(int32_t& field, TManualUpDownCounter* counter, int32_t value)
{
    // Shared by the B, C and D setters; A has its own setter because two counters show it.
    field = value;
    counter->SetValueInt(value);
    FPbMain->update();
}

void TFrameDimension::SetDimB(int32_t value)
{
    SetDim(FDimB, FUdDimB, value);
}

void TFrameDimension::SetDimC(int32_t value)
{
    SetDim(FDimC, FUdDimC, value);
}

void TFrameDimension::SetDimD(int32_t value)
{
    SetDim(FDimD, FUdDimD, value);
}

void TFrameDimension::SetStationType(E_StationType value)
{
    // The layout is redone at once, because the counters shown and the paint box differ between
    // the circle and the other two types.
    FStationType = value;
    ArrangeControls();
}

void TFrameDimension::CounterChanged(QObject*)
{
    // A comes from the counter that shows it: the hidden one may hold an older value.
    // A dimension beyond a counter's range stays as it came until that counter is changed.
    FDimA = Given(FStationType == ST_Circle ? FUdRadius : FUdDimA);
    FDimB = Given(FUdDimB);
    FDimC = Given(FUdDimC);
    FDimD = Given(FUdDimD);
    FPbMain->update();
    if (OnChanged)
        OnChanged(this);
}

void TFrameDimension::ArrangeControls()
{
    const bool circle = FStationType == ST_Circle;
    // The counter sizes are read from the counters, which the constructor may have widened beyond
    // kCounterWidth.
    const TDimensionArrangement g = TDimensionArrangement::Compute(width(), height(), circle, FUdDimA->size(),
                                                                   FUdRadius->size());
    FPbMain->setGeometry(g.PaintBox);
    for (TManualUpDownCounter* counter : {FUdDimA, FUdDimB, FUdDimC, FUdDimD})
        TControlState::SetVisible(counter, !circle);
    TControlState::SetVisible(FUdRadius, circle);
    if (circle) {
        FUdRadius->move(g.Radius.topLeft());
    } else {
        FUdDimA->move(g.DimA.topLeft());
        FUdDimB->move(g.DimB.topLeft());
        FUdDimC->move(g.DimC.topLeft());
        FUdDimD->move(g.DimD.topLeft());
    }
    // The same dimensions in the new arrangement: what was typed into the counters stays undoable.
    const TEditGuard::TRefresh refresh;
    // Copied before any counter is set, so the values shown are the ones held when the
    // rearrangement began, even if setting a counter feeds back into the fields.
    const int32_t b = FDimB, c = FDimC, d = FDimD;
    ShowDimA();
    FUdDimB->SetValueInt(b);
    FUdDimC->SetValueInt(c);
    FUdDimD->SetValueInt(d);
    FPbMain->update();
}

void TFrameDimension::resizeEvent(QResizeEvent*)
{
    // All positions derive from the frame's size, so every resize lays everything out again.
    ArrangeControls();
}

bool TFrameDimension::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true after drawing stops the paint box's own handling of its paint event.
    if (watched == FPbMain && event->type() == QEvent::Paint) {
        QPainter painter(FPbMain);
        if (FStationType == ST_Circle)
            DrawCircle(painter);
        else
            DrawRectangle(painter);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QRect TFrameDimension::AntennaLabelRect() const
{
    // Measured in the paint box's font, which a painter on that widget starts with, and computed
    // with the same arguments the paint methods pass, so the rectangle matches the drawn caption.
    const TDimensionTexts texts = TDimensionTexts::Measure(FPbMain->fontMetrics(), FDimA, FDimB, FDimC, FDimD);
    if (FStationType == ST_Circle)
        return TCircleCaptions::Compute(FPbMain->width(), FPbMain->height(), FUdDimA->height(), texts).Antenna;
    return TRectangleCaptions::Compute(FStationType, FPbMain->width(), FPbMain->height(), FDimA, FDimB, FDimC, FDimD,
                                       texts)
        .Antenna;
}

void TFrameDimension::DrawArrow(QPainter& painter, QPoint from, QPoint to)
{
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(Qt::black);
    // One head at each end; ArrowHead points the head at its second argument.
    painter.drawPolygon(TDimensionGeometry::ArrowHead(from, to));
    painter.drawPolygon(TDimensionGeometry::ArrowHead(to, from));
    painter.drawLine(from, to);
    painter.restore();
}

void TFrameDimension::DrawRectangle(QPainter& painter)
{
    const TDimensionTexts texts = TDimensionTexts::Measure(painter.fontMetrics(), FDimA, FDimB, FDimC, FDimD);
    const TRectangleCaptions g = TRectangleCaptions::Compute(FStationType, FPbMain->width(), FPbMain->height(), FDimA,
                                                             FDimB, FDimC, FDimD, texts);
    const TDimensionRect& R = g.Drawing.R;
    const QPoint P = g.Drawing.P;
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));

    // The antenna with its caption above the outline; the dotted line leaves the caption's nearer
    // lower corner.
    TextOut(painter, g.Antenna, TDimensionTexts::AntennaCaption());
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    const QPoint leader = g.Antenna.right() < P.x() ? g.Antenna.bottomRight() : g.Antenna.bottomLeft();
    // Starts one pixel below the caption's box, so the dotted leader does not touch the text.
    painter.drawLine(leader + QPoint(0, 1), P);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(Qt::black);
    painter.drawEllipse(P, kAntennaMarkRadius, kAntennaMarkRadius);
    painter.setBrush(Qt::NoBrush);

    // An arrow and a letter are drawn only for a positive dimension; a zero part has no length to
    // show.
    if (FDimA > 0) {
        DrawArrow(painter, QPoint(P.x(), R.Top), QPoint(P.x(), P.y() - kArrowGap));
        TextOut(painter, g.A, QStringLiteral("A"));
    }
    if (FDimB > 0) {
        // R's right and bottom edges are exclusive, so the last pixel is at Bottom − 1 or Right −
        // 1.
        DrawArrow(painter, QPoint(P.x(), R.Bottom - 1), QPoint(P.x(), P.y() + kArrowGap));
        TextOut(painter, g.B, QStringLiteral("B"));
    }
    if (FDimC > 0) {
        DrawArrow(painter, QPoint(R.Left, P.y()), QPoint(P.x() - kArrowGap, P.y()));
        TextOut(painter, g.C, QStringLiteral("C"));
    }
    if (FDimD > 0) {
        DrawArrow(painter, QPoint(R.Right - 1, P.y()), QPoint(P.x() + kArrowGap, P.y()));
        TextOut(painter, g.D, QStringLiteral("D"));
    }

    // Summed in 64 bits, as the geometry does, so two large stored dimensions cannot overflow.
    if (int64_t(FDimC) + FDimD > 0) {
        DrawArrow(painter, QPoint(R.Left, R.Bottom + kTotalGap), QPoint(R.Right, R.Bottom + kTotalGap));
        TextOut(painter, g.TotalCD, TDimensionTexts::Metres(int64_t(FDimC) + FDimD));
    }
    if (int64_t(FDimA) + FDimB > 0) {
        DrawArrow(painter, QPoint(R.Left - kTotalGap, R.Top), QPoint(R.Left - kTotalGap, R.Bottom - 1));
        painter.save();
        // TotalAB is the upright box; its bottom-left corner becomes the origin, and after the
        // −90° turn the text starts there and runs up the box.
        painter.translate(g.TotalAB.left(), g.TotalAB.top() + g.TotalAB.height());
        painter.rotate(-kVerticalTextOrientation / 10.0); // runs upwards
        TextOut(painter, 0, 0, TDimensionTexts::Metres(int64_t(FDimA) + FDimB));
        painter.restore();
    }

    // A rectangle has no bow line; its outline is drawn as one rectangle and drawing stops there.
    if (FStationType == ST_Rectangle) {
        painter.drawRect(QRect(QPoint(R.Left, R.Top), QPoint(R.Right - 1, R.Bottom - 1)));
        return;
    }
    // m is the middle of the bow, where the ship's outline comes to its point; the dotted line
    // starts at m or at the antenna, whichever lies further right.
    const int m = R.Left + (R.Right - R.Left) / 2;
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawLine(QPoint(std::max(m, P.x()), R.Top), QPoint(R.Left, R.Top)); // the bow line A is measured from
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // The ship's outline from TRectangleCaptions, closed by repeating its first corner.
    painter.drawPolyline(g.Outline);
}

void TFrameDimension::DrawCircle(QPainter& painter)
{
    const TDimensionTexts texts = TDimensionTexts::Measure(painter.fontMetrics(), FDimA, FDimB, FDimC, FDimD);
    const TCircleCaptions g = TCircleCaptions::Compute(FPbMain->width(), FPbMain->height(), FUdDimA->height(), texts);
    const QPoint c = g.Drawing.Centre;
    const int r = g.Drawing.Radius;
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // The bounding square runs from c − r to c + r inclusive.
    painter.drawEllipse(QRect(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r, c.y() + r)));
    painter.setBrush(Qt::black);
    painter.drawEllipse(c, kAntennaMarkRadius, kAntennaMarkRadius);
    painter.setBrush(Qt::NoBrush);
    TextOut(painter, g.Antenna, TDimensionTexts::AntennaCaption());
    // A single arrow from the circle's left edge towards the centre, ending kArrowGap short of it.
    DrawArrow(painter, QPoint(c.x() - r + 1, c.y()), QPoint(c.x() - kArrowGap, c.y()));
    // The radius text is dimension A in metres.
    TextOut(painter, g.Radius, TDimensionTexts::Metres(FDimA));
}
