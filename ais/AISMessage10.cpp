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
        AISField<&M::FSpare1>("Spare1", 38, 2),
        AISField<&M::FDestinationID>("DestinationID", 40, 30),
        AISField<&M::FSpare2>("Spare2", 70, 2),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 72));
    return kFields;
}
