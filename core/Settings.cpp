#include "core/Settings.h"

#include "core/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

namespace {

const QChar kEscape(0x1B);
const QLatin1String kLineEnd("\r\n");

// Windows-1252 bytes 0x80 to 0x9F. The five bytes the code page leaves undefined map to the C1
// control of the same number, as the platform's own conversion does.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Windows-1252 byte of c, or -1 when the code page lacks it.
int Cp1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u)
            return 0x80 + i;
    return -1;
}

const QChar kQuote(QLatin1Char('"'));

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView TrimBlanks(QStringView text)
{
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

bool IsQuoted(QStringView text)
{
    return text.size() >= 2 && text.front() == kQuote && text.back() == kQuote;
}

bool NeedsEscape(const QString& value)
{
    return value.startsWith(kEscape) || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
}

QString EscapeValue(const QString& value)
{
    QString out(kEscape);
    out.reserve(value.size() + 8);
    for (QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

QString UnescapeValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else
            out += next;
    }
    return out;
}

// Values are read as hand-edited files have always been read: blanks around them trimmed and one
// pair of enclosing double quotes removed. A value that would lose something that way is written
// inside quotes.
QString WrittenValue(const QString& value)
{
    const QString text = NeedsEscape(value) ? EscapeValue(value) : value;
    if (IsQuoted(text) || (!text.isEmpty() && (IsBlank(text.front()) || IsBlank(text.back()))))
        return kQuote + text + kQuote;
    return text;
}

QString ReadValue(QStringView text)
{
    text = TrimBlanks(text);
    if (IsQuoted(text))
        text = text.sliced(1, text.size() - 2);
    return text.startsWith(kEscape) ? UnescapeValue(text.toString()) : text.toString();
}

} // namespace

QString TIniFile::Decode(const QByteArray& bytes)
{
    // Drops a leading byte-order mark; stateless, so that bytes ending inside a sequence are an error.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

QByteArray TIniFile::Encode(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = Cp1252Byte(text[i]);
        if (b < 0)
            return text.toUtf8();
        out[i] = char(b);
    }
    // Code-page bytes that happen to be valid UTF-8 ("\xC3\xA9" for "Ã©") would read back as other text.
    return Decode(out) == text ? out : text.toUtf8();
}

void TIniFile::Clear()
{
    FSections.clear();
    FIndex.clear();
}

const TIniFile::TSection* TIniFile::FindSection(const QString& name) const
{
    const auto it = FIndex.constFind(name.toCaseFolded());
    return it == FIndex.constEnd() ? nullptr : &FSections[*it];
}

TIniFile::TSection& TIniFile::AddSection(const QString& name)
{
    const QString folded = name.toCaseFolded();
    auto it = FIndex.constFind(folded);
    if (it == FIndex.constEnd()) {
        FSections.append(TSection{name, {}, {}});
        it = FIndex.insert(folded, FSections.size() - 1);
    }
    return FSections[*it];
}

void TIniFile::AddKey(TSection& section, const QString& key, const QString& value, bool replace)
{
    const QString folded = key.toCaseFolded();
    const auto it = section.Index.constFind(folded);
    if (it == section.Index.constEnd()) {
        section.Keys.append(TKey{key, value});
        section.Index.insert(folded, section.Keys.size() - 1);
    } else if (replace) {
        section.Keys[*it].Value = value;
    }
}

void TIniFile::SetText(const QString& text)
{
    Clear();
    TSection* section = nullptr; // keys before the first section, or under an empty name, are ignored
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            if (close < 0)
                close = trimmed.size();
            const QString name = trimmed.mid(1, close - 1).trimmed().toString();
            section = name.isEmpty() ? nullptr : &AddSection(name);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!section || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        if (key.isEmpty())
            continue;
        AddKey(*section, key, ReadValue(line.mid(eq + 1)), false); // the first of two equal keys is the one found
    }
}

QString TIniFile::Text() const
{
    QString text;
    for (const TSection& section : FSections) {
        if (!text.isEmpty())
            text += kLineEnd;
        text += QLatin1Char('[') + section.Name + QLatin1Char(']') + kLineEnd;
        for (const TKey& key : section.Keys)
            text += key.Name + QLatin1Char('=') + WrittenValue(key.Value) + kLineEnd;
    }
    return text;
}

bool TIniFile::Load(const QString& LFilename)
{
    Clear();
    // Neither a folder nor a device or pipe, which may never end; a file too large is refused by its
    // size, and one that grows meanwhile by reading a byte more than a file may hold.
    const QFileInfo info(LFilename);
    if (!info.isFile() || info.size() > kMaxFileBytes)
        return false;
    QFile file(LFilename);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileBytes)
        return false;
    SetText(Decode(bytes));
    return true;
}

bool TIniFile::Save(const QString& LFilename, QString* LError) const
{
    const QByteArray bytes = Encode(Text());
    if (bytes.size() > kMaxFileBytes) {
        if (LError)
            *LError = TWholeFile::SystemReason(EFBIG);
        return false;
    }
    return TWholeFile::Write(LFilename, bytes, LError);
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const TSection& section : FSections)
        names << section.Name;
    return names;
}

bool TIniFile::HasEntries() const
{
    return std::any_of(FSections.cbegin(), FSections.cend(), [](const TSection& s) { return !s.Keys.isEmpty(); });
}

QStringList TIniFile::Keys(const QString& section) const
{
    QStringList names;
    if (const TSection* s = FindSection(section))
        for (const TKey& key : s->Keys)
            names << key.Name;
    return names;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const TSection* s = FindSection(section);
    if (!s)
        return defaultValue;
    const auto it = s->Index.constFind(key.toCaseFolded());
    return it == s->Index.constEnd() ? defaultValue : s->Keys[*it].Value;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    AddKey(AddSection(section), key, value, true);
}

void TSettings::Attach(ISettings* obs)
{
    FObservers.Attach(obs);
}

void TSettings::Remove(ISettings* obs)
{
    FObservers.Detach(obs);
}

void TSettings::RequestSettings(ISettings* obs)
{
    obs->SettingsLoaded();
}

QString TSettings::GetSetting(const QString& section, const QString& key) const
{
    for (const TSettingEntry& entry : FEntries)
        if (entry.section == section && entry.key == key)
            return entry.value;
    return QString();
}

bool TSettings::Accept(bool LAccepted) const
{
    FValuesTaken += LAccepted ? 1 : 0;
    return LAccepted;
}

void TSettings::SetSetting(const QString& section, const QString& key, const QString& value)
{
    FEntries.append(TSettingEntry{section, key, value});
}

QList<TSettingEntry> TSettings::EntriesOf(const TIniFile& ini)
{
    QList<TSettingEntry> entries;
    for (const QString& section : ini.Sections())
        for (const QString& key : ini.Keys(section))
            entries.append(TSettingEntry{section, key, ini.ReadString(section, key)});
    return entries;
}

bool TSettings::Load(const QString& LFilename)
{
    TIniFile ini;
    const bool read = ini.Load(LFilename);
    FEntries = EntriesOf(ini);
    FValuesTaken = 0;
    FObservers.Notify([](ISettings* o) { o->SettingsLoaded(); });
    FObservers.Notify([](ISettings* o) { o->loadFinished(); });
    return read;
}

bool TSettings::LoadOrKeep(const QString& LFilename)
{
    TIniFile ini;
    if (!ini.Load(LFilename))
        return false;
    // What a load takes shows only as the observers read, each by its own rules: whether it reads a
    // key at all may hang on keys before it (stations up to the first number missing) or on the
    // observer's state (the window's keys after a user's file), and whether it can use what it
    // finds on the value itself.
    QList<TSettingEntry> held = Collect();
    FEntries = EntriesOf(ini);
    FValuesTaken = 0;
    FObservers.Notify([](ISettings* o) { o->SettingsLoaded(); });
    const bool taken = FValuesTaken > 0;
    if (!taken) {
        FEntries = std::move(held);
        FObservers.Notify([](ISettings* o) { o->SettingsLoaded(); });
    }
    FObservers.Notify([](ISettings* o) { o->loadFinished(); });
    return taken;
}

QList<TSettingEntry> TSettings::Collect()
{
    FEntries.clear();
    FObservers.Notify([](ISettings* o) { o->saveSettings(); });
    return FEntries;
}

bool TSettings::Save(const QString& LFilename, QString* LError)
{
    TIniFile ini;
    for (const TSettingEntry& entry : Collect())
        ini.WriteString(entry.section, entry.key, entry.value);
    return ini.Save(LFilename, LError);
}

bool TSettings::StrToBool(const QString& value)
{
    return value == QLatin1String("true");
}

QString TSettings::BoolToStr(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
