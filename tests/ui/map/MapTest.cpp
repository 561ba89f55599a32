// Web Mercator conversions, the tile layout of a view, the tile server setting.
// The tile pool against a local server and the view's mouse handling are in Map/.
#include "ui/map/Map.h"

#include "tests/support/WorkFolder.h"
#include "ui/window/UnitMain.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(MapConversions, CoordToTilePositionFollowsTheSlippyMapScheme)
{
    struct Case {
        int32_t zoom;
        double lat, lon;
        TTilePosition expected;
    } cases[] = {
        {0, 0, 0, {0, 0, 128, 128}},
        {10, 54.3, 10.1, {540, 327, 186, 84}},
        {2, 0, -179, {0, 2, 2, 0}},
        {3, -33.9, 18.4, {4, 4, 104, 205}},
        {20, 54.3, 10.1, {553706, 335186, 97, 125}},
        // the edges of the Web Mercator square
        {0, 85.0511, 0, {0, 0, 128, 0}},
        {0, -85.0511, 0, {0, 0, 128, 255}},
        // beyond it: held to the square, never a tile outside the world
        {5, 90, 180, {31, 0, 255, 0}},
        {5, -90, -180, {0, 31, 0, 255}},
        {0, 0, 180, {0, 0, 255, 128}},
        {0, 0, 361, {0, 0, 255, 128}},
        {0, 361, 361, {0, 0, 255, 0}},
        // no coordinate at all: the middle of the world
        {4, kNaN, kNaN, {8, 8, 0, 0}},
        {4, kInf, -kInf, {8, 8, 0, 0}},
    };
    for (const Case& c : cases) {
        const TTilePosition t = TMapThread::CoordToTilePosition(c.zoom, c.lat, c.lon);
        EXPECT_EQ(t.TileX, c.expected.TileX) << c.zoom << " " << c.lat << " " << c.lon;
        EXPECT_EQ(t.TileY, c.expected.TileY) << c.zoom << " " << c.lat << " " << c.lon;
        EXPECT_EQ(t.PixelX, c.expected.PixelX) << c.zoom << " " << c.lat << " " << c.lon;
        EXPECT_EQ(t.PixelY, c.expected.PixelY) << c.zoom << " " << c.lat << " " << c.lon;
    }
}

TEST(MapConversions, TilePositionToCoordInvertsTheSchemeForAnyPixelOffset)
{
    struct Case {
        int32_t tileX, tileY, zoom, pixelX, pixelY;
        double lat, lon;
    } cases[] = {
        {0, 0, 0, 128, 128, 0, 0},
        {0, 0, 0, 0, 0, 85.0511287798, -180},
        {0, 0, 0, 256, 256, -85.0511287798, 180},
        {1, 1, 1, 0, 0, 0, 0},
        {0, 0, 1, 256, 256, 0, 0}, // pixels beyond the tile carry into the next
        {2, 2, 1, -256, -256, 0, 0},
        {540, 327, 10, 187, 0, 54.3677585241, 10.1005554199},
    };
    for (const Case& c : cases) {
        const TLatLon coord = TMapThread::TilePositionToCoord(c.tileX, c.tileY, c.zoom, c.pixelX, c.pixelY);
        EXPECT_NEAR(coord.Lat, c.lat, 1e-9) << c.tileX << " " << c.tileY << " " << c.zoom;
        EXPECT_NEAR(coord.Lon, c.lon, 1e-9) << c.tileX << " " << c.tileY << " " << c.zoom;
    }
    // Round trips land on the same world pixel, give or take the one that truncation may cost.
    for (const auto& [lat, lon] : {std::pair{0.0, 0.0}, {54.3, 10.1}, {-33.9, 18.4}, {-70.0, -150.0}, {84.0, 179.0}}) {
        for (int32_t zoom : {0, 5, 12, 20}) {
            const QPoint pixel = TMapThread::CoordToPixel(zoom, lat, lon);
            const TLatLon back = TMapThread::PixelToCoord(pixel.x(), pixel.y(), zoom);
            const QPoint again = TMapThread::CoordToPixel(zoom, back.Lat, back.Lon);
            EXPECT_LE((again - pixel).manhattanLength(), 1) << lat << " " << lon << " " << zoom;
        }
    }
}

TEST(MapConversions, HalfAViewRoundsHalvesToEven)
{
    EXPECT_EQ(TMapThread::HalfView(611), 306);
    EXPECT_EQ(TMapThread::HalfView(437), 218);
    EXPECT_EQ(TMapThread::HalfView(438), 219);
    EXPECT_EQ(TMapThread::HalfView(0), 0);
}

TEST(MapLayout, ViewsAskForTheTilesThatCoverThemAndPlaceThem)
{
    struct Case {
        const char* name;
        int32_t zoom;
        TLatLon center;
        int W, H;
        int32_t firstX, lastX, firstY, lastY, offX, offY;
    } cases[] = {
        // the whole world is narrower than the view: one tile, centred
        {"zoom 0", 0, {0, 0}, 611, 438, 0, 0, 0, 0, 177, 91},
        // half a view from the western edge: two columns, centred, bands on both sides
        {"western edge", 2, {0, -179}, 611, 438, 0, 1, 1, 2, 49, -37},
        {"Kiel", 10, {54.3, 10.1}, 611, 438, 539, 541, 326, 328, -136, -121},
        // a view no bigger than a tile
        {"small", 3, {-33.9, 18.4}, 200, 100, 4, 4, 4, 4, -4, -155},
        // near the northern and southern edges the tiles are shifted so no gap shows above or below
        {"northern edge", 4, {84, 0}, 611, 438, 6, 9, 0, 1, -206, 0},
        {"southern edge", 4, {-84, 0}, 611, 438, 6, 9, 14, 15, -206, -74},
        {"eastern edge", 3, {0, 180}, 611, 438, 6, 7, 3, 4, 49, -37},
    };
    for (const Case& c : cases) {
        const TTileLayout L = TMapThread::LayoutTiles(c.center, c.zoom, c.W, c.H);
        EXPECT_EQ(L.FirstX, c.firstX) << c.name;
        EXPECT_EQ(L.LastX, c.lastX) << c.name;
        EXPECT_EQ(L.FirstY, c.firstY) << c.name;
        EXPECT_EQ(L.LastY, c.lastY) << c.name;
        EXPECT_EQ(L.OffX, c.offX) << c.name;
        EXPECT_EQ(L.OffY, c.offY) << c.name;
        EXPECT_EQ(L.Border.PixelLeft, 256 * c.firstX - c.offX) << c.name;
        EXPECT_EQ(L.Border.PixelTop, 256 * c.firstY - c.offY) << c.name;
        EXPECT_EQ(L.Border.PixelRight - L.Border.PixelLeft, c.W) << c.name;
        EXPECT_EQ(L.Border.PixelBottom - L.Border.PixelTop, c.H) << c.name;
    }
}

TEST(MapLayout, AtZoomZeroTheBorderReachesBeyondTheWorld)
{
    const TTileLayout L = TMapThread::LayoutTiles({0, 0}, 0, 611, 438);
    EXPECT_EQ(L.Border.PixelLeft, -177);
    EXPECT_EQ(L.Border.PixelTop, -91);
    EXPECT_LT(L.Border.CoordLeft, -180);
    EXPECT_GT(L.Border.CoordRight, 180);
    EXPECT_GT(L.Border.CoordTop, 85.06);
    EXPECT_LT(L.Border.CoordBotoom, -85.06);
}

// The public server as the built-in one, for the length of a test (window tests use a closed port).
struct TPublicBuiltInServer {
    const QString saved = TTile::BuiltInServer();
    TPublicBuiltInServer() { TTile::SetBuiltInServer(QString::fromLatin1(TTile::kOpenStreetMapServer)); }
    ~TPublicBuiltInServer() { TTile::SetBuiltInServer(saved); }
};

TEST(MapTileServer, AddressesAreCheckedAndTileUrlsFollowTheScheme)
{
    const TPublicBuiltInServer builtIn;
    const QString osm = QStringLiteral("https://tile.openstreetmap.org/");
    struct Case {
        const char* value;
        QString expected;
    } cases[] = {
        {"", osm},
        {"   ", osm},
        {"https://tiles.example.org/", "https://tiles.example.org/"},
        {"https://tiles.example.org/osm", "https://tiles.example.org/osm/"},
        {" http://10.0.0.5:8080/tiles/ ", "http://10.0.0.5:8080/tiles/"},
        {"file:///etc/", osm},
        {"ftp://tiles.example.org/", osm},
        {"tiles.example.org", osm},
        {"https:///no-host/", osm},
        {"https://tiles.example.org/?key=1", osm},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTile::CheckedServer(QString::fromLatin1(c.value)), c.expected) << c.value;

    EXPECT_EQ(TTile::TileUrl(osm, 10, 539, 326), QUrl("https://tile.openstreetmap.org/10/539/326.png"));
    EXPECT_EQ(TTile::TileUrl(osm, 0, 0, 0), QUrl("https://tile.openstreetmap.org/0/0/0.png"));
    EXPECT_EQ(TTile::UserAgent(), "Brelwick/2.17");
}

TEST(MapTileServer, TheMainWindowReadsAndKeepsTheSetting)
{
    struct Case {
        QString stored;
        QString used;
    } cases[] = {
        {QStringLiteral("https://tiles.example.org/osm"), QStringLiteral("https://tiles.example.org/osm/")},
        {QString(), QStringLiteral("https://tile.openstreetmap.org/")},
        {QStringLiteral("not an address"), QStringLiteral("https://tile.openstreetmap.org/")},
    };
    const TPublicBuiltInServer builtIn;
    for (const Case& c : cases) {
        TWorkFolder folder;
        const QString ini = c.stored.isEmpty() ? QStringLiteral("[Main]\nLanguage=English\n")
                                               : QStringLiteral("[Main]\nMapTileServer=%1\n").arg(c.stored);
        ASSERT_TRUE(folder.Write(QStringLiteral("Settings.ini"), ini.toUtf8()));
        auto window = std::make_unique<TFormMain>();
        EXPECT_EQ(TTile::DefaultServer(), c.used) << c.stored.toStdString();
        window.reset(); // saves the settings
        TIniFile saved;
        ASSERT_TRUE(saved.Load(folder.Path(QStringLiteral("Settings.ini"))));
        EXPECT_EQ(saved.ReadString(QStringLiteral("Main"), QStringLiteral("MapTileServer")), c.used);
    }
    TTile::SetDefaultServer(QString());
}

} // namespace
