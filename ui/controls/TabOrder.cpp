#include "ui/controls/TabOrder.h"

#include "ui/controls/WheelGuard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace {

const char* const kKeepFocusInView = "keepFocusInView";
QPointer<QObject> keepingInView; // the one handler of the areas, once made

// Moves the bar as far as needed to show the stretch from start to end in the view from shownStart
// to shownEnd (all in the area's content); a stretch longer than the view shows from its start.
void ScrollToShow(QScrollBar* bar, int start, int end, int shownStart, int shownEnd)
{
    if (start < shownStart || end - start > shownEnd - shownStart)
        bar->setValue(bar->value() + start - shownStart);
    else if (end > shownEnd)
        bar->setValue(bar->value() + end - shownEnd);
}

// Draws the focus frame whenever the widget has the focus. A list's line gets a solid frame just
// within its edge in the colour of its text, which shows on the selection's colour too, and whole
// where the line reaches past the list's right edge.
class TFocusFrameStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* frame = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        if (!frame || element != PE_FrameFocusRect) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (frame->state & State_Item) {
            QRect line = frame->rect;
            if (const auto* list = qobject_cast<const QAbstractScrollArea*>(widget))
                line = line.intersected(list->viewport()->rect());
            const QPalette::ColorGroup group = frame->state & State_Enabled ? QPalette::Normal : QPalette::Disabled;
            const QPalette::ColorRole text = frame->state & State_Selected ? QPalette::HighlightedText : QPalette::Text;
            painter->save();
            painter->setPen(QPen(frame->palette.color(group, text), 0));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(line.adjusted(1, 1, -2, -2));
            painter->restore();
            return;
        }
        QStyleOptionFocusRect shown(*frame);
        shown.state |= State_KeyboardFocusChange;
        QProxyStyle::drawPrimitive(element, &shown, painter, widget);
    }

    // Some styles frame a focused tab in its shape, and only once the focus has been moved by keys.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        if (!tab || !(tab->state & State_HasFocus)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionTab shown(*tab);
        shown.state |= State_KeyboardFocusChange;
        QProxyStyle::drawControl(element, &shown, painter, widget);
    }
};

} // namespace

QList<QWidget*> TTabOrder::Stops(QWidget* control)
{
    // Not the parts of a window of its own (a drop-down's list), nor a part that passes its focus on.
    QWidget* window = control->window();
    const auto takesTab = [window](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->window() == window;
    };
    QList<QWidget*> stops;
    if (takesTab(control))
        stops << control;
    for (QWidget* w : control->findChildren<QWidget*>())
        if (takesTab(w))
            stops << w;
    if (stops.size() > 1) {
        // As the chain holds them: a control's parts in the order it made them, unless chained since.
        QHash<const QWidget*, int> place;
        int i = 0;
        QWidget* w = window;
        do {
            place.insert(w, i++);
            w = w->nextInFocusChain();
        } while (w != window);
        std::stable_sort(stops.begin(), stops.end(),
                         [&place](const QWidget* a, const QWidget* b) { return place.value(a) < place.value(b); });
    }
    return stops;
}

void TTabOrder::Chain(QWidget* LAfter, const QList<QWidget*>& LStops)
{
    QWidget* previous = LAfter;
    for (QWidget* stop : LStops) {
        if (previous)
            QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

void TTabOrder::KeepFocusInView(QScrollArea* LArea)
{
    LArea->setProperty(kKeepFocusInView, true);
    if (keepingInView)
        return;
    TWheelGuard::Install(); // it tells how the focus came
    // One handler serves every area: the areas around a control follow it from the innermost out.
    keepingInView = new QObject(qApp);
    QObject::connect(qApp, &QApplication::focusChanged, keepingInView, [](QWidget*, QWidget* now) {
        if (now && TWheelGuard::HasKeyboardFocus(now))
            ShowWhole(now);
    });
}

void TTabOrder::ShowWhole(QWidget* LControl)
{
    for (QWidget* w = LControl->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->property(kKeepFocusInView).toBool() || !area->widget()
            || !area->widget()->isAncestorOf(LControl))
            continue;
        // Qt's own scrolling to a widget goes only as far as its text caret.
        const QRect whole(LControl->mapTo(area->widget(), QPoint(0, 0)), LControl->size());
        const QRect shown(-area->widget()->pos(), area->viewport()->size());
        ScrollToShow(area->horizontalScrollBar(), whole.left(), whole.right(), shown.left(), shown.right());
        ScrollToShow(area->verticalScrollBar(), whole.top(), whole.bottom(), shown.top(), shown.bottom());
    }
}

void TTabOrder::FocusableTabBar(QTabWidget* LTabs)
{
    QTabBar* bar = LTabs->tabBar();
    bar->setFocusPolicy(Qt::StrongFocus);
    FrameFocus(bar);
}

void TTabOrder::FocusTabBar(QTabWidget* LTabs)
{
    QTabBar* bar = LTabs->tabBar();
    if (QWidget* focus = QApplication::focusWidget(); focus && focus != bar && LTabs->isAncestorOf(focus))
        bar->setFocus(Qt::OtherFocusReason);
}

void TTabOrder::FrameFocus(QWidget* LControl)
{
    auto* style = new TFocusFrameStyle;
    style->setParent(LControl);
    LControl->setStyle(style);
}
