/*
 * Runs an HTTPS tile server for tests on a thread of its own. The constructor has openssl make a
 * CA and a server certificate in a temporary folder, then Start launches a TTileServerThread whose
 * run() owns a TServerCore listening on the loopback address. Each connection carries one request:
 * its head is read, logged in the shared TState, matched against the faults set per path, and
 * answered after a delay with a PNG, an error or nothing. Settings and the log pass between the
 * test thread and the serving thread through TState, under its Lock, and Stop destroys the thread
 * with the core and every open connection.
 */
#include "tests/tiles/TileServer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <condition_variable>

namespace {

// Each openssl step gets this long (30 s) before MakeCertificates gives up.
constexpr int kOpensslTimeoutMs = 30000;
// A request head that grows past 16 KiB without its blank line gets its connection aborted.
constexpr int kMaxHeadBytes = 16 * 1024;

// Builds the PNG body of one tile, 256 x 256 pixels all of TileColor(z, x, y), encoded in memory,
// so a client can check a tile by any one of its pixels.
QByteArray tilePng(int z, int x, int y)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(TTileServer::TileColor(z, x, y));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Serves on the thread that owns it.
class TServerCore : public QTcpServer {
public:
    // The certificate and key are set on every accepted socket; the state is the one shared with
    // the TTileServer that started the thread.
    TServerCore(std::shared_ptr<TTileServer::TState> state, QSslCertificate cert, QSslKey key)
        : FState(std::move(state))
        , FCert(std::move(cert))
        , FKey(std::move(key))
    {
    }

    // Connections still open go first, so none reports to a server half gone; their requests
    // end unanswered.
    ~TServerCore() override
    {
        // Iterates a copy, since Done removes each socket from FOpen; this brings InFlight back
        // down for requests that will never be answered.
        for (QSslSocket* socket : QSet<QSslSocket*>(FOpen))
            Done(socket);
        // Each socket's signals are cut before it is deleted, so its disconnected handler cannot
        // call Done or deleteLater on a server being destroyed.
        for (QSslSocket* socket : findChildren<QSslSocket*>(QString(), Qt::FindDirectChildrenOnly)) {
            socket->disconnect();
            delete socket;
        }
    }

protected:
    // Wraps each accepted descriptor in a QSslSocket owned by the server; a descriptor that cannot
    // be taken is dropped along with its socket.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(FCert);
        socket->setPrivateKey(FKey);
        // The head gathers across readyRead calls; the lambdas hold it by shared pointer, so it
        // lives as long as the connection that uses it.
        auto head = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, head] {
            // Once the blank line ending the head has arrived, later data is ignored, so Handle
            // runs for this connection exactly once.
            if (head->contains("\r\n\r\n"))
                return; // one request per connection
            head->append(socket->readAll());
            if (head->contains("\r\n\r\n"))
                Handle(socket, *head);
            else if (head->size() > kMaxHeadBytes)
                socket->abort();
        });
        // A client that goes away before its answer still leaves InFlight through Done, which does
        // nothing for a socket already counted out.
        connect(socket, &QSslSocket::disconnected, socket, [this, socket] {
            Done(socket);
            socket->deleteLater();
        });
        // The handshake starts at once; readyRead then delivers decrypted bytes.
        socket->startServerEncryption();
    }

private:
    // Parses the head, logs the request and picks the answer. Example: "GET /3/4/5.png HTTP/1.1"
    // splits on spaces into three parts, so the path is "/3/4/5.png"; header lines split at their
    // first colon, and trimming drops the "\r" each line keeps from the split on "\n".
    void Handle(QSslSocket* socket, const QByteArray& head)
    {
        const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
        TTileServer::TRequest request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.Path = QString::fromLatin1(first.value(1));
        request.At = std::chrono::steady_clock::now();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            request.HeaderNames.append(name);
            if (name == "user-agent")
                request.UserAgent = lines[i].mid(colon + 1).trimmed();
        }

        // seen counts earlier log entries of the same path, taken before this one is appended:
        // tfFailFirst with count 2 answers 500 while seen is 0 and 1, and the tile from the third
        // request on. ClearLog starts that count over.
        TTileServer::EFault fault = TTileServer::tfNone;
        int count = 0;
        int delay = 0;
        int seen = 0;
        {
            std::lock_guard lock(FState->Lock);
            for (const TTileServer::TRequest& earlier : std::as_const(FState->Log))
                seen += earlier.Path == request.Path ? 1 : 0;
            FState->Log.append(request);
            const auto found = FState->Faults.constFind(request.Path);
            if (found != FState->Faults.constEnd()) {
                fault = found->first;
                count = found->second;
            }
            // tfDelay holds its answer for FaultDelayMs; every other answer waits AnswerDelayMs.
            delay = fault == TTileServer::tfDelay ? FState->FaultDelayMs : FState->AnswerDelayMs;
            // InFlight rises here and falls in Done; MaxInFlight keeps its peak since the last
            // ClearLog.
            ++FState->InFlight;
            FState->MaxInFlight = std::max(FState->MaxInFlight, FState->InFlight);
        }
        // FOpen marks the request as unanswered, which Done checks so InFlight falls once per
        // request.
        FOpen.insert(socket);

        int z = 0, x = 0, y = 0;
        // A path such as "/3/4/5.png" gives z 3, x 4 and y 5; a path that does not yield three
        // numbers gets 404 below.
        const bool tile = std::sscanf(request.Path.toLatin1().constData(), "/%d/%d/%d.png", &z, &x, &y) == 3;
        switch (fault) {
        // Nothing is sent; Done runs here because no Answer will, and a later call from the
        // disconnected handler then changes nothing.
        case TTileServer::tfClose:
            Done(socket);
            socket->abort();
            return;
        case TTileServer::tfNotPng:
            Answer(socket, delay, "200 OK", "text/html", "<html>not a tile</html>");
            return;
        case TTileServer::tfFailFirst:
            if (seen < count) {
                Answer(socket, delay, "500 Internal Server Error", "text/plain", "try again");
                return;
            }
            break;
        // tfNone, tfDelay, and tfFailFirst once its count is used up all get the tile, or 404 for
        // a path that is not one.
        default:
            break;
        }
        if (tile)
            Answer(socket, delay, "200 OK", "image/png", tilePng(z, x, y));
        else
            Answer(socket, delay, "404 Not Found", "text/plain", "no such tile");
    }

    // Builds a complete HTTP/1.1 reply with Content-Length and Connection: close, and sends it
    // after delayMs on the serving thread's event loop. The timer has the socket as context, so it
    // does not fire for a socket already deleted; Done comes before the write, so InFlight counts
    // only requests still waiting.
    void Answer(QSslSocket* socket, int delayMs, const QByteArray& status, const QByteArray& type, const QByteArray& body)
    {
        const QByteArray reply = "HTTP/1.1 " + status + "\r\nContent-Type: " + type
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        QTimer::singleShot(delayMs, socket, [this, socket, reply] {
            Done(socket);
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }

    // The request has its answer, or its connection is gone.
    void Done(QSslSocket* socket)
    {
        // remove returns false for a socket already counted out, so InFlight falls at most once
        // per request however many paths reach Done.
        if (!FOpen.remove(socket))
            return;
        std::lock_guard lock(FState->Lock);
        --FState->InFlight;
    }

    std::shared_ptr<TTileServer::TState> FState;
    QSslCertificate FCert;
    QSslKey FKey;
    QSet<QSslSocket*> FOpen; // requests read and not yet answered
};

} // namespace

// Runs the TServerCore on its own thread; Listen blocks the caller until run() has tried to listen
// and reported the port.
class TTileServerThread : public QThread {
public:
    TTileServerThread(std::shared_ptr<TTileServer::TState> state, QSslCertificate cert, QSslKey key)
        : FState(std::move(state))
        , FCert(std::move(cert))
        , FKey(std::move(key))
    {
    }

    // quit ends exec() in run(), which destroys the core on the serving thread; wait blocks until
    // that is done. A thread whose listen failed has already returned from run().
    ~TTileServerThread() override
    {
        quit();
        wait();
    }

    // Starts serving on the port (0: any free one); the port, or 0 when the server could not listen.
    quint16 Listen(quint16 port)
    {
        // FPort is written before start(), so run() reads the requested port; 0 asks the system
        // for any free one.
        FPort = port;
        start();
        std::unique_lock lock(FLock);
        // The predicate keeps a spurious wake-up from returning before run() has set FStarted.
        FReady.wait(lock, [this] { return FStarted; });
        return FPort;
    }

protected:
    void run() override
    {
        // The core lives inside run(), so it belongs to this thread and its sockets and timers
        // work on this thread's event loop.
        TServerCore server(FState, FCert, FKey);
        const bool listening = server.listen(QHostAddress::LocalHost, FPort);
        {
            std::lock_guard lock(FLock);
            // serverPort gives the actual port when 0 was asked for; 0 reports the failure to
            // Listen.
            FPort = listening ? server.serverPort() : 0;
            FStarted = true;
        }
        FReady.notify_all();
        // Without a listening core, run() returns and the thread ends at once.
        if (listening)
            exec();
    }

private:
    std::shared_ptr<TTileServer::TState> FState;
    QSslCertificate FCert;
    QSslKey FKey;
    std::mutex FLock;
    std::condition_variable FReady;
    bool FStarted = false;
    quint16 FPort = 0;
};

// Each step sets FError and returns at its first failure; IsValid reads only FError.
TTileServer::TTileServer()
    : FState(std::make_shared<TState>())
{
    if (!FFolder.isValid()) {
        FError = QStringLiteral("no temporary folder");
        return;
    }
    if (!MakeCertificates())
        return;
    QFile certFile(FFolder.filePath(QStringLiteral("server.crt")));
    QFile keyFile(FFolder.filePath(QStringLiteral("server.key")));
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        FError = QStringLiteral("certificate files missing");
        return;
    }
    FCert = QSslCertificate(certFile.readAll(), QSsl::Pem);
    // The key is read as EC, matching the prime256v1 keys MakeCertificates asks openssl for.
    FKey = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
    if (FCert.isNull() || FKey.isNull()) {
        FError = QStringLiteral("certificate or key unreadable");
        return;
    }
    // The first Start listens on a free port and keeps it in FPort for later restarts.
    if (!Start())
        FError = QStringLiteral("cannot listen on 127.0.0.1");
}

void TTileServer::Stop()
{
    // Destroying the thread stops its event loop and the core, which drops every open connection
    // unanswered; FPort stays for the next Start.
    FThread.reset();
}

// Listens on FPort, the port the first Start obtained, so BaseAddress stays valid across Stop and
// Start. A thread that cannot listen is destroyed on return and FThread stays empty.
bool TTileServer::Start()
{
    if (FThread)
        return true;
    auto thread = std::make_unique<TTileServerThread>(FState, FCert, FKey);
    const quint16 port = thread->Listen(FPort);
    if (port == 0)
        return false;
    FPort = port;
    FThread = std::move(thread);
    return true;
}

TTileServer::~TTileServer() = default;

// Runs openssl three times in the temporary folder: a self-signed CA, a server key with its
// signing request, and the server certificate signed by that CA with the extensions of server.ext.
// Keys carry no passphrase (-nodes) and certificates last two days. Only the CA certificate is
// read here; the constructor reads the server's files.
bool TTileServer::MakeCertificates()
{
    const QString dir = FFolder.path();
    QFile config(FFolder.filePath(QStringLiteral("openssl.cnf")));
    QFile extensions(FFolder.filePath(QStringLiteral("server.ext")));
    if (!config.open(QIODevice::WriteOnly) || !extensions.open(QIODevice::WriteOnly)) {
        FError = QStringLiteral("cannot write the openssl files");
        return false;
    }
    // openssl reads this configuration, not the system's.
    config.write("[req]\ndistinguished_name = dn\n[dn]\n");
    config.close();
    extensions.write("subjectAltName = IP:127.0.0.1, DNS:localhost\nbasicConstraints = critical, CA:FALSE\n"
                     "keyUsage = critical, digitalSignature\nextendedKeyUsage = serverAuth\n");
    extensions.close();

    const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    const QList<QStringList> steps = {
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
            + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.crt"),
                          QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Brelwick Test CA"),
                          QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                          QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
        QStringList{QStringLiteral("req")} + ec
            + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                          QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")},
        QStringList{QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                    QStringLiteral("-CA"), QStringLiteral("ca.crt"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.crt"),
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // OPENSSL_CONF points every step at the minimal configuration, and the working directory makes
    // the relative file names land in the folder.
    environment.insert(QStringLiteral("OPENSSL_CONF"), config.fileName());
    for (const QStringList& arguments : steps) {
        QProcess openssl;
        openssl.setWorkingDirectory(dir);
        openssl.setProcessEnvironment(environment);
        openssl.start(QStringLiteral("openssl"), arguments);
        // A step fails on timeout, crash or non-zero exit; the message carries its arguments and
        // openssl's standard error.
        if (!openssl.waitForFinished(kOpensslTimeoutMs) || openssl.exitStatus() != QProcess::NormalExit
            || openssl.exitCode() != 0) {
            FError = QStringLiteral("openssl %1 failed: %2")
                         .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(openssl.readAllStandardError()));
            return false;
        }
    }
    QFile ca(FFolder.filePath(QStringLiteral("ca.crt")));
    if (ca.open(QIODevice::ReadOnly))
        FCa = QSslCertificate(ca.readAll(), QSsl::Pem);
    if (FCa.isNull()) {
        FError = QStringLiteral("the test CA is unreadable");
        return false;
    }
    return true;
}

QString TTileServer::BaseAddress() const
{
    // The port is FPort, which is 0 until a Start has succeeded.
    return QStringLiteral("https://127.0.0.1:%1/").arg(FPort);
}

QSslConfiguration TTileServer::ClientConfiguration() const
{
    // Starts from the default configuration and replaces its CA list with the test CA alone, so
    // the client accepts this server's certificate.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({FCa});
    return configuration;
}

void TTileServer::SetFault(const QString& path, EFault fault, int count)
{
    std::lock_guard lock(FState->Lock);
    // insert replaces any fault already set for the path; Handle reads count only for tfFailFirst.
    FState->Faults.insert(path, {fault, count});
}

void TTileServer::ClearFaults()
{
    std::lock_guard lock(FState->Lock);
    FState->Faults.clear();
}

void TTileServer::SetFaultDelayMs(int ms)
{
    std::lock_guard lock(FState->Lock);
    FState->FaultDelayMs = ms;
}

void TTileServer::SetAnswerDelayMs(int ms)
{
    std::lock_guard lock(FState->Lock);
    FState->AnswerDelayMs = ms;
}

QList<TTileServer::TRequest> TTileServer::Requests() const
{
    std::lock_guard lock(FState->Lock);
    return FState->Log;
}

int TTileServer::Count(const QString& path) const
{
    std::lock_guard lock(FState->Lock);
    int count = 0;
    for (const TRequest& request : std::as_const(FState->Log))
        count += request.Path == path ? 1 : 0;
    return count;
}

void TTileServer::ClearLog()
{
    std::lock_guard lock(FState->Lock);
    FState->Log.clear();
    // MaxInFlight restarts from the requests still open rather than from 0, so they count toward
    // the next peak.
    FState->MaxInFlight = FState->InFlight;
}

int TTileServer::InFlight() const
{
    std::lock_guard lock(FState->Lock);
    return FState->InFlight;
}

int TTileServer::MaxInFlight() const
{
    std::lock_guard lock(FState->Lock);
    return FState->MaxInFlight;
}

QString TTileServer::TilePath(int z, int x, int y)
{
    // TilePath(3, 4, 5) gives "/3/4/5.png", the form Handle parses back into z, x and y.
    return QStringLiteral("/%1/%2/%3.png").arg(z).arg(x).arg(y);
}

QColor TTileServer::TileColor(int z, int x, int y)
{
    // Each channel is reduced modulo 256 to stay in 0..255; for (0, 0, 0) the colour is (40, 80,
    // 120), and x 1 makes it (107, 80, 157).
    return QColor((x * 67 + z * 29 + 40) % 256, (y * 101 + z * 13 + 80) % 256, (x * 37 + y * 59 + z * 71 + 120) % 256);
}
