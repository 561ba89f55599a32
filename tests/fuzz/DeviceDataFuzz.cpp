// The two station strings of a settings file (device settings, then message settings after the
// first line break) through the station model's readers, as a load reads them; what was read is
// written again, must read back the same, and is validated as after a load.

#include "core/DeviceData.h"
#include "core/DeviceHandler.h"
#include "core/Settings.h"
#include "tests/fuzz/FuzzSupport.h"

#include <memory>

namespace {

// A station read from strings it wrote itself gives the same strings again. The older message form
// has no addressed flag, while a message 6 always reads as addressed from the current one.
void CheckWrittenReadsBack(TDeviceData& read, int32_t index)
{
    for (TMessage& m : read.Message6)
        m.Addressed = true;
    const QString device = read.GetSettings();
    const QString messages = read.GetMessageSettings();
    TDeviceData again;
    FUZZ_CHECK(again.SetSettings(device, index));
    FUZZ_CHECK(again.GetSettings() == device);
    again.SetMessageSettings(messages);
    FUZZ_CHECK(again.GetMessageSettings() == messages);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureApplication();
    // The file's text as the settings store decodes it, so the U+201C separator can be reached.
    const QString text = TIniFile::Decode(FuzzBytes(data, size));
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const QString device = lineEnd < 0 ? text : text.left(lineEnd);
    const QString messages = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);

    TDeviceHandler* handler = TDeviceHandler::GetInstance();
    // The first stored station is the station's own real AtoN; later ones read differently.
    for (const int32_t index : {0, 3}) {
        auto station = std::make_unique<TDeviceData>();
        if (!station->SetSettings(device, index))
            continue;
        station->SetMessageSettings(messages);
        CheckWrittenReadsBack(*station, index);
        // A name is free text: one typed or pasted as the input itself, separators and all, or as
        // the input from its name on, whose pieces then stand where a station's fields stand.
        for (const QString& name : {device, device.section(QChar(0x201C), 2)}) {
            station->Name = name;
            CheckWrittenReadsBack(*station, index);
        }
        handler->AddDevice(std::move(station));
    }
    handler->CheckErrors();
    handler->ClearDevices();
    handler->CheckErrors();
    TDeviceHandler::ReleaseInstance();
    return 0;
}
