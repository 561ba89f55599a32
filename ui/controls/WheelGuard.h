#pragma once

#include <QObject>

class QWidget;

// Keeps the mouse wheel with the page: a drop-down, counter or spin box takes wheel turns only
// while it has the keyboard focus. Without it the turn goes on to the widgets around it, so the
// scroll area that holds the control scrolls, and the wheel never gives such a control the focus; a
// click still does. One guard serves every window of the program, the pages' dialogs and the cells
// of the control tables too; the main window installs it.
class TWheelGuard : public QObject {
public:
    // Installs the guard on the application; once installed, further calls do nothing.
    static void Install();

    // The value control that a wheel turn over w would change: w itself or the outermost drop-down,
    // counter or spin box holding it within its window (the number box's edit belongs to its
    // counter); none when w is not part of one.
    static QWidget* ValueControl(QWidget* w);
    // The keyboard focus is on the control or inside it.
    static bool HasFocus(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TWheelGuard(QObject* parent);
    static void KeepWheelFocusAway(QWidget* w);
};
