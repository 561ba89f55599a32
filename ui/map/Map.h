#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSslConfiguration>
#include <QString>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class QEventLoop;
class QPainter;
class QTimer;
class QUrl;
class QWheelEvent;

// A slippy map of OpenStreetMap raster tiles (Web Mercator, 256 x 256 pixel tiles, zoom 0 to 20).
// TTile downloads one tile on a thread of its own; TMapThread keeps the view's state, the tile pool,
// markers and lines and updates the pool on its thread's request; TKXMap is the widget pages embed.

struct TLatLon {
    double Lat = 0;
    double Lon = 0;
};

struct TTileKey {
    int32_t Zoom = 0;
    int32_t PosX = 0;
    int32_t PosY = 0;
    friend auto operator<=>(const TTileKey&, const TTileKey&) = default;
};

struct TTilePosition {
    int32_t TileX = 0;
    int32_t TileY = 0;
    int32_t PixelX = 0;
    int32_t PixelY = 0;
};

struct TMapBorder {
    int32_t PixelTop = 0;
    int32_t PixelBottom = 0;
    int32_t PixelLeft = 0;
    int32_t PixelRight = 0;
    double CoordTop = 0;
    double CoordBotoom = 0;
    double CoordLeft = 0;
    double CoordRight = 0;
};

enum ETileState : int { TS_Loading, TS_Active, TS_Inactive, TS_Depricated, TS_NotLoaded };

using TCallBack = std::function<void()>;

// Where and how tiles are fetched. An empty BaseAddress means the program's tile server.
struct TTileSource {
    static constexpr int kDefaultTimeoutMs = 5000; // one try: TLS handshake and a tile
    static constexpr int kDefaultAgeingMs = 30000;  // how long a tile out of view is kept
    static constexpr int kDefaultRetryMs = 30000;   // from a failed tile's last try to its next round

    QString BaseAddress;
    QSslConfiguration SslConfiguration = QSslConfiguration::defaultConfiguration();
    int TimeoutMs = kDefaultTimeoutMs;
    int AgeingMs = kDefaultAgeingMs;
    int RetryMs = kDefaultRetryMs;
};

// One map tile. Its thread downloads the image once (up to three tries; a tile whose tries all
// failed gets another round when its map asks) and, after the tile has left the view, ages it out.
// State and image are shared with the main thread under FLock.
class TTile {
public:
    static constexpr int kSize = 256;
    static constexpr int kTries = 3;
    static constexpr int kMaxDownloads = 2; // at once, for the whole program (tile server policy)

    TTile(int32_t zoom, int32_t x, int32_t y, TCallBack callBack, TTileSource source = {});
    ~TTile();
    TTile(const TTile&) = delete;
    TTile& operator=(const TTile&) = delete;

    ETileState State() const;
    // Stores the state and wakes the thread.
    void SetState(ETileState value);
    // The pool update's mark for a tile in view: TS_Active without waking the thread.
    void Activate();

    TTileKey Key() const { return {FZoom, FPosX, FPosY}; }
    int32_t PosX() const { return FPosX; }
    int32_t PosY() const { return FPosY; }
    // The whole picture once a try has succeeded, else a null image.
    QImage Image() const;
    // The last round of tries all failed and no other has begun.
    bool Failed() const;
    // When a failed tile may begin its next round (its last try plus RetryMs).
    std::chrono::steady_clock::time_point RetryDue() const;
    // How many rounds of tries have ended.
    int Rounds() const;
    // A failed tile whose last try is at least RetryMs ago begins another round of tries; true when
    // it did. Waiting that long keeps a tile to kTries requests per RetryMs.
    bool TryAgain();

    // Main thread only, written by the pool update.
    int32_t Left() const { return FLeft; }
    void SetLeft(int32_t value) { FLeft = value; }
    int32_t Top() const { return FTop; }
    void SetTop(int32_t value) { FTop = value; }
    bool InView() const { return FInView; }
    void SetInView(bool value) { FInView = value; }

    // Asks the thread to end, ending a download under way, without waiting for it.
    void Terminate();

    // The tile server used when a source names none: Settings.ini's address, checked.
    static QString DefaultServer();
    static void SetDefaultServer(const QString& value);
    static constexpr const char* kOpenStreetMapServer = "https://tile.openstreetmap.org/";
    // The server taken when no valid address is set: the public OpenStreetMap server. Window tests
    // point it at a closed local port so that no test fetches tiles from afar.
    static QString BuiltInServer();
    static void SetBuiltInServer(const QString& value);
    // An http or https address with a host, ending in "/"; anything else gives the built-in server.
    static QString CheckedServer(const QString& value);
    // Whether the value is such an address ("/" at its end or not).
    static bool ValidServer(const QString& value);
    static QUrl TileUrl(const QString& base, int32_t zoom, int32_t x, int32_t y);
    static QByteArray UserAgent();

private:
    void Execute();
    void Download();
    QImage Fetch(const QUrl& url);

    const int32_t FZoom;
    const int32_t FPosX;
    const int32_t FPosY;
    const TCallBack FCallBack;
    const TTileSource FSource;
    int32_t FLeft = 0;
    int32_t FTop = 0;
    bool FInView = false;

    mutable std::mutex FLock; // guards every field below
    std::condition_variable FEvent;
    bool FSignalled = true;    // the first cycle runs at once
    ETileState FState = TS_Loading;
    bool FStateChanged = false;
    bool FNeedsDownload = true; // taken by the next cycle whatever the state is by then
    bool FFailed = false;
    int FRounds = 0;
    std::chrono::steady_clock::time_point FLastTry; // when the last try ended
    int FCycleTime = -1;        // ms; -1 waits without time-out
    QImage FImage;
    QEventLoop* FLoop = nullptr; // the download's loop while one runs
    std::atomic<bool> FTerminated = false;

    std::thread FThread;
};

// A marker shown at a position with its icon; Anchor is the icon's pixel that sits on Position.
class TMarker {
public:
    TMarker();
    ~TMarker();

    QString Title;
    TLatLon Position;
    QImage Icon;
    QPoint Anchor;
    std::unique_ptr<QTimer> ShowTimer;
    bool ShowTitle = false;
};

// A line through geographic points; every change calls the callback (the map's repaint request).
class TPolyLine {
public:
    explicit TPolyLine(TCallBack callBack);

    QString Title() const { return FTitle; }
    void SetTitle(const QString& value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);
    QList<TLatLon> Points() const { return FPoints; }
    void SetPoints(const QList<TLatLon>& value);
    void AddPoint(double Lat, double Lon);
    void AddPoint(const TLatLon& point);
    // A valid index (from 0) removes that point; the callback is called either way.
    bool RemovePoint(int index);
    void ClearCallBack() { FCallBack = nullptr; }

private:
    void Changed();

    QString FTitle;
    QColor FColor;
    QList<TLatLon> FPoints;
    TCallBack FCallBack;
};

// The drawing surface: paints and reports double clicks through its handlers.
class TPaintBox : public QWidget {
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    std::function<void(QPainter&)> OnPaint;
    TCallBack OnDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Which tiles cover a view and where the first of them lies (a pure function of centre, zoom and size).
struct TTileLayout {
    int32_t FirstX = 0;
    int32_t LastX = 0;
    int32_t FirstY = 0;
    int32_t LastY = 0;
    int32_t OffX = 0; // view position of tile (FirstX, FirstY)
    int32_t OffY = 0;
    TMapBorder Border;
};

// The map's worker: view state, tile pool, markers and lines. Its thread wakes on every change of
// the view and has the pool updated on the main thread; mouse handling, painting, markers, lines
// and the callbacks run on the main thread. A failed tile in view of a shown map is tried again
// once its retry time has passed, whether the view changes or not. The paint box must outlive the
// worker.
class TMapThread : public QObject {
public:
    static constexpr int32_t kMaxZoom = 20;
    static constexpr int32_t kMaxWheelZoom = 19;
    static constexpr double kMaxLatitude = 85.0511; // the edge of the Web Mercator square
    static constexpr int kShowTitleMs = 1000;

    TMapThread(TPaintBox* paintBox, TCallBack mouseCoordChanged, TCallBack centerCoordChanged,
               std::function<void(TMarker*)> markerCoordChanged);
    ~TMapThread() override;

    // Signals the thread: the view changed.
    void Update();
    // Pans so the view follows the cursor (screen position) from where the left button went down.
    void MoveByPixel(int32_t x, int32_t y);

    TMarker* AddMarker(const QString& Title, const TLatLon& Position, const QPoint& Anchor, const QImage& Icon);
    bool RemoveMarker(TMarker* marker);
    void ClearMarkers();
    TPolyLine* AddPolyLine(const QString& Title);
    bool RemovePolyLine(TPolyLine* line);
    void ClearPolyLines();

    // The pool's active tiles, and one pooled tile by key (or none).
    QList<TTile*> Tiles() const;
    TTile* Tile(const TTileKey& key) const;
    int PoolSize() const;
    QList<TMarker*> Markers() const;
    QList<TPolyLine*> PolyLines() const;

    int32_t ZoomLevel() const { return FZoomLevel; }
    int32_t ZoomLevelChange() const { return FZoomLevelChange; }
    // 0 to 20 and different from the zoom in use: asked for and signalled; others ignored.
    void SetZoomLevel(int32_t value);
    TLatLon Center() const { return FCenter; }
    // A centre with no valid coordinate is refused; latitudes are held to the Web Mercator square.
    void SetCenter(const TLatLon& value);
    TLatLon MouseCoord() const { return FMouseCoord; }
    TMapBorder MapBorder() const { return FMapBorder; }
    bool ShowTitles() const { return FShowTitles; }
    void SetShowTitles(bool value) { FShowTitles = value; }
    bool ShowCrossHair() const { return FShowCrossHair; }
    void SetShowCrossHair(bool value) { FShowCrossHair = value; }
    bool DragMarker() const { return FDragMarker; }
    void SetDragMarker(bool value) { FDragMarker = value; }
    // Applies to tiles created from now on.
    TTileSource TileSource() const { return FTileSource; }
    void SetTileSource(const TTileSource& value) { FTileSource = value; }

    // Web Mercator.
    static TTilePosition CoordToTilePosition(int32_t zoom, double Lat, double Lon);
    static TLatLon TilePositionToCoord(int32_t TileX, int32_t TileY, int32_t zoom, int32_t PixelX, int32_t PixelY);
    static TLatLon PixelToCoord(int32_t x, int32_t y, int32_t zoom);
    static QPoint CoordToPixel(int32_t zoom, double Lat, double Lon);
    // View pixels, through the border of the last pool update.
    TLatLon ViewPixelToCoord(int32_t x, int32_t y) const;
    QPoint CoordToViewPixel(int32_t zoom, double Lat, double Lon) const;
    static bool IsValidCoord(const TLatLon& value);
    // Half a view, as the pool update centres it.
    static int32_t HalfView(int32_t size);
    static TTileLayout LayoutTiles(const TLatLon& center, int32_t zoom, int32_t W, int32_t H);

    // Stops mouse handling and painting; the map calls it before it frees the worker.
    void Detach();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Execute();
    // The pool update, then the retry timer for what it left in view.
    void UpdateTiles();
    void UpdatePool();
    void StoreCenter(const TLatLon& value);
    void RequestRepaint();
    // A tile's round of tries ended (tile thread): repaint, and time the retry should it have failed.
    void TileDone();
    // Main thread: arms the retry timer for the first failed tile in view that is due.
    void ScheduleRetry();
    void RetryFailedTiles();
    void FreeMarker(TMarker* marker);
    void Paint(QPainter& painter);
    void PaintMarkers(QPainter& painter, int W, int H);
    void WheelZoom(QWheelEvent* event);
    void MouseMove(const QPoint& p, const QPoint& screen);
    void HoverTest(const QPoint& p);
    void ShowTimerTick(TMarker* marker);

    TPaintBox* FPaintBox;
    TCallBack FMouseCoordChanged;
    TCallBack FCenterCoordChanged;
    std::function<void(TMarker*)> FMarkerCoordChanged;

    // The pool is changed on the main thread only; the lock serves readers of Tiles elsewhere.
    mutable std::mutex FCS_Tiles;
    std::map<TTileKey, std::unique_ptr<TTile>> FTilePool;
    TTileSource FTileSource;

    std::mutex FEventLock; // guards FSignalled
    std::condition_variable FEvent;
    bool FSignalled = false;
    std::atomic<bool> FTerminated = false;
    bool FDetached = false;
    std::unique_ptr<QTimer> FRetryTimer; // main thread

    mutable std::mutex FCS_Markers;
    QList<TMarker*> FMarkers; // owned
    mutable std::mutex FCS_PolyLine;
    QList<TPolyLine*> FPolyLines; // owned

    // Main thread only: the thread applies the zoom asked for inside its hand-off.
    int32_t FZoomLevel = 0;
    int32_t FZoomLevelChange = 0;
    bool FShowTitles = true;
    bool FShowCrossHair = false;
    bool FDragMarker = true;
    TLatLon FCenter;
    TLatLon FCenterStart;
    TMapBorder FMapBorder;
    TLatLon FMouseCoord;
    bool FMouseLeftDown = false;
    QPoint FMouseStart;
    QPoint FMouseLast;
    TMarker* FHoverMarker = nullptr;
    QPoint FHoverAnchorDelta;

    std::thread FThread;
};

// The map widget (611 x 438 at creation). Qt paints through a back buffer, so the map needs no
// panel that suppresses background erasing.
class TKXMap : public QWidget {
public:
    using TOnCoordChanged = std::function<void(TKXMap* Sender, double Lat, double Lon)>;
    using TOnMarkerCoordChanged = std::function<void(TKXMap* Sender, TMarker* LMarker)>;

    explicit TKXMap(QWidget* parent = nullptr);
    ~TKXMap() override;

    void SetCenter(double Lat, double Lon);
    // The default pin, anchored at its tip.
    TMarker* AddMarker(const QString& Title, const TLatLon& Position);
    // The marker owns a copy of the icon, anchored at its middle.
    TMarker* AddMarker(const QString& Title, const TLatLon& Position, const QImage& Icon);
    TMarker* AddMarker(const QString& Title, const TLatLon& Position, const QPoint& Anchor, const QImage& Icon);
    bool RemoveMarker(TMarker* marker);
    void ClearMarkers();
    TPolyLine* AddPolyLine(const QString& Title);
    bool RemovePolyLine(TPolyLine* line);
    void ClearPolyLines();

    int32_t ZoomLevel() const;
    void SetZoomLevel(int32_t value);
    TLatLon Center() const;
    void SetCenter(const TLatLon& value);
    QList<TMarker*> Markers() const;
    QList<TPolyLine*> PolyLines() const;
    bool ShowTitles() const;
    void SetShowTitles(bool value);
    bool ShowCrossHair() const;
    void SetShowCrossHair(bool value);
    bool DragMarker() const;
    void SetDragMarker(bool value);
    // Where tiles come from (tests point the map at their own server and trust their own CA).
    void SetTileSource(const TTileSource& value);

    TMapThread* MapThread() const { return FMapThread.get(); }
    TPaintBox* pbMain = nullptr;

    // The default marker icon: a 37 x 50 red pin whose tip is the bottom centre.
    static QImage DefaultIcon();

    TOnCoordChanged OnMouseCoordChanged;
    TOnCoordChanged OnCenterCoordChanged;
    TOnMarkerCoordChanged OnMarkerCoordChanged;
    TOnCoordChanged OnDblClicked;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MapResize();
    void pbMainDblClick();

    std::unique_ptr<TMapThread> FMapThread;
};
