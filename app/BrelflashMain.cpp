// Brelflash: programs a station's firmware through its USB HID bootloader.
#include "updater/BootMain.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {
// The program's own look; where the platform lacks it the default style stays.
constexpr char kStyleName[] = "Aqua Graphite";
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelflash"));
    if (QStyle* style = QStyleFactory::create(QString::fromLatin1(kStyleName)))
        QApplication::setStyle(style);
    TFormBoot FormBoot;
    FormBoot.show();
    return app.exec();
}
