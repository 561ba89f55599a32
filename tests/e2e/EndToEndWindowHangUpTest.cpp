// A station whose line goes away in the middle of a queue, and reads and writes that do not complete,
// from the main window, offscreen, against the simulated station on a pseudo-terminal reached
// through a link, as a USB serial adapter is: it can be pulled and plugged in again under its name.
#include "core/FrameErrorList.h"
#include "tests/e2e/ExampleModel.h"
#include "tests/support/ModelDump.h"
#include "tests/support/NextDialog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"

#include <QTreeWidget>

namespace {

const QString kLink = QStringLiteral("ttyUSB0");
const QString kDisconnected = QStringLiteral("The device was disconnected.");
const QString kReadQuestion = QStringLiteral("The configuration here was not completely written to the station. Read "
                                             "the station and replace it? Answer No to keep it and write it again.");

// The configuration in a model dump: what the station reports of its outputs and version is not.
QString Configuration(const QString& dump)
{
    QStringList kept;
    for (const QString& line : dump.split(QLatin1Char('\n')))
        if (!line.startsWith(QLatin1String("gps ")) && !line.startsWith(QLatin1String("ais ")) &&
            !line.startsWith(QLatin1String("version ")))
            kept << line;
    return kept.join(QLatin1Char('\n'));
}

// The sentences that carry the configuration: without the switching of the outputs, whose values
// are the ones the station had when the queue began.
QStringList ConfigurationSentences(const QStringList& sentences)
{
    QStringList kept;
    for (const QString& s : sentences)
        if (!s.contains(QLatin1String("GPSCONF")) && !s.contains(QLatin1String("AIS_CONF")))
            kept << s;
    return kept;
}

class EndToEndWindowHangUp : public TWindowStationTest {
protected:
    // Connected to the example station, with edits that are not on the station.
    void ConnectAndEdit()
    {
        ShowWindow();
        Connect();
        ASSERT_EQ(Result(), "Ok");
        handler->Device(1)->Name = "EDITED MARK";
        handler->Device(0)->Message6[0].StartSlotB = 600;
        handler->CheckErrors();
        ASSERT_TRUE(Find<QPushButton>("btnAtoNWrite")->isEnabled());
    }

    // The example with the edits of ConnectAndEdit, as the station saves it.
    static TStationConfig Edited()
    {
        TStationConfig config = TStationConfig::Example();
        config.AtoNs[1].ACG[5] = "EDITED MARK";
        config.Schedules[{2111111, 6, 0}][7] = "600";
        return config;
    }

    // What the Write of the edited example sends.
    static QStringList EditedWrite()
    {
        QStringList sentences = kExampleWrite;
        const auto replace = [&](const QString& line, const QString& body) {
            sentences[sentences.indexOf(line)] = QString::fromLatin1(TSimStation::Frame(body).trimmed());
        };
        replace("$AIACG,992111112,1A,0050,0,1,1,WRECK MARK,0010010101,C*2B",
                "AIACG,992111112,1A,0050,0,1,1,EDITED MARK,0010010101,C");
        replace("$AICBR,002111111,06,0,2,0,100,2250,0,2,1,300,2250,C*03",
                "AICBR,002111111,06,0,2,0,100,2250,0,2,1,600,2250,C");
        return sentences;
    }

    // The window after the device went away: the port closed as any close leaves it, and why.
    void ExpectDisconnected() const
    {
        EXPECT_FALSE(PortOpen());
        EXPECT_EQ(window->StatusText(), kDisconnected);
        EXPECT_EQ(window->StatusColor(), QColor(Qt::red));
        EXPECT_EQ(Find<QPushButton>("FButtonOpenClose")->text(), "Open");
        EXPECT_TRUE(Find<QComboBox>("FComboBoxPortName")->isEnabled());
        for (const char* button : {"btnAtoNRead", "btnAtoNWrite", "btnClearConfig"})
            EXPECT_FALSE(Find<QPushButton>(button)->isEnabled()) << button;
        EXPECT_FALSE(Find<QWidget>("tabDeviceSettings")->isEnabled());
    }

    // The commands of the last queue that ran after the one at LIdx: none, when the queue ended there.
    static QStringList RunAfter(int LIdx)
    {
        TQueueHandler* queues = TQueueHandler::GetInstance();
        QStringList run;
        const QList<TQueueEntry>& entries = queues->CurrentQueue()->QueueCommands();
        for (qsizetype i = LIdx + 1; i < entries.size(); ++i)
            if (entries[i].Command->CmdError() != CE_None)
                run << entries[i].Command->Title();
        TQueueHandler::ReleaseInstance();
        return run;
    }

    // The index of the entry of that title in the last queue.
    static int EntryIndex(const QString& title)
    {
        TQueueHandler* queues = TQueueHandler::GetInstance();
        const QList<TQueueEntry>& entries = queues->CurrentQueue()->QueueCommands();
        int found = -1;
        for (qsizetype i = 0; i < entries.size() && found < 0; ++i)
            if (entries[i].Command->Title() == title)
                found = int(i);
        TQueueHandler::ReleaseInstance();
        return found;
    }
};

TEST_F(EndToEndWindowHangUp, AStationGoneDuringAReadLeavesTheConfigurationAsItWasAndThePortClosed)
{
    Start(TStationConfig::Example(), false, kLink);
    ConnectAndEdit();
    const QString before = Configuration(DumpModel());

    // Right after the identification: the blank AtoNs it made are the read's own, never the window's.
    station.Script("AIQ,ACF", {SR_HangUp, 0, 1, false, 1});
    Click("btnAtoNRead");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_TRUE(pty->HungUp());
    EXPECT_EQ(Result(), "Failed");
    EXPECT_EQ(Text("lblCommand"), "Read ACF");
    EXPECT_EQ(RunAfter(EntryIndex("Read ACF")), QStringList()) << "the queue ended where the line went";
    ExpectDisconnected();
    EXPECT_EQ(Configuration(DumpModel()), before);
    auto* list = Find<QTreeWidget>("lstDevices");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(0), "AtoN 2 (synthetic)");

    // Plugged in again: opening reads the station (nothing was left unwritten: no question).
    ASSERT_TRUE(pty->ComeBack());
    TNextDialog none(TNextDialog::Accept);
    Open();
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(none.Count(), 0) << none.Text().toStdString();
    EXPECT_EQ(Result(), "Ok");
    EXPECT_TRUE(PortOpen());
    EXPECT_EQ(Configuration(DumpModel()), Configuration(kExampleModel));
    EXPECT_EQ(window->StatusText(), "");

    // Pulled while no queue runs: the port closes all the same.
    pty->HangUp();
    ASSERT_TRUE(WaitUntil([&] { return window->StatusText() == kDisconnected; }, kQueueWaitMs));
    ExpectDisconnected();
    EXPECT_EQ(Result(), "Ok") << "the last queue's result stays";
}

TEST_F(EndToEndWindowHangUp, AStationGoneDuringAWriteKeepsTheEditsWhichTheReopenedReadAsksBeforeReplacing)
{
    Start(TStationConfig::Example(), false, kLink);
    ConnectAndEdit();
    const QString edited = Configuration(DumpModel());

    // The station has taken the clearing identification and holds nothing now.
    station.Script("SET,ATON-LIGHT", {SR_HangUp, 0, 1, false, 1});
    station.ClearReceived();
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Failed");
    EXPECT_EQ(Text("lblCommand"), "Write Light/Lantern");
    EXPECT_EQ(RunAfter(EntryIndex("Write Light/Lantern")), QStringList());
    ExpectDisconnected();
    EXPECT_TRUE(station.Config().AtoNs.isEmpty());
    EXPECT_EQ(Configuration(DumpModel()), edited);

    // Plugged in again: the automatic read asks, No keeps the edits with the pages to write them,
    // and the device on the line is identified all the same.
    ASSERT_TRUE(pty->ComeBack());
    {
        TNextDialog question(TNextDialog::Reject, [](QDialog& box) { EXPECT_EQ(box.objectName(), "ReadQuestion"); });
        station.ClearReceived();
        Open();
        EXPECT_TRUE(question.Answered());
        EXPECT_EQ(question.Text(), kReadQuestion);
    }
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueIdentify));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_TRUE(PortOpen());
    EXPECT_EQ(station.ReceivedKeys(), QStringList({"AIQ,VER"})) << "nothing read but the version";
    EXPECT_EQ(Text("lblDeviceVerVendor"), "KXRSIM");
    EXPECT_EQ(Configuration(DumpModel()), edited);
    EXPECT_TRUE(Find<QWidget>("tabDeviceSettings")->isEnabled());
    ASSERT_TRUE(Find<QPushButton>("btnAtoNWrite")->isEnabled());

    // Written again, whole.
    station.ClearReceived();
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_TRUE(PortOpen());
    QStringList sentences = ConfigurationSentences(EditedWrite());
    ASSERT_TRUE(sentences.removeOne("$AIAID,002111111,0,002111111,R,C*49")) << "an empty station needs no clearing";
    EXPECT_EQ(ConfigurationSentences(station.Received()), sentences);
    TStationConfig saved = station.SavedConfig();
    TStationConfig expected = Edited();
    expected.GPSConf = saved.GPSConf; // left off by the write the line cut short
    expected.AISConf = saved.AISConf;
    EXPECT_EQ(saved, expected) << saved.ToText().toStdString();

    // Written: a read replaces the configuration without asking.
    TNextDialog none(TNextDialog::Accept);
    Click("btnAtoNRead");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(none.Count(), 0) << none.Text().toStdString();
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(Configuration(DumpModel()), edited);
}

TEST_F(EndToEndWindowHangUp, AReadRefusedOrUnansweredLeavesTheConfigurationAsItWas)
{
    Start();
    ConnectAndEdit();
    const QString before = Configuration(DumpModel());
    struct Case {
        const char* key;
        EStationReply reply;
        const char* command; // where the read fails
    };
    for (const Case& c : {Case{"AIQ,ACF", SR_Nack, "Read ACF"}, Case{"AIQ,ACG", SR_Silent, "Read ACG"}}) {
        station.Script(c.key, {c.reply, 0, 1, false, 1});
        Click("btnAtoNRead");
        ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead)) << c.key;
        EXPECT_EQ(Result(), "Failed") << c.key;
        EXPECT_EQ(Text("lblCommand"), c.command);
        EXPECT_TRUE(PortOpen()) << c.key;
        EXPECT_EQ(Configuration(DumpModel()), before) << c.key;
        EXPECT_TRUE(Find<QPushButton>("btnAtoNWrite")->isEnabled()) << c.key;
    }
}

TEST_F(EndToEndWindowHangUp, AfterARefusedWriteTheProgressNamesTheRefusedCommandAndAReadAsksFirst)
{
    Start();
    ConnectAndEdit();

    // Refused at its first schedule: the write jumps to the restores and the save, which it leaves out.
    station.Script("AICBR", {SR_Nack, 0, 1, false, 1});
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Failed");
    EXPECT_EQ(Text("lblCommand"), "Write CBR");
    EXPECT_TRUE(PortOpen());

    // Yes reads what the station holds now: the write left its schedules out.
    {
        TNextDialog question(TNextDialog::Accept, [](QDialog& box) { EXPECT_EQ(box.objectName(), "ReadQuestion"); });
        station.ClearReceived();
        Click("btnAtoNRead");
        EXPECT_TRUE(question.Answered());
    }
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_TRUE(station.ReceivedKeys().contains("AIQ,AID"));
    EXPECT_EQ(handler->Device(1)->Name, "EDITED MARK");
    EXPECT_TRUE(handler->Device(0)->Message6.isEmpty());

    // Read: the next read asks nothing.
    TNextDialog none(TNextDialog::Accept);
    Click("btnAtoNRead");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(none.Count(), 0) << none.Text().toStdString();
}

} // namespace
