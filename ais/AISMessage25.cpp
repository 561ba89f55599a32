/*
 * Implements message 25, a binary message whose two leading flags decide whether a destination ID
 * and an application identifier come before the data. The flags are handled first, then the
 * optional layouts in a fixed order, then the data bytes, and encoding and decoding must keep that
 * same sequence. SetBinaryData trims the data to the room the chosen header leaves.
 */
#include "ais/AISMessage25.h"

namespace {
// Data byte limits for addressed and broadcast messages; an application identifier takes 2 of
// those bytes.
constexpr qsizetype kMaxBytesAddressed = 12;
constexpr qsizetype kMaxBytesBroadcast = 16;
constexpr qsizetype kApplicationIdentifierBytes = 2;
} // namespace

TAISMessage25::TAISMessage25()
{
    SetMsgID(25);
    // 2 bits, matching the spare after the destination ID.
    FSpare.Bits = 2;
}

void TAISMessage25::SetBinaryData(const QByteArray& v)
{
    // Example: addressed with an application identifier allows 12 - 2 = 10 bytes; broadcast
    // without one allows 16. The limit uses the flags as they are now, so set the flags first,
    // since later flag changes do not trim the data again.
    const qsizetype limit = (FDestinationIndicator ? kMaxBytesAddressed : kMaxBytesBroadcast) -
                            (FBinaryDataFlag ? kApplicationIdentifierBytes : 0);
    FBinaryData = v.left(limit);
}

std::span<const TAISField<TAISMessage25>> TAISMessage25::Layout()
{
    using M = TAISMessage25;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FDestinationIndicator>("DestinationIndicator", 38, 1, FK_Boolean).InColumn(2, CF_P),
        AISField<&M::FBinaryDataFlag>("BinaryDataFlag", 39, 1, FK_Boolean).InColumn(3, CF_P),
        AISBytes<M>("BinaryData", &M::FBinaryData).InColumn(6, CF_H), // after the optional parts
    };
    // The check covers only the two flag bits.
    static_assert(AISLayoutIsContiguous(kFields, 38, 40));
    return kFields;
}

std::span<const TAISField<TAISMessage25>> TAISMessage25::DestinationLayout()
{
    using M = TAISMessage25;
    // Offsets start at 0 because these fields follow wherever the preceding parts end.
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FDestinationID>("DestinationID", 0, 30).InColumn(4, CF_U),
        AISField<&M::FSpare>("Spare", 30, 2).InColumn(7, CF_S),
    };
    static_assert(AISLayoutIsContiguous(kFields, 0, 32));
    return kFields;
}

std::span<const TAISField<TAISMessage25>> TAISMessage25::ApplicationLayout()
{
    using M = TAISMessage25;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FApplicationIdentifier>("ApplicationIdentifier", 0, 16).InColumn(5, CF_I),
    };
    static_assert(AISLayoutIsContiguous(kFields, 0, 16));
    return kFields;
}

void TAISMessage25::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    if (FDestinationIndicator)
        AppendLayout(DestinationLayout(), *this);
    if (FBinaryDataFlag)
        AppendLayout(ApplicationLayout(), *this);
    // Every byte is written as 8 bits, with no padding added.
    AppendBytes(FBinaryData, uint32_t(FBinaryData.size()) * 8);
}

void TAISMessage25::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FetchLayout(Layout(), *this);
    if (FDestinationIndicator)
        FetchLayout(DestinationLayout(), *this);
    if (FBinaryDataFlag)
        FetchLayout(ApplicationLayout(), *this);
    // All bits left after the optional parts are taken as data. The member is set directly, so the
    // SetBinaryData limit does not apply to decoded data.
    FBinaryData = FetchBytes(RemainingBits());
}

const TAISTextForm<TAISMessage25>& TAISMessage25::TextForm()
{
    static const TAISTextForm<TAISMessage25> form({Layout(), DestinationLayout(), ApplicationLayout()}, 7);
    return form;
}
