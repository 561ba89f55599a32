#pragma once

#include "core/commands/CommandBase.h"

#include <QList>

enum TGPSMode : int { TG_On, TG_Off, TG_Toggle, TG_Restore };

// The GNSS and AIS output switches share their road: read the output configuration (except when
// restoring), keep it for a later restore, then write it switched on, off, toggled or restored.
// TCommandToggleOutput is that road; the two commands give the sentence and the stored values.
class TCommandToggleOutput : public TCommandBase {
public:
    // The modes of both commands, in the order of TGPSMode and TAISMode.
    enum EOutputMode : int { OM_On, OM_Off, OM_Toggle, OM_Restore };

    void EvaluateReply(const QStringList& LParts) override;
    void CreateCommand() override;

    // Whether the output was on when the toggle read it.
    bool OutputOn() const { return FOutputOn; }

protected:
    struct TOutputSentence {
        QString Key;           // "GPSCONF" or "AIS_CONF"
        int ReplyFields;       // fields of the read reply
        int FirstOutput;       // index of the first output among the values (before it: other settings)
        int OnTestOutputs;     // how many outputs, from the first, count for "the output is on"
        int32_t OnValue;       // the value that switches an output on
        bool KeepReadPrefix;   // the write still takes a read reply as its answer
        QString MessageOn;
        QString MessageOff;
    };

    TCommandToggleOutput(EOutputMode LMode, TOutputSentence LSentence);

    // The station's values in sentence order, as the device handler keeps them.
    virtual QList<int32_t> StoredValues() const = 0;
    // Keeps values read from the station; LOutputs false keeps only the settings before the outputs.
    virtual void StoreValues(const QList<int32_t>& LValues, bool LOutputs) = 0;

    EOutputMode FMode;

private:
    TOutputSentence FSentence;
    bool FOutputOn = false;
};

// Switches the station's GNSS sentence outputs ("GPSCONF").
class TCommandToggleGPS : public TCommandToggleOutput {
public:
    static constexpr int32_t kOutputOn = 3;

    explicit TCommandToggleGPS(TGPSMode LGPSMode);
    QString GetTitle() const override;

protected:
    QList<int32_t> StoredValues() const override;
    void StoreValues(const QList<int32_t>& LValues, bool LOutputs) override;
};
