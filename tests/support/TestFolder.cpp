/*
 * Writes and reads whole files in the temporary folder by name.
 */
#include "tests/support/TestFolder.h"

#include <QFile>

bool TTestFolder::Write(const QString& name, const QByteArray& bytes) const
{
    QFile f(Path(name));
    // A short write counts as a failure, as a failed open does.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray TTestFolder::Read(const QString& name) const
{
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
