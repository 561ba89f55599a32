/*
 * Loads test data for the AIS tests. ReadAISCorpus keeps the VDM/VDO sentences whose checksum
 * holds and joins their fragments into whole messages. ReadJsonLines reads one JSON object per
 * line. DecodedCases pairs the two by message type in file order, and GpsdCases and LibaisCases
 * name its two file pairs. The last helpers bring text and bit fields into the forms the other
 * decoders print, so tests can compare them.
 */
#include "tests/support/AISCorpus.h"

#include "tests/support/TestWait.h"

#include <QFile>
#include <QStringList>

namespace {
// A message being assembled: Key tells its fragments apart, Count is the number expected and Next
// the fragment number awaited.
struct TPending {
    QString Key;
    int Count = 0;
    int Next = 0;
    TAISCorpusMessage Message;
};

// The XOR of every character between "!" and "*" must equal the two hex digits after "*"; star < 1
// also rejects a missing "*" (index -1), and the size test requires both digits.
bool checksumValid(const QString& sentence, qsizetype star)
{
    if (star < 1 || star + 3 > sentence.size())
        return false;
    uint8_t sum = 0;
    for (qsizetype i = 1; i < star; ++i)
        sum ^= uint8_t(sentence[i].unicode() & 0xFF);
    bool ok = false;
    const uint value = sentence.mid(star + 1, 2).toUInt(&ok, 16);
    return ok && value == sum;
}
} // namespace

QList<TAISCorpusMessage> ReadAISCorpus(const QString& relativePath)
{
    QFile file(TestDataPath(relativePath));
    QList<TAISCorpusMessage> messages;
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QList<TPending> pending;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (!line.startsWith(QLatin1Char('!')))
            continue;
        const qsizetype star = line.indexOf(QLatin1Char('*'));
        if (!checksumValid(line, star))
            continue;
        // Anything after the two checksum digits is dropped.
        const QString sentence = line.left(star + 3);
        const QStringList fields = line.left(star).split(QLatin1Char(','));
        // Field 5 is the payload and field 6 the fill bits, hence at least 7 fields.
        if (fields.size() < 7 || !(fields[0].endsWith(QLatin1String("VDM")) || fields[0].endsWith(QLatin1String("VDO"))))
            continue;
        const int count = fields[1].toInt();
        const int number = fields[2].toInt();
        // Fragment count, sequential id and channel form the key, so interleaved messages stay
        // apart.
        const QString key = fields[1] + QLatin1Char(',') + fields[3] + QLatin1Char(',') + fields[4];
        qsizetype slot = -1;
        for (qsizetype i = 0; i < pending.size(); ++i)
            if (pending[i].Key == key)
                slot = i;
        // A first fragment always starts afresh and drops any unfinished message with the same
        // key.
        if (number == 1) {
            if (slot >= 0)
                pending.removeAt(slot);
            TPending part;
            part.Key = key;
            part.Count = count;
            part.Next = 1;
            part.Message.Line = lineNumber;
            pending.append(part);
            slot = pending.size() - 1;
        } else if (slot < 0 || pending[slot].Next != number) {
            if (slot >= 0)
                pending.removeAt(slot);
            continue;
        }
        TPending& part = pending[slot];
        part.Message.Payload += fields[5];
        part.Message.FillBits = fields[6].toInt();
        part.Message.Sentences += sentence + QStringLiteral("\r\n");
        // With Count 2, Next goes 1 to 2 after fragment 1 and 2 to 3 after fragment 2, completing
        // the message.
        if (++part.Next > part.Count) {
            TAISCorpusMessage message = part.Message;
            if (!message.Payload.isEmpty()) {
                const ushort c = message.Payload[0].unicode();
                // De-armours the first character: '0' (48) gives 0, '5' gives 5, and from 96 on 56
                // is subtracted, so 'w' (119) gives 63.
                message.MsgID = c >= 96 ? c - 56 : c - 48;
            }
            messages.append(message);
            pending.removeAt(slot);
        }
    }
    return messages;
}

std::vector<nlohmann::json> ReadJsonLines(const QString& relativePath)
{
    std::vector<nlohmann::json> objects;
    QFile file(TestDataPath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return objects;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            objects.push_back(nlohmann::json::parse(line.constBegin(), line.constEnd()));
    }
    return objects;
}

std::vector<TDecodedCase> DecodedCases(const QString& sentences, const QString& decodes, int type)
{
    std::vector<TDecodedCase> cases;
    const QList<TAISCorpusMessage> messages = ReadAISCorpus(sentences);
    std::vector<nlohmann::json> expected;
    for (nlohmann::json& object : ReadJsonLines(decodes))
        if (object.value("type", -1) == type)
            expected.push_back(std::move(object));
    size_t next = 0;
    // The nth message of the type meets the nth object; surplus on either side is left out.
    for (const TAISCorpusMessage& message : messages)
        if (message.MsgID == type && next < expected.size())
            cases.push_back({message, expected[next++]});
    return cases;
}

std::vector<TDecodedCase> GpsdCases(int type)
{
    return DecodedCases(QStringLiteral("ais/sample.aivdm"), QStringLiteral("ais/sample.aivdm.ju.chk"), type);
}

std::vector<TDecodedCase> LibaisCases(int type)
{
    return DecodedCases(QStringLiteral("ais/typeexamples.nmea"), QStringLiteral("ais/typeexamples.json"), type);
}

QString GpsdText(const QString& text)
{
    // Text without "@" is kept whole.
    QString cut = text.left(text.indexOf(QLatin1Char('@')) < 0 ? text.size() : text.indexOf(QLatin1Char('@')));
    while (cut.endsWith(QLatin1Char(' ')))
        cut.chop(1);
    return cut;
}

QString GpsdDataBits(const std::string& data)
{
    const QString text = QString::fromStdString(data);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // "12:a5f" gives 12, and each hex digit four bits: "101001011111" cut to 12.
    const qsizetype count = text.left(colon).toLongLong();
    QString bits;
    for (QChar c : text.mid(colon + 1))
        bits += ValueToBits(QString(c).toUInt(nullptr, 16), 4);
    return bits.left(count);
}

QString BytesToBits(const QByteArray& bytes, qsizetype count)
{
    QString bits;
    for (char byte : bytes)
        bits += ValueToBits(uint8_t(byte), 8);
    return bits.left(count);
}

QString ValueToBits(uint32_t value, int width)
{
    // Zero-pads to the width and keeps the low bits: (5, 4) gives "0101", (20, 4) gives "0100".
    return QString::number(value, 2).rightJustified(width, QLatin1Char('0')).right(width);
}
