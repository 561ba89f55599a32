/*
 * Wires a serial port to the communication hub. Bytes the port receives go to the hub, and bytes
 * the hub sends go out of the port while it is open. Closes are counted, and a disconnect aborts
 * any running queue.
 */
#include "tests/support/SerialLine.h"

#include "core/commands/QueueHandler.h"

namespace {
constexpr uint32_t kLineBaudRate = 38400;
}

TSerialLine::TSerialLine() : FCom(TCommunication::GetInstance()), FPort(std::make_unique<TSerialCom>())
{
    FPort->OnDataReceived = [this](TSerialCom*, const QByteArray& data) { FCom->DataReceived(data); };
    FPort->OnClose = [this](TSerialCom*) { ++FClosed; };
    // As the main window does: a queue running when the device goes ends at its command.
    FPort->OnError = [](TSerialCom*, TSerialComError LError) {
        // Nothing is aborted when no queue handler instance is held; the GetInstance below is
        // paired with ReleaseInstance, so the reference count ends where it began.
        if (LError != SerialComError_Disconnected || TQueueHandler::RefCount() == 0)
            return;
        TQueueHandler::GetInstance()->AbortQueue();
        TQueueHandler::ReleaseInstance();
    };
    FCom->Attach(this);
    FCom->SetSerialCom(FPort.get());
}

TSerialLine::~TSerialLine()
{
    FCom->SetSerialCom(nullptr);
    FCom->Detach(this);
    FPort.reset();
    TCommunication::ReleaseInstance();
}

bool TSerialLine::Open(const QString& LPath)
{
    FPort->PortSettings()->PortName = LPath;
    FPort->PortSettings()->BaudRate = kLineBaudRate;
    return FPort->OpenCOMPort();
}

void TSerialLine::Close()
{
    FPort->CloseCOMPort();
}

void TSerialLine::DataSent(const QByteArray& LData)
{
    if (FPort->IsOpen())
        FPort->Send(LData);
}
