/*
 * Tests the serial port panel. Picks in the port and baud combos go straight into the settings of
 * its TSerialCom, and UpdateControl copies the settings back into the combos. Optional parity and
 * data-bit rows appear and vanish together with their labels. Ports named in BRELWICK_PORTS join
 * the list and are announced when they appear, and the button opens and closes a simulated
 * station's pty. Each test sets its extra ports before it builds the panel, and later changes to
 * the list are awaited with WaitUntil.
 */
#include "ui/window/SerialComControl.h"

#include "core/SerialCom.h"
#include "tests/station/SimStation.h"
#include "tests/station/StationLink.h"
#include "tests/support/TestWait.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The ports the panel offers besides the machine's own, as a user names them.
class TExtraPorts {
public:
    // The variable is set at once; the destructor removes it, so the next test starts with no
    // extra ports.
    explicit TExtraPorts(const QStringList& ports) { Set(ports); }
    ~TExtraPorts() { qunsetenv("BRELWICK_PORTS"); }
    // The ports are joined into one value, e.g. "/tmp/brelwick-a:/tmp/brelwick-b".
    void Set(const QStringList& ports) { qputenv("BRELWICK_PORTS", ports.join(':').toLocal8Bit()); }
};

class SerialComControlTest : public testing::Test {
protected:
    template <class T>
    T* Find(const char* name) const
    {
        // Looks a child up by its object name. It returns nullptr when that row is not built,
        // which the parity checks rely on.
        return FPanel->findChild<T*>(QString::fromLatin1(name));
    }
    QComboBox* Ports() const { return Find<QComboBox>("FComboBoxPortName"); }
    QComboBox* Baudrates() const { return Find<QComboBox>("FComboBoxBaudrate"); }
    QPushButton* Button() const { return Find<QPushButton>("FButtonOpenClose"); }
    TPortSettings* Settings() const { return FPanel->SerialCom()->PortSettings(); }

    static void Choose(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        // An ASSERT in a helper returns only from Choose; the test goes on but is marked failed.
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, which Qt emits only for user interaction.
        // Emitting it here runs the panel's handler as a user's pick would.
        emit combo->activated(i);
    }

    std::unique_ptr<TSerialComControl> FPanel;
};

TEST_F(SerialComControlTest, ChoicesGoStraightIntoThePortSettings)
{
    TExtraPorts extra({"/tmp/brelwick-a", "/tmp/brelwick-b"});
    FPanel = std::make_unique<TSerialComControl>();
    // Thirteen rates from 300 to 230400, with 115200 chosen at start.
    EXPECT_EQ(Baudrates()->count(), 13);
    EXPECT_EQ(Baudrates()->itemText(0), "300");
    EXPECT_EQ(Baudrates()->itemText(12), "230400");
    EXPECT_EQ(Baudrates()->currentText(), "115200");
    EXPECT_EQ(Settings()->PortName, Ports()->currentText()) << "what the panel shows is what Open opens";

    Choose(Ports(), "/tmp/brelwick-b");
    Choose(Baudrates(), "9600");
    EXPECT_EQ(Settings()->PortName, "/tmp/brelwick-b");
    EXPECT_EQ(Settings()->BaudRate, 9600u);

    // Settings to choices; a rate that is not offered leaves the choice.
    Settings()->PortName = "/tmp/brelwick-a";
    Settings()->BaudRate = 38400;
    FPanel->UpdateControl();
    EXPECT_EQ(Ports()->currentText(), "/tmp/brelwick-a");
    EXPECT_EQ(Baudrates()->currentText(), "38400");
    // 250000 is not offered, so the combo stays on 38400 while the settings keep the unlisted
    // rate.
    Settings()->BaudRate = 250000;
    FPanel->UpdateControl();
    EXPECT_EQ(Baudrates()->currentText(), "38400");
    EXPECT_EQ(Settings()->BaudRate, 250000u);

    // Rows built with an unlisted rate select none.
    FPanel->SetShowDataBits(false);
    EXPECT_EQ(Baudrates()->currentIndex(), -1);

    // A stored port that is not listed gives way to the first entry.
    Settings()->PortName = "/dev/brelwick-gone";
    FPanel->UpdateControl();
    EXPECT_EQ(Ports()->currentIndex(), 0);
    EXPECT_EQ(Settings()->PortName, Ports()->itemText(0));
}

TEST_F(SerialComControlTest, OptionalRowsComeAndGoWithTheirCaptions)
{
    FPanel = std::make_unique<TSerialComControl>();
    EXPECT_EQ(Find<QComboBox>("FComboBoxParity"), nullptr);
    const int height = FPanel->height();

    FPanel->SetShowParity(true);
    FPanel->SetShowDataBits(true);
    ASSERT_NE(Find<QComboBox>("FComboBoxParity"), nullptr);
    // The two added rows together make the panel 50 pixels taller.
    EXPECT_EQ(FPanel->height(), height + 50);
    Choose(Find<QComboBox>("FComboBoxParity"), "Even");
    Choose(Find<QComboBox>("FComboBoxDataBits"), "7");
    EXPECT_EQ(Settings()->Parity, Parity_Even);
    EXPECT_EQ(Settings()->DataBits, DataBits_7);

    FPanel->SetParityText("Paritaet");
    bool found = false;
    for (QLabel* label : FPanel->findChildren<QLabel*>())
        found = found || label->text() == "Paritaet:";
    EXPECT_TRUE(found);

    FPanel->SetShowParity(false);
    EXPECT_EQ(Find<QComboBox>("FComboBoxParity"), nullptr);
    // A caption set while its row is hidden shows on no label.
    FPanel->SetParityText("Parity again");
    for (QLabel* label : FPanel->findChildren<QLabel*>())
        EXPECT_NE(label->text(), "Parity again:");

    FPanel->SetPortText("Port");
    FPanel->SetOpenText("Oeffnen");
    EXPECT_EQ(Button()->text(), "Oeffnen");
    bool port = false;
    for (QLabel* label : FPanel->findChildren<QLabel*>())
        port = port || label->text() == "Port:";
    EXPECT_TRUE(port);
}

TEST_F(SerialComControlTest, NewPortsAreAnnouncedWhileThePortIsClosed)
{
    TExtraPorts extra({"/tmp/brelwick-a"});
    FPanel = std::make_unique<TSerialComControl>();
    // Right after construction nothing is announced.
    EXPECT_EQ(FPanel->NewPortsValue(), "");

    extra.Set({"/tmp/brelwick-a", "/tmp/brelwick-b"});
    // The new port appears only after the panel polls the list again, so the test waits for it.
    ASSERT_TRUE(WaitUntil([&] { return Ports()->findText("/tmp/brelwick-b") >= 0; }));
    EXPECT_EQ(FPanel->NewPortsCaption(), "New:");
    EXPECT_EQ(FPanel->NewPortsValue(), "/tmp/brelwick-b");

    extra.Set({"/tmp/brelwick-a", "/tmp/brelwick-b", "/tmp/brelwick-c", "/tmp/brelwick-d"});
    ASSERT_TRUE(WaitUntil([&] { return Ports()->findText("/tmp/brelwick-d") >= 0; }));
    // Only the ports added since the previous change are announced, joined with ", ";
    // "/tmp/brelwick-b" is no longer in the line.
    EXPECT_EQ(FPanel->NewPortsValue(), "/tmp/brelwick-c, /tmp/brelwick-d");

    // The line goes after its ten seconds.
    ASSERT_TRUE(WaitUntil([&] { return FPanel->NewPortsValue().isEmpty(); }));
    EXPECT_EQ(FPanel->NewPortsCaption(), "");
}

TEST_F(SerialComControlTest, WhenTheChosenPortDisappearsThePanelAndSettingsAgree)
{
    TExtraPorts extra({"/tmp/brelwick-a", "/tmp/brelwick-b"});
    FPanel = std::make_unique<TSerialComControl>();
    Choose(Ports(), "/tmp/brelwick-b");

    extra.Set({"/tmp/brelwick-a"});
    ASSERT_TRUE(WaitUntil([&] { return Ports()->findText("/tmp/brelwick-b") < 0; }));
    // Once the chosen port vanishes, the combo's choice and the stored name are the same again,
    // and that name is not empty.
    EXPECT_EQ(Ports()->currentText(), Settings()->PortName);
    EXPECT_FALSE(Settings()->PortName.isEmpty());

    // Back again: it is announced, and the choice stays where the user can see it.
    extra.Set({"/tmp/brelwick-a", "/tmp/brelwick-b"});
    ASSERT_TRUE(WaitUntil([&] { return Ports()->findText("/tmp/brelwick-b") >= 0; }));
    EXPECT_EQ(FPanel->NewPortsValue(), "/tmp/brelwick-b");
    EXPECT_EQ(Ports()->currentText(), Settings()->PortName);
}

TEST_F(SerialComControlTest, WithNoPortAtAllTheStoredNameIsKeptAndOpened)
{
    TSimStation station;
    TStationPty pty(station);
    ASSERT_TRUE(pty.IsOpen());
    // The second argument supplies the port list; here it is empty, so the panel offers no choices
    // at all.
    FPanel = std::make_unique<TSerialComControl>(nullptr, [] { return QStringList(); });
    EXPECT_EQ(Ports()->count(), 0);
    Settings()->PortName = pty.Path();
    FPanel->UpdateControl();
    EXPECT_EQ(Settings()->PortName, pty.Path());
    // Open uses the stored pty path even though no combo entry names it.
    QTest::mouseClick(Button(), Qt::LeftButton);
    EXPECT_TRUE(FPanel->SerialCom()->IsOpen()) << "Open tries the stored name";
    EXPECT_EQ(Button()->text(), "Close");
}

TEST_F(SerialComControlTest, OpenAndCloseFollowThePort)
{
    TSimStation station;
    TStationPty pty(station);
    ASSERT_TRUE(pty.IsOpen());
    TExtraPorts extra({pty.Path()});
    FPanel = std::make_unique<TSerialComControl>();
    int opened = 0;
    int closed = 0;
    // The counters check that each callback fires exactly once per click.
    FPanel->SerialCom()->OnOpen = [&](TSerialCom*) { ++opened; };
    FPanel->SerialCom()->OnClose = [&](TSerialCom*) { ++closed; };
    Choose(Ports(), pty.Path());
    Choose(Baudrates(), "38400");

    QTest::mouseClick(Button(), Qt::LeftButton);
    EXPECT_TRUE(FPanel->SerialCom()->IsOpen());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Button()->text(), "Close");
    // While the port is open, both combos are disabled.
    EXPECT_FALSE(Ports()->isEnabled());
    EXPECT_FALSE(Baudrates()->isEnabled());

    QTest::mouseClick(Button(), Qt::LeftButton);
    EXPECT_FALSE(FPanel->SerialCom()->IsOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Button()->text(), "Open");
    EXPECT_TRUE(Ports()->isEnabled());

    // Destroying the panel with the port open closes it without calling back into its owner.
    QTest::mouseClick(Button(), Qt::LeftButton);
    ASSERT_TRUE(FPanel->SerialCom()->IsOpen());
    FPanel.reset();
    // The count stays at 1, so destroying the panel never called OnClose.
    EXPECT_EQ(closed, 1);
}

} // namespace
