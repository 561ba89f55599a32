#include "ui/controls/ControlState.h"

#include "tests/support/WindowHelpers.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window with two edits; the first has the focus.
class ControlStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&FWindow);
        FFirst = new QLineEdit(&FWindow);
        FSecond = new QLineEdit(&FWindow);
        layout->addWidget(FFirst);
        layout->addWidget(FSecond);
    }

    QWidget FWindow;
    QLineEdit* FFirst = nullptr;
    QLineEdit* FSecond = nullptr;
};

TEST_F(ControlStateTest, AStateThatDoesNotChangeLeavesTheFocusWhereItIs)
{
    ASSERT_TRUE(ShowActive(&FWindow));
    FFirst->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), FFirst);
    EXPECT_FALSE(TControlState::SetEnabled(FFirst, true));
    EXPECT_FALSE(TControlState::SetVisible(FFirst, true));
    EXPECT_EQ(QApplication::focusWidget(), FFirst);
    // A real change does move it on, which is why pages set each state once, as it ends.
    EXPECT_TRUE(TControlState::SetEnabled(FFirst, false));
    EXPECT_EQ(QApplication::focusWidget(), FSecond);
}

TEST_F(ControlStateTest, TheControlsOwnStateCountsNotItsParents)
{
    // Built before the window shows: a control not yet shown still follows its parent unless hidden.
    EXPECT_TRUE(TControlState::SetVisible(FSecond, false));
    EXPECT_FALSE(TControlState::SetVisible(FSecond, false));
    FWindow.show();
    EXPECT_FALSE(FSecond->isVisible());
    EXPECT_TRUE(FFirst->isVisible());

    // Inside a disabled parent a control keeps the state it is given, and has it once the parent is enabled.
    FWindow.setEnabled(false);
    EXPECT_TRUE(TControlState::SetEnabled(FFirst, false));
    EXPECT_FALSE(TControlState::SetEnabled(FSecond, true));
    FWindow.setEnabled(true);
    EXPECT_FALSE(FFirst->isEnabled());
    EXPECT_TRUE(FSecond->isEnabled());
}

} // namespace
