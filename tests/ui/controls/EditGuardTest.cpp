// Undo and redo give an edit back exactly as it was before or right after the step they take back or
// do again: its text, caret and selection, in a plain edit, a spin box, a counter's number box, a
// control table's edit and masked cells and masked edits of their own, by key and from the context
// menu. Qt's own history could not: it put the caret after the end of what came back, at the end of
// a run of equal characters, behind a mask's blank that happened to be a digit, and its redo brought
// back the selection of the next step. The owner of the edit follows every undo and redo.

#include "ui/controls/EditGuard.h"

#include "tests/support/WindowHelpers.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/UpDownCounter.h"
#include "ui/editors/NameOfAtoN.h"

#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kGapMs = 0;

const QKeyCombination kUndo(Qt::ControlModifier, Qt::Key_Z);
const QKeyCombination kRedo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
const QKeyCombination kRedoY(Qt::ControlModifier, Qt::Key_Y);
const QKeyCombination kShiftRight(Qt::ShiftModifier, Qt::Key_Right);
const QKeyCombination kSelectAll(Qt::ControlModifier, Qt::Key_A);
const QKeyCombination kPaste(Qt::ControlModifier, Qt::Key_V);
// Entries of the context menu, chosen with the mouse.
const QKeyCombination kMenuUndo(Qt::Key_F31);
const QKeyCombination kMenuRedo(Qt::Key_F32);
const QKeyCombination kMenuPaste(Qt::Key_F33);
const QKeyCombination kMenuDelete(Qt::Key_F34);

// The entry's place in the menu, -1 for a key.
int MenuEntry(QKeyCombination key)
{
    switch (key.key()) {
    case Qt::Key_F31: return emUndo;
    case Qt::Key_F32: return emRedo;
    case Qt::Key_F33: return emPaste;
    case Qt::Key_F34: return emDelete;
    default: return -1;
    }
}

// Presses the keys into the focused widget, the menu's entries through its context menu.
void PressOrChoose(const QList<QKeyCombination>& keys)
{
    for (const QKeyCombination key : keys) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (MenuEntry(key) >= 0)
            ASSERT_TRUE(ChooseFromContextMenu(focus, MenuEntry(key)));
        else
            PressKeys({key}, kGapMs);
    }
}

// The keys, with undo and redo chosen from the context menu instead.
QList<QKeyCombination> ThroughTheMenu(QList<QKeyCombination> keys)
{
    for (QKeyCombination& key : keys) {
        if (key == kUndo)
            key = kMenuUndo;
        else if (key == kRedo || key == kRedoY)
            key = kMenuRedo;
    }
    return keys;
}

// Where a key lands in an edit as it shows itself: over its selection, else at its caret.
QString Typed(const TLineEditState& before, const QString& key)
{
    QString text = before.text;
    if (before.selectionLength > 0 && before.selectionStart >= 0)
        return text.replace(before.selectionStart, before.selectionLength, key);
    return text.insert(before.caret, key);
}

enum { cInterval, cTime, cDestination };
const char* const kDestinationMask = "999999999;1;0";
const char* const kMMSIMask = "!999999999;1;0";

class EditGuardTest : public testing::Test {
protected:
    void SetUp() override
    {
        FEarly = new QLineEdit(&FWindow); // made before the guard came
        TEditGuard::Install();
        auto* layout = new QVBoxLayout(&FWindow);
        FPlain = new QLineEdit(&FWindow);
        FSpin = new QSpinBox(&FWindow);
        FSpin->setRange(0, 99999);
        FTable = new TFrameControlTable(&FWindow);
        FTable->BeginUpdate();
        FTable->AddColumn("Interval", 80, CT_Edit);
        for (const char* editMask : {"99:99", kDestinationMask}) {
            auto mask = std::make_unique<TCtrlParamMaskedEdit>();
            mask->EditMask = editMask;
            FTable->AddColumn(editMask, 90, std::move(mask));
        }
        FTable->AddRow({"12345", "12:30", "211000001"});
        FTable->EndUpdate();
        FCounter = new TUpDownCounter(&FWindow);
        FCounter->SetMaxValue(511);
        FMMSI = new QLineEdit(&FWindow);
        TFrameControlTable::SetInputMask(FMMSI, TFrameControlTable::ToInputMask(kMMSIMask));
        FDest = new QLineEdit(&FWindow); // as the single message's destination
        TFrameControlTable::SetInputMask(FDest, "000000000; ");
        FName = new TNameEdit(&FWindow);
        for (QWidget* w : std::initializer_list<QWidget*>{FEarly, FPlain, FSpin, FTable, FCounter, FMMSI, FDest, FName})
            layout->addWidget(w);
        FWindow.resize(400, 400);
        ASSERT_TRUE(ShowActive(&FWindow));
    }

    QLineEdit* Cell(int col) const { return qobject_cast<QLineEdit*>(FTable->GetControl(col, 0)); }

    QWidget FWindow;
    QLineEdit* FEarly = nullptr;
    QLineEdit* FPlain = nullptr;
    QSpinBox* FSpin = nullptr;
    TFrameControlTable* FTable = nullptr;
    TUpDownCounter* FCounter = nullptr;
    QLineEdit* FMMSI = nullptr;
    QLineEdit* FDest = nullptr;
    TNameEdit* FName = nullptr;
};

TEST_F(EditGuardTest, AKeyAfterAnUndoAndRedoLandsWhereTheEditShowsItsCaret)
{
    struct TEditCase {
        const char* what;
        std::function<QLineEdit*()> edit;
        std::function<void()> fill;
        std::function<QString()> stored; // what the edit's owner holds
    };
    const TEditCase edits[] = {
        {"an edit made before the guard", [&] { return FEarly; }, [&] { FEarly->setText("12345"); },
         [&] { return FEarly->text(); }},
        {"a plain edit", [&] { return FPlain; }, [&] { FPlain->setText("12345"); }, [&] { return FPlain->text(); }},
        {"a spin box", [&] { return FSpin->findChild<QLineEdit*>(); }, [&] { FSpin->setValue(12345); },
         [&] { return QString::number(FSpin->value()); }},
        {"a control table's edit cell", [&] { return Cell(cInterval); },
         [&] { FTable->SetValue(cInterval, 0, "12345"); },
         [&] { return FTable->GetValue(cInterval, 0); }},
    };
    for (const TEditCase& c : edits) {
        SCOPED_TRACE(c.what);
        for (const TEditHistory& history : UndoRedoHistories()) {
            SCOPED_TRACE(history.what);
            c.fill();
            QLineEdit* edit = c.edit();
            ASSERT_NE(edit, nullptr);
            // A spin box keeps the focus and hands its keys to its edit.
            QWidget* focus = edit->focusProxy() ? edit->focusProxy() : edit;
            focus->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), focus);
            PressKeys({Qt::Key_End}, kGapMs);
            PressKeys(history.keys, kGapMs);
            const TLineEditState before = LineEditState(edit);
            PressKeys({Qt::Key_7}, kGapMs);
            EXPECT_EQ(edit->text(), Typed(before, "7")) << "from " << testing::PrintToString(before);
            EXPECT_EQ(c.stored(), edit->text());
            EXPECT_EQ(QApplication::focusWidget(), focus);
        }
    }
}

// Each row types its text into the emptied edit as a user does, then presses its keys: the edit shows
// the state before or right after the step undone or redone, its owner holds what it shows, and the
// key typed next goes where the edit shows its caret.
TEST_F(EditGuardTest, UndoAndRedoGiveBackTheEditAsItWasBeforeOrAfterTheStep)
{
    const auto cellValue = [this](int col) { return [this, col] { return FTable->GetValue(col, 0); }; };
    const auto shownAsIs = [](const QString& shown) { return shown; };
    const auto number = [](const QString& shown) { return QString::number(shown.toInt()); };
    struct TEdit {
        const char* what;
        QLineEdit* edit;
        std::function<QString()> stored;                  // what the edit's owner holds
        std::function<QString(const QString&)> expected; // what it holds for the text shown
    };
    const TEdit plain{"a plain edit", FPlain, [this] { return FPlain->text(); }, shownAsIs};
    const TEdit cell{"a table's edit cell", Cell(cInterval), cellValue(cInterval), shownAsIs};
    const TEdit time{"a table's time cell", Cell(cTime), cellValue(cTime), shownAsIs};
    const TEdit destination{"a table's destination cell", Cell(cDestination), cellValue(cDestination), shownAsIs};
    const TEdit mmsi{"an MMSI", FMMSI, [this] { return TFrameControlTable::MaskedText(kMMSIMask, FMMSI->displayText()); },
                     [](const QString& shown) { return TFrameControlTable::MaskedText(kMMSIMask, shown); }};
    const TEdit dest{"a single message's destination", FDest, [this] { return FDest->displayText(); }, shownAsIs};
    const TEdit spin{"a spin box", FSpin->findChild<QLineEdit*>(), [this] { return QString::number(FSpin->value()); },
                     number};
    const TEdit counter{"a counter's number box", FCounter->NumberBox()->findChild<QLineEdit*>(),
                        [this] { return QString::number(FCounter->Value()); }, number};

    // "51" selected and deleted, "0" typed at the end; both undone, the deletion redone.
    const QList<QKeyCombination> boundary = {Qt::Key_Home, kShiftRight, kShiftRight, Qt::Key_Backspace, Qt::Key_End,
                                             Qt::Key_0,    kUndo,       kUndo,       kRedo};
    // A digit typed after the second position, then the first two positions selected and deleted.
    const QList<QKeyCombination> typedThenDeleted = {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_5,
                                                     Qt::Key_Home, kShiftRight,    kShiftRight,   Qt::Key_Backspace};
    // A digit appended, then the first two characters selected and deleted.
    const QList<QKeyCombination> appendedThenDeleted = {Qt::Key_Home, Qt::Key_End, Qt::Key_5,        Qt::Key_Home,
                                                        kShiftRight,  kShiftRight, Qt::Key_Backspace};
    // A digit appended, everything selected and the clipboard pasted with Ctrl+V.
    const QList<QKeyCombination> appendedThenPasted = {Qt::Key_Home, Qt::Key_End, Qt::Key_1, kSelectAll, kPaste};
    const auto then = [](QList<QKeyCombination> keys, const QList<QKeyCombination>& more) { return keys << more; };
    struct TCase {
        const char* what;
        TEdit edit;
        QString text; // typed into the emptied edit
        QList<QKeyCombination> keys;
        const char* shown; // after the keys
        int caret;
        const char* selected;
        const char* typed; // shown once the next key is typed
        QChar key = QLatin1Char('7');
        QString clipboard = QString();
    };
    const TCase cases[] = {
        // In a run of equal characters the caret goes back where it was, not to the end of the run.
        {"a deletion in a run undone", plain, "1000", {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Backspace, kUndo},
         "1000", 2, "", "10700"},
        {"a digit typed in a run undone and redone", cell, "100", {Qt::Key_Home, Qt::Key_Right, Qt::Key_0, kUndo, kRedo},
         "1000", 2, "", "10700"},
        {"a Delete in a run undone", plain, "1000", {Qt::Key_Home, Qt::Key_Right, Qt::Key_Delete, kUndo}, "1000", 1, "",
         "17000"},
        {"a letter typed before its twin undone", plain, "a", {Qt::Key_Home, Qt::Key_A, kUndo}, "a", 0, "", "ba",
         QLatin1Char('b')},
        {"a digit typed before its twin undone", counter, "11", {Qt::Key_Home, Qt::Key_1, kUndo}, "11", 0, "", "211",
         QLatin1Char('2')},
        // A digit typed over a mask's blank that is the same digit is typed all the same.
        {"a mask's blank typed, undone and redone", destination, "211000001", {Qt::Key_Home, Qt::Key_0, kUndo, kRedo},
         "011000001", 1, "", "071000001"},
        {"a digit and a blank typed into an empty destination, undone and redone", destination, "",
         {Qt::Key_Home, Qt::Key_1, Qt::Key_0, kUndo, kRedo}, "100000000", 2, "", "107000000"},
        // A digit typed and the next one deleted: the caret stays after the digit.
        {"a Delete after a digit, undone and redone", destination, "123456789",
         {Qt::Key_Home, Qt::Key_8, Qt::Key_Delete, kUndo, kRedo}, "803456789", 1, "", "873456789"},
        {"a Delete after a digit, undone and redone", time, "1230", {Qt::Key_Home, Qt::Key_8, Qt::Key_Delete, kUndo, kRedo},
         "8_:30", 1, "", "87:30"},
        {"a Delete after a digit, undone and redone", mmsi, "123456789",
         {Qt::Key_Home, Qt::Key_8, Qt::Key_Delete, kUndo, kRedo}, "8 3456789", 1, "", "873456789"},
        // An undone deletion gives its selection back; the redone typing before it brings none.
        {"a deleted selection undone", cell, "200", then(appendedThenDeleted, {kUndo}), "2005", 2, "20", "705"},
        {"the typing before a deleted selection redone", cell, "200", then(appendedThenDeleted, {kUndo, kUndo, kRedo}),
         "2005", 4, "", "20057"},
        {"the typing before a deleted selection redone", spin, "123", then(appendedThenDeleted, {kUndo, kUndo, kRedo}),
         "1235", 4, "", "12357"},
        {"the typing before a deleted selection redone", counter, "1",
         {Qt::Key_Home, Qt::Key_End, Qt::Key_5, Qt::Key_Home, kShiftRight, Qt::Key_Backspace, kUndo, kUndo, kRedo}, "15",
         2, "", "157"},
        {"a deleted selection undone", mmsi, "992111111", then(typedThenDeleted, {kUndo}), "995111111", 2, "99",
         "7 5111111"},
        {"the typing before a deleted selection redone", mmsi, "992111111", then(typedThenDeleted, {kUndo, kUndo, kRedo}),
         "995111111", 3, "", "995711111"},
        {"the typing before a deleted selection redone", time, "1230", then(typedThenDeleted, {kUndo, kUndo, kRedo}),
         "12:50", 4, "", "12:57"},
        {"the typing before a deleted selection redone", destination, "211000001",
         then(typedThenDeleted, {kUndo, kUndo, kRedo}), "215000001", 3, "", "215700001"},
        {"the typing before a deleted selection redone", dest, "211000001", then(typedThenDeleted, {kUndo, kUndo, kRedo}),
         "215000001", 3, "", "215700001"},
        // A redo past the typing that came after a deletion, and deletions undone and redone in masked
        // edits: the caret stays in the text, where the step left it.
        {"a deletion redone past the typing after it", cell, "511", boundary, "1", 0, "", "71"},
        {"a deletion redone past the typing after it", counter, "511", boundary, "1", 0, "", "71"},
        {"a deletion, a move and a letter, undone twice and the deletion redone", plain, "abc",
         {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Right, Qt::Key_X, kUndo, kUndo, kRedo}, "ab", 2, "",
         "ab7"},
        {"a deletion at the end undone and redone by Ctrl+Y", time, "1230", {Qt::Key_End, Qt::Key_Backspace, kUndo, kRedoY},
         "12:3_", 4, "", "12:37"},
        {"two deletions at the end undone and redone", mmsi, "211000005",
         {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, kUndo, kRedo}, "2110000  ", 7, "", "21100007 "},
        {"two Deletes at the start undone", time, "1230", {Qt::Key_Home, Qt::Key_Delete, Qt::Key_Delete, kUndo}, "12:30", 0,
         "", "72:30"},
        // The table's own paste is a step of its own, and the history before it stays.
        {"the table's paste undone", cell, "300", then(appendedThenPasted, {kUndo}), "3001", 4, "3001", "7",
         QLatin1Char('7'), "555"},
        {"the table's paste and the typing before it undone", cell, "300", then(appendedThenPasted, {kUndo, kUndo}), "300",
         3, "", "3007", QLatin1Char('7'), "555"},
        {"the table's paste undone and redone", cell, "300", then(appendedThenPasted, {kUndo, kRedo}), "555", 3, "", "5557",
         QLatin1Char('7'), "555"},
        // So are the menu's paste and delete.
        {"the menu's paste undone", plain, "abc", {Qt::Key_Home, kShiftRight, kMenuPaste, kUndo}, "abc", 1, "a", "7bc",
         QLatin1Char('7'), "xy"},
        {"the menu's paste undone and redone", plain, "abc", {Qt::Key_Home, kShiftRight, kMenuPaste, kUndo, kRedo}, "xybc",
         2, "", "xy7bc", QLatin1Char('7'), "xy"},
        {"the menu's delete undone", time, "1230", {Qt::Key_Home, kShiftRight, kMenuDelete, kUndo}, "12:30", 1, "1",
         "72:30"},
        {"the menu's delete undone and redone", time, "1230", {Qt::Key_Home, kShiftRight, kMenuDelete, kUndo, kRedo},
         "_2:30", 0, "", "72:30"},
    };
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "undone and redone from the context menu" : "undone and redone by key");
        for (const TCase& c : cases) {
            SCOPED_TRACE(QString("%1, %2").arg(c.what, c.edit.what).toStdString());
            QLineEdit* edit = c.edit.edit;
            ASSERT_NE(edit, nullptr);
            QWidget* focus = edit->focusProxy() ? edit->focusProxy() : edit; // a spin box hands its keys on
            focus->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == focus; }));
            edit->selectAll();
            PressKeys({Qt::Key_Backspace}, kGapMs);
            TypeAtPace(c.text, kGapMs);
            QApplication::clipboard()->setText(c.clipboard);
            PressOrChoose(menu ? ThroughTheMenu(c.keys) : c.keys);
            EXPECT_EQ(edit->displayText(), QString(c.shown));
            EXPECT_EQ(edit->cursorPosition(), c.caret);
            EXPECT_EQ(edit->selectedText(), QString(c.selected));
            EXPECT_EQ(c.edit.stored(), c.edit.expected(c.shown));
            TypeAtPace(c.key, kGapMs);
            EXPECT_EQ(edit->displayText(), QString(c.typed));
            EXPECT_EQ(c.edit.stored(), c.edit.expected(c.typed));
            EXPECT_EQ(QApplication::focusWidget(), focus);
        }
    }
}

// A text the program sets ends the edit's history, also when it is the text the edit shows already
// (Qt tells no change then) and however it is set; an undo after it has nothing to undo, and a redo
// brings back nothing either.
TEST_F(EditGuardTest, AnUndoNeverReachesPastATextTheProgramSet)
{
    QLineEdit* numberBox = FCounter->NumberBox()->findChild<QLineEdit*>();
    const auto setItsOwn = [](QLineEdit* edit) { return [edit] { edit->setText(edit->text()); }; };
    struct TCase {
        const char* what;
        QLineEdit* edit;
        QString typed; // into the emptied edit, then "5" and a Backspace
        std::function<void()> program;
        std::function<QString()> stored; // what the edit's owner holds
    };
    const TCase cases[] = {
        {"a plain edit set to its own text", FPlain, "abc", setItsOwn(FPlain), [this] { return FPlain->text(); }},
        {"a masked edit set to its own text", FMMSI, "992111112", setItsOwn(FMMSI),
         [this] { return TFrameControlTable::MaskedText(kMMSIMask, FMMSI->displayText()); }},
        {"a number box set to its own text", numberBox, "15", setItsOwn(numberBox),
         [this] { return QString::number(FCounter->Value()); }},
        {"a counter's value shown by its spin box", numberBox, "15", [this] { FCounter->NumberBox()->setValue(16); },
         [this] { return QString::number(FCounter->Value()); }},
        // The boxes and the name set nothing where they show the text already.
        {"a counter given the value it shows", numberBox, "15", [this] { FCounter->SetValue(FCounter->Value()); },
         [this] { return QString::number(FCounter->Value()); }},
        {"a number box given the value it shows", numberBox, "15",
         [this] { FCounter->NumberBox()->SetValue(FCounter->Value()); },
         [this] { return QString::number(FCounter->Value()); }},
        {"a name given the text it shows", FName, "WRECK", [this] { FName->SetProgramText(FName->text()); },
         [this] { return FName->text(); }},
        {"a table's edit cell set to its own text", Cell(cInterval), "4500", setItsOwn(Cell(cInterval)),
         [this] { return FTable->GetValue(cInterval, 0); }},
        {"a table's edit cell given its own value", Cell(cInterval), "4500",
         [this] { FTable->SetValue(cInterval, 0, FTable->GetValue(cInterval, 0)); },
         [this] { return FTable->GetValue(cInterval, 0); }},
        {"a table's time cell given its own value", Cell(cTime), "1230",
         [this] { FTable->SetValue(cTime, 0, FTable->GetValue(cTime, 0)); }, [this] { return FTable->GetValue(cTime, 0); }},
        {"a table's time cell given another value", Cell(cTime), "1230", [this] { FTable->SetValue(cTime, 0, "08:15"); },
         [this] { return FTable->GetValue(cTime, 0); }},
        {"the values of a window shown anew", FDest, "211000001", [this] { TEditGuard::EndHistories(&FWindow); },
         [this] { return FDest->displayText(); }},
    };
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "undone and redone from the context menu" : "undone and redone by key");
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.what);
            QWidget* focus = c.edit->focusProxy() ? c.edit->focusProxy() : c.edit;
            focus->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == focus; }));
            c.edit->selectAll();
            PressKeys({Qt::Key_Backspace}, kGapMs);
            TypeAtPace(c.typed + "5", kGapMs);
            PressKeys({Qt::Key_Backspace}, kGapMs);
            c.program();
            const TLineEditState shown = LineEditState(c.edit);
            const QString stored = c.stored();
            if (menu) {
                // The entries are there, and do nothing.
                EXPECT_FALSE(ChooseFromContextMenu(focus, MenuEntry(kMenuUndo)));
                EXPECT_FALSE(ChooseFromContextMenu(focus, MenuEntry(kMenuRedo)));
            } else {
                PressKeys({kUndo, kUndo, kRedo}, kGapMs);
            }
            EXPECT_EQ(LineEditState(c.edit), shown);
            EXPECT_EQ(c.stored(), stored);
            EXPECT_EQ(QApplication::focusWidget(), focus);
        }
    }
}

// Without the program showing anything, the history stays while the focus goes to another field or
// another window and comes back.
TEST_F(EditGuardTest, MovingToAnotherFieldOrWindowKeepsTheHistory)
{
    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    other.resize(200, 60);
    const struct {
        const char* what;
        const char* typed;
        std::function<void()> away;
    } moves[] = {
        {"another field", "7", [this] { PressKeys({Qt::Key_Tab}, kGapMs); }},
        {"another window", "8", [&] {
             ASSERT_TRUE(ShowActive(&other));
             otherEdit->setFocus();
             TypeAtPace("x", kGapMs);
             other.hide();
             ASSERT_TRUE(ShowActive(&FWindow));
         }},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.what);
        for (QLineEdit* edit : {FPlain, FMMSI, Cell(cTime)}) {
            edit->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
            const QString before = edit->displayText();
            PressKeys({Qt::Key_Home}, kGapMs);
            TypeAtPace(move.typed, kGapMs);
            const QString typed = edit->displayText();
            ASSERT_NE(typed, before);
            move.away();
            edit->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
            PressKeys({kUndo}, kGapMs);
            EXPECT_EQ(edit->displayText(), before);
            PressKeys({kRedo}, kGapMs);
            EXPECT_EQ(edit->displayText(), typed);
            EXPECT_EQ(QApplication::focusWidget(), edit);
        }
    }
}

// A text dragged over a masked edit or dropped on it, pasted by key or from its context menu, of which
// the mask takes nothing, changes nothing: the drag moves no caret, the drop and the paste blank no
// selection, and the drop is refused. One the mask takes goes in.
TEST_F(EditGuardTest, ATextTheMaskRefusesChangesNothingDroppedOrPasted)
{
    const struct {
        const char* what;
        QLineEdit* edit;
        std::function<QString()> stored;
    } edits[] = {
        {"an MMSI", FMMSI, [this] { return TFrameControlTable::MaskedText(kMMSIMask, FMMSI->displayText()); }},
        {"a single message's destination", FDest, [this] { return FDest->displayText(); }},
        {"a table's time cell", Cell(cTime), [this] { return FTable->GetValue(cTime, 0); }},
        {"a table's destination cell", Cell(cDestination), [this] { return FTable->GetValue(cDestination, 0); }},
    };
    // Each way: whether the edit took it.
    const auto drop = [](QLineEdit* edit, const QString& text) {
        return DropText(edit, text, QPoint(edit->contentsRect().left() + 2, edit->height() / 2)); // over its first character
    };
    const auto pasteByKey = [](QLineEdit*, const QString& text) {
        QApplication::clipboard()->setText(text);
        PressKeys({kPaste}, kGapMs);
        return true;
    };
    const auto pasteFromMenu = [](QLineEdit* edit, const QString& text) {
        QApplication::clipboard()->setText(text);
        return bool(ChooseFromContextMenu(edit, emPaste));
    };
    const struct {
        const char* what;
        std::function<bool(QLineEdit*, const QString&)> bring;
        bool refusedIsTaken; // the way takes a text the edit then refuses
    } ways[] = {{"dropped", drop, false}, {"pasted by key", pasteByKey, true}, {"pasted from the menu", pasteFromMenu, true}};
    for (const auto& way : ways) {
        for (const auto& e : edits) {
            e.edit->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return e.edit->hasFocus(); }));
            e.edit->setText(e.edit == Cell(cTime) ? "12:30" : "211000001");
            for (const int selected : {0, 2}) {
                for (const QString& refused : {QStringLiteral("x"), QStringLiteral("ab"), QStringLiteral("%")}) {
                    SCOPED_TRACE(QString("%1, %2, %3 characters selected, %4")
                                     .arg(way.what, e.what)
                                     .arg(selected)
                                     .arg(refused)
                                     .toStdString());
                    e.edit->setSelection(0, selected);
                    const TLineEditState before = LineEditState(e.edit);
                    const QString stored = e.stored();
                    EXPECT_EQ(way.bring(e.edit, refused), way.refusedIsTaken);
                    EXPECT_EQ(LineEditState(e.edit), before);
                    EXPECT_EQ(e.stored(), stored);
                }
            }
            SCOPED_TRACE(QString("%1, %2, a digit").arg(way.what, e.what).toStdString());
            e.edit->setCursorPosition(0);
            const QString before = e.edit->displayText();
            EXPECT_TRUE(way.bring(e.edit, "7"));
            EXPECT_NE(e.edit->displayText(), before);
            EXPECT_TRUE(e.edit->displayText().contains(QLatin1Char('7')));
            EXPECT_EQ(QApplication::focusWidget(), e.edit);
        }
    }
}

// A row pasted into a table that changes nothing the row shows (the time's digits 0230 over the 02:30
// it shows, the row as it stands) is no step of the selected cell and keeps its history: an undo after
// it takes back what was typed into the cell before, and a redo brings it again.
TEST_F(EditGuardTest, ARowPastedThatChangesNothingShownKeepsTheCellsHistory)
{
    const QStringList original{"12345", "12:30", "211000001"};
    const struct {
        const char* what;
        int col;
        QList<QKeyCombination> keys; // the typing and the paste
        const char* clipboard;
        const char* typed; // what the cell shows then
    } cases[] = {
        {"the time's digits over a time typed", cTime, {Qt::Key_Home, Qt::Key_0, kPaste}, "12345\t0230\t211000001",
         "02:30"},
        {"the time's digits over a time typed, from the menu", cTime, {Qt::Key_Home, Qt::Key_0, kMenuPaste},
         "12345\t0230\t211000001", "02:30"},
        {"the row as it shows over an interval typed", cInterval, {Qt::Key_End, Qt::Key_7, kPaste},
         "123457\t12:30\t211000001", "123457"},
    };
    const auto row = [this] {
        return QStringList{FTable->GetValue(cInterval, 0), FTable->GetValue(cTime, 0), FTable->GetValue(cDestination, 0)};
    };
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "undone and redone from the context menu" : "undone and redone by key");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            for (int col : {cInterval, cTime, cDestination})
                FTable->SetValue(col, 0, original[col]);
            QLineEdit* cell = Cell(c.col);
            cell->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return cell->hasFocus(); }));
            QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
            PressOrChoose(c.keys);
            QStringList typed = original;
            typed[c.col] = c.typed;
            EXPECT_EQ(row(), typed);
            EXPECT_EQ(cell->displayText(), QString(c.typed));
            PressOrChoose(menu ? ThroughTheMenu({kUndo}) : QList<QKeyCombination>{kUndo});
            EXPECT_EQ(row(), original);
            EXPECT_EQ(cell->displayText(), original[c.col]);
            PressOrChoose(menu ? ThroughTheMenu({kRedo}) : QList<QKeyCombination>{kRedo});
            EXPECT_EQ(row(), typed);
            EXPECT_EQ(QApplication::focusWidget(), cell);
        }
    }
}

// An input method's commit that replaces the character before the caret, or the characters selected,
// with a text the mask finds no place for changes nothing: neither the text nor the caret nor the
// selection. One the mask takes goes in there.
TEST_F(EditGuardTest, AnInputMethodsCommitOverACharacterTheMaskRefusesChangesNothing)
{
    const struct {
        const char* what;
        QLineEdit* edit;
        const char* text;
        std::function<QString()> stored;
    } edits[] = {
        {"a single message's destination", FDest, "211378120", [this] { return FDest->displayText(); }},
        {"an MMSI", FMMSI, "992111112",
         [this] { return TFrameControlTable::MaskedText(kMMSIMask, FMMSI->displayText()); }},
        {"a table's time cell", Cell(cTime), "12:30", [this] { return FTable->GetValue(cTime, 0); }},
        {"a table's destination cell", Cell(cDestination), "211000001",
         [this] { return FTable->GetValue(cDestination, 0); }},
    };
    const struct {
        const char* what;
        int start;
        int selected;
    } places[] = {{"at the end", 9, 0}, {"in the middle", 3, 0}, {"after the first", 1, 0}, {"over two", 1, 2}};
    const QString refused[] = {QString(QChar(0x0661)), QString(QChar(0xFF15)), QStringLiteral("x"), QStringLiteral("+")};
    for (const auto& e : edits) {
        e.edit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.edit->hasFocus(); }));
        for (const auto& place : places) {
            for (const QString& text : refused) {
                SCOPED_TRACE(QString("%1, %2, U+%3")
                                 .arg(e.what, place.what)
                                 .arg(text[0].unicode(), 4, 16, QChar('0'))
                                 .toStdString());
                e.edit->setText(e.text);
                e.edit->setSelection(place.start, place.selected);
                const TLineEditState before = LineEditState(e.edit);
                const QString stored = e.stored();
                CommitAtPace(text, kGapMs, -1, 1);
                EXPECT_EQ(LineEditState(e.edit), before);
                EXPECT_EQ(e.stored(), stored);
            }
        }
        SCOPED_TRACE(QString("%1, a digit").arg(e.what).toStdString());
        e.edit->setText(e.text);
        e.edit->setCursorPosition(1);
        CommitAtPace("7", kGapMs, -1, 1);
        EXPECT_EQ(e.edit->displayText(), QString(e.text).replace(0, 1, "7"));
        EXPECT_EQ(e.stored(), e.edit == FMMSI ? TFrameControlTable::MaskedText(kMMSIMask, e.edit->displayText())
                                              : e.edit->displayText());
        EXPECT_EQ(QApplication::focusWidget(), e.edit);
    }
}

// An input the edit refuses changes nothing, its history included: a space a number box drops from
// its number, control characters a name drops. An undo after it takes back what was typed before,
// a redo brings back what was undone before.
TEST_F(EditGuardTest, ARefusedInputLeavesTheHistoryAsItWas)
{
    auto* floatCounter = new TUpDownCounter(&FWindow);
    floatCounter->SetMode(nbmFloat);
    floatCounter->SetDecimal(1);
    FWindow.layout()->addWidget(floatCounter);
    QLineEdit* numberBox = FCounter->NumberBox()->findChild<QLineEdit*>();
    QLineEdit* floatBox = floatCounter->NumberBox()->findChild<QLineEdit*>();
    const auto press = [](QList<QKeyCombination> keys) { return [keys] { PressKeys(keys, kGapMs); }; };
    const auto paste = [](const QString& text) {
        return [text] {
            QApplication::clipboard()->setText(text);
            PressKeys({kPaste}, kGapMs);
        };
    };
    struct TCase {
        const char* what;
        QLineEdit* edit;
        std::function<void()> show; // what the program shows first
        QList<QKeyCombination> typed;
        std::function<void()> refused;
        QList<QKeyCombination> after; // an undo or a redo
        const char* shown;
    };
    const TCase cases[] = {
        {"a space typed after a number typed into", numberBox, [this] { FCounter->SetValue(42); },
         {Qt::Key_Home, Qt::Key_1, Qt::Key_End}, press({Qt::Key_Space}), {kUndo}, "42"},
        {"a space pasted after a number typed into", numberBox, [this] { FCounter->SetValue(42); },
         {Qt::Key_Home, Qt::Key_1, Qt::Key_End}, paste(" "), {kUndo}, "42"},
        {"an input method's space after a number typed into", floatBox, [&] { floatCounter->SetValue(4.5); },
         {Qt::Key_Home, Qt::Key_1, Qt::Key_End}, [] { CommitAtPace(" ", kGapMs); }, {kUndo}, "4.5"},
        {"a space typed after a number's typing undone", numberBox, [this] { FCounter->SetValue(42); },
         {Qt::Key_Home, Qt::Key_1, kUndo, Qt::Key_End}, press({Qt::Key_Space}), {kRedo}, "142"},
        {"control characters dropped on a name's typing undone", FName, [this] { FName->SetProgramText("x"); },
         {Qt::Key_End, Qt::Key_A, Qt::Key_A, Qt::Key_A, kUndo},
         [this] { DropText(FName, "\x01\x02", BehindTheText(FName)); }, {kRedo}, "xaaa"},
        {"control characters pasted after a name typed", FName, [this] { FName->SetProgramText("x"); },
         {Qt::Key_End, Qt::Key_A, Qt::Key_A, Qt::Key_A}, paste("\t"), {kUndo}, "x"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* focus = c.edit->focusProxy() ? c.edit->focusProxy() : c.edit; // a spin box hands its keys on
        focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == focus; }));
        c.show();
        PressKeys(c.typed, kGapMs);
        const TLineEditState before = LineEditState(c.edit);
        c.refused();
        EXPECT_EQ(LineEditState(c.edit), before);
        PressKeys(c.after, kGapMs);
        EXPECT_EQ(c.edit->displayText(), QString(c.shown));
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }
}

// An input method's commit that composes with the last character of a filled masked edit, the caret at
// its end, goes in over that character, where the mask takes it: the commit's place is counted from
// the caret, and the end of the mask takes nothing. Its undo gives the character back.
TEST_F(EditGuardTest, AnInputMethodsCommitOverTheLastCharacterReplacesIt)
{
    const struct {
        const char* what;
        QLineEdit* edit;
        const char* text;
        const char* committed; // shown after the commit
        std::function<QString()> stored;
    } edits[] = {
        {"a single message's destination", FDest, "211378120", "211378127", [this] { return FDest->displayText(); }},
        {"an MMSI", FMMSI, "992111112", "992111117",
         [this] { return TFrameControlTable::MaskedText(kMMSIMask, FMMSI->displayText()); }},
        {"a table's time cell", Cell(cTime), "12:30", "12:37", [this] { return FTable->GetValue(cTime, 0); }},
        {"a table's destination cell", Cell(cDestination), "211000001", "211000007",
         [this] { return FTable->GetValue(cDestination, 0); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        e.edit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.edit->hasFocus(); }));
        e.edit->setText(e.text);
        PressKeys({Qt::Key_End}, kGapMs);
        const int end = e.edit->cursorPosition();
        ASSERT_EQ(end, int(qstrlen(e.text)));
        CommitAtPace("7", kGapMs, -1, 1);
        EXPECT_EQ(e.edit->displayText(), QString(e.committed));
        EXPECT_EQ(e.edit->cursorPosition(), end);
        EXPECT_EQ(e.stored(), e.edit == FMMSI ? TFrameControlTable::MaskedText(kMMSIMask, e.committed)
                                              : QString(e.committed));
        PressKeys({kUndo}, kGapMs);
        EXPECT_EQ(e.edit->displayText(), QString(e.text));
        EXPECT_EQ(e.stored(), QString(e.text));
        EXPECT_EQ(QApplication::focusWidget(), e.edit);
    }
}

} // namespace
