/*
 * Loads the texts of a JSON language file into section and key tables, keeps a map from title to
 * path for the offered files of one folder, and writes the tables back in their original order. A
 * SAX builder parses each file so that a duplicated member keeps its first value. ReadLanguageFile
 * fills FEntries, FLanguage and FLangDefault, and UpdateLanguages and DefaultToLanguage read those
 * fields after each call, so each read replaces what the one before it loaded. Both rescans end
 * with SetLanguage, which reloads the remembered title, and observers hear of a new title list and
 * of newly loaded texts.
 */
#include "core/Language.h"

#include "core/WholeFile.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

using nlohmann::ordered_json;

namespace {

// A file reads as valid only when its FileType member equals this text.
const QString kFileType = QStringLiteral("KXLanguage");
// DefaultToLanguage puts this before a default text it copies into a language file whose key was
// missing or empty.
const char* const kTbdPrefix = "t.b.d. - ";

// Builds the document in file order; a member that occurs twice in one object keeps its first
// occurrence (the plain parser would keep the last value).
class TFirstMemberWins : public nlohmann::json_sax<ordered_json> {
public:
    explicit TFirstMemberWins(ordered_json& root) : FRoot(root) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool val) override { return Put(val); }
    bool number_integer(number_integer_t val) override { return Put(val); }
    bool number_unsigned(number_unsigned_t val) override { return Put(val); }
    bool number_float(number_float_t val, const string_t&) override { return Put(val); }
    bool string(string_t& val) override { return Put(val); }
    bool binary(binary_t& val) override { return Put(ordered_json::binary(val)); }
    bool start_object(std::size_t) override { return Open(ordered_json::object()); }
    bool start_array(std::size_t) override { return Open(ordered_json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& val) override
    {
        // Keys inside a skipped container are ignored. Otherwise the key is kept for the next
        // value, and a key the open object already has marks that value for skipping: in
        // {"a":1,"a":2} the second a is dropped and a stays 1.
        if (FSkipDepth == 0) {
            FKey = val;
            FSkipNext = FStack.back()->contains(val);
        }
        return true;
    }

    // Returning false makes sax_parse return false, and ReadLanguageFile then reports the file as
    // not a language file.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Returns where the value goes, or nullptr when it is skipped.
    ordered_json* Slot(ordered_json&& value)
    {
        // Everything nested in a skipped container is dropped.
        if (FSkipDepth > 0)
            return nullptr;
        // The flag covers one value only, so it is reset here; Open has already read it to decide
        // whether the contents of a container are skipped too.
        if (FSkipNext) {
            FSkipNext = false;
            return nullptr;
        }
        // The first value of the document becomes the root.
        if (FStack.empty()) {
            FRoot = std::move(value);
            return &FRoot;
        }
        ordered_json& parent = *FStack.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // A new member is appended at the end of the ordered object, so file order is kept.
        return &(parent[FKey] = std::move(value));
    }

    bool Put(ordered_json&& value)
    {
        Slot(std::move(value));
        return true;
    }

    bool Open(ordered_json&& container)
    {
        // This is read before Slot, which clears FSkipNext. A skipped container raises FSkipDepth
        // so that its nested values, keys and ends are all swallowed: in {"a":{"x":1},"a":{"y":2}}
        // the second object raises the depth to 1, and its end_object lowers it back to 0.
        const bool skipping = FSkipDepth > 0 || FSkipNext;
        ordered_json* slot = Slot(std::move(container));
        if (skipping)
            ++FSkipDepth;
        else
            FStack.push_back(slot);
        return true;
    }

    bool Close()
    {
        // Each end pairs with the Open that either raised the depth or pushed the container.
        if (FSkipDepth > 0)
            --FSkipDepth;
        else
            FStack.pop_back();
        return true;
    }

    ordered_json& FRoot;
    // The containers being filled, with the innermost at the back; a pointer is popped before its
    // parent takes another member.
    std::vector<ordered_json*> FStack;
    // Member name for the value that comes next.
    std::string FKey;
    bool FSkipNext = false;
    // Nesting depth inside a skipped duplicate member; 0 while building.
    int FSkipDepth = 0;
};

QString ToQString(const std::string& s)
{
    // The length is passed explicitly, so NUL bytes inside the string are kept.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string ToStd(const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

void AddValue(TSectionEntry& section, const QString& key, const QString& text)
{
    // The first key wins. Index is the count before insertion, so keys get 0, 1, 2 in the order
    // they are added.
    if (!section.Value.contains(key))
        section.Value.insert(key, TValueEntry{uint32_t(section.Value.size()), key, text});
}

TSectionEntry& AddSection(TSectionEntries& entries, const QString& name)
{
    auto it = entries.find(name);
    // An existing section comes back unchanged; a new one takes the next Index.
    if (it == entries.end())
        it = entries.insert(name, TSectionEntry{uint32_t(entries.size()), name, {}});
    return *it;
}

template <class T>
std::vector<const T*> ByIndex(const QHash<QString, T>& dict)
{
    // The pointers stay valid only while the hash is not modified, which holds for the writer's
    // loops.
    std::vector<const T*> items;
    items.reserve(std::size_t(dict.size()));
    for (const T& item : dict)
        items.push_back(&item);
    // Sorted by Index, with ties broken by Key, so the output order does not depend on the hash
    // order.
    std::sort(items.begin(), items.end(), [](const T* a, const T* b) {
        return a->Index != b->Index ? a->Index < b->Index : a->Key < b->Key;
    });
    return items;
}

} // namespace

void TLanguage::Attach(ILanguage* LObs)
{
    FObservers.Attach(LObs);
}

void TLanguage::Detach(ILanguage* LObs)
{
    FObservers.Detach(LObs);
}

void TLanguage::SetLanguagePath(const QString& value)
{
    FLanguagePath = value;
    UpdateLanguages();
}

QStringList TLanguage::Languages() const
{
    return FLangFiles.keys(); // QMap orders its keys ordinally
}

void TLanguage::SetLanguage(const QString& value)
{
    const auto it = FLangFiles.constFind(value);
    if (it == FLangFiles.constEnd())
        return;
    // Observers hear only of a valid read, but the tables hold whatever the read left in either
    // case.
    if (ReadLanguageFile(*it) == RR_Valid)
        FObservers.Notify([](ILanguage* o) { o->LanguageChanged(); });
}

QString TLanguage::GetValue(const QString& LSection, const QString& LKey) const
{
    // Every miss gives an empty QString, so a key whose text is empty looks the same as a missing
    // one.
    const auto section = FEntries.constFind(LSection);
    if (section == FEntries.constEnd())
        return QString();
    const auto value = section->Value.constFind(LKey);
    return value == section->Value.constEnd() ? QString() : value->Value;
}

QString TLanguage::FilePath(const QString& fileName) const
{
    return QDir(FLanguagePath).filePath(fileName);
}

TLanguage::TReadResult TLanguage::ReadLanguageFile(const QString& path)
{
    // A missing file leaves the loaded tables untouched. From here on they are cleared, so any
    // later failure leaves them empty.
    if (!QFile::exists(path))
        return RR_Missing;
    FEntries.clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return RR_NotALanguageFile;
    const QByteArray bytes = file.readAll();
    ordered_json doc;
    TFirstMemberWins builder(doc);
    // A parse error and a top level that is not an object both reject the file.
    if (!ordered_json::sax_parse(bytes.constData(), bytes.constData() + bytes.size(), &builder) || !doc.is_object())
        return RR_NotALanguageFile;

    // Title and flag belong to this file alone: a file without them must not inherit those of the
    // file read before it, or the scan order would decide what is offered and what is the default.
    FLanguage.clear();
    FLangDefault = false;
    TReadResult result = RR_NotALanguageFile;
    // Members come in file order. Sections are loaded even when FileType is wrong, but the result
    // then stays invalid.
    for (const auto& [name, value] : doc.items()) {
        if (name == "FileType") {
            if (value.is_string() && ToQString(value.get<std::string>()) == kFileType)
                result = RR_Valid;
        } else if (name == "LanguageTitle") {
            if (value.is_string())
                FLanguage = ToQString(value.get<std::string>());
        } else if (name == "default") {
            // Only the string "true" sets the flag; a JSON true or any other value leaves it
            // false, which matches what WriteLanguageFile writes.
            FLangDefault = value.is_string() && value.get<std::string>() == "true";
        } else if (name == "Sections" && value.is_object()) {
            for (const auto& [sectionName, keys] : value.items()) {
                if (!keys.is_object())
                    continue;
                const QString section = ToQString(sectionName);
                // A section name met before keeps its first contents.
                if (FEntries.contains(section))
                    continue;
                TSectionEntry& entry = AddSection(FEntries, section);
                for (const auto& [key, text] : keys.items())
                    if (text.is_string())
                        AddValue(entry, ToQString(key), ToQString(text.get<std::string>()));
            }
        }
    }
    return result;
}

bool TLanguage::WriteLanguageFile(const QString& path) const
{
    ordered_json doc = ordered_json::object();
    doc["FileType"] = ToStd(kFileType);
    doc["LanguageTitle"] = ToStd(FLanguage);
    // The flag is written as a string, the only form the reader accepts.
    doc["default"] = FLangDefault ? "true" : "false";
    ordered_json sections = ordered_json::object();
    // Sections and keys are written in Index order, so a file that is read and written back keeps
    // its order.
    for (const TSectionEntry* section : ByIndex(FEntries)) {
        ordered_json keys = ordered_json::object();
        for (const TValueEntry* value : ByIndex(section->Value))
            keys[ToStd(value->Key)] = ToStd(value->Value);
        sections[ToStd(section->Key)] = std::move(keys);
    }
    doc["Sections"] = std::move(sections);

    // Four-space indent, non-ASCII text kept as UTF-8, and invalid UTF-8 replaced instead of
    // throwing.
    const std::string text = doc.dump(4, ' ', false, ordered_json::error_handler_t::replace);
    return TWholeFile::Write(path, QByteArray(text.data(), qsizetype(text.size())));
}

void TLanguage::UpdateLanguages()
{
    // Reading each candidate overwrites FLanguage and FEntries, so the selected title is saved
    // first and reloaded at the end.
    const QString remembered = FLanguage;
    FLangFiles.clear();

    QStringList names = QDir(FLanguagePath).entryList({QStringLiteral("*.json")}, QDir::Files);
    // Sorted so that every scan picks the same first file per title and the same last default
    // file.
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        const QString path = FilePath(name);
        if (ReadLanguageFile(path) != RR_Valid)
            continue;
        // A default file feeds FDefEntries and is not offered; when there are several, the last in
        // sorted order wins. An untitled file is skipped, and a title seen before keeps its first
        // path.
        if (FLangDefault)
            FDefEntries = FEntries;
        else if (!FLanguage.isEmpty() && !FLangFiles.contains(FLanguage))
            FLangFiles.insert(FLanguage, path);
    }
    // Only a folder with no .json file at all gets the placeholder default file, not one whose
    // files all fail to read.
    if (names.isEmpty())
        CreateDefaultFile();

    FObservers.Notify([](ILanguage* o) { o->LanguagesUpdated(); });
    // If the remembered title is no longer offered, SetLanguage changes nothing and the tables
    // keep what the last file read left there.
    SetLanguage(remembered);
}

void TLanguage::CreateDefaultFile()
{
    FEntries.clear();
    FDefEntries.clear();
    FLanguage = QStringLiteral("default");
    FLangDefault = true;
    // Two placeholder sections of two keys each, indexed 0 and 1 in insertion order.
    for (const char* sectionName : {"Enter_Section1_here", "Enter_Section2_here"}) {
        TSectionEntry& section = AddSection(FEntries, QString::fromLatin1(sectionName));
        AddValue(section, QStringLiteral("Enter_Key1_here"), QStringLiteral("Enter_Value1_here"));
        AddValue(section, QStringLiteral("Enter_Key2_here"), QStringLiteral("Enter_Value2_here"));
    }
    // QDir::mkdir creates one level only, so the parent folder must already exist.
    if (!QDir(FLanguagePath).exists())
        QDir().mkdir(FLanguagePath);
    // FDefEntries stays empty after this until the next UpdateLanguages reads the file back.
    WriteLanguageFile(FilePath(QString::fromLatin1(kDefaultFileName)));
}

void TLanguage::DefaultToLanguage()
{
    const QString remembered = FLanguage;
    // The rescan first brings FDefEntries and FLangFiles up to date with the folder.
    UpdateLanguages();

    // ReadLanguageFile does not touch FLangFiles, so the loop walks a fixed set.
    for (const QString& path : FLangFiles) {
        if (ReadLanguageFile(path) != RR_Valid)
            continue;
        bool changed = false;
        // Sections the default lacks go silently; keys it lacks count as a change.
        for (auto section = FEntries.begin(); section != FEntries.end();) {
            const auto defSection = FDefEntries.constFind(section.key());
            if (defSection == FDefEntries.constEnd()) {
                section = FEntries.erase(section);
                continue;
            }
            auto& values = section->Value;
            for (auto value = values.begin(); value != values.end();) {
                if (defSection->Value.contains(value.key())) {
                    ++value;
                } else {
                    value = values.erase(value);
                    changed = true;
                }
            }
            ++section;
        }
        // Every default section and key is then added or realigned, taking Index and Key from the
        // default so the rewritten file follows its order. Example: the default has Main with
        // A="Open" and B="Close", and the file has Main with A set and a stray C. C is removed, B
        // becomes "t.b.d. - Close", and the file is written.
        for (const TSectionEntry& defSection : FDefEntries) {
            TSectionEntry& section = FEntries[defSection.Key];
            section.Index = defSection.Index;
            section.Key = defSection.Key;
            for (const TValueEntry& defValue : defSection.Value) {
                TValueEntry& value = section.Value[defValue.Key];
                value.Index = defValue.Index;
                value.Key = defValue.Key;
                // An empty text, whether just created by operator[] or empty in the file, gets the
                // prefixed default text and counts as a change; a change of order alone does not
                // count.
                if (value.Value.isEmpty()) {
                    value.Value = QString::fromLatin1(kTbdPrefix) + defValue.Value;
                    changed = true;
                }
            }
        }
        // A file is rewritten only when a key was removed or filled in.
        if (changed)
            WriteLanguageFile(path);
    }
    // Reloads the selected language, since the loop left the texts of the last file loaded.
    SetLanguage(remembered);
}
