/*
 * Each tile runs its own thread that downloads its image and ages the tile. Execute sleeps on
 * FEvent and runs Download when FNeedsDownload is set; otherwise it turns an Inactive tile into
 * TS_Depricated after AgeingMs without being reactivated. Download waits for one of the slots
 * shared by every map, fetches a PNG through a local event loop with a timeout and a size limit,
 * and tries kTries times before it marks the tile failed; TryAgain reopens a failed tile once
 * RetryMs has passed. FLock guards the state shared with the pool's thread, and gServerLock guards
 * the default server addresses shared by all tiles.
 */
#include "ui/map/Map.h"

#include "core/MainThread.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <chrono>

namespace {

// A tile is a few kilobytes; a server that sends more is not sending a tile.
constexpr qint64 kMaxTileBytes = 4 * 1024 * 1024;

// The download slots every map shares, so the program never fetches more than kMaxDownloads at once.
struct TDownloadSlots {
    std::mutex Lock;
    std::condition_variable Freed;
    // Download raises this only after waiting for it to drop below kMaxDownloads.
    int Busy = 0;
};

TDownloadSlots& downloadSlots()
{
    // A function-local static is initialised once, even when several tile threads call this first
    // at the same time.
    static TDownloadSlots pool;
    return pool;
}

std::mutex gServerLock; // guards gServer and gBuiltInServer
QString gServer; // empty until a setting names one: the built-in server
QString gBuiltInServer = QString::fromLatin1(TTile::kOpenStreetMapServer);

} // namespace

TTile::TTile(int32_t zoom, int32_t x, int32_t y, TCallBack callBack, TTileSource source)
    : FZoom(zoom)
    , FPosX(x)
    , FPosY(y)
    , FCallBack(std::move(callBack))
    , FSource(std::move(source))
{
    // Started last, after every member the thread reads has been set.
    FThread = std::thread([this] { Execute(); });
}

TTile::~TTile()
{
    // The thread is woken and its fetch stopped before the join, so the join does not wait out a
    // download.
    Terminate();
    TMainThread::Join(FThread);
}

ETileState TTile::State() const
{
    std::lock_guard lock(FLock);
    return FState;
}

void TTile::SetState(ETileState value)
{
    {
        std::lock_guard lock(FLock);
        FState = value;
        // The flag makes Execute's next pass treat this as a transition; for an Inactive tile that
        // starts the ageing timer.
        FStateChanged = true;
        FSignalled = true;
    }
    FEvent.notify_all();
}

void TTile::Activate()
{
    std::lock_guard lock(FLock);
    // No signal: the thread is not woken, and a pending ageing timeout finds the tile Active and
    // waits without limit.
    FState = TS_Active;
}

QImage TTile::Image() const
{
    std::lock_guard lock(FLock);
    return FImage;
}

bool TTile::Failed() const
{
    std::lock_guard lock(FLock);
    return FFailed;
}

std::chrono::steady_clock::time_point TTile::RetryDue() const
{
    std::lock_guard lock(FLock);
    // The time of the last attempt plus RetryMs; ScheduleRetry uses it as the due time.
    return FLastTry + std::chrono::milliseconds(FSource.RetryMs);
}

int TTile::Rounds() const
{
    std::lock_guard lock(FLock);
    return FRounds;
}

bool TTile::TryAgain()
{
    {
        std::lock_guard lock(FLock);
        // Returns false for a tile that has not failed, or one tried too recently, so calling it
        // on every pool update is harmless.
        if (!FFailed || std::chrono::steady_clock::now() < FLastTry + std::chrono::milliseconds(FSource.RetryMs))
            return false;
        FFailed = false;
        FNeedsDownload = true;
        FSignalled = true;
    }
    FEvent.notify_all();
    return true;
}

void TTile::Terminate()
{
    {
        std::lock_guard lock(FLock);
        FTerminated = true;
        FSignalled = true;
        // The loop runs on the tile's thread, so quit is queued to it. The lock keeps FLoop valid,
        // because Fetch clears it under the same lock.
        if (FLoop)
            QMetaObject::invokeMethod(FLoop, &QEventLoop::quit, Qt::QueuedConnection);
    }
    FEvent.notify_all();
    TDownloadSlots& pool = downloadSlots();
    { std::lock_guard lock(pool.Lock); } // a tile waiting for a slot sees the flag before it sleeps again
    pool.Freed.notify_all();
}

void TTile::Execute()
{
    std::unique_lock lock(FLock);
    for (;;) {
        const auto woken = [this] { return FSignalled || FTerminated; };
        bool timedOut = false;
        // A negative cycle time means waiting without a timeout.
        if (FCycleTime < 0)
            FEvent.wait(lock, woken);
        else
            timedOut = !FEvent.wait_for(lock, std::chrono::milliseconds(FCycleTime), woken);
        if (FTerminated)
            break;
        FSignalled = false;
        if (FNeedsDownload) {
            // State changes made meanwhile stay flagged for the next cycle.
            FNeedsDownload = false;
            lock.unlock();
            Download();
            if (FCallBack && !FTerminated)
                FCallBack();
            lock.lock();
            continue;
        }
        const bool changed = FStateChanged;
        FStateChanged = false;
        switch (FState) {
        case TS_Active:
            FCycleTime = -1;
            break;
        case TS_Inactive:
            // The first pass after the tile becomes Inactive starts a wait of AgeingMs. Only a
            // wait that times out with no new change deprecates the tile, and a reactivation in
            // between stops it.
            if (changed) {
                FCycleTime = FSource.AgeingMs;
            } else if (timedOut) {
                FState = TS_Depricated;
                FCycleTime = -1;
            }
            break;
        default:
            break;
        }
    }
}

void TTile::Download()
{
    // The base is chosen at each download, so a change to the default server applies to later
    // downloads.
    const QString base = FSource.BaseAddress.isEmpty() ? DefaultServer() : CheckedServer(FSource.BaseAddress);
    const QUrl url = TileUrl(base, FZoom, FPosX, FPosY);
    TDownloadSlots& pool = downloadSlots();
    for (int tries = kTries; tries > 0 && !FTerminated; --tries) {
        {
            std::unique_lock lock(pool.Lock);
            pool.Freed.wait(lock, [&] { return pool.Busy < kMaxDownloads || FTerminated; });
            if (FTerminated)
                return;
            ++pool.Busy;
        }
        // No lock is held during the fetch, so other tiles and the pool are not blocked.
        const QImage image = Fetch(url);
        {
            std::lock_guard lock(pool.Lock);
            --pool.Busy;
        }
        // Wakes any tile waiting for the slot just freed.
        pool.Freed.notify_all();

        std::lock_guard lock(FLock);
        FLastTry = std::chrono::steady_clock::now();
        if (!image.isNull()) {
            FImage = image;
            // Only a tile that is loading becomes Active. One that went Inactive meanwhile keeps
            // its state but gets the image.
            if (FState == TS_Loading || FState == TS_NotLoaded)
                FState = TS_Active;
            ++FRounds;
            return;
        }
        // The attempt failed, so the loop tries again while tries remain.
        FState = TS_NotLoaded;
    }
    std::lock_guard lock(FLock);
    // A tile stopped by Terminate is not counted as failed. Rounds counts each finished round,
    // whether it succeeded or failed.
    FFailed = !FTerminated;
    if (FFailed)
        ++FRounds;
}

QImage TTile::Fetch(const QUrl& url)
{
    // The manager and the loop live on this tile's thread for a single request.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    request.setSslConfiguration(FSource.SslConfiguration);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    {
        std::lock_guard lock(FLock);
        if (FTerminated)
            return {};
        // Published so Terminate can quit the loop. Checking the flag under the same lock means a
        // Terminate either comes first or finds the loop.
        FLoop = &loop;
    }
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A body larger than 4 MiB is aborted, which finishes the reply with an error.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&reply](qint64 received, qint64) {
        if (received > kMaxTileBytes)
            reply->abort();
    });
    timeout.start(FSource.TimeoutMs);
    // Skips the loop if the reply finished before its signal was connected.
    if (!reply->isFinished())
        loop.exec();
    {
        std::lock_guard lock(FLock);
        FLoop = nullptr;
    }
    // Still unfinished means the timeout or Terminate ended the loop.
    if (!reply->isFinished()) {
        reply->abort();
        return {};
    }
    QImage image;
    // A body that fails to decode as PNG counts as a failed attempt.
    if (reply->error() != QNetworkReply::NoError || !image.loadFromData(reply->readAll(), "PNG"))
        return {};
    return image;
}

QString TTile::DefaultServer()
{
    std::lock_guard lock(gServerLock);
    // An empty gServer means the built-in server, so a later SetBuiltInServer also changes the
    // default.
    return gServer.isEmpty() ? gBuiltInServer : gServer;
}

void TTile::SetDefaultServer(const QString& value)
{
    // An invalid value becomes the built-in server, so it is stored as empty.
    QString checked = CheckedServer(value);
    std::lock_guard lock(gServerLock);
    // The built-in server is kept as "none set", so it follows the built-in one.
    gServer = checked == gBuiltInServer ? QString() : std::move(checked);
}

QString TTile::BuiltInServer()
{
    std::lock_guard lock(gServerLock);
    return gBuiltInServer;
}

void TTile::SetBuiltInServer(const QString& value)
{
    std::lock_guard lock(gServerLock);
    gBuiltInServer = value;
}

bool TTile::ValidServer(const QString& value)
{
    const QUrl url(value.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Accepts only http or https with a host and no query or fragment, so appending a tile path
    // gives a well-formed address.
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        && !url.hasQuery() && !url.hasFragment();
}

QString TTile::CheckedServer(const QString& value)
{
    if (!ValidServer(value))
        return BuiltInServer();
    QString text = value.trimmed();
    // A trailing slash is added so the tile path from TileUrl follows it; a base ending in "tiles"
    // becomes "tiles/".
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return text;
}

QUrl TTile::TileUrl(const QString& base, int32_t zoom, int32_t x, int32_t y)
{
    // Appends zoom/x/y.png: zoom 3, x 4, y 2 gives "3/4/2.png".
    return QUrl(base + QStringLiteral("%1/%2/%3.png").arg(zoom).arg(x).arg(y));
}

QByteArray TTile::UserAgent()
{
    return QByteArrayLiteral("Brelwick/" BRELWICK_VERSION);
}
