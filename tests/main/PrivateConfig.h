// What Qt keeps for the user (the file dialogs' last folder and history) goes into a folder of the
// test program's own: no test reads what another left there, and none writes into the user's home.
#pragma once

#include <QFile>
#include <QTemporaryDir>

class TPrivateConfig {
public:
    TPrivateConfig()
    {
        if (FFolder.isValid())
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(FFolder.path()));
    }

private:
    QTemporaryDir FFolder;
};
