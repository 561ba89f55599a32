#include "ui/controls/ControlTable.h"

#include "core/MainThread.h"
#include "ui/controls/EditGuard.h"
#include "tests/support/CounterTest.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TabWalk.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

enum Col { cName, cTime, cKind, cCount, cOn, cNote, cAct, cColumns };

struct Event {
    int col;
    int row;
    bool operator==(const Event&) const = default;
};

class ControlTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        TEditGuard::Install(); // as the main window does
        FWindow = std::make_unique<QWidget>();
        FWindow->resize(700, 300);
        auto* layout = new QVBoxLayout(FWindow.get());
        FTable = new TFrameControlTable(FWindow.get());
        FTable->setObjectName("tblTest");
        FOutside = new QLineEdit(FWindow.get());
        layout->addWidget(FTable);
        layout->addWidget(FOutside);
        FTable->OnCellChanged = [this](QObject* sender, int col, int row) {
            EXPECT_EQ(sender, FTable);
            FChanged.push_back({col, row});
        };
        FTable->OnSelectionChanged = [this](QObject*, int col, int row) { FSelections.push_back({col, row}); };
        FTable->OnButtonPressed = [this](QObject*, int col, int row) { FPressed.push_back({col, row}); };
    }
    void TearDown() override { FWindow.reset(); }

    // The table of every kind the pages use, as a page builds it.
    void BuildAllKinds(int rows = 3)
    {
        FTable->BeginUpdate();
        FTable->AddColumn("Name", 80, CT_Edit);
        auto mask = std::make_unique<TCtrlParamMaskedEdit>();
        mask->EditMask = "99:99";
        FTable->AddColumn("Time", 60, std::move(mask));
        auto kinds = std::make_unique<TCtrlParamComboBox>();
        kinds->Items = {"a", "b", "c"};
        FTable->AddColumn("Kind", 60, std::move(kinds));
        auto count = std::make_unique<TCtrlParamUpDownCounter>();
        count->MaxValue = 100;
        FTable->AddColumn("Count", 70, std::move(count));
        FTable->AddColumn("On", 40, CT_CheckBox);
        FTable->AddColumn("Note", 60, CT_Label);
        auto act = std::make_unique<TCtrlParamButton>();
        act->Buttons = {{"Del", "Remove the row", -1}, {"Add", "", -1}};
        FTable->AddColumn("Act", 60, std::move(act));
        for (int r = 0; r < rows; ++r)
            FTable->AddRow({QString("n%1").arg(r), "12:30", "1", "7", "0", QString("note %1").arg(r), "0"});
        FTable->EndUpdate();
    }

    // Two counter columns: whole numbers from 0 to 30, numbers with one decimal from rangeMin to 50.
    void AddGuardAndRange(double rangeMin)
    {
        auto guard = std::make_unique<TCtrlParamUpDownCounter>();
        guard->MaxValue = 30;
        FTable->AddColumn("Guard", 70, std::move(guard));
        auto range = std::make_unique<TCtrlParamUpDownCounter>();
        range->NumberBoxMode = nbmFloat;
        range->Decimals = 1;
        range->MinValue = rangeMin;
        range->MaxValue = 50;
        FTable->AddColumn("Range", 80, std::move(range));
    }

    // A table of plain columns of the given kinds, titled by their index.
    void BuildPlain(std::initializer_list<TColType> kinds, const QList<QStringList>& rows)
    {
        FTable->BeginUpdate();
        int i = 0;
        for (TColType kind : kinds)
            FTable->AddColumn(QString::number(i++), 60, kind);
        for (const QStringList& row : rows)
            FTable->AddRow(row);
        FTable->EndUpdate();
    }

    template <class T>
    T* Cell(int col, int row) const
    {
        return qobject_cast<T*>(FTable->GetControl(col, row));
    }
    TColor Colour(int col, int row) const { return FTable->GrdValues()->GetCellColor(col, row); }
    void Show() { ASSERT_TRUE(ShowActive(FWindow.get())); }
    void Focus(QWidget* widget)
    {
        widget->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget->hasFocus(); }));
    }
    void Keys(QWidget* widget, QKeySequence::StandardKey key)
    {
        const QKeySequence sequence(key);
        QTest::keyClick(widget, Qt::Key(sequence[0].key()), sequence[0].keyboardModifiers());
    }
    // The keys in the cell, or the entry of its context menu.
    void KeysOrMenu(QWidget* cell, bool menu, QKeySequence::StandardKey key, TEditMenuEntry entry)
    {
        if (menu)
            ASSERT_TRUE(ChooseFromContextMenu(cell, entry));
        else
            Keys(cell, key);
    }

    std::unique_ptr<QWidget> FWindow;
    TFrameControlTable* FTable = nullptr;
    QLineEdit* FOutside = nullptr;
    std::vector<Event> FChanged;
    std::vector<Event> FSelections;
    std::vector<Event> FPressed;
};

TEST_F(ControlTableTest, BuildsOneControlPerCellAndRaisesNothing)
{
    BuildAllKinds();
    EXPECT_TRUE(FChanged.empty());
    EXPECT_TRUE(FSelections.empty());
    EXPECT_EQ(FTable->GrdValues()->ColumnCollection().Count(), cColumns);
    EXPECT_EQ(FTable->GrdValues()->RowCollection().Count(), 3);
    EXPECT_EQ(FTable->GrdColumns()->ColumnCollection().Count(), cColumns);
    EXPECT_EQ(qobject_cast<QLabel*>(FTable->GrdColumns()->ControlCollection().Controls(3, 0))->text(), "Count");

    EXPECT_EQ(Cell<QLineEdit>(cName, 1)->text(), "n1");
    EXPECT_EQ(Cell<QLineEdit>(cTime, 1)->displayText(), "12:30");
    EXPECT_EQ(Cell<QComboBox>(cKind, 1)->currentIndex(), 1);
    auto* counter = dynamic_cast<TUpDownCounter*>(FTable->GetControl(cCount, 1));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Value(), 7);
    EXPECT_EQ(counter->objectName(), "tblTest_1_3");
    EXPECT_FALSE(Cell<QCheckBox>(cOn, 1)->isChecked());
    EXPECT_EQ(Cell<QLabel>(cNote, 1)->text(), "note 1");
    EXPECT_EQ(Cell<QToolButton>(cAct, 1)->text(), "Del");
    EXPECT_EQ(Cell<QToolButton>(cAct, 1)->toolTip(), "Remove the row");
    EXPECT_EQ(Cell<QToolButton>(cAct, 1)->objectName(), "tblTest_1_6");

    // Each control sits at its cell's top left, 2 pixels narrower than its column.
    const QRect cell = FTable->GrdValues()->GetCellRect(cKind, 2);
    EXPECT_EQ(FTable->GetControl(cKind, 2)->geometry().topLeft(), cell.topLeft());
    EXPECT_EQ(FTable->GetControl(cKind, 2)->width(), 58);
}

TEST_F(ControlTableTest, SetValueStoresShowsAndReportsByTheKindOfCell)
{
    BuildAllKinds(1);
    struct Case {
        int col;
        const char* text;
        int changes; // OnCellChanged raised
        const char* stored;
        int shown = -2; // the entry a drop-down shows
    } cases[] = {
        {cName, "abc", 2, "abc"},   // the edit reports its own change too
        {cName, "abc", 1, "abc"},   // same text: only the table's report
        {cTime, "08:15", 2, "08:15"},
        {cKind, "2", 1, "2", 2},    // a drop-down reports user choices only
        // A value naming no entry shows none, never the entry of the value before; the cell keeps it.
        {cKind, "3", 1, "3", -1},
        {cKind, "1", 1, "1", 1},
        {cKind, "-2", 1, "-2", -1},
        {cKind, "0", 1, "0", 0},
        {cKind, "x", 0, "x", -1},   // not an index: nothing to report
        {cKind, "-1", 1, "-1", -1},
        {cKind, "6", 1, "6", -1},
        {cCount, "42", 2, "42"},    // the counter's position moves
        {cCount, "42", 1, "42"},
        {cCount, "abc", 2, "-1"},   // no number: -1, shown at the minimum and kept as given
        {cOn, "True", 2, "-1"},
        {cOn, "1", 1, "-1"},
        {cOn, "0", 2, "0"},
        {cOn, "maybe", 0, "maybe"}, // unreadable: the box keeps its state
        {cNote, "x", 1, "x"},
        {cAct, "1", 1, "1"},
    };
    for (const Case& c : cases) {
        FChanged.clear();
        FTable->SetValue(c.col, 0, c.text);
        EXPECT_EQ(FChanged.size(), size_t(c.changes)) << c.col << " " << c.text;
        for (const Event& e : FChanged)
            EXPECT_EQ(e, (Event{c.col, 0})) << c.col << " " << c.text;
        EXPECT_EQ(FTable->GetValue(c.col, 0), c.stored) << c.col << " " << c.text;
        if (c.shown != -2) {
            EXPECT_EQ(Cell<QComboBox>(cKind, 0)->currentIndex(), c.shown) << c.text;
        }
    }
    EXPECT_FALSE(Cell<QCheckBox>(cOn, 0)->isChecked());
    EXPECT_EQ(Cell<QToolButton>(cAct, 0)->text(), "Del"); // the face changes at the next rebuild
    // The value beyond the entries stays through a user's change of another cell and a rebuild.
    Cell<QLineEdit>(cName, 0)->setText("other");
    EXPECT_EQ(FTable->GetValue(cKind, 0), "6");
    FTable->Repaint();
    EXPECT_EQ(Cell<QToolButton>(cAct, 0)->text(), "Add");
    EXPECT_EQ(FTable->GetValue(cKind, 0), "6");
    EXPECT_EQ(Cell<QComboBox>(cKind, 0)->currentIndex(), -1);
}

TEST_F(ControlTableTest, UserEditsAreStoredAsTextsOfTheirKind)
{
    BuildAllKinds(1);
    Show();
    const QPoint box(6, Cell<QCheckBox>(cOn, 0)->height() / 2);
    QTest::mouseClick(Cell<QCheckBox>(cOn, 0), Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(FTable->GetValue(cOn, 0), "-1");
    QTest::mouseClick(Cell<QCheckBox>(cOn, 0), Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(FTable->GetValue(cOn, 0), "0");

    auto* kind = Cell<QComboBox>(cKind, 0);
    kind->setCurrentIndex(-1);
    emit kind->activated(-1);
    EXPECT_EQ(FTable->GetValue(cKind, 0), "-1");

    QTest::mouseClick(dynamic_cast<TUpDownCounter*>(FTable->GetControl(cCount, 0))->UpDown()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(FTable->GetValue(cCount, 0), "8");

    Focus(Cell<QLineEdit>(cName, 0));
    QTest::keyClick(Cell<QLineEdit>(cName, 0), Qt::Key_End);
    QTest::keyClicks(Cell<QLineEdit>(cName, 0), "xy");
    EXPECT_EQ(FTable->GetValue(cName, 0), "n0xy");
    EXPECT_EQ(FChanged.back(), (Event{cName, 0}));
}

// A number beyond a counter cell's range shows at the limit but stays the cell's text through
// rebuilds and edits of other cells, until the counter itself is changed.
TEST_F(ControlTableTest, ACounterCellKeepsANumberItCannotShowUntilItIsChanged)
{
    BuildAllKinds(2);
    Show();
    auto counter = [&] { return dynamic_cast<TUpDownCounter*>(FTable->GetControl(cCount, 0)); };
    FTable->SetValue(cCount, 0, "150");
    EXPECT_EQ(counter()->Value(), 100);
    EXPECT_EQ(FTable->GetValue(cCount, 0), "150");
    FTable->Repaint();
    EXPECT_EQ(counter()->Value(), 100);
    FTable->SetValue(cName, 0, "other");
    Cell<QComboBox>(cKind, 0)->setCurrentIndex(2);
    emit Cell<QComboBox>(cKind, 0)->activated(2);
    QTest::mouseClick(dynamic_cast<TUpDownCounter*>(FTable->GetControl(cCount, 1))->UpDown()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(FTable->GetValue(cCount, 0), "150");
    EXPECT_EQ(FTable->GetValue(cCount, 1), "8");

    // Typed, the number shown is the cell's, also when the counter showed it already.
    FChanged.clear();
    RetypeLastDigit(counter());
    EXPECT_EQ(FTable->GetValue(cCount, 0), "100");
    EXPECT_EQ(FChanged, (std::vector<Event>{{cCount, 0}}));

    FTable->SetValue(cCount, 0, "150");
    QTest::mouseClick(counter()->UpDown()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(FTable->GetValue(cCount, 0), "99");
}

// A number typed into a counter cell beyond its column's limits shows as typed; when the typing ends
// the cell holds the nearer limit and stores it: never the digits left before a refused one.
TEST_F(ControlTableTest, ANumberTypedBeyondACounterCellsLimitsIsStoredAsTheLimit)
{
    FTable->BeginUpdate();
    AddGuardAndRange(1);
    FTable->AddRow({"12", "2.5"});
    FTable->EndUpdate();
    Show();
    auto counter = [&](int col) { return dynamic_cast<TUpDownCounter*>(FTable->GetControl(col, 0)); };
    struct Case {
        const char* what;
        int col;
        const char* typed;
        TTypingEnd end;
        QStringList stored; // the cell's text at each change
        QWidget* focus;
    } const cases[] = {
        {"within the limits", 0, "17", teTab, {"1", "17"}, counter(1)->NumberBox()},
        {"beyond the maximum", 0, "45", teTab, {"4", "30"}, counter(1)->NumberBox()},
        {"below the minimum", 0, "-7", teEnter, {"0"}, counter(0)->NumberBox()},
        {"float beyond the maximum", 1, "75.5", teTab, {"7", "50"}, FOutside},
        {"float below the minimum", 1, "0.5", teEnter, {"1"}, counter(1)->NumberBox()},
        {"ended by the arrow down", 0, "45", teArrowDown, {"4", "30", "29"}, counter(0)->NumberBox()},
    };
    QStringList stored;
    FTable->OnCellChanged = [&](QObject*, int col, int row) { stored << FTable->GetValue(col, row); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FTable->SetValue(0, 0, "12");
        FTable->SetValue(1, 0, "2.5");
        stored.clear();
        const testing::AssertionResult typed = TypeOverCounter(counter(c.col), c.typed);
        EXPECT_TRUE(typed);
        if (!typed)
            continue;
        EndTyping(counter(c.col), c.end);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(FTable->GetValue(c.col, 0), c.stored.back());
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
    }
}

TEST_F(ControlTableTest, FloatCountersStoreShortestTextWithAPoint)
{
    FTable->BeginUpdate();
    auto param = std::make_unique<TCtrlParamUpDownCounter>();
    param->NumberBoxMode = nbmFloat;
    param->Decimals = 2;
    param->MaxValue = 50;
    FTable->AddColumn("Value", 80, std::move(param));
    FTable->AddRow({"1.5"});
    FTable->EndUpdate();
    auto* counter = dynamic_cast<TUpDownCounter*>(FTable->GetControl(0, 0));
    EXPECT_DOUBLE_EQ(counter->Value(), 1.5);
    QTest::mouseClick(counter->UpDown()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(FTable->GetValue(0, 0), "1.6");
}

TEST_F(ControlTableTest, MaskedEditsReadBlanksAsTheBlankCharacter)
{
    struct Case {
        const char* editMask;
        const char* inputMask;
    } cases[] = {
        {"99:99", "00:00;_"},
        {"999999999;1;0", "000000000;0"},
        {"!999999999;1;0", "000000000; "}, // entered digits stay apart from the blanks
        {"\\!99;1;0", "\\!00;0"},
        {"000;1; ", "999; "},
        {"LlAaCc", "AaNnXx;_"},
        {"<>9\\9-x", "!0\\9-\\x;_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFrameControlTable::ToInputMask(c.editMask), c.inputMask) << c.editMask;

    FTable->BeginUpdate();
    auto mask = std::make_unique<TCtrlParamMaskedEdit>();
    mask->EditMask = "999999999;1;0";
    FTable->AddColumn("Destination", 80, std::move(mask));
    FTable->AddRow({""});
    FTable->EndUpdate();
    FTable->SetValue(0, 0, "123");
    EXPECT_EQ(FTable->GetValue(0, 0), "123000000");
}

TEST_F(ControlTableTest, MaskedTextWithLeadingBlanksPutsWhatWasEnteredToTheRightOfEachRun)
{
    struct Case {
        const char* editMask;
        const char* shown; // the edit's display text
        const char* text;
    } cases[] = {
        {"!999999999;1;0", "2111111  ", "002111111"},
        {"!999999999;1;0", "2111110  ", "002111110"},
        {"!999999999;1;0", "211111111", "211111111"},
        {"!999999999;1;0", "         ", "000000000"},
        {"!999999999;1;0", "123 5678 ", "012305678"}, // a blank inside stays where it was
        {"!999999999;1;0", "21", "21"},               // shorter than the mask: as shown
        {"!99:99;1;_", "1 :3 ", "_1:_3"},
        {"!99:99", "  :12", "__:12"},
        {"999999999;1;0", "211111100", "211111100"}, // trailing blanks: as shown
        {"\\!99;1;0", "!10", "!10"},
        {"99:99", "1_:3_", "1_:3_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFrameControlTable::MaskedText(c.editMask, c.shown), QString(c.text)) << c.editMask << " " << c.shown;
}

TEST_F(ControlTableTest, AMaskWithLeadingBlanksStoresAShortNumberRightAligned)
{
    FTable->BeginUpdate();
    auto mask = std::make_unique<TCtrlParamMaskedEdit>();
    mask->EditMask = "!999999999;1;0";
    FTable->AddColumn("MMSI", 80, std::move(mask));
    FTable->AddRow({""});
    FTable->EndUpdate();
    Show();
    auto* edit = Cell<QLineEdit>(0, 0);
    enum Way { typed, pasted, set };
    struct Case {
        const char* what;
        Way way;
        QString entered; // into the emptied cell
        const char* stored;
    } cases[] = {
        {"seven digits", typed, "2111111", "002111111"},
        {"seven digits ending in zero", typed, "2111110", "002111110"},
        {"nine digits", typed, "211111111", "211111111"},
        {"nine digits with leading zeros", typed, "002111111", "002111111"},
        {"emptied", typed, "", "000000000"},
        // A digit position takes the ASCII digits only: other numbers of Unicode are no digits. Their
        // keys are refused one by one; a text holding one is refused as a whole.
        {"a vulgar fraction typed", typed, u"21111\u00BC"_qs, "000021111"},
        {"a superscript typed", typed, u"21\u00B2111"_qs, "000021111"},
        {"an Arabic-Indic digit typed", typed, u"2111\u06631"_qs, "000021111"},
        {"a vulgar fraction pasted", pasted, u"21111\u00BC"_qs, "000000000"},
        {"a superscript pasted", pasted, u"21\u00B2111"_qs, "000000000"},
        {"an Arabic-Indic digit pasted", pasted, u"\u0663"_qs, "000000000"},
        {"a vulgar fraction set", set, u"21111\u00BC"_qs, "000000000"},
        {"a superscript set", set, u"\u00B221111"_qs, "000000000"},
        {"an Arabic-Indic digit set", set, u"2111\u06631"_qs, "000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Focus(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        switch (c.way) {
        case typed:
            TypeText(edit, c.entered);
            break;
        case pasted:
            QApplication::clipboard()->setText(c.entered);
            FTable->Paste()->trigger();
            break;
        case set:
            FTable->SetValue(0, 0, c.entered);
            break;
        }
        EXPECT_EQ(FTable->GetValue(0, 0), QString(c.stored));
        EXPECT_EQ(TFrameControlTable::MaskedText("!999999999;1;0", edit->displayText()), QString(c.stored));
    }

    // A short number set or pasted as the cell's text is the same number.
    FTable->SetValue(0, 0, "2111111");
    EXPECT_EQ(FTable->GetValue(0, 0), "002111111");
    FChanged.clear();
    FTable->SetValue(0, 0, "002111111"); // what the cell holds: the edit keeps its text
    EXPECT_EQ(FChanged.size(), 1u);
    Focus(edit);
    edit->selectAll();
    QApplication::clipboard()->setText("2111112");
    FTable->Paste()->trigger();
    EXPECT_EQ(FTable->GetValue(0, 0), "002111112");
    FTable->Repaint();
    EXPECT_EQ(Cell<QLineEdit>(0, 0)->displayText(), "002111112");
}

// A key, paste or text that brings a character a digit position refuses (a number of another script,
// a letter or a sign, or NUL, which the cell would show and read as a blank) changes nothing: neither the text nor the
// caret nor the selection, and nothing is stored or reported. So too after deletions undone and
// redone, which can leave Qt's masked edit an odd selection; the cell takes digits afterwards.
TEST_F(ControlTableTest, AKeyADigitPositionRefusesLeavesTheMaskedCellAsItWas)
{
    enum { cTime, cMMSI, cDest, cMasks };
    const char* const filled[cMasks] = {"12:30", "211000005", "211000006"};
    FTable->BeginUpdate();
    for (const char* editMask : {"99:99", "!999999999;1;0", "999999999;1;0"}) {
        auto mask = std::make_unique<TCtrlParamMaskedEdit>();
        mask->EditMask = editMask;
        FTable->AddColumn(editMask, 80, std::move(mask));
    }
    FTable->AddRow({filled[cTime], filled[cMMSI], filled[cDest]});
    FTable->EndUpdate();
    Show();
    const QString nul(QChar(0));

    struct Place : TEditPlace {
        int col;
    };
    const auto states = [&] {
        QList<TLineEditState> shown;
        for (int c = 0; c < cMasks; ++c)
            shown << LineEditState(Cell<QLineEdit>(c, 0));
        return shown;
    };
    // The cells filled afresh, and the one of the column as the place asks.
    const auto prepare = [&](const Place& place) {
        for (int c = 0; c < cMasks; ++c)
            FTable->SetValue(c, 0, filled[c]);
        FocusAt(Cell<QLineEdit>(place.col, 0), place);
    };
    // Does act, and expects the cells as they were, and the one of the column still focused.
    const auto check = [&](const Place& place, const std::function<void()>& act) {
        const QList<TLineEditState> shown = states();
        const QStringList texts = FTable->Rows()[0]->Columns;
        FChanged.clear();
        act();
        EXPECT_EQ(states(), shown);
        EXPECT_EQ(FTable->Rows()[0]->Columns, texts);
        // At the end of a cell a key finds no position, and the edit reports its text again.
        const TLineEditState& before = shown[place.col];
        if (before.selectionLength > 0 || before.caret < before.shown.size()) {
            EXPECT_TRUE(FChanged.empty());
        }
        EXPECT_TRUE(Cell<QLineEdit>(place.col, 0)->hasFocus());
    };

    const Place places[] = {
        {{"time, at its start", 0, 0}, cTime},
        {{"time, before its colon", 2, 0}, cTime},
        {{"time, over its colon", 2, 1}, cTime},
        {{"time, after 12:", 3, 0}, cTime},
        {{"time, at its end", 5, 0}, cTime},
        {{"time, over 12", 0, 2}, cTime},
        {{"time, over 2:3", 1, 3}, cTime},
        {{"time, over 30", 3, 2}, cTime},
        {{"emptied time", 0, 0, true}, cTime},
        {{"MMSI, at its start", 0, 0}, cMMSI},
        {{"MMSI, after its first digit", 1, 0}, cMMSI},
        {{"MMSI, at its end", 9, 0}, cMMSI},
        {{"MMSI, over 21", 0, 2}, cMMSI},
        {{"MMSI, over 1000", 2, 4}, cMMSI},
        {{"MMSI, over 05", 7, 2}, cMMSI},
        {{"emptied MMSI", 0, 0, true}, cMMSI},
        {{"destination, after its first digit", 1, 0}, cDest},
        {{"destination, at its end", 9, 0}, cDest},
        {{"destination, over 21", 0, 2}, cDest},
        {{"destination, over 1000", 2, 4}, cDest},
        {{"destination, over 06", 7, 2}, cDest},
        {{"emptied destination", 0, 0, true}, cDest},
    };
    struct Paste {
        Place place;
        QString clipboard;
    };
    const Paste pastes[] = {
        {{{"a superscript pasted after 12:", 3, 0}, cTime}, u"\u00B2"_qs},
        {{{"a superscript pasted at the end of the time", 5, 0}, cTime}, u"\u00B2"_qs},
        {{{"digits with a full-width five pasted over 2:3", 1, 3}, cTime}, u"2\uFF150"_qs},
        {{{"a NUL pasted into the MMSI", 1, 0}, cMMSI}, nul},
        {{{"a whole MMSI ending in a superscript pasted", 0, 9}, cMMSI}, u"21100000\u00B2"_qs},
        {{{"a NUL pasted at the end of the destination", 9, 0}, cDest}, nul},
        {{{"a row pasted with an Arabic-Indic digit in its time", 2, 0}, cMMSI}, u"0\u0663:45\t211000006\t1"_qs},
        {{{"a row pasted with NULs in its MMSI", 0, 0}, cTime}, "09:45\t" + nul + "1" + nul + "2\t1"},
    };
    TypeAndPasteRefused(places, pastes, 0, prepare, check);
    // A digit typed next still goes in.
    prepare({{"MMSI, at its start"}, cMMSI});
    TypeAtPace(u"\u00B27"_qs, 0);
    EXPECT_EQ(FTable->GetValue(cMMSI, 0), "711000005");

    // Texts set by code, the NUL read as a blank among them.
    const struct {
        int col;
        QString text;
    } sets[] = {
        {cMMSI, nul + "1" + nul + "2"},
        {cMMSI, u"2\u00B21000005"_qs},
        {cTime, u"1\u00B2:30"_qs},
        {cTime, "12:3" + nul},
        {cDest, "21100000" + nul},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.text.toStdString());
        const Place place{{"filled"}, set.col};
        prepare(place);
        check(place, [&] { FTable->SetValue(set.col, 0, set.text); });
    }

    // After a history the caret may stand anywhere, so a paste's refused character comes first: one
    // that the mask would push past the end, Qt drops before the edit sees the paste.
    const Paste pastesAfterHistory[] = {
        {{{"a superscript pasted after 12:", 3, 0}, cTime}, u"\u00B2"_qs},
        {{{"a full-width five and digits pasted over 2:3", 1, 3}, cTime}, u"\uFF1520"_qs},
        {{{"a NUL and digits pasted into the MMSI", 1, 0}, cMMSI}, nul + "12"},
        {{{"an Arabic-Indic digit pasted over the destination's 1000", 2, 4}, cDest}, u"\u0663"_qs},
    };
    TypeAndPasteRefusedAfterUndoAndRedo(places, pastesAfterHistory, 0, prepare, check);
}

TEST_F(ControlTableTest, CellAccessOutsideTheTableChangesNothing)
{
    BuildPlain({CT_Edit, CT_Edit}, {{"a"}});
    EXPECT_EQ(FTable->GetValue(1, 0), ""); // beyond the row's texts
    EXPECT_EQ(FTable->GetValue(2, 0), "");
    EXPECT_EQ(FTable->GetValue(-1, 0), "");
    EXPECT_EQ(FTable->GetControl(0, 1), nullptr);
    FTable->SetValue(0, -1, "x");
    FTable->SetValue(5, 0, "x");
    EXPECT_FALSE(FTable->GetVisible(0, 3));
    EXPECT_FALSE(FTable->GetEnabled(-1, 0));
    FTable->SetEnabled(0, 7, false);
    EXPECT_TRUE(FChanged.empty());
    EXPECT_FALSE(FTable->RemoveRow(4));
    EXPECT_FALSE(FTable->RemoveColumn("none"));
    EXPECT_EQ(FTable->Columns().size(), 2u);

    // A value set beyond the row's texts is kept.
    FTable->SetValue(1, 0, "b");
    EXPECT_EQ(FTable->GetValue(1, 0), "b");
}

TEST_F(ControlTableTest, FlagsApplyAtOnceAndSurviveRebuilds)
{
    BuildAllKinds(2);
    Show();
    FTable->SetVisible(cAct, 1, false);
    FTable->SetEnabled(cName, 0, false);
    EXPECT_FALSE(FTable->GetControl(cAct, 1)->isVisible());
    EXPECT_FALSE(FTable->GetControl(cName, 0)->isEnabled());
    FTable->AddRow({"n2"});
    EXPECT_FALSE(FTable->GetControl(cAct, 1)->isVisible());
    EXPECT_TRUE(FTable->GetControl(cAct, 0)->isVisible());
    EXPECT_FALSE(FTable->GetControl(cName, 0)->isEnabled());
    EXPECT_FALSE(FTable->GetVisible(cAct, 1));
    EXPECT_TRUE(FTable->GetVisible(cAct, 2));
}

TEST_F(ControlTableTest, UnreadableCheckBoxTextLeavesTheBoxUncheckedAndTheTableWhole)
{
    BuildPlain({CT_CheckBox, CT_Edit}, {{"-1", "a"}, {"maybe", "b"}, {"TRUE", "c"}});
    ASSERT_NE(Cell<QCheckBox>(0, 2), nullptr);
    EXPECT_TRUE(Cell<QCheckBox>(0, 0)->isChecked());
    EXPECT_FALSE(Cell<QCheckBox>(0, 1)->isChecked());
    EXPECT_TRUE(Cell<QCheckBox>(0, 2)->isChecked());
    EXPECT_EQ(Cell<QLineEdit>(1, 2)->text(), "c");
}

TEST_F(ControlTableTest, ColumnsByTitle)
{
    EXPECT_NE(FTable->AddColumn("A", 40, CT_Edit), nullptr);
    std::unique_ptr<TCtrlParam> param = std::make_unique<TCtrlParamComboBox>();
    EXPECT_EQ(FTable->AddColumn("A", 40, std::move(param)), nullptr);
    EXPECT_NE(param, nullptr); // the refused parameter stays with the caller
    TColumn* first = FTable->AddColumn("", 40, CT_Label);
    EXPECT_NE(FTable->AddColumn("", 50, CT_Button), nullptr);
    EXPECT_EQ(FTable->Columns().size(), 3u);
    EXPECT_EQ(FTable->GetColumnIndex(""), 1);
    EXPECT_EQ(FTable->Columns()[1].get(), first);
    EXPECT_EQ(FTable->GetColumnIndex("B"), -1);
    EXPECT_TRUE(FTable->RemoveColumn("")); // the last of that title
    EXPECT_EQ(FTable->Columns().size(), 2u);
    EXPECT_EQ(FTable->Columns()[1]->ColType, CT_Label);
    EXPECT_TRUE(FTable->Columns()[0]->Editable);
    EXPECT_FALSE(FTable->Columns()[1]->Editable);
    FTable->ClearColumns();
    EXPECT_TRUE(FTable->Columns().empty());
}

TEST_F(ControlTableTest, RowsInsertRemoveAndKeepTheirTextsWithTheirColumns)
{
    BuildPlain({CT_Edit, CT_Edit, CT_Edit}, {{"a0", "a1", "a2"}, {"b0", "b1", "b2"}});
    FTable->InsertRow(0, {"z0", "z1", "z2"});
    FTable->InsertRow(99, {"y0"});
    ASSERT_EQ(FTable->Rows().size(), 4u);
    EXPECT_EQ(FTable->GetValue(0, 0), "z0");
    EXPECT_EQ(FTable->GetValue(0, 3), "y0");
    EXPECT_EQ(Cell<QLineEdit>(0, 3)->text(), "y0");
    EXPECT_TRUE(FTable->RemoveRow(1));
    EXPECT_EQ(FTable->GetValue(1, 1), "b1");
    EXPECT_TRUE(FTable->RemoveColumn(1));
    EXPECT_EQ(FTable->GetValue(1, 1), "b2");
    EXPECT_EQ(Cell<QLineEdit>(1, 1)->text(), "b2");
    FTable->ClearRows();
    EXPECT_TRUE(FTable->Rows().empty());
    EXPECT_EQ(FTable->GrdValues()->RowCollection().Count(), 0);
}

TEST_F(ControlTableTest, ItemsArraysKeepEmptyItems)
{
    EXPECT_EQ(TFrameControlTable::CreateItemsArray("Message 6:,0,0,0"), QStringList({"Message 6:", "0", "0", "0"}));
    EXPECT_EQ(TFrameControlTable::CreateItemsArray(",,"), QStringList({"", "", ""}));
    EXPECT_EQ(TFrameControlTable::CreateItemsArray("a;b", ';'), QStringList({"a", "b"}));
}

TEST_F(ControlTableTest, UpdatesBuildOnceAndAnUnmatchedEndDoesNotFreeze)
{
    FTable->EndUpdate();
    FTable->EndUpdate();
    BuildPlain({CT_Edit}, {{"a"}});
    ASSERT_NE(Cell<QLineEdit>(0, 0), nullptr);

    FTable->BeginUpdate();
    FTable->AddRow({"b"});
    EXPECT_EQ(FTable->GetControl(0, 1), nullptr); // not built while updating
    FTable->EndUpdate();
    EXPECT_EQ(Cell<QLineEdit>(0, 1)->text(), "b");
}

TEST_F(ControlTableTest, EditorsAreNeverTallerThanTheirRow)
{
    FTable->BeginUpdate();
    BuildAllKinds(0);
    FTable->AddRow(14, {"n", "12:00", "0", "1", "0", "x", "0"});
    FTable->EndUpdate();
    for (int c = 0; c < cColumns; ++c)
        EXPECT_LE(FTable->GetControl(c, 0)->height(), 14) << c;
}

TEST_F(ControlTableTest, FittingWidensColumnsToTheirTextsButNeverNarrowsAndLeavesEditsScrolling)
{
    FTable->BeginUpdate();
    FTable->AddColumn("A rather long column title", 20, CT_Label);
    auto kinds = std::make_unique<TCtrlParamComboBox>();
    kinds->Items = {"x", "a choice far wider than its column"};
    FTable->AddColumn("K", 30, std::move(kinds));
    FTable->AddColumn("E", 30, CT_Edit);
    FTable->AddColumn("Wide", 400, CT_Label);
    FTable->AddRow({"a caption wider than twenty", "0", "an edit text far wider than thirty", "w"});
    FTable->EndUpdate();
    const int total = FTable->FitColumnsToContents();

    const auto& columns = FTable->Columns();
    const QFontMetrics font = FTable->GrdColumns()->fontMetrics();
    EXPECT_GE(columns[0]->Width, font.horizontalAdvance(columns[0]->Title));
    EXPECT_GE(FTable->GetControl(0, 0)->width(), FTable->GetControl(0, 0)->sizeHint().width());
    EXPECT_GE(FTable->GetControl(1, 0)->width(), FTable->GetControl(1, 0)->sizeHint().width());
    EXPECT_EQ(columns[2]->Width, 30);
    EXPECT_EQ(columns[3]->Width, 400);
    EXPECT_EQ(total, columns[0]->Width + columns[1]->Width + 30 + 400);
    EXPECT_EQ(FTable->GetValue(2, 0), "an edit text far wider than thirty");
    EXPECT_EQ(FTable->FitColumnsToContents(), total) << "a second fit changes nothing";
}

// The stretch column takes the room the value area leaves, and gives it back when the table narrows;
// a label cell too narrow for its text shows its start and an ellipsis, and keeps the whole text.
TEST_F(ControlTableTest, TheStretchColumnTakesTheRoomLeftAndLabelsShowWhatFitsWithAnEllipsis)
{
    const QString note = "a note far too long for its sixty pixels";
    BuildPlain({CT_Label, CT_Label, CT_Edit}, {{"n", note, "e"}});
    FTable->SetStretchColumn(1);
    Show();
    QWidget* viewport = FTable->vertScroll()->viewport();
    auto* label = Cell<QLabel>(1, 0);
    ASSERT_TRUE(WaitUntil([&] { return FTable->GrdValues()->width() == viewport->width(); }))
        << FTable->GrdValues()->width() << " in " << viewport->width();
    EXPECT_EQ(FTable->ShownWidth(1), viewport->width() - 120);
    EXPECT_EQ(FTable->Columns()[1]->Width, 60) << "the column's own width stays";
    EXPECT_EQ(label->text(), note);
    EXPECT_GE(Cell<QLineEdit>(2, 0)->x(), label->geometry().right()) << "the columns after it move along";

    FWindow->resize(120, 300);
    ASSERT_TRUE(WaitUntil([&] { return FTable->ShownWidth(1) == 60; }));
    EXPECT_EQ(label->width(), 58);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_TRUE(note.startsWith(label->text().chopped(1)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    EXPECT_EQ(FTable->GetValue(1, 0), note);

    // Fitting measures the whole text, not what shows.
    FTable->FitColumnsToContents();
    EXPECT_GE(FTable->Columns()[1]->Width, Cell<QLabel>(1, 0)->fontMetrics().horizontalAdvance(note));
    EXPECT_EQ(Cell<QLabel>(1, 0)->text(), note);
}

TEST_F(ControlTableTest, TitlesFollowTheHorizontalScrolling)
{
    BuildAllKinds(8);
    FWindow->resize(200, 150);
    Show();
    QScrollBar* bar = FTable->vertScroll()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(60);
    EXPECT_EQ(FTable->GrdColumns()->x(), -60);
    EXPECT_EQ(FTable->vertScroll()->verticalScrollBar()->singleStep(), 43);

    FTable->SetShowColumnTitles(false);
    EXPECT_EQ(FTable->vertScroll()->y(), 0);
    FTable->SetShowColumnTitles(true);
    EXPECT_EQ(FTable->vertScroll()->y(), 17);
}

// ---- selection ----

TEST_F(ControlTableTest, CellOfAPosition)
{
    struct Case {
        std::vector<int> sizes;
        int position;
        int index;
    } cases[] = {
        {{25, 25, 25}, 0, 0}, {{25, 25, 25}, 24, 0}, {{25, 25, 25}, 25, 1}, {{25, 25, 25}, 74, 2},
        {{25, 25, 25}, 500, 2}, {{25}, 3, 0}, {{25}, 80, 0}, {{}, 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFrameControlTable::GetCellAtPoint(c.sizes, c.position), c.index) << c.position;
}

TEST_F(ControlTableTest, ClickAndFocusSelectCellsWithTheHighlight)
{
    BuildAllKinds();
    Show();
    QTest::mouseClick(Cell<QLabel>(cNote, 1), Qt::LeftButton);
    EXPECT_EQ(FTable->SelectedColumn(), cNote);
    EXPECT_EQ(FTable->SelectedRow(), 1);
    EXPECT_EQ(FSelections.back(), (Event{cNote, 1}));
    EXPECT_EQ(Colour(cNote, 1), clHighlight);
    EXPECT_EQ(Colour(cName, 1), clBtnFace);

    Focus(Cell<QLineEdit>(cTime, 2));
    EXPECT_EQ(FSelections.back(), (Event{cTime, 2}));
    EXPECT_EQ(Colour(cTime, 2), clHighlight);
    EXPECT_EQ(Colour(cNote, 1), clBtnFace);
    EXPECT_TRUE(FTable->Copy()->isEnabled());
    EXPECT_TRUE(FTable->Paste()->isEnabled());

    for (int col : {cName, cKind, cOn, cAct}) {
        Focus(FTable->GetControl(col, 0));
        EXPECT_EQ(FSelections.back(), (Event{col, 0}));
    }

    // The counter's number box is no cell control of its own: it selects its counter's cell.
    Focus(dynamic_cast<TUpDownCounter*>(FTable->GetControl(cCount, 1))->NumberBox());
    EXPECT_EQ(FSelections.back(), (Event{cCount, 1}));
    EXPECT_EQ(Colour(cCount, 1), clHighlight);

    FTable->SetRowSelect(true);
    FTable->SetSelectedColumn(cKind);
    FTable->SetSelectedRow(2);
    for (int c = 0; c < cColumns; ++c)
        EXPECT_EQ(Colour(c, 2), clHighlight) << c;
    EXPECT_EQ(Colour(cKind, 1), clBtnFace);

    FTable->SetShowSelection(false);
    EXPECT_EQ(Colour(cKind, 2), clBtnFace);
    FTable->SetSelectedColumn(cOn);
    EXPECT_EQ(FSelections.back(), (Event{cOn, 2}));

    Focus(FOutside);
    EXPECT_EQ(FSelections.back(), (Event{-1, -1}));
    EXPECT_FALSE(FTable->Copy()->isEnabled());
    EXPECT_FALSE(FTable->Focused());
}

// Given a control to follow, the Tab key goes from it through the cells, row by row and each row
// from the left, then on to what followed that control, also once the rows are made anew; a cell
// it comes to from outside the table is scrolled into view.
TEST_F(ControlTableTest, TheCellsFollowTheirControlInTheTabOrderThroughRebuilds)
{
    BuildAllKinds(8);
    // Made after the cells, as a page's controls may be: Qt would put the cells before them.
    auto* before = new QPushButton("Before", FWindow.get());
    before->setObjectName("before");
    FWindow->layout()->addWidget(before);
    FTable->SetTabAfter(before);
    auto* after = new QPushButton("After", FWindow.get());
    after->setObjectName("after");
    FWindow->layout()->addWidget(after);
    Show();

    const auto expected = [this] {
        QStringList keys;
        for (int row = 0; row < int(FTable->Rows().size()); ++row)
            for (int col : {cName, cTime, cKind, cCount, cOn, cAct})
                keys << QString("%1,%2").arg(col).arg(row);
        return keys << "after";
    };
    const auto round = [&] {
        QScrollBar* bar = FTable->vertScroll()->verticalScrollBar();
        bar->setValue(bar->maximum()); // the first rows out of view
        Focus(before);
        QStringList keys;
        for (const TTabStop& stop : TabStops(after, 100)) {
            QString key = stop.Control->objectName();
            for (int row = 0; row < int(FTable->Rows().size()); ++row)
                for (int col = 0; col < cColumns; ++col)
                    if (QWidget* cell = FTable->GetControl(col, row); cell == stop.Control || cell->isAncestorOf(stop.Control))
                        key = QString("%1,%2").arg(col).arg(row);
            keys << key;
            EXPECT_EQ(stop.Unseen, QString()) << key.toStdString();
        }
        return keys;
    };
    EXPECT_EQ(round(), expected());
    FTable->RemoveRow(3);
    EXPECT_EQ(round(), expected());
    FTable->AddRow({"n8", "12:30", "1", "7", "0", "note 8", "0"});
    EXPECT_EQ(round(), expected());
}

TEST_F(ControlTableTest, MouseDownOnTheGridSelectsTheCellUnderThePointer)
{
    BuildPlain({CT_Label, CT_Label}, {{"a", "b"}, {"c", "d"}});
    Show();
    TLinedGridPanel* grid = FTable->GrdValues();
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, QPoint(70, 30));
    EXPECT_EQ(FSelections.back(), (Event{1, 1}));
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, QPoint(5, 49));
    EXPECT_EQ(FSelections.back(), (Event{0, 1}));
    EXPECT_EQ(Colour(0, 1), clHighlight);
}

TEST_F(ControlTableTest, AddingARowDropsTheHighlightButKeepsTheSelectedRow)
{
    BuildPlain({CT_Edit}, {{"a"}, {"b"}});
    FTable->SetSelectedColumn(0);
    FTable->SetSelectedRow(1);
    EXPECT_EQ(Colour(0, 1), clHighlight);
    FTable->AddRow({"c"});
    EXPECT_EQ(Colour(0, 1), clBtnFace);
    EXPECT_EQ(FTable->SelectedRow(), 1);
}

// ---- buttons ----

TEST_F(ControlTableTest, AButtonPressReportsItsColumnAndRow)
{
    BuildAllKinds();
    Show();
    QTest::mouseClick(Cell<QToolButton>(cAct, 2), Qt::LeftButton);
    ASSERT_EQ(FPressed.size(), 1u);
    EXPECT_EQ(FPressed[0], (Event{cAct, 2}));
    EXPECT_EQ(Colour(cAct, 2), clHighlight);
}

TEST_F(ControlTableTest, AButtonThatRemovesItsOwnRow)
{
    BuildAllKinds();
    Show();
    FTable->OnButtonPressed = [this](QObject*, int, int row) { FTable->RemoveRow(row); };
    QTest::mouseClick(Cell<QToolButton>(cAct, 1), Qt::LeftButton);
    ASSERT_EQ(FTable->Rows().size(), 2u);
    EXPECT_EQ(FTable->GetValue(cName, 1), "n2");
    ServeFor(20); // the removed controls are freed once the click has returned
    EXPECT_EQ(Cell<QLineEdit>(cName, 1)->text(), "n2");

    // The same through a deferred call, as a page does.
    FTable->OnButtonPressed = [this](QObject*, int, int row) {
        TMainThread::Queue([this, row] { FTable->RemoveRow(row); });
    };
    QTest::mouseClick(Cell<QToolButton>(cAct, 0), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return FTable->Rows().size() == 1; }));
    EXPECT_EQ(FTable->GetValue(cName, 0), "n2");
}

// ---- copy and paste ----

TEST_F(ControlTableTest, CopyOfARowJoinsItsTextsWithTabs)
{
    BuildPlain({CT_Edit, CT_Edit, CT_Edit}, {{"", "6", ""}});
    Show();
    Focus(Cell<QLineEdit>(1, 0));
    Keys(Cell<QLineEdit>(1, 0), QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "\t6\t");
    EXPECT_EQ(QApplication::clipboard()->text().split('\t').size(), 3);

    // The selected text of an edit goes alone.
    Cell<QLineEdit>(1, 0)->setText("678");
    Cell<QLineEdit>(1, 0)->setSelection(1, 2);
    Keys(Cell<QLineEdit>(1, 0), QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "78");
}

TEST_F(ControlTableTest, CopyAndPasteKeysWorkFromEveryKindOfCell)
{
    BuildAllKinds(2);
    Show();
    Focus(Cell<QCheckBox>(cOn, 1));
    Keys(Cell<QCheckBox>(cOn, 1), QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "n1\t12:30\t1\t7\t0\tnote 1\t0");

    QApplication::clipboard()->setText("m\t09:45\t2\t30\t-1\tnot taken\t1");
    Focus(Cell<QComboBox>(cKind, 0));
    Keys(Cell<QComboBox>(cKind, 0), QKeySequence::Paste);
    EXPECT_EQ(FTable->Rows()[0]->Columns, QStringList({"m", "09:45", "2", "30", "-1", "note 0", "0"}));
    EXPECT_EQ(Cell<QComboBox>(cKind, 0)->currentIndex(), 2);
    EXPECT_TRUE(Cell<QCheckBox>(cOn, 0)->isChecked());
    EXPECT_EQ(dynamic_cast<TUpDownCounter*>(FTable->GetControl(cCount, 0))->Value(), 30);
}

TEST_F(ControlTableTest, PasteOfARowFillsTheEditableColumnsOnlyWhenThePartsMatch)
{
    BuildPlain({CT_Edit, CT_Edit, CT_Edit}, {{"a", "b", "c"}});
    Show();
    Focus(Cell<QLineEdit>(0, 0));
    QApplication::clipboard()->setText("x\ty");
    Keys(Cell<QLineEdit>(0, 0), QKeySequence::Paste);
    EXPECT_EQ(FTable->Rows()[0]->Columns, QStringList({"a", "b", "c"}));
    EXPECT_TRUE(FChanged.empty());

    QApplication::clipboard()->setText("x\t\tz");
    Keys(Cell<QLineEdit>(0, 0), QKeySequence::Paste);
    EXPECT_EQ(FTable->Rows()[0]->Columns, QStringList({"x", "", "z"}));
    EXPECT_EQ(Cell<QLineEdit>(1, 0)->text(), "");
}

// A cell whose text the user's action leaves as it was reports no change: the entry a drop-down
// shows chosen again from its list, a row pasted back as it is, a text pasted over itself. A paste
// that does change a cell reports that cell, once.
TEST_F(ControlTableTest, AUsersActionThatLeavesACellsTextReportsNoChange)
{
    BuildAllKinds(2);
    Show();
    auto* kind = Cell<QComboBox>(cKind, 1);
    ASSERT_TRUE(ChooseFromList(kind, 1));
    EXPECT_EQ(QApplication::focusWidget(), kind);
    EXPECT_EQ(FTable->GetValue(cKind, 1), "1");
    EXPECT_EQ(FChanged, std::vector<Event>{});

    const QStringList texts = FTable->Rows()[1]->Columns;
    auto* name = Cell<QLineEdit>(cName, 1);
    Focus(name);
    Keys(name, QKeySequence::Copy);
    Keys(name, QKeySequence::Paste);
    EXPECT_EQ(FTable->Rows()[1]->Columns, texts);
    EXPECT_EQ(FChanged, std::vector<Event>{});

    name->setSelection(1, 1);
    QApplication::clipboard()->setText("1");
    Keys(name, QKeySequence::Paste);
    EXPECT_EQ(FTable->GetValue(cName, 1), "n1");
    EXPECT_EQ(FChanged, std::vector<Event>{});

    QApplication::clipboard()->setText("n1\t12:30\t2\t7\t0\tnote 1\t0");
    Keys(name, QKeySequence::Paste);
    EXPECT_EQ(FTable->GetValue(cKind, 1), "2");
    EXPECT_EQ(FChanged, (std::vector<Event>{{cKind, 1}}));
    EXPECT_EQ(QApplication::focusWidget(), name);

    // The user's choice of another entry is a change.
    FChanged.clear();
    ASSERT_TRUE(ChooseFromList(kind, 0));
    EXPECT_EQ(FTable->GetValue(cKind, 1), "0");
    EXPECT_EQ(FChanged, (std::vector<Event>{{cKind, 1}}));
}

TEST_F(ControlTableTest, PasteSkipsColumnsThatAreNotEditable)
{
    BuildPlain({CT_Edit, CT_Label}, {{"a", "b"}});
    Show();
    Focus(Cell<QLineEdit>(0, 0));
    QApplication::clipboard()->setText("x\ty");
    Keys(Cell<QLineEdit>(0, 0), QKeySequence::Paste);
    EXPECT_EQ(FTable->Rows()[0]->Columns, QStringList({"x", "b"}));
    EXPECT_EQ(Cell<QLabel>(1, 0)->text(), "b");
}

TEST_F(ControlTableTest, PasteOfOneTextGoesIntoTheSelectedEditOnly)
{
    BuildPlain({CT_Edit, CT_Label, CT_Edit}, {{"abcdef", "lbl", "z"}});
    Show();
    // A label cell takes no single text.
    Focus(Cell<QLineEdit>(2, 0));
    QTest::mouseClick(Cell<QLabel>(1, 0), Qt::LeftButton);
    ASSERT_EQ(FTable->SelectedColumn(), 1);
    QApplication::clipboard()->setText("X");
    FTable->Paste()->trigger();
    EXPECT_EQ(FTable->Rows()[0]->Columns, QStringList({"abcdef", "lbl", "z"}));

    auto* edit = Cell<QLineEdit>(0, 0);
    Focus(edit);
    edit->setSelection(2, 2);
    FChanged.clear();
    Keys(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), "abXef");
    EXPECT_EQ(edit->cursorPosition(), 3);
    EXPECT_EQ(FTable->GetValue(0, 0), "abXef");
    ASSERT_FALSE(FChanged.empty());
    EXPECT_EQ(FChanged.back(), (Event{0, 0}));
}

// A row pasted is the user's input, as typed: each counter part is held within its counter's limits
// and rounded as the counter shows it, and that is stored, also over a number the program gave beyond
// them; a part that is no number refuses the row, which then changes nothing at all. The paste is undone
// to the row as it was, numbers beyond the counters included, and redone with the numbers held.
TEST_F(ControlTableTest, ARowPastedHoldsEachCounterPartWithinItsCounter)
{
    FTable->BeginUpdate();
    FTable->AddColumn("Name", 80, CT_Edit);
    AddGuardAndRange(0);
    FTable->AddRow({"a", "12", "2.5"});
    FTable->EndUpdate();
    Show();
    auto counter = [&](int col) { return dynamic_cast<TUpDownCounter*>(FTable->GetControl(col, 0)); };
    auto* name = Cell<QLineEdit>(0, 0);
    // Numbers the program gave beyond the counters: shown at their limits, kept as given.
    const QStringList given{"a", "45", "60.5"};
    struct Case {
        const char* clipboard;
        QStringList stored; // empty: refused
    } const cases[] = {
        {"b\t45\t75.5", {"b", "30", "50"}},
        {"b\t-3\t-0.04", {"b", "0", "0"}},
        {"b\t12.5\t2.55", {"b", "12", "2.5"}}, // halves to even; 2.55 shows as 2.5
        {"b\t13.5\t49.96", {"b", "14", "50"}},
        {"b\t7\t1e1", {"b", "7", "10"}},
        {"b\t45\t60.5", {"b", "30", "50"}}, // the given numbers, pasted, are the user's
        {"b\tabc\t2", {}},
        {"b\t\t2", {}},
        {"b\t7\tnan", {}},
        {"b\t7\tinf", {}},
        {"b\t7\t2,5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        for (int col = 0; col < 3; ++col)
            FTable->SetValue(col, 0, given[col]);
        Focus(name);
        FChanged.clear();
        QApplication::clipboard()->setText(c.clipboard);
        Keys(name, QKeySequence::Paste);
        const QStringList expected = c.stored.isEmpty() ? given : c.stored;
        EXPECT_EQ(FTable->Rows()[0]->Columns, expected);
        EXPECT_EQ(name->text(), expected[0]);
        for (int col : {1, 2}) {
            const double shown = std::min(expected[col].toDouble(), counter(col)->MaxValue());
            EXPECT_EQ(counter(col)->Value(), shown) << col;
        }
        if (c.stored.isEmpty()) {
            EXPECT_EQ(FChanged, std::vector<Event>{});
            Keys(name, QKeySequence::Undo); // the refusal is no step
            EXPECT_EQ(FTable->Rows()[0]->Columns, given);
        }
    }

    for (int col = 0; col < 3; ++col)
        FTable->SetValue(col, 0, given[col]);
    QApplication::clipboard()->setText("b\t45\t75.5");
    Keys(name, QKeySequence::Paste);
    ASSERT_EQ(FTable->Rows()[0]->Columns, QStringList({"b", "30", "50"}));
    Keys(name, QKeySequence::Undo);
    EXPECT_EQ(FTable->Rows()[0]->Columns, given);
    EXPECT_EQ(counter(1)->Value(), 30);
    Keys(name, QKeySequence::Redo);
    EXPECT_EQ(FTable->Rows()[0]->Columns, QStringList({"b", "30", "50"}));
}

// In a counter cell, whose number box has the focus, Ctrl+C copies the row and Ctrl+V pastes one, as
// in every other cell: a text selected in the number box is copied alone, as an edit's is, a number
// being typed ends with a row pasted, and a single text goes into the number box as the user's own
// paste, held when the typing ends.
TEST_F(ControlTableTest, ACounterCellCopiesAndPastesRowsAsEveryCellDoes)
{
    BuildAllKinds(2);
    Show();
    auto* counter = dynamic_cast<TUpDownCounter*>(FTable->GetControl(cCount, 1));
    TNumberBox* box = counter->NumberBox();
    QTest::mouseClick(box->findChild<QLineEdit*>(), Qt::LeftButton);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(FTable->SelectedRow(), 1);

    QApplication::clipboard()->clear();
    Keys(box, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "n1\t12:30\t1\t7\t0\tnote 1\t0");
    Keys(box, QKeySequence::SelectAll);
    Keys(box, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "7");

    QApplication::clipboard()->setText("m\t09:45\t2\t150\t-1\tnot taken\t1");
    Keys(box, QKeySequence::Paste);
    EXPECT_EQ(FTable->Rows()[1]->Columns, QStringList({"m", "09:45", "2", "100", "-1", "note 1", "0"}));
    EXPECT_EQ(counter->Value(), 100);
    EXPECT_EQ(Cell<QComboBox>(cKind, 1)->currentIndex(), 2);
    EXPECT_EQ(FTable->Rows()[0]->Columns[cName], "n0");
    EXPECT_EQ(QApplication::focusWidget(), box);

    // A number typed beyond the counter ends with the paste, which then stands as pasted.
    ASSERT_TRUE(TypeOverCounter(counter, "150"));
    ASSERT_EQ(FTable->GetValue(cCount, 1), "15");
    QApplication::clipboard()->setText("m\t09:45\t2\t15\t-1\tx\t1");
    Keys(box, QKeySequence::Paste);
    EXPECT_EQ(box->text(), "15");
    EXPECT_EQ(FTable->GetValue(cCount, 1), "15");

    QApplication::clipboard()->setText("42");
    Keys(box, QKeySequence::SelectAll);
    Keys(box, QKeySequence::Paste);
    EXPECT_EQ(box->text(), "42");
    EXPECT_EQ(FTable->GetValue(cCount, 1), "42");
    QApplication::clipboard()->setText("420");
    Keys(box, QKeySequence::SelectAll);
    Keys(box, QKeySequence::Paste);
    EXPECT_EQ(box->text(), "420"); // shown as typed
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(FTable->GetValue(cCount, 1), "100");
    EXPECT_EQ(FTable->GetValue(cName, 1), "m");
}

// A row pasted over a row of two edits comes back whole with one undo, and goes in again whole with a
// redo, by key and from the edit's context menu, whose Paste is the table's too.
TEST_F(ControlTableTest, ARowPastedOverTwoEditsIsUndoneAndRedoneWhole)
{
    BuildPlain({CT_Edit, CT_Edit}, {{"a1", "b1"}});
    Show();
    auto* edit = Cell<QLineEdit>(0, 0);
    Focus(edit);
    const QStringList before{"a1", "b1"};
    const QStringList pasted{"a2", "b2"};
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "from the context menu" : "by key");
        QApplication::clipboard()->setText("a2\tb2");
        KeysOrMenu(edit, menu, QKeySequence::Paste, emPaste);
        EXPECT_EQ(FTable->Rows()[0]->Columns, pasted);
        KeysOrMenu(edit, menu, QKeySequence::Undo, emUndo);
        EXPECT_EQ(FTable->Rows()[0]->Columns, before);
        EXPECT_EQ(Cell<QLineEdit>(1, 0)->text(), "b1");
        KeysOrMenu(edit, menu, QKeySequence::Redo, emRedo);
        EXPECT_EQ(FTable->Rows()[0]->Columns, pasted);
        EXPECT_EQ(Cell<QLineEdit>(1, 0)->text(), "b2");
        KeysOrMenu(edit, menu, QKeySequence::Undo, emUndo);
        EXPECT_EQ(FTable->Rows()[0]->Columns, before);
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }
}

// A row pasted is one step of the selected cell, whatever its kind and however the paste came (Ctrl+V,
// the table's Paste action, the cell's context menu): its undo gives back every cell of the row as it
// was, shown and stored, drop-downs, counters and check boxes included, and its redo pastes the row
// again; a further undo goes on with what the cell held before.
TEST_F(ControlTableTest, ARowPastedIsOneStepOfTheSelectedCellUndoneAndRedoneWhole)
{
    BuildAllKinds(2);
    Show();
    constexpr int row = 1;
    const QStringList original = FTable->Rows()[row]->Columns;
    const QStringList pasted = {"m", "09:45", "2", "30", "-1", "note 1", "0"};
    // What the cells show, as texts of their kind.
    const auto shown = [&] {
        return QStringList{Cell<QLineEdit>(cName, row)->text(), Cell<QLineEdit>(cTime, row)->displayText(),
                           QString::number(Cell<QComboBox>(cKind, row)->currentIndex()),
                           QString::number(dynamic_cast<TUpDownCounter*>(FTable->GetControl(cCount, row))->Value()),
                           Cell<QCheckBox>(cOn, row)->isChecked() ? "-1" : "0"};
    };
    const auto rowIs = [&](const QStringList& texts) {
        EXPECT_EQ(FTable->Rows()[row]->Columns, texts);
        EXPECT_EQ(shown(), texts.mid(0, cNote));
    };
    enum TWay { wKey, wAction, wMenu };
    struct TCase {
        const char* what;
        int col;
        TWay paste;
        TWay revert;
        QList<QKeyCombination> typed; // into the cell before the paste
        int typedAt;
        const char* withTyped;
    };
    const TCase cases[] = {
        {"an edit, by key", cName, wKey, wKey, {Qt::Key_End, Qt::Key_X}, cName, "n1x"},
        {"an edit, from its menu", cName, wMenu, wMenu, {Qt::Key_End, Qt::Key_X}, cName, "n1x"},
        {"a masked edit, by the action and key", cTime, wAction, wKey, {Qt::Key_Home, Qt::Key_0}, cTime, "02:30"},
        {"a masked edit, from its menu", cTime, wMenu, wMenu, {Qt::Key_Home, Qt::Key_0}, cTime, "02:30"},
        {"a drop-down list, by key", cKind, wKey, wKey, {}, -1, ""},
        {"a check box, by the action and key", cOn, wAction, wKey, {}, -1, ""},
        {"a counter, by key", cCount, wKey, wKey, {Qt::Key_End, Qt::Key_5}, cCount, "75"},
        {"a counter, from its menu", cCount, wMenu, wMenu, {Qt::Key_End, Qt::Key_5}, cCount, "75"},
    };
    const auto act = [&](QWidget* cell, TWay way, TEditMenuEntry entry, QKeySequence::StandardKey key) {
        if (way == wAction && entry == emPaste)
            FTable->Paste()->trigger();
        else
            KeysOrMenu(cell, way == wMenu, key, entry);
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int col = 0; col < cNote; ++col)
            FTable->SetValue(col, row, original[col]);
        QWidget* cell = FTable->GetControl(c.col, row);
        if (auto* counter = dynamic_cast<TUpDownCounter*>(cell))
            cell = counter->NumberBox(); // what the user types into
        Focus(cell);
        ASSERT_EQ(FTable->SelectedColumn(), c.col);
        QStringList before = original;
        if (c.typedAt >= 0) {
            PressKeys(c.typed, 0);
            before[c.typedAt] = c.withTyped;
            rowIs(before);
        }
        QApplication::clipboard()->setText("m\t09:45\t2\t30\t-1\tnot taken\t1");
        act(cell, c.paste, emPaste, QKeySequence::Paste);
        rowIs(pasted);
        FChanged.clear();
        act(cell, c.revert, emUndo, QKeySequence::Undo);
        rowIs(before);
        std::set<int> reported;
        for (const Event& event : FChanged)
            reported.insert(event.col);
        EXPECT_EQ(reported, (std::set<int>{cName, cTime, cKind, cCount, cOn})) << "every cell the paste changed";
        act(cell, c.revert, emRedo, QKeySequence::Redo);
        rowIs(pasted);
        act(cell, c.revert, emUndo, QKeySequence::Undo);
        rowIs(before);
        act(cell, c.revert, emUndo, QKeySequence::Undo);
        rowIs(original);
        EXPECT_EQ(QApplication::focusWidget(), cell);
    }
}

// A row pasted over an empty time, which shows its mask's blanks, is undone to exactly what each cell
// held, the empty time included, which the page reads then, and redone whole; from the time cell
// itself as from any other.
TEST_F(ControlTableTest, ARowPastedIsUndoneToExactlyWhatEachCellHeld)
{
    BuildAllKinds(1);
    Show();
    const QStringList held = {"n0", "", "1", "7", "0", "note 0", "0"};
    const QStringList pasted = {"aaaa", "23:59", "2", "30", "-1", "note 0", "0"};
    QStringList read; // what the page reads of the row at each change reported
    FTable->OnCellChanged = [&](QObject*, int col, int row) { read[col] = FTable->GetValue(col, row); };
    const struct {
        const char* what;
        int col;
        bool menu;
    } cases[] = {
        {"the time, by key", cTime, false},
        {"the time, from its menu", cTime, true},
        {"the name, by key", cName, false},
        {"the check box, by key", cOn, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        read = held;
        FTable->ClearRows();
        FTable->AddRow(held); // as a page builds it: the time holds nothing
        ASSERT_EQ(Cell<QLineEdit>(cTime, 0)->displayText(), QString("__:__"));
        QWidget* cell = FTable->GetControl(c.col, 0);
        Focus(cell);
        QApplication::clipboard()->setText("aaaa\t23:59\t2\t30\t-1\tnot taken\t1");
        KeysOrMenu(cell, c.menu, QKeySequence::Paste, emPaste);
        ASSERT_EQ(FTable->Rows()[0]->Columns, pasted);
        for (int round = 0; round < 2; ++round) {
            KeysOrMenu(cell, c.menu, QKeySequence::Undo, emUndo);
            EXPECT_EQ(FTable->Rows()[0]->Columns, held);
            EXPECT_EQ(read, held);
            EXPECT_EQ(Cell<QLineEdit>(cTime, 0)->displayText(), QString("__:__"));
            KeysOrMenu(cell, c.menu, QKeySequence::Redo, emRedo);
            EXPECT_EQ(FTable->Rows()[0]->Columns, pasted);
            EXPECT_EQ(read, pasted);
            EXPECT_EQ(Cell<QLineEdit>(cTime, 0)->displayText(), QString("23:59"));
        }
        EXPECT_EQ(QApplication::focusWidget(), cell);
    }
}

// Never half a row: after a row pasted, an undo in another cell of the row takes nothing back of
// what that cell held before, and once a cell of the row changed after the paste, the paste is not
// undone over it.
TEST_F(ControlTableTest, AnUndoNeverTakesBackHalfARowPasted)
{
    BuildAllKinds(1);
    Show();
    auto* name = Cell<QLineEdit>(cName, 0);
    auto* time = Cell<QLineEdit>(cTime, 0);
    Focus(time);
    PressKeys({Qt::Key_Home, Qt::Key_0}, 0); // a step of the time cell's own: 02:30
    Focus(name);
    QApplication::clipboard()->setText("m\t09:45\t2\t30\t-1\tnot taken\t1");
    Keys(name, QKeySequence::Paste);
    const QStringList pasted = FTable->Rows()[0]->Columns;
    ASSERT_EQ(pasted, QStringList({"m", "09:45", "2", "30", "-1", "note 0", "0"}));

    Focus(time);
    Keys(time, QKeySequence::Undo);
    EXPECT_EQ(FTable->Rows()[0]->Columns, pasted);
    EXPECT_EQ(time->displayText(), "09:45");

    PressKeys({Qt::Key_Home, Qt::Key_1}, 0);
    QStringList changed = pasted;
    changed[cTime] = "19:45";
    ASSERT_EQ(FTable->Rows()[0]->Columns, changed);
    Focus(name);
    FChanged.clear();
    Keys(name, QKeySequence::Undo);
    EXPECT_EQ(FTable->Rows()[0]->Columns, changed);
    EXPECT_EQ(name->text(), "m");
    EXPECT_TRUE(FChanged.empty());
    EXPECT_EQ(QApplication::focusWidget(), name);
}

} // namespace
