#pragma once

#include "core/Communication.h"

#include <functional>
#include <memory>

class TCommandBase;
class TCommandLight;
class TCommandRacon;

// A light and a racon read that stay attached to the hub without ever being sent, so the light and
// racon status sentences the station sends at any time keep the live state current.
class TContinuousCommands : public ICommunication {
public:
    using TOnUpdateData = std::function<void(TCommandBase* Sender)>;

    TContinuousCommands();
    ~TContinuousCommands() override;
    TContinuousCommands(const TContinuousCommands&) = delete;
    TContinuousCommands& operator=(const TContinuousCommands&) = delete;

    // Called after each status sentence the standing reads evaluated.
    TOnUpdateData OnUpdateData;

    void DataSent(const QByteArray&) override {}
    void DataReceived(const QByteArray&) override {}
    void NMEATelReceived(const QString&, bool) override {}

private:
    void CommandFinished(TCommandBase* Sender);

    TCommunication* FCom;
    std::unique_ptr<TCommandLight> FCmdLight;
    std::unique_ptr<TCommandRacon> FCmdRacon;
};
