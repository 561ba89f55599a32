/*
 * Packs and unpacks message 6, an addressed binary message. It has a fixed header up to bit 72, an
 * optional 16-bit DAC and FI pair, and then free binary bytes to the end. Binary data are cut to
 * 117 bytes when set, unless the base allows unlimited length. A test script listing of the header
 * and the data words can also be built.
 */
#include "ais/AISMessage6.h"

namespace {
constexpr qsizetype kMaxBinaryBytes = 117; // five slots, the application identifier not counted
}

TAISMessage6::TAISMessage6()
{
    SetMsgID(6);
    FSpare.Bits = 1;
}

void TAISMessage6::SetBinaryData(const QByteArray& v)
{
    // Stored first, then cut by CheckLimits; with unlimited mode on, any length is kept.
    FBinaryData = v;
    CheckLimits();
}

std::span<const TAISField<TAISMessage6>> TAISMessage6::Layout()
{
    using M = TAISMessage6;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSequenceNumber>("SequenceNumber", 38, 2).InColumn(2, CF_U),
        AISField<&M::FDestinationID>("DestinationID", 40, 30).InColumn(3, CF_U),
        AISField<&M::FRetransmit>("Retransmit", 70, 1, FK_Boolean).InColumn(4, CF_B),
        AISField<&M::FSpare>("Spare", 71, 1).InColumn(6, CF_S),
        AISBytes<M>("BinaryData", &M::FBinaryData).InColumn(5, CF_H), // after the application identifier
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 72));
    return kFields;
}

void TAISMessage6::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    if (FDACFI.Valid) {
        // 10 bits of DAC and then 6 of FI, the same 16 bits that DecodeFields skips.
        AppendBits(FDACFI.DAC, 10);
        AppendBits(FDACFI.FI, 6);
    }
    AppendBytes(FBinaryData, uint32_t(FBinaryData.size()) * 8);
}

void TAISMessage6::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FetchLayout(Layout(), *this);
    GetDACFI(FDACFI);
    // GetDACFI fills FDACFI; when it is valid, these 16 bits are fetched and dropped so the binary
    // data start after them.
    if (FDACFI.Valid)
        FetchBits(16);
    FBinaryData = FetchBytes(RemainingBits());
}

void TAISMessage6::CheckLimits()
{
    if (!Unlimited() && FBinaryData.size() > kMaxBinaryBytes)
        FBinaryData.truncate(kMaxBinaryBytes);
}

const TAISTextForm<TAISMessage6>& TAISMessage6::TextForm()
{
    static const TAISTextForm<TAISMessage6> form({Layout()}, 6);
    return form;
}

void TAISMessage6::BuildTestScript()
{
    // The spare entry is listed as 0 rather than taken from FSpare, and the data words are added
    // before the base entries.
    FTestScriptEntries = {
        {QStringLiteral("SequenceNumber"), AISHex(FSequenceNumber, 1)},
        {QStringLiteral("DestinationID"), AISHex(FDestinationID, 8)},
        {QStringLiteral("Retransmit"), AISHex(FRetransmit, 1)},
        {QStringLiteral("S"), AISHex(0, 1)},
    };
    AISAddDataWords(FTestScriptEntries, FBinaryData, QStringLiteral("Binary data (32bit)  "));
    TAISMessageBase::BuildTestScript();
}
