#include "core/WholeFile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
bool Fail(QString* LError, const QString& reason)
{
    if (LError)
        *LError = reason;
    return false;
}
} // namespace

QString TWholeFile::SystemReason(int LError)
{
    return QString::fromLocal8Bit(std::strerror(LError));
}

bool TWholeFile::Write(const QString& LFilename, const QByteArray& bytes, QString* LError)
{
    QSaveFile file(LFilename);
    // Unbuffered: every byte reaches the file in write(), where a failure shows.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(LError, file.errorString());
    // A short count is the only sign of a write cut at the file size limit: Qt does not keep the
    // error of the write that stopped, but errno still tells it.
    errno = 0;
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        const int error = errno;
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
                               : error != 0                         ? SystemReason(error)
                                                                    : SystemReason(EIO);
        file.cancelWriting(); // the temporary file goes with the object
        return Fail(LError, reason);
    }
    // A file system may report a lost write only when asked to store it, which the commit ignores.
    if (::fsync(file.handle()) != 0) {
        const QString reason = SystemReason(errno);
        file.cancelWriting();
        return Fail(LError, reason);
    }
    if (!file.commit())
        return Fail(LError, file.errorString());
    return true;
}
