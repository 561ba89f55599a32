/*
 * Packs and unpacks message 60 from autonomous maritime radio devices, sent in parts chosen by a
 * 2-bit part number. Part 0 carries a destination indicator, an optional destination ID, a 97-bit
 * position block and a spare. Part 1 carries the indicator, the optional destination and
 * proprietary data. Parts 2 and 3 carry only the part number. Only the part number has a fixed
 * place in the table, so EncodeFields and DecodeFields place the rest by hand in matching order.
 * FixProprietaryDataSize keeps the proprietary data sized to the bits the destination setting
 * leaves.
 */
#include "ais/AISMessage60.h"

namespace {
// With or without the 30-bit destination, part 1 keeps the same length: 1 + 30 + 97 = 1 + 127 =
// 128 bits.
constexpr uint8_t kDataBitsWithDestination = 97;
constexpr uint8_t kDataBitsWithoutDestination = 127;
constexpr uint8_t kSpareBits = 30;
} // namespace

TAISMessage60::TAISMessage60()
{
    SetMsgID(60);
    FixProprietaryDataSize();
    FSpare.Bits = kSpareBits;
}

void TAISMessage60::SetPartNumber(uint8_t v)
{
    // The part number chooses the layout and is sent in 2 bits: a larger one would be sent as another part.
    if (v > kMaxPartNumber)
        return;
    FPartNumber = v;
    FixProprietaryDataSize();
}

void TAISMessage60::SetProprietaryData(const QByteArray& v)
{
    FProprietaryData = v;
    FixProprietaryDataSize();
}

void TAISMessage60::FixProprietaryDataSize()
{
    FProprietaryDataBits = FDestinationIndicator ? kDataBitsWithDestination : kDataBitsWithoutDestination;
    // Padded with zero bytes or cut to whole bytes: 97 bits need 13 bytes and 127 bits need 16.
    FProprietaryData.resize((FProprietaryDataBits + 7) / 8, '\0');
}

std::span<const TAISField<TAISMessage60>> TAISMessage60::Layout()
{
    using M = TAISMessage60;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FPartNumber>("PartNumber", 38, 2).InColumn(2, CF_U).OnlyFittingCells(),
        // Parts 0 and 1 go on with these, in this order, each where its part has it.
        AISField<&M::FDestinationIndicator>("DestinationIndicator", kAISNoPlace, 1, FK_Boolean).InColumn(3, CF_B),
        AISField<&M::FDestinationID>("DestinationID", kAISNoPlace, 30).InColumn(4, CF_U),
        AISField<&M::FSpare>("Spare", kAISNoPlace, kSpareBits).InColumn(16, CF_S),
        AISBytes<M>("ProprieteryData", &M::FProprietaryData).InColumn(17, CF_H),
    };
    // Fields placed at kAISNoPlace are not covered here; only the part number at bits 38 and 39 is
    // checked.
    static_assert(AISLayoutIsContiguous(kFields, 38, 40));
    return kFields;
}

std::span<const TAISField<TAISMessage60>> TAISMessage60::PositionLayout()
{
    using M = TAISMessage60;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FLongitude>("Longitude", 0, 28, FK_Signed, kAISDegreesPerRaw, kAISLongitudeNotAvailable)
            .InColumn(5, CF_U),
        AISField<&M::FLatitude>("Latitude", 28, 27, FK_Signed, kAISDegreesPerRaw, kAISLatitudeNotAvailable)
            .InColumn(6, CF_U),
        AISField<&M::FTimeStamp>("TimeStamp", 55, 6, FK_Unsigned, 1, 60).InColumn(7, CF_U),
        AISField<&M::FAMRDDeviceCode>("AMRDDeviceCode", 61, 7).InColumn(8, CF_I),
        AISField<&M::FMobileFlag>("MobileFlag", 68, 1, FK_Boolean).InColumn(9, CF_B),
        AISField<&M::FPositionAccuracy>("PositionAccuracy", 69, 1).InColumn(10, CF_I),
        AISField<&M::FRAIM>("RAIM", 70, 1, FK_Boolean).InColumn(11, CF_B),
        AISField<&M::FExtData1ID>("ExtData1ID", 71, 3).InColumn(12, CF_U),
        AISField<&M::FExtData1>("ExtData1", 74, 10).InColumn(13, CF_U),
        AISField<&M::FExtData2ID>("ExtData2ID", 84, 3).InColumn(14, CF_U),
        AISField<&M::FExtData2>("ExtData2", 87, 10).InColumn(15, CF_U),
    };
    static_assert(AISLayoutIsContiguous(kFields, 0, 97));
    return kFields;
}

void TAISMessage60::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    // Parts 2 and 3 send nothing after the part number.
    if (FPartNumber > 1)
        return;
    AppendBits(FDestinationIndicator ? 1 : 0, 1);
    if (FDestinationIndicator)
        AppendBits(FDestinationID, 30);
    if (FPartNumber == 0) {
        AppendLayout(PositionLayout(), *this);
        // The spare fills the 30 bits the destination would take, so part 0 also stays 1 + 30 + 97
        // = 128 bits after the part number.
        if (!FDestinationIndicator)
            AppendBits(FSpare.Value, kSpareBits);
    } else {
        AppendBytes(FProprietaryData, FProprietaryDataBits);
    }
}

void TAISMessage60::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FetchLayout(Layout(), *this);
    // Cleared up front so that parts 0, 2 and 3 leave no proprietary data from an earlier decode.
    FProprietaryData.clear();
    FProprietaryDataBits = 0;
    if (FPartNumber > 1)
        return;
    FDestinationIndicator = FetchBits(1) != 0;
    if (FPartNumber == 0) {
        if (FDestinationIndicator)
            FDestinationID = FetchBits(30);
        FetchLayout(PositionLayout(), *this);
        // With a destination no spare bits are sent, so the spare value is set to 0.
        FSpare.Value = FDestinationIndicator ? 0 : FetchBits(kSpareBits);
    } else {
        FProprietaryDataBits = FDestinationIndicator ? kDataBitsWithDestination : kDataBitsWithoutDestination;
        if (FDestinationIndicator)
            FDestinationID = FetchBits(30);
        FProprietaryData = FetchBytes(FProprietaryDataBits);
    }
}

bool TAISMessage60::GetCoordinates(double& LLat, double& LLon) const
{
    LLat = Latitude();
    LLon = Longitude();
    // The outputs are written for every part, but only part 0 with a valid position returns true.
    return FPartNumber == 0 && AISPositionValid(LLat, LLon);
}

const TAISTextForm<TAISMessage60>& TAISMessage60::TextForm()
{
    static const TAISTextForm<TAISMessage60> form({Layout(), PositionLayout()}, 18);
    return form;
}
