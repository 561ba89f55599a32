#pragma once

// AIS traffic of the simulated station, one second at a time: a vessel circling the station's
// first AtoN sends its position (message 1) every second and its static data (message 5, two
// sentences) every sixth; every third second one of the station's AtoNs, in turn, reports itself
// (message 21) as the station's own transmission. Received messages come as "!AIVDM", the
// station's own as "!AIVDO".

#include <QByteArray>

#include <cstdint>

struct TStationConfig;

class TStationTraffic {
public:
    static constexpr uint32_t kVesselMMSI = 211000123;

    // The sentences of the next second for the station configured so; none without an AtoN.
    QByteArray Next(const TStationConfig& config);

    // An AtoN's position from its ACF fields ("5330.0000", "N", "00815.0000", "W"); false if unreadable.
    static bool AtoNPosition(const TStationConfig& config, int index, double& lat, double& lon);

private:
    int FSecond = 0;
};
