#pragma once

// What a spin box holds, whether it counts whole or real numbers. Header only.

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <optional>

struct TSpinBoxState {
    double Value = 0;
    double Min = 0;
    double Max = 0;
    double Step = 1;
};

// The spin box's number, range and step; none for a control that is no spin box of numbers.
inline std::optional<TSpinBoxState> SpinBoxState(const QWidget* control)
{
    if (auto* real = qobject_cast<const QDoubleSpinBox*>(control))
        return TSpinBoxState{real->value(), real->minimum(), real->maximum(), real->singleStep()};
    if (auto* whole = qobject_cast<const QSpinBox*>(control))
        return TSpinBoxState{double(whole->value()), double(whole->minimum()), double(whole->maximum()),
                             double(whole->singleStep())};
    return std::nullopt;
}
