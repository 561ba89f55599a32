#pragma once

#include "core/Communication.h"
#include "core/GlobalObjects.h"
#include "core/Language.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QToolButton;
class TCoordinateEditControl;
class TFrameSatellitesHemisphere;
class TFrameSatellitesSNR;
class TFrameVSWRScale;
class TKXMap;
class TTerminal;

// The page of the Diagnostics tab: the station's hardware status from its status reports, and its
// GNSS state from the analyser: satellites in view and in use, position, SNR bars, sky plot and a
// map centred on the position, with a terminal of the sentences it used. Main thread only.
class TFrameDiagnostics : public QWidget, public ICommunication, public IGlobalObjects, public ILanguage {
public:
    explicit TFrameDiagnostics(QWidget* owner = nullptr);
    ~TFrameDiagnostics() override;

    // ICommunication
    void DataSent(const QByteArray&) override {}
    void DataReceived(const QByteArray&) override {}
    void NMEATelReceived(const QString& LTel, bool LCheckSumOk) override;
    // IGlobalObjects
    void SatellitesChanged() override;
    void PositionAndTimeChanged() override;
    // ILanguage
    void LanguageChanged() override;
    void LanguagesUpdated() override {}

    // Reads a status sentence ("$PKXR,RES,ADC,...") into the status fields, then refreshes the
    // display. A sentence of fewer than 15 fields changes no field; a field that is not a number
    // keeps its value while the others are read.
    void DecodeADCReport(const QString& LTel);

    // The last status report; all 0 until one arrives.
    uint16_t ForwardPower() const { return FForwardPower; }
    uint16_t ReversePower() const { return FReversePower; }
    uint16_t SupplyIdle() const { return FSupplyIdle; }
    uint16_t SupplyTX() const { return FSupplyTX; }
    uint16_t RSSI1() const { return FRSSI1; }
    uint16_t RSSI2() const { return FRSSI2; }
    uint16_t Thresh1() const { return FThresh1; }
    uint16_t Thresh2() const { return FThresh2; }
    uint16_t SYLockDet() const { return FSYLockDet; }
    uint16_t SY3LockDet() const { return FSY3LockDet; }
    uint16_t BB3Threshold() const { return FBB3Threshold; }
    int16_t Temperature() const { return FTemperature; }

    // The texts the labels show, in the user's locale.
    static QString SupplyText(uint16_t LRaw);
    // (forward + reverse) / (forward - reverse); not finite when they are equal.
    static double VSWROf(uint16_t LForward, uint16_t LReverse);
    // One decimal, or "n.a." for a ratio that could not be computed.
    static QString VSWRText(double LVSWR);
    static QString TemperatureText(int16_t LTemperature);

    // Opens a help topic ("Vantorix_Diagnostics.htm#Map"); the help pages unless replaced.
    std::function<void(const QString& LTopic)> OnHelp;

    static constexpr const char* kStatusPrefix = "$PKXR,RES,ADC,";
    static constexpr int32_t kMapZoom = 15;
    static constexpr const char* kNotAvailable = "n.a.";
    static constexpr int kStatusFields = 15;
    // Supply voltages are counted in units of 0.16 V.
    static constexpr double kSupplyUnit = 0.16;

    // The page's controls: the hardware status, satellites and position panels, the SNR chart, the
    // sky plot, the map and the terminal, each panel with its help image.
    QGroupBox* grpHardwareStatus = nullptr;
    QLabel* lblSupplyVoltageTitle = nullptr;
    QLabel* lblSupplyVoltage = nullptr;
    QLabel* lblSupplyVoltageTXTitle = nullptr;
    QLabel* lblSupplyVoltageTX = nullptr;
    QLabel* lblTemperatureTitle = nullptr;
    QLabel* lblTemperature = nullptr;
    QLabel* lblVSWRForwardPowerTitle = nullptr;
    QLabel* lblVSWRForwardPower = nullptr;
    QLabel* lblVSWRReversePowerTitle = nullptr;
    QLabel* lblVSWRReversePower = nullptr;
    QLabel* lblVSWRTitle = nullptr;
    QLabel* lblVSWR = nullptr;
    TFrameVSWRScale* FrameVSWRScale = nullptr;
    QGroupBox* grpSatellites = nullptr;
    QLabel* lblSatInViewTitle = nullptr;
    QLabel* lblSatInView = nullptr;
    QLabel* lblSatUsedTitle = nullptr;
    QLabel* lblSatUsed = nullptr;
    QGroupBox* grpPosition = nullptr;
    QLabel* lblLongitude = nullptr;
    TCoordinateEditControl* ceLongitude = nullptr;
    QLabel* lblLatitude = nullptr;
    TCoordinateEditControl* ceLatitude = nullptr;
    QGroupBox* grpDiagSNR = nullptr;
    TFrameSatellitesSNR* FrameSatellitesSNR = nullptr;
    QGroupBox* grpHemisphere = nullptr;
    TFrameSatellitesHemisphere* FrameSatellitesHemisphere = nullptr;
    QGroupBox* grpMap = nullptr;
    TKXMap* FKXMap = nullptr;
    TTerminal* Terminal = nullptr;
    QToolButton* imgHelpHardwareStatus = nullptr;
    QToolButton* imgHelpSatellites = nullptr;
    QToolButton* imgHelpPosition = nullptr;
    QToolButton* imgHelpSNR = nullptr;
    QToolButton* imgHelpHemisphere = nullptr;
    QToolButton* imgHelpMap = nullptr;

    // Where the page is high enough the terminal runs below all three panels; on a low screen it
    // stands below the SNR chart only, so that the sky plot and the map keep the page's height.
    bool TerminalBelowAll() const { return FTerminalBelowAll; }
    // As high as the low arrangement needs.
    QSize minimumSizeHint() const override;
    // A sky plot this large draws its elevation rings and its satellite numbers readably.
    static constexpr int kReadableSkyPlot = 225;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeTerminal(bool LBelowAll);
    int PanelsMinimumHeight() const;
    void BuildLeft(QWidget* panel);
    void BuildRight(QWidget* panel);
    QToolButton* AddHelpImage(QGroupBox* group, const char* name, const char* anchor);
    void imgHelpClick(const QString& LAnchor);
    void UpdateStatus();
    void CenterMap();

    TCommunication* FCom = nullptr;
    TGlobalObjects* FGlobalObjects = nullptr;
    TLanguage* FLanguage = nullptr;
    uint16_t FForwardPower = 0;
    uint16_t FReversePower = 0;
    uint16_t FSupplyIdle = 0;
    uint16_t FSupplyTX = 0;
    uint16_t FRSSI1 = 0;
    uint16_t FRSSI2 = 0;
    uint16_t FThresh1 = 0;
    uint16_t FThresh2 = 0;
    uint16_t FSYLockDet = 0;
    uint16_t FSY3LockDet = 0;
    uint16_t FBB3Threshold = 0;
    int16_t FTemperature = 0;
    bool FPositionReported = false; // the analyser has reported a position
    bool FMapStarted = false;       // the map has been zoomed in on the position
    bool FTerminalBelowAll = false;
    QGridLayout* FRoot = nullptr;
    QWidget* pnlDiagLeft = nullptr;
    QWidget* pnlDiagCenter = nullptr;
    QWidget* pnlDiagRight = nullptr;
};
