#include "ais/AISMessage7_13.h"

TAISMessage7_13::TAISMessage7_13(uint8_t LMsgID)
{
    SetMsgID(LMsgID == 7 || LMsgID == 13 ? LMsgID : 7);
    FSpare.Bits = 2;
}

std::span<const TAISField<TAISMessage7_13>> TAISMessage7_13::Layout()
{
    using M = TAISMessage7_13;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare>("Spare", 38, 2),
        AISField<&M::FDestinationID1>("DestinationID1", 40, 30),
        AISField<&M::FSequenceNumberID1>("SequenceNumberID1", 70, 2),
        AISField<&M::FDestinationID2>("DestinationID2", 72, 30),
        AISField<&M::FSequenceNumberID2>("SequenceNumberID2", 102, 2),
        AISField<&M::FDestinationID3>("DestinationID3", 104, 30),
        AISField<&M::FSequenceNumberID3>("SequenceNumberID3", 134, 2),
        AISField<&M::FDestinationID4>("DestinationID4", 136, 30),
        AISField<&M::FSequenceNumberID4>("SequenceNumberID4", 166, 2),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 168));
    return kFields;
}
