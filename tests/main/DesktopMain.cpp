// Test entry point for test programs that need a real X server and window manager, for what the
// offscreen platform cannot show: a window's frame and where the window manager puts it. The tests
// run once on each desktop below, each in a process of its own on a desktop of its own.
#include "tests/main/PrivateConfig.h"
#include "tests/support/XDesktop.h"
#include "ui/map/Map.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TDesktopSize {
    int Width;
    int Height;
    int Panel; // the desktop panel's height at the bottom of the screen
};

// A laptop's screen and a small one, each with a panel.
constexpr TDesktopSize kDesktops[] = {{1366, 768, 40}, {1024, 768, 40}};

int RunOn(const TDesktopSize& LDesktop, int argc, char** argv)
{
    const TXDesktop desktop(QSize(LDesktop.Width, LDesktop.Height), LDesktop.Panel);
    if (!desktop.Error().isEmpty()) {
        std::fprintf(stderr, "No desktop: %s\n", qPrintable(desktop.Error()));
        return 1;
    }
    // Whatever platform the test environment names, these tests run on the desktop.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", desktop.Display().toLocal8Bit());
    const TPrivateConfig config;
    QApplication app(argc, argv);
    // A map shown by a window test asks a closed local port, never the public tile server.
    TTile::SetBuiltInServer(QStringLiteral("https://127.0.0.1:9/"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace

int main(int argc, char** argv)
{
    int result = 0;
    for (const TDesktopSize& size : kDesktops) {
        std::printf("Desktop of %d x %d, panel of %d px\n", size.Width, size.Height, size.Panel);
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = fork();
        if (child == 0)
            return RunOn(size, argc, argv);
        int status = 0;
        const bool passed = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!passed) {
            std::printf("Failed on the desktop of %d x %d\n", size.Width, size.Height);
            result = 1;
        }
    }
    return result;
}
