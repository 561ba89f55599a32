/*
 * Drives the shared output-toggle path for the AIS_CONF sentence. The device handler's AIS output
 * states supply and receive the values, and all seven of them are outputs.
 */
#include "core/commands/CommandToggleAIS.h"

#include "core/DeviceHandler.h"

// Mode values map across by number, TA_On to OM_On and so on, so both enums must keep the same
// order. The write also accepts a read-style reply.
TCommandToggleAIS::TCommandToggleAIS(TAISMode LAISMode)
    : TCommandToggleOutput(EOutputMode(LAISMode),
                           // Unknown, the last output, does not count for "on".
                           {QStringLiteral("AIS_CONF"), 10, 0, 6, kOutputOn, true,
                            QStringLiteral("AIS Message Output is On --> Switch off"),
                            QStringLiteral("AIS Message Output is Off --> Restore AIS Output settings")})
{
}

QString TCommandToggleAIS::GetTitle() const
{
    switch (FMode) {
    case OM_On:
        return QStringLiteral("AIS On");
    case OM_Off:
        return QStringLiteral("AIS Off");
    case OM_Toggle:
        return QStringLiteral("Toggle AIS");
    case OM_Restore:
        break;
    }
    return QStringLiteral("Restore AIS Settings");
}

// Sentence order: NMEA1, NMEA2, M, USB, WiFi, NMEA2000, Unknown.
QList<int32_t> TCommandToggleAIS::StoredValues() const
{
    const TAISOutStates& s = FDeviceHandler->AISOutStates;
    return {s.NMEA1, s.NMEA2, s.M, s.USB, s.WiFi, s.NMEA2000, s.Unknown};
}

void TCommandToggleAIS::StoreValues(const QList<int32_t>& LValues, bool LOutputs)
{
    // Without LOutputs nothing is kept, since the AIS sentence has no settings before its outputs.
    if (!LOutputs)
        return;
    TAISOutStates& s = FDeviceHandler->AISOutStates;
    s.NMEA1 = LValues[0];
    s.NMEA2 = LValues[1];
    s.M = LValues[2];
    s.USB = LValues[3];
    s.WiFi = LValues[4];
    s.NMEA2000 = LValues[5];
    s.Unknown = LValues[6];
}
