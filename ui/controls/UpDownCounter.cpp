#include "ui/controls/UpDownCounter.h"

#include "core/HelperFunctions.h"
#include "ui/controls/ControlState.h"
#include "ui/controls/EditGuard.h"

#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// A line edit keeps 2 pixels free on either side of its text, and the cursor behind the last
// character takes 1 more; it scrolls the text when that does not fit.
constexpr int kLineEditMargins = 2 * 2 + 1;
// Styles take the same pixels off a field of any width: measured at this one.
constexpr int kProbeWidth = 200;

int ClampToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// The text's width with every digit drawn as the font's widest one: no number of as many places
// is wider.
int WidestAdvance(const QFontMetrics& metrics, QString text)
{
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    for (QChar& c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = widest;
    return metrics.horizontalAdvance(text);
}

} // namespace

// ---- TNumberBox ----

TNumberBox::TNumberBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setKeyboardTracking(true);
    setSingleStep(1);
    ApplyFormat();
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] {
        if (OnChange)
            OnChange();
    });
    // The line edit tells its user's edits before their text change, which the spin box (connected
    // first) interprets before this runs.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        FEdited = true;
        if (!FBeforeTyping)
            FBeforeTyping = value();
    });
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (std::exchange(FEdited, false) && OnEdited)
            OnEdited();
    });
    // The focus left or Enter was pressed: the text typed has been taken.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { FBeforeTyping.reset(); });
}

void TNumberBox::ApplyFormat()
{
    const bool whole = FMode == nbmInteger || FMode == nbmInt64;
    // Decimals first: the spin box rounds its value to them, and a range set later keeps them.
    setDecimals(whole ? 0 : FDecimal);
    if (HasLimits())
        setRange(FMinValue, FMaxValue);
    else
        setRange(-kUnlimited, kUnlimited);
}

void TNumberBox::SetMode(TNumberBoxMode value)
{
    if (FMode == value)
        return;
    const double old = Value();
    FMode = value;
    ApplyFormat();
    SetValue(old);
}

void TNumberBox::SetMinValue(double value)
{
    FMinValue = value;
    ApplyFormat();
}

void TNumberBox::SetMaxValue(double value)
{
    FMaxValue = value;
    ApplyFormat();
}

void TNumberBox::SetDecimal(uint8_t value)
{
    FDecimal = value;
    ApplyFormat();
}

void TNumberBox::SetValue(double value)
{
    if (std::isnan(value))
        return;
    if (FMode == nbmInteger || FMode == nbmInt64)
        value = std::nearbyint(value);
    FBeforeTyping.reset();
    setValue(value);
    TEditGuard::ValueShown(lineEdit()); // the spin box sets no text equal to the one shown
}

int TNumberBox::RangeWidth() const
{
    const int text = std::max(WidestAdvance(fontMetrics(), textFromValue(minimum())),
                              WidestAdvance(fontMetrics(), textFromValue(maximum())));
    QStyleOptionSpinBox spin;
    initStyleOption(&spin);
    spin.rect.setWidth(kProbeWidth);
    const int field = style()->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxEditField, this).width();
    const QLineEdit* edit = lineEdit();
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    frame.rect = QRect(0, 0, kProbeWidth, edit->height()).marginsRemoved(edit->contentsMargins());
    frame.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit) : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    const int contents = edit->style()
                             ->subElementRect(QStyle::SE_LineEditContents, &frame, edit)
                             .marginsRemoved(edit->textMargins())
                             .width();
    return text + kLineEditMargins + (kProbeWidth - field) + (kProbeWidth - contents);
}

std::optional<double> TNumberBox::NumberBeyondRange(const QString& text) const
{
    const QString typed = text.trimmed();
    const QLocale numbers = locale();
    const QString point = numbers.decimalPoint();
    qsizetype first = 0; // the first digit, behind a sign
    if (typed.startsWith(numbers.negativeSign()))
        first = numbers.negativeSign().size();
    else if (typed.startsWith(numbers.positiveSign()))
        first = numbers.positiveSign().size();
    const qsizetype at = typed.indexOf(point, first);
    const qsizetype wholeEnd = at < 0 ? typed.size() : at;
    const qsizetype fraction = at < 0 ? 0 : typed.size() - at - point.size();
    if (wholeEnd == first || (at >= 0 && decimals() == 0) || fraction > decimals())
        return std::nullopt;
    for (qsizetype i = first; i < typed.size(); ++i) {
        if (i == at)
            i += point.size() - 1;
        else if (!typed[i].isDigit()) // no group separators, exponents or second points
            return std::nullopt;
    }
    bool ok = false;
    const double number = numbers.toDouble(typed, &ok);
    if (!ok || !std::isfinite(number) || (minimum() <= number && number <= maximum()))
        return std::nullopt;
    return number;
}

QValidator::State TNumberBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QDoubleSpinBox::validate(text, pos);
    if (state != QValidator::Invalid)
        return state;
    // The user sees what was typed; the number is held within the limits when the typing ends. A sign
    // alone begins a number below a minimum of 0 or more.
    if (NumberBeyondRange(text) || text.trimmed() == locale().negativeSign())
        return QValidator::Intermediate;
    return state;
}

void TNumberBox::fixup(QString& text) const
{
    if (const std::optional<double> number = NumberBeyondRange(text)) {
        text = textFromValue(std::clamp(*number, minimum(), maximum()));
        return;
    }
    QDoubleSpinBox::fixup(text);
    // No number (nothing, a sign alone): the spin box would take its minimum.
    QString fixed = text;
    int pos = 0;
    if (QDoubleSpinBox::validate(fixed, pos) != QValidator::Acceptable)
        text = textFromValue(std::clamp(FBeforeTyping.value_or(value()), minimum(), maximum()));
}

void TNumberBox::HoldTypedNumber()
{
    QString typed = text();
    int pos = 0;
    if (validate(typed, pos) != QValidator::Acceptable)
        interpretText();
    FBeforeTyping.reset();
}

void TNumberBox::stepBy(int steps)
{
    HoldTypedNumber();
    const std::optional<double> target = OnStep ? OnStep(steps) : std::nullopt;
    if (!target) {
        QDoubleSpinBox::stepBy(steps);
        return;
    }
    // Set as the spin box's own step sets it: a value the user stepped to, none SetValue shows for the program.
    setValue(*target);
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        selectAll();
}

int64_t TNumberBox::ValueInt() const
{
    return THelperFunctions::RoundHalfEven(Value());
}

double TNumberBox::ValueFloat() const
{
    const double scale = std::pow(10.0, FDecimal);
    return std::nearbyint(Value() * scale) / scale;
}

double TNumberBox::ValueCurrency() const
{
    return std::nearbyint(ValueFloat() * 10000.0) / 10000.0;
}

std::optional<double> TNumberBox::HeldValue(const QString& text) const
{
    bool isNumber = false;
    double number = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number))
        return std::nullopt;
    if (FMode == nbmInteger || FMode == nbmInt64)
        number = std::nearbyint(number); // as SetValue rounds
    // As the spin box rounds a value set, to the places its text shows, and then bounds it.
    number = std::clamp(QString::number(number, 'f', decimals()).toDouble(), minimum(), maximum());
    return number == 0 ? 0.0 : number; // never "-0"
}

void TNumberBox::focusOutEvent(QFocusEvent* event)
{
    QDoubleSpinBox::focusOutEvent(event);
    if (OnExit)
        OnExit();
}

void TNumberBox::keyPressEvent(QKeyEvent* event)
{
    QDoubleSpinBox::keyPressEvent(event);
    if (OnKeyPress)
        OnKeyPress(event->key());
}

void TNumberBox::wheelEvent(QWheelEvent* event)
{
    // The counter steps by whole units, whatever the mode.
    if (OnWheel)
        OnWheel(event);
    else
        event->ignore();
}

// ---- TUpDown ----

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent)
    , FUp(new QToolButton(this))
    , FDown(new QToolButton(this))
{
    FUp->setObjectName(QStringLiteral("btnUp"));
    FDown->setObjectName(QStringLiteral("btnDown"));
    FUp->setArrowType(Qt::UpArrow);
    FDown->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {FUp, FDown}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(FUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(FDown, &QToolButton::clicked, this, [this] { Step(-1); });
    resize(kWidth, kHeight);
}

int TUpDown::Clamp(int position) const
{
    return std::clamp(position, FMin, std::max(FMin, FMax));
}

void TUpDown::SetPosition(int value)
{
    FPosition = Clamp(value);
}

void TUpDown::SetRange(int min, int max)
{
    FMin = min;
    FMax = std::max(min, max);
    FPosition = Clamp(FPosition);
}

void TUpDown::Step(int delta)
{
    FPosition = Clamp(int(std::clamp<int64_t>(int64_t(FPosition) + delta, INT_MIN, INT_MAX)));
    if (OnClick)
        OnClick();
}

void TUpDown::resizeEvent(QResizeEvent*)
{
    const int upper = height() / 2;
    FUp->setGeometry(0, 0, width(), upper);
    FDown->setGeometry(0, upper, width(), height() - upper);
}

// ---- TCustomUpDownCounter ----

TCustomUpDownCounter::TCustomUpDownCounter(QWidget* owner, bool reportEqual)
    : QWidget(owner)
    , FBoxFrame(new QFrame(this))
    , FNumberBox(new TNumberBox(FBoxFrame))
    , FUpDown(new TUpDown(this))
    , FReportEqual(reportEqual)
{
    FBoxFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    FBoxFrame->setLineWidth(1);
    auto* layout = new QHBoxLayout(FBoxFrame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(FNumberBox);
    FNumberBox->setObjectName(QStringLiteral("FNumberBox"));
    FNumberBox->setFrame(false);
    FNumberBox->OnChange = [this] {
        // Enter reports the value unchanged: the given one stays.
        if (!FSettingValue && Value() != FGivenShown)
            FGivenValue.reset();
        SyncPosition();
    };
    FNumberBox->OnExit = [this] { SyncPosition(); };
    FNumberBox->OnKeyPress = [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            SyncPosition();
    };
    FNumberBox->OnWheel = [this](QWheelEvent* event) {
        event->accept();
        WheelStep(event->angleDelta().y());
    };
    // What the user enters is taken, also when the box already showed it.
    FNumberBox->OnEdited = [this] {
        TakeShownValue();
        ReportTaken();
    };
    FNumberBox->OnStep = [this](int steps) { return KeyStepValue(steps); };
    FUpDown->setObjectName(QStringLiteral("FUpDown"));
    FUpDown->OnClick = [this] { FUpDownClick(); };
    // An arrow steps from the number typed, held within the limits.
    for (QToolButton* button : {FUpDown->UpButton(), FUpDown->DownButton()})
        connect(button, &QToolButton::pressed, this, [this] { FNumberBox->HoldTypedNumber(); });
    SetMinValue(0);
    SetMaxValue(100);
    resize(kDefaultWidth, kDefaultHeight);
}

TCustomUpDownCounter::~TCustomUpDownCounter()
{
    // The children outlive this part of the counter: the focus leaving them must not call back.
    FNumberBox->OnChange = nullptr;
    FNumberBox->OnExit = nullptr;
    FNumberBox->OnKeyPress = nullptr;
    FNumberBox->OnWheel = nullptr;
    FNumberBox->OnEdited = nullptr;
    FNumberBox->OnStep = nullptr;
    FUpDown->OnClick = nullptr;
}

QColor TCustomUpDownCounter::Color() const
{
    return FNumberBox->palette().color(QPalette::Base);
}

void TCustomUpDownCounter::SetColor(const QColor& value)
{
    QPalette palette = FNumberBox->palette();
    palette.setColor(QPalette::Base, value);
    FNumberBox->setPalette(palette);
    update();
}

bool TCustomUpDownCounter::Enabled() const
{
    return FUpDown->isEnabledTo(this);
}

void TCustomUpDownCounter::SetEnabled(bool value)
{
    TControlState::SetEnabled(FUpDown, value);
    TControlState::SetEnabled(FNumberBox, value);
}

void TCustomUpDownCounter::SetCurrencyStep(double value)
{
    FCurrencyStep = THelperFunctions::RoundHalfEven(value * kCurrencyScale);
}

void TCustomUpDownCounter::SetMode(TNumberBoxMode value)
{
    FNumberBox->SetMode(value);
    UpdateMinimumWidth();
    UpdateArrowRange();
    SyncPosition();
}

void TCustomUpDownCounter::SetMinValue(double value)
{
    FNumberBox->SetMinValue(value);
    UpdateMinimumWidth();
    UpdateArrowRange();
}

void TCustomUpDownCounter::SetMaxValue(double value)
{
    FNumberBox->SetMaxValue(value);
    UpdateMinimumWidth();
    UpdateArrowRange();
}

void TCustomUpDownCounter::SetDecimal(uint8_t value)
{
    FNumberBox->SetDecimal(value);
    UpdateMinimumWidth();
}

void TCustomUpDownCounter::UpdateMinimumWidth()
{
    if (minimumWidth() != FOwnMinimumWidth)
        FOwnerMinimumWidth = minimumWidth();
    const QMargins margins = FBoxFrame->layout()->contentsMargins();
    const int need = FNumberBox->RangeWidth() + 2 * FBoxFrame->frameWidth() + margins.left() + margins.right()
                     + BesideBoxWidth();
    FOwnMinimumWidth = std::max(need, FOwnerMinimumWidth);
    setMinimumWidth(FOwnMinimumWidth);
}

void TCustomUpDownCounter::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::LocaleChange)
        UpdateMinimumWidth();
}

void TCustomUpDownCounter::SetValue(double value)
{
    if (std::isnan(value)) {
        SyncPosition(); // the box keeps its value
        return;
    }
    // Given before the box changes: its change report already reads it.
    FGivenValue = value;
    const bool setting = std::exchange(FSettingValue, true);
    FNumberBox->SetValue(value);
    FSettingValue = setting;
    FGivenShown = Value();
    if (FGivenShown == value)
        FGivenValue.reset();
    SyncPosition();
}

int64_t TCustomUpDownCounter::GivenValueInt() const
{
    return THelperFunctions::RoundHalfEven(GivenValue());
}

double TCustomUpDownCounter::Step() const
{
    switch (Mode()) {
    case nbmInteger:
        return FIntStep;
    case nbmFloat:
        return FFloatStep;
    case nbmCurrency:
        return double(FCurrencyStep) / kCurrencyScale;
    case nbmInt64:
        break;
    }
    return 1; // whole units, as the arrow range counts them
}

double TCustomUpDownCounter::PositionValue(double position) const
{
    if (Mode() == nbmCurrency) // in ten-thousandths, as the step is kept
        return (MinValue() * kCurrencyScale + position * double(FCurrencyStep)) / kCurrencyScale;
    return MinValue() + position * Step();
}

std::optional<double> TCustomUpDownCounter::KeyStepValue(int steps) const
{
    if (Mode() == nbmInt64 || !(Step() > 0))
        return std::nullopt;
    // The position SyncPosition gives the value, in doubles: without limits the arrows' integers may
    // not reach the value.
    double position = std::nearbyint((Value() - MinValue()) / Step()) + steps;
    if (FNumberBox->HasLimits())
        position = std::clamp(position, double(FUpDown->Min()), double(FUpDown->Max()));
    return PositionValue(position);
}

void TCustomUpDownCounter::UpdateArrowRange()
{
    // Without limits the arrows cover every value, so they step from the value shown.
    if (!FNumberBox->HasLimits()) {
        FUpDown->SetRange(INT_MIN, INT_MAX);
        return;
    }
    const double range = (MaxValue() - MinValue()) / Step();
    FUpDown->SetRange(0, ClampToInt(THelperFunctions::RoundHalfEven(range)));
}

void TCustomUpDownCounter::SyncPosition()
{
    const double value = Value();
    if (FNumberBox->HasLimits() && !(MinValue() <= value && value <= MaxValue()))
        return;
    const double position = (value - MinValue()) / Step();
    const int target = FUpDown->Clamp(ClampToInt(THelperFunctions::RoundHalfEven(position)));
    if (target == FUpDown->Position() && !FReportEqual)
        return;
    FUpDown->SetPosition(target);
    Changed();
}

void TCustomUpDownCounter::FUpDownClick()
{
    TakeShownValue();
    if (Mode() != nbmInt64)
        FNumberBox->SetValue(PositionValue(FUpDown->Position()));
    Changed();
}

void TCustomUpDownCounter::Changed()
{
    FTakenUnreported = false;
    if (OnChanged)
        OnChanged(this);
}

void TCustomUpDownCounter::TakeShownValue()
{
    if (!FGivenValue)
        return;
    FGivenValue.reset();
    FTakenUnreported = true;
}

void TCustomUpDownCounter::ReportTaken()
{
    if (FTakenUnreported)
        Changed();
}

void TCustomUpDownCounter::wheelEvent(QWheelEvent* event)
{
    event->accept();
    WheelStep(event->angleDelta().y());
}

void TCustomUpDownCounter::WheelStep(int distance)
{
    FNumberBox->HoldTypedNumber(); // the wheel steps from the number typed, held within the limits
    const int notches = distance / kWheelNotch; // truncates toward zero
    if (notches != 0) {
        TakeShownValue();
        FNumberBox->SetValue(Value() + notches);
    }
    SyncPosition();
    ReportTaken(); // a turn against a limit moves nothing but still takes the value shown
}

QString TCustomUpDownCounter::NumberBoxModeToStr(TNumberBoxMode mode)
{
    switch (mode) {
    case nbmInteger:
        break;
    case nbmFloat:
        return QStringLiteral("nbmFloat");
    case nbmCurrency:
        return QStringLiteral("nbmCurrency");
    case nbmInt64:
        return QStringLiteral("nbmInt64");
    }
    return QStringLiteral("nbmInteger");
}

TNumberBoxMode TCustomUpDownCounter::StrToNumberBoxMode(const QString& text)
{
    if (text == QLatin1String("nbmFloat"))
        return nbmFloat;
    if (text == QLatin1String("nbmCurrency"))
        return nbmCurrency;
    if (text == QLatin1String("nbmInt64"))
        return nbmInt64;
    return nbmInteger;
}

// ---- TUpDownCounter ----

TUpDownCounter::TUpDownCounter(QWidget* owner)
    : TCustomUpDownCounter(owner, false)
{
    FBoxFrame->setObjectName(QStringLiteral("grdNumberBox"));
    UpdateMinimumWidth();
}

void TUpDownCounter::resizeEvent(QResizeEvent*)
{
    // The wide column holds the number box, the narrow one leaves room for the arrows at the edge.
    const int boxWidth = std::max(0, width() - kRightPadding - kArrowColumn);
    FBoxFrame->setGeometry(0, 0, boxWidth, std::min(kBoxHeight, height()));
    FUpDown->setGeometry(width() - TUpDown::kWidth, 0, TUpDown::kWidth, std::min(TUpDown::kHeight, height()));
}
