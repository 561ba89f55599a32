/*
 * Tests the update window through TBootFixture, which opens a TFormBoot, writes HEX files next to
 * the simulated bootloader and injects device arrival and removal. Each test reads the window's
 * log as lines of text and colour, and checks the simulator's call log (hid_open, hid_close, sent
 * frames) to see what reached the device. Open must come before Choose, because Choose passes the
 * file to the open form. Arrival with an accepted file first clears the log. Arrival with no
 * accepted file appends a blank line and the two red no-file lines.
 */
#include "updater/BootMain.h"

#include "tests/updater/BootWindow.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Logged in blue as the only line once a file is accepted; tests compare it verbatim.
const QString kInstruction = QStringLiteral(
    "Please unplug the USB-cable from Merivex, then connect the cable again. The 12/24 V supply voltage must be "
    "switched off during update. The update process starts automatically!");
// First of the two red lines logged when a bootloader arrives and no file is accepted; a refused
// file produces the same lines.
const QString kNoFile1
    = QStringLiteral("No update file opened! Please open the current version first before proceeding.");
const QString kNoFile2 = QStringLiteral("For help, please contact Tarvolin AG service");

using BootMain = TBootFixture;

// WindowSize maps logical ppi to one of three sizes. The cases place the steps between 107 and
// 107.52 ppi (112 % of 96) and between 129 and 129.6 ppi (135 % of 96), with values on both sides
// of each step.
TEST(BootMainSize, WindowSizeFollowsScreenDensity)
{
    struct Case {
        double ppi;
        QSize size;
    };
    const Case cases[] = {
        {72, {660, 520}},
        {96, {660, 520}},
        {107, {660, 520}},  // 111.46 %
        {107.52, {800, 600}}, // 112 %
        {120, {800, 600}},
        {129, {800, 600}},  // 134.4 %
        {129.6, {960, 720}}, // 135 %
        {144, {960, 720}},
        {192, {960, 720}},
    };
    // Streaming the ppi names the failing case in the output.
    for (const Case& c : cases)
        EXPECT_EQ(TFormBoot::WindowSize(c.ppi), c.size) << c.ppi;
}

// Right after opening, the window is idle with an empty log and a hidden progress panel, and its
// one-second timer is already running.
TEST_F(BootMain, ComponentsAtStart)
{
    TFormBoot& form = Open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Merivex Firmware Update"));
    EXPECT_EQ(form.BitBtnOpenCrypt->text(), QStringLiteral("Open update file"));
    EXPECT_EQ(form.Label12->text(), QStringLiteral("Update Firmware Version:"));
    EXPECT_TRUE(form.Edit_Crypt->isReadOnly());
    EXPECT_FALSE(form.Panel_ProgressBar->isVisible());
    EXPECT_FALSE(form.Image_Instruct->isVisible());
    EXPECT_EQ(form.ProgressBar_Flash->maximum(), 100);
    EXPECT_TRUE(form.Timer_Progress->isActive());
    EXPECT_EQ(form.Timer_Progress->interval(), 1000);
    EXPECT_TRUE(form.Idle());
    EXPECT_TRUE(LogLines(form).isEmpty());
    // The size must match what WindowSize gives for the primary screen, so the window sizes itself
    // at construction.
    EXPECT_EQ(form.size(), TFormBoot::WindowSize(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
    // Opening registers exactly one live device notification.
    EXPECT_EQ(Notifications.Live.size(), 1);
}

// Accepting a file only logs the instruction and shows the picture; no HID device is opened until
// a bootloader arrives.
TEST_F(BootMain, ChoosingAFileShowsTheInstruction)
{
    TFormBoot& form = Open();
    Choose(HexFirmware(20));
    EXPECT_EQ(LogLines(form), (QList<TLogLine>{{kInstruction, kLogBlue}}));
    EXPECT_EQ(form.Edit_Crypt->text(), FileName);
    EXPECT_TRUE(form.Image_Instruct->isVisible());
    // Nothing reached the device.
    EXPECT_EQ(Sim.CountStarting(QStringLiteral("hid_open")), 0);
}

// The button opens a QFileDialog; each TNextDialog answers the next dialog, first by rejecting it
// and then by choosing a path, and seeFilters records the name filters both times.
TEST_F(BootMain, TheButtonOffersHexFiles)
{
    TFormBoot& form = Open();
    const QString path = WriteHexFile(Sim, QStringLiteral("chosen.hex"), HexFirmware(6));
    QStringList filters;
    const auto seeFilters = [&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        // ASSERT_NE inside the lambda only leaves the lambda, so filters then stays empty and the
        // later comparison fails.
        ASSERT_NE(files, nullptr);
        filters = files->nameFilters();
    };
    {
        TNextDialog cancel(TNextDialog::Reject, seeFilters);
        form.BitBtnOpenCrypt->click();
        // Answered() proves that the click really opened a dialog.
        EXPECT_TRUE(cancel.Answered());
    }
    EXPECT_EQ(filters, QStringList{QStringLiteral("Hex-File (*.hex)")});
    EXPECT_TRUE(LogLines(form).isEmpty()); // cancelled: nothing happens
    {
        TNextDialog open(path, seeFilters);
        form.BitBtnOpenCrypt->click();
        EXPECT_TRUE(open.Answered());
    }
    EXPECT_EQ(form.Edit_Crypt->text(), path);
    EXPECT_EQ(LogTexts(form), QStringList{kInstruction});
}

// Each case first accepts a good file, so the test also shows that a refusal empties Edit_Crypt,
// hides the picture and replaces the log with one red line.
TEST_F(BootMain, BadFilesAreRefused)
{
    const QStringList good = HexFirmware(10);
    QStringList badChecksum = good;
    badChecksum[3].replace(badChecksum[3].size() - 1, 1, badChecksum[3].endsWith(QLatin1Char('0')) ? QStringLiteral("1") : QStringLiteral("0"));
    QStringList noEnd = good;
    // Dropping the last record removes the end-of-file record, as the expected error shows.
    noEnd.removeLast();
    QStringList afterEnd = good;
    afterEnd.append(good[1]);
    QStringList tooLong = good;
    tooLong[2] = HexRecord(0, 0, QByteArray(200, 'x'));
    struct Case {
        QString name;
        QString text;
        QString error;
    };
    const Case cases[] = {
        {QStringLiteral("checksum.hex"), badChecksum.join(QLatin1Char('\n')),
            QStringLiteral("Update file refused: line 4: record checksum error")},
        {QStringLiteral("empty.hex"), QString(), QStringLiteral("Update file refused: the file holds no HEX records")},
        {QStringLiteral("blank.hex"), QStringLiteral("\r\n\r\n  \r\n"),
            QStringLiteral("Update file refused: the file holds no HEX records")},
        {QStringLiteral("noend.hex"), noEnd.join(QLatin1Char('\n')), QStringLiteral("Update file refused: no end-of-file record")},
        {QStringLiteral("afterend.hex"), afterEnd.join(QLatin1Char('\n')),
            QStringLiteral("Update file refused: line 11: record after the end-of-file record")},
        {QStringLiteral("long.hex"), tooLong.join(QLatin1Char('\n')), QStringLiteral("Update file refused: line 3: record too long")},
        {QStringLiteral("text.hex"), QStringLiteral("Merivex firmware\n"), QStringLiteral("Update file refused: line 1: not a HEX record")},
    };
    TFormBoot& form = Open();
    for (const Case& c : cases) {
        Choose(good);
        ASSERT_EQ(LogTexts(form), QStringList{kInstruction});
        // OpenUpdateFile is called directly, with no dialog involved.
        form.OpenUpdateFile(WriteFile(Sim, c.name, c.text));
        EXPECT_EQ(LogLines(form), (QList<TLogLine>{{c.error, kLogRed}})) << c.name.toStdString();
        EXPECT_EQ(form.Edit_Crypt->text(), QString());
        EXPECT_FALSE(form.Image_Instruct->isVisible());
    }
    const QString missing = Sim.Path(QStringLiteral("missing.hex"));
    form.OpenUpdateFile(missing);
    // A path that cannot be read is quoted in full in the refusal.
    EXPECT_EQ(LogTexts(form), QStringList{QStringLiteral("Update file refused: cannot read ") + missing});

    // A refused file counts as none chosen.
    Notifications.Arrive(BootName());
    // mid(1) skips the earlier "cannot read" line: with no accepted file, the log is appended to,
    // not cleared.
    EXPECT_EQ(LogTexts(form).mid(1), (QStringList{QString(), kNoFile1, kNoFile2}));
    EXPECT_EQ(Sim.CountStarting(QStringLiteral("hid_open")), 0);
}

// LoadHexFile must give the same records for LF, CR-only and CRLF line breaks, and must ignore
// blank lines and spaces around records.
TEST_F(BootMain, FilesWithOtherLineBreaksAndBlankLines)
{
    const QStringList lines = HexFirmware(6);
    QStringList records;
    TFormBoot& form = Open();
    for (const QString& text : {lines.join(QLatin1Char('\n')), lines.join(QLatin1Char('\r')),
             QStringLiteral("\n  ") + lines.join(QStringLiteral("  \r\n")) + QStringLiteral("\r\n\r\n")}) {
        QString error;
        EXPECT_TRUE(TFormBoot::LoadHexFile(WriteFile(Sim, QStringLiteral("f.hex"), text), records, error)) << error.toStdString();
        EXPECT_EQ(records, lines);
    }
    (void)form;
}

// Without a file, each arrival appends a blank line plus the two red lines, and no device is even
// enumerated.
TEST_F(BootMain, ArrivalBeforeAFileIsChosen)
{
    TFormBoot& form = Open();
    for (int i = 0; i < 2; ++i)
        Notifications.Arrive(BootName());
    const QList<TLogLine> lines = LogLines(form);
    // 6 lines = two arrivals of three lines each.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[1], (TLogLine{kNoFile1, kLogRed}));
    EXPECT_EQ(lines[2], (TLogLine{kNoFile2, kLogRed}));
    EXPECT_EQ(lines[3].Text, QString());
    EXPECT_EQ(lines[4].Text, kNoFile1);
    EXPECT_EQ(Sim.CountStarting(QStringLiteral("hid_enumerate")), 0);
}

// The simulator has no bootloader, only two other HID devices.
TEST_F(BootMain, ArrivalOfAnUnrelatedDevice)
{
    Sim.Configure(QStringLiteral("bootloaders 0\nunrelated 2\n"));
    TFormBoot& form = Open();
    Choose(HexFirmware(8));
    Notifications.Arrive(QStringLiteral("/dev/hidraw-sim-other1"));
    // The first line is blank and, having no text fragment, has no colour; the instruction line is
    // gone because the log was cleared.
    EXPECT_EQ(LogLines(form), (QList<TLogLine>{{QString(), QColor()}, {QStringLiteral("Device arrival."), kLogBlue},
                                  {QStringLiteral("Cannot find and open Device!"), kLogRed},
                                  {QStringLiteral("Reconnect USB again!"), kLogBlue}}));
    EXPECT_TRUE(form.Idle());
    EXPECT_EQ(Sim.CountStarting(QStringLiteral("hid_open")), 0);

    // The unrelated device goes away while idle.
    Notifications.Remove(QStringLiteral("/dev/hidraw-sim-other1"));
    // Removal while idle appends a blank line and "Device removed."; mid(4) skips the four arrival
    // lines.
    EXPECT_EQ(LogTexts(form).mid(4), (QStringList{QString(), QStringLiteral("Device removed.")}));
}

// With two bootloaders present, the one device opened is closed again, no frame is sent, and the
// user is only asked to reconnect.
TEST_F(BootMain, TwoBootloadersLeaveNoneOpen)
{
    Sim.Configure(QStringLiteral("bootloaders 2\n"));
    TFormBoot& form = Open();
    Choose(HexFirmware(8));
    Notifications.Arrive(BootName());
    EXPECT_EQ(LogTexts(form), (QStringList{QString(), QStringLiteral("Device arrival."), QStringLiteral("Reconnect USB again!")}));
    EXPECT_TRUE(form.Idle());
    EXPECT_EQ(Sim.CountStarting(QStringLiteral("hid_open")), 1);
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_close")), 1);
    EXPECT_TRUE(Sim.Frames().isEmpty());
}

// The second arrival clears the first one's four lines, so the log ends with four lines, not
// eight.
TEST_F(BootMain, ArrivalWhileIdleClearsTheLog)
{
    Sim.Configure(QStringLiteral("bootloaders 0\n"));
    TFormBoot& form = Open();
    Choose(HexFirmware(8));
    Notifications.Arrive(BootName());
    Notifications.Arrive(BootName());
    EXPECT_EQ(LogTexts(form).size(), 4);
    EXPECT_EQ(LogTexts(form)[1], QStringLiteral("Device arrival."));
}

// The file is rewritten after it was accepted; the next arrival reads it again and refuses it
// before opening the device or sending any frame.
TEST_F(BootMain, AFileChangedOnDiskIsCheckedAgainBeforeTheErase)
{
    TFormBoot& form = Open();
    const QStringList good = HexFirmware(30);
    Choose(good);
    QStringList bad = good;
    // Replaces the checksum digits of the third record with "00".
    bad[2] = bad[2].left(bad[2].size() - 2) + QStringLiteral("00");
    // Guards against the record's checksum already having been 00, which would leave the record
    // valid.
    ASSERT_FALSE(TBootAtoN::CheckHexRecord(bad[2]).isEmpty());
    WriteHexFile(Sim, QStringLiteral("firmware.hex"), bad);
    Notifications.Arrive(BootName());
    EXPECT_EQ(LogLines(form), (QList<TLogLine>{{QString(), QColor()}, {QStringLiteral("Device arrival."), kLogBlue},
                                  {QStringLiteral("Update file refused: line 3: record checksum error"), kLogRed}}));
    EXPECT_TRUE(Sim.Frames().isEmpty());
    EXPECT_EQ(Sim.CountStarting(QStringLiteral("hid_open")), 0);
    EXPECT_TRUE(form.Idle());
    Notifications.Arrive(BootName());
    // After the refusal the window counts no file as chosen, so the next arrival appends the
    // no-file lines after the three existing ones.
    EXPECT_EQ(LogTexts(form).mid(3), (QStringList{QString(), kNoFile1, kNoFile2}));
}

// Each simulator configuration makes the version exchange fail. The window must log "n.a." and the
// error, close the device once, never send an erase frame and return to idle.
TEST_F(BootMain, ABootloaderWithoutAVersionIsLeftAlone)
{
    for (const QString& config : {QStringLiteral("silent 1\n"), QStringLiteral("bad_version_crc\n"),
             QStringLiteral("delay 1 3000\n"), QStringLiteral("write_fail_from 1\n")}) {
        Sim.Configure(config);
        // ClearLog resets the call counts, so the hid_close count applies to this pass only.
        Sim.ClearLog();
        TFormBoot& form = Open();
        Choose(HexFirmware(8));
        Notifications.Arrive(BootName());
        EXPECT_EQ(LogLines(form),
            (QList<TLogLine>{{QString(), QColor()}, {QStringLiteral("Device arrival."), kLogBlue},
                {QStringLiteral("n.a."), kLogBlue}, {QStringLiteral("Error: The bootloader does not answer!"), kLogRed},
                {QStringLiteral("Reconnect USB again!"), kLogBlue}}))
            << config.toStdString();
        EXPECT_FALSE(Sim.Frames().contains(QStringLiteral("frame erase")));
        EXPECT_EQ(Sim.Count(QStringLiteral("hid_close")), 1);
        EXPECT_TRUE(form.Idle());
        EXPECT_FALSE(form.Panel_ProgressBar->isVisible());
        EXPECT_TRUE(form.BitBtnOpenCrypt->isEnabled());
        // Destroys this pass's window before the next Open.
        Form.reset();
    }
}

// If HID initialisation fails, a critical box is shown and no notification stays registered. Files
// can still be chosen, a timer tick runs without a device, and closing never calls hid_exit.
TEST_F(BootMain, WindowWithoutTheHidLibrary)
{
    Sim.Configure(QStringLiteral("init_fail\n"));
    TFormBoot& form = Open();
    // The box appears later than Open returns, so the test waits for it up to kWaitMs.
    ASSERT_TRUE(WaitFor([&] { return Box(form, QStringLiteral("Brelflash")) != nullptr; }));
    QMessageBox* box = Box(form, QStringLiteral("Brelflash"));
    EXPECT_EQ(box->text(), QStringLiteral("Can't initialize HIDAPI library"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    ASSERT_TRUE(TNextDialog::AnswerOpen(box, TNextDialog::Accept));
    EXPECT_TRUE(Notifications.Live.isEmpty());
    Choose(HexFirmware(5));
    EXPECT_EQ(LogTexts(form), QStringList{kInstruction});
    // Calls the timer slot directly instead of waiting a second.
    form.Timer_ProgressTimer();
    form.close();
    Form.reset();
    EXPECT_EQ(Sim.Count(QStringLiteral("hid_exit")), 0);
}

} // namespace
