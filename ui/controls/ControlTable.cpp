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
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCellInset = 2; // a cell control is this much narrower than its column
constexpr QChar kDefaultMaskBlank = QLatin1Char('_');
// The blank of a Qt mask whose blanks lead: apart from every digit, so that what was entered can be
// told from the blanks and moved to the right when the text is read.
constexpr QChar kLeadingBlankQt = QLatin1Char(' ');

QChar MaskBlank(const QStringList& editMaskFields)
{
    const QString blankField = editMaskFields.value(2);
    return blankField.isEmpty() ? kDefaultMaskBlank : blankField[0];
}

// The display positions of an edit mask: true where a character is entered, false for a literal.
struct TMaskLayout {
    QList<bool> input;
    bool leadingBlanks = false; // "!"
};

TMaskLayout ReadMaskLayout(const QString& mask)
{
    static const QString inputs = QStringLiteral("LlAaCc09#");
    TMaskLayout layout;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar ch = mask[i];
        if (ch == QLatin1Char('\\')) {
            if (++i < mask.size())
                layout.input.append(false);
        } else if (ch == QLatin1Char('!')) {
            layout.leadingBlanks = true;
        } else if (ch != QLatin1Char('<') && ch != QLatin1Char('>')) {
            layout.input.append(inputs.contains(ch));
        }
    }
    return layout;
}

void AddAbsolute(TColoredCellCollection& cells, int size)
{
    TColoredCellItem* item = cells.Add();
    item->SetSizeStyle(ssAbsolute);
    item->SetValue(size);
}

const char* const kCellTextProperty = "cellText";

void ClearCells(TColoredCustomGridPanel& grid)
{
    grid.RowCollection().Clear();
    grid.ColumnCollection().Clear();
}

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

// The characters a Qt input mask takes that no reader of the text takes: in a digit position any
// Unicode number ("¼", "²", "٣", "５"), which reads as no digit, and NUL in any position, which the edit
// shows and reads as a blank.
class TMaskDigits {
public:
    explicit TMaskDigits(const QString& inputMask)
    {
        // The display positions as Qt reads the mask: up to the first ";", "\" makes the next
        // character a literal, the case switches and brackets take no position.
        static const QString noPosition = QStringLiteral("<>!{}[]");
        static const QString digits = QStringLiteral("90Dd#HhBb");
        const QString mask = inputMask.left(inputMask.indexOf(QLatin1Char(';')));
        bool escaped = false;
        for (QChar c : mask) {
            if (escaped) {
                FDigit.append(false);
                escaped = false;
            } else if (c == QLatin1Char('\\')) {
                escaped = true;
            } else if (!noPosition.contains(c)) {
                FDigit.append(digits.contains(c));
            }
        }
    }

    // Whether the edit's text, as the mask placed it (blanks and literals in their positions), holds
    // a character refused.
    bool Refuses(const QString& placed) const
    {
        for (qsizetype i = 0; i < placed.size(); ++i)
            if (IsControl(placed[i]) || (i < FDigit.size() && FDigit[i] && IsForeignNumber(placed[i])))
                return true;
        return false;
    }

    // Whether any mask could refuse a character of the text; plain digits and letters never are.
    static bool MayRefuse(const QString& text)
    {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return IsControl(c) || IsForeignNumber(c); });
    }

private:
    static bool IsControl(QChar c) { return c.unicode() < 0x20; }
    static bool IsForeignNumber(QChar c) { return c.isNumber() && (c < QLatin1Char('0') || c > QLatin1Char('9')); }

    QList<bool> FDigit; // per display position: a digit is entered there
};

// Refuses as a whole every change that brings such a character. The line edit undoes a refused
// edit of the user's, with its caret and selection; a text set by code it cannot undo, and that
// gives way to the text the edit held before.
class TMaskDigitValidator : public QValidator {
public:
    TMaskDigitValidator(const QString& inputMask, QLineEdit* edit)
        : QValidator(edit)
        , FDigits(inputMask)
        , FEdit(edit)
        , FAccepted(edit->displayText())
    {
    }

    State validate(QString& input, int&) const override
    {
        if (!FDigits.Refuses(input)) {
            FAccepted = input;
            return Acceptable;
        }
        // A text set by code has left the edit no step to undo; an edit of the user's has.
        if (FEdit->isUndoAvailable())
            return Invalid;
        input = FAccepted;
        return Acceptable;
    }

private:
    TMaskDigits FDigits;
    QLineEdit* FEdit;
    mutable QString FAccepted; // the edit's text as last accepted, blanks and literals included
};

// Whether an edit with that input mask refuses the text set as its whole content.
bool MaskRefuses(const QString& inputMask, const QString& text)
{
    if (!TMaskDigits::MayRefuse(text))
        return false;
    // Where the mask places each character, as a line edit of its own shows.
    class TPlacement : public QValidator {
    public:
        State validate(QString& input, int&) const override
        {
            Placed = input;
            return Acceptable;
        }
        mutable QString Placed;
    } placement;
    QLineEdit probe;
    probe.setInputMask(inputMask);
    probe.setValidator(&placement);
    probe.setText(text);
    return TMaskDigits(inputMask).Refuses(placement.Placed);
}

} // namespace

// ---- TLinedGridPanel ----

void TLinedGridPanel::paintEvent(QPaintEvent* event)
{
    TColoredGridPanel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(ToQColor(clBtnShadow, palette()), 1, Qt::SolidLine));
    const QRect client = rect();
    int x = 0;
    for (int c = 0; c + 1 < ColumnCollection().Count(); ++c) {
        x += ColumnCollection()[c]->Size();
        painter.drawLine(x, client.top(), x, client.bottom());
    }
    int y = 0;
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
    FVertScroll->setWidgetResizable(false);
    FVertScroll->setWidget(FGrdValues);
    FVertScroll->verticalScrollBar()->setSingleStep(kScrollIncrement);
    FVertScroll->viewport()->installEventFilter(this); // the stretch column follows its width
    connect(FVertScroll->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { FGrdColumns->move(-value, 0); });
    FGrdValues->installEventFilter(this);

    for (QAction* action : {FCopy, FPaste}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setEnabled(false);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { ActionExecute(action); });
    }
    FCopy->setShortcut(QKeySequence::Copy);
    FPaste->setShortcut(QKeySequence::Paste);

    FFocusConnection = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* now) { FocusChanged(now); });
    ArrangeGrids();
}

TFrameControlTable::~TFrameControlTable()
{
    // The children are freed after this part of the table: nothing may reach it any more.
    disconnect(FFocusConnection);
    ++FBeginUpdateCnt;
    ClearControls();
}

void TFrameControlTable::resizeEvent(QResizeEvent*)
{
    ArrangeGrids();
}

void TFrameControlTable::ArrangeGrids()
{
    if (FBeginUpdateCnt != 0)
        return;
    FTitleStrip->setVisible(FShowColumnTitles);
    FTitleStrip->setGeometry(0, 0, width(), kTitleHeight);
    const int top = FShowColumnTitles ? FGrdColumns->height() + 1 : 0;
    FVertScroll->setGeometry(0, top, width(), std::max(0, height() - top));
}

void TFrameControlTable::SetShowColumnTitles(bool value)
{
    FShowColumnTitles = value;
    ArrangeGrids();
}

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
    if (!LTitle.isEmpty() && GetColumnIndex(LTitle) >= 0)
        return nullptr;
    auto column = std::make_unique<TColumn>();
    column->Title = LTitle;
    column->Width = column->GivenWidth = LWidth;
    column->ColType = KindOf(LParameter.get());
    column->Parameter = LParameter ? std::move(LParameter) : NewParameter(CT_Label);
    column->Editable = column->ColType != CT_Label && column->ColType != CT_Button;
    FColumns.push_back(std::move(column));
    TColumn* added = FColumns.back().get();
    RebuildTable();
    return added;
}

TColumn* TFrameControlTable::AddColumn(const QString& LTitle, int LWidth, TColType LColType)
{
    return AddColumn(LTitle, LWidth, NewParameter(LColType));
}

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

void TFrameControlTable::ClearColumns()
{
    while (!FColumns.empty())
        RemoveColumn(0);
}

TRow* TFrameControlTable::AddRow(int LHeight, const QStringList& LColumns)
{
    return InsertRow(int(FRows.size()), LHeight, LColumns);
}

TRow* TFrameControlTable::InsertRow(int LIdx, int LHeight, const QStringList& LColumns)
{
    auto row = std::make_unique<TRow>();
    row->Height = LHeight;
    row->Columns = LColumns;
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

QStringList TFrameControlTable::CreateItemsArray(const QString& LCSVStr, QChar LCSVChar)
{
    return LCSVStr.split(LCSVChar, Qt::KeepEmptyParts);
}

// ---- rebuilding ----

void TFrameControlTable::ClearControls()
{
    for (TLinedGridPanel* grid : {FGrdColumns, FGrdValues}) {
        TColoredControlCollection& controls = grid->ControlCollection();
        while (controls.Count() > 0) {
            QWidget* control = controls[controls.Count() - 1]->Control();
            controls.RemoveControl(control);
            control->removeEventFilter(this);
            disconnect(control, nullptr, this, nullptr);
            if (auto* counter = dynamic_cast<TUpDownCounter*>(control))
                counter->OnChanged = nullptr;
            // The control may be the one whose event is running now (a button removing its row).
            control->hide();
            control->deleteLater();
        }
    }
}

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
    if (FBeginUpdateCnt != 0 || FStretchCol < 0 || size_t(FStretchCol) >= FColumns.size() || shown == FStretchShown)
        return;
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
            if (auto* label = qobject_cast<QLabel*>(control); label && grid == FGrdValues)
                ShowLabelText(label, label->property(kCellTextProperty).toString());
        }
        grid->resize(grid->width() + grow, grid->height());
    }
    FGrdColumns->EndUpdate();
    FGrdValues->EndUpdate();
}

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
    FRebuilding = true;
    FGrdColumns->BeginUpdate();
    FGrdValues->BeginUpdate();
    ClearControls();
    ClearCells(*FGrdColumns);
    ClearCells(*FGrdValues);

    AddAbsolute(FGrdColumns->RowCollection(), kTitleHeight - 1);
    FStretchShown = ShownWidth(FStretchCol);
    int width = 0;
    for (size_t c = 0; c < FColumns.size(); ++c) {
        const TColumn& column = *FColumns[c];
        const int shown = ShownWidth(int(c));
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
    FGrdValues->ControlCollection().AddControl(control, c, r);
    // Connected after the text is shown: building raises no change.
    ConnectControl(control, column.ColType);
    ApplyFlags(control, row, c);
    return control;
}

void TFrameControlTable::ShowButtonFace(QToolButton* button, const TColumn& column, const QString& text)
{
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
    if (param.ImageIdx >= 0 && param.ImageIdx < FImageList.size())
        button->setIcon(FImageList[param.ImageIdx]);
}

void TFrameControlTable::ConnectControl(QWidget* control, TColType kind)
{
    switch (kind) {
    case CT_Label:
        control->installEventFilter(this);
        break;
    case CT_Edit:
    case CT_MaskEdit:
        connect(static_cast<QLineEdit*>(control), &QLineEdit::textChanged, this,
                [this, control] { OnValueChanged(control); });
        control->installEventFilter(this); // Ctrl+C and Ctrl+V belong to the table
        break;
    case CT_CheckBox:
        connect(static_cast<QCheckBox*>(control), &QCheckBox::toggled, this, [this, control] { OnValueChanged(control); });
        break;
    case CT_ComboBox:
        connect(static_cast<QComboBox*>(control), &QComboBox::activated, this,
                [this, control] { OnValueChanged(control); });
        break;
    case CT_UpDownCounter:
        static_cast<TUpDownCounter*>(control)->OnChanged = [this](QObject* sender) { OnValueChanged(sender); };
        break;
    case CT_Button:
        connect(static_cast<QToolButton*>(control), &QToolButton::clicked, this, [this, control] { OnBtnClicked(control); });
        break;
    }
}

void TFrameControlTable::ApplyFlags(QWidget* control, const TRow& row, int c)
{
    TControlState::SetEnabled(control, c >= row.ColEnabled.size() || row.ColEnabled[c]);
    TControlState::SetVisible(control, c >= row.ColVisible.size() || row.ColVisible[c]);
}

// ---- texts ----

bool TFrameControlTable::ReadCheckText(const QString& text, bool& checked)
{
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (isNumber) {
        checked = number != 0;
        return true;
    }
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        checked = true;
        return true;
    }
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        checked = false;
        return true;
    }
    return false;
}

QString TFrameControlTable::ToInputMask(const QString& editMask)
{
    const QStringList fields = editMask.split(QLatin1Char(';'));
    const QString mask = fields.value(0);
    QChar blank = MaskBlank(fields);
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!{}[];\\");
    QString result;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar ch = mask[i];
        switch (ch.unicode()) {
        case '\\':
            if (i + 1 < mask.size())
                result += QLatin1Char('\\') + mask[++i];
            continue;
        case '!': // leading blanks: Qt keeps no such mode, MaskedText moves them to the front
            blank = kLeadingBlankQt;
            continue;
        case '<':
            if (i + 1 < mask.size() && mask[i + 1] == QLatin1Char('>')) {
                result += QLatin1Char('!');
                ++i;
            } else {
                result += ch;
            }
            continue;
        case '>':
        case '#':
            result += ch;
            continue;
        case 'L': result += QLatin1Char('A'); continue;
        case 'l': result += QLatin1Char('a'); continue;
        case 'A': result += QLatin1Char('N'); continue;
        case 'a': result += QLatin1Char('n'); continue;
        case 'C': result += QLatin1Char('X'); continue;
        case 'c': result += QLatin1Char('x'); continue;
        case '0': result += QLatin1Char('9'); continue; // a digit that must be given
        case '9': result += QLatin1Char('0'); continue; // a digit that may be left blank
        default:
            break;
        }
        if (qtSpecial.contains(ch))
            result += QLatin1Char('\\');
        result += ch;
    }
    return result + QLatin1Char(';') + blank;
}

void TFrameControlTable::SetInputMask(QLineEdit* edit, const QString& inputMask)
{
    edit->setInputMask(inputMask);
    edit->setValidator(new TMaskDigitValidator(inputMask, edit));
    // The validator's refusal undoes the edit: from an odd selection left by a redo, that writes a
    // NUL into the text.
    TEditGuard::Watch(edit);
}

bool TFrameControlTable::RefusesText(int LCol, const QString& text) const
{
    const TColumn& column = *FColumns[size_t(LCol)];
    const auto* parameter = dynamic_cast<const TCtrlParamMaskedEdit*>(column.Parameter.get());
    return column.ColType == CT_MaskEdit && parameter && MaskRefuses(ToInputMask(parameter->EditMask), text);
}

QString TFrameControlTable::MaskedText(const QString& editMask, const QString& displayText)
{
    const QStringList fields = editMask.split(QLatin1Char(';'));
    const TMaskLayout layout = ReadMaskLayout(fields.value(0));
    if (!layout.leadingBlanks)
        return displayText; // Qt shows the blanks as the mask's blank character itself
    const QChar blank = MaskBlank(fields);
    QString text = displayText;
    const qsizetype size = std::min(text.size(), layout.input.size());
    for (qsizetype start = 0; start < size;) {
        if (!layout.input[start]) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < size && layout.input[end])
            ++end;
        qsizetype entered = end;
        while (entered > start && text[entered - 1] == kLeadingBlankQt)
            --entered;
        QString run = QString(end - entered, kLeadingBlankQt) + text.mid(start, entered - start);
        text.replace(start, end - start, run.replace(kLeadingBlankQt, blank));
        start = end;
    }
    return text;
}

QString TFrameControlTable::MaskedText(const TColumn& column, const QLineEdit* edit)
{
    const auto* parameter = dynamic_cast<const TCtrlParamMaskedEdit*>(column.Parameter.get());
    return parameter ? MaskedText(parameter->EditMask, edit->displayText()) : edit->displayText();
}
