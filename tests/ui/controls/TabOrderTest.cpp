#include "ui/controls/TabOrder.h"

#include "tests/support/TabWalk.h"
#include "tests/support/WindowHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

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

} // namespace
