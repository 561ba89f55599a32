/*
 * Drives TSerialCom against pseudo-terminals and checks what reaches the device, what comes back
 * and on which thread each event runs. TPty hands the port a slave path and keeps the master side
 * for writing and reading. TRecorder counts and stores the port's events and flags any that should
 * run on the main thread but did not. The tests wait on the main thread with WaitUntil or
 * ServeFor, which is where open, close, error and receive events are expected. Further groups
 * check the line settings through PtyTermios, the settings text, the error texts and how port
 * names are found, numbered and merged.
 */
#include "core/SerialCom.h"

#include "core/MainThread.h"
#include "tests/core/SerialCom/PtyTermios.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestWait.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

// An upper bound in milliseconds, not a delay: reads and waits end as soon as their condition
// holds.
constexpr int kWaitMs = 10000;

// A pseudo-terminal: the port opens the slave by its path, the test holds the master side.
class TPty {
public:
    // The slave is closed at once so that only the port holds it open. The master is made
    // non-blocking so that Read and Write can keep their own time limits with poll. If openpty
    // fails, FMaster stays -1 and Ok reports it.
    TPty()
    {
        int slave = -1;
        char name[128] = {};
        if (openpty(&FMaster, &slave, name, nullptr, nullptr) != 0)
            return;
        ::close(slave);
        fcntl(FMaster, F_SETFL, fcntl(FMaster, F_GETFL) | O_NONBLOCK);
        FSlavePath = QString::fromLocal8Bit(name);
    }
    ~TPty() { CloseMaster(); }

    bool Ok() const { return FMaster >= 0; }
    int Master() const { return FMaster; }
    const QString& SlavePath() const { return FSlavePath; }

    void CloseMaster()
    {
        if (FMaster >= 0)
            ::close(FMaster);
        // Setting -1 makes a second call, such as the destructor after a test closed the master,
        // do nothing.
        FMaster = -1;
    }

    void Write(const QByteArray& data)
    {
        qsizetype done = 0;
        // Loops because a non-blocking write may take only part of the data. EAGAIN, EINTR or a
        // zero count wait up to 100 ms for room; any other error gives up and leaves the rest
        // unwritten.
        while (done < data.size()) {
            const ssize_t put = ::write(FMaster, data.constData() + done, size_t(data.size() - done));
            if (put > 0)
                done += put;
            else if (put < 0 && errno != EAGAIN && errno != EINTR)
                return;
            else
                waitFor(POLLOUT, 100);
        }
    }

    // Reads until count bytes came or timeoutMs passed.
    QByteArray Read(qsizetype count, int timeoutMs = kWaitMs)
    {
        QByteArray data;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            char buffer[4096];
            const ssize_t got = ::read(FMaster, buffer, sizeof buffer);
            if (got > 0)
                data.append(buffer, got);
            // The bytes of this pass count before the deadline is checked. So with the zero
            // timeout that Drain uses, exactly one read happens and Drain returns at most one
            // 4096-byte buffer.
            if (data.size() >= count || std::chrono::steady_clock::now() >= deadline)
                return data;
            // Polling only after an empty read lets a steady stream be read without pauses.
            if (got <= 0)
                waitFor(POLLIN, 20);
        }
    }

    // Whatever the port has written so far.
    QByteArray Drain() { return Read(std::numeric_limits<qsizetype>::max(), 0); }

private:
    void waitFor(short events, int ms)
    {
        pollfd fd{FMaster, events, 0};
        poll(&fd, 1, ms);
    }

    int FMaster = -1;
    QString FSlavePath;
};

// Records every event of a port, with the thread it ran on.
struct TRecorder {
    void Attach(TSerialCom& port)
    {
        // Each handler for an event expected on the main thread records whether it ran elsewhere;
        // OnText only collects.
        port.OnOpen = [this](TSerialCom*) { Opens++; OffMainThread |= !TMainThread::IsMainThread(); };
        port.OnClose = [this](TSerialCom*) { Closes++; OffMainThread |= !TMainThread::IsMainThread(); };
        port.OnError = [this](TSerialCom*, TSerialComError e) {
            Errors.append(TSerialCom::ErrorToStr(e));
            OffMainThread |= !TMainThread::IsMainThread();
        };
        port.OnText = [this](TSerialCom*, const QString& text) { Texts.append(text); };
        port.OnDataReceived = [this](TSerialCom*, const QByteArray& data) {
            Chunks.append(data);
            Received += data.size();
            OffMainThread |= !TMainThread::IsMainThread();
        };
        port.OnDataSent = [this](TSerialCom*, const QByteArray& data) {
            std::lock_guard lock(SentLock);
            Sent.append(data);
            SentOnMainThread |= TMainThread::IsMainThread();
        };
    }

    QList<QByteArray> SentPackets()
    {
        // Copies the list under the lock, so the test never reads it while the worker appends.
        std::lock_guard lock(SentLock);
        return Sent;
    }

    std::atomic<int> Opens{0};
    std::atomic<int> Closes{0};
    // Atomic because the closer thread in the close-during-traffic test reads it while the main
    // thread adds to it.
    std::atomic<qsizetype> Received{0};
    bool OffMainThread = false; // an event that must run on the main thread ran elsewhere
    QStringList Errors;
    QStringList Texts;
    QList<QByteArray> Chunks;
    std::mutex SentLock; // OnDataSent runs on the worker
    QList<QByteArray> Sent;
    bool SentOnMainThread = false;
};

// Repeats the letters A to Z, so a lost, doubled or reordered byte shows in a comparison; size 28,
// for example, gives A through Z and then AB.
QByteArray pattern(qsizetype size)
{
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char('A' + i % 26);
    return data;
}

class SerialComPty : public testing::Test {
protected:
    // A fatal failure here skips the test body, so no test runs without a pseudo-terminal. The
    // port is given the slave's full path.
    void SetUp() override
    {
        ASSERT_TRUE(Pty.Ok());
        Events.Attach(Port);
        Port.PortSettings()->PortName = Pty.SlavePath();
    }

    // Declared first, so destroyed last: the master side stays open until the port is gone.
    TPty Pty;
    TRecorder Events; // outlives the port, whose worker may still report while it ends
    TSerialCom Port;
};

// ---- receiving ----

struct TChunkCase {
    uint16_t BufferSize;
    qsizetype Bytes;
    QList<qsizetype> Chunks;
};

class SerialComChunks : public SerialComPty, public testing::WithParamInterface<TChunkCase> {};

TEST_P(SerialComChunks, ArriveInChunksOfBufferSizeAndTheRest)
{
    const TChunkCase& c = GetParam();
    Port.SetBufferSize(c.BufferSize);
    ASSERT_TRUE(Port.OpenCOMPort());
    // Serving for 100 ms before anything is written checks that opening alone hands up no chunk.
    ServeFor(100);
    EXPECT_TRUE(Events.Chunks.isEmpty()) << "nothing is handed up without traffic";

    const QByteArray data = pattern(c.Bytes);
    Pty.Write(data);
    ASSERT_TRUE(WaitUntil([&] { return Events.Received >= c.Bytes; }, kWaitMs));
    ServeFor(100);

    QList<qsizetype> sizes;
    for (const QByteArray& chunk : Events.Chunks)
        sizes.append(chunk.size());
    EXPECT_EQ(sizes, c.Chunks);
    // The joined chunks must equal the written pattern, so splitting neither loses nor reorders
    // bytes.
    EXPECT_EQ(Events.Chunks.join(), data);
    EXPECT_FALSE(Events.OffMainThread);
}

// Each chunk holds at most the buffer size: 3000 bytes at 1024 come as 1024, 1024 and 952, and 40
// bytes at 16 as 16, 16 and 8.
INSTANTIATE_TEST_SUITE_P(Sizes, SerialComChunks,
                         testing::Values(TChunkCase{1024, 3000, {1024, 1024, 952}},
                                         TChunkCase{1024, 1024, {1024}},
                                         TChunkCase{16, 40, {16, 16, 8}}));

// ---- sending ----

TEST_F(SerialComPty, SendWritesPacketsInOrderAndReportsThemOnTheWorker)
{
    ASSERT_TRUE(Port.OpenCOMPort());
    Port.Send("$AIAIQ,VER*00\r\n");
    Port.Send(pattern(500));
    const QByteArray expected = QByteArray("$AIAIQ,VER*00\r\n") + pattern(500);
    EXPECT_EQ(Pty.Read(expected.size()), expected); // no line ending is translated on the way
    // Each packet is reported once, as sent, not merged with the next one.
    ASSERT_TRUE(WaitUntil([&] { return Events.SentPackets().size() == 2; }, kWaitMs));
    EXPECT_EQ(Events.SentPackets(), (QList<QByteArray>{"$AIAIQ,VER*00\r\n", pattern(500)}));
    EXPECT_FALSE(Events.SentOnMainThread);
}

TEST_F(SerialComPty, SendWhileClosedReportsAndQueuesNothing)
{
    Port.Send("lost");
    EXPECT_EQ(Events.Errors, QStringList{"Port not yet opend"});

    ASSERT_TRUE(Port.OpenCOMPort());
    Port.Send("kept");
    EXPECT_EQ(Pty.Read(4), QByteArray("kept"));
    // The line keeps the order of sending: had "lost" been kept, it would come before this.
    Port.Send("next");
    EXPECT_EQ(Pty.Read(4), QByteArray("next"));
}

TEST_F(SerialComPty, AFailingHandlerCostsOnePassOnly)
{
    // sentCalls is atomic because OnDataSent runs on the worker. receivedCalls is a plain int
    // because OnDataReceived runs on the main thread.
    std::atomic<int> sentCalls{0};
    Port.OnDataSent = [&](TSerialCom*, const QByteArray&) {
        if (sentCalls++ == 0)
            throw std::runtime_error("handler failed");
    };
    int receivedCalls = 0;
    QByteArray received;
    Port.OnDataReceived = [&](TSerialCom*, const QByteArray& data) {
        if (receivedCalls++ == 0)
            throw std::runtime_error("handler failed");
        received += data;
    };
    ASSERT_TRUE(Port.OpenCOMPort());

    Port.Send("one");
    EXPECT_EQ(Pty.Read(3), QByteArray("one"));
    // Waiting for the first report makes sure the throwing pass is over before the next packet is
    // sent.
    ASSERT_TRUE(WaitUntil([&] { return sentCalls == 1; }, kWaitMs));
    Port.Send("two");
    EXPECT_EQ(Pty.Read(3), QByteArray("two"));
    Port.Send("end");
    EXPECT_EQ(Pty.Read(3), QByteArray("end")); // "one" is not written again before it

    Pty.Write("lost");
    // Waiting until the first chunk's handler has thrown keeps "lost" and "seen" in separate
    // chunks. received then shows that the failed chunk is not handed up again.
    ASSERT_TRUE(WaitUntil([&] { return receivedCalls == 1; }, kWaitMs));
    Pty.Write("seen");
    ASSERT_TRUE(WaitUntil([&] { return received == "seen"; }, kWaitMs));
}

// ---- opening ----

TEST_F(SerialComPty, OpenReportsItsStepsAndCallsOnOpen)
{
    ASSERT_TRUE(Port.OpenCOMPort());
    EXPECT_TRUE(Port.IsOpen());
    EXPECT_EQ(Events.Opens, 1);
    // PortName is already a full path, so the reported name and file name are the same text.
    EXPECT_EQ(Events.Texts, (QStringList{"Port Name: " + Pty.SlavePath(), "Port Filename: " + Pty.SlavePath()}));
    EXPECT_TRUE(Events.Errors.isEmpty());
}

TEST_F(SerialComPty, OpeningTwiceReportsPortAlreadyOpened)
{
    ASSERT_TRUE(Port.OpenCOMPort());
    EXPECT_FALSE(Port.OpenCOMPort());
    EXPECT_EQ(Events.Errors, QStringList{"Port already opened"});
    EXPECT_TRUE(Port.IsOpen());
    EXPECT_EQ(Events.Opens, 1);
}

TEST_F(SerialComPty, OpeningAMissingDeviceFails)
{
    Port.PortSettings()->PortName = QStringLiteral("ttyBrelwickMissing7");
    EXPECT_FALSE(Port.OpenCOMPort());
    EXPECT_FALSE(Port.IsOpen());
    EXPECT_EQ(Events.Errors, QStringList{"Could not open port"});
    // LastError keeps the errno of the failed open. A name without a directory is looked for under
    // /dev, as the second text shows, and "Invalid Handle" follows the failure.
    EXPECT_EQ(Port.LastError(), uint32_t(ENOENT));
    EXPECT_EQ(Events.Texts, (QStringList{"Port Name: ttyBrelwickMissing7",
                                         "Port Filename: /dev/ttyBrelwickMissing7", "Invalid Handle"}));
    EXPECT_EQ(Events.Opens, 0);
    Port.Send("x");
    EXPECT_EQ(Events.Errors.last(), "Port not yet opend");
}

TEST_F(SerialComPty, AFileThatIsNoTerminalIsNotOpenedAndStaysUntouched)
{
    TTestFolder folder;
    ASSERT_TRUE(folder.Write("Settings.ini", "[Main]\n"));

    Port.PortSettings()->PortName = folder.Path("Settings.ini");
    EXPECT_FALSE(Port.OpenCOMPort());
    EXPECT_FALSE(Port.IsOpen());
    EXPECT_EQ(Events.Errors, QStringList{"Could not open port"});
    // ENOTTY means the file was opened and then refused as no terminal. Its unchanged contents
    // show that nothing was written to it or truncated.
    EXPECT_EQ(Port.LastError(), uint32_t(ENOTTY));
    EXPECT_EQ(folder.Read("Settings.ini"), QByteArray("[Main]\n"));
}

TEST_F(SerialComPty, ReopensAfterClose)
{
    ASSERT_TRUE(Port.OpenCOMPort());
    Port.CloseCOMPort();
    EXPECT_FALSE(Port.IsOpen());
    EXPECT_EQ(Events.Closes, 1);
    Port.CloseCOMPort(); // closing a closed port says nothing
    EXPECT_EQ(Events.Closes, 1);

    ASSERT_TRUE(Port.OpenCOMPort());
    Pty.Write("again");
    // Data arriving after the reopen shows that the new worker reads again.
    ASSERT_TRUE(WaitUntil([&] { return Events.Received >= 5; }, kWaitMs));
    EXPECT_EQ(Events.Chunks.join(), QByteArray("again"));
}

// ---- line settings ----

struct TLineCase {
    uint32_t Baud;
    TDataBits DataBits;
    TParity Parity;
    TStopBits StopBits;
    char ExpectedParity;
    int ExpectedStopBits;
};

class SerialComLine : public SerialComPty, public testing::WithParamInterface<TLineCase> {};

TEST_P(SerialComLine, SettingsReachTheDevice)
{
    const TLineCase& c = GetParam();
    TPortSettings* s = Port.PortSettings();
    s->BaudRate = c.Baud;
    s->DataBits = c.DataBits;
    s->Parity = c.Parity;
    s->StopBits = c.StopBits;
    // Clears any request left from an earlier test, so the request checked below comes from this
    // open.
    ForgetLineRequests();
    ASSERT_TRUE(Port.OpenCOMPort());

    // What the kernel was asked for.
    const auto request = LastLineRequest();
    ASSERT_TRUE(request);
    // 14400 has no B constant and reaches the kernel as BOTHER with the rate itself.
    EXPECT_EQ(request->Baud, c.Baud);
    EXPECT_EQ(request->DataBits, c.DataBits == DataBits_7 ? 7 : 8);
    EXPECT_EQ(request->Parity, c.ExpectedParity);
    // A stop-bit setting of 1.5 is asked for as two, the only other choice termios offers, as the
    // Mark case shows.
    EXPECT_EQ(request->StopBits, c.ExpectedStopBits);

    // What the terminal holds now; a pseudo-terminal drops the data bits and parity enable only.
    const auto line = ReadLineState(Pty.Master());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Baud, c.Baud);
    EXPECT_EQ(line->StopBits, c.ExpectedStopBits);
    EXPECT_EQ(line->ParityKindOdd, c.ExpectedParity == 'O' || c.ExpectedParity == 'M');
    EXPECT_EQ(line->ParityKindStick, c.ExpectedParity == 'M' || c.ExpectedParity == 'S');
    // The port must turn off line editing, echo, signals and output processing, and with default
    // flags ask for no handshake.
    EXPECT_TRUE(line->Raw);
    EXPECT_FALSE(line->CtsFlow);
    EXPECT_FALSE(line->OutX);
}

INSTANTIATE_TEST_SUITE_P(Lines, SerialComLine,
                         testing::Values(TLineCase{9600, DataBits_7, Parity_Even, StopBits_1, 'E', 1},
                                         TLineCase{38400, DataBits_8, Parity_None, StopBits_1, 'N', 1},
                                         TLineCase{14400, DataBits_8, Parity_Odd, StopBits_2, 'O', 2},
                                         TLineCase{115200, DataBits_7, Parity_Mark, StopBits_1_5, 'M', 2},
                                         TLineCase{19200, DataBits_8, Parity_Space, StopBits_1, 'S', 1}));

TEST_F(SerialComPty, HandshakeFlagsReachTheDevice)
{
    // Each flag must show up as one termios bit: OutxCtsFlow as CRTSCTS, OutX as IXON, InX as
    // IXOFF and Parity as INPCK.
    TComFlags& flags = Port.PortSettings()->Flags;
    flags.OutxCtsFlow = true;
    flags.OutX = true;
    flags.InX = true;
    flags.Parity = true;
    ASSERT_TRUE(Port.OpenCOMPort());
    const auto line = ReadLineState(Pty.Master());
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->CtsFlow);
    EXPECT_TRUE(line->OutX);
    EXPECT_TRUE(line->InX);
    EXPECT_TRUE(line->ParityCheck);
}

// ---- closing ----

TEST_F(SerialComPty, CloseFromAnotherThreadDeliversOnCloseOnTheMainThread)
{
    ASSERT_TRUE(Port.OpenCOMPort());
    // CloseCOMPort runs off the main thread here, yet OnClose must arrive on the main thread,
    // which this main-thread wait lets happen.
    std::thread closer([&] { Port.CloseCOMPort(); });
    EXPECT_TRUE(WaitUntil([&] { return Events.Closes == 1; }, kWaitMs));
    closer.join();
    EXPECT_FALSE(Port.IsOpen());
    EXPECT_FALSE(Events.OffMainThread);
}

// Another thread closes while data flows both ways. Each time the freed descriptor number is taken by a
// file at once: a worker that still used the old handle would write into it.
TEST_F(SerialComPty, ClosingDuringTrafficNeverTouchesAReleasedHandle)
{
    constexpr int kCycles = 25;
    TTestFolder folder;
    QList<int> traps;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        // Reset each cycle, so the closer waits for a chunk from this cycle's traffic.
        Events.Received = 0;
        ASSERT_TRUE(Port.OpenCOMPort());
        // 3000 bytes coming in and eight 700-byte packets going out keep both directions busy when
        // the close comes.
        Pty.Write(pattern(3000));
        for (int i = 0; i < 8; ++i)
            Port.Send(pattern(700));
        std::thread closer([&] {
            // Close once the first chunk came up, while more bytes are still arriving.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
            while (Events.Received == 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            Port.CloseCOMPort();
        });
        // Closes counts across all cycles, so cycle n is done when it reaches n + 1.
        ASSERT_TRUE(WaitUntil([&] { return Events.Closes == cycle + 1; }, kWaitMs));
        closer.join();
        ASSERT_FALSE(Port.IsOpen());
        // open returns the lowest free descriptor number, which is how the trap takes the number
        // the port has just released.
        const int trap = ::open(QFile::encodeName(folder.Path(QString::number(cycle))).constData(),
                                O_RDWR | O_CREAT, 0600);
        ASSERT_GE(trap, 0);
        traps.append(trap);
        // Discards output the port wrote before the close, so it is not read as part of the next
        // cycle.
        Pty.Drain();
    }
    // A final pause lets any late write from a worker happen before the traps are checked.
    ServeFor(100);
    for (int trap : traps) {
        // Each trap must still be empty; its end offset is its size.
        EXPECT_EQ(lseek(trap, 0, SEEK_END), 0);
        ::close(trap);
    }
    EXPECT_EQ(Events.Opens, kCycles);
    EXPECT_FALSE(Events.OffMainThread);
}

TEST_F(SerialComPty, AHungUpLineIsClosedByTheWorkerWhichThenRests)
{
    QStringList order;
    // These replace the recorder's handlers, so close and error land in one list in the order they
    // ran.
    Port.OnClose = [&](TSerialCom*) {
        order << "close";
        Events.OffMainThread |= !TMainThread::IsMainThread();
    };
    Port.OnError = [&](TSerialCom*, TSerialComError e) {
        order << TSerialCom::ErrorToStr(e);
        Events.OffMainThread |= !TMainThread::IsMainThread();
    };
    ASSERT_TRUE(Port.OpenCOMPort());
    Pty.CloseMaster(); // the device goes, as a pulled USB adapter does

    // Both events must come from the hang-up alone, because the test itself never closes the port
    // before this.
    ASSERT_TRUE(WaitUntil([&] { return order.size() == 2; }, kWaitMs)) << order.join(", ").toStdString();
    EXPECT_EQ(order, QStringList({"close", "Device disconnected"})) << "closed first, then told why";
    EXPECT_FALSE(Port.IsOpen());
    EXPECT_FALSE(Events.OffMainThread);

    // Nothing needs the main thread meanwhile, so it simply sleeps through the measurement.
    timespec before{}, after{};
    // Process CPU time counts every thread, so with the main thread asleep, any time used is the
    // other threads'.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    const double cpuSeconds = double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9;
    EXPECT_LT(cpuSeconds, 0.5) << "a spinning worker burns about 2 s here";

    Port.CloseCOMPort();
    EXPECT_EQ(order.size(), 2) << "a closed port closes no more";
}

TEST(SerialComReplug, TheDeviceBackUnderItsNameOpensAgainAndOnlyItsGoingIsADisconnection)
{
    TTestFolder folder;
    // The port opens a symbolic link, so pointing the link elsewhere lets the same name reach a
    // new pseudo-terminal.
    const QByteArray link = QFile::encodeName(folder.Path("ttyUSB0"));
    TPty first;
    ASSERT_TRUE(first.Ok());
    ASSERT_EQ(::symlink(QFile::encodeName(first.SlavePath()).constData(), link.constData()), 0);
    TRecorder events;
    TSerialCom port;
    events.Attach(port);
    port.PortSettings()->PortName = folder.Path("ttyUSB0");
    ASSERT_TRUE(port.OpenCOMPort());
    first.CloseMaster();
    // Waits for both the close and the error that the hang-up brings.
    ASSERT_TRUE(WaitUntil([&] { return events.Closes == 1 && !events.Errors.isEmpty(); }, kWaitMs));

    // Plugged in again: the same name leads to the new device.
    TPty second;
    ASSERT_TRUE(second.Ok());
    // The old link is removed first because symlink does not replace an existing name.
    ASSERT_EQ(::unlink(link.constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(second.SlavePath()).constData(), link.constData()), 0);
    ASSERT_TRUE(port.OpenCOMPort());
    second.Write("$back\r\n");
    // 7 is the length of "$back" plus CR LF.
    ASSERT_TRUE(WaitUntil([&] { return events.Received == 7; }, kWaitMs));
    EXPECT_EQ(events.Chunks.join(), "$back\r\n");
    port.Send("sent");
    EXPECT_EQ(second.Read(4), "sent");

    port.CloseCOMPort();
    EXPECT_EQ(events.Closes, 2);
    EXPECT_EQ(events.Errors, QStringList{"Device disconnected"}) << "closed by the program: no disconnection";
    EXPECT_FALSE(events.OffMainThread);
}

TEST(SerialComLifetime, DestructionClosesTheOpenPortWithoutEvents)
{
    TPty pty;
    ASSERT_TRUE(pty.Ok());
    int closes = 0;
    {
        TSerialCom port;
        port.PortSettings()->PortName = pty.SlavePath();
        port.OnClose = [&](TSerialCom*) { ++closes; };
        ASSERT_TRUE(port.OpenCOMPort());
        pty.Write(pattern(2000)); // the worker is busy when it is told to end
    }
    EXPECT_EQ(closes, 0);
    // The slave was released: the terminal can be opened again at once, exclusively.
    TSerialCom again;
    again.PortSettings()->PortName = pty.SlavePath();
    // The master side is still open, so the slave path still exists for the second port.
    EXPECT_TRUE(again.OpenCOMPort());
}

// ---- settings ----

const QString kDefaultSettings =
    "COM1,115200,None,8,1,true,false,false,false,Disable,false,false,false,false,false,false,Disable,false";

TEST(SerialComSettings, DefaultsAndTheirText)
{
    TSerialCom port;
    EXPECT_EQ(port.SettingsToStr(), kDefaultSettings);
    EXPECT_EQ(port.BufferSize(), 1024);
    EXPECT_FALSE(port.IsOpen());
}

TEST(SerialComSettings, SeventeenFieldsChangeNothing)
{
    TSerialCom port;
    // This text has 17 fields, one fewer than the 18 that SettingsToStr writes, and is ignored as
    // a whole.
    port.StrToSettings("COM7,9600,Even,7,2,false,true,true,true,Enable,true,true,true,true,true,true,Toggle");
    EXPECT_EQ(port.SettingsToStr(), kDefaultSettings);
}

TEST(SerialComSettings, ABaudThatIsNoRateGives115200AndTheRestApplies)
{
    // Leading or trailing spaces, trailing letters, a sign, zero and a number too large all count
    // as no rate.
    for (const char* baud : {"fast", "", " 9600", "9600 ", "38400x", "-9600", "0", "99999999999"}) {
        TSerialCom port;
        port.PortSettings()->BaudRate = 38400;
        port.StrToSettings(QStringLiteral("COM4,%1,Odd,7,2,true,false,false,false,Enable,false,false,false,false,"
                                          "false,false,Enable,false")
                               .arg(QLatin1String(baud)));
        // 115200 comes from the failed parse, not from the 38400 set before, which is overwritten.
        EXPECT_EQ(port.PortSettings()->BaudRate, 115200u) << baud;
        EXPECT_EQ(port.PortSettings()->PortName, "COM4") << baud;
        EXPECT_EQ(port.PortSettings()->Parity, Parity_Odd) << baud;
        EXPECT_EQ(port.PortSettings()->DataBits, DataBits_7) << baud;
        EXPECT_EQ(port.PortSettings()->StopBits, StopBits_2) << baud;
        EXPECT_EQ(port.PortSettings()->Flags.DtrControl, DTRControl_Enable) << baud;
        EXPECT_EQ(port.PortSettings()->Flags.RtsControl, RTSControl_Enable) << baud;
    }
}

TEST(SerialComSettings, TextsAreCaseSensitiveAndUnknownOnesGiveDefaults)
{
    TSerialCom port;
    // Worked through: 'even' is no parity name, so None; 9 gives 8 and '1.50' gives 1. 'FALSE'
    // gives true, the sixth field's default. 'TRUE', 'yes', '1', 'True', 'x' and the empty field
    // give false, and 'handshake' and 'toggle' give Disable. 4800 is kept, and the nineteenth
    // field 'extra' is ignored.
    port.StrToSettings("ttyUSB0,4800,even,9,1.50,FALSE,TRUE,yes,1,handshake,True,x,,true,false,true,toggle,true,extra");
    EXPECT_EQ(port.SettingsToStr(),
              "ttyUSB0,4800,None,8,1,true,false,false,false,Disable,false,false,false,true,false,true,Disable,true");
}

TEST(SerialComSettings, EveryValueSurvivesTheRoundTrip)
{
    TSerialCom from;
    TSerialCom to;
    TPortSettings& s = *from.PortSettings();
    s.PortName = "/dev/ttyACM3";
    s.BaudRate = 14400;
    for (int p = Parity_None; p <= Parity_Space; ++p)
        for (int d = DataBits_7; d <= DataBits_8; ++d)
            for (int b = StopBits_1; b <= StopBits_2; ++b)
                for (int dtr = DTRControl_Disable; dtr <= DTRControl_Handshake; ++dtr)
                    for (int rts = RTSControl_Disable; rts <= RTSControl_Toggle; ++rts) {
                        s.Parity = TParity(p);
                        s.DataBits = TDataBits(d);
                        s.StopBits = TStopBits(b);
                        s.Flags.DtrControl = TDTRControl(dtr);
                        s.Flags.RtsControl = TRTSControl(rts);
                        to.StrToSettings(from.SettingsToStr());
                        // ASSERT stops at the first combination that fails to survive, instead of
                        // reporting every later one.
                        ASSERT_EQ(to.SettingsToStr(), from.SettingsToStr());
                    }
    // Each Boolean alone, against all others at their opposite.
    bool TComFlags::*const booleans[] = {&TComFlags::Binary,   &TComFlags::Parity,         &TComFlags::OutxCtsFlow,
                                         &TComFlags::OutxDsrFlow, &TComFlags::DsrSensitivity, &TComFlags::TXContinueOnXoff,
                                         &TComFlags::OutX,     &TComFlags::InX,            &TComFlags::ErrorChar,
                                         &TComFlags::Null,     &TComFlags::AbortOnError};
    for (bool value : {true, false}) {
        for (auto flag : booleans) {
            // With all other flags at the opposite value, a flag written to or read from the wrong
            // field shows as a difference.
            for (auto other : booleans)
                s.Flags.*other = !value;
            s.Flags.*flag = value;
            to.StrToSettings(from.SettingsToStr());
            ASSERT_EQ(to.SettingsToStr(), from.SettingsToStr());
            EXPECT_EQ(to.PortSettings()->Flags.*flag, value);
        }
    }
    // The name and rate are not changed in the loops and must still come through the last round
    // trip.
    EXPECT_EQ(to.PortSettings()->PortName, "/dev/ttyACM3");
    EXPECT_EQ(to.PortSettings()->BaudRate, 14400u);
}

TEST_F(SerialComPty, SettingsCannotChangeWhileOpen)
{
    ASSERT_TRUE(Port.OpenCOMPort());
    const QString before = Port.SettingsToStr();
    // While the port is open, each of these three calls reports that it is open and changes
    // nothing.
    Port.StrToSettings(kDefaultSettings);
    Port.SetBufferSize(10);
    Port.SetPortSettings(new TPortSettings);
    EXPECT_EQ(Events.Errors, QStringList(3, "Port already opened"));
    EXPECT_EQ(Port.SettingsToStr(), before);
    EXPECT_EQ(Port.BufferSize(), 1024);

    Port.CloseCOMPort();
    auto* given = new TPortSettings;
    given->BaudRate = 4800;
    // Once the port is closed, it keeps the given object itself, as the pointer comparison shows,
    // rather than copying its values.
    Port.SetPortSettings(given);
    EXPECT_EQ(Port.PortSettings(), given);
}

TEST(SerialComErrors, Texts)
{
    EXPECT_EQ(TSerialCom::ErrorToStr(SerialComError_Ok), "Ok");
    EXPECT_EQ(TSerialCom::ErrorToStr(SerialComError_PortAlreadyOpen), "Port already opened");
    EXPECT_EQ(TSerialCom::ErrorToStr(SerialComError_CouldNotOpenPort), "Could not open port");
    EXPECT_EQ(TSerialCom::ErrorToStr(SerialComError_PortNotOpen), "Port not yet opend");
    EXPECT_EQ(TSerialCom::ErrorToStr(SerialComError_Disconnected), "Device disconnected");
}

TEST(SerialComErrors, ReportedOnTheMainThreadWhenRaisedElsewhere)
{
    bool onMain = false;
    std::atomic<int> errors{0};
    TSerialCom port;
    port.OnError = [&](TSerialCom*, TSerialComError) {
        onMain = TMainThread::IsMainThread();
        ++errors;
    };
    // Send on a port that was never opened raises the error on this thread, yet the handler must
    // run on the main thread.
    std::thread sender([&] { port.Send("x"); });
    EXPECT_TRUE(WaitUntil([&] { return errors == 1; }, kWaitMs));
    sender.join();
    EXPECT_TRUE(onMain);
}

// ---- the port list ----

struct TMergeCase {
    const char* What;
    QStringList Devices;
    QStringList Extra;
    QStringList Expected;
};

TEST(SerialComPorts, MergeRules)
{
    // An extra name without COM, such as /dev/pts/4, is kept whole, while \Device\COM12 (USB)
    // becomes COM12.
    const TMergeCase cases[] = {
        {"sorted by number, a name without one first", {"ttyUSB1", "ttyS0", "ttyACM"}, {}, {"ttyACM", "ttyS0", "ttyUSB1"}},
        {"COM names by the number after COM", {"COM10", "COM2"}, {"COM1"}, {"COM1", "COM2", "COM10"}},
        {"an extra name is cut after its COM digits", {}, {"\\Device\\COM12 (USB)", "COM3x"}, {"COM3", "COM12"}},
        {"a COM text without digits keeps COM alone", {}, {"myCOM"}, {"COM"}},
        {"a name in both lists is listed once, whatever its case", {"ttyUSB0"}, {"TTYUSB0", "/dev/pts/4"},
         {"ttyUSB0", "/dev/pts/4"}},
        {"device names are taken as they are", {"COM5", "COM5"}, {"com5"}, {"COM5", "COM5"}},
        {"a COM name with a non-number after COM sorts first", {"COM3", "COMX1"}, {}, {"COMX1", "COM3"}},
        {"nothing", {}, {}, {}},
    };
    for (const TMergeCase& c : cases)
        EXPECT_EQ(TSerialCom::MergePorts(c.Devices, c.Extra), c.Expected) << c.What;
}

TEST(SerialComPorts, PortNumbers)
{
    const struct {
        const char* Name;
        int32_t Number;
    } cases[] = {{"COM1", 1},   {"COM", -1},          {"COM1a", -1},     {"ttyUSB12", 12}, {"/dev/pts/3", 3},
                 {"ttyS", -1},  {"tty99999999999", -1}, {"rfcomm0", 0}, {"", -1}};
    // The number is the run of digits that ends the name. A name that does not end in a digit, or
    // whose digits do not fit an int32, gives -1.
    for (const auto& c : cases)
        EXPECT_EQ(TSerialCom::PortNumber(c.Name), c.Number) << c.Name;
}

TEST(SerialComPorts, DevicesAreTtyEntriesWithADeviceAndAUart)
{
    TTestFolder sys;
    const auto entry = [&](const QString& name, bool device, const char* type) {
        // Each entry is a folder named like a tty. A device subfolder marks hardware behind it,
        // and a type file, when present, holds the UART type.
        ASSERT_TRUE(QDir(sys.Root()).mkpath(name + (device ? "/device" : "")));
        if (type) {
            ASSERT_TRUE(sys.Write(name + "/type", type));
        }
    };
    entry("tty0", false, nullptr);    // a virtual terminal
    entry("ttyS0", true, "4\n");      // a 16550A
    entry("ttyS1", true, "0\n");      // a reserved slot without UART
    entry("ttyUSB0", true, nullptr);  // a USB adapter
    entry("ttyACM2", true, nullptr);
    // tty0 has no device folder and ttyS1 has type 0, so both are left out; entries without a type
    // file are kept.
    EXPECT_EQ(TSerialCom::DevicePortNames(sys.Root()), (QStringList{"ttyACM2", "ttyS0", "ttyUSB0"}));
    // A root that does not exist gives an empty list, not an error.
    EXPECT_EQ(TSerialCom::DevicePortNames(sys.Path("missing")), QStringList());
}

TEST(SerialComPorts, FillPortsReplacesTheListWithThePorts)
{
    QStringList ports{"stale"};
    TSerialCom::FillPorts(ports, {"/dev/pts/7"});
    EXPECT_FALSE(ports.contains("stale"));
    EXPECT_TRUE(ports.contains("/dev/pts/7"));
    // FillPorts leaves the list equal to what GetPorts returns for the same extra names.
    EXPECT_EQ(ports, TSerialCom::GetPorts({"/dev/pts/7"}));
}

} // namespace
