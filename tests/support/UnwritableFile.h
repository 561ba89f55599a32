#pragma once

// Makes an existing file one this user may not write while it lives, as a read-only file is: by its
// permissions, or for root, whom permissions do not stop, by the immutable flag. Header only.

#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class TUnwritableFile {
public:
    explicit TUnwritableFile(const QString& LPath)
        : FPath(QFile::encodeName(LPath))
    {
        if (::geteuid() != 0) {
            FPermissions = QFile::permissions(LPath);
            if (QFile::setPermissions(LPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther))
                FReason = EACCES;
            return;
        }
        if (SetImmutable(true))
            FReason = EPERM;
    }
    ~TUnwritableFile()
    {
        if (FReason == EACCES)
            QFile::setPermissions(QFile::decodeName(FPath), FPermissions);
        else if (FReason == EPERM)
            SetImmutable(false);
    }
    TUnwritableFile(const TUnwritableFile&) = delete;
    TUnwritableFile& operator=(const TUnwritableFile&) = delete;

    // The error number the system gives for a write to the file; 0 when it could not be made
    // unwritable (a file system without the flag, no right to set it).
    int Reason() const { return FReason; }

private:
    bool SetImmutable(bool LOn) const
    {
        const int fd = ::open(FPath.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = LOn ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    QByteArray FPath;
    QFileDevice::Permissions FPermissions;
    int FReason = 0;
};
