/*
 * Tests the AtoN schedule wizard dialog: its static conversions between interval units and slots,
 * how a message's schedule fields appear in its lists, counters and radio buttons, and how user
 * picks, templates, schedule-type switches and Ok or Cancel write them back. A fixture builds a
 * fresh wizard for each test under the shipped language and finds child widgets by object name.
 * Two builders supply the messages: a FATDMA one with every schedule field set, and a RATDMA one
 * derived from it with some fields unset (-1). Most tests call SetMessageData first, then read
 * MessageData after simulated user actions.
 */
#include "ui/pages/AtoNScheduleWizard.h"

#include "tests/support/CounterWidth.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/HelpPages.h"
#include "tests/support/ModelDump.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ShippedLanguage.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestWait.h"
#include "tests/support/UrlCatcher.h"
#include "tests/support/WindowHelpers.h"
#include "ui/controls/UpDownCounter.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

using TWizard = TFormAtoNScheduleWizard;

TEST(AtoNScheduleWizardUnits, ConversionsOfEveryUnit)
{
    // Each row drives both forward conversions, and the rows show that a second is 37.5 slots.
    // UnitToSlots truncates (5 s gives 187, not 187.5), while UnitToSeconds rounds to the nearest
    // second (18 slots, 0.48 s, gives 0; 19 slots, 0.51 s, gives 1). A unit outside the four
    // constants yields 0 both ways.
    const struct {
        int32_t value;
        uint8_t unit;
        int32_t inSlots; // UnitToSlots
        int32_t seconds; // UnitToSeconds
    } cases[] = {
        {10, TWizard::kUnitSeconds, 375, 10},
        {5, TWizard::kUnitSeconds, 187, 5},  // odd seconds stay what they are
        {15, TWizard::kUnitSeconds, 562, 15},
        {1, TWizard::kUnitSeconds, 37, 1},
        {86400, TWizard::kUnitSeconds, 3240000, 86400},
        {6, TWizard::kUnitMinutes, 13500, 360},
        {1440, TWizard::kUnitMinutes, 3240000, 86400},
        {1, TWizard::kUnitHours, 135000, 3600},
        {24, TWizard::kUnitHours, 3240000, 86400},
        {4500, TWizard::kUnitSlots, 4500, 120},
        {375, TWizard::kUnitSlots, 375, 10},
        {187, TWizard::kUnitSlots, 187, 5},  // 4.99 s
        {13500, TWizard::kUnitSlots, 13500, 360},
        {18, TWizard::kUnitSlots, 18, 0},    // 0.48 s
        {19, TWizard::kUnitSlots, 19, 1},    // 0.51 s
        {7, 4, 0, 0},                        // no unit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TWizard::UnitToSlots(c.value, c.unit), c.inSlots) << c.value << " unit " << int(c.unit);
        EXPECT_EQ(TWizard::UnitToSeconds(c.value, c.unit), c.seconds) << c.value << " unit " << int(c.unit);
    }

    // The reverse conversion truncates: 187 slots are 4.99 s and come back as 4, and 13499 slots
    // fall just short of 6 minutes and give 5. An unknown unit gives 0.
    const struct {
        int32_t inSlots;
        uint8_t unit;
        int32_t value;
    } back[] = {
        {375, TWizard::kUnitSeconds, 10}, {187, TWizard::kUnitSeconds, 4}, {13500, TWizard::kUnitMinutes, 6},
        {13499, TWizard::kUnitMinutes, 5}, {135000, TWizard::kUnitHours, 1}, {42, TWizard::kUnitSlots, 42},
        {42, 9, 0},
    };
    for (const auto& c : back)
        EXPECT_EQ(TWizard::SlotsToUnit(c.inSlots, c.unit), c.value) << c.inSlots << " unit " << int(c.unit);

    // Each maximum is one day in that unit: 86400 s, 1440 min, 24 h, and 86400 × 37.5 = 3240000
    // slots. A unit the wizard doesn't know gives -1.
    EXPECT_EQ(TWizard::IntervalMax(TWizard::kUnitSeconds), 86400);
    EXPECT_EQ(TWizard::IntervalMax(TWizard::kUnitMinutes), 1440);
    EXPECT_EQ(TWizard::IntervalMax(TWizard::kUnitHours), 24);
    EXPECT_EQ(TWizard::IntervalMax(TWizard::kUnitSlots), 3240000);
    EXPECT_EQ(TWizard::IntervalMax(4), -1);
}

// Every schedule field is set, so both channels show custom start slots and real UTC times. The
// payload fields are there only to check that the wizard passes them through unchanged.
TMessage FATDMAMessage()
{
    TMessage m;
    m.ScheduleMode = SM_FATDMA;
    m.StartUTCHourA = 5;
    m.StartUTCMinuteA = 7;
    m.StartSlotA = 100;
    m.SlotIntervalA = 4500;
    m.StartUTCHourB = 23;
    m.StartUTCMinuteB = 59;
    m.StartSlotB = 200;
    m.SlotIntervalB = 9000;
    m.PayloadType = 0;
    m.DestinationMMSI = 211000001;
    m.Addressed = true;
    m.BinaryDataFlag = true;
    m.AISChannel = 3;
    m.Payload = QStringLiteral("1@0AB");
    m.FillBits = 2;
    return m;
}

// Channel A has no UTC time and no start slot (-1, shown as Don't care and Auto). Channel B keeps
// a start slot of 300 but leaves its interval unset. Channel A's interval of 15 counts seconds,
// the unit RATDMA intervals are stored in.
TMessage RATDMAMessage()
{
    TMessage m = FATDMAMessage();
    m.ScheduleMode = SM_RATDMA;
    m.StartUTCHourA = -1;
    m.StartUTCMinuteA = -1;
    m.StartSlotA = -1;
    m.SlotIntervalA = 15;
    m.StartSlotB = 300;
    m.SlotIntervalB = -1;
    return m;
}

class AtoNScheduleWizardTest : public testing::Test {
protected:
    // A fresh wizard per test keeps one test's selections out of the next.
    void SetUp() override { FWizard = std::make_unique<TWizard>(); }

    template <class T>
    T* Find(const QString& name) const
    {
        // Looks a child up by object name; a missing one is reported as a failure naming it and
        // comes back as nullptr.
        T* child = FWizard->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    QComboBox* List(const QString& name) const { return Find<QComboBox>(name); }
    TUpDownCounter* Counter(const QString& name) const { return Find<TUpDownCounter>(name); }
    QRadioButton* Radio(const QString& name) const { return Find<QRadioButton>(name); }

    // What a user's pick in a drop-down list does.
    static void Choose(QComboBox* list, int index)
    {
        // setCurrentIndex alone does not raise activated, which Qt emits only for user picks, so
        // the signal is emitted by hand to run the wizard's reaction.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    static QStringList Items(QComboBox* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items.append(list->itemText(i));
        return items;
    }

    // Members are destroyed in reverse order of declaration, so the wizard goes before the
    // language it was built with.
    TShippedLanguage FLanguage;
    std::unique_ptr<TWizard> FWizard;
};

TEST_F(AtoNScheduleWizardTest, TextsComeFromTheLanguageOnceWhenCreated)
{
    EXPECT_EQ(FWizard->windowTitle(), "AtoN Schedule Wizard");
    EXPECT_EQ(Find<QGroupBox>("grpSchedule")->title(), "Schedule Settings");
    EXPECT_EQ(Find<QGroupBox>("grpTemplates")->title(), "Select from Template");
    EXPECT_EQ(Find<QLabel>("lblSchedType")->text(), "Schedule Type:");
    EXPECT_EQ(Find<QLabel>("lblChanAUTCHour")->text(), "Channel A UTC Start Hour:");
    EXPECT_EQ(Find<QLabel>("lblChanBUTCMin")->text(), "Channel B UTC Start Minute:");
    EXPECT_EQ(Find<QLabel>("lblChanASlot")->text(), "Channel A Start Slot:");
    EXPECT_EQ(Find<QLabel>("lblChanBInt")->text(), "Channel B Interval:");
    EXPECT_EQ(Find<QLabel>("lblTemplate")->text(), "Templates:");
    EXPECT_EQ(Radio("rbtnChanBSlotCustom")->text(), "Custom:");
    EXPECT_EQ(Radio("rbtnChanASlotAuto")->text(), "Auto");
    EXPECT_EQ(Find<QPushButton>("btnOk")->text(), "Ok");
    EXPECT_EQ(Find<QPushButton>("btnCancel")->text(), "Cancel");
    EXPECT_EQ(Find<QToolButton>("imgHelpIntervalB")->toolTip(), "Get help");
    EXPECT_EQ(Items(List("boxTemplates")),
              QStringList({"RATDMA 3 Minutes alternating channels", "RATDMA 2 Minutes alternating channels",
                           "FATDMA 1 Minute alternating channels", "FATDMA 5 Seconds alternating channels"}));
    // The hour list holds 00 to 23 plus Don't care at index 24; the minute list holds 00 to 59
    // plus Don't care at index 60, each number written with two digits.
    EXPECT_EQ(List("boxChanAUTCHour")->count(), 25);
    EXPECT_EQ(List("boxChanAUTCHour")->itemText(24), "Don't care");
    EXPECT_EQ(List("boxChanBUTCMin")->count(), 61);
    EXPECT_EQ(List("boxChanBUTCMin")->itemText(9), "09");
    EXPECT_EQ(FWizard->size(), QSize(420, 380));

    // Once: a later change of language leaves the open dialog as it is.
    TTestFolder folder;
    // A minimal language file that translates only a few keys. The ASSERT below proves the switch
    // took effect, so unchanged texts show the dialog ignores it rather than the switch having
    // failed.
    folder.Write("Deutsch.json", R"({"FileType": "KXLanguage", "LanguageTitle": "Deutsch", "default": "false",
        "Sections": {"ScheduleWizzard": {"ScheduleWizzard": "Zeitplan"}, "General": {"Channel": "Kanal"}}})");
    FLanguage.Language()->SetLanguagePath(folder.Root());
    FLanguage.Language()->SetLanguage("Deutsch");
    ASSERT_EQ(FLanguage.Language()->GetValue("General", "Channel"), "Kanal");
    EXPECT_EQ(FWizard->windowTitle(), "AtoN Schedule Wizard");
    EXPECT_EQ(Find<QLabel>("lblChanAUTCHour")->text(), "Channel A UTC Start Hour:");
}

TEST_F(AtoNScheduleWizardTest, AFATDMAMessageOpensInSlotsWithoutAuto)
{
    const TMessage m = FATDMAMessage();
    FWizard->SetMessageData(m);
    EXPECT_EQ(FWizard->MessageData(), m); // showing writes nothing back

    EXPECT_EQ(List("boxSchedType")->currentText(), "FATDMA");
    // Under FATDMA both channels offer all four units, open in slots, hide Auto and allow a custom
    // start slot. The interval counter's top is one day of slots.
    for (const QString c : {"A", "B"}) {
        QComboBox* units = List("boxChan" + c + "IntUnits");
        EXPECT_EQ(Items(units), QStringList({"Seconds", "Minutes", "Hours", "Slots"}));
        EXPECT_EQ(units->currentIndex(), TWizard::kUnitSlots);
        EXPECT_TRUE(Radio("rbtnChan" + c + "SlotAuto")->isHidden());
        EXPECT_TRUE(Radio("rbtnChan" + c + "SlotCustom")->isChecked());
        EXPECT_TRUE(Counter("FUDChan" + c + "SlotStart")->Enabled());
        EXPECT_EQ(Counter("FUDChan" + c + "SlotInt")->MaxValue(), 3240000);
    }
    EXPECT_EQ(Counter("FUDChanASlotStart")->ValueInt(), 100);
    EXPECT_EQ(Counter("FUDChanBSlotStart")->ValueInt(), 200);
    EXPECT_EQ(Counter("FUDChanASlotInt")->ValueInt(), 4500);
    EXPECT_EQ(Counter("FUDChanBSlotInt")->ValueInt(), 9000);
    EXPECT_EQ(List("boxChanAUTCHour")->currentText(), "05");
    EXPECT_EQ(List("boxChanAUTCMin")->currentText(), "07");
    EXPECT_EQ(List("boxChanBUTCHour")->currentText(), "23");
    EXPECT_EQ(List("boxChanBUTCMin")->currentText(), "59");
}

TEST_F(AtoNScheduleWizardTest, ARATDMAMessageOpensInSecondsWithAutoWhereTheSlotIsUnset)
{
    const TMessage m = RATDMAMessage();
    FWizard->SetMessageData(m);
    EXPECT_EQ(FWizard->MessageData(), m);

    EXPECT_EQ(List("boxSchedType")->currentText(), "RATDMA");
    // RATDMA drops the Slots unit, shows intervals in seconds and makes Auto available.
    for (const QString c : {"A", "B"}) {
        QComboBox* units = List("boxChan" + c + "IntUnits");
        EXPECT_EQ(Items(units), QStringList({"Seconds", "Minutes", "Hours"}));
        EXPECT_EQ(units->currentIndex(), TWizard::kUnitSeconds);
        EXPECT_FALSE(Radio("rbtnChan" + c + "SlotAuto")->isHidden());
    }
    // A start slot of -1 checks Auto and disables the counter, which then shows 0; channel B's 300
    // stays custom.
    EXPECT_TRUE(Radio("rbtnChanASlotAuto")->isChecked());
    EXPECT_FALSE(Counter("FUDChanASlotStart")->Enabled());
    EXPECT_EQ(Counter("FUDChanASlotStart")->ValueInt(), 0);
    EXPECT_TRUE(Radio("rbtnChanBSlotCustom")->isChecked());
    EXPECT_TRUE(Counter("FUDChanBSlotStart")->Enabled());
    EXPECT_EQ(Counter("FUDChanBSlotStart")->ValueInt(), 300);
    // Channel A's 15 shows as 15 seconds. Channel B's unset interval shows as 360 seconds, the
    // same six minutes that FATDMA's default of 13500 slots stands for (360 × 37.5).
    EXPECT_EQ(Counter("FUDChanASlotInt")->ValueInt(), 15);
    EXPECT_EQ(Counter("FUDChanBSlotInt")->ValueInt(), 360); // unset
    EXPECT_EQ(List("boxChanAUTCHour")->currentText(), "Don't care");
    EXPECT_EQ(List("boxChanAUTCMin")->currentText(), "Don't care");

    // A FATDMA message with unset values shows the defaults of that scheme.
    TMessage unset = FATDMAMessage();
    unset.StartSlotA = -1;
    unset.SlotIntervalA = -1;
    FWizard->SetMessageData(unset);
    // An unset start slot shows 0, an unset interval shows 13500 slots, and the unit list switches
    // to Slots.
    EXPECT_EQ(Counter("FUDChanASlotStart")->ValueInt(), 0);
    EXPECT_EQ(Counter("FUDChanASlotInt")->ValueInt(), 13500);
    EXPECT_EQ(List("boxChanAIntUnits")->currentIndex(), TWizard::kUnitSlots);
}

TEST_F(AtoNScheduleWizardTest, DontCareIsMinusOneBothWays)
{
    // The same stored number as an hour (channel A) and as a minute (channel B).
    const struct {
        // The value is read back only after another list changes, since SetMessageData writes
        // nothing back. Hours take 0 to 23 and minutes 0 to 59; anything else, -1 included,
        // selects Don't care and reads back as -1. So 24 and 59 are Don't care as an hour but
        // valid as a minute.
        int32_t stored;
        int hourItem;
        int minuteItem;
        int32_t hourBack; // read back once the user changed another list
        int32_t minuteBack;
    } cases[] = {
        {-1, 24, 60, -1, -1}, {0, 0, 0, 0, 0},       {23, 23, 23, 23, 23}, {24, 24, 24, -1, 24},
        {59, 24, 59, -1, 59}, {60, 24, 60, -1, -1}, {99, 24, 60, -1, -1},
    };
    for (const auto& c : cases) {
        TMessage m = FATDMAMessage();
        m.StartUTCHourA = c.stored;
        m.StartUTCMinuteB = c.stored;
        FWizard->SetMessageData(m);
        EXPECT_EQ(List("boxChanAUTCHour")->currentIndex(), c.hourItem) << c.stored;
        EXPECT_EQ(List("boxChanBUTCMin")->currentIndex(), c.minuteItem) << c.stored;
        // Picking channel B's hour makes the wizard store its lists, so the stored hour and minute
        // now follow what the lists show rather than the number put in.
        Choose(List("boxChanBUTCHour"), 3);
        EXPECT_EQ(FWizard->MessageData().StartUTCHourA, c.hourBack) << c.stored;
        EXPECT_EQ(FWizard->MessageData().StartUTCMinuteB, c.minuteBack) << c.stored;
        EXPECT_EQ(FWizard->MessageData().StartUTCHourB, 3);
    }
    // Index 60 is the minute list's Don't care item and is stored as -1; 42 is stored as itself.
    Choose(List("boxChanAUTCMin"), 60);
    EXPECT_EQ(FWizard->MessageData().StartUTCMinuteA, -1);
    Choose(List("boxChanAUTCMin"), 42);
    EXPECT_EQ(FWizard->MessageData().StartUTCMinuteA, 42);
}

TEST_F(AtoNScheduleWizardTest, AutoAndCustomStartSlots)
{
    FWizard->SetMessageData(RATDMAMessage()); // A Auto, B Custom 300
    Counter("FUDChanASlotStart")->SetValueInt(1234); // disabled: reads as nothing while Auto
    EXPECT_EQ(FWizard->MessageData().StartSlotA, -1);
    EXPECT_EQ(FWizard->MessageData().StartSlotB, 300);

    // Switching to Custom enables the counter and exposes the 1234 it kept while disabled.
    Radio("rbtnChanASlotCustom")->click();
    EXPECT_TRUE(Counter("FUDChanASlotStart")->Enabled());
    EXPECT_EQ(FWizard->MessageData().StartSlotA, 1234);
    Radio("rbtnChanBSlotAuto")->click();
    EXPECT_FALSE(Counter("FUDChanBSlotStart")->Enabled());
    EXPECT_EQ(FWizard->MessageData().StartSlotB, -1);
    // 5000 is beyond the start slot's range and is stored as 2249, the highest value accepted.
    Counter("FUDChanASlotStart")->SetValueInt(5000);
    EXPECT_EQ(FWizard->MessageData().StartSlotA, 2249);
}

// At the dialog's smallest size the counters show their whole range (up to 3240000 slots), in
// every unit of either schedule type, with custom start slots.
TEST_F(AtoNScheduleWizardTest, AtItsSmallestSizeTheCountersShowTheirWholeRange)
{
    // Resizing to 1×1 leaves the dialog at its minimum size, which is the size under test. The
    // window must be exposed before widths mean anything.
    FWizard->resize(1, 1);
    FWizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWizard.get()));
    for (const TMessage& message : {FATDMAMessage(), RATDMAMessage()}) {
        FWizard->SetMessageData(message);
        // Custom enables the start-slot counters in both schedule types, so they are checked
        // alongside the interval counters.
        for (const QString c : {"A", "B"})
            Radio("rbtnChan" + c + "SlotCustom")->click();
        const QString type = List("boxSchedType")->currentText();
        // The list has four units under FATDMA and three under RATDMA. Both channels switch
        // together, and pending events run so the layout reflects the new ranges before the check.
        for (int unit = 0; unit < List("boxChanAIntUnits")->count(); ++unit) {
            for (const QString c : {"A", "B"})
                Choose(List("boxChan" + c + "IntUnits"), unit);
            QApplication::processEvents();
            ExpectCountersShowTheirWholeRange(FWizard.get(), (type + " " + List("boxChanAIntUnits")->currentText()).toStdString());
        }
    }
}

TEST_F(AtoNScheduleWizardTest, TypingIntoAnyFieldKeepsTheFocusThere)
{
    ASSERT_TRUE(ShowActive(FWizard.get()));
    for (const TMessage& message : {FATDMAMessage(), RATDMAMessage()}) {
        SCOPED_TRACE(message.ScheduleMode == SM_FATDMA ? "FATDMA" : "RATDMA");
        FWizard->SetMessageData(message);
        TFocusWalk walk(FWizard.get());
        // After each key, ServeFor(20) lets events run. Reset restores the message so every field
        // starts from the same state.
        walk.Settle = [] { ServeFor(20); };
        walk.Reset = [&] { FWizard->SetMessageData(message); };
        // Both channels' hour, minute, interval and unit, the type and the templates; the start
        // slots where they are custom (RATDMA: channel B only).
        EXPECT_EQ(walk.Keys().size(), message.ScheduleMode == SM_FATDMA ? 12 : 11) << walk.Keys().join(' ').toStdString();
        // An empty list from Run means no field failed.
        EXPECT_EQ(walk.Run(), QStringList());
    }
}

TEST_F(AtoNScheduleWizardTest, TheUnitListsFollowTheScheduleType)
{
    FWizard->SetMessageData(FATDMAMessage()); // slots: 4500 and 9000

    // To RATDMA while slots are chosen: the lists show seconds, and so does the number.
    Choose(List("boxSchedType"), 0);
    for (const QString c : {"A", "B"}) {
        EXPECT_EQ(List("boxChan" + c + "IntUnits")->count(), 3);
        EXPECT_EQ(List("boxChan" + c + "IntUnits")->currentIndex(), TWizard::kUnitSeconds);
        EXPECT_FALSE(Radio("rbtnChan" + c + "SlotAuto")->isHidden());
    }
    // The intervals are converted, 4500 and 9000 slots giving 120 and 240 seconds, and the
    // counter's top becomes one day of seconds.
    EXPECT_EQ(Counter("FUDChanASlotInt")->ValueInt(), 120);
    EXPECT_EQ(Counter("FUDChanBSlotInt")->ValueInt(), 240);
    EXPECT_EQ(Counter("FUDChanASlotInt")->MaxValue(), 86400);
    TMessage m = FWizard->MessageData();
    EXPECT_EQ(m.ScheduleMode, SM_RATDMA);
    EXPECT_EQ(m.SlotIntervalA, 120);
    EXPECT_EQ(m.SlotIntervalB, 240);
    EXPECT_EQ(m.StartSlotA, 100); // Custom stays checked
    EXPECT_EQ(m.StartSlotB, 200);

    // An interval typed in seconds is stored as typed, odd or not.
    Counter("FUDChanASlotInt")->SetValueInt(15);
    EXPECT_EQ(FWizard->MessageData().SlotIntervalA, 15);
    Choose(List("boxChanBIntUnits"), TWizard::kUnitMinutes); // the number stays and counts minutes
    EXPECT_EQ(FWizard->MessageData().SlotIntervalB, 240 * 60);
    // 24 is the hours maximum, so the 240 kept from minutes shows as 24 and stores 86400 seconds.
    Choose(List("boxChanBIntUnits"), TWizard::kUnitHours);
    EXPECT_EQ(Counter("FUDChanBSlotInt")->ValueInt(), 24);
    EXPECT_EQ(FWizard->MessageData().SlotIntervalB, 86400);

    // Back to FATDMA: the slots unit comes back at the end, the units chosen stay.
    Choose(List("boxSchedType"), 1);
    for (const QString c : {"A", "B"}) {
        EXPECT_EQ(List("boxChan" + c + "IntUnits")->count(), 4);
        EXPECT_EQ(List("boxChan" + c + "IntUnits")->itemText(3), "Slots");
        EXPECT_TRUE(Radio("rbtnChan" + c + "SlotAuto")->isHidden());
    }
    // Leaving RATDMA converts seconds back to slots with truncation: 15 s × 37.5 = 562.5 gives
    // 562, and 24 h gives the 3240000 maximum.
    m = FWizard->MessageData();
    EXPECT_EQ(m.ScheduleMode, SM_FATDMA);
    EXPECT_EQ(m.SlotIntervalA, 562); // 15 s
    EXPECT_EQ(m.SlotIntervalB, 3240000);

    Choose(List("boxChanAIntUnits"), TWizard::kUnitSlots);
    // Anything typed above the maximum is held at 3240000, both on screen and in the message.
    Counter("FUDChanASlotInt")->SetValueInt(9999999);
    EXPECT_EQ(Counter("FUDChanASlotInt")->ValueInt(), 3240000);
    EXPECT_EQ(FWizard->MessageData().SlotIntervalA, 3240000);
}

TEST_F(AtoNScheduleWizardTest, TemplatesSetTheScheduleInStoredUnits)
{
    // Each template overwrites the type and both channels' four fields. Intervals are stored in
    // the unit of the type (seconds for RATDMA, slots for FATDMA) but shown converted: 360 s as 6
    // minutes, 240 s as 4 minutes, 4500 slots as 2 minutes, 375 slots as 10 seconds.
    const struct {
        int index;
        TScheduleMode mode;
        int32_t a[4]; // hour, minute, start slot, interval
        int32_t b[4];
        int unitItem;
        int32_t shownInterval;
    } cases[] = {
        {0, SM_RATDMA, {-1, 0, -1, 360}, {-1, 0, -1, 360}, TWizard::kUnitMinutes, 6},
        {1, SM_RATDMA, {-1, 1, 1999, 240}, {-1, 3, 1999, 240}, TWizard::kUnitMinutes, 4},
        {2, SM_FATDMA, {-1, 1, 999, 4500}, {-1, 2, 999, 4500}, TWizard::kUnitMinutes, 2},
        {3, SM_FATDMA, {-1, -1, 1100, 375}, {-1, -1, 512, 375}, TWizard::kUnitSeconds, 10},
    };
    for (const auto& c : cases) {
        // Every template starts from the same full FATDMA message, so the expected result differs
        // from it only in the schedule fields.
        const TMessage before = FATDMAMessage();
        FWizard->SetMessageData(before);
        Choose(List("boxTemplates"), c.index);
        const TMessage& m = FWizard->MessageData();
        TMessage expected = before;
        expected.ScheduleMode = c.mode;
        expected.StartUTCHourA = c.a[0];
        expected.StartUTCMinuteA = c.a[1];
        expected.StartSlotA = c.a[2];
        expected.SlotIntervalA = c.a[3];
        expected.StartUTCHourB = c.b[0];
        expected.StartUTCMinuteB = c.b[1];
        expected.StartSlotB = c.b[2];
        expected.SlotIntervalB = c.b[3];
        EXPECT_EQ(m, expected) << "template " << c.index; // the payload fields pass through
        EXPECT_EQ(List("boxChanAIntUnits")->currentIndex(), c.unitItem) << c.index;
        EXPECT_EQ(Counter("FUDChanBSlotInt")->ValueInt(), c.shownInterval) << c.index;
        // Auto is checked exactly when the template's start slot is negative.
        EXPECT_EQ(Radio("rbtnChanASlotAuto")->isChecked(), c.a[2] < 0) << c.index;
    }
    EXPECT_EQ(TWizard::Templates()[2].Name, std::string("FATDMA 1 Minute  alternating channels"));
}

TEST_F(AtoNScheduleWizardTest, OkStoresAndCancelLeavesTheMessage)
{
    // As the device page does it: a copy in, the result out on Ok only.
    for (const bool ok : {false, true}) {
        TMessage model = RATDMAMessage();
        const TMessage before = model;
        auto dialog = std::make_unique<TWizard>();
        dialog->SetMessageData(model);
        // The lambda runs while exec is modal: it switches to FATDMA and sets channel A's start
        // slot to 77, after which the named button answers the dialog.
        TNextDialog answer(TNextDialog::TButton{ok ? "btnOk" : "btnCancel"}, [&](QDialog&) {
            Choose(dialog->findChild<QComboBox*>("boxSchedType"), 1);
            dialog->findChild<TUpDownCounter*>("FUDChanASlotStart")->SetValueInt(77);
        });
        // The model changes only on Accepted, so Cancel leaves the copy that went in untouched.
        if (dialog->exec() == QDialog::Accepted)
            model = dialog->MessageData();
        EXPECT_TRUE(answer.Answered());
        dialog.reset();
        if (!ok) {
            EXPECT_EQ(model, before);
            continue;
        }
        EXPECT_EQ(model.ScheduleMode, SM_FATDMA);
        EXPECT_EQ(model.StartSlotA, 77);
        // Channel A's 15 s became 562 slots when the type changed, and the payload passed through
        // as it was.
        EXPECT_EQ(model.SlotIntervalA, 562);
        EXPECT_EQ(model.Payload, before.Payload);
    }
}

TEST_F(AtoNScheduleWizardTest, HelpImagesOpenTheirTopics)
{
    TUrlCatcher catcher;
    // File URLs opened through QDesktopServices go to the catcher's Open slot instead of a viewer,
    // so each click can be inspected.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    THelpPages pages;
    const struct {
        const char* image;
        const char* topic;
    } cases[] = {
        {"imgHelpScheduleType", "Scheduleing_ScheduleTypes.htm"},
        {"imgHelpStartHourA", "Scheduleing_UTCStartTime.htm"},
        {"imgHelpStartMinuteA", "Scheduleing_UTCStartTime.htm"},
        {"imgHelpSlotA", "Scheduling.htm"},
        {"imgHelpIntervalA", "Scheduleing_SendingInterval.htm"},
        {"imgHelpStartHourB", "Scheduleing_UTCStartTime.htm"},
        {"imgHelpStartMinuteB", "Scheduleing_UTCStartTime.htm"},
        {"imgHelpSlotB", "Scheduling.htm"},
        {"imgHelpIntervalB", "Scheduleing_SendingInterval.htm"},
    };
    for (const auto& c : cases) {
        // Each image must open exactly one URL: the local file that pages.Add created for its
        // topic.
        const QString page = pages.Add(c.topic);
        catcher.Urls.clear();
        Find<QToolButton>(c.image)->click();
        ASSERT_EQ(catcher.Urls.size(), 1) << c.image;
        EXPECT_EQ(catcher.Urls[0].toLocalFile(), page) << c.image;
    }
    // Removing the handler keeps later tests from routing file URLs to the catcher, which is
    // destroyed at the end of this test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

} // namespace

