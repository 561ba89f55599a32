/*
 * Exercises the universal-command page, a table of sentence rows ending in an add row, whose timer
 * corrects every sentence after a pause by fixing the leading "$" and the checksum. Marked, Marks
 * and TypedKey write an editor state (text, caret, anchor) as a marked string, so CorrectedCommand
 * on a TEdit can be checked without widgets. The fixture shows a fresh page with a 20 ms
 * correction delay; tests add rows through the deferred add button, type into real cells, and wait
 * for the timer. Further tests load and save rows through the settings, read texts from the
 * language, and follow a send on the terminal.
 */
#include "ui/pages/FrameUniversalCommand.h"

#include "core/commands/CommandUniversal.h"
#include "core/DeviceHandler.h"
#include "core/NMEA.h"
#include "core/Settings.h"
#include "tests/station/StationLink.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WorkFolder.h"
#include "ui/window/UnitMain.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/Terminal.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using TPage = TFrameUniversalCommand;
using TEdit = TPage::TCommandEdit;

// A sentence in its editor written as text with marks: "|" the caret, "^" the other end of a
// selection ("PKXR,^GET|,VER" has GET selected, the caret after it).
TEdit Marked(const QString& marked)
{
    TEdit edit;
    // Without a "^" mark there is no selection, so the anchor is set to the caret. Positions are
    // counted in the text without the marks: "PKXR,^GET|,VER" gives Text "PKXR,GET,VER", Anchor 5,
    // Caret 8.
    bool anchored = false;
    for (const QChar ch : marked) {
        if (ch == QLatin1Char('|')) {
            edit.Caret = int(edit.Text.size());
        } else if (ch == QLatin1Char('^')) {
            edit.Anchor = int(edit.Text.size());
            anchored = true;
        } else {
            edit.Text += ch;
        }
    }
    if (!anchored)
        edit.Anchor = edit.Caret;
    return edit;
}

QString Marks(const TEdit& edit)
{
    // Inverse of Marked: the mark at the higher position goes in first, so inserting it does not
    // shift the lower one. Anchor 5, Caret 8 on "PKXR,GET,VER" gives "PKXR,^GET|,VER"; clamping
    // puts out-of-range positions at either end.
    QString marked = edit.Text;
    const auto mark = [&](int at, char ch) { marked.insert(std::clamp(at, 0, int(marked.size())), QLatin1Char(ch)); };
    if (edit.Anchor == edit.Caret)
        mark(edit.Caret, '|');
    else if (edit.Anchor > edit.Caret) {
        mark(edit.Anchor, '^');
        mark(edit.Caret, '|');
    } else {
        mark(edit.Caret, '|');
        mark(edit.Anchor, '^');
    }
    return marked;
}

// A key typed into the editor: it replaces the selection, or goes in at the caret.
TEdit TypedKey(const TEdit& edit, QChar key)
{
    // The selection runs from the lower of anchor and caret for their distance, and the key
    // replaces it; with no selection the length is 0 and the key is inserted. "PKXR,^GET|,VER"
    // becomes "PKXR,X,VER" with the caret at 6.
    const int from = std::min(edit.Anchor, edit.Caret);
    TEdit typed;
    typed.Text = edit.Text;
    typed.Text.replace(from, std::abs(edit.Caret - edit.Anchor), key);
    typed.Anchor = typed.Caret = from + 1;
    return typed;
}

class FrameUniversalCommandTest : public testing::Test {
protected:
    void SetUp() override { NewPage(); }

    void NewPage()
    {
        // The old page is destroyed before the new one is built, so settings loads reach only the
        // current page.
        page.reset();
        page = std::make_unique<TPage>();
        page->resize(900, 600);
        page->show();
        // A 20 ms delay keeps correction tests short while staying well above kKeyGapMs.
        page->CommandCorrectTimer()->setInterval(kCorrectionMs);
    }

    TFrameControlTable* Table() const { return page->tblCommands(); }
    int RowCount() const { return int(Table()->Rows().size()); }
    QStringList RowTexts(int r) const
    {
        QStringList texts;
        // Reads columns 0 to 3 of row r, the cells the page lays out for each row.
        for (int c = 0; c < 4; ++c)
            texts << Table()->Value(c, r);
        return texts;
    }
    QList<bool> RowVisible(int r) const
    {
        QList<bool> visible;
        for (int c = 0; c < 4; ++c)
            visible << Table()->GetVisible(c, r);
        return visible;
    }
    // Null when the cell is not a line edit, such as a button cell; callers assert before using
    // it.
    QLineEdit* Editor(int c, int r) const { return qobject_cast<QLineEdit*>(Table()->Control(c, r)); }

    // Presses a button cell; the add and delete buttons act once the click has been handled.
    void Press(int c, int r) const
    {
        auto* button = qobject_cast<QToolButton*>(Table()->Control(c, r));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void AddRow() const
    {
        // The last row is the add row; pressing its button cell inserts a row above it, and the
        // test waits because the insertion is deferred until after the click. With one row, row 0
        // is pressed and the count becomes 2.
        const int before = RowCount();
        Press(TPage::kColButtons, before - 1);
        ASSERT_TRUE(WaitUntil([&] { return RowCount() == before + 1; }));
    }

    // Shows the page active, adds a row and puts the focus into its sentence.
    void FocusNewSentence(QLineEdit*& sentence) const
    {
        // Returned through a reference so the fatal asserts inside can abort the helper; callers
        // wrap it in ASSERT_NO_FATAL_FAILURE. The new row is row 0 because it goes above the add
        // row.
        ASSERT_TRUE(ShowActive(page.get()));
        AddRow();
        sentence = Editor(TPage::kColCommand, 0);
        ASSERT_NE(sentence, nullptr);
        sentence->setFocus();
    }

    static void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to whichever widget has focus, and events are then served for kKeyGapMs so each
        // key is handled before the next one.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
        ServeFor(kKeyGapMs);
    }
    // Waits for the correction after a pause: the timer has run and the cell holds this sentence.
    testing::AssertionResult PausedFor(const QString& sentence, int r = 0) const
    {
        // Both conditions are needed: the matching text alone could show before a pending round
        // has run, and an idle timer alone could come before the expected text.
        if (WaitUntil([&] {
                return !page->CommandCorrectTimer()->isActive() && Table()->Value(TPage::kColCommand, r) == sentence;
            }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the cell holds " << Table()->Value(TPage::kColCommand, r).toStdString();
    }

    static constexpr int kCorrectionMs = 20;
    // 2 ms between keys is far below the 20 ms correction delay, so a typed word is corrected only
    // after its last key.
    static constexpr int kKeyGapMs = 2; // a person's pace, well inside the correction's delay
    TWorkFolder folder;
    std::unique_ptr<TPage> page;
};

TEST_F(FrameUniversalCommandTest, ANewPageShowsTheAddRowAndAddAndDeleteChangeTheRowsAboveIt)
{
    // A new page has no correction pending.
    EXPECT_EQ(page->CommandCorrectTimer()->isActive(), false);
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(RowTexts(0), QStringList({"1", "0", "", ""}));
    // The add row shows only its button cell.
    EXPECT_EQ(RowVisible(0), QList<bool>({true, false, false, false}));
    EXPECT_EQ(Table()->Columns()[TPage::kColTitle]->Width, 300);
    EXPECT_GE(Table()->Columns()[TPage::kColCommand]->Width, 300);

    AddRow();
    // The added row goes above the add row, which moves down to row 1 and keeps showing only its
    // button.
    EXPECT_EQ(RowTexts(0), QStringList({"0", "0", "", ""}));
    EXPECT_EQ(RowVisible(0), QList<bool>({true, true, true, true}));
    EXPECT_EQ(RowTexts(1), QStringList({"1", "0", "", ""}));
    EXPECT_EQ(RowVisible(1), QList<bool>({true, false, false, false}));

    Table()->SetValue(TPage::kColTitle, 0, "first");
    AddRow();
    Table()->SetValue(TPage::kColTitle, 1, "second");
    ASSERT_EQ(RowCount(), 3);
    // Row 0's button deletes "first"; the count drops only once the deferred delete has run, and
    // "second" then moves up to row 0.
    Press(TPage::kColButtons, 0);
    ASSERT_EQ(RowCount(), 3) << "the row goes after the click";
    ASSERT_TRUE(WaitUntil([&] { return RowCount() == 2; }));
    EXPECT_EQ(RowTexts(0), QStringList({"0", "0", "second", ""}));
    EXPECT_EQ(RowTexts(1), QStringList({"1", "0", "", ""}));
}

TEST_F(FrameUniversalCommandTest, APageGoneBeforeItsDeferredRowChangeIsLeftAlone)
{
    Press(TPage::kColButtons, 0);
    page.reset();
    // The deferred add must skip a page that no longer exists; the test passes when serving events
    // here does not crash.
    ServeFor(20); // the deferred add runs now, without its page
}

TEST_F(FrameUniversalCommandTest, TheCorrectionPutsDollarAndChecksumRight)
{
    const struct {
        const char* typed;
        const char* corrected;
    } cases[] = {
        {"", "$*00"},
        {"*abc", "$*abc*4A"}, // a leading "*" cuts nothing
        {"PKXR,GET,VER", "$PKXR,GET,VER*06"},
        {"$$PKXR,GET,VER*00", "$PKXR,GET,VER*06"},
        {"PKXR,GET,VER*1*2", "$PKXR,GET,VER*06"},
        {"$PKXR,GET,VER*06", "$PKXR,GET,VER*06"},
    };
    // Each typed text is collapsed to one leading "$", cut at its checksum "*" (the first one
    // after the body, never a leading one) and given a fresh checksum.
    for (const auto& c : cases)
        EXPECT_EQ(TPage::CorrectedCommand(c.typed), c.corrected) << c.typed;

    // Through the table: every row, once the last edit of a sentence is older than the delay.
    AddRow();
    AddRow();
    Table()->SetValue(TPage::kColCommand, 1, "*abc");
    // Editing a command cell starts the delay timer rather than correcting at once.
    EXPECT_TRUE(page->CommandCorrectTimer()->isActive());
    ASSERT_TRUE(WaitUntil([&] { return Table()->Value(TPage::kColCommand, 1) == "$*abc*4A"; }));
    // Row 0 was never edited but is corrected too, since a round corrects every row.
    EXPECT_EQ(Table()->Value(TPage::kColCommand, 0), "$*00");
    // The round's own writes to the cells do not restart the timer.
    EXPECT_FALSE(page->CommandCorrectTimer()->isActive()) << "the corrections start no further round";
    // A title edit starts none.
    Table()->SetValue(TPage::kColTitle, 0, "title");
    EXPECT_FALSE(page->CommandCorrectTimer()->isActive());
}

TEST_F(FrameUniversalCommandTest, TheCorrectionKeepsTheCaretAndSelectionOnTheTypedCharacters)
{
    const struct {
        const char* what;
        const char* typed;     // marks as Marked reads them
        const char* corrected; // likewise
        const char* thenX;     // the text once an X is typed there
        bool landsAsTyped;     // the X then stands where it would have in the typed text
    } cases[] = {
        {"caret at the end, $ added", "PKXR,SET,SAVE|", "$PKXR,SET,SAVE|*52", "$PKXR,SET,SAVEX*52", true},
        {"caret in the middle, $ added", "PKXR,SET,SA|VE", "$PKXR,SET,SA|VE*52", "$PKXR,SET,SAXVE*52", true},
        {"caret before the first character, $ added", "|PKXR,SET,SAVE", "$|PKXR,SET,SAVE*52", "$XPKXR,SET,SAVE*52",
         true},
        {"empty sentence", "|", "$|*00", "$X*00", true},
        {"two leading $ cut, caret at the end", "$$$PKXR,GET,VER|", "$PKXR,GET,VER|*06", "$PKXR,GET,VERX*06", true},
        {"two leading $ cut, checksum kept", "$$$PKXR,GE|T,VER*06", "$PKXR,GE|T,VER*06", "$PKXR,GEXT,VER*06", true},
        {"two leading $ cut, caret before the first", "|$$$PKXR,GET,VER*06", "|$PKXR,GET,VER*06", "X$PKXR,GET,VER*06",
         false},
        {"caret among the cut $", "$$|$PKXR,GET,VER", "$|PKXR,GET,VER*06", "$XPKXR,GET,VER*06", false},
        {"checksum added", "$PKXR,GET,VER|", "$PKXR,GET,VER|*06", "$PKXR,GET,VERX*06", true},
        {"checksum replaced, caret before it", "$PKXR,GET,VER|*00", "$PKXR,GET,VER|*06", "$PKXR,GET,VERX*06", true},
        {"checksum replaced, caret in the body", "$PKXR,G|ET,VER*00", "$PKXR,G|ET,VER*06", "$PKXR,GXET,VER*06", true},
        {"checksum replaced, caret after it", "$PKXR,GET,VER*00|", "$PKXR,GET,VER|*06", "$PKXR,GET,VERX*06", false},
        {"caret in a cut second checksum", "PKXR,GET,VER*1*|2", "$PKXR,GET,VER|*06", "$PKXR,GET,VERX*06", false},
        // (corrected again, that text keeps its old checksum too: a leading "*" cuts nothing)
        {"a leading * is kept", "*abc|", "$*abc|*4A", "$*abcX*4A", false},
        {"selection, caret at its end", "PKXR,^GET|,VER", "$PKXR,^GET|,VER*06", "$PKXR,X,VER*06", true},
        {"selection, caret at its start, $ cut", "$$PKXR,|GET^,VER", "$PKXR,|GET^,VER*06", "$PKXR,X,VER*06", true},
        {"selection of everything, checksum replaced", "^$$PKXR,GET,VER*00|", "^$PKXR,GET,VER|*06", "X*06", true},
    };
    // For each case: the corrected marks, the same text as the QString overload gives, the text
    // after typing X, and that a second correction changes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TEdit typed = Marked(c.typed);
        const TEdit corrected = TPage::CorrectedCommand(typed);
        EXPECT_EQ(Marks(corrected), c.corrected);
        EXPECT_EQ(corrected.Text, TPage::CorrectedCommand(typed.Text));
        const TEdit thenX = TypedKey(corrected, QLatin1Char('X'));
        EXPECT_EQ(thenX.Text, c.thenX);
        // landsAsTyped is false where the caret stood among cut characters or after a cut
        // checksum. "$PKXR,GET,VER*00|" moves the caret before the new "*06", so X lands there
        // instead of after the old checksum.
        if (c.landsAsTyped) {
            EXPECT_EQ(TPage::CorrectedCommand(thenX.Text),
                      TPage::CorrectedCommand(TypedKey(typed, QLatin1Char('X')).Text));
        }
        EXPECT_EQ(TPage::CorrectedCommand(corrected), corrected) << "a second round moves nothing";
    }
}

TEST_F(FrameUniversalCommandTest, ACorrectedSentenceStaysAsItIs)
{
    const char* const sentences[] = {
        "", "*", "*abc", "PKXR,GET,VER", "$PKXR,GET,VER*00", "$PKXR,GET,VER*3C",
    };
    // Correcting the result of a correction gives it back unchanged, including "*abc" whose
    // leading "*" is kept.
    for (const char* typed : sentences) {
        const QString once = TPage::CorrectedCommand(typed);
        EXPECT_EQ(TPage::CorrectedCommand(once), once) << typed;
    }

    // Through the table: every edit corrects every row again, and the rows corrected before stay.
    AddRow();
    AddRow();
    // Row 1 is edited, yet the round also corrects the empty row 0 to "$*00".
    Table()->SetValue(TPage::kColCommand, 1, "*abc");
    ASSERT_TRUE(WaitUntil([&] { return Table()->Value(TPage::kColCommand, 1) == "$*abc*4A"; }));
    EXPECT_EQ(Table()->Value(TPage::kColCommand, 0), "$*00");
    // A second edit corrects every row again; row 0, already corrected, keeps its text.
    Table()->SetValue(TPage::kColCommand, 1, "PKXR,GET,VER");
    ASSERT_TRUE(WaitUntil([&] { return Table()->Value(TPage::kColCommand, 1) == "$PKXR,GET,VER*06"; }));
    EXPECT_EQ(Table()->Value(TPage::kColCommand, 0), "$*00");
    // Writing row 0's own corrected text back may start another round; the test waits until none
    // is pending and both rows are unchanged.
    Table()->SetValue(TPage::kColCommand, 0, "$*00");
    ASSERT_TRUE(WaitUntil([&] { return !page->CommandCorrectTimer()->isActive(); }));
    EXPECT_EQ(Table()->Value(TPage::kColCommand, 0), "$*00");
    EXPECT_EQ(Table()->Value(TPage::kColCommand, 1), "$PKXR,GET,VER*06");
}

TEST_F(FrameUniversalCommandTest, TypingKeepsTheCaretWhereItWasAndATitleRefusesTheBar)
{
    QLineEdit* sentence = nullptr;
    ASSERT_NO_FATAL_FAILURE(FocusNewSentence(sentence));
    // keyClicks sends the keys with no pause, so the correction comes after the last one.
    QTest::keyClicks(sentence, "PKXR,GET,VER");
    ASSERT_TRUE(WaitUntil([&] { return Table()->Value(TPage::kColCommand, 0) == "$PKXR,GET,VER*06"; }));
    // "$PKXR,GET,VER" is 13 characters, so caret 13 is the position the typed R left it at,
    // shifted by the added "$".
    EXPECT_EQ(Editor(TPage::kColCommand, 0)->cursorPosition(), 13) << "after the typed R, before the *";

    QLineEdit* title = Editor(TPage::kColTitle, 0);
    ASSERT_NE(title, nullptr);
    title->setFocus();
    // The bar is refused in a title: the settings store a row as title, bar, sentence, and loading
    // splits at the first bar.
    QTest::keyClicks(title, "A|B");
    EXPECT_EQ(Table()->Value(TPage::kColTitle, 0), "AB");
    EXPECT_EQ(Editor(TPage::kColTitle, 0)->text(), "AB");
    EXPECT_EQ(Editor(TPage::kColTitle, 0)->cursorPosition(), 2);
}

// Keys typed at a person's pace stay in the cell; the correction comes after the last of them.
TEST_F(FrameUniversalCommandTest, TypingIntoAnyCellKeepsTheFocusThere)
{
    ASSERT_TRUE(ShowActive(page.get()));
    AddRow();
    AddRow();
    // A 2 s delay keeps corrections from running while the walk types into the cells.
    page->CommandCorrectTimer()->setInterval(2000);
    TFocusWalk walk(page.get());
    walk.Settle = [] { ServeFor(20); };
    // The walk's targets are the four editable cells of rows 0 and 1, given as [column,row]; the
    // add row has none.
    EXPECT_EQ(walk.Keys(), QStringList({"grpCommandList/tblCommands[2,0]", "grpCommandList/tblCommands[3,0]",
                                        "grpCommandList/tblCommands[2,1]", "grpCommandList/tblCommands[3,1]"}));
    EXPECT_EQ(walk.Run(), QStringList());
    // The walk's typing is left in row 1's title; its sentence is corrected once the delay runs
    // out.
    EXPECT_EQ(Table()->Value(TPage::kColTitle, 1), "12");
    ASSERT_TRUE(WaitUntil([&] { return Table()->Value(TPage::kColCommand, 1).startsWith("$12*"); }))
        << Table()->Value(TPage::kColCommand, 1).toStdString();
}

// The correction while a person types, through the real cell: what follows a pause goes where the
// caret stood, and so does what replaces a selection.
TEST_F(FrameUniversalCommandTest, TypingOnAfterAPauseGoesWhereTheCaretStood)
{
    QLineEdit* sentence = nullptr;
    ASSERT_NO_FATAL_FAILURE(FocusNewSentence(sentence));
    TypeAtPace("PKXR,SET,SAVE", kKeyGapMs);
    ASSERT_TRUE(PausedFor("$PKXR,SET,SAVE*52"));
    // "$PKXR,SET,SAVE" is 14 characters, so the caret stays after the typed E and before "*52".
    EXPECT_EQ(sentence->cursorPosition(), 14) << "after the typed E, before the *";
    TypeAtPace("X", kKeyGapMs);
    ASSERT_TRUE(PausedFor("$" + TNMEA::Encode("PKXR,SET,SAVEX")));

    // A "$" typed in front, then everything after it selected: the correction keeps the selection
    // on the same characters, so what is typed next replaces them.
    PressKey(Qt::Key_Home);
    TypeAtPace("$", kKeyGapMs);
    PressKey(Qt::Key_End, Qt::ShiftModifier);
    // The correction cuts one "$", and the selection stays on the same characters after the
    // remaining "$".
    ASSERT_TRUE(PausedFor("$" + TNMEA::Encode("PKXR,SET,SAVEX")));
    EXPECT_EQ(sentence->selectedText(), TNMEA::Encode("PKXR,SET,SAVEX"));
    // Typing replaces the selected body and checksum; the correction then adds the new checksum.
    TypeAtPace("PKXR,GET,VER", kKeyGapMs);
    ASSERT_TRUE(PausedFor("$PKXR,GET,VER*06"));
    // The focus and the editor widget are the same before and after every correction.
    EXPECT_EQ(QApplication::focusWidget(), sentence);
    EXPECT_EQ(Editor(TPage::kColCommand, 0), sentence);
}

TEST_F(FrameUniversalCommandTest, CommandsLoadUntilTheFirstGapAndSentencesWithBarsSurviveARestart)
{
    // Command1 is missing, so loading stops there and Command2 is never reached.
    ASSERT_TRUE(folder.Write("Settings.ini", "[UniversalCommand]\n"
                                             "Command0=Version|$PKXR,GET,VER*06\n"
                                             "Command2=Unreached|$X*00\n"));
    TSettings* settings = TSettings::GetInstance();
    ASSERT_TRUE(settings->Load("Settings.ini"));
    // One loaded row plus the add row.
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(RowTexts(0), QStringList({"0", "0", "Version", "$PKXR,GET,VER*06"}));
    EXPECT_EQ(RowVisible(1), QList<bool>({true, false, false, false}));

    // Values without a bar are skipped; a stored title never holds one, a sentence may.
    ASSERT_TRUE(folder.Write("Settings.ini", "[UniversalCommand]\n"
                                             "Command0=no bar\n"
                                             "Command1=Old|$A|B|C*00\n"
                                             "Command2=|\n"));
    // "Command0=no bar" is skipped without stopping the load, Command1 fills row 0, and "|" gives
    // a row with an empty title and sentence.
    ASSERT_TRUE(settings->Load("Settings.ini"));
    ASSERT_EQ(RowCount(), 3);
    // The title ends at the first bar; every later bar stays in the sentence.
    EXPECT_EQ(RowTexts(0), QStringList({"0", "0", "Old", "$A|B|C*00"}));
    EXPECT_EQ(RowTexts(1), QStringList({"0", "0", "", ""}));

    ASSERT_TRUE(settings->Save("Saved.ini"));
    const QString saved = QString::fromUtf8(folder.Read("Saved.ini"));
    // Saving numbers the rows from 0 again, so the row read from Command1 is written as Command0,
    // bars and all.
    EXPECT_TRUE(saved.contains("Command0=Old|$A|B|C*00")) << saved.toStdString();
    // A fresh page loading the saved file shows the same rows, so the save and load round trip
    // keeps the sentence's bars.
    NewPage();
    ASSERT_TRUE(settings->Load("Saved.ini"));
    ASSERT_EQ(RowCount(), 3);
    EXPECT_EQ(RowTexts(0), QStringList({"0", "0", "Old", "$A|B|C*00"}));
    TSettings::ReleaseInstance();
}

TEST_F(FrameUniversalCommandTest, TakesItsTextsFromTheLanguage)
{
    TLanguage* language = TLanguage::GetInstance();
    language->SetLanguagePath("lang");
    language->SetLanguage("English");
    EXPECT_EQ(page->grpCommandList()->title(), "Command List");
    EXPECT_EQ(Table()->Columns()[TPage::kColSend]->Title, "Send");
    EXPECT_EQ(Table()->Columns()[TPage::kColTitle]->Title, "Title");
    EXPECT_EQ(Table()->Columns()[TPage::kColCommand]->Title, "Command");
    AddRow();
    // Row 0's button deletes it; row 1, the add row, adds a new one.
    EXPECT_EQ(Table()->Control(TPage::kColButtons, 0)->toolTip(), "Delete Entry");
    EXPECT_EQ(Table()->Control(TPage::kColButtons, 1)->toolTip(), "Add New Command");
    EXPECT_EQ(Table()->Control(TPage::kColSend, 0)->toolTip(), "Send Command");
    // The page's language texts leave the terminal's own caption unchanged.
    EXPECT_EQ(page->Terminal()->Caption(), "Terminal"); // the terminal keeps its own texts
    TLanguage::ReleaseInstance();
}

// Sending against the simulated station wired in-process, the callback running the queue as the
// main window does.
TEST_F(FrameUniversalCommandTest, ASendFollowsItsQueueOnTheTerminalUntilItEnds)
{
    // The handler singleton is held for the whole test, the station is linked in-process, and
    // everything is released at the end.
    TDeviceHandler* devices = TDeviceHandler::GetInstance();
    TSimStation station;
    auto link = std::make_unique<TStationHubLink>(station);
    TQueueHandler* handler = TQueueHandler::GetInstance();
    int sends = 0;
    AddRow();
    Table()->SetValue(TPage::kColCommand, 0, "$PKXR,SET,SAVE*00");
    // Nothing is followed before a send.
    EXPECT_FALSE(page->Following());
    // A send the window refuses: the page follows, and a second send does not follow twice.
    page->SetSendCallBack([&] { ++sends; });
    Press(TPage::kColSend, 0);
    EXPECT_TRUE(page->Following());
    // This callback builds a universal queue from the page's command and runs it, as the main
    // window does.
    page->SetSendCallBack([&] {
        ++sends;
        auto queue = TFormMain::CreateUniversalQueue(page->Command());
        handler->ExecuteCue(queue);
    });
    Press(TPage::kColSend, 0);
    // Each callback ran once, and the second press does not add a second following.
    EXPECT_EQ(sends, 2);
    // Command returns the cell text before correction, but the line sent to the station below
    // carries checksum "*52".
    EXPECT_EQ(page->Command(), "$PKXR,SET,SAVE*00");
    EXPECT_TRUE(page->Following());
    const QString sep(59, QLatin1Char('-'));
    // The queue's end block, "Queue Finished" and its result between separators, closes the
    // followed output.
    ASSERT_TRUE(WaitUntil([&] { return page->Terminal()->Text().endsWith(sep + "\n" + "Queue Finished:  Universal Command\n"
                                                                         "Result:          Ok\n" + sep + "\n"); }))
        << page->Terminal()->Text().toStdString();
    // The page stops following while the queue reports its end.
    EXPECT_FALSE(page->Following()) << "detached inside the queue's end";
    // The ACK reply's checksum is taken from the station's own frame: "$PKXR,RES,ACK*" is 14
    // characters, so mid(14, 2) gives the two characters after "*".
    EXPECT_EQ(page->Terminal()->Text().split('\n').mid(0, 8),
              QStringList({sep, "Start Queue: Universal Command", sep, sep, "Execute Command: Universal Command",
                           "--> $PKXR,SET,SAVE*52", "$PKXR,RES,ACK*" + QString(TSimStation::Frame("PKXR,RES,ACK")).mid(14, 2),
                           "Result         : Ok"}));

    // Not following any more: another queue leaves the terminal as it is.
    const QString shown = page->Terminal()->Text();
    auto other = TFormMain::CreateToggleGPSQueue();
    ASSERT_EQ(handler->ExecuteCue(other), QH_Ok);
    ASSERT_TRUE(WaitUntil([&] { return !handler->InProgress(); }));
    // The queue has told its end: a line appended now shows after anything the page took of it.
    page->Terminal()->AppendText("marker\r\n");
    EXPECT_TRUE(WaitUntil([&] { return page->Terminal()->Text().endsWith("marker\n"); }));
    // Only the marker was added, so nothing of the second queue reached the terminal.
    EXPECT_EQ(page->Terminal()->Text(), shown + "marker\n");

    // The link goes first, then the queue handler, then the device handler singleton.
    link.reset();
    TQueueHandler::ReleaseInstance();
    TDeviceHandler::ReleaseInstance();
    (void)devices;
}

} // namespace
