/*
 * Sets up the SAR aircraft position report and its bit layout from bit 38 to 168. The message owns
 * a communication state object whose scheme, SOTDMA or ITDMA, follows the selector flag. Changing
 * the flag rebuilds that object but keeps its raw value. Longitude and latitude are signed raw
 * fields, and the header converts them to degrees.
 */
#include "ais/AISMessage9.h"

TAISMessage9::TAISMessage9()
    : FCommunicationState(std::make_unique<TAISCommunicationState>(ECSCSS_SOTDMA))
{
    SetMsgID(9);
    FSpare1.Bits = 7;
    FSpare2.Bits = 3;
}

void TAISMessage9::SetComStateSelFlag(TComStateSelect v)
{
    FComStateSelFlag = v;
    // ReplaceComState keeps the raw state bits and reinterprets them under the newly selected
    // scheme.
    ReplaceComState(FCommunicationState, v);
}

std::span<const TAISField<TAISMessage9>> TAISMessage9::Layout()
{
    using M = TAISMessage9;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FAltitude>("Altitude", 38, 12, FK_Unsigned, 1, 4095).InColumn(2, CF_U),
        AISField<&M::FSOG>("SOG", 50, 10, FK_Unsigned, 1, 1023).InColumn(3, CF_U),
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 60, 1).InColumn(4, CF_I),
        AISField<&M::FLongitude>("Longitude", 61, 28, FK_Signed, kAISDegreesPerRaw, kAISLongitudeNotAvailable)
            .InColumn(5, CF_U),
        AISField<&M::FLatitude>("Latitude", 89, 27, FK_Signed, kAISDegreesPerRaw, kAISLatitudeNotAvailable)
            .InColumn(6, CF_U),
        AISField<&M::FCOG>("COG", 116, 12, FK_Unsigned, 0.1, 3600).InColumn(7, CF_U),
        AISField<&M::FTimeStamp>("TimeStamp", 128, 6, FK_Unsigned, 1, 60).InColumn(8, CF_U),
        AISField<&M::FAltituteSensor>("AltitudeSensor", 134, 1).InColumn(9, CF_I),
        AISField<&M::FSpare1>("Spare1", 135, 7).InColumn(15, CF_S),
        AISField<&M::FDTE>("DTE", 142, 1, FK_Boolean).InColumn(10, CF_B),
        AISField<&M::FSpare2>("Spare2", 143, 3).InColumn(16, CF_S),
        AISField<&M::FAssignedMode>("AssignedMode", 146, 1, FK_Boolean).InColumn(11, CF_B),
        AISField<&M::FRAIM>("RAIM", 147, 1, FK_Boolean).InColumn(12, CF_B),
        AISComStateSelField<M>(148).InColumn(13, CF_I),
        AISComStateField<M>(149).InColumn(14, CF_C),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 168));
    return kFields;
}

const TAISTextForm<TAISMessage9>& TAISMessage9::TextForm()
{
    static const TAISTextForm<TAISMessage9> form({Layout()}, 15);
    return form;
}
