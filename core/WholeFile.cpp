#include "core/WholeFile.h"

#include <QSaveFile>

#include <unistd.h>

bool TWholeFile::Write(const QString& LFilename, const QByteArray& bytes)
{
    QSaveFile file(LFilename);
    // Unbuffered: every byte reaches the file in write(), where a failure shows.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // A short count is the only sign of a write cut at the file size limit: the next write's error
    // is not kept.
    const bool written = file.write(bytes) == bytes.size() && file.error() == QFileDevice::NoError;
    // A file system may report a lost write only when asked to store it, which the commit ignores.
    if (!written || ::fsync(file.handle()) != 0) {
        file.cancelWriting(); // the temporary file goes with the object
        return false;
    }
    return file.commit();
}
