/*
 * Builds the class A position report shared by message IDs 1, 2 and 3. The ID only chooses the
 * communication-state scheme at construction; the layout table then drives encoding, decoding and
 * the text form. BuildTestScript lists the same members as fixed-width hex strings.
 */
#include "ais/AISMessage1_2_3.h"

// ID 3 gets an ITDMA communication state and any other argument gets SOTDMA. The test uses the
// argument before it is clamped, so an argument of 7 becomes message 1 with SOTDMA.
TAISMessage1_2_3::TAISMessage1_2_3(uint8_t LMsgID)
    : FCommunicationState(std::make_unique<TAISCommunicationState>(LMsgID == 3 ? ECSCSS_ITDMA : ECSCSS_SOTDMA))
{
    SetMsgID(LMsgID >= 1 && LMsgID <= 3 ? LMsgID : 1);
    // 3 bits, matching the ExtendedCapabilities entry that starts at bit 145.
    FExtendedCapabilities.Bits = 3;
}

std::span<const TAISField<TAISMessage1_2_3>> TAISMessage1_2_3::Layout()
{
    using M = TAISMessage1_2_3;
    // ROTAIS is signed with -128 as its missing value, and navigational status uses NS_Unknown - 1
    // for that role.
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FNavigationalStatus>("NavigationalStatus", 38, 4, FK_Unsigned, 1, NS_Unknown - 1)
            .InColumn(2, CF_I),
        AISField<&M::FROTAIS>("ROTAIS", 42, 8, FK_Signed, 1, -128).InColumn(3, CF_I),
        AISField<&M::FSOG>("SOG", 50, 10, FK_Unsigned, 0.1, 1023).InColumn(4, CF_U),
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 60, 1).InColumn(5, CF_I),
        AISField<&M::FLongitude>("Longitude", 61, 28, FK_Signed, kAISDegreesPerRaw, kAISLongitudeNotAvailable)
            .InColumn(6, CF_U),
        AISField<&M::FLatitude>("Latitude", 89, 27, FK_Signed, kAISDegreesPerRaw, kAISLatitudeNotAvailable)
            .InColumn(7, CF_U),
        AISField<&M::FCOG>("COG", 116, 12, FK_Unsigned, 0.1, 3600).InColumn(8, CF_U),
        AISField<&M::FTrueHeading>("TrueHeading", 128, 9, FK_Unsigned, 1, 511).InColumn(9, CF_U),
        AISField<&M::FTimeStamp>("TimeStamp", 137, 6, FK_Unsigned, 1, 60).InColumn(10, CF_U),
        AISField<&M::FSpecialManoeuvre>("SpecialManoeuvre", 143, 2, FK_Unsigned, 1, SMI_NotAvailable)
            .InColumn(11, CF_I),
        AISField<&M::FExtendedCapabilities>("ExtendedCapabilities", 145, 3).InColumn(12, CF_S),
        AISField<&M::FRAIM>("RAIM", 148, 1, FK_Boolean).InColumn(13, CF_B),
        AISComStateField<M>(149).InColumn(14, CF_C),
    };
    // The communication state starting at 149 must fill the remaining 19 bits exactly, up to 168.
    static_assert(AISLayoutIsContiguous(kFields, 38, 168));
    return kFields;
}

const TAISTextForm<TAISMessage1_2_3>& TAISMessage1_2_3::TextForm()
{
    static const TAISTextForm<TAISMessage1_2_3> form({Layout()}, 15);
    return form;
}

void TAISMessage1_2_3::BuildTestScript()
{
    // Each value is printed as hex with a fixed digit count. ROTAIS is cast to uint8_t first, so
    // -1 prints as its 8-bit pattern FF. The communication state gets 5 digits, enough for its 19
    // bits.
    FTestScriptEntries = {
        {QStringLiteral("NavStatus"), AISHex(FNavigationalStatus, 1)},
        {QStringLiteral("ROTAIS"), AISHex(uint8_t(FROTAIS), 2)},
        {QStringLiteral("SOG"), AISHex(FSOG, 4)},
        {QStringLiteral("PA"), AISHex(FPositionAccuracy, 1)},
        {QStringLiteral("Longitude"), AISHex(FLongitude, 8)},
        {QStringLiteral("Latitude"), AISHex(FLatitude, 8)},
        {QStringLiteral("COG"), AISHex(FCOG, 4)},
        {QStringLiteral("TrueHeading"), AISHex(FTrueHeading, 4)},
        {QStringLiteral("TimeStamp"), AISHex(FTimeStamp, 2)},
        {QStringLiteral("SpecialManoeuvre"), AISHex(FSpecialManoeuvre, 1)},
        {QStringLiteral("ExtendedCapabilities"), AISHex(FExtendedCapabilities.Value, 1)},
        {QStringLiteral("RAIM"), AISHex(FRAIM, 1)},
        {QStringLiteral("CommunicationState"), AISHex(FCommunicationState->ComState(), 5)},
    };
    // The list is replaced, not extended, before the base step runs.
    TAISMessageBase::BuildTestScript();
}
