// Received AIS text (armoured payloads, VDM/VDO sentences, the raw test-script form) through the
// message factory and through the decoder of every message class, then every output form of the
// decoded message.

#include "ais/AISMessage10.h"
#include "ais/AISMessage12.h"
#include "ais/AISMessage14.h"
#include "ais/AISMessage15.h"
#include "ais/AISMessage16.h"
#include "ais/AISMessage17.h"
#include "ais/AISMessage18.h"
#include "ais/AISMessage19.h"
#include "ais/AISMessage1_2_3.h"
#include "ais/AISMessage21.h"
#include "ais/AISMessage22.h"
#include "ais/AISMessage23.h"
#include "ais/AISMessage24.h"
#include "ais/AISMessage25.h"
#include "ais/AISMessage26.h"
#include "ais/AISMessage27.h"
#include "ais/AISMessage4_11.h"
#include "ais/AISMessage5.h"
#include "ais/AISMessage6.h"
#include "ais/AISMessage60.h"
#include "ais/AISMessage7_13.h"
#include "ais/AISMessage8.h"
#include "ais/AISMessage9.h"
#include "ais/AISMessageCreate.h"
#include "tests/fuzz/FuzzSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using TMaker = std::function<std::unique_ptr<TAISMessageBase>()>;

// Maker binds the constructor arguments now and returns a factory, so each call builds a fresh
// object of the same class with the same message ID; CheckEncoding relies on this to decode into a
// clean instance.
template <class T, class... Args>
TMaker Maker(Args... args)
{
    // The arguments are captured by value, so the factory stays usable after Maker returns.
    return [=] { return std::make_unique<T>(args...); };
}

// One object of every class, with every message ID a class serves.
const std::vector<TMaker>& AllClasses()
{
    // Static, so the list is built on the first input and shared by every later one.
    static const std::vector<TMaker> makers = {
        Maker<TAISMessage1_2_3>(uint8_t(1)), Maker<TAISMessage1_2_3>(uint8_t(3)),
        Maker<TAISMessage4_11>(uint8_t(4)), Maker<TAISMessage4_11>(uint8_t(11)),
        Maker<TAISMessage5>(), Maker<TAISMessage6>(), Maker<TAISMessage7_13>(uint8_t(7)),
        Maker<TAISMessage7_13>(uint8_t(13)), Maker<TAISMessage8>(), Maker<TAISMessage9>(),
        Maker<TAISMessage10>(), Maker<TAISMessage12>(), Maker<TAISMessage14>(), Maker<TAISMessage15>(),
        Maker<TAISMessage16>(), Maker<TAISMessage17>(), Maker<TAISMessage18>(), Maker<TAISMessage19>(),
        Maker<TAISMessage21>(), Maker<TAISMessage22>(), Maker<TAISMessage23>(), Maker<TAISMessage24>(),
        Maker<TAISMessage25>(), Maker<TAISMessage26>(), Maker<TAISMessage27>(), Maker<TAISMessage60>(),
    };
    return makers;
}

// Everything the telegram monitor and the pages read of a decoded message.
void ReadEverything(TAISMessageBase& msg)
{
    // The values read are thrown away; the calls only run each reader on whatever the decoded
    // message holds, and each out-parameter starts at a known value.
    double lat = 0, lon = 0;
    msg.GetCoordinates(lat, lon);
    uint16_t u16 = 0;
    uint8_t u8 = 0, u8b = 0;
    ECS_SyncState sync{};
    ECS_NumberOfSlots numberOfSlots{};
    bool keep = false;
    msg.ReadTrueHeading(u16);
    msg.ReadSOG(u16);
    msg.ReadCOG(u16);
    msg.ReadSyncState(sync);
    msg.ReadSlotTimeout(u8);
    msg.ReadReceivedStations(u16);
    msg.ReadSlotNo(u16);
    msg.ReadUTCHourMin(u8, u8b);
    msg.ReadSlotOffset(u16);
    msg.ReadSlotIncrement(u16);
    msg.ReadNumberOFSlots(numberOfSlots);
    msg.ReadKeepFlag(keep);
    (void)msg.MsgToString();
    (void)msg.DataBinary();
}

// A decoded message encodes; its own encoding decodes to a message that encodes the same again.
void CheckEncoding(TAISMessageBase& msg, const TMaker& make)
{
    ReadEverything(msg);
    const QString payload = msg.DataNMEA();
    const uint8_t fill = msg.FillBits();
    // Fill bits pad the last six-bit character, so a fill of 6 or more cannot come from an
    // encoder, and Data6Bit must give one entry per payload character.
    FUZZ_CHECK(fill < 6);
    FUZZ_CHECK(msg.Data6Bit().size() == payload.size());
    (void)msg.Data8Bit();
    (void)msg.DataTestScript();
    (void)msg.DataTestScriptRaw();
    const QString vdm = msg.DataVDM();
    (void)msg.DataVDO();
    // An empty payload is exempt from the VDM prefix check.
    FUZZ_CHECK(payload.isEmpty() || vdm.startsWith(QStringLiteral("!AIVDM,")));

    // Round trip: the payload and its fill go into a fresh object of the same class, which must
    // accept them and encode exactly the same payload.
    std::unique_ptr<TAISMessageBase> again = make();
    FUZZ_CHECK(again->Decode(payload, fill));
    FUZZ_CHECK(again->DataNMEA() == payload);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzLatin1(data, size);
    // The fill comes from the input length, ranging over 0 to 6: 13 bytes give 6, one past what
    // CheckEncoding accepts as output, so decoders also meet a fill out of range.
    const uint8_t fill = uint8_t(size % 7);

    // Both factory forms are tried, without and with fill; a null result means the text was
    // refused.
    for (const std::unique_ptr<TAISMessageBase>& msg :
         {TAISMessageCreate::FromNMEAString(text), TAISMessageCreate::FromNMEAString(text, fill)}) {
        if (!msg)
            continue;
        const uint8_t id = msg->MsgID();
        // Only IDs 1 to 27 other than 20, and 60, may come out of the factory.
        FUZZ_CHECK((id >= 1 && id <= 27 && id != 20) || id == 60);
        ReadEverything(*msg);
        (void)msg->DataVDM();
    }

    // Every class tries the text whatever ID it carries; only a successful decode is checked
    // further.
    for (const TMaker& make : AllClasses()) {
        std::unique_ptr<TAISMessageBase> msg = make();
        if (msg->Decode(text))
            CheckEncoding(*msg, make);
        // A fresh object, so nothing left by the first decode affects the second.
        msg = make();
        if (msg->Decode(text, fill))
            CheckEncoding(*msg, make);
    }
    return 0;
}
