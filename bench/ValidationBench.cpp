// Time of one validation of the largest configuration: 16 stations, every message list full.
// Validation runs after every edit on a page, so it has to stay well below 10 ms.
#include "core/DeviceHandler.h"
#include "core/FrameErrorList.h"
#include "core/Language.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kRuns = 200;
// Every repeating schedule gets its own phase, three slots from the next, within the smallest interval.
constexpr int32_t kBaseInterval = 22500; // 10 minutes
constexpr int32_t kIntervals[] = {22500, 45000, 135000, 3240000};

void writeLanguage(const QString& folder)
{
    QFile file(folder + "/English.json");
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(R"({"FileType": "KXLanguage", "LanguageTitle": "English", "default": "false", "Sections": {
        "General": {"Channel": "Channel"},
        "Errors": {"InvalidMMSI": "Invalid MMSI", "DuplicateMMSI": "Duplicate MMSI", "Devices": "Devices",
                   "InvalidInterval": "The interval does not divide a day evenly",
                   "InvalidTooShort": "The interval is too short",
                   "NoNegativeValues": "Start time and start slot must be set",
                   "InvalidDestinationMMSI": "Invalid destination MMSI",
                   "OverlappingStartSlot": "Start slot too close to"}}})");
}

// One FATDMA message whose two channels use the next two free phases.
TMessage nextMessage(int& phase)
{
    TMessage m = TDeviceData::DefaultMessage(false);
    m.ScheduleMode = SM_FATDMA;
    m.StartUTCHourA = m.StartUTCHourB = 0;
    m.StartUTCMinuteA = m.StartUTCMinuteB = 0;
    m.StartSlotA = phase;
    m.SlotIntervalA = kIntervals[(phase / 3) % 4];
    phase += 3;
    m.StartSlotB = phase;
    m.SlotIntervalB = kIntervals[(phase / 3) % 4];
    phase += 3;
    m.DestinationMMSI = 211000000;
    return m;
}

// 16 stations with full lists and schedules that never come close: a configuration without errors.
void buildValidConfiguration(TDeviceHandler& handler)
{
    handler.ClearDevices();
    int phase = 0;
    for (int d = 0; d < TDeviceHandler::kMaxDevices; ++d) {
        auto dev = std::make_unique<TDeviceData>();
        dev->MMSI = 992000001u + uint64_t(d);
        if (d == 0)
            dev->SetRealAtoN(true);
        for (int i = 0; i < dev->Message21.size(); ++i)
            dev->ChangeMessage(21, i, nextMessage(phase));
        for (const int id : {6, 8, 25})
            for (int i = 0; i < TDeviceData::kMaxMessages; ++i)
                dev->AddMessage(id, nextMessage(phase));
        handler.AddDevice(std::move(dev));
    }
    if (phase >= kBaseInterval)
        std::fprintf(stderr, "schedules do not fit into the base interval\n");
}

// The same, but every station a copy of the first (as Add copies the last station): every schedule
// collides with its copies, which is the most findings an ordinary edit can produce.
void buildCopiedConfiguration(TDeviceHandler& handler)
{
    buildValidConfiguration(handler);
    const TDeviceData& first = *handler.Device(0);
    for (int d = 1; d < handler.DeviceCount(); ++d) {
        TDeviceData& dev = *handler.Device(d);
        const uint64_t mmsi = dev.MMSI;
        dev.Assign(first);
        dev.MMSI = mmsi;
    }
}

void measure(const char* name, TDeviceHandler& handler, TErrorList& errors)
{
    handler.CheckErrors(); // warm up
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i)
        handler.CheckErrors();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double perRunMs = std::chrono::duration<double, std::milli>(elapsed).count() / kRuns;
    std::printf("%-44s %8.3f ms per validation (%lld findings)\n", name, perRunMs, (long long)errors.Errors().size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir langDir;
    writeLanguage(langDir.path());
    TLanguage* lang = TLanguage::GetInstance();
    lang->SetLanguagePath(langDir.path());
    lang->SetLanguage("English");
    TErrorList* errors = TErrorList::GetInstance();
    TDeviceHandler* handler = TDeviceHandler::GetInstance();

    int schedules = 0;
    buildValidConfiguration(*handler);
    for (const auto& dev : handler->Devices())
        schedules += 2 * int(dev->Message6.size() + dev->Message8.size() + dev->Message21.size() + dev->Message25.size());
    std::printf("%d stations, %d schedules, %d runs each\n", handler->DeviceCount(), schedules, kRuns);
    measure("largest configuration, valid", *handler, *errors);

    buildCopiedConfiguration(*handler);
    measure("largest configuration, 16 copies of one", *handler, *errors);

    handler->ClearDevices();
    TDeviceHandler::ReleaseInstance();
    TErrorList::ReleaseInstance();
    TLanguage::ReleaseInstance();
    return 0;
}
