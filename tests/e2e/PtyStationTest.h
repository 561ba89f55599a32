#pragma once

// Fixture for end-to-end tests: the simulated station serves a pseudo-terminal that Brelwick's real
// serial link opens; the hub and the queue handler run as in the program.

#include "core/DeviceHandler.h"
#include "tests/station/StationLink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/QueueRunner.h"
#include "tests/support/SerialLine.h"

#include <gtest/gtest.h>

// A whole Read takes some 8 s on an idle machine.
constexpr int kQueueTimeoutMs = kQueueEndMs;

class TPtyStationTest : public testing::Test {
protected:
    void SetUp() override
    {
        devices = TDeviceHandler::GetInstance();
        ASSERT_TRUE(pty.IsOpen());
        ASSERT_TRUE(line.Open(pty.Path())) << pty.Path().toStdString();
    }
    void TearDown() override { TDeviceHandler::ReleaseInstance(); }

    TSimStation station;
    TStationPty pty{station};
    TSerialLine line;
    TDeviceHandler* devices = nullptr;
    TQueueRunner runner;
};
