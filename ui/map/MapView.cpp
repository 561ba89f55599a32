/*
 * Handles the paint box's mouse input and paints the map. eventFilter sends the wheel to
 * WheelZoom, records left-button presses and releases, and passes moves to MouseMove. MouseMove
 * reports the coordinate under the pointer, then drags the hovered marker, pans through
 * MoveByPixel, or hit-tests markers in HoverTest. Paint draws the tiles in view at the positions
 * UpdatePool gave them, then the markers with their hover titles, the polylines and an optional
 * cross-hair.
 */
#include "ui/map/Map.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kCrossHairArm = 10;
constexpr int kLineWidth = 3;

} // namespace

// ---------------------------------------------------------------------------------------------
// Mouse

bool TMapThread::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only handles the paint box's events.
    if (watched != FPaintBox)
        return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Returning false lets the event go on to the box and its parents.
        if (wheel->angleDelta().y() == 0) // a sideways wheel does not zoom
            return false;
        WheelZoom(wheel);
        return true; // the page around the map does not scroll as well
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            FMouseLeftDown = true;
            // Panning is measured from this press point and the centre saved with it, so repeated
            // moves do not accumulate rounding.
            FMouseStart = mouse->globalPosition().toPoint();
            FMouseLast = FMouseStart;
            FCenterStart = FCenter;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            FMouseLeftDown = false;
        break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        MouseMove(mouse->position().toPoint(), mouse->globalPosition().toPoint());
        break;
    }
    default:
        break;
    }
    return false;
}

void TMapThread::WheelZoom(QWheelEvent* event)
{
    // Zooming out keeps the centre. The pending level is changed, so several wheel steps before
    // the thread wakes add up.
    if (event->angleDelta().y() < 0) {
        if (FZoomLevelChange > 0) {
            --FZoomLevelChange;
            Update();
        }
        return;
    }
    // Wheel zoom stops at kMaxWheelZoom; SetZoomLevel can go up to kMaxZoom.
    if (FZoomLevelChange >= kMaxWheelZoom)
        return;
    ++FZoomLevelChange;
    // The point under the cursor stays there: the new centre lies as far from it, at the new zoom,
    // as the cursor lies from the view's middle.
    const QPoint p = event->position().toPoint();
    // Uses the applied border and zoom, so this is the point the user sees under the cursor.
    const TLatLon c = ViewPixelToCoord(p.x(), p.y());
    TTilePosition t = CoordToTilePosition(FZoomLevelChange, c.Lat, c.Lon);
    // With the cursor 100 pixels right of the middle, PixelX falls by 100 and may go negative; the
    // carry below leaves a negative remainder, which TilePositionToCoord recombines correctly.
    t.PixelX += HalfView(FPaintBox->width()) - p.x();
    t.PixelY += HalfView(FPaintBox->height()) - p.y();
    t.TileX += t.PixelX / TTile::kSize;
    t.PixelX %= TTile::kSize;
    t.TileY += t.PixelY / TTile::kSize;
    t.PixelY %= TTile::kSize;
    StoreCenter(TilePositionToCoord(t.TileX, t.TileY, FZoomLevelChange, t.PixelX, t.PixelY));
    if (FCenterCoordChanged)
        FCenterCoordChanged();
    Update();
}

void TMapThread::MoveByPixel(int32_t x, int32_t y)
{
    // Every move recomputes from the centre saved at the press, using the whole offset since then.
    TTilePosition b = CoordToTilePosition(FZoomLevel, FCenterStart.Lat, FCenterStart.Lon);
    int32_t dx = x - FMouseStart.x();
    int32_t dy = y - FMouseStart.y();
    const int64_t N = int64_t(1) << std::clamp(FZoomLevel, int32_t(0), kMaxZoom);
    // The view's middle stays at least half a view inside the world.
    const auto keepInside = [N](int32_t& d, int32_t tile, int32_t pixel, int32_t half) {
        if (d < 0) {
            const int64_t room = int64_t(TTile::kSize) * (N - tile) - pixel - half;
            if (room <= 0)
                d = 0;
            else if (room < -int64_t(d))
                d = int32_t(-room);
        } else if (d > 0) {
            const int64_t room = int64_t(TTile::kSize) * tile + pixel - half;
            if (room <= 0)
                d = 0;
            else if (room < d)
                d = int32_t(room);
        }
    };
    keepInside(dx, b.TileX, b.PixelX, HalfView(FPaintBox->width()));
    keepInside(dy, b.TileY, b.PixelY, HalfView(FPaintBox->height()));
    if (dx == 0 && dy == 0)
        return;
    // The map follows the pointer, so the centre moves against the drag.
    b.PixelX -= dx;
    b.PixelY -= dy;
    StoreCenter(TilePositionToCoord(b.TileX, b.TileY, FZoomLevel, b.PixelX, b.PixelY));
    if (FCenterCoordChanged)
        FCenterCoordChanged();
    Update();
}

void TMapThread::MouseMove(const QPoint& p, const QPoint& screen)
{
    FMouseCoord = ViewPixelToCoord(p.x(), p.y());
    if (FMouseCoordChanged)
        FMouseCoordChanged();
    if (FMouseLeftDown) {
        if (FHoverMarker && FDragMarker) {
            // The delta saved by HoverTest keeps the marker at the same offset from the pointer as
            // at the grab.
            const QPoint anchor = p + FHoverAnchorDelta;
            FHoverMarker->Position = ViewPixelToCoord(anchor.x(), anchor.y());
            if (FMarkerCoordChanged)
                FMarkerCoordChanged(FHoverMarker);
            FPaintBox->update();
        } else if (screen != FMouseLast) {
            MoveByPixel(screen.x(), screen.y());
            FMouseLast = screen;
        }
        return;
    }
    HoverTest(p);
}

void TMapThread::HoverTest(const QPoint& p)
{
    FHoverMarker = nullptr;
    if (!FShowTitles && !FDragMarker)
        return;
    // Markers are tested in list order, which is also the painting order, so the last marker hit
    // wins.
    for (TMarker* marker : std::as_const(FMarkers)) {
        bool hit = false;
        QPoint q;
        if (IsValidCoord(marker->Position)) {
            q = CoordToViewPixel(FZoomLevel, marker->Position.Lat, marker->Position.Lon) - marker->Anchor;
            // The icon's rectangle is half-open: its right and bottom edges do not count as hits.
            hit = q.x() <= p.x() && p.x() < q.x() + marker->Icon.width() && q.y() <= p.y()
                && p.y() < q.y() + marker->Icon.height();
        }
        if (hit) {
            FHoverMarker = marker;
            // The offset from the pointer to the marker's position pixel, used while dragging.
            FHoverAnchorDelta = marker->Anchor + q - p;
        } else {
            marker->ShowTimer->stop();
            if (marker->ShowTitle) {
                marker->ShowTitle = false;
                FPaintBox->update();
            }
        }
    }
    if (FHoverMarker) {
        FPaintBox->setCursor(Qt::SizeAllCursor);
        // Started only once, so moving within the icon does not restart the delay.
        if (FShowTitles && !FHoverMarker->ShowTimer->isActive())
            FHoverMarker->ShowTimer->start();
    } else {
        FPaintBox->setCursor(Qt::CrossCursor);
    }
}

void TMapThread::ShowTimerTick(TMarker* marker)
{
    marker->ShowTitle = true;
    FPaintBox->update();
}

// ---------------------------------------------------------------------------------------------
// Painting

void TMapThread::Paint(QPainter& painter)
{
    const int W = FPaintBox->width();
    const int H = FPaintBox->height();
    const QBrush background = FPaintBox->palette().window();
    // The pool changes on this thread only, so it is read without its lock.
    for (const auto& entry : FTilePool) {
        const TTile& tile = *entry.second;
        if (!tile.InView())
            continue;
        const QPoint topLeft(tile.Left(), tile.Top());
        const ETileState state = tile.State();
        // Loading tiles are blanked with the window brush; Inactive and NotLoaded tiles draw
        // nothing.
        if (state == TS_Loading) {
            painter.fillRect(QRect(topLeft, QSize(TTile::kSize, TTile::kSize)), background);
        } else if (state == TS_Active) {
            const QImage image = tile.Image();
            if (!image.isNull())
                painter.drawImage(topLeft, image);
        }
    }

    // Markers go over the tiles, lines over the markers, and the cross-hair over everything.
    PaintMarkers(painter, W, H);

    {
        std::lock_guard lock(FCS_PolyLine);
        for (const TPolyLine* line : std::as_const(FPolyLines)) {
            QPolygon path;
            for (const TLatLon& point : line->Points())
                path << CoordToViewPixel(FZoomLevel, point.Lat, point.Lon);
            painter.setPen(QPen(line->Color(), kLineWidth));
            painter.drawPolyline(path);
        }
    }

    if (FShowCrossHair) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        const int cx = W / 2;
        const int cy = H / 2;
        painter.drawLine(cx - kCrossHairArm, cy, cx + kCrossHairArm, cy);
        painter.drawLine(cx, cy - kCrossHairArm, cx, cy + kCrossHairArm);
    }
}

void TMapThread::PaintMarkers(QPainter& painter, int W, int H)
{
    // Accepts every common line-break form and is compiled only once.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    std::lock_guard lock(FCS_Markers);
    for (const TMarker* marker : std::as_const(FMarkers)) {
        if (!IsValidCoord(marker->Position)) // a marker without a position is not drawn
            continue;
        const QPoint p = CoordToViewPixel(FZoomLevel, marker->Position.Lat, marker->Position.Lon);
        // A marker whose anchor point lies outside the view is skipped, even when part of its icon
        // would show.
        if (p.x() < 0 || p.x() >= W || p.y() < 0 || p.y() >= H)
            continue;
        const QPoint topLeft = p - marker->Anchor;
        painter.drawImage(topLeft, marker->Icon);
        if (!FShowTitles || !marker->ShowTitle)
            continue;
        const QStringList parts = marker->Title.split(lineBreak);
        const QFontMetrics metrics = painter.fontMetrics();
        int width = 0;
        for (const QString& part : parts)
            width = std::max(width, metrics.horizontalAdvance(part));
        const int height = metrics.height() * int(parts.size());
        // The title box starts 2 pixels right of the icon, with one font line per title line.
        const QRect box(topLeft.x() + marker->Icon.width() + 2, topLeft.y(), width, height);
        // Grows the box by one pixel on the left and top and two on the right and bottom for the
        // frame.
        const QRect frame = box.adjusted(-1, -1, 2, 2);
        painter.fillRect(frame, QToolTip::palette().toolTipBase());
        painter.setPen(QPen(Qt::black));
        painter.drawRect(frame);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, parts.join(QLatin1Char('\n')));
    }
}
