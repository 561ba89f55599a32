#include "ais/AISMessage21.h"

namespace {
constexpr int kNameExtensionChars = 14;
constexpr uint32_t kFixedBits = 272;

// Zero bits that take a message of the given length to a byte boundary.
uint32_t byteBoundaryBits(uint32_t bits)
{
    return (8 - bits % 8) % 8;
}
} // namespace

TAISMessage21::TAISMessage21()
{
    SetMsgID(21);
    FSpare.Bits = 1;
}

std::span<const TAISField<TAISMessage21>> TAISMessage21::Layout()
{
    using M = TAISMessage21;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FTypeOfAToN>("TypeOfAToN", 38, 5, FK_Unsigned, 1, TOA_NotSpecified),
        AISText<M>("NameOfAToN", 43, 120, &M::FNameOfAToN),
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 163, 1),
        AISField<&M::FLongitude>("Longitude", 164, 28, FK_Signed, kAISDegreesPerRaw, kAISLongitudeNotAvailable),
        AISField<&M::FLatitude>("Latitude", 192, 27, FK_Signed, kAISDegreesPerRaw, kAISLatitudeNotAvailable),
        AISField<&M::FDimension>("Dimension", 219, 30),
        AISField<&M::FTypeOfElPosFix>("TypeOfElPosFix", 249, 4),
        AISField<&M::FTimeStamp>("TimeStamp", 253, 6, FK_Unsigned, 1, 60),
        AISField<&M::FOffPosition>("OffPosition", 259, 1, FK_Boolean),
        AISField<&M::FAtoNStatus>("AtoNStatus", 260, 8),
        AISField<&M::FRAIM>("RAIM", 268, 1, FK_Boolean),
        AISField<&M::FVirtualFlag>("VirtualFlag", 269, 1, FK_Boolean),
        AISField<&M::FAssignedMode>("AssignedMode", 270, 1, FK_Boolean),
        AISField<&M::FSpare>("Spare", 271, 1),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, kFixedBits));
    return kFields;
}

void TAISMessage21::EncodeFields()
{
    CutText(FNameOfAToNExt, kNameExtensionChars);
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    AppendString6Bit(FNameOfAToNExt);
    FSpareByteBoundary = int32_t(byteBoundaryBits(BitCount()));
    AppendBits(0, uint8_t(FSpareByteBoundary));
}

void TAISMessage21::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FetchLayout(Layout(), *this);
    // The zeros that fill the last byte are no character: n characters are followed by (2n mod 8) of them,
    // so the six zeros after a third, seventh, ... character would otherwise read as one more character "@".
    const uint32_t remaining = RemainingBits();
    FNameOfAToNExt = FetchString6Bit(remaining);
    const uint32_t shorter = remaining / 6 > 0 ? (remaining / 6 - 1) * 6 : 0;
    if (!FNameOfAToNExt.isEmpty() && FNameOfAToNExt.back() == TAISFieldTypes::Get6BitChar(0) &&
        shorter + byteBoundaryBits(kFixedBits + shorter) == remaining)
        FNameOfAToNExt.chop(1);
}
