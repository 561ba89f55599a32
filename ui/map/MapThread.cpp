/*
 * Converts between latitude/longitude and Web Mercator world pixels, works out which tiles cover a
 * view, and keeps a pool of tiles in step with the view's centre and zoom. Setters and mouse
 * handlers change FCenter or FZoomLevelChange and call Update, which wakes the Execute thread;
 * Execute then runs, through TMainThread::Synchronize, a pass that applies the zoom, rebuilds the
 * pool in UpdatePool and repaints. Each tile loads on its own thread and reports through TileDone,
 * which queues a repaint and a new retry schedule, so failed tiles in view are tried again by one
 * single-shot timer. FCS_Tiles, FCS_Markers and FCS_PolyLine guard the pool, the markers and the
 * lines, and the object deletes its markers and lines when destroyed.
 */
#include "ui/map/Map.h"

#include "core/MainThread.h"
#include "ui/controls/WheelGuard.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Keeps the zoom inside 0..kMaxZoom so the shift and ldexp below stay in range; -3 becomes 0.
int32_t clampZoom(int32_t zoom)
{
    return std::clamp(zoom, int32_t(0), TMapThread::kMaxZoom);
}

// The world's width and height in pixels at a zoom level.
double worldPixels(int32_t zoom)
{
    // kSize·2^zoom, computed exactly; zoom 3 gives eight tile widths.
    return std::ldexp(double(TTile::kSize), clampZoom(zoom));
}

// Tiles per row and per column at a zoom level.
int32_t tilesPerRow(int32_t zoom)
{
    return int32_t(1) << clampZoom(zoom);
}

// Where the covering tiles go along one axis: a world narrower than the view is centred, and a
// view that would show a gap at one end while the world goes on at the other is shifted.
void placeTiles(int32_t& off, int32_t tiles, int32_t size)
{
    // Only the last two tests move a row of tiles at least as wide as the view. For example, tiles
    // 1024 and size 800: off -300 leaves the right edge at 724, so it becomes -224; off 50 becomes
    // 0. A narrower row is centred by the first test, and the two tests after it then leave it
    // alone.
    if (tiles < size)
        off = (size - tiles) / 2;
    if (off < 0 && off + tiles < size)
        off = size - tiles;
    if (off > 0 && off + tiles > size)
        off = 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Web Mercator

TTilePosition TMapThread::CoordToTilePosition(int32_t zoom, double Lat, double Lon)
{
    // No coordinate reaches the integer conversion unchecked: the poles and beyond would be infinite.
    Lat = std::isfinite(Lat) ? std::clamp(Lat, -kMaxLatitude, kMaxLatitude) : 0.0;
    // A NaN longitude becomes 0, like a NaN latitude.
    Lon = std::isfinite(Lon) ? std::clamp(Lon, -180.0, 180.0) : 0.0;
    const double n = worldPixels(zoom);
    // The fraction of the world's width, 0 at 180° west and 1 at 180° east.
    const double x = (Lon + 180) / 360;
    const double s = std::sin(kPi * Lat / 180);
    // The Mercator fraction from the top: latitude 0 gives s = 0 and y = 0.5, the middle row. The
    // latitude clamp keeps 1 - s above zero.
    const double y = 0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi);
    const int32_t last = int32_t(n) - 1; // 180° east is the last column, not one outside the world
    // The conversion truncates toward zero, and the clamp keeps the world pixel inside 0..n-1.
    const int32_t px = std::clamp(int32_t(x * n), int32_t(0), last);
    const int32_t py = std::clamp(int32_t(y * n), int32_t(0), last);
    TTilePosition t;
    // Splits the world pixel into a tile and an offset within it. With 256-pixel tiles, px = 700
    // gives tile 2 and pixel 188.
    t.TileX = px / TTile::kSize;
    t.TileY = py / TTile::kSize;
    t.PixelX = px - TTile::kSize * t.TileX;
    t.PixelY = py - TTile::kSize * t.TileY;
    return t;
}

// The inverse of CoordToTilePosition, with no clamping: fy = 0.5 gives t = 0 and latitude 0, and a
// pixel left of the world gives a longitude below -180.
TLatLon TMapThread::TilePositionToCoord(int32_t TileX, int32_t TileY, int32_t zoom, int32_t PixelX, int32_t PixelY)
{
    const double n = worldPixels(zoom);
    const double fx = (double(TTile::kSize) * TileX + PixelX) / n;
    const double fy = (double(TTile::kSize) * TileY + PixelY) / n;
    const double t = kPi - 2 * kPi * fy;
    return {std::atan(std::sinh(t)) * 180 / kPi, 360 * fx - 180};
}

// Integer division truncates toward zero, so a negative x gives a negative pixel part.
// TilePositionToCoord only recombines the two parts linearly, so the coordinate is still correct.
TLatLon TMapThread::PixelToCoord(int32_t x, int32_t y, int32_t zoom)
{
    const int32_t tileX = x / TTile::kSize;
    const int32_t tileY = y / TTile::kSize;
    return TilePositionToCoord(tileX, tileY, zoom, x - TTile::kSize * tileX, y - TTile::kSize * tileY);
}

QPoint TMapThread::CoordToPixel(int32_t zoom, double Lat, double Lon)
{
    const TTilePosition t = CoordToTilePosition(zoom, Lat, Lon);
    return {TTile::kSize * t.TileX + t.PixelX, TTile::kSize * t.TileY + t.PixelY};
}

// Uses the border and FZoomLevel of the last pool update, not a zoom that is still pending.
TLatLon TMapThread::ViewPixelToCoord(int32_t x, int32_t y) const
{
    return PixelToCoord(x + FMapBorder.PixelLeft, y + FMapBorder.PixelTop, FZoomLevel);
}

// The border belongs to FZoomLevel, so the result only matches the view when zoom is FZoomLevel.
QPoint TMapThread::CoordToViewPixel(int32_t zoom, double Lat, double Lon) const
{
    return CoordToPixel(zoom, Lat, Lon) - QPoint(FMapBorder.PixelLeft, FMapBorder.PixelTop);
}

// Accepts the full ±90° range, although StoreCenter later clamps the latitude to kMaxLatitude.
bool TMapThread::IsValidCoord(const TLatLon& value)
{
    return std::isfinite(value.Lat) && std::isfinite(value.Lon) && std::abs(value.Lat) <= 90
        && std::abs(value.Lon) <= 180;
}

int32_t TMapThread::HalfView(int32_t size)
{
    // Rounds to nearest, with ties going to even under the default rounding mode: 801 gives 400
    // and 803 gives 402.
    return int32_t(std::nearbyint(size / 2.0));
}

// Places the centre pixel at the view's middle, then walks up and left for as long as a gap shows,
// and counts down and right while the view goes on, never leaving the world's N tiles. With
// 256-pixel tiles, H = 600 and c.PixelY = 100, OffY starts at 200. One step up makes it -56, and
// LastY gains one row, so the rows cover -56..712.
TTileLayout TMapThread::LayoutTiles(const TLatLon& center, int32_t zoom, int32_t W, int32_t H)
{
    zoom = clampZoom(zoom);
    const int32_t N = tilesPerRow(zoom);
    const TTilePosition c = CoordToTilePosition(zoom, center.Lat, center.Lon);
    const int32_t halfW = HalfView(W);
    const int32_t halfH = HalfView(H);
    TTileLayout L;
    L.OffX = halfW - c.PixelX;
    L.OffY = halfH - c.PixelY;

    L.FirstY = c.TileY;
    while (L.OffY > 0 && L.FirstY > 0) {
        --L.FirstY;
        L.OffY -= TTile::kSize;
    }
    L.LastY = c.TileY;
    for (int32_t bottom = halfH - c.PixelY + TTile::kSize; H > bottom && L.LastY < N - 1; bottom += TTile::kSize)
        ++L.LastY;

    L.FirstX = c.TileX;
    while (L.OffX > 0 && L.FirstX > 0) {
        --L.FirstX;
        L.OffX -= TTile::kSize;
    }
    L.LastX = c.TileX;
    for (int32_t right = halfW - c.PixelX + TTile::kSize; W > right && L.LastX < N - 1; right += TTile::kSize)
        ++L.LastX;

    // This runs after the walks, so a world smaller than the view, or one that ends short of an
    // edge, is centred or shifted.
    placeTiles(L.OffX, TTile::kSize * (L.LastX - L.FirstX + 1), W);
    placeTiles(L.OffY, TTile::kSize * (L.LastY - L.FirstY + 1), H);

    TMapBorder& b = L.Border;
    // The world pixel at the view's top-left corner; UpdatePool stores it as FMapBorder for every
    // view-to-world conversion.
    b.PixelTop = TTile::kSize * L.FirstY - L.OffY;
    b.PixelBottom = b.PixelTop + H;
    b.PixelLeft = TTile::kSize * L.FirstX - L.OffX;
    b.PixelRight = b.PixelLeft + W;
    // The corner coordinates come from the world pixels, so they can lie beyond ±180° when the
    // world is narrower than the view.
    const TLatLon topLeft = PixelToCoord(b.PixelLeft, b.PixelTop, zoom);
    const TLatLon bottomRight = PixelToCoord(b.PixelRight, b.PixelBottom, zoom);
    b.CoordTop = topLeft.Lat;
    b.CoordLeft = topLeft.Lon;
    b.CoordBotoom = bottomRight.Lat;
    b.CoordRight = bottomRight.Lon;
    return L;
}

// ---------------------------------------------------------------------------------------------
// Worker

TMapThread::TMapThread(TPaintBox* paintBox, TCallBack mouseCoordChanged, TCallBack centerCoordChanged,
                       std::function<void(TMarker*)> markerCoordChanged)
    : FPaintBox(paintBox)
    , FMouseCoordChanged(std::move(mouseCoordChanged))
    , FCenterCoordChanged(std::move(centerCoordChanged))
    , FMarkerCoordChanged(std::move(markerCoordChanged))
{
    // The filter feeds wheel and mouse events to eventFilter.
    FPaintBox->installEventFilter(this);
    // The wheel zooms only in a gesture begun over the map; a page scrolling under the pointer goes on.
    TWheelGuard::AddWheelView(FPaintBox);
    // Moves without a pressed button also arrive, for the coordinate callback and the marker hover
    // test.
    FPaintBox->setMouseTracking(true);
    FPaintBox->OnPaint = [this](QPainter& painter) { Paint(painter); };
    FPaintBox->setCursor(Qt::CrossCursor);
    // One timer serves every failed tile; ScheduleRetry sets it to the earliest due time.
    FRetryTimer = std::make_unique<QTimer>();
    FRetryTimer->setSingleShot(true);
    FRetryTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(FRetryTimer.get(), &QTimer::timeout, this, [this] { RetryFailedTiles(); });
    // Started last, so Execute only ever sees members that are fully set up.
    FThread = std::thread([this] { Execute(); });
}

TMapThread::~TMapThread()
{
    // Detaching first stops events and paints from reaching an object that is being torn down.
    Detach();
    {
        // Set under the lock, so Execute cannot test the flag and then sleep through the
        // notification.
        std::lock_guard lock(FEventLock);
        FTerminated = true;
    }
    FEvent.notify_all();
    // A pool update may be waiting for the main thread: it is served here and does nothing.
    TMainThread::Join(FThread);

    // Markers and lines belong to this object; callers' pointers are invalid after this.
    for (TMarker* marker : std::as_const(FMarkers))
        delete marker;
    FMarkers.clear();
    FHoverMarker = nullptr;
    for (TPolyLine* line : std::as_const(FPolyLines))
        delete line;
    FPolyLines.clear();
    std::lock_guard lock(FCS_Tiles);
    for (auto& entry : FTilePool)
        entry.second->Terminate(); // all at once, then each is joined
    FTilePool.clear();
}

void TMapThread::Detach()
{
    // Safe to call twice; the destructor calls it again after any earlier call.
    if (FDetached)
        return;
    FDetached = true;
    FRetryTimer->stop();
    FPaintBox->removeEventFilter(this);
    FPaintBox->OnPaint = nullptr;
}

void TMapThread::Update()
{
    {
        std::lock_guard lock(FEventLock);
        // Several calls before the thread wakes fold into a single pass.
        FSignalled = true;
    }
    FEvent.notify_all();
}

void TMapThread::Execute()
{
    for (;;) {
        {
            std::unique_lock lock(FEventLock);
            // The predicate guards against spurious wakeups and against a signal sent before the
            // wait began.
            FEvent.wait(lock, [this] { return FSignalled || FTerminated; });
            if (FTerminated)
                return;
            FSignalled = false;
        }
        // The zoom is applied together with the pool update, so the main thread always sees a zoom
        // level and the border that goes with it.
        TMainThread::Synchronize([this] {
            // Checked again on the main thread, because the destructor may have set the flag while
            // this call was waiting to run.
            if (FTerminated)
                return;
            FZoomLevel = FZoomLevelChange;
            UpdateTiles();
            FPaintBox->update();
        });
    }
}

void TMapThread::RequestRepaint()
{
    TPaintBox* box = FPaintBox;
    // Queued, so tile threads can call it. Only the box pointer is captured, not this.
    QMetaObject::invokeMethod(box, [box] { box->update(); }, Qt::QueuedConnection);
}

void TMapThread::TileDone()
{
    // Runs on a tile's thread once its download ends.
    RequestRepaint();
    // Queued to the worker: dropped should the worker be gone by then.
    QMetaObject::invokeMethod(this, [this] { ScheduleRetry(); }, Qt::QueuedConnection);
}

void TMapThread::ScheduleRetry()
{
    // Returns at once after Detach, which has already stopped the timer.
    if (FDetached)
        return;
    std::optional<std::chrono::steady_clock::time_point> due;
    {
        std::lock_guard lock(FCS_Tiles);
        for (const auto& entry : FTilePool) {
            const TTile& tile = *entry.second;
            // Only tiles in view count, so a failed tile that scrolled away is not retried.
            if (tile.InView() && tile.Failed())
                due = std::min(due.value_or(std::chrono::steady_clock::time_point::max()), tile.RetryDue());
        }
    }
    if (!due) {
        FRetryTimer->stop();
        return;
    }
    // Rounded up, so the timer does not find the tile a moment short of its time.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - std::chrono::steady_clock::now());
    // A due time already past gives 0, so the timer fires at once. 1500.2 ms ahead gives 1501.
    FRetryTimer->start(int(std::clamp<int64_t>(wait.count(), 0, std::numeric_limits<int>::max())));
}

void TMapThread::RetryFailedTiles()
{
    // A hidden map waits: showing it updates the pool, which tries its due tiles again.
    if (FDetached || !FPaintBox->isVisible())
        return;
    {
        std::lock_guard lock(FCS_Tiles);
        // TryAgain restarts only tiles whose RetryMs has passed; ScheduleRetry then times the
        // rest.
        for (const auto& entry : FTilePool)
            if (entry.second->InView())
                entry.second->TryAgain();
    }
    ScheduleRetry();
}

void TMapThread::UpdateTiles()
{
    UpdatePool();
    ScheduleRetry();
}

void TMapThread::UpdatePool()
{
    // The zoom is read once, so every key and position in the pass uses the same level.
    const int32_t z = FZoomLevel;
    std::lock_guard lock(FCS_Tiles);
    std::vector<TTileKey> removal;
    try {
        for (auto& [key, tile] : FTilePool) {
            tile->SetInView(false);
            const ETileState state = tile->State();
            // Going Inactive starts the tile's ageing clock; a tile that ages out becomes
            // TS_Depricated and is collected by a later pass.
            if (state == TS_Loading || state == TS_Active)
                tile->SetState(TS_Inactive);
            else if (state == TS_Depricated)
                removal.push_back(key);
        }
    } catch (...) {
        qDebug("Exception Deactivate");
    }

    const TTileLayout L = LayoutTiles(FCenter, z, FPaintBox->width(), FPaintBox->height());
    FMapBorder = L.Border;
    // A map nobody sees (a page on a hidden tab) downloads nothing; showing it updates the view.
    const bool shown = FPaintBox->isVisible();
    // When the box is hidden, no tile is put in view or created, and all tiles in the pool age
    // out.
    for (int32_t y = L.FirstY; shown && y <= L.LastY; ++y) {
        for (int32_t x = L.FirstX; x <= L.LastX; ++x) {
            const TTileKey key{z, x, y};
            TTile* tile = nullptr;
            if (auto found = FTilePool.find(key); found != FTilePool.end()) {
                tile = found->second.get();
                // Activate does not wake the tile's thread, so a pending ageing wait ends and
                // finds the tile Active again.
                tile->Activate();
                // After an outage the view would stay empty for as long as it shows these tiles.
                tile->TryAgain();
                // A deprecated tile that is back in view stays in the pool.
                removal.erase(std::remove(removal.begin(), removal.end(), key), removal.end());
            } else {
                // The new tile starts its own thread; its callback is TileDone.
                auto created = std::make_unique<TTile>(z, x, y, [this] { TileDone(); }, FTileSource);
                tile = created.get();
                FTilePool.emplace(key, std::move(created));
            }
            // View pixels: the first column starts at OffX, and each later one is kSize further
            // on.
            tile->SetLeft(TTile::kSize * (x - L.FirstX) + L.OffX);
            tile->SetTop(TTile::kSize * (y - L.FirstY) + L.OffY);
            tile->SetInView(true);
        }
    }

    try {
        // All tiles are terminated before any is erased, so the joins in their destructors do not
        // wait one after another.
        for (const TTileKey& key : removal)
            FTilePool.at(key)->Terminate();
        for (const TTileKey& key : removal)
            FTilePool.erase(key);
    } catch (...) {
        qDebug("Exception: Remove Deprictaed");
    }
}

QList<TTile*> TMapThread::Tiles() const
{
    QList<TTile*> tiles;
    std::lock_guard lock(FCS_Tiles);
    try {
        for (const auto& entry : FTilePool)
            if (entry.second->State() == TS_Active)
                tiles.append(entry.second.get());
    } catch (...) {
        qDebug("Exception: GetTile");
    }
    return tiles;
}

TTile* TMapThread::Tile(const TTileKey& key) const
{
    std::lock_guard lock(FCS_Tiles);
    const auto found = FTilePool.find(key);
    // Null when the pool has no tile for the key.
    return found == FTilePool.end() ? nullptr : found->second.get();
}

int TMapThread::PoolSize() const
{
    std::lock_guard lock(FCS_Tiles);
    return int(FTilePool.size());
}

// ---------------------------------------------------------------------------------------------
// View state

void TMapThread::SetZoomLevel(int32_t value)
{
    // Compared with the applied zoom, not the pending one. Values out of range are ignored without
    // notice.
    if (value < 0 || value > kMaxZoom || value == FZoomLevel)
        return;
    FZoomLevelChange = value;
    Update();
}

void TMapThread::SetCenter(const TLatLon& value)
{
    if (!IsValidCoord(value))
        return;
    const TLatLon before = FCenter;
    StoreCenter(value);
    // Compared after clamping, so a latitude that clamps to the current centre does not wake the
    // thread.
    if (FCenter.Lat != before.Lat || FCenter.Lon != before.Lon)
        Update();
}

void TMapThread::StoreCenter(const TLatLon& value)
{
    // Stores the centre without any callback or Update; callers decide whether to notify.
    FCenter.Lat = std::clamp(value.Lat, -kMaxLatitude, kMaxLatitude);
    FCenter.Lon = std::clamp(value.Lon, -180.0, 180.0);
}

// ---------------------------------------------------------------------------------------------
// Markers and lines

TMarker* TMapThread::AddMarker(const QString& Title, const TLatLon& Position, const QPoint& Anchor, const QImage& Icon)
{
    auto* marker = new TMarker;
    marker->Title = Title;
    marker->Position = Position;
    marker->Anchor = Anchor;
    marker->Icon = Icon;
    // The title shows once the pointer has rested this long on the marker.
    marker->ShowTimer->setInterval(kShowTitleMs);
    QObject::connect(marker->ShowTimer.get(), &QTimer::timeout, this, [this, marker] { ShowTimerTick(marker); });
    {
        std::lock_guard lock(FCS_Markers);
        // The marker is owned here until RemoveMarker, ClearMarkers or the destructor deletes it.
        FMarkers.append(marker);
    }
    Update();
    return marker;
}

void TMapThread::FreeMarker(TMarker* marker)
{
    // HoverTest and MouseMove would otherwise use a freed marker.
    if (FHoverMarker == marker)
        FHoverMarker = nullptr;
    delete marker;
}

bool TMapThread::RemoveMarker(TMarker* marker)
{
    bool found = false;
    {
        std::lock_guard lock(FCS_Markers);
        found = FMarkers.removeOne(marker);
    }
    if (found)
        FreeMarker(marker);
    // Updates even when the marker was not found.
    Update();
    return found;
}

void TMapThread::ClearMarkers()
{
    QList<TMarker*> markers;
    {
        std::lock_guard lock(FCS_Markers);
        // Swapped out under the lock, so the deletes happen without holding it.
        markers.swap(FMarkers);
    }
    for (TMarker* marker : std::as_const(markers))
        FreeMarker(marker);
    Update();
}

QList<TMarker*> TMapThread::Markers() const
{
    std::lock_guard lock(FCS_Markers);
    return FMarkers;
}

TPolyLine* TMapThread::AddPolyLine(const QString& Title)
{
    // The line repaints the map through this callback whenever it changes; no pool update is
    // needed.
    auto* line = new TPolyLine([this] { RequestRepaint(); });
    line->SetTitle(Title);
    line->SetColor(Qt::red);
    std::lock_guard lock(FCS_PolyLine);
    FPolyLines.append(line);
    return line;
}

bool TMapThread::RemovePolyLine(TPolyLine* line)
{
    bool found = false;
    {
        std::lock_guard lock(FCS_PolyLine);
        found = FPolyLines.removeOne(line);
    }
    if (found) {
        // Dropped before the delete, so the line cannot call back into this object while it is
        // destroyed.
        line->ClearCallBack();
        delete line;
    }
    Update();
    return found;
}

void TMapThread::ClearPolyLines()
{
    QList<TPolyLine*> lines;
    {
        std::lock_guard lock(FCS_PolyLine);
        lines.swap(FPolyLines);
    }
    for (TPolyLine* line : std::as_const(lines)) {
        line->ClearCallBack();
        delete line;
    }
    Update();
}

QList<TPolyLine*> TMapThread::PolyLines() const
{
    std::lock_guard lock(FCS_PolyLine);
    return FPolyLines;
}
