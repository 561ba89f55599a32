// The main window's side of the settings store and the language texts: the keys of section "Main",
// the File menu with its recent files, and the Language menu.
#include "ui/window/UnitMain.h"

#include "core/HelperFunctions.h"
#include "core/SerialCom.h"
#include "ui/controls/EditGuard.h"
#include "ui/pages/FrameDeviceData.h"
#include "ui/window/SerialComControl.h"
#include "ui/map/Map.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>

#include <cmath>
#include <limits>

namespace {
const char* const kSettingsSection = "Main";
// A device's keys: "AtoN" and its index, alone for its device string, then with these suffixes for
// its message string and its channels.
const QLatin1String kDeviceKey("AtoN");
const QLatin1String kMessageSuffix("_Message");
const QLatin1String kChannelSuffix("_Channel");
// Selected when the settings name no language, so that no text is empty on a first start.
const char* const kShippedLanguage = "English";
const char* const kFileFilter = "AtoN Settings File (*.ini);;All (*)";
const QLatin1String kIniExtension(".ini");
constexpr uint kMaxRepeatIndicator = 3; // off, and repeat with indicator 0, up to 1, up to 2
constexpr int kBaudRate = 38400;

const QChar kQuote(QLatin1Char('"'));
const QChar kComma(QLatin1Char(','));

QString DeviceKey(std::size_t LIdx, QLatin1String LSuffix = QLatin1String())
{
    return kDeviceKey + QString::number(LIdx) + LSuffix;
}

// Removes a menu's entries; they are freed later, since one of them may be running its own click.
void ClearMenu(QMenu* menu)
{
    for (QAction* entry : menu->actions()) {
        menu->removeAction(entry);
        entry->deleteLater();
    }
}

// A configuration file chosen in the open or save dialog; empty when cancelled. The save dialog adds
// no suffix of its own: a name without extension gets ".ini" from SaveAsPath, any other stays.
QString ChooseFile(QWidget* parent, const QString& caption, bool save)
{
    QFileDialog dialog(parent, caption, QString(), QString::fromLatin1(kFileFilter));
    dialog.setObjectName(save ? QStringLiteral("FileSaveDlg") : QStringLiteral("FileOpenDlg"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// The file Save As.. writes for a chosen name: ".ini" appended to a name without extension.
QString SaveAsFile(const QString& path)
{
    if (QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + kIniExtension;
}

// Whether an existing file may be replaced, asked in the save dialog's own words.
bool ConfirmReplace(QWidget* parent, const QString& caption, const QString& path)
{
    const QString text = QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
    return TFormMain::AskYesNo(parent, "ReplaceQuestion", caption, text);
}

// The next part of a "RecentFiles" value from position pos on: a part enclosed in double quotes (inner
// ones doubled) up to its closing quote, else everything up to the next ",".
QString NextRecentFile(const QString& value, qsizetype& pos)
{
    if (value.at(pos) == kQuote) {
        QString part;
        for (qsizetype i = pos + 1; i < value.size(); ++i) {
            if (value[i] != kQuote) {
                part += value[i];
                continue;
            }
            if (i + 1 < value.size() && value[i + 1] == kQuote) {
                part += kQuote;
                ++i;
                continue;
            }
            if (i + 1 == value.size() || value[i + 1] == kComma) {
                pos = i + 2;
                return part;
            }
            break; // not a quoted part after all: read as plain text
        }
    }
    qsizetype end = value.indexOf(kComma, pos);
    if (end < 0)
        end = value.size();
    const QString part = value.mid(pos, end - pos);
    pos = end + 1;
    return part;
}
} // namespace

QString TFormMain::RecentFilesToStr(const QStringList& LFiles)
{
    QStringList parts;
    for (const QString& file : LFiles) {
        if (file.contains(kComma) || file.startsWith(kQuote))
            parts.append(kQuote + QString(file).replace(kQuote, QString(2, kQuote)) + kQuote);
        else
            parts.append(file);
    }
    return parts.join(kComma);
}

QStringList TFormMain::StrToRecentFiles(const QString& LValue)
{
    QStringList files;
    if (LValue.isEmpty())
        return files;
    qsizetype pos = 0;
    while (pos <= LValue.size()) {
        if (pos == LValue.size()) { // a value ending in "," ends in an empty part
            files.append(QString());
            break;
        }
        files.append(NextRecentFile(LValue, pos));
    }
    return files;
}

QList<QWidget*> TFormMain::AllTabs() const
{
    return {tabDeviceSettings, tabGlobalSettings, tabRepeater,      tabDiagnostics,     tabTelegramMonitor,
            tabTerminal,       tabCommandLog,     tabSingleMessage, tabUniversalCommand};
}

// ---------------------------------------------------------------------------------------------
// Settings

void TFormMain::SettingsLoaded()
{
    auto value = [this](const QString& key) { return FSettings->GetSetting(QString::fromLatin1(kSettingsSection), key); };
    // Each value counts as taken only where it is used: a load of which nothing is used is refused.
    auto accept = [this](bool LAccepted) { return FSettings->Accept(LAccepted); };
    if (!FIgnoreLoadValues) {
        const QStringList bounds = value(QStringLiteral("WindowBounds")).split(kComma);
        if (bounds.size() == 4) {
            FBoundsLoaded = true;
            bool ok = false;
            int n = bounds[0].toInt(&ok);
            if (accept(ok)) {
                move(n, y());
                n = bounds[1].toInt(&ok);
            }
            if (ok) {
                move(x(), n);
                n = bounds[2].toInt(&ok);
            }
            if (ok) {
                resize(n, height());
                n = bounds[3].toInt(&ok);
            }
            if (ok)
                resize(width(), n);
            // A hidden window is fitted when it is shown, on the screen it then opens on.
            if (isVisible())
                FitToScreen();
        }

        const QString language = value(QStringLiteral("Language"));
        FLanguage->SetLanguage(language);
        accept(!language.isEmpty() && FLanguage->Languages().contains(language));
        if (FLanguage->Language().isEmpty() || !FLanguage->Languages().contains(FLanguage->Language()))
            FLanguage->SetLanguage(QString::fromLatin1(kShippedLanguage));

        const QString recent = value(QStringLiteral("RecentFiles"));
        FRecentFiles = StrToRecentFiles(recent);
        accept(!recent.isEmpty());

        // The index counts all tabs, so that it names the same tab whatever is hidden.
        bool ok = false;
        const int tab = value(QStringLiteral("TabPage")).toInt(&ok);
        const QList<QWidget*> tabs = AllTabs();
        if (accept(ok && tab >= 0 && tab < tabs.size() && tabMain->indexOf(tabs[tab]) >= 0)) {
            FArrangingTabs = true;
            tabMain->setCurrentWidget(tabs[tab]);
            FArrangingTabs = false;
        }

        TSerialCom* port = FSerCom->SerialCom();
        port->PortSettings()->BaudRate = kBaudRate;
        accept(port->StrToSettings(value(QStringLiteral("SerialCom"))));
        FSerCom->UpdateControl();

        const QString expert = value(QStringLiteral("ExpertMode"));
        SetExpertMode(THelperFunctions::StrToBool(expert));
        accept(THelperFunctions::IsBoolStr(expert));
        const int payloadTab = value(QStringLiteral("SchedulerPayloadEditTab")).toInt(&ok);
        if (accept(ok))
            FFrameDeviceData->SetPayloadEditTab(payloadTab);
        const QString server = value(QStringLiteral("MapTileServer"));
        TTile::SetDefaultServer(server);
        accept(TTile::ValidServer(server));
    }

    FDeviceHandler->ClearDevices();
    // A file may name more stations than a device hosts: only the first ones are read.
    for (int i = 0; i < TDeviceHandler::kMaxDevices; ++i) {
        const QString device = value(DeviceKey(i));
        if (device.isEmpty())
            break;
        auto data = std::make_unique<TDeviceData>();
        if (accept(data->SetSettings(device, i))) {
            data->SetMessageSettings(value(DeviceKey(i, kMessageSuffix)));
            data->SetChannelSettings(value(DeviceKey(i, kChannelSuffix)));
            FDeviceHandler->AddDevice(std::move(data));
        }
    }

    bool ok = false;
    const uint light = value(QStringLiteral("LightConfig")).toUInt(&ok);
    if (accept(ok && light <= LRC_BUS))
        FDeviceHandler->Light.Config = E_LRConfig(light);
    const uint racon = value(QStringLiteral("RaconConfig")).toUInt(&ok);
    if (accept(ok && racon <= LRC_BUS))
        FDeviceHandler->Racon.Config = E_LRConfig(racon);

    struct TRepeaterKey {
        TRepeaterMessage* message;
        const char* key;
        int parts;
    };
    TRepeater& repeater = FDeviceHandler->Repeater;
    const TRepeaterKey keys[] = {{&repeater.Message6, "RepeaterMsg6", 2},
                                 {&repeater.Message8, "RepeaterMsg8", 2},
                                 {&repeater.Message21, "RepeaterMsg21", 3},
                                 {&repeater.MessageSART, "RepeaterMsgSART", 1}};
    // Each part that is a number fitting its field is taken, also beyond what the repeater page's
    // counters offer; a part that is not leaves its field's default and the other parts are read.
    for (const TRepeaterKey& entry : keys) {
        *entry.message = TDeviceHandler::RepeaterDefaultMsg();
        const QStringList parts = value(QString::fromLatin1(entry.key)).split(kComma);
        if (parts.size() != entry.parts)
            continue;
        bool good = false;
        const uint ri = parts[0].toUInt(&good);
        if (accept(good && ri <= kMaxRepeatIndicator))
            entry.message->RepeatIndicator = uint8_t(ri);
        if (parts.size() >= 2) {
            const uint guard = parts[1].toUInt(&good);
            if (accept(good && guard <= std::numeric_limits<uint8_t>::max()))
                entry.message->GuardTime = uint8_t(guard);
        }
        if (parts.size() >= 3) {
            const double range = parts[2].toDouble(&good); // "." whatever the locale
            if (accept(good && std::isfinite(range) && range >= 0))
                entry.message->Range = range;
        }
    }
}

void TFormMain::saveSettings()
{
    // Every save writes the device list: a position still being typed is stored first.
    FFrameDeviceData->ReportPendingPosition();
    auto put = [this](const QString& key, const QString& value) {
        FSettings->SetSetting(QString::fromLatin1(kSettingsSection), key, value);
    };
    const QRect bounds = geometry();
    put(QStringLiteral("WindowBounds"), QStringLiteral("%1,%2,%3,%4").arg(x()).arg(y()).arg(bounds.width()).arg(bounds.height()));
    put(QStringLiteral("Language"), FLanguage->Language());
    put(QStringLiteral("RecentFiles"), RecentFilesToStr(FRecentFiles));
    put(QStringLiteral("TabPage"), QString::number(AllTabs().indexOf(tabMain->currentWidget())));
    put(QStringLiteral("SerialCom"), FSerCom->SerialCom()->SettingsToStr());
    put(QStringLiteral("ExpertMode"), THelperFunctions::BoolToStr(ExpertMode()));
    put(QStringLiteral("SchedulerPayloadEditTab"), QString::number(FFrameDeviceData->PayloadEditTab()));
    put(QStringLiteral("MapTileServer"), TTile::DefaultServer());
    // While a Read runs the stations are half read: every save, the one at closing too, keeps the
    // configuration from before it, as a Read that does not complete leaves it.
    const std::optional<TConfiguration> live =
        FBeforeRead ? std::nullopt : std::optional<TConfiguration>(FDeviceHandler->Configuration());
    const TConfiguration& config = FBeforeRead ? *FBeforeRead : *live;
    const auto& devices = config.Devices;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        put(DeviceKey(i), devices[i]->GetSettings());
        put(DeviceKey(i, kMessageSuffix), devices[i]->GetMessageSettings());
        put(DeviceKey(i, kChannelSuffix), devices[i]->GetChannelSettings());
    }
    put(QStringLiteral("LightConfig"), QString::number(int(config.Functions.Light.Config)));
    put(QStringLiteral("RaconConfig"), QString::number(int(config.Functions.Racon.Config)));
    const TRepeater& repeater = config.Functions.Repeater;
    auto pair = [](const TRepeaterMessage& m) { return QStringLiteral("%1,%2").arg(m.RepeatIndicator).arg(m.GuardTime); };
    put(QStringLiteral("RepeaterMsg6"), pair(repeater.Message6));
    put(QStringLiteral("RepeaterMsg8"), pair(repeater.Message8));
    put(QStringLiteral("RepeaterMsg21"), pair(repeater.Message21) + kComma
                                             + QString::number(repeater.Message21.Range, 'g', QLocale::FloatingPointShortest));
    put(QStringLiteral("RepeaterMsgSART"), QString::number(repeater.MessageSART.RepeatIndicator));
}

void TFormMain::loadFinished()
{
    if (FDeviceHandler->Devices().empty())
        FDeviceHandler->AddDevice(std::make_unique<TDeviceData>());
    FDeviceHandler->SetAtoNStation(FDeviceHandler->Devices().front()->MMSI);
    UpdateDeviceList();
    SelectDevice(0);
    DeviceSelected();
    TEditGuard::EndHistories(this); // an undo in a field brings back no text from before the load
    if (!FIgnoreLoadValues)
        UpdateRecentFilesMenu();
    UpdateActiveTab();
    FLanguage->UpdateLanguages();
    UpdateLanguageMenuChecks();
}

// ---------------------------------------------------------------------------------------------
// File menu

bool TFormMain::AskYesNo(QWidget* LParent, const char* LName, const QString& LCaption, const QString& LText,
                         QMessageBox::Icon LIcon)
{
    QMessageBox box(LIcon, LCaption, LText, QMessageBox::Yes | QMessageBox::No, LParent);
    box.setObjectName(QString::fromLatin1(LName));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString TFormMain::FileFailureText(const char* LKey, const QString& LPath) const
{
    return FLanguage->GetValue(QStringLiteral("Main"), QString::fromLatin1(LKey)) + QStringLiteral(": ")
         + QFileInfo(LPath).absoluteFilePath();
}

void TFormMain::ShowFileFailure(const char* LKey, const QString& LPath, const QString& LReason)
{
    const QString reason = LReason.isEmpty() ? QString() : QStringLiteral(" (") + LReason + QLatin1Char(')');
    SetStatus(FileFailureText(LKey, LPath) + reason, Qt::red);
}

// A file operation that works ends a red bar shown when it began, whatever put it there; a failure
// the operation met itself (a load's port settings, which an open port does not take) stays.
void TFormMain::EndFailureShown(quint64 LStatusSince)
{
    if (FStatusChanges == LStatusSince && StatusColor() == QColor(Qt::red))
        ClearStatus();
}

bool TFormMain::SaveSettingsTo(const QString& LPath, bool LReport)
{
    const quint64 since = FStatusChanges;
    QString reason;
    const bool saved = FSettings->Save(LPath, &reason);
    if (LReport && saved)
        EndFailureShown(since);
    else if (LReport)
        ShowFileFailure("SaveFailed", LPath, reason);
    return saved;
}

bool TFormMain::LoadFile(const QString& LPath, bool LUserFile)
{
    if (FQueueHandler->InProgress())
        return false; // a running queue reads the device list
    const quint64 since = FStatusChanges;
    const bool ignoring = FIgnoreLoadValues;
    const int selected = SelectedDeviceIndex();
    FIgnoreLoadValues = ignoring || LUserFile;
    // A file that cannot be read, or from which this load takes nothing, would replace the whole
    // configuration with defaults, which the next close would save. Without the program's own file,
    // though, its settings start again from their defaults.
    bool loaded = true;
    if (LUserFile || QFileInfo::exists(LPath))
        loaded = FSettings->LoadOrKeep(LPath);
    else
        FSettings->Load(LPath);
    if (loaded) {
        if (LUserFile)
            AddRecentFile(LPath);
        EndFailureShown(since);
        return true;
    }
    FIgnoreLoadValues = ignoring;
    if (selected > 0 && selected < int(FDeviceHandler->Devices().size())) { // the station shown stays too
        SelectDevice(selected);
        DeviceSelected();
    }
    ShowFileFailure("LoadFailed", LPath);
    FRecentFiles.removeAll(LPath);
    UpdateRecentFilesMenu();
    return false;
}

void TFormMain::LoadSettingsFile()
{
    LoadFile(QString::fromLatin1(TSettings::kDefaultFile), false);
}

bool TFormMain::LoadFromPath(const QString& LPath)
{
    return LoadFile(LPath, true);
}

bool TFormMain::SaveAsPath(const QString& LPath)
{
    const QString path = SaveAsFile(LPath);
    const bool saved = SaveSettingsTo(path);
    if (saved)
        AddRecentFile(path);
    // When the chosen file failed, its message is the one to keep.
    SaveSettingsTo(QString::fromLatin1(TSettings::kDefaultFile), saved);
    return saved;
}

void TFormMain::SaveClicked()
{
    SaveSettingsTo(QString::fromLatin1(TSettings::kDefaultFile));
}

void TFormMain::LoadFromClicked()
{
    const QString path = ChooseFile(this, mnuLoadFrom->text(), false);
    if (!path.isEmpty())
        LoadFromPath(path);
}

void TFormMain::SaveAsClicked()
{
    const QString chosen = ChooseFile(this, mnuSaveAs->text(), true);
    // The dialog asked about the name as typed, which is not the file written when ".ini" is added.
    const QString file = SaveAsFile(chosen);
    if (!chosen.isEmpty()
        && (file == chosen || !QFileInfo::exists(file) || ConfirmReplace(this, mnuSaveAs->text(), file)))
        SaveAsPath(chosen);
    else
        SaveSettingsTo(QString::fromLatin1(TSettings::kDefaultFile));
}

void TFormMain::AddRecentFile(const QString& LPath)
{
    FRecentFiles.removeAll(LPath);
    FRecentFiles.prepend(LPath);
    while (FRecentFiles.size() > kMaxRecentFiles)
        FRecentFiles.removeAt(kMaxRecentFiles);
    UpdateRecentFilesMenu();
}

void TFormMain::UpdateRecentFilesMenu()
{
    ClearMenu(mnuLoadRecent);
    for (const QString& path : FRecentFiles) {
        QAction* entry = mnuLoadRecent->addAction(QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { LoadFromPath(path); });
    }
    mnuLoadRecent->setEnabled(!FRecentFiles.isEmpty() && mnuLoad->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// Language menu

void TFormMain::LanguagesUpdated()
{
    ClearMenu(mnuLanguage);
    for (const QString& title : FLanguage->Languages()) {
        // Shown exactly: "&" would otherwise mark an access key.
        QAction* entry = mnuLanguage->addAction(QString(title).replace(QLatin1Char('&'), QLatin1String("&&")));
        entry->setCheckable(true);
        entry->setData(title);
        connect(entry, &QAction::triggered, this, [this, title] {
            FLanguage->SetLanguage(title);
            UpdateLanguageMenuChecks();
        });
    }
}

void TFormMain::UpdateLanguageMenuChecks()
{
    const QString current = FLanguage->Language();
    for (QAction* entry : mnuLanguage->actions())
        entry->setChecked(entry->data().toString() == current);
}
