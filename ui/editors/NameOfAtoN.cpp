/*
 * Edits an AtoN name that may end in a direction suffix. The line edit strips control characters
 * from what the user enters. After each key release the frame rebuilds the text: the name proper
 * is cut to its limit, and the current suffix is appended when one is used. Key presses pass
 * through fldNameKeyDown, which can swallow Delete. Focus, click and key release end with
 * LimitCursor, which keeps the caret and the selection in front of the suffix. Text set by the
 * program passes the validator because FBypass is raised around each set.
 */
#include "ui/editors/NameOfAtoN.h"

#include "core/HelperFunctions.h"
#include "ui/controls/EditGuard.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// The mark plus kDirectionDigits digits gives the five characters of kSuffixLength.
const QString kSuffixMark = QStringLiteral("%%");
constexpr int kDirectionDigits = 3;

bool IsControl(QChar c)
{
    // Only codes below 32 count, so DEL (127) and all higher characters are kept.
    return c.unicode() < 32;
}

} // namespace

// ---- TNameEdit ----

TNameEdit::TNameEdit(QWidget* parent)
    : QLineEdit(parent)
    , FValidator(new TNoControlCharacters(this))
{
    setValidator(FValidator);
}

// Never refuses input; it only cleans it. Example: "a\tb" with pos 3 becomes "ab" with pos 2.
QValidator::State TNameEdit::TNoControlCharacters::validate(QString& input, int& pos) const
{
    if (FBypass)
        return Acceptable;
    QString kept;
    kept.reserve(input.size());
    int keptPos = 0;
    for (int i = 0; i < input.size(); ++i) {
        if (IsControl(input[i]))
            continue;
        kept += input[i];
        // Only kept characters in front of the old caret move the new caret.
        if (i < pos)
            ++keptPos;
    }
    // Input and pos are assigned only when something was dropped.
    if (kept.size() != input.size()) {
        input = kept;
        pos = keptPos;
    }
    return Acceptable;
}

void TNameEdit::SetProgramText(const QString& text)
{
    // The flag must drop again afterwards, or later typing would keep control characters as well.
    FValidator->FBypass = true;
    TEditGuard::ShowText(this, text);
    FValidator->FBypass = false;
}

void TNameEdit::AdjustText(const QString& text)
{
    if (text == this->text())
        return;
    // While the flag is raised, the validator passes the rebuilt text as it stands.
    FValidator->FBypass = true;
    setText(text);
    FValidator->FBypass = false;
}

void TNameEdit::keyPressEvent(QKeyEvent* event)
{
    // A false answer accepts the event and skips QLineEdit, so the key does nothing. With no
    // handler, every key goes through.
    if (OnKeyDown && !OnKeyDown(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNameEdit::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    if (OnKeyUp)
        OnKeyUp();
}

void TNameEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (OnEnter)
        OnEnter();
}

void TNameEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler has placed the caret by now, so OnClick's LimitCursor can pull it back out
    // of the suffix.
    QLineEdit::mouseReleaseEvent(event);
    if (OnClick)
        OnClick();
}

// ---- TFrameNameOfAtoN ----

TFrameNameOfAtoN::TFrameNameOfAtoN(QWidget* owner)
    : QWidget(owner)
    , FFldName(new TNameEdit(this))
{
    FFldName->setObjectName(QStringLiteral("fldName"));
    // Delete is checked on press, the text is rebuilt on release, and the caret is clamped on
    // focus and click.
    FFldName->OnKeyDown = [this](QKeyEvent* event) { return fldNameKeyDown(event); };
    FFldName->OnKeyUp = [this] { fldNameKeyUp(); };
    FFldName->OnEnter = [this] { LimitCursor(); };
    FFldName->OnClick = [this] { LimitCursor(); };
    resize(FFldName->sizeHint());
}

// Example: "Buoy%%045" gives "Buoy" and "%%045". "Buoy%%360" and "Buoy%%4a5" stay whole with an
// empty suffix.
TFrameNameOfAtoN::TSplitName TFrameNameOfAtoN::SplitName(const QString& text)
{
    if (text.size() < kSuffixLength)
        return {text, QString()};
    const QString suffix = text.right(kSuffixLength);
    if (!suffix.startsWith(kSuffixMark))
        return {text, QString()};
    const QString digits = suffix.right(kDirectionDigits);
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return {text, QString()};
    if (digits.toUInt() >= kDirections)
        return {text, QString()};
    return {text.left(text.size() - kSuffixLength), suffix};
}

QString TFrameNameOfAtoN::BuildText(const QString& text, int maxLen, bool useDirOfImpact, uint16_t dirOfImpact)
{
    // An invalid suffix such as "%%999" stays part of the name and is cut along with it.
    QString name = SplitName(text).Name;
    if (name.size() > maxLen)
        name.truncate(maxLen);
    if (useDirOfImpact)
        name += kSuffixMark + THelperFunctions::LedingZeroes(dirOfImpact, kDirectionDigits);
    return name;
}

int TFrameNameOfAtoN::CaretLimit(int textLength, bool useDirOfImpact, int maxLen)
{
    // Example: "Buoy%%045" (length 9) with the suffix and maxLen 29 gives min(4, 29) = 4. A
    // 40-character text without the suffix and maxLen 34 gives 34.
    const int limit = useDirOfImpact ? textLength - kSuffixLength : textLength;
    return std::max(0, std::min(limit, maxLen));
}

bool TFrameNameOfAtoN::DeleteAllowed(int textLength, bool useDirOfImpact, int caret, int selectionEnd)
{
    if (!useDirOfImpact)
        return true;
    // Delete removes the character after the caret, so the caret must stand before nameEnd, while
    // a selection may end exactly at it. Example: for "Buoy%%045", nameEnd is 4. Caret 3 is
    // allowed, caret 4 is refused, and a selection 2..5 is refused.
    const int nameEnd = textLength - kSuffixLength;
    // selectionEnd is one past the last selected character.
    return nameEnd > caret && nameEnd >= selectionEnd;
}

QString TFrameNameOfAtoN::Name() const
{
    return SplitName(Text()).Name;
}

QString TFrameNameOfAtoN::Text() const
{
    return FFldName->text();
}

void TFrameNameOfAtoN::SetText(const QString& value)
{
    FFldName->SetProgramText(value);
    // The direction is taken only from a valid suffix; otherwise FDirOfImpact keeps its value.
    // UpdateText then drops or renews the suffix according to FUseDirOfImpact.
    const TSplitName split = SplitName(value);
    if (!split.Suffix.isEmpty())
        FDirOfImpact = uint16_t(split.Suffix.right(kDirectionDigits).toUInt());
    UpdateText();
}

void TFrameNameOfAtoN::SetDirOfImpact(uint16_t value)
{
    FDirOfImpact = value;
    UpdateText();
}

void TFrameNameOfAtoN::SetUseDirOfImpact(bool value)
{
    FUseDirOfImpact = value;
    // 29 + 5 = 34, so with the suffix the whole text stays within kMaxLen.
    FMaxLen = value ? kMaxLenWithDirection : kMaxLen;
    UpdateText();
}

void TFrameNameOfAtoN::UpdateText()
{
    // Built from the field's current text, so the user's edits to the name proper are kept.
    FFldName->AdjustText(BuildText(FFldName->text(), FMaxLen, FUseDirOfImpact, FDirOfImpact));
}

void TFrameNameOfAtoN::LimitCursor()
{
    // The selection too stays out of the suffix: typing over a selection that took part of the
    // suffix would break it into the name.
    const int limit = CaretLimit(int(Text().size()), FUseDirOfImpact, FMaxLen);
    const TCaret caret = Caret();
    // Example: limit 4 with anchor 2 and position 7 leaves the selection 2..4.
    SetCaret({std::min(caret.Anchor, limit), std::min(caret.Position, limit)});
}

TFrameNameOfAtoN::TCaret TFrameNameOfAtoN::Caret() const
{
    const int position = FFldName->cursorPosition();
    if (!FFldName->hasSelectedText())
        return {position, position};
    // QLineEdit reports the selection as start and length. The anchor is the end that the cursor
    // is not on, so a selection 2..5 with the cursor at 2 gives anchor 5.
    const int start = int(FFldName->selectionStart());
    const int end = start + int(FFldName->selectionLength());
    return {position == start ? end : start, position};
}

void TFrameNameOfAtoN::SetCaret(TCaret caret)
{
    if (caret.Anchor == caret.Position)
        FFldName->setCursorPosition(caret.Position);
    else
        FFldName->setSelection(caret.Anchor, caret.Position - caret.Anchor);
}

bool TFrameNameOfAtoN::fldNameKeyDown(QKeyEvent* event)
{
    // Every key other than Delete goes to the field.
    if (event->key() != Qt::Key_Delete)
        return true;
    const int selectionEnd = FFldName->hasSelectedText()
        ? int(FFldName->selectionStart() + FFldName->selectionLength())
        : FFldName->cursorPosition();
    return DeleteAllowed(int(Text().size()), FUseDirOfImpact, FFldName->cursorPosition(), selectionEnd);
}

void TFrameNameOfAtoN::fldNameKeyUp()
{
    // setText moves the cursor to the end, so the caret is saved first, restored after the rebuild
    // and then clamped.
    const TCaret caret = Caret();
    UpdateText();
    SetCaret(caret);
    LimitCursor();
}

void TFrameNameOfAtoN::resizeEvent(QResizeEvent*)
{
    // The field spans the frame's width at its own preferred height.
    FFldName->setGeometry(0, 0, width(), FFldName->sizeHint().height());
}
