/*
 * Builds and runs a diagnostics page with three columns: a left panel of hardware status,
 * satellite counts and position; a centre SNR chart; and a right panel with a sky plot and a map,
 * plus a terminal. The terminal sits either below all three panels or below the centre only,
 * chosen in resizeEvent from the height that is left. Incoming NMEA sentences go to the GNSS
 * analysis and, if they are status reports, to DecodeADCReport, which stores raw values in
 * members. UpdateStatus turns those members and the GNSS state into label texts. The language,
 * global-objects and communication singletons are attached in the constructor and released in the
 * destructor.
 */
#include "ui/pages/FrameDiagnostics.h"

#include "ui/pages/FrameSatellitesHemisphere.h"
#include "ui/pages/FrameSatellitesSNR.h"
#include "ui/controls/HelpTopic.h"
#include "ui/pages/VSWRScale.h"
#include "ui/controls/Terminal.h"
#include "ui/editors/CoordinateEdit.h"
#include "ui/map/Map.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetItem>

#include <algorithm>
#include <cmath>

namespace {

// Only the starting size; the grid FRoot sizes the page from then on.
constexpr int kFormWidth = 984;
constexpr int kFormHeight = 653;
// Both side panels are fixed at this width, so any extra width goes to the centre column.
constexpr int kSidePanelWidth = 250;
constexpr int kLeftPadding = 3;
constexpr int kStatusRowHeight = 25;
constexpr int kCompactMargin = 2;
constexpr int kScaleHeight = 50;
constexpr int kTerminalHeight = 200;
// Positions in the comma-split report: fields 3 to 13 are eleven hex values, in the order of
// DecodeADCReport's hexFields array, and field 14 is a decimal temperature.
constexpr int kFirstHexField = 3;
constexpr int kLastHexField = 13;
constexpr int kTemperatureField = 14;

const char* const kHelpPage = "Vantorix_Diagnostics.htm#";

QLocale DisplayLocale()
{
    // Group separators are left out, so a value such as 1234.5 shows as "1234.50" with the
    // locale's decimal sign.
    QLocale locale; // the user's
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const char* caption)
{
    auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

// The groups of the left panel are as high as their contents need, with narrow margins: on a small
// screen the page is no higher than its texts and the VSWR scale need.
void SetCompactMargins(QLayout* layout)
{
    // The sides get twice the margin of the top and bottom: 4 and 2 pixels.
    layout->setContentsMargins(kCompactMargin * 2, kCompactMargin, kCompactMargin * 2, kCompactMargin);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->setVerticalSpacing(kCompactMargin); // titles keep their distance from the values
    else
        layout->setSpacing(kCompactMargin);
}

// A grid of two rows of a title and its value, the values taking the rest of the width.
void MakeTwoRowGrid(QGroupBox* group, const char* name, std::initializer_list<QWidget*> cells)
{
    // The cells are taken in pairs, row by row: cell i goes to row i/2 and column i%2, so the
    // fourth cell lands in row 1, column 1.
    auto* grid = new QGridLayout(group);
    grid->setObjectName(QString::fromLatin1(name));
    SetCompactMargins(grid);
    grid->setColumnStretch(1, 1);
    int i = 0;
    for (QWidget* cell : cells) {
        grid->addWidget(cell, i / 2, i % 2);
        ++i;
    }
}

} // namespace

TFrameDiagnostics::TFrameDiagnostics(QWidget* owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameDiagnostics"));
    resize(kFormWidth, kFormHeight);

    // The root grid's cells are filled by ArrangeTerminal, not here.
    FRoot = new QGridLayout(this);
    FRoot->setContentsMargins(0, 0, 0, 0);
    FRoot->setSpacing(0);
    // Spare height goes to the panel row and spare width to the centre column; the terminal row
    // and the side columns keep their needs.
    FRoot->setRowStretch(0, 1);
    FRoot->setColumnStretch(1, 1);

    pnlDiagLeft = new QWidget(this);
    pnlDiagLeft->setObjectName(QStringLiteral("pnlDiagLeft"));
    pnlDiagLeft->setFixedWidth(kSidePanelWidth);
    BuildLeft(pnlDiagLeft);

    pnlDiagCenter = new QWidget(this);
    pnlDiagCenter->setObjectName(QStringLiteral("pnlDiagCenter"));
    auto* centerLayout = new QVBoxLayout(pnlDiagCenter);
    centerLayout->setContentsMargins(0, 0, 0, 0);
    grpDiagSNR = MakeGroup(pnlDiagCenter, "grpDiagSNR", "SNR");
    auto* snrLayout = new QVBoxLayout(grpDiagSNR);
    FrameSatellitesSNR = new TFrameSatellitesSNR(grpDiagSNR);
    FrameSatellitesSNR->setObjectName(QStringLiteral("FrameSatellitesSNR"));
    snrLayout->addWidget(FrameSatellitesSNR);
    centerLayout->addWidget(grpDiagSNR);
    // Added after the group's layout exists; the button is the group's child but not an item of
    // that layout.
    imgHelpSNR = AddHelpImage(grpDiagSNR, "imgHelpSNR", "SNR");

    pnlDiagRight = new QWidget(this);
    pnlDiagRight->setObjectName(QStringLiteral("pnlDiagRight"));
    pnlDiagRight->setFixedWidth(kSidePanelWidth);
    BuildRight(pnlDiagRight);

    Terminal = new TTerminal(this);
    Terminal->setObjectName(QStringLiteral("Terminal"));
    // 200 pixels high where there is room; on a small screen it gives up lines down to a few.
    Terminal->setMaximumHeight(kTerminalHeight);
    connect(Terminal->imgHelp(), &QToolButton::clicked, this, [this] { imgHelpClick(QStringLiteral("Terminal")); });
    // First placement of all four parts in FRoot, with the terminal across the bottom; resizeEvent
    // may move it later.
    ArrangeTerminal(true);
    OnHelp = THelpTopic::Open;

    // Each GetInstance here is paired with a ReleaseInstance in the destructor, and each Attach
    // with a Detach.
    FGlobalObjects = TGlobalObjects::GetInstance();
    FGlobalObjects->Attach(this);
    FCom = TCommunication::GetInstance();
    FCom->Attach(this);
    // FKXMap and the coordinate editors were created by BuildRight and BuildLeft above, so these
    // calls must come after those builders.
    FKXMap->SetShowCrossHair(true);
    ceLongitude->SetCoordType(CT_Longitude);
    ceLatitude->SetCoordType(CT_Latitude);
    // These editors only display the GNSS position that UpdateStatus writes into them.
    ceLongitude->SetReadOnly(true);
    ceLatitude->SetReadOnly(true);
    FLanguage = TLanguage::GetInstance();
    FLanguage->Attach(this);
    Terminal->SetInfoVisible(true);
}

TFrameDiagnostics::~TFrameDiagnostics()
{
    FLanguage->Detach(this);
    TLanguage::ReleaseInstance();
    FGlobalObjects->Detach(this);
    TGlobalObjects::ReleaseInstance();
    FCom->Detach(this);
    TCommunication::ReleaseInstance();
}

void TFrameDiagnostics::BuildLeft(QWidget* panel)
{
    auto* grdDiagLeft = new QVBoxLayout(panel);
    grdDiagLeft->setContentsMargins(kLeftPadding, kLeftPadding, kLeftPadding, kLeftPadding);

    grpHardwareStatus = MakeGroup(panel, "grpHardwareStatus", "Hardware Status");
    auto* hardwareLayout = new QVBoxLayout(grpHardwareStatus);
    SetCompactMargins(hardwareLayout);
    auto* grdVSWR = new QGridLayout;
    grdVSWR->setVerticalSpacing(0);
    grdVSWR->setColumnStretch(1, 1);
    // Each entry ties a title and a value member to their object names and captions, so the loop
    // can create both labels and store them in those members.
    const struct {
        QLabel** title;
        const char* titleName;
        const char* caption;
        QLabel** value;
        const char* valueName;
    } rows[] = {
        {&lblSupplyVoltageTitle, "lblSupplyVoltageTitle", "Supply Voltage (Idle):", &lblSupplyVoltage, "lblSupplyVoltage"},
        {&lblSupplyVoltageTXTitle, "lblSupplyVoltageTXTitle", "Supply Voltage (TX):", &lblSupplyVoltageTX,
         "lblSupplyVoltageTX"},
        {&lblTemperatureTitle, "lblTemperatureTitle", "System Temperature:", &lblTemperature, "lblTemperature"},
        {&lblVSWRForwardPowerTitle, "lblVSWRForwardPowerTitle", "TX Forward Power:", &lblVSWRForwardPower,
         "lblVSWRForwardPower"},
        {&lblVSWRReversePowerTitle, "lblVSWRReversePowerTitle", "TX Reverse Power:", &lblVSWRReversePower,
         "lblVSWRReversePower"},
        {&lblVSWRTitle, "lblVSWRTitle", "VSWR:", &lblVSWR, "lblVSWR"},
    };
    int row = 0;
    for (const auto& r : rows) {
        *r.title = MakeLabel(grpHardwareStatus, r.titleName, r.caption);
        *r.value = MakeLabel(grpHardwareStatus, r.valueName, "-");
        grdVSWR->addWidget(*r.title, row, 0);
        grdVSWR->addWidget(*r.value, row, 1);
        // Rows of 25 pixels where there is room, down to their texts' height where there is not.
        grdVSWR->addItem(new QSpacerItem(0, kStatusRowHeight, QSizePolicy::Minimum, QSizePolicy::Preferred), row, 2);
        ++row;
    }
    hardwareLayout->addLayout(grdVSWR);
    // Pushes the VSWR scale to the bottom of the group whenever the group is taller than its rows
    // need.
    hardwareLayout->addStretch(1);
    FrameVSWRScale = new TFrameVSWRScale(grpHardwareStatus);
    FrameVSWRScale->setObjectName(QStringLiteral("FrameVSWRScale"));
    FrameVSWRScale->setFixedHeight(kScaleHeight);
    hardwareLayout->addWidget(FrameVSWRScale);
    imgHelpHardwareStatus = AddHelpImage(grpHardwareStatus, "imgHelpHardwareStatus", "HardwareStatus");
    grdDiagLeft->addWidget(grpHardwareStatus);

    grpSatellites = MakeGroup(panel, "grpSatellites", "Satellites");
    lblSatInViewTitle = MakeLabel(grpSatellites, "lblSatInViewTitle", "Satellites in View:");
    lblSatInView = MakeLabel(grpSatellites, "lblSatInView", "0");
    lblSatUsedTitle = MakeLabel(grpSatellites, "lblSatUsedTitle", "Satellites in Use:");
    lblSatUsed = MakeLabel(grpSatellites, "lblSatUsed", "0");
    MakeTwoRowGrid(grpSatellites, "grdPosition", {lblSatInViewTitle, lblSatInView, lblSatUsedTitle, lblSatUsed});
    imgHelpSatellites = AddHelpImage(grpSatellites, "imgHelpSatellites", "Satellites");
    grdDiagLeft->addWidget(grpSatellites);

    grpPosition = MakeGroup(panel, "grpPosition", "Position");
    lblLongitude = MakeLabel(grpPosition, "lblLongitude", "Longitude:");
    ceLongitude = new TCoordinateEditControl(grpPosition);
    ceLongitude->setObjectName(QStringLiteral("ceLongitude"));
    lblLatitude = MakeLabel(grpPosition, "lblLatitude", "Latitude:");
    ceLatitude = new TCoordinateEditControl(grpPosition);
    ceLatitude->setObjectName(QStringLiteral("ceLatitude"));
    MakeTwoRowGrid(grpPosition, "grdSatStat", {lblLongitude, ceLongitude, lblLatitude, ceLatitude});
    imgHelpPosition = AddHelpImage(grpPosition, "imgHelpPosition", "Position");
    grdDiagLeft->addWidget(grpPosition);
    // The groups stay at the top, each at its own height, with any height left over below them.
    grdDiagLeft->addStretch(1);
}

void TFrameDiagnostics::BuildRight(QWidget* panel)
{
    auto* grdDigRight = new QVBoxLayout(panel);
    grdDigRight->setContentsMargins(0, 0, 0, 0);
    grpHemisphere = MakeGroup(panel, "grpHemisphere", "Hemisphere");
    auto* hemisphereLayout = new QVBoxLayout(grpHemisphere);
    FrameSatellitesHemisphere = new TFrameSatellitesHemisphere(grpHemisphere);
    FrameSatellitesHemisphere->setObjectName(QStringLiteral("FrameSatellitesHemisphere"));
    // The sky plot does not shrink below this height, which also sets a floor on the right panel's
    // height.
    FrameSatellitesHemisphere->setMinimumHeight(kReadableSkyPlot);
    hemisphereLayout->addWidget(FrameSatellitesHemisphere);
    imgHelpHemisphere = AddHelpImage(grpHemisphere, "imgHelpHemisphere", "Hemisphere");
    // The sky plot and the map share the right panel's height equally, both with stretch 1.
    grdDigRight->addWidget(grpHemisphere, 1);

    grpMap = MakeGroup(panel, "grpMap", "Map");
    auto* mapLayout = new QVBoxLayout(grpMap);
    FKXMap = new TKXMap(grpMap);
    FKXMap->setObjectName(QStringLiteral("FKXMap"));
    mapLayout->addWidget(FKXMap);
    imgHelpMap = AddHelpImage(grpMap, "imgHelpMap", "Map");
    grdDigRight->addWidget(grpMap, 1);
}

// The anchor is kept as a raw pointer inside the click lambda; the callers pass string literals,
// which live as long as the program.
QToolButton* TFrameDiagnostics::AddHelpImage(QGroupBox* group, const char* name, const char* anchor)
{
    // Not in the group's layout: it sits on the group's top right corner, kept there on resize.
    auto* image = new QToolButton(group);
    image->setObjectName(QString::fromLatin1(name));
    image->setIcon(style()->standardIcon(QStyle::SP_TitleBarContextHelpButton));
    image->setAutoRaise(true);
    image->setCursor(Qt::WhatsThisCursor);
    THelpTopic::PinToTitleLine(image);
    connect(image, &QToolButton::clicked, this, [this, anchor] { imgHelpClick(QString::fromLatin1(anchor)); });
    return image;
}

// The help target is the page name followed by the anchor; with no OnHelp set, a click does
// nothing.
void TFrameDiagnostics::imgHelpClick(const QString& LAnchor)
{
    if (OnHelp)
        OnHelp(QString::fromLatin1(kHelpPage) + LAnchor);
}

// Below all: the side panels span row 0 only and the terminal spans row 1 across all three
// columns. Otherwise the side panels span both rows and the terminal sits in column 1 under the
// SNR chart.
void TFrameDiagnostics::ArrangeTerminal(bool LBelowAll)
{
    FTerminalBelowAll = LBelowAll;
    FRoot->addWidget(pnlDiagLeft, 0, 0, LBelowAll ? 1 : 2, 1);
    FRoot->addWidget(pnlDiagCenter, 0, 1);
    FRoot->addWidget(pnlDiagRight, 0, 2, LBelowAll ? 1 : 2, 1);
    FRoot->addWidget(Terminal, 1, LBelowAll ? 0 : 1, 1, LBelowAll ? 3 : 1);
    updateGeometry();
}

// The tallest of the three panels' minimum heights, which is what the panel row needs when the
// terminal is below all three.
int TFrameDiagnostics::PanelsMinimumHeight() const
{
    int height = 0;
    for (QWidget* panel : {pnlDiagLeft, pnlDiagCenter, pnlDiagRight})
        height = std::max(height, QWidgetItem(panel).minimumSize().height());
    return height;
}

// For example, side panels needing 400 and 350, and a centre needing 200 over a terminal needing
// 100, give 400. The width is QWidget's own estimate.
QSize TFrameDiagnostics::minimumSizeHint() const
{
    // Low: the side panels take the whole height, the SNR chart shares it with the terminal.
    const int low = std::max({QWidgetItem(pnlDiagLeft).minimumSize().height(),
                              QWidgetItem(pnlDiagRight).minimumSize().height(),
                              QWidgetItem(pnlDiagCenter).minimumSize().height()
                                  + QWidgetItem(Terminal).minimumSize().height()});
    return QSize(QWidget::minimumSizeHint().width(), low);
}

void TFrameDiagnostics::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Below all panels only where the terminal keeps its full height beside the panels' needs.
    const bool belowAll = height() >= PanelsMinimumHeight() + kTerminalHeight;
    if (belowAll != FTerminalBelowAll)
        ArrangeTerminal(belowAll);
}

void TFrameDiagnostics::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A position may have arrived while the page was hidden, and CenterMap does nothing until the
    // page is visible.
    CenterMap();
}

// ---------------------------------------------------------------------------------------------
// Sentences and events

void TFrameDiagnostics::NMEATelReceived(const QString& LTel, bool LCheckSumOk)
{
    // Sentences with a bad checksum reach neither the analysis nor the terminal.
    if (!LCheckSumOk)
        return;
    if (FGlobalObjects->AnalyseGNSS()->AnalyseNMEA(LTel))
        Terminal->AppendText(LTel);
    if (LTel.startsWith(QLatin1String(kStatusPrefix))) {
        DecodeADCReport(LTel);
        Terminal->AppendText(LTel);
    }
}

void TFrameDiagnostics::DecodeADCReport(const QString& LTel)
{
    // The text from "PKXR" to the last field: cut at the checksum's "*", so a sentence that ends in
    // a line feed alone keeps its last character.
    QString body = LTel.mid(1);
    // Cutting at the star drops the checksum before the split, so the last field converts.
    const qsizetype star = body.indexOf(QLatin1Char('*'));
    if (star >= 0)
        body.truncate(star);
    while (body.endsWith(QLatin1Char('\n')) || body.endsWith(QLatin1Char('\r')))
        body.chop(1);
    // A report with fewer than kStatusFields fields changes no stored value, but the labels are
    // still refreshed.
    const QStringList parts = body.split(QLatin1Char(','));
    if (parts.size() >= kStatusFields) {
        uint16_t* const hexFields[] = {&FForwardPower, &FReversePower, &FSupplyIdle, &FSupplyTX,
                                       &FRSSI1,        &FRSSI2,        &FThresh1,    &FThresh2,
                                       &FSYLockDet,    &FSY3LockDet,   &FBB3Threshold};
        for (int i = kFirstHexField; i <= kLastHexField; ++i) {
            bool ok = false;
            // Parsed as hex, for example "1A2" gives 418; a field that does not convert keeps its
            // old value.
            const qulonglong value = parts[i].toULongLong(&ok, 16);
            if (ok)
                *hexFields[i - kFirstHexField] = uint16_t(value & 0xFFFF); // the low 16 bits
        }
        bool ok = false;
        const int temperature = parts[kTemperatureField].toInt(&ok, 10);
        if (ok)
            FTemperature = int16_t(uint16_t(unsigned(temperature) & 0xFFFF));
    }
    UpdateStatus();
}

void TFrameDiagnostics::SatellitesChanged()
{
    // Both views are emptied and refilled from the full list, so satellites no longer reported
    // disappear.
    FrameSatellitesHemisphere->Clear();
    FrameSatellitesSNR->Clear();
    const TAnalyseGNSS* gnss = FGlobalObjects->AnalyseGNSS();
    for (const TGNSSSatellite& sat : gnss->Satellites()) {
        FrameSatellitesHemisphere->Add(sat.ID, sat.Elevation, sat.Azimuth, sat.Used, sat.SNR);
        FrameSatellitesSNR->Add(sat.ID, sat.SNR, sat.Used);
    }
    FrameSatellitesSNR->UpdateDiagram();
    if (!gnss->Satellites().isEmpty())
        UpdateStatus(); // an empty list leaves the counts as they were
}

void TFrameDiagnostics::PositionAndTimeChanged()
{
    // From here on CenterMap may start the map.
    FPositionReported = true;
    UpdateStatus();
    CenterMap();
}

void TFrameDiagnostics::CenterMap()
{
    // The map fetches no tiles before there is a position to show and the page is on screen: it is
    // zoomed in then, and follows the position from then on.
    if (!FPositionReported || !isVisible())
        return;
    if (!FMapStarted) {
        FMapStarted = true;
        // The zoom level is set only the first time; later calls only move the centre.
        FKXMap->SetZoomLevel(kMapZoom);
    }
    const TAnalyseGNSS* gnss = FGlobalObjects->AnalyseGNSS();
    FKXMap->SetCenter(TLatLon{gnss->Latitude(), gnss->Longitude()});
}

// ---------------------------------------------------------------------------------------------
// Display

QString TFrameDiagnostics::SupplyText(uint16_t LRaw)
{
    // The raw count is scaled by kSupplyUnit and shown with two decimals, followed by " V".
    return DisplayLocale().toString(LRaw * kSupplyUnit, 'f', 2) + QStringLiteral(" V");
}

double TFrameDiagnostics::VSWROf(uint16_t LForward, uint16_t LReverse)
{
    // For example, forward 300 and reverse 100 give 400/200 = 2.0. Equal powers divide by zero,
    // giving infinity, or NaN when both are 0; a reverse power above the forward one gives a
    // negative ratio.
    return (double(LForward) + LReverse) / (double(LForward) - LReverse);
}

QString TFrameDiagnostics::VSWRText(double LVSWR)
{
    // Infinity and NaN show as kNotAvailable; a negative ratio is finite and is shown as a number.
    if (!std::isfinite(LVSWR))
        return QString::fromLatin1(kNotAvailable);
    return DisplayLocale().toString(LVSWR, 'f', 1);
}

QString TFrameDiagnostics::TemperatureText(int16_t LTemperature)
{
    // The stored signed value followed by a degree sign and C.
    return QString::number(LTemperature) + QStringLiteral(" \u00B0C");
}

void TFrameDiagnostics::UpdateStatus()
{
    lblSupplyVoltage->setText(SupplyText(FSupplyIdle));
    lblSupplyVoltageTX->setText(SupplyText(FSupplyTX));
    lblVSWRForwardPower->setText(QString::number(FForwardPower));
    lblVSWRReversePower->setText(QString::number(FReversePower));
    const double vswr = VSWROf(FForwardPower, FReversePower);
    lblVSWR->setText(VSWRText(vswr));
    // The scale keeps its marker for a value off it: above 4, negative or not a number.
    FrameVSWRScale->SetVSWR(vswr);
    lblTemperature->setText(TemperatureText(FTemperature));
    const TAnalyseGNSS* gnss = FGlobalObjects->AnalyseGNSS();
    // The satellite counts change only while the analysis reports them as valid; the coordinates
    // below are written every time.
    if (gnss->SatellitesValid()) {
        lblSatInView->setText(QString::number(gnss->SatsInView()));
        lblSatUsed->setText(QString::number(gnss->SatsInUse()));
    }
    ceLongitude->SetCoord(gnss->Longitude());
    ceLatitude->SetCoord(gnss->Latitude());
}

void TFrameDiagnostics::LanguageChanged()
{
    const auto text = [this](const char* section, const char* key) {
        return FLanguage->GetValue(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    grpHardwareStatus->setTitle(text("Diagnostics", "HardwareStatus"));
    // Both supply titles share one language text and differ only in the fixed suffix.
    lblSupplyVoltageTitle->setText(text("Diagnostics", "SupplyVoltage") + QStringLiteral(" (Idle):"));
    lblSupplyVoltageTXTitle->setText(text("Diagnostics", "SupplyVoltage") + QStringLiteral(" (TX):"));
    lblVSWRForwardPowerTitle->setText(text("Diagnostics", "TXForwardPower") + QStringLiteral(":"));
    lblVSWRReversePowerTitle->setText(text("Diagnostics", "TXReversePower") + QStringLiteral(":"));
    lblVSWRTitle->setText(text("Diagnostics", "VSWR") + QStringLiteral(":"));
    lblTemperatureTitle->setText(text("Diagnostics", "SystemTemperature") + QStringLiteral(":"));
    grpSatellites->setTitle(text("Diagnostics", "Satellites"));
    lblSatInViewTitle->setText(text("Diagnostics", "SatellitesInView") + QStringLiteral(":"));
    lblSatUsedTitle->setText(text("Diagnostics", "SatellitesInUse") + QStringLiteral(":"));
    grpPosition->setTitle(text("Diagnostics", "Position"));
    lblLatitude->setText(text("GeneralAIS", "Latitude") + QStringLiteral(":"));
    lblLongitude->setText(text("GeneralAIS", "Longitude") + QStringLiteral(":"));
    grpDiagSNR->setTitle(text("Diagnostics", "SNR"));
    grpHemisphere->setTitle(text("Diagnostics", "Hemisphere"));
    grpMap->setTitle(text("Diagnostics", "Map"));
    // The terminal's caption, hints and help image from the texts of its own section.
    Terminal->SetLanguageTexts(*FLanguage);
    const QString help = text("General", "GetHelp");
    // Every help image on the page, the terminal's aside, gets the same tooltip.
    for (QToolButton* image : {imgHelpHardwareStatus, imgHelpSatellites, imgHelpPosition, imgHelpSNR,
                               imgHelpHemisphere, imgHelpMap})
        image->setToolTip(help);
}
