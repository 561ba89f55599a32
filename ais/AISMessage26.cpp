/*
 * Packs and unpacks message 26, a binary message whose destination ID and application identifier
 * are present only when their flags are set. EncodeFields writes the base header, the two flags,
 * the optional destination and application blocks, the binary bytes and then the 24-bit trailer
 * with spare, selector and communication state. DecodeFields reads in the same order, so the flags
 * must be fetched before the optional blocks can be found. The binary data have no fixed length,
 * so decoding takes whatever lies between the optional blocks and the trailer.
 */
#include "ais/AISMessage26.h"

namespace {
constexpr qsizetype kMaxBytesAddressed = 121;
constexpr qsizetype kMaxBytesBroadcast = 125;
constexpr qsizetype kApplicationIdentifierBytes = 2;
constexpr uint32_t kTrailerBits = 24;
} // namespace

TAISMessage26::TAISMessage26()
    : FCommunicationState(std::make_unique<TAISCommunicationState>(ECSCSS_SOTDMA))
{
    SetMsgID(26);
    // 2 and 4 bits match Spare1 in the destination layout and Spare2 in the trailer layout.
    FSpare1.Bits = 2;
    FSpare2.Bits = 4;
}

void TAISMessage26::SetBinaryData(const QByteArray& v)
{
    // Example: addressed with an application identifier gives 121 - 2 = 119 bytes, while broadcast
    // without one gives 125. The flags are read at call time, so set them before the data.
    const qsizetype limit = (FDestinationIndicator ? kMaxBytesAddressed : kMaxBytesBroadcast) -
                            (FBinaryDataFlag ? kApplicationIdentifierBytes : 0);
    FBinaryData = v.left(limit);
}

void TAISMessage26::SetComStateSelFlag(TComStateSelect v)
{
    FComStateSelFlag = v;
    ReplaceComState(FCommunicationState, v);
}

std::span<const TAISField<TAISMessage26>> TAISMessage26::Layout()
{
    using M = TAISMessage26;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FDestinationIndicator>("DestinationIndicator", 38, 1, FK_Boolean).InColumn(2, CF_P),
        AISField<&M::FBinaryDataFlag>("BinaryDataFlag", 39, 1, FK_Boolean).InColumn(3, CF_P),
        AISBytes<M>("BinaryData", &M::FBinaryData).InColumn(6, CF_H), // after the optional parts
    };
    // The bytes field has no bit offset, so only the flag bits 38 and 39 are checked here. Its
    // place is set by EncodeFields and DecodeFields.
    static_assert(AISLayoutIsContiguous(kFields, 38, 40));
    return kFields;
}

std::span<const TAISField<TAISMessage26>> TAISMessage26::DestinationLayout()
{
    using M = TAISMessage26;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FDestinationID>("DestinationID", 0, 30).InColumn(4, CF_U),
        AISField<&M::FSpare1>("Spare1", 30, 2).InColumn(9, CF_S),
    };
    static_assert(AISLayoutIsContiguous(kFields, 0, 32));
    return kFields;
}

std::span<const TAISField<TAISMessage26>> TAISMessage26::ApplicationLayout()
{
    using M = TAISMessage26;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FApplicationIdentifier>("ApplicationIdentifier", 0, 16).InColumn(5, CF_I),
    };
    static_assert(AISLayoutIsContiguous(kFields, 0, 16));
    return kFields;
}

std::span<const TAISField<TAISMessage26>> TAISMessage26::TrailerLayout()
{
    using M = TAISMessage26;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare2>("Spare2", 0, 4).InColumn(10, CF_S),
        AISComStateSelField<M>(4).InColumn(7, CF_I),
        AISComStateField<M>(5).InColumn(8, CF_C),
    };
    static_assert(AISLayoutIsContiguous(kFields, 0, kTrailerBits));
    return kFields;
}

void TAISMessage26::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    if (FDestinationIndicator)
        AppendLayout(DestinationLayout(), *this);
    if (FBinaryDataFlag)
        AppendLayout(ApplicationLayout(), *this);
    AppendBytes(FBinaryData, uint32_t(FBinaryData.size()) * 8);
    AppendLayout(TrailerLayout(), *this);
}

void TAISMessage26::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FetchLayout(Layout(), *this);
    if (FDestinationIndicator)
        FetchLayout(DestinationLayout(), *this);
    if (FBinaryDataFlag)
        FetchLayout(ApplicationLayout(), *this);
    const uint32_t remaining = RemainingBits();
    // Everything left except the trailer is binary data. With 100 bits remaining, 76 are fetched;
    // with 24 or fewer, the data come back empty and the trailer is still read.
    FBinaryData = FetchBytes(remaining > kTrailerBits ? remaining - kTrailerBits : 0);
    FetchLayout(TrailerLayout(), *this);
}

const TAISTextForm<TAISMessage26>& TAISMessage26::TextForm()
{
    static const TAISTextForm<TAISMessage26> form(
        {Layout(), DestinationLayout(), ApplicationLayout(), TrailerLayout()}, 9);
    return form;
}
