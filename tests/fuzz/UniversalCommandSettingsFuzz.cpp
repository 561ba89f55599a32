// The universal command page's section of a settings file, as a person may have edited it: the
// input is the section's body. The page lists what it can read, what it saves reads back as the
// same list, and the correction of each sentence, with its caret, settles after one round.

#include "core/Settings.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzWidgets.h"
#include "ui/pages/FrameUniversalCommand.h"
#include "ui/controls/ControlTable.h"

namespace {

using TPage = TFrameUniversalCommand;

QList<QStringList> Listed(const TPage& page)
{
    QList<QStringList> rows;
    const TFrameControlTable* table = page.tblCommands();
    for (int r = 0; r + 1 < int(table->Rows().size()); ++r) // the last row is the add row
        rows.append({table->Value(TPage::kColTitle, r), table->Value(TPage::kColCommand, r)});
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureWidgetApplication();
    const QString loaded = FuzzTempPath(QStringLiteral("UniversalCommand.ini"));
    const QString saved = FuzzTempPath(QStringLiteral("UniversalCommandSaved.ini"));
    if (!FuzzWriteFile(loaded, QByteArray("[UniversalCommand]\n") + FuzzBytes(data, size)))
        return 0;
    TSettings* settings = TSettings::GetInstance();
    {
        TPage page;
        settings->Load(loaded);
        const QList<QStringList> first = Listed(page);
        for (const QStringList& row : first) {
            FUZZ_CHECK(!row[0].contains(QLatin1Char('|'))); // a stored value splits at its first bar
            // Every edit corrects every sentence again: a corrected one must stay as it is.
            const QString corrected = TPage::CorrectedCommand(row[1]);
            FUZZ_CHECK(TPage::CorrectedCommand(corrected) == corrected);
            // The caret and selection stay inside the corrected text, and a second round keeps them.
            const int end = int(row[1].size());
            const TPage::TCommandEdit typed{row[1], end / 2, end};
            const TPage::TCommandEdit edited = TPage::CorrectedCommand(typed);
            FUZZ_CHECK(edited.Text == corrected);
            FUZZ_CHECK(edited.Anchor >= 0 && edited.Anchor <= edited.Caret && edited.Caret <= int(corrected.size()));
            FUZZ_CHECK(TPage::CorrectedCommand(edited) == edited);
        }
        FUZZ_CHECK(settings->Save(saved));
        settings->Load(saved);
        FUZZ_CHECK(Listed(page) == first);
    }
    TSettings::ReleaseInstance();
    FuzzFreeDeferred();
    return 0;
}
