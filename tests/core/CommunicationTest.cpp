/*
 * Tests the hub that takes raw bytes from the device, cuts them into NMEA sentences, flags each
 * sentence on its own, and passes raw traffic and sentences to attached observers on the main
 * thread. A recorder observer keeps every sentence with its flag, the raw data received and sent,
 * and whether each callback came on the main thread. SetUp attaches the recorder to the shared hub
 * instance and TearDown detaches it and releases the instance. Tests feed bytes from the test
 * thread, then serve the main thread for a few cycles so that sentences the hub's own thread hands
 * over can reach the recorder.
 */
#include "core/Communication.h"

#include "core/MainThread.h"
#include "tests/support/TestWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Length of one cycle as these tests count it; nextCycle, and the sleep in the last test, wait
// three times this.
constexpr int kCycleMs = 100;

// Observer that records every notification so that tests can compare what arrived, in order, with
// what they expect.
struct TRecorder : ICommunication {
    QList<QPair<QString, bool>> sentences;
    QList<QByteArray> sent;
    QList<QByteArray> received;
    // Starts true and is ANDed by each callback, so a single call off the main thread leaves it
    // false for the rest of the test.
    bool onMainThread = true;
    // Optional hook run after a sentence is recorded; one test uses it to throw from inside the
    // callback.
    std::function<void(const QString&)> onSentence;

    void DataSent(const QByteArray& d) override
    {
        onMainThread &= TMainThread::IsMainThread();
        sent.append(d);
    }
    void DataReceived(const QByteArray& d) override
    {
        onMainThread &= TMainThread::IsMainThread();
        received.append(d);
    }
    void NMEATelReceived(const QString& tel, bool ok) override
    {
        onMainThread &= TMainThread::IsMainThread();
        sentences.append({tel, ok});
        // The sentence is appended before the hook runs, so a hook that throws still leaves that
        // sentence counted once.
        if (onSentence)
            onSentence(tel);
    }
};

class CommunicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        hub = TCommunication::GetInstance();
        hub->Attach(&rec);
    }
    void TearDown() override
    {
        // hub is null when a test has already released the instance itself, so TearDown must not
        // detach or release a second time.
        if (hub) {
            hub->Detach(&rec);
            TCommunication::ReleaseInstance();
        }
    }
    // Hands the bytes to the hub as if they came from the device, on the test's thread.
    void feed(const char* text) { hub->DataReceived(QByteArray(text)); }
    // Serves the main thread for three cycles, long enough for a queued hand-off to reach the
    // recorder or for one too many to show.
    void nextCycle() { ServeFor(kCycleMs * 3); }

    TCommunication* hub = nullptr;
    TRecorder rec;
};

using Sentences = QList<QPair<QString, bool>>;

TEST_F(CommunicationTest, CutsSentencesAndFlagsEachOnItsOwn)
{
    const struct {
        const char* name;
        QList<const char*> chunks; // nullptr: let a cycle pass between chunks
        Sentences expected;
    } cases[] = {
        {"two in one chunk",
         {"$AIAIQ,VER*3C\r\n$PKXR,RES,ACK*1C\r\n"},
         {{"$AIAIQ,VER*3C\r\n", true}, {"$PKXR,RES,ACK*1C\r\n", true}}},
        {"split over two chunks", {"$AIAIQ,V", "ER*3C\r\n"}, {{"$AIAIQ,VER*3C\r\n", true}}},
        {"split over two cycles", {"$AIAIQ,V", nullptr, "ER*3C\r\n"}, {{"$AIAIQ,VER*3C\r\n", true}}},
        {"garbage before the start", {"\x01xx$ junk\r\n!?$AIAIQ,VER*3C\n"}, {{"$ junk\r\n", false}, {"!?$AIAIQ,VER*3C\n", false}}},
        {"noise dropped", {"noise noise\r\n", nullptr, "$AIAIQ,VER*3C\r\n"}, {{"$AIAIQ,VER*3C\r\n", true}}},
        {"bad checksum after a good one",
         {"$AIAIQ,VER*3C\r\n$AIAIQ,VER*3D\r\n"},
         {{"$AIAIQ,VER*3C\r\n", true}, {"$AIAIQ,VER*3D\r\n", false}}},
        {"bang before dollar", {"x!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26\r\n"},
         {{"!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26\r\n", true}}},
        {"no line feed yet", {"$AIAIQ,VER*3C\r"}, {}},
        // A line end wakes the hub at once; the sentence left open waits for its own line end.
        {"woken with a sentence left open",
         {"$AIAIQ,VER*3C\r\n$AIAIQ,V", "ER*3D\r\n"},
         {{"$AIAIQ,VER*3C\r\n", true}, {"$AIAIQ,VER*3D\r\n", false}}},
        {"many line ends in a row", {"\n\n$AIAIQ,VER*3C\r\n\n", "\n$AIAIQ,VER*3C\n"},
         {{"$AIAIQ,VER*3C\r\n", true}, {"$AIAIQ,VER*3C\n", true}}},
    };
    // Fed after every case to flush it; no case expects it, so seeing it as the last sentence
    // means the case's output has all arrived.
    const QString flushed = QStringLiteral("$AIAIQ,ACF*39\r\n"); // in no case
    for (const auto& c : cases) {
        // Cleared per case so each case is judged only on its own sentences; the flush sentence of
        // the case before is dropped here.
        rec.sentences.clear();
        for (const char* chunk : c.chunks) {
            if (chunk)
                feed(chunk);
            else
                nextCycle();
        }
        // Waits for at least the expected count; for the case expecting nothing this returns at
        // once.
        WaitUntil([&] { return rec.sentences.size() >= c.expected.size(); });
        nextCycle(); // room for a sentence too many
        EXPECT_EQ(rec.sentences, c.expected) << c.name;
        // Flush whatever the case left pending, and wait until the hub has handed it all over: the
        // sentence after the flush comes last.
        feed("\n$AIAIQ,ACF*39\r\n");
        // A newline comes before the flush sentence so any partial sentence left open is closed
        // first and cannot join it.
        ASSERT_TRUE(WaitUntil([&] { return !rec.sentences.isEmpty() && rec.sentences.last().first == flushed; }))
            << c.name;
    }
    // Checked once after all cases: every callback of every case must have run on the main thread.
    EXPECT_TRUE(rec.onMainThread);
}

TEST_F(CommunicationTest, RawTrafficReachesObserversOnTheMainThread)
{
    feed("$AIAIQ,VER*3C\r\n");
    // Checked straight after feed, with no serving in between: the raw chunk reaches observers
    // before feed returns.
    EXPECT_EQ(rec.received, (QList<QByteArray>{"$AIAIQ,VER*3C\r\n"}));

    // Sends from a worker thread and joins through TMainThread; the recorder must still see
    // DataSent on the main thread.
    std::thread worker([&] { hub->SendData("$AIAIQ,ACF*39\r\n"); });
    TMainThread::Join(worker);
    EXPECT_EQ(rec.sent, (QList<QByteArray>{"$AIAIQ,ACF*39\r\n"}));
    EXPECT_TRUE(rec.onMainThread);
}

TEST_F(CommunicationTest, AttachingTwiceNotifiesTwiceAndDetachRemovesOne)
{
    // A second attachment of the same observer; one sentence must now give two notifications.
    hub->Attach(&rec);
    feed("$AIAIQ,VER*3C\r\n");
    ASSERT_TRUE(WaitUntil([&] { return rec.sentences.size() == 2; }));
    // Detach removes one attachment only; the next sentence gives exactly one more notification,
    // and the extra cycle shows no second arrives.
    hub->Detach(&rec);
    feed("$AIAIQ,VER*3C\r\n");
    ASSERT_TRUE(WaitUntil([&] { return rec.sentences.size() == 3; }));
    nextCycle();
    EXPECT_EQ(rec.sentences.size(), 3);
}

TEST_F(CommunicationTest, PendingTextStaysBoundedOnNoise)
{
    // One kilobyte of 'x'; fed 1024 times it makes a megabyte.
    const QByteArray noChunk(1024, 'x');
    for (int i = 0; i < 1024; ++i)
        hub->DataReceived(noChunk); // 1 MB without a start character
    nextCycle();
    // With no '$' or '!' in the input nothing starts a sentence, so nothing is kept pending.
    EXPECT_EQ(hub->PendingSize(), 0);

    // The '$' opens a sentence, so the bytes after it stay pending until a line end, held to at
    // most kMaxPendingSentence.
    hub->DataReceived(QByteArray("$"));
    for (int i = 0; i < 1024; ++i)
        hub->DataReceived(noChunk); // 1 MB of a sentence whose line feed never comes
    nextCycle();
    EXPECT_LE(hub->PendingSize(), TCommunication::kMaxPendingSentence);

    // The line end closes the capped sentence; the sentence after it must still be read whole and
    // flagged valid.
    feed("\r\n$AIAIQ,VER*3C\r\n");
    ASSERT_TRUE(WaitUntil([&] { return !rec.sentences.isEmpty(); }));
    EXPECT_EQ(rec.sentences.last(), qMakePair(QStringLiteral("$AIAIQ,VER*3C\r\n"), true));
}

TEST_F(CommunicationTest, AFailingObserverCostsOnlyItsCycleAndNothingTwice)
{
    int calls = 0;
    // Only the first call throws; the hub must survive it, not deliver that sentence again, and
    // deliver the next sentence once.
    rec.onSentence = [&](const QString&) {
        if (++calls == 1)
            throw std::runtime_error("observer failed");
    };
    feed("$AIAIQ,VER*3C\r\n");
    ASSERT_TRUE(WaitUntil([&] { return calls == 1; }));
    nextCycle();
    nextCycle();
    // Still one after two more cycles: the sentence whose observer threw is not handed over again.
    EXPECT_EQ(rec.sentences.size(), 1);
    feed("$AIAIQ,ACF*39\r\n");
    ASSERT_TRUE(WaitUntil([&] { return rec.sentences.size() == 2; }));
    nextCycle();
    EXPECT_EQ(rec.sentences.size(), 2);
    EXPECT_EQ(rec.sentences.last().first, QStringLiteral("$AIAIQ,ACF*39\r\n"));
}

TEST_F(CommunicationTest, DestroyingTheHubWhileItWaitsInAHandOffEnds)
{
    // Two sentences, so a second waits behind the hand-off of the first while nobody serves the
    // main thread.
    feed("$AIAIQ,VER*3C\r\n$AIAIQ,VER*3C\r\n");
    // Do not serve: the hub thread is now blocked handing its first sentence to the main thread (or,
    // woken late, about to).
    std::this_thread::sleep_for(std::chrono::milliseconds(kCycleMs * 3));
    hub->Detach(&rec);
    TCommunication::ReleaseInstance(); // returns, rather than waiting for a hand-off nobody serves
    // Cleared so TearDown neither detaches nor releases the instance again.
    hub = nullptr;
    // Nothing was delivered, since the main thread was never served before the hub was released.
    EXPECT_TRUE(rec.sentences.isEmpty());
}

} // namespace
