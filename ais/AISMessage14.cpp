#include "ais/AISMessage14.h"

namespace {
constexpr int kMaxTextChars = 161;
constexpr uint8_t kSpareBits = 2;
} // namespace

TAISMessage14::TAISMessage14()
{
    SetMsgID(14);
    FSpare.Bits = kSpareBits;
}

void TAISMessage14::SetSafetyRelatedText(const QString& v)
{
    FSafetyRelatedText = v;
    CheckLimits();
}

void TAISMessage14::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendBits(FSpare.Value, kSpareBits);
    AppendString6Bit(FSafetyRelatedText);
}

void TAISMessage14::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FSpare.Value = FetchBits(kSpareBits);
    FSafetyRelatedText = FetchString6Bit(RemainingBits());
}

void TAISMessage14::CheckLimits()
{
    if (!Unlimited())
        CutText(FSafetyRelatedText, kMaxTextChars);
}
