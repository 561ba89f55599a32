/*
 * AIS output switch built on the GNSS command's output base class, with its own on value.
 */
#pragma once

#include "core/commands/CommandToggleGPS.h"

enum TAISMode : int { TA_On, TA_Off, TA_Toggle, TA_Restore };

// Switches the station's AIS message outputs ("AIS_CONF").
class TCommandToggleAIS : public TCommandToggleOutput {
public:
    // This value is written into each output when AIS is switched on.
    static constexpr int32_t kOutputOn = 1;

    explicit TCommandToggleAIS(TAISMode LAISMode);
    QString GetTitle() const override;

protected:
    QList<int32_t> StoredValues() const override;
    void StoreValues(const QList<int32_t>& LValues, bool LOutputs) override;
};
