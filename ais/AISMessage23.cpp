#include "ais/AISMessage23.h"

TAISMessage23::TAISMessage23()
{
    SetMsgID(23);
    FSpare1.Bits = 2;
    FSpare2.Bits = 22;
    FSpare3.Bits = 6;
}

std::span<const TAISField<TAISMessage23>> TAISMessage23::Layout()
{
    using M = TAISMessage23;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 2),
        AISField<&M::FLongitude1>("Longitude1", 40, 18, FK_Signed, kAISDegreesPerTenth, kAISLongitudeTenthNotAvailable),
        AISField<&M::FLatitude1>("Latitude1", 58, 17, FK_Signed, kAISDegreesPerTenth, kAISLatitudeTenthNotAvailable),
        AISField<&M::FLongitude2>("Longitude2", 75, 18, FK_Signed, kAISDegreesPerTenth, kAISLongitudeTenthNotAvailable),
        AISField<&M::FLatitude2>("Latitude2", 93, 17, FK_Signed, kAISDegreesPerTenth, kAISLatitudeTenthNotAvailable),
        AISField<&M::FStationType>("StationType", 110, 4),
        AISField<&M::FTypeOfShip>("TypeOfShip", 114, 8, FK_Unsigned, 1, 0),
        AISField<&M::FSpare2>("Spare2", 122, 22),
        AISField<&M::FTxRxMode>("TxRxMode", 144, 2),
        AISField<&M::FReportingInterval>("ReportingInterval", 146, 4),
        AISField<&M::FQuietTime>("QuietTime", 150, 4),
        AISField<&M::FSpare3>("Spare3", 154, 6),
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 160));
    return kFields;
}
