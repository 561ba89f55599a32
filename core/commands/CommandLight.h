#pragma once

#include "core/commands/CommandBase.h"

struct TLRRecord;

// Light and racon share their sentences: "PKXR,GET|SET,<key>" and the status reply
// "$PKXR,RES,<key>,<config>,<state>,<line 0>,<line 1>". TCommandLightRacon is their common part.
class TCommandLightRacon : public TCommandBase {
public:
    void EvaluateReply(const QStringList& LParts) override;
    QString GetTitle() const override;
    void CreateCommand() override;

protected:
    TCommandLightRacon(E_CmdType LCmdType, const QString& LKey, const QString& LName);
    virtual TLRRecord& Record() const = 0;

private:
    QString FKey;
    QString FName;
};

// Reads or writes the light/lantern function ("ATON-LIGHT").
class TCommandLight : public TCommandLightRacon {
public:
    explicit TCommandLight(E_CmdType LCmdType);

protected:
    TLRRecord& Record() const override;
};
