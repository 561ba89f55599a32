/*
 * Builds the read, write and one-command queues that tests run against the simulated station. Each
 * command is added with an error mode (QEH_Stop, QEH_Continue, QEH_Jump, QEH_JumpNoError). The
 * write queue is sized from the device handler's state at the moment of the call, so it has to be
 * built after the devices and their messages are in place. The caller receives the queue together
 * with the commands it owns.
 */
#include "tests/support/StationQueues.h"

#include "core/CommandACF.h"
#include "core/CommandACG.h"
#include "core/CommandAID.h"
#include "core/CommandCBR.h"
#include "core/CommandClear.h"
#include "core/CommandDebugOutput.h"
#include "core/CommandFunctionType.h"
#include "core/CommandGetVersion.h"
#include "core/CommandLight.h"
#include "core/CommandMEB.h"
#include "core/CommandPowerLevel.h"
#include "core/CommandRacon.h"
#include "core/CommandRepeater.h"
#include "core/CommandRepeaterSART.h"
#include "core/CommandSaveToFlash.h"
#include "core/CommandToggleAIS.h"
#include "core/CommandToggleGPS.h"
#include "core/DeviceHandler.h"

std::unique_ptr<TCommandQueue> BuildReadQueue()
{
    auto q = std::make_unique<TCommandQueue>(QStringLiteral("Read Brelwick"));
    // The opening commands use QEH_Stop, while the per-function reads that follow use
    // QEH_Continue, so a failed read of one function does not end the queue.
    q->AddCommand(std::make_unique<TCommandToggleGPS>(TG_Off), QEH_Stop);
    q->AddCommand(std::make_unique<TCommandToggleAIS>(TA_Off), QEH_Stop);
    q->AddCommand(std::make_unique<TCommandGetVersion>(), QEH_Stop);
    q->AddCommand(std::make_unique<TCommandDebugOutput>(DF_LED, false), QEH_Stop);
    q->AddCommand(std::make_unique<TCommandLight>(CT_KXGet), QEH_Continue);
    q->AddCommand(std::make_unique<TCommandRacon>(CT_KXGet), QEH_Continue);
    q->AddCommand(std::make_unique<TCommandPowerLevel>(CT_KXGet), QEH_Continue);
    q->AddCommand(std::make_unique<TCommandRepeater>(CT_KXGet), QEH_Continue);
    q->AddCommand(std::make_unique<TCommandRepeaterSART>(CT_KXGet), QEH_Continue);
    q->AddCommand(std::make_unique<TCommandAID>(CT_AIGet), QEH_JumpNoError);
    q->AddCommand(std::make_unique<TCommandFunctionType>(CT_KXGet), QEH_Continue);
    q->AddCommand(std::make_unique<TCommandACF>(CT_AIGet), QEH_Jump);
    q->AddCommand(std::make_unique<TCommandACG>(CT_AIGet), QEH_Jump);
    q->AddCommand(std::make_unique<TCommandCBR>(CT_AIGet, TCommandCBR::DefaultRecord()), QEH_Continue);
    q->AddCommand(std::make_unique<TCommandMEB>(CT_AIGet, TCommandMEB::DefaultRecord()), QEH_Continue);
    // Both queues pass the extra true argument only to their first restore command, and the
    // restores sit last.
    q->AddCommand(std::make_unique<TCommandToggleGPS>(TG_Restore), QEH_Stop, true);
    q->AddCommand(std::make_unique<TCommandToggleAIS>(TA_Restore), QEH_Stop);
    return q;
}

std::unique_ptr<TCommandQueue> BuildWriteQueue()
{
    // The handler taken here is released just before returning, which balances this GetInstance.
    TDeviceHandler* handler = TDeviceHandler::GetInstance();
    auto q = std::make_unique<TCommandQueue>(QStringLiteral("Write Brelwick"));
    q->AddCommand(std::make_unique<TCommandToggleGPS>(TG_Off), QEH_Stop);
    q->AddCommand(std::make_unique<TCommandToggleAIS>(TA_Off), QEH_Jump);
    q->AddCommand(std::make_unique<TCommandDebugOutput>(DF_LED, false), QEH_Jump);
    q->AddCommand(std::make_unique<TCommandClear>(), QEH_Jump);
    // Function commands are added only for functions the handler marks available. With no devices,
    // every per-device loop adds nothing and the queue holds just the fixed commands.
    if (handler->Light.FunctionAvailable)
        q->AddCommand(std::make_unique<TCommandLight>(CT_KXSet), QEH_Continue);
    if (handler->Racon.FunctionAvailable)
        q->AddCommand(std::make_unique<TCommandRacon>(CT_KXSet), QEH_Jump);
    if (handler->PowerLevelAvailable)
        q->AddCommand(std::make_unique<TCommandPowerLevel>(CT_KXSet), QEH_Jump);
    if (handler->Repeater.FunctionAvailable) {
        q->AddCommand(std::make_unique<TCommandRepeater>(CT_KXSet), QEH_Jump);
        q->AddCommand(std::make_unique<TCommandRepeaterSART>(CT_KXSet), QEH_Jump);
    }
    const auto& devices = handler->Devices();
    // Each kind of per-device command is added for all devices before the next kind, so every
    // device's AID write comes before any ACF write.
    for (const auto& dev : devices)
        q->AddCommand(std::make_unique<TCommandAID>(CT_AISet, dev.get()), QEH_Jump);
    for (const auto& dev : devices)
        q->AddCommand(std::make_unique<TCommandACF>(CT_AISet, dev.get()), QEH_Jump);
    for (const auto& dev : devices)
        q->AddCommand(std::make_unique<TCommandACG>(CT_AISet, dev.get()), QEH_Jump);
    if (handler->FunctionTypeAvailable)
        for (const auto& dev : devices)
            q->AddCommand(std::make_unique<TCommandFunctionType>(CT_KXSet, dev.get()), QEH_Jump);
    for (const auto& dev : devices) {
        // CBR commands cover message ids 6, 8, 21 and 25, one command per list entry: a device
        // with two id 8 messages adds records with index 0 and 1.
        for (int32_t id : {6, 8, 21, 25}) {
            const QList<TMessage>* list = dev->MessageList(id);
            for (int32_t i = 0; i < list->size(); ++i)
                q->AddCommand(std::make_unique<TCommandCBR>(CT_AISet, TCBRMessageRecord{dev->MMSI, id, i, list->at(i)}),
                              QEH_Jump);
        }
    }
    for (const auto& dev : devices) {
        // MEB commands cover ids 6, 8 and 25 only, and each message index may give any number of
        // records, including none.
        for (int32_t id : {6, 8, 25}) {
            for (int32_t i = 0; i < dev->MessageList(id)->size(); ++i)
                for (const TMEBMessageRecord& record : dev->GetMEBRecords(id, i))
                    q->AddCommand(std::make_unique<TCommandMEB>(CT_AISet, record), QEH_Jump);
        }
    }
    // The closing restores and the save use QEH_Continue, where the read queue's restores use
    // QEH_Stop.
    q->AddCommand(std::make_unique<TCommandToggleGPS>(TG_Restore), QEH_Continue, true);
    q->AddCommand(std::make_unique<TCommandToggleAIS>(TA_Restore), QEH_Continue);
    q->AddCommand(std::make_unique<TCommandSaveToFlash>(), QEH_Continue);
    TDeviceHandler::ReleaseInstance();
    return q;
}

std::unique_ptr<TCommandQueue> BuildSingleQueue(const QString& LTitle, std::unique_ptr<TCommandBase> LCmd)
{
    // The queue's title is the caller's rather than the command's own Title().
    auto q = std::make_unique<TCommandQueue>(LTitle);
    q->AddCommand(std::move(LCmd), QEH_Stop);
    return q;
}
