// What the program keeps between runs: a read station's devices, the port and the window come back
// when the program starts again in the same folder.
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"

namespace {

class EndToEndWindowSettings : public TWindowStationTest {
protected:
    QStringList DeviceStrings() const
    {
        QStringList devices;
        for (const auto& device : handler->Devices())
            devices.append(device->GetSettings() + '\n' + device->GetMessageSettings());
        return devices;
    }
};

TEST_F(EndToEndWindowSettings, ClosingAndStartingAgainBringsBackTheDevicesThePortAndTheWindow)
{
    Start();
    Connect();
    const QStringList devices = DeviceStrings();
    ASSERT_EQ(devices.size(), TStationConfig::Example().AtoNs.size());
    window->move(40, 50);
    window->resize(1000, 650);
    QTest::mouseClick(Find<QPushButton>("FButtonOpenClose"), Qt::LeftButton);
    ASSERT_FALSE(PortOpen());
    window.reset();

    handler->ClearDevices(); // what follows comes from the file
    window = std::make_unique<TFormMain>();
    EXPECT_EQ(DeviceStrings(), devices);
    EXPECT_EQ(window->SerCom()->SerialCom()->PortSettings()->PortName, pty->Path());
    EXPECT_EQ(Find<QComboBox>("FComboBoxPortName")->currentText(), pty->Path());
    EXPECT_EQ(window->pos(), QPoint(40, 50));
    EXPECT_EQ(window->size(), QSize(1000, 650));

    // The port opens as stored, without choosing it again.
    QTest::mouseClick(Find<QPushButton>("FButtonOpenClose"), Qt::LeftButton);
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(Result(), "Ok");
}

} // namespace
