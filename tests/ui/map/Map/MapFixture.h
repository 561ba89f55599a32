#pragma once

#include "tests/support/TestWait.h"
#include "tests/tiles/TileServer.h"
#include "ui/map/Map.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSet>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

// Map tests share one local tile server per test suite; each test starts with no faults and an
// empty request log.
class TMapFixture : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!FServer)
            FServer = std::make_unique<TTileServer>();
    }
    static void TearDownTestSuite() { FServer.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(FServer->IsValid()) << FServer->Error().toStdString();
        ASSERT_TRUE(FServer->Start()); // should a test have left it stopped
        FServer->ClearFaults();
        FServer->SetAnswerDelayMs(0);
        // Connections of the previous test have closed before its figures are cleared.
        ASSERT_TRUE(WaitUntil([] { return FServer->InFlight() == 0; }));
        FServer->ClearLog();
    }

    // A try's time-out that no busy machine reaches with a local server, for tests that count what is sent.
    static constexpr int kPatientTimeoutMs = 60000;
    // How long a test waits for tiles that a busy machine may be slow to bring.
    static constexpr int kPatientWaitMs = 120000;

    static TTileSource Source(int timeoutMs = kPatientTimeoutMs, int ageingMs = TTileSource::kDefaultAgeingMs,
                              int retryMs = TTileSource::kDefaultRetryMs)
    {
        TTileSource source;
        source.BaseAddress = FServer->BaseAddress();
        source.SslConfiguration = FServer->ClientConfiguration();
        source.TimeoutMs = timeoutMs;
        source.AgeingMs = ageingMs;
        source.RetryMs = retryMs;
        return source;
    }

    // A shown map of the given size, looking at center from zoom, fetching from the test server.
    static std::unique_ptr<TKXMap> MakeMap(int32_t zoom, const TLatLon& center, QSize size = QSize(611, 438),
                                           const TTileSource& source = Source())
    {
        auto map = std::make_unique<TKXMap>();
        map->SetTileSource(source);
        map->SetZoomLevel(zoom);
        map->SetCenter(center);
        map->resize(size);
        map->show();
        return map;
    }

    // The keys of the tiles that cover the map's view now.
    static QList<TTileKey> InViewKeys(const TKXMap& map)
    {
        const TTileLayout L = TMapThread::LayoutTiles(map.Center(), map.ZoomLevel(), map.pbMain->width(),
                                                      map.pbMain->height());
        QList<TTileKey> keys;
        for (int32_t y = L.FirstY; y <= L.LastY; ++y)
            for (int32_t x = L.FirstX; x <= L.LastX; ++x)
                keys.append({map.ZoomLevel(), x, y});
        return keys;
    }

    // Every tile in view is pooled, active and has its picture.
    static bool Loaded(const TKXMap& map)
    {
        for (const TTileKey& key : InViewKeys(map)) {
            const TTile* tile = map.MapThread()->Tile(key);
            if (!tile || tile->State() != TS_Active || tile->Image().isNull())
                return false;
        }
        return true;
    }

    // Waits until the worker has applied the zoom and centre asked for and the view's tiles are in.
    static bool WaitLoaded(const TKXMap& map, int timeoutMs = kPatientWaitMs)
    {
        return WaitUntil(
            [&map] {
                return map.ZoomLevel() == map.MapThread()->ZoomLevelChange() && map.MapThread()->PoolSize() > 0
                    && Loaded(map);
            },
            timeoutMs);
    }

    static QSet<QString> RequestedPaths()
    {
        QSet<QString> paths;
        for (const TTileServer::TRequest& request : FServer->Requests())
            paths.insert(request.Path);
        return paths;
    }

    // Mouse input with explicit screen positions (QTest moves the cursor rather than sending moves).
    static void Mouse(QWidget* widget, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton,
                      Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent event(type, p, widget->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    static void Press(QWidget* widget, QPoint p) { Mouse(widget, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    static void Drag(QWidget* widget, QPoint p) { Mouse(widget, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    static void Hover(QWidget* widget, QPoint p) { Mouse(widget, QEvent::MouseMove, p); }
    static void Release(QWidget* widget, QPoint p) { Mouse(widget, QEvent::MouseButtonRelease, p, Qt::LeftButton); }
    static void Wheel(QWidget* widget, QPoint p, int delta)
    {
        QWheelEvent event(p, widget->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    }

    static inline std::unique_ptr<TTileServer> FServer;
};
