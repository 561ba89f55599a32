// Brelflash: programs a station's firmware through its USB HID bootloader.
#include "updater/BootMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelflash"));
    return RunBrelflash();
}
