#pragma once

#include "core/commands/CommandBase.h"

#include <QList>

struct TVersion;

// Reads the station's VER sentence into the device handler's Version.
class TCommandGetVersion : public TCommandBase {
public:
    // The vendor identifier of a station of this line begins with this text; after the automatic
    // read the port stays open only for such a station.
    static inline const QString kVendorPrefix = QStringLiteral("KXR");

    TCommandGetVersion();

    void EvaluateReply(const QStringList& LParts) override;
    void Finish() override;
    void HandleTimeout() override;
    QString GetTitle() const override;
    void CreateCommand() override;

private:
    QList<TVersion> FVerList;
};
