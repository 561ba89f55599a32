/*
 * Builds a panel of label and combo rows for the settings of its own TSerialCom, a line that
 * announces newly appeared ports, and an open/close button. Each combo writes the user's choice
 * straight into PortSettings through its Chosen handler. UpdateControl pushes the settings back
 * into the combos, with FUpdateSem set so that nothing is written in return. While the port is
 * closed, a timer re-lists the ports and shows names that appeared for kNewPortShowMs. Showing or
 * hiding an optional row tears down every row and builds them all again.
 */
#include "ui/window/SerialComControl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {
constexpr int kPanelWidth = 200;
constexpr int kRowHeight = 25;
constexpr int kBaseHeight = 125;

const QStringList kParityTexts = {QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
                                  QStringLiteral("Mark"), QStringLiteral("Space")};
const QStringList kDataBitsTexts = {QStringLiteral("7"), QStringLiteral("8")};
const QStringList kStopBitsTexts = {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};

// Device paths offered besides the machine's serial devices (a pseudo-terminal, a socat or ser2net port).
const char* const kPortsVariable = "BRELWICK_PORTS";

// "Port" becomes "Port:".
QString WithColon(const QString& text)
{
    return text + QLatin1Char(':');
}
} // namespace

TSerialComControl::TSerialComControl(QWidget* owner, TPortLister ports)
    : QWidget(owner)
    , FPorts(std::move(ports))
    , FGrid(new QGridLayout(this))
    , FOpenText(QStringLiteral("Open"))
    , FCloseText(QStringLiteral("Close"))
    , FPortText(QStringLiteral("COM Port"))
    , FBaudrateText(QStringLiteral("Baudrate"))
    , FParityText(QStringLiteral("Parity"))
    , FStopBitsText(QStringLiteral("Stop Bits"))
    , FDataBitsText(QStringLiteral("Data Bits"))
    , FNewText(QStringLiteral("New"))
{
    setObjectName(QStringLiteral("SerialComControl"));
    resize(kPanelWidth, kBaseHeight);
    FGrid->setContentsMargins(2, 2, 2, 2);
    FGrid->setVerticalSpacing(0);
    FGrid->setColumnStretch(1, 1);

    // The port must exist before BuildRows, which reads its settings to preselect the combos.
    FSerialCom = std::make_unique<TSerialCom>();
    FScanTimer.setInterval(kScanIntervalMs);
    connect(&FScanTimer, &QTimer::timeout, this, [this] { Rescan(true); });
    FUpdateSem = false;
    BuildRows();
    FScanTimer.start();
    FNewPortTimer.setInterval(kNewPortShowMs);
    connect(&FNewPortTimer, &QTimer::timeout, this, [this] { NewPortTimerFired(); });
    // This stores what the combos now show, such as the port Rescan picked; a combo with no
    // selection leaves its stored value as it is.
    WriteChoicesToSettings();
}

TSerialComControl::~TSerialComControl()
{
    RemoveRows();
    FScanTimer.stop();
    FNewPortTimer.stop();
    // The owner may already be gone: no event of the port may reach it from here on.
    FSerialCom->OnOpen = nullptr;
    // OnOpen and OnClose are cleared before closing, so the close is not reported.
    FSerialCom->OnClose = nullptr;
    FSerialCom->CloseCOMPort();
    FSerialCom->OnError = nullptr;
    FSerialCom->OnDataSent = nullptr;
    FSerialCom->OnDataReceived = nullptr;
    FSerialCom.reset(); // joins the port's worker
}

QStringList TSerialComControl::ExtraPorts()
{
    // The colon-separated list may have empty parts, which are skipped: "/dev/pts/3::/dev/ttyV0"
    // gives two names, and an unset variable gives none.
    return qEnvironmentVariable(kPortsVariable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

const QStringList& TSerialComControl::BaudRates()
{
    // The list is built once; a combo index is an index into this list.
    static const QStringList rates = {QStringLiteral("300"),   QStringLiteral("600"),   QStringLiteral("1200"),
                                      QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("9600"),
                                      QStringLiteral("14400"), QStringLiteral("16800"), QStringLiteral("19200"),
                                      QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200"),
                                      QStringLiteral("230400")};
    return rates;
}

QString TSerialComControl::ParityToStr(TParity value)
{
    const int i = int(value);
    // The texts must follow the numeric order of TParity; a value outside 0 to 4 shows as "None".
    return i >= 0 && i < kParityTexts.size() ? kParityTexts[i] : kParityTexts[0];
}

TParity TSerialComControl::StrToParity(const QString& text)
{
    const int i = int(kParityTexts.indexOf(text));
    // An unknown text gives Parity_None.
    return i < 0 ? Parity_None : TParity(i);
}

QString TSerialComControl::DataBitsToStr(TDataBits value)
{
    // Any value other than DataBits_7 shows as "8", and any text other than "7" reads back as
    // DataBits_8.
    return value == DataBits_7 ? kDataBitsTexts[0] : kDataBitsTexts[1];
}

TDataBits TSerialComControl::StrToDataBits(const QString& text)
{
    return text == kDataBitsTexts[0] ? DataBits_7 : DataBits_8;
}

QString TSerialComControl::StopBitsToStr(TStopBits value)
{
    const int i = int(value);
    // A value outside 0 to 2 shows as "1".
    return i >= 0 && i < kStopBitsTexts.size() ? kStopBitsTexts[i] : kStopBitsTexts[0];
}

QComboBox* TSerialComControl::AddRow(QLabel*& label, const QStringList& items)
{
    // An empty QGridLayout still reports one row, so the first row goes at 0. After RemoveRows the
    // count does not shrink, and new rows go below the emptied ones.
    const int row = FGrid->rowCount() == 1 && !FGrid->itemAtPosition(0, 0) ? 0 : FGrid->rowCount();
    // The label is handed back through the reference, and the combo is the return value.
    label = new QLabel(this);
    auto* combo = new QComboBox(this);
    combo->setEditable(false);
    combo->addItems(items);
    // At 23 pixels high, each combo fits its 25-pixel row with a pixel to spare above and below.
    combo->setFixedHeight(kRowHeight - 2);
    FGrid->addWidget(label, row, 0);
    FGrid->addWidget(combo, row, 1);
    FGrid->setRowMinimumHeight(row, kRowHeight);
    FGrid->setRowStretch(row, 0);
    return combo;
}

void TSerialComControl::BuildRows()
{
    const TPortSettings* settings = FSerialCom->PortSettings();

    FComboBoxPortName = AddRow(FLabelPortName, {});
    FComboBoxPortName->setObjectName(QStringLiteral("FComboBoxPortName"));
    connect(FComboBoxPortName, &QComboBox::activated, this, [this] { PortChosen(); });
    // Called with false, so the first filling is not announced, although every name counts as new
    // against the empty combo.
    Rescan(false);

    FComboBoxBaudrate = AddRow(FLabelBaudrate, BaudRates());
    FComboBoxBaudrate->setObjectName(QStringLiteral("FComboBoxBaudrate"));
    // A stored rate missing from the list gives index -1, which leaves the combo blank; 9600, for
    // example, gives index 5.
    FComboBoxBaudrate->setCurrentIndex(int(BaudRates().indexOf(QString::number(settings->BaudRate))));
    connect(FComboBoxBaudrate, &QComboBox::activated, this, [this] { BaudrateChosen(); });

    if (FShowParity) {
        FComboBoxParity = AddRow(FLabelParity, kParityTexts);
        FComboBoxParity->setObjectName(QStringLiteral("FComboBoxParity"));
        FComboBoxParity->setCurrentIndex(int(kParityTexts.indexOf(ParityToStr(settings->Parity))));
        connect(FComboBoxParity, &QComboBox::activated, this, [this] { ParityChosen(); });
    }
    if (FShowDataBits) {
        FComboBoxDataBits = AddRow(FLabelDataBits, kDataBitsTexts);
        FComboBoxDataBits->setObjectName(QStringLiteral("FComboBoxDataBits"));
        FComboBoxDataBits->setCurrentIndex(int(kDataBitsTexts.indexOf(DataBitsToStr(settings->DataBits))));
        connect(FComboBoxDataBits, &QComboBox::activated, this, [this] { DataBitsChosen(); });
    }
    if (FShowStopBits) {
        FComboBoxStopBits = AddRow(FLabelStopBits, kStopBitsTexts);
        FComboBoxStopBits->setObjectName(QStringLiteral("FComboBoxStopBits"));
        FComboBoxStopBits->setCurrentIndex(int(kStopBitsTexts.indexOf(StopBitsToStr(settings->StopBits))));
    }

    const int newRow = FGrid->rowCount();
    FLabelNewPorts = new QLabel(this);
    FLabelNewPorts->setObjectName(QStringLiteral("FLabelNewPorts"));
    FLabelNewPortsVal = new QLabel(this);
    FLabelNewPortsVal->setObjectName(QStringLiteral("FLabelNewPortsVal"));
    QPalette blue = FLabelNewPortsVal->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    FLabelNewPortsVal->setPalette(blue);
    FGrid->addWidget(FLabelNewPorts, newRow, 0);
    FGrid->addWidget(FLabelNewPortsVal, newRow, 1);
    FGrid->setRowMinimumHeight(newRow, kRowHeight);

    const int buttonRow = newRow + 1;
    FButtonOpenClose = new QPushButton(FOpenText, this);
    FButtonOpenClose->setObjectName(QStringLiteral("FButtonOpenClose"));
    connect(FButtonOpenClose, &QPushButton::clicked, this, [this] { OpenCloseClicked(); });
    FGrid->addWidget(FButtonOpenClose, buttonRow, 1);
    FGrid->setRowMinimumHeight(buttonRow, kRowHeight);

    // This spare row soaks up extra height, so the rows above keep their 25 pixels.
    FGrid->setRowStretch(buttonRow + 1, 1); // the last row takes the remaining height

    const int optionalRows = int(FShowParity) + int(FShowDataBits) + int(FShowStopBits);
    // With all three optional rows shown, the height is 125 + 3 × 25 = 200.
    resize(width(), kBaseHeight + kRowHeight * optionalRows);
    SetCaptions();
    UpdateControls();
}

void TSerialComControl::RemoveRows()
{
    // takeAt(0) returns null once the grid is empty; deleting the widget also removes it from the
    // screen.
    while (QLayoutItem* item = FGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Leftover empty rows are given no minimum height and no stretch, so a rebuild does not grow
    // the panel.
    for (int row = 0; row < FGrid->rowCount(); ++row) {
        FGrid->setRowMinimumHeight(row, 0);
        FGrid->setRowStretch(row, 0);
    }
    // Nulled pointers make SetCaptions, Rescan, UpdateControls and the Chosen handlers skip
    // widgets that are gone.
    FLabelPortName = FLabelBaudrate = FLabelParity = FLabelDataBits = FLabelStopBits = nullptr;
    FComboBoxPortName = FComboBoxBaudrate = FComboBoxParity = FComboBoxDataBits = FComboBoxStopBits = nullptr;
    FLabelNewPorts = FLabelNewPortsVal = nullptr;
    FButtonOpenClose = nullptr;
}

void TSerialComControl::SetShowParity(bool value)
{
    FShowParity = value;
    RemoveRows();
    // The rebuilt combos reselect from PortSettings, which already hold every earlier choice.
    BuildRows();
}

void TSerialComControl::SetShowDataBits(bool value)
{
    FShowDataBits = value;
    RemoveRows();
    BuildRows();
}

void TSerialComControl::SetShowStopBits(bool value)
{
    FShowStopBits = value;
    RemoveRows();
    BuildRows();
}

void TSerialComControl::SetOpenText(const QString& value)
{
    FOpenText = value;
    SetCaptions();
}

void TSerialComControl::SetCloseText(const QString& value)
{
    FCloseText = value;
    SetCaptions();
}

void TSerialComControl::SetPortText(const QString& value)
{
    FPortText = value;
    SetCaptions();
}

void TSerialComControl::SetBaudrateText(const QString& value)
{
    FBaudrateText = value;
    SetCaptions();
}

void TSerialComControl::SetParityText(const QString& value)
{
    FParityText = value;
    SetCaptions();
}

void TSerialComControl::SetDataBitsText(const QString& value)
{
    FDataBitsText = value;
    SetCaptions();
}

void TSerialComControl::SetStopBitsText(const QString& value)
{
    FStopBitsText = value;
}

void TSerialComControl::SetNewText(const QString& value)
{
    FNewText = value;
    SetCaptions();
}

void TSerialComControl::SetCaptions()
{
    if (FLabelPortName)
        FLabelPortName->setText(WithColon(FPortText));
    if (FLabelBaudrate)
        FLabelBaudrate->setText(WithColon(FBaudrateText));
    if (FLabelParity)
        FLabelParity->setText(WithColon(FParityText));
    if (FLabelDataBits)
        FLabelDataBits->setText(WithColon(FDataBitsText));
    if (FLabelStopBits)
        FLabelStopBits->setText(WithColon(FStopBitsText));
    if (FButtonOpenClose)
        FButtonOpenClose->setText(FSerialCom->IsOpen() ? FCloseText : FOpenText);
    FGrid->invalidate(); // the label column takes the width of its new texts
}

void TSerialComControl::Rescan(bool announce)
{
    if (!FComboBoxPortName)
        return;
    QStringList before;
    for (int i = 0; i < FComboBoxPortName->count(); ++i)
        before.append(FComboBoxPortName->itemText(i));
    const QString selected = FComboBoxPortName->currentText();

    QStringList ports;
    if (FPorts)
        ports = FPorts();
    else
        TSerialCom::FillPorts(ports, ExtraPorts());
    // Only a change in the names or their order refills the combo, and the blocker keeps the
    // refill from emitting signals.
    if (ports != before) {
        const QSignalBlocker quiet(FComboBoxPortName);
        FComboBoxPortName->clear();
        FComboBoxPortName->addItems(ports);
        // The remembered choice first, then the stored port name, then the first port; what the
        // panel shows is what Open will open. With no port at all the stored name stays.
        TPortSettings* settings = FSerialCom->PortSettings();
        // If, say, ttyUSB0 was shown and only ttyS0 is left, index 0 is chosen. That name is also
        // stored, but only while the port is closed, so an open port keeps its name.
        int again = int(ports.indexOf(selected));
        if (again < 0)
            again = int(ports.indexOf(settings->PortName));
        if (again < 0 && !ports.isEmpty())
            again = 0;
        FComboBoxPortName->setCurrentIndex(again);
        if (again >= 0 && !FSerialCom->IsOpen())
            settings->PortName = ports[again];
    }

    // Names missing from the previous list count as new.
    QStringList added;
    for (const QString& name : ports)
        if (!before.contains(name))
            added.append(name);
    if (announce && !added.isEmpty()) {
        FLabelNewPorts->setText(WithColon(FNewText));
        FLabelNewPortsVal->setText(added.join(QStringLiteral(", ")));
        // A running timer is not restarted, so the notice disappears kNewPortShowMs after it first
        // appeared, even if later names replaced its text.
        if (!FNewPortTimer.isActive())
            FNewPortTimer.start();
    }
}

void TSerialComControl::NewPortTimerFired()
{
    if (FLabelNewPorts)
        FLabelNewPorts->clear();
    if (FLabelNewPortsVal)
        FLabelNewPortsVal->clear();
    // Stopping the timer here makes each announcement show only once.
    FNewPortTimer.stop();
}

QString TSerialComControl::NewPortsCaption() const
{
    return FLabelNewPorts ? FLabelNewPorts->text() : QString();
}

QString TSerialComControl::NewPortsValue() const
{
    return FLabelNewPortsVal ? FLabelNewPortsVal->text() : QString();
}

void TSerialComControl::WriteChoicesToSettings()
{
    // Each handler skips a combo that is missing or has no selection.
    PortChosen();
    BaudrateChosen();
    ParityChosen();
    DataBitsChosen();
}

void TSerialComControl::PortChosen()
{
    // With no port listed the stored name stays: Open then tries it.
    if (FUpdateSem || !FComboBoxPortName || FComboBoxPortName->currentIndex() < 0)
        return;
    FSerialCom->PortSettings()->PortName = FComboBoxPortName->currentText();
}

void TSerialComControl::BaudrateChosen()
{
    if (FUpdateSem || !FComboBoxBaudrate || FComboBoxBaudrate->currentIndex() < 0)
        return;
    // Every listed text is a whole number, so toUInt reads it exactly.
    FSerialCom->PortSettings()->BaudRate = FComboBoxBaudrate->currentText().toUInt();
}

void TSerialComControl::ParityChosen()
{
    if (FUpdateSem || !FComboBoxParity || FComboBoxParity->currentIndex() < 0)
        return;
    FSerialCom->PortSettings()->Parity = StrToParity(FComboBoxParity->currentText());
}

void TSerialComControl::DataBitsChosen()
{
    if (FUpdateSem || !FComboBoxDataBits || FComboBoxDataBits->currentIndex() < 0)
        return;
    FSerialCom->PortSettings()->DataBits = StrToDataBits(FComboBoxDataBits->currentText());
}

void TSerialComControl::UpdateControl()
{
    // While this flag is set, the Chosen handlers write nothing back to the settings.
    FUpdateSem = true;
    TPortSettings* settings = FSerialCom->PortSettings();
    if (FComboBoxPortName) {
        const int i = FComboBoxPortName->findText(settings->PortName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0) {
            FComboBoxPortName->setCurrentIndex(i);
        } else if (FComboBoxPortName->count() > 0) {
            // A stored port that is no longer listed is replaced by the first listed port, both in
            // the combo and in the settings.
            FComboBoxPortName->setCurrentIndex(0);
            settings->PortName = FComboBoxPortName->itemText(0);
        }
        // With no port listed at all the stored name is kept.
    }
    if (FComboBoxBaudrate) {
        const int i = int(BaudRates().indexOf(QString::number(settings->BaudRate)));
        // A stored rate that is not listed leaves the combo as it was.
        if (i >= 0)
            FComboBoxBaudrate->setCurrentIndex(i);
    }
    if (FComboBoxParity) {
        const int i = int(kParityTexts.indexOf(ParityToStr(settings->Parity)));
        if (i >= 0)
            FComboBoxParity->setCurrentIndex(i);
    }
    if (FComboBoxDataBits) {
        const int i = int(kDataBitsTexts.indexOf(DataBitsToStr(settings->DataBits)));
        if (i >= 0)
            FComboBoxDataBits->setCurrentIndex(i);
    }
    FUpdateSem = false;
}

void TSerialComControl::UpdateControls()
{
    const bool open = FSerialCom->IsOpen();
    // Rescanning stops while the port is open, so a changing list cannot move the open port's
    // selection.
    if (open)
        FScanTimer.stop();
    else if (!FScanTimer.isActive())
        FScanTimer.start();
    for (QComboBox* combo : {FComboBoxPortName, FComboBoxBaudrate, FComboBoxParity, FComboBoxDataBits, FComboBoxStopBits})
        if (combo)
            combo->setEnabled(!open);
    if (FButtonOpenClose)
        FButtonOpenClose->setText(open ? FCloseText : FOpenText);
}

void TSerialComControl::OpenCloseClicked()
{
    // The caption decides the action, so SetCaptions and UpdateControls must keep it in step with
    // IsOpen.
    if (FButtonOpenClose->text() == FOpenText)
        FSerialCom->OpenCOMPort();
    else
        FSerialCom->CloseCOMPort();
    // If opening fails, IsOpen stays false, and the button keeps its Open caption.
    UpdateControls();
}
