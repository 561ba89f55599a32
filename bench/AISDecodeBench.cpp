// aisbench: decoding speed of the AIS codec on recorded traffic.
//
// Reads sentences from the file named on the command line, or from standard input: one per line, tag blocks
// and text after the checksum allowed. Joins multi-part messages (same sequential identifier and channel,
// parts in order), decodes each through the message factory and writes one line per message to standard
// output: message ID, repeat indicator, MMSI, longitude and latitude in degrees with 6 decimals when the
// message gives a position (else two empty fields), separated by TABs. Sentences that fail their checksum or
// do not decode give no line. The rate goes to standard error.
//
//   aisbench traffic.nmea > decoded.tsv
#include "ais/AISMessageCreate.h"

#include <QString>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr size_t kReadChunk = 1 << 20;
constexpr size_t kOutputFlush = 1 << 20;
constexpr size_t kMaxPending = 16;     // unfinished multi-part messages kept at once
constexpr size_t kMaxPayload = 4096;   // characters of one joined payload

// The fields of one VDM/VDO sentence.
struct TSentence {
    int Count = 0;
    int Number = 0;
    std::string_view SequenceId;
    std::string_view Channel;
    std::string_view Payload;
    int FillBits = 0;
};

// A message waiting for its next part.
struct TPending {
    std::string Key; // sequential identifier and channel
    int Count = 0;
    int Next = 0;
    std::string Payload;
    int FillBits = 0;
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int smallNumber(std::string_view text)
{
    int value = 0;
    if (text.empty() || text.size() > 3)
        return -1;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Finds the sentence in a line, checks its checksum and splits it; false for anything else.
bool parseSentence(std::string_view line, TSentence& sentence)
{
    size_t start = line.find_first_of("!$");
    // A tag block "\...\" may stand in front; its own fields never hold "!" or "$".
    if (start == std::string_view::npos)
        return false;
    const size_t star = line.find('*', start);
    if (star == std::string_view::npos || star + 2 >= line.size())
        return false;
    uint8_t sum = 0;
    for (size_t i = start + 1; i < star; ++i)
        sum ^= uint8_t(line[i]);
    const int high = hexDigit(line[star + 1]);
    const int low = hexDigit(line[star + 2]);
    if (high < 0 || low < 0 || sum != uint8_t(high * 16 + low))
        return false;
    std::string_view fields[7];
    size_t count = 0;
    std::string_view body = line.substr(start + 1, star - start - 1);
    while (count < 7) {
        const size_t comma = body.find(',');
        fields[count++] = body.substr(0, comma);
        if (comma == std::string_view::npos)
            break;
        body.remove_prefix(comma + 1);
    }
    if (count < 7 || fields[0].size() < 3)
        return false;
    const std::string_view format = fields[0].substr(fields[0].size() - 3);
    if (format != "VDM" && format != "VDO")
        return false;
    sentence.Count = smallNumber(fields[1]);
    sentence.Number = smallNumber(fields[2]);
    sentence.SequenceId = fields[3];
    sentence.Channel = fields[4];
    sentence.Payload = fields[5];
    sentence.FillBits = fields[6].empty() ? 0 : smallNumber(fields[6]); // the codec judges the value
    return sentence.Count >= 1 && sentence.Number >= 1 && sentence.Number <= sentence.Count && sentence.FillBits >= 0;
}

class TOutput {
public:
    ~TOutput() { Flush(); }

    void Message(const TAISMessageBase& message)
    {
        Number(unsigned(message.MsgID()));
        FBuffer += '\t';
        Number(unsigned(message.RepeatIndicator()));
        FBuffer += '\t';
        Number(message.StationID());
        FBuffer += '\t';
        double lat = 0, lon = 0;
        if (message.GetCoordinates(lat, lon)) {
            Degrees(lon);
            FBuffer += '\t';
            Degrees(lat);
        } else {
            FBuffer += '\t';
        }
        FBuffer += '\n';
        if (FBuffer.size() >= kOutputFlush)
            Flush();
    }

    void Flush()
    {
        fwrite(FBuffer.data(), 1, FBuffer.size(), stdout);
        FBuffer.clear();
    }

private:
    void Number(unsigned value)
    {
        char digits[16];
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof(digits), value);
        FBuffer.append(digits, size_t(r.ptr - digits));
    }

    void Degrees(double value)
    {
        char digits[32];
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed, 6);
        FBuffer.append(digits, size_t(r.ptr - digits));
    }

    std::string FBuffer;
};

class TDecoder {
public:
    explicit TDecoder(TOutput& output)
        : FOutput(output)
    {
    }

    void Line(std::string_view line)
    {
        TSentence sentence;
        if (!parseSentence(line, sentence))
            return;
        ++FSentences;
        if (sentence.Count == 1) {
            Decode(sentence.Payload, sentence.FillBits);
            return;
        }
        std::string key(sentence.SequenceId);
        key += ',';
        key += sentence.Channel;
        size_t slot = FPending.size();
        for (size_t i = 0; i < FPending.size(); ++i)
            if (FPending[i].Key == key)
                slot = i;
        if (sentence.Number == 1) {
            if (slot == FPending.size()) {
                if (FPending.size() >= kMaxPending)
                    FPending.erase(FPending.begin());
                FPending.push_back({});
                slot = FPending.size() - 1;
            }
            TPending& pending = FPending[slot];
            pending.Key = std::move(key);
            pending.Count = sentence.Count;
            pending.Next = 1;
            pending.Payload.clear();
        } else if (slot == FPending.size() || FPending[slot].Next != sentence.Number ||
                   FPending[slot].Count != sentence.Count) {
            if (slot != FPending.size())
                FPending.erase(FPending.begin() + std::ptrdiff_t(slot));
            return; // a part without the parts before it
        }
        TPending& pending = FPending[slot];
        pending.Payload.append(sentence.Payload);
        pending.FillBits = sentence.FillBits;
        if (pending.Payload.size() > kMaxPayload) {
            FPending.erase(FPending.begin() + std::ptrdiff_t(slot));
            return;
        }
        if (++pending.Next > pending.Count) {
            Decode(pending.Payload, pending.FillBits);
            FPending.erase(FPending.begin() + std::ptrdiff_t(slot));
        }
    }

    long Sentences() const { return FSentences; }
    long Messages() const { return FMessages; }

private:
    void Decode(std::string_view payload, int fillBits)
    {
        const QString text = QString::fromLatin1(payload.data(), qsizetype(payload.size()));
        const std::unique_ptr<TAISMessageBase> message = TAISMessageCreate::FromNMEAString(text, uint8_t(fillBits));
        if (!message)
            return;
        ++FMessages;
        FOutput.Message(*message);
    }

    TOutput& FOutput;
    std::vector<TPending> FPending;
    long FSentences = 0;
    long FMessages = 0;
};
} // namespace

int main(int argc, char** argv)
{
    FILE* input = stdin;
    if (argc > 1) {
        input = fopen(argv[1], "rb");
        if (!input) {
            fprintf(stderr, "aisbench: cannot open %s\n", argv[1]);
            return 1;
        }
    }
    const auto started = std::chrono::steady_clock::now();
    long messages = 0;
    long sentences = 0;
    {
        TOutput output;
        TDecoder decoder(output);
        std::vector<char> buffer(kReadChunk);
        std::string carry;
        size_t got = 0;
        while ((got = fread(buffer.data(), 1, buffer.size(), input)) > 0) {
            std::string_view chunk(buffer.data(), got);
            size_t newline = 0;
            while ((newline = chunk.find('\n')) != std::string_view::npos) {
                if (carry.empty()) {
                    decoder.Line(chunk.substr(0, newline));
                } else {
                    carry.append(chunk.substr(0, newline));
                    decoder.Line(carry);
                    carry.clear();
                }
                chunk.remove_prefix(newline + 1);
            }
            carry.append(chunk);
        }
        if (!carry.empty())
            decoder.Line(carry);
        messages = decoder.Messages();
        sentences = decoder.Sentences();
    }
    if (input != stdin)
        fclose(input);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    fprintf(stderr, "aisbench: %ld sentences, %ld messages in %.3f s: %.0f messages/s\n", sentences, messages, seconds,
            seconds > 0 ? double(messages) / seconds : 0.0);
    return 0;
}
