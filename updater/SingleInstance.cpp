#include "updater/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr int kAskLimitMs = 5000;  // a running copy that does not answer by then is left alone
constexpr int kConnectRetryMs = 50; // the first copy may hold the lock but not listen yet
constexpr qint64 kMaxRequestBytes = 64;
const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kDone = QByteArrayLiteral("done\n");

} // namespace

TSingleInstance::TSingleInstance(const QString& Name)
    : FName(Name)
{
}

TSingleInstance::~TSingleInstance()
{
    FServer.reset(); // removes the socket before the lock goes
    FLock.reset();
}

QString TSingleInstance::Folder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) // the runtime folder is not the user's alone: the user's cache is
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return folder;
}

QString TSingleInstance::FilePath(const char* suffix) const
{
    return QDir(Folder()).filePath(FName + QLatin1String(suffix));
}

bool TSingleInstance::Claim()
{
    QDir().mkpath(Folder());
    FLock = std::make_unique<QLockFile>(FilePath(".lock"));
    // Only a lock whose owner has gone is stale, however long the owner has run.
    FLock->setStaleLockTime(0);
    if (FLock->tryLock(0)) {
        Listen();
        return true;
    }
    if (FLock->error() == QLockFile::LockFailedError) {
        FLock.reset();
        AskToActivate();
        return false;
    }
    // The lock cannot be made at all (a folder not writable): better a copy too many than none.
    qWarning("Cannot make the lock file %s: another copy of the program is not detected", qPrintable(FilePath(".lock")));
    FLock.reset();
    return true;
}

void TSingleInstance::Listen()
{
    const QString name = FilePath(".socket");
    QLocalServer::removeServer(name); // left by a copy that crashed: the lock is ours now
    FServer = std::make_unique<QLocalServer>();
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(FServer.get(), &QLocalServer::newConnection, FServer.get(), [this] {
        while (QLocalSocket* client = FServer->nextPendingConnection())
            Serve(client);
    });
    if (!FServer->listen(name))
        qWarning("Cannot listen on %s: %s", qPrintable(name), qPrintable(FServer->errorString()));
}

void TSingleInstance::Serve(QLocalSocket* client)
{
    QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    const auto read = [this, client] {
        if (!client->canReadLine() && client->bytesAvailable() < kMaxRequestBytes)
            return;
        if (client->readLine(kMaxRequestBytes) == kActivate) {
            if (OnActivate)
                OnActivate();
            client->write(kDone);
            client->flush();
        }
        client->disconnectFromServer();
    };
    QObject::connect(client, &QLocalSocket::readyRead, client, read);
    read(); // what came before the connection was made
}

void TSingleInstance::AskToActivate() const
{
    const QDeadlineTimer deadline(kAskLimitMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(FilePath(".socket"));
        if (socket.waitForConnected(deadline.remainingTime()))
            break;
        if (deadline.hasExpired()) {
            qWarning("The running copy of the program does not answer");
            return;
        }
        QThread::msleep(kConnectRetryMs);
    }
    socket.write(kActivate);
    socket.waitForBytesWritten(deadline.remainingTime());
    // Its answer says the request was heard before this copy ends.
    while (!socket.canReadLine() && socket.waitForReadyRead(deadline.remainingTime())) {
    }
    if (socket.readLine(kMaxRequestBytes) != kDone)
        qWarning("The running copy of the program does not answer");
}
