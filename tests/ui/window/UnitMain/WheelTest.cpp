// The mouse wheel over the window's pages: it scrolls the page and changes only the drop-down or
// counter that the user has clicked into, with a gesture begun over it; a page that scrolls goes on
// scrolling over the controls and the map.

#include "tests/ui/window/UnitMain/LaptopWindow.h"

#include "tests/support/ModelDump.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"
#include "tests/support/WheelHelpers.h"
#include "tests/support/WindowHelpers.h"
#include "ui/controls/ControlTable.h"
#include "ui/map/Map.h"
#include "ui/pages/AtoNScheduleWizard.h"
#include "ui/pages/FrameDeviceData.h"
#include "ui/pages/FrameSingleMessage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The widgets around w within its window, innermost first.
QList<QWidget*> Around(QWidget* w)
{
    QList<QWidget*> around;
    for (; !w->isWindow() && w->parentWidget(); w = w->parentWidget())
        around.append(w->parentWidget());
    return around;
}

// The scroll area around w, innermost first, that a turn in that direction can still scroll.
QScrollBar* BarThatCanScroll(QWidget* w, int notch)
{
    for (QWidget* p : Around(w)) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
            QScrollBar* bar = area->verticalScrollBar();
            if (notch < 0 ? bar->value() < bar->maximum() : bar->value() > bar->minimum())
                return bar;
        }
    }
    return nullptr;
}

// Brings w into view in every scroll area around it.
void ScrollIntoView(QWidget* w)
{
    for (QWidget* p : Around(w))
        if (auto* area = qobject_cast<QScrollArea*>(p))
            area->ensureWidgetVisible(w, 0, 60);
}

class UnitMainWheelTest : public TLaptopWindowTest {
protected:
    TFrameSingleMessage* SingleMessage() const { return FWindow->findChild<TFrameSingleMessage*>(); }
    // The first device's receive channel 1 in the model. Released again: a reference kept would keep
    // the device list, with its error list, into the tests that follow.
    static int32_t StoredChannelA()
    {
        TDeviceHandler* handler = TDeviceHandler::GetInstance();
        const int32_t channel = handler->Devices().front()->RXChannel1;
        TDeviceHandler::ReleaseInstance();
        return channel;
    }

    // Turns the wheel one notch down and one up over each drop-down and counter of the page while
    // none has the focus: nothing the page shows or the model holds changes, the focus stays where
    // it was, and the innermost scroll area around the control that can scroll does.
    void WheelOverUnfocusedControls(QWidget* page)
    {
        const QString model = DumpModel();
        QList<QPointer<QWidget>> controls;
        for (QWidget* control : ShownValueControls(page))
            controls.append(control);
        ASSERT_FALSE(controls.isEmpty());
        QList<double> shown;
        for (QWidget* control : controls)
            shown.append(ShownValue(control));
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();

        for (const QPointer<QWidget>& control : controls) {
            ASSERT_TRUE(control) << "a control was rebuilt";
            SCOPED_TRACE(control->objectName().toStdString() + " " + control->metaObject()->className());
            ScrollIntoView(control);
            QWidget* window = control->window();
            const QPoint pointer = control->mapTo(window, control->rect().center());
            for (int notch : {-kWheelNotch, kWheelNotch}) {
                QScrollBar* bar = BarThatCanScroll(control, notch);
                const int before = bar ? bar->value() : 0;
                TurnWheel(window, pointer, notch);
                if (bar) {
                    EXPECT_NE(bar->value(), before) << "the page did not scroll";
                }
            }
            EXPECT_EQ(QApplication::focusWidget(), nullptr)
                << "the wheel gave the focus to " << QApplication::focusWidget()->metaObject()->className();
        }
        for (int i = 0; i < controls.size(); ++i)
            if (controls[i]) {
                EXPECT_EQ(ShownValue(controls[i]), shown[i]) << controls[i]->objectName().toStdString();
            }
        EXPECT_EQ(DumpModel(), model);
    }

    // Clicks into each enabled drop-down and counter of the page that can step, then turns the
    // wheel one notch there: the control steps once; a notch back restores it.
    void WheelOverClickedControls(QWidget* page)
    {
        for (int i = 0;; ++i) {
            const QList<QWidget*> controls = ShownValueControls(page); // a step may rebuild some
            if (i >= controls.size())
                break;
            QPointer<QWidget> control = controls[i];
            const int notch = FreeNotch(control);
            if (!Usable(control) || notch == 0)
                continue;
            SCOPED_TRACE(control->objectName().toStdString() + " " + control->metaObject()->className());
            ScrollIntoView(control);
            ClickInto(control);
            ASSERT_TRUE(TWheelGuard::HasFocus(control)) << "a click gives the focus";
            const double before = ShownValue(control);
            QWidget* window = control->window();
            const QPoint pointer = control->mapTo(window, control->rect().center());
            TurnWheel(window, pointer, notch);
            EXPECT_EQ(ShownValue(control), before + NotchStep(control, notch));
            // Clicked into again, a notch back restores it for the next controls.
            ClickInto(control);
            TurnWheel(window, pointer, -notch);
            ASSERT_TRUE(control) << "a control was rebuilt";
            EXPECT_EQ(ShownValue(control), before);
        }
    }

    // Turns the wheel down over a spot of free page space above control until the page's end: the
    // first notches bring the control under the pointer, the rest of the gesture scrolls on over it.
    void ScrollOver(QScrollArea* area, QWidget* control, std::optional<QPoint> at = std::nullopt)
    {
        const int notchScroll = NotchScroll(area);
        ASSERT_GT(notchScroll, 0) << "the page does not scroll";
        const std::optional<TScrollSpot> spot = ScrollSpotAbove(area, control, notchScroll, at);
        ASSERT_TRUE(spot) << "no place above to scroll from";
        const QPoint pointer = area->viewport()->mapToGlobal(spot->At);
        QScrollBar* bar = area->verticalScrollBar();
        for (int i = 0; i < spot->Notches; ++i)
            TurnWheel(FWindow.get(), FWindow->mapFromGlobal(pointer), -kWheelNotch);
        ASSERT_TRUE(Under(control, pointer)) << "the notches did not bring it under the pointer";
        const int over = bar->value();
        for (int i = 0; i < 40 && bar->value() != bar->maximum(); ++i)
            TurnWheel(FWindow.get(), FWindow->mapFromGlobal(pointer), -kWheelNotch);
        EXPECT_GT(bar->value(), over) << "the page stopped";
        EXPECT_EQ(bar->value(), bar->maximum());
        for (int i = 0; i < 3; ++i) // at the page's end nothing changes
            TurnWheel(FWindow.get(), FWindow->mapFromGlobal(pointer), -kWheelNotch);
    }

    // Clicks into a drop-down as a user does, then closes its list with Esc.
    static void ClickAndEscape(QComboBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr) << "the click did not open the list";
        QTest::keyClick(list, Qt::Key_Escape);
        ASSERT_TRUE(WaitUntil([] { return !QApplication::activePopupWidget(); }));
        // The offscreen platform leaves no window active once the list has closed.
        ASSERT_TRUE(ShowActive(box->window()));
        ASSERT_TRUE(TWheelGuard::HasUserFocus(box));
    }

    TWheelClock FClock;
};

// The trial: with the pointer over Channel A the wheel scrolls the page to its end and beyond;
// the drop-downs that pass under the pointer keep their values, and so does the model.
TEST_F(UnitMainWheelTest, TheWheelScrollsTheDevicePageToItsEndsAndChangesNoValue)
{
    QScrollBar* bar = DeviceScroll()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the device page fits: nothing to scroll";
    auto* channelA = FWindow->findChild<QComboBox*>(QStringLiteral("boxChannelA"));
    ASSERT_NE(channelA, nullptr);
    ASSERT_EQ(channelA->currentText().left(4), "2087");
    const QString model = DumpModel();
    ScrollIntoView(channelA);
    const QPoint pointer = channelA->mapTo(FWindow.get(), channelA->rect().center());
    for (int notch : {-kWheelNotch, kWheelNotch}) {
        const int end = notch < 0 ? bar->maximum() : bar->minimum();
        for (int i = 0; i < 40 && bar->value() != end; ++i)
            TurnWheel(FWindow.get(), pointer, notch);
        EXPECT_EQ(bar->value(), end);
        for (int i = 0; i < 5; ++i)
            TurnWheel(FWindow.get(), pointer, notch);
    }
    EXPECT_EQ(channelA->currentText().left(4), "2087");
    EXPECT_EQ(DumpModel(), model);
    EXPECT_EQ(StoredChannelA(), 2087);
}

TEST_F(UnitMainWheelTest, OnTheDevicePageOnlyTheControlClickedIntoTakesTheWheel)
{
    QWidget* page = FWindow->FrameDeviceData();
    auto* table = page->findChild<TFrameControlTable*>(QStringLiteral("MessageTable"));
    ASSERT_NE(table, nullptr);
    // Access of every row, the payload type of messages 6 and 8.
    ASSERT_EQ(ShownValueControls(table).size(), 7) << "the message table's drop-down cells";
    WheelOverUnfocusedControls(page);
    WheelOverClickedControls(page);

    // One notch on the clicked Channel A selects the next channel, stored at once.
    auto* channelA = page->findChild<QComboBox*>(QStringLiteral("boxChannelA"));
    ScrollIntoView(channelA);
    ClickInto(channelA);
    TurnWheel(channelA, channelA->rect().center(), -kWheelNotch);
    EXPECT_EQ(channelA->currentText().left(4), "2088");
    EXPECT_EQ(StoredChannelA(), 2088);
}

// The dialogs that the message table opens for a row of message 6.
TEST_F(UnitMainWheelTest, InTheScheduleWizardAndThePayloadEditorOnlyTheControlClickedIntoTakesTheWheel)
{
    TFrameDeviceData* page = FWindow->FrameDeviceData();
    auto* table = page->findChild<TFrameControlTable*>(QStringLiteral("MessageTable"));
    ASSERT_NE(table, nullptr);
    const int row = 2; // after the two rows of message 21
    ASSERT_EQ(table->GetValue(1, row), "6");
    const QString model = DumpModel();
    for (int button : {10, 14}) {
        SCOPED_TRACE(button);
        bool shown = false;
        page->ShowModal = [&](QDialog& dialog) {
            dialog.show();
            EXPECT_TRUE(ShowActive(&dialog));
            shown = true;
            WheelOverUnfocusedControls(&dialog);
            WheelOverClickedControls(&dialog);
            return int(QDialog::Rejected);
        };
        ScrollIntoView(table->GetControl(button, row));
        QTest::mouseClick(table->GetControl(button, row), Qt::LeftButton);
        EXPECT_TRUE(shown);
    }
    EXPECT_EQ(DumpModel(), model);
}

// Channel A clicked into and its list closed with Esc: a page scroll begun over free space above it
// scrolls on over it to the page's end and the channel stays; after a pause a notch over it steps it.
// The same for the channel of the Single Message page.
TEST_F(UnitMainWheelTest, APageScrollRunsOnOverTheChannelClickedInto)
{
    struct Case {
        const char* tab;
        const char* area;
        QWidget* page;
        const char* box;
        int index; // the item chosen before
    };
    const Case cases[] = {
        {"tabDeviceSettings", "sbDeviceData", FWindow->FrameDeviceData(), "boxChannelA", -1},
        {"tabSingleMessage", "sbSingleMessage", SingleMessage(), "boxChannel", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Tabs()->setCurrentWidget(Tab(c.tab));
        auto* area = FWindow->findChild<QScrollArea*>(QString::fromLatin1(c.area));
        auto* box = c.page->findChild<QComboBox*>(QString::fromLatin1(c.box));
        ASSERT_NE(area, nullptr);
        ASSERT_NE(box, nullptr);
        if (c.index >= 0) {
            box->setCurrentIndex(c.index);
            emit box->activated(c.index);
        }
        const QString model = DumpModel();
        const int index = box->currentIndex();
        const QString sentences = SingleMessage()->MEBText();
        area->verticalScrollBar()->setValue(0);
        ScrollIntoView(box);
        ClickAndEscape(box);
        FClock.Pause();
        ScrollOver(area, box);
        EXPECT_EQ(box->currentIndex(), index);
        EXPECT_EQ(DumpModel(), model);
        EXPECT_EQ(SingleMessage()->MEBText(), sentences);

        // A new gesture over the channel, which kept the focus the user gave it, steps it once.
        EXPECT_TRUE(TWheelGuard::HasUserFocus(box));
        ScrollIntoView(box);
        FClock.Pause();
        TurnWheel(box, box->rect().center(), -kWheelNotch);
        EXPECT_EQ(box->currentIndex(), index + 1);
    }
    EXPECT_EQ(StoredChannelA(), 2088);
}

// A page scroll runs on over the map, whose zoom and centre stay; a notch begun over the map zooms it
// and the page stays.
TEST_F(UnitMainWheelTest, APageScrollRunsOnOverTheMapAndANotchBegunOverItZoomsIt)
{
    TKXMap* map = FWindow->FrameDeviceData()->FMap;
    TMapThread* view = map->MapThread();
    const int zoom = view->ZoomLevelChange();
    const TLatLon centre = map->Center();
    DeviceScroll()->verticalScrollBar()->setValue(0);
    const int notchScroll = NotchScroll(DeviceScroll());
    ScrollOver(DeviceScroll(), map->pbMain, QPoint(map->pbMain->width() / 2, notchScroll / 2));
    EXPECT_EQ(view->ZoomLevelChange(), zoom);
    EXPECT_EQ(map->Center().Lat, centre.Lat);
    EXPECT_EQ(map->Center().Lon, centre.Lon);

    ScrollIntoView(map->pbMain);
    const int scrolled = DeviceScroll()->verticalScrollBar()->value();
    FClock.Pause();
    TurnWheel(map->pbMain, map->pbMain->rect().center(), kWheelNotch);
    EXPECT_EQ(view->ZoomLevelChange(), zoom + 1);
    TurnWheel(map->pbMain, map->pbMain->rect().center(), kWheelNotch);
    EXPECT_EQ(view->ZoomLevelChange(), zoom + 2) << "the gesture stays with the map";
    EXPECT_EQ(DeviceScroll()->verticalScrollBar()->value(), scrolled);
}

// With the focus on another page, a click on the Global Settings tab leaves the focus on the tab bar,
// which shows it, and Power Level keeps its level under the wheel; a tab changed by the keyboard too.
TEST_F(UnitMainWheelTest, ATabChangeLeavesTheFocusOnTheTabBar)
{
    TDeviceHandler* handler = TDeviceHandler::GetInstance();
    handler->PowerLevelAvailable = true;
    handler->PowerLevel = 1;
    QTabBar* bar = Tabs()->tabBar();
    Tabs()->setCurrentWidget(Tab("tabDeviceSettings"));
    auto* channelA = FWindow->findChild<QComboBox*>(QStringLiteral("boxChannelA"));
    ScrollIntoView(channelA);
    ClickAndEscape(channelA);
    ASSERT_FALSE(bar->hasFocus());
    const QImage unfocused = bar->grab().toImage();

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(Tabs()->indexOf(Tab("tabGlobalSettings"))).center());
    ASSERT_EQ(Tabs()->currentWidget(), Tab("tabGlobalSettings"));
    EXPECT_EQ(QApplication::focusWidget(), bar);
    auto* power = FWindow->findChild<QComboBox*>(QStringLiteral("boxPowerLevel"));
    ASSERT_TRUE(power->isVisible());
    ASSERT_EQ(power->currentText(), "High (5 W)");
    FClock.Pause();
    TurnWheel(power, power->rect().center(), -kWheelNotch);
    EXPECT_EQ(power->currentText(), "High (5 W)");
    EXPECT_EQ(handler->PowerLevel, 1);
    TDeviceHandler::ReleaseInstance();

    // Ctrl+Tab from within a page: the focus goes to the tab bar, not into the next page.
    Tabs()->setCurrentWidget(Tab("tabDeviceSettings"));
    auto* mmsi = FWindow->findChild<QLineEdit*>(QStringLiteral("fldAtoNMMSI"));
    ScrollIntoView(mmsi);
    QTest::mouseClick(mmsi, Qt::LeftButton);
    ASSERT_TRUE(mmsi->hasFocus());
    QTest::keyClick(mmsi, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Tabs()->currentWidget(), Tab("tabGlobalSettings"));
    EXPECT_EQ(QApplication::focusWidget(), bar);
    Tabs()->setCurrentWidget(Tab("tabDeviceSettings"));
    EXPECT_NE(bar->grab().toImage(), unfocused) << "the tab bar does not show that it has the focus";
}

// The schedule wizard opens with the focus on Schedule Type, which the program put there: a notch
// over it keeps the access scheme, and Ok stores the message unchanged.
TEST_F(UnitMainWheelTest, TheScheduleWizardOpensWithNoControlTheWheelChanges)
{
    TFrameDeviceData* page = FWindow->FrameDeviceData();
    auto* table = page->findChild<TFrameControlTable*>(QStringLiteral("MessageTable"));
    const int row = 2; // the first message 6
    ASSERT_EQ(table->GetValue(1, row), "6");
    const QString model = DumpModel();
    bool shown = false;
    page->ShowModal = [&](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(ShowActive(&dialog));
        shown = true;
        auto* type = dialog.findChild<QComboBox*>(QStringLiteral("boxSchedType"));
        EXPECT_TRUE(type && type->hasFocus()) << "the wizard opens elsewhere";
        if (!type)
            return int(QDialog::Rejected);
        const QString scheme = type->currentText();
        FClock.Pause();
        TurnWheel(type, type->rect().center(), FreeNotch(type));
        EXPECT_EQ(type->currentText(), scheme);
        return int(QDialog::Accepted);
    };
    ScrollIntoView(table->GetControl(10, row));
    QTest::mouseClick(table->GetControl(10, row), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(DumpModel(), model);
}

// Every other page, the repeater table's cells among them.
TEST_F(UnitMainWheelTest, OnEveryOtherPageOnlyTheControlClickedIntoTakesTheWheel)
{
    ASSERT_EQ(Tabs()->count(), 9);
    for (int i = 1; i < Tabs()->count(); ++i) {
        QWidget* tab = Tabs()->widget(i);
        SCOPED_TRACE(tab->objectName().toStdString());
        Tabs()->setCurrentIndex(i);
        if (ShownValueControls(tab).isEmpty())
            continue;
        WheelOverUnfocusedControls(tab);
        WheelOverClickedControls(tab);
    }
    QWidget* repeater = Tab("tabRepeater");
    Tabs()->setCurrentWidget(repeater);
    EXPECT_EQ(ShownValueControls(repeater).size(), 4 + 3 + 1) << "repeat indicators, guard times, range";
}

} // namespace
