#include "ais/AISMessage5.h"

TAISMessage5::TAISMessage5()
{
    SetMsgID(5);
    FSpare.Bits = 1;
}

std::span<const TAISField<TAISMessage5>> TAISMessage5::Layout()
{
    using M = TAISMessage5;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FAVI>("AVI", 38, 2),
        AISField<&M::FIMONumber>("IMONumber", 40, 30, FK_Unsigned, 1, 0),
        AISText<M>("CallSign", 70, 42, &M::FCallSign),
        AISText<M>("Name", 112, 120, &M::FName),
        AISField<&M::FTypeOfShip>("TypeOfShip", 232, 8, FK_Unsigned, 1, 0),
        AISField<&M::FDimension>("Dimension", 240, 30),
        AISField<&M::FTypeOfElPosFix>("TypeOfElPosFix", 270, 4),
        AISFieldFn<M>(
            "ETA", 274, 20, [](const M& m) { return TAISFieldTypes::AISDateTimeToUInt32(m.FETA); },
            [](M& m, uint32_t v) { m.FETA = TAISFieldTypes::UInt32ToAISDateTime(v); }),
        AISField<&M::FMPSD>("MPSD", 294, 8, FK_Unsigned, 0.1, 0),
        AISText<M>("Destination", 302, 120, &M::FDestination),
        AISField<&M::FDTE>("DTE", 422, 1, FK_Boolean),
        AISField<&M::FSpare>("Spare", 423, 1),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 424));
    return kFields;
}
