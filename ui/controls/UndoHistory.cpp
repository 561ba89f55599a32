/*
 * FSteps holds the steps, and FIndex counts those done; the steps from FIndex on can be redone.
 * Record either extends the last step or cuts off the redo steps and appends a new one, dropping
 * the oldest step past kMaxSteps. FOpen says whether the last step may still grow; Undo, Redo,
 * Clear and Separate close it.
 */
#include "ui/controls/UndoHistory.h"

#include <utility>

bool TUndoHistory::Joins(const TUndoState& before, TUndoAction action) const
{
    // A change joins only if the history is open, at its end, starting from the last step's After
    // state, and that step has no reach.
    if (!FOpen || FSteps.empty() || FIndex != FSteps.size() || FSteps.back().After != before || FSteps.back().Reach)
        return false;
    const TUndoAction last = FSteps.back().Last;
    switch (action) {
    case UA_Typing:
        // Typing continues a run that began by typing over a selection; a run never joins onto a
        // step of that kind or UA_Other.
        return last == UA_Typing || last == UA_TypingOverSelection;
    case UA_Backspace:
    case UA_Delete:
        return last == action;
    case UA_TypingOverSelection:
    case UA_Other:
        break;
    }
    return false;
}

void TUndoHistory::Record(const TUndoState& before, const TUndoState& after, TUndoAction action, TUndoReach reach)
{
    if (!reach && Joins(before, action)) {
        FSteps.back().After = after;
        FSteps.back().Last = action;
    } else {
        FSteps.resize(FIndex);
        FSteps.push_back({before, after, action, std::move(reach)});
        if (FSteps.size() > kMaxSteps)
            FSteps.erase(FSteps.begin());
        FIndex = FSteps.size();
    }
    FOpen = true;
}

void TUndoHistory::Clear()
{
    FSteps.clear();
    FIndex = 0;
    FOpen = false;
}

const TUndoStep* TUndoHistory::Undo()
{
    if (!CanUndo())
        return nullptr;
    FOpen = false;
    // For example, with FIndex 3 this returns step 2 and leaves 2 steps done.
    return &FSteps[--FIndex];
}

const TUndoStep* TUndoHistory::Redo()
{
    if (!CanRedo())
        return nullptr;
    FOpen = false;
    return &FSteps[FIndex++];
}

const TUndoState* TUndoHistory::Current() const
{
    if (FIndex > 0)
        return &FSteps[FIndex - 1].After;
    // Once everything is undone, the state is the first step's Before.
    return FSteps.empty() ? nullptr : &FSteps.front().Before;
}
