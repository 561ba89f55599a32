/*
 * Encodes and decodes message 14. The header comes first, then a 2-bit spare at bit 38, then the
 * safety text as 6-bit characters to the end. Text set through the setter is cut to 161 characters
 * when not Unlimited(). BuildTestScript packs each character into its 6-bit code and joins them
 * into data words before the base adds its own entries.
 */
#include "ais/AISMessage14.h"

#include "core/HelperFunctions.h"

namespace {
constexpr int kMaxTextChars = 161;
constexpr int kCharBits = 6;
} // namespace

TAISMessage14::TAISMessage14()
{
    SetMsgID(14);
    FSpare.Bits = 2;
}

std::span<const TAISField<TAISMessage14>> TAISMessage14::Layout()
{
    using M = TAISMessage14;
    static constexpr TAISField<M> kFields[] = {
        AISField<&M::FSpare>("Spare", 38, 2).InColumn(3, CF_S),
        AISFreeText<M>("SafetyRelatedText", &M::FSafetyRelatedText).InColumn(2, CF_T), // the rest of the message
    };
    static_assert(AISLayoutIsContiguous(kFields, 38, 40));
    return kFields;
}

void TAISMessage14::SetSafetyRelatedText(const QString& v)
{
    FSafetyRelatedText = v;
    CheckLimits();
}

void TAISMessage14::EncodeFields()
{
    TAISMessageBase::EncodeFields();
    AppendLayout(Layout(), *this);
    AppendString6Bit(FSafetyRelatedText);
}

void TAISMessage14::DecodeFields()
{
    TAISMessageBase::DecodeFields();
    FetchLayout(Layout(), *this);
    // All bits after bit 40 become text, with no cut applied on decoding.
    FSafetyRelatedText = FetchString6Bit(RemainingBits());
}

void TAISMessage14::CheckLimits()
{
    if (!Unlimited())
        CutText(FSafetyRelatedText, kMaxTextChars);
}

const TAISTextForm<TAISMessage14>& TAISMessage14::TextForm()
{
    static const TAISTextForm<TAISMessage14> form({Layout()}, 3);
    return form;
}

void TAISMessage14::BuildTestScript()
{
    QList<TJoinBits> characters;
    for (QChar c : FSafetyRelatedText)
        characters.append({TAISFieldTypes::Get6BitASCII(c), kCharBits});
    // Assigning, not appending, drops entries left from an earlier build.
    FTestScriptEntries = {{QStringLiteral("S"), AISHex(0, 1)}};
    AISAddDataWords(FTestScriptEntries, THelperFunctions::JoinBits(characters), QStringLiteral("Binary data (32bit)"));
    // Runs last, after this message's entries are in place.
    TAISMessageBase::BuildTestScript();
}
