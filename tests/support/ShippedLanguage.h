#pragma once

#include "core/Language.h"

#include <QString>

// Holds TLanguage for one test with the program's shipped texts (read in place, never written)
// and one of its languages selected.
class TShippedLanguage {
public:
    explicit TShippedLanguage(const QString& title = QStringLiteral("English"))
        : FLanguage(TLanguage::GetInstance())
    {
        FLanguage->SetLanguagePath(QStringLiteral(BRELWICK_SOURCE_DIR "/lang"));
        FLanguage->SetLanguage(title);
    }
    ~TShippedLanguage() { TLanguage::ReleaseInstance(); }
    TShippedLanguage(const TShippedLanguage&) = delete;
    TShippedLanguage& operator=(const TShippedLanguage&) = delete;

    TLanguage* Language() const { return FLanguage; }

private:
    TLanguage* FLanguage;
};
