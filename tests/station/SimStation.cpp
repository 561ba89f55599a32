/*
 * Simulates an AIS AtoN station for tests: it holds a station configuration, takes the bytes a
 * program writes to it and returns the framed replies a station would give. Receive splits the
 * input into lines, looks up a test script by each sentence's key, lets Answer route the sentence
 * to a query, get, set or write handler that reads or changes FConfig, and passes the reply bodies
 * through Shape, which frames them and applies the script's faults, delay and repeats. FSaved is
 * the copy a SAVE stores and a RESET restores, and FAssembly rebuilds multi-part MEB writes per
 * sequence number. Every public method takes FLock, so a test thread and the line thread can share
 * one instance.
 */
#include "tests/station/SimStation.h"

#include "core/commands/CommandGetVersion.h"

#include "core/NMEA.h"

#include <QDateTime>

#include <utility>

namespace {

// Reply bodies without the leading '$'; Frame adds it and the line end when they are sent.
const QString kAck = QStringLiteral("PKXR,RES,ACK");
const QString kNack = QStringLiteral("PKXR,RES,NACK");
// Sent before and after each sentence of a reply when a script asks for garbage, so a reader must
// skip it.
const QString kGarbage = QStringLiteral("~~ line noise ~~\r\n");
// Payload characters per MEB sentence, fewer when the sentence carries a destination: a
// 50-character broadcast payload needs ceil(50 / 39) = 2 sentences.
constexpr int kMebChunk = 39;
constexpr int kMebChunkAddressed = 30;

// Writes the parsed number into value even on failure; only the return value tells whether the
// text was a number.
bool toU64(const QString& text, uint64_t& value)
{
    bool ok = false;
    value = text.toULongLong(&ok);
    return ok;
}

bool toInt(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// Comma-joined numbers, e.g. {1, 3, 3} gives "1,3,3".
QString joinInts(const QList<int>& values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

// Reads n integers from f starting at index first; false unless all of them are integers.
bool readInts(const QStringList& f, int first, int n, QList<int>& out)
{
    // The list must end exactly after the n integers, so a sentence with one field too many or too
    // few fails, and out stays untouched.
    if (f.size() != first + n)
        return false;
    QList<int> values;
    for (int i = first; i < first + n; ++i) {
        int v = 0;
        if (!toInt(f[i], v))
            return false;
        values << v;
    }
    out = values;
    return true;
}

// Written as "mmsi/id/index", e.g. "2111111/21/0", for the text form of a configuration.
QString keyText(const TStationMsgKey& key)
{
    return QStringLiteral("%1/%2/%3").arg(std::get<0>(key)).arg(std::get<1>(key)).arg(std::get<2>(key));
}

// Builds the 14 fields that follow the MMSI in an ACF sentence; with the tag and the MMSI a
// written ACF has the 16 fields AnswerWrite requires.
QStringList acf(const QString& lat, const QString& ns, const QString& lon, const QString& ew, const QString& type,
                const QString& virtualFlag)
{
    return {QStringLiteral("1"), lat, ns, lon, ew, QStringLiteral("1"), QStringLiteral("2087"),
            QStringLiteral("2088"), QStringLiteral("2087"), QStringLiteral("2088"), QStringLiteral("1"), type,
            virtualFlag, QStringLiteral("C")};
}

// Builds the 8 fields after the MMSI of an ACG sentence; index 5 is the name, which queries encode
// and writes decode.
QStringList acg(const QString& status, const QString& name, const QString& dims)
{
    return {status, QStringLiteral("0050"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
            name, dims, QStringLiteral("C")};
}

// The 9 fields of one schedule; a CBR write stores them from its fifth field on, between the index
// and the closing "C".
QStringList cbr(const QString& hA, const QString& mA, const QString& sA, const QString& iA, const QString& mode,
                const QString& hB, const QString& mB, const QString& sB, const QString& iB)
{
    return {hA, mA, sA, iA, mode, hB, mB, sB, iB};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Configuration

TStationConfig TStationConfig::Example()
{
    // Three AtoNs whose ACF ends in virtual flag 0, 1 and 2, with schedules and MEB payloads keyed
    // by MMSI, message id and index.
    TStationConfig c;
    c.StationMMSI = 2111111;
    TStationAtoN real;
    real.MMSI = 2111111;
    real.Type = QStringLiteral("R");
    real.ACF = acf(QStringLiteral("5330.0000"), QStringLiteral("N"), QStringLiteral("00815.0000"), QStringLiteral("W"),
                   QStringLiteral("05"), QStringLiteral("0"));
    real.ACG = acg(QStringLiteral("00"), QStringLiteral("BUOY 7, NORTH*"), QStringLiteral("0050050101"));
    TStationAtoN virt1;
    virt1.MMSI = 992111112;
    virt1.ACF = acf(QStringLiteral("5331.2500"), QStringLiteral("N"), QStringLiteral("00816.5000"), QStringLiteral("W"),
                    QStringLiteral("19"), QStringLiteral("1"));
    virt1.ACG = acg(QStringLiteral("1A"), QStringLiteral("WRECK MARK"), QStringLiteral("0010010101"));
    virt1.FunctionType = QStringLiteral("RIS25");
    TStationAtoN virt2;
    virt2.MMSI = 992111113;
    virt2.ACF = acf(QStringLiteral("5329.0000"), QStringLiteral("N"), QStringLiteral("00814.0000"), QStringLiteral("W"),
                    QStringLiteral("01"), QStringLiteral("2"));
    virt2.ACG = acg(QStringLiteral("00"), QStringLiteral("SYN ^1"), QStringLiteral("0000000000"));
    c.AtoNs = {real, virt1, virt2};

    // A blank string for the fields a schedule leaves empty.
    const QString e;
    // Message 21: two entries for the real AtoN, one for each virtual one.
    c.Schedules[{2111111, 21, 0}] = cbr("24", "0", "1000", "360", "1", "24", "3", "1000", "360");
    c.Schedules[{2111111, 21, 1}] = cbr(e, e, "-1", e, "1", e, e, "-1", e);
    c.Schedules[{992111112, 21, 0}] = cbr("0", "10", "200", "180", "0", "0", "11", "200", "180");
    c.Schedules[{992111113, 21, 0}] = cbr("1", "0", "300", "360", "1", "1", "1", "300", "360");
    // Messages 6, 8 and 25.
    c.Schedules[{2111111, 6, 0}] = cbr("2", "0", "100", "2250", "0", "2", "1", "300", "2250");
    c.Schedules[{2111111, 6, 1}] = cbr("3", "30", "500", "4500", "0", "3", "31", "500", "4500");
    c.Schedules[{2111111, 8, 0}] = cbr("5", "0", "10", "600", "1", "5", "1", "10", "600");
    c.Schedules[{2111111, 25, 0}] = cbr("6", "15", "20", "900", "1", "6", "16", "20", "900");
    c.Schedules[{992111112, 8, 0}] = cbr("7", "0", "30", "360", "1", "7", "0", "30", "360");

    TStationPayload longPayload; // 50 characters: two MEB sentences
    longPayload.Payload = QStringLiteral("5E@0000000000000000000000000000000000000000000001");
    longPayload.FillBits = 2;
    c.Payloads[{2111111, 8, 0}] = longPayload;
    // With a destination this payload is cut into 30-character chunks; its 4 characters fit into a
    // single sentence.
    TStationPayload addressed;
    addressed.Dest = QStringLiteral("211000001");
    addressed.Payload = QStringLiteral("0@@8");
    addressed.FillBits = 4;
    addressed.Channel = 1;
    c.Payloads[{2111111, 6, 1}] = addressed;
    TStationPayload text;
    text.Dest = QStringLiteral("211000002");
    text.Payload = QStringLiteral("1P000Oh1");
    text.Binary = QStringLiteral("0");
    c.Payloads[{2111111, 6, 0}] = text;
    TStationPayload asm25;
    asm25.Payload = QStringLiteral("0@");
    c.Payloads[{2111111, 25, 0}] = asm25;
    TStationPayload virtual8;
    virtual8.Payload = QStringLiteral("5E@1");
    virtual8.FillBits = 0;
    c.Payloads[{992111112, 8, 0}] = virtual8;

    // Periodic sends GNSS sentences because entries after the first are nonzero, and AIS traffic
    // because an entry before the last is nonzero; a SET must carry exactly 8 and 7 values.
    c.GPSConf = {1, 3, 3, 0, 3, 0, 0, 3};
    c.AISConf = {1, 1, 0, 1, 0, 0, 1};
    c.Light = {true, QStringLiteral("SEQ"), QStringLiteral("ERR"), true, false};
    c.Racon = {true, QStringLiteral("BUS"), QStringLiteral("ON"), true, true};
    c.RepeaterAvailable = true;
    // Guard times and range within what the repeater page offers (up to 30 s and 50 NM).
    c.Repeater = {QStringLiteral("OFF"), QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("20"),
                  QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("122")};
    c.RepeaterSART = QStringLiteral("1");
    c.PowerAvailable = true;
    c.PowerLevel = 2;
    c.FunctionTypeAvailable = true;
    // Joined after "AIVER," as the answer to a VER query.
    c.Version = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("AtoN Type 3"),
                 TCommandGetVersion::kVendorPrefix + QStringLiteral("SIM@@"), QStringLiteral("0001"),
                 QStringLiteral("SN-4711"), QStringLiteral("MX-AT3"), QStringLiteral("2.1.0"), QStringLiteral("1.2")};
    return c;
}

// The example with three changes: the message 6 index 0 payload loses its destination, field 7 of
// its schedule becomes "100", and the message 25 schedule keeps only its first half.
TStationConfig TStationConfig::WithFindings()
{
    TStationConfig c = Example();
    c.Payloads[{2111111, 6, 0}].Dest.clear();
    c.Schedules[{2111111, 6, 0}][7] = QStringLiteral("100");
    const QString e;
    c.Schedules[{2111111, 25, 0}] = cbr("6", "15", "20", "900", "1", e, e, "-1", e);
    return c;
}

// Keeps the device-wide settings (GPS, AIS, light, racon, repeater, power, version) but has no
// station MMSI, AtoNs, schedules or payloads; an AID query then answers with one placeholder line.
TStationConfig TStationConfig::Empty()
{
    TStationConfig c = Example();
    c.StationMMSI = 0;
    c.AtoNs.clear();
    c.Schedules.clear();
    c.Payloads.clear();
    return c;
}

// One line for the station, one per AtoN, schedule and payload in the containers' order, then the
// device-wide settings, so two configurations can be compared as text.
QString TStationConfig::ToText() const
{
    QStringList out;
    out << QStringLiteral("station %1").arg(StationMMSI);
    for (const TStationAtoN& a : AtoNs)
        out << QStringLiteral("aton %1 %2 acf[%3] acg[%4] %5")
                   .arg(a.MMSI)
                   .arg(a.Type, a.ACF.join(QLatin1Char(',')), a.ACG.join(QLatin1Char(',')), a.FunctionType);
    for (const auto& [key, fields] : Schedules)
        out << QStringLiteral("cbr %1 [%2]").arg(keyText(key), fields.join(QLatin1Char(',')));
    for (const auto& [key, p] : Payloads)
        out << QStringLiteral("meb %1 ch%2 b%3 dest[%4] bin%5 [%6] fill%7")
                   .arg(keyText(key))
                   .arg(p.Channel)
                   .arg(p.Behaviour)
                   .arg(p.Dest, p.Binary, p.Payload)
                   .arg(p.FillBits);
    out << QStringLiteral("gps %1 ais %2").arg(joinInts(GPSConf), joinInts(AISConf));
    out << QStringLiteral("light %1 %2 %3 racon %4 %5 %6")
               .arg(Light.Available)
               .arg(Light.Config, Light.State)
               .arg(Racon.Available)
               .arg(Racon.Config, Racon.State);
    out << QStringLiteral("repeater %1 [%2] sart %3 power %4 %5 ft %6")
               .arg(RepeaterAvailable)
               .arg(Repeater.join(QLatin1Char(',')), RepeaterSART)
               .arg(PowerAvailable)
               .arg(PowerLevel)
               .arg(FunctionTypeAvailable);
    out << QStringLiteral("version [%1]").arg(Version.join(QLatin1Char(',')));
    return out.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------------------------
// Framing helpers

QByteArray TSimStation::Frame(const QString& body)
{
    // Latin-1 bytes as they go on the line; Shape's checksum fault relies on the frame having a
    // '*' followed by two characters.
    return (QLatin1Char('$') + TNMEA::EncodeCRLF(body)).toLatin1();
}

QString TSimStation::Mmsi(uint64_t mmsi)
{
    // Nine digits with leading zeros: 2111111 becomes "002111111".
    return QStringLiteral("%1").arg(mmsi, 9, 10, QLatin1Char('0'));
}

QString TSimStation::EncodeField(const QString& text)
{
    // Control characters, DEL and these reserved characters become "^" and two upper-case hex
    // digits: "BUOY 7, NORTH*" is sent as "BUOY 7^2C NORTH^2A".
    static const QString kReserved = QStringLiteral("$!*,\\^~");
    QString out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7F || kReserved.contains(c))
            out += QStringLiteral("^%1").arg(u & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString TSimStation::DecodeField(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A "^" needs two more characters to be decoded; a "^" near the end or before non-hex
        // digits is copied as it is.
        if (text[i] == QLatin1Char('^') && i + 2 < text.size()) {
            bool ok = false;
            const int code = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The key under which scripts are looked up: "AIQ,ACF" for a query of ACF, "SET,GPSCONF" or
// "GET,VER" for the proprietary sentences, and the tag, e.g. "AIACF", for the rest.
QString TSimStation::KeyOf(const QStringList& f)
{
    if (f.isEmpty())
        return {};
    if (f[0] == QLatin1String("AIAIQ") && f.size() > 1)
        return QStringLiteral("AIQ,") + f[1];
    if (f[0] == QLatin1String("PKXR") && f.size() > 2)
        return f[1] + QLatin1Char(',') + f[2];
    return f[0];
}

// ---------------------------------------------------------------------------------------------
// The engine

TSimStation::TSimStation(TStationConfig config) : FConfig(std::move(config))
{
    // A RESET before any SAVE returns to the configuration the station was built with.
    FSaved = FConfig;
}

void TSimStation::Script(const QString& key, const TStationScript& script)
{
    std::lock_guard lock(FLock);
    // Replaces any script already set for the same key.
    FScripts[key] = script;
}

void TSimStation::ClearScripts()
{
    std::lock_guard lock(FLock);
    FScripts.clear();
}

TStationConfig TSimStation::Config() const
{
    std::lock_guard lock(FLock);
    return FConfig;
}

void TSimStation::SetConfig(const TStationConfig& config)
{
    std::lock_guard lock(FLock);
    FConfig = config;
    // A configuration set by a test also counts as saved, so a later RESET keeps it.
    FSaved = config;
}

TStationConfig TSimStation::SavedConfig() const
{
    std::lock_guard lock(FLock);
    return FSaved;
}

QStringList TSimStation::Received() const
{
    std::lock_guard lock(FLock);
    return FReceived;
}

void TSimStation::ClearReceived()
{
    std::lock_guard lock(FLock);
    FReceived.clear();
}

QStringList TSimStation::ReceivedKeys() const
{
    std::lock_guard lock(FLock);
    QStringList keys;
    for (const QString& s : FReceived) {
        // A sentence that fails to decode gives an empty key, so the keys stay aligned with
        // Received.
        const QStringList f = TNMEA::Decode(s).Data;
        keys << KeyOf(f);
    }
    return keys;
}

QList<TStationOutput> TSimStation::Receive(const QByteArray& bytes)
{
    std::lock_guard lock(FLock);
    QList<TStationOutput> outputs;
    // Input is buffered across calls, and only lines ended by a line feed are handled; the rest
    // waits for the next call.
    FPending += bytes;
    for (;;) {
        const qsizetype lf = FPending.indexOf('\n');
        if (lf < 0)
            break;
        QByteArray line = FPending.left(lf);
        FPending.remove(0, lf + 1);
        // Text before the first '$' is dropped, and a line without one is neither recorded nor
        // answered.
        const qsizetype start = line.indexOf('$');
        if (start < 0)
            continue;
        line = line.mid(start);
        while (line.endsWith('\r'))
            line.chop(1);
        const QString sentence = QString::fromLatin1(line);
        // Recorded before the checksum is checked, so Received also lists sentences the station
        // refused.
        FReceived << sentence;
        const QStringList f = TNMEA::Decode(sentence).Data;
        if (f.isEmpty())
            continue; // a sentence with a bad checksum is not taken

        const QString key = KeyOf(f);
        TStationScript script;
        // Without a script for the key a default-constructed one is used; a script with a positive
        // use count is removed when its last use is taken, any other stays.
        if (auto it = FScripts.find(key); it != FScripts.end()) {
            script = it.value();
            if (it->Uses > 0 && --it->Uses == 0)
                FScripts.erase(it);
        }
        // A hang-up ends the input: the rest of this call's lines and the buffered partial line
        // are dropped, and the output only flags the hang-up.
        if (script.Reply == SR_HangUp) {
            outputs << TStationOutput{0, {}, true};
            FPending.clear();
            break;
        }
        // Under a NACK or silent script the sentence is still checked and answered, but the
        // configuration stays unchanged.
        const bool apply = script.Reply != SR_Nack && script.Reply != SR_Silent;
        bool known = true;
        QStringList replies = Answer(f, apply, known);
        // Sentences the station does not know get no reply, whatever the script says.
        if (!known)
            continue;
        if (script.Reply == SR_Nack)
            replies = {kNack};
        // Held replies, with every repeat, are collected as bytes until TakeHeld hands them out.
        if (script.Reply == SR_Held) {
            for (const TStationOutput& out : Shape(replies, script))
                FHeld += out.Data;
            continue;
        }
        outputs << Shape(replies, script);
    }
    return outputs;
}

QByteArray TSimStation::TakeHeld()
{
    std::lock_guard lock(FLock);
    // Returns the held bytes and leaves the buffer empty.
    return std::exchange(FHeld, {});
}

QList<TStationOutput> TSimStation::Shape(const QStringList& replies, const TStationScript& script) const
{
    // An empty reply list, e.g. after a RESET or a DEBUG switch, sends nothing, not even garbage.
    if (script.Reply == SR_Silent || replies.isEmpty())
        return {};
    QByteArray block;
    if (script.Garbage)
        block += kGarbage.toLatin1();
    for (QString body : replies) {
        // One field fewer when a reply has more than three, else one more: "PKXR,RES,ACK" becomes
        // "PKXR,RES,ACK,X".
        if (script.Reply == SR_WrongFieldCount) {
            QStringList f = body.split(QLatin1Char(','));
            if (f.size() > 3)
                f.removeLast();
            else
                f << QStringLiteral("X");
            body = f.join(QLatin1Char(','));
        }
        QByteArray sentence = Frame(body);
        // Changes the second checksum character: '0' becomes '1', any other becomes '0'.
        if (script.Reply == SR_BadChecksum) {
            const qsizetype star = sentence.lastIndexOf('*');
            sentence[star + 2] = sentence[star + 2] == '0' ? '1' : '0';
        }
        block += sentence;
        if (script.Garbage)
            block += kGarbage.toLatin1();
    }
    QList<TStationOutput> out;
    // A repeat count below 1 still sends the block once; every copy carries the script's delay.
    for (int i = 0; i < std::max(1, script.Repeat); ++i)
        out << TStationOutput{script.DelayMs, block, false};
    return out;
}

// The pointer points into FConfig.AtoNs and is valid only until that list changes.
TStationAtoN* TSimStation::FindAtoN(uint64_t mmsi)
{
    for (TStationAtoN& a : FConfig.AtoNs)
        if (a.MMSI == mmsi)
            return &a;
    return nullptr;
}

QStringList TSimStation::Answer(const QStringList& f, bool apply, bool& known)
{
    known = true;
    // A query must name exactly one sentence; Receive guarantees f is not empty.
    if (f[0] == QLatin1String("AIAIQ") && f.size() == 2)
        return AnswerQuery(f[1]);
    if (f[0] == QLatin1String("PKXR") && f.size() >= 3) {
        if (f[1] == QLatin1String("GET") && f.size() == 3 && f[2] == QLatin1String("FUNCTION_TYPE")) {
            if (!FConfig.FunctionTypeAvailable)
                return {kNack};
            QStringList out;
            // One reply per AtoN, so a station without AtoNs sends nothing.
            for (const TStationAtoN& a : FConfig.AtoNs)
                out << QStringLiteral("PKXR,RES,FUNCTION_TYPE,%1,%2").arg(Mmsi(a.MMSI), a.FunctionType);
            return out;
        }
        if (f[1] == QLatin1String("GET") && f.size() == 3)
            return {AnswerGet(f[2])};
        if (f[1] == QLatin1String("SET"))
            return {AnswerSet(f, apply)};
        if (f[1] == QLatin1String("DEBUG")) {
            if (apply && f.size() == 4 && f[2] == QLatin1String("ADC"))
                FDebugADC = f[3] == QLatin1String("1");
            return {}; // debug switches are never answered
        }
        return {kNack};
    }
    // Any other five-character "AI" tag is a write; unknown tags there get a NACK from
    // AnswerWrite.
    if (f[0].startsWith(QLatin1String("AI")) && f[0].size() == 5)
        return {AnswerWrite(f, apply)};
    known = false;
    return {};
}

QStringList TSimStation::AnswerQuery(const QString& name)
{
    QStringList out;
    const TStationConfig& c = FConfig;
    if (name == QLatin1String("AID")) {
        // Without AtoNs the station still reports itself once, with an all-zero AtoN MMSI.
        if (c.AtoNs.isEmpty())
            out << QStringLiteral("AIAID,%1,1,000000000,R,C").arg(Mmsi(c.StationMMSI));
        for (const TStationAtoN& a : c.AtoNs)
            out << QStringLiteral("AIAID,%1,1,%2,%3,C").arg(Mmsi(c.StationMMSI), Mmsi(a.MMSI), a.Type);
    } else if (name == QLatin1String("ACF")) {
        for (const TStationAtoN& a : c.AtoNs)
            out << QStringLiteral("AIACF,%1,%2").arg(Mmsi(a.MMSI), a.ACF.join(QLatin1Char(',')));
    } else if (name == QLatin1String("ACG")) {
        for (const TStationAtoN& a : c.AtoNs) {
            QStringList g = a.ACG;
            if (g.size() > 5)
                g[5] = EncodeField(g[5]);
            out << QStringLiteral("AIACG,%1,%2").arg(Mmsi(a.MMSI), g.join(QLatin1Char(',')));
        }
    } else if (name == QLatin1String("CBR")) {
        // The message id is written with two digits: 6 becomes "06".
        for (const auto& [key, fields] : c.Schedules)
            out << QStringLiteral("AICBR,%1,%2,%3,%4,C")
                       .arg(Mmsi(std::get<0>(key)))
                       .arg(std::get<1>(key), 2, 10, QLatin1Char('0'))
                       .arg(std::get<2>(key))
                       .arg(fields.join(QLatin1Char(',')));
    } else if (name == QLatin1String("MEB")) {
        int seq = 0;
        for (const auto& [key, p] : c.Payloads) {
            // Each payload gets the next sequence number, 0 to 3 and round again; even an empty
            // payload takes one sentence. A 50-character broadcast payload gives parts "2,1" and
            // "2,2" with 39 and 11 characters.
            const int chunk = p.Dest.isEmpty() ? kMebChunk : kMebChunkAddressed;
            const int total = std::max<int>(1, int((p.Payload.size() + chunk - 1) / chunk));
            for (int i = 0; i < total; ++i)
                out << QStringLiteral("AIMEB,%1,%2,%3,%4,%5,%6,%7,%8,%9,")
                               .arg(total)
                               .arg(i + 1)
                               .arg(seq)
                               .arg(p.Channel)
                               .arg(Mmsi(std::get<0>(key)))
                               .arg(std::get<1>(key), 2, 10, QLatin1Char('0'))
                               .arg(std::get<2>(key))
                               .arg(p.Behaviour)
                               .arg(p.Dest) +
                           QStringLiteral("%1,C,%2,%3").arg(p.Binary, p.Payload.mid(i * chunk, chunk)).arg(p.FillBits);
            seq = (seq + 1) % 4;
        }
    } else if (name == QLatin1String("VER")) {
        out << QStringLiteral("AIVER,") + c.Version.join(QLatin1Char(','));
    }
    return out;
}

QString TSimStation::AnswerGet(const QString& key)
{
    const TStationConfig& c = FConfig;
    const QString res = QStringLiteral("PKXR,RES,") + key + QLatin1Char(',');
    // Returns config, state and the two line flags as ON or OFF, or a NACK when the device is not
    // available.
    auto lr = [&](const TStationLR& r) {
        if (!r.Available)
            return kNack;
        return res + QStringLiteral("%1,%2,%3,%4")
                         .arg(r.Config, r.State, r.Line0 ? QStringLiteral("ON") : QStringLiteral("OFF"),
                              r.Line1 ? QStringLiteral("ON") : QStringLiteral("OFF"));
    };
    if (key == QLatin1String("GPSCONF"))
        return res + joinInts(c.GPSConf);
    if (key == QLatin1String("AIS_CONF"))
        return res + joinInts(c.AISConf);
    if (key == QLatin1String("ATON-LIGHT"))
        return lr(c.Light);
    if (key == QLatin1String("ATON-RACON"))
        return lr(c.Racon);
    if (key == QLatin1String("REPEAT_CTRL"))
        return c.RepeaterAvailable ? res + c.Repeater.join(QLatin1Char(',')) : kNack;
    if (key == QLatin1String("REPEAT_SART"))
        return c.RepeaterAvailable ? res + c.RepeaterSART : kNack;
    if (key == QLatin1String("PWRCONF"))
        return c.PowerAvailable ? res + QString::number(c.PowerLevel) : kNack;
    // Unknown keys get a NACK.
    return kNack;
}

QString TSimStation::AnswerSet(const QStringList& f, bool apply)
{
    TStationConfig& c = FConfig;
    const QString& key = f[2];
    // Only DIS, SEQ or BUS is accepted, as the single value; a set changes the configuration and
    // never the state.
    auto lr = [&](TStationLR& r) {
        static const QStringList kConfigs{QStringLiteral("DIS"), QStringLiteral("SEQ"), QStringLiteral("BUS")};
        if (!r.Available || f.size() != 4 || !kConfigs.contains(f[3]))
            return kNack;
        if (apply)
            r.Config = f[3];
        return kAck;
    };
    if (key == QLatin1String("GPSCONF") || key == QLatin1String("AIS_CONF")) {
        QList<int>& target = key == QLatin1String("GPSCONF") ? c.GPSConf : c.AISConf;
        QList<int> values;
        // A set must carry as many integers as the station holds now, e.g. 8 for GPSCONF, so 11
        // fields in all.
        if (!readInts(f, 3, int(target.size()), values))
            return kNack;
        if (apply)
            target = values;
        return kAck;
    }
    if (key == QLatin1String("ATON-LIGHT"))
        return lr(c.Light);
    if (key == QLatin1String("ATON-RACON"))
        return lr(c.Racon);
    if (key == QLatin1String("REPEAT_CTRL")) {
        // Seven repeater values after the key, stored as they are.
        if (!c.RepeaterAvailable || f.size() != 10)
            return kNack;
        if (apply)
            c.Repeater = f.mid(3);
        return kAck;
    }
    if (key == QLatin1String("REPEAT_SART")) {
        if (!c.RepeaterAvailable || f.size() != 4)
            return kNack;
        if (apply)
            c.RepeaterSART = f[3];
        return kAck;
    }
    if (key == QLatin1String("PWRCONF")) {
        int level = 0;
        if (!c.PowerAvailable || f.size() != 4 || !toInt(f[3], level))
            return kNack;
        if (apply)
            c.PowerLevel = level;
        return kAck;
    }
    if (key == QLatin1String("FUNCTION_TYPE")) {
        uint64_t mmsi = 0;
        // The MMSI must belong to a known AtoN; a new function type is stored without a check.
        TStationAtoN* a = f.size() == 5 && toU64(f[3], mmsi) ? FindAtoN(mmsi) : nullptr;
        if (!c.FunctionTypeAvailable || !a)
            return kNack;
        if (apply)
            a->FunctionType = f[4];
        return kAck;
    }
    if (key == QLatin1String("SAVE") && f.size() == 3) {
        if (apply)
            FSaved = c;
        return kAck;
    }
    // A RESET is acknowledged by silence: the empty reply makes Shape send nothing, and unfinished
    // MEB writes are forgotten.
    if (key == QLatin1String("RESET") && f.size() == 3) {
        // A restart forgets everything not saved and waits for the line to open again.
        if (apply) {
            c = FSaved;
            for (TMebAssembly& m : FAssembly)
                m = TMebAssembly{};
        }
        return {};
    }
    return kNack;
}

QString TSimStation::AnswerWrite(const QStringList& f, bool apply)
{
    TStationConfig& c = FConfig;
    uint64_t mmsi = 0;
    if (f[0] == QLatin1String("AIAID")) {
        uint64_t station = 0;
        if (f.size() != 6 || !toU64(f[1], station) || !toU64(f[3], mmsi))
            return kNack;
        // An AtoN number of "0" clears all AtoN data, whatever MMSIs the sentence carries.
        if (f[2] == QLatin1String("0")) {
            // The clearing AID: the whole AtoN configuration goes.
            if (apply) {
                c.StationMMSI = 0;
                c.AtoNs.clear();
                c.Schedules.clear();
                c.Payloads.clear();
            }
            return kAck;
        }
        if (apply) {
            c.StationMMSI = station;
            if (TStationAtoN* known = FindAtoN(mmsi)) {
                known->Type = f[4];
            } else {
                // A new AtoN starts as a copy of the example's first virtual AtoN, with its own
                // MMSI and type and the function type "STD".
                TStationAtoN added = TStationConfig::Example().AtoNs[1];
                added.MMSI = mmsi;
                added.Type = f[4];
                added.FunctionType = QStringLiteral("STD");
                c.AtoNs << added;
            }
        }
        return kAck;
    }
    // ACF, ACG, CBR and MEB need the MMSI of a known AtoN as the second field, or they get a NACK.
    if (f.size() < 2 || !toU64(f[1], mmsi))
        return kNack;
    TStationAtoN* a = FindAtoN(mmsi);
    if (f[0] == QLatin1String("AIACF")) {
        if (!a || f.size() != 16)
            return kNack;
        if (apply)
            a->ACF = f.mid(2);
        return kAck;
    }
    if (f[0] == QLatin1String("AIACG")) {
        if (!a || f.size() != 10)
            return kNack;
        if (apply) {
            a->ACG = f.mid(2);
            // The name arrives encoded as EncodeField writes it and is stored decoded.
            a->ACG[5] = DecodeField(a->ACG[5]);
        }
        return kAck;
    }
    int id = 0;
    int index = 0;
    if (f[0] == QLatin1String("AICBR")) {
        if (!a || f.size() != 14 || !toInt(f[2], id) || !toInt(f[3], index))
            return kNack;
        if (apply)
            c.Schedules[{mmsi, id, index}] = f.mid(4, 9);
        return kAck;
    }
    if (f[0] == QLatin1String("AIMEB")) {
        int total = 0, number = 0, seq = 0, channel = 0, behaviour = 0, fill = 0;
        uint64_t source = 0;
        // Fields of a part: count, number, sequence 0 to 3, channel, source MMSI, id, index,
        // behaviour, destination, binary flag, a field not read, payload chunk and fill bits.
        if (f.size() != 14 || !toInt(f[1], total) || !toInt(f[2], number) || !toInt(f[3], seq) || seq < 0 ||
            seq > 3 || !toInt(f[4], channel) || !toU64(f[5], source) || !toInt(f[6], id) || !toInt(f[7], index) ||
            !toInt(f[8], behaviour) || !toInt(f[13], fill) || !FindAtoN(source))
            return kNack;
        TMebAssembly& m = FAssembly[seq];
        // A first part starts a new assembly for its sequence number and keeps channel, behaviour,
        // destination and binary flag; later parts must follow in order with the same count, e.g.
        // 1 then 2 of 2, or they get a NACK.
        if (number == 1) {
            m = TMebAssembly{};
            m.Key = {source, id, index};
            m.Payload = TStationPayload{channel, behaviour, f[9], f[10], {}, fill};
            m.Total = total;
            m.Next = 1;
        } else if (number != m.Next + 1 || total != m.Total) {
            return kNack;
        }
        m.Next = number;
        m.Payload.Payload += f[12];
        m.Payload.FillBits = fill;
        // Only the last part stores the payload, with its fill bits; without apply the assembly
        // still advances but nothing is stored.
        if (number == total && apply)
            c.Payloads[m.Key] = m.Payload;
        return kAck;
    }
    return kNack;
}

// ---------------------------------------------------------------------------------------------
// Unsolicited sentences

QByteArray TSimStation::StatusSentence(const QString& key) const
{
    std::lock_guard lock(FLock);
    // Any key but ATON-RACON reports the light.
    const TStationLR& r = key == QLatin1String("ATON-RACON") ? FConfig.Racon : FConfig.Light;
    return Frame(QStringLiteral("PKXR,RES,%1,%2,%3,%4,%5")
                     .arg(key, r.Config, r.State, r.Line0 ? QStringLiteral("ON") : QStringLiteral("OFF"),
                          r.Line1 ? QStringLiteral("ON") : QStringLiteral("OFF")));
}

void TSimStation::SetAISTraffic(bool on)
{
    std::lock_guard lock(FLock);
    FAISTraffic = on;
}

QByteArray TSimStation::Periodic()
{
    std::lock_guard lock(FLock);
    QByteArray out;
    bool gnssOn = false;
    // GNSS counts as on when any entry after the first is nonzero; the first entry does not count.
    for (int i = 1; i < FConfig.GPSConf.size(); ++i)
        gnssOn = gnssOn || FConfig.GPSConf[i] != 0;
    if (gnssOn) {
        // A whole cycle of satellites of two systems before their GSA sentences: the receiver's
        // satellite list is complete once the GSA sentences have been quiet for a moment.
        out += Frame(QStringLiteral("GPGSV,2,1,06,05,06,110,19,10,24,284,34,13,37,124,29,15,63,083,11"));
        out += Frame(QStringLiteral("GPGSV,2,2,06,16,11,248,10,20,52,273,34"));
        out += Frame(QStringLiteral("GLGSV,1,1,03,67,41,312,27,68,72,045,38,77,09,190,"));
        out += Frame(QStringLiteral("GPGSA,A,3,05,10,13,15,16,20,,,,,,,1.05,0.64,0.83"));
        out += Frame(QStringLiteral("GLGSA,A,3,67,68,,,,,,,,,,,1.05,0.64,0.83"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The time is cut to 9 characters, so "hhmmss.zzz" keeps two decimal digits, e.g.
        // "123456.78".
        out += Frame(QStringLiteral("GPRMC,%1,A,5330.0000,N,00815.0000,W,0.0,0.0,%2,,,A")
                         .arg(now.toString(QStringLiteral("hhmmss.zzz")).left(9),
                              now.toString(QStringLiteral("ddMMyy"))));
    }
    // The status report comes with the diagnosis data, or alone while its debug output is on.
    if (gnssOn || FDebugADC)
        out += Frame(QStringLiteral("PKXR,RES,ADC,1F4,A,4B,48,1E,1C,20,20,1,1,30,23"));
    // The AIS output counts as on when any output but the last ("Unknown") is on.
    bool aisOn = false;
    for (int i = 0; i + 1 < FConfig.AISConf.size(); ++i)
        aisOn = aisOn || FConfig.AISConf[i] != 0;
    if (FAISTraffic && aisOn)
        out += FTraffic.Next(FConfig);
    return out;
}
