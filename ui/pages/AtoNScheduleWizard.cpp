/*
 * Edits one message's schedule through a form of per-channel controls, keeping FMessageData and
 * the two per-channel interval units as the state behind them. SetMessageData or a chosen template
 * fills that state, ShowMessageData pushes it into the controls, and every user edit ends in
 * DataChanged, whose ReadMessageData pulls the controls back, converting the typed interval to
 * slots for FATDMA or to seconds for RATDMA. FSemUpdate is set while either direction runs, so
 * signals the dialog raises itself while setting controls read nothing back. UpdateAccessControls
 * lists the slots unit only in FATDMA and shows the Auto start slot only in RATDMA.
 */
#include "ui/pages/AtoNScheduleWizard.h"

#include "core/Language.h"
#include "ui/controls/ControlState.h"
#include "ui/controls/DialogButtons.h"
#include "ui/controls/HelpTopic.h"
#include "ui/controls/UpDownCounter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 380;
constexpr int kRowHeight = 25;
constexpr int kSlotCounterWidth = 80;
constexpr int kHelpColumnWidth = 20;
// Also the item count before each time list's "Don't care" entry: hour item 24 and minute item 60
// mean no fixed time.
constexpr int kHours = 24;
constexpr int kMinutes = 60;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kSecondsPerHour = 3600;

// Help pages for the row help buttons; the start hour and start minute rows share one page.
const QString kTopicScheduleType = QStringLiteral("Scheduleing_ScheduleTypes.htm");
const QString kTopicStartTime = QStringLiteral("Scheduleing_UTCStartTime.htm");
const QString kTopicStartSlot = QStringLiteral("Scheduling.htm");
const QString kTopicInterval = QStringLiteral("Scheduleing_SendingInterval.htm");

QComboBox* NewList(const QString& LName, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(LName);
    return list;
}

// Items "00" up to LCount - 1, padded to two digits, then "Don't care" at index LCount, so an
// item's index is its value: the hour list runs "00" .. "23" with "Don't care" at 24.
QComboBox* NewTimeList(const QString& LName, int LCount, QWidget* parent)
{
    QComboBox* list = NewList(LName, parent);
    for (int i = 0; i < LCount; ++i)
        list->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    list->addItem(QStringLiteral("Don't care"));
    return list;
}

// The item a stored hour or minute shows: anything but 0 .. count - 1 is "Don't care".
int TimeItem(int32_t LValue, int LCount)
{
    return LValue >= 0 && LValue < LCount ? int(LValue) : LCount;
}

// Reverses TimeItem: no selection (-1) or the "Don't care" item gives -1, any other item its
// index, e.g. minute item 7 gives 7 and item 60 gives -1.
int32_t TimeValue(const QComboBox* LList, int LCount)
{
    const int index = LList->currentIndex();
    return index < 0 || index >= LCount ? -1 : index;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Conversions and templates

int32_t TFormAtoNScheduleWizard::UnitToSlots(int32_t value, uint8_t unit)
{
    // Seconds convert at 2250 slots per 60 s with integer division, so 5 s give 11250 / 60 = 187;
    // one day in seconds, 86400, gives 194,400,000, still inside int32.
    switch (unit) {
    case kUnitSeconds:
        return value * kSlotsPerMinute / kSecondsPerMinute;
    case kUnitMinutes:
        return value * kSlotsPerMinute;
    case kUnitHours:
        return value * kSlotsPerHour;
    case kUnitSlots:
        return value;
    }
    return 0;
}

int32_t TFormAtoNScheduleWizard::SlotsToUnit(int32_t LSlots, uint8_t unit)
{
    switch (unit) {
    case kUnitSeconds:
        return LSlots * kSecondsPerMinute / kSlotsPerMinute;
    case kUnitMinutes:
        return LSlots / kSlotsPerMinute;
    case kUnitHours:
        return LSlots / kSlotsPerHour;
    case kUnitSlots:
        return LSlots;
    }
    return 0;
}

// Slots go through double and nearbyint: 187 slots are 187 * 60 / 2250 = 4.99 s and come back as
// 5; minutes and hours multiply exactly.
int32_t TFormAtoNScheduleWizard::UnitToSeconds(int32_t value, uint8_t unit)
{
    switch (unit) {
    case kUnitSeconds:
        return value;
    case kUnitMinutes:
        return value * kSecondsPerMinute;
    case kUnitHours:
        return value * kSecondsPerHour;
    case kUnitSlots:
        return int32_t(std::nearbyint(double(value) * kSecondsPerMinute / kSlotsPerMinute));
    }
    return 0;
}

// One day in each unit: 86400 s, 1440 min, 24 h or 3,240,000 slots; on -1 SetIntervalRange keeps
// the counter's old maximum.
int32_t TFormAtoNScheduleWizard::IntervalMax(uint8_t unit)
{
    switch (unit) {
    case kUnitSeconds:
        return kHours * kSecondsPerHour;
    case kUnitMinutes:
        return kHours * kMinutes;
    case kUnitHours:
        return kHours;
    case kUnitSlots:
        return kSlotsPerDay;
    }
    return -1;
}

// Built once, on the first call. Each channel reads start hour, start minute, start slot,
// interval, unit: hour 24 and minute 60 are the "Don't care" items, start slot -1 is Auto, and the
// interval is in the given unit, converted when read back. FillTemplates labels the list from
// language keys Template0 .. Template3 by index, so the order here must match them.
const std::array<TScheduleTemplate, 4>& TFormAtoNScheduleWizard::Templates()
{
    static const std::array<TScheduleTemplate, 4> templates = {{
        {"RATDMA 3 Minutes alternating channels", SM_RATDMA, {24, 0, -1, 6, kUnitMinutes}, {24, 0, -1, 6, kUnitMinutes}},
        {"RATDMA 2 Minutes alternating channels", SM_RATDMA, {24, 1, 1999, 4, kUnitMinutes}, {24, 3, 1999, 4, kUnitMinutes}},
        {"FATDMA 1 Minute  alternating channels", SM_FATDMA, {24, 1, 999, 2, kUnitMinutes}, {24, 2, 999, 2, kUnitMinutes}},
        {"FATDMA 5 Seconds alternating channels", SM_FATDMA, {24, 60, 1100, 10, kUnitSeconds}, {24, 60, 512, 10, kUnitSeconds}},
    }};
    return templates;
}

// ---------------------------------------------------------------------------------------------
// Creation

TFormAtoNScheduleWizard::TFormAtoNScheduleWizard(QWidget* owner)
    : QDialog(owner)
{
    // BuildControls must come first: FormCreate sets ranges, handlers and texts on the controls it
    // makes.
    setObjectName(QStringLiteral("FormAtoNScheduleWizard"));
    BuildControls();
    FormCreate();
}

void TFormAtoNScheduleWizard::BuildControls()
{
    // Grid rows: 0 is the schedule type, 1 to 4 channel A and 5 to 8 channel B; column 0 holds
    // labels, column 1 help buttons, column 2 the stretching controls.
    auto* main = new QVBoxLayout(this);

    grpSchedule = new QGroupBox(QStringLiteral("Schedule Settings"), this);
    grpSchedule->setObjectName(QStringLiteral("grpSchedule"));
    auto* grid = new QGridLayout(grpSchedule);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(1, kHelpColumnWidth);
    lblSchedType = new QLabel(QStringLiteral("Schedule Type:"), grpSchedule);
    lblSchedType->setObjectName(QStringLiteral("lblSchedType"));
    boxSchedType = NewList(QStringLiteral("boxSchedType"), grpSchedule);
    // Item 0 is RATDMA and item 1 FATDMA, the order ShowMessageData, ReadMessageData and
    // boxSchedTypeChange rely on.
    boxSchedType->addItems({QStringLiteral("RATDMA"), QStringLiteral("FATDMA")});
    AddRow(grid, 0, lblSchedType, QStringLiteral("imgHelpScheduleType"), kTopicScheduleType, boxSchedType);
    FChanA = BuildChannel(grid, 1, QLatin1Char('A'));
    FChanB = BuildChannel(grid, 5, QLatin1Char('B'));
    main->addWidget(grpSchedule);

    grpTemplates = new QGroupBox(QStringLiteral("Select from Template"), this);
    grpTemplates->setObjectName(QStringLiteral("grpTemplates"));
    auto* templates = new QHBoxLayout(grpTemplates);
    lblTemplate = new QLabel(QStringLiteral("Templates:"), grpTemplates);
    lblTemplate->setObjectName(QStringLiteral("lblTemplate"));
    boxTemplates = NewList(QStringLiteral("boxTemplates"), grpTemplates);
    templates->addWidget(lblTemplate);
    templates->addWidget(boxTemplates, 1);
    main->addWidget(grpTemplates);
    main->addStretch(1);

    const TDialogButtons buttons = TDialogButtons::Add(this, main);
    btnOk = buttons.btnOk;
    btnCancel = buttons.btnCancel;

    // Lists report the user's choices only: what the dialog selects itself changes no data.
    connect(boxSchedType, &QComboBox::activated, this, [this] { boxSchedTypeChange(); });
    connect(boxTemplates, &QComboBox::activated, this, [this] { boxTemplatesChange(); });
    for (TChannelControls* channel : {&FChanA, &FChanB}) {
        // A reference to the member itself, so the lambda below writes this channel's stored unit;
        // both it and the captured channel are members and live as long as the dialog.
        uint8_t& unitType = channel == &FChanA ? FChanAUnitType : FChanBUnitType;
        for (QComboBox* list : {channel->boxUTCHour, channel->boxUTCMin})
            connect(list, &QComboBox::activated, this, [this] { DataChanged(); });
        connect(channel->boxIntUnits, &QComboBox::activated, this,
                [this, channel, &unitType] { IntUnitsChange(*channel, unitType); });
        for (QRadioButton* button : {channel->rbtnSlotCustom, channel->rbtnSlotAuto})
            connect(button, &QRadioButton::toggled, this, [this, channel](bool checked) {
                if (checked)
                    rbtnChanged(*channel);
            });
    }
}

// Lays four rows from row: start hour, start minute, start slot, interval. Texts given here are
// replaced by SetTexts, and the unit list is left empty for SetTexts to fill.
TFormAtoNScheduleWizard::TChannelControls TFormAtoNScheduleWizard::BuildChannel(QGridLayout* grid, int row, QChar channel)
{
    const QString c(channel);
    QWidget* owner = grpSchedule;
    // Value-initialised, so every pointer is null until set below.
    TChannelControls controls{};
    auto label = [&](const QString& name, const QString& text) {
        auto* lbl = new QLabel(text, owner);
        lbl->setObjectName(QStringLiteral("lblChan") + c + name);
        return lbl;
    };

    controls.lblUTCHour = label(QStringLiteral("UTCHour"), QStringLiteral("Channel %1 UTC Start Hour:").arg(c));
    controls.boxUTCHour = NewTimeList(QStringLiteral("boxChan%1UTCHour").arg(c), kHours, owner);
    AddRow(grid, row, controls.lblUTCHour, QStringLiteral("imgHelpStartHour") + c, kTopicStartTime, controls.boxUTCHour);

    controls.lblUTCMin = label(QStringLiteral("UTCMin"), QStringLiteral("Channel %1 UTC Start Minute:").arg(c));
    controls.boxUTCMin = NewTimeList(QStringLiteral("boxChan%1UTCMin").arg(c), kMinutes, owner);
    AddRow(grid, row + 1, controls.lblUTCMin, QStringLiteral("imgHelpStartMinute") + c, kTopicStartTime, controls.boxUTCMin);

    // Each channel's radio buttons sit in a holder of their own, so that they exclude each other only.
    controls.lblSlot = label(QStringLiteral("Slot"), QStringLiteral("Channel %1 Start Slot:").arg(c));
    auto* slot = new QWidget(owner);
    auto* slotLayout = new QHBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    controls.rbtnSlotCustom = new QRadioButton(QStringLiteral("Custom:"), slot);
    controls.rbtnSlotCustom->setObjectName(QStringLiteral("rbtnChan%1SlotCustom").arg(c));
    controls.FUDSlotStart = new TUpDownCounter(slot);
    controls.FUDSlotStart->setObjectName(QStringLiteral("FUDChan%1SlotStart").arg(c));
    controls.FUDSlotStart->setMinimumWidth(kSlotCounterWidth);
    controls.rbtnSlotAuto = new QRadioButton(QStringLiteral("Auto"), slot);
    controls.rbtnSlotAuto->setObjectName(QStringLiteral("rbtnChan%1SlotAuto").arg(c));
    // Only a starting state: ShowChannel sets the real choice from the message.
    controls.rbtnSlotAuto->setChecked(true);
    slotLayout->addWidget(controls.rbtnSlotCustom);
    slotLayout->addWidget(controls.FUDSlotStart, 1);
    slotLayout->addWidget(controls.rbtnSlotAuto);
    AddRow(grid, row + 2, controls.lblSlot, QStringLiteral("imgHelpSlot") + c, kTopicStartSlot, slot);

    controls.lblInt = label(QStringLiteral("Int"), QStringLiteral("Channel %1 Interval:").arg(c));
    auto* interval = new QWidget(owner);
    auto* intervalLayout = new QHBoxLayout(interval);
    intervalLayout->setContentsMargins(0, 0, 0, 0);
    controls.FUDSlotInt = new TUpDownCounter(interval);
    controls.FUDSlotInt->setObjectName(QStringLiteral("FUDChan%1SlotInt").arg(c));
    controls.boxIntUnits = NewList(QStringLiteral("boxChan%1IntUnits").arg(c), interval);
    intervalLayout->addWidget(controls.FUDSlotInt, 1);
    intervalLayout->addWidget(controls.boxIntUnits, 1);
    AddRow(grid, row + 3, controls.lblInt, QStringLiteral("imgHelpInterval") + c, kTopicInterval, interval);
    return controls;
}

// Each help button goes into FHelpImages so SetTexts can give all of them the same tooltip.
void TFormAtoNScheduleWizard::AddRow(QGridLayout* grid, int row, QLabel* label, const QString& helpName,
                                     const QString& topic, QWidget* control)
{
    QToolButton* help = THelpTopic::CreateButton(grpSchedule, helpName, topic);
    FHelpImages.append(help);
    grid->setRowMinimumHeight(row, kRowHeight);
    grid->addWidget(label, row, 0);
    grid->addWidget(help, row, 1);
    grid->addWidget(control, row, 2);
}

// Start slots range from 0 to 2249, one minute of slots. SetTexts must run before FillTemplates:
// filling the templates shows template 0, and ShowUnit needs the unit lists already holding
// seconds, minutes and hours.
void TFormAtoNScheduleWizard::FormCreate()
{
    FSemUpdate = false;
    resize(kWidth, kHeight);
    for (TChannelControls* channel : {&FChanA, &FChanB}) {
        channel->FUDSlotStart->SetMinValue(0);
        channel->FUDSlotStart->SetMaxValue(kMaxStartSlot);
        channel->FUDSlotStart->OnChanged = [this](QObject*) { DataChanged(); };
        channel->FUDSlotInt->OnChanged = [this](QObject*) { DataChanged(); };
    }
    // The dialog does not follow later language changes: its texts are set once, here.
    TLanguage* language = TLanguage::GetInstance();
    SetTexts(language);
    FillTemplates(language);
    TLanguage::ReleaseInstance();
}

void TFormAtoNScheduleWizard::SetTexts(TLanguage* LLanguage)
{
    // Values are looked up by section and key; channel labels join the channel text, the letter,
    // "UTC " for the time rows and a field text, ending in a colon.
    auto text = [LLanguage](const char* section, const char* key) {
        return LLanguage->GetValue(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    const QString colon = QStringLiteral(":");
    setWindowTitle(QStringLiteral("AtoN ") + text("ScheduleWizzard", "ScheduleWizzard"));
    grpSchedule->setTitle(text("ScheduleWizzard", "ScheduleSettings"));
    lblSchedType->setText(text("GeneralAIS", "ScheduleType") + colon);
    const QString channel = text("General", "Channel");
    for (auto [controls, c] : {std::pair{&FChanA, QStringLiteral(" A ")}, std::pair{&FChanB, QStringLiteral(" B ")}}) {
        const QString utc = channel + c + QStringLiteral("UTC ");
        controls->lblUTCHour->setText(utc + text("GeneralAIS", "StartHour") + colon);
        controls->lblUTCMin->setText(utc + text("GeneralAIS", "StartMinute") + colon);
        controls->lblSlot->setText(channel + c + text("GeneralAIS", "StartSlot") + colon);
        controls->lblInt->setText(channel + c + text("GeneralAIS", "Interval") + colon);
        controls->rbtnSlotCustom->setText(text("General", "Custom") + colon);
        controls->rbtnSlotAuto->setText(text("General", "Auto"));
        // Refilled with three items at kUnitSeconds, kUnitMinutes and kUnitHours; any slots item
        // goes with the clear, and FSlotsText keeps its text for UpdateAccessControls to add back.
        controls->boxIntUnits->clear();
        controls->boxIntUnits->addItems({text("General", "Seconds"), text("General", "Minutes"), text("General", "Hours")});
    }
    FSlotsText = text("General", "Slots");
    grpTemplates->setTitle(text("ScheduleWizzard", "SelectFromTemplate"));
    btnOk->setText(text("General", "Ok"));
    btnCancel->setText(text("General", "Cancel"));
    const QString hint = text("General", "GetHelp");
    for (QToolButton* help : FHelpImages)
        help->setToolTip(hint);
}

// setCurrentIndex raises no activated signal, so boxTemplatesChange is called directly and the
// dialog starts on template 0; a later SetMessageData replaces that data.
void TFormAtoNScheduleWizard::FillTemplates(TLanguage* LLanguage)
{
    boxTemplates->clear();
    for (std::size_t i = 0; i < Templates().size(); ++i)
        boxTemplates->addItem(LLanguage->GetValue(QStringLiteral("ScheduleWizzard"), QStringLiteral("Template%1").arg(i)));
    boxTemplates->setCurrentIndex(0);
    boxTemplatesChange();
}

// ---------------------------------------------------------------------------------------------
// Message and controls

void TFormAtoNScheduleWizard::SetMessageData(const TMessage& value)
{
    // The shown unit matches the stored one, slots for FATDMA and seconds for RATDMA, so stored
    // intervals show unconverted: a FATDMA interval of 13500 shows as 13500 slots.
    FMessageData = value;
    const uint8_t unit = value.ScheduleMode == SM_FATDMA ? kUnitSlots : kUnitSeconds;
    FChanAUnitType = unit;
    FChanBUnitType = unit;
    ShowMessageData();
}

void TFormAtoNScheduleWizard::LoadTemplate(int index)
{
    // An index outside the templates, such as -1 for no selection, leaves the data as it is.
    if (index < 0 || index >= int(Templates().size()))
        return;
    const TScheduleTemplate& t = Templates()[std::size_t(index)];
    FMessageData.ScheduleMode = t.ScheduleMode;
    FMessageData.StartUTCHourA = t.A.StartUTCHour;
    FMessageData.StartUTCMinuteA = t.A.StartUTCMinute;
    FMessageData.StartSlotA = t.A.StartSlot;
    // Intervals are copied in the template's unit, not converted; ReadMessageData converts them
    // when boxTemplatesChange reads the controls back.
    FMessageData.SlotIntervalA = t.A.Interval;
    FChanAUnitType = t.A.Unit;
    FMessageData.StartUTCHourB = t.B.StartUTCHour;
    FMessageData.StartUTCMinuteB = t.B.StartUTCMinute;
    FMessageData.StartSlotB = t.B.StartSlot;
    FMessageData.SlotIntervalB = t.B.Interval;
    FChanBUnitType = t.B.Unit;
}

void TFormAtoNScheduleWizard::SetIntervalRange(TUpDownCounter* LCounter, uint8_t LUnit)
{
    // Intervals are at least 1; a unit IntervalMax doesn't know (-1) leaves the maximum unchanged.
    LCounter->SetMinValue(1);
    const int32_t max = IntervalMax(LUnit);
    if (max > 0)
        LCounter->SetMaxValue(max);
}

void TFormAtoNScheduleWizard::ShowUnit(TChannelControls& LChannel, uint8_t LUnit)
{
    // Index -1 clears the selection when the unit is not listed, as slots (3) in a three-item
    // RATDMA list. setCurrentIndex raises no activated signal, so IntUnitsChange does not run.
    LChannel.boxIntUnits->setCurrentIndex(LUnit < LChannel.boxIntUnits->count() ? LUnit : -1);
    SetIntervalRange(LChannel.FUDSlotInt, LUnit);
}

void TFormAtoNScheduleWizard::ShowChannel(TChannelControls& LChannel, int32_t LStartSlot, int32_t LInterval)
{
    // FATDMA always places the message at a slot of its own; RATDMA may leave it to the station.
    const bool fatdma = FMessageData.ScheduleMode == SM_FATDMA;
    // In RATDMA a negative start slot means Auto.
    const bool custom = fatdma || LStartSlot >= 0;
    (custom ? LChannel.rbtnSlotCustom : LChannel.rbtnSlotAuto)->setChecked(true);
    LChannel.FUDSlotStart->SetEnabled(custom);
    // A negative start slot shows 0; in RATDMA the counter is then disabled.
    LChannel.FUDSlotStart->SetValueInt(LStartSlot >= 0 ? LStartSlot : 0);
    const int32_t unset = fatdma ? kDefaultSlotInterval : kDefaultSecondsInterval;
    // A negative interval shows the mode's default number, 13500 for FATDMA or 360 for RATDMA, in
    // whatever unit is shown.
    LChannel.FUDSlotInt->SetValueInt(LInterval >= 0 ? LInterval : unset);
}

void TFormAtoNScheduleWizard::ShowMessageData()
{
    if (FSemUpdate)
        return;
    // Held to the end: the toggled signals of setChecked and any counter changes reach
    // DataChanged, whose ReadMessageData then returns at once instead of reading half-set
    // controls.
    FSemUpdate = true;
    boxSchedType->setCurrentIndex(FMessageData.ScheduleMode == SM_FATDMA ? 1 : 0);
    // Units first, so each interval counter has its range before ShowChannel sets its value.
    ShowUnit(FChanA, FChanAUnitType);
    ShowUnit(FChanB, FChanBUnitType);
    ShowChannel(FChanA, FMessageData.StartSlotA, FMessageData.SlotIntervalA);
    ShowChannel(FChanB, FMessageData.StartSlotB, FMessageData.SlotIntervalB);
    // Fits the Auto button and the slots item to the mode, converting a shown slots interval to
    // seconds in RATDMA.
    UpdateAccessControls();
    FChanA.boxUTCHour->setCurrentIndex(TimeItem(FMessageData.StartUTCHourA, kHours));
    FChanA.boxUTCMin->setCurrentIndex(TimeItem(FMessageData.StartUTCMinuteA, kMinutes));
    FChanB.boxUTCHour->setCurrentIndex(TimeItem(FMessageData.StartUTCHourB, kHours));
    FChanB.boxUTCMin->setCurrentIndex(TimeItem(FMessageData.StartUTCMinuteB, kMinutes));
    // The slots unit may only now be in the lists.
    ShowUnit(FChanA, FChanAUnitType);
    ShowUnit(FChanB, FChanBUnitType);
    FSemUpdate = false;
}

void TFormAtoNScheduleWizard::ReadMessageData()
{
    if (FSemUpdate)
        return;
    FSemUpdate = true;
    TMessage& m = FMessageData;
    // Index 0 is RATDMA, any other FATDMA.
    m.ScheduleMode = boxSchedType->currentIndex() == 0 ? SM_RATDMA : SM_FATDMA;
    const auto slot = [](const TChannelControls& c) { return int32_t(c.FUDSlotStart->ValueInt()); };
    const auto interval = [](const TChannelControls& c) { return int32_t(c.FUDSlotInt->ValueInt()); };
    if (m.ScheduleMode == SM_FATDMA) {
        // FATDMA always stores a start slot, whatever the radio buttons show.
        m.StartSlotA = slot(FChanA);
        m.StartSlotB = slot(FChanB);
        // Typed value times the unit, e.g. 2 minutes are 4500 slots and 10 seconds 375.
        m.SlotIntervalA = UnitToSlots(interval(FChanA), FChanAUnitType);
        m.SlotIntervalB = UnitToSlots(interval(FChanB), FChanBUnitType);
    } else {
        // Auto is stored as -1.
        m.StartSlotA = FChanA.rbtnSlotCustom->isChecked() ? slot(FChanA) : -1;
        m.StartSlotB = FChanB.rbtnSlotCustom->isChecked() ? slot(FChanB) : -1;
        // Straight to seconds: a trip through slots would lose up to a second.
        m.SlotIntervalA = UnitToSeconds(interval(FChanA), FChanAUnitType);
        m.SlotIntervalB = UnitToSeconds(interval(FChanB), FChanBUnitType);
    }
    // The "Don't care" item is stored as -1.
    m.StartUTCHourA = TimeValue(FChanA.boxUTCHour, kHours);
    m.StartUTCMinuteA = TimeValue(FChanA.boxUTCMin, kMinutes);
    m.StartUTCHourB = TimeValue(FChanB.boxUTCHour, kHours);
    m.StartUTCMinuteB = TimeValue(FChanB.boxUTCMin, kMinutes);
    FSemUpdate = false;
}

// Only RATDMA shows the Auto button and only FATDMA lists the slots unit, as item 3 after seconds,
// minutes and hours.
void TFormAtoNScheduleWizard::UpdateAccessControls()
{
    const bool ratdma = FMessageData.ScheduleMode == SM_RATDMA;
    for (TChannelControls* channel : {&FChanA, &FChanB}) {
        QComboBox* units = channel->boxIntUnits;
        TControlState::SetVisible(channel->rbtnSlotAuto, ratdma);
        if (ratdma) {
            // Three items or fewer: the slots item is already gone.
            if (units->count() <= kUnitSlots)
                continue;
            if (units->currentIndex() == kUnitSlots) {
                // The unit follows the list, and the number with it, so what is shown is what is stored.
                uint8_t& unitType = channel == &FChanA ? FChanAUnitType : FChanBUnitType;
                // Read before the unit changes: 375 slots become 10 s.
                const int32_t seconds = UnitToSeconds(int32_t(channel->FUDSlotInt->ValueInt()), kUnitSlots);
                unitType = kUnitSeconds;
                units->setCurrentIndex(kUnitSeconds);
                SetIntervalRange(channel->FUDSlotInt, kUnitSeconds);
                channel->FUDSlotInt->SetValueInt(seconds);
            }
            // Removing the current item would move the selection, so a slots unit was switched to
            // seconds first.
            units->removeItem(kUnitSlots);
        } else {
            // FATDMA has no Auto, so Custom is checked; if it was off, its toggled signal enables
            // the start slot counter through rbtnChanged.
            channel->rbtnSlotCustom->setChecked(true);
            // Exactly three items means slots is missing; the item goes back at index 3.
            if (units->count() == kUnitSlots)
                units->addItem(FSlotsText);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TFormAtoNScheduleWizard::boxTemplatesChange()
{
    // Show, then read: the template's intervals, in its own units, come back stored in slots or
    // seconds, e.g. RATDMA 6 minutes become 360 s and FATDMA 10 seconds 375 slots.
    LoadTemplate(boxTemplates->currentIndex());
    ShowMessageData();
    ReadMessageData();
}

void TFormAtoNScheduleWizard::boxSchedTypeChange()
{
    // The mode goes into the data first because UpdateAccessControls reads it there. The counters
    // keep their numbers, so switching a RATDMA 360 s to FATDMA reads back 360 * 2250 / 60 = 13500
    // slots.
    FMessageData.ScheduleMode = boxSchedType->currentIndex() == 0 ? SM_RATDMA : SM_FATDMA;
    UpdateAccessControls();
    DataChanged();
}

void TFormAtoNScheduleWizard::IntUnitsChange(TChannelControls& LChannel, uint8_t& LUnitType)
{
    // The counter keeps its number, which now counts in the new unit.
    LUnitType = uint8_t(LChannel.boxIntUnits->currentIndex());
    SetIntervalRange(LChannel.FUDSlotInt, LUnitType);
    DataChanged();
}

void TFormAtoNScheduleWizard::rbtnChanged(TChannelControls& LChannel)
{
    // The start slot counter works only with Custom; in RATDMA its value is read only then.
    LChannel.FUDSlotStart->SetEnabled(LChannel.rbtnSlotCustom->isChecked());
    DataChanged();
}

void TFormAtoNScheduleWizard::DataChanged()
{
    // Every user edit comes here, and all controls are read back, not only the one that changed.
    ReadMessageData();
}
