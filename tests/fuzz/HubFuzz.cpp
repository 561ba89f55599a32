// Received bytes through the hub: appended as chunks, cut into sentences on the hub's thread, each
// decoded and handed to the observers with its validity flag; and the sentence decoder on its own.

#include "core/Communication.h"
#include "core/MainThread.h"
#include "core/NMEA.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QList>
#include <QPair>

namespace {

constexpr int kHangMs = 10000;

struct TCollector : ICommunication {
    QList<QPair<QString, bool>> sentences; // notified on the main thread only
    void DataSent(const QByteArray&) override {}
    void DataReceived(const QByteArray&) override {}
    void NMEATelReceived(const QString& LTel, bool LCheckSumOk) override { sentences.append({LTel, LCheckSumOk}); }
};

// Decoding keeps its promises: no line end in a field, and fields encoded again decode the same.
void CheckDecode(const QString& sentence)
{
    const TNMEAData decoded = TNMEA::Decode(sentence);
    for (const QStringList* fields : {&decoded.Data, &decoded.TagBlock})
        for (const QString& field : *fields)
            FUZZ_CHECK(!field.contains(QLatin1Char('\r')) && !field.contains(QLatin1Char('\n')));
    const QString body = decoded.Data.join(QLatin1Char(','));
    if (!decoded.Data.isEmpty() && !body.contains(QLatin1Char('\\')))
        FUZZ_CHECK(TNMEA::Decode(QLatin1Char('$') + TNMEA::Encode(body)).Data == decoded.Data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int run = 0;
    const QByteArray input = FuzzBytes(data, size);
    CheckDecode(FuzzLatin1(data, size));

    // One hub for the whole run (starting its thread per input would cost more than the input);
    // the marker below leaves no pending text behind. The chunk size follows the input so that
    // sentences are split across chunks in every way.
    static TCommunication* const hub = TCommunication::GetInstance();
    TCollector collector;
    hub->Attach(&collector);
    const qsizetype chunk = 1 + qsizetype(size % 128);
    for (qsizetype at = 0; at < input.size(); at += chunk)
        hub->DataReceived(input.mid(at, chunk));
    // A line end closes whatever the input left open (and wakes the hub); the marker then says the
    // hub is through.
    const QString marker = QStringLiteral("$") + TNMEA::EncodeCRLF(QStringLiteral("PFUZZ,%1").arg(++run));
    hub->DataReceived(QByteArray("\r\n") + marker.toLatin1());
    const bool through = TMainThread::ServeUntil(
        [&] { return !collector.sentences.isEmpty() && collector.sentences.last().first == marker; }, kHangMs);
    hub->Detach(&collector);
    FUZZ_CHECK(through);

    for (const auto& [sentence, valid] : collector.sentences) {
        FUZZ_CHECK(sentence.startsWith(QLatin1Char('$')) || sentence.startsWith(QLatin1Char('!')));
        FUZZ_CHECK(sentence.indexOf(QLatin1Char('\n')) == sentence.size() - 1);
        FUZZ_CHECK(valid == !TNMEA::Decode(sentence).Data.isEmpty());
        CheckDecode(sentence);
    }
    return 0;
}
