#pragma once

#include "core/Communication.h"
#include "core/Language.h"
#include "core/Settings.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QGroupBox;
class QToolButton;
class TAISMessageBase;
class TDeviceHandler;
class TGlobalObjects;
class TTerminal;

// One received AIS sentence.
struct TVDMTel {
    bool Valid = false;
    bool VDM = false;     // "VDM": received by the station; "VDO": the station's own
    int32_t PartNo = 0;   // sentences of the telegram
    int32_t PartIdx = 0;  // number of this sentence, from 1
    int32_t PartID = 0;   // sequential message identifier; 0 when empty or not a number
    QChar Channel;
    QString NMEAStr;      // the armoured payload field
    QString Raw;          // the whole sentence as delivered
};

// A telegram being joined: one slot per sentence, index = sentence number - 1.
struct TTelParts {
    int32_t PartID = 0;
    QList<TVDMTel> Parts;
};

// One row's number: the distance in kilometres, -1 when there is none.
struct TData {
    double Distance = -1;
};

enum E_DistUnit : int { DU_M, DU_KM, DU_NM };

// The program's own position in degrees, from its GNSS receiver.
struct TOwnPosition {
    double Latitude = 0;
    double Longitude = 0;
};

// Joins the sentences of multi-sentence telegrams by their sequential message identifier. Parts may
// come in any order; an unfinished telegram stays until a later sentence of its identifier takes its
// entry. Only identifiers 0 to 9 are ever held, each with at most kMaxPartNo slots, so the store
// stays small whatever the input.
class TTelegramJoiner {
public:
    // Sentences per telegram a sentence may claim; more would size the slots from outside input.
    static constexpr int32_t kMaxPartNo = 9;
    // The sequential message identifiers a telegram being joined may carry.
    static constexpr int32_t kMaxPartID = 9;

    // The fields of an AIS sentence; not Valid for anything else, for a fragment number outside
    // 1 to its fragment count, a fragment count outside 1 to kMaxPartNo, or a multi-sentence part
    // whose identifier is outside 0 to kMaxPartID. Checksum and fill bits are not looked at.
    static TVDMTel ParseVDMTel(const QString& LTel);

    // Files a valid sentence; the whole telegram once every slot holds a payload.
    std::optional<TTelParts> Add(const TVDMTel& LTel);

    int PendingCount() const { return int(FTelegramsParts.size()); }
    // Slots held by all unfinished telegrams together.
    int PendingSlots() const;

private:
    QHash<int32_t, TTelParts> FTelegramsParts;
};

// One row of the telegram list.
struct TTelegramRow {
    QDateTime Time;
    bool VDM = true;
    QChar Channel;
    uint8_t MsgID = 0;
    uint32_t StationID = 0;
    uint8_t RepeatIndicator = 0;
    TData Data;
    QString Raw; // the sentences, each followed by CR
};

// The rows of the telegram list, newest last, kept to kMaxRows: past it the oldest go until
// kKeepRows remain. Shows the distance in its unit and colours the rows.
class TTelegramListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn : int {
        colTime,
        colDirection,
        colChannel,
        colMsgID,
        colStationID,
        colRI,
        colDistance,
        colNMEA,
        kColumnCount
    };
    static constexpr int kMaxRows = 1000;
    static constexpr int kKeepRows = 500;
    static const QColor kColorOut;    // the station's own telegrams (aqua)
    static const QColor kColorRepeat; // repeated telegrams (fuchsia); wins over kColorOut

    explicit TTelegramListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void AddRow(const TTelegramRow& LRow);
    void Clear();
    const TTelegramRow& Row(int LIdx) const { return FData[LIdx]; }
    // The text a cell shows.
    QString Text(int LRow, int LColumn) const;

    E_DistUnit DistUnit() const { return FDistUnit; }
    void SetDistUnit(E_DistUnit LUnit);
    void SetCaption(int LColumn, const QString& LCaption);
    QString Caption(int LColumn) const { return FCaptions[size_t(LColumn)]; }

    // The row's background; invalid for the default colour.
    static QColor RowColor(const TTelegramRow& LRow);
    // Local date and time in the locale's short date and long time format.
    static QString TimeToStr(const QDateTime& LTime);

private:
    QList<TTelegramRow> FData;
    E_DistUnit FDistUnit = DU_NM;
    std::array<QString, kColumnCount> FCaptions;
};

// The telegram list's view, telling its page how the user moves it. Keys, clicks and the keyboard
// search move the view through scrollTo, which tells OnScrolledTo the row and whether the view moved;
// a drag selection held at an edge scrolls it by itself while DragSelecting holds, and no longer. A
// click on the newest row brings it fully into view at once. OnResized comes once the view has laid
// itself out for its new size.
class TTelegramListView : public QTreeView {
public:
    using QTreeView::QTreeView;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    bool DragSelecting() const { return state() == DragSelectingState; }

    std::function<void(const QModelIndex& LIndex, bool LMoved)> OnScrolledTo;
    std::function<void()> OnResized;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// The Telegram Monitor tab: every AIS telegram the station receives and sends, decoded, one row each
// (time, direction, channel, message ID, station ID, repeat indicator, distance from the station's
// GNSS position, raw sentences), and a terminal below with every accepted AIS sentence.
// Main thread only.
class TFrameTelegramList : public QWidget, public ICommunication, public ILanguage, public ISettings {
    Q_OBJECT
public:
    explicit TFrameTelegramList(QWidget* owner = nullptr);
    ~TFrameTelegramList() override;

    // ICommunication
    void NMEATelReceived(const QString& LTel, bool LCheckSumOk) override;
    void DataSent(const QByteArray&) override {}
    void DataReceived(const QByteArray&) override {}
    // ILanguage
    void LanguageChanged() override;
    void LanguagesUpdated() override {}
    // ISettings
    void SettingsLoaded() override;
    void saveSettings() override;
    void loadFinished() override {}

    E_DistUnit DistUnit() const { return FDistUnit; }
    void SetDistUnit(E_DistUnit LUnit);
    bool IsAtBottom() const { return FIsAtBottom; }
    const TTelegramJoiner& TelegramsParts() const { return FTelegramsParts; }
    TTelegramListModel* Model() const { return FData; }
    QTreeView* list() const { return FList; }
    QGroupBox* grpTelList() const { return FGrpTelList; }
    QToolButton* imgHelpTelList() const { return FImgHelpTelList; }
    TTerminal* Terminal() const { return FTerminal; }

    // Kilometres of the great circle between two positions in degrees (haversine, earth radius 6371 km).
    static double Haversine(double LLat1, double LLon1, double LLat2, double LLon2);
    // -1 unless there are devices, the program has a position of its own and the message has a
    // position; else the distance between the two.
    static double CalcDistance(const TAISMessageBase& LMsg, bool LHasDevices, const std::optional<TOwnPosition>& LOwn);
    // "-" below 0; else in the unit with two decimals, the locale's decimal separator.
    static QString DistanceToStr(double LDistance, E_DistUnit LUnit);
    static QString DistUnitToStr(E_DistUnit LUnit);
    static E_DistUnit StrToDistUnit(const QString& LText);
    // A whole telegram as a row; nothing when the codec does not take it.
    static std::optional<TTelegramRow> MakeRow(const TTelParts& LParts, bool LHasDevices,
                                               const std::optional<TOwnPosition>& LOwn);

    static const char* const kSettingsSection;
    static const char* const kSettingsDistanceUnit;
    static const char* const kHelpTelList;
    static const char* const kHelpTerminal;
    static constexpr int kRepaintIntervalMs = 50;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddTelegram(const TTelParts& LParts);
    // After a trim removed LRemoved rows: the row that was at the top (LOffset pixels of it above
    // the view) is there again, or the oldest row when it was removed.
    void KeepTopRow(int LTopRow, int LOffset, int LRemoved);
    void grpTelListClick();
    void listColumnClick(int LColumn);
    void listResize();
    void ShowNewestRow();
    void StartRepaintInterval();
    void CheckIsAtBottom();
    void SetDistanceCaption();

    QGroupBox* FGrpTelList;
    QToolButton* FImgHelpTelList;
    TTelegramListView* FList;
    TTerminal* FTerminal;

    TTelegramListModel* FData;
    TGlobalObjects* FGlobalObjects;
    TCommunication* FCom;
    TDeviceHandler* FDeviceHandler;
    TLanguage* FLanguage;
    TSettings* FSettings;
    TTelegramJoiner FTelegramsParts;
    // While sentences arrive the list repaints and the terminal takes them at this pace.
    QTimer FRepaintTimer;
    QString FTerminalText; // accepted sentences of the running interval, for the terminal
    E_DistUnit FDistUnit = DU_NM;
    bool FIsAtBottom = true;
    bool FAddingRow = false; // the view moves for the rows, not for the user
};
