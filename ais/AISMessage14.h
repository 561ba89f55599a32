/*
 * Declares the broadcast safety message: a 2-bit spare and free text. The text is handled by the
 * encode and decode overrides rather than the layout. BuildTestScript is overridden to add the
 * text as binary data words.
 */
#pragma once

#include "ais/AISMessageText.h"

// Safety related broadcast message (message 14).
class TAISMessage14 : public TAISTextMessage<TAISMessage14> {
public:
    TAISMessage14();

    TSpare Spare() const { return FSpare; }
    void SetSpare(const TSpare& v) { StoreSpare(FSpare, v); }
    QString SafetyRelatedText() const { return FSafetyRelatedText; }
    void SetSafetyRelatedText(const QString& v);

    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage14>> Layout();
    // The columns of the text form.
    static const TAISTextForm<TAISMessage14>& TextForm();

protected:
    // Builds the entries from the current text, so call it after setting the text.
    void BuildTestScript() override;
    void EncodeFields() override;
    void DecodeFields() override;
    void CheckLimits() override;

private:
    TSpare FSpare;
    QString FSafetyRelatedText;
};
