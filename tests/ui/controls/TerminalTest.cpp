#include "ui/controls/Terminal.h"

#include "tests/support/TestWait.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class TerminalTest : public testing::Test {
protected:
    void SetUp() override { FTerminal = std::make_unique<TTerminal>(); }

    // Waits until the memo shows this text.
    testing::AssertionResult Shows(const QString& text) const
    {
        if (WaitUntil([&] { return FTerminal->Text() == text; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "shown: [" << FTerminal->Text().toStdString() << "]";
    }

    // Appends first, and makes the appends that appendMore does reach the memo in one batch: they are
    // made on the main thread while first is being drained, when the worker waits for that drain.
    void AppendInTheNextBatch(const QString& first, const std::function<void()>& appendMore) const
    {
        QTextDocument* doc = FTerminal->MemoTerminal()->document();
        QObject::connect(doc, &QTextDocument::contentsChanged, doc, appendMore, Qt::SingleShotConnection);
        FTerminal->AppendText(first);
    }

    void DoubleClickInside() const
    {
        QTest::mouseDClick(FTerminal->MemoTerminal()->viewport(), Qt::LeftButton);
    }

    std::unique_ptr<TTerminal> FTerminal;
};

QString Line(int i)
{
    return QStringLiteral("Line %1\r\n").arg(i, 4, 10, QLatin1Char('0'));
}

TEST_F(TerminalTest, StartsWithItsDefaultsAndTheHelpImageHidden)
{
    EXPECT_EQ(FTerminal->grpTerminal()->title(), "Terminal");
    EXPECT_EQ(FTerminal->grpTerminal()->toolTip(),
              "Double click on frame border to clear terminal - Double click inside terminal to pause");
    EXPECT_FALSE(FTerminal->InfoVisible());
    EXPECT_FALSE(FTerminal->Paused());
    EXPECT_EQ(FTerminal->MaxLines(), 1500);
    EXPECT_EQ(FTerminal->ClearToLines(), 1000);
    EXPECT_TRUE(FTerminal->MemoTerminal()->isReadOnly());
    FTerminal->SetInfoVisible(true);
    EXPECT_TRUE(FTerminal->InfoVisible());
}

TEST_F(TerminalTest, TextWithoutLineEndContinuesTheLine)
{
    FTerminal->AppendText("$PKXR,");
    FTerminal->AppendText("RES,ACK*hh\r");
    ASSERT_TRUE(Shows("$PKXR,RES,ACK*hh"));
    EXPECT_EQ(FTerminal->LineCount(), 1);
    // A CR LF split between two chunks is one line break.
    FTerminal->AppendText("\n --> $PKXR");
    ASSERT_TRUE(Shows("$PKXR,RES,ACK*hh\n --> $PKXR"));
    EXPECT_EQ(FTerminal->LineCount(), 2);
    FTerminal->AppendText(",GET\r\n");
    ASSERT_TRUE(Shows("$PKXR,RES,ACK*hh\n --> $PKXR,GET\n"));
    EXPECT_EQ(FTerminal->LineCount(), 2); // the last line break adds no empty line
}

TEST_F(TerminalTest, ALongBatchKeepsTheNewestThousandLines)
{
    AppendInTheNextBatch(QStringLiteral("first\r\n"), [this] {
        for (int i = 0; i < 1600; ++i)
            FTerminal->AppendText(Line(i));
    });
    ASSERT_TRUE(WaitUntil([&] { return FTerminal->Text().endsWith(QLatin1String("Line 1599\n")); }));
    EXPECT_EQ(FTerminal->LineCount(), 1000);
    EXPECT_TRUE(FTerminal->Text().startsWith(QLatin1String("Line 0600\n")));

    // Below the limit nothing is cut, however the lines are batched: 1000 + 499 lines stay.
    for (int i = 1600; i < 2099; ++i)
        FTerminal->AppendText(Line(i));
    ASSERT_TRUE(WaitUntil([&] { return FTerminal->Text().endsWith(QLatin1String("Line 2098\n")); }));
    EXPECT_EQ(FTerminal->LineCount(), 1499);
    // The 1500th line cuts again, keeping an unfinished last line as it is.
    FTerminal->AppendText(Line(2099) + "unfinished");
    ASSERT_TRUE(WaitUntil([&] { return FTerminal->Text().endsWith(QLatin1String("unfinished")); }));
    EXPECT_EQ(FTerminal->LineCount(), 1000);
    EXPECT_TRUE(FTerminal->Text().startsWith(QLatin1String("Line 1101\n")));
}

// Whatever batches a busy producer's lines come in: the memo never keeps 1500 lines, every cut leaves
// the newest 1000, and the newest line always stays.
TEST_F(TerminalTest, AnyBatchesStayBelowTheLimitAndKeepTheNewestLines)
{
    constexpr int kLines = 4000;
    int shownBefore = 0;
    int cuts = 0;
    const QObject watching; // ends the watch with this test's counts, before the terminal goes
    QObject::connect(FTerminal->MemoTerminal()->document(), &QTextDocument::contentsChanged, &watching, [&] {
        const int shown = FTerminal->LineCount();
        if (shown < shownBefore) {
            ++cuts;
            EXPECT_GE(shownBefore, 1500) << "cut below the limit";
            EXPECT_EQ(shown, 1000) << "cut to";
        }
        shownBefore = shown;
    });
    std::thread producer([this] {
        for (int i = 0; i < kLines; ++i)
            FTerminal->AppendText(Line(i));
    });
    int most = 0;
    const bool all = WaitUntil([&] {
        most = std::max(most, FTerminal->LineCount());
        return FTerminal->Text().endsWith(QStringLiteral("Line %1\n").arg(kLines - 1));
    });
    producer.join();
    ASSERT_TRUE(all) << FTerminal->Text().right(200).toStdString();
    EXPECT_LT(most, 1500);
    EXPECT_GE(cuts, 1);

    // What stays is the newest lines, whole and in order.
    const QStringList lines = FTerminal->Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 1000);
    ASSERT_LT(lines.size(), 1500);
    const int oldest = kLines - int(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i] + "\r\n", Line(oldest + i)) << "line " << i;
}

TEST_F(TerminalTest, DoubleClickInsidePausesAndTextMeanwhileIsLost)
{
    FTerminal->AppendText("before\r\n");
    ASSERT_TRUE(Shows("before\n"));
    DoubleClickInside();
    EXPECT_TRUE(FTerminal->Paused());
    EXPECT_EQ(FTerminal->grpTerminal()->title(), "Terminal(paused)");
    FTerminal->AppendText("while paused\r\n");
    ServeFor(50);
    DoubleClickInside();
    EXPECT_FALSE(FTerminal->Paused());
    EXPECT_EQ(FTerminal->grpTerminal()->title(), "Terminal");
    FTerminal->AppendText("after\r\n");
    EXPECT_TRUE(Shows("before\nafter\n"));

    // Changed texts show at once, the paused caption from its parts.
    FTerminal->SetCaption("Protokoll");
    FTerminal->SetPausedText("angehalten");
    FTerminal->SetHintClear("A");
    FTerminal->SetHintPause("B");
    FTerminal->SetPaused(true);
    EXPECT_EQ(FTerminal->grpTerminal()->title(), "Protokoll(angehalten)");
    EXPECT_EQ(FTerminal->grpTerminal()->toolTip(), "A - B");
}

TEST_F(TerminalTest, DoubleClickOnTheBorderClears)
{
    FTerminal->AppendText("one\r\ntwo");
    ASSERT_TRUE(Shows("one\ntwo"));
    QTest::mouseDClick(FTerminal->grpTerminal(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(FTerminal->Text(), "");
    EXPECT_EQ(FTerminal->LineCount(), 0);
    EXPECT_FALSE(FTerminal->Paused());
}

TEST_F(TerminalTest, AppendsFromSeveralThreadsArriveWholeAndInOrder)
{
    constexpr int kThreads = 4;
    constexpr int kAppends = 300; // below the line limit in total
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([this, t] {
            for (int i = 0; i < kAppends; ++i)
                FTerminal->AppendText(QStringLiteral("thread %1 text %2 ").arg(t).arg(i, 3, 10, QLatin1Char('0')) +
                                      QString(20, QChar('a' + t)) + QStringLiteral("\r\n"));
        });
    // The main thread serves the drains while the producers run.
    const int total = kThreads * kAppends;
    const bool all = WaitUntil([&] { return FTerminal->LineCount() >= total; });
    for (std::thread& p : producers)
        p.join();
    ASSERT_TRUE(all) << FTerminal->LineCount();
    ASSERT_TRUE(WaitUntil([&] { return FTerminal->LineCount() == total; }));

    int next[kThreads] = {};
    const QStringList lines = FTerminal->Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), total);
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '));
        ASSERT_EQ(parts.size(), 5) << line.toStdString();
        const int t = parts[1].toInt();
        ASSERT_TRUE(t >= 0 && t < kThreads) << line.toStdString();
        EXPECT_EQ(parts[3].toInt(), next[t]++) << line.toStdString();
        EXPECT_EQ(parts[4], QString(20, QChar('a' + t))) << line.toStdString();
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[t], kAppends);
}

TEST_F(TerminalTest, DestroyingWhileAThreadAppendsNeitherHangsNorCrashes)
{
    std::mutex terminalLock; // the producer's use of the terminal against its destruction
    bool gone = false;
    std::atomic<int> appended{0};
    std::thread producer([&] {
        for (;;) {
            {
                std::lock_guard lock(terminalLock);
                if (gone)
                    return;
                FTerminal->AppendText(QStringLiteral("text %1\r\n").arg(appended.fetch_add(1)));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    // Let the drains run a while, then stop serving so the worker waits inside its hand-off.
    ASSERT_TRUE(WaitUntil([&] { return FTerminal->LineCount() > 100; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        std::lock_guard lock(terminalLock);
        FTerminal.reset();
        gone = true;
    }
    producer.join();
    EXPECT_GT(appended.load(), 100);
}

TEST_F(TerminalTest, DestroyingWithTextWaitingForItsDrain)
{
    for (int i = 0; i < 50; ++i)
        FTerminal->AppendText(Line(i));
    FTerminal.reset(); // no serving before: the worker is in its hand-off or about to be
    SUCCEED();
}

} // namespace
