// Read, Write and Clear from the main window, offscreen, against the simulated station on a
// pseudo-terminal, through the real serial link.
#include "core/DeviceHandler.h"
#include "core/FrameErrorList.h"
#include "core/Settings.h"
#include "tests/e2e/ExampleModel.h"
#include "tests/support/ModelDump.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"

#include <QProgressBar>
#include <QTreeWidget>

namespace {

// The keys of the sentences in order, each run of equal keys given once.
QStringList Runs(const QStringList& keys)
{
    QStringList runs;
    for (const QString& key : keys)
        if (runs.isEmpty() || runs.last() != key)
            runs << key;
    return runs;
}

class EndToEndWindowReadWrite : public TWindowStationTest {
protected:
    // The meta data of the errors in the list, in order.
    static QStringList ErrorPlaces()
    {
        TErrorList* errors = TErrorList::GetInstance();
        QStringList places;
        for (const TErrorEntry& e : errors->Errors())
            places << e.MetaData;
        TErrorList::ReleaseInstance();
        return places;
    }

    QStringList DeviceEntries() const
    {
        QStringList entries;
        auto* list = Find<QTreeWidget>("lstDevices");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            entries << list->topLevelItem(i)->text(0);
        return entries;
    }
};

TEST_F(EndToEndWindowReadWrite, OpeningReadsTheStationAndAWrittenEditIsReadBack)
{
    Start();
    station.ClearReceived();
    Connect();

    EXPECT_EQ(DumpModel(), kExampleModel);
    EXPECT_EQ(DeviceEntries(), QStringList({"AtoN 0 (real)", "AtoN 1 (virtual)", "AtoN 2 (synthetic)"}));
    EXPECT_EQ(Text("lblDeviceVerVendor"), "KXRSIM");
    EXPECT_EQ(Text("lblDeviceVerSerial"), "SN-4711");
    EXPECT_EQ(Text("lblDeviceVerModel"), "MX-AT3");
    EXPECT_EQ(Text("lblDeviceVerFirmware"), "2.1.0");
    EXPECT_EQ(Text("lblDeviceVerHardware"), "1.2");
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(ResultColor(), QColor(6, 178, 37));
    EXPECT_EQ(Text("lblLastCommandQueue"), "Read Brelwick");
    EXPECT_EQ(Text("lblCommand"), "Restore AIS Settings");
    EXPECT_EQ(Find<QProgressBar>("pbarCom")->value(), 17);
    EXPECT_EQ(Find<QProgressBar>("pbarCom")->maximum(), 17);
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(Find<QWidget>("tabDeviceSettings")->isEnabled());
    EXPECT_EQ(Runs(station.ReceivedKeys()),
              QStringList({"GET,GPSCONF", "SET,GPSCONF", "GET,AIS_CONF", "SET,AIS_CONF", "AIQ,VER", "DEBUG,LED",
                           "GET,ATON-LIGHT", "GET,ATON-RACON", "GET,PWRCONF", "GET,REPEAT_CTRL", "GET,REPEAT_SART",
                           "AIQ,AID", "GET,FUNCTION_TYPE", "AIQ,ACF", "AIQ,ACG", "AIQ,CBR", "AIQ,MEB", "SET,GPSCONF",
                           "SET,AIS_CONF"}));

    // The example is a valid configuration: it can be written back at once.
    EXPECT_EQ(ErrorPlaces(), QStringList());
    EXPECT_TRUE(Find<QPushButton>("btnAtoNWrite")->isEnabled());

    // Edit as the device page does, then write.
    const TStationConfig given = station.Config();
    handler->Device(1)->Name = "EDITED MARK";
    handler->Device(0)->Message6[0].StartSlotB = 600;
    handler->CheckErrors();
    ASSERT_EQ(ErrorPlaces(), QStringList());
    ASSERT_TRUE(Find<QPushButton>("btnAtoNWrite")->isEnabled());
    station.ClearReceived();
    Click("btnAtoNWrite");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueWrite));
    EXPECT_EQ(Result(), "Ok");

    QStringList expected = kExampleWrite;
    auto replace = [&](const QString& line, const QString& body) {
        const qsizetype i = expected.indexOf(line);
        ASSERT_GE(i, 0) << line.toStdString();
        expected[i] = QString::fromLatin1(TSimStation::Frame(body).trimmed());
    };
    replace("$AIACG,992111112,1A,0050,0,1,1,WRECK MARK,0010010101,C*2B",
            "AIACG,992111112,1A,0050,0,1,1,EDITED MARK,0010010101,C");
    replace("$AICBR,002111111,06,0,2,0,100,2250,0,2,1,300,2250,C*03", "AICBR,002111111,06,0,2,0,100,2250,0,2,1,600,2250,C");
    EXPECT_EQ(station.Received(), expected);
    TStationConfig written = given;
    written.AtoNs[1].ACG[5] = "EDITED MARK";
    written.Schedules[{2111111, 6, 0}][7] = "600";
    EXPECT_EQ(station.SavedConfig(), written) << station.SavedConfig().ToText().toStdString();

    // Read back into a model that forgot the edit.
    handler->Device(1)->Name = "FORGOTTEN";
    Click("btnAtoNRead");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(DumpModel(), QString(kExampleModel)
                               .replace("[WRECK MARK]", "[EDITED MARK]")
                               .replace("B 2:1 slot 300 int 2250", "B 2:1 slot 600 int 2250"));
}

TEST_F(EndToEndWindowReadWrite, FindingsOfTheValidationHoldBackWriteUntilMended)
{
    Start(TStationConfig::WithFindings());
    Connect();
    EXPECT_EQ(Result(), "Ok");
    // Message 6 without destination, message 25 without channel B slot, message 6's channel B slot
    // on top of its channel A slot.
    EXPECT_EQ(ErrorPlaces(), QStringList({"DeviceData;0,DestinationMMSI,2,6,0,0", "DeviceData;0,StartSlot,5,25,0,1",
                                          "DeviceData;0,StartSlot,2,6,0,1"}));
    EXPECT_FALSE(Find<QPushButton>("btnAtoNWrite")->isEnabled());

    // Mended as the device page does.
    TDeviceData* real = handler->Device(0);
    real->Message6[0].DestinationMMSI = 211000002;
    real->Message6[0].StartSlotB = 300;
    real->Message25[0].StartUTCHourB = 6;
    real->Message25[0].StartUTCMinuteB = 16;
    real->Message25[0].StartSlotB = 20;
    real->Message25[0].SlotIntervalB = 900;
    handler->CheckErrors();
    EXPECT_EQ(ErrorPlaces(), QStringList());
    EXPECT_TRUE(Find<QPushButton>("btnAtoNWrite")->isEnabled());
}

TEST_F(EndToEndWindowReadWrite, PayloadsArrivingAfterTheReadEndedAreValidatedWithTheModel)
{
    Start();
    station.Script("AIQ,MEB", {SR_Held}); // as on a heavily loaded machine: the answer comes late
    Connect();
    EXPECT_EQ(Result(), "Ok") << "a payload read without answer does not fail the read";
    // Without their payloads the messages 6 have no destination yet.
    EXPECT_EQ(ErrorPlaces(), QStringList({"DeviceData;0,DestinationMMSI,2,6,0,0", "DeviceData;0,DestinationMMSI,3,6,1,0"}));
    EXPECT_FALSE(Find<QPushButton>("btnAtoNWrite")->isEnabled());

    // The answer arrives after the queue's end: the finished read still takes it into the model,
    // and the validation follows the model.
    const QByteArray answer = station.TakeHeld();
    ASSERT_TRUE(answer.startsWith("$AIMEB,")) << answer.toStdString();
    pty->SendRaw(answer);
    ASSERT_TRUE(WaitUntil([&] { return handler->Device(0)->Message6[1].DestinationMMSI == 211000001; }, kQueueWaitMs));
    EXPECT_EQ(DumpModel(), kExampleModel);
    EXPECT_EQ(ErrorPlaces(), QStringList());
    EXPECT_TRUE(Find<QPushButton>("btnAtoNWrite")->isEnabled());
}

// A station of another vendor is let go after the read, which changes nothing the user had: the
// configuration stays as it was, in the window and in the file saved at closing, and the status bar
// says why the port closed. Before, its stations replaced the user's and were saved.
TEST_F(EndToEndWindowReadWrite, AStationOfAnotherVendorIsDisconnectedAfterTheReadAndLeavesTheConfiguration)
{
    TStationConfig foreign = TStationConfig::Example();
    foreign.Version[3] = "ACME@";
    Start(foreign);
    handler->Device(0)->Name = "KEEP ME";
    handler->Repeater.Message8.GuardTime = 7;
    Connect();
    ASSERT_TRUE(station.ReceivedKeys().contains("AIQ,MEB")); // the whole read ran
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(window->StatusText(), "Port closed: the device on the line reported the vendor ACME and is not a "
                                    "Merivex station. The configuration here was kept.");
    EXPECT_EQ(window->StatusColor(), QColor(Qt::red));
    EXPECT_EQ(Result(), "Ok") << "the result of the read stays";
    EXPECT_EQ(Text("lblDeviceVerVendor"), "ACME");
    EXPECT_FALSE(Find<QWidget>("tabDeviceSettings")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("btnAtoNRead")->isEnabled());
    EXPECT_EQ(Find<QPushButton>("FButtonOpenClose")->text(), "Open");

    ASSERT_EQ(handler->DeviceCount(), 1);
    EXPECT_EQ(handler->Device(0)->Name, "KEEP ME");
    EXPECT_EQ(handler->Repeater.Message8.GuardTime, 7);
    EXPECT_EQ(Find<QTreeWidget>("lstDevices")->topLevelItemCount(), 1);
    window.reset();
    TIniFile saved;
    ASSERT_TRUE(saved.Load(folder.Path("Settings.ini")));
    EXPECT_TRUE(saved.ReadString("Main", "AtoN0").contains("KEEP ME"));
    EXPECT_TRUE(saved.ReadString("Main", "AtoN1").isEmpty());
    EXPECT_EQ(saved.ReadString("Main", "RepeaterMsg8"), "0,7");
}

TEST_F(EndToEndWindowReadWrite, ClearLeavesOneNewRealAtoNAndARefusedClearFails)
{
    Start();
    Connect();
    ASSERT_EQ(handler->DeviceCount(), 3);

    station.Script("AIQ,AID", {SR_Nack, 0, 1, false, 1}); // the first clear is refused
    Click("btnClearConfig");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueClear));
    EXPECT_EQ(Result(), "Failed");
    EXPECT_EQ(ResultColor(), QColor(Qt::red));
    EXPECT_EQ(Find<QProgressBar>("pbarCom")->property("barState").toString(), "error");
    EXPECT_EQ(handler->DeviceCount(), 3) << "a failed clear leaves the list";
    EXPECT_EQ(station.Config().AtoNs.size(), 3);

    Click("btnClearConfig");
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueClear));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(Find<QProgressBar>("pbarCom")->property("barState").toString(), "normal");
    ASSERT_EQ(handler->DeviceCount(), 1);
    EXPECT_TRUE(handler->Device(0)->RealAtoN());
    EXPECT_EQ(handler->AtoNStation(), 0u);
    EXPECT_EQ(DeviceEntries(), QStringList({"AtoN 0 (real)"}));
    EXPECT_TRUE(station.Config().AtoNs.isEmpty());
}

} // namespace
