/*
 * Edits one latitude or longitude as text, with a label beside it naming the text form in use.
 * Each text change restarts a single-shot timer; when it fires, FieldChangedTimer reads the text
 * through ReadCoord. A good reading stores the value, updates the label and raises OnChanged; a
 * failed one marks the field and raises OnUnreadable. ReportPending runs that reading at once. A
 * left click on the label first flushes pending text, then moves to the next form and rewrites the
 * text from the stored value; FShowingFormat keeps that rewrite from being read back.
 */
#include "ui/editors/CoordinateEdit.h"

#include "ui/controls/EditGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Background of a field whose text was not taken; SetInvalid puts back the base colour of a
// default palette.
const QColor kInvalidColor(255, 160, 160);

} // namespace

TCoordinateEditControl::TCoordinateEditControl(QWidget* owner)
    : QWidget(owner)
    , FFldCoord(new QLineEdit(this))
    , FLblFormat(new QLabel(this))
{
    FFldCoord->setObjectName(QStringLiteral("fldCoord"));
    // 78 pixels hold the widest text in the font the field was laid out for; with this desktop's
    // font the field widens so that no position is shown cut.
    const int widest = FFldCoord->fontMetrics().horizontalAdvance(QStringLiteral("-179°59.9999W"));
    FFldCoord->setFixedWidth(std::max(kFieldWidth, widest + kFieldPadding));
    FLblFormat->setObjectName(QStringLiteral("lblFormat"));
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(kLabelPixelSize);
    FLblFormat->setFont(font);
    // QLabel has no click signal, so the release of the left button is caught in eventFilter
    // instead.
    FLblFormat->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FFldCoord);
    layout->addWidget(FLblFormat);
    layout->addStretch();

    FFieldChanged.setSingleShot(true);
    FFieldChanged.setInterval(kReadDelayMs);
    connect(&FFieldChanged, &QTimer::timeout, this, [this] { FieldChangedTimer(); });
    // Each text change restarts the pause through fldCoordChange, so a reading waits until typing
    // stops.
    connect(FFldCoord, &QLineEdit::textChanged, this, [this] { fldCoordChange(); });

    ShowFormat();
    ShowCoord();
}

QString TCoordinateEditControl::FormatName(E_CoordFormat format)
{
    switch (format) {
    case CF_Degree:
        return QStringLiteral("Degree");
    case CF_DegMin:
        return QStringLiteral("Deg. Min.");
    case CF_NMEA:
        return QStringLiteral("NMEA");
    case CF_Min600000:
        return QStringLiteral("Min 600..");
    }
    return QString();
}

E_CoordFormat TCoordinateEditControl::NextFormat(E_CoordFormat format)
{
    // Cycles through the enumerators in order and wraps from the last one: CF_Min600000 goes to
    // CF_Degree.
    return format == CF_Min600000 ? CF_Degree : E_CoordFormat(format + 1);
}

bool TCoordinateEditControl::ReadCoord(const QString& text, E_CoordType type, double& value, E_CoordFormat& format)
{
    // Works on a copy of the format, so a failed reading leaves both the caller's value and format
    // as they were.
    E_CoordFormat read = format;
    const double v = TCoordinateEdit::StrToCoord(text, type, read);
    const double limit = type == CT_Latitude ? kMaxLatitude : kMaxLongitude;
    // The limits are inclusive: 180 is a valid longitude, and -90.5 is rejected as a latitude.
    if (!(std::fabs(v) <= limit)) // 361 and anything not finite too
        return false;
    value = v;
    format = read;
    return true;
}

void TCoordinateEditControl::SetCoord(double value)
{
    FCoord = value;
    ShowCoord();
}

void TCoordinateEditControl::SetCoordFormat(E_CoordFormat value)
{
    FCoordFormat = value;
    ShowFormat();
    ShowCoord();
}

bool TCoordinateEditControl::ReadOnly() const
{
    return FFldCoord->isReadOnly();
}

void TCoordinateEditControl::SetReadOnly(bool value)
{
    FFldCoord->setReadOnly(value);
}

void TCoordinateEditControl::ShowCoord()
{
    const QString text = TCoordinateEdit::CoordToStr(FCoord, FCoordType, FCoordFormat);
    if (text != FFldCoord->text())
        SetInvalid(false); // the same text keeps its reading
    TEditGuard::ShowText(FFldCoord, text);
}

void TCoordinateEditControl::ShowFormat()
{
    FLblFormat->setText(FormatName(FCoordFormat));
}

void TCoordinateEditControl::SetInvalid(bool value)
{
    if (FInvalid == value)
        return;
    FInvalid = value;
    QPalette palette = FFldCoord->palette();
    palette.setColor(QPalette::Base, value ? kInvalidColor : QPalette().color(QPalette::Base));
    FFldCoord->setPalette(palette);
}

void TCoordinateEditControl::lblFormatClick()
{
    // Text typed is taken first; text that cannot be read stays for the user to mend.
    ReportPending();
    if (FInvalid)
        return;
    FCoordFormat = NextFormat(FCoordFormat);
    ShowFormat();
    // The same value in other words: reading it back would round it to the new format.
    FShowingFormat = true;
    ShowCoord();
    FShowingFormat = false;
}

void TCoordinateEditControl::fldCoordChange()
{
    // Only a change that does not come from a format switch starts a reading; QTimer::start
    // restarts an active timer, so the pause counts from the last change.
    if (!FShowingFormat)
        FFieldChanged.start();
}

void TCoordinateEditControl::ReportPending()
{
    if (FFieldChanged.isActive())
        FieldChangedTimer();
}

void TCoordinateEditControl::FieldChangedTimer()
{
    FFieldChanged.stop();
    double value = FCoord;
    // FCoordFormat is passed by reference, so text written in another form switches the edit to
    // that form, and ShowFormat below then names it.
    if (!ReadCoord(FFldCoord->text(), FCoordType, value, FCoordFormat)) {
        SetInvalid(true);
        if (OnUnreadable)
            OnUnreadable(this);
        return;
    }
    SetInvalid(false);
    // The typed text stays as the user wrote it; only the label follows the form it was read in.
    FCoord = value;
    ShowFormat();
    if (OnChanged)
        OnChanged(this);
}

bool TCoordinateEditControl::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on an enabled label counts; returning true keeps the label itself
    // from handling that release.
    if (watched == FLblFormat && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && FLblFormat->isEnabled()) {
        lblFormatClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
