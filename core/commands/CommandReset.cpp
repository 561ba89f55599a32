/*
 * Sends RESET with no expected reply and asks for the port to be closed afterwards.
 */
#include "core/commands/CommandReset.h"

TCommandReset::TCommandReset() : TCommandBase(CT_KXSet)
{
    FClosePort = true;
}

QString TCommandReset::GetTitle() const
{
    return QStringLiteral("Reset Device");
}

void TCommandReset::CreateCommand()
{
    FCmdParameter = {QStringLiteral("RESET")};
    FExpectedReplys.clear();
}
