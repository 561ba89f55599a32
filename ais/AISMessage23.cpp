/*
 * Lays out the group assignment command from bit 38 to 160: a corner pair in tenth-minute units,
 * station type, ship type, transmit/receive mode, reporting interval and quiet time, with three
 * spares. Encoding, decoding and the text form all come from this table.
 */
#include "ais/AISMessage23.h"

TAISMessage23::TAISMessage23()
{
    SetMsgID(23);
    // Widths 2, 22 and 6 match the spare entries at bits 38, 122 and 154.
    FSpare1.Bits = 2;
    FSpare2.Bits = 22;
    FSpare3.Bits = 6;
}

std::span<const TAISField<TAISMessage23>> TAISMessage23::Layout()
{
    using M = TAISMessage23;
    // TxRxMode takes 2 bits here, against 4 in message 22; ReportingInterval and QuietTime take 4
    // bits each.
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare1>("Spare1", 38, 2).InColumn(11, CF_S),
        AISField<&M::FLongitude1>("Longitude1", 40, 18, FK_Signed, kAISDegreesPerTenth, kAISLongitudeTenthNotAvailable)
            .InColumn(2, CF_U),
        AISField<&M::FLatitude1>("Latitude1", 58, 17, FK_Signed, kAISDegreesPerTenth, kAISLatitudeTenthNotAvailable)
            .InColumn(3, CF_U),
        AISField<&M::FLongitude2>("Longitude2", 75, 18, FK_Signed, kAISDegreesPerTenth, kAISLongitudeTenthNotAvailable)
            .InColumn(4, CF_U),
        AISField<&M::FLatitude2>("Latitude2", 93, 17, FK_Signed, kAISDegreesPerTenth, kAISLatitudeTenthNotAvailable)
            .InColumn(5, CF_U),
        AISField<&M::FStationType>("StationType", 110, 4).InColumn(6, CF_U),
        AISField<&M::FTypeOfShip>("TypeOfShip", 114, 8, FK_Unsigned, 1, 0).InColumn(7, CF_I),
        AISField<&M::FSpare2>("Spare2", 122, 22).InColumn(12, CF_S),
        AISField<&M::FTxRxMode>("TxRxMode", 144, 2).InColumn(8, CF_U),
        AISField<&M::FReportingInterval>("ReportingInterval", 146, 4).InColumn(9, CF_I),
        AISField<&M::FQuietTime>("QuietTime", 150, 4).InColumn(10, CF_I),
        AISField<&M::FSpare3>("Spare3", 154, 6).InColumn(13, CF_S),
    };
    // The fields must run without gaps to bit 160.
    static_assert(AISLayoutIsContiguous(kFields, 38, 160));
    return kFields;
}

const TAISTextForm<TAISMessage23>& TAISMessage23::TextForm()
{
    static const TAISTextForm<TAISMessage23> form({Layout()}, 11);
    return form;
}
