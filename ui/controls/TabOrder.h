#pragma once

#include <QList>

class QScrollArea;
class QWidget;

// The order in which the Tab key goes through a page's controls. Qt keeps it in the order the
// controls were made, and puts a control made later (a table's rebuilt cells) at the window's end:
// a page that places its controls otherwise, or makes them anew, chains them itself.
class TTabOrder {
public:
    // The widgets within control (itself included) that the Tab key stops at, in their present
    // order: those of its window that take the focus by Tab themselves, not through another widget.
    static QList<QWidget*> Stops(QWidget* control);
    // Chains the stops one after the other, the first right after LAfter; without LAfter the first
    // keeps its place. Whatever followed LAfter (or the first) follows the last.
    static void Chain(QWidget* LAfter, const QList<QWidget*>& LStops);
    // Scrolls the area, as far as needed, to a control within it that gets the focus: the area
    // follows the Tab key by itself only from one of its own controls to the next, not when the
    // focus comes in from outside it.
    static void KeepFocusInView(QScrollArea* LArea);
};
