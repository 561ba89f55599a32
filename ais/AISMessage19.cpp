/*
 * Defines the bit layout of the extended class B position report. Each entry ties a member to its
 * start bit and width, its value kind, and a text-form column. The layout-driven base encodes,
 * decodes and builds the text form from this one table, so a member missing from it is neither
 * sent nor shown.
 */
#include "ais/AISMessage19.h"

TAISMessage19::TAISMessage19()
{
    SetMsgID(19);
    // Each spare width must equal its layout entry: 8 bits at 38, 4 at 139 and 4 at 308.
    FSpare1.Bits = 8;
    FSpare2.Bits = 4;
    FSpare3.Bits = 4;
}

std::span<const TAISField<TAISMessage19>> TAISMessage19::Layout()
{
    using M = TAISMessage19;
    // Where they are given, the last two arguments are the scale and the value that stands for
    // missing data, as the longitude and latitude constants show; SOG uses 0.1 and 1023, COG 0.1
    // and 3600.
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 8).InColumn(16, CF_S),
        AISField<&M::FSOG>("SOG", 46, 10, FK_Unsigned, 0.1, 1023).InColumn(2, CF_U),
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 56, 1).InColumn(3, CF_I),
        AISField<&M::FLongitude>("Longitude", 57, 28, FK_Signed, kAISDegreesPerRaw, kAISLongitudeNotAvailable)
            .InColumn(4, CF_U),
        AISField<&M::FLatitude>("Latitude", 85, 27, FK_Signed, kAISDegreesPerRaw, kAISLatitudeNotAvailable)
            .InColumn(5, CF_U),
        AISField<&M::FCOG>("COG", 112, 12, FK_Unsigned, 0.1, 3600).InColumn(6, CF_U),
        AISField<&M::FTrueHeading>("TrueHeading", 124, 9, FK_Unsigned, 1, 511).InColumn(7, CF_U),
        AISField<&M::FTimeStamp>("TimeStamp", 133, 6, FK_Unsigned, 1, 60).InColumn(8, CF_U),
        AISField<&M::FSpare2>("Spare2", 139, 4).InColumn(17, CF_S),
        AISText<M>("Name", 143, 120, &M::FName).InColumn(9, CF_T),
        AISField<&M::FTypeOfShip>("TypeOfShip", 263, 8, FK_Unsigned, 1, 0).InColumn(10, CF_I),
        AISField<&M::FDimension>("Dimension", 271, 30).InColumn(11, CF_U),
        AISField<&M::FTypeOfElPosFix>("TypeOfElPosFix", 301, 4).InColumn(12, CF_I),
        AISField<&M::FRAIM>("RAIM", 305, 1, FK_Boolean).InColumn(13, CF_B),
        AISField<&M::FDTE>("DTE", 306, 1, FK_Boolean).InColumn(14, CF_B),
        AISField<&M::FAssignedMode>("AssignedMode", 307, 1, FK_Boolean).InColumn(15, CF_B),
        AISField<&M::FSpare3>("Spare3", 308, 4).InColumn(18, CF_S),
    };
    // Breaks the build unless the entries run without gaps from bit 38 to bit 312, so widening one
    // field means moving every later start bit.
    static_assert(AISLayoutIsContiguous(kFields, 38, 312));
    return kFields;
}

const TAISTextForm<TAISMessage19>& TAISMessage19::TextForm()
{
    // Built on the first call and then returned by reference to every caller; C++ runs this static
    // initialization once.
    static const TAISTextForm<TAISMessage19> form({Layout()}, 16);
    return form;
}
