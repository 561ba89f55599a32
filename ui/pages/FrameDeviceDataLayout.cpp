// How the device settings page places its groups in the width it is given: side by side where there
// is room; on a narrow screen (a laptop's) in two columns or in one, so that the page scrolls down
// only.
#include "ui/pages/FrameDeviceData.h"

#include "ui/controls/ControlTable.h"
#include "ui/controls/TabOrder.h"
#include "ui/editors/FrameDimension.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QWidgetItem>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <tuple>

namespace {

constexpr int kPageMargin = 2;
constexpr int kGroupSpacing = 6;
constexpr int kArrangementRows = 7;
// Below the message handling the dimension drawing is wider than high: it keeps the height that
// gives its letters room beside the antenna rather than in a row with the totals.
constexpr int kNarrowDimensionHeight = 240;
constexpr int kArrangementColumns = 3;

struct TPlace {
    int Row;
    int Column;
    int RowSpan;
    int ColumnSpan;
};

// Where the groups stand, in the order mode, descriptor, VHF settings, message handling, nominal
// position, dimension, messages; then the row that takes the height beyond the groups' needs and
// the column that takes the width beyond them.
struct TArrangementPlan {
    std::array<TPlace, TFrameDeviceData::kGroups> Places;
    int StretchRow;
    int StretchColumn;
};

TArrangementPlan PlanOf(TFrameDeviceData::EArrangement arrangement)
{
    switch (arrangement) {
    case TFrameDeviceData::arWide:
        return {{{{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}, {0, 1, 4, 1}, {0, 2, 4, 1}, {4, 0, 1, 3}}}, 4, 1};
    case TFrameDeviceData::arTwoColumns:
        return {{{{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}, {0, 1, 5, 1}, {4, 0, 1, 1}, {5, 0, 1, 2}}}, 5, 1};
    case TFrameDeviceData::arOneColumn:
        break;
    }
    return {{{{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}, {4, 0, 1, 1}, {5, 0, 1, 1}, {6, 0, 1, 1}}}, 6, 0};
}

// A place of a given smallest size in a grid that measures an arrangement. Unlike a spacer it counts
// as a control, so that the grid's spacing falls beside it as it falls beside a group.
class TGroupPlace : public QLayoutItem {
public:
    explicit TGroupPlace(const QSize& minimum)
        : FMinimum(minimum)
    {
    }
    QSize sizeHint() const override { return FMinimum; }
    QSize minimumSize() const override { return FMinimum; }
    QSize maximumSize() const override { return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect& rect) override { FGeometry = rect; }
    QRect geometry() const override { return FGeometry; }

private:
    QSize FMinimum;
    QRect FGeometry;
};

// The groups as a reader takes them: column by column, each from the top; a group across the columns
// stands below them and comes after them.
std::array<size_t, TFrameDeviceData::kGroups> ReadingOrder(const TArrangementPlan& plan)
{
    std::array<size_t, TFrameDeviceData::kGroups> order;
    std::iota(order.begin(), order.end(), size_t(0));
    const auto key = [&plan](size_t i) {
        const TPlace& at = plan.Places[i];
        return std::make_tuple(at.ColumnSpan > 1, at.Column, at.Row);
    };
    std::stable_sort(order.begin(), order.end(), [&key](size_t a, size_t b) { return key(a) < key(b); });
    return order;
}

// The controls of a group's grid, row by row and in each row from the left.
QList<QWidget*> ControlsByPlace(const QWidget* group)
{
    auto* grid = qobject_cast<QGridLayout*>(group->layout());
    if (!grid)
        return {};
    QList<std::tuple<int, int, QWidget*>> placed;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        if (QWidget* control = grid->itemAt(i)->widget())
            placed.append({row, column, control});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return std::make_pair(std::get<0>(a), std::get<1>(a)) < std::make_pair(std::get<0>(b), std::get<1>(b));
    });
    QList<QWidget*> controls;
    for (const auto& [row, column, control] : placed)
        controls << control;
    return controls;
}

// Only the wide arrangement keeps the descriptor's hidden rows, as it always stood.
bool CollapsesHiddenRows(TFrameDeviceData::EArrangement arrangement)
{
    return arrangement != TFrameDeviceData::arWide;
}

} // namespace

QSize TFrameDeviceData::ArrangementMinimum(EArrangement LArrangement) const
{
    // The groups' own smallest sizes placed as the arrangement places them, in a grid of the page's
    // margins and spacing that holds no widget.
    const TArrangementPlan plan = PlanOf(LArrangement);
    const std::array<QWidget*, kGroups> groups = Groups();
    auto grid = std::make_unique<QGridLayout>();
    grid->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    grid->setSpacing(kGroupSpacing);
    for (size_t i = 0; i < groups.size(); ++i) {
        QSize need = QWidgetItem(groups[i]).minimumSize();
        if (groups[i] == grpDescriptor && CollapsesHiddenRows(FArrangement) != CollapsesHiddenRows(LArrangement))
            need.rheight() += CollapsesHiddenRows(LArrangement) ? -HiddenDescriptorRowsHeight() : HiddenDescriptorRowsHeight();
        const TPlace& at = plan.Places[i];
        grid->addItem(new TGroupPlace(need), at.Row, at.Column, at.RowSpan, at.ColumnSpan);
    }
    QSize size = grid->minimumSize();
    if (LArrangement == arWide)
        size = size.expandedTo(QSize(FMinWidth, FMinHeight));
    return size;
}

TFrameDeviceData::EArrangement TFrameDeviceData::ArrangementFor(int LWidth) const
{
    for (EArrangement arrangement : {arWide, arTwoColumns})
        if (ArrangementMinimum(arrangement).width() <= LWidth)
            return arrangement;
    return arOneColumn;
}

QSize TFrameDeviceData::sizeHint() const
{
    return ArrangementMinimum(arWide);
}

QSize TFrameDeviceData::minimumSizeHint() const
{
    return QSize(ArrangementMinimum(arOneColumn).width(), ArrangementMinimum(FArrangement).height())
        .expandedTo(QSize(0, FMinHeight));
}

std::array<QWidget*, TFrameDeviceData::kGroups> TFrameDeviceData::Groups() const
{
    return {grpMode, grpDescriptor, grpVHFSettings, grpMessageHandling, grpNominalPosition, grpDimension, grpMessages};
}

void TFrameDeviceData::Arrange(EArrangement LArrangement)
{
    if (LArrangement != FArrangement)
        Place(LArrangement);
}

void TFrameDeviceData::Place(EArrangement LArrangement)
{
    FArrangement = LArrangement;
    const TArrangementPlan plan = PlanOf(LArrangement);
    const std::array<QWidget*, kGroups> groups = Groups();
    FPageGrid->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    FPageGrid->setSpacing(kGroupSpacing);
    for (int row = 0; row < kArrangementRows; ++row)
        FPageGrid->setRowStretch(row, row == plan.StretchRow ? 1 : 0);
    for (int column = 0; column < kArrangementColumns; ++column)
        FPageGrid->setColumnStretch(column, column == plan.StretchColumn ? 1 : 0);
    for (size_t i = 0; i < groups.size(); ++i) {
        const TPlace& at = plan.Places[i];
        FPageGrid->addWidget(groups[i], at.Row, at.Column, at.RowSpan, at.ColumnSpan); // moves it
    }
    FrameDimension->setMinimumHeight(LArrangement == arWide ? TFrameDimension::kHeight : kNarrowDimensionHeight);
    UpdateDescriptorRows();
    UpdateTabOrder();
    updateGeometry();
}

void TFrameDeviceData::UpdateTabOrder()
{
    const std::array<QWidget*, kGroups> groups = Groups();
    QList<QWidget*> stops;
    for (size_t i : ReadingOrder(PlanOf(FArrangement)))
        for (QWidget* control : ControlsByPlace(groups[i]))
            if (control != MessageTable)
                stops << TTabOrder::Stops(control);
    TTabOrder::Chain(nullptr, stops);
    // The table's cells come right after the Messages group's own controls, also once rebuilt.
    MessageTable->SetTabAfter(btnMessageAdd);
}

void TFrameDeviceData::UpdateDescriptorRows()
{
    const bool collapse = CollapsesHiddenRows(FArrangement);
    for (int row = 0; row < grdDescriptor->rowCount(); ++row) {
        const QLayoutItem* item = grdDescriptor->itemAtPosition(row, 1);
        const bool hidden = item && item->widget() && item->widget()->isHidden();
        grdDescriptor->setRowMinimumHeight(row, collapse && hidden ? 0 : kDescriptorRowHeight);
    }
}

int TFrameDeviceData::HiddenDescriptorRowsHeight() const
{
    int height = 0;
    for (int row = 0; row < grdDescriptor->rowCount(); ++row) {
        const QLayoutItem* item = grdDescriptor->itemAtPosition(row, 1);
        if (item && item->widget() && item->widget()->isHidden())
            height += kDescriptorRowHeight; // an empty row brings no spacing of its own
    }
    return height;
}

bool TFrameDeviceData::event(QEvent* event)
{
    // The groups' needs change with the texts: the arrangement is chosen again.
    if (event->type() == QEvent::LayoutRequest)
        Arrange(ArrangementFor(width()));
    return QWidget::event(event);
}

void TFrameDeviceData::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange(ArrangementFor(width()));
}
