#include "ais/AISMessage8.h"

namespace {
constexpr qsizetype kMaxBinaryBytes = 121; // five slots
constexpr uint8_t kSpareBits = 2;
} // namespace

TAISMessage8::TAISMessage8()
{
    SetMsgID(8);
    FSpare.Bits = kSpareBits;
}

void TAISMessage8::SetBinaryData(const QByteArray& v)
{
    FBinaryData = v;
    CheckLimits();
}

void TAISMessage8::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendBits(FSpare.Value, kSpareBits);
    AppendBytes(FBinaryData, uint32_t(FBinaryData.size()) * 8);
}

void TAISMessage8::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FSpare.Value = FetchBits(kSpareBits);
    FBinaryData = FetchBytes(RemainingBits());
}

void TAISMessage8::CheckLimits()
{
    if (!Unlimited() && FBinaryData.size() > kMaxBinaryBytes)
        FBinaryData.truncate(kMaxBinaryBytes);
}
