/*
 * Racon counterpart of the light command; it reads and writes the device handler's Racon record.
 */
#include "core/commands/CommandRacon.h"

#include "core/DeviceHandler.h"

TCommandRacon::TCommandRacon(E_CmdType LCmdType)
    : TCommandLightRacon(LCmdType, QStringLiteral("ATON-RACON"), QStringLiteral("Racon"))
{
}

TLRRecord& TCommandRacon::Record() const
{
    return FDeviceHandler->Racon;
}
