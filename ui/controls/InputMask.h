#pragma once

#include <QList>
#include <QString>

// A Qt input mask read once into its display positions, which take what Qt's mask takes there, as the
// program's masked edits take it (TFrameControlTable::SetInputMask): the ASCII digits alone where a
// digit goes, and the mask's blank only where any printable character goes (a blank typed where a
// digit goes is refused). It tells without a widget whether a line edit with that mask would take
// anything of a text put in, as Qt's line edit places it.
class TInputMask {
public:
    // The mask as QLineEdit::inputMask gives it: the mask, then ";" and the blank.
    explicit TInputMask(const QString& inputMask);

    bool Empty() const { return FPositions.isEmpty(); }
    // Whether a digit is entered at that display position ("9", "0", "D", "d", "#", "H", "h", "B", "b").
    bool DigitAt(qsizetype position) const;
    // Whether the mask takes no character of the text put in at that display position: Qt would then
    // change nothing of the text, though it would still blank a selection there or step the caret
    // over a literal. A character is taken where a position from there accepts it, or where it is the
    // literal it meets, or one further on, which Qt steps to.
    bool Refuses(const QString& text, int at) const;

private:
    struct TPosition {
        QChar Char;   // the literal, or the mask character of an input position
        bool Literal; // shown as it is; the user fills the others
    };

    static bool Accepts(QChar maskChar, QChar c);
    // The first position from there, none (-1) when there is none: the literal c, or an input
    // position that accepts c.
    int FindLiteral(int from, QChar c) const;
    int FindInput(int from, QChar c) const;

    QList<TPosition> FPositions;
};
