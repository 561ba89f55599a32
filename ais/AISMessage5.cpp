/*
 * Gives message 5 its fixed 386-bit layout from bit 38 to 424. The layout covers identity numbers,
 * three text fields, ship type, the dimension field, fix type, ETA, MPSD and flags. The table
 * drives encoding and decoding.
 */
#include "ais/AISMessage5.h"

TAISMessage5::TAISMessage5()
{
    SetMsgID(5);
    FSpare.Bits = 1;
}

std::span<const TAISField<TAISMessage5>> TAISMessage5::Layout()
{
    using M = TAISMessage5;
    // The text fields use 42 and 120 bits, which hold 7 and 20 six-bit characters. ETA goes
    // through two lambdas because its date-time type has no direct bit form. Both directions use
    // the TAISFieldTypes converters to and from a 20-bit integer.
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FAVI>("AVI", 38, 2).InColumn(2, CF_I),
        AISField<&M::FIMONumber>("IMONumber", 40, 30, FK_Unsigned, 1, 0).InColumn(3, CF_U),
        AISText<M>("CallSign", 70, 42, &M::FCallSign).InColumn(4, CF_T),
        AISText<M>("Name", 112, 120, &M::FName).InColumn(5, CF_T),
        AISField<&M::FTypeOfShip>("TypeOfShip", 232, 8, FK_Unsigned, 1, 0).InColumn(6, CF_I),
        AISField<&M::FDimension>("Dimension", 240, 30).InColumn(7, CF_U),
        AISField<&M::FTypeOfElPosFix>("TypeOfElPosFix", 270, 4).InColumn(8, CF_I),
        AISFieldFn<M>(
            "ETA", 274, 20, [](const M& m) { return TAISFieldTypes::AISDateTimeToUInt32(m.FETA); },
            [](M& m, uint32_t v) { m.FETA = TAISFieldTypes::UInt32ToAISDateTime(v); })
            .InColumn(9, CF_E),
        AISField<&M::FMPSD>("MPSD", 294, 8, FK_Unsigned, 0.1, 0).InColumn(10, CF_I),
        AISText<M>("Destination", 302, 120, &M::FDestination).InColumn(11, CF_T),
        AISField<&M::FDTE>("DTE", 422, 1, FK_Boolean).InColumn(12, CF_B),
        AISField<&M::FSpare>("Spare", 423, 1).InColumn(13, CF_S),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 424));
    return kFields;
}

const TAISTextForm<TAISMessage5>& TAISMessage5::TextForm()
{
    static const TAISTextForm<TAISMessage5> form({Layout()}, 13);
    return form;
}
