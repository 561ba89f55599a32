/*
 * Shows and edits the device handler's repeater record in a four-row table, one row each for
 * messages 6, 8, 21 and SART, with repeat indicator, guard time and range columns. UpdateControls
 * copies the record into the cells when its function is available. CellChanged copies every cell
 * back into the same record on each edit, and FUpdatingControls stops those reports while cells
 * are being filled. Cells with no matching field are hidden after building and after every fill.
 * LanguageChanged retranslates titles and choices, refits the table and refills it.
 */
#include "ui/pages/FrameRepeater.h"

#include "ui/controls/HelpTopic.h"
#include "ui/controls/ControlTable.h"

#include <QGroupBox>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The designed geometry; FitTable widens the group and the table by the same amount when the texts
// need more room.
constexpr int kGroupWidth = 420;
constexpr int kGroupHeight = 140;
constexpr int kTableLeft = 3;
constexpr int kTableTop = 18;
constexpr int kTableWidth = 410;
constexpr int kTableHeight = 120;
constexpr int kMaxGuardTime = 30;
constexpr int kMaxRange = 50;

QString Text(const TLanguage* language, const char* section, const char* key)
{
    return language->GetValue(QString::fromLatin1(section), QString::fromLatin1(key));
}

// Decimal text, "." as separator whatever the locale.
QString DecimalText(double value)
{
    // The shortest form that reads back as the same double: 2.5 gives "2.5" and 10.0 gives "10".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A right-aligned counter column from 0 to max.
std::unique_ptr<TCtrlParam> CounterColumn(TNumberBoxMode mode, uint8_t decimals, double max)
{
    auto counter = std::make_unique<TCtrlParamUpDownCounter>();
    counter->NumberBoxMode = mode;
    counter->Decimals = decimals;
    counter->MinValue = 0;
    counter->MaxValue = max;
    counter->Alignment = Qt::AlignRight;
    return counter;
}

// A cell's number when it fits the 8-bit field; otherwise the field keeps its value.
void ReadByte(const QString& text, uint8_t& field)
{
    bool ok = false;
    // toUInt rejects signs other than none and any non-number. "300" parses but exceeds 255, so
    // the field keeps its value.
    const uint value = text.toUInt(&ok);
    if (ok && value <= std::numeric_limits<uint8_t>::max())
        field = uint8_t(value);
}
} // namespace

TFrameRepeater::TFrameRepeater(QWidget* owner)
    : QWidget(owner)
    , FDeviceHandler(TDeviceHandler::GetInstance())
{
    setObjectName(QStringLiteral("FrameRepeater"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    layout->addWidget(pnlMain);

    grpRepeater = new QGroupBox(QStringLiteral("Repeater Settings"), pnlMain);
    grpRepeater->setObjectName(QStringLiteral("grpRepeater"));
    grpRepeater->setGeometry(0, 0, kGroupWidth, kGroupHeight);
    imgHelpRepeater =
        THelpTopic::CreateButton(grpRepeater, QStringLiteral("imgHelpRepeater"), QStringLiteral("Vantorix_Repeater.htm"));
    // Sits at the group's top right, 2 pixels in; FitTable moves it again once the width changes.
    imgHelpRepeater->move(kGroupWidth - imgHelpRepeater->sizeHint().width() - 2, 0);

    FGridRepeater = new TFrameControlTable(grpRepeater);
    FGridRepeater->setObjectName(QStringLiteral("FGridRepeater"));
    FGridRepeater->setGeometry(kTableLeft, kTableTop, kTableWidth, kTableHeight);
    FGridRepeater->setAutoFillBackground(true);
    FGridRepeater->SetShowSelection(false);
    FGridRepeater->BeginUpdate();
    // The column widths 85 + 140 + 85 + 100 add up to kTableWidth, 410.
    FGridRepeater->AddColumn(QStringLiteral("Message Type"), 85, CT_Label);
    auto indicator = std::make_unique<TCtrlParamComboBox>();
    indicator->Items =
        TFrameControlTable::CreateItemsArray(QStringLiteral("Off,Repeat RI = 0,Repeat RI up to RI = 1,Repeat up to RI = 2"));
    FGridRepeater->AddColumn(QStringLiteral("Repeat Indicator"), 140, std::move(indicator));
    FGridRepeater->AddColumn(QStringLiteral("Guard Time [s]"), 85, CounterColumn(nbmInteger, 0, kMaxGuardTime));
    FGridRepeater->AddColumn(QStringLiteral("Range [NM]"), 100, CounterColumn(nbmFloat, 1, kMaxRange));
    // Each string gives the row label and three starting cells of 0. The row order must match
    // kRowMsg6 to kRowSART.
    for (const char* row : {"Message 6:,0,0,0", "Message 8:,0,0,0", "Message 21:,0,0,0", "Message SART:,0,0,0"})
        FGridRepeater->AddRow(TFrameControlTable::CreateItemsArray(QString::fromLatin1(row)));
    HideCells();
    FGridRepeater->EndUpdate();
    FitTable();
    // Attached only after the rows exist, so filling the table does not reach CellChanged.
    FGridRepeater->OnCellChanged = [this](QObject*, int, int) { CellChanged(); };

    FLanguage = TLanguage::GetInstance();
    FLanguage->Attach(this);
}

TFrameRepeater::~TFrameRepeater()
{
    TDeviceHandler::ReleaseInstance();
    // The callback is cleared before the table is deleted, so no report from the table reaches
    // this frame while it is torn down.
    FGridRepeater->OnCellChanged = nullptr;
    delete FGridRepeater;
    FLanguage->Detach(this);
    TLanguage::ReleaseInstance();
}

void TFrameRepeater::HideCells()
{
    FGridRepeater->SetVisible(kColRange, kRowMsg6, false);
    FGridRepeater->SetVisible(kColRange, kRowMsg8, false);
    FGridRepeater->SetVisible(kColGuardTime, kRowSART, false);
    FGridRepeater->SetVisible(kColRange, kRowSART, false);
}

// The titles and choices show whole in this desktop's font: the table and its group grow
// beyond their designed widths as the texts need.
void TFrameRepeater::FitTable()
{
    // The table never gets narrower than 410, and the group grows by the same amount. Columns
    // needing 470 make the group 420 - 410 + 470 = 480 wide.
    const int tableWidth = std::max(kTableWidth, FGridRepeater->FitColumnsToContents());
    const int groupWidth = kGroupWidth - kTableWidth + tableWidth;
    grpRepeater->resize(groupWidth, kGroupHeight);
    FGridRepeater->resize(tableWidth, kTableHeight);
    imgHelpRepeater->move(groupWidth - imgHelpRepeater->sizeHint().width() - 2, 0);
}

void TFrameRepeater::UpdateControls()
{
    if (FUpdatingControls)
        return;
    FUpdatingControls = true;
    const TRepeater& r = FDeviceHandler->Repeater;
    if (r.FunctionAvailable) {
        FGridRepeater->SetValue(kColRepeatIndicator, kRowMsg6, QString::number(r.Message6.RepeatIndicator));
        FGridRepeater->SetValue(kColGuardTime, kRowMsg6, QString::number(r.Message6.GuardTime));
        FGridRepeater->SetValue(kColRepeatIndicator, kRowMsg8, QString::number(r.Message8.RepeatIndicator));
        FGridRepeater->SetValue(kColGuardTime, kRowMsg8, QString::number(r.Message8.GuardTime));
        FGridRepeater->SetValue(kColRepeatIndicator, kRowMsg21, QString::number(r.Message21.RepeatIndicator));
        FGridRepeater->SetValue(kColGuardTime, kRowMsg21, QString::number(r.Message21.GuardTime));
        FGridRepeater->SetValue(kColRange, kRowMsg21, DecimalText(r.Message21.Range));
        // The SART row carries only the indicator, and only message 21 has a range.
        FGridRepeater->SetValue(kColRepeatIndicator, kRowSART, QString::number(r.MessageSART.RepeatIndicator));
    }
    // Runs after every fill, whether or not the function is available.
    HideCells();
    FUpdatingControls = false;
}

void TFrameRepeater::CellChanged()
{
    if (FUpdatingControls)
        return;
    TRepeater& r = FDeviceHandler->Repeater;
    // Indexed by row, so this order must match kRowMsg6 to kRowSART.
    TRepeaterMessage* messages[] = {&r.Message6, &r.Message8, &r.Message21, &r.MessageSART};
    for (int row = kRowMsg6; row <= kRowSART; ++row) {
        ReadByte(FGridRepeater->GetValue(kColRepeatIndicator, row), messages[row]->RepeatIndicator);
        // The SART row has no guard time field to read.
        if (row != kRowSART)
            ReadByte(FGridRepeater->GetValue(kColGuardTime, row), messages[row]->GuardTime);
    }
    bool ok = false;
    const double range = FGridRepeater->GetValue(kColRange, kRowMsg21).toDouble(&ok); // "." whatever the locale
    // An unparsable or infinite range leaves the stored range unchanged.
    if (ok && std::isfinite(range))
        r.Message21.Range = range;
}

void TFrameRepeater::LanguageChanged()
{
    grpRepeater->setTitle(Text(FLanguage, "Repeater", "RepeaterSettings"));
    FGridRepeater->BeginUpdate();
    const auto& columns = FGridRepeater->Columns();
    columns[kColMessage]->Title = Text(FLanguage, "Repeater", "MessageType");
    columns[kColRepeatIndicator]->Title = Text(FLanguage, "Repeater", "RepeatIndicator");
    columns[kColGuardTime]->Title = Text(FLanguage, "Repeater", "GuardTime") + QStringLiteral(" [s]");
    columns[kColRange]->Title = Text(FLanguage, "Repeater", "Range") + QStringLiteral(" [NM]");
    // The choices are replaced only when the column's parameter is a combo box, keeping the order
    // Off, RI0, RI1, RI2 that the constructor built.
    if (auto* entries = dynamic_cast<TCtrlParamComboBox*>(columns[kColRepeatIndicator]->Parameter.get()))
        entries->Items = {Text(FLanguage, "General", "Off"), Text(FLanguage, "Repeater", "RI0"),
                          Text(FLanguage, "Repeater", "RI1"), Text(FLanguage, "Repeater", "RI2")};
    FGridRepeater->EndUpdate();
    // Refits to the new titles, then refills the cells and hides again those that have no field.
    FitTable();
    UpdateControls();
    imgHelpRepeater->setToolTip(Text(FLanguage, "General", "GetHelp"));
}
