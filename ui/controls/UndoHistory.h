#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

// What a line edit shows, with its caret and selection.
struct TUndoState {
    QString Text; // as held, control characters included; a masked edit's as shown, with its blanks
    int Cursor = 0;
    int SelStart = 0;
    int SelLength = 0; // 0: nothing selected
    bool operator==(const TUndoState&) const = default;
};

// The kind of a user's change of a line edit's text; it decides which changes form one step.
enum TUndoAction : int {
    UA_Typing,              // characters typed at the caret
    UA_TypingOverSelection, // characters typed over a selection, which they replace
    UA_Backspace,           // a character before the caret deleted
    UA_Delete,              // a character after the caret deleted
    UA_Other                // a paste, a cut, a selection deleted, anything else
};

// What a step changed beyond its edit (a table's row pasted): called with true to undo that part,
// with false to redo it; it tells whether it could.
using TUndoReach = std::function<bool(bool undo)>;

// One step of a history: the states before and right after it.
struct TUndoStep {
    TUndoState Before;
    TUndoState After;
    TUndoAction Last = UA_Other; // the kind of the step's last change
    TUndoReach Reach;            // none for a change of the edit alone
};

// The undo history of one line edit, kept by the edit guard: the states before and after each step.
// A step is a run of characters typed one after the other (the first may replace a selection), a run
// of Backspaces or of Deletes, or any other change of the text on its own. A run ends when the caret
// or the selection moves by anything but the run itself.
class TUndoHistory {
public:
    // The most steps kept; the oldest goes once there are more. Each step holds two copies of the
    // text, which a line edit lets grow to 32767 characters: a bound keeps an edit that takes pastes
    // all day within a few megabytes, far beyond what anyone undoes step by step.
    static constexpr std::size_t kMaxSteps = 100;

    // A change from before to after. It joins the step the history stands at the end of when it goes
    // on that step's run from where the step left the edit; otherwise it is a step of its own, and
    // the steps that could be redone are gone. A change with a reach is always a step of its own.
    void Record(const TUndoState& before, const TUndoState& after, TUndoAction action, TUndoReach reach = {});
    // The caret or the selection moved: the next change begins a step of its own.
    void Separate() { FOpen = false; }
    void Clear();

    bool Empty() const { return FSteps.empty(); }
    bool CanUndo() const { return FIndex > 0; }
    bool CanRedo() const { return FIndex < FSteps.size(); }
    // The step undone (to go back to its Before) or redone (to go forward to its After); none when
    // there is nothing to undo or redo.
    const TUndoStep* Undo();
    const TUndoStep* Redo();
    // The state the history stands at; none when it is empty.
    const TUndoState* Current() const;

private:
    bool Joins(const TUndoState& before, TUndoAction action) const;

    std::vector<TUndoStep> FSteps;
    std::size_t FIndex = 0; // steps done; those from here on can be redone
    bool FOpen = false;     // the last step may still grow
};
