/*
 * Implements message 24, whose part number chooses what follows: part 0 carries the name and part
 * 1 the ship type, vendor ID, call sign, dimension and position-fix type. Encoding and decoding
 * handle the part-number layout first, then the layout picked by the current part number. The text
 * form joins all three tables.
 */
#include "ais/AISMessage24.h"

TAISMessage24::TAISMessage24()
{
    SetMsgID(24);
    // 2 bits, matching the spare at bit 166 in part B.
    FSpare.Bits = 2;
}

void TAISMessage24::SetPartNumber(uint8_t v)
{
    // The part number chooses the layout and is sent in 2 bits: a larger one would be sent as another part.
    if (v <= kMaxPartNumber)
        FPartNumber = v;
}

std::span<const TAISField<TAISMessage24>> TAISMessage24::Layout()
{
    using M = TAISMessage24;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FPartNumber>("PartNumber", 38, 2).InColumn(2, CF_I).OnlyFittingCells(),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 40));
    return kFields;
}

std::span<const TAISField<TAISMessage24>> TAISMessage24::PartALayout()
{
    using M = TAISMessage24;
    static constexpr TAISField<M> kFields[] = {
        AISText<M>("Name", 40, 120, &M::FName).InColumn(3, CF_T),
    };
    static_assert(AISLayoutIsContiguous(kFields, 40, 160));
    return kFields;
}

std::span<const TAISField<TAISMessage24>> TAISMessage24::PartBLayout()
{
    using M = TAISMessage24;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FTypeOfShip>("TypeOfShip", 40, 8, FK_Unsigned, 1, 0).InColumn(4, CF_I),
        AISText<M>("VendorID", 48, 42, &M::FVendorID).InColumn(5, CF_T),
        AISText<M>("CallSign", 90, 42, &M::FCallSign).InColumn(6, CF_T),
        AISField<&M::FDimension>("Dimension", 132, 30).InColumn(7, CF_U),
        AISField<&M::FTypeOfElPosFix>("TypeOfElPosFix", 162, 4).InColumn(8, CF_I),
        AISField<&M::FSpare>("Spare", 166, 2).InColumn(9, CF_S),
    };
    // Part A ends at 160 and part B at 168, so the two parts differ in length.
    static_assert(AISLayoutIsContiguous(kFields, 40, 168));
    return kFields;
}

std::span<const TAISField<TAISMessage24>> TAISMessage24::PartLayout() const
{
    if (FPartNumber == 0)
        return PartALayout();
    if (FPartNumber == 1)
        return PartBLayout();
    // Parts 2 and 3 get an empty span, so they carry only the part number.
    return {};
}

void TAISMessage24::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    AppendLayout(PartLayout(), *this);
}

void TAISMessage24::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FetchLayout(Layout(), *this);
    // The part number fetched on the line above picks the part read here, so the two fetches must
    // keep this order.
    FetchLayout(PartLayout(), *this);
}

const TAISTextForm<TAISMessage24>& TAISMessage24::TextForm()
{
    // All three tables feed the columns, so one form can show either part.
    static const TAISTextForm<TAISMessage24> form({Layout(), PartALayout(), PartBLayout()}, 9);
    return form;
}
