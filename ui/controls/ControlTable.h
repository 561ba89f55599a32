#pragma once

#include "ui/controls/ColoredGridPanel.h"
#include "ui/controls/UndoHistory.h"
#include "ui/controls/UpDownCounter.h"

#include <QIcon>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

// The kind of a column's cells.
enum TColType : int { CT_Label, CT_Edit, CT_MaskEdit, CT_CheckBox, CT_ComboBox, CT_UpDownCounter, CT_Button };

// What a cell control needs beyond its text; each column owns one of the descendants.
class TCtrlParam {
public:
    virtual ~TCtrlParam() = default;
};
class TCtrlParamLabel : public TCtrlParam {};
class TCtrlParamEdit : public TCtrlParam {};
class TCtrlParamMaskedEdit : public TCtrlParam {
public:
    QString EditMask; // "99:99", "999999999;1;0": mask; save literals; blank character
};
class TCtrlParamCheckBox : public TCtrlParam {};
class TCtrlParamComboBox : public TCtrlParam {
public:
    QStringList Items;
};
class TCtrlParamUpDownCounter : public TCtrlParam {
public:
    TNumberBoxMode NumberBoxMode = nbmInteger;
    uint8_t Decimals = 0;
    double MinValue = 0;
    double MaxValue = 0;
    Qt::Alignment Alignment = Qt::AlignLeft;
};
struct TButtonParam {
    QString Caption;
    QString Hint;
    int32_t ImageIdx = -1; // into the table's image list, -1 for none
};
class TCtrlParamButton : public TCtrlParam {
public:
    QList<TButtonParam> Buttons;
};

class TColumn {
public:
    QString Title; // also the column's key for lookups by title
    int32_t Width = 0;
    int32_t GivenWidth = 0; // the width AddColumn gave, below which fitting never narrows it
    TColType ColType = CT_Label;
    std::unique_ptr<TCtrlParam> Parameter;
    bool Editable = false; // only editable columns take pasted values
};

class TRow {
public:
    int32_t Height = 25;
    QStringList Columns; // the text of each cell; a missing entry reads as empty
    QList<bool> ColVisible;
    QList<bool> ColEnabled;
};

// A coloured grid panel that draws its grid lines.
class TLinedGridPanel : public TColoredGridPanel {
public:
    explicit TLinedGridPanel(QWidget* owner = nullptr)
        : TColoredGridPanel(owner)
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The editable table of the program: column titles above a grid of live cell controls, one kind
// per column. The table keeps every cell's text, writes each edit back into it and reports
// changes, selection and button presses to its page; Ctrl+C and Ctrl+V copy and paste a row, or
// the selected text of an edit cell or a counter's number box, as tab-separated text. A row pasted is
// the user's input, as typed: each counter holds its part within its limits and the cell stores what
// it shows, and a part a cell refuses refuses the whole row. It is one step of the selected cell: its
// undo gives back the whole row, its redo pastes it again.
class TFrameControlTable : public QWidget {
public:
    using TOnCellChanged = std::function<void(QObject* Sender, int LCol, int LRow)>;
    using TOnSelectionChanged = std::function<void(QObject* Sender, int LCol, int LRow)>;
    using TOnButtonPressed = std::function<void(QObject* Sender, int LCol, int LRow)>;
    using TColumnList = std::vector<std::unique_ptr<TColumn>>;
    using TRowList = std::vector<std::unique_ptr<TRow>>;

    explicit TFrameControlTable(QWidget* owner = nullptr);
    ~TFrameControlTable() override;

    // Columns. A title already in use (when not empty) is refused: the result is none and a
    // std::unique_ptr<TCtrlParam> handed in stays with the caller.
    TColumn* AddColumn(const QString& LTitle, int LWidth, std::unique_ptr<TCtrlParam>&& LParameter);
    TColumn* AddColumn(const QString& LTitle, int LWidth, TColType LColType);
    bool RemoveColumn(const QString& LTitle);
    bool RemoveColumn(int LIdx);
    int GetColumnIndex(const QString& LTitle) const;
    void ClearColumns();
    const TColumnList& Columns() const { return FColumns; }

    // Rows.
    TRow* AddRow(const QStringList& LColumns) { return AddRow(kDefaultRowHeight, LColumns); }
    TRow* AddRow(int LHeight, const QStringList& LColumns);
    TRow* InsertRow(int LIdx, const QStringList& LColumns) { return InsertRow(LIdx, kDefaultRowHeight, LColumns); }
    TRow* InsertRow(int LIdx, int LHeight, const QStringList& LColumns);
    bool RemoveRow(int LIdx);
    void ClearRows();
    const TRowList& Rows() const { return FRows; }
    static QStringList CreateItemsArray(const QString& LCSVStr, QChar LCSVChar = QLatin1Char(','));

    // Cells.
    QWidget* GetControl(int LCol, int LRow) const;
    QWidget* Control(int LCol, int LRow) const { return GetControl(LCol, LRow); }
    QString GetValue(int LCol, int LRow) const;
    QString Value(int LCol, int LRow) const { return GetValue(LCol, LRow); }
    void SetValue(int LCol, int LRow, const QString& Value);
    bool GetVisible(int LCol, int LRow) const;
    void SetVisible(int LCol, int LRow, bool Value);
    bool GetEnabled(int LCol, int LRow) const;
    void SetEnabled(int LCol, int LRow, bool Value);

    // Display and selection.
    bool ShowColumnTitles() const { return FShowColumnTitles; }
    void SetShowColumnTitles(bool value);
    int SelectedColumn() const { return FSelCol; }
    void SetSelectedColumn(int value);
    int SelectedRow() const { return FSelRow; }
    void SetSelectedRow(int value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool value);
    bool ShowSelection() const { return FShowSelection; }
    void SetShowSelection(bool value);
    bool Focused() const { return FFocused; }

    void BeginUpdate();
    void EndUpdate(); // without a matching BeginUpdate it does nothing
    void Repaint() { RebuildTable(); }
    // Sizes every column to what its title and its label, combo box, counter, check box and
    // button cells need in this desktop's font, never narrower than AddColumn gave it (edit cells
    // scroll their text), so shorter texts take a widened column back. The sum of the column
    // widths after it is the result.
    int FitColumnsToContents();

    // The column that takes the width the value area has beyond all columns, -1 for none; it is
    // never narrower than its own width. A label cell narrower than its text shows its start and
    // an ellipsis.
    int StretchColumn() const { return FStretchCol; }
    void SetStretchColumn(int value);
    // A column's width as shown: with the stretch column's share of the room left.
    int ShownWidth(int LCol) const;

    // The control the cells follow in the Tab order, row by row and column by column; every rebuild
    // chains them after it again. Without one they stand where Qt puts controls made later.
    QWidget* TabAfter() const { return FTabAfter; }
    void SetTabAfter(QWidget* value);

    // Images of the button cells; the hosting page supplies its set.
    QList<QIcon>& ImageList() { return FImageList; }

    QAction* Copy() const { return FCopy; }
    QAction* Paste() const { return FPaste; }
    TLinedGridPanel* GrdColumns() const { return FGrdColumns; }
    TLinedGridPanel* GrdValues() const { return FGrdValues; }
    QScrollArea* vertScroll() const { return FVertScroll; }

    // A cell's text changed by the user, or set by SetValue (reported also when it is the same).
    TOnCellChanged OnCellChanged;
    TOnSelectionChanged OnSelectionChanged;
    TOnButtonPressed OnButtonPressed;

    // The index of the cell a position falls in: the first whose running sum of sizes passes it,
    // else the last; -1 without cells.
    static int GetCellAtPoint(const std::vector<int>& sizes, int position);
    // The platform's edit mask ("mask;save literals;blank") as a Qt input mask.
    static QString ToInputMask(const QString& editMask);
    // Gives the edit a Qt input mask whose digit positions take the ASCII digits 0 to 9 only (Qt's mask
    // alone takes any Unicode number there) and which takes no NUL. A key, paste or text set that
    // brings another character is refused as a whole: the edit keeps its text, and a user's edit
    // also its caret and selection.
    static void SetInputMask(QLineEdit* edit, const QString& inputMask);
    // The text of a masked edit with that edit mask, from the edit's display text. A mask with "!"
    // takes blanks as leading: what was entered stands right-aligned in each run of input positions.
    // Blanks read as the mask's blank character.
    static QString MaskedText(const QString& editMask, const QString& displayText);
    // A check box text: a number (not 0 is checked) or True/False in any case; false if unreadable.
    static bool ReadCheckText(const QString& text, bool& checked);

    static constexpr int kDefaultRowHeight = 25;
    static constexpr int kTitleHeight = 16;
    static constexpr int kScrollIncrement = 43;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArrangeGrids();
    void ApplyStretch();
    // A label cell shows as much of its text as its width allows, ending in an ellipsis where cut.
    static void ShowLabelText(QLabel* label, const QString& text);
    void RebuildTable();
    void ChainCells();
    void ClearControls();
    QWidget* CreateControl(int c, int r, const QString& text);
    void ConnectControl(QWidget* control, TColType kind);
    void ShowButtonFace(QToolButton* button, const TColumn& column, const QString& text);
    bool ShowText(QWidget* control, const TColumn& column, const QString& text);
    // Whether the text is the index of one of the list's entries, or -1 for none.
    static bool NamesEntry(const QComboBox* combo, const QString& text);
    // Whether the column's masked cells refuse the text as their whole content.
    bool RefusesText(int LCol, const QString& text) const;
    // What the cell takes of a part of a row the user pastes, as the user's own input: a counter's
    // number held within its limits and rounded as it shows it, a drop-down's index of one of its
    // entries; none for a text the cell refuses.
    std::optional<QString> PastedText(int LCol, int LRow, const QString& part) const;
    // A counter cell's text for its value.
    static QString NumberText(double value);
    // The line edit of a counter cell's number box, which the user types into.
    static QLineEdit* NumberEdit(QWidget* cell);
    static QString MaskedText(const TColumn& column, const QLineEdit* edit);
    void ApplyFlags(QWidget* control, const TRow& row, int c);
    bool GetControlCell(const QObject* control, int& column, int& row) const;
    // The cell of a cell control or of a control inside one (a counter's number box).
    bool GetHoldingCell(const QObject* control, int& column, int& row) const;
    bool ValidCell(int LCol, int LRow) const;
    QLineEdit* SelectedLineEdit() const;
    QLineEdit* SelectedNumberEdit() const;

    void OnValueChanged(QObject* Sender);
    // The stored text of a cell, the row's texts lengthened to reach it.
    QString& CellText(int LCol, int LRow);
    // Tells the page of a cell's change; a page's failing handler must not break the table's event.
    void ReportCell(int LCol, int LRow);
    // Stores the text, shows it and reports it, as SetValue does, without ending the cell's history.
    void PutValue(int LCol, int LRow, const QString& Value);
    void SetControlValue(int LCol, int LRow, const QString& text);
    void OnFocused(QObject* Sender);
    void OnFocusLost();
    void OnBtnClicked(QObject* Sender);
    void OnTableMouseDown(const QPoint& position);
    void FocusChanged(QWidget* now);
    void UpdateSelection();
    void ActionExecute(QAction* Sender);
    void CopyCells();
    void PasteCells();
    void PasteText(QLineEdit* edit, const QString& part);
    void PasteRow(const QStringList& parts);
    // Undoes (true) and redoes (false) a row pasted from the cell home, when the row still holds in
    // its editable cells what the paste left, or what it held before; says whether it could.
    TUndoReach RowReach(int LRow, const QStringList& before, const QStringList& after, QWidget* home);
    bool PutRow(int LRow, const QStringList& texts, const QStringList& expected, const QWidget* home);
    bool EditableTextsEqual(const QStringList& a, const QStringList& b) const;
    // A row put by a paste, its undo or its redo is the step of the cell it came from: an undo in
    // another cell of the row reaches no further back.
    void EndRowHistories(int LRow, const QWidget* home);
    void EndCellHistory(QWidget* cell);
    void RevertCell(QWidget* cell, bool undo);

    QWidget* FTitleStrip;
    TLinedGridPanel* FGrdColumns;
    QScrollArea* FVertScroll;
    TLinedGridPanel* FGrdValues;
    QAction* FCopy;
    QAction* FPaste;
    QList<QIcon> FImageList;
    QMetaObject::Connection FFocusConnection;
    TColumnList FColumns;
    TRowList FRows;
    bool FShowColumnTitles = true;
    int32_t FBeginUpdateCnt = 0;
    int32_t FSelCol = -1;
    int32_t FSelRow = -1;
    bool FRowSelect = false;
    bool FShowSelection = true;
    bool FFocused = false;
    bool FRebuilding = false; // focus moves while cell controls are replaced mean nothing
    bool FSettingValue = false; // within SetValue, which reports also a text the cell held already
    // The rows pasted from a cell that keeps no history of its own (a drop-down list, a check box,
    // a button), for that cell's undo and redo keys.
    TUndoHistory FCellHistory;
    QPointer<QWidget> FCellHistoryOf;
    int32_t FStretchCol = -1;
    int32_t FStretchShown = 0; // the stretch column's width in the grids
    QPointer<QWidget> FTabAfter;
};
