/*
 * Creates the binary and safety related acknowledge messages and describes their bit layout. One
 * table places a 2-bit spare and four destination and sequence number pairs, and the same table
 * also drives the text columns.
 */
#include "ais/AISMessage7_13.h"

TAISMessage7_13::TAISMessage7_13(uint8_t LMsgID)
{
    // Any ID other than 7 or 13 falls back to 7, so TAISMessage7_13(5) becomes a message 7.
    SetMsgID(LMsgID == 7 || LMsgID == 13 ? LMsgID : 7);
    FSpare.Bits = 2;
}

std::span<const TAISField<TAISMessage7_13>> TAISMessage7_13::Layout()
{
    using M = TAISMessage7_13;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare>("Spare", 38, 2).InColumn(10, CF_S),
        AISField<&M::FDestinationID1>("DestinationID1", 40, 30).InColumn(2, CF_U),
        AISField<&M::FSequenceNumberID1>("SequenceNumberID1", 70, 2).InColumn(3, CF_U),
        AISField<&M::FDestinationID2>("DestinationID2", 72, 30).InColumn(4, CF_U),
        AISField<&M::FSequenceNumberID2>("SequenceNumberID2", 102, 2).InColumn(5, CF_U),
        AISField<&M::FDestinationID3>("DestinationID3", 104, 30).InColumn(6, CF_U),
        AISField<&M::FSequenceNumberID3>("SequenceNumberID3", 134, 2).InColumn(7, CF_U),
        AISField<&M::FDestinationID4>("DestinationID4", 136, 30).InColumn(8, CF_U),
        AISField<&M::FSequenceNumberID4>("SequenceNumberID4", 166, 2).InColumn(9, CF_U),
    };
    // The fields run 2 + 4 × (30 + 2) = 130 bits, which fills bits 38 to 168 exactly.
    static_assert(AISLayoutIsContiguous(kFields, 38, 168));
    return kFields;
}

const TAISTextForm<TAISMessage7_13>& TAISMessage7_13::TextForm()
{
    static const TAISTextForm<TAISMessage7_13> form({Layout()}, 10);
    return form;
}
