/*
 * Keeps the packed 19-bit communication state and its single values in step. Each value setter
 * stores its value and calls Pack, which clamps all values, encodes those that the current
 * structure (SOTDMA or ITDMA) and, for SOTDMA, the slot timeout select, and then sets the Exists
 * flags. SetComState goes the other way: it masks the word to 19 bits and Unpack splits it into
 * values by the same layout. SetComStateStru packs and then unpacks, so a change of structure
 * re-encodes the held values under the new layout and reads them back. Values that the current
 * layout does not carry keep their last content but are flagged as not existing.
 */
#include "ais/AISCommunicationState.h"

namespace {
// Bits 17 and 18 hold the sync state; the 17 bits below them are laid out by the structure.
constexpr uint32_t kComStateMask = 0x7FFFF; // 19 bits
// ClampValues resets slot number, offset and increment to 0 once they reach this bound, so 2249 is
// kept and 2250 becomes 0.
constexpr uint16_t kSlotsPerFrame = 2250;   // slot numbers, offsets and increments stay below one frame
constexpr uint8_t kMaxHour = 23;
constexpr uint8_t kMaxMinute = 59;

const char* const kSyncStateTexts[] = {"UTC direct", "UTC indirect", "Sync. Base", "Sync. other"};
const char* const kNumberOfSlotsTexts[] = {"1 slot",          "2 slots",          "3 slots",
                                           "4 slots",         "5 slots",          "1 slot + Offset",
                                           "2 slots + Offset", "3 slots + Offset"};
} // namespace

// With every value at its default, this first Pack gives a state word of 0 and marks the values
// that exist for the chosen structure.
TAISCommunicationState::TAISCommunicationState(ECS_ComStateStru LComStateStru)
    : FComStateStru(LComStateStru)
{
    Pack();
}

void TAISCommunicationState::SetComStateStru(ECS_ComStateStru v)
{
    FComStateStru = v;
    Pack();
    Unpack();
}

// Only Unpack runs here, so FComState keeps the masked word as given, even where a later Pack
// would clamp its values.
void TAISCommunicationState::SetComState(uint32_t v)
{
    FComState = v & kComStateMask;
    Unpack();
}

void TAISCommunicationState::SetSyncState(ECS_SyncState v)
{
    FSyncState = v;
    Pack();
}

// ClampValues in Pack turns values above 7 into 0, so setting 9 selects the slot offset
// sub-message.
void TAISCommunicationState::SetSlotTimeoutVal(uint8_t v)
{
    FSlotTimeout.Value = v;
    Pack();
}

void TAISCommunicationState::SetReceivedStationsVal(uint16_t v)
{
    FReceivedStations.Value = v;
    Pack();
}

void TAISCommunicationState::SetSlotNumberVal(uint16_t v)
{
    FSlotNumber.Value = v;
    Pack();
}

void TAISCommunicationState::SetUTCHourVal(uint8_t v)
{
    // Capped here and again in ClampValues, so 30 becomes 23.
    FUTCHourMin.Hour = v > kMaxHour ? kMaxHour : v;
    Pack();
}

void TAISCommunicationState::SetUTCMinVal(uint8_t v)
{
    FUTCHourMin.Min = v > kMaxMinute ? kMaxMinute : v;
    Pack();
}

void TAISCommunicationState::SetSlotOffsetVal(uint16_t v)
{
    FSlotOffset.Value = v;
    Pack();
}

void TAISCommunicationState::SetSlotIncrementVal(uint16_t v)
{
    FSlotIncrement.Value = v;
    Pack();
}

void TAISCommunicationState::SetNumberOfSlotsVal(ECS_NumberOfSlots v)
{
    FNumberOfSlots.Value = v;
    Pack();
}

void TAISCommunicationState::SetKeepFlagVal(bool v)
{
    FKeepFlag.Value = v;
    Pack();
}

void TAISCommunicationState::SyncStates(QStringList& LStates)
{
    LStates.clear();
    for (const char* text : kSyncStateTexts)
        LStates.append(QString::fromUtf8(text));
}

QString TAISCommunicationState::SyncStateToString(ECS_SyncState LSyncState)
{
    // Enum values past the last sync state give an empty string instead of reading past the table.
    return LSyncState <= ECSSS_SyncToOther ? QString::fromUtf8(kSyncStateTexts[LSyncState]) : QString();
}

void TAISCommunicationState::NumberOfSlotModes(QStringList& LModes)
{
    LModes.clear();
    for (const char* text : kNumberOfSlotsTexts)
        LModes.append(QString::fromUtf8(text));
}

QString TAISCommunicationState::NumberOfSlotModeToString(ECS_NumberOfSlots LNumberOfSlots)
{
    return LNumberOfSlots <= ENOS_3_Offset ? QString::fromUtf8(kNumberOfSlotsTexts[LNumberOfSlots]) : QString();
}

// Brings values back into range in place before encoding. Sync state and slot timeout fall back to
// 0, slot values at or above one frame become 0, and hour and minute are capped at 23 and 59.
void TAISCommunicationState::ClampValues()
{
    if (FSyncState > ECSSS_SyncToOther)
        FSyncState = ECSSS_UTCDirect;
    if (FSlotTimeout.Value > 7)
        FSlotTimeout.Value = 0;
    for (TCSValUInt16* slot : {&FSlotNumber, &FSlotOffset, &FSlotIncrement})
        if (slot->Value >= kSlotsPerFrame)
            slot->Value = 0;
    if (FUTCHourMin.Hour > kMaxHour)
        FUTCHourMin.Hour = kMaxHour;
    if (FUTCHourMin.Min > kMaxMinute)
        FUTCHourMin.Min = kMaxMinute;
}

void TAISCommunicationState::Pack()
{
    ClampValues();
    uint32_t state = 0;
    // In SOTDMA the slot timeout in bits 14 to 16 selects the 14-bit sub-message below it. For
    // example, sync 1, timeout 1 and 13:45 give 16384 + 6656 + 180 = 23220, plus 131072 for the
    // sync state, so 154292.
    if (FComStateStru == ECSCSS_SOTDMA) {
        state = uint32_t(FSlotTimeout.Value & 7) << 14;
        switch (FSlotTimeout.Value) {
        case 0:
            state |= FSlotOffset.Value & 0x3FFFu;
            break;
        case 1:
            state |= (uint32_t(FUTCHourMin.Hour & 0x1F) << 9) | (uint32_t(FUTCHourMin.Min & 0x7F) << 2);
            break;
        case 2:
        case 4:
        case 6:
            // Slot numbers are below 2250 after clamping, so 12 bits hold them.
            state |= FSlotNumber.Value & 0x0FFFu;
            break;
        default:
            // Timeouts 3, 5 and 7 carry the received-station count, which ClampValues does not
            // bound; any bits above the 14 are dropped.
            state |= FReceivedStations.Value & 0x3FFFu;
            break;
        }
    } else {
        // In ITDMA the slot increment sits in bits 4 to 16, the number of slots in bits 1 to 3 and
        // the keep flag in bit 0. Increment 100, ENOS_3 and keep set give 1600 + 4 + 1 = 1605.
        state = (uint32_t(FSlotIncrement.Value & 0x1FFF) << 4) | (uint32_t(FNumberOfSlots.Value & 7) << 1) |
                (FKeepFlag.Value ? 1u : 0u);
    }
    FComState = state | (uint32_t(FSyncState) << 17);
    SetExistFlags();
}

void TAISCommunicationState::Unpack()
{
    // FComState never exceeds 19 bits here, so the shift leaves a sync state of 0 to 3.
    FSyncState = ECS_SyncState(FComState >> 17);
    // Values are taken as received without clamping, for example a slot increment up to 8191; the
    // next Pack resets any slot value at or above 2250 to 0.
    if (FComStateStru == ECSCSS_SOTDMA) {
        FSlotTimeout.Value = uint8_t((FComState >> 14) & 7);
        const uint16_t sub = uint16_t(FComState & 0x3FFF);
        switch (FSlotTimeout.Value) {
        case 0:
            FSlotOffset.Value = sub;
            break;
        case 1:
            // Minutes take 7 bits and hours 5, so a received word can hold a minute above 59 or an
            // hour above 23 until Pack caps them.
            FUTCHourMin.Min = uint8_t((sub >> 2) & 0x7F);
            FUTCHourMin.Hour = uint8_t((sub >> 9) & 0x1F);
            break;
        case 2:
        case 4:
        case 6:
            FSlotNumber.Value = sub;
            break;
        default:
            FReceivedStations.Value = sub;
            break;
        }
    } else {
        FKeepFlag.Value = (FComState & 1) != 0;
        FNumberOfSlots.Value = ECS_NumberOfSlots((FComState >> 1) & 7);
        FSlotIncrement.Value = uint16_t((FComState >> 4) & 0x1FFF);
    }
    SetExistFlags();
}

// Clears every flag and then marks only the values that the current structure and slot timeout
// encode. The cases match those in Pack and Unpack, so a case added to one switch must go into all
// three.
void TAISCommunicationState::SetExistFlags()
{
    FSlotTimeout.Exists = false;
    FReceivedStations.Exists = false;
    FSlotNumber.Exists = false;
    FUTCHourMin.Exists = false;
    FSlotOffset.Exists = false;
    FSlotIncrement.Exists = false;
    FNumberOfSlots.Exists = false;
    FKeepFlag.Exists = false;
    if (FComStateStru == ECSCSS_SOTDMA) {
        FSlotTimeout.Exists = true;
        switch (FSlotTimeout.Value) {
        case 0:
            FSlotOffset.Exists = true;
            break;
        case 1:
            FUTCHourMin.Exists = true;
            break;
        case 2:
        case 4:
        case 6:
            FSlotNumber.Exists = true;
            break;
        default:
            FReceivedStations.Exists = true;
            break;
        }
    } else {
        FSlotIncrement.Exists = true;
        FNumberOfSlots.Exists = true;
        FKeepFlag.Exists = true;
    }
}
