// Station replies into every reading command at once, as they wait attached to the hub during a
// read: each received line goes to every command in turn, a line "~" lets every reply timer run
// out, and the timers run out once more at the end, so collected replies are applied to the model.
// Then the model is validated as after a read, and must keep its limits.

#include "core/commands/CommandACF.h"
#include "core/commands/CommandACG.h"
#include "core/commands/CommandAID.h"
#include "core/commands/CommandCBR.h"
#include "core/commands/CommandClear.h"
#include "core/commands/CommandFunctionType.h"
#include "core/commands/CommandGetVersion.h"
#include "core/commands/CommandLight.h"
#include "core/commands/CommandMEB.h"
#include "core/commands/CommandPowerLevel.h"
#include "core/commands/CommandRacon.h"
#include "core/commands/CommandRepeater.h"
#include "core/commands/CommandRepeaterSART.h"
#include "core/commands/CommandSaveToFlash.h"
#include "core/commands/CommandToggleAIS.h"
#include "core/commands/CommandToggleGPS.h"
#include "core/commands/CommandUniversal.h"
#include "core/DeviceHandler.h"
#include "core/NMEA.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>
#include <vector>

namespace {

// The model a read starts from: the station's own real AtoN, a virtual and a synthetic one.
void BuildModel(TDeviceHandler& handler)
{
    const struct {
        uint64_t mmsi;
        uint8_t virtualFlag;
    } devices[] = {{2111111, 0}, {992111112, 1}, {992111113, 2}};
    for (const auto& d : devices) {
        auto dev = std::make_unique<TDeviceData>();
        dev->MMSI = d.mmsi;
        if (d.virtualFlag == 0)
            dev->SetRealAtoN(true);
        dev->SetVirtualFlag(d.virtualFlag);
        handler.AddDevice(std::move(dev));
    }
    handler.SetAtoNStation(2111111);
}

std::vector<std::unique_ptr<TCommandBase>> ReadingCommands()
{
    std::vector<std::unique_ptr<TCommandBase>> cmds;
    cmds.push_back(std::make_unique<TCommandToggleGPS>(TG_Toggle));
    cmds.push_back(std::make_unique<TCommandToggleAIS>(TA_Off));
    cmds.push_back(std::make_unique<TCommandGetVersion>());
    cmds.push_back(std::make_unique<TCommandLight>(CT_KXGet));
    cmds.push_back(std::make_unique<TCommandRacon>(CT_KXGet));
    cmds.push_back(std::make_unique<TCommandPowerLevel>(CT_KXGet));
    cmds.push_back(std::make_unique<TCommandRepeater>(CT_KXGet));
    cmds.push_back(std::make_unique<TCommandRepeaterSART>(CT_KXGet));
    cmds.push_back(std::make_unique<TCommandAID>(CT_AIGet));
    cmds.push_back(std::make_unique<TCommandFunctionType>(CT_KXGet));
    cmds.push_back(std::make_unique<TCommandACF>(CT_AIGet));
    cmds.push_back(std::make_unique<TCommandACG>(CT_AIGet));
    cmds.push_back(std::make_unique<TCommandCBR>(CT_AIGet, TCommandCBR::DefaultRecord()));
    cmds.push_back(std::make_unique<TCommandMEB>(CT_AIGet, TCommandMEB::DefaultRecord()));
    cmds.push_back(std::make_unique<TCommandClear>());
    cmds.push_back(std::make_unique<TCommandSaveToFlash>());
    auto universal = std::make_unique<TCommandUniversal>(QStringLiteral("Universal"), QStringLiteral("$PKXR,GET,VER"), true);
    universal->AddACKReply(QStringLiteral("$PKXR,RES,VER"));
    cmds.push_back(std::move(universal));
    return cmds;
}

void CheckLimits(const TDeviceHandler& handler)
{
    for (const auto& dev : handler.Devices()) {
        for (const int32_t id : {6, 8, 25})
            FUZZ_CHECK(dev->MessageList(id)->size() <= TDeviceData::kMaxMessages);
        FUZZ_CHECK(dev->Message21.size() == (dev->VirtualFlag() == 0 ? 2 : 1));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDeviceHandler* handler = TDeviceHandler::GetInstance();
    BuildModel(*handler);
    {
        std::vector<std::unique_ptr<TCommandBase>> cmds = ReadingCommands();
        for (const auto& cmd : cmds) {
            cmd->CreateCommand();
            cmd->Send();
        }
        auto timersRunOut = [&] {
            for (const auto& cmd : cmds)
                cmd->HandleTimeout();
        };
        for (const QString& line : FuzzLines(FuzzLatin1(data, size))) {
            if (line == QLatin1String("~")) {
                timersRunOut();
                continue;
            }
            // What the hub would cut from the line: from the first "$" or "!" to the line end.
            qsizetype start = line.indexOf(QLatin1Char('$'));
            const qsizetype bang = line.indexOf(QLatin1Char('!'));
            if (start < 0 || (bang >= 0 && bang < start))
                start = bang;
            if (start < 0)
                continue;
            const QString sentence = line.mid(start) + QStringLiteral("\r\n");
            const bool valid = !TNMEA::Decode(sentence).Data.isEmpty();
            for (const auto& cmd : cmds)
                cmd->NMEATelReceived(sentence, valid);
        }
        timersRunOut();
        CheckLimits(*handler);
        handler->CheckErrors();
    }
    handler->ClearDevices();
    TDeviceHandler::ReleaseInstance();
    return 0;
}
