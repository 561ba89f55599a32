// Test entry point for test programs that build Brelwick's windows (run offscreen).
#include "ui/map/Map.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A map shown by a window test asks a closed local port, never the public tile server.
    TTile::SetBuiltInServer(QStringLiteral("https://127.0.0.1:9/"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
