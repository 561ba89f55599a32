// Clipboard text pasted into a control table: the first two bytes choose the selected cell (and
// whether whole rows are selected), the rest is the clipboard's text. Whatever the text, the table
// keeps its rows and columns, and a paste changes only editable cells.

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzWidgets.h"
#include "ui/controls/ControlTable.h"

#include <QAction>
#include <QClipboard>

#include <algorithm>
#include <memory>

namespace {

constexpr int kRows = 3;
enum { cName, cTime, cKind, cCount, cOn, cNote, cAct, cColumns };

void Build(TFrameControlTable& table)
{
    table.BeginUpdate();
    table.AddColumn(QStringLiteral("Name"), 80, CT_Edit);
    auto mask = std::make_unique<TCtrlParamMaskedEdit>();
    mask->EditMask = QStringLiteral("99:99");
    table.AddColumn(QStringLiteral("Time"), 60, std::move(mask));
    auto kinds = std::make_unique<TCtrlParamComboBox>();
    kinds->Items = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    table.AddColumn(QStringLiteral("Kind"), 60, std::move(kinds));
    auto count = std::make_unique<TCtrlParamUpDownCounter>();
    count->MaxValue = 100;
    table.AddColumn(QStringLiteral("Count"), 70, std::move(count));
    table.AddColumn(QStringLiteral("On"), 40, CT_CheckBox);
    table.AddColumn(QStringLiteral("Note"), 60, CT_Label);
    auto act = std::make_unique<TCtrlParamButton>();
    act->Buttons = {{QStringLiteral("Del"), QString(), -1}};
    table.AddColumn(QStringLiteral("Act"), 60, std::move(act));
    for (int r = 0; r < kRows; ++r)
        table.AddRow({QStringLiteral("n%1").arg(r), QStringLiteral("12:30"), QStringLiteral("1"), QStringLiteral("7"),
                      QStringLiteral("0"), QStringLiteral("note %1").arg(r), QStringLiteral("0")});
    table.EndUpdate();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    FuzzEnsureWidgetApplication();
    {
        TFrameControlTable table;
        table.resize(500, 200);
        Build(table);
        table.SetRowSelect((data[1] & 0x80) != 0);
        table.SetSelectedRow(int(data[1] % (kRows + 1)) - 1); // -1: none
        table.SetSelectedColumn(int(data[0] % (cColumns + 1)) - 1);
        QApplication::clipboard()->setText(QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
        table.Paste()->setEnabled(true); // as when a cell of the table has the focus
        table.Paste()->trigger();
        FUZZ_CHECK(table.Rows().size() == kRows);
        FUZZ_CHECK(table.Columns().size() == cColumns);
        for (int r = 0; r < kRows; ++r) {
            FUZZ_CHECK(table.Value(cNote, r) == QStringLiteral("note %1").arg(r)); // a label takes no paste
            FUZZ_CHECK(table.Value(cAct, r) == QStringLiteral("0"));
            // A time holds ASCII digits, blanks and its colon only, whatever was pasted.
            const QString time = table.Value(cTime, r);
            FUZZ_CHECK(std::all_of(time.cbegin(), time.cend(), [](QChar c) {
                return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char(':');
            }));
        }
    }
    FuzzFreeDeferred();
    return 0;
}
