#pragma once

#include "core/DeviceData.h"
#include "core/DeviceHandler.h"
#include "core/Language.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QToolButton;
class TCoordinateEditControl;
class TErrorList;
class TFrameControlTable;
class TFrameDimension;
class TFrameNameOfAtoN;
class TGlobalObjects;
class TKXMap;
class TMarker;
class TUpDownCounter;

// One row of the message table with the message it shows; the editors carry a row's message in it.
struct TMsgTableEntry {
    uint8_t MsgID = 0;
    uint8_t MsgIdx = 0;
    int32_t Row = 0;
    TMessage ScheduleData;
};

// The "Device Settings" page: every field of one station configuration of the device list in
// controls, with its scheduled messages in a table. Every user change goes straight into the shown
// TDeviceData and is validated at once; the fields the error list names are marked red. Filling
// the controls from the model writes nothing back. Main thread only.
class TFrameDeviceData : public QWidget, public ILanguage, public IDeviceHandler {
public:
    using TOnChange = std::function<void(QObject* Sender)>;
    // Shows a modal dialog and gives its result (QDialog::Accepted or Rejected).
    using TShowModal = std::function<int(QDialog& LDialog)>;

    explicit TFrameDeviceData(QWidget* owner = nullptr);
    ~TFrameDeviceData() override;

    TDeviceData* DeviceData() const { return FDeviceData; }
    // The device must be one of the device list; the main window sets FirstDev before it.
    void SetDeviceData(TDeviceData* value);
    bool FirstDev() const { return FFirstDev; }
    void SetFirstDev(bool value);
    int32_t MinHeight() const { return FMinHeight; }
    int32_t MinWidth() const { return FMinWidth; }

    // How the groups stand: all side by side where the page is wide enough; on a narrow screen in
    // two columns (the dimension below the message handling), or in one, so that the page never
    // needs sideways scrolling and every group is reached by scrolling down. In the narrow
    // arrangements the descriptor keeps no room for its hidden rows.
    enum EArrangement : int { arWide, arTwoColumns, arOneColumn };
    static constexpr size_t kGroups = 7; // the groups an arrangement places
    EArrangement Arrangement() const { return FArrangement; }
    // What the controls need in this desktop's font in an arrangement, with four rows of the
    // message table; the wide arrangement never less than MinWidth x MinHeight.
    QSize ArrangementMinimum(EArrangement LArrangement) const;
    // The widest arrangement whose controls fit into that width.
    EArrangement ArrangementFor(int LWidth) const;
    // The wide arrangement's smallest size.
    QSize sizeHint() const override;
    // As narrow as the narrowest arrangement, as high as the arrangement shown needs.
    QSize minimumSizeHint() const override;
    int32_t PayloadEditTab() const { return FPayloadEditTab; }
    void SetPayloadEditTab(int32_t value) { FPayloadEditTab = value; }

    void UpdateControls();
    // Stores a position still waiting in a coordinate edit's read delay into the device shown; the
    // page does so itself before it shows a device, the main window before it reads the device list.
    void ReportPendingPosition();
    // The items of an error's meta data after "DeviceData;": device index, field, and for schedule
    // errors row, message, index and channel.
    void FocusErrorControl(const QStringList& LItems);

    // ILanguage
    void LanguageChanged() override;
    void LanguagesUpdated() override {}
    // IDeviceHandler
    void DeviceDataChanged() override {}
    void DeviceReleasing(const TDeviceData* LDev) override;

    TOnChange OnChange;
    // How the schedule wizard and the payload editor are shown; tests answer them here.
    TShowModal ShowModal;

    // The tables of the page, reachable without a window.
    static const std::array<const char*, 32>& DefaultMaritimeTypes();
    static const std::array<const char*, 32>& DefaultInlandTypes();
    // The text of a row's cells (column 0 to 14).
    static QStringList MessageToRow(int32_t LMsgID, int32_t LIdx, const TMessage& LMsg);
    // The dimension drawing of a station: a circle for the round marks, else a rectangle.
    static bool IsRoundStation(EFunctionType LFunction, int32_t LTypeOfAtoN, uint8_t LAtoNStatus);
    // The most payload bits the payload editor allows for a message.
    static uint16_t PayloadBitLimit(int32_t LMsgID, const TMessage& LMsg);

    // Controls, named as on the page.
    QRadioButton* rbtnModeMaritime = nullptr;
    QRadioButton* rbtnModeInland = nullptr;
    QLineEdit* fldAtoNMMSI = nullptr;
    TFrameNameOfAtoN* fldAtoNName = nullptr;
    QComboBox* boxSyncLost = nullptr;
    QComboBox* boxVirtualFlag = nullptr;
    QComboBox* boxAtoNType = nullptr;
    TUpDownCounter* udPageID = nullptr;
    TUpDownCounter* udDirOfImpact = nullptr;
    QComboBox* boxDescriptorStatus = nullptr;
    QLabel* lblDescriptorPageID = nullptr;
    QLabel* lblDescriptorDirOfImpact = nullptr;
    QLabel* lblDescriptorTypeOfAtoN = nullptr;
    QComboBox* boxChannelA = nullptr;
    QComboBox* boxChannelB = nullptr;
    QCheckBox* boxAtoNAck = nullptr;
    QComboBox* boxAtoNEPFS = nullptr;
    QComboBox* boxOffPosBehaviour = nullptr;
    TUpDownCounter* udOffPosThresh = nullptr;
    TCoordinateEditControl* fldAtoNLatitude = nullptr;
    TCoordinateEditControl* fldAtoNLongitude = nullptr;
    QLabel* lblLatitude = nullptr;
    QLabel* lblLongitude = nullptr;
    TKXMap* FMap = nullptr;
    QPushButton* btnCurrentPos = nullptr;
    TFrameDimension* FrameDimension = nullptr;
    QComboBox* boxAtoNMessages = nullptr;
    QPushButton* btnMessageAdd = nullptr;
    TFrameControlTable* MessageTable = nullptr;

    // Message table columns.
    enum TMessageColumn : int {
        mcRemove, mcMsg, mcIdx, mcAccess, mcUTCA, mcSlotA, mcIntervalA, mcUTCB, mcSlotB, mcIntervalB,
        mcWizard, mcDestination, mcPayloadType, mcPayload, mcPayloadEdit, kMessageColumns
    };

    static constexpr int32_t kMinHeight = 530;
    static constexpr int kDescriptorRowHeight = 26;
    static constexpr int32_t kMinWidth = 950;
    static constexpr int kEPFSSurveyed = 7;
    static constexpr int kFirstDirOfImpactType = 16; // inland types that carry the direction
    static constexpr int kLastDirOfImpactType = 17;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A coordinate edit reads a changed text back one read delay later and reports it. When the
    // page set that text, only a report of exactly its read-back is the page's own echo: a
    // display's writes nothing, that of a position placed on the map does not move the map again.
    // Any other value is the user's, entered within the delay, and is taken like any edit.
    enum ECoordEcho : int { ceNone, ceShown, cePlaced };
    struct TCoordEcho {
        ECoordEcho Kind = ceNone;
        double Value = 0;
    };

    // FrameDeviceData.cpp
    void BuildMode();
    void BuildDescriptor();
    void BuildVHF();
    void BuildNominalPosition();
    void BuildMessages();
    QGroupBox* NewGroup(const char* name, const QString& title, const char* helpName, const char* anchor);
    // LAnotherDevice: the device was not shown just before, so nothing typed for it stays.
    void FillControls(bool LAnotherDevice);
    void UpdateDeviceData(QObject* Sender);
    void OnControlChanged(QObject* Sender);
    void OnModeChanged(QObject* Sender);
    void UpdateAtoNTypes();
    void UpdateStationType();
    void UpdateDirOfImpact();
    void UpdateEPFSControls();
    void UpdateOffPosBehaviours();
    void ShowChannel(QComboBox* box, int32_t LChannel);
    int32_t ChannelOf(const QComboBox* box, int32_t LStored) const;
    void SetNominalPosition(int LMode, double LLon, double LLat);
    void SetCoordEdit(TCoordinateEditControl* edit, double value, ECoordEcho LEcho);
    ECoordEcho TakeCoordEcho(QObject* Sender);
    void CoordUnreadable(QObject* Sender);
    // Tells the device handler whether the edit holds text it cannot read, for the device shown.
    void ReportCoordState(TCoordinateEditControl* edit);
    // Drops what the edits could not read for the device shown; whether there was any.
    bool ForgetUnreadablePosition();
    void btnCurrentPosClick();
    void lblPosDblClick();
    void MarkErrorControls();
    QWidget* ErrorControl(const QStringList& LItems) const;
    void boxDropDown(QComboBox* box);

    // FrameDeviceDataLayout.cpp
    // The groups in the order the arrangements place them.
    std::array<QWidget*, kGroups> Groups() const;
    // Places the groups as the arrangement has them, when it is not the one shown.
    void Arrange(EArrangement LArrangement);
    void Place(EArrangement LArrangement);
    void UpdateDescriptorRows();
    int HiddenDescriptorRowsHeight() const;
    // Chains the controls for the Tab key as the arrangement and the descriptor's rows place them.
    void UpdateTabOrder();

    // FrameDeviceDataMessages.cpp
    void BuildMessageColumns();
    void SetMessageTexts();
    void UpdateMessageTable();
    TMessage RowToMessage(int LRow) const;
    int GetComboItemIndex(int LCol, const QString& LText) const;
    int PayloadTypeColumn() const;
    void UpdatePayloadCells();
    void RemoveMessageRow(int LRow);
    void OpenScheduleWizard(int LRow);
    void OpenPayloadEditor(int LRow);
    TMsgTableEntry RowEntry(int LRow) const;
    void btnMessageAddClick();
    void OnTableCellChanged(int LCol, int LRow);
    void OnTableButtonPressed(int LCol, int LRow);

    EArrangement FArrangement = arWide;
    QGridLayout* FPageGrid = nullptr;
    int32_t FMinHeight = kMinHeight;
    int32_t FMinWidth = kMinWidth;
    TDeviceHandler* FDeviceHandler = nullptr;
    TDeviceData* FDeviceData = nullptr; // owned by the device list
    bool FUpdatingControls = false;
    bool FFirstDev = false;
    TGlobalObjects* FGlobalObjects = nullptr;
    TErrorList* FErrorList = nullptr;
    // The report each coordinate edit owes for a value the page set into it.
    TCoordEcho FBlockLatFld;
    TCoordEcho FBlockLonFld;
    TLanguage* FLanguage = nullptr;
    bool FShowDirOfImpact = false;
    int32_t FPayloadEditTab = 0;

    // Values shown as an extra entry because the lists do not hold them (a channel outside the
    // channel table, a behaviour the firmware list does not offer): kept unless the user picks another.
    int32_t FExtraOffPos = -1;
    std::array<QString, 32> FMaritimeTypes;
    std::array<QString, 32> FInlandTypes;

    QGridLayout* grdDescriptor = nullptr;
    QLabel* lblDescriptorMMSI = nullptr;
    QLabel* lblDescriptorName = nullptr;
    QLabel* lblDescriptorSyncLost = nullptr;
    QLabel* lblDescriptorVirtualFlag = nullptr;
    QLabel* lblDescriptorStatus = nullptr;
    QLabel* lblChanA = nullptr;
    QLabel* lblChanB = nullptr;
    QLabel* lblAckMsg7 = nullptr;
    QLabel* lblTypeOfEPFS = nullptr;
    QLabel* lblOffPosBehaviour = nullptr;
    QLabel* lblOffPosThreshold = nullptr;
    QGroupBox* grpMode = nullptr;
    QGroupBox* grpDescriptor = nullptr;
    QGroupBox* grpVHFSettings = nullptr;
    QGroupBox* grpMessageHandling = nullptr;
    QGroupBox* grpNominalPosition = nullptr;
    QGroupBox* grpDimension = nullptr;
    QGroupBox* grpMessages = nullptr;
    QList<QToolButton*> FHelpImages;
};
