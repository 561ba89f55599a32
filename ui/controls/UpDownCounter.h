#pragma once

#include <QColor>
#include <QDoubleSpinBox>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QFrame;
class QToolButton;

// What the number box accepts and how it shows its value.
enum TNumberBoxMode : int { nbmInteger, nbmFloat, nbmCurrency, nbmInt64 };

// The numeric edit inside the counters. Limits of 0 and 0 mean no limits; otherwise every value
// set, typed or stepped is held within them. A number typed beyond them shows as typed and is held at
// the nearer limit when the typing ends (the focus leaves, Enter, a step by key, arrow or wheel); a
// text that is then no number (nothing, a sign alone) gives back the value from before the typing. It
// has no buttons of its own and leaves the mouse wheel to its counter.
class TNumberBox : public QDoubleSpinBox {
public:
    explicit TNumberBox(QWidget* parent = nullptr);

    TNumberBoxMode Mode() const { return FMode; }
    void SetMode(TNumberBoxMode value);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value);
    bool HasLimits() const { return FMinValue != 0 || FMaxValue != 0; }
    uint8_t Decimal() const { return FDecimal; }
    void SetDecimal(uint8_t value);

    double Value() const { return value(); }
    // The program shows the value: the box's history ends, also when it showed that value already.
    void SetValue(double value);
    int64_t ValueInt() const;
    double ValueFloat() const;
    double ValueCurrency() const;
    // The value the box takes for a number given as text with "." as decimal separator, as it takes
    // one set: rounded to what it shows and held within its range; none for a text that is no number.
    std::optional<double> HeldValue(const QString& text) const;

    std::function<void()> OnChange;
    std::function<void()> OnExit;
    std::function<void(int key)> OnKeyPress;
    std::function<void(QWheelEvent* event)> OnWheel; // the counter's wheel handling
    // Raised once the box has taken a text the user typed or pasted, whether its value changed or not.
    std::function<void()> OnEdited;
    // The value a step of the arrow keys goes to from the value held; none: one whole unit a step.
    std::function<std::optional<double>(int steps)> OnStep;

    // The width at which the box shows every value of its range whole, in its font and style.
    int RangeWidth() const;

    // Ends the typing before a step: a number beyond the limits gives way to the nearer limit, a text
    // that is no number to the value from before the typing.
    void HoldTypedNumber();

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    // The arrow keys step as the counter's arrows do: from the number typed, held within the limits,
    // to the value OnStep gives.
    void stepBy(int steps) override;

    // The range the box holds when it has no limits.
    static constexpr double kUnlimited = 1e15;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ApplyFormat();
    // The number a text the user typed stands for when it lies beyond the range: digits with an
    // optional sign and at most the decimals shown.
    std::optional<double> NumberBeyondRange(const QString& text) const;

    TNumberBoxMode FMode = nbmInteger;
    double FMinValue = 0;
    double FMaxValue = 0;
    uint8_t FDecimal = 2;
    bool FEdited = false; // the text's change comes from the user
    std::optional<double> FBeforeTyping; // the value when the user began typing, until the typing ends
};

// A pair of arrow buttons holding an integer position within [Min, Max]; each click steps it by
// one and then reports the click (at a limit too).
class TUpDown : public QWidget {
public:
    explicit TUpDown(QWidget* parent = nullptr);

    int Position() const { return FPosition; }
    void SetPosition(int value);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetRange(int min, int max);
    int Clamp(int position) const;

    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }

    std::function<void()> OnClick;

    static constexpr int kWidth = 17;
    static constexpr int kHeight = 25;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Step(int delta);

    QToolButton* FUp = nullptr;
    QToolButton* FDown = nullptr;
    int FPosition = 0;
    int FMin = 0;
    int FMax = 100;
};

// What both counters share: a number box and arrows kept in step, the steps of the modes and the
// change notification. The two counters differ in their layout and in whether an unchanged arrow
// position is reported.
class TCustomUpDownCounter : public QWidget {
public:
    using TOnChanged = std::function<void(QObject* Sender)>;

    ~TCustomUpDownCounter() override;

    TNumberBoxMode Mode() const { return FNumberBox->Mode(); }
    void SetMode(TNumberBoxMode value);
    double MinValue() const { return FNumberBox->MinValue(); }
    void SetMinValue(double value);
    double MaxValue() const { return FNumberBox->MaxValue(); }
    void SetMaxValue(double value);
    double Value() const { return FNumberBox->Value(); }
    void SetValue(double value);
    // The value last set through SetValue that the box cannot show as it was given (outside the
    // limits, or finer than its decimals), until the value is typed, stepped, wheeled or set
    // anew; otherwise the value shown. Pages write this back, so that a value the counter cannot
    // show stays as it came until the user changes it.
    double GivenValue() const { return FGivenValue.value_or(Value()); }
    int64_t GivenValueInt() const;
    // The value shown stands for itself from now on: a page shows something that holds no value
    // of its own for this counter.
    void ForgetGivenValue() { FGivenValue.reset(); }
    double ValueFloat() const { return FNumberBox->ValueFloat(); }
    void SetValueFloat(double value) { SetValue(value); }
    double ValueCurrency() const { return FNumberBox->ValueCurrency(); }
    void SetValueCurrency(double value) { SetValue(value); }
    uint8_t Decimal() const { return FNumberBox->Decimal(); }
    void SetDecimal(uint8_t value);
    Qt::Alignment Alignment() const { return FNumberBox->alignment(); }
    void SetAlignment(Qt::Alignment value) { FNumberBox->setAlignment(value); }
    QColor Color() const;
    void SetColor(const QColor& value);
    bool Enabled() const;
    void SetEnabled(bool value);

    int32_t IntStep() const { return FIntStep; }
    void SetIntStep(int32_t value) { FIntStep = value; }
    double FloatStep() const { return FFloatStep; }
    void SetFloatStep(double value) { FFloatStep = value; }
    // A currency amount; kept in ten-thousandths as the currency type does.
    double CurrencyStep() const { return double(FCurrencyStep) / kCurrencyScale; }
    void SetCurrencyStep(double value);

    TNumberBox* NumberBox() const { return FNumberBox; }
    TUpDown* UpDown() const { return FUpDown; }

    QSize sizeHint() const override { return QSize(kDefaultWidth, kDefaultHeight); }

    static QString NumberBoxModeToStr(TNumberBoxMode mode);
    static TNumberBoxMode StrToNumberBoxMode(const QString& text);

    TOnChanged OnChanged;

    static constexpr int kCurrencyScale = 10000;
    static constexpr int kWheelNotch = 120;
    static constexpr int kDefaultWidth = 100;
    static constexpr int kDefaultHeight = 25;

protected:
    // reportEqual: raise OnChanged at every synchronisation, not only when the position moves.
    TCustomUpDownCounter(QWidget* owner, bool reportEqual);

    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The counter is at least as wide as its number box needs to show its whole range, and at least
    // as wide as a minimum its owner set.
    void UpdateMinimumWidth();
    // The width the layout keeps beside the number box's frame: arrows, caption and gaps.
    virtual int BesideBoxWidth() const { return 0; }

    QFrame* FBoxFrame; // the bordered holder of the number box
    TNumberBox* FNumberBox;
    TUpDown* FUpDown;

private:
    double Step() const;
    // The value at an arrow position: the minimum and that many steps.
    double PositionValue(double position) const;
    // Where the arrow keys step the value to: as many clicks of the arrow buttons would, from the
    // position the value stands at; none in the 64-bit mode, which has no step.
    std::optional<double> KeyStepValue(int steps) const;
    void UpdateArrowRange();
    void SyncPosition();
    void WheelStep(int distance);
    void FUpDownClick();
    void Changed();
    // The user changed the counter: a given value gives way to the value shown, which is then
    // reported (ReportTaken) even when the arrow position stays.
    void TakeShownValue();
    void ReportTaken();

    bool FReportEqual;
    int FOwnMinimumWidth = 0;   // the minimum width this counter set itself
    int FOwnerMinimumWidth = 0; // a minimum width its owner set
    std::optional<double> FGivenValue;
    double FGivenShown = 0;     // what the box shows for the given value
    bool FSettingValue = false; // the box's change comes from SetValue
    bool FTakenUnreported = false;
    int32_t FIntStep = 1;
    double FFloatStep = 0.1;
    int64_t FCurrencyStep = 1000;
};

// Number box with up/down arrows. OnChanged reports a value set, typed, stepped or wheeled whenever
// it moves the arrow position.
class TUpDownCounter : public TCustomUpDownCounter {
public:
    explicit TUpDownCounter(QWidget* owner = nullptr);

    int64_t ValueInt() const { return FNumberBox->ValueInt(); }
    void SetValueInt(int64_t value) { SetValue(double(value)); }

    static constexpr int kRightPadding = 3;
    static constexpr int kArrowColumn = 15;
    static constexpr int kBoxHeight = 23;

protected:
    void resizeEvent(QResizeEvent* event) override;
    int BesideBoxWidth() const override { return kRightPadding + kArrowColumn; }
};
