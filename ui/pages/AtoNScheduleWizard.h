#pragma once

#include "core/DeviceData.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class TLanguage;
class TUpDownCounter;

// One channel of a schedule template, in the template's own unit.
struct TScheduleTemplateChannel {
    int32_t StartUTCHour;
    int32_t StartUTCMinute;
    int32_t StartSlot;
    int32_t Interval;
    uint8_t Unit;
};

struct TScheduleTemplate {
    const char* Name;
    TScheduleMode ScheduleMode;
    TScheduleTemplateChannel A;
    TScheduleTemplateChannel B;
};

// The modal dialog that sets the broadcast schedule of one message: FATDMA or RATDMA, and per
// channel the UTC start hour and minute, the start slot and the interval in a unit of the user's
// choice, or one of four templates. It edits its own copy of the message; the caller reads
// MessageData back on Ok. Stored intervals are slots for FATDMA and seconds for RATDMA.
class TFormAtoNScheduleWizard : public QDialog {
public:
    explicit TFormAtoNScheduleWizard(QWidget* owner = nullptr);

    const TMessage& MessageData() const { return FMessageData; }
    void SetMessageData(const TMessage& value);

    // Interval units: the item indexes of the unit lists.
    static constexpr uint8_t kUnitSeconds = 0;
    static constexpr uint8_t kUnitMinutes = 1;
    static constexpr uint8_t kUnitHours = 2;
    static constexpr uint8_t kUnitSlots = 3;

    static constexpr int32_t kSlotsPerMinute = 2250;
    static constexpr int32_t kSlotsPerHour = 135000;
    static constexpr int32_t kSlotsPerDay = 3240000;
    static constexpr int32_t kMaxStartSlot = kSlotsPerMinute - 1;
    static constexpr int kDontCareHour = 24;   // item of the hour lists
    static constexpr int kDontCareMinute = 60; // item of the minute lists
    static constexpr int32_t kDefaultSlotInterval = 13500;   // FATDMA, shown for an unset interval
    static constexpr int32_t kDefaultSecondsInterval = 360;  // RATDMA, likewise

    // A FATDMA interval typed in a unit, in slots (seconds truncate: 5 s are 187 slots); 0 for no unit.
    static int32_t UnitToSlots(int32_t value, uint8_t unit);
    static int32_t SlotsToUnit(int32_t LSlots, uint8_t unit);
    // A RATDMA interval typed in a unit, in seconds: whole units convert exactly, slots round to the
    // nearest second (halves to even); 0 for no unit.
    static int32_t UnitToSeconds(int32_t value, uint8_t unit);
    // One day in the unit: the largest interval the counter takes; -1 for no unit.
    static int32_t IntervalMax(uint8_t unit);
    static const std::array<TScheduleTemplate, 4>& Templates();

private:
    // The controls of one channel.
    struct TChannelControls {
        QLabel* lblUTCHour;
        QComboBox* boxUTCHour;
        QLabel* lblUTCMin;
        QComboBox* boxUTCMin;
        QLabel* lblSlot;
        QRadioButton* rbtnSlotCustom;
        TUpDownCounter* FUDSlotStart;
        QRadioButton* rbtnSlotAuto;
        QLabel* lblInt;
        TUpDownCounter* FUDSlotInt;
        QComboBox* boxIntUnits;
    };

    void FormCreate();
    void BuildControls();
    TChannelControls BuildChannel(QGridLayout* grid, int row, QChar channel);
    void AddRow(QGridLayout* grid, int row, QLabel* label, const QString& helpName, const QString& topic,
                QWidget* control);
    void SetTexts(TLanguage* LLanguage);
    void FillTemplates(TLanguage* LLanguage);
    void LoadTemplate(int index);
    void ShowMessageData();
    void ReadMessageData();
    void UpdateAccessControls();
    void ShowUnit(TChannelControls& LChannel, uint8_t LUnit);
    void ShowChannel(TChannelControls& LChannel, int32_t LStartSlot, int32_t LInterval);
    static void SetIntervalRange(TUpDownCounter* LCounter, uint8_t LUnit);

    void boxTemplatesChange();
    void boxSchedTypeChange();
    void IntUnitsChange(TChannelControls& LChannel, uint8_t& LUnitType);
    void rbtnChanged(TChannelControls& LChannel);
    void DataChanged();

    TMessage FMessageData;
    uint8_t FChanAUnitType = kUnitSeconds;
    uint8_t FChanBUnitType = kUnitSeconds;
    bool FSemUpdate = false;
    QString FSlotsText; // the slots unit comes and goes with the schedule type

    QGroupBox* grpSchedule = nullptr;
    QLabel* lblSchedType = nullptr;
    QComboBox* boxSchedType = nullptr;
    TChannelControls FChanA{};
    TChannelControls FChanB{};
    QGroupBox* grpTemplates = nullptr;
    QLabel* lblTemplate = nullptr;
    QComboBox* boxTemplates = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QList<QToolButton*> FHelpImages; // one a row; the topics open through THelpTopic
};
