// A language file beside a default file and another language file: the folder scanned, every
// offered language selected and read, and every file aligned with the default file and scanned again.

#include "core/Language.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>

namespace {

const QByteArray kDefaultFile = R"({
    "FileType": "KXLanguage",
    "LanguageTitle": "Reference",
    "default": "true",
    "Sections": {
        "General": { "Ok": "Ok", "Failed": "Failed" },
        "Errors": { "InvalidMMSI": "Invalid MMSI" }
    }
})";

const QByteArray kOtherFile = R"({
    "FileType": "KXLanguage",
    "LanguageTitle": "Deutsch",
    "default": "false",
    "Sections": {
        "General": { "Ok": "Ok", "Failed": "" }
    }
})";

const char* const kDefaultKeys[][2] = {{"General", "Ok"}, {"General", "Failed"}, {"Errors", "InvalidMMSI"}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = FuzzTempPath(QStringLiteral("lang"));
    QDir().mkpath(folder);
    // The input is read first, the default file after it, so the reference stays the default.
    FUZZ_CHECK(FuzzWriteFile(folder + QStringLiteral("/a.json"), FuzzBytes(data, size)));
    FUZZ_CHECK(FuzzWriteFile(folder + QStringLiteral("/b.json"), kDefaultFile));
    FUZZ_CHECK(FuzzWriteFile(folder + QStringLiteral("/c.json"), kOtherFile));

    TLanguage* language = TLanguage::GetInstance();
    language->SetLanguagePath(folder);
    for (const QString& title : language->Languages()) {
        language->SetLanguage(title);
        (void)language->GetValue(QStringLiteral("General"), QStringLiteral("Ok"));
    }
    FUZZ_CHECK(language->GetValue(QStringLiteral("no such section"), QStringLiteral("Ok")).isEmpty());

    // Aligned files hold every text of the default file, marked when they had none.
    language->DefaultToLanguage();
    language->SetLanguagePath(folder);
    const QStringList titles = language->Languages();
    FUZZ_CHECK(!titles.isEmpty());
    for (const QString& title : titles) {
        language->SetLanguage(title);
        for (const auto& key : kDefaultKeys)
            FUZZ_CHECK(!language->GetValue(QString::fromLatin1(key[0]), QString::fromLatin1(key[1])).isEmpty());
    }
    TLanguage::ReleaseInstance();
    return 0;
}
