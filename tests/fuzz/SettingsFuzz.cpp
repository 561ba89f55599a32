// A settings file through the settings store: its text read, written and read again must keep every
// section, key and value; the store loads it from disk, saves what it loaded and reads that back the
// same; and the station strings it holds go through the station model as the main window loads them.

#include "core/DeviceData.h"
#include "core/Settings.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>

namespace {

// Pulls every entry after a load (and the stations, as the main window does) and pushes them all
// on a save.
struct TEverything : ISettings {
    TSettings* store = nullptr;
    QList<TSettingEntry> entries;
    int loads = 0;

    void SettingsLoaded() override
    {
        ++loads;
        for (int i = 0; i < 16; ++i) {
            const QString device = store->GetSetting(QStringLiteral("Main"), QStringLiteral("AtoN%1").arg(i));
            if (device.isEmpty())
                break;
            TDeviceData station;
            if (station.SetSettings(device, i)) {
                station.SetMessageSettings(store->GetSetting(QStringLiteral("Main"), QStringLiteral("AtoN%1_Message").arg(i)));
                station.SetChannelSettings(store->GetSetting(QStringLiteral("Main"), QStringLiteral("AtoN%1_Channel").arg(i)));
                (void)station.GetSettings();
                (void)station.GetMessageSettings();
                (void)station.GetChannelSettings();
            }
        }
    }
    void saveSettings() override
    {
        for (const TSettingEntry& e : entries)
            store->SetSetting(e.section, e.key, e.value);
    }
    void loadFinished() override {}
};

bool Same(const QList<TSettingEntry>& a, const QList<TSettingEntry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TSettingEntry& x, const TSettingEntry& y) {
        return x.section == y.section && x.key == y.key && x.value == y.value;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);

    TIniFile ini;
    ini.SetText(TIniFile::Decode(bytes));
    const QList<TSettingEntry> entries = TSettings::EntriesOf(ini);
    for (const TSettingEntry& e : entries)
        FUZZ_CHECK(!e.section.isEmpty() && !e.key.isEmpty());
    TIniFile again;
    again.SetText(TIniFile::Decode(TIniFile::Encode(ini.Text())));
    FUZZ_CHECK(Same(TSettings::EntriesOf(again), entries));

    const QString path = FuzzTempPath(QStringLiteral("Settings.ini"));
    const QString saved = FuzzTempPath(QStringLiteral("Saved.ini"));
    FUZZ_CHECK(FuzzWriteFile(path, bytes));
    TSettings* store = TSettings::GetInstance();
    TEverything observer;
    observer.store = store;
    store->Attach(&observer);
    FUZZ_CHECK(store->Load(path));
    for (const TSettingEntry& e : entries)
        FUZZ_CHECK(store->GetSetting(e.section, e.key) == e.value);
    observer.entries = entries;
    FUZZ_CHECK(store->Save(saved));
    FUZZ_CHECK(store->Load(saved));
    TIniFile reread;
    FUZZ_CHECK(reread.Load(saved));
    FUZZ_CHECK(Same(TSettings::EntriesOf(reread), entries));
    FUZZ_CHECK(observer.loads == 2);
    store->Remove(&observer);
    TSettings::ReleaseInstance();
    return 0;
}
