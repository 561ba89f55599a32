#pragma once

// The simulated Merivex station: the station side of every sentence Brelwick sends, a configuration it
// keeps (working and saved to flash), and per-sentence scripting of faults. The engine only turns
// received bytes into timed outputs; TStationHubLink (in-process) and TStationPty (pseudo-terminal)
// carry them.

#include "tests/station/StationTraffic.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

// What the station does with a sentence that a script matches.
enum EStationReply : int {
    SR_Answer,          // answer as usual (possibly late, repeated or with garbage, see TStationScript)
    SR_Nack,            // refuse: "$PKXR,RES,NACK" instead of the answer, nothing changes
    SR_Silent,          // no answer, nothing changes
    SR_WrongFieldCount, // answer with one field too few (or one too many for three-field replies)
    SR_BadChecksum,     // answer with a wrong checksum
    SR_HangUp,          // hang up the line at once
    SR_Held,            // answer as usual, but only when the test sends what TakeHeld gives
};

struct TStationScript {
    EStationReply Reply = SR_Answer;
    int DelayMs = 0;      // the answer leaves this late
    int Repeat = 1;       // the whole answer is sent this many times
    bool Garbage = false; // noise before, between and after the answer's sentences
    int Uses = -1;        // how many matching sentences it applies to; -1: all
};

// Light or racon function of the station.
struct TStationLR {
    bool Available = false;
    QString Config = QStringLiteral("DIS"); // DIS, SEQ or BUS
    QString State = QStringLiteral("OFF");  // ON, OFF or ERR
    bool Line0 = false;
    bool Line1 = false;
    bool operator==(const TStationLR&) const = default;
};

struct TStationAtoN {
    uint64_t MMSI = 0;
    QString Type = QStringLiteral("V"); // the letter of the AID sentence
    QStringList ACF;                    // fields 2 to 15 of the ACF sentence
    QStringList ACG;                    // fields 2 to 9 of the ACG sentence, the name (index 5) plain
    QString FunctionType = QStringLiteral("STD");
    bool operator==(const TStationAtoN&) const = default;
};

using TStationMsgKey = std::tuple<uint64_t, int, int>; // AtoN MMSI, message ID, message index

struct TStationPayload {
    int Channel = 2;
    int Behaviour = 0;
    QString Dest; // 9 digits for an addressed message, else empty
    QString Binary = QStringLiteral("1");
    QString Payload; // 6-bit armoured
    int FillBits = 0;
    bool operator==(const TStationPayload&) const = default;
};

struct TStationConfig {
    uint64_t StationMMSI = 0;
    QList<TStationAtoN> AtoNs; // in the station's order; the real AtoN first
    std::map<TStationMsgKey, QStringList> Schedules; // fields 4 to 12 of the CBR sentence
    std::map<TStationMsgKey, TStationPayload> Payloads;
    QList<int> GPSConf{0, 3, 3, 3, 3, 3, 3, 3}; // BSHTest, NMEA1, M, USB, NMEA2, WiFi, Unknown, NMEA2000
    QList<int> AISConf{1, 1, 1, 1, 1, 1, 1};    // NMEA1, NMEA2, M, USB, WiFi, NMEA2000, Unknown
    TStationLR Light;
    TStationLR Racon;
    bool RepeaterAvailable = true;
    QStringList Repeater{QStringLiteral("OFF"), QStringLiteral("30"), QStringLiteral("OFF"), QStringLiteral("30"),
                         QStringLiteral("OFF"), QStringLiteral("30"), QStringLiteral("0")};
    QString RepeaterSART = QStringLiteral("OFF");
    bool PowerAvailable = true;
    int PowerLevel = 1;
    bool FunctionTypeAvailable = true;
    QStringList Version; // fields 1 to 9 of the VER sentence
    bool operator==(const TStationConfig&) const = default;

    // A station hosting a real AtoN (both message 21 entries, schedules in every list, a payload
    // of two MEB sentences, addressed messages 6) and two virtual ones; it validates without finding.
    static TStationConfig Example();
    // The example with three findings of the validation: its first message 6 has no destination and
    // a channel B slot that collides with its channel A slot, its message 25 no channel B schedule.
    static TStationConfig WithFindings();
    // An unconfigured station: no AtoN.
    static TStationConfig Empty();
    // Readable dump for test failures.
    QString ToText() const;
};

struct TStationOutput {
    int DelayMs = 0;
    QByteArray Data;
    bool HangUp = false;
};

class TSimStation {
public:
    explicit TSimStation(TStationConfig config = TStationConfig::Example());

    // Bytes from Brelwick; returns what the station sends back, in order.
    QList<TStationOutput> Receive(const QByteArray& bytes);

    // Scripts the station's behaviour for sentences of one key (see KeyOf): "AIQ,AID", "GET,GPSCONF",
    // "SET,SAVE", "DEBUG,LED", "AIACF" (a standard write by its address). A later script replaces an earlier.
    void Script(const QString& key, const TStationScript& script);
    void ClearScripts();

    TStationConfig Config() const;
    void SetConfig(const TStationConfig& config);
    TStationConfig SavedConfig() const;

    // The answers held back by SR_Held scripts, in order; they are no longer held.
    QByteArray TakeHeld();

    // Every sentence received, as sent ("$...*hh", no line end).
    QStringList Received() const;
    void ClearReceived();
    // Keys of the received sentences, in order.
    QStringList ReceivedKeys() const;

    // The sentences the station sends by itself once a second in its current state: while its GNSS
    // output is on, the satellites (GSV, GSA), its position (RMC) and the status report
    // ("$PKXR,RES,ADC,..."); the status report alone while "DEBUG,ADC,1" has switched it on; and,
    // once switched on here, AIS traffic (see TStationTraffic) while its AIS output is on.
    QByteArray Periodic();
    void SetAISTraffic(bool on);
    // An unsolicited light or racon status sentence ("ATON-LIGHT" / "ATON-RACON").
    QByteArray StatusSentence(const QString& key) const;

    static QString KeyOf(const QStringList& fields);
    // "$" + body + "*" + checksum + CR LF.
    static QByteArray Frame(const QString& body);
    // Field text with NMEA reserved and control characters in the "^hh" form, and back.
    static QString EncodeField(const QString& text);
    static QString DecodeField(const QString& text);
    static QString Mmsi(uint64_t mmsi);

private:
    QStringList Answer(const QStringList& f, bool apply, bool& known);
    QStringList AnswerQuery(const QString& name);
    QString AnswerGet(const QString& key);
    QString AnswerSet(const QStringList& f, bool apply);
    QString AnswerWrite(const QStringList& f, bool apply);
    QList<TStationOutput> Shape(const QStringList& replies, const TStationScript& script) const;
    TStationAtoN* FindAtoN(uint64_t mmsi);

    mutable std::mutex FLock; // guards everything below
    TStationConfig FConfig;
    TStationConfig FSaved;
    QMap<QString, TStationScript> FScripts;
    QStringList FReceived;
    QByteArray FPending;
    QByteArray FHeld;
    bool FDebugADC = false; // the status report's debug output
    bool FAISTraffic = false;
    TStationTraffic FTraffic;
    struct TMebAssembly {
        TStationMsgKey Key;
        TStationPayload Payload;
        int Total = 0;
        int Next = 0;
    };
    TMebAssembly FAssembly[4];
};
