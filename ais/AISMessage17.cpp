#include "ais/AISMessage17.h"

namespace {
constexpr uint8_t kMaxWords = 29; // the most a five-slot message holds
constexpr uint8_t kWordBits = 24;
} // namespace

TAISMessage17::TAISMessage17()
    : FData(std::make_unique<TDifferentialCorrectionData>())
{
    SetMsgID(17);
    FSpare1.Bits = 2;
    FSpare2.Bits = 5;
}

std::span<const TAISField<TAISMessage17>> TAISMessage17::Layout()
{
    using M = TAISMessage17;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 2),
        AISField<&M::FLongitude>("Longitude", 40, 18, FK_Signed, kAISDegreesPerTenth, kAISLongitudeTenthNotAvailable),
        AISField<&M::FLatitude>("Latitude", 58, 17, FK_Signed, kAISDegreesPerTenth, kAISLatitudeTenthNotAvailable),
        AISField<&M::FSpare2>("Spare2", 75, 5),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 80));
    return kFields;
}

void TAISMessage17::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    if (!FDataAvailable || !FData)
        return;
    AppendBits(FData->MessageType(), 6);
    AppendBits(FData->StationID(), 10);
    AppendBits(FData->ZCount(), 13);
    AppendBits(FData->SequenceNumber(), 3);
    AppendBits(uint32_t(FData->DGNSSData().size()), 5);
    AppendBits(FData->Health(), 3);
    for (uint32_t word : FData->DGNSSData())
        AppendBits(word, kWordBits);
}

void TAISMessage17::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FetchLayout(Layout(), *this);
    if (RemainingBits() == 0)
        return;
    if (!FData)
        FData = std::make_unique<TDifferentialCorrectionData>();
    FData->SetMessageType(uint8_t(FetchBits(6)));
    FData->SetStationID(uint16_t(FetchBits(10)));
    FData->SetZCount(uint16_t(FetchBits(13)));
    FData->SetSequenceNumber(uint8_t(FetchBits(3)));
    const uint32_t words = FetchBits(5);
    FData->SetHealth(uint8_t(FetchBits(3)));
    FData->SetN(uint8_t(words > kMaxWords ? kMaxWords : words));
    for (uint32_t& word : FData->DGNSSData())
        word = FetchBits(kWordBits);
}
