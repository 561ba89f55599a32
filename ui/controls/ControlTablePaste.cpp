// The control table's clipboard: a row or an edit's selected text copied, a row or a text pasted,
// and a row pasted undone and redone whole.
#include "ui/controls/ControlTable.h"

#include "ui/controls/EditGuard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>

#include <optional>

namespace {

constexpr QChar kCellSeparator = QLatin1Char('\t');

} // namespace

QLineEdit* TFrameControlTable::SelectedLineEdit() const
{
    if (!ValidCell(FSelCol, FSelRow))
        return nullptr;
    const TColType kind = FColumns[size_t(FSelCol)]->ColType;
    if (kind != CT_Edit && kind != CT_MaskEdit)
        return nullptr;
    return qobject_cast<QLineEdit*>(GetControl(FSelCol, FSelRow));
}

QLineEdit* TFrameControlTable::SelectedNumberEdit() const
{
    if (!ValidCell(FSelCol, FSelRow) || FColumns[size_t(FSelCol)]->ColType != CT_UpDownCounter)
        return nullptr;
    return NumberEdit(GetControl(FSelCol, FSelRow));
}

QLineEdit* TFrameControlTable::NumberEdit(QWidget* cell)
{
    auto* counter = dynamic_cast<TUpDownCounter*>(cell);
    return counter ? counter->NumberBox()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TFrameControlTable::ActionExecute(QAction* Sender)
{
    if (Sender == FCopy)
        CopyCells();
    else if (Sender == FPaste)
        PasteCells();
}

void TFrameControlTable::CopyCells()
{
    QLineEdit* edit = SelectedLineEdit();
    if (!edit)
        edit = SelectedNumberEdit();
    if (edit && !edit->selectedText().isEmpty()) {
        QApplication::clipboard()->setText(edit->selectedText());
        return;
    }
    if (FSelRow < 0 || size_t(FSelRow) >= FRows.size())
        return;
    QStringList texts;
    for (size_t c = 0; c < FColumns.size(); ++c)
        texts.append(GetValue(int(c), FSelRow));
    QApplication::clipboard()->setText(texts.join(kCellSeparator));
}

void TFrameControlTable::PasteCells()
{
    if (FSelRow < 0 || size_t(FSelRow) >= FRows.size())
        return;
    const QStringList parts = QApplication::clipboard()->text().split(kCellSeparator, Qt::KeepEmptyParts);
    if (parts.size() != 1) {
        PasteRow(parts);
        return;
    }
    if (QLineEdit* edit = SelectedLineEdit()) {
        TEditGuard::AsOneStep(edit, [&] { // undone as the user's own paste
            PasteText(edit, parts[0]);
            return TUndoReach();
        });
    } else if (QLineEdit* number = SelectedNumberEdit()) {
        TEditGuard::AsOneStep(number, [number] { // the number box takes it as typed
            number->paste();
            return TUndoReach();
        });
    }
}

void TFrameControlTable::PasteText(QLineEdit* edit, const QString& part)
{
    if (TEditGuard::Refuses(edit, part))
        return; // as a key that brings it: the cell keeps its text, caret and selection
    const QPointer<QLineEdit> alive(edit);
    QString text = FColumns[size_t(FSelCol)]->ColType == CT_MaskEdit ? edit->displayText() : edit->text();
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    text.remove(start, edit->selectedText().size());
    text.insert(start, part);
    if (RefusesText(FSelCol, text))
        return; // the cell keeps its text, caret and selection
    SetControlValue(FSelCol, FSelRow, text);
    if (alive)
        edit->setCursorPosition(start + int(part.size()));
}

void TFrameControlTable::PasteRow(const QStringList& parts)
{
    if (size_t(parts.size()) != FColumns.size())
        return;
    const int row = FSelRow;
    QStringList texts = parts;
    for (size_t c = 0; c < FColumns.size(); ++c) {
        if (!FColumns[c]->Editable)
            continue;
        const std::optional<QString> taken = PastedText(int(c), row, parts[int(c)]);
        if (!taken)
            return; // a row is pasted whole or not at all
        texts[int(c)] = *taken;
    }
    QWidget* home = GetControl(FSelCol, row); // the selected cell: its undo takes the row back
    QLineEdit* stepEdit = qobject_cast<QLineEdit*>(home);
    if (QLineEdit* number = NumberEdit(home)) {
        stepEdit = number;
        // The number being typed ends as an arrow ends it: the paste then stands for what it shows.
        static_cast<TUpDownCounter*>(home)->NumberBox()->HoldTypedNumber();
    }
    const QStringList before = FRows[size_t(row)]->Columns;
    const auto paste = [&]() -> TUndoReach {
        // A part that is the cell's text leaves the cell alone, also where its control shows less
        // of it than it holds (a number cut to the cell's mask).
        for (size_t c = 0; c < FColumns.size() && size_t(row) < FRows.size(); ++c)
            if (FColumns[c]->Editable && texts[int(c)] != GetValue(int(c), row))
                SetControlValue(int(c), row, texts[int(c)]);
        if (size_t(row) >= FRows.size())
            return {};
        return RowReach(row, before, FRows[size_t(row)]->Columns, home);
    };
    if (QLineEdit* edit = stepEdit) {
        TEditGuard::AsOneStep(edit, paste);
    } else if (TUndoReach reach = paste(); reach && home) {
        if (FCellHistoryOf != home) {
            FCellHistory.Clear();
            FCellHistoryOf = home;
        }
        FCellHistory.Record({}, {}, UA_Other, reach);
    }
    EndRowHistories(row, home);
}

bool TFrameControlTable::EditableTextsEqual(const QStringList& a, const QStringList& b) const
{
    for (size_t c = 0; c < FColumns.size(); ++c)
        if (FColumns[c]->Editable && a.value(int(c)) != b.value(int(c)))
            return false;
    return true;
}

TUndoReach TFrameControlTable::RowReach(int LRow, const QStringList& before, const QStringList& after, QWidget* home)
{
    if (EditableTextsEqual(before, after))
        return {}; // nothing was pasted
    return [table = QPointer<TFrameControlTable>(this), LRow, before, after, cell = QPointer<QWidget>(home)](bool undo) {
        return table && table->PutRow(LRow, undo ? before : after, undo ? after : before, cell);
    };
}

bool TFrameControlTable::PutRow(int LRow, const QStringList& texts, const QStringList& expected, const QWidget* home)
{
    // Anything else would put half a row back, or undo what was changed after the paste.
    if (LRow < 0 || size_t(LRow) >= FRows.size() || !EditableTextsEqual(FRows[size_t(LRow)]->Columns, expected))
        return false;
    for (size_t c = 0; c < FColumns.size() && size_t(LRow) < FRows.size(); ++c) {
        const QString text = texts.value(int(c));
        if (!FColumns[c]->Editable || GetValue(int(c), LRow) == text)
            continue;
        PutValue(int(c), LRow, text);
        // A cell that reads its control otherwise than it held the text (an empty time reads as its
        // blanks) holds it as it did, and its page reads that.
        if (size_t(LRow) < FRows.size() && GetValue(int(c), LRow) != text) {
            CellText(int(c), LRow) = text;
            ReportCell(int(c), LRow);
        }
    }
    EndRowHistories(LRow, home);
    return true;
}

void TFrameControlTable::EndRowHistories(int LRow, const QWidget* home)
{
    for (size_t c = 0; c < FColumns.size(); ++c)
        if (QWidget* cell = GetControl(int(c), LRow); cell && cell != home)
            EndCellHistory(cell);
}

void TFrameControlTable::EndCellHistory(QWidget* cell)
{
    TEditGuard::EndHistories(cell);
    if (cell && cell == FCellHistoryOf)
        FCellHistory.Clear();
}

void TFrameControlTable::RevertCell(QWidget* cell, bool undo)
{
    if (!cell || cell != FCellHistoryOf)
        return;
    const TUndoStep* step = undo ? FCellHistory.Undo() : FCellHistory.Redo();
    if (!step)
        return;
    const TUndoReach reach = step->Reach;
    if (!reach(undo))
        FCellHistory.Clear(); // the row changed since: it cannot be put back whole
}
