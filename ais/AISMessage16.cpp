#include "ais/AISMessage16.h"

namespace {
constexpr uint8_t kSpare2Bits = 4;
constexpr uint32_t kStationBBits = 52;
} // namespace

TAISMessage16::TAISMessage16()
{
    SetMsgID(16);
    FSpare1.Bits = 2;
    FSpare2.Bits = kSpare2Bits;
}

std::span<const TAISField<TAISMessage16>> TAISMessage16::Layout()
{
    using M = TAISMessage16;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 2),
        AISField<&M::FDestinationIDA>("DestinationIDA", 40, 30),
        AISField<&M::FOffsetA>("OffsetA", 70, 12),
        AISField<&M::FIncrementA>("IncrementA", 82, 10),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 92));
    return kFields;
}

std::span<const TAISField<TAISMessage16>> TAISMessage16::StationBLayout()
{
    using M = TAISMessage16;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FDestinationIDB>("DestinationIDB", 0, 30),
        AISField<&M::FOffsetB>("OffsetB", 30, 12),
        AISField<&M::FIncrementB>("IncrementB", 42, 10),
    };
    static_assert(AISLayoutIsContiguous(kFields, 0, kStationBBits));
    return kFields;
}

void TAISMessage16::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    if (FAssignStationB)
        AppendLayout(StationBLayout(), *this);
    else
        AppendBits(FSpare2.Value, kSpare2Bits);
}

void TAISMessage16::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FetchLayout(Layout(), *this);
    if (RemainingBits() >= kStationBBits)
        FetchLayout(StationBLayout(), *this);
    else
        FSpare2.Value = FetchBits(kSpare2Bits);
}
