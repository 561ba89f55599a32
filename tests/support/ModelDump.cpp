/*
 * Turns the device handler's model into text, one line per item, so tests can compare whole models
 * as strings. DumpModel takes the handler instance and writes the station line, then for each
 * device two indented field lines and one line per scheduled message. After the devices come the
 * GPS and AIS output states, light, racon, repeater, version and power lines. The handler is
 * released before the joined text is returned. DumpMessage formats one message, both for those
 * per-device lines and for PrintTo, through which gtest shows a TMessage in its failure output.
 */
#include "tests/support/ModelDump.h"

#include "core/DeviceHandler.h"

#include <QStringList>

namespace {

// The two leading spaces nest each message under its device; for example, id 21 at index 0 gives "
// msg21[0] RATDMA A ...".
QString dumpMessage(int id, int index, const TMessage& m)
{
    return QStringLiteral("  msg%1[%2] %3").arg(id).arg(index).arg(DumpMessage(m));
}

// Config and State are printed as their integer values.
QString dumpLR(const char* name, const TLRRecord& r)
{
    return QStringLiteral("%1 avail %2 config %3 state %4 lines %5 %6")
        .arg(name)
        .arg(r.FunctionAvailable)
        .arg(int(r.Config))
        .arg(int(r.State))
        .arg(r.Line0)
        .arg(r.Line1);
}

QString dumpRepeater(const char* name, const TRepeaterMessage& m)
{
    return QStringLiteral("%1 ri %2 guard %3 range %4").arg(name).arg(m.RepeatIndicator).arg(m.GuardTime).arg(m.Range);
}

} // namespace

QString DumpMessage(const TMessage& m)
{
    // Any schedule mode other than SM_RATDMA prints as FATDMA. The payload is bracketed so that an
    // empty one, or one with edge spaces, stays visible.
    return QStringLiteral("%1 A %2:%3 slot %4 int %5 B %6:%7 slot %8 int %9 type %10 dest %11 addr %12 "
                          "bin %13 ch %14 fill %15 [%16]")
        .arg(m.ScheduleMode == SM_RATDMA ? "RATDMA" : "FATDMA")
        .arg(m.StartUTCHourA)
        .arg(m.StartUTCMinuteA)
        .arg(m.StartSlotA)
        .arg(m.SlotIntervalA)
        .arg(m.StartUTCHourB)
        .arg(m.StartUTCMinuteB)
        .arg(m.StartSlotB)
        .arg(m.SlotIntervalB)
        .arg(m.PayloadType)
        .arg(m.DestinationMMSI)
        .arg(m.Addressed)
        .arg(m.BinaryDataFlag)
        .arg(m.AISChannel)
        .arg(m.FillBits)
        .arg(m.Payload);
}

void PrintTo(const TMessage& m, std::ostream* os)
{
    *os << DumpMessage(m).toStdString();
}

QString DumpModel()
{
    // This instance is paired with the ReleaseInstance call just before the return, so nothing in
    // between may return early.
    TDeviceHandler* h = TDeviceHandler::GetInstance();
    QStringList out;
    out << QStringLiteral("station %1").arg(h->AtoNStation());
    for (const auto& d : h->Devices()) {
        // Latitude and longitude are fixed to 7 decimals so that small position changes show in a
        // comparison.
        out << QStringLiteral("device %1 real %2 virtual %3 type %4 name [%5] atontype %6 epfs %7 pos %8 %9 acc %10")
                   .arg(d->MMSI)
                   .arg(d->RealAtoN())
                   .arg(d->VirtualFlag())
                   .arg(int(d->DeviceType))
                   .arg(d->Name)
                   .arg(d->TypeOfAtoN)
                   .arg(d->TypeOfEPFS)
                   .arg(d->Latitude, 0, 'f', 7)
                   .arg(d->Longitude, 0, 'f', 7)
                   .arg(d->PosAccurancy);
        // The four dimensions are joined into one comma-separated field, and the function type is
        // appended after the formatted line.
        out << QStringLiteral("  ch %1 %2 %3 %4 status %5 threshold %6 ack7 %7 offpos %8 synclost %9 dims %10")
                   .arg(d->RXChannel1)
                   .arg(d->RXChannel2)
                   .arg(d->TXChannel1)
                   .arg(d->TXChannel2)
                   .arg(d->AtoNStatus)
                   .arg(d->OffPositionThreshold)
                   .arg(d->AcknowledgeMsg7)
                   .arg(d->OffPositionBehaviour)
                   .arg(d->SyncLostBehaviour)
                   .arg(QStringLiteral("%1,%2,%3,%4")
                            .arg(d->Dimension[0])
                            .arg(d->Dimension[1])
                            .arg(d->Dimension[2])
                            .arg(d->Dimension[3]))
               + QStringLiteral(" function %1").arg(int(d->FunctionType));
        // Only message ids 6, 8, 21 and 25 are dumped, each list in order with indexes from 0.
        for (int id : {6, 8, 21, 25}) {
            const QList<TMessage>* list = d->MessageList(id);
            for (int i = 0; i < list->size(); ++i)
                out << dumpMessage(id, i, list->at(i));
        }
    }
    const TGPSOutStates& g = h->GPSOutStates;
    out << QStringLiteral("gps bsh %1 nmea1 %2 m %3 usb %4 nmea2 %5 wifi %6 unknown %7 nmea2000 %8")
               .arg(g.BSHTest)
               .arg(g.NMEA1)
               .arg(g.M)
               .arg(g.USB)
               .arg(g.NMEA2)
               .arg(g.WiFi)
               .arg(g.Unknown)
               .arg(g.NMEA2000);
    const TAISOutStates& a = h->AISOutStates;
    out << QStringLiteral("ais nmea1 %1 nmea2 %2 m %3 usb %4 wifi %5 nmea2000 %6 unknown %7")
               .arg(a.NMEA1)
               .arg(a.NMEA2)
               .arg(a.M)
               .arg(a.USB)
               .arg(a.WiFi)
               .arg(a.NMEA2000)
               .arg(a.Unknown);
    out << dumpLR("light", h->Light) << dumpLR("racon", h->Racon);
    out << QStringLiteral("repeater avail %1").arg(h->Repeater.FunctionAvailable);
    out << dumpRepeater("  msg6", h->Repeater.Message6) << dumpRepeater("  msg8", h->Repeater.Message8)
        << dumpRepeater("  msg21", h->Repeater.Message21) << dumpRepeater("  sart", h->Repeater.MessageSART);
    const TVersion& v = h->Version;
    // The multi-argument arg fills %1 to %7 in one pass; the brackets keep empty version fields
    // visible.
    out << QStringLiteral("version [%1] [%2] [%3] [%4] [%5] [%6] [%7]")
               .arg(v.DeviceType, v.VendorID, v.UniqueIdentifier, v.ManufacturerSerialNumber, v.ModelCode,
                    v.SoftwareRevision, v.HardwareRevision);
    out << QStringLiteral("power %1 avail %2 functiontype avail %3")
               .arg(h->PowerLevel)
               .arg(h->PowerLevelAvailable)
               .arg(h->FunctionTypeAvailable);
    TDeviceHandler::ReleaseInstance();
    // Lines are joined with newlines and carry no trailing newline.
    return out.join(QLatin1Char('\n'));
}
