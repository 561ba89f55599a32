/*
 * Builds message 15 with four 2-bit spares and maps bits 38 to 160 in one fixed layout. Station 1
 * carries two requested message IDs with slot offsets. Station 2 carries one. A spare closes each
 * group.
 */
#include "ais/AISMessage15.h"

TAISMessage15::TAISMessage15()
{
    SetMsgID(15);
    FSpare1.Bits = 2;
    FSpare2.Bits = 2;
    FSpare3.Bits = 2;
    FSpare4.Bits = 2;
}

std::span<const TAISField<TAISMessage15>> TAISMessage15::Layout()
{
    using M = TAISMessage15;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 2).InColumn(10, CF_S),
        AISField<&M::FDestinationID1>("DestinationID1", 40, 30).InColumn(2, CF_U),
        AISField<&M::FMsgID_1_1>("MsgID_1_1", 70, 6).InColumn(3, CF_U),
        AISField<&M::FSlotOffset_1_1>("SlotOffset_1_1", 76, 12).InColumn(4, CF_U),
        AISField<&M::FSpare2>("Spare2", 88, 2).InColumn(11, CF_S),
        AISField<&M::FMsgID_1_2>("MsgID_1_2", 90, 6).InColumn(5, CF_U),
        AISField<&M::FSlotOffset_1_2>("SlotOffset_1_2", 96, 12).InColumn(6, CF_U),
        AISField<&M::FSpare3>("Spare3", 108, 2).InColumn(12, CF_S),
        AISField<&M::FDestinationID2>("DestinationID2", 110, 30).InColumn(7, CF_U),
        AISField<&M::FMsgID_2_1>("MsgID_2_1", 140, 6).InColumn(8, CF_U),
        AISField<&M::FSlotOffset_2_1>("SlotOffset_2_1", 146, 12).InColumn(9, CF_U),
        AISField<&M::FSpare4>("Spare4", 158, 2).InColumn(13, CF_S),
    };
    // 122 bits from bit 38: three 2-bit spares and one more 2-bit spare, two 30-bit IDs, three
    // 6-bit message IDs and three 12-bit offsets.
    static_assert(AISLayoutIsContiguous(kFields, 38, 160));
    return kFields;
}

const TAISTextForm<TAISMessage15>& TAISMessage15::TextForm()
{
    // The spares take columns 10 to 13, after the nine value columns.
    static const TAISTextForm<TAISMessage15> form({Layout()}, 10);
    return form;
}
