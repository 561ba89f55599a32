// Tiles and the tile pool against the local HTTPS tile server.
#include "tests/ui/map/Map/MapFixture.h"

#include "core/MainThread.h"

#include <QImage>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>

namespace {

class MapTileTest : public TMapFixture {
protected:
    // A tile of its own, outside any pool; counts its callbacks.
    std::unique_ptr<TTile> MakeTile(int z, int x, int y, const TTileSource& source)
    {
        return std::make_unique<TTile>(z, x, y, [this] { ++FCallBacks; }, source);
    }

    std::atomic<int> FCallBacks = 0;
};

TEST_F(MapTileTest, ATileFetchesItsPictureOnceWithTheProgramsUserAgentAndNothingElse)
{
    auto tile = MakeTile(3, 4, 2, Source());
    ASSERT_TRUE(WaitUntil([&] { return FCallBacks == 1; }));
    EXPECT_EQ(tile->State(), TS_Active);
    const QImage image = tile->Image();
    ASSERT_EQ(image.size(), QSize(256, 256));
    EXPECT_EQ(QColor(image.pixel(100, 100)), TTileServer::TileColor(3, 4, 2));

    const QList<TTileServer::TRequest> requests = FServer->Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Path, "/3/4/2.png");
    EXPECT_EQ(requests[0].UserAgent, "Brelwick/2.17");
    // Only what the HTTP client sends by itself besides the user agent.
    const QList<QByteArray> client = {"host", "user-agent", "connection", "accept-encoding", "accept-language"};
    for (const QByteArray& name : requests[0].HeaderNames)
        EXPECT_TRUE(client.contains(name)) << name.toStdString();

    // Later state changes never fetch it again.
    tile->SetState(TS_Inactive);
    tile->Activate();
    tile->SetState(TS_Inactive);
    ServeFor(100);
    EXPECT_EQ(FServer->Count("/3/4/2.png"), 1);
}

TEST_F(MapTileTest, AFailingTileIsTriedThreeTimesThenWaitsForItsRetryTime)
{
    struct Case {
        const char* name;
        TTileServer::EFault fault;
        int timeoutMs;
        int minGets;
        int maxGets;
    } cases[] = {
        {"not a PNG", TTileServer::tfNotPng, kPatientTimeoutMs, 3, 3},
        {"server error every time", TTileServer::tfFailFirst, kPatientTimeoutMs, 3, 3},
        // Qt's HTTP layer sends a GET again by itself (up to three more times, as many as fit in the
        // try's time) when the server closes the connection without a word; the tile still makes
        // three tries.
        {"closed without an answer", TTileServer::tfClose, kPatientTimeoutMs, 3, 12},
        // A try that times out before its request has reached the server (a busy machine's
        // handshake) leaves no trace in the log.
        {"answer later than the time-out", TTileServer::tfDelay, 300, 0, 3},
    };
    FServer->SetFaultDelayMs(3000);
    for (const Case& c : cases) {
        FServer->ClearLog();
        FServer->SetFault("/1/1/0.png", c.fault, 100);
        FCallBacks = 0;
        auto tile = MakeTile(1, 1, 0, Source(c.timeoutMs));
        ASSERT_TRUE(WaitUntil([&] { return FCallBacks == 1; }, kPatientWaitMs)) << c.name;
        const int gets = FServer->Count("/1/1/0.png");
        EXPECT_GE(gets, c.minGets) << c.name;
        EXPECT_LE(gets, c.maxGets) << c.name;
        EXPECT_EQ(tile->State(), TS_NotLoaded) << c.name;
        EXPECT_TRUE(tile->Image().isNull()) << c.name;
        EXPECT_TRUE(tile->Failed()) << c.name;
        // In view again it is active, shows nothing and is not fetched again before its retry time.
        tile->Activate();
        tile->SetState(TS_Inactive);
        EXPECT_FALSE(tile->TryAgain()) << c.name;
        ServeFor(100);
        EXPECT_EQ(FServer->Count("/1/1/0.png"), gets) << c.name;
        EXPECT_EQ(FCallBacks, 1) << c.name;
    }
}

TEST_F(MapTileTest, ASuccessAfterFailedTriesMakesTheTileActive)
{
    for (int failures : {1, 2}) {
        FServer->ClearLog();
        FServer->SetFault("/2/3/1.png", TTileServer::tfFailFirst, failures);
        FCallBacks = 0;
        auto tile = MakeTile(2, 3, 1, Source());
        ASSERT_TRUE(WaitUntil([&] { return FCallBacks == 1; })) << failures;
        EXPECT_EQ(FServer->Count("/2/3/1.png"), failures + 1);
        EXPECT_EQ(tile->State(), TS_Active) << failures;
        EXPECT_FALSE(tile->Image().isNull()) << failures;
    }
}

TEST_F(MapTileTest, ANewTileIsFetchedWhateverStateItIsGivenBeforeItsThreadRuns)
{
    FServer->SetAnswerDelayMs(50);
    struct Case {
        const char* name;
        std::function<void(TTile&)> change;
        ETileState after;
    } cases[] = {
        {"left the view", [](TTile& t) { t.SetState(TS_Inactive); }, TS_Inactive},
        {"left and came back", [](TTile& t) { t.SetState(TS_Inactive); t.Activate(); }, TS_Active},
        {"marked active", [](TTile& t) { t.Activate(); }, TS_Active},
    };
    for (const Case& c : cases) {
        FServer->ClearLog();
        FCallBacks = 0;
        auto tile = MakeTile(4, 5, 6, Source());
        c.change(*tile);
        ASSERT_TRUE(WaitUntil([&] { return FCallBacks == 1; })) << c.name;
        EXPECT_EQ(FServer->Count("/4/5/6.png"), 1) << c.name;
        EXPECT_FALSE(tile->Image().isNull()) << c.name;
        EXPECT_EQ(tile->State(), c.after) << c.name;
    }
}

TEST_F(MapTileTest, ATileOutOfViewAgesOutUnlessItComesBack)
{
    auto tile = MakeTile(0, 0, 0, Source(kPatientTimeoutMs, 1000));
    ASSERT_TRUE(WaitUntil([&] { return FCallBacks == 1; }));

    tile->SetState(TS_Inactive);
    ServeFor(50);
    tile->Activate(); // back in view before the ageing time is up
    ServeFor(1200);
    EXPECT_EQ(tile->State(), TS_Active);

    // Left again: the ageing starts over. Whether the tile may have aged out depends on the time
    // that really passed, which a busy machine stretches: the check is made when both spells out
    // of view kept within the ageing time, and the spell is tried again when they did not.
    using Clock = std::chrono::steady_clock;
    const auto ageing = std::chrono::milliseconds(1000);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto beforeLeft = Clock::now();
        tile->SetState(TS_Inactive);
        ServeFor(700);
        const auto beforeAgain = Clock::now();
        tile->SetState(TS_Inactive);
        const auto again = Clock::now();
        ServeFor(700);
        const ETileState state = tile->State();
        if (again - beforeLeft < ageing && Clock::now() - beforeAgain < ageing) {
            EXPECT_EQ(state, TS_Inactive);
            break;
        }
    }
    EXPECT_TRUE(WaitUntil([&] { return tile->State() == TS_Depricated; }, kPatientWaitMs));
}

TEST_F(MapTileTest, ThePoolAsksForExactlyTheTilesOfTheView)
{
    struct Case {
        int32_t zoom;
        TLatLon center;
        QList<std::pair<TTileKey, QPoint>> tiles; // key, view position of its top left corner
    } cases[] = {
        {0, {0, 0}, {{{0, 0, 0}, {177, 91}}}},
        {2, {0, -179}, {{{2, 0, 1}, {49, -37}}, {{2, 1, 1}, {305, -37}}, {{2, 0, 2}, {49, 219}}, {{2, 1, 2}, {305, 219}}}},
        {10, {54.3, 10.1}, {}},
    };
    for (int x = 539; x <= 541; ++x)
        for (int y = 326; y <= 328; ++y)
            cases[2].tiles.append({{10, x, y}, {-136 + 256 * (x - 539), -121 + 256 * (y - 326)}});
    for (const Case& c : cases) {
        FServer->ClearLog();
        auto map = MakeMap(c.zoom, c.center);
        ASSERT_TRUE(WaitLoaded(*map)) << c.zoom;
        QSet<QString> paths;
        for (const auto& [key, position] : c.tiles) {
            paths.insert(TTileServer::TilePath(key.Zoom, key.PosX, key.PosY));
            const TTile* tile = map->MapThread()->Tile(key);
            ASSERT_NE(tile, nullptr) << key.PosX << " " << key.PosY;
            EXPECT_EQ(QPoint(tile->Left(), tile->Top()), position) << key.PosX << " " << key.PosY;
        }
        EXPECT_EQ(RequestedPaths(), paths) << c.zoom;
        EXPECT_EQ(FServer->Requests().size(), c.tiles.size()) << c.zoom;
        EXPECT_EQ(map->MapThread()->PoolSize(), c.tiles.size()) << c.zoom;
        EXPECT_EQ(map->MapThread()->Tiles().size(), c.tiles.size()) << c.zoom;
    }
}

TEST_F(MapTileTest, RapidPoolUpdatesRightAfterTheTilesAreCreatedLoseNoDownload)
{
    FServer->SetAnswerDelayMs(20);
    auto map = MakeMap(10, {54.3, 10.1});
    // Small moves that keep the same tiles in view, each one a pool update of its own; the main
    // thread reads the active tiles meanwhile.
    for (int i = 0; i < 200; ++i) {
        map->SetCenter(54.3, 10.1 + (i % 2 ? 0.0001 : 0.0));
        TMainThread::ServeUntil([] { return false; }, 1);
        EXPECT_LE(map->MapThread()->Tiles().size(), 9);
    }
    ASSERT_TRUE(WaitLoaded(*map));
    EXPECT_EQ(FServer->Requests().size(), 9);
    EXPECT_EQ(RequestedPaths().size(), 9);
    for (const TTileKey& key : InViewKeys(*map)) {
        const TTile* tile = map->MapThread()->Tile(key);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(QColor(tile->Image().pixel(5, 5)), TTileServer::TileColor(key.Zoom, key.PosX, key.PosY));
    }
}

TEST_F(MapTileTest, NoMoreThanTwoDownloadsRunAtOnce)
{
    FServer->SetAnswerDelayMs(200);
    auto map = MakeMap(10, {54.3, 10.1});
    auto other = MakeMap(10, {-33.9, 18.4}); // the limit holds for the whole program
    ASSERT_TRUE(WaitLoaded(*map));
    ASSERT_TRUE(WaitLoaded(*other));
    EXPECT_EQ(FServer->Requests().size(), 18);
    EXPECT_EQ(FServer->MaxInFlight(), TTile::kMaxDownloads);
}

// The keys of the tiles that cover a 611 x 438 view of centre at zoom 10.
QList<TTileKey> viewKeys(const TLatLon& centre)
{
    const TTileLayout L = TMapThread::LayoutTiles(centre, 10, 611, 438);
    QList<TTileKey> keys;
    for (int32_t y = L.FirstY; y <= L.LastY; ++y)
        for (int32_t x = L.FirstX; x <= L.LastX; ++x)
            keys.append({10, x, y});
    return keys;
}

TEST_F(MapTileTest, AfterAnOutageTheViewsFailedTilesAreFetchedAgainOnceTheRetryTimeHasPassed)
{
    constexpr int kRetryMs = 1000;
    const TLatLon centre{54.3, 10.1};
    struct Case {
        const char* name;
        bool unreachable; // else the server answers errors
        int failures;     // errors per tile before its picture
        bool pans;        // the view moves a few pixels back and forth meanwhile, else it stays still
        bool hidden;      // the map is hidden for two retry times once the server is back
    } cases[] = {
        {"server unreachable, still view", true, 0, false, false},
        {"server answering errors, still view", false, TTile::kTries, false, false},
        {"server answering errors for two rounds, still view", false, 2 * TTile::kTries, false, false},
        {"server unreachable, panned view", true, 0, true, false},
        {"server answering errors, panned view", false, TTile::kTries, true, false},
        {"server answering errors for two rounds, panned view", false, 2 * TTile::kTries, true, false},
        {"server unreachable, map hidden meanwhile", true, 0, false, true},
    };
    const QList<TTileKey> keys = viewKeys(centre);
    for (const Case& c : cases) {
        FServer->ClearLog();
        for (const TTileKey& key : keys)
            FServer->SetFault(TTileServer::TilePath(10, key.PosX, key.PosY), TTileServer::tfFailFirst, c.failures);
        if (c.unreachable)
            FServer->Stop();
        const auto created = std::chrono::steady_clock::now();
        auto map = MakeMap(10, centre, QSize(611, 438), Source(kPatientTimeoutMs,
                                                               TTileSource::kDefaultAgeingMs, kRetryMs));
        // Every tile's first round fails (its next one may already be under way).
        const auto allTiles = [&](const std::function<bool(const TTile&)>& holds) {
            for (const TTileKey& key : keys) {
                const TTile* tile = map->MapThread()->Tile(key);
                if (!tile || !holds(*tile))
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(WaitUntil([&] { return allTiles([](const TTile& t) { return t.Rounds() > 0; }); }, kPatientWaitMs))
            << c.name;
        if (c.hidden) {
            // Rounds under way end, and no other begins while the map is hidden.
            map->hide();
            ASSERT_TRUE(WaitUntil([&] { return allTiles([](const TTile& t) { return t.Failed(); }); }, kPatientWaitMs))
                << c.name;
        }
        ASSERT_TRUE(FServer->Start()) << c.name;
        ASSERT_EQ(InViewKeys(*map), keys) << c.name;
        if (c.hidden) {
            ServeFor(2 * kRetryMs);
            EXPECT_EQ(FServer->Requests().size(), 0) << c.name;
            map->show();
        }

        int pans = 0;
        const bool loaded = WaitUntil(
            [&] {
                if (c.pans)
                    map->SetCenter(centre.Lat, centre.Lon + (++pans % 2 ? 0.004 : 0.0));
                return Loaded(*map);
            },
            3 * kRetryMs + kPatientWaitMs);
        ASSERT_TRUE(loaded) << c.name;
        ASSERT_EQ(InViewKeys(*map), keys) << c.name;
        if (!c.pans) {
            EXPECT_EQ(map->MapThread()->Center().Lon, centre.Lon) << c.name;
        }

        const QImage shot = map->grab().toImage();
        for (const TTileKey& key : keys) {
            const TTile* tile = map->MapThread()->Tile(key);
            const QRect shown = QRect(tile->Left(), tile->Top(), TTile::kSize, TTile::kSize) & QRect(0, 0, 611, 438);
            EXPECT_EQ(QColor(shot.pixel(shown.center())), TTileServer::TileColor(10, key.PosX, key.PosY))
                << c.name << " " << key.PosX << " " << key.PosY;
        }

        // A tile that came is not asked for again.
        const QList<TTileServer::TRequest> before = FServer->Requests();
        ServeFor(kRetryMs + 250);
        const QList<TTileServer::TRequest> requests = FServer->Requests();
        EXPECT_EQ(requests.size(), before.size()) << c.name;

        // The server's log: each tile asked for until it came (a try whose answer came too late
        // asks once more), never more than kTries times in kRetryMs, no earlier than kRetryMs after
        // a try the server never saw, two at a time at most.
        std::map<QString, QList<std::chrono::steady_clock::time_point>> times;
        for (const TTileServer::TRequest& request : requests)
            times[request.Path].append(request.At);
        ASSERT_EQ(qsizetype(times.size()), keys.size()) << c.name;
        for (const auto& [path, at] : times) {
            EXPECT_GE(at.size(), c.failures + 1) << c.name << " " << path.toStdString();
            for (qsizetype i = 0; i + TTile::kTries < at.size(); ++i)
                EXPECT_GE(at[i + TTile::kTries] - at[i], std::chrono::milliseconds(kRetryMs))
                    << c.name << " " << path.toStdString();
            if (c.unreachable) {
                EXPECT_GE(at.first() - created, std::chrono::milliseconds(kRetryMs))
                    << c.name << " " << path.toStdString();
            }
        }
        EXPECT_LE(FServer->MaxInFlight(), TTile::kMaxDownloads) << c.name;
        map.reset();
        FServer->ClearFaults();
    }
}

TEST_F(MapTileTest, ATileBackInViewWithinTheAgeingTimeIsNotFetchedAgainOneFreedIs)
{
    struct Case {
        const char* name;
        int ageingMs;
        bool freed;
    } cases[] = {
        {"back in time", kPatientWaitMs, false},
        {"freed meanwhile", 100, true},
    };
    const QString path = TTileServer::TilePath(3, 4, 2);
    for (const Case& c : cases) {
        FServer->ClearLog();
        auto map = MakeMap(3, {40, 10}, QSize(200, 150), Source(kPatientTimeoutMs, c.ageingMs));
        ASSERT_TRUE(WaitLoaded(*map)) << c.name;
        ASSERT_EQ(FServer->Count(path), 1) << c.name;

        map->SetCenter(-40, -150); // far away
        ASSERT_TRUE(WaitLoaded(*map)) << c.name;
        // Pool updates free what has aged out.
        int nudge = 0;
        const bool freed = WaitUntil(
            [&] {
                map->SetCenter(-40, -150 + 0.01 * (++nudge % 2));
                return map->MapThread()->Tile({3, 4, 2}) == nullptr;
            },
            c.freed ? kPatientWaitMs : 300);
        EXPECT_EQ(freed, c.freed) << c.name;

        map->SetCenter(40, 10);
        ASSERT_TRUE(WaitLoaded(*map)) << c.name;
        EXPECT_EQ(FServer->Count(path), c.freed ? 2 : 1) << c.name;
    }
}

TEST_F(MapTileTest, TheProgramsTileServerServesMapsThatNameNone)
{
    TTile::SetDefaultServer(FServer->BaseAddress());
    TTileSource source = Source();
    source.BaseAddress.clear();
    auto map = MakeMap(0, {0, 0}, QSize(611, 438), source);
    EXPECT_TRUE(WaitLoaded(*map));
    EXPECT_EQ(FServer->Count("/0/0/0.png"), 1);
    TTile::SetDefaultServer(QString());
}

TEST_F(MapTileTest, AServerWithoutATrustedCertificateGivesEmptyTilesNotACrash)
{
    TTileSource source = Source(1000);
    source.SslConfiguration = QSslConfiguration::defaultConfiguration();
    source.SslConfiguration.setCaCertificates({}); // trusts nobody
    FServer->ClearLog();
    auto tile = MakeTile(0, 0, 0, source);
    ASSERT_TRUE(WaitUntil([&] { return FCallBacks == 1; }));
    EXPECT_EQ(tile->State(), TS_NotLoaded);
    EXPECT_TRUE(tile->Image().isNull());
    EXPECT_EQ(FServer->Count("/0/0/0.png"), 0); // refused at the handshake
}

TEST_F(MapTileTest, FreeingTheMapWhileTilesLoadIsClean)
{
    FServer->SetAnswerDelayMs(3000);
    auto map = MakeMap(10, {54.3, 10.1});
    ASSERT_TRUE(WaitUntil([] { return FServer->Requests().size() >= 2; }));
    map.reset(); // two downloads under way, seven waiting for their turn

    // A pool update waiting for the main thread when the map goes.
    auto pending = MakeMap(5, {10, 10});
    pending->SetCenter(11, 11);
    pending.reset();

    // A tile freed in the middle of its download.
    auto tile = MakeTile(6, 1, 1, Source());
    ASSERT_TRUE(WaitUntil([] { return FServer->Count("/6/1/1.png") == 1; }));
    tile.reset();
    EXPECT_EQ(FCallBacks, 0);
}

} // namespace
