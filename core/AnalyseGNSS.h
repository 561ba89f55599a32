#pragma once

#include "core/HelperFunctions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TAnalyseGNSS;

using TOnDataChanged = std::function<void(TAnalyseGNSS* Sender)>;

// One satellite in view. TalkerID and Tracking are not filled from the sentences.
class TGNSSSatellite {
public:
    QString TalkerID;
    uint8_t ID = 0;
    uint8_t Elevation = 0;
    uint16_t Azimuth = 0;
    uint8_t SNR = 0;
    bool Tracking = false;
    bool Used = false;
};

// The satellites of one GNSS system, from its GSV and GSA sentences.
class TGNSSService {
public:
    explicit TGNSSService(const QString& systemID) : FSystemID(systemID) {}

    QString SystemID() const { return FSystemID; }
    const std::vector<std::unique_ptr<TGNSSSatellite>>& Satellites() const { return FSatellites; }

    void AnalyseGSV(const QStringList& AParam);
    void AnalyseGSA(const QStringList& AParam);

private:
    TGNSSSatellite* Find(int id) const;

    QString FSystemID;
    std::vector<std::unique_ptr<TGNSSSatellite>> FSatellites;
    int32_t FMsgCnt = 0;
    int32_t FMsgNo = 0;
};

// Reads the GNSS receiver's sentences of any talker: satellites in view with their SNR (merged
// 250 ms after the last GSA sentence), dilution of precision, and time and position from RMC.
// Main thread only.
class TAnalyseGNSS {
public:
    TAnalyseGNSS();
    ~TAnalyseGNSS();

    // True when the sentence was a GSA, GSV or RMC sentence.
    bool AnalyseNMEA(const QString& LNMEAMsg);

    TOnDataChanged OnSatellitesChanged;
    TOnDataChanged OnPositionAndTimeChanged;

    // The satellites of the last merge; a copy, so a new GSV cycle cannot pull it from under a reader.
    const QList<TGNSSSatellite>& Satellites() const { return FSatellites; }
    int32_t SatsInView() const { return FSatsInView; }
    int32_t SatsInUse() const { return FSatsInUse; }
    TDateTime PosDateTime() const { return FPosDateTime; }
    double Longitude() const { return FLongitude; }
    double Latitude() const { return FLatitude; }
    // True once an RMC sentence gave a latitude and a longitude: until then both are 0, no position.
    bool HasPosition() const { return FHasPosition; }
    double SOG() const { return FSOG; }
    uint16_t COG() const { return FCOG; }
    bool SatellitesValid() const { return FSatellitesValid; }
    double PDOP() const { return FGSAPDOP; }
    double HDOP() const { return FGSAHDOP; }
    double VDOP() const { return FGSAVDOP; }

    static constexpr int kMergeDelayMs = 250;

private:
    friend class TAnalyseGNSSTestAccess;

    TGNSSService* Service(const QString& talker);
    void AnalyseGSA(const QStringList& fields);
    void AnalyseGSV(const QStringList& fields);
    void AnalyseRMC(const QStringList& fields);
    void Merge();

    std::map<QString, std::unique_ptr<TGNSSService>> FServices;
    double FGSAPDOP = 0;
    double FGSAHDOP = 0;
    double FGSAVDOP = 0;
    QList<TGNSSSatellite> FSatellites;
    int32_t FSatsInView = 0;
    int32_t FSatsInUse = 0;
    TDateTime FPosDateTime = 0;
    double FLongitude = 0;
    double FLatitude = 0;
    bool FHasPosition = false;
    double FSOG = 0;
    uint16_t FCOG = 0;
    QTimer FUpdateTimer;
    bool FSatellitesValid = false;
};
