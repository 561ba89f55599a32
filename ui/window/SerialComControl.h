#pragma once

#include "core/SerialCom.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

// The panel with which the user picks a serial port and its line settings and opens or closes it.
// It owns the TSerialCom and writes the choices straight into its PortSettings. While the port is
// closed it rescans the ports every second and announces ports that have appeared.
class TSerialComControl : public QWidget {
    Q_OBJECT
public:
    // Lists the ports to offer, sorted; the machine's serial ports and ExtraPorts() unless given.
    using TPortLister = std::function<QStringList()>;

    explicit TSerialComControl(QWidget* owner = nullptr, TPortLister ports = {});
    ~TSerialComControl() override;

    TSerialCom* SerialCom() const { return FSerialCom.get(); }

    bool ShowParity() const { return FShowParity; }
    void SetShowParity(bool value);
    bool ShowDataBits() const { return FShowDataBits; }
    void SetShowDataBits(bool value);
    bool ShowStopBits() const { return FShowStopBits; }
    void SetShowStopBits(bool value);

    QString OpenText() const { return FOpenText; }
    void SetOpenText(const QString& value);
    QString CloseText() const { return FCloseText; }
    void SetCloseText(const QString& value);
    QString PortText() const { return FPortText; }
    void SetPortText(const QString& value);
    QString BaudrateText() const { return FBaudrateText; }
    void SetBaudrateText(const QString& value);
    QString ParityText() const { return FParityText; }
    void SetParityText(const QString& value);
    QString DataBitsText() const { return FDataBitsText; }
    void SetDataBitsText(const QString& value);
    QString StopBitsText() const { return FStopBitsText; }
    void SetStopBitsText(const QString& value); // shows the next time the rows are built
    QString NewText() const { return FNewText; }
    void SetNewText(const QString& value);

    // Settings to choices.
    void UpdateControl();
    // Enabled states, scan timer and button caption by the port's open state.
    void UpdateControls();

    // The announcement line ("New:" and the new ports), empty when nothing is announced.
    QString NewPortsCaption() const;
    QString NewPortsValue() const;

    // The device paths named in the environment variable BRELWICK_PORTS (separated by ":"), listed
    // besides the machine's serial ports.
    static QStringList ExtraPorts();
    static const QStringList& BaudRates();
    static QString ParityToStr(TParity value);
    static TParity StrToParity(const QString& text);
    static QString DataBitsToStr(TDataBits value);
    static TDataBits StrToDataBits(const QString& text);
    static QString StopBitsToStr(TStopBits value);

    static constexpr int kScanIntervalMs = 1000;
    static constexpr int kNewPortShowMs = 10000;

private:
    void BuildRows();
    void RemoveRows();
    QComboBox* AddRow(QLabel*& label, const QStringList& items);
    void Rescan(bool announce);
    void SetCaptions();
    void WriteChoicesToSettings();
    void PortChosen();
    void BaudrateChosen();
    void ParityChosen();
    void DataBitsChosen();
    void OpenCloseClicked();
    void NewPortTimerFired();

    TPortLister FPorts;
    QGridLayout* FGrid;
    QLabel* FLabelPortName = nullptr;
    QComboBox* FComboBoxPortName = nullptr;
    QLabel* FLabelBaudrate = nullptr;
    QComboBox* FComboBoxBaudrate = nullptr;
    QLabel* FLabelParity = nullptr;
    QComboBox* FComboBoxParity = nullptr;
    QLabel* FLabelDataBits = nullptr;
    QComboBox* FComboBoxDataBits = nullptr;
    QLabel* FLabelStopBits = nullptr;
    QComboBox* FComboBoxStopBits = nullptr;
    QLabel* FLabelNewPorts = nullptr;
    QLabel* FLabelNewPortsVal = nullptr;
    QPushButton* FButtonOpenClose = nullptr;
    std::unique_ptr<TSerialCom> FSerialCom;
    QTimer FScanTimer;
    QTimer FNewPortTimer;
    bool FShowParity = false;
    bool FShowDataBits = false;
    bool FShowStopBits = false;
    bool FUpdateSem = false;
    QString FOpenText;
    QString FCloseText;
    QString FPortText;
    QString FBaudrateText;
    QString FParityText;
    QString FStopBitsText;
    QString FDataBitsText;
    QString FNewText;
};
