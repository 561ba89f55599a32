// Where the main window opens at its stored bounds, under a real X server and window manager: the
// frame the window manager draws around it, title bar included, lies in the work area the desktop's
// panel leaves, and a start and close keeps what needs no change.
#include "core/DeviceHandler.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"
#include "tests/support/WorkFolder.h"
#include "tests/support/XDesktop.h"
#include "ui/map/Map.h"
#include "ui/pages/FrameDeviceData.h"
#include "ui/window/UnitMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

constexpr int kWindowWaitMs = 60000;

// Answers the warning the window raises when it shows, as a person does: once the box is the
// active window, presses Enter. A box that does not become active, or stays open, is closed after
// a limit, and the test then fails.
class TWarningAnswer {
public:
    TWarningAnswer()
    {
        QObject::connect(&FPoll, &QTimer::timeout, [this] { Poll(); });
        FPoll.start(kPollMs);
        FSince.start();
    }

    bool Done() const { return !FPoll.isActive(); }
    bool Closed() const { return FClosed; }
    QString Problem() const { return FProblem; }

private:
    static constexpr int kPollMs = 10;

    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const bool open = box && box->objectName() == QStringLiteral("MMSIWarning");
        if (FPressed && !open) {
            FClosed = true;
            FPoll.stop();
        } else if (!FPressed && open && QApplication::activeWindow() == box) {
            QTest::keyClick(box, Qt::Key_Return);
            FPressed = true;
            FSince.restart();
        } else if (FSince.elapsed() > kWindowWaitMs) {
            FProblem = FPressed ? QStringLiteral("the warning stayed open after Enter")
                                : QStringLiteral("the warning did not become the active window");
            if (box)
                box->reject();
            FPoll.stop();
        }
    }

    QTimer FPoll;
    QElapsedTimer FSince;
    bool FPressed = false;
    bool FClosed = false;
    QString FProblem;
};

// How stored bounds come back on the desktop.
enum TPlacement {
    P_AsStored, // they fit the work area, frame included: the frame opens at their corner, the window at their size
    P_Fills, // the frame covers the work area (a window saved while maximized): it fills the work area
    P_MovedOnto, // partly off the work area: moved just onto it, at their size
};

class EndToEndWindowPlacementTest : public testing::Test {
protected:
    void TearDown() override
    {
        FWindow.reset();
        // A reference left behind would carry the device list into the next test.
        EXPECT_EQ(TDeviceHandler::RefCount(), 0);
    }

    // Starts the program in the folder and shows its window, with its warning answered.
    void Show()
    {
        FWindow = std::make_unique<TFormMain>();
        TTileSource nowhere; // a shown map fetches nothing from outside the machine
        nowhere.BaseAddress = QStringLiteral("https://127.0.0.1:1/");
        FWindow->FrameDeviceData()->FMap->SetTileSource(nowhere);
        TWarningAnswer warning;
        FWindow->show();
        ASSERT_TRUE(WaitUntil([&] { return warning.Done(); }, 3 * kWindowWaitMs));
        ASSERT_TRUE(warning.Closed()) << warning.Problem().toStdString();
    }

    // Closes the window as the user does, and gives the "WindowBounds" it saved.
    QString CloseAndReadBounds()
    {
        FWindow->close();
        FWindow.reset();
        static const QRegularExpression key(QStringLiteral("^WindowBounds=(.*)$"), QRegularExpression::MultilineOption);
        return key.match(QString::fromUtf8(FFolder.Read(QStringLiteral("Settings.ini"))).remove(QLatin1Char('\r'))).captured(1);
    }

    // The window's frame and the window itself as the window manager has them, once they are as
    // LPlacement says for bounds stored as LStored; what they are after the wait otherwise.
    bool WaitPlaced(const QRect& LStored, TPlacement LPlacement)
    {
        const quint64 window = FWindow->winId();
        return WaitUntil(
            [&] {
                FFrame = TXDesktop::FrameOf(window);
                FClient = TXDesktop::ClientOf(window);
                return FFrame && FClient && IsPlaced(LStored, LPlacement);
            },
            kWindowWaitMs);
    }

    bool IsPlaced(const QRect& LStored, TPlacement LPlacement) const
    {
        switch (LPlacement) {
        case P_AsStored:
            return FFrame->topLeft() == LStored.topLeft() && FClient->size() == LStored.size();
        case P_Fills:
            return *FFrame == FArea;
        case P_MovedOnto: {
            // Along each axis at the stored place, or against the work area's edge it crossed.
            const auto justOnto = [](int stored, int first, int last, int areaFirst, int areaLast) {
                return first == stored || first == areaFirst || last == areaLast;
            };
            return FArea.contains(*FFrame) && FClient->size() == LStored.size()
                   && justOnto(LStored.x(), FFrame->left(), FFrame->right(), FArea.left(), FArea.right())
                   && justOnto(LStored.y(), FFrame->top(), FFrame->bottom(), FArea.top(), FArea.bottom());
        }
        }
        return false;
    }

    // What the window manager shows, for the failure messages.
    std::string Shown() const
    {
        return "frame " + testing::PrintToString(FFrame) + ", window " + testing::PrintToString(FClient) + ", work area "
               + testing::PrintToString(FArea);
    }

    TWorkFolder FFolder;
    std::unique_ptr<TFormMain> FWindow;
    QRect FArea;
    std::optional<QRect> FFrame;
    std::optional<QRect> FClient;
};

// Bounds as Settings.ini keeps them, x and y the frame's top-left corner, width and height the
// window's size inside it; on the desktops of 1366 x 768 and 1024 x 768, each with a 40 px panel.
TEST_F(EndToEndWindowPlacementTest, StoredBoundsOpenWithTheWholeFrameInTheWorkAreaAndStayAcrossStarts)
{
    const std::optional<QRect> area = TXDesktop::WorkArea();
    ASSERT_TRUE(area);
    FArea = *area;
    struct TCase {
        const char* What;
        QRect Bounds;
        TPlacement On1366; // on the desktop of 1366 x 768
        TPlacement On1024; // on the desktop of 1024 x 768
    } const cases[] = {
        {"saved on a screen of 1600 x 1000", QRect(0, 0, 1513, 923), P_Fills, P_Fills},
        {"partly off to the left and below", QRect(-500, 100, 900, 700), P_MovedOnto, P_MovedOnto},
        {"saved while maximized on 1920 x 1080", QRect(-1, -1, 1920, 1021), P_Fills, P_Fills},
        {"within the work area of 1366 x 768", QRect(200, 40, 1000, 660), P_AsStored, P_MovedOnto},
    };
    const auto text = [](const QRect& r) { return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    ASSERT_TRUE(FArea.width() == 1366 || FArea.width() == 1024) << "a desktop of the cases";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TPlacement placement = FArea.width() == 1366 ? c.On1366 : c.On1024;
        ASSERT_TRUE(FFolder.Write(QStringLiteral("Settings.ini"), ("[Main]\nWindowBounds=" + text(c.Bounds) + "\n").toUtf8()));

        Show();
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(WaitPlaced(c.Bounds, placement)) << Shown();
        if (!FFrame || !FClient)
            return;
        EXPECT_TRUE(FArea.contains(*FFrame)) << Shown();
        // What is saved is where the window was: the frame's corner and the window's size.
        const QString saved = CloseAndReadBounds();
        EXPECT_EQ(saved, text(QRect(FFrame->topLeft(), FClient->size())));
        if (placement == P_AsStored) {
            EXPECT_EQ(saved, text(c.Bounds));
        }

        // Started again, the window opens where it was, and a close without a move keeps that.
        SCOPED_TRACE("started again at " + saved.toStdString());
        const QStringList parts = saved.split(QLatin1Char(','));
        ASSERT_EQ(parts.size(), 4);
        const QRect again(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
        Show();
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(WaitPlaced(again, P_AsStored)) << Shown();
        if (FFrame) {
            EXPECT_TRUE(FArea.contains(*FFrame)) << Shown();
        }
        if (FFrame && placement == P_Fills) {
            EXPECT_EQ(*FFrame, FArea) << Shown();
        }
        EXPECT_EQ(CloseAndReadBounds(), saved);
    }
}

} // namespace
