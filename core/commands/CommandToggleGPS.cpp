/*
 * Carries out the output switches shared by the GNSS and AIS commands. Except in restore mode, the
 * command starts as a read: the reply's numbers are checked and kept through StoreValues. The
 * command then turns itself into a write, builds the new values from what is stored and sends them
 * at once. Restore skips the read and writes the stored values unchanged.
 */
#include "core/commands/CommandToggleGPS.h"

#include "core/DeviceHandler.h"

#include <algorithm>

TCommandToggleOutput::TCommandToggleOutput(EOutputMode LMode, TOutputSentence LSentence)
    : TCommandBase(LMode == OM_Restore ? CT_KXSet : CT_KXGet), FMode(LMode), FSentence(std::move(LSentence))
{
}

void TCommandToggleOutput::CreateCommand()
{
    const QString readPrefix = QStringLiteral("$PKXR,RES,") + FSentence.Key;
    if (FCmdType == CT_KXGet) {
        FCmdParameter = {FSentence.Key};
        FExpectedReplys = {readPrefix, kNAK};
        return;
    }
    QList<int32_t> values = StoredValues();
    const auto outputs = values.begin() + FSentence.FirstOutput;
    // This is computed before the mode changes anything. A toggle that found the output off
    // switches it on only if the stored outputs are all zero; otherwise it writes the stored ones
    // back.
    const bool storedAllZero = std::all_of(outputs, values.end(), [](int32_t v) { return v == 0; });
    switch (FMode) {
    case OM_On:
        std::fill(outputs, values.end(), FSentence.OnValue);
        break;
    case OM_Off:
        std::fill(outputs, values.end(), 0);
        break;
    case OM_Toggle:
        if (FOutputOn)
            std::fill(outputs, values.end(), 0);
        else if (storedAllZero)
            std::fill(outputs, values.end(), FSentence.OnValue);
        break;
    case OM_Restore:
        break;
    }
    FCmdParameter = {FSentence.Key};
    for (int32_t v : values)
        FCmdParameter << QString::number(v);
    // KeepReadPrefix lets the AIS write be answered by a status reply as well as by ACK or NAK.
    FExpectedReplys = FSentence.KeepReadPrefix ? QStringList{readPrefix, kACK, kNAK} : QStringList{kACK, kNAK};
}

void TCommandToggleOutput::EvaluateReply(const QStringList& LParts)
{
    if (FCmdType != CT_KXGet) {
        AcceptReply();
        return;
    }
    if (LParts.size() != FSentence.ReplyFields)
        return;
    QList<int32_t> values;
    // Values start at field 3, after the sentence name, RES and the key, so GPSCONF's 11 fields
    // give 8 values.
    for (int i = 3; i < LParts.size(); ++i) {
        int32_t v = 0;
        if (!ReadInt(LParts[i], v)) {
            FTimeout->SetEnabled(false);
            FCmdError = CE_NAK;
            Finish();
            return;
        }
        values << v;
    }
    const auto outputs = values.begin() + FSentence.FirstOutput;
    // Only the first OnTestOutputs outputs decide. For AIS_CONF the last of its seven values,
    // Unknown, is left out; for GPSCONF all seven outputs count.
    const bool on = std::any_of(outputs, outputs + FSentence.OnTestOutputs, [](int32_t v) { return v != 0; });
    if (FMode == OM_Toggle) {
        FOutputOn = on;
        CommandMessage(on ? FSentence.MessageOn : FSentence.MessageOff);
    }
    // A toggle that found the output off keeps the stored outputs: they are what it restores.
    StoreValues(values, !(FMode == OM_Toggle && !on));
    // The same command becomes the write: switching the type before CreateCommand makes it build
    // the set sentence from the values just stored.
    FCmdType = CT_KXSet;
    CreateCommand();
    SendSentence();
}

// ---------------------------------------------------------------------------------------------

TCommandToggleGPS::TCommandToggleGPS(TGPSMode LGPSMode)
    : TCommandToggleOutput(EOutputMode(LGPSMode),
                           {QStringLiteral("GPSCONF"), 11, 1, 7, kOutputOn, false,
                            QStringLiteral("GPS is On --> Switch off GPS"),
                            QStringLiteral("GPS is Off --> Restore GPS settings")})
{
}

QString TCommandToggleGPS::GetTitle() const
{
    switch (FMode) {
    case OM_On:
        return QStringLiteral("GPS On");
    case OM_Off:
        return QStringLiteral("GPS Off");
    case OM_Toggle:
        return QStringLiteral("Toggle GPS");
    case OM_Restore:
        break;
    }
    return QStringLiteral("Restore GPS Settings");
}

// Sentence order: BSHTest, NMEA1, M, USB, NMEA2, WiFi, Unknown, NMEA2000.
QList<int32_t> TCommandToggleGPS::StoredValues() const
{
    const TGPSOutStates& s = FDeviceHandler->GPSOutStates;
    return {s.BSHTest, s.NMEA1, s.M, s.USB, s.NMEA2, s.WiFi, s.Unknown, s.NMEA2000};
}

void TCommandToggleGPS::StoreValues(const QList<int32_t>& LValues, bool LOutputs)
{
    TGPSOutStates& s = FDeviceHandler->GPSOutStates;
    // The station's BSHTest setting is kept whatever the mode, so no write can reset it.
    s.BSHTest = LValues[0];
    if (!LOutputs)
        return;
    s.NMEA1 = LValues[1];
    s.M = LValues[2];
    s.USB = LValues[3];
    s.NMEA2 = LValues[4];
    s.WiFi = LValues[5];
    s.Unknown = LValues[6];
    s.NMEA2000 = LValues[7];
}
