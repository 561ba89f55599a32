/*
 * Encodes and decodes the aids-to-navigation report. Its fixed fields end at bit 272 and are
 * followed by an optional 6-bit name extension of up to 14 characters. Zero bits then pad the
 * message to the next byte boundary. EncodeFields and DecodeFields add the extension and padding
 * to the base steps, and decoding drops a final character that was only padding.
 */
#include "ais/AISMessage21.h"

namespace {
// EncodeFields cuts the extension to this many characters.
constexpr int kNameExtensionChars = 14;
// End of the fixed layout; the extension begins here.
constexpr uint32_t kFixedBits = 272;

// Zero bits that take a message of the given length to a byte boundary.
uint32_t byteBoundaryBits(uint32_t bits)
{
    // The outer % 8 turns a full 8 into 0: 296 bits need no padding, 290 bits need 6.
    return (8 - bits % 8) % 8;
}
} // namespace

TAISMessage21::TAISMessage21()
{
    SetMsgID(21);
    // 1 bit, matching the Spare entry at bit 271.
    FSpare.Bits = 1;
}

std::span<const TAISField<TAISMessage21>> TAISMessage21::Layout()
{
    using M = TAISMessage21;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FTypeOfAToN>("TypeOfAToN", 38, 5, FK_Unsigned, 1, TOA_NotSpecified).InColumn(2, CF_I),
        AISText<M>("NameOfAToN", 43, 120, &M::FNameOfAToN).InColumn(3, CF_T),
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 163, 1).InColumn(4, CF_I),
        AISField<&M::FLongitude>("Longitude", 164, 28, FK_Signed, kAISDegreesPerRaw, kAISLongitudeNotAvailable)
            .InColumn(5, CF_U),
        AISField<&M::FLatitude>("Latitude", 192, 27, FK_Signed, kAISDegreesPerRaw, kAISLatitudeNotAvailable)
            .InColumn(6, CF_U),
        AISField<&M::FDimension>("Dimension", 219, 30).InColumn(7, CF_U),
        AISField<&M::FTypeOfElPosFix>("TypeOfElPosFix", 249, 4).InColumn(8, CF_I),
        AISField<&M::FTimeStamp>("TimeStamp", 253, 6, FK_Unsigned, 1, 60).InColumn(9, CF_U),
        AISField<&M::FOffPosition>("OffPosition", 259, 1, FK_Boolean).InColumn(10, CF_B),
        AISField<&M::FAtoNStatus>("AtoNStatus", 260, 8).InColumn(11, CF_U),
        AISField<&M::FRAIM>("RAIM", 268, 1, FK_Boolean).InColumn(12, CF_B),
        AISField<&M::FVirtualFlag>("VirtualFlag", 269, 1, FK_Boolean).InColumn(13, CF_B),
        AISField<&M::FAssignedMode>("AssignedMode", 270, 1, FK_Boolean).InColumn(14, CF_B),
        AISField<&M::FSpare>("Spare", 271, 1).InColumn(16, CF_S),
        AISFreeText<M>("NameOfAToNExt", &M::FNameOfAToNExt).InColumn(15, CF_T), // the rest of the message
    };
    // The fixed fields must end exactly at kFixedBits, because the padding arithmetic in
    // DecodeFields assumes the extension starts there.
    static_assert(AISLayoutIsContiguous(kFields, 38, kFixedBits));
    return kFields;
}

void TAISMessage21::EncodeFields()
{
    // The member is cut before anything is written, so the member and the sent bits hold the same
    // text.
    CutText(FNameOfAToNExt, kNameExtensionChars);
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    AppendString6Bit(FNameOfAToNExt);
    // Example: 3 extension characters give 272 + 18 = 290 bits, so 6 zeros follow; 14 characters
    // give 356 bits and 4 zeros.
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
    // The bit count of one character fewer, or 0 when not even one character fits.
    const uint32_t shorter = remaining / 6 > 0 ? (remaining / 6 - 1) * 6 : 0;
    // Trace: 3 characters plus 6 padding bits leave 24 bits, read as 4 characters ending in '@'.
    // Then shorter is 18, and 272 + 18 needs 6 padding bits. Since 18 + 6 equals 24, the last
    // character is dropped.
    if (!FNameOfAToNExt.isEmpty() && FNameOfAToNExt.back() == TAISFieldTypes::Get6BitChar(0) &&
        shorter + byteBoundaryBits(kFixedBits + shorter) == remaining)
        FNameOfAToNExt.chop(1);
}

const TAISTextForm<TAISMessage21>& TAISMessage21::TextForm()
{
    static const TAISTextForm<TAISMessage21> form({Layout()}, 16);
    return form;
}

void TAISMessage21::BuildTestScript()
{
    // The extension is padded with spaces to 14 characters, and both spare entries print 0
    // whatever FSpare holds.
    FTestScriptEntries = {
        {QStringLiteral("TypeOfAToN"), AISHex(FTypeOfAToN, 1)},
        {QStringLiteral("NameOfAtoN"), FNameOfAToN},
        {QStringLiteral("PA"), AISHex(FPositionAccuracy, 1)},
        {QStringLiteral("Longitude"), AISHex(FLongitude, 8)},
        {QStringLiteral("Latitude"), AISHex(FLatitude, 8)},
        {QStringLiteral("Dimension"), AISHex(FDimension, 8)},
        {QStringLiteral("TypeOfElPosFix"), AISHex(FTypeOfElPosFix, 1)},
        {QStringLiteral("TimeStamp"), AISHex(FTimeStamp, 2)},
        {QStringLiteral("OffPosition"), AISHex(FOffPosition, 1)},
        {QStringLiteral("AtoNStatus"), AISHex(FAtoNStatus, 2)},
        {QStringLiteral("RAIM"), AISHex(FRAIM, 1)},
        {QStringLiteral("Virtual"), AISHex(FVirtualFlag, 1)},
        {QStringLiteral("Assigned"), AISHex(FAssignedMode, 1)},
        {QStringLiteral("S"), AISHex(0, 1)},
        {QStringLiteral("NameOfAtoNExt"), FNameOfAToNExt.leftJustified(kNameExtensionChars, QLatin1Char(' '))},
        {QStringLiteral("S"), AISHex(0, 1)},
    };
    TAISMessageBase::BuildTestScript();
}
