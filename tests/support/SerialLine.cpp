#include "tests/support/SerialLine.h"

namespace {
constexpr uint32_t kLineBaudRate = 38400;
}

TSerialLine::TSerialLine() : FCom(TCommunication::GetInstance()), FPort(std::make_unique<TSerialCom>())
{
    FPort->OnDataReceived = [this](TSerialCom*, const QByteArray& data) { FCom->DataReceived(data); };
    FPort->OnClose = [this](TSerialCom*) { ++FClosed; };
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
