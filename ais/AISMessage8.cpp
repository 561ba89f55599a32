/*
 * Implements the binary broadcast message: a 2-bit spare after the 38-bit header, then binary data
 * running to the end of the bit string. Both setting the data and every encode apply a byte limit
 * unless the message is unlimited.
 */
#include "ais/AISMessage8.h"

namespace {
// 121 bytes give 968 data bits, which makes 1008 bits with the header and spare, or 168 payload
// characters.
constexpr qsizetype kMaxBinaryBytes = 121; // five slots
}

TAISMessage8::TAISMessage8()
{
    SetMsgID(8);
    FSpare.Bits = 2;
}

std::span<const TAISField<TAISMessage8>> TAISMessage8::Layout()
{
    using M = TAISMessage8;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare>("Spare", 38, 2).InColumn(3, CF_S),
        AISBytes<M>("BinaryData", &M::FBinaryData).InColumn(2, CF_H), // the rest of the message
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 40));
    return kFields;
}

void TAISMessage8::SetBinaryData(const QByteArray& v)
{
    FBinaryData = v;
    CheckLimits();
}

void TAISMessage8::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    AppendBytes(FBinaryData, uint32_t(FBinaryData.size()) * 8);
}

void TAISMessage8::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FetchLayout(Layout(), *this);
    FBinaryData = FetchBytes(RemainingBits());
}

void TAISMessage8::CheckLimits()
{
    // Extra bytes are cut off silently rather than rejected.
    if (!Unlimited() && FBinaryData.size() > kMaxBinaryBytes)
        FBinaryData.truncate(kMaxBinaryBytes);
}

const TAISTextForm<TAISMessage8>& TAISMessage8::TextForm()
{
    static const TAISTextForm<TAISMessage8> form({Layout()}, 3);
    return form;
}

void TAISMessage8::BuildTestScript()
{
    // The base BuildTestScript formats FTestScriptEntries, so these entries are filled in before
    // calling it.
    FTestScriptEntries = {{QStringLiteral("S"), AISHex(0, 1)}};
    AISAddDataWords(FTestScriptEntries, FBinaryData, QStringLiteral("Binary data (32bit)  "));
    TAISMessageBase::BuildTestScript();
}
