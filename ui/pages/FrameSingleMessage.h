#pragma once

#include "core/DeviceData.h"
#include "core/DeviceHandler.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "ui/pages/SingleMessage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFramePayloadEdit;

// The Single Message tab: one AIS message 6, 8 or 25 for the station to broadcast once, shown at
// once as the MEB sentences that Send hands to the main window; ABM and BBM sentences pasted from
// elsewhere convert into it. Its inputs are kept in the settings, section "SingleMessage".
class TFrameSingleMessage : public QWidget, public ILanguage, public ISettings {
    Q_OBJECT
public:
    using TSendCallback = std::function<void()>;

    explicit TFrameSingleMessage(QWidget* owner = nullptr);
    ~TFrameSingleMessage() override;

    void SetSendCallBack(TSendCallback LCallback) { FSendCallback = std::move(LCallback); }
    // Send found nothing to send: told that nothing was sent and why, in the user's language.
    std::function<void(const QString& LMessage)> OnNotSent;
    // Whether the load under way skips the view keys, as a load of a user's file does.
    std::function<bool()> SkipViewKeys;
    // Refills the source list from the device list, keeping the chosen MMSI when it is still there.
    void UpdateSourceMMSI();
    // Puts the message into the controls (a valid one only) and shows its sentences.
    void UpdateControls();
    QList<TMEBMessageRecord> MEBRecords() const { return BuildMEBRecords(FSingleMsg); }
    const TSingleMessage& SingleMsg() const { return FSingleMsg; }
    // The sentences or the error text, exactly as they are built (CR LF between sentences).
    QString MEBText() const { return FMEBText; }

    // ILanguage
    void LanguageChanged() override;
    void LanguagesUpdated() override {}
    // ISettings
    void SettingsLoaded() override;
    void saveSettings() override;
    void loadFinished() override;

    // The message of the ABM or BBM sentences, one per line (empty and blank lines are none); the
    // source is the first hosted AtoN.
    static TSingleMessage ConvertABMBBM(const QStringList& LLines, uint32_t LSourceMMSI);
    // One record per MEB sentence of the message; none for an invalid message or an empty payload.
    static QList<TMEBMessageRecord> BuildMEBRecords(const TSingleMessage& LMsg);
    // The sentences, "$" to CR LF each, or "Invalid Data" without records.
    static QString BuildMEBSentences(const QList<TMEBMessageRecord>& LRecords);
    // The payload editor's bit budget for a message kind; the editor takes DAC and FI out of it.
    static uint16_t BitBudget(uint8_t LMsgID);
    // An MMSI as the page shows it: at least nine digits, leading zeros.
    static QString MMSIText(uint64_t LMMSI);

    static inline const QString kInvalidMessage =
        QStringLiteral("Invalid Message Data --> Cannot create MEB Sentences");
    static inline const QString kInvalidData = QStringLiteral("Invalid Data");
    static inline const QString kSection = QStringLiteral("SingleMessage");
    static constexpr int kMEBChunk = 39;
    static constexpr int kMEBChunkAddressed = 30;

    QComboBox* boxMsgID() const { return FBoxMsgID; }
    QComboBox* boxSourceMMSI() const { return FBoxSourceMMSI; }
    QCheckBox* boxEnDestMMSI() const { return FBoxEnDestMMSI; }
    QLineEdit* flDestMMSI() const { return FFlDestMMSI; }
    QComboBox* boxChannel() const { return FBoxChannel; }
    TFramePayloadEdit* FramePayloadEdit() const { return FFramePayloadEdit; }
    QPlainTextEdit* reMEBSentence() const { return FReMEBSentence; }
    QPlainTextEdit* reABM() const { return FReABM; }
    QPushButton* btnSend() const { return FBtnSend; }
    QPushButton* btnConvert() const { return FBtnConvert; }

private:
    void BuildControls();
    void OnDataChanged();
    void boxMsgIDChange();
    void boxEnDestMMSIClick();
    void btnConvertClick();
    void btnSendClick();
    void UpdateMEB();
    void ShowMEBText(const QString& LText);
    void UpdateMsgIDControls();
    void UpdateMaxBinaryLen();
    void ShowPayload(bool LDACFI, const QString& LPayload, uint8_t LFillBits);
    void SetDestText(const QString& LText);

    TSendCallback FSendCallback;
    TSingleMessage FSingleMsg;
    QString FMEBText;
    QString FLoadedSource; // the stored source MMSI, chosen once the device list is read
    TDeviceHandler* FDeviceHadler;
    TLanguage* FLanguage;
    TSettings* FSettings;
    bool FLoadingSettings = false;
    bool FUpdatingControls = false;

    QGroupBox* grpSingleMessage = nullptr;
    QLabel* lblMsgID = nullptr;
    QComboBox* FBoxMsgID = nullptr;
    QLabel* lblSource = nullptr;
    QComboBox* FBoxSourceMMSI = nullptr;
    QCheckBox* FBoxEnDestMMSI = nullptr;
    QLineEdit* FFlDestMMSI = nullptr;
    QLabel* lblCHannel = nullptr;
    QComboBox* FBoxChannel = nullptr;
    QLabel* lblData = nullptr;
    TFramePayloadEdit* FFramePayloadEdit = nullptr;
    QLabel* lblMEB = nullptr;
    QPlainTextEdit* FReMEBSentence = nullptr;
    QGroupBox* grpABMToMEB = nullptr;
    QPlainTextEdit* FReABM = nullptr;
    QPushButton* FBtnSend = nullptr;
    QPushButton* FBtnConvert = nullptr;
};
