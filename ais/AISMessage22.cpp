/*
 * Lays out the channel management message from bit 38 to 168. It holds two channel numbers, the
 * transmit/receive mode, the power flag, two corners in tenths of a minute, bandwidth flags and
 * the transitional zone, framed by two spares. The shared layout machinery encodes, decodes and
 * builds the text form from this table.
 */
#include "ais/AISMessage22.h"

TAISMessage22::TAISMessage22()
{
    SetMsgID(22);
    // Widths 2 and 23 match the spare entries at bits 38 and 145.
    FSpare1.Bits = 2;
    FSpare2.Bits = 23;
}

std::span<const TAISField<TAISMessage22>> TAISMessage22::Layout()
{
    using M = TAISMessage22;
    // The corners use 18-bit longitudes and 17-bit latitudes scaled by kAISDegreesPerTenth,
    // coarser than the 28- and 27-bit positions of messages 1 to 3.
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 2).InColumn(14, CF_S),
        AISField<&M::FChannelA>("ChannelA", 40, 12).InColumn(2, CF_U),
        AISField<&M::FChannelB>("ChannelB", 52, 12).InColumn(3, CF_U),
        AISField<&M::FTxRxMode>("TxRxMode", 64, 4).InColumn(4, CF_U),
        AISField<&M::FPower>("Power", 68, 1, FK_Boolean).InColumn(5, CF_P),
        AISField<&M::FLongitude1>("Longitude1", 69, 18, FK_Signed, kAISDegreesPerTenth, kAISLongitudeTenthNotAvailable)
            .InColumn(6, CF_U),
        AISField<&M::FLatitude1>("Latitude1", 87, 17, FK_Signed, kAISDegreesPerTenth, kAISLatitudeTenthNotAvailable)
            .InColumn(7, CF_U),
        AISField<&M::FLongitude2>("Longitude2", 104, 18, FK_Signed, kAISDegreesPerTenth, kAISLongitudeTenthNotAvailable)
            .InColumn(8, CF_U),
        AISField<&M::FLatitude2>("Latitude2", 122, 17, FK_Signed, kAISDegreesPerTenth, kAISLatitudeTenthNotAvailable)
            .InColumn(9, CF_U),
        AISField<&M::FMsgIndicator>("MsgIndicator", 139, 1, FK_Boolean).InColumn(10, CF_P),
        AISField<&M::FChannelABW>("ChannelABW", 140, 1, FK_Boolean).InColumn(11, CF_P),
        AISField<&M::FChannelBBW>("ChannelBBW", 141, 1, FK_Boolean).InColumn(12, CF_P),
        AISField<&M::FTransitionalZone>("TransitionalZone", 142, 3).InColumn(13, CF_U),
        AISField<&M::FSpare2>("Spare2", 145, 23).InColumn(15, CF_S),
    };
    // A changed width must still leave the table ending at bit 168.
    static_assert(AISLayoutIsContiguous(kFields, 38, 168));
    return kFields;
}

const TAISTextForm<TAISMessage22>& TAISMessage22::TextForm()
{
    static const TAISTextForm<TAISMessage22> form({Layout()}, 14);
    return form;
}
