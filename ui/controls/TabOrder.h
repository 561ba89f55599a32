#pragma once

#include <QList>

class QScrollArea;
class QTabWidget;
class QWidget;

// Where the keyboard's focus goes and that the user sees it. The order in which the Tab key goes
// through a page's controls: Qt keeps it in the order the controls were made, and puts a control
// made later (a table's rebuilt cells) at the window's end: a page that places its controls
// otherwise, or makes them anew, chains them itself.
class TTabOrder {
public:
    // The widgets within control (itself included) that the Tab key stops at, in their present
    // order: those of its window that take the focus by Tab themselves, not through another widget.
    static QList<QWidget*> Stops(QWidget* control);
    // Chains the stops one after the other, the first right after LAfter; without LAfter the first
    // keeps its place. Whatever followed LAfter (or the first) follows the last.
    static void Chain(QWidget* LAfter, const QList<QWidget*>& LStops);
    // Scrolls the area, as far as needed, to show the whole of a control within it that the keyboard
    // gives the focus (Tab, Backtab, a shortcut): by itself the area follows the Tab key only from
    // one of its own controls to the next, and only as far as the text caret. The focus coming back
    // with the window, after a dialog or by a click leaves the area where the user scrolled it.
    static void KeepFocusInView(QScrollArea* LArea);
    // Scrolls each area around the control that keeps the focus in view, the innermost first, as
    // far as needed to show the whole control.
    static void ShowWhole(QWidget* LControl);
    // The tabs' bar takes the focus by a click too, and frames its current tab whenever it has it.
    static void FocusableTabBar(QTabWidget* LTabs);
    // Moves the focus from within the tabs' pages to their bar: a tab the user changed leaves the
    // focus in sight, and not in a control of the page that the wheel or a key would then change.
    static void FocusTabBar(QTabWidget* LTabs);
    // The control frames its focus whenever it has it, where the user sees it: a tab bar its current
    // tab, a list its current line (the desktop style frames it only once the keyboard has moved the
    // focus, and on a list's selected line in a shade of the selection's colour).
    static void FrameFocus(QWidget* LControl);
};
