// The terminal and command log pages of the main window, offscreen, against the simulated station on
// a pseudo-terminal, through the real serial link.
#include "core/WholeFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"
#include "ui/pages/FrameCommandLog.h"
#include "ui/pages/FrameTerminal.h"
#include "ui/controls/Terminal.h"

#include <QGroupBox>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

using EndToEndWindowTerminal = TWindowStationTest;

TEST_F(EndToEndWindowTerminal, TheAutomaticReadShowsOnTheTerminalAndInItsLog)
{
    Start();
    window->SetExpertMode(true); // the command log's tab shows once the read has ended
    auto* terminal = window->findChild<TFrameTerminal*>();
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(terminal->parentWidget(), Find<QWidget>("tabTerminal"));
    EXPECT_EQ(terminal->Terminal()->grpTerminal()->title(), "Terminal");

    Connect();
    auto* log = window->findChild<TFrameCommandLog*>();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->parentWidget(), Find<QWidget>("tabCommandLog"));
    ASSERT_TRUE(WaitUntil([&] { return log->Terminal()->Text().contains("Queue Finished:  Read Brelwick"); }));
    // The traffic terminal has a worker of its own: its batches may come after the log's.
    for (const char* shown : {R"(\n --> \$PKXR,GET,GPSCONF\*[0-9A-F]{2}\n)", R"(\n\$AIVER,[^\n]*\*[0-9A-F]{2}\n)",
                              R"(\nExecute Command: Read Version\n)"}) {
        const QRegularExpression line(QString::fromLatin1(shown));
        EXPECT_TRUE(WaitUntil([&] { return terminal->Terminal()->Text().contains(line); })) << shown;
    }

    const QStringList lines = QString::fromUtf8(folder.Read("Log/Read Brelwick.log")).split('\n');
    EXPECT_TRUE(lines.contains("Start Queue: Read Brelwick"));
    EXPECT_TRUE(lines.contains("Result:          Ok"));

    // The toggle queues get their files, whatever their titles hold.
    Click("btnToggleGPS");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueToggleGPS));
    EXPECT_TRUE(QString::fromUtf8(folder.Read("Log/Toggle GPS On_Off.log")).contains("Queue Finished:  Toggle GPS On/Off"));
    EXPECT_EQ(Find<QTabWidget>("tabMain")->indexOf(Find<QWidget>("tabCommandLog")),
              Find<QTabWidget>("tabMain")->indexOf(Find<QWidget>("tabTerminal")) + 1);
}

// A full disk under the log folder: the read still ends "Ok" with the port open, and the status bar
// says which log was cut and why, until the next queue starts.
TEST_F(EndToEndWindowTerminal, AnAutomaticReadWhoseLogCannotBeWrittenSaysSoOnTheStatusBar)
{
    Start();
    {
        TFileSizeLimit limit(1000); // the read's protocol is longer
        ASSERT_TRUE(limit.IsSet());
        Connect();
    }
    EXPECT_TRUE(PortOpen());
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(QFileInfo(folder.Path("Log/Read Brelwick.log")).size(), 1000);
    EXPECT_EQ(window->StatusText(), "Cannot write the command log: " + folder.Path("Log/Read Brelwick.log") + " (" +
                                        TWholeFile::SystemReason(EFBIG) + ")");
    EXPECT_EQ(window->StatusColor(), QColor(Qt::red));

    Click("btnToggleGPS");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueToggleGPS));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(window->StatusText(), "");
    EXPECT_NE(window->StatusColor(), QColor(Qt::red));
}

} // namespace
