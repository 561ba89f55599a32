/*
 * Builds the Global Settings page and keeps it in step with the shared device handler and the
 * language service. The constructor makes one power group and two light/racon groups from name
 * tables. Each group holds a pointer to a member of the handler, so its combo box writes straight
 * into the handler's live record. RefreshGroup fills a group from its record, and ReorganizeGroups
 * stacks the groups that are offered from the top. Device notices run both of these. The
 * untranslated captions stand until LanguageChanged replaces them with texts from the language
 * tables.
 */
#include "ui/pages/FrameGlobalSettings.h"

#include "ui/controls/ControlState.h"
#include "ui/controls/HelpTopic.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

namespace {
constexpr int kLampWidth = 10;
constexpr int kLampHeight = 16;
// Maps combo entry to handler power level: entry 0 is level 0, entry 1 is level 2, entry 2 is
// level 1.
const int kPowerEntryLevels[] = {0, 2, 1};

// The fixed size matches the pixmap from LampImage, so the lamp is neither stretched nor clipped.
QLabel* MakeLamp(QWidget* parent, const char* name, bool on)
{
    auto* lamp = new QLabel(parent);
    lamp->setObjectName(QString::fromLatin1(name));
    lamp->setFixedSize(kLampWidth, kLampHeight);
    lamp->setPixmap(TFrameGlobalSettings::LampImage(on));
    return lamp;
}

QString Text(const TLanguage* language, const char* section, const char* key)
{
    // Looks up a translated text by section and key in the language tables.
    return language->GetValue(QString::fromLatin1(section), QString::fromLatin1(key));
}
} // namespace

TFrameGlobalSettings::TFrameGlobalSettings(QWidget* owner)
    : QWidget(owner)
    , FDeviceHandler(TDeviceHandler::GetInstance())
{
    setObjectName(QStringLiteral("FrameGlobalSettings"));
    // Attached before any control exists, so a device notice could arrive while the page is still
    // being built.
    FDeviceHandler->Attach(this);

    pnlNotAvailable = new QLabel(QStringLiteral("Nothing available for this Device"), this);
    pnlNotAvailable->setObjectName(QStringLiteral("pnlNotAvailable"));
    pnlNotAvailable->setAlignment(Qt::AlignCenter);

    grpTxPower = new QGroupBox(QStringLiteral("Tx Power"), this);
    grpTxPower->setObjectName(QStringLiteral("grpTxPower"));
    grpTxPower->setFixedSize(kGroupWidth, kPowerGroupHeight);
    auto* power = new QHBoxLayout(grpTxPower);
    power->setContentsMargins(6, 2, 6, 2);
    lblPowerLevel = new QLabel(QStringLiteral("Power Level:"), grpTxPower);
    lblPowerLevel->setObjectName(QStringLiteral("lblPowerLevel"));
    boxPowerLevel = new QComboBox(grpTxPower);
    boxPowerLevel->setObjectName(QStringLiteral("boxPowerLevel"));
    boxPowerLevel->addItems({QStringLiteral("Low (1 W)"), QStringLiteral("Medium (2 W)"), QStringLiteral("High (5 W)")});
    connect(boxPowerLevel, &QComboBox::activated, this, [this](int entry) { PowerChosen(entry); });
    imgHelpTxPower =
        THelpTopic::CreateButton(grpTxPower, QStringLiteral("imgHelpTxPower"), QStringLiteral("Vantorix_GlobalSettings.htm#TxPower"));
    power->addWidget(lblPowerLevel);
    power->addWidget(boxPowerLevel, 1);
    power->addWidget(imgHelpTxPower, 0, Qt::AlignTop);

    FLight = BuildLRGroup({"grpLight", "Light / Lantern", "lblLightConfig", "boxLightConfig", "lblLightStateTitle",
                           "lblLightState", "lblLight0", "lblLight1", "Light 0:", "Light 1:", "imgLight0On",
                           "imgLight0Off", "imgLight1On", "imgLight1Off", "imgHelpLightLantern",
                           "Vantorix_GlobalSettings.htm#LightLantern"},
                          &TDeviceHandler::Light);
    FRacon = BuildLRGroup({"grpRacon", "Racon", "lblRaconConfig", "boxRaconConfig", "lblRaconStateTitle",
                           "lblRaconState", "lblRacon0", "lblRacon1", "Racon 0:", "Racon 1:", "imgRacon0On",
                           "imgRacon0Off", "imgRacon1On", "imgRacon1Off", "imgHelpRacon",
                           "Vantorix_GlobalSettings.htm#Racon"},
                          &TDeviceHandler::Racon);
    // All groups start hidden until ReorganizeGroups sees which functions are offered. Raising
    // them keeps them above the notice label, which resizeEvent stretches over the whole page.
    for (QGroupBox* group : {grpTxPower, FLight.Group, FRacon.Group}) {
        group->hide();
        group->raise(); // above the notice
    }

    FLanguage = TLanguage::GetInstance();
    FLanguage->Attach(this);
}

TFrameGlobalSettings::~TFrameGlobalSettings()
{
    // Each service is detached before its instance is released, so no notice reaches a
    // half-destroyed page.
    FLanguage->Detach(this);
    TLanguage::ReleaseInstance();
    FDeviceHandler->Detach(this);
    TDeviceHandler::ReleaseInstance();
}

TFrameGlobalSettings::TLRControls TFrameGlobalSettings::BuildLRGroup(const TLRNames& LNames,
                                                                     TLRRecord TDeviceHandler::*LRecord)
{
    TLRControls c;
    c.Record = LRecord;
    c.Group = new QGroupBox(QString::fromLatin1(LNames.Caption), this);
    c.Group->setObjectName(QString::fromLatin1(LNames.Group));
    c.Group->setFixedSize(kGroupWidth, kLRGroupHeight);
    auto* grid = new QGridLayout(c.Group);
    grid->setContentsMargins(6, 2, 6, 2);
    auto label = [&](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, c.Group);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    c.ConfigTitle = label(LNames.ConfigTitle, QStringLiteral("Configuration:"));
    c.Config = new QComboBox(c.Group);
    c.Config->setObjectName(QString::fromLatin1(LNames.Config));
    c.Config->addItems({QStringLiteral("Disabled"), QStringLiteral("Sequence Mode"), QStringLiteral("Bus Mode")});
    // Capturing the member pointer rather than a record means each activation reaches the
    // handler's current record. Only user selection emits activated, so setCurrentIndex in
    // RefreshGroup never writes back.
    connect(c.Config, &QComboBox::activated, this, [this, LRecord](int entry) { ConfigChosen(FDeviceHandler->*LRecord, entry); });
    c.StateTitle = label(LNames.StateTitle, QStringLiteral("State:"));
    c.State = label(LNames.State, QStringLiteral("-"));
    c.Line0On = MakeLamp(c.Group, LNames.Line0On, true);
    c.Line0Off = MakeLamp(c.Group, LNames.Line0Off, false);
    c.Line1On = MakeLamp(c.Group, LNames.Line1On, true);
    c.Line1Off = MakeLamp(c.Group, LNames.Line1Off, false);
    // Until the first refresh, both lines show their off lamp.
    c.Line0On->hide();
    c.Line1On->hide();
    c.Help = THelpTopic::CreateButton(c.Group, QString::fromLatin1(LNames.Help), QString::fromLatin1(LNames.HelpTopic));

    auto lamps = [&](QLabel* on, QLabel* off) {
        auto* box = new QHBoxLayout;
        box->setSpacing(0);
        box->addWidget(on);
        box->addWidget(off);
        box->addStretch(1);
        return box;
    };
    grid->addWidget(c.ConfigTitle, 0, 0);
    grid->addWidget(c.Config, 0, 1);
    grid->addWidget(c.Help, 0, 2, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(c.StateTitle, 1, 0);
    grid->addWidget(c.State, 1, 1);
    grid->addWidget(label(LNames.Line0, QString::fromLatin1(LNames.Line0Caption)), 2, 0);
    grid->addLayout(lamps(c.Line0On, c.Line0Off), 2, 1);
    grid->addWidget(label(LNames.Line1, QString::fromLatin1(LNames.Line1Caption)), 3, 0);
    grid->addLayout(lamps(c.Line1On, c.Line1Off), 3, 1);
    grid->setColumnStretch(1, 1);
    return c;
}

QPixmap TFrameGlobalSettings::LampImage(bool LOn)
{
    QPixmap image(kLampWidth, kLampHeight);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(LOn ? QColor(255, 210, 0) : QColor(150, 150, 150));
    // A 9-pixel circle, offset by half a pixel so the 1-pixel pen lands on pixel centres. It runs
    // from y 3.5 to 12.5, which centres it at (5, 8) in the 10x16 image.
    painter.drawEllipse(QRectF(0.5, 3.5, kLampWidth - 1, kLampWidth - 1));
    return image;
}

int TFrameGlobalSettings::PowerLevelToEntry(int LLevel)
{
    // Linear search of the three entries. For example, level 1 is found at entry 2, and level 3
    // matches none and gives -1.
    for (int entry = 0; entry < 3; ++entry)
        if (kPowerEntryLevels[entry] == LLevel)
            return entry;
    return -1;
}

int TFrameGlobalSettings::EntryToPowerLevel(int LEntry)
{
    return LEntry >= 0 && LEntry < 3 ? kPowerEntryLevels[LEntry] : -1;
}

bool TFrameGlobalSettings::RefreshGroup(TLRControls& LGroup)
{
    const TLRRecord& r = FDeviceHandler->*LGroup.Record;
    TControlState::SetVisible(LGroup.Group, r.FunctionAvailable);
    // When the function is not offered, the group's other controls keep their previous values.
    if (!r.FunctionAvailable)
        return false;
    // A config beyond bus mode leaves the combo on its previous entry instead of selecting an
    // index that does not exist.
    if (r.Config <= LRC_BUS)
        LGroup.Config->setCurrentIndex(int(r.Config));
    // A state outside these three leaves the previous text in place.
    switch (r.State) {
    case LRS_On:
        LGroup.State->setText(Text(FLanguage, "General", "On"));
        break;
    case LRS_Off:
        LGroup.State->setText(Text(FLanguage, "General", "Off"));
        break;
    case LRS_Error:
        LGroup.State->setText(Text(FLanguage, "Errors", "Error"));
        break;
    }
    // For each line, exactly one of its two lamps is visible.
    TControlState::SetVisible(LGroup.Line0On, r.Line0);
    TControlState::SetVisible(LGroup.Line0Off, !r.Line0);
    TControlState::SetVisible(LGroup.Line1On, r.Line1);
    TControlState::SetVisible(LGroup.Line1Off, !r.Line1);
    return true;
}

void TFrameGlobalSettings::UpdateControls()
{
    RefreshGroup(FLight);
    RefreshGroup(FRacon);
    // One rule for the notice, that of the arrangement: it shows exactly when no group does.
    ReorganizeGroups();
    // Resetting to entry 0 first means a level without an entry shows the first choice rather than
    // a stale one. For example, PowerLevel 1 gives entry 2, and PowerLevel 5 leaves entry 0.
    boxPowerLevel->setCurrentIndex(0);
    const int entry = PowerLevelToEntry(FDeviceHandler->PowerLevel);
    if (entry >= 0)
        boxPowerLevel->setCurrentIndex(entry);
}

void TFrameGlobalSettings::ReorganizeGroups()
{
    int top = 0;
    bool any = false;
    // Offered groups are stacked at kGroupLeft. With all three offered, power sits at 0, light at
    // 54 and racon at 167. Without power, light sits at 0 and racon at 113.
    auto place = [&](QGroupBox* group, bool offered) {
        TControlState::SetVisible(group, offered);
        if (!offered)
            return;
        group->move(kGroupLeft, top);
        top += group->height();
        any = true;
    };
    place(grpTxPower, FDeviceHandler->PowerLevelAvailable);
    place(FLight.Group, FDeviceHandler->Light.FunctionAvailable);
    place(FRacon.Group, FDeviceHandler->Racon.FunctionAvailable);
    TControlState::SetVisible(pnlNotAvailable, !any);
}

void TFrameGlobalSettings::SetExpertMode(bool value)
{
    FExpertMode = value;
    // A full refresh, including the power choice.
    UpdateControls();
}

void TFrameGlobalSettings::DeviceDataChanged()
{
    // The power choice is refreshed only by UpdateControls, not on device notices.
    RefreshGroup(FLight);
    RefreshGroup(FRacon);
    ReorganizeGroups(); // a group that has just become offered must not cover another
}

void TFrameGlobalSettings::PowerChosen(int LEntry)
{
    const int level = EntryToPowerLevel(LEntry);
    // An empty or unknown entry yields -1 and leaves the handler's level unchanged.
    if (level >= 0)
        FDeviceHandler->PowerLevel = level;
}

void TFrameGlobalSettings::ConfigChosen(TLRRecord& LRecord, int LEntry)
{
    // Writes the handler's live record directly. Entries outside 0 to LRC_BUS are ignored.
    if (LEntry >= 0 && LEntry <= LRC_BUS)
        LRecord.Config = E_LRConfig(LEntry);
}

void TFrameGlobalSettings::SetGroupTexts(TLRControls& LGroup, const QString& LCaption)
{
    LGroup.Group->setTitle(LCaption);
    LGroup.ConfigTitle->setText(Text(FLanguage, "General", "Configuration"));
    LGroup.StateTitle->setText(Text(FLanguage, "General", "State"));
    // Rebuilding the items drops the current selection. The RefreshGroup call that follows
    // restores it from the record and also re-translates the state text.
    LGroup.Config->clear();
    LGroup.Config->addItems({Text(FLanguage, "General", "Disabled"), Text(FLanguage, "GlobalSettings", "SEQMode"),
                             Text(FLanguage, "GlobalSettings", "BUSMode")});
    RefreshGroup(LGroup);
}

void TFrameGlobalSettings::LanguageChanged()
{
    // Replaces the untranslated startup captions, including the combo items, with the user's
    // language.
    pnlNotAvailable->setText(Text(FLanguage, "GlobalSettings", "NothingAvailable"));
    SetGroupTexts(FLight, Text(FLanguage, "GlobalSettings", "Light"));
    SetGroupTexts(FRacon, Text(FLanguage, "GlobalSettings", "Racon"));
    grpTxPower->setTitle(Text(FLanguage, "GlobalSettings", "TxPower"));
    lblPowerLevel->setText(Text(FLanguage, "GlobalSettings", "PowerLevel") + QLatin1Char(':'));
    imgHelpTxPower->setToolTip(Text(FLanguage, "General", "GetHelp"));
    FLight.Help->setToolTip(Text(FLanguage, "General", "GetHelp"));
}

void TFrameGlobalSettings::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The notice covers the whole page and is centred within it. The groups stay visible because
    // they were raised above it.
    pnlNotAvailable->setGeometry(rect());
}
