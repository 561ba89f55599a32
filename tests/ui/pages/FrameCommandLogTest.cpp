// The command log page against the simulated station wired in-process to the hub, in a fresh start
// folder per test.
#include "ui/pages/FrameCommandLog.h"

#include "core/commands/CommandGetVersion.h"
#include "core/DeviceHandler.h"
#include "core/WholeFile.h"
#include "core/NMEA.h"
#include "core/HelperFunctions.h"
#include "tests/station/StationLink.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/QueueRunner.h"
#include "tests/support/TestWait.h"
#include "tests/support/WorkFolder.h"
#include "ui/pages/FrameTerminal.h"
#include "ui/window/UnitMain.h"
#include "ui/controls/Terminal.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The separator line of both the log file and the terminal, 59 dashes; tests compare whole lines
// with it.
const QString kSep = QString(59, QLatin1Char('-'));

// Members are built in declaration order, so the work folder and the station exist before SetUp
// links the hub to the station and creates the page and the runner. TearDown takes these down in
// the opposite order and then releases the handler instance taken in SetUp.
class FrameCommandLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        devices = TDeviceHandler::GetInstance();
        link = std::make_unique<TStationHubLink>(station);
        page = std::make_unique<TFrameCommandLog>();
        // Every report is recorded, so a test can check that a failing log is reported once and
        // not at each write.
        page->OnLogFailed = [this](const QString& LPath, const QString& LReason) {
            failures << LPath + " (" + LReason + ")";
        };
        runner = std::make_unique<TQueueRunner>();
    }
    void TearDown() override
    {
        runner.reset();
        page.reset();
        link.reset();
        TDeviceHandler::ReleaseInstance();
    }

    // Reads the log named after a queue title, expects LF line ends only and a final newline, and
    // returns the non-empty lines, so the indices the tests use count blank lines out.
    QStringList FileLines(const QString& title) const
    {
        const QByteArray bytes = folder.Read(TFrameCommandLog::LogFileName(title));
        EXPECT_FALSE(bytes.contains('\r'));
        EXPECT_TRUE(bytes.endsWith('\n'));
        return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Waits until the terminal shows the end of a queue; returns its lines.
    QStringList TerminalLinesAfterQueue(int queues = 1) const
    {
        // The terminal fills asynchronously; the wait ends once the given number of queue ends is
        // shown, matched with the two spaces of the label.
        WaitUntil([&] { return page->Terminal()->Text().count(QLatin1String("Queue Finished:  ")) >= queues; });
        return page->Terminal()->Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    TWorkFolder folder;
    TSimStation station;
    TDeviceHandler* devices = nullptr;
    std::unique_ptr<TStationHubLink> link;
    std::unique_ptr<TFrameCommandLog> page;
    std::unique_ptr<TQueueRunner> runner;
    QStringList failures; // what the page reported of its logs, "<path> (<reason>)"
};

// Slashes, backslashes, CR, LF and tab each become an underscore while dots and non-ASCII letters
// stay, so "../../etc/passwd" yields a single name inside Log, and CR LF gives two underscores.
TEST(FrameCommandLog, LogFileNamesStayInsideTheLogFolder)
{
    const struct {
        const char* title;
        const char* file;
    } cases[] = {
        {"Read Brelwick", "Log/Read Brelwick.log"},
        {"Toggle GPS On/Off", "Log/Toggle GPS On_Off.log"},
        {"Toggle AIS Message On/Off", "Log/Toggle AIS Message On_Off.log"},
        {"a\\b", "Log/a_b.log"},
        {"../../etc/passwd", "Log/.._.._etc_passwd.log"},
        {"line\r\nbreak\ttab", "Log/line__break_tab.log"},
        {"Zeichen äöü", "Log/Zeichen äöü.log"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFrameCommandLog::LogFileName(QString::fromUtf8(c.title)), QString::fromUtf8(c.file)) << c.title;
}

TEST_F(FrameCommandLogTest, TwoReadsLeaveTheSecondRunInTheFileAndBothOnTheTerminal)
{
    // There is no Log folder beforehand, so the first queue must create it.
    ASSERT_FALSE(QFileInfo::exists("Log")); // created by the first queue
    ASSERT_TRUE(runner->Run(TFormMain::CreateReadQueue()));
    ASSERT_EQ(runner->Result, QH_Ok);
    // The first run's lines, kept to compare its start time with the second run's.
    const QStringList first = FileLines("Read Brelwick");
    ASSERT_TRUE(runner->Run(TFormMain::CreateReadQueue()));
    const QStringList lines = FileLines("Read Brelwick");
    EXPECT_FALSE(page->LogOpen());

    // At least the three header lines, the queue start block, one command and the four closing
    // lines.
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[0], kSep);
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_NE(lines[1], first[1]) << "the start time of the second run"; // a second has passed at least
    EXPECT_EQ(lines[2], kSep);
    EXPECT_EQ(lines.mid(3, 5), QStringList({kSep, "Start Queue: Read Brelwick", kSep, kSep,
                                             "Execute Command: GPS Off"}));
    EXPECT_EQ(lines.mid(lines.size() - 4),
              QStringList({kSep, "Queue Finished:  Read Brelwick", "Result:          Ok", kSep}));
    // A single Start Queue line means the second run replaced the first in the file; all 17
    // commands appear, each with an Ok result.
    EXPECT_EQ(lines.filter(QRegularExpression("^Start Queue: ")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^Execute Command: ")).size(), 17);
    EXPECT_EQ(lines.filter(QRegularExpression("^Result         : Ok$")).size(), 17);
    // Sent sentences are prefixed with an arrow and end in a two-digit hex checksum.
    EXPECT_TRUE(lines.contains(QRegularExpression(R"(^--> \$PKXR,GET,GPSCONF\*[0-9A-F]{2}$)")));
    EXPECT_TRUE(lines.contains(QRegularExpression(R"(^\$AIVER,.*\*[0-9A-F]{2}$)"))) << "the version reply";

    // The terminal shows both runs, without the start times.
    const QStringList shown = TerminalLinesAfterQueue(2);
    EXPECT_EQ(shown.filter(QRegularExpression("^Start Queue: Read Brelwick$")).size(), 2);
    // The terminal begins with the queue block itself; the file's start time line is never shown
    // there.
    EXPECT_EQ(shown.mid(0, 4), QStringList({kSep, "Start Queue: Read Brelwick", kSep, kSep}));
    EXPECT_FALSE(shown.contains(lines[1]));
}

TEST_F(FrameCommandLogTest, AFailedQueueEndsItsLogWithTheFailedCommand)
{
    // The station stays silent to the version query, so Read Version times out and the queue
    // fails.
    station.Script("AIQ,VER", {SR_Silent});
    ASSERT_TRUE(runner->Run(TFormMain::CreateReadQueue()));
    ASSERT_EQ(runner->Result, QH_CommandFailed);
    const QStringList lines = FileLines("Read Brelwick");
    ASSERT_GE(lines.size(), 15);
    // The last ten lines: the failed command, its sent sentence and the timeout, then a closing
    // block naming the failed command and its queue index.
    EXPECT_EQ(lines.mid(lines.size() - 10),
              QStringList({"Execute Command: Read Version", "--> $" + TNMEA::Encode("AIAIQ,VER"),
                           "Result         : Timed out", kSep, kSep, "Queue Finished:  Read Brelwick",
                           "Result:          Command failed", "Error at Command:     Read Version",
                           "Error at Queue Index: 2", kSep}));
}

// Both titles hold a slash, and each file is named with an underscore in its place; exactly two
// files show that neither queue wrote anywhere else.
TEST_F(FrameCommandLogTest, TheToggleQueuesWriteTheirFiles)
{
    ASSERT_TRUE(runner->Run(TFormMain::CreateToggleGPSQueue()));
    ASSERT_TRUE(runner->Run(TFormMain::CreateToggleAISQueue()));
    EXPECT_TRUE(QFileInfo(folder.Path("Log/Toggle GPS On_Off.log")).isFile());
    EXPECT_TRUE(FileLines("Toggle AIS Message On/Off").contains("Start Queue: Toggle AIS Message On/Off"));
    EXPECT_EQ(QDir(folder.Path("Log")).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
}

// A log that cannot be written whole is reported once, at its first failure, with its full path and
// the system's reason; the queue's result and the terminal's protocol are as without it, and the
// next queue logs as usual.
TEST_F(FrameCommandLogTest, ALogThatCannotBeWrittenWholeIsReportedOnceAndLeavesTheTerminalProtocol)
{
    // The single-command run below logs under the title Read Version.
    const QString file = folder.Path(TFrameCommandLog::LogFileName("Read Version"));
    // Four cases: a file size limit of 400 bytes, a plain file named Log where the folder should
    // be, a folder at the log's own path, and a log with nothing in its way, which must report
    // nothing.
    const struct {
        const char* name;
        std::function<void()> prepare;    // done before the queue
        rlim_t limit;                     // the file size limit while the queue runs; 0: none
        QString failure;                  // reported; empty: nothing
    } cases[] = {
        {"a size-limited file system", [] {}, 400, file + " (" + TWholeFile::SystemReason(EFBIG) + ")"},
        {"a file named Log", [&] { ASSERT_TRUE(folder.Write("Log", "not a folder")); }, 0,
         file + " (" + TWholeFile::SystemReason(ENOTDIR) + ")"},
        {"a folder in the file's place", [&] { ASSERT_TRUE(QDir(folder.Root()).mkpath("Log/Read Version.log")); }, 0,
         file + " (" + TWholeFile::SystemReason(EISDIR) + ")"},
        {"a log written whole", [] {}, 0, QString()},
    };
    // Removes Log whether it is a folder or, after the second case, a file.
    const auto removeLog = [&] {
        QDir(folder.Path("Log")).removeRecursively();
        QFile::remove(folder.Path("Log"));
    };
    // Counts the Read Version runs so far; the terminal keeps every run, so the wait compares its
    // count of queue ends with this.
    int reads = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeLog();
        c.prepare();
        failures.clear();
        {
            std::unique_ptr<TFileSizeLimit> limit;
            if (c.limit > 0) {
                limit = std::make_unique<TFileSizeLimit>(c.limit);
                ASSERT_TRUE(limit->IsSet());
            }
            ASSERT_TRUE(runner->RunCommand(std::make_unique<TCommandGetVersion>()));
        }
        EXPECT_EQ(runner->Result, QH_Ok);
        EXPECT_FALSE(page->LogOpen());
        // Exactly one report when a failure is expected, even though a size-limited file fails on
        // more than one write.
        EXPECT_EQ(failures, c.failure.isEmpty() ? QStringList() : QStringList{c.failure});
        if (c.limit > 0) { // the piece that fitted stays, for what it tells
            // The log holds exactly the 400 bytes that fitted under the limit.
            EXPECT_EQ(QFileInfo(file).size(), qint64(c.limit));
        }
        ++reads;
        ASSERT_TRUE(WaitUntil([&] { return page->Terminal()->Text().count("Queue Finished:  Read Version") == reads; }));
        QStringList shown = page->Terminal()->Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // From the separator just before the last run's start line to the end: the same 13 lines
        // whether or not the log failed.
        shown = shown.mid(shown.lastIndexOf("Start Queue: Read Version") - 1);
        EXPECT_EQ(shown.size(), 13) << shown.join('\n').toStdString();
        EXPECT_TRUE(shown.contains(QRegularExpression(R"(^\$AIVER,.*\*[0-9A-F]{2}$)"))) << "the version reply";
        EXPECT_EQ(shown.mid(shown.size() - 4),
                  QStringList({kSep, "Queue Finished:  Read Version", "Result:          Ok", kSep}));

        // After each case the folder is cleared, and a fresh queue must log whole with no report,
        // so a failure does not carry into the next queue.
        removeLog();
        failures.clear();
        ASSERT_TRUE(runner->Run(TFormMain::CreateToggleGPSQueue()));
        EXPECT_EQ(failures, QStringList());
        EXPECT_TRUE(FileLines("Toggle GPS On/Off").contains("Result:          Ok"));
    }
}

TEST_F(FrameCommandLogTest, SentencesOutsideAQueueReachTheTerminalOnly)
{
    // Sent through the hub directly, outside any queue; the instance taken here is released at
    // once.
    TCommunication* hub = TCommunication::GetInstance();
    hub->SendData("$PKXR,GET,VER*00\r\n");
    TCommunication::ReleaseInstance();
    // The terminal shows the sentence with the arrow and an LF line end, and no Log folder is
    // made.
    EXPECT_TRUE(WaitUntil([&] { return page->Terminal()->Text() == "--> $PKXR,GET,VER*00\n"; }));
    EXPECT_FALSE(QFileInfo::exists(folder.Path("Log")));
}

} // namespace
