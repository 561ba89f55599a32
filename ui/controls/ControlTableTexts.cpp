// The texts of the control table's cells: check box texts, counter texts, the masked edits' masks,
// what they refuse and how their texts read, and what a cell takes of a row pasted.
#include "ui/controls/ControlTable.h"

#include "ui/controls/EditGuard.h"
#include "ui/controls/InputMask.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

constexpr int kSignificantDigits = 15;
constexpr QChar kDefaultMaskBlank = QLatin1Char('_');
// The blank of a Qt mask whose blanks lead: apart from every digit, so that what was entered can be
// told from the blanks and moved to the right when the text is read.
constexpr QChar kLeadingBlankQt = QLatin1Char(' ');

QChar MaskBlank(const QStringList& editMaskFields)
{
    const QString blankField = editMaskFields.value(2);
    return blankField.isEmpty() ? kDefaultMaskBlank : blankField[0];
}

// The display positions of an edit mask: true where a character is entered, false for a literal.
struct TMaskLayout {
    QList<bool> input;
    bool leadingBlanks = false; // "!"
};

TMaskLayout ReadMaskLayout(const QString& mask)
{
    static const QString inputs = QStringLiteral("LlAaCc09#");
    TMaskLayout layout;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar ch = mask[i];
        if (ch == QLatin1Char('\\')) {
            if (++i < mask.size())
                layout.input.append(false);
        } else if (ch == QLatin1Char('!')) {
            layout.leadingBlanks = true;
        } else if (ch != QLatin1Char('<') && ch != QLatin1Char('>')) {
            layout.input.append(inputs.contains(ch));
        }
    }
    return layout;
}

// The characters a Qt input mask takes that no reader of the text takes: in a digit position any
// Unicode number ("¼", "²", "٣", "５"), which reads as no digit, and NUL in any position, which the edit
// shows and reads as a blank.
class TMaskDigits {
public:
    explicit TMaskDigits(const QString& inputMask)
        : FMask(inputMask)
    {
    }

    // Whether the edit's text, as the mask placed it (blanks and literals in their positions), holds
    // a character refused.
    bool Refuses(const QString& placed) const
    {
        for (qsizetype i = 0; i < placed.size(); ++i)
            if (IsControl(placed[i]) || (FMask.DigitAt(i) && IsForeignNumber(placed[i])))
                return true;
        return false;
    }

    // Whether any mask could refuse a character of the text; plain digits and letters never are.
    static bool MayRefuse(const QString& text)
    {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return IsControl(c) || IsForeignNumber(c); });
    }

private:
    static bool IsControl(QChar c) { return c.unicode() < 0x20; }
    static bool IsForeignNumber(QChar c) { return c.isNumber() && (c < QLatin1Char('0') || c > QLatin1Char('9')); }

    TInputMask FMask;
};

// Refuses as a whole every change that brings such a character. The line edit undoes a refused
// edit of the user's, with its caret and selection; a text set by code it cannot undo, and that
// gives way to the text the edit held before.
class TMaskDigitValidator : public QValidator {
public:
    TMaskDigitValidator(const QString& inputMask, QLineEdit* edit)
        : QValidator(edit)
        , FDigits(inputMask)
        , FEdit(edit)
        , FAccepted(edit->displayText())
    {
    }

    State validate(QString& input, int&) const override
    {
        if (!FDigits.Refuses(input)) {
            FAccepted = input;
            return Acceptable;
        }
        // A text set by code has left the edit no step to undo; an edit of the user's has.
        if (FEdit->isUndoAvailable())
            return Invalid;
        input = FAccepted;
        return Acceptable;
    }

private:
    TMaskDigits FDigits;
    QLineEdit* FEdit;
    mutable QString FAccepted; // the edit's text as last accepted, blanks and literals included
};

// Whether an edit with that input mask refuses the text set as its whole content.
bool MaskRefuses(const QString& inputMask, const QString& text)
{
    if (!TMaskDigits::MayRefuse(text))
        return false;
    // Where the mask places each character, as a line edit of its own shows.
    class TPlacement : public QValidator {
    public:
        State validate(QString& input, int&) const override
        {
            Placed = input;
            return Acceptable;
        }
        mutable QString Placed;
    } placement;
    QLineEdit probe;
    probe.setInputMask(inputMask);
    probe.setValidator(&placement);
    probe.setText(text);
    return TMaskDigits(inputMask).Refuses(placement.Placed);
}

} // namespace

// ---- texts ----

bool TFrameControlTable::ReadCheckText(const QString& text, bool& checked)
{
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (isNumber) {
        checked = number != 0;
        return true;
    }
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        checked = true;
        return true;
    }
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        checked = false;
        return true;
    }
    return false;
}

QString TFrameControlTable::ToInputMask(const QString& editMask)
{
    const QStringList fields = editMask.split(QLatin1Char(';'));
    const QString mask = fields.value(0);
    QChar blank = MaskBlank(fields);
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!{}[];\\");
    QString result;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar ch = mask[i];
        switch (ch.unicode()) {
        case '\\':
            if (i + 1 < mask.size())
                result += QLatin1Char('\\') + mask[++i];
            continue;
        case '!': // leading blanks: Qt keeps no such mode, MaskedText moves them to the front
            blank = kLeadingBlankQt;
            continue;
        case '<':
            if (i + 1 < mask.size() && mask[i + 1] == QLatin1Char('>')) {
                result += QLatin1Char('!');
                ++i;
            } else {
                result += ch;
            }
            continue;
        case '>':
        case '#':
            result += ch;
            continue;
        case 'L': result += QLatin1Char('A'); continue;
        case 'l': result += QLatin1Char('a'); continue;
        case 'A': result += QLatin1Char('N'); continue;
        case 'a': result += QLatin1Char('n'); continue;
        case 'C': result += QLatin1Char('X'); continue;
        case 'c': result += QLatin1Char('x'); continue;
        case '0': result += QLatin1Char('9'); continue; // a digit that must be given
        case '9': result += QLatin1Char('0'); continue; // a digit that may be left blank
        default:
            break;
        }
        if (qtSpecial.contains(ch))
            result += QLatin1Char('\\');
        result += ch;
    }
    return result + QLatin1Char(';') + blank;
}

void TFrameControlTable::SetInputMask(QLineEdit* edit, const QString& inputMask)
{
    edit->setInputMask(inputMask);
    edit->setValidator(new TMaskDigitValidator(inputMask, edit));
    // The validator's refusal undoes the edit: from an odd selection left by a redo, that writes a
    // NUL into the text.
    TEditGuard::Watch(edit);
}

bool TFrameControlTable::RefusesText(int LCol, const QString& text) const
{
    const TColumn& column = *FColumns[size_t(LCol)];
    const auto* parameter = dynamic_cast<const TCtrlParamMaskedEdit*>(column.Parameter.get());
    return column.ColType == CT_MaskEdit && parameter && MaskRefuses(ToInputMask(parameter->EditMask), text);
}

QString TFrameControlTable::NumberText(double value)
{
    return QString::number(value, 'g', kSignificantDigits);
}

std::optional<QString> TFrameControlTable::PastedText(int LCol, int LRow, const QString& part) const
{
    if (RefusesText(LCol, part))
        return std::nullopt;
    const TColType kind = FColumns[size_t(LCol)]->ColType;
    if (kind == CT_ComboBox) {
        // Unlike a value the program shows, which may name no entry, a pasted one must name one the
        // list shows: the cell stores its index as the list reads it ("03" is 3).
        const auto* combo = qobject_cast<const QComboBox*>(GetControl(LCol, LRow));
        bool isInteger = false;
        const int index = part.toInt(&isInteger);
        if (!combo || !isInteger || index < 0 || index >= combo->count())
            return std::nullopt;
        return QString::number(index);
    }
    if (kind != CT_UpDownCounter)
        return part;
    // Unlike a value the program shows, which the cell keeps as given, what the user pastes is held
    // as typed: the cell stores what its counter shows.
    const auto* counter = dynamic_cast<const TUpDownCounter*>(GetControl(LCol, LRow));
    const std::optional<double> held = counter ? counter->NumberBox()->HeldValue(part) : std::nullopt;
    if (!held)
        return std::nullopt;
    return NumberText(*held);
}

QString TFrameControlTable::MaskedText(const QString& editMask, const QString& displayText)
{
    const QStringList fields = editMask.split(QLatin1Char(';'));
    const TMaskLayout layout = ReadMaskLayout(fields.value(0));
    if (!layout.leadingBlanks)
        return displayText; // Qt shows the blanks as the mask's blank character itself
    const QChar blank = MaskBlank(fields);
    QString text = displayText;
    const qsizetype size = std::min(text.size(), layout.input.size());
    for (qsizetype start = 0; start < size;) {
        if (!layout.input[start]) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < size && layout.input[end])
            ++end;
        qsizetype entered = end;
        while (entered > start && text[entered - 1] == kLeadingBlankQt)
            --entered;
        QString run = QString(end - entered, kLeadingBlankQt) + text.mid(start, entered - start);
        text.replace(start, end - start, run.replace(kLeadingBlankQt, blank));
        start = end;
    }
    return text;
}

QString TFrameControlTable::MaskedText(const TColumn& column, const QLineEdit* edit)
{
    const auto* parameter = dynamic_cast<const TCtrlParamMaskedEdit*>(column.Parameter.get());
    return parameter ? MaskedText(parameter->EditMask, edit->displayText()) : edit->displayText();
}
