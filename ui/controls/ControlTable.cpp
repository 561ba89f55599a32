/*
 * Builds a table of cell controls from column definitions (title, width, kind, parameter) and rows
 * (height, cell texts, per-column visible and enabled flags). Two lined grid panels hold the
 * controls: the title grid sits in a strip at the top, and the value grid scrolls inside a scroll
 * area; the horizontal scrolling moves the title grid with it. Each change to columns, rows or the
 * stretch column throws away every cell control and builds them all again through RebuildTable.
 * While a BeginUpdate is open, that rebuild and the layout are skipped, and the last EndUpdate
 * does both once. After each rebuild, ChainCells links the cells' tab stops after FTabAfter.
 */
#include "ui/controls/ControlTable.h"

#include "ui/controls/ControlState.h"
#include "ui/controls/EditGuard.h"
#include "ui/controls/TabOrder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// FitColumnsToContents also adds this inset to a control's content width, so a column of 80 pixels
// holds a control of 78 that still fits its content.
constexpr int kCellInset = 2; // a cell control is this much narrower than its column

// The style is set before the value, so the value is taken as an absolute item's whole pixels
// rather than as a percent.
void AddAbsolute(TColoredCellCollection& cells, int size)
{
    TColoredCellItem* item = cells.Add();
    item->SetSizeStyle(ssAbsolute);
    item->SetValue(size);
}

// ShowLabelText stores a label's whole text under this property, and ApplyStretch and
// FitColumnsToContents read it back to cut the text again or to measure it.
const char* const kCellTextProperty = "cellText";

// Only the rows and columns are emptied; RebuildTable removes the grid's controls before it calls
// this.
void ClearCells(TColoredCustomGridPanel& grid)
{
    grid.RowCollection().Clear();
    grid.ColumnCollection().Clear();
}

// Maps the parameter's dynamic type to the column kind; a null parameter, a label parameter or any
// other type gives CT_Label.
TColType KindOf(const TCtrlParam* parameter)
{
    if (dynamic_cast<const TCtrlParamEdit*>(parameter))
        return CT_Edit;
    if (dynamic_cast<const TCtrlParamMaskedEdit*>(parameter))
        return CT_MaskEdit;
    if (dynamic_cast<const TCtrlParamCheckBox*>(parameter))
        return CT_CheckBox;
    if (dynamic_cast<const TCtrlParamComboBox*>(parameter))
        return CT_ComboBox;
    if (dynamic_cast<const TCtrlParamUpDownCounter*>(parameter))
        return CT_UpDownCounter;
    if (dynamic_cast<const TCtrlParamButton*>(parameter))
        return CT_Button;
    return CT_Label;
}

// CT_Label, and any value outside the listed kinds, fall through to a label parameter.
std::unique_ptr<TCtrlParam> NewParameter(TColType kind)
{
    switch (kind) {
    case CT_Label:
        break;
    case CT_Edit:
        return std::make_unique<TCtrlParamEdit>();
    case CT_MaskEdit:
        return std::make_unique<TCtrlParamMaskedEdit>();
    case CT_CheckBox:
        return std::make_unique<TCtrlParamCheckBox>();
    case CT_ComboBox:
        return std::make_unique<TCtrlParamComboBox>();
    case CT_UpDownCounter:
        return std::make_unique<TCtrlParamUpDownCounter>();
    case CT_Button:
        return std::make_unique<TCtrlParamButton>();
    }
    return std::make_unique<TCtrlParamLabel>();
}

} // namespace

// ---- TLinedGridPanel ----

void TLinedGridPanel::paintEvent(QPaintEvent* event)
{
    // The base class paints the cell colours first, so the lines are drawn over them with a
    // one-pixel pen in the shadow colour.
    TColoredGridPanel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(ToQColor(clBtnShadow, palette()), 1, Qt::SolidLine));
    const QRect client = rect();
    int x = 0;
    // Lines go only between columns, never after the last: widths 50, 80 and 60 give lines at x =
    // 50 and x = 130.
    for (int c = 0; c + 1 < ColumnCollection().Count(); ++c) {
        x += ColumnCollection()[c]->Size();
        painter.drawLine(x, client.top(), x, client.bottom());
    }
    int y = 0;
    // Unlike the columns, every row, the last one included, gets a line below it at the running
    // sum of the row heights.
    for (int r = 0; r < RowCollection().Count(); ++r) {
        y += RowCollection()[r]->Size();
        painter.drawLine(client.left(), y, client.right(), y);
    }
}

// ---- TFrameControlTable: construction ----

TFrameControlTable::TFrameControlTable(QWidget* owner)
    : QWidget(owner)
    , FTitleStrip(new QWidget(this))
    , FGrdColumns(new TLinedGridPanel(FTitleStrip))
    , FVertScroll(new QScrollArea(this))
    , FGrdValues(new TLinedGridPanel)
    , FCopy(new QAction(QStringLiteral("Copy"), this))
    , FPaste(new QAction(QStringLiteral("Paste"), this))
{
    FGrdColumns->setObjectName(QStringLiteral("FGrdColumns"));
    FGrdValues->setObjectName(QStringLiteral("FGrdValues"));
    FVertScroll->setObjectName(QStringLiteral("vertScroll"));
    // Both grids start with no rows or columns and zero size; RebuildTable gives them their cells
    // and their size later.
    for (TLinedGridPanel* grid : {FGrdColumns, FGrdValues}) {
        ClearCells(*grid);
        grid->setContentsMargins(1, 0, 1, 0);
        grid->resize(0, 0);
    }
    FGrdColumns->resize(0, kTitleHeight);

    // The value area scrolls both ways; the titles follow its horizontal scrolling as a header.
    FVertScroll->setFrameShape(QFrame::NoFrame);
    // No stop of the Tab key: it shows no focus; the cells it holds are the stops.
    FVertScroll->setFocusPolicy(Qt::NoFocus);
    TTabOrder::KeepFocusInView(FVertScroll);
    // The value grid keeps the size RebuildTable gives it, and the scroll area scrolls over it
    // instead of squeezing it into the viewport.
    FVertScroll->setWidgetResizable(false);
    FVertScroll->setWidget(FGrdValues);
    FVertScroll->verticalScrollBar()->setSingleStep(kScrollIncrement);
    FVertScroll->viewport()->installEventFilter(this); // the stretch column follows its width
    // Moving the title grid left by the scroll value keeps each title above its column.
    connect(FVertScroll->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { FGrdColumns->move(-value, 0); });
    FGrdValues->installEventFilter(this);

    // Copy and Paste start disabled and fire only while the focus is inside the table; both go
    // through ActionExecute.
    for (QAction* action : {FCopy, FPaste}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setEnabled(false);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { ActionExecute(action); });
    }
    FCopy->setShortcut(QKeySequence::Copy);
    FPaste->setShortcut(QKeySequence::Paste);

    // The connection is kept so the destructor can cut it before the children go.
    FFocusConnection = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* now) { FocusChanged(now); });
    ArrangeGrids();
}

TFrameControlTable::~TFrameControlTable()
{
    // The children are freed after this part of the table: nothing may reach it any more.
    disconnect(FFocusConnection);
    // Raising the update count makes ArrangeGrids and RebuildTable return at once during teardown;
    // ClearControls still removes the cell controls and schedules their deletion.
    ++FBeginUpdateCnt;
    ClearControls();
}

void TFrameControlTable::resizeEvent(QResizeEvent*)
{
    ArrangeGrids();
}

// Skipped while an update is open; the EndUpdate that closes it calls this again.
void TFrameControlTable::ArrangeGrids()
{
    if (FBeginUpdateCnt != 0)
        return;
    FTitleStrip->setVisible(FShowColumnTitles);
    FTitleStrip->setGeometry(0, 0, width(), kTitleHeight);
    // With titles shown, the scroll area starts one pixel below the title grid, which RebuildTable
    // sizes to kTitleHeight; with titles hidden, it starts at the top.
    const int top = FShowColumnTitles ? FGrdColumns->height() + 1 : 0;
    FVertScroll->setGeometry(0, top, width(), std::max(0, height() - top));
}

// Only the layout changes here; the cells are not rebuilt.
void TFrameControlTable::SetShowColumnTitles(bool value)
{
    FShowColumnTitles = value;
    ArrangeGrids();
}

// Calls nest; only the EndUpdate that brings the count back to zero arranges and rebuilds.
void TFrameControlTable::BeginUpdate()
{
    ++FBeginUpdateCnt;
}

void TFrameControlTable::EndUpdate()
{
    // An unmatched EndUpdate must not leave the table frozen below zero.
    if (FBeginUpdateCnt == 0)
        return;
    if (--FBeginUpdateCnt == 0) {
        ArrangeGrids();
        RebuildTable();
    }
}

// ---- columns and rows ----

TColumn* TFrameControlTable::AddColumn(const QString& LTitle, int LWidth, std::unique_ptr<TCtrlParam>&& LParameter)
{
    // A non-empty title that already exists is refused with nullptr; empty titles may repeat.
    if (!LTitle.isEmpty() && GetColumnIndex(LTitle) >= 0)
        return nullptr;
    auto column = std::make_unique<TColumn>();
    column->Title = LTitle;
    // GivenWidth is kept as the lower bound that FitColumnsToContents never goes under.
    column->Width = column->GivenWidth = LWidth;
    // The kind is read before the parameter is moved; a null parameter makes a label column with a
    // new label parameter.
    column->ColType = KindOf(LParameter.get());
    column->Parameter = LParameter ? std::move(LParameter) : NewParameter(CT_Label);
    // Labels and buttons are the kinds that hold no value to edit.
    column->Editable = column->ColType != CT_Label && column->ColType != CT_Button;
    FColumns.push_back(std::move(column));
    TColumn* added = FColumns.back().get();
    RebuildTable();
    // The column stays owned by the table; the pointer is valid until the column is removed.
    return added;
}

TColumn* TFrameControlTable::AddColumn(const QString& LTitle, int LWidth, TColType LColType)
{
    return AddColumn(LTitle, LWidth, NewParameter(LColType));
}

// The search runs from the end, so the last column with that title is removed.
bool TFrameControlTable::RemoveColumn(const QString& LTitle)
{
    for (int i = int(FColumns.size()) - 1; i >= 0; --i)
        if (FColumns[size_t(i)]->Title == LTitle)
            return RemoveColumn(i);
    return false;
}

bool TFrameControlTable::RemoveColumn(int LIdx)
{
    if (LIdx < 0 || size_t(LIdx) >= FColumns.size())
        return false;
    FColumns.erase(FColumns.begin() + LIdx);
    // The rows' texts and flags keep to their columns.
    for (const auto& row : FRows) {
        // A row's lists may be shorter than the column count, so only the entries that exist are
        // removed, and later entries move back by one.
        if (LIdx < row->Columns.size())
            row->Columns.removeAt(LIdx);
        if (LIdx < row->ColVisible.size())
            row->ColVisible.removeAt(LIdx);
        if (LIdx < row->ColEnabled.size())
            row->ColEnabled.removeAt(LIdx);
    }
    RebuildTable();
    return true;
}

int TFrameControlTable::GetColumnIndex(const QString& LTitle) const
{
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i]->Title == LTitle)
            return int(i);
    return -1;
}

// Each removal rebuilds the table unless an update is open.
void TFrameControlTable::ClearColumns()
{
    while (!FColumns.empty())
        RemoveColumn(0);
}

TRow* TFrameControlTable::AddRow(int LHeight, const QStringList& LColumns)
{
    return InsertRow(int(FRows.size()), LHeight, LColumns);
}

// The index is clamped: with 3 rows, -1 inserts at the front and 10 appends at position 3.
TRow* TFrameControlTable::InsertRow(int LIdx, int LHeight, const QStringList& LColumns)
{
    auto row = std::make_unique<TRow>();
    row->Height = LHeight;
    row->Columns = LColumns;
    // Each existing column gets a visible and enabled flag; the texts are kept as given, and a
    // short list leaves the remaining cells empty.
    for (size_t i = 0; i < FColumns.size(); ++i) {
        row->ColVisible.append(true);
        row->ColEnabled.append(true);
    }
    const size_t at = size_t(std::clamp<int>(LIdx, 0, int(FRows.size())));
    TRow* inserted = row.get();
    FRows.insert(FRows.begin() + ptrdiff_t(at), std::move(row));
    RebuildTable();
    return inserted;
}

bool TFrameControlTable::RemoveRow(int LIdx)
{
    if (LIdx < 0 || size_t(LIdx) >= FRows.size())
        return false;
    FRows.erase(FRows.begin() + LIdx);
    RebuildTable();
    return true;
}

void TFrameControlTable::ClearRows()
{
    while (!FRows.empty())
        RemoveRow(0);
}

// Empty parts are kept: "a,,b" gives "a", "", "b", and an empty string gives one empty item.
QStringList TFrameControlTable::CreateItemsArray(const QString& LCSVStr, QChar LCSVChar)
{
    return LCSVStr.split(LCSVChar, Qt::KeepEmptyParts);
}

// ---- rebuilding ----

void TFrameControlTable::ClearControls()
{
    // Controls are taken from the end of each grid's collection, so the loop ends when the
    // collection is empty.
    for (TLinedGridPanel* grid : {FGrdColumns, FGrdValues}) {
        TColoredControlCollection& controls = grid->ControlCollection();
        while (controls.Count() > 0) {
            QWidget* control = controls[controls.Count() - 1]->Control();
            controls.RemoveControl(control);
            // The event filters, signal connections and counter callback are cut first, so a
            // control waiting for deletion can call nothing back into the table.
            control->removeEventFilter(this);
            disconnect(control, nullptr, this, nullptr);
            if (auto* counter = dynamic_cast<TUpDownCounter*>(control)) {
                counter->OnChanged = nullptr;
                // ConnectControl installed the filter on the counter's number box, so it is
                // removed from there.
                counter->NumberBox()->removeEventFilter(this);
            }
            // The control may be the one whose event is running now (a button removing its row).
            control->hide();
            control->deleteLater();
        }
    }
}

// For example, a text that needs 60 pixels in a label 40 pixels wide is shown cut with an
// ellipsis, while the property keeps the whole text.
void TFrameControlTable::ShowLabelText(QLabel* label, const QString& text)
{
    label->setProperty(kCellTextProperty, text); // the whole text, which the label may show cut
    const int width = label->contentsRect().width();
    const QFontMetrics metrics = label->fontMetrics();
    label->setText(metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, width));
}

void TFrameControlTable::SetStretchColumn(int value)
{
    FStretchCol = value;
    RebuildTable();
}

// An index out of range gives 0. The stretch column adds the viewport's width beyond the sum of
// all column widths: widths 50, 80 and 60 in a 250-pixel viewport show column 1 at 80 + 60 = 140.
// A narrower viewport leaves it at its own width.
int TFrameControlTable::ShownWidth(int LCol) const
{
    if (LCol < 0 || size_t(LCol) >= FColumns.size())
        return 0;
    const int own = FColumns[size_t(LCol)]->Width;
    if (LCol != FStretchCol)
        return own;
    int columns = 0;
    for (const auto& column : FColumns)
        columns += column->Width;
    return own + std::max(0, FVertScroll->viewport()->width() - columns);
}

void TFrameControlTable::ApplyStretch()
{
    // Only the stretch column's cells change; the grids move the columns after it.
    const int shown = ShownWidth(FStretchCol);
    // FStretchShown holds the width that RebuildTable or the last call used, so nothing happens
    // when the width has not changed.
    if (FBeginUpdateCnt != 0 || FStretchCol < 0 || size_t(FStretchCol) >= FColumns.size() || shown == FStretchShown)
        return;
    // The difference may be negative when the viewport shrinks, for example 160 to 140 gives -20.
    const int grow = shown - FStretchShown;
    FStretchShown = shown;
    FGrdColumns->BeginUpdate();
    FGrdValues->BeginUpdate();
    for (TLinedGridPanel* grid : {FGrdColumns, FGrdValues}) {
        if (FStretchCol < grid->ColumnCollection().Count())
            grid->ColumnCollection()[FStretchCol]->SetValue(shown);
        TColoredControlCollection& controls = grid->ControlCollection();
        for (int i = 0; i < controls.Count(); ++i) {
            if (controls[i]->Column() != FStretchCol || !controls[i]->Control())
                continue;
            QWidget* control = controls[i]->Control();
            control->resize(std::max(0, shown - kCellInset), control->height());
            // Value labels are cut again from their stored whole text to fit the new width.
            if (auto* label = qobject_cast<QLabel*>(control); label && grid == FGrdValues)
                ShowLabelText(label, label->property(kCellTextProperty).toString());
        }
        // Both grids change by the same difference, so the columns after the stretch column move
        // the same way in both.
        grid->resize(grid->width() + grow, grid->height());
    }
    FGrdColumns->EndUpdate();
    FGrdValues->EndUpdate();
}

// Each column's need starts at the larger of its given width and its title plus two insets. Edit
// and masked edit columns stop there; other kinds take each cell control's size hint, and for a
// label the whole text plus its frame, plus one inset. A column can shrink back to its given
// width. The table is rebuilt only when a width changed, and the sum of the column widths is
// returned, without any stretch.
int TFrameControlTable::FitColumnsToContents()
{
    bool changed = false;
    int total = 0;
    const QFontMetrics titleFont = FGrdColumns->fontMetrics();
    for (size_t c = 0; c < FColumns.size(); ++c) {
        TColumn& column = *FColumns[c];
        int need = std::max(column.GivenWidth, titleFont.horizontalAdvance(column.Title) + 2 * kCellInset);
        if (column.ColType != CT_Edit && column.ColType != CT_MaskEdit)
            for (size_t r = 0; r < FRows.size(); ++r)
                if (const QWidget* control = GetControl(int(c), int(r))) {
                    int own = control->sizeHint().width();
                    if (const auto* label = qobject_cast<const QLabel*>(control)) // its whole text, not what shows
                        own = std::max(own, label->fontMetrics().horizontalAdvance(label->property(kCellTextProperty).toString())
                                                + label->width() - label->contentsRect().width());
                    need = std::max(need, own + kCellInset);
                }
        if (need != column.Width) {
            column.Width = need;
            changed = true;
        }
        total += column.Width;
    }
    if (changed)
        RebuildTable();
    return total;
}

void TFrameControlTable::RebuildTable()
{
    if (FBeginUpdateCnt != 0)
        return;
    // The flag stays true for the whole rebuild and is cleared before the tab stops are chained.
    FRebuilding = true;
    FCellHistory.Clear(); // of cells that go now
    FGrdColumns->BeginUpdate();
    FGrdValues->BeginUpdate();
    // The controls go before the cells, while their rows and columns still exist.
    ClearControls();
    ClearCells(*FGrdColumns);
    ClearCells(*FGrdValues);

    // The title grid has one row, one pixel shorter than the title height.
    AddAbsolute(FGrdColumns->RowCollection(), kTitleHeight - 1);
    // The stretch width is recorded here so that ApplyStretch later compares against it.
    FStretchShown = ShownWidth(FStretchCol);
    int width = 0;
    for (size_t c = 0; c < FColumns.size(); ++c) {
        const TColumn& column = *FColumns[c];
        const int shown = ShownWidth(int(c));
        // Both grids get the same column widths, so each title lines up with its column of values.
        AddAbsolute(FGrdColumns->ColumnCollection(), shown);
        AddAbsolute(FGrdValues->ColumnCollection(), shown);
        width += shown;
        auto* title = new QLabel(column.Title, FGrdColumns);
        title->resize(std::max(0, shown - kCellInset), std::min(title->sizeHint().height(), kTitleHeight - 1));
        FGrdColumns->ControlCollection().AddControl(title, int(c), 0);
        title->show();
    }
    int height = 0;
    for (size_t r = 0; r < FRows.size(); ++r) {
        const TRow& row = *FRows[r];
        AddAbsolute(FGrdValues->RowCollection(), row.Height);
        height += row.Height;
        for (size_t c = 0; c < FColumns.size(); ++c)
            CreateControl(int(c), int(r), int(c) < row.Columns.size() ? row.Columns[int(c)] : QString());
    }
    // The value grid is sized to the sum of the widths and row heights, and the scroll area
    // scrolls over that.
    FGrdColumns->resize(width, kTitleHeight);
    FGrdValues->resize(width, height);
    FGrdColumns->EndUpdate();
    FGrdValues->EndUpdate();
    FRebuilding = false;
    ChainCells();
}

void TFrameControlTable::SetTabAfter(QWidget* value)
{
    FTabAfter = value;
    ChainCells();
}

// Does nothing until FTabAfter is set; the stops run row by row, left to right.
void TFrameControlTable::ChainCells()
{
    if (!FTabAfter)
        return;
    QList<QWidget*> stops;
    for (size_t r = 0; r < FRows.size(); ++r)
        for (size_t c = 0; c < FColumns.size(); ++c)
            if (QWidget* control = GetControl(int(c), int(r)))
                stops << TTabOrder::Stops(control);
    TTabOrder::Chain(FTabAfter, stops);
}

QWidget* TFrameControlTable::CreateControl(int c, int r, const QString& text)
{
    const TColumn& column = *FColumns[size_t(c)];
    const TRow& row = *FRows[size_t(r)];
    // For example, table "tbl", row 2, column 1 gives "tbl_2_1"; only counters and buttons are
    // given the name.
    const QString name = objectName() + QLatin1Char('_') + QString::number(r) + QLatin1Char('_') + QString::number(c);
    QWidget* control = nullptr;
    switch (column.ColType) {
    case CT_Label:
        control = new QLabel(FGrdValues);
        break;
    case CT_Edit:
        control = new QLineEdit(FGrdValues);
        break;
    case CT_MaskEdit: {
        auto* edit = new QLineEdit(FGrdValues);
        if (const auto* parameter = dynamic_cast<const TCtrlParamMaskedEdit*>(column.Parameter.get()))
            SetInputMask(edit, ToInputMask(parameter->EditMask));
        control = edit;
        break;
    }
    case CT_CheckBox:
        control = new QCheckBox(FGrdValues);
        break;
    case CT_ComboBox: {
        auto* combo = new QComboBox(FGrdValues);
        if (const auto* parameter = dynamic_cast<const TCtrlParamComboBox*>(column.Parameter.get()))
            combo->addItems(parameter->Items);
        bool isInteger = false;
        // The text is read as an item index; a text that is not an integer selects the first item.
        const int index = text.toInt(&isInteger);
        combo->setCurrentIndex(isInteger ? index : 0);
        control = combo;
        break;
    }
    case CT_UpDownCounter: {
        auto* counter = new TUpDownCounter(FGrdValues);
        if (const auto* parameter = dynamic_cast<const TCtrlParamUpDownCounter*>(column.Parameter.get())) {
            counter->SetMode(parameter->NumberBoxMode);
            counter->SetDecimal(parameter->Decimals);
            counter->SetMinValue(parameter->MinValue);
            counter->SetMaxValue(parameter->MaxValue);
            counter->SetAlignment(parameter->Alignment);
        }
        counter->setObjectName(name);
        control = counter;
        break;
    }
    case CT_Button: {
        auto* button = new QToolButton(FGrdValues);
        ShowButtonFace(button, column, text);
        button->setObjectName(name);
        control = button;
        break;
    }
    }
    if (column.ColType != CT_ComboBox && column.ColType != CT_Button)
        ShowText(control, column, text); // an unreadable check box text leaves it unchecked

    // Never taller than its row.
    control->resize(std::max(0, ShownWidth(c) - kCellInset), std::min(control->sizeHint().height(), row.Height));
    if (auto* label = qobject_cast<QLabel*>(control))
        ShowLabelText(label, text); // cut to the width it got
    // The control is placed at cell (c, r) of the value grid.
    FGrdValues->ControlCollection().AddControl(control, c, r);
    // Connected after the text is shown: building raises no change.
    ConnectControl(control, column.ColType);
    // Row flags that are missing count as visible and enabled.
    ApplyFlags(control, row, c);
    return control;
}

void TFrameControlTable::ShowButtonFace(QToolButton* button, const TColumn& column, const QString& text)
{
    // The text is read as an index into the column's button faces; a text that is not an integer
    // means face 0.
    bool isInteger = false;
    int face = text.toInt(&isInteger);
    if (!isInteger)
        face = 0;
    button->setEnabled(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto* parameter = dynamic_cast<const TCtrlParamButton*>(column.Parameter.get());
    if (!parameter || face < 0 || face >= parameter->Buttons.size())
        return; // no such face: an empty button
    const TButtonParam& param = parameter->Buttons[face];
    button->setText(param.Caption);
    button->setToolTip(param.Hint); // an empty hint shows none
    // An icon is set only when the image index lies within the image list.
    if (param.ImageIdx >= 0 && param.ImageIdx < FImageList.size())
        button->setIcon(FImageList[param.ImageIdx]);
}

// Changes from edits, check boxes, combo boxes and counters go to OnValueChanged, and button
// clicks go to OnBtnClicked. For combo boxes, activated is raised only by the user's choice, so
// the index set while building raises nothing.
void TFrameControlTable::ConnectControl(QWidget* control, TColType kind)
{
    switch (kind) {
    case CT_Label:
        control->installEventFilter(this);
        break;
    case CT_Edit:
    case CT_MaskEdit: {
        auto* edit = static_cast<QLineEdit*>(control);
        connect(edit, &QLineEdit::textChanged, this, [this, control] { OnValueChanged(control); });
        // The Paste of its context menu is the table's, as Ctrl+V is, and so are the steps it makes.
        TEditGuard::SetPaste(edit, [this] { FPaste->trigger(); });
        control->installEventFilter(this); // Ctrl+C and Ctrl+V belong to the table
        break;
    }
    case CT_CheckBox:
        connect(static_cast<QCheckBox*>(control), &QCheckBox::toggled, this, [this, control] { OnValueChanged(control); });
        control->installEventFilter(this); // undo and redo of a row pasted
        break;
    case CT_ComboBox:
        connect(static_cast<QComboBox*>(control), &QComboBox::activated, this,
                [this, control] { OnValueChanged(control); });
        control->installEventFilter(this);
        break;
    case CT_UpDownCounter: {
        auto* counter = static_cast<TUpDownCounter*>(control);
        counter->OnChanged = [this](QObject* sender) { OnValueChanged(sender); };
        // Its number box is typed into as an edit cell is: Ctrl+C, Ctrl+V and its menu's Paste are the table's.
        TEditGuard::SetPaste(NumberEdit(counter), [this] { FPaste->trigger(); });
        counter->NumberBox()->installEventFilter(this);
        break;
    }
    case CT_Button:
        connect(static_cast<QToolButton*>(control), &QToolButton::clicked, this, [this, control] { OnBtnClicked(control); });
        control->installEventFilter(this);
        break;
    }
}

// TControlState touches only the states that differ, so a cell keeping its state does not lose the
// keyboard focus.
void TFrameControlTable::ApplyFlags(QWidget* control, const TRow& row, int c)
{
    TControlState::SetEnabled(control, c >= row.ColEnabled.size() || row.ColEnabled[c]);
    TControlState::SetVisible(control, c >= row.ColVisible.size() || row.ColVisible[c]);
}
