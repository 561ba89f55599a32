#include "ais/AISMessage24.h"

namespace {
constexpr uint8_t kPartNumberBits = 2;
}

TAISMessage24::TAISMessage24()
{
    SetMsgID(24);
    FSpare.Bits = 2;
}

std::span<const TAISField<TAISMessage24>> TAISMessage24::PartALayout()
{
    using M = TAISMessage24;
    static constexpr TAISField<M> kFields[] = {
        AISText<M>("Name", 40, 120, &M::FName),
    };
    static_assert(AISLayoutIsContiguous(kFields, 40, 160));
    return kFields;
}

std::span<const TAISField<TAISMessage24>> TAISMessage24::PartBLayout()
{
    using M = TAISMessage24;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FTypeOfShip>("TypeOfShip", 40, 8, FK_Unsigned, 1, 0),
        AISText<M>("VendorID", 48, 42, &M::FVendorID),
        AISText<M>("CallSign", 90, 42, &M::FCallSign),
        AISField<&M::FDimension>("Dimension", 132, 30),
        AISField<&M::FTypeOfElPosFix>("TypeOfElPosFix", 162, 4),
        AISField<&M::FSpare>("Spare", 166, 2),
    };
    static_assert(AISLayoutIsContiguous(kFields, 40, 168));
    return kFields;
}

std::span<const TAISField<TAISMessage24>> TAISMessage24::PartLayout() const
{
    if (FPartNumber == 0)
        return PartALayout();
    if (FPartNumber == 1)
        return PartBLayout();
    return {};
}

void TAISMessage24::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendBits(FPartNumber, kPartNumberBits);
    AppendLayout(PartLayout(), *this);
}

void TAISMessage24::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FPartNumber = uint8_t(FetchBits(kPartNumberBits));
    FetchLayout(PartLayout(), *this);
}
