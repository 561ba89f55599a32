/*
 * Tests TLanguage, a reference-counted singleton that scans a folder for JSON language files and
 * offers the titles of the non-default ones. It loads the texts of a chosen title and answers
 * section and key lookups. Each test works in a fresh TTestFolder, points the language path at it,
 * and records LanguagesUpdated and LanguageChanged calls. Rescans, selections and alignment
 * against the default file are checked through those events, the returned texts and the bytes left
 * on disk. A last test checks the language files shipped in the source tree.
 */
#include "core/Language.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestWait.h"

#include <QDir>
#include <QFile>
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// LanguageChanged records the title in use at the moment of the call. It takes and releases its
// own reference, so the count held by the fixture is unchanged.
struct TRecorder : ILanguage {
    void LanguageChanged() override { events << "changed:" + TLanguage::GetInstance()->Language(); TLanguage::ReleaseInstance(); }
    void LanguagesUpdated() override { events << "updated"; }
    QStringList events;
};

class LanguageTest : public ::testing::Test {
protected:
    // Stops before touching the singleton if the temporary folder could not be made.
    void SetUp() override
    {
        ASSERT_TRUE(dir.IsValid());
        lang = TLanguage::GetInstance();
        lang->Attach(&recorder);
    }
    void TearDown() override
    {
        lang->Detach(&recorder);
        TLanguage::ReleaseInstance();
    }

    QString Path(const QString& name) const { return dir.Path(name); }
    void Write(const QString& name, const QByteArray& bytes) const { ASSERT_TRUE(dir.Write(name, bytes)) << name.toStdString(); }
    QByteArray Read(const QString& name) const { return dir.Read(name); }

    // Builds a language file by plain concatenation, so the title and sections must already be
    // valid JSON text; "default" is written as a string.
    static QByteArray LanguageFile(const QByteArray& title, const QByteArray& isDefault, const QByteArray& sections)
    {
        return "{\"FileType\": \"KXLanguage\", \"LanguageTitle\": \"" + title + "\", \"default\": \"" + isDefault
            + "\", \"Sections\": {" + sections + "}}";
    }

    TTestFolder dir;
    TLanguage* lang = nullptr;
    TRecorder recorder;
};

} // namespace

TEST_F(LanguageTest, EmptyFolderGetsThePlaceholderDefaultFile)
{
    // With no language file in the folder, the scan writes the placeholder default file, offers no
    // titles and selects "default". The single "updated" event comes from that scan.
    lang->SetLanguagePath(dir.Root());
    EXPECT_TRUE(lang->Languages().isEmpty());
    EXPECT_EQ(Read("defaut.json"),
              "{\n"
              "    \"FileType\": \"KXLanguage\",\n"
              "    \"LanguageTitle\": \"default\",\n"
              "    \"default\": \"true\",\n"
              "    \"Sections\": {\n"
              "        \"Enter_Section1_here\": {\n"
              "            \"Enter_Key1_here\": \"Enter_Value1_here\",\n"
              "            \"Enter_Key2_here\": \"Enter_Value2_here\"\n"
              "        },\n"
              "        \"Enter_Section2_here\": {\n"
              "            \"Enter_Key1_here\": \"Enter_Value1_here\",\n"
              "            \"Enter_Key2_here\": \"Enter_Value2_here\"\n"
              "        }\n"
              "    }\n"
              "}");
    EXPECT_EQ(lang->Language(), "default");
    EXPECT_EQ(recorder.events, QStringList{"updated"});

    // Once the folder holds a file, a rescan writes nothing.
    QFile::remove(Path("defaut.json"));
    Write("other.json", "not json");
    // other.json cannot be parsed, yet its presence alone stops the placeholder from being written
    // again.
    lang->UpdateLanguages();
    EXPECT_FALSE(QFile::exists(Path("defaut.json")));
}

TEST_F(LanguageTest, MissingFolderIsCreatedOneLevelDeep)
{
    lang->SetLanguagePath(Path("lang"));
    EXPECT_TRUE(QFile::exists(Path("lang/defaut.json")));
    EXPECT_TRUE(lang->Languages().isEmpty());

    lang->SetLanguagePath(Path("a/b")); // two missing levels: only one is made, so nothing is written
    EXPECT_FALSE(QDir(Path("a")).exists());
    EXPECT_TRUE(lang->Languages().isEmpty());
}

TEST_F(LanguageTest, TitlesAreSortedOrdinallyAndTheFirstFileOfATitleWins)
{
    // 1.json and 2.json share a title; the first file read keeps it, so "first" is the expected
    // text.
    Write("1.json", LanguageFile("english", "false", R"("General": {"Ok": "first"})"));
    Write("2.json", LanguageFile("english", "false", R"("General": {"Ok": "second"})"));
    Write("3.json", LanguageFile("Zulu", "false", ""));
    Write("4.json", LanguageFile("Deutsch", "false", ""));
    Write("5.json", LanguageFile("Reference", "true", R"("General": {"Ok": "Ok"})"));
    Write("6.JSON", LanguageFile("Upper", "false", ""));
    Write("7.txt", LanguageFile("Text", "false", ""));
    lang->SetLanguagePath(dir.Root());
    // The default file is not offered, and ".JSON" matches regardless of case while ".txt" does
    // not. The order compares code units, so every capitalised title sorts before "english".
    EXPECT_EQ(lang->Languages(), (QStringList{"Deutsch", "Upper", "Zulu", "english"}));

    lang->SetLanguage("english");
    EXPECT_EQ(lang->GetValue("General", "Ok"), "first");
    EXPECT_EQ(lang->Language(), "english");
}

TEST_F(LanguageTest, LookupsAreExactAndMissingTextsAreEmpty)
{
    Write("en.json", LanguageFile("English", "false", R"("General": {"Ok": "Ok", "Channel": "Channel"}, "Errors": {"InvalidMMSI": "Invalid MMSI"})"));
    lang->SetLanguagePath(dir.Root());
    lang->SetLanguage("English");
    EXPECT_EQ(lang->GetValue("Errors", "InvalidMMSI"), "Invalid MMSI");
    EXPECT_EQ(lang->GetValue("General", "Channel"), "Channel");
    // Section and key names match case-sensitively, and any missing text reads as empty.
    EXPECT_EQ(lang->GetValue("General", "ok"), "");
    EXPECT_EQ(lang->GetValue("general", "Ok"), "");
    EXPECT_EQ(lang->GetValue("General", "Failed"), "");
    EXPECT_EQ(lang->GetValue("Nowhere", "Ok"), "");
}

TEST_F(LanguageTest, SelectingNotifiesOnlyForAnOfferedTitle)
{
    Write("en.json", LanguageFile("English", "false", R"("General": {"Ok": "Ok"})"));
    Write("de.json", LanguageFile("Deutsch", "false", R"("General": {"Ok": "In Ordnung \u00e4\u00f6\u00fc"})"));
    lang->SetLanguagePath(dir.Root());
    recorder.events.clear();

    lang->SetLanguage("Deutsch");
    EXPECT_EQ(lang->GetValue("General", "Ok"), QString::fromUtf8("In Ordnung äöü"));
    // An unknown title and a title that differs only in case are both ignored, leaving a single
    // changed event.
    lang->SetLanguage("Klingon");
    lang->SetLanguage("deutsch");
    EXPECT_EQ(lang->Language(), "Deutsch");
    EXPECT_EQ(recorder.events, QStringList{"changed:Deutsch"});

    // A rescan offers the languages again and reloads the one in use.
    recorder.events.clear();
    // A rescan reports "updated" first. Since the title in use is still offered, it then reloads
    // that language and reports it changed.
    lang->UpdateLanguages();
    EXPECT_EQ(recorder.events, (QStringList{"updated", "changed:Deutsch"}));
    EXPECT_EQ(lang->GetValue("General", "Ok"), QString::fromUtf8("In Ordnung äöü"));
}

TEST_F(LanguageTest, DeletedLanguageIsNoLongerOfferedAndTheLastReadTextsStay)
{
    Write("a.json", LanguageFile("Alpha", "false", R"("General": {"Ok": "alpha"})"));
    Write("b.json", LanguageFile("Beta", "false", R"("General": {"Ok": "beta"})"));
    lang->SetLanguagePath(dir.Root());
    lang->SetLanguage("Alpha");
    recorder.events.clear();

    QFile::remove(Path("a.json"));
    // With Alpha gone only "updated" is reported; the expected "beta" is the text of b.json, the
    // last file this rescan read.
    lang->UpdateLanguages();
    EXPECT_EQ(lang->Languages(), QStringList{"Beta"});
    EXPECT_EQ(recorder.events, QStringList{"updated"});
    EXPECT_EQ(lang->GetValue("General", "Ok"), "beta");
}

TEST_F(LanguageTest, TitleAndDefaultFlagAreNotInheritedFromTheFileReadBefore)
{
    // Read in this order: the default file, a language without "default", one without a title.
    Write("a.json", LanguageFile("Reference", "true", R"("General": {"Ok": "Ok"})"));
    // b.json has no "default", c.json has no title and d.json has a boolean default. None of them
    // takes a missing value from the file read before it. So b is offered as English, c is not
    // offered, and d is offered because only the string "true" marks the default.
    Write("b.json", R"({"FileType": "KXLanguage", "LanguageTitle": "English", "Sections": {"General": {"Ok": "Ok"}}})");
    Write("c.json", R"({"FileType": "KXLanguage", "default": "false", "Sections": {"General": {"Ok": "?"}}})");
    Write("d.json", R"({"FileType": "KXLanguage", "LanguageTitle": "Boolean", "default": true, "Sections": {}})");
    lang->SetLanguagePath(dir.Root());
    EXPECT_EQ(lang->Languages(), (QStringList{"Boolean", "English"}));
    lang->SetLanguage("English");
    // The text is English's own, not the "?" of the untitled c.json read after it.
    EXPECT_EQ(lang->GetValue("General", "Ok"), "Ok");
}

TEST_F(LanguageTest, ReaderTakesFirstOccurrencesAndSkipsWhatIsNotText)
{
    // In section S the first "k" wins, and the number and the nested object are skipped. The
    // repeated S, the array section, and the second title and Sections at top level are all
    // ignored.
    Write("x.json", "\xEF\xBB\xBF" // a byte-order mark is tolerated
                    R"({"FileType": "KXLanguage", "LanguageTitle": "X", "default": "false", "Sections": {
                         "S": {"k": "first", "n": 5, "k": "second", "o": {"k": "deep"}, "z": "last"},
                         "S": {"k": "other section"},
                         "Arr": ["a", "b"],
                         "T": {"k": "t"}},
                       "LanguageTitle": "Y", "Sections": {"S": {"k": "again"}}})");
    lang->SetLanguagePath(dir.Root());
    EXPECT_EQ(lang->Languages(), QStringList{"X"});
    lang->SetLanguage("X");
    EXPECT_EQ(lang->GetValue("S", "k"), "first");
    EXPECT_EQ(lang->GetValue("S", "n"), "");
    EXPECT_EQ(lang->GetValue("S", "o"), "");
    EXPECT_EQ(lang->GetValue("S", "z"), "last");
    EXPECT_EQ(lang->GetValue("T", "k"), "t");
    EXPECT_EQ(lang->GetValue("Arr", "0"), "");
}

TEST_F(LanguageTest, BrokenFilesAreSkippedAndASelectedOneLosesItsTexts)
{
    // Empty, truncated, non-object, trailing text, foreign or missing FileType, invalid UTF-8, an
    // embedded NUL and 100000-deep nesting must each be skipped without stopping the scan.
    const QList<QByteArray> broken = {
        "",
        "{",
        "[1, 2, 3]",
        "\"just a string\"",
        R"({"FileType": "KXLanguage", "LanguageTitle": "Trailing"} garbage)",
        R"({"FileType": "OtherType", "LanguageTitle": "Foreign", "Sections": {}})",
        R"({"FileType": 1, "LanguageTitle": "Number", "Sections": {}})",
        R"({"LanguageTitle": "NoType", "Sections": {}})",
        "{\"FileType\": \"KXLanguage\", \"LanguageTitle\": \"Bad\xFF\xFEUTF8\", \"Sections\": {}}",
        QByteArray("{\"FileType\": \"KXLanguage\",") + '\0' + " \"LanguageTitle\": \"Nul\"}",
        QByteArray(100000, '[') + QByteArray(100000, ']'),
    };
    for (int i = 0; i < broken.size(); ++i)
        Write(QString("broken%1.json").arg(i), broken[i]);
    Write("good.json", LanguageFile("Good", "false", R"("General": {"Ok": "fine"})"));
    lang->SetLanguagePath(dir.Root());
    EXPECT_EQ(lang->Languages(), QStringList{"Good"});

    lang->SetLanguage("Good");
    EXPECT_EQ(lang->GetValue("General", "Ok"), "fine");
    recorder.events.clear();
    // Selecting the same title again re-reads its file. Once the file is broken, its texts are
    // gone and no changed event is sent.
    Write("good.json", "{ broken");
    lang->SetLanguage("Good");
    EXPECT_EQ(lang->GetValue("General", "Ok"), "");
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST_F(LanguageTest, DefaultToLanguageAlignsFilesWithTheDefault)
{
    Write("default.json", LanguageFile("Reference", "true",
                                       R"("General": {"Ok": "Ok", "Failed": "Failed"}, "Errors": {"InvalidMMSI": "Invalid MMSI"})"));
    Write("de.json", LanguageFile("Deutsch", "false",
                                  R"("Errors": {"InvalidMMSI": "Ung\u00fcltige MMSI", "Old": "weg"}, "General": {"Failed": "", "Ok": "In Ordnung"}, "Extra": {"a": "b"})"));
    // complete.json has text for every default key plus one extra section.
    const QByteArray complete = LanguageFile("Complete", "false",
                                             R"("Extra": {"a": "b"}, "General": {"Ok": "x", "Failed": "y"}, "Errors": {"InvalidMMSI": "z"})");
    Write("complete.json", complete);
    lang->SetLanguagePath(dir.Root());
    lang->SetLanguage("Deutsch");
    recorder.events.clear();

    // Each non-default file is rewritten with exactly the default's sections and keys, in the
    // default's order. Extra sections and keys are dropped, and an empty text becomes "t.b.d. - "
    // followed by the default text.
    lang->DefaultToLanguage();
    // Sections and keys in the default's order, 4-space indent, UTF-8 without byte-order mark.
    EXPECT_EQ(Read("de.json"), QString::fromUtf8("{\n"
                                                 "    \"FileType\": \"KXLanguage\",\n"
                                                 "    \"LanguageTitle\": \"Deutsch\",\n"
                                                 "    \"default\": \"false\",\n"
                                                 "    \"Sections\": {\n"
                                                 "        \"General\": {\n"
                                                 "            \"Ok\": \"In Ordnung\",\n"
                                                 "            \"Failed\": \"t.b.d. - Failed\"\n"
                                                 "        },\n"
                                                 "        \"Errors\": {\n"
                                                 "            \"InvalidMMSI\": \"Ungültige MMSI\"\n"
                                                 "        }\n"
                                                 "    }\n"
                                                 "}")
                                   .toUtf8());
    // Dropping whole sections alone is no change: that file stays as it was.
    EXPECT_EQ(Read("complete.json"), complete);
    // The language in use is reloaded from the rewritten file and reported changed.
    EXPECT_EQ(lang->Language(), "Deutsch");
    EXPECT_EQ(lang->GetValue("General", "Failed"), "t.b.d. - Failed");
    EXPECT_TRUE(recorder.events.endsWith("changed:Deutsch"));
}

// A language file that cannot be written whole stays as it was, with nothing beside it.
TEST_F(LanguageTest, AlignmentThatCannotWriteTheWholeFileLeavesItAsItWas)
{
    Write("default.json", LanguageFile("Reference", "true", R"("General": {"Ok": "Ok", "Failed": "Failed"})"));
    const QByteArray old = LanguageFile("Deutsch", "false", R"("General": {"Ok": "In Ordnung", "Failed": ""})");
    Write("de.json", old);
    lang->SetLanguagePath(dir.Root());
    {
        // Writes beyond 64 bytes fail while the limit is in scope, so the aligned file cannot be
        // written in full.
        TFileSizeLimit limit(64); // below the aligned file's size
        ASSERT_TRUE(limit.IsSet());
        lang->DefaultToLanguage();
    }
    EXPECT_EQ(Read("de.json"), old);
    // Only the two original files remain, so no temporary or partial file is left beside them.
    EXPECT_EQ(QDir(dir.Root()).entryList(QDir::Files | QDir::Hidden), QStringList({"de.json", "default.json"}));
}

TEST(ShippedLanguages, EnglishIsOfferedAndMatchesTheReferenceKeyForKey)
{
    // BRELWICK_SOURCE_DIR points at the source tree, so this reads the lang folder that is
    // shipped.
    const QString folder = QStringLiteral(BRELWICK_SOURCE_DIR "/lang");
    TLanguage* lang = TLanguage::GetInstance();
    lang->SetLanguagePath(folder);
    // The shipped folder offers only English; default.json is the reference and is not offered.
    EXPECT_EQ(lang->Languages(), QStringList{"English"});

    auto sectionsOf = [&](const QString& name) {
        QFile f(folder + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << name.toStdString();
        // Passing false as allow_exceptions makes a parse error return a discarded value instead
        // of throwing; ordered_json keeps sections and keys in file order.
        return nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false)["Sections"];
    };
    const auto reference = sectionsOf("default.json");
    const auto english = sectionsOf("English.json");
    ASSERT_TRUE(reference.is_object());
    // English must have the same sections as the reference, with as many keys in each. No text may
    // be empty, either in the file or through GetValue.
    ASSERT_EQ(reference.size(), english.size());
    lang->SetLanguage("English");
    for (const auto& [section, keys] : reference.items()) {
        ASSERT_TRUE(english.contains(section)) << section;
        EXPECT_EQ(keys.size(), english[section].size()) << section;
        for (const auto& [key, text] : keys.items()) {
            EXPECT_FALSE(text.get<std::string>().empty()) << section << "/" << key;
            EXPECT_FALSE(lang->GetValue(QString::fromStdString(section), QString::fromStdString(key)).isEmpty())
                << section << "/" << key;
        }
    }
    // Each of these section and key pairs must resolve to a non-empty text in English.
    for (const auto& [section, key] : {std::pair{"General", "Channel"}, {"General", "Ok"}, {"General", "Failed"},
                                       {"Errors", "InvalidMMSI"}, {"Errors", "DuplicateMMSI"}, {"Errors", "Devices"},
                                       {"Errors", "InvalidInterval"}, {"Errors", "InvalidTooShort"},
                                       {"Errors", "NoNegativeValues"}, {"Errors", "InvalidDestinationMMSI"},
                                       {"Errors", "OverlappingStartSlot"}, {"Errors", "InvalidCoordinate"}})
        EXPECT_FALSE(lang->GetValue(section, key).isEmpty()) << section << "/" << key;
    // Balances the GetInstance at the start of this test.
    TLanguage::ReleaseInstance();
}
