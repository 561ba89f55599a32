#pragma once

#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// A desktop of a test's own: an X server (Xvfb) of one screen and a real window manager (openbox),
// whose bottom margin stands for a desktop panel, so that the work area is smaller than the screen.
// It needs no application object: a test program starts it before its QApplication connects to it.
// Xvfb and openbox end with the object, and with the process that started them if that ends first.
class TXDesktop {
public:
    TXDesktop(const QSize& LScreen, int LPanel);
    ~TXDesktop();
    TXDesktop(const TXDesktop&) = delete;
    TXDesktop& operator=(const TXDesktop&) = delete;

    // Empty once the window manager manages windows; otherwise what failed.
    QString Error() const { return FError; }
    // The display to connect to (":3").
    QString Display() const { return FDisplay; }

    // What the window manager reports on the display of DISPLAY, read from the X server.
    // The work area: _NET_WORKAREA of the first desktop.
    static std::optional<QRect> WorkArea();
    // A client window where it lies on the screen, while it is mapped.
    static std::optional<QRect> ClientOf(quint64 LWindow);
    // The window's frame, title bar included: the client window grown by _NET_FRAME_EXTENTS, once
    // the window manager has framed it; nothing while it is not mapped or not framed.
    static std::optional<QRect> FrameOf(quint64 LWindow);

private:
    bool StartServer(const QSize& LScreen);
    bool StartWindowManager(int LPanel);
    bool WaitManaged(const QSize& LScreen, int LPanel);
    static void Stop(QProcess& LProcess);

    QTemporaryDir FFolder;
    QProcess FServer;
    QProcess FWindowManager;
    QString FDisplay;
    QString FError;
};
