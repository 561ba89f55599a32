#include "ui/window/UnitMain.h"

#include "core/DeviceData.h"
#include "core/DeviceHandler.h"
#include "core/FrameErrorList.h"
#include "core/Language.h"
#include "core/SerialCom.h"
#include "tests/support/CounterWidth.h"
#include "tests/support/HelpPages.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"
#include "tests/support/UrlCatcher.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WorkFolder.h"
#include "ui/pages/FrameDeviceData.h"
#include "ui/window/FrameErrorListPage.h"
#include "ui/window/SerialComControl.h"
#include "ui/controls/ControlTable.h"
#include "ui/editors/CoordinateEdit.h"
#include "ui/map/Map.h"
#include "ui/pages/FrameDiagnostics.h"
#include "ui/pages/FrameSatellitesHemisphere.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

std::string RectText(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+"
           + std::to_string(r.y());
}

QStringList TabTitles(QTabWidget* tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles.append(tabs->tabText(i));
    return titles;
}

class UnitMainTest : public testing::Test {
protected:
    void TearDown() override
    {
        FWindow.reset();
        FFolder.reset();
        // A reference left behind would carry the device list and its errors into the next test.
        EXPECT_EQ(TDeviceHandler::RefCount(), 0);
    }

    void Start(const QString& settings = QString())
    {
        FFolder = std::make_unique<TWorkFolder>();
        if (!settings.isEmpty())
            FFolder->Write(QStringLiteral("Settings.ini"), settings.toUtf8());
        FWindow = std::make_unique<TFormMain>();
        TTileSource nowhere; // a shown map fetches nothing from outside the machine
        nowhere.BaseAddress = QStringLiteral("https://127.0.0.1:1/");
        FWindow->FrameDeviceData()->FMap->SetTileSource(nowhere);
    }

    template <class T>
    T* Find(const char* name) const
    {
        T* child = FWindow->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QTreeWidget* Devices() const { return Find<QTreeWidget>("lstDevices"); }
    QTabWidget* Tabs() const { return Find<QTabWidget>("tabMain"); }
    QAction* Action(const char* name) const { return Find<QAction>(name); }

    void Click(const char* button) const { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

    std::unique_ptr<TWorkFolder> FFolder;
    std::unique_ptr<TFormMain> FWindow;
};

TEST_F(UnitMainTest, StartsWithCaptionsFromTheShippedEnglishTextsAndTheStoredSettings)
{
    Start(QStringLiteral("[Main]\nExpertMode=TRUE\nSerialCom=/dev/ttyS7,57600,None,8,1,true,false,false,false,Disable,"
                         "false,false,false,false,false,false,Disable,false\n"));
    EXPECT_EQ(FWindow->windowTitle(), "Merivex Configuration Tool - Version 2.17 [beta]");
    EXPECT_EQ(FWindow->pos(), QPoint(0, 0));

    // No language named: the shipped English file is selected.
    TLanguage* language = TLanguage::GetInstance();
    EXPECT_EQ(language->Language(), "English");
    TLanguage::ReleaseInstance();

    EXPECT_EQ(Find<QPushButton>("btnAtoNRead")->text(), "Read AtoN");
    EXPECT_EQ(Find<QLabel>("lblLastCommandQueueTitle")->text(), "Command Queue:");
    EXPECT_EQ(Find<QLabel>("lblDeviceVerFirmwareTitle")->text(), "FW Version:");
    EXPECT_EQ(Find<QGroupBox>("grpSerialCom")->title(), "Serial Communication");
    for (QLabel* label : FWindow->findChildren<QLabel*>()) {
        const bool announcement = label->objectName().startsWith("FLabelNewPorts"); // empty until a port appears
        const bool image = !label->pixmap().isNull();
        bool cell = false; // the cells and untitled columns of a table hold what they hold
        for (QWidget* w = label->parentWidget(); w && !cell; w = w->parentWidget())
            cell = dynamic_cast<TFrameControlTable*>(w) != nullptr;
        EXPECT_TRUE(announcement || image || cell || !label->text().isEmpty()) << label->objectName().toStdString();
    }
    for (QPushButton* button : FWindow->findChildren<QPushButton*>())
        EXPECT_FALSE(button->text().isEmpty()) << button->objectName().toStdString();
    for (QGroupBox* group : FWindow->findChildren<QGroupBox*>()) {
        const bool checkBoxTitle = group->objectName() == "grpDACFI"; // its check box stands in its title line
        EXPECT_TRUE(checkBoxTitle || !group->title().isEmpty()) << group->objectName().toStdString();
    }
    for (QAction* action : FWindow->menuBar()->actions())
        EXPECT_FALSE(action->text().isEmpty());
    for (int i = 0; i < Tabs()->count(); ++i)
        EXPECT_FALSE(Tabs()->tabText(i).isEmpty());

    // The stored port settings reached the panel's port; the hub writes through that port.
    TSerialCom* port = FWindow->SerCom()->SerialCom();
    EXPECT_EQ(port->PortSettings()->BaudRate, 57600u);
    EXPECT_EQ(Find<QComboBox>("FComboBoxBaudrate")->currentText(), "57600");
    TCommunication* hub = TCommunication::GetInstance();
    EXPECT_EQ(hub->SerialCom(), port);
    TCommunication::ReleaseInstance();
    EXPECT_TRUE(FWindow->ExpertMode());

    // One device, entry 0 selected, and nothing to do before the port is open.
    ASSERT_EQ(Devices()->topLevelItemCount(), 1);
    EXPECT_EQ(Devices()->topLevelItem(0)->text(0), "AtoN 0 (virtual)");
    for (const char* name : {"btnAtoNRead", "btnAtoNWrite", "btnClearConfig", "btnToggleGPS", "btnToggleAIS"})
        EXPECT_FALSE(Find<QPushButton>(name)->isEnabled()) << name;
    EXPECT_FALSE(FWindow->FrameErrorList()->isEnabled());
    EXPECT_FALSE(Find<QWidget>("tabDeviceSettings")->isEnabled());
}

TEST_F(UnitMainTest, ExpertModeShowsItsTabsAfterTerminalAndTheToggleButtons)
{
    Start();
    FWindow->show();
    const QStringList normal = {"Device Settings", "Global Settings", "Repeater", "Diagnostics", "Telegram Monitor",
                                "Terminal"};
    EXPECT_EQ(TabTitles(Tabs()), normal);
    EXPECT_FALSE(Find<QPushButton>("btnToggleGPS")->isVisible());

    Action("mnuExpertMode")->trigger();
    EXPECT_EQ(TabTitles(Tabs()), normal + QStringList({"Command Log", "Single Message", "Universal Command"}));
    EXPECT_TRUE(Find<QPushButton>("btnToggleGPS")->isVisible());
    EXPECT_TRUE(Find<QPushButton>("btnToggleAIS")->isVisible());

    // Without a repeater its tab is parked at the next arrangement and comes back at its place.
    TDeviceHandler* handler = TDeviceHandler::GetInstance();
    handler->Repeater.FunctionAvailable = false;
    Action("mnuExpertMode")->trigger();
    EXPECT_EQ(TabTitles(Tabs()),
              QStringList({"Device Settings", "Global Settings", "Diagnostics", "Telegram Monitor", "Terminal"}));
    handler->Repeater.FunctionAvailable = true;
    Action("mnuExpertMode")->trigger();
    EXPECT_EQ(TabTitles(Tabs()).mid(0, 3), QStringList({"Device Settings", "Global Settings", "Repeater"}));
    TDeviceHandler::ReleaseInstance();

    // Disabled tabs can still be chosen; their content is greyed.
    Tabs()->setCurrentIndex(3);
    EXPECT_EQ(Tabs()->currentWidget()->objectName(), "tabDiagnostics");
    EXPECT_FALSE(Tabs()->currentWidget()->isEnabled());
    FWindow.reset();
}

TEST_F(UnitMainTest, InExpertModeEveryTabCaptionFitsTheDefaultWindow)
{
    Start();
    FWindow->show();
    Action("mnuExpertMode")->trigger();
    ASSERT_EQ(Tabs()->count(), 9);
    QTabBar* bar = Tabs()->tabBar();
    EXPECT_LE(bar->sizeHint().width(), Tabs()->width());
    for (QToolButton* scroll : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(scroll->isVisible()) << "the tab bar scrolls";
}

// Without stored bounds the window opens as large as the device page needs in this desktop's font
// (all groups, four rows of the message table), within the screen: the test screen is 1600 x 1000.
TEST_F(UnitMainTest, WithoutStoredBoundsTheWindowShowsTheWholeDevicePage)
{
    Start();
    ASSERT_TRUE(ShowAcceptingWarning(FWindow.get()));
    const QRect available = FWindow->screen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(1600, 1000)) << "the window tests' desktop screen";
    EXPECT_TRUE(available.contains(FWindow->frameGeometry())) << RectText(FWindow->frameGeometry());

    auto* box = Find<QScrollArea>("sbDeviceData");
    const QRect visible = box->viewport()->rect();
    QWidget* page = FWindow->FrameDeviceData();

    const QList<QGroupBox*> groups = page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(groups.size(), 7);
    for (QGroupBox* group : groups) {
        const QRect shown(group->mapTo(box->viewport(), QPoint(0, 0)), group->size());
        EXPECT_TRUE(visible.contains(shown)) << group->objectName().toStdString() << " " << RectText(shown) << " in " << RectText(visible);
    }
    auto* table = page->findChild<TFrameControlTable*>("MessageTable");
    ASSERT_NE(table, nullptr);
    EXPECT_GE(table->vertScroll()->viewport()->height(), 4 * TFrameControlTable::kDefaultRowHeight);
}

// On a laptop's screen of 1366 x 768 (the test desktop's second screen) the window opens within the
// screen, and every page, the Diagnostics page too, fits into the tabs' area.
TEST_F(UnitMainTest, WithoutStoredBoundsTheWindowFitsASmallScreenWithEveryPage)
{
    Start(QStringLiteral("[Main]\nExpertMode=TRUE\n"));
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto laptop = std::find_if(screens.begin(), screens.end(),
                                     [](QScreen* s) { return s->availableGeometry().size() == QSize(1366, 768); });
    ASSERT_NE(laptop, screens.end()) << "the window tests' laptop screen";
    FWindow->setScreen(*laptop);
    FWindow->move((*laptop)->availableGeometry().topLeft());
    ASSERT_TRUE(ShowAcceptingWarning(FWindow.get()));
    ASSERT_EQ(FWindow->screen(), *laptop);
    const QRect available = (*laptop)->availableGeometry();
    EXPECT_TRUE(available.contains(FWindow->frameGeometry())) << RectText(FWindow->frameGeometry());

    const QSize area = Tabs()->currentWidget()->size();
    ASSERT_EQ(Tabs()->count(), 9);
    for (int i = 0; i < Tabs()->count(); ++i) {
        const QSize needed = Tabs()->widget(i)->minimumSizeHint();
        EXPECT_TRUE(needed.width() <= area.width() && needed.height() <= area.height())
            << Tabs()->widget(i)->objectName().toStdString() << " needs " << needed.width() << "x" << needed.height()
            << " in " << area.width() << "x" << area.height();
    }
    for (const char* name : {"grpErrors", "barStatus"}) {
        QWidget* part = Find<QWidget>(name);
        const QRect shown(part->mapTo(FWindow.get(), QPoint(0, 0)), part->size());
        EXPECT_TRUE(FWindow->rect().contains(shown)) << name << " " << RectText(shown);
    }
}

// Stored bounds (the frame's top-left corner, the size inside the frame) against a screen's free
// area: a laptop of 1366 x 768 with a 40 px panel, beside a desktop of 1600 x 1000.
TEST(UnitMainFitBoundsTest, BoundsAreMovedAndShrunkToLieFrameIncludedInTheArea)
{
    const QRect laptop(1600, 0, 1366, 728);
    const QMargins framed(2, 30, 2, 2);
    const QMargins unframed(TFormMain::kFrameBorder, TFormMain::kTitleBarHeight, TFormMain::kFrameBorder,
                            TFormMain::kFrameBorder);
    const QSize minimum(788, 654);
    struct TCase {
        const char* What;
        QRect Bounds;
        QMargins Frame;
        QRect Area;
        QRect Fitted;
    } const cases[] = {
        {"fits: unchanged", QRect(1650, 20, 1000, 660), framed, laptop, QRect(1650, 20, 1000, 660)},
        {"from a larger screen: shrunk", QRect(1600, 0, 1513, 923), framed, laptop, QRect(1600, 0, 1362, 696)},
        {"before framing: the borders counted", QRect(1600, 0, 1513, 923), unframed, laptop,
         QRect(1600, 0, 1366 - 2 * TFormMain::kFrameBorder, 728 - TFormMain::kTitleBarHeight - TFormMain::kFrameBorder)},
        {"saved while maximized: fills the area", QRect(1599, -1, 1920, 1021), framed, laptop, QRect(1600, 0, 1362, 696)},
        {"off to the right and below: moved", QRect(2700, 500, 1000, 660), framed, laptop, QRect(1962, 36, 1000, 660)},
        {"off to the left and above: moved", QRect(1500, -20, 1000, 660), framed, laptop, QRect(1600, 0, 1000, 660)},
        {"wholly off: moved", QRect(9000, 5000, 1000, 660), framed, laptop, QRect(1962, 36, 1000, 660)},
        {"panel at the top: below it", QRect(0, 0, 1000, 660), framed, QRect(0, 40, 1366, 728), QRect(0, 40, 1000, 660)},
        {"smaller than the window's minimum: grown", QRect(1700, 10, 500, 400), framed, laptop, QRect(1700, 10, 788, 654)},
        {"no size: the minimum", QRect(1700, 10, 0, 0), framed, laptop, QRect(1700, 10, 788, 654)},
        {"1366 wide on 1024 x 768: the right column shows", QRect(0, 0, 1366, 698), framed, QRect(0, 0, 1024, 728),
         QRect(0, 0, 1020, 696)},
        {"area below the minimum: the title bar stays in it", QRect(100, 100, 1366, 698), framed, QRect(0, 0, 1024, 600),
         QRect(0, 0, 1020, 654)},
    };
    for (const TCase& c : cases) {
        const QRect fitted = TFormMain::FitBounds(c.Bounds, c.Frame, minimum, c.Area);
        EXPECT_EQ(fitted, c.Fitted) << c.What << ": " << RectText(fitted);
    }
}

// The screens the window is tried on (the test desktop's three), each with the height a desktop panel
// takes at its bottom: the window opens within the area left, its title bar included.
struct TScreenCase {
    QSize Screen;
    int Panel;
};

class UnitMainScreenTest : public UnitMainTest, public testing::WithParamInterface<TScreenCase> {
protected:
    static constexpr int kLateTitleBar = 30; // the title bar above a window framed late
    static constexpr int kShownMessages = 4;
    static constexpr int kShortPayload = 15; // shows whole in the desktop's table (its column's own 80 px hold 10)

    // A window manager that frames the window only after showing it, with borders as thin as these
    // (the frame of a window saved while maximized lay 1 px outside the screen).
    static constexpr int kLateBorder = 1;

    // The window on the screen of the case, showing a station with six scheduled messages. With
    // LBounds the settings hold them as the window's bounds, counted from the screen's top-left
    // corner. LFramedLate: the frame reads as none while the window is shown.
    void ShowOnScreen(const std::optional<QRect>& LBounds = std::nullopt, bool LFramedLate = false)
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        const auto screen = std::find_if(screens.begin(), screens.end(),
                                         [](QScreen* s) { return s->geometry().size() == GetParam().Screen; });
        ASSERT_NE(screen, screens.end()) << "the window tests' screen of " << GetParam().Screen.width();
        FScreen = *screen;
        QString settings = QStringLiteral("[Main]\nExpertMode=TRUE\n");
        if (LBounds) {
            const QRect stored = LBounds->translated(FScreen->geometry().topLeft());
            settings += QStringLiteral("WindowBounds=%1,%2,%3,%4\n").arg(stored.x()).arg(stored.y()).arg(stored.width()).arg(stored.height());
        }
        Start(settings);
        FFramedLate = LFramedLate;
        if (LFramedLate)
            FWindow->setWindowFlag(Qt::FramelessWindowHint);
        FAvailable = FScreen->geometry().adjusted(0, 0, 0, -GetParam().Panel);
        FWindow->AvailableArea = [this](const QScreen* LScreen) {
            return LScreen == FScreen ? FAvailable : LScreen->availableGeometry();
        };
        TDeviceHandler* handler = TDeviceHandler::GetInstance();
        TDeviceData* device = handler->Device(0);
        device->SetRealAtoN(true); // two message 21 rows
        device->MMSI = device->AddressedMMSI = 992111111;
        TMessage message = TDeviceData::DefaultMessage(false);
        message.Addressed = true;
        message.DestinationMMSI = 2111111;
        message.Payload = QStringLiteral("3P4@0000000000000000000000000000");
        device->AddMessage(6, message);
        message.Addressed = false;
        message.Payload = QStringLiteral("3P4@00000000000");
        device->AddMessage(8, message);
        device->AddMessage(8, message);
        message.Addressed = true;
        device->AddMessage(25, message);
        TDeviceHandler::ReleaseInstance();
        FWindow->FrameDeviceData()->SetFirstDev(true);
        FWindow->FrameDeviceData()->SetDeviceData(device);
        Find<QWidget>("tabDeviceSettings")->setEnabled(true); // as after a read

        FWindow->setScreen(FScreen);
        if (!LBounds)
            FWindow->move(FAvailable.topLeft());
        ASSERT_TRUE(ShowAcceptingWarning(FWindow.get()));
        ASSERT_EQ(FWindow->screen(), FScreen);
    }

    // Where the window manager puts the frame: as the platform reports it, or for a late frame a
    // title bar of 30 px above the window and thin borders.
    QRect Framed() const
    {
        if (!FFramedLate)
            return FWindow->frameGeometry();
        const QMargins late(kLateBorder, kLateTitleBar, kLateBorder, kLateBorder);
        return QRect(FWindow->frameGeometry().topLeft(), FWindow->size().grownBy(late));
    }

    // The window with its frame lies in the screen's free area, and its command buttons, the error
    // list and the status bar lie whole in the window.
    void ExpectWithinTheArea() const
    {
        EXPECT_TRUE(FAvailable.contains(Framed())) << RectText(Framed()) << " in " << RectText(FAvailable);
        for (const char* name : {"btnAtoNRead", "btnAtoNWrite", "btnClearConfig", "grpErrors", "barStatus"}) {
            QWidget* part = Find<QWidget>(name);
            const QRect shown(part->mapToGlobal(QPoint(0, 0)), part->size());
            EXPECT_TRUE(FWindow->geometry().contains(shown)) << name << " " << RectText(shown) << " in " << RectText(FWindow->geometry());
        }
    }

    QScreen* FScreen = nullptr;
    QRect FAvailable;
    bool FFramedLate = false;
};

TEST_P(UnitMainScreenTest, WithoutStoredBoundsTheWindowFitsTheScreensAreaWithItsTitleBar)
{
    for (const bool framedLate : {false, true}) {
        SCOPED_TRACE(framedLate ? "framed after showing" : "framed when shown");
        ShowOnScreen(std::nullopt, framedLate);
        if (HasFatalFailure())
            return;
        ExpectWithinTheArea();
        FWindow.reset();
        FFolder.reset();
    }
}

// Stored bounds, counted from the screen's top-left corner: from a larger screen or a window saved
// while maximized (its frame outside the screen), the window comes back filling the screen's free
// area; bounds partly or wholly off the screen are moved onto it at their size.
TEST_P(UnitMainScreenTest, StoredBoundsAreMovedAndShrunkIntoTheScreensArea)
{
    struct TCase {
        const char* What;
        QRect Bounds;
        bool Fills;
    } const cases[] = {
        {"saved on a larger screen", QRect(0, 0, 1800, 1100), true},
        {"saved while maximized on 1920 x 1080", QRect(-1, -1, 1920, 1021), true},
        {"partly off to the left and below", QRect(-100, 600, 1000, 680), false},
        {"below every screen", QRect(200, 3000, 1000, 680), false},
    };
    for (const bool framedLate : {false, true}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.What) + (framedLate ? ", framed after showing" : ""));
            ShowOnScreen(c.Bounds, framedLate);
            if (HasFatalFailure())
                return;
            ExpectWithinTheArea();
            if (c.Fills && !framedLate) {
                EXPECT_EQ(Framed(), FAvailable) << RectText(Framed());
            }
            if (!c.Fills) {
                EXPECT_EQ(FWindow->size(), c.Bounds.size());
            }

            // What is saved keeps its form: the frame's corner and the size inside it.
            const QString expected = QStringLiteral("%1,%2,%3,%4").arg(FWindow->x()).arg(FWindow->y()).arg(FWindow->width()).arg(FWindow->height());
            FWindow->close();
            const QString saved = QString::fromUtf8(FFolder->Read(QStringLiteral("Settings.ini")));
            EXPECT_TRUE(saved.contains(QStringLiteral("\r\nWindowBounds=") + expected + QStringLiteral("\r\n"))) << saved.toStdString();
            FWindow.reset();
            FFolder.reset();
        }
    }
}

// File > Load of the program's own file while the window is shown fits its bounds at once.
TEST_P(UnitMainScreenTest, BoundsLoadedWhileShownAreFittedAtOnce)
{
    ShowOnScreen();
    if (HasFatalFailure())
        return;
    const QPoint origin = FScreen->geometry().topLeft();
    FFolder->Write(QStringLiteral("Settings.ini"),
                   QStringLiteral("[Main]\nWindowBounds=%1,%2,1920,1021\n").arg(origin.x() - 1).arg(origin.y() - 1).toUtf8());
    Action("mnuLoad")->trigger();
    ExpectWithinTheArea();
    EXPECT_EQ(Framed(), FAvailable) << RectText(Framed());
}

TEST_P(UnitMainScreenTest, TheDevicePageScrollsDownOnlyAndShowsFourMessagesAtItsTable)
{
    ShowOnScreen();
    if (HasFatalFailure())
        return;
    auto* box = Find<QScrollArea>("sbDeviceData");
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << "the device page scrolls sideways";

    // Every group stands within the page, with the room its controls need.
    TFrameDeviceData* page = FWindow->FrameDeviceData();
    const QList<QGroupBox*> groups = page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(groups.size(), 7);
    for (QGroupBox* group : groups) {
        EXPECT_TRUE(page->rect().contains(group->geometry()))
            << group->objectName().toStdString() << " " << RectText(group->geometry()) << " in " << RectText(page->rect());
        EXPECT_GE(group->height(), group->minimumSizeHint().height()) << group->objectName().toStdString() << " is cut";
        EXPECT_GE(group->width(), group->minimumSizeHint().width()) << group->objectName().toStdString() << " is cut";
    }

    // Scrolled down to the table: the rows seen whole through both the page's and the table's box.
    TFrameControlTable* table = page->MessageTable;
    box->ensureWidgetVisible(table, 0, 0);
    QApplication::processEvents();
    ASSERT_EQ(table->Rows().size(), 6u);
    const QRect seenInPage = box->viewport()->rect();
    const QRect seenInTable(table->vertScroll()->viewport()->mapTo(box->viewport(), QPoint(0, 0)),
                            table->vertScroll()->viewport()->size());
    int shown = 0;
    for (int row = 0; row < int(table->Rows().size()); ++row) {
        const QWidget* cell = table->GetControl(TFrameDeviceData::mcAccess, row);
        const QRect at(cell->mapTo(box->viewport(), QPoint(0, 0)), cell->size());
        if (seenInPage.contains(at) && seenInTable.contains(at))
            ++shown;
    }
    EXPECT_GE(shown, kShownMessages);
}

// The message table's columns take the table's whole width, and no cell covers another's text: the
// payload shows as far as its column allows.
TEST_P(UnitMainScreenTest, TheMessageTablesColumnsShareItsWidthAndNoCellCoversAnother)
{
    ShowOnScreen();
    if (HasFatalFailure())
        return;
    TFrameControlTable* table = FWindow->FrameDeviceData()->MessageTable;
    EXPECT_GE(table->GrdValues()->width(), table->vertScroll()->viewport()->width()) << "room left empty at the table's right";
    for (int row = 0; row < int(table->Rows().size()); ++row) {
        QList<QWidget*> cells;
        for (int column = 0; column < int(table->Columns().size()); ++column)
            if (QWidget* cell = table->GetControl(column, row); cell && cell->isVisibleTo(table))
                cells << cell;
        for (int i = 0; i + 1 < cells.size(); ++i)
            EXPECT_FALSE(cells[i]->geometry().intersects(cells[i + 1]->geometry()))
                << "row " << row << ": " << RectText(cells[i]->geometry()) << " and " << RectText(cells[i + 1]->geometry());
        auto* payload = qobject_cast<QLabel*>(table->GetControl(TFrameDeviceData::mcPayload, row));
        ASSERT_NE(payload, nullptr);
        if (!payload->isVisibleTo(table))
            continue;
        const QString shown = payload->text();
        EXPECT_LE(payload->fontMetrics().horizontalAdvance(shown), payload->contentsRect().width()) << "row " << row;
        const QString whole = table->GetValue(TFrameDeviceData::mcPayload, row);
        EXPECT_TRUE(shown == whole || (shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1))))
            << "row " << row << " shows " << shown.toStdString();
        if (GetParam().Screen.width() >= 1600 && whole.size() <= kShortPayload) {
            EXPECT_EQ(shown, whole) << "row " << row << ": the desktop's table has room for the payload";
        }
    }
}

// The Diagnostics page keeps its sky plot readable: elevation rings at least every 30 degrees, and
// satellite numbers as large as in the sky plot's designed size.
TEST_P(UnitMainScreenTest, TheDiagnosticsPageKeepsItsSkyPlotReadable)
{
    ShowOnScreen();
    if (HasFatalFailure())
        return;
    Tabs()->setCurrentWidget(Find<QWidget>("tabDiagnostics"));
    QApplication::processEvents();
    QWidget* page = FWindow->FrameDiagnostics();
    for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
        const QRect at(group->mapTo(page, QPoint(0, 0)), group->size());
        EXPECT_TRUE(page->rect().contains(at)) << group->objectName().toStdString() << " " << RectText(at);
    }
    auto* sky = page->findChild<TFrameSatellitesHemisphere*>("FrameSatellitesHemisphere");
    ASSERT_NE(sky, nullptr);
    const TFrameSatellitesHemisphere designed; // built in the size the page was drawn for
    EXPECT_LE(sky->Geometry().ElevationStep, 30) << "elevation rings";
    EXPECT_GE(sky->FontSize(), designed.FontSize()) << "satellite numbers";
}

TEST_F(UnitMainTest, OnTheDesktopTheSingleMessagePageShowsWhole)
{
    Start(QStringLiteral("[Main]\nExpertMode=TRUE\n"));
    ASSERT_TRUE(ShowAcceptingWarning(FWindow.get()));
    ASSERT_EQ(FWindow->screen()->geometry().size(), QSize(1600, 1000)) << "the window tests' desktop screen";
    Tabs()->setCurrentWidget(Find<QWidget>("tabSingleMessage"));
    QApplication::processEvents();
    auto* box = Find<QScrollArea>("sbSingleMessage");
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << "the page scrolls";
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << "the page scrolls";
}

// At the window's smallest size every counter of every page shows its whole range: the device page
// as an inland station with a direction of impact and as a round station.
TEST_F(UnitMainTest, AtItsSmallestSizeEveryCounterShowsItsWholeRange)
{
    Start(QStringLiteral("[Main]\nExpertMode=TRUE\n"));
    ASSERT_TRUE(ShowAcceptingWarning(FWindow.get()));
    FWindow->resize(1, 1);
    ASSERT_TRUE(WaitUntil([&] { return FWindow->size() == FWindow->minimumSize(); }))
        << RectText(FWindow->geometry()) << " at least " << FWindow->minimumWidth() << "x" << FWindow->minimumHeight();
    Find<QWidget>("tabDeviceSettings")->setEnabled(true); // as after a read

    TDeviceHandler* handler = TDeviceHandler::GetInstance();
    TDeviceData* device = handler->Device(0);
    TDeviceHandler::ReleaseInstance();
    const struct {
        const char* what;
        uint8_t status; // page 1 and the type
    } stations[] = {{"inland, direction of impact", 1 << 5 | 16}, {"inland, round", 1 << 5 | 7}};
    for (const auto& station : stations) {
        device->FunctionType = FT_RIS25;
        device->AtoNStatus = station.status;
        FWindow->FrameDeviceData()->SetFirstDev(true);
        FWindow->FrameDeviceData()->SetDeviceData(device);
        Tabs()->setCurrentWidget(Find<QWidget>("tabDeviceSettings"));
        QApplication::processEvents();
        ExpectCountersShowTheirWholeRange(FWindow->FrameDeviceData(), station.what);
    }
    int pages = 0;
    for (int i = 0; i < Tabs()->count(); ++i) {
        QWidget* page = Tabs()->widget(i);
        const QList<QWidget*> children = page->findChildren<QWidget*>();
        if (std::none_of(children.begin(), children.end(), [](QWidget* w) { return dynamic_cast<TCustomUpDownCounter*>(w); }))
            continue;
        Tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        ExpectCountersShowTheirWholeRange(page, page->objectName().toStdString());
        ++pages;
    }
    EXPECT_EQ(pages, 3) << "device settings, repeater and single message";
}

INSTANTIATE_TEST_SUITE_P(Screens, UnitMainScreenTest,
                         testing::Values(TScreenCase{QSize(1366, 768), 40}, TScreenCase{QSize(1280, 800), 40},
                                         TScreenCase{QSize(1600, 1000), 0}),
                         [](const testing::TestParamInfo<TScreenCase>& info) {
                             return std::to_string(info.param.Screen.width()) + "x"
                                    + std::to_string(info.param.Screen.height());
                         });

// Version values of up to 16 characters show whole ("SN004711" read "SN00471").
TEST_F(UnitMainTest, VersionValuesOfSixteenCharactersShowWhole)
{
    Start();
    FWindow->show();
    auto* group = Find<QGroupBox>("grpDeviceVer");
    for (const char* text : {"SN004711", "3.0.6", "0123456789ABCDEF", "MX-AT3-2024-REVB", "AT-2700-B-V03.12"}) {
        for (const char* name : {"lblDeviceVerVendor", "lblDeviceVerSerial", "lblDeviceVerModel", "lblDeviceVerFirmware",
                                 "lblDeviceVerHardware"}) {
            QLabel* value = Find<QLabel>(name);
            value->setText(QString::fromLatin1(text));
            group->layout()->activate();
            EXPECT_GE(value->contentsRect().width(), value->fontMetrics().horizontalAdvance(value->text()))
                << name << " cuts " << text;
            EXPECT_TRUE(group->contentsRect().contains(value->geometry())) << name << " with " << text;
        }
    }
}

TEST_F(UnitMainTest, LongVersionValuesLeaveTheirCaptionsWhole)
{
    Start();
    FWindow->show();
    for (const char* value : {"lblDeviceVerVendor", "lblDeviceVerSerial", "lblDeviceVerModel", "lblDeviceVerFirmware",
                              "lblDeviceVerHardware"})
        Find<QLabel>(value)->setText("MX-AT3-2024-REV-B-0001");
    Find<QGroupBox>("grpDeviceVer")->layout()->activate();
    for (const char* title : {"lblDeviceVerVendorTitle", "lblDeviceVerSerialTitle", "lblDeviceVerModelTitle",
                              "lblDeviceVerFirmwareTitle", "lblDeviceVerHardwareTitle"}) {
        QLabel* label = Find<QLabel>(title);
        EXPECT_TRUE(label->text().endsWith(':')) << title;
        EXPECT_GE(label->width(), label->sizeHint().width()) << title << " is cut";
    }
}

TEST_F(UnitMainTest, DeviceListHoldsSixteenEntriesAtMostAndKeepsEntryZero)
{
    Start();
    FWindow->show();
    TDeviceHandler* handler = TDeviceHandler::GetInstance();
    handler->Devices().front()->MMSI = 992001000;
    auto* add = Find<QPushButton>("btnAddDevice");
    auto* remove = Find<QPushButton>("btnRemoveDevice");
    // The tab's content is greyed until a queue has ended; the rules of the buttons hold meanwhile.
    Find<QWidget>("tabDeviceSettings")->setEnabled(true);
    EXPECT_FALSE(remove->isEnabled()) << "one device";

    Click("btnAddDevice");
    ASSERT_EQ(handler->DeviceCount(), 2);
    const TDeviceData* added = handler->Device(1);
    EXPECT_EQ(added->MMSI, 992001001u);
    EXPECT_FALSE(added->RealAtoN());
    EXPECT_EQ(added->VirtualFlag(), 1);
    EXPECT_EQ(Devices()->topLevelItem(1)->text(0), "AtoN 1 (virtual)");
    EXPECT_EQ(Devices()->currentItem(), Devices()->topLevelItem(1));
    EXPECT_TRUE(remove->isEnabled());

    for (int i = 2; i < 15; ++i)
        Click("btnAddDevice");
    EXPECT_EQ(handler->DeviceCount(), 15);
    EXPECT_TRUE(add->isEnabled());
    Click("btnAddDevice");
    EXPECT_EQ(handler->DeviceCount(), 16);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(handler->Device(15)->MMSI, 992001015u);

    // Entry 0 cannot be removed.
    QTest::mouseClick(Devices()->viewport(), Qt::LeftButton, {},
                      Devices()->visualItemRect(Devices()->topLevelItem(0)).center());
    EXPECT_FALSE(remove->isEnabled());

    // The errors of a removed device go with it.
    handler->Device(15)->MMSI = 0;
    handler->CheckErrors();
    TErrorList* errors = TErrorList::GetInstance();
    ASSERT_EQ(errors->Errors().size(), 1);
    EXPECT_EQ(errors->Errors()[0].MetaData, "DeviceData;15,MMSI");

    // Removing the last entry selects the new last one.
    QTest::mouseClick(Devices()->viewport(), Qt::LeftButton, {},
                      Devices()->visualItemRect(Devices()->topLevelItem(15)).center());
    Click("btnRemoveDevice");
    EXPECT_EQ(handler->DeviceCount(), 15);
    EXPECT_EQ(Devices()->currentItem(), Devices()->topLevelItem(14));
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(errors->Errors().isEmpty());
    TErrorList::ReleaseInstance();
    TDeviceHandler::ReleaseInstance();
}

// Add copies the last device as the page shows it: a position still waiting for the edit's read
// delay is stored first, into the device it was typed for, and goes into the copy.
TEST_F(UnitMainTest, AddCopiesThePositionStillBeingTyped)
{
    Start();
    FWindow->show();
    Find<QWidget>("tabDeviceSettings")->setEnabled(true); // as after the first queue
    TDeviceHandler* handler = TDeviceHandler::GetInstance();
    TFrameDeviceData* page = FWindow->FrameDeviceData();
    ASSERT_EQ(page->DeviceData(), handler->Device(0));
    page->fldAtoNLatitude->SetReadDelay(60000); // the read does not come while the test acts
    page->fldAtoNLatitude->fldCoord()->selectAll();
    QTest::keyClicks(page->fldAtoNLatitude->fldCoord(), "53°35.5000N");
    Click("btnAddDevice");
    ASSERT_EQ(handler->DeviceCount(), 2);
    EXPECT_NEAR(handler->Device(0)->Latitude, 53 + 35.5 / 60, 1e-9);
    EXPECT_NEAR(handler->Device(1)->Latitude, 53 + 35.5 / 60, 1e-9) << "the copy";
    EXPECT_EQ(page->DeviceData(), handler->Device(1));
    TDeviceHandler::ReleaseInstance();
}

TEST_F(UnitMainTest, SelectingAnErrorShowsTheDeviceItNames)
{
    Start();
    ASSERT_TRUE(ShowAcceptingWarning(FWindow.get()));
    ASSERT_TRUE(ShowActive(FWindow.get()));
    Find<QWidget>("tabDeviceSettings")->setEnabled(true); // as after the first queue
    for (int i = 1; i <= 3; ++i)
        Click("btnAddDevice");
    ASSERT_EQ(Devices()->topLevelItemCount(), 4);
    TErrorList* errors = TErrorList::GetInstance();
    errors->AddError("Aton 2 --> MMSI", "Duplicate MMSI", "DeviceData;2,MMSI");
    errors->AddError("somewhere", "foreign", "Failed");
    errors->AddError("Aton 9 --> MMSI", "Invalid MMSI", "DeviceData;9,MMSI");
    Tabs()->setCurrentIndex(2);
    FWindow->FrameErrorList()->setEnabled(true); // as after the first queue

    QTreeWidget* lines = FWindow->FrameErrorList()->lstErrors();
    auto pick = [&](const QString& position) {
        const QList<QTreeWidgetItem*> found = lines->findItems(position, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << position.toStdString();
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(found[0]).center());
    };
    pick("Aton 2 --> MMSI");
    EXPECT_EQ(Tabs()->currentWidget()->objectName(), "tabDeviceSettings");
    EXPECT_EQ(Devices()->indexOfTopLevelItem(Devices()->currentItem()), 2);
    TFrameDeviceData* page = FWindow->FrameDeviceData();
    TDeviceHandler* handler = TDeviceHandler::GetInstance();
    EXPECT_EQ(page->DeviceData(), handler->Device(2));
    TDeviceHandler::ReleaseInstance();
    EXPECT_EQ(QApplication::focusWidget(), page->fldAtoNMMSI) << "the field the error names";
    EXPECT_EQ(page->boxVirtualFlag->count(), 2) << "the choices of a device other than the first";
    EXPECT_EQ(page->boxVirtualFlag->currentText(), "Virtual AtoN");

    Tabs()->setCurrentIndex(1);
    pick("somewhere"); // foreign meta data: nothing changes
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    pick("Aton 9 --> MMSI"); // a device outside the list: the tab changes, the selection stays
    EXPECT_EQ(Tabs()->currentWidget()->objectName(), "tabDeviceSettings");
    EXPECT_EQ(Devices()->indexOfTopLevelItem(Devices()->currentItem()), 2);
    EXPECT_NE(QApplication::focusWidget(), page->fldAtoNMMSI) << "no field of the device shown";
    TErrorList::ReleaseInstance();
}

TEST_F(UnitMainTest, APortThatCannotBeOpenedShowsRedOnTheStatusBar)
{
    const QString missing = QDir::tempPath() + QStringLiteral("/brelwick-no-such-port");
    qputenv("BRELWICK_PORTS", missing.toLocal8Bit());
    Start();
    qunsetenv("BRELWICK_PORTS");
    auto* ports = Find<QComboBox>("FComboBoxPortName");
    ASSERT_GE(ports->findText(missing), 0);
    ports->setCurrentIndex(ports->findText(missing));
    emit ports->activated(ports->currentIndex());
    EXPECT_EQ(FWindow->SerCom()->SerialCom()->PortSettings()->PortName, missing);

    QTest::mouseClick(Find<QPushButton>("FButtonOpenClose"), Qt::LeftButton);
    EXPECT_EQ(FWindow->StatusText(), "Could not open port");
    EXPECT_EQ(FWindow->StatusColor(), QColor(Qt::red));
    EXPECT_FALSE(FWindow->SerCom()->SerialCom()->IsOpen());
    EXPECT_EQ(Find<QPushButton>("FButtonOpenClose")->text(), "Open");
    EXPECT_FALSE(Find<QPushButton>("btnAtoNRead")->isEnabled());
}

TEST_F(UnitMainTest, LanguageMenuSwitchesEveryCaption)
{
    FFolder = std::make_unique<TWorkFolder>();
    QString other = QString::fromUtf8(FFolder->Read("lang/English.json"));
    other.replace("\"LanguageTitle\": \"English\"", "\"LanguageTitle\": \"Test\"");
    other.replace("\"Read AtoN\"", "\"AtoN lesen\"");
    other.replace("\"Device Settings\"", "\"Geraet\"");
    FFolder->Write("lang/Test.json", other.toUtf8());
    FWindow = std::make_unique<TFormMain>();

    QMenu* menu = Find<QMenu>("mnuLanguage");
    QStringList titles;
    for (QAction* entry : menu->actions())
        titles.append(entry->text());
    EXPECT_EQ(titles, QStringList({"English", "Test"}));
    EXPECT_TRUE(menu->actions()[0]->isChecked());

    menu->actions()[1]->trigger();
    EXPECT_EQ(Find<QPushButton>("btnAtoNRead")->text(), "AtoN lesen");
    EXPECT_EQ(Tabs()->tabText(0), "Geraet");
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(menu->actions()[1]->isChecked());

    // The choice is kept for the next start.
    FWindow.reset();
    EXPECT_TRUE(FFolder->Read("Settings.ini").contains("Language=Test"));
    FWindow = std::make_unique<TFormMain>();
    EXPECT_EQ(Find<QPushButton>("btnAtoNRead")->text(), "AtoN lesen");
}

TEST_F(UnitMainTest, AStartFolderWithoutLanguagesUsesTheProgramsAndGetsNoneOfItsOwn)
{
    // The build puts the shipped texts beside the programs, test programs included.
    const QString programLanguages = QCoreApplication::applicationDirPath() + "/lang";
    ASSERT_TRUE(QFileInfo::exists(programLanguages + "/English.json"));

    FFolder = std::make_unique<TWorkFolder>(false);
    FWindow = std::make_unique<TFormMain>();
    TLanguage* language = TLanguage::GetInstance();
    EXPECT_EQ(language->LanguagePath(), programLanguages);
    EXPECT_EQ(language->Language(), "English");
    TLanguage::ReleaseInstance();
    EXPECT_EQ(Find<QPushButton>("btnAtoNRead")->text(), "Read AtoN");
    EXPECT_EQ(Tabs()->tabText(0), "Device Settings");
    QTreeWidget* errors = FWindow->FrameErrorList()->lstErrors();
    EXPECT_EQ(errors->headerItem()->text(0), "Position");
    EXPECT_EQ(errors->headerItem()->text(1), "Error");

    // The settings stay with the start folder; no language folder is made there.
    FWindow.reset();
    EXPECT_FALSE(QFileInfo::exists(FFolder->Path("lang")));
    EXPECT_TRUE(QFileInfo::exists(FFolder->Path("Settings.ini")));
    EXPECT_FALSE(QFileInfo::exists(programLanguages + "/" + TLanguage::kDefaultFileName));

    // A start folder with a language folder of its own keeps it, even an empty one: the
    // placeholder default file goes there.
    QDir(FFolder->Root()).mkdir("lang");
    FWindow = std::make_unique<TFormMain>();
    language = TLanguage::GetInstance();
    EXPECT_EQ(language->LanguagePath(), "lang");
    TLanguage::ReleaseInstance();
    EXPECT_TRUE(QFileInfo::exists(FFolder->Path("lang/") + TLanguage::kDefaultFileName));
}

TEST_F(UnitMainTest, HelpOpensPagesOfTheHelpFolderAndMissingPagesQuietly)
{
    Start();
    TUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    THelpPages pages;
    const QString errors = pages.Add("Vantorix_Errors.htm");

    QTest::mouseClick(Find<QWidget>("imgHelpError"), Qt::LeftButton);
    ASSERT_EQ(catcher.Urls.size(), 1);
    EXPECT_EQ(catcher.Urls[0].toLocalFile(), errors);
    EXPECT_FALSE(catcher.Urls[0].hasFragment());

    // No such pages: nothing opens and nothing is said.
    Find<QWidget>("tabDeviceSettings")->setEnabled(true);
    QTest::mouseClick(Find<QWidget>("imgHelpDeviceList"), Qt::LeftButton);
    Action("mnuHelp")->trigger();
    EXPECT_EQ(catcher.Urls.size(), 1);

    const QString device = pages.Add("Vantorix_DeviceSettings.htm");
    QTest::mouseClick(Find<QWidget>("imgHelpDeviceList"), Qt::LeftButton);
    ASSERT_EQ(catcher.Urls.size(), 2);
    EXPECT_EQ(catcher.Urls[1].toLocalFile(), device);
    EXPECT_EQ(catcher.Urls[1].fragment(), "DeviceList");
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // Brelflash is started from the program's own folder.
    EXPECT_EQ(TFormMain::UpdateToolPath(), QCoreApplication::applicationDirPath() + "/brelflash");
}

TEST_F(UnitMainTest, ShowingRaisesTheMMSIWarningAndAltZeroMovesTheWindowHome)
{
    Start();
    {
        TNextDialog warning(TNextDialog::Accept, [](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
        });
        FWindow->show();
        ASSERT_TRUE(WaitUntil([&] { return warning.Answered(); }));
        EXPECT_EQ(warning.Title(), "Warning");
        EXPECT_EQ(warning.Text(), TFormMain::MMSIWarningText());
    }
    EXPECT_TRUE(TFormMain::MMSIWarningText().contains("authorities  to use"));

    FWindow->move(120, 80);
    QApplication::setActiveWindow(FWindow.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    QTest::keyClick(FWindow.get(), Qt::Key_0);
    EXPECT_EQ(FWindow->pos(), QPoint(120, 80));
    QTest::keyClick(FWindow.get(), Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(FWindow->pos(), QPoint(0, 0));
}

TEST_F(UnitMainTest, SettingsNamingMoreStationsThanADeviceHostsLoadSixteen)
{
    QString settings = QStringLiteral("[Main]\n");
    for (int i = 0; i < 20; ++i) {
        TDeviceData device;
        device.MMSI = 992000001u + uint64_t(i);
        settings += QStringLiteral("AtoN%1=%2\n").arg(i).arg(device.GetSettings());
    }
    Start(settings);
    TDeviceHandler* handler = TDeviceHandler::GetInstance();
    EXPECT_EQ(handler->DeviceCount(), 16);
    EXPECT_EQ(Devices()->topLevelItemCount(), 16);
    TDeviceHandler::ReleaseInstance();
}

TEST_F(UnitMainTest, ClosingSavesTheWindowsSettings)
{
    Start();
    Action("mnuExpertMode")->trigger();
    FWindow->close();
    const QByteArray saved = FFolder->Read("Settings.ini");
    EXPECT_TRUE(saved.contains("[Main]"));
    EXPECT_TRUE(saved.contains("ExpertMode=TRUE"));
    EXPECT_TRUE(saved.contains("Language=English"));
    EXPECT_TRUE(saved.contains("AtoN0="));
    EXPECT_TRUE(saved.contains("RepeaterMsg21=0,30,0"));
}

} // namespace
