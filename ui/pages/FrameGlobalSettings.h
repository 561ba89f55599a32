#pragma once

#include "core/DeviceHandler.h"
#include "core/Language.h"

#include <QPixmap>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;

// The Global Settings tab: transmit power level, light (lantern) and racon configuration, and the
// reported light and racon states with their two lines. Each group shows only while the station
// offers its function; edits change the live state of the device handler, which the Write queue
// sends. Status sentences the station sends at any time reach the page through the handler.
class TFrameGlobalSettings : public QWidget, public IDeviceHandler, public ILanguage {
public:
    explicit TFrameGlobalSettings(QWidget* owner = nullptr);
    ~TFrameGlobalSettings() override;

    // Refreshes every group from the live state and arranges them.
    void UpdateControls();
    // Shows the groups of the offered functions, stacked from the top; the notice shows exactly
    // when no group does.
    void ReorganizeGroups();
    bool ExpertMode() const { return FExpertMode; }
    void SetExpertMode(bool value);

    // IDeviceHandler
    void DeviceDataChanged() override;
    // ILanguage
    void LanguageChanged() override;
    void LanguagesUpdated() override {}

    // Power choice entry <-> the handler's PowerLevel: "Low (1 W)" 0, "Medium (2 W)" 2, "High (5 W)" 1.
    static int PowerLevelToEntry(int LLevel); // -1 for a level without entry
    static int EntryToPowerLevel(int LEntry); // -1 for no entry
    // The lamp images: LOn for a line that is on.
    static QPixmap LampImage(bool LOn);

    static constexpr int kGroupLeft = 3;
    static constexpr int kGroupWidth = 400;
    static constexpr int kPowerGroupHeight = 54;
    static constexpr int kLRGroupHeight = 113;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // One light or racon group and its record.
    struct TLRControls {
        QGroupBox* Group = nullptr;
        QLabel* ConfigTitle = nullptr;
        QComboBox* Config = nullptr;
        QLabel* StateTitle = nullptr;
        QLabel* State = nullptr;
        QLabel* Line0On = nullptr;
        QLabel* Line0Off = nullptr;
        QLabel* Line1On = nullptr;
        QLabel* Line1Off = nullptr;
        QToolButton* Help = nullptr;
        TLRRecord TDeviceHandler::*Record = nullptr;
    };
    // The names of a group's controls, and its fixed texts.
    struct TLRNames {
        const char* Group;
        const char* Caption;
        const char* ConfigTitle;
        const char* Config;
        const char* StateTitle;
        const char* State;
        const char* Line0;
        const char* Line1;
        const char* Line0Caption;
        const char* Line1Caption;
        const char* Line0On;
        const char* Line0Off;
        const char* Line1On;
        const char* Line1Off;
        const char* Help;
        const char* HelpTopic;
    };
    TLRControls BuildLRGroup(const TLRNames& LNames, TLRRecord TDeviceHandler::*LRecord);
    // Shows the group when its function is offered and fills it; the result is whether it is offered.
    bool RefreshGroup(TLRControls& LGroup);
    void SetGroupTexts(TLRControls& LGroup, const QString& LCaption);
    void PowerChosen(int LEntry);
    void ConfigChosen(TLRRecord& LRecord, int LEntry);

    TDeviceHandler* FDeviceHandler;
    TLanguage* FLanguage = nullptr;
    bool FExpertMode = false;

    QLabel* pnlNotAvailable;
    QGroupBox* grpTxPower;
    QLabel* lblPowerLevel;
    QComboBox* boxPowerLevel;
    QToolButton* imgHelpTxPower;
    TLRControls FLight;
    TLRControls FRacon;
};
