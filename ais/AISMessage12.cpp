/*
 * Encodes and decodes message 12. The base header comes first, then the fixed fields through the
 * layout, then the safety text as 6-bit characters filling all remaining bits. A text stored
 * through the setter is cut to 156 characters unless the message is Unlimited().
 */
#include "ais/AISMessage12.h"

namespace {
constexpr int kMaxTextChars = 156;
}

TAISMessage12::TAISMessage12()
{
    SetMsgID(12);
    FSpare.Bits = 1;
}

void TAISMessage12::SetSafetyRelatedText(const QString& v)
{
    FSafetyRelatedText = v;
    // Cutting happens after storing, so text set here is already within the limit when read back.
    CheckLimits();
}

std::span<const TAISField<TAISMessage12>> TAISMessage12::Layout()
{
    using M = TAISMessage12;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSequenceNumber>("SequenceNumber", 38, 2).InColumn(2, CF_U),
        AISField<&M::FDestinationID>("DestinationID", 40, 30).InColumn(3, CF_U),
        AISField<&M::FRetransmit>("Retransmit", 70, 1, FK_Boolean).InColumn(4, CF_B),
        AISField<&M::FSpare>("Spare", 71, 1).InColumn(6, CF_S),
        AISFreeText<M>("SafetyRelatedText", &M::FSafetyRelatedText).InColumn(5, CF_T), // the rest of the message
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 72));
    return kFields;
}

void TAISMessage12::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    AppendString6Bit(FSafetyRelatedText);
}

void TAISMessage12::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FetchLayout(Layout(), *this);
    // Every remaining bit is taken as text and assigned directly, so CheckLimits does not shorten
    // received text.
    FSafetyRelatedText = FetchString6Bit(RemainingBits());
}

void TAISMessage12::CheckLimits()
{
    if (!Unlimited())
        CutText(FSafetyRelatedText, kMaxTextChars);
}

const TAISTextForm<TAISMessage12>& TAISMessage12::TextForm()
{
    // 6 is Spare's column; the text takes column 5.
    static const TAISTextForm<TAISMessage12> form({Layout()}, 6);
    return form;
}
