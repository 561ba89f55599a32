#pragma once

// The widget application the page and control targets need: made once, offscreen.

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

inline void FuzzEnsureWidgetApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// Frees the cell controls a rebuild handed over for deletion.
inline void FuzzFreeDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
