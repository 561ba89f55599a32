/*
 * Builds and runs the settings page of one AtoN station: the constructor lays out group boxes for
 * mode, descriptor, VHF, message handling, nominal position with a map, dimension and messages,
 * and wires every control to OnControlChanged. FillControls copies the shown TDeviceData into the
 * controls while FUpdatingControls is set, and OnControlChanged writes the page back through
 * UpdateDeviceData, refreshes the controls that depend on the change, and colours error fields
 * from the shared error list. The two coordinate edits and the map share a per-edit owed echo
 * (FBlockLatFld, FBlockLonFld), so a position the page set itself is recognised when the edit
 * reports it back. Text an edit cannot read is registered with the device handler per device and
 * dropped when another device is shown or the page is destroyed.
 */
#include "ui/pages/FrameDeviceData.h"

#include "core/FrameErrorList.h"
#include "core/GlobalObjects.h"
#include "core/HelperFunctions.h"
#include "ui/controls/ControlState.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/EditGuard.h"
#include "ui/controls/HelpTopic.h"
#include "ui/controls/TabOrder.h"
#include "ui/controls/UpDownCounter.h"
#include "ui/editors/CoordinateEdit.h"
#include "ui/editors/FrameDimension.h"
#include "ui/editors/NameOfAtoN.h"
#include "ui/map/Map.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDescriptorLabelWidth = 110;
constexpr int kPositionLabelWidth = 150;
constexpr int kPositionRowHeight = 27;
constexpr int kMapZoom = 10;
constexpr int kMaxDirection = 359;
constexpr int kDropDownPadding = 30;
constexpr int kShownMessageRows = 4;
// Each type list and each type combo holds 32 entries, so an index equals a type number. Inland
// status keeps the type in its low five bits (mask 31) and the page ID above them (shift 5):
// status 71 gives type 71 & 31 = 7 and page 71 >> 5 = 2.
constexpr int kAtoNTypes = 32;
constexpr int kTypeMask = 31;
constexpr int kPageShift = 5;
// IsRoundStation uses these bounds: inland status types 7 to 15, maritime type 4, and maritime
// types 20 to 31.
constexpr int kFirstInlandRound = 7;
constexpr int kLastInlandRound = 15;
constexpr int kMaritimeRoundEmergency = 4;
constexpr int kFirstMaritimeRound = 20;
// The MMSI field's input mask, also used by UpdateDeviceData to read the field's display text back
// into a number.
constexpr const char* kMMSIMask = "!999999999;1;0";
// Firmware at or above this version is offered four off-position behaviours, older firmware two
// (UpdateOffPosBehaviours).
constexpr const char* kOffPosVersion = "3.0.6";
constexpr const char* kMarkerTitle = "Position";
constexpr const char* kHelpPage = "Vantorix_DeviceSettings.htm";

// Rows of the descriptor grid.
enum { drMMSI, drName, drSyncLost, drVirtualFlag, drType, drPageID, drDirOfImpact, drStatus };
// Rows of the nominal position grid.
enum { prEPFS, prOffPosBehaviour, prOffPosThreshold, prLatitude, prLongitude, prMap, prCurrentPos };

// The Base colour of a field with an error, in every colour group.
const QColor kErrorColor(Qt::red);

// Looks a text up in the language with a Latin-1 section and key.
QString Text(TLanguage* language, const char* section, const char* key)
{
    return language->GetValue(QString::fromLatin1(section), QString::fromLatin1(key));
}

// Without an error the background is the parent's, in each state of its own: a colour taken from
// the page as it is would keep a disabled page's grey once the page is enabled again.
void SetErrorColor(QWidget* control, bool error)
{
    const QWidget* parent = control->parentWidget();
    const QPalette normal = parent ? parent->palette() : QApplication::palette(control);
    QPalette palette = control->palette();
    bool changed = false;
    // All three groups are set, so an error colour stays when the control is disabled or its
    // window loses focus, and a cleared one follows the parent in each state.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor color = error ? kErrorColor : normal.color(group, QPalette::Base);
        if (palette.color(group, QPalette::Base) != color) {
            palette.setColor(group, QPalette::Base, color);
            changed = true;
        }
    }
    // Only a real difference is applied, so clearing a field that shows no error leaves its
    // palette untouched.
    if (changed)
        control->setPalette(palette);
}

// The Latin-1 caption stands until LanguageChanged sets a translated text for the labels it
// covers.
QLabel* NewLabel(const char* name, const char* caption, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Names the widget and returns the same pointer, so creating, naming and storing fit in one
// expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Built once and kept for the program's life; the index is the type number and each text starts
// with that number in two digits. They serve as the texts until the language gives its own.
const std::array<const char*, 32>& TFrameDeviceData::DefaultMaritimeTypes()
{
    static const std::array<const char*, 32> types = {
        "00 not specified", "01 Reference point", "02 RACON", "03 Fixed structures offshore",
        "04 Emergency wreck marking buoy", "05 Light, without sectors", "06 Light, with sectors",
        "07 Leading Light Front", "08 Leading Light Rear", "09 Beacon, Cardinal N", "10 Beacon, Cardinal E",
        "11 Beacon, Cardinal S", "12 Beacon, Cardinal W", "13 Beacon, Port hand", "14 Beacon, Starboard hand",
        "15 Beacon, Preferred Channel port hand", "16 Beacon, Preferred Channel starboard hand",
        "17 Beacon, Isolated danger", "18 Beacon, Safe water", "19 Beacon, Special mark", "20 Cardinal Mark N",
        "21 Cardinal Mark E", "22 Cardinal Mark S", "23 Cardinal Mark W", "24 Port hand Mark",
        "25 Starboard hand Mark", "26 Preferred Channel Port hand", "27 Preferred Channel Starboard hand",
        "28 Isolated danger", "29 Safe Water", "30 Special Mark", "31 Light Vessel/LANBY/Rigs"};
    return types;
}

// The inland counterpart, used by the constructor as the starting texts of FInlandTypes.
const std::array<const char*, 32>& TFrameDeviceData::DefaultInlandTypes()
{
    static const std::array<const char*, 32> types = {
        "00 not specified", "01 Channel near right bank", "02 Channel near left bank", "03 Cross-over right bank",
        "04 Cross-over left bank", "05 Bridge pier", "06 Overhead cable", "07 right-hand side of the fairway",
        "08 left-hand side of the fairway", "09 Bifurcation of the fairway", "10 Bifurcation, pass right-hand side",
        "11 Bifurcation, pass left-hand side", "12 Danger point and obstacle right-hand side",
        "13 Danger point and obstacle left-hand side", "14 Berth right-hand side", "15 Berth left-hand side",
        "16 No entry", "17 Do not create wash", "18 Headroom limited", "19 Signal float", "20 Reservedd",
        "21 Reserved", "22 Reserved", "23 Reserved", "24 Reserved", "25 Reserved", "26 Reserved", "27 Reserved",
        "28 Reserved", "29 Reserved", "30 Reserved", "31 Reserved"};
    return types;
}

// Inland stations take the type from the status bits, the maritime branch from TypeOfAtoN; any
// other function type is judged as maritime. Example: inland status 41 gives 41 & 31 = 9, inside 7
// to 15, so round; maritime type 21 is round, type 19 is not.
bool TFrameDeviceData::IsRoundStation(EFunctionType LFunction, int32_t LTypeOfAtoN, uint8_t LAtoNStatus)
{
    if (LFunction == FT_RIS25) {
        const int type = LAtoNStatus & kTypeMask;
        return type >= kFirstInlandRound && type <= kLastInlandRound;
    }
    return LTypeOfAtoN == kMaritimeRoundEmergency || (LTypeOfAtoN >= kFirstMaritimeRound && LTypeOfAtoN < kAtoNTypes);
}

// ---------------------------------------------------------------------------------------------
// Creation

TFrameDeviceData::TFrameDeviceData(QWidget* owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameDeviceData"));
    // Each singleton taken here is released in the destructor, and the page attaches to the
    // language and device handler so they can reach it.
    FLanguage = TLanguage::GetInstance();
    FLanguage->Attach(this);
    FDeviceHandler = TDeviceHandler::GetInstance();
    FDeviceHandler->Attach(this);
    FGlobalObjects = TGlobalObjects::GetInstance();
    // Before anything can run the validation's colouring.
    FErrorList = TErrorList::GetInstance();
    // The default texts fill both type lists before UpdateAtoNTypes overlays whatever the language
    // gives.
    for (int i = 0; i < kAtoNTypes; ++i) {
        FMaritimeTypes[size_t(i)] = QString::fromLatin1(DefaultMaritimeTypes()[size_t(i)]);
        FInlandTypes[size_t(i)] = QString::fromLatin1(DefaultInlandTypes()[size_t(i)]);
    }
    // Dialogs run through this callable, which by default shows them modally; it can be replaced.
    ShowModal = [](QDialog& LDialog) { return LDialog.exec(); };

    FPageGrid = new QGridLayout(this);
    // BuildMessages comes last because it installs the drop-down filter on every combo box it
    // finds among the page's children at that moment; a combo created afterwards would not widen
    // its list.
    BuildMode();
    BuildDescriptor();
    BuildVHF();
    BuildNominalPosition();
    BuildMessages();
    Place(arWide);

    // Both channel boxes list the ITU table in its order with the channel number as item data, so
    // a box index equals a table index; ShowChannel relies on this.
    const QList<TITUChannel> channels = GetITUChannels();
    for (QComboBox* box : {boxChannelA, boxChannelB}) {
        box->clear();
        for (const TITUChannel& channel : channels)
            box->addItem(QStringLiteral("%1 (%2 Mhz)").arg(channel.ITUChannel).arg(channel.Frequency, 0, 'f', 3),
                         int(channel.ITUChannel));
    }
    BuildMessageColumns();

    fldAtoNLatitude->SetCoordType(CT_Latitude);
    fldAtoNLatitude->SetCoordFormat(CF_DegMin);
    fldAtoNLongitude->SetCoordType(CT_Longitude);
    fldAtoNLongitude->SetCoordFormat(CF_DegMin);
    // Each coordinate edit reports a read value through OnChanged and text it cannot read through
    // OnUnreadable.
    for (TCoordinateEditControl* edit : {fldAtoNLatitude, fldAtoNLongitude}) {
        edit->OnChanged = [this](QObject* Sender) { OnControlChanged(Sender); };
        edit->OnUnreadable = [this](QObject* Sender) { CoordUnreadable(Sender); };
    }
    // With neither mode button checked yet this lays the type and page rows out as for inland;
    // OnControlChanged then runs with no device, which only checks errors and recolours.
    OnModeChanged(nullptr);

    FrameDimension->OnChanged = [this](QObject* Sender) { OnControlChanged(Sender); };

    FMap->SetShowTitles(false);
    FMap->SetZoomLevel(kMapZoom);
    // A double click on the map is mode 1: both edits and the marker move, the map stays centred
    // where it is.
    FMap->OnDblClicked = [this](TKXMap*, double Lat, double Lon) { SetNominalPosition(1, Lon, Lat); };
    // Dragging the marker is mode 0: only the edits follow, the marker is already in place.
    FMap->OnMarkerCoordChanged = [this](TKXMap*, TMarker* LMarker) {
        SetNominalPosition(0, LMarker->Position.Lon, LMarker->Position.Lat);
    };
    // The pointer position goes to the debug output as latitude,longitude.
    FMap->OnMouseCoordChanged = [](TKXMap*, double Lat, double Lon) {
        qDebug().noquote() << QString::number(Lat) + QLatin1Char(',') + QString::number(Lon);
    };

    // No echo is owed before anything has been shown.
    FBlockLatFld = {};
    FBlockLonFld = {};
    for (TUpDownCounter* counter : {udPageID, udOffPosThresh, udDirOfImpact})
        counter->OnChanged = [this](QObject* Sender) { OnControlChanged(Sender); };
    // The page ID counter starts fixed at 1.
    udPageID->SetMinValue(1);
    udPageID->SetMaxValue(1);
    udPageID->SetValue(1);
    // The status row stays hidden.
    lblDescriptorStatus->hide();
    boxDescriptorStatus->hide();
    boxOffPosBehaviour->setCurrentIndex(0);
    // Direction of impact counts whole degrees 0 to 359.
    udDirOfImpact->SetMinValue(0);
    udDirOfImpact->SetMaxValue(kMaxDirection);
    udDirOfImpact->SetValue(0);
    FPayloadEditTab = 0;
}

TFrameDeviceData::~TFrameDeviceData()
{
    // Runs first, while FDeviceData still points to the device, so the handler drops the
    // unreadable text this page registered for it.
    ForgetUnreadablePosition();
    FDeviceData = nullptr;
    // Clearing every callback keeps a late report from a child control from reaching a page that
    // is being destroyed.
    FrameDimension->OnChanged = nullptr;
    for (TCoordinateEditControl* edit : {fldAtoNLatitude, fldAtoNLongitude}) {
        edit->OnChanged = nullptr;
        edit->OnUnreadable = nullptr;
    }
    for (TUpDownCounter* counter : {udPageID, udOffPosThresh, udDirOfImpact})
        counter->OnChanged = nullptr;
    MessageTable->OnCellChanged = nullptr;
    MessageTable->OnButtonPressed = nullptr;
    // The singletons are detached and released after the callbacks are cleared.
    TErrorList::ReleaseInstance();
    FDeviceHandler->Detach(this);
    TDeviceHandler::ReleaseInstance();
    TGlobalObjects::ReleaseInstance();
    FLanguage->Detach(this);
    TLanguage::ReleaseInstance();
}

// The help button opens the settings help page at the given anchor; it is kept in FHelpImages so
// LanguageChanged can translate its tool tip.
QGroupBox* TFrameDeviceData::NewGroup(const char* name, const QString& title, const char* helpName, const char* anchor)
{
    auto* group = Named(new QGroupBox(title, this), name);
    QToolButton* help = THelpTopic::CreateButton(group, QString::fromLatin1(helpName),
                                                 QString::fromLatin1(kHelpPage) + QLatin1Char('#') + QString::fromLatin1(anchor));
    help->setCursor(Qt::WhatsThisCursor);
    help->setToolTip(QStringLiteral("Get Help"));
    FHelpImages << help;
    THelpTopic::PinToTitleLine(help);
    return group;
}

namespace {
// The group's own grid; its help image stands on the title line, outside the grid.
QGridLayout* GroupGrid(QGroupBox* group)
{
    // Narrow margins and a one-pixel row spacing keep the groups compact.
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    return grid;
}
} // namespace

namespace {
// Label and control pairs, one per row from row 0.
template <size_t N>
void AddRows(QGridLayout* grid, const std::pair<QLabel*, QWidget*> (&rows)[N], int height)
{
    // A row's grid index is its position in the array, so the arrays in BuildDescriptor and
    // BuildNominalPosition must follow the order of the dr and pr row enums.
    for (int row = 0; row < int(N); ++row) {
        grid->addWidget(rows[row].first, row, 0);
        grid->addWidget(rows[row].second, row, 1);
        grid->setRowMinimumHeight(row, height);
    }
}
} // namespace

void TFrameDeviceData::BuildMode()
{
    grpMode = NewGroup("grpMode", QStringLiteral("Mode"), "imgHelpMode", "Mode");
    QGridLayout* grid = GroupGrid(grpMode);
    rbtnModeMaritime = Named(new QRadioButton(QStringLiteral("Maritime"), grpMode), "rbtnModeMaritime");
    rbtnModeInland = Named(new QRadioButton(QStringLiteral("Inland"), grpMode), "rbtnModeInland");
    grid->addWidget(rbtnModeMaritime, 0, 0);
    grid->addWidget(rbtnModeInland, 0, 1);
    // Only the button that becomes checked calls OnModeChanged, so one switch of mode runs it
    // once, not once per button.
    for (QRadioButton* button : {rbtnModeMaritime, rbtnModeInland})
        connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
            if (checked)
                OnModeChanged(button);
        });
}

void TFrameDeviceData::BuildDescriptor()
{
    grpDescriptor = NewGroup("grpDescriptor", QStringLiteral("AtoN Descriptor"), "imgHelpAtoNDescriptor", "AtoNDescriptor");
    grdDescriptor = GroupGrid(grpDescriptor);
    grdDescriptor->setColumnMinimumWidth(0, kDescriptorLabelWidth);
    lblDescriptorMMSI = NewLabel("lblDescriptorMMSI", "MMSI:", grpDescriptor);
    fldAtoNMMSI = Named(new QLineEdit(grpDescriptor), "fldAtoNMMSI");
    // Together with the nine-character limit below, the mask lets the field hold at most nine
    // digits.
    TFrameControlTable::SetInputMask(fldAtoNMMSI, TFrameControlTable::ToInputMask(QString::fromLatin1(kMMSIMask)));
    fldAtoNMMSI->setMaxLength(9);
    // The field's text changes also when FillControls shows a value; FUpdatingControls keeps such
    // changes from being written back.
    connect(fldAtoNMMSI, &QLineEdit::textChanged, this, [this] { OnControlChanged(fldAtoNMMSI); });
    lblDescriptorName = NewLabel("lblDescriptorName", "Name:", grpDescriptor);
    fldAtoNName = Named(new TFrameNameOfAtoN(grpDescriptor), "fldAtoNName");
    connect(fldAtoNName->fldName(), &QLineEdit::textChanged, this, [this] { OnControlChanged(fldAtoNName); });
    lblDescriptorSyncLost = NewLabel("lblDescriptorSyncLost", "Sync-Lost Behaviour:", grpDescriptor);
    boxSyncLost = Named(new QComboBox(grpDescriptor), "boxSyncLost");
    boxSyncLost->addItems({QStringLiteral("Go silent"), QStringLiteral("Continue as before")});
    lblDescriptorVirtualFlag = NewLabel("lblDescriptorVirtualFlag", "Virtual Flag:", grpDescriptor);
    boxVirtualFlag = Named(new QComboBox(grpDescriptor), "boxVirtualFlag");
    lblDescriptorTypeOfAtoN = NewLabel("lblDescriptorTypeOfAtoN", "Type of AtoN:", grpDescriptor);
    boxAtoNType = Named(new QComboBox(grpDescriptor), "boxAtoNType");
    lblDescriptorPageID = NewLabel("lblDescriptorPageID", "Page ID:", grpDescriptor);
    udPageID = Named(new TUpDownCounter(grpDescriptor), "udPageID");
    lblDescriptorDirOfImpact = NewLabel("lblDescriptorDirOfImpact", "Direction of Impact:", grpDescriptor);
    udDirOfImpact = Named(new TUpDownCounter(grpDescriptor), "udDirOfImpact");
    lblDescriptorStatus = NewLabel("lblDescriptorStatus", "Status:", grpDescriptor);
    boxDescriptorStatus = Named(new QComboBox(grpDescriptor), "boxDescriptorStatus");
    // Both boxes get 32 entries so that an index equals a type number; UpdateAtoNTypes later
    // overwrites their texts.
    for (QComboBox* box : {boxAtoNType, boxDescriptorStatus})
        for (int i = 0; i < kAtoNTypes; ++i)
            box->addItem(QString::fromLatin1(DefaultMaritimeTypes()[size_t(i)]).mid(1));
    // UpdateDirOfImpact shows this row only for inland stations of certain types.
    lblDescriptorDirOfImpact->hide();
    udDirOfImpact->hide();

    const std::pair<QLabel*, QWidget*> rows[] = {
        {lblDescriptorMMSI, fldAtoNMMSI},           {lblDescriptorName, fldAtoNName},
        {lblDescriptorSyncLost, boxSyncLost},       {lblDescriptorVirtualFlag, boxVirtualFlag},
        {lblDescriptorTypeOfAtoN, boxAtoNType},     {lblDescriptorPageID, udPageID},
        {lblDescriptorDirOfImpact, udDirOfImpact},  {lblDescriptorStatus, boxDescriptorStatus}};
    AddRows(grdDescriptor, rows, kDescriptorRowHeight);
    // The filter turns each ShowToParent or HideToParent of these controls into
    // UpdateDescriptorRows.
    for (const auto& row : rows)
        row.second->installEventFilter(this); // a row shown or hidden may change its height
    // activated fires only on a choice made by the user, not on setCurrentIndex, so FillControls
    // does not trigger writes through these boxes.
    for (QComboBox* box : {boxAtoNType, boxSyncLost, boxVirtualFlag, boxDescriptorStatus})
        connect(box, &QComboBox::activated, this, [this, box] { OnControlChanged(box); });
}

void TFrameDeviceData::BuildVHF()
{
    grpVHFSettings = NewGroup("grpVHFSettings", QStringLiteral("VHF-Settings"), "imgHelpVHFSettings", "VHFSettings");
    QGridLayout* grid = GroupGrid(grpVHFSettings);
    grid->setColumnMinimumWidth(0, kDescriptorLabelWidth);
    lblChanA = NewLabel("lblChanA", "Channel A:", grpVHFSettings);
    boxChannelA = Named(new QComboBox(grpVHFSettings), "boxChannelA");
    lblChanB = NewLabel("lblChanB", "Channel B:", grpVHFSettings);
    boxChannelB = Named(new QComboBox(grpVHFSettings), "boxChannelB");
    grid->addWidget(lblChanA, 0, 0);
    grid->addWidget(boxChannelA, 0, 1);
    grid->addWidget(lblChanB, 1, 0);
    grid->addWidget(boxChannelB, 1, 1);

    grpMessageHandling =
        NewGroup("grpMessageHandling", QStringLiteral("Message Handling"), "imgHelpMessageHandling", "MessageHandling");
    QGridLayout* handling = GroupGrid(grpMessageHandling);
    boxAtoNAck = Named(new QCheckBox(grpMessageHandling), "boxAtoNAck");
    lblAckMsg7 = NewLabel("lblAckMsg7", "Acknowledge Msg. 7:", grpMessageHandling);
    handling->addWidget(boxAtoNAck, 0, 0);
    handling->addWidget(lblAckMsg7, 0, 1);
    handling->setColumnStretch(1, 1);

    // Same rule as in the descriptor: user choices only; clicked likewise fires on the user's
    // click, not on setChecked.
    for (QComboBox* box : {boxChannelA, boxChannelB})
        connect(box, &QComboBox::activated, this, [this, box] { OnControlChanged(box); });
    connect(boxAtoNAck, &QCheckBox::clicked, this, [this] { OnControlChanged(boxAtoNAck); });
}

void TFrameDeviceData::BuildNominalPosition()
{
    grpNominalPosition =
        NewGroup("grpNominalPosition", QStringLiteral("Nominal Position"), "imgHelpNominalPosition", "NominalPosition");
    QGridLayout* grid = GroupGrid(grpNominalPosition);
    grid->setColumnMinimumWidth(0, kPositionLabelWidth);
    lblTypeOfEPFS = NewLabel("lblTypeOfEPFS", "Type of EPFS:", grpNominalPosition);
    boxAtoNEPFS = Named(new QComboBox(grpNominalPosition), "boxAtoNEPFS");
    boxAtoNEPFS->addItems({QStringLiteral("GPS"), QStringLiteral("Surveyed")});
    lblOffPosBehaviour = NewLabel("lblOffPosBehaviour", "Off Position Behaviour", grpNominalPosition);
    boxOffPosBehaviour = Named(new QComboBox(grpNominalPosition), "boxOffPosBehaviour");
    boxOffPosBehaviour->setSizeAdjustPolicy(QComboBox::AdjustToContents); // its items come with the firmware
    lblOffPosThreshold = NewLabel("lblOffPosThreshold", "Off Position Threshold (m):", grpNominalPosition);
    udOffPosThresh = Named(new TUpDownCounter(grpNominalPosition), "udOffPosThresh");
    lblLatitude = NewLabel("lblLatitude", "Latitude:", grpNominalPosition);
    fldAtoNLatitude = Named(new TCoordinateEditControl(grpNominalPosition), "fldAtoNLatitude");
    lblLongitude = NewLabel("lblLongitude", "Longitude:", grpNominalPosition);
    fldAtoNLongitude = Named(new TCoordinateEditControl(grpNominalPosition), "fldAtoNLongitude");
    FMap = Named(new TKXMap(grpNominalPosition), "FMap");
    btnCurrentPos = Named(new QPushButton(QStringLiteral("Use Current Position"), grpNominalPosition), "btnCurrentPos");

    const std::pair<QLabel*, QWidget*> rows[] = {{lblTypeOfEPFS, boxAtoNEPFS},
                                                 {lblOffPosBehaviour, boxOffPosBehaviour},
                                                 {lblOffPosThreshold, udOffPosThresh},
                                                 {lblLatitude, fldAtoNLatitude},
                                                 {lblLongitude, fldAtoNLongitude}};
    AddRows(grid, rows, kPositionRowHeight);
    FMap->setMinimumSize(200, 150);
    // The map spans both columns and takes the spare height of the group.
    grid->addWidget(FMap, prMap, 0, 1, 2);
    grid->setRowStretch(prMap, 1);
    grid->addWidget(btnCurrentPos, prCurrentPos, 0, 1, 2);

    grpDimension = NewGroup("grpDimension", QStringLiteral("Dimension"), "imgHelpDimension", "Dimension");
    QGridLayout* dimension = GroupGrid(grpDimension);
    FrameDimension = Named(new TFrameDimension(grpDimension), "FrameDimension");
    FrameDimension->setMinimumSize(TFrameDimension::kWidth, TFrameDimension::kHeight);
    dimension->addWidget(FrameDimension, 0, 0);

    // activated, so the EPFS and behaviour values FillControls and UpdateEPFSControls set are not
    // reported as edits.
    for (QComboBox* box : {boxAtoNEPFS, boxOffPosBehaviour})
        connect(box, &QComboBox::activated, this, [this, box] { OnControlChanged(box); });
    connect(btnCurrentPos, &QPushButton::clicked, this, [this] { btnCurrentPosClick(); });
    // A double click on either position label is caught by eventFilter and takes the receiver's
    // own position.
    lblLatitude->installEventFilter(this);
    lblLongitude->installEventFilter(this);
}

void TFrameDeviceData::BuildMessages()
{
    grpMessages = NewGroup("grpMessages", QStringLiteral("Messages"), "imgHelpMessages", "Messages");
    QGridLayout* grid = GroupGrid(grpMessages);
    boxAtoNMessages = Named(new QComboBox(grpMessages), "boxAtoNMessages");
    boxAtoNMessages->addItems({QStringLiteral("6  (Addressed Binary Message)"), QStringLiteral("8  (Broadcast Binay Message)"),
                               QStringLiteral("25 (Addressed Single Binary Message)"),
                               QStringLiteral("25 (Broadcast Single Binary Message)")});
    // The first message kind is preselected for Add.
    boxAtoNMessages->setCurrentIndex(0);
    btnMessageAdd = Named(new QPushButton(QStringLiteral("Add"), grpMessages), "btnMessageAdd");
    connect(btnMessageAdd, &QPushButton::clicked, this, [this] { btnMessageAddClick(); });
    MessageTable = Named(new TFrameControlTable(grpMessages), "MessageTable");
    // Four rows of messages below the column titles, also when the columns scroll sideways.
    MessageTable->setMinimumHeight(TFrameControlTable::kTitleHeight + 1 + kShownMessageRows * TFrameControlTable::kDefaultRowHeight
                                   + 2 * MessageTable->vertScroll()->frameWidth()
                                   + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    grid->addWidget(boxAtoNMessages, 0, 0);
    grid->addWidget(btnMessageAdd, 0, 1, Qt::AlignLeft);
    grid->addWidget(MessageTable, 1, 0, 1, 3);
    grid->setRowStretch(1, 1);

    // Every drop-down list but the message kinds is as wide as its longest item when open.
    for (QComboBox* box : findChildren<QComboBox*>())
        if (box != boxAtoNMessages)
            box->view()->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------------
// Device and controls

void TFrameDeviceData::SetDeviceData(TDeviceData* value)
{
    // An edit's pending text is reported while the device it was typed for is still the shown one.
    ReportPendingPosition();
    // Setting the same device again refreshes it and keeps its undo histories and unreadable text.
    const bool another = value != FDeviceData;
    // Text the coordinate edits could not read belongs to the device shown until now: it goes.
    const bool forgotten = another && ForgetUnreadablePosition();
    FDeviceData = value;
    if (FDeviceData) {
        // A negative type would be an invalid combo index; it is stored as 0 before the controls
        // read it.
        if (FDeviceData->TypeOfAtoN < 0)
            FDeviceData->TypeOfAtoN = 0;
        FillControls(another);
        // An undo in a field never brings back a value of the station shown before.
        if (another)
            TEditGuard::EndHistories(this);
    }
    // Errors are checked again only when unreadable entries were actually dropped.
    if (forgotten)
        FDeviceHandler->CheckErrors();
}

void TFrameDeviceData::DeviceReleasing(const TDeviceData* LDev)
{
    // The device list frees it next: nothing may reach it any more, not even a late echo of the
    // coordinate edits.
    if (LDev == FDeviceData)
        FDeviceData = nullptr;
}

void TFrameDeviceData::SetFirstDev(bool value)
{
    // The virtual flag choices belong to the device shown until another is.
    ReportPendingPosition();
    // The first device also offers a real AtoN (data 0); others offer only virtual (1) and
    // synthetic (2), so the chosen flag is carried over by its data, not by its index.
    FFirstDev = value;
    const int selected = boxVirtualFlag->currentIndex();
    const int flag = selected < 0 ? 0 : boxVirtualFlag->itemData(selected).toInt();
    boxVirtualFlag->clear();
    if (FFirstDev)
        boxVirtualFlag->addItem(Text(FLanguage, "GeneralAIS", "RealAtoN"), 0);
    boxVirtualFlag->addItem(Text(FLanguage, "GeneralAIS", "VirtualAtoN"), 1);
    boxVirtualFlag->addItem(Text(FLanguage, "GeneralAIS", "SyntheticAtoN"), 2);
    // Example: virtual (data 1) chosen on the first device, then FFirstDev false: the items become
    // 1 and 2 and data 1 is found at index 0. A real flag (0) that is no longer offered falls back
    // to index 0.
    int index = 0;
    for (int i = boxVirtualFlag->count() - 1; i >= 0; --i)
        if (boxVirtualFlag->itemData(i).toInt() == flag) {
            index = i;
            break;
        }
    boxVirtualFlag->setCurrentIndex(index);
}

void TFrameDeviceData::ShowChannel(QComboBox* box, int32_t LChannel)
{
    // An extra entry left behind for a previous device is removed first, so the box again holds
    // only the table.
    const int rows = int(GetITUChannels().size());
    while (box->count() > rows)
        box->removeItem(rows);
    const int32_t index = GetITUChannelIndex(LChannel);
    if (index >= 0) {
        box->setCurrentIndex(index);
        return;
    }
    // Showing a station never changes what it stores: a channel outside the table is kept.
    box->addItem(QString::number(LChannel), LChannel);
    // Example: a table of 40 rows and a stored channel outside it: the channel number becomes item
    // 40 and is selected, and ChannelOf then returns it unchanged.
    box->setCurrentIndex(rows);
}

int32_t TFrameDeviceData::ChannelOf(const QComboBox* box, int32_t LStored) const
{
    // With nothing selected the stored channel is returned, so an empty box never changes it.
    const int index = box->currentIndex();
    return index < 0 ? LStored : box->itemData(index).toInt();
}

void TFrameDeviceData::UpdateControls()
{
    // Refreshes the same device, so undo histories and unreadable coordinate text stay.
    FillControls(false);
}

void TFrameDeviceData::FillControls(bool LAnotherDevice)
{
    if (!FDeviceData)
        return;
    // Reported before the edits are overwritten, for the device they were typed for.
    ReportPendingPosition();
    // The same station shown again (its tab entered, chosen anew) keeps what its fields can undo;
    // another one ends it (SetDeviceData).
    const TEditGuard::TRefresh refresh(!LAnotherDevice);
    // Set for the whole fill, which has no early return, so no signal from a control set here
    // writes the device.
    FUpdatingControls = true;
    TDeviceData& d = *FDeviceData;
    // A value a counter kept from the device shown before is not this device's.
    udPageID->ForgetGivenValue();
    udDirOfImpact->ForgetGivenValue();
    // 1. Mode and type
    if (d.FunctionType == FT_MARITIME) {
        rbtnModeMaritime->setChecked(true);
        boxAtoNType->setCurrentIndex(d.TypeOfAtoN);
    } else if (d.FunctionType == FT_RIS25) {
        rbtnModeInland->setChecked(true);
        if (d.TypeOfAtoN != 0) {
            boxAtoNType->setCurrentIndex(d.TypeOfAtoN);
        } else {
            boxAtoNType->setCurrentIndex(d.AtoNStatus & kTypeMask);
            udPageID->SetValue(d.AtoNStatus >> kPageShift);
        }
    } else {
        // Any other function type is shown as maritime, with the type box left as it was.
        rbtnModeMaritime->setChecked(true);
    }
    // Refreshed for every device shown, not only when the mode changes.
    UpdateStationType();
    // 2. MMSI
    TEditGuard::ShowText(fldAtoNMMSI, THelperFunctions::LedingZeroes(d.MMSI, 9));
    // 3. The direction the stored name carries, so that a later change of type or page keeps it.
    const TFrameNameOfAtoN::TSplitName name = TFrameNameOfAtoN::SplitName(d.Name);
    // The last three characters of the name's suffix are read as the direction: a suffix ending in
    // 045 sets 45.
    if (!name.Suffix.isEmpty())
        udDirOfImpact->SetValue(name.Suffix.right(3).toInt());
    UpdateDirOfImpact();
    // 4. - 8.
    fldAtoNName->SetText(d.Name);
    // A nonzero sync-lost behaviour shows as Continue as before.
    boxSyncLost->setCurrentIndex(d.SyncLostBehaviour ? 1 : 0);
    ShowChannel(boxChannelA, d.RXChannel1);
    ShowChannel(boxChannelB, d.RXChannel2);
    boxAtoNAck->setChecked(d.AcknowledgeMsg7);
    FrameDimension->SetDimA(d.Dimension[0]);
    FrameDimension->SetDimB(d.Dimension[1]);
    FrameDimension->SetDimC(d.Dimension[2]);
    FrameDimension->SetDimD(d.Dimension[3]);
    // 9. - 10.
    UpdateEPFSControls();
    // An echo still owed belonged to the position shown before. The edits' echo of this display
    // writes nothing: it would write the whole page back into a device the user has not touched
    // (the addressed MMSI, the inland page ID and status, types beyond the list). The marker goes
    // to the position at once instead. Text that an edit could not read stays while its device is
    // shown, for the user to mend.
    FBlockLatFld = {};
    FBlockLonFld = {};
    if (LAnotherDevice || !fldAtoNLatitude->Invalid())
        SetCoordEdit(fldAtoNLatitude, d.Latitude, ceShown);
    if (LAnotherDevice || !fldAtoNLongitude->Invalid())
        SetCoordEdit(fldAtoNLongitude, d.Longitude, ceShown);
    // Mode 2 moves the marker and centres the map without touching the edits.
    SetNominalPosition(2, d.Longitude, d.Latitude);
    // 11. - 13.
    UpdateOffPosBehaviours();
    // Behaviours are found by their item data, which equals the stored number.
    const int offPos = boxOffPosBehaviour->findData(int(d.OffPositionBehaviour));
    if (offPos >= 0) {
        boxOffPosBehaviour->setCurrentIndex(offPos);
    } else {
        // A behaviour this firmware list does not offer stays as stored until the user picks another.
        boxOffPosBehaviour->addItem(QString::number(d.OffPositionBehaviour), int(d.OffPositionBehaviour));
        boxOffPosBehaviour->setCurrentIndex(boxOffPosBehaviour->count() - 1);
    }
    udOffPosThresh->SetValue(d.OffPositionThreshold);
    // On the first device the index is the flag; on others it is one less, since they do not offer
    // the real AtoN.
    boxVirtualFlag->setCurrentIndex(FFirstDev ? d.VirtualFlag() : d.VirtualFlag() - 1);
    // 14.
    UpdateMessageTable();
    // Cleared before returning: from here on control changes are written again.
    FUpdatingControls = false;
}

void TFrameDeviceData::ReportPendingPosition()
{
    // Both edits get the chance to report text not yet reported, before the page changes what they
    // show or which device is shown.
    fldAtoNLatitude->ReportPending();
    fldAtoNLongitude->ReportPending();
}

void TFrameDeviceData::UpdateDeviceData(QObject* Sender)
{
    if (FDeviceData) {
        TDeviceData& d = *FDeviceData;
        // Any mode other than maritime is stored as RIS25.
        d.FunctionType = rbtnModeMaritime->isChecked() ? FT_MARITIME : FT_RIS25;
        // The mask's blank is "0": an emptied field reads as 0. A stored MMSI of more than nine
        // digits is more than the field can show: it stays (and stays an error) until the user
        // edits the field itself.
        uint64_t mmsi = TFrameControlTable::MaskedText(QString::fromLatin1(kMMSIMask), fldAtoNMMSI->displayText()).toULongLong();
        if (Sender != fldAtoNMMSI && d.MMSI > TDeviceHandler::kMaxMMSI)
            mmsi = d.MMSI;
        d.MMSI = mmsi;
        d.Name = fldAtoNName->Text();
        // The type of AtoN and the AtoN status (inland: page ID and type) change with the mode, the
        // type or the page only: the controls need not show them as stored (an inland station with
        // a type of AtoN, a page the counter cannot show), and another edit must not rewrite them.
        const bool typeChanged =
            Sender == rbtnModeMaritime || Sender == rbtnModeInland || Sender == boxAtoNType || Sender == udPageID;
        // Without a type change TypeOfAtoN is left as stored, so an edit of the name or a channel
        // cannot rewrite an inland type the box does not show.
        if (typeChanged) {
            // A box with no selection is set to type 0 first, so -1 is never stored.
            if (boxAtoNType->currentIndex() < 0)
                boxAtoNType->setCurrentIndex(0);
            d.TypeOfAtoN = boxAtoNType->currentIndex();
        }
        if (boxSyncLost->currentIndex() < 0)
            boxSyncLost->setCurrentIndex(0);
        d.SyncLostBehaviour = boxSyncLost->currentIndex() != 0;
        // Transmit and receive channels stay equal.
        d.RXChannel1 = d.TXChannel1 = ChannelOf(boxChannelA, d.RXChannel1);
        d.RXChannel2 = d.TXChannel2 = ChannelOf(boxChannelB, d.RXChannel2);
        // The addressed MMSI always follows the station's own MMSI as written here.
        d.AddressedMMSI = mmsi;
        d.AcknowledgeMsg7 = boxAtoNAck->isChecked();
        d.Dimension = {FrameDimension->DimA(), FrameDimension->DimB(), FrameDimension->DimC(), FrameDimension->DimD()};
        // A stored EPFS type that the choice shown stands for is kept (the station's 1 shows as
        // "Surveyed"); only another choice writes 0 or 7.
        const bool surveyed = boxAtoNEPFS->currentIndex() > 0;
        // Example: stored 1 shows as Surveyed; with Surveyed still chosen both sides are true and
        // the 1 stays.
        if (surveyed != (d.TypeOfEPFS > 0))
            d.TypeOfEPFS = surveyed ? kEPFSSurveyed : 0;
        // Inland status is rebuilt from page and type, and the type of AtoN is zeroed: page 2,
        // type 7 gives (2 << 5) | 7 = 71.
        if (typeChanged) {
            d.AtoNStatus = 0;
            if (!rbtnModeMaritime->isChecked()) {
                d.AtoNStatus = uint8_t((udPageID->GivenValueInt() << kPageShift) | boxAtoNType->currentIndex());
                d.TypeOfAtoN = 0;
            }
        }
        // Only the edit that reported a position writes it: after a display the edits hold the
        // position as its text shows it, rounded.
        if (Sender == fldAtoNLatitude)
            d.Latitude = fldAtoNLatitude->Coord();
        if (Sender == fldAtoNLongitude)
            d.Longitude = fldAtoNLongitude->Coord();
        // Stored from the selected item's data, so an extra entry for an unknown behaviour keeps
        // its number.
        const int offPos = boxOffPosBehaviour->currentIndex();
        if (offPos >= 0)
            d.OffPositionBehaviour = uint8_t(boxOffPosBehaviour->itemData(offPos).toInt());
        d.OffPositionThreshold = int32_t(udOffPosThresh->GivenValueInt());
        // Only the first device is a real AtoN station; its flag equals the box index and its MMSI
        // is passed to SetAtoNStation.
        d.SetRealAtoN(false);
        if (FFirstDev) {
            d.SetRealAtoN(true);
            if (boxVirtualFlag->currentIndex() < 0)
                boxVirtualFlag->setCurrentIndex(0);
            d.SetVirtualFlag(uint8_t(boxVirtualFlag->currentIndex()));
            FDeviceHandler->SetAtoNStation(d.MMSI);
        } else {
            // Other devices skip the real flag, so index 0 stores virtual (1) and index 1
            // synthetic (2).
            d.SetVirtualFlag(uint8_t(boxVirtualFlag->currentIndex() + 1));
        }
    }
    // Runs even without a device, so the error list stays current.
    FDeviceHandler->CheckErrors();
}

void TFrameDeviceData::OnControlChanged(QObject* Sender)
{
    const bool coordEdit = Sender == fldAtoNLatitude || Sender == fldAtoNLongitude;
    if (coordEdit)
        ReportCoordState(static_cast<TCoordinateEditControl*>(Sender)); // its text was read
    const ECoordEcho echo = coordEdit ? TakeCoordEcho(Sender) : ceNone;
    // The edit's read-back of the position a display set: nothing to write back.
    if (echo == ceShown)
        return;
    // The name's direction is updated before UpdateDeviceData reads the name, so the stored name
    // carries the new direction.
    if (Sender == udDirOfImpact)
        UpdateDirOfImpact();
    // During FillControls nothing is written; the refreshes below still run.
    if (!FUpdatingControls)
        UpdateDeviceData(Sender);
    // These run after the write, since UpdateStationType and UpdateDirOfImpact read the stored
    // type and status.
    if (Sender == udPageID || Sender == rbtnModeMaritime || Sender == rbtnModeInland) {
        UpdateAtoNTypes();
        UpdateStationType();
        UpdateDirOfImpact();
    }
    UpdateEPFSControls();
    // A new virtual flag changes which messages apply, and OnChange tells the owner.
    if (Sender == boxVirtualFlag) {
        UpdateMessageTable();
        if (OnChange)
            OnChange(this);
    }
    if (Sender == boxAtoNType) {
        UpdateStationType();
        UpdateDirOfImpact();
    }
    // A position the map placed already has its marker; a typed one moves the marker and centres
    // the map on it.
    if (coordEdit && echo != cePlaced)
        SetNominalPosition(2, fldAtoNLongitude->Coord(), fldAtoNLatitude->Coord());
    // Last, so the colours show the errors CheckErrors found after the write.
    MarkErrorControls();
}

void TFrameDeviceData::OnModeChanged(QObject* Sender)
{
    const bool maritime = rbtnModeMaritime->isChecked();
    // Maritime puts the type on the type row and the hidden page on the page row; inland swaps
    // them, so the page ID stands above the type. Adding a widget again moves it to the new cell.
    const int typeRow = maritime ? drType : drPageID;
    const int pageRow = maritime ? drPageID : drType;
    grdDescriptor->addWidget(lblDescriptorTypeOfAtoN, typeRow, 0);
    grdDescriptor->addWidget(boxAtoNType, typeRow, 1);
    grdDescriptor->addWidget(lblDescriptorPageID, pageRow, 0);
    grdDescriptor->addWidget(udPageID, pageRow, 1);
    TControlState::SetVisible(lblDescriptorPageID, !maritime);
    TControlState::SetVisible(udPageID, !maritime);
    UpdateTabOrder(); // the type and the page identifier swap rows
    // The mode change is then handled like any other control change.
    OnControlChanged(Sender);
}

void TFrameDeviceData::UpdateAtoNTypes()
{
    // Only inland page 1 uses the inland texts; maritime, and every other inland page, use the
    // maritime texts.
    const bool inlandPage1 = rbtnModeInland->isChecked() && udPageID->ValueInt() == 1;
    const char* section = inlandPage1 ? "AtoNTypes_Inland_1" : "AtoNTypes_Maritime";
    std::array<QString, 32>& list = inlandPage1 ? FInlandTypes : FMaritimeTypes;
    // Keys are the type number in two digits; a key the language lacks keeps the text the list
    // already holds. Example: type 7 reads key 07 and becomes "07 " and its text.
    for (int i = 0; i < kAtoNTypes; ++i) {
        const QString key = THelperFunctions::LedingZeroes(uint64_t(i), 2);
        const QString text = FLanguage->GetValue(QString::fromLatin1(section), key);
        if (!text.isEmpty())
            list[size_t(i)] = key + QLatin1Char(' ') + text;
    }
    // The status box shows the same list as the type box.
    for (QComboBox* box : {boxAtoNType, boxDescriptorStatus})
        for (int i = 0; i < kAtoNTypes && i < box->count(); ++i)
            box->setItemText(i, list[size_t(i)]);
}

void TFrameDeviceData::UpdateStationType()
{
    if (!FDeviceData)
        return;
    // Judged from the stored device, not from the controls, so it must follow the write in
    // OnControlChanged.
    const bool round = IsRoundStation(FDeviceData->FunctionType, FDeviceData->TypeOfAtoN, FDeviceData->AtoNStatus);
    FrameDimension->SetStationType(round ? ST_Circle : ST_Rectangle);
}

void TFrameDeviceData::UpdateDirOfImpact()
{
    // Without a device the row is hidden.
    const int type = FDeviceData ? FDeviceData->AtoNStatus & kTypeMask : 0;
    FShowDirOfImpact = FDeviceData && FDeviceData->FunctionType == FT_RIS25 && type >= kFirstDirOfImpactType
                       && type <= kLastDirOfImpactType;
    fldAtoNName->SetUseDirOfImpact(FShowDirOfImpact);
    TControlState::SetVisible(lblDescriptorDirOfImpact, FShowDirOfImpact);
    TControlState::SetVisible(udDirOfImpact, FShowDirOfImpact);
    // The name shows the direction only while the row is shown.
    if (FShowDirOfImpact)
        fldAtoNName->SetDirOfImpact(uint16_t(udDirOfImpact->ValueInt()));
}

void TFrameDeviceData::UpdateEPFSControls()
{
    if (!FDeviceData)
        return;
    // Each state once, as it ends: a control switched off and on again in passing gives away the
    // focus, and the user's next keys land in the field after it.
    const bool real = FDeviceData->VirtualFlag() == 0;
    // The off-position controls apply only to a real AtoN whose EPFS is not surveyed.
    const bool offPosition = real && FDeviceData->TypeOfEPFS != kEPFSSurveyed;
    boxAtoNEPFS->setCurrentIndex(FDeviceData->TypeOfEPFS > 0 ? 1 : 0);
    TControlState::SetEnabled(boxAtoNEPFS, real);
    TControlState::SetEnabled(boxOffPosBehaviour, offPosition);
    udOffPosThresh->SetEnabled(offPosition);
}

void TFrameDeviceData::UpdateOffPosBehaviours()
{
    // The chosen behaviour is remembered by its data, since the list is rebuilt for the connected
    // firmware.
    const int selected = boxOffPosBehaviour->currentIndex();
    const int value = selected < 0 ? 0 : boxOffPosBehaviour->itemData(selected).toInt();
    const E_VersionCheck check = FDeviceHandler->CheckVersion(QString::fromLatin1(kOffPosVersion));
    // A version equal to or above the reference gets four behaviours, any other result two.
    const int offered = check == VC_Equal || check == VC_Bigger ? 4 : 2;
    boxOffPosBehaviour->clear();
    for (int i = 0; i < offered; ++i) {
        const QString key = QStringLiteral("OffPosBehaviour_%1").arg(i);
        boxOffPosBehaviour->addItem(
            QStringLiteral("%1 = ").arg(i) + FLanguage->GetValue(QStringLiteral("DeviceData"), key), i);
    }
    // The behaviours differ only at their ends ("flag only", "flag and alarm"): shown whole.
    boxOffPosBehaviour->setMinimumWidth(boxOffPosBehaviour->sizeHint().width());
    // Example: value 3 with only two offered adds an entry "3" at index 2 and selects it; with no
    // selection index 0 is chosen.
    if (selected < 0 || value < offered) {
        boxOffPosBehaviour->setCurrentIndex(selected < 0 ? 0 : value);
        return;
    }
    // The stored value shown as an extra entry stays there.
    boxOffPosBehaviour->addItem(QString::number(value), value);
    boxOffPosBehaviour->setCurrentIndex(offered);
}

// ---------------------------------------------------------------------------------------------
// Position

void TFrameDeviceData::SetCoordEdit(TCoordinateEditControl* edit, double value, ECoordEcho LEcho)
{
    // An unchanged text brings no new report; a changed one replaces whatever the edit owed, and
    // is owed as LEcho when it is readable (unreadable text is not reported at all).
    TCoordEcho& owed = edit == fldAtoNLatitude ? FBlockLatFld : FBlockLonFld;
    // The text before and after SetCoord tells whether the edit will report anything at all.
    const QString before = edit->fldCoord()->text();
    edit->SetCoord(value);
    const QString after = edit->fldCoord()->text();
    ReportCoordState(edit);
    if (after == before)
        return;
    owed = {};
    double read = 0;
    E_CoordFormat format = edit->CoordFormat();
    // The owed value is the text read back as the edit reads it, so it matches the rounded value
    // TakeCoordEcho compares with.
    if (LEcho != ceNone && TCoordinateEditControl::ReadCoord(after, edit->CoordType(), read, format))
        owed = {LEcho, read};
}

void TFrameDeviceData::CoordUnreadable(QObject* Sender)
{
    auto* edit = static_cast<TCoordinateEditControl*>(Sender);
    // The edit reports its latest text only: a report it owed for a value set is settled.
    (edit == fldAtoNLatitude ? FBlockLatFld : FBlockLonFld) = {};
    ReportCoordState(edit);
}

void TFrameDeviceData::ReportCoordState(TCoordinateEditControl* edit)
{
    // Without a device there is nothing to register against.
    if (!FDeviceData)
        return;
    const bool changed = edit->Invalid()
                             ? FDeviceHandler->SetUnreadablePosition(FDeviceData, edit->CoordType(), edit->fldCoord()->text())
                             : FDeviceHandler->ClearUnreadablePosition(FDeviceData, edit->CoordType());
    // Errors are checked again only when the handler's record changed.
    if (changed)
        FDeviceHandler->CheckErrors();
}

bool TFrameDeviceData::ForgetUnreadablePosition()
{
    if (!FDeviceData)
        return false;
    // Both are cleared before the results are combined, so a true latitude result never skips the
    // longitude.
    const bool latitude = FDeviceHandler->ClearUnreadablePosition(FDeviceData, CT_Latitude);
    const bool longitude = FDeviceHandler->ClearUnreadablePosition(FDeviceData, CT_Longitude);
    return latitude || longitude;
}

TFrameDeviceData::ECoordEcho TFrameDeviceData::TakeCoordEcho(QObject* Sender)
{
    TCoordinateEditControl* edit = Sender == fldAtoNLatitude ? fldAtoNLatitude : fldAtoNLongitude;
    TCoordEcho& owed = edit == fldAtoNLatitude ? FBlockLatFld : FBlockLonFld;
    // The edit reports its latest text only, so this report settles what it owed either way.
    const ECoordEcho echo = owed.Kind != ceNone && edit->Coord() == owed.Value ? owed.Kind : ceNone;
    owed = {};
    return echo;
}

void TFrameDeviceData::SetNominalPosition(int LMode, double LLon, double LLat)
{
    // Modes: 0 sets the edits only, 1 the edits and the marker, 2 the marker and the centre, 3 all
    // three. The edits owe a placed echo, so their report is stored without moving the marker
    // again.
    if (LMode == 0 || LMode == 1 || LMode == 3) {
        SetCoordEdit(fldAtoNLatitude, LLat, cePlaced);
        SetCoordEdit(fldAtoNLongitude, LLon, cePlaced);
    }
    if (LMode >= 1) {
        const QList<TMarker*> markers = FMap->Markers();
        // The first marker is moved, or a marker is added when there is none.
        if (!markers.isEmpty()) {
            markers.first()->Position = {LLat, LLon};
            FMap->MapThread()->Update();
        } else {
            FMap->AddMarker(QString::fromLatin1(kMarkerTitle), {LLat, LLon});
        }
        FMap->update();
    }
    if (LMode >= 2)
        FMap->SetCenter(LLat, LLon);
}

namespace {
// The analyser's position stays 0, 0 until a position sentence has given one.
bool OwnPositionValid(const TAnalyseGNSS* gnss)
{
    const double lat = gnss->Latitude();
    const double lon = gnss->Longitude();
    // Example: exactly 0, 0 is rejected as no position yet; 91 latitude or a NaN likewise.
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180
           && !(lat == 0 && lon == 0);
}
} // namespace

void TFrameDeviceData::btnCurrentPosClick()
{
    const TAnalyseGNSS* gnss = FGlobalObjects->AnalyseGNSS();
    if (!OwnPositionValid(gnss))
        return;
    // Mode 3: edits, marker and centre follow the receiver's position; the edits' placed echo then
    // stores it.
    SetNominalPosition(3, gnss->Longitude(), gnss->Latitude());
}

void TFrameDeviceData::lblPosDblClick()
{
    const TAnalyseGNSS* gnss = FGlobalObjects->AnalyseGNSS();
    if (!OwnPositionValid(gnss))
        return;
    // Reported as the user's own edit: stored, and the marker and the map follow.
    SetCoordEdit(fldAtoNLatitude, gnss->Latitude(), ceNone);
    SetCoordEdit(fldAtoNLongitude, gnss->Longitude(), ceNone);
}

// ---------------------------------------------------------------------------------------------
// Errors

void TFrameDeviceData::MarkErrorControls()
{
    // -1 when no device is shown, so no entry matches.
    const int device = FDeviceData ? FDeviceHandler->IndexOf(FDeviceData) : -1;
    // Every marked field is first cleared, so errors fixed since the last call lose their colour.
    SetErrorColor(fldAtoNMMSI, false);
    for (int row = 0; row < int(MessageTable->Rows().size()); ++row)
        for (int col : {mcSlotA, mcIntervalA, mcSlotB, mcIntervalB, mcDestination})
            if (QWidget* control = MessageTable->GetControl(col, row))
                SetErrorColor(control, false);
    for (const TErrorEntry& entry : FErrorList->Errors()) {
        // Only entries of the form "DeviceData;index,field,..." for the shown device's index
        // count. Example: "DeviceData;2,MMSI" marks the MMSI field when device 2 is shown.
        const QStringList parts = entry.MetaData.split(QLatin1Char(';'));
        if (parts.size() < 2 || parts[0] != QLatin1String("DeviceData"))
            continue;
        const QStringList items = parts[1].split(QLatin1Char(','));
        bool ok = false;
        if (items.size() < 2 || items[0].toInt(&ok) != device || !ok)
            continue;
        // The coordinate edits mark text they cannot read themselves.
        QWidget* control = ErrorControl(items);
        if (control && control != fldAtoNLatitude->fldCoord() && control != fldAtoNLongitude->fldCoord())
            SetErrorColor(control, true);
    }
}

QWidget* TFrameDeviceData::ErrorControl(const QStringList& LItems) const
{
    if (LItems.size() < 2)
        return nullptr;
    // Position and MMSI need only the field name; message table fields also need a row (third
    // item) and a channel (sixth item).
    const QString& field = LItems[1];
    if (field == QLatin1String("MMSI"))
        return fldAtoNMMSI;
    if (field == QLatin1String("Latitude"))
        return fldAtoNLatitude->fldCoord();
    if (field == QLatin1String("Longitude"))
        return fldAtoNLongitude->fldCoord();
    if (LItems.size() < 6)
        return nullptr;
    bool rowOk = false;
    bool channelOk = false;
    const int row = LItems[2].toInt(&rowOk);
    const int channel = LItems[5].toInt(&channelOk);
    if (!rowOk || !channelOk)
        return nullptr;
    // Channel 1 picks the B column; any other number picks A.
    if (field == QLatin1String("Interval"))
        return MessageTable->GetControl(channel == 1 ? mcIntervalB : mcIntervalA, row);
    if (field == QLatin1String("StartSlot"))
        return MessageTable->GetControl(channel == 1 ? mcSlotB : mcSlotA, row);
    if (field == QLatin1String("DestinationMMSI"))
        return MessageTable->GetControl(mcDestination, row);
    return nullptr;
}

void TFrameDeviceData::FocusErrorControl(const QStringList& LItems)
{
    QWidget* control = ErrorControl(LItems);
    // A hidden or disabled field cannot take the focus.
    if (control && control->isVisibleTo(this) && control->isEnabled()) {
        control->setFocus(Qt::OtherFocusReason);
        // The control is scrolled fully into view.
        TTabOrder::ShowWhole(control); // the user asked to see it
    }
}

// ---------------------------------------------------------------------------------------------
// Events, texts

void TFrameDeviceData::boxDropDown(QComboBox* box)
{
    // The list is as wide as its widest item plus padding, and never narrower than the box.
    int widest = 0;
    const QFontMetrics metrics(box->font());
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    box->view()->setMinimumWidth(std::max(box->width(), widest + kDropDownPadding));
}

bool TFrameDeviceData::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on a position label is consumed here.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == lblLatitude || watched == lblLongitude)) {
        lblPosDblClick();
        return true;
    }
    // The Show of a drop-down view is matched to its combo box, which then widens that view.
    if (event->type() == QEvent::Show)
        for (QComboBox* box : findChildren<QComboBox*>())
            if (box->view() == watched)
                boxDropDown(box);
    // Only the descriptor's row controls, whose parent is the descriptor group, rebuild its rows.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        && watched->parent() == grpDescriptor)
        UpdateDescriptorRows();
    // Other events take their normal path.
    return QWidget::eventFilter(watched, event);
}

void TFrameDeviceData::LanguageChanged()
{
    auto text = [this](const char* section, const char* key) { return Text(FLanguage, section, key); };
    auto colon = [](const QString& s) { return s + QLatin1Char(':'); };
    grpMode->setTitle(text("General", "Mode"));
    grpDescriptor->setTitle(text("DeviceData", "AtoNDescriptor"));
    grpVHFSettings->setTitle(text("DeviceData", "VHFSettings"));
    grpMessageHandling->setTitle(text("DeviceData", "MsgHandling"));
    grpNominalPosition->setTitle(text("DeviceData", "NominalPosition"));
    grpDimension->setTitle(text("DeviceData", "Dimension"));
    grpMessages->setTitle(text("General", "Messages"));
    rbtnModeMaritime->setText(text("DeviceData", "Maritime"));
    rbtnModeInland->setText(text("DeviceData", "Inland"));
    lblDescriptorName->setText(colon(text("General", "Name")));
    lblDescriptorSyncLost->setText(colon(text("DeviceData", "SyncLostBehaviour")));
    lblDescriptorVirtualFlag->setText(colon(text("DeviceData", "VirtualFlag")));
    lblDescriptorTypeOfAtoN->setText(colon(text("DeviceData", "TypeOfAtoN")));
    lblDescriptorPageID->setText(colon(text("DeviceData", "PageID")));
    lblDescriptorDirOfImpact->setText(colon(text("DeviceData", "DirectionOfImpact")));
    boxSyncLost->setItemText(0, text("DeviceData", "GoSilent"));
    boxSyncLost->setItemText(1, text("DeviceData", "ContinueAsBefore"));
    // Rebuilds the virtual flag items in the new language, keeping the chosen flag.
    SetFirstDev(FFirstDev);
    // The type texts come from the language sections as well.
    UpdateAtoNTypes();
    lblChanA->setText(text("General", "Channel") + QStringLiteral(" A:"));
    lblChanB->setText(text("General", "Channel") + QStringLiteral(" B:"));
    lblAckMsg7->setText(colon(text("DeviceData", "AckMsg7")));
    lblTypeOfEPFS->setText(colon(text("DeviceData", "TypeOfEPFS")));
    lblOffPosBehaviour->setText(colon(text("DeviceData", "OffPosBehaviour")));
    boxAtoNEPFS->setItemText(0, text("GeneralAIS", "GPS"));
    boxAtoNEPFS->setItemText(1, text("GeneralAIS", "Surveyed"));
    // Rebuilds the behaviour items with the new texts, keeping the chosen behaviour.
    UpdateOffPosBehaviours();
    lblOffPosThreshold->setText(text("DeviceData", "OffPosThresh") + QStringLiteral("[m]:"));
    lblLongitude->setText(colon(text("GeneralAIS", "Longitude")));
    lblLatitude->setText(colon(text("GeneralAIS", "Latitude")));
    btnCurrentPos->setText(text("DeviceData", "UseCurrentPos"));
    btnMessageAdd->setText(text("General", "Add"));
    // The message table's texts follow the language too.
    SetMessageTexts();
    for (QToolButton* help : FHelpImages)
        help->setToolTip(text("General", "GetHelp"));
}
