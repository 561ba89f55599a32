#pragma once

#include "core/commands/CommandBase.h"

// Sends a sentence typed by the user (with its checksum recomputed) and judges the reply against
// the given acknowledgement and refusal texts.
class TCommandUniversal : public TCommandBase {
public:
    // LStdReply: the station's "$PKXR,RES,ACK" and "$PKXR,RES,NACK" are the texts.
    TCommandUniversal(const QString& LTitle, const QString& LCmdStr, bool LStdReply);

    void AddACKReply(const QString& LAckStr);
    void AddNAKReply(const QString& LNakStr);

    void EvaluateReply(const QStringList& LParts) override;
    QString GetTitle() const override { return FTitle; }
    void CreateCommand() override {}

    QString CmdStr() const { return FUniversalCmd; }

private:
    QString FTitle;
    QStringList FReplyAck;
    QStringList FReplyNak;
};
