// The control table's cell values, selection and focus tracking.
#include "ui/controls/ControlTable.h"

#include "ui/controls/ControlState.h"
#include "ui/controls/EditGuard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>

#include <utility>

// ---- cells ----

bool TFrameControlTable::ValidCell(int LCol, int LRow) const
{
    // Both indices are checked against the column and row lists; GetControl, GetValue and the flag
    // accessors rely on it before they index anything.
    return LCol >= 0 && size_t(LCol) < FColumns.size() && LRow >= 0 && size_t(LRow) < FRows.size();
}

QWidget* TFrameControlTable::GetControl(int LCol, int LRow) const
{
    if (!ValidCell(LCol, LRow))
        return nullptr;
    return FGrdValues->ControlCollection().Controls(LCol, LRow);
}

QString TFrameControlTable::GetValue(int LCol, int LRow) const
{
    if (!ValidCell(LCol, LRow))
        return QString();
    // A row's text list may be shorter than the column list, and value() reads a missing entry as
    // an empty string.
    return FRows[size_t(LRow)]->Columns.value(LCol);
}

void TFrameControlTable::SetValue(int LCol, int LRow, const QString& Value)
{
    // A text the column's masked cells refuse is turned away before anything is stored, so both
    // the cell's text and its control stay as they were.
    if (!ValidCell(LCol, LRow) || RefusesText(LCol, Value))
        return;
    PutValue(LCol, LRow, Value);
    // The program showed a value: an undo in the cell reaches no further back.
    EndCellHistory(GetControl(LCol, LRow));
}

QString& TFrameControlTable::CellText(int LCol, int LRow)
{
    // No check is made on LRow, so callers must pass a row that exists. The list is padded with
    // empty strings up to LCol: for example, a row holding 2 texts asked for column 4 gains 3
    // empty entries and returns the fifth.
    QStringList& texts = FRows[size_t(LRow)]->Columns;
    while (texts.size() <= LCol)
        texts.append(QString());
    return texts[LCol];
}

void TFrameControlTable::ReportCell(int LCol, int LRow)
{
    try {
        if (OnCellChanged)
            OnCellChanged(this, LCol, LRow);
    } catch (...) {
    }
}

void TFrameControlTable::PutValue(int LCol, int LRow, const QString& Value)
{
    // The text is stored before the control shows it, so OnValueChanged reads the control against
    // the new text.
    CellText(LCol, LRow) = Value;
    // Saving and restoring the flag keeps it right when a handler's SetValue nests inside this
    // one. While it is set, a drop-down shows no entry for a value naming none, and an unchanged
    // text is still reported.
    const bool setting = std::exchange(FSettingValue, true);
    SetControlValue(LCol, LRow, Value);
    FSettingValue = setting;
}

bool TFrameControlTable::GetVisible(int LCol, int LRow) const
{
    // An invalid cell reads as hidden; a cell whose flag was never stored reads as visible, and
    // GetEnabled treats its flag the same way.
    return ValidCell(LCol, LRow) && FRows[size_t(LRow)]->ColVisible.value(LCol, true);
}

bool TFrameControlTable::GetEnabled(int LCol, int LRow) const
{
    return ValidCell(LCol, LRow) && FRows[size_t(LRow)]->ColEnabled.value(LCol, true);
}

namespace {

void StoreFlag(QList<bool>& flags, int column, bool value)
{
    // Padding with true keeps columns never set at the default. For example, an empty list set at
    // column 2 becomes true, true, value.
    while (flags.size() <= column)
        flags.append(true);
    flags[column] = value;
}

} // namespace

void TFrameControlTable::SetVisible(int LCol, int LRow, bool Value)
{
    if (!ValidCell(LCol, LRow))
        return;
    StoreFlag(FRows[size_t(LRow)]->ColVisible, LCol, Value);
    // The flag is stored even when the cell has no control yet.
    if (QWidget* control = GetControl(LCol, LRow))
        TControlState::SetVisible(control, Value);
}

void TFrameControlTable::SetEnabled(int LCol, int LRow, bool Value)
{
    if (!ValidCell(LCol, LRow))
        return;
    StoreFlag(FRows[size_t(LRow)]->ColEnabled, LCol, Value);
    if (QWidget* control = GetControl(LCol, LRow))
        TControlState::SetEnabled(control, Value);
}

bool TFrameControlTable::GetControlCell(const QObject* control, int& column, int& row) const
{
    // The outputs are cleared first. Callers that pass FSelCol and FSelRow therefore lose the
    // selection when the object is no cell.
    column = -1;
    row = -1;
    const auto* widget = qobject_cast<const QWidget*>(control);
    const int index = widget ? FGrdValues->ControlCollection().IndexOf(widget) : -1;
    if (index < 0)
        return false;
    const TColoredControlItem* item = FGrdValues->ControlCollection()[index];
    column = item->Column();
    row = item->Row();
    return ValidCell(column, row);
}

bool TFrameControlTable::GetHoldingCell(const QObject* control, int& column, int& row) const
{
    // Walking up the parents stops at the value grid, so a control inside a cell, such as a
    // counter's number box, maps to that cell. When nothing matches, the last lookup leaves both
    // outputs at -1.
    for (const QObject* part = control; part && part != FGrdValues; part = part->parent())
        if (GetControlCell(part, column, row))
            return true;
    return false;
}

bool TFrameControlTable::NamesEntry(const QComboBox* combo, const QString& text)
{
    bool isInteger = false;
    const int index = text.toInt(&isInteger);
    // -1 counts as naming "no entry". For example, with 3 entries, "-1" through "2" are accepted,
    // while "3" or "x" are not.
    return isInteger && index >= -1 && index < combo->count();
}

bool TFrameControlTable::ShowText(QWidget* control, const TColumn& column, const QString& text)
{
    // The result says whether the cell should then be read back and reported; false leaves the
    // control and the report untouched.
    switch (column.ColType) {
    case CT_Label:
        ShowLabelText(static_cast<QLabel*>(control), text);
        break;
    case CT_Edit:
    case CT_MaskEdit: {
        auto* edit = static_cast<QLineEdit*>(control);
        // setText is skipped when the edit already reads as the text, so its caret and selection
        // are kept.
        if ((column.ColType == CT_Edit ? edit->text() : MaskedText(column, edit)) != text)
            edit->setText(text);
        break;
    }
    case CT_CheckBox: {
        bool checked = false;
        // An unreadable text leaves the box as it is, and nothing is reported.
        if (!ReadCheckText(text, checked))
            return false;
        static_cast<QCheckBox*>(control)->setChecked(checked);
        break;
    }
    case CT_ComboBox: {
        auto* combo = static_cast<QComboBox*>(control);
        bool isInteger = false;
        const int index = text.toInt(&isInteger);
        if (NamesEntry(combo, text)) {
            combo->setCurrentIndex(index);
            break;
        }
        // A paste that names no entry is ignored: it would take the chosen entry away. A value set
        // is what the cell holds: the list shows no entry rather than one of another value.
        if (!FSettingValue)
            return false;
        // For example, with 3 entries, SetValue "7" shows no entry, keeps "7" as the cell's text
        // and reports it, while "abc" is stored but not reported.
        combo->setCurrentIndex(-1);
        if (!isInteger)
            return false; // no number: nothing to report
        break;
    }
    case CT_UpDownCounter: {
        bool isNumber = false;
        const double value = text.toDouble(&isNumber);
        // A text that is no number hands the counter -1.
        static_cast<TUpDownCounter*>(control)->SetValue(isNumber ? value : -1);
        break;
    }
    case CT_Button:
        break; // the face changes at the next rebuild
    }
    return true;
}

void TFrameControlTable::SetControlValue(int LCol, int LRow, const QString& text)
{
    try {
        QWidget* control = GetControl(LCol, LRow);
        if (!control || !ShowText(control, *FColumns[size_t(LCol)], text))
            return;
        // The cell is read back and stored through the same path a user's edit takes.
        OnValueChanged(control);
    } catch (...) {
    }
}

void TFrameControlTable::OnValueChanged(QObject* Sender)
{
    try {
        int column = -1;
        int row = -1;
        if (!GetControlCell(Sender, column, row))
            return;
        QString value;
        bool stored = true;
        switch (FColumns[size_t(column)]->ColType) {
        case CT_Edit:
            value = static_cast<QLineEdit*>(Sender)->text();
            break;
        case CT_MaskEdit:
            value = MaskedText(*FColumns[size_t(column)], static_cast<QLineEdit*>(Sender));
            break;
        case CT_CheckBox:
            // "-1" and "0" are stored; ReadCheckText reads any number other than 0 as checked, so
            // the text round-trips.
            value = static_cast<QCheckBox*>(Sender)->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
            break;
        case CT_ComboBox: {
            // A list that shows no entry for a value naming none keeps the value.
            const int index = static_cast<QComboBox*>(Sender)->currentIndex();
            const QString held = FRows[size_t(row)]->Columns.value(column);
            // For example, if the held text is "7" and the list has 3 entries, showing no entry
            // keeps "7". If the held text is "1" and the list shows no entry, "-1" is stored.
            value = index < 0 && !NamesEntry(static_cast<QComboBox*>(Sender), held) ? held : QString::number(index);
            break;
        }
        case CT_UpDownCounter: // a number the counter cannot show is kept as it was given
            value = NumberText(static_cast<TUpDownCounter*>(Sender)->GivenValue());
            break;
        case CT_Label:
        case CT_Button:
            // Labels and buttons store nothing but are still reported.
            stored = false;
            break;
        }
        if (stored) {
            QString& text = CellText(column, row);
            // The user choosing the entry a drop-down shows, or pasting what a cell holds, changes nothing.
            if (text == value && !FSettingValue)
                return;
            text = value;
        }
        ReportCell(column, row);
    } catch (...) {
        // A failure reading the control must not break its own event.
    }
}

// ---- selection ----

void TFrameControlTable::SetSelectedColumn(int value)
{
    // None of these setters checks its value; an index outside the grid simply lights no cell.
    FSelCol = value;
    UpdateSelection();
}

void TFrameControlTable::SetSelectedRow(int value)
{
    FSelRow = value;
    UpdateSelection();
}

void TFrameControlTable::SetRowSelect(bool value)
{
    FRowSelect = value;
    UpdateSelection();
}

void TFrameControlTable::SetShowSelection(bool value)
{
    FShowSelection = value;
    UpdateSelection();
}

void TFrameControlTable::UpdateSelection()
{
    FGrdValues->BeginUpdate();
    for (int r = 0; r < FGrdValues->RowCollection().Count(); ++r) {
        for (int c = 0; c < FGrdValues->ColumnCollection().Count(); ++c) {
            // With row select on and FSelRow 2, every column of row 2 is lit; FSelRow -1 lights
            // nothing.
            const bool lit = FShowSelection && r == FSelRow && (c == FSelCol || FRowSelect);
            FGrdValues->SetCellColor(c, r, lit ? clHighlight : clBtnFace);
        }
    }
    FGrdValues->EndUpdate();
    // Reported after every recolouring, even when the selection did not change.
    if (OnSelectionChanged)
        OnSelectionChanged(this, FSelCol, FSelRow);
}

void TFrameControlTable::FocusChanged(QWidget* now)
{
    // Focus leaving the application, or moving in another window, is no change for this form.
    if (FRebuilding || !now || now->window() != window())
        return;
    // Focus on any widget nested inside the table counts as the table's own; anywhere else in the
    // same window ends it.
    for (QWidget* widget = now; widget; widget = widget->parentWidget()) {
        if (widget == this) {
            OnFocused(now);
            return;
        }
    }
    OnFocusLost();
}

void TFrameControlTable::OnFocused(QObject* Sender)
{
    // A focused widget in the table that belongs to no cell clears the selection to -1.
    GetHoldingCell(Sender, FSelCol, FSelRow);
    UpdateSelection();
    // The Copy and Paste actions are enabled only while the table holds focus, so Ctrl+C and
    // Ctrl+V fall through to the controls otherwise.
    if (!FFocused) {
        FCopy->setEnabled(true);
        FPaste->setEnabled(true);
        FFocused = true;
    }
}

void TFrameControlTable::OnFocusLost()
{
    if (!FFocused)
        return;
    FCopy->setEnabled(false);
    FPaste->setEnabled(false);
    FSelCol = -1;
    FSelRow = -1;
    UpdateSelection();
    FFocused = false;
}

void TFrameControlTable::OnBtnClicked(QObject* Sender)
{
    // A sender that is no cell clears the selection; only tool buttons then report a press.
    GetControlCell(Sender, FSelCol, FSelRow);
    UpdateSelection();
    if (qobject_cast<QToolButton*>(Sender) && OnButtonPressed)
        OnButtonPressed(this, FSelCol, FSelRow);
}

int TFrameControlTable::GetCellAtPoint(const std::vector<int>& sizes, int position)
{
    // For example, with sizes 25, 25, 25: position 30 gives 1, position 80 gives the last cell, 2,
    // and any negative position gives 0.
    int end = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        end += sizes[i];
        if (end > position)
            return int(i);
    }
    return int(sizes.size()) - 1;
}

void TFrameControlTable::OnTableMouseDown(const QPoint& position)
{
    std::vector<int> rows;
    for (int r = 0; r < FGrdValues->RowCollection().Count(); ++r)
        rows.push_back(FGrdValues->RowCollection()[r]->Size());
    std::vector<int> columns;
    for (int c = 0; c < FGrdValues->ColumnCollection().Count(); ++c)
        columns.push_back(FGrdValues->ColumnCollection()[c]->Size());
    // The click position is in the value grid's coordinates and is matched against the grid's own
    // row and column sizes.
    FSelRow = GetCellAtPoint(rows, position.y());
    FSelCol = GetCellAtPoint(columns, position.x());
    UpdateSelection();
}

bool TFrameControlTable::eventFilter(QObject* watched, QEvent* event)
{
    // A resize of the scroll area's viewport re-applies the stretch column. Returning false lets
    // every watched event go on to its target.
    if (watched == FVertScroll->viewport()) {
        if (event->type() == QEvent::Resize)
            ApplyStretch();
        return false;
    }
    if (watched == FGrdValues) {
        if (event->type() == QEvent::MouseButtonPress)
            OnTableMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    }
    if (qobject_cast<QLabel*>(watched)) {
        // A label cell takes the click itself, as a cell of its own.
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            OnFocused(watched);
            return true;
        }
        return false;
    }
    // A counter's number box is typed into as an edit is.
    const bool typedInto = qobject_cast<QLineEdit*>(watched) || dynamic_cast<TNumberBox*>(watched);
    // Accepting the ShortcutOverride keeps undo and redo from firing as application shortcuts, so
    // the key press reaches RevertCell. RevertCell acts only on the cell that holds the pasted-row
    // history.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && !typedInto) {
        // A cell that keeps no history of its own undoes and redoes the rows pasted from it.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        // Any other key goes on to the control.
        if (!undo && !key->matches(QKeySequence::Redo))
            return false;
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        else
            RevertCell(static_cast<QWidget*>(watched), undo);
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        // A line edit or a number box keeps Ctrl+C and Ctrl+V for itself; the table's actions take them
        // instead.
        auto* key = static_cast<QKeyEvent*>(event);
        QAction* action = key->matches(QKeySequence::Copy) ? FCopy : key->matches(QKeySequence::Paste) ? FPaste : nullptr;
        // When the table is not focused, the actions are disabled, and the edit handles the keys
        // itself.
        if (!action || !action->isEnabled())
            return false;
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        else
            ActionExecute(action);
        return true;
    }
    return false;
}
