/*
 * Builds message 18, the class B position report, starting with an SOTDMA communication state. Its
 * bits 38 to 168 are described as one layout, which includes the selection flag and the state.
 * Changing the selection flag also hands the owned state object to ReplaceComState, so the flag
 * and the state change together.
 */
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
    // Runs after the flag is stored, so the flag and the owned state stay in step.
    ReplaceComState(FCommunicationState, v);
}

std::span<const TAISField<TAISMessage18>> TAISMessage18::Layout()
{
    using M = TAISMessage18;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 8).InColumn(18, CF_S),
        AISField<&M::FSOG>("SOG", 46, 10, FK_Unsigned, 0.1, 1023).InColumn(2, CF_U),
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 56, 1).InColumn(3, CF_I),
        AISField<&M::FLongitude>("Longitude", 57, 28, FK_Signed, kAISDegreesPerRaw, kAISLongitudeNotAvailable)
            .InColumn(4, CF_U),
        AISField<&M::FLatitude>("Latitude", 85, 27, FK_Signed, kAISDegreesPerRaw, kAISLatitudeNotAvailable)
            .InColumn(5, CF_U),
        AISField<&M::FCOG>("COG", 112, 12, FK_Unsigned, 0.1, 3600).InColumn(6, CF_U),
        AISField<&M::FTrueHeading>("TrueHeading", 124, 9, FK_Unsigned, 1, 511).InColumn(7, CF_U),
        AISField<&M::FTimeStamp>("TimeStamp", 133, 6, FK_Unsigned, 1, 60).InColumn(8, CF_U),
        AISField<&M::FSpare2>("Spare2", 139, 2).InColumn(19, CF_S),
        AISField<&M::FUnitFlag>("UnitFlag", 141, 1, FK_Boolean).InColumn(9, CF_B),
        AISField<&M::FDisplayFlag>("DisplayFlag", 142, 1, FK_Boolean).InColumn(10, CF_B),
        AISField<&M::FDSCFlag>("DSCFlag", 143, 1, FK_Boolean).InColumn(11, CF_B),
        AISField<&M::FBandFlag>("BandFlag", 144, 1, FK_Boolean).InColumn(12, CF_B),
        AISField<&M::FMessage22Flag>("Message22Flag", 145, 1, FK_Boolean).InColumn(13, CF_B),
        AISField<&M::FModeFlag>("ModeFlag", 146, 1, FK_Boolean).InColumn(14, CF_B),
        AISField<&M::FRAIM>("RAIM", 147, 1, FK_Boolean).InColumn(15, CF_B),
        AISComStateSelField<M>(148).InColumn(16, CF_I),
        AISComStateField<M>(149).InColumn(17, CF_C),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 168));
    return kFields;
}

const TAISTextForm<TAISMessage18>& TAISMessage18::TextForm()
{
    // The spares take columns 18 and 19, after the value columns.
    static const TAISTextForm<TAISMessage18> form({Layout()}, 18);
    return form;
}
