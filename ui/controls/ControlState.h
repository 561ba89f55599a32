#pragma once

class QWidget;

// The enabled and visible states of the pages' controls. A control that holds the keyboard focus
// hands it to the next one when it is disabled or hidden, and does not get it back when it returns:
// the keys the user types next land in another field. So a page works out each control's state
// first and sets it once; a state that does not change is not touched.
class TControlState {
public:
    // Sets the control's own enabled flag to value when it differs; true when it changed.
    static bool SetEnabled(QWidget* control, bool value);
    // Shows or hides the control when that differs from its own state; true when it changed.
    static bool SetVisible(QWidget* control, bool value);
};
