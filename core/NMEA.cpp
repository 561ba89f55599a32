/*
 * Builds and parses NMEA-style sentences, in which each part is followed by "*" and a two-digit
 * hex XOR checksum, and an optional tag block between backslashes comes before the body. Decode
 * checks each checksum and splits a part into fields only when its checksum matches.
 */
#include "core/NMEA.h"

namespace {
QString withoutLineEnds(const QString& text)
{
    QString s = text;
    // Every CR and LF is removed, not only the ones at the end.
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}
} // namespace

uint8_t TNMEA::CalcChecksum(const QString& Text)
{
    uint8_t sum = 0;
    // XOR of the low byte of each UTF-16 unit; for "AB" this is 0x41^0x42 = 0x03.
    for (QChar c : Text)
        sum ^= uint8_t(c.unicode() & 0xFF);
    return sum;
}

QString TNMEA::ChecksumToHex(const QString& Text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    const uint8_t sum = CalcChecksum(Text);
    // Always two uppercase digits, zero-padded, so 0x03 gives "03".
    const QChar hex[2] = {QChar(kDigits[sum >> 4]), QChar(kDigits[sum & 0xF])};
    return QString(hex, 2);
}

bool TNMEA::CheckChecksum(const QString& Text)
{
    const QString s = withoutLineEnds(Text);
    if (s.size() < 3)
        return false;
    // The last two characters must equal the uppercase hex. The character before them is taken to
    // be '*' and is not checked, and the text before it is what gets summed.
    return s.right(2) == ChecksumToHex(s.left(s.size() - 3));
}

QString TNMEA::Encode(const QString& Text)
{
    return Text + QLatin1Char('*') + ChecksumToHex(Text);
}

QString TNMEA::EncodeCRLF(const QString& Text)
{
    return Encode(Text) + QStringLiteral("\r\n");
}

QString TNMEA::Encode(const TNMEAData& Data)
{
    QString result;
    if (!Data.TagBlock.isEmpty())
        result = QLatin1Char('\\') + Encode(Data.TagBlock.join(QLatin1Char(','))) + QLatin1Char('\\');
    if (!Data.Data.isEmpty())
        result += Encode(Data.Data.join(QLatin1Char(',')));
    return result;
}

TNMEAData TNMEA::Decode(const QString& Sentence)
{
    TNMEAData result;
    // Skips the one start character before the body.
    QString body = Sentence.mid(1);
    const qsizetype open = Sentence.indexOf(QLatin1Char('\\'));
    const qsizetype close = open >= 0 ? Sentence.indexOf(QLatin1Char('\\'), open + 1) : -1;
    if (open >= 0 && close >= 0) {
        // Line ends are no part of the tag block, as they are none of the body: the checksum is
        // checked without them, so the fields are cut without them too.
        const QString tag = withoutLineEnds(Sentence.mid(open + 1, close - open - 1));
        // +2 skips the closing backslash and the start character of the body.
        body = Sentence.mid(close + 2);
        if (CheckChecksum(tag))
            result.TagBlock = tag.left(tag.size() - 3).split(QLatin1Char(','));
    }
    if (CheckChecksum(body)) {
        const QString clean = withoutLineEnds(body);
        result.Data = clean.left(clean.size() - 3).split(QLatin1Char(','));
    }
    return result;
}
