#pragma once

#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <QWidget>

#include <cstdint>
#include <functional>

// The line edit of the name: reports its keys, entering and clicks to the frame, and drops control
// characters from whatever the user types, pastes or drops into it.
class TNameEdit : public QLineEdit {
public:
    explicit TNameEdit(QWidget* parent = nullptr);

    // Shows the text as the program has it, control characters included: the field's history ends,
    // also when it showed that text already (TEditGuard::ShowText).
    void SetProgramText(const QString& text);
    // Gives the field the text its own rules make of what it holds (the direction's suffix, the length),
    // set only when it differs: what the user typed stays undoable.
    void AdjustText(const QString& text);

    std::function<bool(QKeyEvent* event)> OnKeyDown; // false swallows the key
    std::function<void()> OnKeyUp;
    std::function<void()> OnEnter;
    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class TNoControlCharacters : public QValidator {
    public:
        using QValidator::QValidator;
        State validate(QString& input, int& pos) const override;
        bool FBypass = false;
    };

    TNoControlCharacters* FValidator;
};

// The name of an AtoN station. Inland stations of some types carry their direction of impact in the
// name: "%%" and three digits 000 to 359 at its end. The editor keeps that suffix whole while the
// user types, limits the name proper and keeps the caret and the selection out of the suffix.
class TFrameNameOfAtoN : public QWidget {
public:
    // A name split into the name proper and its suffix ("%%" and the direction; empty when none).
    struct TSplitName {
        QString Name;
        QString Suffix;
        bool operator==(const TSplitName&) const = default;
    };

    explicit TFrameNameOfAtoN(QWidget* owner = nullptr);

    QString Name() const;
    QString Text() const;
    void SetText(const QString& value);
    uint16_t DirOfImpact() const { return FDirOfImpact; }
    void SetDirOfImpact(uint16_t value);
    bool UseDirOfImpact() const { return FUseDirOfImpact; }
    void SetUseDirOfImpact(bool value);

    // The host connects to its textChanged: every change of the text, typed or set, reaches it.
    TNameEdit* fldName() const { return FFldName; }

    static TSplitName SplitName(const QString& text);
    // The text the edit holds after a change: the name proper cut to maxLen, with the current
    // suffix when it is used.
    static QString BuildText(const QString& text, int maxLen, bool useDirOfImpact, uint16_t dirOfImpact);
    // The last position the caret may take.
    static int CaretLimit(int textLength, bool useDirOfImpact, int maxLen);
    // Whether Delete may act: never on the suffix, neither at the caret nor in the selection.
    static bool DeleteAllowed(int textLength, bool useDirOfImpact, int caret, int selectionEnd);

    static constexpr int kMaxLen = 34;
    static constexpr int kMaxLenWithDirection = 29;
    static constexpr int kSuffixLength = 5;
    static constexpr uint16_t kDirections = 360;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The selection as its fixed end and the caret; equal when nothing is selected.
    struct TCaret {
        int Anchor;
        int Position;
    };

    TCaret Caret() const;
    void SetCaret(TCaret caret);
    bool fldNameKeyDown(QKeyEvent* event);
    void fldNameKeyUp();
    void UpdateText();
    void LimitCursor();

    TNameEdit* FFldName;
    uint16_t FDirOfImpact = 0;
    bool FUseDirOfImpact = false;
    int32_t FMaxLen = kMaxLen;
};
