#include "core/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kNameTries = 100; // names of a file beside the target taken by others before one is free

// The failing call's reason, from errno as that call left it.
bool Fail(QString* LError, int error)
{
    if (LError)
        *LError = TWholeFile::SystemReason(error);
    return false;
}

// The path written: a symbolic link's final target, so that the link stays.
QString TargetPath(const QString& LFilename)
{
    const QFileInfo info(LFilename);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath(); // empty for a link to nothing yet
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}
} // namespace

bool TWholeFile::WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

QString TWholeFile::SystemReason(int LError)
{
    return QString::fromLocal8Bit(std::strerror(LError));
}

bool TWholeFile::Write(const QString& LFilename, const QByteArray& bytes, QString* LError)
{
    const QString target = TargetPath(LFilename);
    const QByteArray path = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(path.constData(), &old) == 0;
    // A file made read-only keeps its bytes; the system says why it may not be written (its
    // permissions, a read-only file system, the immutable flag).
    if (exists && ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
        return Fail(LError, errno);

    // The new file beside the old one, with the old one's permissions (a new one's: as the umask
    // leaves them).
    const mode_t mode = exists ? (old.st_mode & 07777) : 0666;
    QByteArray temporary;
    int fd = -1;
    for (int i = 0; i < kNameTries && fd < 0; ++i) {
        temporary = path + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return Fail(LError, errno);
    }
    if (fd < 0)
        return Fail(LError, EEXIST);

    // A file system may report a lost write only when asked to store it, or at the close.
    const bool written = WriteAll(fd, bytes) && (!exists || ::fchmod(fd, mode) == 0) && ::fsync(fd) == 0;
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int reason = written ? errno : error;
        ::unlink(temporary.constData());
        return Fail(LError, reason);
    }
    if (::rename(temporary.constData(), path.constData()) != 0) {
        const int reason = errno;
        ::unlink(temporary.constData());
        return Fail(LError, reason);
    }
    return true;
}
