#include "ais/AISMessage22.h"

TAISMessage22::TAISMessage22()
{
    SetMsgID(22);
    FSpare1.Bits = 2;
    FSpare2.Bits = 23;
}

std::span<const TAISField<TAISMessage22>> TAISMessage22::Layout()
{
    using M = TAISMessage22;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 2),
        AISField<&M::FChannelA>("ChannelA", 40, 12),
        AISField<&M::FChannelB>("ChannelB", 52, 12),
        AISField<&M::FTxRxMode>("TxRxMode", 64, 4),
        AISField<&M::FPower>("Power", 68, 1, FK_Boolean),
        AISField<&M::FLongitude1>("Longitude1", 69, 18, FK_Signed, kAISDegreesPerTenth, kAISLongitudeTenthNotAvailable),
        AISField<&M::FLatitude1>("Latitude1", 87, 17, FK_Signed, kAISDegreesPerTenth, kAISLatitudeTenthNotAvailable),
        AISField<&M::FLongitude2>("Longitude2", 104, 18, FK_Signed, kAISDegreesPerTenth, kAISLongitudeTenthNotAvailable),
        AISField<&M::FLatitude2>("Latitude2", 122, 17, FK_Signed, kAISDegreesPerTenth, kAISLatitudeTenthNotAvailable),
        AISField<&M::FMsgIndicator>("MsgIndicator", 139, 1, FK_Boolean),
        AISField<&M::FChannelABW>("ChannelABW", 140, 1, FK_Boolean),
        AISField<&M::FChannelBBW>("ChannelBBW", 141, 1, FK_Boolean),
        AISField<&M::FTransitionalZone>("TransitionalZone", 142, 3),
        AISField<&M::FSpare2>("Spare2", 145, 23),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 168));
    return kFields;
}
