// One Brelflash per user session: the program's start-up run in child processes, as a user starts
// the program a second time, directly or from Brelwick's Update menu (which starts a new process).
#include "updater/SingleInstance.h"

#include "tests/support/NextDialog.h"
#include "tests/updater/SimBoot.h"
#include "updater/BootMain.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <iostream>

namespace {

constexpr int kChildLimitMs = 60000;
constexpr int kWatchMs = 10;

// What a child tells the test as it goes.
constexpr char kReady[] = "@ready"; // its window is up, minimised, another window active
constexpr char kFront[] = "@front"; // its window came back to the front
constexpr char kWindow[] = "@window"; // it showed a window of its own

void Say(const char* stage)
{
    std::cout << stage << std::endl;
}

TFormBoot* ShownWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<TFormBoot*>(widget);
        if (form && form->isVisible())
            return form;
    }
    return nullptr;
}

// The first start. Once its window is up, the user minimises it and works in another program; the
// run ends when the window comes back to the front.
TEST(SingleInstanceChild, DISABLED_First)
{
    TFakeNotifications notifications;
    QWidget other;
    other.setWindowTitle(QStringLiteral("Another program"));
    bool ready = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TFormBoot* form = ShownWindow();
        if (!form)
            return;
        if (!ready) {
            if (!other.isVisible()) {
                form->showMinimized();
                other.show();
                other.activateWindow();
            }
            ready = form->isMinimized() && other.isActiveWindow();
            if (ready)
                Say(kReady);
            return;
        }
        if (!form->isMinimized() && form->isActiveWindow()) {
            watch.stop();
            Say(kFront);
            other.close();
            form->close();
        }
    });
    watch.start(kWatchMs);
    EXPECT_EQ(RunBrelflash(), 0);
    EXPECT_TRUE(ready);
}

// A later start: it says that Brelflash runs and ends without a window of its own.
TEST(SingleInstanceChild, DISABLED_Second)
{
    TFakeNotifications notifications;
    QTimer watch; // a window of its own would keep it running: it is closed and the test fails
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (TFormBoot* form = ShownWindow()) {
            Say(kWindow);
            form->close();
        }
    });
    watch.start(kWatchMs);
    TNextDialog box(TNextDialog::Accept, [](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("AlreadyRunning"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Brelflash"));
    });
    EXPECT_EQ(RunBrelflash(), 0);
    EXPECT_TRUE(box.Answered());
    EXPECT_EQ(box.Text(), QStringLiteral("Brelflash is already running: please use its window."));
    EXPECT_EQ(notifications.Registered, 0); // it never listened for the station
}

// One start of the program, in a child process running one of the tests above.
class TChild {
public:
    TChild(const char* test, const QString& session)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), session);
        FProcess.setProcessEnvironment(environment);
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        FProcess.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=SingleInstanceChild.DISABLED_") + QString::fromLatin1(test)});
    }

    ~TChild()
    {
        if (FProcess.state() != QProcess::NotRunning)
            Crash();
    }

    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    // Whether the child says that, within the limit.
    testing::AssertionResult Says(const char* text)
    {
        const QDeadlineTimer deadline(kChildLimitMs);
        while (!FOutput.contains(QLatin1String(text))) {
            const bool more = FProcess.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
            FOutput += QString::fromLocal8Bit(FProcess.readAll());
            if (!more && !FOutput.contains(QLatin1String(text)))
                return testing::AssertionFailure() << "the child did not say " << text << ":\n" << FOutput.toStdString();
        }
        return testing::AssertionSuccess();
    }

    // Whether the child ends, within the limit, with its test passed.
    testing::AssertionResult Passes()
    {
        const bool ended = FProcess.waitForFinished(kChildLimitMs);
        FOutput += QString::fromLocal8Bit(FProcess.readAll());
        if (!ended)
            return testing::AssertionFailure() << "the child did not end:\n" << FOutput.toStdString();
        if (FProcess.exitStatus() != QProcess::NormalExit || FProcess.exitCode() != 0
            || !FOutput.contains(QLatin1String("[  PASSED  ] 1 test")) || FOutput.contains(QLatin1String(kWindow)))
            return testing::AssertionFailure() << "the child failed:\n" << FOutput.toStdString();
        return testing::AssertionSuccess();
    }

    // Ends the child as a crash would: nothing of its own runs.
    void Crash()
    {
        FProcess.kill();
        FProcess.waitForFinished(kChildLimitMs);
    }

private:
    QProcess FProcess;
    QString FOutput;
};

class SingleInstance : public testing::Test {
protected:
    void SetUp() override { ExpectSimulatedLibrary(); }

    // Starts Brelflash, then again: the second start ends, the first comes to the front.
    void StartTwice()
    {
        TChild first("First", Session.path());
        ASSERT_TRUE(first.Says(kReady));
        TChild second("Second", Session.path());
        EXPECT_TRUE(second.Passes());
        EXPECT_TRUE(first.Says(kFront));
        EXPECT_TRUE(first.Passes());
    }

    QStringList SessionFiles() const
    {
        return QDir(Session.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TSimBoot Sim; // the children load the simulated library and log their calls here
    QTemporaryDir Session; // the user's runtime folder
};

TEST_F(SingleInstance, ASecondStartEndsAndBringsTheFirstToTheFront)
{
    ASSERT_TRUE(Session.isValid());
    StartTwice();
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_init")), 1); // only the first opened the HID library
    EXPECT_EQ(SessionFiles(), QStringList()); // the first took its lock and socket away
}

TEST_F(SingleInstance, ACrashedCopyDoesNotBlockTheNextStart)
{
    ASSERT_TRUE(Session.isValid());
    {
        TChild crashed("First", Session.path());
        ASSERT_TRUE(crashed.Says(kReady));
        crashed.Crash();
    }
    EXPECT_EQ(SessionFiles(), (QStringList{QStringLiteral("Brelflash.lock"), QStringLiteral("Brelflash.socket")}));
    StartTwice();
}

TEST_F(SingleInstance, ACopyInAnotherSessionIsNotThisOne)
{
    QTemporaryDir otherSession;
    ASSERT_TRUE(Session.isValid() && otherSession.isValid());
    TChild mine("First", Session.path());
    TChild theirs("First", otherSession.path());
    EXPECT_TRUE(mine.Says(kReady));
    EXPECT_TRUE(theirs.Says(kReady));
}

} // namespace
