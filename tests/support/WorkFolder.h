#pragma once

#include "tests/support/TestFolder.h"

#include <QString>

// A temporary folder that is the current directory for one test (the program finds "Settings.ini"
// and "lang" there); the previous current directory comes back when the object goes.
class TWorkFolder : public TTestFolder {
public:
    // withLanguages: copy the shipped language files into "lang".
    explicit TWorkFolder(bool withLanguages = true);
    ~TWorkFolder();
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

private:
    QString FPrevious;
};
