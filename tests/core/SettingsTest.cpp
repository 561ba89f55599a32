#include "core/Settings.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>


namespace {

struct TObserver : ISettings {
    TObserver(QString n, QStringList* l) : name(std::move(n)), log(l) {}
    void SettingsLoaded() override { *log << name + ".loaded"; }
    void saveSettings() override
    {
        *log << name + ".save";
        TSettings* settings = TSettings::GetInstance();
        for (const TSettingEntry& e : push)
            settings->SetSetting(e.section, e.key, e.value);
        TSettings::ReleaseInstance();
    }
    void loadFinished() override { *log << name + ".finished"; }
    QString name;
    QStringList* log;
    QList<TSettingEntry> push;
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.IsValid());
        settings = TSettings::GetInstance();
    }
    void TearDown() override { TSettings::ReleaseInstance(); }

    QString Path(const QString& name) const { return dir.Path(name); }
    void Write(const QString& name, const QByteArray& bytes) const { ASSERT_TRUE(dir.Write(name, bytes)) << name.toStdString(); }
    QByteArray Read(const QString& name) const { return dir.Read(name); }
    TTestFolder dir;
    TSettings* settings = nullptr;
    QStringList log;
};

} // namespace

TEST_F(SettingsTest, LoadingAMissingFileStillCallsEveryObserver)
{
    TObserver a("a", &log), b("b", &log);
    settings->Attach(&a);
    settings->Attach(&b);
    EXPECT_FALSE(settings->Load(Path("none.ini")));
    EXPECT_EQ(log, (QStringList{"a.loaded", "b.loaded", "a.finished", "b.finished"}));
    EXPECT_EQ(settings->GetSetting("Main", "Language"), "");

    log.clear();
    settings->RequestSettings(&b);
    EXPECT_EQ(log, QStringList{"b.loaded"});

    log.clear();
    settings->Attach(&a);
    settings->Remove(&a); // the first occurrence goes
    settings->Remove(&b);
    settings->Load(Path("none.ini"));
    EXPECT_EQ(log, (QStringList{"a.loaded", "a.finished"}));
    settings->Remove(&a);
}

TEST_F(SettingsTest, FirstEntryIsReadButTheLastIsSaved)
{
    TObserver a("a", &log);
    a.push = {{"Main", "Language", "English"}, {"Main", "TabPage", "1"}, {"Main", "Language", "Deutsch"}};
    settings->Attach(&a);
    ASSERT_TRUE(settings->Save(Path("s.ini")));
    EXPECT_EQ(settings->GetSetting("Main", "Language"), "English");
    ASSERT_TRUE(settings->Load(Path("s.ini")));
    EXPECT_EQ(settings->GetSetting("Main", "Language"), "Deutsch");
    EXPECT_EQ(settings->GetSetting("main", "Language"), "");
    EXPECT_EQ(settings->GetSetting("Main", "language"), "");
    settings->Remove(&a);
}

TEST_F(SettingsTest, SaveWritesExactlyWhatTheObserversPushed)
{
    Write("s.ini", "[Main]\r\nOld=1\r\nLanguage=English\r\n[Gone]\r\nx=y\r\n");
    TObserver a("a", &log), b("b", &log);
    a.push = {{"Main", "Language", "Deutsch"}, {"TelegramList", "Filter", "1;5;21"}};
    b.push = {{"Main", "TabPage", "3"}, {"main", "language", "Dansk"}, {"UniversalCommand", "Cmd0", " $PKXR,GET,AIS_CONF, "}};
    settings->Attach(&a);
    settings->Attach(&b);
    ASSERT_TRUE(settings->Save(Path("s.ini")));
    EXPECT_EQ(log, (QStringList{"a.save", "b.save"}));
    EXPECT_EQ(Read("s.ini"), "[Main]\r\nLanguage=Dansk\r\nTabPage=3\r\n"
                             "\r\n[TelegramList]\r\nFilter=1;5;21\r\n"
                             "\r\n[UniversalCommand]\r\nCmd0=\" $PKXR,GET,AIS_CONF, \"\r\n");
    settings->Remove(&a);
    settings->Remove(&b);

    ASSERT_TRUE(settings->Load(Path("s.ini")));
    EXPECT_EQ(settings->GetSetting("UniversalCommand", "Cmd0"), " $PKXR,GET,AIS_CONF, ");
    EXPECT_EQ(settings->GetSetting("Main", "Old"), "");
}

// Keeps values of section "Main" and reads them back as the program's pages do: its own keys, and
// numbered keys from 0 up to the first one missing. A key it does not find keeps no value, and
// neither does a value it cannot use: a repeater value is two numbers.
struct TReader : ISettings {
    explicit TReader(QStringList* l) : log(l) {}
    void SettingsLoaded() override
    {
        *log << "loaded";
        values.clear();
        for (const QString& key : keys)
            if (const QString value = store->GetSetting("Main", key); store->Accept(Usable(key, value)))
                values[key] = value;
        for (int i = 0;; ++i) {
            const QString key = numbered + QString::number(i);
            const QString value = store->GetSetting("Main", key);
            if (value.isEmpty())
                break;
            values[key] = value;
            store->Accept(true);
        }
    }
    static bool Usable(const QString& key, const QString& value)
    {
        static const QRegularExpression pair(QStringLiteral("^[0-9]+,[0-9]+$"));
        return key == QLatin1String("RepeaterMsg6") ? pair.match(value).hasMatch() : !value.isEmpty();
    }
    void saveSettings() override
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            store->SetSetting("Main", it.key(), it.value());
    }
    void loadFinished() override { *log << "finished"; }

    TSettings* store = TSettings::GetInstance();
    QStringList* log;
    QStringList keys = {"Language", "RepeaterMsg6"};
    QString numbered = "AtoN";
    QMap<QString, QString> values;
    ~TReader() override { TSettings::ReleaseInstance(); }
};

// A load the user asks for takes a file of which an observer, reading by its own rules, accepts a
// value; from any other the observers read back what they held, and the load is refused. Which keys
// a load takes shows only in its reads: a numbered key after a gap is read by nothing, and a value
// looked up but thrown away is taken by nobody.
TEST_F(SettingsTest, ALoadOfAFileFromWhichNoReadTakesAValueKeepsWhatTheObserversHeld)
{
    TReader reader(&log);
    settings->Attach(&reader);
    const QMap<QString, QString> held = {{"Language", "English"}, {"AtoN0", "buoy"}, {"AtoN1", "beacon"}};
    const struct {
        const char* what;
        QByteArray text;
        bool taken;
    } cases[] = {
        {"a key the observer reads", "[Main]\nLanguage=Deutsch\n", true},
        {"the first numbered key", "[Main]\nAtoN0=light\n", true},
        {"a key read after another section", "[Other]\nx=1\n[Main]\nRepeaterMsg6=1,20\n", true},
        {"a value the observer throws away", "[Main]\nRepeaterMsg6=a,b\n", false},
        {"a value thrown away beside one taken", "[Main]\nRepeaterMsg6=1\nLanguage=Dansk\n", true},
        {"a numbered key after a gap", "[Main]\nAtoN5=light\n", false},
        {"numbered keys from 1", "[Main]\nAtoN1=light\nAtoN2=light\n", false},
        {"a key with an empty value", "[Main]\nLanguage=\nAtoN0=\n", false},
        {"a key no observer reads", "[Main]\nTabPage=1\n", false},
        {"another program's file", "[Desktop Entry]\nName=Foo\nExec=foo\n", false},
        {"the section in other letter case", "[main]\nLanguage=English\n", false},
        {"the key in other letter case", "[Main]\nlanguage=English\n", false},
        {"the section spelt first in other letter case", "[main]\nx=1\n[Main]\nLanguage=English\n", false},
        {"a key before any section", "Language=English\n", false},
        {"an empty file", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reader.values = held;
        log.clear();
        Write("f.ini", c.text);
        EXPECT_EQ(settings->LoadOrKeep(Path("f.ini")), c.taken);
        if (c.taken)
            EXPECT_NE(reader.values, held);
        else
            EXPECT_EQ(reader.values, held);
        EXPECT_EQ(log.filter("finished").size(), 1) << log.join(' ').toStdString();
    }

    // A file that cannot be read changes nothing and calls no observer.
    QDir().mkdir(Path("folder.ini"));
    for (const char* name : {"none.ini", "folder.ini"}) {
        reader.values = held;
        log.clear();
        EXPECT_FALSE(settings->LoadOrKeep(Path(name))) << name;
        EXPECT_EQ(reader.values, held);
        EXPECT_EQ(log, QStringList()) << name;
    }

    // A plain load takes whatever the file gives, as at start-up.
    Write("f.ini", "[Main]\nAtoN5=light\n");
    EXPECT_TRUE(settings->Load(Path("f.ini")));
    EXPECT_EQ(reader.values, (QMap<QString, QString>()));
    settings->Remove(&reader);
}

// A file far larger than any the program writes is no settings file: it is refused by its size,
// without being read, and a save that would write one fails as at the file size limit, keeping the
// old file, since no load would read it back.
TEST_F(SettingsTest, FilesBeyondTheSizeLimitAreNeitherReadNorWritten)
{
    const QByteArray head = "[Main]\r\nLanguage=English\r\n";
    const auto padded = [&](qsizetype size) { return head + "x=" + QByteArray(size - head.size() - 2, 'x'); };
    Write("limit.ini", padded(TIniFile::kMaxFileBytes));
    TIniFile ini;
    ASSERT_TRUE(ini.Load(Path("limit.ini")));
    EXPECT_EQ(ini.ReadString("Main", "Language"), "English");

    Write("over.ini", padded(TIniFile::kMaxFileBytes + 1));
    EXPECT_FALSE(ini.Load(Path("over.ini")));
    EXPECT_FALSE(ini.HasEntries());

    // Sparse: no disk space, and reading it whole would take seconds and gigabytes.
    Write("huge.ini", head);
    ASSERT_TRUE(QFile::resize(Path("huge.ini"), qint64(64) * 1024 * 1024));
    TReader reader(&log);
    settings->Attach(&reader);
    reader.values = {{"Language", "Deutsch"}};
    EXPECT_FALSE(settings->LoadOrKeep(Path("huge.ini")));
    EXPECT_EQ(reader.values, (QMap<QString, QString>{{"Language", "Deutsch"}}));
    EXPECT_EQ(log, QStringList());

    const QByteArray old = Read("limit.ini");
    reader.values = {{"Language", QString(TIniFile::kMaxFileBytes, QLatin1Char('x'))}};
    QString reason;
    EXPECT_FALSE(settings->Save(Path("limit.ini"), &reason));
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(Read("limit.ini"), old);
    reader.values = {{"Language", QString(TIniFile::kMaxFileBytes - 100, QLatin1Char('x'))}};
    EXPECT_TRUE(settings->Save(Path("limit.ini"), &reason));
    settings->Remove(&reader);
}

TEST_F(SettingsTest, WindowsCodePageFilesKeepTheirCharacters)
{
    // Device fields separated by U+201C (byte 0x93), a name with a degree sign and an umlaut.
    const QByteArray cp1252 = "[Main]\r\nAtoN0=1\x93" "123456789\x93P\xF6rtbuoy 5\xB0\x93" "0\r\n";
    Write("old.ini", cp1252);
    ASSERT_TRUE(settings->Load(Path("old.ini")));
    EXPECT_EQ(settings->GetSetting("Main", "AtoN0"), QString::fromUtf8("1“123456789“Pörtbuoy 5°“0"));

    TObserver a("a", &log);
    a.push = {{"Main", "AtoN0", settings->GetSetting("Main", "AtoN0")}};
    settings->Attach(&a);
    ASSERT_TRUE(settings->Save(Path("new.ini")));
    EXPECT_EQ(Read("new.ini"), cp1252);

    // A character the code page lacks makes the file UTF-8; it reads back the same.
    a.push = {{"Main", "Name", QString::fromUtf8("Ω-buoy “€”")}};
    ASSERT_TRUE(settings->Save(Path("utf8.ini")));
    EXPECT_EQ(Read("utf8.ini"), QString::fromUtf8("[Main]\r\nName=Ω-buoy “€”\r\n").toUtf8());
    ASSERT_TRUE(settings->Load(Path("utf8.ini")));
    EXPECT_EQ(settings->GetSetting("Main", "Name"), QString::fromUtf8("Ω-buoy “€”"));
    settings->Remove(&a);

    // A hand-edited file that ends inside what would begin a UTF-8 sequence is still the code page.
    Write("end.ini", "[Main]\r\nName=Caf\xE9");
    ASSERT_TRUE(settings->Load(Path("end.ini")));
    EXPECT_EQ(settings->GetSetting("Main", "Name"), QString::fromUtf8("Café"));

    // UTF-8 with a byte-order mark, as an editor may save it.
    Write("bom.ini", "\xEF\xBB\xBF[Main]\r\nName=\xE2\x80\x9C\r\n");
    ASSERT_TRUE(settings->Load(Path("bom.ini")));
    EXPECT_EQ(settings->GetSetting("Main", "Name"), QString::fromUtf8("“"));
}

// Windows-1252 bytes that are also valid UTF-8 would read back as other text; such text goes out
// as UTF-8.
TEST_F(SettingsTest, TextIsWrittenInTheCodePageOnlyWhenItReadsBackTheSame)
{
    const struct {
        QString text;
        bool codePage;
    } cases[] = {
        {QString::fromUtf8("Ã©"), false},     // C3 A9: "é" in UTF-8
        {QString::fromUtf8("buoy Ã¼ber"), false},
        {QString::fromUtf8("â€œ"), false},    // E2 80 9C: the field separator in UTF-8
        {QString::fromUtf8("Ã"), true},       // C3 alone is no UTF-8
        {QString::fromUtf8("Ã©°"), true},     // C3 A9 B0 is no UTF-8 either
        {QString::fromUtf8("é“"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QByteArray bytes = TIniFile::Encode(c.text);
        EXPECT_EQ(bytes == c.text.toUtf8(), !c.codePage);
        EXPECT_EQ(TIniFile::Decode(bytes), c.text);

        TObserver a("a", &log);
        a.push = {{"Main", "Name", c.text}};
        settings->Attach(&a);
        ASSERT_TRUE(settings->Save(Path("s.ini")));
        settings->Remove(&a);
        ASSERT_TRUE(settings->Load(Path("s.ini")));
        EXPECT_EQ(settings->GetSetting("Main", "Name"), c.text);
    }
}

TEST_F(SettingsTest, LineBreaksAndLongValuesRoundTrip)
{
    const QString lines = "first line\r\nsecond \\n line\nthird\\";
    const QString escapeLike = QString(QChar(0x1B)) + "x\\n";
    const QString longValue = QString("21,RATDMA,-1,-1,-1,-1,-1,-1,-1,-1,0,Custom,;").repeated(120);
    TObserver a("a", &log);
    a.push = {{"SingleMessage", "Text", lines}, {"SingleMessage", "Esc", escapeLike}, {"Main", "AtoN0_Message", longValue}};
    settings->Attach(&a);
    ASSERT_TRUE(settings->Save(Path("s.ini")));
    settings->Remove(&a);
    ASSERT_TRUE(settings->Load(Path("s.ini")));
    EXPECT_EQ(settings->GetSetting("SingleMessage", "Text"), lines);
    EXPECT_EQ(settings->GetSetting("SingleMessage", "Esc"), escapeLike);
    EXPECT_GT(longValue.size(), 5000);
    EXPECT_EQ(settings->GetSetting("Main", "AtoN0_Message"), longValue);

    // Files without the escape read as before: backslashes are plain text.
    Write("plain.ini", "[Main]\nPath=C:\\new\\table\\rx\n");
    ASSERT_TRUE(settings->Load(Path("plain.ini")));
    EXPECT_EQ(settings->GetSetting("Main", "Path"), "C:\\new\\table\\rx");
}

// Hand-edited files read as they always did: blanks around a value go, and so does one pair of
// double quotes around it.
TEST_F(SettingsTest, BlanksAndOneQuotePairAroundAValueAreNotPartOfIt)
{
    const struct {
        QByteArray line;
        QString value;
    } cases[] = {
        {"Key = Value ", "Value"},
        {"Key=\t x y \t", "x y"},
        {"Key=\"a b\"", "a b"},
        {"Key = \" a \" ", " a "},
        {"Key=\"\"", ""},
        {"Key=\"\"\"\"", "\"\""},
        {"Key=\"\"x\"\"", "\"x\""},
        {"Key=\"a\"b\"", "a\"b"},
        {"Key=\"x", "\"x"},
        {"Key=x\"", "x\""},
        {"Key=\"", "\""},
        {"Key='x'", "'x'"},
        {"Key=   ", ""},
        {"Key=a  b", "a  b"},
    };
    for (const auto& c : cases) {
        Write("hand.ini", "[Main]\r\n" + c.line + "\r\n");
        ASSERT_TRUE(settings->Load(Path("hand.ini")));
        EXPECT_EQ(settings->GetSetting("Main", "Key"), c.value) << c.line.toStdString();
    }
}

TEST_F(SettingsTest, ValuesWithBlanksOrQuotesAtTheirEndsRoundTrip)
{
    const struct {
        QString value;
        QByteArray line; // as written; empty: not checked
    } cases[] = {
        {" lead", "Key=\" lead\""},
        {"trail ", "Key=\"trail \""},
        {"\ttab", "Key=\"\ttab\""},
        {" ", "Key=\" \""},
        {"\"q\"", "Key=\"\"q\"\""},
        {"\"\"", "Key=\"\"\"\""},
        {"\"", "Key=\""},
        {"\"a", "Key=\"a"},
        {"a\"", "Key=a\""},
        {"a \"b\" c", "Key=a \"b\" c"},
        {"", "Key="},
        {" \"x\" ", "Key=\" \"x\" \""},
        {"line\nbreak ", ""},
        {" \r\n", ""},
        {QString(QChar(0x1B)) + " ", ""},
    };
    for (const auto& c : cases) {
        TObserver a("a", &log);
        a.push = {{"Main", "Key", c.value}};
        settings->Attach(&a);
        ASSERT_TRUE(settings->Save(Path("s.ini")));
        settings->Remove(&a);
        if (!c.line.isEmpty()) {
            EXPECT_EQ(Read("s.ini"), "[Main]\r\n" + c.line + "\r\n") << c.value.toStdString();
        }
        ASSERT_TRUE(settings->Load(Path("s.ini")));
        EXPECT_EQ(settings->GetSetting("Main", "Key"), c.value) << c.value.toStdString();
    }
}

TEST_F(SettingsTest, MalformedFilesLoadWhatTheyCan)
{
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919) % 256);
    Write("bad.ini", "orphan=before any section\r\n"
                     "[Main\r\n"
                     "  Language = English\r\n"
                     "no equals sign\r\n"
                     "=empty key\r\n"
                     "[]\r\n"
                     "lost=under an empty section\r\n"
                     "[ main ]\r\n"
                     "LANGUAGE=second\r\n"
                     "TabPage=2=3\r\n"
                     "[Other]\r\n"
                     "k=v"
                     + garbage + "\r\n[Tail]\r\nx=1");
    ASSERT_TRUE(settings->Load(Path("bad.ini")));
    EXPECT_EQ(settings->GetSetting("Main", "Language"), "English");
    EXPECT_EQ(settings->GetSetting("Main", "LANGUAGE"), "");
    EXPECT_EQ(settings->GetSetting("Main", "TabPage"), "2=3");
    EXPECT_EQ(settings->GetSetting("Main", "orphan"), "");
    EXPECT_EQ(settings->GetSetting("Main", ""), "");
    EXPECT_EQ(settings->GetSetting("Tail", "x"), "1");
    EXPECT_TRUE(settings->GetSetting("Other", "k").startsWith("v"));

    // Many keys in one section load without quadratic work.
    QByteArray many = "[Main]\n";
    for (int i = 0; i < 20000; ++i)
        many += "AtoN" + QByteArray::number(i) + "=x\n";
    Write("many.ini", many);
    ASSERT_TRUE(settings->Load(Path("many.ini")));
    EXPECT_EQ(settings->GetSetting("Main", "AtoN19999"), "x");
}

// A save that cannot write the whole file leaves the old one byte for byte, reports the failure and
// leaves no temporary file: a file small enough for Qt's write buffer failed only at its flush, and
// the cut file still replaced the old one, reported as saved.
TEST_F(SettingsTest, FailedSaveReportsAndKeepsTheOldFile)
{
    const QByteArray old = "[Main]\r\nLanguage=English\r\n" + QByteArray(1780, 'x') + "\r\n";
    TObserver a("a", &log);
    settings->Attach(&a);
    a.push = {{"Main", "Language", "Deutsch"}};
    EXPECT_FALSE(settings->Save(Path("no/such/folder/s.ini")));

    const struct {
        const char* what;
        rlim_t limit;
        int valueSize;
    } cases[] = {
        {"a small file, all in Qt's buffer", 1024, 2000},
        {"a file larger than Qt's buffer", 4096, 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("s.ini", old);
        a.push = {{"Main", "Language", QString(c.valueSize, QLatin1Char('x'))}};
        TIniFile ini;
        ini.WriteString("Main", "Language", QString(c.valueSize, QLatin1Char('y')));
        bool settingsSaved = true;
        bool iniSaved = true;
        QString settingsReason;
        QString iniReason;
        {
            TFileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.IsSet());
            settingsSaved = settings->Save(Path("s.ini"), &settingsReason);
            iniSaved = ini.Save(Path("s.ini"), &iniReason);
        }
        EXPECT_FALSE(settingsSaved);
        EXPECT_FALSE(iniSaved);
        // The system's reason, for the user to act on.
        EXPECT_EQ(settingsReason, QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(iniReason, settingsReason);
        EXPECT_EQ(Read("s.ini"), old);
        EXPECT_EQ(QDir(dir.Root()).entryList(QDir::Files | QDir::Hidden), QStringList{"s.ini"}); // no temporary left
    }
    settings->Remove(&a);
}

TEST_F(SettingsTest, SaveIntoAReadOnlyFolderFails)
{
    const QByteArray old = "[Main]\r\nLanguage=English\r\n";
    QDir().mkdir(Path("ro"));
    Write("ro/s.ini", old);
    QFile::setPermissions(Path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(Path("ro/probe"));
    const bool canWrite = probe.open(QIODevice::WriteOnly);
    if (!canWrite) {
        TObserver a("a", &log);
        a.push = {{"Main", "Language", "Deutsch"}};
        settings->Attach(&a);
        EXPECT_FALSE(settings->Save(Path("ro/s.ini")));
        EXPECT_EQ(Read("ro/s.ini"), old);
        settings->Remove(&a);
    }
    QFile::setPermissions(Path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (canWrite)
        GTEST_SKIP() << "this user writes into read-only folders (FailedSaveReportsAndKeepsTheOldFile covers the failure)";
}

TEST(SettingsBoolean, OnlyLowerCaseTrueIsTrue)
{
    EXPECT_TRUE(TSettings::StrToBool("true"));
    for (const char* text : {"TRUE", "True", "1", "", "yes", " true"})
        EXPECT_FALSE(TSettings::StrToBool(text)) << text;
    EXPECT_EQ(TSettings::BoolToStr(true), "true");
    EXPECT_EQ(TSettings::BoolToStr(false), "false");
}
