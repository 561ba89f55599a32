/*
 * A gtest fixture that puts two devices into the handler singleton, a real AtoN at index 0 and
 * another device at index 1, and builds the device page over them with English texts from the lang
 * folder. SetUp readies the edit guard and the singletons before the page exists, then sets the
 * language again so the page takes its texts. TearDown destroys the page before clearing and
 * releasing the singletons. Tests show a device with Show, which waits out the coordinate edits'
 * read delay, and compare devices through the field map.
 */
#pragma once

// The device settings page offscreen over a small device list, with the shipped texts.

#include "core/DeviceData.h"
#include "core/DeviceHandler.h"
#include "core/FrameErrorList.h"
#include "core/Language.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"
#include "tests/support/WorkFolder.h"
#include "ui/pages/FrameDeviceData.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/EditGuard.h"
#include "ui/editors/CoordinateEdit.h"
#include "ui/map/Map.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <gtest/gtest.h>

#include <memory>

class TDevicePageFixture : public testing::Test {
protected:
    // A short read delay for both coordinate edits; Settle serves events for five times this, 100
    // ms, so their report has come and gone.
    static constexpr int kReadDelayMs = 20;

    void SetUp() override
    {
        TEditGuard::Install(); // as the main window does
        language = TLanguage::GetInstance();
        language->SetLanguagePath(QStringLiteral("lang"));
        language->SetLanguage(QStringLiteral("English"));
        errors = TErrorList::GetInstance();
        handler = TDeviceHandler::GetInstance();
        // The handler is a singleton, so its list is cleared before the two devices are added.
        handler->ClearDevices();
        handler->SetAtoNStation(0);
        AddDevice(true, 2111111, "BUOY 7", 5, 53.5, -8.25);
        AddDevice(false, 992111112, "WRECK", 4, 53.52, -8.275);
        page = std::make_unique<TFrameDeviceData>();
        TTileSource nowhere; // nothing leaves the machine
        nowhere.BaseAddress = QStringLiteral("https://127.0.0.1:1/");
        page->FMap->SetTileSource(nowhere);
        page->fldAtoNLatitude->SetReadDelay(kReadDelayMs);
        page->fldAtoNLongitude->SetReadDelay(kReadDelayMs);
        // Set again once the page exists, and LanguageChanged is called, so the page's texts are
        // applied.
        language->SetLanguage(QStringLiteral("English")); // the page takes its texts
        page->LanguageChanged();
    }

    void TearDown() override
    {
        // The page goes first, while the singletons it uses still exist.
        page.reset();
        handler->ClearDevices();
        handler->Version = TVersion();
        TDeviceHandler::ReleaseInstance();
        errors->ClearErrors();
        TErrorList::ReleaseInstance();
        TLanguage::ReleaseInstance();
    }

    TDeviceData* Device(int i) const { return handler->Device(i); }

    void AddDevice(bool real, uint64_t mmsi, const char* name, int32_t type, double lat, double lon)
    {
        auto device = std::make_unique<TDeviceData>();
        if (real)
            device->SetRealAtoN(true);
        // A device's MMSI is also its addressed MMSI; RealAtoN is set only for a real device, and
        // the others keep the default.
        device->MMSI = device->AddressedMMSI = mmsi;
        device->Name = QString::fromLatin1(name);
        device->TypeOfAtoN = type;
        device->Latitude = lat;
        device->Longitude = lon;
        // Ownership of the device passes to the handler.
        handler->AddDevice(std::move(device));
    }

    // Shows a device as the main window does, and lets the coordinate edits' report come and go.
    void Show(int i)
    {
        // The first-device flag is set before the data, in the order the main window uses.
        page->SetFirstDev(i == 0);
        page->SetDeviceData(Device(i));
        Settle();
    }
    static void Settle() { ServeFor(kReadDelayMs * 5); }

    // A user's choice in a drop-down list.
    static void Choose(QComboBox* box, int index)
    {
        // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice,
        // so it is emitted here by hand.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // Every field of a device, by name.
    static QMap<QString, QString> Fields(const TDeviceData& d)
    {
        QMap<QString, QString> f;
        f[QStringLiteral("FunctionType")] = QString::number(d.FunctionType);
        f[QStringLiteral("MMSI")] = QString::number(d.MMSI);
        f[QStringLiteral("AddressedMMSI")] = QString::number(d.AddressedMMSI);
        f[QStringLiteral("Name")] = d.Name;
        f[QStringLiteral("TypeOfAtoN")] = QString::number(d.TypeOfAtoN);
        f[QStringLiteral("AtoNStatus")] = QString::number(d.AtoNStatus);
        f[QStringLiteral("SyncLostBehaviour")] = QString::number(d.SyncLostBehaviour);
        f[QStringLiteral("RealAtoN")] = QString::number(d.RealAtoN());
        f[QStringLiteral("VirtualFlag")] = QString::number(d.VirtualFlag());
        f[QStringLiteral("RXChannel1")] = QString::number(d.RXChannel1);
        f[QStringLiteral("TXChannel1")] = QString::number(d.TXChannel1);
        f[QStringLiteral("RXChannel2")] = QString::number(d.RXChannel2);
        f[QStringLiteral("TXChannel2")] = QString::number(d.TXChannel2);
        f[QStringLiteral("AcknowledgeMsg7")] = QString::number(d.AcknowledgeMsg7);
        for (int i = 0; i < 4; ++i)
            f[QStringLiteral("Dimension") + QChar('A' + i)] = QString::number(d.Dimension[size_t(i)]);
        f[QStringLiteral("TypeOfEPFS")] = QString::number(d.TypeOfEPFS);
        f[QStringLiteral("OffPositionBehaviour")] = QString::number(d.OffPositionBehaviour);
        f[QStringLiteral("OffPositionThreshold")] = QString::number(d.OffPositionThreshold);
        f[QStringLiteral("Latitude")] = QString::number(d.Latitude, 'f', 7);
        f[QStringLiteral("Longitude")] = QString::number(d.Longitude, 'f', 7);
        f[QStringLiteral("DirectionOfImpact")] = QString::number(d.DirectionOfImpact);
        f[QStringLiteral("Messages")] = d.GetMessageSettings();
        return f;
    }

    TLanguage* language = nullptr;
    TErrorList* errors = nullptr;
    TDeviceHandler* handler = nullptr;
    std::unique_ptr<TFrameDeviceData> page;

private:
    TWorkFolder FFolder;
};
