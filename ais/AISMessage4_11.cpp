/*
 * Builds messages 4 and 11, which share one 168-bit layout of UTC date and time, position, fix
 * type, flags and an SOTDMA communication state. The layout table drives encoding and decoding.
 * The three ITDMA readers answer with fixed values and return false.
 */
#include "ais/AISMessage4_11.h"

TAISMessage4_11::TAISMessage4_11(uint8_t LMsgID)
    : FCommunicationState(std::make_unique<TAISCommunicationState>(ECSCSS_SOTDMA))
{
    // Any ID other than 4 or 11 falls back to 4; for example, passing 5 yields a message 4.
    SetMsgID(LMsgID == 4 || LMsgID == 11 ? LMsgID : 4);
    // Nine bits, matching the Spare field at bits 139 to 147.
    FSpare.Bits = 9;
}

std::span<const TAISField<TAISMessage4_11>> TAISMessage4_11::Layout()
{
    using M = TAISMessage4_11;
    // Spare comes before RAIM in bit order but takes the last text column, 15, so bit offsets and
    // text columns are set independently of each other.
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FUTCYear>("UTCYear", 38, 14, FK_Unsigned, 1, 0).InColumn(2, CF_U),
        AISField<&M::FUTCMonth>("UTCMonth", 52, 4, FK_Unsigned, 1, 0).InColumn(3, CF_U),
        AISField<&M::FUTCDay>("UTCDay", 56, 5, FK_Unsigned, 1, 0).InColumn(4, CF_U),
        AISField<&M::FUTCHour>("UTCHour", 61, 5, FK_Unsigned, 1, 24).InColumn(5, CF_U),
        AISField<&M::FUTCMinute>("UTCMinute", 66, 6, FK_Unsigned, 1, 60).InColumn(6, CF_U),
        AISField<&M::FUTCSecond>("UTCSecond", 72, 6, FK_Unsigned, 1, 60).InColumn(7, CF_U),
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 78, 1).InColumn(8, CF_I),
        AISField<&M::FLongitude>("Longitude", 79, 28, FK_Signed, kAISDegreesPerRaw, kAISLongitudeNotAvailable)
            .InColumn(9, CF_U),
        AISField<&M::FLatitude>("Latitude", 107, 27, FK_Signed, kAISDegreesPerRaw, kAISLatitudeNotAvailable)
            .InColumn(10, CF_U),
        AISField<&M::FTypeOfElPosFix>("TypeOfElPosFix", 134, 4).InColumn(11, CF_I),
        AISField<&M::FTCLRBM>("TCLRBM", 138, 1).InColumn(12, CF_I),
        AISField<&M::FSpare>("Spare", 139, 9).InColumn(15, CF_S),
        AISField<&M::FRAIM>("RAIM", 148, 1, FK_Boolean).InColumn(13, CF_B),
        AISComStateField<M>(149).InColumn(14, CF_C),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 168));
    return kFields;
}

bool TAISMessage4_11::ReadSlotIncrement(uint16_t& LSlotIncrement) const
{
    // The output is filled even though false is returned, so callers must check the result rather
    // than use 65535.
    LSlotIncrement = 65535;
    return false;
}

bool TAISMessage4_11::ReadNumberOFSlots(ECS_NumberOfSlots& LNumberOfSlots) const
{
    LNumberOfSlots = ENOS_1;
    return false;
}

bool TAISMessage4_11::ReadKeepFlag(bool& LKeepFlag) const
{
    LKeepFlag = false;
    return false;
}

const TAISTextForm<TAISMessage4_11>& TAISMessage4_11::TextForm()
{
    static const TAISTextForm<TAISMessage4_11> form({Layout()}, 15);
    return form;
}
