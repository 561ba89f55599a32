#pragma once

// The main window shown on a laptop's screen, where the device page scrolls, with the tabs enabled
// as an open port leaves them; shared by the window's test files.

#include "ui/window/UnitMain.h"

#include "core/DeviceData.h"
#include "core/DeviceHandler.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WorkFolder.h"
#include "ui/map/Map.h"
#include "ui/pages/FrameDeviceData.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// A real AtoN on channels 2087 and 2088 with messages of every kind of row, so the message table
// holds each kind of drop-down cell.
inline QString StationSettings()
{
    TDeviceData device;
    device.MMSI = 992111111;
    device.RXChannel1 = device.TXChannel1 = 2087;
    device.RXChannel2 = device.TXChannel2 = 2088;
    device.SetRealAtoN(true);
    for (int id : {6, 8, 25})
        device.AddMessage(id, TDeviceData::DefaultMessage(false));
    return QStringLiteral("[Main]\nExpertMode=TRUE\nAtoN0=%1\nAtoN0_Message=%2\n"
                          "RepeaterMsg6=1,20\nRepeaterMsg8=2,10\nRepeaterMsg21=3,15,2.5\nRepeaterMsgSART=1\n")
        .arg(device.GetSettings(), device.GetMessageSettings());
}

class TLaptopWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        FFolder.Write(QStringLiteral("Settings.ini"), StationSettings().toUtf8());
        FWindow = std::make_unique<TFormMain>();
        TTileSource nowhere; // a shown map fetches nothing from outside the machine
        nowhere.BaseAddress = QStringLiteral("https://127.0.0.1:1/");
        FWindow->FrameDeviceData()->FMap->SetTileSource(nowhere);
        // The laptop's screen of the trial, where the device page scrolls.
        const QList<QScreen*> screens = QGuiApplication::screens();
        const auto laptop = std::find_if(screens.begin(), screens.end(),
                                         [](QScreen* s) { return s->availableGeometry().size() == QSize(1366, 768); });
        ASSERT_NE(laptop, screens.end()) << "the window tests' laptop screen";
        FWindow->setScreen(*laptop);
        FWindow->setGeometry(QRect((*laptop)->availableGeometry().topLeft() + QPoint(0, 30), QSize(1366, 700)));
        ASSERT_TRUE(ShowAcceptingWarning(FWindow.get()));
        ASSERT_TRUE(ShowActive(FWindow.get()));
        // As an open port does.
        for (QWidget* tab : Tabs()->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^tab"))))
            tab->setEnabled(true);
    }
    void TearDown() override
    {
        FWindow.reset();
        EXPECT_EQ(TDeviceHandler::RefCount(), 0) << "a reference left behind";
        TDeviceHandler::GetInstance()->ClearDevices();
        TDeviceHandler::ReleaseInstance();
    }

    QTabWidget* Tabs() const { return FWindow->findChild<QTabWidget*>(QStringLiteral("tabMain")); }
    QWidget* Tab(const char* name) const { return FWindow->findChild<QWidget*>(QString::fromLatin1(name)); }
    QScrollArea* DeviceScroll() const { return FWindow->findChild<QScrollArea*>(QStringLiteral("sbDeviceData")); }

    TWorkFolder FFolder;
    std::unique_ptr<TFormMain> FWindow;
};
