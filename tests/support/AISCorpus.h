#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <vector>

// One complete AIS message of a traffic file: its fragments joined in order.
struct TAISCorpusMessage {
    QString Payload;    // the joined armoured payload
    int FillBits = 0;   // fill bits of the last fragment
    QString Sentences;  // the fragments as received, each ended by CR LF
    int Line = 0;       // line of the first fragment, counted from 1
    int MsgID = -1;     // the value of the first payload character, -1 for an empty payload
};

// Reads the "!xxVDM"/"!xxVDO" sentences of a file of the public traffic samples, checks their checksums and
// joins the fragments of each message (same fragment count, sequential id and channel, fragments in order).
// Lines that are no sentence, fail their checksum or belong to an incomplete message are skipped.
QList<TAISCorpusMessage> ReadAISCorpus(const QString& relativePath);

// One JSON object per line.
std::vector<nlohmann::json> ReadJsonLines(const QString& relativePath);

// A message of a traffic file and another decoder's published decode of it.
struct TDecodedCase {
    TAISCorpusMessage Message;
    nlohmann::json Expected;
};

// The messages of one type in a traffic file, paired in order with the objects of that type in a file of
// published decodes (one JSON object per message, in file order).
std::vector<TDecodedCase> DecodedCases(const QString& sentences, const QString& decodes, int type);

// gpsd's regression input "ais/sample.aivdm" with gpsd's own raw decode "ais/sample.aivdm.ju.chk".
// Not for type 24, which gpsd prints merged from its two parts.
std::vector<TDecodedCase> GpsdCases(int type);

// libais's examples "ais/typeexamples.nmea" with libais's scaled decode "ais/typeexamples.json".
std::vector<TDecodedCase> LibaisCases(int type);

// A text field as gpsd prints it: cut at the first "@", trailing blanks removed.
QString GpsdText(const QString& text);

// gpsd's "N:hex" data field as "0"/"1" characters, N of them.
QString GpsdDataBits(const std::string& data);
// Bytes as "0"/"1" characters, cut to the given count.
QString BytesToBits(const QByteArray& bytes, qsizetype count);
// A value as "0"/"1" characters of the given width.
QString ValueToBits(uint32_t value, int width);
