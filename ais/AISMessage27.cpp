/*
 * Gives message 27 its fixed bit layout from bit 38 to 96 and its text form. The class has no
 * encode or decode code of its own; it relies on its layout base working from this table.
 */
#include "ais/AISMessage27.h"

TAISMessage27::TAISMessage27()
{
    SetMsgID(27);
    FSpare.Bits = 1;
}

std::span<const TAISField<TAISMessage27>> TAISMessage27::Layout()
{
    using M = TAISMessage27;
    // The last number on each value field is passed in the slot where the positions pass their
    // not-available value. 63 in 6 bits and 511 in 9 bits are the all-ones values.
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 38, 1).InColumn(2, CF_I),
        AISField<&M::FRAIM>("RAIM", 39, 1, FK_Boolean).InColumn(3, CF_B),
        AISField<&M::FNavigationalStatus>("NavigationalStatus", 40, 4, FK_Unsigned, 1, NS_Unknown - 1)
            .InColumn(4, CF_I),
        AISField<&M::FLongitude>("Longitude", 44, 18, FK_Signed, kAISDegreesPerTenth, kAISLongitudeTenthNotAvailable)
            .InColumn(5, CF_U),
        AISField<&M::FLatitude>("Latitude", 62, 17, FK_Signed, kAISDegreesPerTenth, kAISLatitudeTenthNotAvailable)
            .InColumn(6, CF_U),
        AISField<&M::FSOG>("SOG", 79, 6, FK_Unsigned, 1, 63).InColumn(7, CF_U),
        AISField<&M::FCOG>("COG", 85, 9, FK_Unsigned, 1, 511).InColumn(8, CF_U),
        AISField<&M::FPositionLatency>("PositionLatency", 94, 1, FK_Boolean).InColumn(9, CF_B),
        AISField<&M::FSpare>("Spare", 95, 1).InColumn(10, CF_S),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 96));
    return kFields;
}

const TAISTextForm<TAISMessage27>& TAISMessage27::TextForm()
{
    static const TAISTextForm<TAISMessage27> form({Layout()}, 10);
    return form;
}
