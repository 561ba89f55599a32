#pragma once

#include "core/InterfacedObject.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

// One text of a section; Index is its position in the section.
struct TValueEntry {
    uint32_t Index = 0;
    QString Key;
    QString Value;
};

// One section of a language file; Index is its position in the file.
struct TSectionEntry {
    uint32_t Index = 0;
    QString Key;
    QHash<QString, TValueEntry> Value;
};

using TSectionEntries = QHash<QString, TSectionEntry>;

class ILanguage {
public:
    virtual ~ILanguage() = default;
    virtual void LanguageChanged() = 0;  // the texts changed: re-read every caption
    virtual void LanguagesUpdated() = 0; // the set of offered languages changed
};

// The texts the user sees, read by section and key from the JSON language files of one folder.
// Main thread only.
class TLanguage : public TRefCountedSingleton<TLanguage> {
public:
    void Attach(ILanguage* LObs);
    void Detach(ILanguage* LObs);

    QString LanguagePath() const { return FLanguagePath; }
    void SetLanguagePath(const QString& value); // stores the folder and rescans it

    QStringList Languages() const; // offered titles, in ordinal order
    QString Language() const { return FLanguage; }
    void SetLanguage(const QString& value); // selects an offered title; anything else changes nothing

    // The text of that key in that section of the loaded language; empty when missing. Case-sensitive.
    QString GetValue(const QString& LSection, const QString& LKey) const;

    void UpdateLanguages();
    void CreateDefaultFile();
    // Maintenance: aligns every offered language file with the default file's sections and keys.
    void DefaultToLanguage();

    static constexpr const char* kDefaultFileName = "defaut.json";

private:
    friend class TRefCountedSingleton<TLanguage>;
    TLanguage() = default;
    ~TLanguage() = default;

    enum TReadResult : int { RR_Valid = 0, RR_Missing = 1, RR_NotALanguageFile = 2 };
    TReadResult ReadLanguageFile(const QString& path);
    bool WriteLanguageFile(const QString& path) const;
    QString FilePath(const QString& fileName) const;

    QMap<QString, QString> FLangFiles; // title -> file path
    TSectionEntries FEntries;
    TSectionEntries FDefEntries;
    QString FLanguage;
    QString FLanguagePath;
    bool FLangDefault = false;
    TObserverList<ILanguage> FObservers;
};
