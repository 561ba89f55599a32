#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <mutex>

class TTileServerThread;

// A map tile server over HTTPS on the loopback address, for tests. Its certificate names 127.0.0.1
// and localhost and is signed by a CA made for this server (with openssl); clients trust that CA
// through ClientConfiguration. Every tile is a 256 x 256 PNG of one colour derived from (z, x, y).
// It answers on a thread of its own, logs every request and can be told to misbehave per path or
// be stopped (as an unreachable server) and started again on the same port.
class TTileServer {
public:
    enum EFault {
        tfNone,
        tfNotPng,    // 200 with a body that is not a PNG
        tfDelay,     // the tile after FaultDelayMs
        tfClose,     // closes the connection without an answer
        tfFailFirst, // 500 for the first Count requests of the path, then the tile
    };

    struct TRequest {
        QString Path;
        QByteArray UserAgent;
        QList<QByteArray> HeaderNames; // lower case
        std::chrono::steady_clock::time_point At; // when it was read
    };

    TTileServer();
    ~TTileServer();
    TTileServer(const TTileServer&) = delete;
    TTileServer& operator=(const TTileServer&) = delete;

    // False when the certificates could not be made or the server could not listen; Error says why.
    bool IsValid() const { return FError.isEmpty(); }
    QString Error() const { return FError; }

    // "https://127.0.0.1:<port>/"
    QString BaseAddress() const;
    // A client configuration that trusts this server's CA and nothing else.
    QSslConfiguration ClientConfiguration() const;

    // Stopped, the port refuses connections and the requests under way lose theirs; started, it
    // listens on the same port again. Start on a running server does nothing. False when it cannot.
    void Stop();
    bool Start();

    void SetFault(const QString& path, EFault fault, int count = 0);
    void ClearFaults();
    // How long tfDelay holds its answer.
    void SetFaultDelayMs(int ms);
    // How long every other answer is held (0: at once).
    void SetAnswerDelayMs(int ms);

    QList<TRequest> Requests() const;
    int Count(const QString& path) const;
    void ClearLog();
    // Requests read and not yet answered (or given up by their clients).
    int InFlight() const;
    // The most requests that were waiting for their answers at one time.
    int MaxInFlight() const;

    static QString TilePath(int z, int x, int y);
    static QColor TileColor(int z, int x, int y);

    // Shared with the serving thread.
    struct TState {
        mutable std::mutex Lock; // guards every field below
        QHash<QString, std::pair<EFault, int>> Faults;
        int FaultDelayMs = 2000;
        int AnswerDelayMs = 0;
        QList<TRequest> Log;
        int InFlight = 0;
        int MaxInFlight = 0;
    };

private:
    bool MakeCertificates();

    QTemporaryDir FFolder;
    QString FError;
    QSslCertificate FCa;
    QSslCertificate FCert;
    QSslKey FKey;
    quint16 FPort = 0;
    std::shared_ptr<TState> FState;
    std::unique_ptr<TTileServerThread> FThread;
};
