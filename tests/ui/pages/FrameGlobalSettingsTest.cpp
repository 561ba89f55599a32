/*
 * Exercises the global settings page against the handler record the fixture provides. Tests set
 * fields such as PowerLevelAvailable, Light and Racon directly, call UpdateControls or fire the
 * handler's change notification, and then read the visibility, position and text of child widgets
 * found by object name. User picks go through Choose, which raises activated as a real pick would.
 * State flattens the handler's fields into one string, so a test can tell whether filling the page
 * wrote anything back.
 */
#include "ui/pages/FrameGlobalSettings.h"

#include "tests/support/FocusWalk.h"
#include "tests/support/PageTest.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowHelpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

class FrameGlobalSettingsTest : public TPageTest {
protected:
    void SetUp() override
    {
        TPageTest::SetUp();
        FPage = std::make_unique<TFrameGlobalSettings>();
        FPage->resize(500, 400);
        // Captions are filled before any test reads them.
        FPage->LanguageChanged();
    }
    void TearDown() override
    {
        FPage.reset();
        TPageTest::TearDown();
    }

    template <class T>
    T* Find(const char* name) const
    {
        T* child = FPage->findChild<T*>(QString::fromLatin1(name));
        // Reports a missing child together with the name it was looked up by.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // isVisibleTo asks relative to the page, so the answer holds whether or not the page itself is
    // on screen.
    bool Shown(const char* name) const { return Find<QWidget>(name)->isVisibleTo(FPage.get()); }
    // A user's choice in a drop-down list.
    void Choose(const char* box, int entry) const
    {
        auto* list = Find<QComboBox>(box);
        // setCurrentIndex alone does not raise activated, which Qt emits only for user picks, so
        // the signal is emitted by hand to reach the page's handler.
        list->setCurrentIndex(entry);
        emit list->activated(entry);
    }
    // The live state the page shows and edits.
    QString State() const
    {
        auto lr = [](const TLRRecord& r) {
            return QStringLiteral("%1 %2 %3 %4 %5").arg(r.FunctionAvailable).arg(r.Config).arg(r.State).arg(r.Line0).arg(r.Line1);
        };
        return QStringLiteral("power %1 %2 light %3 racon %4")
            .arg(FHandler->PowerLevelAvailable)
            .arg(FHandler->PowerLevel)
            .arg(lr(FHandler->Light), lr(FHandler->Racon));
    }

    std::unique_ptr<TFrameGlobalSettings> FPage;
};

TEST_F(FrameGlobalSettingsTest, OfferedGroupsStackFromTheTopAndTheNoticeShowsOnlyWithoutAny)
{
    // With nothing offered, only the notice shows.
    EXPECT_TRUE(Shown("pnlNotAvailable"));
    EXPECT_EQ(Find<QLabel>("pnlNotAvailable")->text(), "Nothing available for this Device");
    for (const char* group : {"grpTxPower", "grpLight", "grpRacon"})
        EXPECT_FALSE(Shown(group)) << group;

    FHandler->PowerLevelAvailable = true;
    FHandler->Racon.FunctionAvailable = true;
    FPage->UpdateControls();
    EXPECT_TRUE(Shown("grpTxPower"));
    EXPECT_FALSE(Shown("grpLight"));
    EXPECT_TRUE(Shown("grpRacon"));
    // Groups stack from y = 0 at x = 3. The next shown group after power starts 54 down, and racon
    // after light starts 113 further down.
    EXPECT_EQ(Find<QWidget>("grpTxPower")->pos(), QPoint(3, 0));
    EXPECT_EQ(Find<QWidget>("grpRacon")->pos(), QPoint(3, 54));
    EXPECT_FALSE(Shown("pnlNotAvailable"));

    FHandler->Light.FunctionAvailable = true;
    FPage->UpdateControls();
    EXPECT_EQ(Find<QWidget>("grpLight")->pos(), QPoint(3, 54));
    EXPECT_EQ(Find<QWidget>("grpRacon")->pos(), QPoint(3, 54 + 113));

    // Power only: a refresh and an arrangement agree that the notice stays hidden, in expert mode
    // as out of it; with nothing offered both show it.
    FHandler->Light.FunctionAvailable = false;
    FHandler->Racon.FunctionAvailable = false;
    // While power alone is offered, both SetExpertMode and ReorganizeGroups must leave the notice
    // hidden.
    for (bool expert : {false, true}) {
        FPage->SetExpertMode(expert);
        EXPECT_FALSE(Shown("pnlNotAvailable")) << expert;
        FPage->ReorganizeGroups();
        EXPECT_FALSE(Shown("pnlNotAvailable")) << expert;
    }
    FHandler->PowerLevelAvailable = false;
    for (bool expert : {false, true}) {
        FPage->SetExpertMode(expert);
        EXPECT_TRUE(Shown("pnlNotAvailable")) << expert;
        FPage->ReorganizeGroups();
        EXPECT_TRUE(Shown("pnlNotAvailable")) << expert;
    }
}

TEST_F(FrameGlobalSettingsTest, PowerEntriesMapToTheirLevels)
{
    FHandler->PowerLevelAvailable = true;
    FHandler->PowerLevel = 1;
    FPage->UpdateControls();
    auto* power = Find<QComboBox>("boxPowerLevel");
    // Level 1 shows as the High entry, entry 1 writes level 2 and entry 0 writes level 0, so entry
    // positions and level numbers differ.
    EXPECT_EQ(power->currentText(), "High (5 W)");
    Choose("boxPowerLevel", 1);
    EXPECT_EQ(power->currentText(), "Medium (2 W)");
    EXPECT_EQ(FHandler->PowerLevel, 2);
    Choose("boxPowerLevel", 0);
    EXPECT_EQ(FHandler->PowerLevel, 0);
    // Index −1, no entry, writes nothing, and the level stays 0.
    Choose("boxPowerLevel", -1);
    EXPECT_EQ(FHandler->PowerLevel, 0);

    // A level without an entry shows the first.
    FHandler->PowerLevel = 7;
    // A non-zero index is set first so that the fall-back to entry 0 is visible; showing that
    // entry leaves the stored level 7 alone.
    power->setCurrentIndex(2);
    FPage->UpdateControls();
    EXPECT_EQ(power->currentIndex(), 0);
    EXPECT_EQ(FHandler->PowerLevel, 7);
}

TEST_F(FrameGlobalSettingsTest, GroupsShowTheRecordsAndChoicesSetTheConfiguration)
{
    FHandler->PowerLevelAvailable = true;
    FHandler->PowerLevel = 2;
    FHandler->Light = {true, LRC_SEQ, LRS_Error, true, false};
    FHandler->Racon = {true, LRC_BUS, LRS_On, false, true};
    const QString before = State();
    FPage->UpdateControls();
    EXPECT_EQ(State(), before) << "filling the page writes nothing back";

    EXPECT_EQ(Find<QComboBox>("boxLightConfig")->currentText(), "Sequence Mode");
    EXPECT_EQ(Find<QLabel>("lblLightState")->text(), "Error");
    EXPECT_TRUE(Shown("imgLight0On"));
    EXPECT_FALSE(Shown("imgLight0Off"));
    EXPECT_FALSE(Shown("imgLight1On"));
    EXPECT_TRUE(Shown("imgLight1Off"));
    EXPECT_EQ(Find<QComboBox>("boxRaconConfig")->currentText(), "Bus Mode");
    EXPECT_EQ(Find<QLabel>("lblRaconState")->text(), "On");
    EXPECT_TRUE(Shown("imgRacon0Off"));
    EXPECT_TRUE(Shown("imgRacon1On"));

    // Each list writes only its own record.
    Choose("boxLightConfig", 0);
    EXPECT_EQ(FHandler->Light.Config, LRC_DIS);
    Choose("boxRaconConfig", 1);
    EXPECT_EQ(FHandler->Racon.Config, LRC_SEQ);
    EXPECT_EQ(FHandler->Light.Config, LRC_DIS);

    // A status reply switches the images and the state at once.
    FHandler->Racon.State = LRS_Off;
    FHandler->Racon.Line0 = true;
    FHandler->Racon.Line1 = false;
    // With no UpdateControls call, the notification alone must refresh the racon group.
    FHandler->FireDataChangedNotification();
    EXPECT_EQ(Find<QLabel>("lblRaconState")->text(), "Off");
    EXPECT_TRUE(Shown("imgRacon0On"));
    EXPECT_FALSE(Shown("imgRacon0Off"));
    EXPECT_FALSE(Shown("imgRacon1On"));
    EXPECT_TRUE(Shown("imgRacon1Off"));
}

// The station reports its light and racon state at any time; each report refreshes the groups while
// the user may be choosing in one of them.
TEST_F(FrameGlobalSettingsTest, ChoosingKeepsTheFocusInTheListWhileTheStationReports)
{
    ASSERT_TRUE(ShowActive(FPage.get()));
    FHandler->PowerLevelAvailable = true;
    FHandler->PowerLevel = 2;
    FHandler->Light = {true, LRC_SEQ, LRS_On, true, false};
    FHandler->Racon = {true, LRC_DIS, LRS_Off, false, true};
    FPage->UpdateControls();
    TFocusWalk walk(FPage.get());
    walk.Settle = [this] {
        FHandler->Light.Line0 = !FHandler->Light.Line0;
        FHandler->Racon.State = FHandler->Racon.State == LRS_On ? LRS_Off : LRS_On;
        FPage->DeviceDataChanged();
        ServeFor(20);
    };
    // The walk stops at the three lists, each named by its group and its object name.
    EXPECT_EQ(walk.Keys(), QStringList({"grpTxPower/boxPowerLevel", "grpLight/boxLightConfig", "grpRacon/boxRaconConfig"}));
    // An empty list from Run is the expected result.
    EXPECT_EQ(walk.Run(), QStringList());
}

TEST_F(FrameGlobalSettingsTest, LanguageTextsReplaceTheCaptionsAndKeepTheChoice)
{
    // A language with a General and a GlobalSettings section but no key for Light 1 or for the
    // power entries, so those keep their built-in texts.
    FFolder.Write("lang/Test.json",
                  "{\"FileType\": \"KXLanguage\", \"LanguageTitle\": \"Test\", \"default\": \"false\", \"Sections\": {"
                  "\"General\": {\"Configuration\": \"Cfg\", \"State\": \"St\", \"Disabled\": \"D\", \"On\": \"an\", "
                  "\"GetHelp\": \"Hilfe\"},"
                  "\"GlobalSettings\": {\"NothingAvailable\": \"Nichts\", \"Light\": \"Licht\", \"Racon\": \"Rakon\", "
                  "\"SEQMode\": \"S\", \"BUSMode\": \"B\", \"TxPower\": \"Leistung\", \"PowerLevel\": \"Stufe\"}}}");
    FLanguage->UpdateLanguages();
    FHandler->Light = {true, LRC_BUS, LRS_On, true, true};
    FPage->UpdateControls();
    // No refresh call follows, because the page redraws when the language changes.
    FLanguage->SetLanguage("Test"); // the page is an observer
    EXPECT_EQ(Find<QLabel>("pnlNotAvailable")->text(), "Nichts");
    EXPECT_EQ(Find<QGroupBox>("grpLight")->title(), "Licht");
    EXPECT_EQ(Find<QGroupBox>("grpRacon")->title(), "Rakon");
    EXPECT_EQ(Find<QGroupBox>("grpTxPower")->title(), "Leistung");
    // The page appends the colon to the text from the file.
    EXPECT_EQ(Find<QLabel>("lblPowerLevel")->text(), "Stufe:");
    EXPECT_EQ(Find<QLabel>("lblLightConfig")->text(), "Cfg");
    EXPECT_EQ(Find<QLabel>("lblRaconStateTitle")->text(), "St");
    EXPECT_EQ(Find<QLabel>("lblLightState")->text(), "an");
    auto* light = Find<QComboBox>("boxLightConfig");
    ASSERT_EQ(light->count(), 3);
    EXPECT_EQ(light->itemText(0), "D");
    // The chosen entry stays Bus Mode under its new caption B, and the record is not rewritten.
    EXPECT_EQ(light->currentText(), "B");
    EXPECT_EQ(FHandler->Light.Config, LRC_BUS);
    EXPECT_EQ(Find<QComboBox>("boxPowerLevel")->itemText(1), "Medium (2 W)");
    EXPECT_EQ(Find<QLabel>("lblLight1")->text(), "Light 1:");
    EXPECT_EQ(Find<QToolButton>("imgHelpTxPower")->toolTip(), "Hilfe");
}

} // namespace
