/*
 * Holds every field of the interrogation as plain values, with no encode or decode override.
 * TAISLayoutMessage converts these values to and from bits through Layout alone. The fixed layout
 * always has room for a second requested message of station 1 and for station 2. A shorter
 * interrogation is therefore still encoded at the full 160 bits. The message has no position.
 */
#pragma once

#include "ais/AISMessageText.h"

// Interrogation (message 15), always in its full form of two interrogated stations.
class TAISMessage15 : public TAISLayoutMessage<TAISMessage15> {
public:
    TAISMessage15();

    TSpare Spare1() const { return FSpare1; }
    // Width stays at the 2 bits set by the constructor.
    void SetSpare1(const TSpare& v) { StoreSpare(FSpare1, v); }
    TSpare Spare2() const { return FSpare2; }
    void SetSpare2(const TSpare& v) { StoreSpare(FSpare2, v); }
    TSpare Spare3() const { return FSpare3; }
    void SetSpare3(const TSpare& v) { StoreSpare(FSpare3, v); }
    TSpare Spare4() const { return FSpare4; }
    void SetSpare4(const TSpare& v) { StoreSpare(FSpare4, v); }
    uint32_t DestinationID1() const { return FDestinationID1; }
    // The layout reads and writes 30 bits.
    void SetDestinationID1(uint32_t v) { FDestinationID1 = v; }
    uint32_t DestinationID2() const { return FDestinationID2; }
    void SetDestinationID2(uint32_t v) { FDestinationID2 = v; }
    uint8_t MsgID_1_1() const { return FMsgID_1_1; }
    // The layout gives 6 bits to each requested message ID.
    void SetMsgID_1_1(uint8_t v) { FMsgID_1_1 = v; }
    uint8_t MsgID_1_2() const { return FMsgID_1_2; }
    void SetMsgID_1_2(uint8_t v) { FMsgID_1_2 = v; }
    uint8_t MsgID_2_1() const { return FMsgID_2_1; }
    void SetMsgID_2_1(uint8_t v) { FMsgID_2_1 = v; }
    uint16_t SlotOffset_1_1() const { return FSlotOffset_1_1; }
    // The layout gives 12 bits to each slot offset.
    void SetSlotOffset_1_1(uint16_t v) { FSlotOffset_1_1 = v; }
    uint16_t SlotOffset_1_2() const { return FSlotOffset_1_2; }
    void SetSlotOffset_1_2(uint16_t v) { FSlotOffset_1_2 = v; }
    uint16_t SlotOffset_2_1() const { return FSlotOffset_2_1; }
    void SetSlotOffset_2_1(uint16_t v) { FSlotOffset_2_1 = v; }

    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage15>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage15>& TextForm();

private:
    // Each spare is 2 bits wide, set by the constructor.
    TSpare FSpare1;
    TSpare FSpare2;
    TSpare FSpare3;
    TSpare FSpare4;
    // Station 1 and station 2, 30 bits each in the layout.
    uint32_t FDestinationID1 = 0;
    uint32_t FDestinationID2 = 0;
    // The requested message IDs start at 1, not 0.
    uint8_t FMsgID_1_1 = 1;
    uint8_t FMsgID_1_2 = 1;
    uint8_t FMsgID_2_1 = 1;
    // Offsets start at 0 and are 12 bits in the layout.
    uint16_t FSlotOffset_1_1 = 0;
    uint16_t FSlotOffset_1_2 = 0;
    uint16_t FSlotOffset_2_1 = 0;
};
