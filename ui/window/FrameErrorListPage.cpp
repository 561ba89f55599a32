/*
 * Shows the entries of the shared TErrorList in a two-column tree and tells its owner which one
 * the user picks. The page is attached to the list as an observer from construction to
 * destruction, and each change refills the tree. A selection change and a mouse release on the
 * viewport both call Pick. Pick looks up the entry by row number and passes its meta data to
 * OnErrorSelected.
 */
#include "ui/window/FrameErrorListPage.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kPositionColumnWidth = 200;
constexpr int kErrorColumnInitialWidth = 200;
constexpr int kErrorColumnMargin = 210; // the Error column takes the list's width less this
}

TFrameErrorList::TFrameErrorList(QWidget* owner)
    : QWidget(owner)
    , FLstErrors(new QTreeWidget(this))
    , FErrorList(TErrorList::GetInstance())
    , FErrorText(QStringLiteral("Error"))
    , FPositionText(QStringLiteral("Position"))
{
    setObjectName(QStringLiteral("FrameErrorList"));
    QPalette pal = palette();
    pal.setColor(QPalette::Text, Qt::red);
    pal.setColor(QPalette::WindowText, Qt::red);
    // The whole page gets red text, and the list inherits this palette as a child widget.
    setPalette(pal);

    FLstErrors->setObjectName(QStringLiteral("lstErrors"));
    FLstErrors->setColumnCount(2);
    FLstErrors->setRootIsDecorated(false);
    FLstErrors->setSelectionMode(QAbstractItemView::SingleSelection);
    FLstErrors->setSelectionBehavior(QAbstractItemView::SelectRows);
    FLstErrors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With stretching off, both column widths are set by hand; the Error column follows resizes in
    // eventFilter.
    FLstErrors->header()->setStretchLastSection(false);
    FLstErrors->setColumnWidth(0, kPositionColumnWidth);
    FLstErrors->setColumnWidth(1, kErrorColumnInitialWidth);
    // The viewport receives the mouse presses and releases, and the list itself receives its
    // resize events; both reach eventFilter.
    FLstErrors->viewport()->installEventFilter(this);
    FLstErrors->installEventFilter(this);
    connect(FLstErrors, &QTreeWidget::itemSelectionChanged, this, [this] { Pick(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FLstErrors);

    SetColumnCaptions();
    UpdateFocusPolicy();
    FErrorList->Attach(this);
}

TFrameErrorList::~TFrameErrorList()
{
    FErrorList->Detach(this);
    TErrorList::ReleaseInstance();
}

void TFrameErrorList::ErrorListChanged()
{
    const QSignalBlocker quiet(FLstErrors); // refilling is not a pick by the user
    FLstErrors->clear();
    // Rows follow the order of Errors(), so a row number is the index that Pick hands to
    // GetErrorByIndex.
    for (const TErrorEntry& entry : FErrorList->Errors())
        FLstErrors->addTopLevelItem(new QTreeWidgetItem({entry.SourceTitle, entry.ErrorMessage}));
    UpdateFocusPolicy();
}

void TFrameErrorList::UpdateFocusPolicy()
{
    // Empty, the list would be a stop of the Tab key that shows no focus.
    FLstErrors->setFocusPolicy(FLstErrors->topLevelItemCount() > 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

void TFrameErrorList::SetErrorText(const QString& value)
{
    FErrorText = value;
    SetColumnCaptions();
}

void TFrameErrorList::SetPositionText(const QString& value)
{
    FPositionText = value;
    SetColumnCaptions();
}

void TFrameErrorList::SetColumnCaptions()
{
    FLstErrors->setHeaderLabels({FPositionText, FErrorText});
}

int TFrameErrorList::SelectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = FLstErrors->selectedItems();
    if (selected.isEmpty())
        return -1;
    // Selection is single, so only the first selected item matters.
    return FLstErrors->indexOfTopLevelItem(selected.first());
}

void TFrameErrorList::Pick()
{
    if (!OnErrorSelected)
        return;
    // With nothing selected, this asks for index -1. A click on a new line can call Pick twice,
    // once from the selection change on press and once from the release, so the callback may see
    // the same meta data repeated.
    const TErrorEntry entry = FErrorList->GetErrorByIndex(SelectedIndex());
    OnErrorSelected(this, entry.MetaData);
}

bool TFrameErrorList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FLstErrors && event->type() == QEvent::Resize) {
        // A list 600 pixels wide, for example, gives the Error column 390 pixels beside the fixed
        // 200 of the Position column.
        FLstErrors->setColumnWidth(1, FLstErrors->width() - kErrorColumnMargin);
    } else if (watched == FLstErrors->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A press on the empty area below the lines deselects, as a report list does.
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!FLstErrors->itemAt(mouse->position().toPoint()))
                FLstErrors->clearSelection();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Releasing on a line that is already selected changes no selection, so only this call
            // reports a repeated pick.
            Pick();
        }
    }
    // No event is consumed here; the list still handles each one afterwards.
    return QWidget::eventFilter(watched, event);
}
