#pragma once

// Fixture for tests that drive the real main window (offscreen) against the simulated station on a
// pseudo-terminal, through the real serial link. Header only: it needs the user-interface library,
// which only the programs that include it link.

#include "core/DeviceHandler.h"
#include "core/commands/QueueHandler.h"
#include "tests/station/SimStation.h"
#include "tests/station/StationLink.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WorkFolder.h"
#include "ui/window/SerialComControl.h"
#include "ui/window/UnitMain.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

class TWindowStationTest : public testing::Test {
protected:
    static constexpr int kQueueWaitMs = kQueueEndMs;

    void SetUp() override { handler = TDeviceHandler::GetInstance(); }
    void TearDown() override
    {
        window.reset();
        pty.reset();
        qunsetenv("BRELWICK_PORTS");
        TDeviceHandler::ReleaseInstance();
    }

    // Starts the station with this configuration, then the window in a fresh working folder.
    // periodic: the station sends its unsolicited sentences once a second, as the station program does.
    // link: the station is reached through a link of that name in the working folder, so that it can
    // hang up and come back under the same port name (pty->ComeBack()).
    void Start(const TStationConfig& config = TStationConfig::Example(), bool periodic = false,
               const QString& link = {})
    {
        station.SetConfig(config);
        pty = std::make_unique<TStationPty>(station, periodic, TStationPty::TOnTraffic{},
                                            link.isEmpty() ? QString() : folder.Path(link));
        ASSERT_TRUE(pty->IsOpen());
        qputenv("BRELWICK_PORTS", pty->Path().toLocal8Bit());
        window = std::make_unique<TFormMain>();
    }

    // Shows the window as a user sees it, with its warning answered, and makes it the active one.
    void ShowWindow()
    {
        ASSERT_TRUE(ShowAcceptingWarning(window.get()));
        ASSERT_TRUE(ShowActive(window.get()));
    }

    template <class T>
    T* Find(const char* name) const
    {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Text(const char* label) const { return Find<QLabel>(label)->text(); }
    QString Result() const { return Text("pnlResult"); }
    QColor ResultColor() const { return Find<QLabel>("pnlResult")->palette().color(QPalette::Window); }
    bool PortOpen() const { return window->SerCom()->SerialCom()->IsOpen(); }

    void Click(const char* button) const { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

    // Chooses the station's terminal in the port panel and presses Open.
    void Open()
    {
        auto* ports = Find<QComboBox>("FComboBoxPortName");
        const int i = ports->findText(pty->Path());
        ASSERT_GE(i, 0) << pty->Path().toStdString();
        ports->setCurrentIndex(i);
        emit ports->activated(i);
        QTest::mouseClick(Find<QPushButton>("FButtonOpenClose"), Qt::LeftButton);
    }

    // Waits until the queue of that title has ended and the window shows its result.
    testing::AssertionResult WaitQueueEnd(const QString& title, int timeoutMs = kQueueWaitMs) const
    {
        TQueueHandler* handler = TQueueHandler::GetInstance();
        const bool ended = WaitUntil(
            [&] {
                return !handler->InProgress() && Text("lblLastCommandQueue") == title &&
                       !Result().endsWith(QLatin1String("..."));
            },
            timeoutMs);
        const bool running = handler->InProgress();
        TQueueHandler::ReleaseInstance();
        if (ended)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "waiting for " << title.toStdString() << ": queue " << Text("lblLastCommandQueue").toStdString()
               << ", command " << Text("lblCommand").toStdString() << ", result " << Result().toStdString()
               << ", status " << window->StatusText().toStdString() << (running ? ", running" : ", idle")
               << ", station received " << station.ReceivedKeys().mid(station.ReceivedKeys().size() - 6).join(' ').toStdString();
    }

    // Opens the port and waits for the automatic read. On a busy machine the station's version may
    // come later than the read waits for it, and the failed read then closes the port as for a
    // station that does not answer: the port is opened again.
    void Connect()
    {
        for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
            Open();
            ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
            if (PortOpen() || Result() == QLatin1String("Ok"))
                return; // a good read, or one that closed the port for what the station said
        }
    }
    static constexpr int kConnectAttempts = 5;

    TWorkFolder folder;
    TSimStation station;
    std::unique_ptr<TStationPty> pty;
    std::unique_ptr<TFormMain> window;
    TDeviceHandler* handler = nullptr; // the model the window reads into and writes from
};
