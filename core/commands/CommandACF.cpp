/*
 * Builds the ACF sentence that reads every hosted AtoN's position, channels and type, or writes
 * one device's. A read is a bare request: each $AIACF reply is matched to its device by
 * ReplyDevice and stored until the timeout ends the collecting. A write is built from FDev and
 * only expects kACK.
 */
#include "core/commands/CommandACF.h"

#include "core/CoordinateEdit.h"
#include "core/DeviceHandler.h"
#include "core/HelperFunctions.h"

namespace {
constexpr int kACFFields = 16;

// Value and hemisphere letter of a coordinate in the sentence's form ("5330.0000", "N").
QStringList coordFields(double value, E_CoordType type)
{
    // CoordToStr joins value and hemisphere with a comma. Padding to two parts and keeping only
    // the first two always yields two fields, so "5330.0000,N" gives ["5330.0000", "N"].
    QStringList parts = TCoordinateEdit::CoordToStr(value, type, CF_NMEA).split(QLatin1Char(','));
    while (parts.size() < 2)
        parts << QString();
    return parts.mid(0, 2);
}
} // namespace

TCommandACF::TCommandACF(E_CmdType LCmdType, TDeviceData* LDev) : TCommandBase(LCmdType), FDev(LDev) {}

QString TCommandACF::GetTitle() const
{
    return FCmdType == CT_AIGet || FCmdType == CT_KXGet ? QStringLiteral("Read ACF") : QStringLiteral("Write ACF");
}

void TCommandACF::CreateCommand()
{
    if (FCmdType == CT_AIGet || !FDev) {
        FCmdParameter = {QStringLiteral("ACF")};
        FExpectedReplys = {QStringLiteral("$AIACF")};
        return;
    }
    const TDeviceData& d = *FDev;
    // The field order matches the indices EvaluateReply reads back: channels at four digits, then
    // AtoN type at two. The constant "1" lands at index 12, which the read skips.
    FCmdParameter = QStringList{QStringLiteral("AIACF"), MMSIToField(d.MMSI), QString::number(d.TypeOfEPFS)}
                    + coordFields(d.Latitude, CT_Latitude) + coordFields(d.Longitude, CT_Longitude)
                    + QStringList{QString::number(d.PosAccurancy),
                                  THelperFunctions::LedingZeroes(uint64_t(d.RXChannel1), 4),
                                  THelperFunctions::LedingZeroes(uint64_t(d.RXChannel2), 4),
                                  THelperFunctions::LedingZeroes(uint64_t(d.TXChannel1), 4),
                                  THelperFunctions::LedingZeroes(uint64_t(d.TXChannel2), 4),
                                  QStringLiteral("1"),
                                  THelperFunctions::LedingZeroes(uint64_t(d.TypeOfAtoN), 2),
                                  QString::number(d.VirtualFlag()),
                                  QStringLiteral("C")};
    FExpectedReplys = {kACK};
}

void TCommandACF::EvaluateReply(const QStringList& LParts)
{
    if (FCmdType != CT_AIGet) {
        AcceptReply();
        return;
    }
    TDeviceData* dev = ReplyDevice(LParts, kACFFields);
    if (!dev)
        return;
    FDev = dev;
    // Fields are stored in order; the first that does not convert ends the evaluation.
    auto number = [&](int index, auto& target) { return ReadUnsigned(LParts[index], target); };
    if (!number(2, dev->TypeOfEPFS))
        return;
    // Value and hemisphere are rejoined into one coordinate string and stored without a conversion
    // check, so they never end the evaluation.
    dev->Latitude = TCoordinateEdit::StrToCoord(LParts[3] + QLatin1Char(',') + LParts[4], CT_Latitude);
    dev->Longitude = TCoordinateEdit::StrToCoord(LParts[5] + QLatin1Char(',') + LParts[6], CT_Longitude);
    if (!number(7, dev->PosAccurancy) || !number(8, dev->RXChannel1) || !number(9, dev->RXChannel2)
        || !number(10, dev->TXChannel1) || !number(11, dev->TXChannel2) || !number(13, dev->TypeOfAtoN))
        return;
    // The flag is read into a local so that SetVirtualFlag only runs on a value that converted.
    uint8_t virtualFlag = 0;
    if (number(14, virtualFlag))
        dev->SetVirtualFlag(virtualFlag);
}

void TCommandACF::HandleTimeout()
{
    // A read gathers replies until the timeout, which then ends the collecting; a write's timeout
    // goes to the base handling.
    if (FCmdType == CT_AIGet)
        FinishCollecting();
    else
        TCommandBase::HandleTimeout();
}
