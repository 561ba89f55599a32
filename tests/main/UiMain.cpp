// Test entry point for test programs that build Brelwick's windows (run offscreen).
#include "tests/main/PrivateConfig.h"
#include "ui/map/Map.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's own screen (800 x 800) is smaller than the main window: the windows
    // are tried on a desktop of 1600 x 1000 (the first screen), and laptops' of 1366 x 768 and
    // 1280 x 800 beside it.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" BRELWICK_TEST_SCREEN);
    const TPrivateConfig config;
    QApplication app(argc, argv);
    // A map shown by a window test asks a closed local port, never the public tile server.
    TTile::SetBuiltInServer(QStringLiteral("https://127.0.0.1:9/"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
