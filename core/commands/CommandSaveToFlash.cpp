/*
 * Sends SAVE and turns the station's RES,ACK or RES,NAK reply into success or a NAK error.
 */
#include "core/commands/CommandSaveToFlash.h"

namespace {
constexpr int kMinReplyFields = 3;
}

TCommandSaveToFlash::TCommandSaveToFlash() : TCommandBase(CT_KXSet) {}

QString TCommandSaveToFlash::GetTitle() const
{
    return QStringLiteral("Save To Flash");
}

void TCommandSaveToFlash::CreateCommand()
{
    FCmdParameter = {QStringLiteral("SAVE")};
    FExpectedReplys = {kACK, kNAK};
}

void TCommandSaveToFlash::EvaluateReply(const QStringList& LParts)
{
    if (LParts.size() < kMinReplyFields)
        return;
    FTimeout->SetEnabled(false);
    // A reply whose second field is not RES still ends the command, with its result left as it
    // was.
    if (LParts[1] == QLatin1String("RES"))
        FCmdError = LParts[2] == QLatin1String("ACK") ? CE_Ok : CE_NAK;
    Finish();
}
