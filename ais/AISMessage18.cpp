#include "ais/AISMessage18.h"

TAISMessage18::TAISMessage18()
    : FCommunicationState(std::make_unique<TAISCommunicationState>(ECSCSS_SOTDMA))
{
    SetMsgID(18);
    FSpare1.Bits = 8;
    FSpare2.Bits = 2;
}

void TAISMessage18::SetComStateSelFlag(TComStateSelect v)
{
    FComStateSelFlag = v;
    ReplaceComState(FCommunicationState, v);
}

std::span<const TAISField<TAISMessage18>> TAISMessage18::Layout()
{
    using M = TAISMessage18;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 8),
        AISField<&M::FSOG>("SOG", 46, 10, FK_Unsigned, 0.1, 1023),
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 56, 1),
        AISField<&M::FLongitude>("Longitude", 57, 28, FK_Signed, kAISDegreesPerRaw, kAISLongitudeNotAvailable),
        AISField<&M::FLatitude>("Latitude", 85, 27, FK_Signed, kAISDegreesPerRaw, kAISLatitudeNotAvailable),
        AISField<&M::FCOG>("COG", 112, 12, FK_Unsigned, 0.1, 3600),
        AISField<&M::FTrueHeading>("TrueHeading", 124, 9, FK_Unsigned, 1, 511),
        AISField<&M::FTimeStamp>("TimeStamp", 133, 6, FK_Unsigned, 1, 60),
        AISField<&M::FSpare2>("Spare2", 139, 2),
        AISField<&M::FUnitFlag>("UnitFlag", 141, 1, FK_Boolean),
        AISField<&M::FDisplayFlag>("DisplayFlag", 142, 1, FK_Boolean),
        AISField<&M::FDSCFlag>("DSCFlag", 143, 1, FK_Boolean),
        AISField<&M::FBandFlag>("BandFlag", 144, 1, FK_Boolean),
        AISField<&M::FMessage22Flag>("Message22Flag", 145, 1, FK_Boolean),
        AISField<&M::FModeFlag>("ModeFlag", 146, 1, FK_Boolean),
        AISField<&M::FRAIM>("RAIM", 147, 1, FK_Boolean),
        AISComStateSelField<M>(148),
        AISComStateField<M>(149),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 168));
    return kFields;
}
