#pragma once

#include "core/commands/CommandLight.h"

// Reads or writes the racon function ("ATON-RACON").
class TCommandRacon : public TCommandLightRacon {
public:
    explicit TCommandRacon(E_CmdType LCmdType);

protected:
    TLRRecord& Record() const override;
};
