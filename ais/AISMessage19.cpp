#include "ais/AISMessage19.h"

TAISMessage19::TAISMessage19()
{
    SetMsgID(19);
    FSpare1.Bits = 8;
    FSpare2.Bits = 4;
    FSpare3.Bits = 4;
}

std::span<const TAISField<TAISMessage19>> TAISMessage19::Layout()
{
    using M = TAISMessage19;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 8),
        AISField<&M::FSOG>("SOG", 46, 10, FK_Unsigned, 0.1, 1023),
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 56, 1),
        AISField<&M::FLongitude>("Longitude", 57, 28, FK_Signed, kAISDegreesPerRaw, kAISLongitudeNotAvailable),
        AISField<&M::FLatitude>("Latitude", 85, 27, FK_Signed, kAISDegreesPerRaw, kAISLatitudeNotAvailable),
        AISField<&M::FCOG>("COG", 112, 12, FK_Unsigned, 0.1, 3600),
        AISField<&M::FTrueHeading>("TrueHeading", 124, 9, FK_Unsigned, 1, 511),
        AISField<&M::FTimeStamp>("TimeStamp", 133, 6, FK_Unsigned, 1, 60),
        AISField<&M::FSpare2>("Spare2", 139, 4),
        AISText<M>("Name", 143, 120, &M::FName),
        AISField<&M::FTypeOfShip>("TypeOfShip", 263, 8, FK_Unsigned, 1, 0),
        AISField<&M::FDimension>("Dimension", 271, 30),
        AISField<&M::FTypeOfElPosFix>("TypeOfElPosFix", 301, 4),
        AISField<&M::FRAIM>("RAIM", 305, 1, FK_Boolean),
        AISField<&M::FDTE>("DTE", 306, 1, FK_Boolean),
        AISField<&M::FAssignedMode>("AssignedMode", 307, 1, FK_Boolean),
        AISField<&M::FSpare3>("Spare3", 308, 4),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 312));
    return kFields;
}
