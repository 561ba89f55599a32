/*
 * Encodes, decodes and renders as text message 17. A fixed layout covers the reference position
 * and spares. Optional correction data follow: a 40-bit header described by a second layout, then
 * N 24-bit words. Header fields reach the owned TDifferentialCorrectionData through DataOf for
 * reading, which never creates data. Writing goes through EnsureData, which creates the data on
 * first need. As a result, decoding or reading text fills FData even after it was set to null. The
 * text form places the variable word columns between the main columns and the trailing spares.
 */
#include "ais/AISMessage17.h"

#include <algorithm>

namespace {
constexpr uint8_t kMaxWords = 29; // the most a five-slot message holds
constexpr uint8_t kWordBits = 24;
constexpr uint32_t kDataHeaderBits = 40; // the fields of the correction data before their words
} // namespace

TAISMessage17::TAISMessage17()
    : FData(std::make_unique<TDifferentialCorrectionData>())
{
    SetMsgID(17);
    FSpare1.Bits = 2;
    // Bits 75 to 80, after the 17-bit latitude.
    FSpare2.Bits = 5;
}

std::span<const TAISField<TAISMessage17>> TAISMessage17::Layout()
{
    using M = TAISMessage17;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 2).InColumn(10, CF_S),
        AISField<&M::FLongitude>("Longitude", 40, 18, FK_Signed, kAISDegreesPerTenth, kAISLongitudeTenthNotAvailable)
            .InColumn(2, CF_U),
        AISField<&M::FLatitude>("Latitude", 58, 17, FK_Signed, kAISDegreesPerTenth, kAISLatitudeTenthNotAvailable)
            .InColumn(3, CF_U),
        AISField<&M::FSpare2>("Spare2", 75, 5).InColumn(11, CF_S),
        // The correction data follow when DataAvailable is set.
        AISField<&M::FDataAvailable>("DataAvailable", kAISNoPlace, 1, FK_Boolean).InColumn(4, CF_P),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 80));
    return kFields;
}

const TDifferentialCorrectionData& TAISMessage17::DataOf(const TAISMessage17& LMsg)
{
    // A default instance that getters read while FData is null.
    static const TDifferentialCorrectionData kNoData;
    return LMsg.FData ? *LMsg.FData : kNoData;
}

TDifferentialCorrectionData& TAISMessage17::EnsureData(TAISMessage17& LMsg)
{
    // Created lazily, so a setter run after SetData(nullptr) still has data to store into.
    if (!LMsg.FData)
        LMsg.FData = std::make_unique<TDifferentialCorrectionData>();
    return *LMsg.FData;
}

namespace {
// The value type a setter takes.
template <class C, class T>
T setterArgument(void (C::*)(T));
} // namespace

template <auto Get, auto Set>
constexpr TAISField<TAISMessage17> TAISMessage17::DataField(const char* LName, uint16_t LStart, uint8_t LBits)
{
    using TArg = decltype(setterArgument(Set));
    // Adapts the getter and setter to uint32_t accessors. The value is cast to the setter's own
    // parameter type, which setterArgument finds.
    return AISFieldFn<TAISMessage17>(
        LName, LStart, LBits, [](const TAISMessage17& m) -> uint32_t { return (DataOf(m).*Get)(); },
        [](TAISMessage17& m, uint32_t v) { (EnsureData(m).*Set)(TArg(v)); });
}

std::span<const TAISField<TAISMessage17>> TAISMessage17::DataLayout()
{
    using M = TAISMessage17;
    using D = TDifferentialCorrectionData;
    // The N setter caps the count. For example, a received N of 31 is stored as 29 words.
    static constexpr TAISField<M> kFields[] = {
        DataField<&D::MessageType, &D::SetMessageType>("MessageType", 0, 6).InColumn(5, CF_U),
        DataField<&D::StationID, &D::SetStationID>("StationID", 6, 10).InColumn(6, CF_U),
        DataField<&D::ZCount, &D::SetZCount>("ZCount", 16, 13).InColumn(7, CF_U),
        DataField<&D::SequenceNumber, &D::SetSequenceNumber>("SequenceNumber", 29, 3).InColumn(8, CF_U),
        // The number of words, of which a received message may announce more than it can hold; the text form
        // counts its word columns instead.
        AISFieldFn<M>(
            "N", 32, 5, [](const M& m) -> uint32_t { return uint32_t(DataOf(m).DGNSSData().size()); },
            [](M& m, uint32_t v) { EnsureData(m).SetN(uint8_t(v > kMaxWords ? kMaxWords : v)); }),
        DataField<&D::Health, &D::SetHealth>("Health", 37, 3).InColumn(9, CF_U),
    };
    static_assert(AISLayoutIsContiguous(kFields, 0, kDataHeaderBits));
    return kFields;
}

void TAISMessage17::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    // Without the flag or without a data object, the message ends at bit 80.
    if (!FDataAvailable || !FData)
        return;
    AppendLayout(DataLayout(), *this);
    for (uint32_t word : FData->DGNSSData())
        AppendBits(word, kWordBits);
}

void TAISMessage17::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FetchLayout(Layout(), *this);
    // Decoding goes by remaining bits, not by FDataAvailable. Any bit after bit 80 starts the data
    // header.
    if (RemainingBits() == 0)
        return;
    FetchLayout(DataLayout(), *this);
    // FetchLayout ran the setters through EnsureData, so FData exists here. One 24-bit word is
    // read per entry of DGNSSData as sized through SetN.
    for (uint32_t& word : FData->DGNSSData())
        word = FetchBits(kWordBits);
}

QString TAISMessage17::MsgToString() const
{
    const TAISTextForm<TAISMessage17>& form = TextForm();
    QString text = TAISMessageBase::MsgToString();
    // Columns run from 2 to MainCount, then one column per word, then the spare columns.
    form.Write(*this, text, 2, form.MainCount());
    for (uint32_t word : DataOf(*this).DGNSSData())
        text += QLatin1Char('\t') + AISFormatCell(CF_U, word);
    form.Write(*this, text, form.MainCount(), form.FullCount());
    return text;
}

void TAISMessage17::MsgFromString(const QString& LStr)
{
    TAISMessageBase::MsgFromString(LStr);
    const TAISTextForm<TAISMessage17>& form = TextForm();
    const QStringList cells = LStr.split(QLatin1Char('\t'));
    const int count = int(cells.size());
    const int mainCount = form.MainCount();
    const int spareCount = form.FullCount() - mainCount;
    // The words stand between the main columns and the spares, which are the last columns of a row.
    if (count >= form.FullCount())
        form.Read(*this, cells, mainCount, form.FullCount(), count - spareCount);
    // A row too short for the spares, or with main columns that fail to read, leaves the words
    // unchanged.
    if (count < mainCount || !form.Read(*this, cells, 2, mainCount, 2) || count < form.FullCount())
        return;
    TDifferentialCorrectionData& data = EnsureData(*this);
    // One word per cell between the main columns and the spares, capped at kMaxWords.
    data.SetN(uint8_t(std::min(count - form.FullCount(), int(kMaxWords))));
    for (qsizetype i = 0; i < data.DGNSSData().size(); ++i) {
        uint32_t word = 0;
        if (!AISParseCell(CF_U, cells[mainCount + i], word))
            return;
        data.DGNSSData()[i] = word;
    }
}

const TAISTextForm<TAISMessage17>& TAISMessage17::TextForm()
{
    // Columns come from both layouts; the spares take 10 and 11.
    static const TAISTextForm<TAISMessage17> form({Layout(), DataLayout()}, 10);
    return form;
}
