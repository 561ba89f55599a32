#include "ui/controls/ControlState.h"

#include <QWidget>

bool TControlState::SetEnabled(QWidget* control, bool value)
{
    // Its own flag: a control inside a disabled group keeps what it was given.
    const QWidget* parent = control->parentWidget();
    const bool own = parent ? control->isEnabledTo(parent) : control->isEnabled();
    if (own == value)
        return false;
    control->setEnabled(value);
    return true;
}

bool TControlState::SetVisible(QWidget* control, bool value)
{
    if (control->isHidden() != value)
        return false;
    control->setVisible(value);
    return true;
}
