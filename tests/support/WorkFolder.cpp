/*
 * Makes the test's temporary folder the current directory, first copying the shipped .json
 * language files into its "lang" when asked, and restores the previous directory on destruction.
 */
#include "tests/support/WorkFolder.h"

#include <QDir>
#include <QFile>

TWorkFolder::TWorkFolder(bool withLanguages)
    : FPrevious(QDir::currentPath())
{
    if (withLanguages) {
        const QDir shipped(QStringLiteral(BRELWICK_SOURCE_DIR "/lang"));
        QDir(Root()).mkpath(QStringLiteral("lang"));
        // Only files matching *.json are copied, not subfolders, and a failed copy goes
        // unreported.
        for (const QString& name : shipped.entryList({QStringLiteral("*.json")}, QDir::Files))
            QFile::copy(shipped.filePath(name), Path(QStringLiteral("lang/") + name));
    }
    QDir::setCurrent(Root());
}

TWorkFolder::~TWorkFolder()
{
    QDir::setCurrent(FPrevious);
}
