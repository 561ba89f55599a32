#pragma once

// Help pages of one test in a folder of their own, which the help topics open for as long as the
// object lives; the pages beside the program are left alone. Header only: the window test
// programs include it.

#include "tests/support/TestFolder.h"
#include "ui/controls/HelpTopic.h"

#include <QFile>
#include <QString>

class THelpPages {
public:
    THelpPages() { THelpTopic::SetFolder(FFolder.Root()); }
    ~THelpPages() { THelpTopic::SetFolder(QString()); }
    THelpPages(const THelpPages&) = delete;
    THelpPages& operator=(const THelpPages&) = delete;

    // An empty page of that name; its path.
    QString Add(const QString& name)
    {
        const QString page = THelpTopic::Folder() + name;
        QFile file(page);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        return page;
    }

private:
    TTestFolder FFolder;
};
