#pragma once

#include "core/commands/CommandBase.h"

#include <cstdint>

// Clears the station's AtoN configuration: reads the station MMSI with an AID query, then sends the
// clearing AID and waits for its acknowledgement.
class TCommandClear : public TCommandBase {
public:
    // After the first AID reply the query waits this long for the next one.
    static constexpr uint32_t kCollectIntervalMs = 300;

    TCommandClear();

    void EvaluateReply(const QStringList& LParts) override;
    void Finish() override;
    void HandleTimeout() override;
    QString GetTitle() const override;
    void CreateCommand() override;

    uint64_t StationMMSI() const { return FMMSI; }

private:
    uint64_t FMMSI = 0;
};
