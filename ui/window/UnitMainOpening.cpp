// The serial port's events: what the window does when the port opens (the device on the line
// identified), closes, fails or goes away, and the bytes between the port and the hub.
#include "ui/window/UnitMain.h"

#include "core/SerialCom.h"
#include "core/commands/CommandGetVersion.h"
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
    FQueueCutOff = false;
    SetStatus(QStringLiteral("Port opened"), palette().color(QPalette::Window));
    UpdateCommandButtons();
    // The device on the line is identified at every opening, before anything else is sent to it:
    // by the Read, or, when the user keeps a configuration that a Write did not get onto the
    // station, by its version alone.
    const bool read = MayReplaceUnwritten();
    if (!PortOpen())
        return; // closed while the question was open
    if (read ? ReadStation(true) : IdentifyStation())
        return;
    // No device stays connected unidentified; the refusal stays in sight.
    const QString refused = StatusText();
    FSerCom->SerialCom()->CloseCOMPort();
    SetStatus(refused, Qt::red);
}

bool TFormMain::IdentifyStation()
{
    FDeviceHandler->Version.VendorID.clear();
    return ExecuteQueue(CreateIdentifyQueue(), [this] { FPortOpenCue = true; });
}

bool TFormMain::DeviceIdentified() const
{
    return FDeviceHandler->Version.VendorID.startsWith(TCommandGetVersion::kVendorPrefix);
}

void TFormMain::CheckOpeningIdentity()
{
    // A version reply that was missing, failed or came from another vendor's device.
    FPortOpenCue = false;
    if (DeviceIdentified() || !PortOpen())
        return; // a port closed already keeps the status that says why
    const QString vendor = QString(FDeviceHandler->Version.VendorID).remove(QLatin1Char('@'));
    FSerCom->SerialCom()->CloseCOMPort();
    const QString reason = vendor.isEmpty()
        ? FLanguage->GetValue(QStringLiteral("Main"), QStringLiteral("UnknownDevice"))
        : FLanguage->GetValue(QStringLiteral("Main"), QStringLiteral("ForeignDevice")).replace(QStringLiteral("%1"), vendor);
    if (!reason.isEmpty())
        SetStatus(reason, Qt::red);
}

void TFormMain::SerialPortClosed()
{
    // However the port closed (the user, a reset, the device gone), the queue running on it ends at
    // its command instead of timing out command by command on a line that is gone.
    if (FQueueHandler->InProgress()) {
        FQueueCutOff = true;
        FQueueHandler->AbortQueue();
    }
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
        // The port has closed already, which ended a running queue.
        const QString said = FLanguage->GetValue(QStringLiteral("SerialCom"), QStringLiteral("Disconnected"));
        if (!said.isEmpty())
            text = said;
    }
    SetStatus(text, Qt::red);
}

void TFormMain::DataSent(const QByteArray& LData)
{
    // A command already on its way when the port closed: the status keeps saying why it fails.
    if (FQueueCutOff)
        return;
    FSerCom->SerialCom()->Send(LData);
}

void TFormMain::DataReceived(const QByteArray&)
{
}

void TFormMain::NMEATelReceived(const QString&, bool)
{
}
