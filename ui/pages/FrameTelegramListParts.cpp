// Cutting received AIS sentences into their fields and joining the parts of a telegram.
#include "ui/pages/FrameTelegramList.h"

#include <QStringView>

#include <algorithm>

namespace {
constexpr qsizetype kMinFields = 7;

std::optional<int32_t> ToInt(QStringView LText)
{
    bool ok = false;
    const int value = LText.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return int32_t(value);
}
} // namespace

TVDMTel TTelegramJoiner::ParseVDMTel(const QString& LTel)
{
    TVDMTel tel;
    const QList<QStringView> fields = QStringView(LTel).split(QLatin1Char(','));
    if (fields.size() < kMinFields)
        return tel;
    const QStringView address = fields[0];
    const bool vdo = address.contains(QLatin1String("VDO"));
    if (!vdo && !address.contains(QLatin1String("VDM")))
        return tel;
    const std::optional<int32_t> partNo = ToInt(fields[1]);
    const std::optional<int32_t> partIdx = ToInt(fields[2]);
    if (!partNo || !partIdx || fields[4].isEmpty())
        return tel;
    // The counts index and size the slots: outside input must not reach past them or size them.
    if (*partNo < 1 || *partNo > kMaxPartNo || *partIdx < 1 || *partIdx > *partNo)
        return tel;
    const int32_t partID = ToInt(fields[3]).value_or(0);
    if (*partNo > 1 && (partID < 0 || partID > kMaxPartID))
        return tel;
    tel.VDM = !vdo;
    tel.PartNo = *partNo;
    tel.PartIdx = *partIdx;
    tel.PartID = partID;
    tel.Channel = fields[4].front();
    tel.NMEAStr = fields[5].toString();
    tel.Raw = LTel;
    tel.Valid = true;
    return tel;
}

std::optional<TTelParts> TTelegramJoiner::Add(const TVDMTel& LTel)
{
    if (!LTel.Valid)
        return std::nullopt;
    // The identifier alone is the key: a single-sentence telegram (identifier 0 when it has none)
    // takes the entry of an unfinished one with its identifier, whose parts are then lost.
    TTelParts parts = FTelegramsParts.take(LTel.PartID);
    parts.PartID = LTel.PartID;
    parts.Parts.resize(LTel.PartNo);
    parts.Parts[LTel.PartIdx - 1] = LTel;
    const bool complete = std::all_of(parts.Parts.cbegin(), parts.Parts.cend(),
                                      [](const TVDMTel& part) { return !part.NMEAStr.isEmpty(); });
    if (complete)
        return parts;
    // Only a single sentence without payload can come here with another identifier; it never completes.
    if (LTel.PartID < 0 || LTel.PartID > kMaxPartID)
        return std::nullopt;
    FTelegramsParts.insert(LTel.PartID, std::move(parts));
    return std::nullopt;
}

int TTelegramJoiner::PendingSlots() const
{
    int count = 0;
    for (const TTelParts& parts : FTelegramsParts)
        count += int(parts.Parts.size());
    return count;
}
