/*
 * Builds message 10, the UTC and date inquiry, and describes its bits 38 to 72 as one layout. The
 * same layout supplies the columns of its text form.
 */
#include "ais/AISMessage10.h"

TAISMessage10::TAISMessage10()
{
    SetMsgID(10);
    FSpare1.Bits = 2;
    FSpare2.Bits = 2;
}

std::span<const TAISField<TAISMessage10>> TAISMessage10::Layout()
{
    using M = TAISMessage10;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 2).InColumn(3, CF_S),
        AISField<&M::FDestinationID>("DestinationID", 40, 30).InColumn(2, CF_U),
        AISField<&M::FSpare2>("Spare2", 70, 2).InColumn(4, CF_S),
    };
    // Checked at compile time: a 2-bit spare, a 30-bit destination and a 2-bit spare make 34 bits.
    static_assert(AISLayoutIsContiguous(kFields, 38, 72));
    return kFields;
}

const TAISTextForm<TAISMessage10>& TAISMessage10::TextForm()
{
    // 3 is Spare1's column, the first of the spare columns at the end of each row.
    static const TAISTextForm<TAISMessage10> form({Layout()}, 3);
    return form;
}
