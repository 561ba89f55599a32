// The serial port's events: what the window does when the port opens, closes, fails or goes away,
// and the bytes between the port and the hub.
#include "ui/window/UnitMain.h"

#include "core/SerialCom.h"
#include "ui/window/SerialComControl.h"

bool TFormMain::PortOpen() const
{
    return FSerCom && FSerCom->SerialCom()->IsOpen();
}

void TFormMain::SerialDataReceived(const QByteArray& LData)
{
    FCom->DataReceived(LData);
}

void TFormMain::SerialPortOpened()
{
    FDeviceGone = false;
    SetStatus(QStringLiteral("Port opened"), palette().color(QPalette::Window));
    UpdateCommandButtons();
    FPortOpenCue = true;
    if (MayReplaceUnwritten()) {
        ReadStation();
        return;
    }
    // Kept to be written again: the pages are there as after a read.
    EnableControls(PortOpen());
    UpdateCommandButtons();
}

void TFormMain::SerialPortClosed()
{
    SetStatus(QStringLiteral("Port closed"), palette().color(QPalette::Window));
    UpdateCommandButtons();
    FSerCom->UpdateControls();
    EnableControls(false);
    FDiagOn = false; // the next connection starts with the station's own GNSS output
}

void TFormMain::SerialPortError(int LError)
{
    QString text = TSerialCom::ErrorToStr(TSerialComError(LError));
    if (LError == SerialComError_Disconnected) {
        // The port has closed already: a running queue ends at its command instead of timing out
        // command by command on a line that is gone.
        FDeviceGone = true;
        FQueueHandler->AbortQueue();
        const QString said = FLanguage->GetValue(QStringLiteral("SerialCom"), QStringLiteral("Disconnected"));
        if (!said.isEmpty())
            text = said;
    }
    SetStatus(text, Qt::red);
}

void TFormMain::DataSent(const QByteArray& LData)
{
    // A command already on its way when the device went: the status keeps saying why it fails.
    if (FDeviceGone)
        return;
    FSerCom->SerialCom()->Send(LData);
}

void TFormMain::DataReceived(const QByteArray&)
{
}

void TFormMain::NMEATelReceived(const QString&, bool)
{
}
