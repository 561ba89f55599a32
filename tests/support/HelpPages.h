#pragma once

// Help pages beside the program for one test; gone with the object, whatever the test did.
// Header only: the window test programs include it.

#include "ui/HelpTopic.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

class THelpPages {
public:
    THelpPages() : FExisted(QDir(THelpTopic::Folder()).exists()) {}
    ~THelpPages()
    {
        for (const QString& page : FPages)
            QFile::remove(page);
        if (!FExisted)
            QDir().rmdir(THelpTopic::Folder()); // only once empty: other programs may use it too
    }
    THelpPages(const THelpPages&) = delete;
    THelpPages& operator=(const THelpPages&) = delete;

    QString Add(const QString& name)
    {
        QDir().mkpath(THelpTopic::Folder());
        const QString page = THelpTopic::Folder() + name;
        QFile file(page);
        if (file.open(QIODevice::WriteOnly))
            FPages.append(page);
        return page;
    }

private:
    bool FExisted;
    QStringList FPages;
};
