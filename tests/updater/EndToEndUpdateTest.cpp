// Whole updates through the window: real run-time loading of the simulated bootloader, device
// events injected in place of udev's, the worker and the progress timer running for real.
#include "updater/BootMain.h"

#include "tests/updater/BootWindow.h"

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Frames before the first program frame: version and erase.
constexpr int kFirstProgramFrame = 3;

const QString kArrival = QStringLiteral("Device arrival.");
const QString kUpdating = QStringLiteral("Erased. Updating...");
const QString kWarning = QStringLiteral("WARNING: Do NOT unplug Merivex or interrupt update during progress!");
const QString kSuccess = QStringLiteral("Update successfully finished.");
const QString kInterrupted = QStringLiteral("Error: Update interrupted!");
const QString kPlugIn = QStringLiteral("Plug in Device again!");
const QString kWriteFailed = QStringLiteral("Error: Writing to the device failed!");
const QString kStopQuestion = QStringLiteral(
    "An update is running. Stop it and close the window?\n\nThe station will be left without working firmware until "
    "it is updated again.");

// The question closing the window asks during an update: No is what Enter chooses.
void ExpectStopQuestion(QDialog& dialog)
{
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), QStringLiteral("StopQuestion"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Merivex Firmware Update"));
    EXPECT_EQ(box->text(), kStopQuestion);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
}

class EndToEndUpdate : public TBootFixture {
protected:
    // The frames the bootloader should see for the chosen file, up to the program frames.
    QStringList ProgramFrames(const QStringList& lines, int count) const
    {
        QStringList frames{QStringLiteral("frame version"), QStringLiteral("frame erase")};
        for (int i = 0; i < count; ++i)
            frames.append(QStringLiteral("frame program ") + lines[i]);
        return frames;
    }

    int ProgramFramesSeen() const { return Sim.CountStarting(QStringLiteral("frame program")); }

    // Nothing was called on a closed handle, and the device was closed exactly once.
    void ExpectClosedOnce() const
    {
        EXPECT_EQ(Sim.CountStarting(QStringLiteral("misuse")), 0) << Sim.Log().join('\n').toStdString();
        EXPECT_EQ(Sim.Count(QStringLiteral("hid_close")), 1);
        const QStringList log = Sim.Log();
        const QStringList after = log.mid(log.lastIndexOf(QStringLiteral("hid_close")) + 1);
        EXPECT_TRUE(after.isEmpty() || after == QStringList{QStringLiteral("hid_exit")}) << "a call after the close";
    }

    QString HoldFile(int frame, const QString& name = QStringLiteral("hold")) const
    {
        const QString path = Sim.Path(name + QString::number(frame));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    // The worker waits for the reply to that frame, the frame itself written, until the returned
    // file is removed.
    QString HoldReply(int frame, const QString& config = QString()) const
    {
        const QString path = HoldFile(frame, QStringLiteral("hold-reply"));
        Sim.Configure(config + QStringLiteral("hold_reply %1 %2\n").arg(frame).arg(path));
        return path;
    }

    // The worker's end, should it come late, reports no success. The worker has been joined by
    // now, its end handed to the main thread as a queued call: a call queued after it runs later.
    void ServeAndExpectNoSuccess(const TFormBoot& form) const
    {
        EXPECT_TRUE(form.BitBtnOpenCrypt->isEnabled()) << "the worker is still there";
        auto served = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(qApp, [served] { *served = true; }, Qt::QueuedConnection);
        EXPECT_TRUE(WaitFor([&] { return *served; }));
        EXPECT_FALSE(LogHas(form, kSuccess));
        EXPECT_FALSE(Sim.Frames().contains(QStringLiteral("frame jump")));
    }

    bool WaitLog(const QString& line) const
    {
        return WaitFor([&] { return Sim.Log().contains(line); });
    }

    // Updates with the lines and closes the window while the worker waits for the reply to its
    // 21st program frame, giving the answer to the question; the worker waits until Held is
    // removed. Whether the window closed.
    bool CloseDuringTheUpdate(const QStringList& lines, TNextDialog::TAnswer answer)
    {
        Held = HoldReply(kHeldFrame);
        TFormBoot& form = Update(lines);
        EXPECT_TRUE(WaitLog(QStringLiteral("hold reply %1").arg(kHeldFrame)));
        TNextDialog question(answer, ExpectStopQuestion);
        const bool closed = form.close();
        EXPECT_TRUE(question.Answered());
        return closed;
    }

    static constexpr int kHeldFrame = kFirstProgramFrame + 20;
    QString Held;
};

TEST_F(EndToEndUpdate, AFullUpdate)
{
    const QStringList lines = HexFirmware(450);
    ASSERT_GE(lines.filter(QStringLiteral(":02000004")).size(), 3);
    // The worker waits at chosen frames so progress can be seen at known lines.
    const int holds[] = {kFirstProgramFrame + 199, kFirstProgramFrame + 201, kFirstProgramFrame + 399,
        kFirstProgramFrame + 401};
    QString config;
    QStringList holdFiles;
    for (int frame : holds) {
        holdFiles.append(HoldFile(frame));
        config += QStringLiteral("hold %1 %2\n").arg(frame).arg(holdFiles.last());
    }
    Sim.Configure(config);
    TFormBoot& form = Update(lines);
    EXPECT_TRUE(form.Panel_ProgressBar->isVisible());
    EXPECT_FALSE(form.Idle());

    const int expected[] = {0, 44, 44, 88};
    for (int h = 0; h < 4; ++h) {
        ASSERT_TRUE(WaitLog(QStringLiteral("hold %1").arg(holds[h])));
        form.Timer_ProgressTimer();
        EXPECT_EQ(form.ProgressBar_Flash->value(), expected[h]) << "at frame " << holds[h];
        QFile::remove(holdFiles[h]);
    }
    ASSERT_TRUE(WaitFor([&] { return LogHas(form, kSuccess); }));
    EXPECT_EQ(form.ProgressBar_Flash->value(), 100);

    QStringList frames = ProgramFrames(lines, 450);
    frames.append(QStringLiteral("frame jump"));
    EXPECT_EQ(Sim.Frames(), frames);
    EXPECT_EQ(Sim.CountStarting(QStringLiteral("malformed")), 0);
    EXPECT_EQ(Sim.CountStarting(QStringLiteral("frame rejected")), 0);
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_set_nonblocking 0")), 1);
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_read_timeout 1000 -> 64")), 1); // the version, bounded
    EXPECT_EQ(form.RepeatCount(), 0);

    EXPECT_EQ(LogLines(form), (QList<TLogLine>{{QString(), QColor()}, {kArrival, kLogBlue},
                                  {QStringLiteral("Bootloader-Version: 1.4"), kLogBlue}, {QString(), QColor()},
                                  {kUpdating, kLogBlue}, {QString(), QColor()}, {kWarning, kLogRed},
                                  {QString(), QColor()}, {kSuccess, kLogBlue}}));

    // The final box comes on the next tick and again after OK while the device stays attached.
    ASSERT_TRUE(WaitFor([&] { return Box(form, QStringLiteral("Confimation")) != nullptr; }));
    QMessageBox* box = Box(form, QStringLiteral("Confimation"));
    EXPECT_EQ(box->text(), QStringLiteral("Update finished.\nPlease unplug Device from PC!\nThen press OK!"));
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_FALSE(form.Timer_Progress->isActive());
    ASSERT_TRUE(TNextDialog::AnswerOpen(box, TNextDialog::Accept));
    EXPECT_TRUE(form.Timer_Progress->isActive());
    ASSERT_TRUE(WaitFor([&] { return Box(form, QStringLiteral("Confimation")) != nullptr; }));

    // The application starts: the bootloader goes away (nothing logged), the application's
    // device arrives (nothing happens), OK makes the window idle.
    const int logged = static_cast<int>(LogLines(form).size());
    Notifications.Remove(BootName());
    Notifications.Arrive(QStringLiteral("/dev/hidraw9"));
    EXPECT_EQ(LogLines(form).size(), logged);
    ASSERT_TRUE(TNextDialog::AnswerOpen(Box(form, QStringLiteral("Confimation")), TNextDialog::Accept));
    EXPECT_TRUE(form.Idle());
    ExpectClosedOnce();
    Notifications.Remove(QStringLiteral("/dev/hidraw9"));
    EXPECT_EQ(LogTexts(form).mid(logged), (QStringList{QString(), QStringLiteral("Device removed.")}));
}

TEST_F(EndToEndUpdate, BlankLinesAreNoRecords)
{
    // Blank lines are not sent (a bootloader may refuse an empty record), and the update is
    // complete once every record is.
    const QStringList records = HexFirmware(12);
    QString text = QStringLiteral("\r\n");
    for (const QString& record : records)
        text += record + QStringLiteral("\r\n\r\n  \r\n");
    TFormBoot& form = Open();
    form.OpenUpdateFile(WriteFile(Sim, QStringLiteral("blank-lines.hex"), text));
    Notifications.Arrive(BootName());
    ASSERT_TRUE(WaitFor([&] { return LogHas(form, kSuccess); }));
    QStringList frames = ProgramFrames(records, static_cast<int>(records.size()));
    frames.append(QStringLiteral("frame jump"));
    EXPECT_EQ(Sim.Frames(), frames);
    EXPECT_EQ(form.ProgressBar_Flash->value(), 100);
}

TEST_F(EndToEndUpdate, LongRecordsTravelInSeveralReports)
{
    // 32 data bytes that all need escaping: each frame is longer than one 64-byte report.
    QByteArray control;
    for (int i = 0; i < 32; ++i)
        control.append(static_cast<char>(i % 3 == 0 ? 0x10 : i % 3 == 1 ? 0x01 : 0x04));
    const QStringList lines{HexRecord(4, 0, QByteArray::fromHex("0001")), HexRecord(0, 0x0000, control),
        HexRecord(0, 0x0020, control), QStringLiteral(":00000001FF")};
    TFormBoot& form = Update(lines);
    ASSERT_TRUE(WaitFor([&] { return LogHas(form, kSuccess); }));
    QStringList frames = ProgramFrames(lines, 4);
    frames.append(QStringLiteral("frame jump"));
    EXPECT_EQ(Sim.Frames(), frames);
    // version, erase, 1 + 2 + 2 + 1 program reports, jump; every one a full report
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_write 65")), 1 + 1 + 6 + 1);
    EXPECT_EQ(Sim.CountStarting(QStringLiteral("hid_write")), 1 + 1 + 6 + 1);
}

TEST_F(EndToEndUpdate, AnArrivalDuringAnUpdateChangesNothing)
{
    const QString hold = HoldFile(kFirstProgramFrame + 5);
    Sim.Configure(QStringLiteral("hold %1 %2\n").arg(kFirstProgramFrame + 5).arg(hold));
    TFormBoot& form = Update(HexFirmware(12));
    ASSERT_TRUE(WaitLog(QStringLiteral("hold %1").arg(kFirstProgramFrame + 5)));
    const QList<TLogLine> before = LogLines(form);
    Notifications.Arrive(QStringLiteral("/dev/hidraw5"));
    EXPECT_EQ(LogLines(form), before);
    EXPECT_EQ(Sim.CountStarting(QStringLiteral("hid_enumerate")), 1);
    QFile::remove(hold);
    ASSERT_TRUE(WaitFor([&] { return LogHas(form, kSuccess); }));
}

// Qt paints with the threads of the application's pool, which has one thread on a one-core
// machine: an update holding it froze the window until the update ended.
TEST_F(EndToEndUpdate, TheWindowPaintsWhileAnUpdateRunsWithAOneThreadPool)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    const int frame = kFirstProgramFrame + 5;
    const QString hold = HoldFile(frame);
    Sim.Configure(QStringLiteral("hold %1 %2\n").arg(frame).arg(hold));
    TFormBoot& form = Update(HexFirmware(12));
    ASSERT_TRUE(WaitLog(QStringLiteral("hold %1").arg(frame)));
    const QImage picture = form.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    EXPECT_FALSE(Sim.Log().contains(QStringLiteral("release %1").arg(frame)))
        << "the window painted only once the update went on";
    QFile::remove(hold);
    EXPECT_TRUE(WaitFor([&] { return LogHas(form, kSuccess); }));
    pool->setMaxThreadCount(threads);
}

TEST_F(EndToEndUpdate, AFailingWriteEndsTheUpdate)
{
    const int failing = 50;
    Sim.Configure(QStringLiteral("write_fail_from %1\n").arg(failing));
    const QStringList lines = HexFirmware(120);
    TFormBoot& form = Update(lines);
    ASSERT_TRUE(WaitFor([&] { return LogHas(form, kWriteFailed); }));
    EXPECT_EQ(LogLines(form).last(), (TLogLine{kWriteFailed, kLogRed}));
    EXPECT_EQ(Sim.Frames(), ProgramFrames(lines, failing - kFirstProgramFrame));
    EXPECT_EQ(Sim.Count(QStringLiteral("write fails %1").arg(failing)), 1); // no further write
    ServeAndExpectNoSuccess(form);

    // The station is gone or replugged: the update counts as interrupted.
    Notifications.Remove(BootName());
    EXPECT_EQ(LogTexts(form).mid(LogTexts(form).size() - 3), (QStringList{QString(), kInterrupted, kPlugIn}));
    EXPECT_TRUE(form.Idle());
    ExpectClosedOnce();
}

TEST_F(EndToEndUpdate, AFailingReadEndsTheUpdate)
{
    Sim.Configure(QStringLiteral("read_fail_from %1\n").arg(kFirstProgramFrame + 9));
    const QStringList lines = HexFirmware(40);
    TFormBoot& form = Update(lines);
    ASSERT_TRUE(WaitFor([&] { return LogHas(form, QStringLiteral("Error: Reading from the device failed!")); }));
    EXPECT_EQ(Sim.Frames(), ProgramFrames(lines, 10));
    EXPECT_FALSE(LogHas(form, kSuccess));
}

TEST_F(EndToEndUpdate, TheEraseMustBeConfirmed)
{
    struct Case {
        QString config;
        QString error;
    };
    const Case cases[] = {
        {QStringLiteral("bad_erase_crc\n"), QStringLiteral("Error: Erase failed!")},
        {QStringLiteral("read_fail_from 2\n"), QStringLiteral("Error: Reading from the device failed!")},
        // No answer within the erase's generous bound.
        {QStringLiteral("silent 2\n"), QStringLiteral("Error: The device does not confirm the erase!")},
    };
    for (const Case& c : cases) {
        Sim.Configure(c.config);
        Sim.ClearLog();
        TFormBoot& form = Update(HexFirmware(10));
        ASSERT_TRUE(WaitFor([&] { return LogHas(form, c.error); })) << c.config.toStdString();
        EXPECT_EQ(Sim.Frames(), (QStringList{QStringLiteral("frame version"), QStringLiteral("frame erase")}));
        EXPECT_EQ(LogLines(form).last().Colour, kLogRed);
        EXPECT_FALSE(LogHas(form, kSuccess));
        Form.reset();
    }
}

TEST_F(EndToEndUpdate, ASlowEraseIsWaitedFor)
{
    Sim.Configure(QStringLiteral("delay 2 1500\n"));
    const QStringList lines = HexFirmware(10);
    TFormBoot& form = Update(lines);
    ASSERT_TRUE(WaitFor([&] { return LogHas(form, kSuccess); }));
    QStringList frames = ProgramFrames(lines, 10);
    frames.append(QStringLiteral("frame jump"));
    EXPECT_EQ(Sim.Frames(), frames);
}

TEST_F(EndToEndUpdate, ProgramRepliesThatTimeOutAreCounted)
{
    Sim.Configure(QStringLiteral("silent 3\n"));
    const QStringList lines = HexFirmware(5);
    TFormBoot& form = Update(lines);
    ASSERT_TRUE(WaitFor([&] { return LogHas(form, kSuccess); }));
    EXPECT_EQ(form.RepeatCount(), 5);
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_read_timeout 200 -> 0")), 5);
    EXPECT_EQ(Sim.Frames().last(), QStringLiteral("frame jump"));
}

TEST_F(EndToEndUpdate, UnpluggingDuringTheUpdate)
{
    Sim.Configure(QStringLiteral("unplug_after 100\n"));
    const QStringList lines = HexFirmware(300);
    TFormBoot& form = Update(lines);
    ASSERT_TRUE(WaitLog(QStringLiteral("unplugged")));
    Notifications.Remove(BootName());
    EXPECT_TRUE(LogHas(form, kInterrupted));
    EXPECT_TRUE(LogHas(form, kPlugIn));
    EXPECT_TRUE(form.Idle());
    ExpectClosedOnce();
    EXPECT_EQ(Sim.Frames(), ProgramFrames(lines, 100 - kFirstProgramFrame + 1));
    ServeAndExpectNoSuccess(form);
    EXPECT_FALSE(Sim.Frames().contains(QStringLiteral("frame jump")));

    // Plugged in again, the update starts over.
    Sim.Configure(QString());
    Sim.ClearLog();
    Notifications.Arrive(BootName());
    ASSERT_TRUE(WaitFor([&] { return LogHas(form, kSuccess); }));
    EXPECT_EQ(Sim.Frames().size(), 2 + 300 + 1);
}

TEST_F(EndToEndUpdate, ARemovalStopsTheWorkerBeforeTheDeviceIsClosed)
{
    // Slow replies keep the worker busy; the device itself stays usable until it is closed.
    Sim.Configure(QStringLiteral("delay 3 20\n"));
    TFormBoot& form = Update(HexFirmware(450));
    ASSERT_TRUE(WaitFor([&] { return ProgramFramesSeen() >= 30; }));
    Notifications.Remove(BootName());
    const int sent = ProgramFramesSeen();
    EXPECT_LT(sent, 450);
    ExpectClosedOnce();
    EXPECT_EQ(LogTexts(form).mid(LogTexts(form).size() - 3), (QStringList{QString(), kInterrupted, kPlugIn}));
    ServeAndExpectNoSuccess(form);
    EXPECT_EQ(ProgramFramesSeen(), sent);
}

TEST_F(EndToEndUpdate, ClosingDuringTheUpdateAnsweredYesStopsIt)
{
    const QStringList lines = HexFirmware(450);
    EXPECT_TRUE(CloseDuringTheUpdate(lines, TNextDialog::Accept));
    EXPECT_FALSE(Form->isVisible());
    QFile::remove(Held); // the awaited reply comes after the answer
    Form.reset();
    // No frame after the answer, and no jump: the station stays in its bootloader.
    EXPECT_EQ(Sim.Frames(), ProgramFrames(lines, kHeldFrame - kFirstProgramFrame + 1));
    EXPECT_TRUE(Sim.Log().contains(QStringLiteral("release reply %1").arg(kHeldFrame)));
    ExpectClosedOnce();
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_exit")), 1);
}

TEST_F(EndToEndUpdate, ClosingDuringTheUpdateAnsweredNoLetsItFinish)
{
    const QStringList lines = HexFirmware(120);
    EXPECT_FALSE(CloseDuringTheUpdate(lines, TNextDialog::Reject));
    TFormBoot& form = *Form;
    EXPECT_TRUE(form.isVisible());
    QFile::remove(Held);
    ASSERT_TRUE(WaitFor([&] { return LogHas(form, kSuccess); }));
    QStringList frames = ProgramFrames(lines, 120);
    frames.append(QStringLiteral("frame jump"));
    EXPECT_EQ(Sim.Frames(), frames);
    EXPECT_EQ(form.ProgressBar_Flash->value(), 100);

    // Once the update has ended the window closes unasked.
    TNextDialog none(TNextDialog::Reject);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(none.Count(), 0);
}

// A file chosen during an update cleared its log and said to unplug the station while frames were
// still being written.
TEST_F(EndToEndUpdate, TheOpenButtonIsDisabledWhileTheUpdateRuns)
{
    struct Case {
        const char* name;
        QString config;
        std::function<void()> then; // after the worker goes on
        QString end;                           // the log line it ends with
    };
    const Case cases[] = {
        {"to its end", QString(), {}, kSuccess},
        {"with a failing write", QStringLiteral("write_fail_from 10\n"), {}, kWriteFailed},
        {"with a refused erase", QStringLiteral("bad_erase_crc\n"), {}, QStringLiteral("Error: Erase failed!")},
        {"by a removal", QStringLiteral("delay 3 20\n"),
            [this] {
                ASSERT_TRUE(WaitFor([&] { return ProgramFramesSeen() >= 5; }));
                Notifications.Remove(BootName());
            },
            kPlugIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim.ClearLog();
        // The worker waits for the erase reply.
        const QString hold = HoldReply(2, c.config);
        TFormBoot& form = Update(HexFirmware(450));
        ASSERT_TRUE(WaitLog(QStringLiteral("hold reply 2")));
        if (form.BitBtnOpenCrypt->isEnabled()) {
            QFile::remove(hold); // a click would choose a file while the update runs
            FAIL() << "the button is enabled during the update";
        }
        const QList<TLogLine> log = LogLines(form);
        QTest::mouseClick(form.BitBtnOpenCrypt, Qt::LeftButton);
        EXPECT_EQ(form.OpenDialog_Hex, nullptr);
        EXPECT_EQ(LogLines(form), log);
        EXPECT_EQ(form.Edit_Crypt->text(), FileName);

        QFile::remove(hold);
        if (c.then)
            c.then();
        ASSERT_TRUE(WaitFor([&] { return LogHas(form, c.end); }));
        EXPECT_TRUE(form.BitBtnOpenCrypt->isEnabled());
        Form.reset();
    }
}

TEST_F(EndToEndUpdate, AnUpdateStartingClosesTheFileDialogUnanswered)
{
    // The worker waits while the dialog could be open.
    const int frame = kFirstProgramFrame + 2;
    const QString hold = HoldReply(frame);
    TFormBoot& form = Open();
    const QStringList lines = HexFirmware(12);
    Choose(lines);
    const QString other = WriteHexFile(Sim, QStringLiteral("other.hex"), HexFirmware(8));
    {
        // The station is plugged in while the user looks for another file.
        TNextDialog open(other, [this](QDialog&) {
            Notifications.Arrive(BootName());
            EXPECT_TRUE(WaitLog(QStringLiteral("hold reply %1").arg(frame)));
        });
        form.BitBtnOpenCrypt->click();
        EXPECT_TRUE(open.Answered());
    }
    EXPECT_EQ(form.Edit_Crypt->text(), FileName);
    EXPECT_EQ(LogTexts(form).last(), kWarning);
    QFile::remove(hold);
    ASSERT_TRUE(WaitFor([&] { return LogHas(form, kSuccess); }));
    QStringList frames = ProgramFrames(lines, 12);
    frames.append(QStringLiteral("frame jump"));
    EXPECT_EQ(Sim.Frames(), frames);
}

} // namespace
