#pragma once

#include "core/commands/CommandBase.h"

enum EDebugFkt : int { DF_Freq, DF_Chan, DF_Rx2Mode, DF_ADC, DF_LED, DF_SD, DF_Tag, DF_RxTab };

// Switches one of the station's debug functions on or off; the station does not answer.
class TCommandDebugOutput : public TCommandBase {
public:
    TCommandDebugOutput(EDebugFkt LDebugFkt, bool LOnOff);

    void EvaluateReply(const QStringList&) override {}
    QString GetTitle() const override;
    void CreateCommand() override;

    static QString DebugKey(EDebugFkt LDebugFkt);
    static QString DebugName(EDebugFkt LDebugFkt);

private:
    EDebugFkt FDebugFkt;
    bool FOnOff;
};
