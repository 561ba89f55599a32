#include "ui/controls/InputMask.h"

#include <algorithm>

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsHexDigit(QChar c)
{
    return IsAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

TInputMask::TInputMask(const QString& inputMask)
{
    // As Qt reads a mask: up to the first ";", "\" makes the next character a literal, the case
    // switches and the brackets take no position, the mask characters are entered, all else is shown.
    static const QString noPosition = QStringLiteral("<>!{}[]");
    static const QString entered = QStringLiteral("AaNnXx90Dd#HhBb");
    const QString mask = inputMask.left(inputMask.indexOf(QLatin1Char(';')));
    bool escaped = false;
    for (const QChar c : mask) {
        if (escaped) {
            FPositions.append({c, true});
            escaped = false;
        } else if (c == QLatin1Char('\\')) {
            escaped = true;
        } else if (!noPosition.contains(c)) {
            FPositions.append({c, !entered.contains(c)});
        }
    }
}

bool TInputMask::DigitAt(qsizetype position) const
{
    static const QString digits = QStringLiteral("90Dd#HhBb");
    return position >= 0 && position < FPositions.size() && !FPositions[position].Literal
        && digits.contains(FPositions[position].Char);
}

bool TInputMask::Accepts(QChar maskChar, QChar c)
{
    switch (maskChar.unicode()) {
    case 'A':
    case 'a':
        return c.isLetter();
    case 'N':
    case 'n':
        return c.isLetterOrNumber();
    case 'X':
    case 'x':
        return c.isPrint();
    case '9':
    case '0':
        return IsAsciiDigit(c);
    case 'D':
    case 'd':
        return IsAsciiDigit(c) && c != QLatin1Char('0');
    case '#':
        return IsAsciiDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-');
    case 'B':
    case 'b':
        return c == QLatin1Char('0') || c == QLatin1Char('1');
    case 'H':
    case 'h':
        return IsHexDigit(c);
    default:
        return false;
    }
}

int TInputMask::FindLiteral(int from, QChar c) const
{
    for (int i = from; i < FPositions.size(); ++i)
        if (FPositions[i].Literal && FPositions[i].Char == c)
            return i;
    return -1;
}

int TInputMask::FindInput(int from, QChar c) const
{
    for (int i = from; i < FPositions.size(); ++i)
        if (!FPositions[i].Literal && Accepts(FPositions[i].Char, c))
            return i;
    return -1;
}

bool TInputMask::Refuses(const QString& text, int at) const
{
    if (Empty() || text.isEmpty())
        return false;
    // Qt's line edit places the text from there character by character: a literal position shows
    // itself and takes the character only when it is that literal; an entered position takes what it
    // accepts, else the character goes to the first literal like it further on (not a literal alone,
    // typed right after the same one), else to the first position further on that accepts it, else
    // nowhere.
    qsizetype next = 0;
    for (int i = std::max(at, 0); next < text.size() && i < FPositions.size();) {
        const QChar c = text[next];
        const TPosition& position = FPositions[i];
        if (position.Literal) {
            if (c == position.Char)
                return false;
            ++i;
            continue;
        }
        if (Accepts(position.Char, c))
            return false;
        if (FindLiteral(i, c) >= 0) {
            const bool afterTheSame = i > 0 && FPositions[i - 1].Literal && FPositions[i - 1].Char == c;
            if (text.size() != 1 || !afterTheSame)
                return false;
        } else if (FindInput(i, c) >= 0) {
            return false;
        }
        ++next;
    }
    return true;
}
