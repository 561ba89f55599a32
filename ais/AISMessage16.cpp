/*
 * Encodes and decodes message 16 for one or two stations. The fixed layout covers bits 38 to 92
 * for station A. Then either station B's 52 bits follow or a 4-bit spare does. Encoding chooses by
 * AssignStationB. Decoding chooses by the number of remaining bits and leaves AssignStationB
 * untouched.
 */
#include "ais/AISMessage16.h"

namespace {
constexpr uint8_t kSpare2Bits = 4;
// Station B's destination, offset and increment: 30 + 12 + 10.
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
        AISField<&M::FSpare1>("Spare1", 38, 2).InColumn(9, CF_S),
        AISField<&M::FDestinationIDA>("DestinationIDA", 40, 30).InColumn(2, CF_U),
        AISField<&M::FOffsetA>("OffsetA", 70, 12).InColumn(3, CF_U),
        AISField<&M::FIncrementA>("IncrementA", 82, 10).InColumn(4, CF_U),
        // Station B follows when AssignStationB is set, Spare2 when it is clear.
        AISField<&M::FAssignStationB>("AssignStationB", kAISNoPlace, 1, FK_Boolean).InColumn(8, CF_P),
        AISField<&M::FSpare2>("Spare2", kAISNoPlace, kSpare2Bits).InColumn(10, CF_S),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 92));
    return kFields;
}

std::span<const TAISField<TAISMessage16>> TAISMessage16::StationBLayout()
{
    using M = TAISMessage16;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FDestinationIDB>("DestinationIDB", 0, 30).InColumn(5, CF_U),
        AISField<&M::FOffsetB>("OffsetB", 30, 12).InColumn(6, CF_U),
        AISField<&M::FIncrementB>("IncrementB", 42, 10).InColumn(7, CF_U),
    };
    // Station B's positions start at 0 because it is appended after station A.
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
    // For example, a 144-bit message leaves 144 - 92 = 52 bits, so station B is read. A 96-bit
    // message leaves 4, so the spare is read.
    if (RemainingBits() >= kStationBBits)
        FetchLayout(StationBLayout(), *this);
    else
        FSpare2.Value = FetchBits(kSpare2Bits);
}

const TAISTextForm<TAISMessage16>& TAISMessage16::TextForm()
{
    // Both layouts give columns. The spares take 9 and 10, after station B's columns 5 to 7.
    static const TAISTextForm<TAISMessage16> form({Layout(), StationBLayout()}, 9);
    return form;
}
