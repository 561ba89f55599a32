/*
 * Declares the communication-state enums, the small holders that pair a value with an Exists flag,
 * and the class that converts between them and the packed word. Each Val getter returns the bare
 * value, while the plain getter returns the holder, whose Exists flag tells whether the value is
 * encoded in the current state word.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Ordinals 0 to 3 are the two-bit sync state and index its display text table.
enum ECS_SyncState : uint8_t { ECSSS_UTCDirect, ECSSS_UTCIndirect, ECSSS_SyncToBaseStation, ECSSS_SyncToOther };

// Picks the layout of the 17 bits below the sync state.
enum ECS_ComStateStru : uint8_t { ECSCSS_SOTDMA, ECSCSS_ITDMA };

// Ordinals are the three-bit number-of-slots field of the ITDMA layout and index its text table.
enum ECS_NumberOfSlots : uint8_t {
    ENOS_1,
    ENOS_2,
    ENOS_3,
    ENOS_4,
    ENOS_5,
    ENOS_1_Offset,
    ENOS_2_Offset,
    ENOS_3_Offset
};

// SetExistFlags sets Exists to true only when the value is part of the current packed state; the
// same holds for the holders below.
struct TCSValByte {
    bool Exists = false;
    uint8_t Value = 0;
};

struct TCSValUInt16 {
    bool Exists = false;
    uint16_t Value = 0;
};

struct TCSValBoolean {
    bool Exists = false;
    bool Value = false;
};

// The setters and Pack keep Hour at most 23 and Min at most 59.
struct TCSValTime {
    bool Exists = false;
    uint8_t Hour = 0;
    uint8_t Min = 0;
};

struct TCSValNumberOfSlots {
    bool Exists = false;
    ECS_NumberOfSlots Value = ENOS_1;
};

// The 19-bit SOTDMA/ITDMA communication state, held both packed (as sent) and as its single values.
class TAISCommunicationState {
public:
    explicit TAISCommunicationState(ECS_ComStateStru LComStateStru);

    ECS_ComStateStru ComStateStru() const { return FComStateStru; }
    void SetComStateStru(ECS_ComStateStru v);
    uint32_t ComState() const { return FComState; }
    // Takes the low 19 bits and reads the values from them using the current structure.
    void SetComState(uint32_t v);
    ECS_SyncState SyncState() const { return FSyncState; }
    // Pack turns an enum value above the last sync state into UTC direct.
    void SetSyncState(ECS_SyncState v);

    const TCSValByte& SlotTimeout() const { return FSlotTimeout; }
    uint8_t SlotTimeoutVal() const { return FSlotTimeout.Value; }
    void SetSlotTimeoutVal(uint8_t v);
    const TCSValUInt16& ReceivedStations() const { return FReceivedStations; }
    uint16_t ReceivedStationsVal() const { return FReceivedStations.Value; }
    void SetReceivedStationsVal(uint16_t v);
    const TCSValUInt16& SlotNumber() const { return FSlotNumber; }
    uint16_t SlotNumberVal() const { return FSlotNumber.Value; }
    void SetSlotNumberVal(uint16_t v);
    const TCSValTime& UTCHourMin() const { return FUTCHourMin; }
    uint8_t UTCHourVal() const { return FUTCHourMin.Hour; }
    void SetUTCHourVal(uint8_t v);
    uint8_t UTCMinVal() const { return FUTCHourMin.Min; }
    void SetUTCMinVal(uint8_t v);
    const TCSValUInt16& SlotOffset() const { return FSlotOffset; }
    uint16_t SlotOffsetVal() const { return FSlotOffset.Value; }
    void SetSlotOffsetVal(uint16_t v);
    const TCSValUInt16& SlotIncrement() const { return FSlotIncrement; }
    uint16_t SlotIncrementVal() const { return FSlotIncrement.Value; }
    void SetSlotIncrementVal(uint16_t v);
    const TCSValNumberOfSlots& NumberOfSlots() const { return FNumberOfSlots; }
    ECS_NumberOfSlots NumberOfSlotsVal() const { return FNumberOfSlots.Value; }
    void SetNumberOfSlotsVal(ECS_NumberOfSlots v);
    const TCSValBoolean& KeepFlag() const { return FKeepFlag; }
    bool KeepFlagVal() const { return FKeepFlag.Value; }
    void SetKeepFlagVal(bool v);

    // These fill the list in ordinal order with no gaps, so a list index equals the enum value.
    static void SyncStates(QStringList& LStates);
    static QString SyncStateToString(ECS_SyncState LSyncState);
    static void NumberOfSlotModes(QStringList& LModes);
    static QString NumberOfSlotModeToString(ECS_NumberOfSlots LNumberOfSlots);

private:
    void ClampValues();
    void Pack();
    void Unpack();
    void SetExistFlags();

    // Set at construction and changed only through SetComStateStru; it decides how Pack and Unpack
    // read the 17 low bits.
    ECS_ComStateStru FComStateStru;
    // The packed word, rebuilt by every value setter.
    uint32_t FComState = 0;
    ECS_SyncState FSyncState = ECSSS_UTCDirect;
    TCSValByte FSlotTimeout;
    TCSValUInt16 FReceivedStations;
    TCSValUInt16 FSlotNumber;
    TCSValTime FUTCHourMin;
    TCSValUInt16 FSlotOffset;
    TCSValUInt16 FSlotIncrement;
    TCSValNumberOfSlots FNumberOfSlots;
    TCSValBoolean FKeepFlag;
};
