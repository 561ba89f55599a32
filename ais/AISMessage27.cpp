#include "ais/AISMessage27.h"

TAISMessage27::TAISMessage27()
{
    SetMsgID(27);
    FSpare.Bits = 1;
}

std::span<const TAISField<TAISMessage27>> TAISMessage27::Layout()
{
    using M = TAISMessage27;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 38, 1),
        AISField<&M::FRAIM>("RAIM", 39, 1, FK_Boolean),
        AISField<&M::FNavigationalStatus>("NavigationalStatus", 40, 4, FK_Unsigned, 1, NS_Unknown - 1),
        AISField<&M::FLongitude>("Longitude", 44, 18, FK_Signed, kAISDegreesPerTenth, kAISLongitudeTenthNotAvailable),
        AISField<&M::FLatitude>("Latitude", 62, 17, FK_Signed, kAISDegreesPerTenth, kAISLatitudeTenthNotAvailable),
        AISField<&M::FSOG>("SOG", 79, 6, FK_Unsigned, 1, 63),
        AISField<&M::FCOG>("COG", 85, 9, FK_Unsigned, 1, 511),
        AISField<&M::FPositionLatency>("PositionLatency", 94, 1, FK_Boolean),
        AISField<&M::FSpare>("Spare", 95, 1),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 96));
    return kFields;
}
