#pragma once

// Fixture for command tests against the simulated station, wired in-process to the hub. Each test
// starts with a fresh device handler (the singleton is released between tests).

#include "core/commands/CommandBase.h"
#include "core/DeviceHandler.h"
#include "tests/station/StationLink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"

#include <gtest/gtest.h>

#include <memory>

class TStationTest : public testing::Test {
protected:
    void SetUp() override
    {
        devices = TDeviceHandler::GetInstance();
        link = std::make_unique<TStationHubLink>(station);
    }
    void TearDown() override
    {
        link.reset();
        TDeviceHandler::ReleaseInstance();
    }

    // Runs one command outside a queue, as the queue thread would, and waits for its end.
    static bool RunCommand(TCommandBase& cmd, int timeoutMs = kQueueEndMs)
    {
        cmd.CreateCommand();
        cmd.Send();
        return WaitUntil([&] { return cmd.Finished(); }, timeoutMs);
    }

    // Runs one command whose replies the test gives: the station stays silent for sentences of key,
    // the replies (bodies without "$" and checksum) arrive at once in one block.
    bool RunWithReplies(TCommandBase& cmd, const QString& key, const QStringList& replies, int timeoutMs = kQueueEndMs)
    {
        station.Script(key, {SR_Silent});
        QByteArray block;
        for (const QString& r : replies)
            block += TSimStation::Frame(r);
        cmd.CreateCommand();
        cmd.Send();
        if (!block.isEmpty())
            link->SendRaw(block);
        const bool done = WaitUntil([&] { return cmd.Finished(); }, timeoutMs);
        station.ClearScripts();
        return done;
    }

    // The sentences the station received since the last call.
    QStringList TakeReceived()
    {
        const QStringList received = station.Received();
        station.ClearReceived();
        return received;
    }

    TSimStation station;
    std::unique_ptr<TStationHubLink> link;
    TDeviceHandler* devices = nullptr;
};
