#pragma once

#include "core/Communication.h"
#include "core/SerialCom.h"

#include <QString>
#include <memory>

// The main window's part of the road, for end-to-end tests: a real serial link whose received bytes
// feed the hub and which writes what the commands send; the hub knows it as its serial port. When
// the device goes, a running queue is ended at its command.
class TSerialLine : public ICommunication {
public:
    TSerialLine();
    ~TSerialLine() override;

    // Opens the device path at the line's 38400 baud.
    bool Open(const QString& LPath);
    void Close();
    TSerialCom& Port() { return *FPort; }
    int ClosedEvents() const { return FClosed; }

    void DataSent(const QByteArray& LData) override;
    void DataReceived(const QByteArray&) override {}
    void NMEATelReceived(const QString&, bool) override {}

private:
    TCommunication* FCom;
    std::unique_ptr<TSerialCom> FPort;
    int FClosed = 0;
};
