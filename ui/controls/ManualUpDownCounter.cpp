/*
 * A number box with up/down arrows, with an optional caption label to its left. SetCaption shows
 * or hides the label and updates the minimum width, and resizeEvent lays out the caption, the box
 * frame and the arrows from the current caption.
 */
#include "ui/controls/ManualUpDownCounter.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <climits>

TManualUpDownCounter::TManualUpDownCounter(QWidget* owner)
    : TCustomUpDownCounter(owner, true)
    , FLblCaption(new QLabel(this))
{
    FBoxFrame->setObjectName(QStringLiteral("pnlNumberBox"));
    FLblCaption->setObjectName(QStringLiteral("lblCaption"));
    FLblCaption->move(kGap, kGap);
    SetCaption(QString());
}

int TManualUpDownCounter::BesideBoxWidth() const
{
    // An empty caption takes no room, not even its gap.
    const int caption = Caption().isEmpty() ? 0 : FLblCaption->sizeHint().width() + kGap;
    return caption + 2 * kGap + TUpDown::kWidth;
}

int32_t TManualUpDownCounter::ValueInt() const
{
    // The box's value is clamped to the int32_t range, so 3000000000 reads as INT32_MAX.
    return int32_t(std::clamp<int64_t>(FNumberBox->ValueInt(), INT32_MIN, INT32_MAX));
}

QString TManualUpDownCounter::Caption() const
{
    return FLblCaption->text();
}

void TManualUpDownCounter::SetCaption(const QString& value)
{
    FLblCaption->setText(value);
    FLblCaption->setVisible(!value.isEmpty());
    UpdateMinimumWidth();
    update();
}

void TManualUpDownCounter::resizeEvent(QResizeEvent*)
{
    int x = 0;
    // With a 40 px caption, x is 43 and the box starts at 46 (kGap 3).
    if (Caption().isEmpty()) {
        FLblCaption->hide();
        FLblCaption->resize(0, FLblCaption->height());
    } else {
        FLblCaption->adjustSize();
        FLblCaption->move(kGap, kGap);
        FLblCaption->show();
        x = FLblCaption->width() + kGap;
    }
    const int arrowsLeft = width() - kGap - TUpDown::kWidth;
    FUpDown->setGeometry(arrowsLeft, 0, TUpDown::kWidth, std::min(TUpDown::kHeight, height()));
    // The box fills the space between the caption and the arrows. Its width never goes below 0
    // when the counter is too narrow.
    FBoxFrame->setGeometry(x + kGap, 0, std::max(0, arrowsLeft - x - kGap), std::min(TUpDown::kHeight, height()));
}
