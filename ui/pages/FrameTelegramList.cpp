#include "ui/pages/FrameTelegramList.h"

#include "core/AnalyseGNSS.h"
#include "core/DeviceHandler.h"
#include "core/GlobalObjects.h"
#include "ui/controls/HelpTopic.h"
#include "ui/controls/Terminal.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kTerminalHeight = 200;
constexpr int kHelpImageSize = 16;
constexpr int kTimeMargin = 12; // the cell's margins and the gap to the next column
constexpr int kColumnWidths[] = {120, 60, 60, -1, 80, 30, 100, 1000}; // -1: the view's default
} // namespace

const char* const TFrameTelegramList::kSettingsSection = "TelegramList";
const char* const TFrameTelegramList::kSettingsDistanceUnit = "DistanceUnit";
const char* const TFrameTelegramList::kHelpTelList = "Vantorix_TelegramMonitor.htm#TelegramList";
const char* const TFrameTelegramList::kHelpTerminal = "Vantorix_TelegramMonitor.htm#Terminal";

TFrameTelegramList::TFrameTelegramList(QWidget* owner)
    : QWidget(owner)
    , FGrpTelList(new QGroupBox(QStringLiteral("Telegram List"), this))
    , FImgHelpTelList(THelpTopic::CreateButton(FGrpTelList, QStringLiteral("imgHelpTelList"),
                                               QString::fromLatin1(kHelpTelList)))
    , FList(new TTelegramListView(FGrpTelList))
    , FTerminal(new TTerminal(this))
    , FData(new TTelegramListModel(this))
{
    setObjectName(QStringLiteral("FrameTelegramList"));
    FGrpTelList->setObjectName(QStringLiteral("grpTelList"));
    FGrpTelList->installEventFilter(this);

    FImgHelpTelList->setIconSize(QSize(kHelpImageSize, kHelpImageSize));
    FImgHelpTelList->setCursor(Qt::WhatsThisCursor);

    FList->setObjectName(QStringLiteral("list"));
    FList->setModel(FData);
    FList->setRootIsDecorated(false);
    FList->setItemsExpandable(false);
    FList->setUniformRowHeights(true); // rows are added at the rate of a busy channel
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setTextElideMode(Qt::ElideNone);
    FList->header()->setStretchLastSection(false);
    FList->header()->setSectionsClickable(true);
    FList->header()->setSectionsMovable(false);
    for (int column = 0; column < TTelegramListModel::kColumnCount; ++column)
        if (kColumnWidths[column] > 0)
            FList->setColumnWidth(column, kColumnWidths[column]);
    // The locale's date and time show whole: a wide time of a wide date, as this font draws it.
    const QString widestTime = TTelegramListModel::TimeToStr(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)));
    FList->setColumnWidth(TTelegramListModel::colTime,
                          std::max(kColumnWidths[TTelegramListModel::colTime],
                                   FList->fontMetrics().horizontalAdvance(widestTime) + kTimeMargin));
    connect(FList->header(), &QHeaderView::sectionClicked, this, [this](int column) { listColumnClick(column); });
    // Only the user's actions decide whether the list follows: the bar also moves when rows are
    // trimmed, and that must not carry a user reading older rows to the newest. Every action of the
    // user that moves the view, or brings the newest row into view, decides it.
    QScrollBar* bar = FList->verticalScrollBar();
    connect(bar, &QScrollBar::actionTriggered, this, [this] { CheckIsAtBottom(); });
    // Held at an edge, a drag selection scrolls the view on without the bar's actions.
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        if (!FAddingRow && FList->DragSelecting())
            CheckIsAtBottom();
    });
    FList->OnScrolledTo = [this](const QModelIndex& index, bool moved) {
        if (!FAddingRow && (moved || index.row() == FData->rowCount() - 1))
            CheckIsAtBottom();
    };
    FList->OnResized = [this] { listResize(); };
    FRepaintTimer.setSingleShot(true);
    FRepaintTimer.setInterval(kRepaintIntervalMs);
    connect(&FRepaintTimer, &QTimer::timeout, this, [this] {
        FList->setUpdatesEnabled(true);
        ShowNewestRow();
        FTerminal->AppendText(FTerminalText);
        FTerminalText.clear();
    });

    auto* grid = new QGridLayout(FGrpTelList);
    grid->setContentsMargins(4, 2, 4, 4);
    grid->addWidget(FImgHelpTelList, 0, 0, Qt::AlignRight);
    grid->addWidget(FList, 1, 0);

    FTerminal->setObjectName(QStringLiteral("Terminal"));
    FTerminal->setFixedHeight(kTerminalHeight);
    connect(FTerminal->imgHelp(), &QToolButton::clicked, this,
            [] { THelpTopic::Open(QString::fromLatin1(kHelpTerminal)); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGrpTelList, 1);
    layout->addWidget(FTerminal);

    FDistUnit = DU_NM;
    FGlobalObjects = TGlobalObjects::GetInstance();
    FCom = TCommunication::GetInstance();
    FCom->Attach(this);
    FDeviceHandler = TDeviceHandler::GetInstance();
    FLanguage = TLanguage::GetInstance();
    FLanguage->Attach(this);
    FSettings = TSettings::GetInstance();
    FSettings->Attach(this);
    FTerminal->SetInfoVisible(true);
    FIsAtBottom = true;
}

TFrameTelegramList::~TFrameTelegramList()
{
    TGlobalObjects::ReleaseInstance();
    FSettings->Remove(this);
    TSettings::ReleaseInstance();
    FLanguage->Detach(this);
    TLanguage::ReleaseInstance();
    TDeviceHandler::ReleaseInstance();
    FCom->Detach(this);
    TCommunication::ReleaseInstance();
}

void TFrameTelegramList::NMEATelReceived(const QString& LTel, bool LCheckSumOk)
{
    if (!LCheckSumOk)
        return;
    const TVDMTel tel = TTelegramJoiner::ParseVDMTel(LTel);
    if (!tel.Valid)
        return;
    StartRepaintInterval();
    if (const std::optional<TTelParts> parts = FTelegramsParts.Add(tel))
        AddTelegram(*parts);
    FTerminalText += LTel;
}

void TFrameTelegramList::AddTelegram(const TTelParts& LParts)
{
    const TAnalyseGNSS* gnss = FGlobalObjects->AnalyseGNSS();
    std::optional<TOwnPosition> own;
    if (gnss->HasPosition()) // before its first fix the receiver's 0°N 0°E is no position
        own = TOwnPosition{gnss->Latitude(), gnss->Longitude()};
    const std::optional<TTelegramRow> row = MakeRow(LParts, FDeviceHandler->DeviceCount() > 0, own);
    if (!row)
        return;
    // Trimming the current row makes the view bring its successor into view: no move of the user's.
    const QScopedValueRollback<bool> adding(FAddingRow, true);
    // A row past the bound trims the oldest: a user reading older rows keeps reading the same ones.
    if (FIsAtBottom || FData->rowCount() < TTelegramListModel::kMaxRows) {
        FData->AddRow(*row);
        return;
    }
    const QModelIndex top = FList->indexAt(QPoint(0, 0));
    const int offset = top.isValid() ? FList->visualRect(top).top() : 0;
    const int before = FData->rowCount() + 1;
    FData->AddRow(*row);
    KeepTopRow(top.isValid() ? top.row() : 0, offset, before - FData->rowCount());
}

void TFrameTelegramList::KeepTopRow(int LTopRow, int LOffset, int LRemoved)
{
    if (LRemoved <= 0)
        return;
    if (LTopRow < LRemoved) {
        FList->scrollToTop(); // the rows read are gone: the oldest that remain
        return;
    }
    FList->scrollTo(FData->index(LTopRow - LRemoved, 0), QAbstractItemView::PositionAtTop);
    // Scrolling by pixels may have shown the row in part.
    if (LOffset != 0) {
        QScrollBar* bar = FList->verticalScrollBar();
        bar->setValue(bar->value() - LOffset);
    }
}

void TFrameTelegramList::StartRepaintInterval()
{
    // A busy channel brings hundreds of sentences a second: the list is laid out, scrolled and
    // painted, and the terminal fed, once per interval instead of once per sentence.
    if (!FRepaintTimer.isActive()) {
        FList->setUpdatesEnabled(false);
        FRepaintTimer.start();
    }
}

void TFrameTelegramList::ShowNewestRow()
{
    if (FIsAtBottom && FData->rowCount() > 0)
        FList->scrollToBottom();
}

void TFrameTelegramList::SetDistUnit(E_DistUnit LUnit)
{
    FDistUnit = LUnit;
    FData->SetDistUnit(LUnit);
    SetDistanceCaption();
}

void TFrameTelegramList::SetDistanceCaption()
{
    FData->SetCaption(TTelegramListModel::colDistance,
                      FLanguage->GetValue(QStringLiteral("General"), QStringLiteral("Distance")) +
                          QStringLiteral(" [") + DistUnitToStr(FDistUnit) + QLatin1Char(']'));
}

void TFrameTelegramList::LanguageChanged()
{
    auto text = [this](const char* section, const char* key) {
        return FLanguage->GetValue(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    FGrpTelList->setTitle(text("TelegramMonitor", "TelegramList"));
    FData->SetCaption(TTelegramListModel::colTime, text("TelegramMonitor", "Time"));
    FData->SetCaption(TTelegramListModel::colDirection, text("TelegramMonitor", "Direction"));
    FData->SetCaption(TTelegramListModel::colChannel, text("General", "Channel"));
    FData->SetCaption(TTelegramListModel::colMsgID, text("GeneralAIS", "MsgID"));
    FData->SetCaption(TTelegramListModel::colStationID, text("GeneralAIS", "StationID"));
    FData->SetCaption(TTelegramListModel::colRI, text("GeneralAIS", "RI"));
    SetDistanceCaption();
    FData->SetCaption(TTelegramListModel::colNMEA, text("GeneralAIS", "NMEA"));
    FImgHelpTelList->setToolTip(text("General", "GetHelp"));
    FTerminal->SetLanguageTexts(*FLanguage);
}

void TFrameTelegramList::SettingsLoaded()
{
    const QString unit =
        FSettings->GetSetting(QString::fromLatin1(kSettingsSection), QString::fromLatin1(kSettingsDistanceUnit));
    SetDistUnit(StrToDistUnit(unit));
    FSettings->Accept(DistUnitToStr(FDistUnit) == unit); // any other text gives nautical miles
}

void TFrameTelegramList::saveSettings()
{
    FSettings->SetSetting(QString::fromLatin1(kSettingsSection), QString::fromLatin1(kSettingsDistanceUnit),
                          DistUnitToStr(FDistUnit));
}

void TFrameTelegramList::grpTelListClick()
{
    FData->Clear();
    FIsAtBottom = true; // an empty list follows the rows to come
}

void TFrameTelegramList::listColumnClick(int LColumn)
{
    if (LColumn != TTelegramListModel::colDistance)
        return;
    switch (FDistUnit) {
    case DU_M:
        SetDistUnit(DU_KM);
        break;
    case DU_KM:
        SetDistUnit(DU_NM);
        break;
    case DU_NM:
        SetDistUnit(DU_M);
        break;
    }
}

void TFrameTelegramList::listResize()
{
    // Enlarged until the newest row shows, or every row, the list follows; a user reading older rows
    // keeps reading them.
    if (FIsAtBottom)
        ShowNewestRow();
    else
        CheckIsAtBottom();
}

void TFrameTelegramList::CheckIsAtBottom()
{
    // Qt's maximum already leaves out the page the view shows. Called while the bar acts: its slider
    // position is already where the action leaves it.
    const QScrollBar* bar = FList->verticalScrollBar();
    FIsAtBottom = bar->maximum() <= bar->sliderPosition();
}

void TTelegramListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const int before = verticalScrollBar()->value();
    QTreeView::scrollTo(index, hint);
    if (OnScrolledTo)
        OnScrolledTo(index, verticalScrollBar()->value() != before);
}

void TTelegramListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    // The view scrolls for a drag selection only while the button is held.
    stopAutoScroll();
    // Qt brings a clicked row into view only once no double click can follow, and not at all when the
    // view moved meanwhile: the newest row comes fully into view with the click.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index == currentIndex() &&
        index.row() == model()->rowCount(index.parent()) - 1)
        scrollTo(index);
}

void TTelegramListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    if (OnResized)
        OnResized();
}

bool TFrameTelegramList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FGrpTelList && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        grpTelListClick();
    return QWidget::eventFilter(watched, event);
}
