/*
 * Keeps a light read and a racon read attached to the communication hub, so their evaluations of
 * incoming status sentences reach OnUpdateData. The constructor builds each command's sentence and
 * routes its finish callback here. The destructor detaches from the hub, releases it and clears
 * those callbacks.
 */
#include "core/commands/ContinuousCommands.h"

#include "core/commands/CommandLight.h"
#include "core/commands/CommandRacon.h"

TContinuousCommands::TContinuousCommands()
    : FCom(TCommunication::GetInstance()), FCmdLight(std::make_unique<TCommandLight>(CT_KXGet)),
      FCmdRacon(std::make_unique<TCommandRacon>(CT_KXGet))
{
    FCom->Attach(this);
    for (TCommandBase* cmd : {static_cast<TCommandBase*>(FCmdLight.get()), static_cast<TCommandBase*>(FCmdRacon.get())}) {
        cmd->CreateCommand();
        cmd->OnCommandFinished = [this](TCommandBase* sender) { CommandFinished(sender); };
    }
}

TContinuousCommands::~TContinuousCommands()
{
    FCom->Detach(this);
    TCommunication::ReleaseInstance();
    FCmdLight->OnCommandFinished = nullptr;
    FCmdRacon->OnCommandFinished = nullptr;
}

void TContinuousCommands::CommandFinished(TCommandBase* Sender)
{
    if (OnUpdateData)
        OnUpdateData(Sender);
}
