// The history of one line edit: which changes join one step, what an undo and a redo give back, and
// how long it grows.
#include "ui/controls/UndoHistory.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TUndoState At(const char* text, int caret)
{
    // A state with the caret at position caret and nothing selected.
    return {QString::fromLatin1(text), caret, caret, 0};
}

TUndoState Selected(const char* text, int start, int length)
{
    // The caret stands at the selection's end: Selected("abc", 0, 3) gives {"abc", 3, 0, 3}.
    return {QString::fromLatin1(text), start + length, start, length};
}

// One edit as the table feeds it to Record, with the state before and after it.
struct TChange {
    TUndoState before;
    TUndoState after;
    TUndoAction action;
    bool separated = false; // the caret moved on its own before it
};

// The texts an undo after another gives back, from the last step to the first.
std::vector<QString> UndoneTexts(TUndoHistory& history)
{
    std::vector<QString> texts;
    // Undo returns null once nothing is left, which ends the loop with the whole history undone.
    while (const TUndoStep* step = history.Undo())
        texts.push_back(step->Before.Text);
    return texts;
}

TEST(UndoHistory, ChangesJoinAStepOnlyWhereTheyGoOnItsRun)
{
    struct TCase {
        const char* what;
        std::vector<TChange> changes;
        std::vector<QString> undone; // the texts the undos give back, one per step
    };
    // One entry in undone per step: "a Backspace after typing" makes two steps, so the undos give
    // back "12" and then "1".
    const TCase cases[] = {
        {"characters typed one after the other",
         {{At("", 0), At("1", 1), UA_Typing}, {At("1", 1), At("12", 2), UA_Typing}, {At("12", 2), At("123", 3), UA_Typing}},
         {""}},
        {"typing over a selection and on after it",
         {{Selected("abc", 0, 3), At("x", 1), UA_TypingOverSelection}, {At("x", 1), At("xy", 2), UA_Typing}},
         {"abc"}},
        {"a second selection typed over",
         {{Selected("abc", 0, 3), At("x", 1), UA_TypingOverSelection}, {Selected("x", 0, 1), At("y", 1), UA_TypingOverSelection}},
         {"x", "abc"}},
        {"Backspaces in a run", {{At("123", 3), At("12", 2), UA_Backspace}, {At("12", 2), At("1", 1), UA_Backspace}}, {"123"}},
        {"Deletes in a run", {{At("123", 0), At("23", 0), UA_Delete}, {At("23", 0), At("3", 0), UA_Delete}}, {"123"}},
        {"a Backspace after typing", {{At("1", 1), At("12", 2), UA_Typing}, {At("12", 2), At("1", 1), UA_Backspace}}, {"12", "1"}},
        {"typing after Backspaces", {{At("12", 2), At("1", 1), UA_Backspace}, {At("1", 1), At("13", 2), UA_Typing}}, {"1", "12"}},
        {"a Delete after Backspaces", {{At("123", 2), At("13", 1), UA_Backspace}, {At("13", 1), At("1", 1), UA_Delete}}, {"13", "123"}},
        {"two pastes", {{At("", 0), At("ab", 2), UA_Other}, {At("ab", 2), At("abab", 4), UA_Other}}, {"ab", ""}},
        {"typing after a paste", {{At("", 0), At("ab", 2), UA_Other}, {At("ab", 2), At("abc", 3), UA_Typing}}, {"ab", ""}},
        {"typing where the run did not leave the caret",
         {{At("1", 1), At("12", 2), UA_Typing}, {At("12", 0), At("312", 1), UA_Typing}},
         {"12", "1"}},
        {"typing after the caret moved away and back",
         {{At("1", 1), At("12", 2), UA_Typing}, {At("12", 2), At("123", 3), UA_Typing, true}},
         {"12", "1"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TUndoHistory history;
        for (const TChange& change : c.changes) {
            // Separate marks a break, so the change recorded next starts a step of its own even
            // where it would continue the run.
            if (change.separated)
                history.Separate();
            history.Record(change.before, change.after, change.action);
        }
        ASSERT_NE(history.Current(), nullptr);
        // Current is the state after the last recorded change.
        EXPECT_EQ(*history.Current(), c.changes.back().after);
        EXPECT_EQ(UndoneTexts(history), c.undone);
        EXPECT_FALSE(history.CanUndo());
    }
}

TEST(UndoHistory, UndoGivesTheStateBeforeAndRedoTheStateRightAfterEachStep)
{
    TUndoHistory history;
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Current(), nullptr);
    EXPECT_EQ(history.Undo(), nullptr);
    EXPECT_EQ(history.Redo(), nullptr);

    history.Record(At("a", 1), At("ab", 2), UA_Typing);
    // A change of another kind after typing starts a new step.
    history.Record(Selected("ab", 0, 2), At("", 0), UA_Other);
    const TUndoStep* step = history.Undo();
    ASSERT_NE(step, nullptr);
    // Undo gives back the step's state before, selection included.
    EXPECT_EQ(step->Before, Selected("ab", 0, 2)) << "the selection the step took away comes back";
    EXPECT_EQ(*history.Current(), At("ab", 2));
    step = history.Undo();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Before, At("a", 1));
    EXPECT_EQ(*history.Current(), At("a", 1));
    EXPECT_FALSE(history.CanUndo());

    step = history.Redo();
    ASSERT_NE(step, nullptr);
    // Redo gives the state the step left, At("ab", 2), not Selected("ab", 0, 2) from which the
    // next step started.
    EXPECT_EQ(step->After, At("ab", 2)) << "not the selection of the step after it";
    EXPECT_TRUE(history.CanRedo());

    // Typing after an undo goes on from there: the step that could be redone is gone, and the
    // typing joins no step it did not follow.
    history.Record(At("ab", 2), At("abc", 3), UA_Typing);
    EXPECT_FALSE(history.CanRedo());
    // The typing from "ab" after the redo is a step of its own, even though the caret goes on
    // where the redone typing left it.
    EXPECT_EQ(UndoneTexts(history), (std::vector<QString>{"ab", "a"}));

    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Current(), nullptr);
}

TEST(UndoHistory, AStepThatReachesBeyondItsEditStandsAlone)
{
    std::vector<bool> reached;
    // Records each call's undo flag and returns true.
    const TUndoReach reach = [&reached](bool undo) {
        reached.push_back(undo);
        return true;
    };
    TUndoHistory history;
    history.Record(At("1", 1), At("12", 2), UA_Typing);
    // Its state before equals its state after, yet with a reach it becomes a step of its own that
    // neither earlier nor later typing joins, so three steps come back.
    history.Record(At("12", 2), At("12", 2), UA_Typing, reach); // a row pasted, the edit as it was
    history.Record(At("12", 2), At("123", 3), UA_Typing);
    EXPECT_EQ(UndoneTexts(history), (std::vector<QString>{"12", "12", "1"}));

    const TUndoStep* step = history.Redo();
    ASSERT_NE(step, nullptr);
    // An empty std::function converts to false: the first step carries no reach.
    EXPECT_FALSE(step->Reach);
    step = history.Redo();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(step->Reach);
    // Redo passes false to the step's reach.
    step->Reach(false);
    EXPECT_EQ(reached, std::vector<bool>{false});
}

TEST(UndoHistory, KeepsItsLatestStepsAndForgetsTheOldest)
{
    TUndoHistory history;
    // Five steps beyond the limit, so the steps from "0" to "5" are forgotten and the oldest kept
    // step starts at "5".
    const std::size_t recorded = TUndoHistory::kMaxSteps + 5;
    for (std::size_t i = 0; i < recorded; ++i) // pastes, each a step of its own
        history.Record(At(QByteArray::number(qulonglong(i)).constData(), 0),
                       At(QByteArray::number(qulonglong(i + 1)).constData(), 0), UA_Other);
    std::size_t undone = 0;
    QString first;
    while (const TUndoStep* step = history.Undo()) {
        ++undone;
        first = step->Before.Text;
    }
    EXPECT_EQ(undone, TUndoHistory::kMaxSteps);
    EXPECT_EQ(first, "5");
    EXPECT_EQ(history.Current()->Text, "5");
    std::size_t redone = 0;
    while (history.Redo())
        ++redone;
    EXPECT_EQ(redone, TUndoHistory::kMaxSteps);
    // Redoing every kept step returns to the last recorded text, the number of records.
    EXPECT_EQ(history.Current()->Text, QString::number(recorded));

    // A run that joins one step never counts more than that step.
    TUndoHistory typing;
    QByteArray text;
    // Three times the limit of characters typed in one run stay one step, so one undo gives back
    // the empty text.
    for (std::size_t i = 0; i < 3 * TUndoHistory::kMaxSteps; ++i) {
        const QByteArray before = text;
        text += 'x';
        typing.Record(At(before.constData(), int(before.size())), At(text.constData(), int(text.size())), UA_Typing);
    }
    EXPECT_EQ(UndoneTexts(typing), std::vector<QString>{""});
}

} // namespace
