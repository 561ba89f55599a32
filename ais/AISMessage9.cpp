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
    ReplaceComState(FCommunicationState, v);
}

std::span<const TAISField<TAISMessage9>> TAISMessage9::Layout()
{
    using M = TAISMessage9;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FAltitude>("Altitude", 38, 12, FK_Unsigned, 1, 4095),
        AISField<&M::FSOG>("SOG", 50, 10, FK_Unsigned, 1, 1023),
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 60, 1),
        AISField<&M::FLongitude>("Longitude", 61, 28, FK_Signed, kAISDegreesPerRaw, kAISLongitudeNotAvailable),
        AISField<&M::FLatitude>("Latitude", 89, 27, FK_Signed, kAISDegreesPerRaw, kAISLatitudeNotAvailable),
        AISField<&M::FCOG>("COG", 116, 12, FK_Unsigned, 0.1, 3600),
        AISField<&M::FTimeStamp>("TimeStamp", 128, 6, FK_Unsigned, 1, 60),
        AISField<&M::FAltituteSensor>("AltitudeSensor", 134, 1),
        AISField<&M::FSpare1>("Spare1", 135, 7),
        AISField<&M::FDTE>("DTE", 142, 1, FK_Boolean),
        AISField<&M::FSpare2>("Spare2", 143, 3),
        AISField<&M::FAssignedMode>("AssignedMode", 146, 1, FK_Boolean),
        AISField<&M::FRAIM>("RAIM", 147, 1, FK_Boolean),
        AISComStateSelField<M>(148),
        AISComStateField<M>(149),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 168));
    return kFields;
}
