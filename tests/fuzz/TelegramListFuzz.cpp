// Received AIS sentences through the telegram monitor's parts: each line cut into its fields, the
// parts of a telegram joined, and every complete telegram made into a row.

#include "tests/fuzz/FuzzSupport.h"
#include "ui/pages/FrameTelegramList.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TTelegramJoiner joiner;
    for (const QString& line : FuzzLines(FuzzLatin1(data, size))) {
        const TVDMTel tel = TTelegramJoiner::ParseVDMTel(line);
        if (!tel.Valid)
            continue;
        FUZZ_CHECK(tel.PartNo >= 1 && tel.PartNo <= TTelegramJoiner::kMaxPartNo);
        FUZZ_CHECK(tel.PartIdx >= 1 && tel.PartIdx <= tel.PartNo);
        const std::optional<TTelParts> parts = joiner.Add(tel);
        // The unfinished telegrams stay within their bounds whatever the sentences claim.
        FUZZ_CHECK(joiner.PendingCount() <= TTelegramJoiner::kMaxPartID + 1);
        FUZZ_CHECK(joiner.PendingSlots() <= (TTelegramJoiner::kMaxPartID + 1) * TTelegramJoiner::kMaxPartNo);
        if (!parts)
            continue;
        FUZZ_CHECK(parts->Parts.size() == tel.PartNo);
        FUZZ_CHECK(std::all_of(parts->Parts.cbegin(), parts->Parts.cend(),
                               [](const TVDMTel& part) { return !part.NMEAStr.isEmpty(); }));
        const TOwnPosition own{54.5, 10.25};
        if (const std::optional<TTelegramRow> row = TFrameTelegramList::MakeRow(*parts, true, own)) {
            FUZZ_CHECK(row->Raw.count(QLatin1Char('\r')) >= parts->Parts.size());
            FUZZ_CHECK(row->Data.Distance < 0 || row->Data.Distance <= 20016.0); // half the earth's circumference
        }
    }
    return 0;
}
