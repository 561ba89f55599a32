#include "ui/controls/TabOrder.h"

#include "tests/support/TabWalk.h"
#include "tests/support/WindowHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A control of parts: a number box and an editable drop-down list, which pass the focus between
// their own parts (the inner edits, the open list's window).
TEST(TabOrderTest, AControlsStopsAreItsOwnPartsAndAChainKeepsWhatFollowed)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* parts = new QWidget(&window);
    auto* partsLayout = new QVBoxLayout(parts);
    auto* number = new QSpinBox(parts);
    auto* list = new QComboBox(parts);
    list->setEditable(true);
    list->addItems({"a", "b"});
    partsLayout->addWidget(number);
    partsLayout->addWidget(list);
    auto* next = new QLineEdit(&window);
    auto* last = new QLineEdit(&window);
    for (QWidget* w : {static_cast<QWidget*>(first), parts, static_cast<QWidget*>(next), static_cast<QWidget*>(last)})
        layout->addWidget(w);

    EXPECT_EQ(TTabOrder::Stops(parts), (QList<QWidget*>{number, list}));
    EXPECT_EQ(TTabOrder::Stops(first), (QList<QWidget*>{first}));

    // The last edit and the parts, in this order, right after the first edit; the edit that followed
    // the first one comes after them.
    TTabOrder::Chain(first, TTabOrder::Stops(last) + TTabOrder::Stops(parts));
    ASSERT_TRUE(ShowActive(&window));
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget*> reached;
    for (const TTabStop& stop : TabStops(next, 10))
        reached << stop.Control;
    EXPECT_EQ(reached, (QList<QWidget*>{last, number, list, next}));
}

// A window smaller than its page, which scrolls and keeps the focus in view; on the page, below
// the window's end, an area narrower than what it holds, which keeps the focus in view too, with a
// far edit at its far corner that a label's shortcut (Alt+F) leads to.
class TabOrderInViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        FWindow = std::make_unique<QWidget>();
        FWindow->resize(300, 200);
        auto* layout = new QVBoxLayout(FWindow.get());
        FPage = new QScrollArea(FWindow.get());
        FPage->setWidgetResizable(true);
        layout->addWidget(FPage);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        FTop = new QLineEdit(page);
        column->addWidget(FTop);
        column->addSpacing(400);
        auto* label = new QLabel(QStringLiteral("&Far:"), page);
        column->addWidget(label);
        FInner = new QScrollArea(page);
        FInner->setFixedSize(200, 80);
        auto* grid = new QWidget;
        grid->resize(600, 200);
        FNear = new QLineEdit(grid);
        FNear->setGeometry(0, 0, 90, 24);
        FFar = new QLineEdit(grid);
        FFar->setGeometry(500, 150, 90, 24);
        label->setBuddy(FFar);
        FInner->setWidget(grid);
        column->addWidget(FInner);
        column->addSpacing(400);
        FBottom = new QLineEdit(page);
        column->addWidget(FBottom);
        FPage->setWidget(page);
        // The outer area first: the inner one must still show the control before it.
        TTabOrder::KeepFocusInView(FPage);
        TTabOrder::KeepFocusInView(FInner);
        ASSERT_TRUE(ShowActive(FWindow.get()));
    }

    // Where the two areas stand.
    QList<int> Scrolled() const
    {
        return {FPage->horizontalScrollBar()->value(), FPage->verticalScrollBar()->value(),
                FInner->horizontalScrollBar()->value(), FInner->verticalScrollBar()->value()};
    }
    static void Focus(QWidget* w, Qt::FocusReason reason)
    {
        w->setFocus(reason);
        ASSERT_TRUE(w->hasFocus());
    }

    std::unique_ptr<QWidget> FWindow;
    QScrollArea* FPage = nullptr;
    QScrollArea* FInner = nullptr;
    QLineEdit* FTop = nullptr;
    QLineEdit* FNear = nullptr;
    QLineEdit* FFar = nullptr;
    QLineEdit* FBottom = nullptr;
};

// The far edit out of view, both areas at their start: the keyboard brings it whole into view in
// both areas; the program or the window's activation moves neither area, nor does a click into the
// part of it that shows.
TEST_F(TabOrderInViewTest, TheKeyboardShowsTheWholeControlAndNothingElseMovesTheAreas)
{
    QWidget other;
    other.resize(100, 100);
    const auto atStart = [this] {
        Focus(FTop, Qt::MouseFocusReason);
        for (QScrollArea* area : {FPage, FInner}) {
            area->horizontalScrollBar()->setValue(0);
            area->verticalScrollBar()->setValue(0);
        }
        ASSERT_TRUE(FFar->visibleRegion().isEmpty());
    };
    const auto inPart = [this] { // the far edit's lower half at the page's top edge
        Focus(FTop, Qt::MouseFocusReason);
        FInner->horizontalScrollBar()->setValue(FInner->horizontalScrollBar()->maximum());
        FInner->verticalScrollBar()->setValue(FInner->verticalScrollBar()->maximum());
        FPage->verticalScrollBar()->setValue(FFar->mapTo(FPage->widget(), QPoint(0, FFar->height() / 2)).y());
        ASSERT_FALSE(FFar->visibleRegion().isEmpty());
        ASSERT_NE(FFar->visibleRegion(), QRegion(FFar->rect()));
    };
    const struct {
        const char* what;
        std::function<void()> place;
        std::function<void()> act;
        bool shows; // else both areas stay where they were
    } cases[] = {
        {"Tab", atStart, [&] { Focus(FNear, Qt::TabFocusReason); QTest::keyClick(FNear, Qt::Key_Tab); }, true},
        {"Shift+Tab", atStart,
         [&] { Focus(FBottom, Qt::TabFocusReason); QTest::keyClick(FBottom, Qt::Key_Backtab, Qt::ShiftModifier); }, true},
        {"the label's shortcut", atStart,
         [&] { Focus(FTop, Qt::TabFocusReason); QTest::keyClick(FTop, Qt::Key_F, Qt::AltModifier); }, true},
        {"the program", atStart, [&] { Focus(FFar, Qt::OtherFocusReason); }, false},
        {"the window activated again", atStart,
         [&] {
             Focus(FFar, Qt::OtherFocusReason);
             ASSERT_TRUE(ShowActive(&other));
             ASSERT_TRUE(ShowActive(FWindow.get()));
         },
         false},
        {"a click where it shows", inPart,
         [&] {
             const QRect shown = FFar->visibleRegion().boundingRect();
             QTest::mouseClick(FFar, Qt::LeftButton, Qt::NoModifier, QPoint(shown.left() + 4, shown.center().y()));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.place();
        const QList<int> placed = Scrolled();
        c.act();
        ASSERT_EQ(QApplication::focusWidget(), FFar);
        if (c.shows) {
            EXPECT_EQ(WithoutVisibleFocus(FFar), QString());
        } else {
            EXPECT_EQ(Scrolled(), placed);
        }
    }
}

} // namespace
