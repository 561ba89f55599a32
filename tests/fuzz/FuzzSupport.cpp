/*
 * Holds the fuzz targets' shared helpers: a failed check reports its place and aborts, text splits
 * into lines, one core application is made on demand, and inputs are written to files in one
 * temporary folder.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

void FuzzFail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    // Flushed before aborting, since abort runs no stream cleanup.
    std::fflush(stderr);
    std::abort();
}

QStringList FuzzLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

void FuzzEnsureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Initialised once; when an application already exists, none is made.
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

QString FuzzTempPath(const QString& name)
{
    static QTemporaryDir dir;
    return dir.filePath(name);
}

bool FuzzWriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
