// Where the focus goes on the device page and what the user sees of it: the page stays where the
// user scrolled it when the focus comes back to a control out of view (the window activated again,
// a dialog of the page closed, a click), a control the keyboard reaches shows whole, and the device
// list frames its current line while it has the focus.

#include "tests/ui/window/UnitMain/LaptopWindow.h"

#include "core/FrameErrorList.h"
#include "tests/support/TabWalk.h"
#include "ui/controls/ControlTable.h"
#include "ui/window/FrameErrorListPage.h"

#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

class UnitMainFocusTest : public TLaptopWindowTest {
protected:
    TFrameDeviceData* Page() const { return FWindow->FrameDeviceData(); }
    QScrollBar* PageBar() const { return DeviceScroll()->verticalScrollBar(); }
    QTreeWidget* Devices() const { return FWindow->findChild<QTreeWidget*>(QStringLiteral("lstDevices")); }

    // The MMSI clicked into at the page's top, then the page's scroll bar taken to its end, where
    // the message table shows and the MMSI does not.
    void ClickIntoTheMMSIAndScrollToTheTable()
    {
        PageBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        QTest::mouseClick(Page()->fldAtoNMMSI, Qt::LeftButton);
        ASSERT_TRUE(Page()->fldAtoNMMSI->hasFocus());
        PageBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        ASSERT_GT(PageBar()->value(), 0) << "the page does not scroll";
        ASSERT_TRUE(Page()->fldAtoNMMSI->visibleRegion().isEmpty()) << "the MMSI still shows";
    }

    // The schedule wizard of the first message 6 opened with a click and cancelled as a person does,
    // with Esc or its Cancel button; the window is active again afterwards, as the desktop makes it.
    void CancelTheScheduleWizard(const char* button)
    {
        const int row = 2; // after the two rows of message 21
        ASSERT_EQ(Page()->MessageTable->GetValue(TFrameDeviceData::mcMsg, row), "6");
        QWidget* wizard = Page()->MessageTable->GetControl(TFrameDeviceData::mcWizard, row);
        ASSERT_FALSE(wizard->visibleRegion().isEmpty()) << "the wizard's button is out of view";
        std::unique_ptr<TNextDialog> answer = button
                                                  ? std::make_unique<TNextDialog>(TNextDialog::TButton{button})
                                                  : std::make_unique<TNextDialog>(TNextDialog::Reject);
        QTest::mouseClick(wizard, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return answer->Answered(); })) << "the wizard was not answered and closed";
        ASSERT_TRUE(ShowActive(FWindow.get()));
    }

    // The pixels of the current line of the device list that differ plainly from how it looks with
    // the focus elsewhere.
    int FramedPixels(const std::function<void()>& focusList)
    {
        QTreeWidget* list = Devices();
        const QRect line = list->visualItemRect(list->currentItem());
        EXPECT_FALSE(line.isEmpty()) << "no current line";
        Page()->fldAtoNMMSI->setFocus(Qt::MouseFocusReason);
        const QImage unfocused = list->viewport()->grab(line).toImage();
        focusList();
        EXPECT_TRUE(list->hasFocus());
        const QImage focused = list->viewport()->grab(line).toImage();
        EXPECT_EQ(focused.size(), unfocused.size());
        constexpr int kPlain = 96; // a step in one colour channel that anyone sees
        int framed = 0;
        for (int y = 0; y < std::min(focused.height(), unfocused.height()); ++y)
            for (int x = 0; x < std::min(focused.width(), unfocused.width()); ++x) {
                const QColor a = focused.pixelColor(x, y);
                const QColor b = unfocused.pixelColor(x, y);
                if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())})
                    >= kPlain)
                    ++framed;
            }
        return framed;
    }
};

// The focus on the MMSI, the page scrolled to the message table: the focus coming back to the MMSI
// leaves the page where the user scrolled it.
TEST_F(UnitMainFocusTest, ThePageStaysWhereTheUserScrolledItWhenTheFocusComesBack)
{
    const struct {
        const char* what;
        std::function<void()> comeBack;
    } cases[] = {
        {"the window activated again",
         [this] {
             QWidget other;
             other.resize(200, 200);
             ASSERT_TRUE(ShowActive(&other));
             ASSERT_FALSE(Page()->fldAtoNMMSI->hasFocus());
             ASSERT_TRUE(ShowActive(FWindow.get()));
         }},
        {"the schedule wizard closed with Esc", [this] { CancelTheScheduleWizard(nullptr); }},
        {"the schedule wizard closed with Cancel", [this] { CancelTheScheduleWizard("btnCancel"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClickIntoTheMMSIAndScrollToTheTable();
        const int scrolled = PageBar()->value();
        c.comeBack();
        ASSERT_EQ(QApplication::focusWidget(), Page()->fldAtoNMMSI) << "the focus did not come back";
        EXPECT_EQ(PageBar()->value(), scrolled);
    }
}

// A click into the part of the MMSI that shows at the page's top edge leaves the page as it is.
TEST_F(UnitMainFocusTest, AClickIntoAControlPartlyInViewLeavesThePageWhereItIs)
{
    QLineEdit* mmsi = Page()->fldAtoNMMSI;
    Page()->btnCurrentPos->setFocus(Qt::MouseFocusReason);
    PageBar()->setValue(mmsi->mapTo(Page(), QPoint(0, mmsi->height() / 2)).y());
    const int scrolled = PageBar()->value();
    ASSERT_GT(scrolled, 0);
    const QRect shown = mmsi->visibleRegion().boundingRect();
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_NE(shown, mmsi->rect()) << "the MMSI shows whole";
    QTest::mouseClick(mmsi, Qt::LeftButton, Qt::NoModifier, QPoint(shown.left() + 4, shown.center().y()));
    ASSERT_TRUE(mmsi->hasFocus());
    EXPECT_EQ(PageBar()->value(), scrolled);
}

// In a window of 1024 x 738 the message table shows some of its columns and rows: each cell the
// Tab key reaches, and each one Shift+Tab goes back to, shows whole, not partly under a scroll bar.
TEST_F(UnitMainFocusTest, EveryCellTheKeyboardReachesShowsWhole)
{
    FWindow->resize(1024, 738);
    TFrameControlTable* table = Page()->MessageTable;
    ASSERT_TRUE(WaitUntil([&] { return table->vertScroll()->horizontalScrollBar()->isVisible(); }))
        << "the table shows all its columns";
    const auto cellOf = [table](QWidget* w) {
        for (int row = 0; row < int(table->Rows().size()); ++row)
            for (int col = 0; col < int(table->Columns().size()); ++col)
                if (QWidget* cell = table->GetControl(col, row); cell == w || cell->isAncestorOf(w))
                    return QStringLiteral("%1,%2").arg(col).arg(row);
        return QString();
    };
    PageBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    Page()->btnMessageAdd->setFocus(Qt::TabFocusReason);
    QWidget* last = table->GetControl(TFrameDeviceData::mcPayloadEdit, int(table->Rows().size()) - 1);
    QStringList reached;
    for (const TTabStop& stop : TabStops(last, 200)) {
        reached << cellOf(stop.Control);
        EXPECT_EQ(stop.Unseen, QString()) << "Tab to " << reached.last().toStdString();
    }
    ASSERT_EQ(QApplication::focusWidget(), last);
    EXPECT_TRUE(reached.contains(QStringLiteral("%1,2").arg(TFrameDeviceData::mcDestination))) << "the Destination cell";

    QWidget* first = table->GetControl(TFrameDeviceData::mcAccess, 0);
    for (int i = 0; i < 200 && QApplication::focusWidget() != first; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ServeFor(5);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(WithoutVisibleFocus(now), QString()) << "Shift+Tab to " << cellOf(now).toStdString();
    }
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// The device list frames its current line while it has the focus, whether Tab or a click put it
// there: a line that differs plainly from the selection's colour.
TEST_F(UnitMainFocusTest, TheDeviceListFramesItsCurrentLineWhileItHasTheFocus)
{
    QTreeWidget* list = Devices();
    ASSERT_NE(list->currentItem(), nullptr);
    const int width = list->visualItemRect(list->currentItem()).intersected(list->viewport()->rect()).width();
    const int byTab = FramedPixels([this, list] {
        QWidget* add = FWindow->findChild<QPushButton*>(QStringLiteral("btnAddDevice"));
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(add, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), list);
    });
    EXPECT_GE(byTab, width) << "Tab: the list's focus does not show";
    const int byClick = FramedPixels([list] {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->currentItem()).center());
    });
    EXPECT_GE(byClick, width) << "click: the list's focus does not show";
}

// A picked error brings the field it names into view, wherever the user left the page.
TEST_F(UnitMainFocusTest, APickedErrorShowsItsFieldWhole)
{
    TErrorList* errors = TErrorList::GetInstance();
    errors->AddError("Aton 0 --> MMSI", "Duplicate MMSI", "DeviceData;0,MMSI");
    FWindow->FrameErrorList()->setEnabled(true); // as after the first queue
    ClickIntoTheMMSIAndScrollToTheTable();
    Page()->btnMessageAdd->setFocus(Qt::MouseFocusReason);

    QTreeWidget* lines = FWindow->FrameErrorList()->lstErrors();
    const QList<QTreeWidgetItem*> found = lines->findItems("Aton 0 --> MMSI", Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(found[0]).center());
    EXPECT_EQ(QApplication::focusWidget(), Page()->fldAtoNMMSI);
    EXPECT_EQ(WithoutVisibleFocus(Page()->fldAtoNMMSI), QString());
    errors->ClearErrors();
    TErrorList::ReleaseInstance();
}

} // namespace
