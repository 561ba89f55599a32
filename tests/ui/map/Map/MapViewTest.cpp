// The map widget offscreen: centre and zoom, dragging, the wheel, markers, events and what it paints.
#include "tests/ui/map/Map/MapFixture.h"

#include <QTest>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

// Fixture for the offscreen map widget. Start builds each map through the base fixture's MakeMap
// and wires the map's four event callbacks into lists, so a test can check which events fired and
// with which coordinates. The lists belong to the fixture, so a test that loops over cases clears
// the ones it checks before each case.
class MapViewTest : public TMapFixture {
protected:
    // A shown map whose worker has applied zoom and centre; counts the map's events.
    std::unique_ptr<TKXMap> Start(int32_t zoom, const TLatLon& center, QSize size = QSize(611, 438))
    {
        auto map = MakeMap(zoom, center, size);
        // Each callback ignores the map pointer and appends what it got, in order of arrival.
        map->OnCenterCoordChanged = [this](TKXMap*, double Lat, double Lon) { FCenters.append({Lat, Lon}); };
        map->OnMouseCoordChanged = [this](TKXMap*, double Lat, double Lon) { FMouse.append({Lat, Lon}); };
        map->OnDblClicked = [this](TKXMap*, double Lat, double Lon) { FDblClicks.append({Lat, Lon}); };
        map->OnMarkerCoordChanged = [this](TKXMap*, TMarker* marker) { FMarkerMoves.append(marker); };
        // EXPECT rather than ASSERT, because ASSERT cannot return a value: a map whose worker
        // never caught up is still returned, and the test fails at its later checks.
        EXPECT_TRUE(Applied(*map));
        return map;
    }

    // The worker has run a pool update for the zoom asked for.
    static bool Applied(const TKXMap& map)
    {
        // Both conditions are needed. The shown zoom must equal the requested zoom, and the pool
        // must be non-empty, because a hidden map's worker also applies the zoom but leaves its
        // pool empty. The map is captured by reference, so it must outlive the wait.
        return WaitUntil([&map] { return map.ZoomLevel() == map.MapThread()->ZoomLevelChange() && map.MapThread()->PoolSize() > 0; });
    }

    static QPoint ViewPixel(const TKXMap& map, const TLatLon& coord)
    {
        // Uses the zoom the map currently shows, so it is only meaningful once Applied has held
        // for the latest zoom change.
        return map.MapThread()->CoordToViewPixel(map.ZoomLevel(), coord.Lat, coord.Lon);
    }

    // One pixel of slack on each axis: (300,200) is near (301,199) but not near (302,200).
    static bool Near(QPoint a, QPoint b) { return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1; }

    // FCenters holds every centre the map reports. FMarkerMoves holds one entry per reported
    // marker move, repeating the same pointer for repeated moves of one marker.
    QList<TLatLon> FCenters;
    QList<TLatLon> FMouse;
    QList<TLatLon> FDblClicks;
    QList<TMarker*> FMarkerMoves;
};

::testing::AssertionResult SameCoord(const TLatLon& a, const TLatLon& b)
{
    // Exact double comparison with no tolerance, so any rounding difference fails and prints both
    // pairs.
    if (a.Lat == b.Lat && a.Lon == b.Lon)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.Lat << ", " << a.Lon << ") != (" << b.Lat << ", " << b.Lon << ")";
}

// A default map is 611 x 438 at zoom 0, centred on (0,0). Centres no map can show are ignored and
// leave the previous centre in place. Zooms outside 0..20 are ignored.
TEST_F(MapViewTest, CentreAndZoomRefuseWhatNoMapShows)
{
    TKXMap map;
    EXPECT_EQ(map.size(), QSize(611, 438));
    EXPECT_EQ(map.ZoomLevel(), 0);
    EXPECT_TRUE(SameCoord(map.Center(), {0, 0}));

    map.SetCenter(54.3, 10.1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const TLatLon& refused : {TLatLon{nan, 0}, TLatLon{0, nan}, TLatLon{inf, 0}, TLatLon{361, 361},
                                   TLatLon{91, 0}, TLatLon{0, -180.5}}) {
        map.SetCenter(refused);
        EXPECT_TRUE(SameCoord(map.Center(), {54.3, 10.1})) << refused.Lat << " " << refused.Lon;
    }
    // 89 is a real latitude, so it is accepted but clamped to kMaxLatitude, and -90 is clamped the
    // same way. 91 and -180.5 are refused, while longitudes of ±180 are kept.
    map.SetCenter(89, 180);
    EXPECT_TRUE(SameCoord(map.Center(), {TMapThread::kMaxLatitude, 180}));
    map.SetCenter(-90, -180);
    EXPECT_TRUE(SameCoord(map.Center(), {-TMapThread::kMaxLatitude, -180}));

    // -1, 21 and 1000 are all ignored, so the requested zoom stays 0. The next call shows that 20
    // is the highest value accepted.
    for (int32_t refused : {-1, 21, 1000})
        map.SetZoomLevel(refused);
    EXPECT_EQ(map.MapThread()->ZoomLevelChange(), 0);
    map.SetZoomLevel(20);
    EXPECT_EQ(map.MapThread()->ZoomLevelChange(), 20);
}

TEST_F(MapViewTest, AHiddenMapDownloadsNothingUntilItIsShown)
{
    auto map = std::make_unique<TKXMap>();
    map->SetTileSource(Source());
    map->SetZoomLevel(6);
    map->SetCenter({54.3, 10.1});
    map->resize(611, 438);
    // The map is never shown here, so the worker runs pool updates but the pool stays empty.
    ASSERT_TRUE(WaitUntil([&] { return map->ZoomLevel() == 6; }));
    // The worker applies a zoom inside the pool update it runs for it: once 7 shows, an update of the
    // hidden map has run since the request.
    map->SetZoomLevel(7);
    ASSERT_TRUE(WaitUntil([&] { return map->ZoomLevel() == 7; }));
    // Checked only after zoom 7 has appeared, so at least one pool update of the hidden map has
    // run and still asked for no tile.
    EXPECT_EQ(map->MapThread()->PoolSize(), 0);
    EXPECT_TRUE(FServer->Requests().isEmpty());

    map->show();
    EXPECT_TRUE(WaitUntil([&] { return map->MapThread()->PoolSize() > 0; }));
    EXPECT_TRUE(WaitUntil([&] { return !FServer->Requests().isEmpty(); }));
}

TEST_F(MapViewTest, DraggingMovesTheMapWithTheCursorAndStopsHalfAViewFromTheWorldsEdge)
{
    struct Case {
        const char* name;
        int32_t zoom;
        QPoint drag;
        // At zoom 2 the world is 4 × 256 = 1024 pixels square, and centre (0,0) sits at (512,512).
        // A drag of (30,-20) moves the map with the cursor, so the centre moves the other way, to
        // (482,532).
        QPoint centre; // world pixel of the centre afterwards
    } cases[] = {
        {"a little", 2, {30, -20}, {482, 532}},
        {"far east", 2, {1000, 0}, {306, 512}},
        {"far west", 2, {-1000, 0}, {718, 512}},
        {"far north", 2, {0, 1000}, {512, 219}},
        {"far south", 2, {0, -1000}, {512, 805}},
        {"world smaller than the view", 0, {300, 200}, {128, 128}},
    };
    // In the far cases the centre stops half a view inside the world's edge: about 305.5 across
    // and 438/2 = 219 down, which gives 306 and 1024 − 306 = 718 across, and 219 and 1024 − 219 =
    // 805 down. At zoom 0 the 256-pixel world is smaller than the view, so the centre stays at
    // (128,128).
    for (const Case& c : cases) {
        FCenters.clear();
        auto map = Start(c.zoom, {0, 0});
        const QPoint start(300, 200);
        Press(map->pbMain, start);
        // Moves the cursor through a third, two thirds and all of the drag. For far east that is
        // (333,0), (667,0) and (1000,0), since QPoint division rounds.
        for (int step = 1; step <= 3; ++step)
            Drag(map->pbMain, start + c.drag * step / 3);
        Release(map->pbMain, start + c.drag);
        const TLatLon centre = map->Center();
        EXPECT_TRUE(Near(TMapThread::CoordToPixel(c.zoom, centre.Lat, centre.Lon), c.centre)) << c.name;
        // A centre that never moves raises no event. Otherwise the last reported centre must equal
        // the final centre exactly.
        if (c.zoom == 0)
            EXPECT_TRUE(FCenters.isEmpty()) << c.name;
        else
            EXPECT_TRUE(!FCenters.isEmpty() && SameCoord(FCenters.last(), centre)) << c.name;
    }
}

TEST_F(MapViewTest, WheelZoomKeepsThePointUnderTheCursorNorthAndSouth)
{
    struct Case {
        const char* name;
        TLatLon centre;
        QPoint cursor;
    } cases[] = {
        {"north", {50, 10}, {150, 100}},
        {"south", {-40, -60}, {450, 350}},
        {"equator", {0, 0}, {500, 50}},
        {"far south", {-70, 120}, {100, 400}},
    };
    for (const Case& c : cases) {
        FCenters.clear();
        auto map = Start(5, c.centre);
        // Taken before the wheel turns. After one step in, this coordinate must map back to within
        // a pixel of the cursor.
        const TLatLon under = map->MapThread()->ViewPixelToCoord(c.cursor.x(), c.cursor.y());
        Wheel(map->pbMain, c.cursor, 120);
        ASSERT_TRUE(Applied(*map));
        EXPECT_EQ(map->ZoomLevel(), 6) << c.name;
        EXPECT_TRUE(Near(ViewPixel(*map, under), c.cursor)) << c.name;
        // One wheel step reports the new centre exactly once.
        EXPECT_EQ(FCenters.size(), 1) << c.name;
    }
}

TEST_F(MapViewTest, WheelStepsAddUpKeepTheCentreOutwardsAndStopAtTheLimits)
{
    auto map = Start(3, {20, 30});
    const QPoint cursor(100, 100);
    Wheel(map->pbMain, cursor, 120);
    // A delta of 15 counts as a whole step, just like 120, so the requested zoom goes from 3 to 5
    // before the worker has applied either step.
    Wheel(map->pbMain, cursor, 15); // any size is one step
    EXPECT_EQ(map->MapThread()->ZoomLevelChange(), 5);
    ASSERT_TRUE(Applied(*map));
    EXPECT_EQ(map->ZoomLevel(), 5);

    FCenters.clear();
    const TLatLon centre = map->Center();
    // Zooming out keeps the centre unchanged and reports no centre event. The sideways wheel event
    // with delta 0 changes nothing.
    Wheel(map->pbMain, cursor, -120);
    Wheel(map->pbMain, {0, 0}, 0); // sideways: nothing
    ASSERT_TRUE(Applied(*map));
    EXPECT_EQ(map->ZoomLevel(), 4);
    EXPECT_TRUE(SameCoord(map->Center(), centre));
    EXPECT_TRUE(FCenters.isEmpty());

    map->SetZoomLevel(0);
    ASSERT_TRUE(Applied(*map));
    // At zoom 0 a step out is ignored.
    Wheel(map->pbMain, cursor, -120);
    EXPECT_EQ(map->MapThread()->ZoomLevelChange(), 0);

    map->SetZoomLevel(19);
    ASSERT_TRUE(Applied(*map));
    // At zoom 19 a step in is ignored, even though SetZoomLevel accepts 20, so the wheel stops one
    // level below.
    Wheel(map->pbMain, cursor, 120);
    EXPECT_EQ(map->MapThread()->ZoomLevelChange(), 19);
}

TEST_F(MapViewTest, MarkersTakeTheirIconsAndAnchors)
{
    TKXMap map;
    const QImage pin = TKXMap::DefaultIcon();
    EXPECT_EQ(pin.size(), QSize(37, 50));
    EXPECT_EQ(qAlpha(pin.pixel(0, 0)), 0);      // transparent around the pin
    EXPECT_GT(qRed(pin.pixel(18, 10)), 150);    // a red head
    EXPECT_GT(qAlpha(pin.pixel(18, 48)), 0);    // its tip at the bottom centre

    TMarker* position = map.AddMarker("Position", {54.3, 10.1});
    // The default anchor is the icon's bottom centre: 37 / 2 = 18 across, 50 down.
    EXPECT_EQ(position->Anchor, QPoint(18, 50));
    EXPECT_EQ(position->Icon.size(), QSize(37, 50));
    EXPECT_EQ(position->ShowTimer->interval(), 1000);
    EXPECT_FALSE(position->ShowTimer->isActive());
    EXPECT_FALSE(position->ShowTitle);

    QImage square(20, 10, QImage::Format_ARGB32);
    square.fill(Qt::blue);
    TMarker* centred = map.AddMarker("Own", {1, 2}, square);
    // An own icon without an anchor is anchored at its centre, so a 20 x 10 icon gives (10,5).
    EXPECT_EQ(centred->Anchor, QPoint(10, 5));
    TMarker* anchored = map.AddMarker("Corner", {3, 4}, QPoint(0, 0), square);
    EXPECT_EQ(anchored->Anchor, QPoint(0, 0));
    EXPECT_EQ(map.Markers(), (QList<TMarker*>{position, centred, anchored}));

    // True only while the map still holds the marker; a second call returns false.
    EXPECT_TRUE(map.RemoveMarker(centred));
    EXPECT_FALSE(map.RemoveMarker(centred));
    EXPECT_EQ(map.Markers(), (QList<TMarker*>{position, anchored}));
    map.ClearMarkers();
    EXPECT_TRUE(map.Markers().isEmpty());
}

TEST_F(MapViewTest, HoveringAMarkerShowsTheMoveCursorAndLaterItsTitle)
{
    auto map = Start(4, {20, 30});
    TMarker* marker = map->AddMarker("Buoy 7\r\nGreen", {20, 30});
    // Shortens the 1000 ms title delay so the wait below ends quickly.
    marker->ShowTimer->setInterval(10);
    const QPoint tip = ViewPixel(*map, marker->Position);
    EXPECT_EQ(map->pbMain->cursor().shape(), Qt::CrossCursor);

    // The anchor is at the icon's bottom, so 30 pixels above the tip lies inside the 50-pixel-tall
    // icon.
    Hover(map->pbMain, tip - QPoint(0, 30));
    EXPECT_EQ(map->pbMain->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_TRUE(marker->ShowTimer->isActive());
    ASSERT_TRUE(WaitUntil([&] { return marker->ShowTitle; }));
    // The title box, in the tool-tip colour, right of the icon.
    const QImage shot = map->grab().toImage();
    // The icon spans from tip.x − 18 to 37 pixels to the right of that, so this point is 6 pixels
    // beyond the icon's right edge and 4 pixels below its top, 50 above the tip.
    const QPoint inBox = tip + QPoint(-18 + 37 + 6, -50 + 4);
    EXPECT_EQ(QColor(shot.pixel(inBox)), map->palette().color(QPalette::ToolTipBase));

    Hover(map->pbMain, tip + QPoint(100, 100));
    EXPECT_FALSE(marker->ShowTitle);
    EXPECT_FALSE(marker->ShowTimer->isActive());
    EXPECT_EQ(map->pbMain->cursor().shape(), Qt::CrossCursor);

    // Neither titles nor dragging: nothing is hovered.
    map->SetShowTitles(false);
    map->SetDragMarker(false);
    Hover(map->pbMain, tip - QPoint(0, 30));
    EXPECT_EQ(map->pbMain->cursor().shape(), Qt::CrossCursor);
}

TEST_F(MapViewTest, DraggingAMarkerReportsEveryStepAndKeepsItsGripOnTheIcon)
{
    auto map = Start(6, {-33.9, 18.4});
    map->SetShowTitles(false);
    TMarker* marker = map->AddMarker("Position", {-33.9, 18.4});
    const QPoint tip = ViewPixel(*map, marker->Position);
    // A grip away from the tip. After each step the tip must sit at the tip plus the step, so the
    // icon keeps its place under the cursor.
    const QPoint grip = tip + QPoint(-5, -40);
    const TLatLon centre = map->Center();

    Hover(map->pbMain, grip);
    Press(map->pbMain, grip);
    for (const QPoint step : {QPoint(10, 0), QPoint(40, 25), QPoint(-60, 80)}) {
        Drag(map->pbMain, grip + step);
        EXPECT_TRUE(Near(ViewPixel(*map, marker->Position), tip + step));
    }
    Release(map->pbMain, grip + QPoint(-60, 80));
    // One report per drag step, none for the press or the release, and the map itself does not
    // pan.
    EXPECT_EQ(FMarkerMoves, (QList<TMarker*>{marker, marker, marker}));
    EXPECT_TRUE(SameCoord(map->Center(), centre));
    EXPECT_TRUE(FCenters.isEmpty());
}

TEST_F(MapViewTest, WithoutMarkerDraggingAPressOnAMarkerPansTheMap)
{
    auto map = Start(6, {-33.9, 18.4});
    TMarker* marker = map->AddMarker("Position", {-33.9, 18.4});
    const TLatLon position = marker->Position;
    const QPoint grip = ViewPixel(*map, position) + QPoint(0, -30);
    // With marker dragging off, the press lands on the map rather than the marker, so the drag
    // pans: the marker keeps its coordinate and one centre is reported.
    map->SetDragMarker(false);

    Hover(map->pbMain, grip);
    Press(map->pbMain, grip);
    Drag(map->pbMain, grip + QPoint(50, 0));
    Release(map->pbMain, grip + QPoint(50, 0));
    EXPECT_TRUE(FMarkerMoves.isEmpty());
    EXPECT_TRUE(SameCoord(marker->Position, position));
    EXPECT_EQ(FCenters.size(), 1);
}

TEST_F(MapViewTest, AMarkerRemovedWhileHoveredOrWithoutPositionIsNeverDragged)
{
    auto map = Start(6, {10, 10});
    TMarker* marker = map->AddMarker("Position", {10, 10});
    const QPoint grip = ViewPixel(*map, marker->Position) + QPoint(0, -30);
    Hover(map->pbMain, grip);
    // The cursor still shows the hovered marker when it is removed. The following press must pan
    // instead of dragging the removed marker.
    ASSERT_EQ(map->pbMain->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_TRUE(map->RemoveMarker(marker));
    Press(map->pbMain, grip);
    Drag(map->pbMain, grip + QPoint(20, 20)); // pans
    Release(map->pbMain, grip + QPoint(20, 20));
    EXPECT_TRUE(FMarkerMoves.isEmpty());
    EXPECT_EQ(FCenters.size(), 1);

    // 361 is a coordinate no map shows (SetCenter refuses it). Such a marker is never hovered, at
    // the corners or at the view's centre.
    TMarker* unknown = map->AddMarker("No fix", {361, 361});
    for (const QPoint p : {QPoint(0, 0), QPoint(610, 0), QPoint(305, 219)}) {
        Hover(map->pbMain, p);
        EXPECT_EQ(map->pbMain->cursor().shape(), Qt::CrossCursor);
    }
    EXPECT_TRUE(SameCoord(unknown->Position, {361, 361}));
}

TEST_F(MapViewTest, MouseMovesAndDoubleClicksReportTheCoordinateUnderTheCursor)
{
    auto map = Start(8, {54.3, 10.1});
    const QPoint p(123, 234);
    Hover(map->pbMain, p);
    ASSERT_FALSE(FMouse.isEmpty());
    // Mouse reports must match this conversion exactly, and a double click reports the same
    // coordinate the worker holds as the mouse coordinate.
    const TLatLon expected = map->MapThread()->ViewPixelToCoord(p.x(), p.y());
    EXPECT_TRUE(SameCoord(FMouse.last(), expected));
    EXPECT_TRUE(SameCoord(map->MapThread()->MouseCoord(), expected));
    QTest::mouseDClick(map->pbMain, Qt::LeftButton, Qt::NoModifier, p);
    ASSERT_EQ(FDblClicks.size(), 1);
    EXPECT_TRUE(SameCoord(FDblClicks[0], map->MapThread()->MouseCoord()));
}

TEST_F(MapViewTest, TheViewShowsEachTileWhereTheRequestLogPutsIt)
{
    struct Case {
        int32_t zoom;
        TLatLon centre;
    } cases[] = {{2, {0, -179}}, {10, {54.3, 10.1}}, {0, {0, 0}}};
    for (const Case& c : cases) {
        FServer->ClearLog();
        auto map = Start(c.zoom, c.centre);
        ASSERT_TRUE(WaitLoaded(*map));
        const QImage shot = map->grab().toImage();
        const TTileLayout L = TMapThread::LayoutTiles(c.centre, c.zoom, 611, 438);
        const QRect view(0, 0, 611, 438);
        QRegion covered;
        for (const TTileServer::TRequest& request : FServer->Requests()) {
            int z = 0, x = 0, y = 0;
            ASSERT_EQ(std::sscanf(request.Path.toLatin1().constData(), "/%d/%d/%d.png", &z, &x, &y), 3);
            if (z != c.zoom)
                continue; // a late request of an earlier test's map
            // Column x is drawn 256 pixels right of column x − 1, starting at L.OffX for L.FirstX,
            // so for example column FirstX + 2 starts at OffX + 512.
            const QRect square(L.OffX + 256 * (x - L.FirstX), L.OffY + 256 * (y - L.FirstY), 256, 256);
            const QRect shown = square & view;
            ASSERT_FALSE(shown.isEmpty()) << request.Path.toStdString();
            covered += shown;
            // Checks the top-left corner, bottom-right corner and centre of the tile's visible
            // part against the server's colour for that tile.
            for (const QPoint p : {shown.topLeft(), shown.bottomRight(), shown.center()})
                EXPECT_EQ(QColor(shot.pixel(p)), TTileServer::TileColor(z, x, y)) << request.Path.toStdString();
        }
        // Outside the world the view shows its background.
        for (const QPoint p : {QPoint(0, 0), QPoint(610, 437), QPoint(20, 200), QPoint(600, 200)}) {
            // Points that no requested tile covers must show the Window colour. At zoom 0 the
            // single tile spans view columns 177..432, so (20,200) and (600,200) are background.
            if (!covered.contains(p)) {
                EXPECT_EQ(QColor(shot.pixel(p)), map->palette().color(QPalette::Window)) << c.zoom;
            }
        }
    }
}

TEST_F(MapViewTest, LinesAndTheCrossHairAreDrawnOverTheTiles)
{
    auto map = Start(3, {0, 0});
    ASSERT_TRUE(WaitLoaded(*map));
    TPolyLine* line = map->AddPolyLine("Track");
    EXPECT_EQ(line->Color(), QColor(Qt::red));
    EXPECT_EQ(line->Title(), "Track");
    // Both ends lie on view row 100, so the line runs along that row: (300,100) must be red and
    // (300,105) must not.
    const TLatLon from = map->MapThread()->ViewPixelToCoord(100, 100);
    const TLatLon to = map->MapThread()->ViewPixelToCoord(500, 100);
    line->AddPoint(from);
    line->AddPoint(to.Lat, to.Lon);
    map->SetShowCrossHair(true);
    map->pbMain->update();
    const QImage shot = map->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(300, 100)), QColor(Qt::red));
    EXPECT_NE(QColor(shot.pixel(300, 105)), QColor(Qt::red));
    int black = 0;
    // The cross-hair is drawn at the view's centre, (305,219). More than 3 of the 21 pixels around
    // it on that row must be black.
    for (int x = 305 - 10; x <= 305 + 10; ++x)
        black += QColor(shot.pixel(x, 219)) == QColor(Qt::black) ? 1 : 0;
    EXPECT_GT(black, 3);

    EXPECT_EQ(map->PolyLines(), QList<TPolyLine*>{line});
    EXPECT_TRUE(map->RemovePolyLine(line));
    EXPECT_FALSE(map->RemovePolyLine(line));
    map->AddPolyLine("a");
    map->AddPolyLine("b");
    map->ClearPolyLines();
    EXPECT_TRUE(map->PolyLines().isEmpty());
}

TEST_F(MapViewTest, ALineReportsEveryChangeAndRemovesOnlyPointsItHas)
{
    int changes = 0;
    TPolyLine line([&] { ++changes; });
    line.SetTitle("Route");
    line.SetColor(Qt::blue);
    line.AddPoint(1, 2);
    line.AddPoint(TLatLon{3, 4});
    line.AddPoint(5, 6);
    // The title, the colour and three points make five reported changes.
    EXPECT_EQ(changes, 5);
    struct Case {
        int index;
        bool removed;
        int left;
    } cases[] = {{-1, false, 3}, {3, false, 3}, {1, true, 2}, {0, true, 1}, {1, false, 1}, {0, true, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        changes = 0;
        EXPECT_EQ(line.RemovePoint(c.index), c.removed) << c.index;
        EXPECT_EQ(line.Points().size(), c.left) << c.index;
        EXPECT_EQ(changes, 1) << c.index;
    }
}

} // namespace
