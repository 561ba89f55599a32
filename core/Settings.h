#pragma once

#include "core/InterfacedObject.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An INI file in memory: "[Section]" lines and "Key=Value" lines. Section and key names are found
// regardless of letter case (the first spelling stays). Values have no length limit; reading trims
// blanks (spaces, tabs) around keys and values and removes one pair of enclosing double quotes, as
// hand-edited files have always been read, so a value that begins or ends with a blank or is itself
// enclosed in double quotes is written inside a further pair. A value holding a line break is
// written as ESC followed by the text with "\\", "\r" and "\n" escaped, a form that files written by
// other tools never hold.
// Files are read as UTF-8 when they are valid UTF-8, else as Windows-1252, and written in
// Windows-1252 when every character fits and the bytes read back as the same text, else in UTF-8.
class TIniFile {
public:
    // The largest file read or written. The largest configuration the program writes, 16 stations
    // with every message list full at its longest payload and names of multi-byte characters, with
    // the pages' sections and ten long recent paths, takes under 80 KB; 4 MB leaves fifty times that,
    // room for thousands of universal commands or long message texts besides, and reads in a blink.
    // A file beyond it is no settings file of this program, and reading one of hundreds of megabytes
    // whole would take seconds and several times its size in memory.
    static constexpr qsizetype kMaxFileBytes = 4 * 1024 * 1024;

    // Reads the file; false when it is missing, no plain file, unreadable or larger than
    // kMaxFileBytes, which is found without reading it whole (the store is then empty).
    bool Load(const QString& LFilename);
    // Writes a new file and renames it over the old one; false when that fails, the old file intact,
    // and LError (when given) then holds the system's reason. A file larger than kMaxFileBytes,
    // which no load would read back, fails as a file beyond the size limit does.
    bool Save(const QString& LFilename, QString* LError = nullptr) const;

    void SetText(const QString& text);
    QString Text() const;

    QStringList Sections() const;
    // Whether any section holds a key.
    bool HasEntries() const;
    QStringList Keys(const QString& section) const;
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void Clear();

    static QString Decode(const QByteArray& bytes);
    static QByteArray Encode(const QString& text);

private:
    struct TKey {
        QString Name;
        QString Value;
    };
    struct TSection {
        QString Name;
        QList<TKey> Keys;
        QHash<QString, qsizetype> Index; // case-folded key name -> position in Keys
    };
    const TSection* FindSection(const QString& name) const;
    TSection& AddSection(const QString& name);
    static void AddKey(TSection& section, const QString& key, const QString& value, bool replace);

    QList<TSection> FSections;
    QHash<QString, qsizetype> FIndex; // case-folded section name -> position in FSections
};

struct TSettingEntry {
    QString section;
    QString key;
    QString value;
};

class ISettings {
public:
    virtual ~ISettings() = default;
    virtual void SettingsLoaded() = 0; // the file has been read: pull your values with GetSetting
    virtual void saveSettings() = 0;   // a save is under way: push your values with SetSetting
    virtual void loadFinished() = 0;   // every observer has pulled its values
};

// The program's settings store: the observers define the keys, pull them after a load and push them
// before a save. Main thread only.
class TSettings : public TRefCountedSingleton<TSettings> {
public:
    static constexpr const char* kDefaultFile = "./Settings.ini";

    void Attach(ISettings* obs);
    void Remove(ISettings* obs);
    void RequestSettings(ISettings* obs);

    // The value of the first entry with exactly this section and key (case-sensitive); empty if none.
    QString GetSetting(const QString& section, const QString& key) const;
    // An observer tells each value of the load in progress that it accepts: one it uses as it stands
    // (a station line that reads as a station, a number within its field's range, a list of the right
    // shape, a name among the entries), not one it looked up and threw away. Returns LAccepted.
    bool Accept(bool LAccepted) const;
    // Appends an entry; an earlier entry of the same section and key is not replaced.
    void SetSetting(const QString& section, const QString& key, const QString& value);

    // Reads the file into the entry list and lets the observers pull; false when the file could not
    // be read (the observers then see an empty list).
    bool Load(const QString& LFilename = QString::fromLatin1(kDefaultFile));
    // A load the user asks for: like Load, but a file that cannot be read, or of which no observer,
    // reading by its own rules of the moment, accepts a value, is refused and false returned. A load
    // of such a file (another program's, a note, values no observer can use) would only bring every
    // observer's defaults: instead the observers read back the values they held before, and finish
    // as after a load.
    bool LoadOrKeep(const QString& LFilename);
    // Lets the observers push and writes exactly their entries; false when the file could not be
    // written, which leaves the old file as it was, and LError (when given) then holds the system's
    // reason.
    bool Save(const QString& LFilename = QString::fromLatin1(kDefaultFile), QString* LError = nullptr);

    static bool StrToBool(const QString& value);
    static QString BoolToStr(bool value);
    // The entries a load keeps of a file, in file order: sections and keys spelt as the file first
    // spells them.
    static QList<TSettingEntry> EntriesOf(const TIniFile& ini);

private:
    friend class TRefCountedSingleton<TSettings>;
    TSettings() = default;
    ~TSettings() = default;
    // The entries the observers push, as a save collects them.
    QList<TSettingEntry> Collect();

    QList<TSettingEntry> FEntries;
    mutable int FValuesTaken = 0; // values the observers accepted since the last load began
    TObserverList<ISettings> FObservers;
};
