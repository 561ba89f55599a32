#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running copy of a program per user session. The first copy holds a lock file and listens on a
// local socket, both in the user's own runtime folder; a later copy finds the lock held and asks the
// first, through the socket, to come to the front. The lock of a copy that crashed is taken over.
class TSingleInstance {
public:
    explicit TSingleInstance(const QString& Name);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // True: this is the only copy, and from now on it hears later ones. False: another copy runs and
    // has been asked to come to the front.
    bool Claim();

    // Run on the main thread when a later copy asks this one to come to the front.
    std::function<void()> OnActivate;

    // Where the lock and the socket are: the user's runtime folder, which no other user can enter.
    static QString Folder();

private:
    QString FilePath(const char* suffix) const;
    void Listen();
    void Serve(QLocalSocket* client);
    void AskToActivate() const;

    QString FName;
    std::unique_ptr<QLockFile> FLock;
    std::unique_ptr<QLocalServer> FServer;
};
