// Where the window opens: its stored or default bounds fitted, frame included, into the free area of
// the screen it opens on, once before the window manager frames it and once it has.
#include "ui/window/UnitMain.h"

#include "ui/pages/FrameDeviceData.h"
#include "ui/pages/FrameSingleMessage.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>

QSize TFormMain::DefaultSize()
{
    // For a moment the scroll box asks for the whole device page: the window's smallest size is
    // then the one that shows it. Sizes measured while the window was hidden may be stale (texts
    // came after them), so every widget and layout measures anew.
    const auto remeasure = [this] {
        for (QWidget* widget : findChildren<QWidget*>())
            widget->updateGeometry();
        for (QLayout* inner : findChildren<QLayout*>())
            inner->invalidate();
        layout()->invalidate();
    };
    ensurePolished();
    remeasure();
    // The same for the Single Message page, which scrolls as a whole.
    auto* singleMessage = FFrameSingleMessage->findChild<QScrollArea*>(QStringLiteral("sbSingleMessage"));
    const QSize before = sbDeviceData->minimumSize();
    const QSize singleBefore = singleMessage->minimumSize();
    // With its frame, and room for its scroll bars: a pixel that the shown page or frame takes
    // more must not bring them in. The page's size hint is its arrangement with every group side
    // by side.
    const int room = 2 * sbDeviceData->frameWidth() + sbDeviceData->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    sbDeviceData->setMinimumSize(FFrameDeviceData->sizeHint() + QSize(room, room));
    singleMessage->setMinimumHeight(singleMessage->widget()->minimumSizeHint().height() + 2 * singleMessage->frameWidth());
    remeasure();
    QSize size = minimumSizeHint().expandedTo(QSize(kDefaultWidth, kDefaultHeight));
    sbDeviceData->setMinimumSize(before);
    singleMessage->setMinimumSize(singleBefore);
    remeasure();
    if (const QScreen* display = screen())
        size = size.boundedTo(AvailableArea(display).size().shrunkBy(FrameMargins()));
    return size;
}

QMargins TFormMain::DrawnFrame() const
{
    const QWindow* handle = windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QMargins TFormMain::FrameMargins() const
{
    const QMargins drawn = DrawnFrame();
    return drawn.isNull() ? QMargins(kFrameBorder, kTitleBarHeight, kFrameBorder, kFrameBorder) : drawn;
}

QRect TFormMain::FitBounds(const QRect& LBounds, const QMargins& LFrame, const QSize& LMinimum, const QRect& LArea)
{
    const QSize size = LBounds.size().boundedTo(LArea.size().shrunkBy(LFrame)).expandedTo(LMinimum).expandedTo(QSize(1, 1));
    const QSize outer = size.grownBy(LFrame);
    const auto place = [](int at, int extent, int areaStart, int areaExtent) {
        return std::max(areaStart, std::min(at, areaStart + areaExtent - extent));
    };
    return QRect(QPoint(place(LBounds.x(), outer.width(), LArea.x(), LArea.width()),
                        place(LBounds.y(), outer.height(), LArea.y(), LArea.height())),
                 size);
}

namespace {
// The screen a window with this frame opens on: the one holding its centre, else the one holding
// most of it; bounds that lie on no screen (a monitor since removed) stay with LFallback.
QScreen* ScreenOf(const QRect& LFrame, QScreen* LFallback)
{
    if (QScreen* centre = QGuiApplication::screenAt(LFrame.center()))
        return centre;
    QScreen* best = LFallback;
    qint64 bestArea = 0;
    for (QScreen* candidate : QGuiApplication::screens()) {
        const QRect shared = candidate->geometry().intersected(LFrame);
        const qint64 area = qint64(shared.width()) * shared.height();
        if (!shared.isEmpty() && area > bestArea) {
            best = candidate;
            bestArea = area;
        }
    }
    return best;
}
} // namespace

QRect TFormMain::FittedBounds(const QRect& LBounds, const QMargins& LFrame)
{
    QScreen* display = ScreenOf(QRect(LBounds.topLeft(), LBounds.size().grownBy(LFrame)), screen());
    if (!display)
        return LBounds;
    const QSize minimum = minimumSizeHint().expandedTo(minimumSize());
    return FitBounds(LBounds, LFrame, minimum, AvailableArea(display));
}

void TFormMain::FitToScreen()
{
    FAskedBounds = QRect(pos(), size());
    PlaceFrame(FittedBounds(FAskedBounds, FrameMargins()));
}

void TFormMain::FitFramed()
{
    const QMargins drawn = DrawnFrame();
    if (FFramedFit || !isVisible() || drawn.isNull())
        return;
    FFramedFit = true;
    PlaceFrame(FittedBounds(FAskedBounds, drawn));
}

void TFormMain::PlaceFrame(const QRect& LBounds)
{
    if (LBounds.size() != size())
        resize(LBounds.size());
    if (LBounds.topLeft() != pos())
        move(LBounds.topLeft());
}

void TFormMain::setVisible(bool visible)
{
    // Placed while the native window does not exist yet, so that the window manager opens its frame
    // where it belongs. Measured in the screen the window opens on, which may not be the one it was
    // built in (stored bounds may come from a larger screen or one since removed).
    if (visible && !FBoundsShown && !isVisible()) {
        FBoundsShown = true;
        if (!FBoundsLoaded)
            resize(DefaultSize());
        FAskedBounds = QRect(pos(), size());
        // Until the frame is known only bounds that cannot fit are moved, counting a usual frame,
        // so that bounds which fit open as they are; the frame is counted as drawn once it is.
        if (FittedBounds(FAskedBounds, QMargins()) != FAskedBounds)
            PlaceFrame(FittedBounds(FAskedBounds, FrameMargins()));
    }
    QMainWindow::setVisible(visible);
}

void TFormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (QWindow* handle = windowHandle(); handle && !FFramedFit)
        handle->installEventFilter(this);
    FitFramed();
    // Raised once the window itself is on screen.
    QTimer::singleShot(0, this, [this] {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), MMSIWarningText(), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("MMSIWarning"));
        box.exec();
    });
}
