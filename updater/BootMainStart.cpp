// The program's start: one Brelflash per user session.
#include "updater/BootMain.h"
#include "updater/SingleInstance.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>

namespace {

// The program's own look; where the platform lacks it the default style stays.
constexpr char kStyleName[] = "Aqua Graphite";
constexpr char kInstanceName[] = "Brelflash";

const char* const kAlreadyRunning = "Brelflash is already running: please use its window.";

} // namespace

void TFormBoot::BringToFront()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

int RunBrelflash()
{
    if (QStyle* style = QStyleFactory::create(QString::fromLatin1(kStyleName)))
        QApplication::setStyle(style);
    // Two windows would both update the station at its next plug-in.
    TSingleInstance instance(QString::fromLatin1(kInstanceName));
    if (!instance.Claim()) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Brelflash"), QString::fromLatin1(kAlreadyRunning),
            QMessageBox::Ok);
        box.setObjectName(QStringLiteral("AlreadyRunning"));
        box.exec();
        return 0;
    }
    int result = 0;
    {
        TFormBoot FormBoot;
        instance.OnActivate = [&FormBoot] { FormBoot.BringToFront(); };
        FormBoot.show();
        result = QApplication::exec();
        instance.OnActivate = nullptr;
    }
    return result;
}
