// Clipboard text pasted into a control table: the first two bytes choose the selected cell (and
// whether whole rows are selected), the rest is the clipboard's text. Whatever the text, the table
// keeps its rows and columns, a paste changes only editable cells, and a counter cell holds what its
// counter shows.
//
// After the first byte 0xFF (which UTF-8 text never holds) come a user's keys, undo and redo among
// them, in a line edit guarded as the program guards every edit: the first byte chooses a masked MMSI
// edit of its own or the selected cell (the time cell of the selected row when that is no edit), each
// further byte is one key, a row copied or a paste of the table. After every key the edit's caret
// lies within its text, and a digit typed lands at the caret (over the selection) with nothing else
// entering the text. An undo gives back the text, caret and selection the edit had right before one
// of the changes made, a redo those it had right after one, and a redo that follows an undo brings
// back the text the undo took away, and the other way round; in a cell of the table together with
// the texts of every row as they were then, so that a row pasted is undone and redone whole, never
// half. A masked edit never holds a NUL or a number that is no ASCII digit, keeps its selection
// within its text, refuses such a key and a letter or sign without any change, also over a
// selection, and takes a digit at the end.

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzWidgets.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/EditGuard.h"

#include <QAction>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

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
        table.AddRow({QStringLiteral("n%1").arg(r), QStringLiteral("1%1:30").arg(r), QString::number(r % 3),
                      QString::number(7 + r), r % 2 ? QStringLiteral("-1") : QStringLiteral("0"),
                      QStringLiteral("note %1").arg(r), QStringLiteral("0")});
    table.EndUpdate();
}

constexpr uint8_t kKeysMark = 0xFF;

// Whether a text holds a character no digit position of a masked edit takes: a control character
// (NUL among them) or a number that is no ASCII digit.
bool HoldsForeign(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 || (c.isNumber() && (c < QLatin1Char('0') || c > QLatin1Char('9')));
    });
}

struct TEditState {
    QString text;
    QString shown;
    int caret;
    int selectionStart;
    int selectionLength;
    QList<QStringList> rows; // the table's texts, for an edit of the table's
    bool operator==(const TEditState&) const = default;
    bool SameContent(const TEditState& other) const { return shown == other.shown && rows == other.rows; }
};

TEditState StateOf(const QLineEdit& edit, const TFrameControlTable* table)
{
    TEditState state{edit.text(), edit.displayText(), edit.cursorPosition(), edit.selectionStart(), edit.selectionLength(), {}};
    if (table)
        for (const auto& row : table->Rows())
            state.rows.append(row->Columns);
    return state;
}

void CheckMasked(const QLineEdit& edit)
{
    FUZZ_CHECK(!HoldsForeign(edit.text()));
    FUZZ_CHECK(!HoldsForeign(edit.displayText()));
    if (edit.hasSelectedText()) {
        FUZZ_CHECK(edit.selectionStart() >= 0);
        FUZZ_CHECK(edit.selectionStart() + edit.selectionLength() <= edit.displayText().size());
    }
}

// Which positions of the text a masked edit's mask lets the user fill; the others are literals.
QList<bool> InputPositions(const QLineEdit& edit)
{
    static const QString inputs = QStringLiteral("AaNnXx90Dd#HhBb");
    QList<bool> positions;
    const QString mask = edit.inputMask();
    for (qsizetype i = 0; i < mask.size() && mask[i] != QLatin1Char(';'); ++i) {
        if (mask[i] == QLatin1Char('\\')) {
            ++i;
            positions.append(false);
        } else if (mask[i] != QLatin1Char('<') && mask[i] != QLatin1Char('>') && mask[i] != QLatin1Char('!')) {
            positions.append(inputs.contains(mask[i]));
        }
    }
    return positions;
}

QChar BlankOf(const QLineEdit& edit)
{
    const QString mask = edit.inputMask();
    return mask.size() >= 2 && mask[mask.size() - 2] == QLatin1Char(';') ? mask.back() : QLatin1Char(' ');
}

// What an edit shows once the digit is typed where it stood before: over the selection, else at
// the caret; in a masked edit into the first position from there that takes it, the selection blanked.
QString Typed(const QLineEdit& edit, const TEditState& before, QChar digit)
{
    const bool selected = before.selectionLength > 0;
    const int start = selected ? before.selectionStart : before.caret;
    QString shown = before.shown;
    if (edit.inputMask().isEmpty()) {
        shown.remove(start, selected ? before.selectionLength : 0);
        return shown.insert(start, digit);
    }
    const QList<bool> inputs = InputPositions(edit);
    for (int i = start; selected && i < start + before.selectionLength; ++i)
        if (inputs.value(i))
            shown[i] = BlankOf(edit);
    for (int i = start; i < shown.size(); ++i)
        if (inputs.value(i)) {
            shown[i] = digit;
            break;
        }
    return shown;
}

void Press(QLineEdit& edit, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&edit, &release);
}

// The states an edit had right before and right after each change of its text, and the last undo or
// redo that changed it.
struct THistory {
    std::vector<TEditState> befores;
    std::vector<TEditState> afters;
    int lastRevert = 0; // +1 an undo, -1 a redo, 0 anything else
    TEditState beforeRevert;

    static bool Holds(const std::vector<TEditState>& states, const TEditState& state)
    {
        return std::find(states.cbegin(), states.cend(), state) != states.cend();
    }

    // An undo (+1) or redo (-1) that left the edit so.
    void Reverted(int way, const TEditState& before, const TEditState& after)
    {
        if (after == before) {
            lastRevert = 0;
            return;
        }
        FUZZ_CHECK(Holds(way > 0 ? befores : afters, after));
        if (lastRevert == -way)
            FUZZ_CHECK(after.SameContent(beforeRevert));
        lastRevert = way;
        beforeRevert = before;
    }

    // Any other action that left the edit so. An edit that keeps the text may still be a change of
    // the user's: a digit typed over the same digit, a mask's blank deleted.
    void Acted(const TEditState& before, const TEditState& after, bool edits)
    {
        lastRevert = 0;
        if (after == before || (after.SameContent(before) && !edits))
            return;
        befores.push_back(before);
        afters.push_back(after);
    }
};

// One action of a byte: the low four bits choose it, the high four its shift or its character.
void Act(uint8_t action, QLineEdit& edit, TFrameControlTable& table, THistory& history)
{
    // An edit of the table's steps with its rows.
    const TFrameControlTable* rows = table.isAncestorOf(&edit) ? &table : nullptr;
    const auto stateOf = [&] { return StateOf(edit, rows); };
    const TEditState before = stateOf();
    const int revert = action % 16 == 8 ? 1 : action % 16 == 9 || action % 16 == 10 ? -1 : 0;
    static const QString foreign[] = {QString(QChar(0x00B2)), QString(QChar(0x0663)), QString(QChar(0xFF15)),
                                      QString(QChar(0x00BC)), QString(QChar(0x0661)), QString(QChar(0x216B)),
                                      QStringLiteral("x"),    QStringLiteral("K"),    QStringLiteral("+")};
    const Qt::KeyboardModifiers shift = (action & 0x10) ? Qt::ShiftModifier : Qt::NoModifier;
    const int high = action >> 4;
    switch (action % 16) {
    case 0: Press(edit, Qt::Key_Left, shift); break;
    case 1: Press(edit, Qt::Key_Right, shift); break;
    case 2: Press(edit, Qt::Key_Home, shift); break;
    case 3: Press(edit, Qt::Key_End, shift); break;
    case 4: Press(edit, Qt::Key_Backspace); break;
    case 5: Press(edit, Qt::Key_Delete); break;
    case 6: {
        const QChar digit('0' + high % 10);
        Press(edit, Qt::Key_0 + high % 10, Qt::NoModifier, QString(digit));
        FUZZ_CHECK(edit.displayText() == Typed(edit, before, digit));
        break;
    }
    case 7: {
        Press(edit, Qt::Key_unknown, Qt::NoModifier, foreign[size_t(high) % std::size(foreign)]);
        if (!edit.inputMask().isEmpty())
            FUZZ_CHECK(stateOf() == before); // refused: nothing changes
        break;
    }
    case 8: Press(edit, Qt::Key_Z, Qt::ControlModifier); break;
    case 9: Press(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); break;
    case 10: Press(edit, Qt::Key_Y, Qt::ControlModifier); break;
    case 11: Press(edit, Qt::Key_X, Qt::ControlModifier); break;
    case 12:
        if (high == 0) {
            Press(edit, Qt::Key_C, Qt::ControlModifier);
        } else { // a row copied where it stands, as Ctrl+C in it with no text selected copies it
            QStringList texts;
            for (int c = 0; c < cColumns; ++c)
                texts << table.Value(c, high % kRows);
            QApplication::clipboard()->setText(texts.join(QLatin1Char('\t')));
        }
        break;
    case 13: Press(edit, Qt::Key_V, Qt::ControlModifier); break;
    case 14: Press(edit, Qt::Key_A, Qt::ControlModifier); break;
    default: table.Paste()->trigger(); break;
    }
    if (revert != 0)
        history.Reverted(revert, before, stateOf());
    else
        history.Acted(before, stateOf(), !(action % 16 <= 3 || action % 16 == 12 || action % 16 == 14));
}

// The user's keys after the paste, with the checks of the masked edits after each.
void Type(const uint8_t* keys, size_t size, TFrameControlTable& table)
{
    if (size == 0)
        return;
    QLineEdit mmsi;
    TFrameControlTable::SetInputMask(&mmsi, TFrameControlTable::ToInputMask(QStringLiteral("!999999999;1;0")));
    mmsi.setText(QStringLiteral("211000005"));
    const int row = std::max(table.SelectedRow(), 0);
    auto* cell = qobject_cast<QLineEdit*>(table.GetControl(table.SelectedColumn(), row));
    QLineEdit& edit = (keys[0] & 1) ? mmsi : cell ? *cell : *qobject_cast<QLineEdit*>(table.GetControl(cTime, row));
    TEditGuard::Watch(&edit);
    TEditGuard::EndHistories(&table); // the keys begin from the table as the paste above set it up
    const auto checkAll = [&] {
        FUZZ_CHECK(edit.cursorPosition() >= 0 && edit.cursorPosition() <= edit.displayText().size());
        CheckMasked(mmsi);
        for (int r = 0; r < kRows; ++r)
            CheckMasked(*qobject_cast<QLineEdit*>(table.GetControl(cTime, r)));
    };
    THistory history;
    for (size_t i = 1; i < size; ++i) {
        Act(keys[i], edit, table, history);
        checkAll();
    }
    if (edit.inputMask().isEmpty())
        return;
    // Whatever came before, the first position takes a digit.
    Press(edit, Qt::Key_Home);
    const QChar digit = edit.displayText().startsWith(QLatin1Char('7')) ? QLatin1Char('8') : QLatin1Char('7');
    Press(edit, Qt::Key_0 + (digit.unicode() - '0'), Qt::NoModifier, QString(digit));
    FUZZ_CHECK(edit.displayText().startsWith(digit));
    checkAll();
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
        const uint8_t* const end = data + size;
        const uint8_t* const mark = std::find(data + 2, end, kKeysMark);
        QApplication::clipboard()->setText(QString::fromUtf8(FuzzBytes(data + 2, size_t(mark - data - 2))));
        table.Paste()->setEnabled(true); // as when a cell of the table has the focus
        table.Paste()->trigger();
        if (mark != end)
            Type(mark + 1, size_t(end - mark - 1), table);
        FUZZ_CHECK(table.Rows().size() == kRows);
        FUZZ_CHECK(table.Columns().size() == cColumns);
        for (int r = 0; r < kRows; ++r) {
            FUZZ_CHECK(table.Value(cNote, r) == QStringLiteral("note %1").arg(r)); // a label takes no paste
            FUZZ_CHECK(table.Value(cAct, r) == QStringLiteral("0"));
            // Only pastes and their undo and redo change the counters, whose numbers start within them.
            const auto* counter = dynamic_cast<const TUpDownCounter*>(table.GetControl(cCount, r));
            FUZZ_CHECK(counter && table.Value(cCount, r) == QString::number(counter->Value(), 'g', 15));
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
