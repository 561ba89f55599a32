// The main window's settings keys, the File menu with its recent files and the Language menu.
#include "ui/window/UnitMain.h"

#include "core/DeviceData.h"
#include "core/DeviceHandler.h"
#include "core/FrameErrorList.h"
#include "core/Language.h"
#include "core/SerialCom.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/UnwritableFile.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WorkFolder.h"
#include "ui/pages/FrameDeviceData.h"
#include "ui/window/SerialComControl.h"
#include "ui/editors/CoordinateEdit.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

const QString kSerial57600 = QStringLiteral(
    "/dev/ttyS7,57600,None,8,1,true,false,false,false,Disable,false,false,false,false,false,false,Disable,false");

// The system's words for an error number.
QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString DeviceKey(int i, uint64_t mmsi)
{
    TDeviceData device;
    device.MMSI = mmsi;
    return QStringLiteral("AtoN%1=%2\n").arg(i).arg(device.GetSettings());
}

class UnitMainFilesTest : public testing::Test {
protected:
    void SetUp() override { FHandler = TDeviceHandler::GetInstance(); }
    void TearDown() override
    {
        FWindow.reset();
        TDeviceHandler::ReleaseInstance();
    }

    void Start(const QString& settings = QString())
    {
        if (!settings.isEmpty())
            FFolder.Write(QStringLiteral("Settings.ini"), settings.toUtf8());
        FWindow = std::make_unique<TFormMain>();
    }
    void Restart()
    {
        FWindow.reset();
        FWindow = std::make_unique<TFormMain>();
    }

    template <class T>
    T* Find(const char* name) const
    {
        T* child = FWindow->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    QMenu* RecentMenu() const { return Find<QMenu>("mnuLoadRecent"); }

    // The keys of section "Main" in the saved file, in file order.
    QStringList SavedMainKeys() const
    {
        QStringList keys;
        bool main = false;
        for (const QString& line : QString::fromUtf8(FFolder.Read("Settings.ini")).split(QStringLiteral("\r\n"))) {
            if (line.startsWith('['))
                main = line == "[Main]";
            else if (main && line.contains('='))
                keys.append(line.left(line.indexOf('=')));
        }
        return keys;
    }
    QString SavedValue(const QString& key) const
    {
        const QRegularExpression re(QStringLiteral("\r\n") + key + QStringLiteral("=([^\r]*)\r\n"));
        return re.match(QString::fromUtf8(FFolder.Read("Settings.ini"))).captured(1);
    }
    QString Path(const QString& name) const { return FFolder.Path(name); }

    TWorkFolder FFolder;
    TDeviceHandler* FHandler = nullptr;
    std::unique_ptr<TFormMain> FWindow;
};

TEST_F(UnitMainFilesTest, SettingsRoundTripWithTheMainKeysInTheirOrder)
{
    Start(QStringLiteral("[Main]\nWindowBounds=30,40,1100,700\nLanguage=English\nExpertMode=TRUE\nSchedulerPayloadEditTab=1\n"
                         "SerialCom=") + kSerial57600 + QStringLiteral("\n") + DeviceKey(0, 992000001) + DeviceKey(1, 992000002)
          + QStringLiteral("LightConfig=1\nRaconConfig=2\nRepeaterMsg6=1,20\nRepeaterMsg8=2,10\nRepeaterMsg21=3,15,2.5\n"
                           "RepeaterMsgSART=1\n"));
    ASSERT_EQ(FHandler->DeviceCount(), 2);
    EXPECT_EQ(FWindow->pos(), QPoint(30, 40));
    EXPECT_EQ(FWindow->size(), QSize(1100, 700));
    FWindow->close();

    // The single message page, asked before the window, writes its editor's tab first.
    EXPECT_EQ(SavedMainKeys(),
              QStringList({"PayloadEditTab", "WindowBounds", "Language", "RecentFiles", "TabPage", "SerialCom",
                           "ExpertMode", "SchedulerPayloadEditTab", "MapTileServer", "AtoN0", "AtoN0_Message",
                           "AtoN0_Channel", "AtoN1", "AtoN1_Message", "AtoN1_Channel", "LightConfig", "RaconConfig", "RepeaterMsg6", "RepeaterMsg8", "RepeaterMsg21",
                           "RepeaterMsgSART"}));
    EXPECT_EQ(SavedValue("WindowBounds"), "30,40,1100,700");
    EXPECT_EQ(SavedValue("RecentFiles"), "");
    EXPECT_EQ(SavedValue("TabPage"), "0");
    EXPECT_TRUE(SavedValue("SerialCom").contains(",57600,None,8,1,")) << SavedValue("SerialCom").toStdString();
    EXPECT_EQ(SavedValue("ExpertMode"), "TRUE");
    EXPECT_EQ(SavedValue("SchedulerPayloadEditTab"), "1") << "the payload editor's tab of the device page";
    EXPECT_EQ(SavedValue("LightConfig"), "1");
    EXPECT_EQ(SavedValue("RaconConfig"), "2");
    EXPECT_EQ(SavedValue("RepeaterMsg6"), "1,20");
    EXPECT_EQ(SavedValue("RepeaterMsg8"), "2,10");
    EXPECT_EQ(SavedValue("RepeaterMsg21"), "3,15,2.5");
    EXPECT_EQ(SavedValue("RepeaterMsgSART"), "1");

    FHandler->ClearDevices();
    FHandler->Light.Config = LRC_DIS;
    Restart();
    ASSERT_EQ(FHandler->DeviceCount(), 2);
    EXPECT_EQ(FHandler->Device(1)->MMSI, 992000002u);
    EXPECT_EQ(FHandler->Light.Config, LRC_SEQ);
    EXPECT_EQ(FHandler->Repeater.Message21.Range, 2.5);
    EXPECT_TRUE(FWindow->ExpertMode());
}

TEST_F(UnitMainFilesTest, DeviceKeysLoadUpToTheFirstGapAndAtLeastOneDevice)
{
    Start(QStringLiteral("[Main]\nLanguage=English\n"));
    ASSERT_EQ(FHandler->DeviceCount(), 1);
    EXPECT_EQ(FHandler->AtoNStation(), FHandler->Device(0)->MMSI);
    EXPECT_EQ(FHandler->Device(0)->MMSI, TDeviceData().MMSI);

    FWindow.reset();
    Start(QStringLiteral("[Main]\n") + DeviceKey(0, 992000001) + DeviceKey(1, 992000002) + DeviceKey(3, 992000004));
    ASSERT_EQ(FHandler->DeviceCount(), 2);
    EXPECT_EQ(FHandler->Device(1)->MMSI, 992000002u);
    EXPECT_EQ(FHandler->AtoNStation(), 992000001u);
}

TEST_F(UnitMainFilesTest, WindowBoundsTakeTheNumbersBeforeTheFirstThatIsNone)
{
    Start(QStringLiteral("[Main]\nWindowBounds=30,40,1100,700\n"));
    EXPECT_EQ(FWindow->size(), QSize(1100, 700));
    FFolder.Write("Settings.ini", "[Main]\nWindowBounds=50,60,wide,300\n");
    Action("mnuLoad")->trigger();
    EXPECT_EQ(FWindow->pos(), QPoint(50, 60));
    EXPECT_EQ(FWindow->size(), QSize(1100, 700)) << "width and height stay";

    FFolder.Write("Settings.ini", "[Main]\nWindowBounds=70,80,900\n");
    Action("mnuLoad")->trigger();
    EXPECT_EQ(FWindow->pos(), QPoint(50, 60)) << "three parts change nothing";
}

// The repeater keys and the light and racon configurations. Each part of a repeater key that is a
// number fitting its field is taken, also beyond what the repeater page's counters offer; a part
// that is not (no number, or cut into an 8-bit field) leaves its default and the others are read.
TEST_F(UnitMainFilesTest, RepeaterKeysTakeEachPartThatFitsItsFieldAndLightKeysOnlyNumbersInRange)
{
    struct TCase {
        const char* value;
        int ri, guard;
        double range;
    } const cases[] = {
        {"2,15,2.5", 2, 15, 2.5},   {"2,15", 0, 30, 0},        {"2,15,2.5,1", 0, 30, 0},  {"", 0, 30, 0},
        {"2,x,2.5", 2, 30, 2.5},    {"258,15,2.5", 0, 15, 2.5}, {"4,15,2.5", 0, 15, 2.5}, {"2,286,2.5", 2, 30, 2.5},
        {"2,31,2.5", 2, 31, 2.5},   {"2,15,nan", 2, 15, 0},    {"2,15,inf", 2, 15, 0},    {"2,15,-1", 2, 15, 0},
        {"2,15,50.5", 2, 15, 50.5}, {"2,15,50", 2, 15, 50},    {"-1,15,2", 0, 15, 2},     {"3,0,0.1", 3, 0, 0.1},
        {"1,50,12.2", 1, 50, 12.2}, {"2,255,60", 2, 255, 60},  {"2,256,x", 2, 30, 0},     {"x,x,7", 0, 30, 7},
    };
    for (const TCase& c : cases) {
        FWindow.reset();
        Start(QStringLiteral("[Main]\nRepeaterMsg21=%1\nLightConfig=258\nRaconConfig=2\n").arg(c.value));
        const TRepeaterMessage& m = FHandler->Repeater.Message21;
        EXPECT_EQ(m.RepeatIndicator, c.ri) << c.value;
        EXPECT_EQ(m.GuardTime, c.guard) << c.value;
        EXPECT_EQ(m.Range, c.range) << c.value;
        EXPECT_EQ(FHandler->Light.Config, LRC_DIS);
        EXPECT_EQ(FHandler->Racon.Config, LRC_BUS);
    }

    FWindow.reset();
    Start(QStringLiteral("[Main]\nRepeaterMsg6=1,20\nRepeaterMsg8=1\nRepeaterMsgSART=2\nRepeaterMsg21=1,10,1\n"));
    EXPECT_EQ(FHandler->Repeater.Message6.RepeatIndicator, 1);
    EXPECT_EQ(FHandler->Repeater.Message6.GuardTime, 20);
    EXPECT_EQ(FHandler->Repeater.Message8.RepeatIndicator, 0) << "one part of two";
    EXPECT_EQ(FHandler->Repeater.MessageSART.RepeatIndicator, 2);
    EXPECT_EQ(FHandler->Repeater.MessageSART.GuardTime, 30);
}

// Values beyond what the pages' counters offer, as a station may report them, come back from a
// saved file as they went in; the pages showing them after the load write nothing back.
// A hand-edited file may hold an MMSI of more than nine digits: it loads as it stands, is listed as
// an error (so Write stays disabled) and is saved again unchanged.
TEST_F(UnitMainFilesTest, AnMMSIBeyondNineDigitsFromAFileIsAnError)
{
    Start(QStringLiteral("[Main]\nLanguage=English\n") + DeviceKey(0, 992000001) + DeviceKey(1, 1000000000));
    ASSERT_EQ(FHandler->DeviceCount(), 2);
    EXPECT_EQ(FHandler->Device(1)->MMSI, 1000000000u);
    TErrorList* errors = TErrorList::GetInstance();
    QStringList found;
    for (const TErrorEntry& e : errors->Errors())
        found << e.SourceTitle + " | " + e.ErrorMessage;
    EXPECT_EQ(found, QStringList{"Aton 1 --> MMSI | Invalid MMSI: 1000000000"});
    TErrorList::ReleaseInstance();

    ASSERT_TRUE(FWindow->SaveAsPath(Path("station.ini")));
    FHandler->Device(1)->MMSI = 992000002;
    ASSERT_TRUE(FWindow->LoadFromPath(Path("station.ini")));
    ASSERT_EQ(FHandler->DeviceCount(), 2);
    EXPECT_EQ(FHandler->Device(1)->MMSI, 1000000000u);
}

TEST_F(UnitMainFilesTest, ValuesBeyondThePagesCountersComeBackFromASavedFile)
{
    Start(QStringLiteral("[Main]\n") + DeviceKey(0, 992000001));
    FHandler->Repeater.FunctionAvailable = true;
    FHandler->Repeater.Message6 = {1, 45, 0};
    FHandler->Repeater.Message8 = {3, 40, 0};
    FHandler->Repeater.Message21 = {1, 50, 60.5};
    FHandler->Device(0)->OffPositionThreshold = 500;
    FHandler->Device(0)->Dimension = {600, 5, 80, 70};
    ASSERT_TRUE(FWindow->SaveAsPath(Path("station.ini")));
    FHandler->Repeater.Message6 = TDeviceHandler::RepeaterDefaultMsg();
    FHandler->Repeater.Message8 = TDeviceHandler::RepeaterDefaultMsg();
    FHandler->Repeater.Message21 = TDeviceHandler::RepeaterDefaultMsg();

    ASSERT_TRUE(FWindow->LoadFromPath(Path("station.ini")));
    const TRepeater& r = FHandler->Repeater;
    EXPECT_EQ(QList<int>({r.Message6.RepeatIndicator, r.Message6.GuardTime, r.Message8.RepeatIndicator,
                          r.Message8.GuardTime, r.Message21.RepeatIndicator, r.Message21.GuardTime}),
              QList<int>({1, 45, 3, 40, 1, 50}));
    EXPECT_EQ(r.Message21.Range, 60.5);
    ASSERT_EQ(FHandler->DeviceCount(), 1);
    EXPECT_EQ(FHandler->Device(0)->OffPositionThreshold, 500);
    EXPECT_EQ(FHandler->Device(0)->Dimension, (std::array<int32_t, 4>{600, 5, 80, 70}));
}

// The message string has no field for a message's AIS channel: a key of its own keeps it, and a file
// without that key loads as it always did.
TEST_F(UnitMainFilesTest, EveryMessagesAISChannelComesBackFromASavedFile)
{
    Start(QStringLiteral("[Main]\n") + DeviceKey(0, 992000001));
    auto channels = [this] {
        QList<int32_t> result;
        for (int id : {6, 8, 21, 25})
            for (const TMessage& m : *FHandler->Device(0)->MessageList(id))
                result.append(m.AISChannel);
        return result;
    };
    TDeviceData& station = *FHandler->Device(0);
    for (int id : {8, 8, 25})
        station.AddMessage(id, TDeviceData::DefaultMessage(false));
    station.Message8[0].AISChannel = 3;
    station.Message8[1].AISChannel = 1;
    station.Message25[0].AISChannel = 3;
    const QList<int32_t> stored = channels();
    ASSERT_EQ(stored, QList<int32_t>({3, 1, 2, 3}));
    const QString message = station.GetMessageSettings();

    ASSERT_TRUE(FWindow->SaveAsPath(Path("station.ini")));
    for (int id : {8, 21, 25})
        for (TMessage& m : *station.MessageList(id))
            m.AISChannel = 2;
    ASSERT_TRUE(FWindow->LoadFromPath(Path("station.ini")));
    EXPECT_EQ(channels(), stored);
    EXPECT_EQ(FHandler->Device(0)->GetMessageSettings(), message);

    // The program's own file keeps them too: a fresh start reads them from it.
    FWindow->close();
    FHandler->ClearDevices();
    Restart();
    ASSERT_EQ(FHandler->DeviceCount(), 1);
    EXPECT_EQ(channels(), stored);

    // A file written before the channels were kept: the message string alone, every channel the default.
    FFolder.Write("older.ini", (QStringLiteral("[Main]\n") + DeviceKey(0, 992000005)
                                + QStringLiteral("AtoN0_Message=") + message + QStringLiteral("\n"))
                                   .toUtf8());
    ASSERT_TRUE(FWindow->LoadFromPath(Path("older.ini")));
    EXPECT_EQ(FHandler->Device(0)->MMSI, 992000005u);
    EXPECT_EQ(FHandler->Device(0)->GetMessageSettings(), message);
    EXPECT_EQ(channels(), QList<int32_t>({2, 2, 2, 2}));
}

TEST_F(UnitMainFilesTest, TheRangeIsWrittenWithAPointWhateverTheLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Start();
    FHandler->Repeater.Message21 = {2, 15, 2.5};
    FWindow->close();
    QLocale::setDefault(previous);
    EXPECT_EQ(SavedValue("RepeaterMsg21"), "2,15,2.5");
}

TEST_F(UnitMainFilesTest, LoadFromLeavesTheWindowKeysAloneForTheRestOfTheSession)
{
    Start(QStringLiteral("[Main]\nWindowBounds=30,40,1100,700\nTabPage=0\nExpertMode=FALSE\nSerialCom=") + kSerial57600
          + QStringLiteral("\n") + DeviceKey(0, 992000001));
    const QString user = Path("station.ini");
    FFolder.Write("station.ini", (QStringLiteral("[Main]\nWindowBounds=5,6,900,600\nTabPage=5\nExpertMode=TRUE\n"
                                                "RecentFiles=/elsewhere/a.ini\nSerialCom=/dev/ttyS1,9600,None,8,1,true,"
                                                "false,false,false,Disable,false,false,false,false,false,false,Disable,"
                                                "false\n")
                                  + DeviceKey(0, 992000007) + DeviceKey(1, 992000008))
                                     .toUtf8());
    auto windowKeysUntouched = [&] {
        EXPECT_EQ(FWindow->pos(), QPoint(30, 40));
        EXPECT_EQ(FWindow->size(), QSize(1100, 700));
        EXPECT_EQ(Find<QTabWidget>("tabMain")->currentIndex(), 0);
        EXPECT_FALSE(FWindow->ExpertMode());
        EXPECT_EQ(FWindow->SerCom()->SerialCom()->PortSettings()->BaudRate, 57600u);
        EXPECT_EQ(FWindow->RecentFiles(), QStringList({user}));
    };

    ASSERT_TRUE(FWindow->LoadFromPath(user));
    ASSERT_EQ(FHandler->DeviceCount(), 2);
    EXPECT_EQ(FHandler->Device(0)->MMSI, 992000007u);
    windowKeysUntouched();
    ASSERT_TRUE(RecentMenu()->isEnabled());
    ASSERT_EQ(RecentMenu()->actions().size(), 1);
    EXPECT_EQ(RecentMenu()->actions()[0]->text(), user);

    // File > Load of the program's own file later in the session takes its station only.
    FFolder.Write("Settings.ini", (QStringLiteral("[Main]\nExpertMode=TRUE\nWindowBounds=1,2,800,500\n")
                                   + DeviceKey(0, 992000003))
                                      .toUtf8());
    Action("mnuLoad")->trigger();
    EXPECT_EQ(FHandler->Device(0)->MMSI, 992000003u);
    windowKeysUntouched();
}

TEST_F(UnitMainFilesTest, SaveAsAppendsIniToANameWithoutExtensionAndAlwaysSavesTheProgramsFile)
{
    Start();
    ASSERT_TRUE(FWindow->SaveAsPath(Path("plain")));
    EXPECT_TRUE(QFileInfo::exists(Path("plain.ini")));
    EXPECT_FALSE(QFileInfo::exists(Path("plain")));
    EXPECT_TRUE(QFileInfo::exists(Path("Settings.ini")));
    EXPECT_EQ(FWindow->RecentFiles(), QStringList({Path("plain.ini")}));
    // Saved after the recent list took the new file.
    EXPECT_EQ(SavedValue("RecentFiles"), Path("plain.ini"));

    ASSERT_TRUE(FWindow->SaveAsPath(Path("station.cfg")));
    EXPECT_TRUE(QFileInfo::exists(Path("station.cfg")));
    EXPECT_FALSE(QFileInfo::exists(Path("station.cfg.ini")));

    // A file that cannot be written says so and why, and does not become a recent file.
    EXPECT_FALSE(FWindow->SaveAsPath(Path("no/such/folder/x.ini")));
    EXPECT_EQ(FWindow->StatusColor(), QColor(Qt::red));
    EXPECT_EQ(FWindow->StatusText(), "Cannot write the file: " + Path("no/such/folder/x.ini") + " (" + Reason(ENOENT) + ")");
    EXPECT_EQ(FWindow->RecentFiles().size(), 2);

    // Cancelled in the dialog: still the program's own file.
    QFile::remove(Path("Settings.ini"));
    {
        TNextDialog cancel(TNextDialog::Reject);
        Action("mnuSaveAs")->trigger();
        EXPECT_TRUE(cancel.Answered());
    }
    EXPECT_TRUE(QFileInfo::exists(Path("Settings.ini")));
}

// The configuration is saved from the device list: a latitude the coordinate edit has not read
// yet is stored first.
TEST_F(UnitMainFilesTest, SavingStoresALatitudeStillBeingTyped)
{
    Start();
    ASSERT_TRUE(FWindow->SaveAsPath(Path("shown.ini")));
    const QString shown = SavedValue("AtoN0");
    TCoordinateEditControl* latitude = FWindow->FrameDeviceData()->fldAtoNLatitude;
    latitude->SetReadDelay(60000); // the read does not come while the test acts
    latitude->fldCoord()->setText(QStringLiteral("10.5"));
    ASSERT_TRUE(FWindow->SaveAsPath(Path("typed.ini")));
    EXPECT_DOUBLE_EQ(FHandler->Device(0)->Latitude, 10.5);
    EXPECT_NE(SavedValue("AtoN0"), shown);
}

TEST_F(UnitMainFilesTest, TheSaveDialogAddsNoSuffixOfItsOwn)
{
    Start();
    {
        TNextDialog save(Path("named.v2"), [](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "FileSaveDlg");
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            EXPECT_TRUE(files->defaultSuffix().isEmpty());
        });
        Action("mnuSaveAs")->trigger();
        EXPECT_TRUE(save.Answered());
    }
    EXPECT_TRUE(QFileInfo::exists(Path("named.v2")));
    EXPECT_EQ(FWindow->RecentFiles(), QStringList({Path("named.v2")}));
}

// Save As.. asks before it replaces a file, whether the name was typed with ".ini" (the dialog asks)
// or without (the file written is the name with ".ini"). No leaves the file as it was, and the
// program's own file is saved as for a cancelled Save As..
TEST_F(UnitMainFilesTest, SaveAsAsksBeforeReplacingTheFileItWrites)
{
    const QByteArray kept = "[Main]\nkept=1\n";
    struct TCase {
        const char* what;
        const char* typed;
        bool exists;
        QList<TNextDialog::TAnswer> answers; // after the name: to the question, then to the dialog
        bool written;
    } const cases[] = {
        {"without .ini, replace: No", "buoy1", true, {TNextDialog::Reject}, false},
        {"without .ini, replace: Yes", "buoy1", true, {TNextDialog::Accept}, true},
        {"without .ini, new file", "buoy1", false, {}, true},
        {"with .ini, replace: No, then Cancel", "buoy1.ini", true, {TNextDialog::Reject, TNextDialog::Reject}, false},
        {"with .ini, replace: Yes", "buoy1.ini", true, {TNextDialog::Accept}, true},
        {"with .ini, new file", "buoy1.ini", false, {}, true},
    };
    Start();
    const QString replace = QStringLiteral("buoy1.ini already exists.\nDo you want to replace it?");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Path("buoy1.ini"));
        if (c.exists)
            FFolder.Write("buoy1.ini", kept);
        QFile::remove(Path("Settings.ini"));
        {
            TNextDialog dialogs(Path(c.typed));
            for (TNextDialog::TAnswer answer : c.answers)
                dialogs.Then(answer);
            Action("mnuSaveAs")->trigger();
            EXPECT_TRUE(dialogs.Answered());
            if (c.exists) {
                EXPECT_EQ(dialogs.Text(1), replace);
                EXPECT_EQ(dialogs.Title(1), dialogs.Title(0)) << "the save dialog's caption";
            }
        }
        EXPECT_EQ(FFolder.Read("buoy1.ini") != kept, c.written);
        EXPECT_EQ(FWindow->RecentFiles().value(0) == Path("buoy1.ini"), c.written);
        EXPECT_FALSE(QFileInfo::exists(Path("buoy1")));
        EXPECT_TRUE(QFileInfo::exists(Path("Settings.ini")));
        FWindow->SaveAsPath(Path("other.ini")); // buoy1.ini is no longer the newest recent file
    }
}

TEST_F(UnitMainFilesTest, RecentFilesKeepTenNewestFirstWithoutDuplicates)
{
    Start();
    for (int i = 0; i <= 10; ++i)
        FWindow->SaveAsPath(Path(QStringLiteral("f%1.ini").arg(i)));
    QStringList expected;
    for (int i = 10; i >= 1; --i)
        expected.append(Path(QStringLiteral("f%1.ini").arg(i)));
    EXPECT_EQ(FWindow->RecentFiles(), expected);

    FWindow->SaveAsPath(Path("f5.ini"));
    expected.removeAll(Path("f5.ini"));
    expected.prepend(Path("f5.ini"));
    EXPECT_EQ(FWindow->RecentFiles(), expected);
    ASSERT_EQ(RecentMenu()->actions().size(), 10);
    EXPECT_EQ(RecentMenu()->actions()[0]->data().toString(), Path("f5.ini"));
}

TEST_F(UnitMainFilesTest, RecentFilesValueQuotesPathsWithCommasAndReadsThePlainForm)
{
    struct TCase {
        QStringList files;
        QString value;
    } const cases[] = {
        {{}, ""},
        {{"/a/x.ini"}, "/a/x.ini"},
        {{"/a/x.ini", "/b/y.ini"}, "/a/x.ini,/b/y.ini"},
        {{"/a,b/x.ini", "/c.ini"}, "\"/a,b/x.ini\",/c.ini"},
        {{"/c.ini", "/a,b/x.ini"}, "/c.ini,\"/a,b/x.ini\""},
        {{"\"q\".ini", "/d/\"e,f\".ini"}, "\"\"\"q\"\".ini\",\"/d/\"\"e,f\"\".ini\""},
        {{"/a/we\"ird.ini"}, "/a/we\"ird.ini"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TFormMain::RecentFilesToStr(c.files), c.value);
        EXPECT_EQ(TFormMain::StrToRecentFiles(c.value), c.files) << c.value.toStdString();
    }
    // The plain comma-joined form of earlier files, a quote that opens no quoted part, and an empty last part.
    EXPECT_EQ(TFormMain::StrToRecentFiles("C:\\a\\x.ini,C:\\b\\y.ini"), QStringList({"C:\\a\\x.ini", "C:\\b\\y.ini"}));
    EXPECT_EQ(TFormMain::StrToRecentFiles("\"a\"b,c"), QStringList({"\"a\"b", "c"}));
    EXPECT_EQ(TFormMain::StrToRecentFiles("\"open,c"), QStringList({"\"open", "c"}));
    EXPECT_EQ(TFormMain::StrToRecentFiles("a,"), QStringList({"a", ""}));

    // Through the settings file and a restart.
    Start();
    FWindow->SaveAsPath(Path("one,two.ini"));
    FWindow->SaveAsPath(Path("three.ini"));
    const QStringList saved = FWindow->RecentFiles();
    Restart();
    EXPECT_EQ(FWindow->RecentFiles(), saved);
}

// Bytes as a random number generator gives them, the same for the same seed.
QByteArray RandomBytes(uint32_t seed, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = char(seed >> 24);
    }
    return bytes;
}

// Files a user may pick by mistake, or made by hand, from which a load of a user's file takes no
// value: loading one would replace the whole configuration with one default station, which the next
// close saves. Some hold keys the program writes, which that load does not read as they stand, or
// whose values its readers look up and throw away.
struct TForeignFile {
    const char* name;
    QByteArray bytes;
    qint64 size = 0; // when larger: the bytes, then a hole up to this size
};

QList<TForeignFile> ForeignFiles()
{
    // Random bytes whose lines read as a section and a key under it, as one random file in about
    // twenty does: the first such of the seeds from 1 on.
    QByteArray keyed;
    for (uint32_t seed = 1; keyed.isEmpty(); ++seed) {
        const QByteArray random = RandomBytes(seed, 3000);
        TIniFile ini;
        ini.SetText(TIniFile::Decode(random));
        if (ini.HasEntries())
            keyed = random;
    }
    TDeviceData station;
    station.MMSI = 992000009;
    station.AddMessage(8, TDeviceData::DefaultMessage(false));
    return {
        {"note.ini", "Notes for the harbour buoy\n[1] Battery replaced in May.\n"
                     "Voltage = 12.6 V at the terminals, all well.\n"},
        {"foo.desktop", "[Desktop Entry]\nName=Foo\nExec=foo\n"},
        {"keyed.ini", keyed},
        {"lower-case.ini", "[main]\nlanguage=English\natOn0=x\n"}, // a load reads names as the program writes them
        {"random.ini", RandomBytes(54, 3000)},
        {"empty.ini", QByteArray()},
        // The window's own keys, which a load of a user's file leaves alone.
        {"shopping.ini", "Shopping list\n[Main]\nTabPage = 2\n"},
        {"bounds.ini", "[Main]\nWindowBounds=10,10,800,600\n"},
        {"language.ini", "[Main]\nLanguage=English\n"},
        // Stations are read from AtoN0 up to the first number missing.
        {"aton5.ini", QByteArray("[Main]\nAtoN5=") + station.GetSettings().toUtf8() + "\n"},
        {"message.ini", QByteArray("[Main]\nAtoN0_Message=") + station.GetMessageSettings().toUtf8() + "\n"},
        {"command7.ini", "[UniversalCommand]\nCommand7=Version|$PKXR,GET,VER\n"},
        // Values their readers cannot use: no station, no number or one beyond its field, a list of
        // another length, a name no entry has.
        {"garbage-station.ini", "[Main]\nAtoN0=garbage\n"},
        {"light-text.ini", "[Main]\nLightConfig=xyz\n"},
        {"light-beyond.ini", "[Main]\nLightConfig=9\n"},
        {"repeater-text.ini", "[Main]\nRepeaterMsg6=a,b\n"},
        {"repeater-short.ini", "[Main]\nRepeaterMsg21=1\n"},
        {"unit.ini", "[TelegramList]\nDistanceUnit=xyz\n"},
        {"message-kind.ini", "[SingleMessage]\nMsgIDIdx=a,b\n"},
        {"source-alone.ini", "[SingleMessage]\nSourceMMSI=992000001\n"},
        // The single message's view key is the window's kind; fill bits belong to a payload; a
        // command row with neither title nor sentence holds nothing.
        {"payload-tab.ini", "[Main]\nPayloadEditTab=1\n"},
        {"fill-bits.ini", "[SingleMessage]\nFillBits=0\n"},
        {"empty-command.ini", "[UniversalCommand]\nCommand0=|\n"},
        // Far larger than any settings file, though it begins as one.
        {"large.ini", QByteArray("[Main]\n") + DeviceKey(0, 992000009).toUtf8(), qint64(64) * 1024 * 1024},
    };
}

void WriteFile(const TWorkFolder& folder, const QString& name, const TForeignFile& file)
{
    ASSERT_TRUE(folder.Write(name, file.bytes));
    if (file.size > file.bytes.size()) {
        ASSERT_TRUE(QFile::resize(folder.Path(name), file.size)); // sparse: no disk space
    }
}

// A file that cannot be read, or from which a load takes no value, is refused through every way of
// loading it: the configuration stays and the file leaves the recent files.
TEST_F(UnitMainFilesTest, AFileThatCannotBeReadOrFromWhichALoadTakesNothingChangesNothingAndLeavesTheList)
{
    Start(QStringLiteral("[Main]\n") + DeviceKey(0, 992000001) + DeviceKey(1, 992000002));
    FHandler->Repeater.Message6.GuardTime = 12;
    FWindow->SaveAsPath(Path("kept.ini"));
    QList<TForeignFile> unreadable = ForeignFiles();
    unreadable << TForeignFile{"gone.ini", {}} << TForeignFile{"folder.ini", {}};

    const auto expectNothingChanged = [&](const QString& path) {
        ASSERT_EQ(FHandler->DeviceCount(), 2);
        EXPECT_EQ(FHandler->Device(1)->MMSI, 992000002u);
        EXPECT_EQ(FHandler->Repeater.Message6.GuardTime, 12);
        EXPECT_EQ(FWindow->StatusColor(), QColor(Qt::red));
        EXPECT_EQ(FWindow->StatusText(), "Cannot read the file: " + QFileInfo(path).absoluteFilePath());
        EXPECT_FALSE(FWindow->RecentFiles().contains(path));
    };
    for (const TForeignFile& file : unreadable) {
        SCOPED_TRACE(file.name);
        const QString path = Path(file.name);
        FWindow->SaveAsPath(path); // a recent file, which then becomes what it is
        QFile::remove(path);
        if (file.name == QLatin1String("folder.ini"))
            QDir().mkdir(path);
        else if (file.name != QLatin1String("gone.ini"))
            WriteFile(FFolder, file.name, file);
        ASSERT_EQ(RecentMenu()->actions().value(0)->data().toString(), path);
        RecentMenu()->actions().value(0)->trigger();
        expectNothingChanged(path);
        EXPECT_FALSE(FWindow->LoadFromPath(path)); // Load From..
        expectNothingChanged(path);
    }
    EXPECT_EQ(FWindow->RecentFiles(), QStringList({Path("kept.ini")}));
    ASSERT_EQ(RecentMenu()->actions().size(), 1);

    // File > Load of the program's own file holding them, after a user's file: that load, too,
    // leaves the window's keys alone.
    ASSERT_TRUE(FWindow->LoadFromPath(Path("kept.ini")));
    for (const TForeignFile& file : ForeignFiles()) {
        SCOPED_TRACE(file.name);
        WriteFile(FFolder, "Settings.ini", file);
        Action("mnuLoad")->trigger();
        expectNothingChanged(TSettings::kDefaultFile);
    }

    // The stations are what the program's own file keeps at the close.
    FWindow.reset();
    TIniFile saved;
    ASSERT_TRUE(saved.Load(Path("Settings.ini")));
    const QString station = DeviceKey(1, 992000002);
    EXPECT_EQ(saved.ReadString("Main", "AtoN1"), station.mid(station.indexOf('=') + 1).trimmed());
    EXPECT_EQ(saved.ReadString("Main", "RepeaterMsg6"), "0,12");
}

// A file from which a load takes one value loads, every other key taking its default, whichever way
// it is loaded; a hand-made file of one station is one. Without its own file the program starts
// again from its defaults.
TEST_F(UnitMainFilesTest, AFileFromWhichALoadTakesOneValueLoadsWithDefaultsForTheRest)
{
    const QString twoStations = QStringLiteral("[Main]\n") + DeviceKey(0, 992000001) + DeviceKey(1, 992000002);
    Start(twoStations);
    const QByteArray handMade = (QStringLiteral("[Main]\n") + DeviceKey(0, 992000005)).toUtf8();
    FFolder.Write("hand.ini", handMade);
    const auto expectLoaded = [&](uint64_t mmsi) {
        ASSERT_EQ(FHandler->DeviceCount(), 1);
        EXPECT_EQ(FHandler->Device(0)->MMSI, mmsi);
        EXPECT_NE(FWindow->StatusColor(), QColor(Qt::red));
        FWindow->LoadFromPath(Path("two.ini"));
        ASSERT_EQ(FHandler->DeviceCount(), 2);
    };
    FFolder.Write("two.ini", twoStations.toUtf8());

    ASSERT_TRUE(FWindow->LoadFromPath(Path("hand.ini")));
    expectLoaded(992000005);
    ASSERT_EQ(FWindow->RecentFiles(), QStringList({Path("two.ini"), Path("hand.ini")}));
    RecentMenu()->actions().value(1)->trigger();
    expectLoaded(992000005);
    FFolder.Write("Settings.ini", handMade);
    Action("mnuLoad")->trigger();
    expectLoaded(992000005);
    QFile::remove(Path("Settings.ini"));
    Action("mnuLoad")->trigger();
    expectLoaded(TDeviceData().MMSI);

    // A value its reader takes, the rest at their defaults.
    FFolder.Write("light.ini", "[Main]\nLightConfig=1\n");
    ASSERT_TRUE(FWindow->LoadFromPath(Path("light.ini")));
    EXPECT_EQ(FHandler->Light.Config, LRC_SEQ);
    expectLoaded(TDeviceData().MMSI);

    // Every key the program writes, alone in a file, is one such file exactly when the load of a
    // user's file reads it: the view keys (the window's own and the single message's payload tab) it
    // leaves alone, and stations it reads from AtoN0. The single message's source is chosen among the
    // stations the file holds and its fill bits belong to its payload: alone, neither counts.
    FWindow.reset();
    Start(twoStations + QStringLiteral("[UniversalCommand]\nCommand0=Version|$PKXR,GET,VER\n"));
    ASSERT_TRUE(FWindow->SaveAsPath(Path("all.ini")));
    TIniFile all;
    ASSERT_TRUE(all.Load(Path("all.ini")));
    QStringList sections = all.Sections();
    sections.sort();
    ASSERT_EQ(sections, QStringList({"Main", "SingleMessage", "TelegramList", "UniversalCommand"}));
    const QStringList viewKeys = {"WindowBounds", "Language",   "RecentFiles",             "TabPage",
                                  "SerialCom",    "ExpertMode", "SchedulerPayloadEditTab", "MapTileServer",
                                  "PayloadEditTab"};
    for (const QString& section : all.Sections()) {
        for (const QString& key : all.Keys(section)) {
            SCOPED_TRACE(section.toStdString() + "/" + key.toStdString());
            const QString value = all.ReadString(section, key);
            const bool read = !viewKeys.contains(key) && (!key.startsWith("AtoN") || key == "AtoN0")
                           && key != QLatin1String("SourceMMSI") && key != QLatin1String("FillBits");
            TIniFile one;
            one.WriteString(section, key, value);
            ASSERT_TRUE(one.Save(Path("one.ini")));
            EXPECT_EQ(FWindow->LoadFromPath(Path("one.ini")), read && !value.isEmpty());
        }
    }
}

// The language is one of the window's own keys: read at start-up and by File > Load until a user's
// file has been loaded, never by the load of a user's file. A user's file that was refused has not
// been loaded.
TEST_F(UnitMainFilesTest, ALanguageAloneIsReadAtStartUpButNotFromAUsersFile)
{
    QString test = QString::fromUtf8(FFolder.Read("lang/English.json"));
    test.replace("\"LanguageTitle\": \"English\"", "\"LanguageTitle\": \"Test\"");
    FFolder.Write("lang/Test.json", test.toUtf8());
    Start(QStringLiteral("[Main]\nLanguage=Test\n"));
    EXPECT_EQ(TLanguage::GetInstance()->Language(), "Test");
    TLanguage::ReleaseInstance();
    const auto language = [] {
        const QString title = TLanguage::GetInstance()->Language();
        TLanguage::ReleaseInstance();
        return title;
    };

    FFolder.Write("english.ini", "[Main]\nLanguage=English\n");
    EXPECT_FALSE(FWindow->LoadFromPath(Path("english.ini")));
    EXPECT_EQ(language(), "Test");
    EXPECT_EQ(FWindow->StatusText(), "Cannot read the file: " + Path("english.ini"));

    FFolder.Write("Settings.ini", "[Main]\nLanguage=English\n");
    Action("mnuLoad")->trigger();
    EXPECT_EQ(language(), "English");
    EXPECT_NE(FWindow->StatusColor(), QColor(Qt::red));

    FFolder.Write("station.ini", (QStringLiteral("[Main]\n") + DeviceKey(0, 992000001)).toUtf8());
    ASSERT_TRUE(FWindow->LoadFromPath(Path("station.ini")));
    FFolder.Write("Settings.ini", "[Main]\nLanguage=Test\n");
    Action("mnuLoad")->trigger();
    EXPECT_EQ(language(), "English");
    EXPECT_EQ(FWindow->StatusText(), "Cannot read the file: " + QFileInfo(TSettings::kDefaultFile).absoluteFilePath());
}

// The size limit of a settings file lies far above the largest configuration the program writes:
// 16 stations with every message list full at its longest payload and names of multi-byte
// characters, beside the pages' sections and ten long recent paths. That configuration saves and
// loads back whole.
TEST_F(UnitMainFilesTest, TheLargestConfigurationTheProgramWritesLoadsBackWellWithinTheSizeLimit)
{
    Start();
    FHandler->ClearDevices();
    for (int i = 0; i < TDeviceHandler::kMaxDevices; ++i) {
        auto station = std::make_unique<TDeviceData>();
        station->MMSI = 992000001 + i;
        station->Name = QString(34, QChar(0x2603)); // three bytes each in UTF-8
        station->SetRealAtoN(i == 0);
        for (int id : {6, 8, 21, 25}) {
            const int entries = id == 21 ? (i == 0 ? 2 : 1) : TDeviceData::kMaxMessages;
            for (qsizetype n = station->MessageList(id)->size(); n < entries; ++n)
                ASSERT_TRUE(station->AddMessage(id, TDeviceData::DefaultMessage(id == 21)));
            for (TMessage& m : *station->MessageList(id)) {
                m.Addressed = id == 6; // as the station keeps them
                m.BinaryDataFlag = true;
                m.Payload = QString(TFrameDeviceData::PayloadBitLimit(id, m) / 6, QLatin1Char('w'));
            }
        }
        FHandler->AddDevice(std::move(station));
    }
    for (int i = 0; i < TFormMain::kMaxRecentFiles; ++i)
        ASSERT_TRUE(FWindow->SaveAsPath(Path(QStringLiteral("%1-").arg(i) + QString(200, QLatin1Char('r')))));
    QStringList expected;
    for (const auto& device : FHandler->Devices())
        expected << device->GetSettings() << device->GetMessageSettings() << device->GetChannelSettings();

    ASSERT_TRUE(FWindow->SaveAsPath(Path("largest.ini")));
    const qint64 size = QFileInfo(Path("largest.ini")).size();
    EXPECT_LT(size * 10, TIniFile::kMaxFileBytes) << size << " bytes";
    FHandler->ClearDevices();
    ASSERT_TRUE(FWindow->LoadFromPath(Path("largest.ini")));
    QStringList loaded;
    for (const auto& device : FHandler->Devices())
        loaded << device->GetSettings() << device->GetMessageSettings() << device->GetChannelSettings();
    EXPECT_EQ(loaded, expected);
}

// A load or a save that works ends a red message shown before it, whatever put it there, whichever
// way the file was loaded or saved.
TEST_F(UnitMainFilesTest, AFileOperationThatWorksEndsARedMessageWhateverPutItThere)
{
    Start(QStringLiteral("[Main]\n") + DeviceKey(0, 992000001));
    QDir().mkdir(Path("cfg.ini")); // a folder where the file would go
    const struct {
        const char* what;
        std::function<void()> fail;
        QString text;
    } failures[] = {
        {"a failed load",
         [this] {
             FWindow->SaveAsPath(Path("gone.ini"));
             QFile::remove(Path("gone.ini"));
             RecentMenu()->actions().value(0)->trigger();
         },
         "Cannot read the file: " + Path("gone.ini")},
        {"a failed Save As", [this] { EXPECT_FALSE(FWindow->SaveAsPath(Path("cfg.ini"))); },
         "Cannot write the file: " + Path("cfg.ini") + " (" + Reason(EISDIR) + ")"},
        {"a port that cannot be opened",
         [this] {
             FWindow->SerCom()->SerialCom()->PortSettings()->PortName = Path("no-such-port");
             QTest::mouseClick(Find<QPushButton>("FButtonOpenClose"), Qt::LeftButton);
         },
         "Could not open port"},
    };
    const struct {
        const char* what;
        std::function<void()> act;
    } works[] = {
        {"Load From..", [this] { EXPECT_TRUE(FWindow->LoadFromPath(Path("kept.ini"))); }},
        {"a recent file", [this] { RecentMenu()->actions().value(0)->trigger(); }},
        {"Load", [this] { Action("mnuLoad")->trigger(); }},
        {"Save As..", [this] { EXPECT_TRUE(FWindow->SaveAsPath(Path("kept.ini"))); }},
        {"Save", [this] { Action("mnuSave")->trigger(); }},
    };
    for (const auto& failure : failures) {
        for (const auto& work : works) {
            SCOPED_TRACE(std::string(failure.what) + ", then " + work.what);
            FWindow->SaveAsPath(Path("kept.ini"));
            failure.fail();
            ASSERT_EQ(FWindow->StatusColor(), QColor(Qt::red));
            ASSERT_EQ(FWindow->StatusText(), failure.text);
            ASSERT_EQ(FWindow->RecentFiles().value(0), Path("kept.ini"));

            work.act();
            EXPECT_EQ(FWindow->StatusText(), QString());
            EXPECT_NE(FWindow->StatusColor(), QColor(Qt::red));
        }
    }
}

// A full disk: Save As.. over an existing file, or the close saving the program's own file, writes
// the whole file or leaves the old one as it was. Qt reported a file cut at its flush as saved.
TEST_F(UnitMainFilesTest, ASaveThatCannotWriteTheWholeFileKeepsTheOldOneAndSaysSo)
{
    Start(QStringLiteral("[Main]\n") + DeviceKey(0, 992000001));
    ASSERT_TRUE(FWindow->SaveAsPath(Path("buoy1.ini")));
    const QByteArray old = FFolder.Read("buoy1.ini");
    const QByteArray oldSettings = FFolder.Read("Settings.ini");
    const QStringList recent = FWindow->RecentFiles();
    FHandler->Device(0)->MMSI = 992000009;
    const auto files = [this] { return QDir(FFolder.Root()).entryList(QDir::Files | QDir::Hidden); };
    const QStringList before = files();

    for (const char* name : {"buoy1.ini", "new.ini"}) {
        SCOPED_TRACE(name);
        bool saved = true;
        {
            TFileSizeLimit limit(rlim_t(old.size() / 2));
            ASSERT_TRUE(limit.IsSet());
            saved = FWindow->SaveAsPath(Path(name));
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(FFolder.Read("buoy1.ini"), old);
        EXPECT_EQ(FFolder.Read("Settings.ini"), oldSettings);
        EXPECT_EQ(files(), before); // nothing new, no temporary file
        EXPECT_EQ(FWindow->StatusColor(), QColor(Qt::red));
        EXPECT_EQ(FWindow->StatusText(), "Cannot write the file: " + Path(name) + " (" + Reason(EFBIG) + ")");
        EXPECT_EQ(FWindow->RecentFiles(), recent);
        ASSERT_EQ(RecentMenu()->actions().size(), recent.size());
        EXPECT_EQ(RecentMenu()->actions().value(0)->data().toString(), recent.value(0));
    }
    {
        TFileSizeLimit limit(rlim_t(oldSettings.size() / 2));
        FWindow.reset();
    }
    EXPECT_EQ(FFolder.Read("Settings.ini"), oldSettings);
    EXPECT_EQ(files(), before);
}

// The program's own file cannot be written as the window closes (a full disk): the session's
// configuration would be gone without a word. The window asks first; No keeps it open and working,
// to free space or save elsewhere, Yes closes. The old file stays whole either way.
TEST_F(UnitMainFilesTest, AClosingThatCannotWriteTheProgramsFileAsksBeforeTheWindowCloses)
{
    Start(QStringLiteral("[Main]\n") + DeviceKey(0, 992000001));
    ASSERT_TRUE(ShowAcceptingWarning(FWindow.get()));
    QByteArray old = FFolder.Read("Settings.ini");
    FHandler->Device(0)->MMSI = 992000009;
    const QString reason = Reason(EFBIG);

    // A close that cannot write the file, answered as given; whether the window closed.
    const auto closeAnswering = [&](TNextDialog::TAnswer answer) {
        TNextDialog question(answer, [](QDialog& box) { EXPECT_EQ(box.objectName(), "CloseQuestion"); });
        {
            TFileSizeLimit limit(rlim_t(old.size() / 2));
            EXPECT_TRUE(limit.IsSet());
            FWindow->close();
        }
        EXPECT_TRUE(question.Answered());
        EXPECT_TRUE(question.Text().startsWith("Cannot write the file: " + Path("Settings.ini") + "\n" + reason + "\n\n"))
            << question.Text().toStdString();
        EXPECT_EQ(FFolder.Read("Settings.ini"), old);
        return !FWindow->isVisible();
    };

    EXPECT_FALSE(closeAnswering(TNextDialog::Reject));
    EXPECT_EQ(FWindow->StatusColor(), QColor(Qt::red));
    // The same full path and reason as the question's.
    EXPECT_EQ(FWindow->StatusText(), "Cannot write the file: " + Path("Settings.ini") + " (" + reason + ")");
    // Still working: the configuration saved elsewhere, and loaded back.
    ASSERT_TRUE(FWindow->SaveAsPath(Path("elsewhere.ini")));
    EXPECT_NE(FWindow->StatusColor(), QColor(Qt::red));
    FHandler->Device(0)->MMSI = 992000001;
    ASSERT_TRUE(FWindow->LoadFromPath(Path("elsewhere.ini")));
    ASSERT_EQ(FHandler->Device(0)->MMSI, 992000009u);

    old = FFolder.Read("Settings.ini"); // Save As.. saved it too
    FHandler->Device(0)->MMSI = 992000007;
    EXPECT_TRUE(closeAnswering(TNextDialog::Accept));

    // A save that works closes without a question.
    FWindow = std::make_unique<TFormMain>();
    ASSERT_TRUE(ShowAcceptingWarning(FWindow.get()));
    FHandler->Device(0)->MMSI = 992000005;
    TNextDialog none(TNextDialog::Accept);
    FWindow->close();
    EXPECT_EQ(none.Count(), 0) << none.Text().toStdString();
    EXPECT_FALSE(FWindow->isVisible());
    EXPECT_TRUE(FFolder.Read("Settings.ini").contains("992000005"));
}

// A save that fails names the file by its full path and the system's reason, in the status bar and
// in the question at the close: a read-only file was "not writable" in Qt's words, named by a
// relative path, and the status bar gave no reason at all.
TEST_F(UnitMainFilesTest, AFailedSaveNamesTheFileByItsFullPathAndTheSystemsReason)
{
    Start(QStringLiteral("[Main]\n") + DeviceKey(0, 992000001));
    ASSERT_TRUE(ShowAcceptingWarning(FWindow.get()));
    FFolder.Write("other.ini", "[Main]\r\n");
    const QByteArray old = FFolder.Read("Settings.ini");
    {
        const TUnwritableFile settings(Path("Settings.ini"));
        const TUnwritableFile other(Path("other.ini"));
        if (settings.Reason() == 0 || other.Reason() == 0)
            GTEST_SKIP() << "this user cannot make a file read-only in " << FFolder.Root().toStdString();
        const QString because = " (" + Reason(settings.Reason()) + ")";

        Action("mnuSave")->trigger();
        EXPECT_EQ(FWindow->StatusColor(), QColor(Qt::red));
        EXPECT_EQ(FWindow->StatusText(), "Cannot write the file: " + Path("Settings.ini") + because);
        EXPECT_FALSE(FWindow->SaveAsPath(Path("other.ini")));
        EXPECT_EQ(FWindow->StatusText(), "Cannot write the file: " + Path("other.ini") + because);
        // Elsewhere it works; the program's own file, saved after it, does not.
        EXPECT_TRUE(FWindow->SaveAsPath(Path("elsewhere.ini")));
        EXPECT_EQ(FWindow->StatusText(), "Cannot write the file: " + Path("Settings.ini") + because);

        TNextDialog question(TNextDialog::Reject);
        FWindow->close();
        EXPECT_TRUE(question.Answered());
        EXPECT_TRUE(question.Text().startsWith("Cannot write the file: " + Path("Settings.ini") + "\n"
                                               + Reason(settings.Reason()) + "\n\n"))
            << question.Text().toStdString();
        EXPECT_TRUE(FWindow->isVisible());
        EXPECT_EQ(FWindow->StatusText(), "Cannot write the file: " + Path("Settings.ini") + because);
    }
    EXPECT_EQ(FFolder.Read("Settings.ini"), old);
    EXPECT_EQ(FFolder.Read("other.ini"), "[Main]\r\n");
}

// Under a file size limit set from outside (a shell's ulimit -f), with SIGXFSZ as the shell leaves
// it, a write beyond the limit raised the signal, which ended the program at File > Save or at the
// close: no question, and the session's configuration lost. The program's own start-up runs in a
// process of its own here, under such a limit: its save fails as on a full disk and says so, and
// the close asks and closes.
TEST_F(UnitMainFilesTest, UnderAFileSizeLimitTheProgramSavesAndClosesWithTheQuestion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process: the program's own start
    constexpr int kLimitMs = 120000; // the child's whole run, however busy the machine
    FFolder.Write("Settings.ini", (QStringLiteral("[Main]\n") + DeviceKey(0, 992000001)).toUtf8());
    const QByteArray old = FFolder.Read("Settings.ini");
    const auto run = [&] {
        std::signal(SIGXFSZ, SIG_DFL);
        QTimer::singleShot(kLimitMs, [] { ::_exit(3); });
        QStringList problems;
        TNextDialog dialogs(TNextDialog::Accept); // the warning at the start
        dialogs.Then(TNextDialog::Accept); // "Close anyway?"
        QString saved;
        QTimer::singleShot(0, [&] {
            TFormMain* window = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                window = window ? window : qobject_cast<TFormMain*>(w);
            if (!window || !QTest::qWaitFor([&] { return dialogs.Count() == 1 && !QApplication::activeModalWidget(); }, kLimitMs)) {
                problems << "no window, or its warning unanswered";
                return;
            }
            const TFileSizeLimit limit(rlim_t(old.size() / 2), false);
            window->findChild<QAction*>("mnuSave")->trigger();
            saved = window->StatusText();
            window->close();
        });
        const int result = TFormMain::Run();
        const QString full = "Cannot write the file: " + Path("Settings.ini");
        if (result != 0)
            problems << QStringLiteral("exit code %1").arg(result);
        if (saved != full + " (" + Reason(EFBIG) + ")")
            problems << "after File > Save: " + saved;
        if (!dialogs.Answered() || !dialogs.Text(1).startsWith(full + "\n" + Reason(EFBIG) + "\n\n"))
            problems << "the question: " + dialogs.Text(1);
        if (FFolder.Read("Settings.ini") != old)
            problems << "Settings.ini changed";
        if (testing::Test::HasFailure())
            problems << "a failed check above";
        std::fprintf(stderr, "%s\n", qPrintable(problems.join('\n')));
        std::fflush(stderr);
        ::_exit(problems.isEmpty() ? 0 : 1);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST_F(UnitMainFilesTest, ARecentEntryIsFreedOnlyAfterItsOwnClick)
{
    Start(QStringLiteral("[Main]\n") + DeviceKey(0, 992000001));
    FWindow->SaveAsPath(Path("a.ini"));
    FHandler->Device(0)->MMSI = 992000009;
    FWindow->SaveAsPath(Path("b.ini"));
    ASSERT_EQ(RecentMenu()->actions().size(), 2);
    QPointer<QAction> entry = RecentMenu()->actions()[1];
    ASSERT_EQ(entry->data().toString(), Path("a.ini"));

    entry->trigger();
    EXPECT_FALSE(entry.isNull()) << "freed inside its own click";
    EXPECT_EQ(FHandler->Device(0)->MMSI, 992000001u);
    EXPECT_EQ(FWindow->RecentFiles(), QStringList({Path("a.ini"), Path("b.ini")}));
    EXPECT_FALSE(RecentMenu()->actions().contains(entry.data()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(entry.isNull());
}

TEST_F(UnitMainFilesTest, LanguageMenuShowsTitlesExactlyAndChecksTheCurrentOne)
{
    FFolder.Write("lang/Tom.json", "{\"FileType\": \"KXLanguage\", \"LanguageTitle\": \"Tom & Jerry\", \"default\": "
                                   "\"false\", \"Sections\": {\"Menu\": {\"File\": \"Datei\"}}}");
    Start();
    QMenu* menu = Find<QMenu>("mnuLanguage");
    QAction* tom = nullptr;
    for (QAction* entry : menu->actions()) {
        EXPECT_EQ(entry->isChecked(), entry->data().toString() == "English") << entry->text().toStdString();
        if (entry->data().toString() == "Tom & Jerry")
            tom = entry;
    }
    ASSERT_NE(tom, nullptr);
    EXPECT_EQ(tom->text(), "Tom && Jerry"); // shown as "Tom & Jerry", no access key
    tom->trigger();
    EXPECT_EQ(Find<QMenu>("mnuFile")->title(), "Datei");
    EXPECT_TRUE(tom->isChecked());
    FWindow->close();
    EXPECT_EQ(SavedValue("Language"), "Tom & Jerry");
}

TEST_F(UnitMainFilesTest, TheTabIndexNamesTheSameTabWhateverIsHidden)
{
    Start();
    auto* tabs = Find<QTabWidget>("tabMain");
    FHandler->Repeater.FunctionAvailable = false;
    Action("mnuExpertMode")->trigger(); // arranges the tabs: the repeater goes
    ASSERT_EQ(tabs->count(), 8);
    ASSERT_EQ(tabs->widget(2)->objectName(), "tabDiagnostics");
    tabs->setCurrentWidget(Find<QWidget>("tabDiagnostics"));
    FWindow->close();
    EXPECT_EQ(SavedValue("TabPage"), "3");

    Restart(); // the repeater shows again from the start
    EXPECT_EQ(Find<QTabWidget>("tabMain")->currentWidget(), Find<QWidget>("tabDiagnostics"));
}

} // namespace
