#pragma once

#include "ais/AISMessageBase.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <span>

// Raw value of a layout field, found by its name.
template <class TMsg>
uint32_t RawField(std::span<const TAISField<TMsg>> layout, const TMsg& msg, const char* name)
{
    for (const TAISField<TMsg>& f : layout)
        if (f.Get && qstrcmp(f.Name, name) == 0)
            return f.Get(msg);
    ADD_FAILURE() << "no field " << name;
    return 0;
}

// Signed raw value of a layout field.
template <class TMsg>
int32_t SignedField(std::span<const TAISField<TMsg>> layout, const TMsg& msg, const char* name)
{
    return int32_t(RawField(layout, msg, name));
}

// Gives every placed field of a layout a random value of its width (signed fields a value of their range).
template <class TMsg>
void RandomizeFields(std::span<const TAISField<TMsg>> layout, TMsg& msg, QRandomGenerator& random)
{
    for (const TAISField<TMsg>& f : layout) {
        if (!f.Placed())
            continue;
        if (f.Kind == FK_Text) {
            QString text;
            for (int i = 0; i < f.Bits / 6; ++i)
                text += TAISFieldTypes::Get6BitChar(uint8_t(random.bounded(64)));
            msg.*(f.Text) = text;
            continue;
        }
        const uint32_t value = f.Bits >= 32 ? random.generate() : random.generate() & ((1u << f.Bits) - 1);
        if (f.Kind == FK_Signed && f.Bits < 32 && (value >> (f.Bits - 1)) & 1)
            f.Set(msg, value | (0xFFFFFFFFu << f.Bits));
        else
            f.Set(msg, value);
    }
}

// Every placed field of a layout holds the same value in both messages.
template <class TMsg>
void ExpectSameFields(std::span<const TAISField<TMsg>> layout, const TMsg& a, const TMsg& b)
{
    for (const TAISField<TMsg>& f : layout) {
        if (!f.Placed())
            continue;
        if (f.Kind == FK_Text)
            EXPECT_EQ(a.*(f.Text), b.*(f.Text)) << f.Name;
        else
            EXPECT_EQ(f.Get(a), f.Get(b)) << f.Name;
    }
}

// Decodes every prefix of a payload with every fill count up to one too many: cut messages decode without harm.
template <class TMsg>
void DecodeEveryPrefix(TMsg& msg, const QString& payload)
{
    for (qsizetype n = 0; n <= payload.size(); ++n) {
        for (uint8_t fill = 0; fill <= 7; ++fill) {
            EXPECT_EQ(msg.Decode(payload.left(n), fill), fill <= 6);
            msg.Encode();
        }
    }
}

// A field cut short by the end of the message as decoders that fill the missing bits with zeros after the
// received ones (gpsd, libais) read it. This codec gives the value of the bits that arrived, as they are.
template <class TMsg>
uint32_t ZeroFilledField(std::span<const TAISField<TMsg>> layout, const TMsg& msg, const char* name)
{
    for (const TAISField<TMsg>& f : layout) {
        if (qstrcmp(f.Name, name) != 0)
            continue;
        const uint32_t end = uint32_t(f.Start) + f.Bits;
        const uint32_t bits = msg.BitCount();
        return f.Start < bits && end > bits ? f.Get(msg) << (end - bits) : f.Get(msg);
    }
    ADD_FAILURE() << "no field " << name;
    return 0;
}
