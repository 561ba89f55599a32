// The terminal page against the simulated station wired in-process to the hub.
#include "ui/pages/FrameTerminal.h"

#include "core/DeviceHandler.h"
#include "core/Language.h"
#include "tests/station/StationLink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/QueueRunner.h"
#include "tests/support/TestWait.h"
#include "tests/support/WorkFolder.h"
#include "ui/window/UnitMain.h"
#include "ui/controls/Terminal.h"

#include <QGroupBox>
#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Separator of 59 dashes that opens and closes each block the terminal prints for a command, so
// two of them mean one block has been written in full.
const QString kSep = QString(59, QLatin1Char('-'));

class FrameTerminalTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The device handler singleton is taken first, then the link to the simulated station,
        // then the page; TearDown undoes this in reverse so the singleton is released last.
        devices = TDeviceHandler::GetInstance();
        link = std::make_unique<TStationHubLink>(station);
        page = std::make_unique<TFrameTerminal>();
    }
    void TearDown() override
    {
        // Destroying the page before the link and the link before releasing the handler reverses
        // SetUp's order.
        page.reset();
        link.reset();
        TDeviceHandler::ReleaseInstance();
    }

    TWorkFolder folder;
    TSimStation station;
    TDeviceHandler* devices = nullptr;
    std::unique_ptr<TStationHubLink> link;
    std::unique_ptr<TFrameTerminal> page;
};

TEST_F(FrameTerminalTest, ShowsTheRawTrafficAndEachCommandOfAQueue)
{
    EXPECT_TRUE(page->Terminal()->InfoVisible());
    TQueueRunner runner;
    ASSERT_TRUE(runner.Run(TFormMain::CreateToggleGPSQueue()));
    ASSERT_EQ(runner.Result, QH_Ok);
    // Replies arrive asynchronously, so the test waits until the second separator shows, which
    // closes the command's block.
    ASSERT_TRUE(WaitUntil([&] { return page->Terminal()->Text().count(kSep) == 2; }));
    // The text ends with a newline, so splitting on it leaves an empty last element; the final
    // check expects that "" after the closing separator.
    const QStringList lines = page->Terminal()->Text().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], kSep);
    EXPECT_EQ(lines[1], "Execute Command: Toggle GPS");
    // Sent lines are marked; received text comes as the station sent it.
    EXPECT_TRUE(lines[2].contains(QRegularExpression(R"(^ --> \$PKXR,GET,GPSCONF\*[0-9A-F]{2}$)"))) << lines[2].toStdString();
    // (the in-process station hands its replies over from its own thread, so they may show after
    // the next sentence sent)
    EXPECT_EQ(lines.filter(QRegularExpression(R"(^\$PKXR,RES,GPSCONF,)")).size(), 1);
    // Exactly one SET line was sent, so the queue wrote the GPS setting once after reading it.
    EXPECT_TRUE(lines.filter(QRegularExpression(R"(^ --> \$PKXR,SET,GPSCONF,)")).size() == 1);
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({kSep, ""}));
}

TEST_F(FrameTerminalTest, TakesItsTextsFromTheLanguage)
{
    TLanguage* language = TLanguage::GetInstance();
    language->SetLanguagePath("lang");
    language->SetLanguage("English");
    TTerminal* terminal = page->Terminal();
    // With the English language loaded from the "lang" folder, the terminal's caption, hints and
    // paused text all come from it.
    EXPECT_EQ(terminal->Caption(), "Terminal");
    EXPECT_EQ(terminal->HintClear(), "Double click on frame border to clear terminal");
    EXPECT_EQ(terminal->HintPause(), "Double click inside terminal to pause");
    EXPECT_EQ(terminal->PausedText(), "paused");
    EXPECT_EQ(terminal->imgHelp()->toolTip(), "Get help");
    terminal->SetPaused(true);
    // Pausing appends the paused text to the caption in brackets with no space between them.
    EXPECT_EQ(terminal->grpTerminal()->title(), "Terminal(paused)");
    TLanguage::ReleaseInstance();
}

} // namespace
