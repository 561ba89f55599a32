/*
 * Asks the station for its VER sentence and turns each $AIVER reply with exactly ten fields into a
 * version record. The collection ends on timeout. On success, Finish stores the first record in
 * the device handler.
 */
#include "core/commands/CommandGetVersion.h"

#include "core/DeviceHandler.h"

namespace {
constexpr int kVERFields = 10;
}

TCommandGetVersion::TCommandGetVersion() : TCommandBase(CT_AIGet) {}

QString TCommandGetVersion::GetTitle() const
{
    return QStringLiteral("Read Version");
}

void TCommandGetVersion::CreateCommand()
{
    FCmdParameter = {QStringLiteral("VER")};
    FExpectedReplys = {QStringLiteral("$AIVER")};
}

void TCommandGetVersion::EvaluateReply(const QStringList& LParts)
{
    ReArm();
    if (LParts.size() != kVERFields)
        return;
    // Fields 0 to 2 are skipped; fields 3 to 9 fill the record in order.
    TVersion v;
    v.DeviceType = LParts[3];
    v.VendorID = LParts[4];
    v.UniqueIdentifier = LParts[5];
    v.ManufacturerSerialNumber = LParts[6];
    v.ModelCode = LParts[7];
    v.SoftwareRevision = LParts[8];
    v.HardwareRevision = LParts[9];
    FVerList.append(v);
}

void TCommandGetVersion::HandleTimeout()
{
    FinishCollecting();
}

void TCommandGetVersion::Finish()
{
    if (FCmdError == CE_Ok) {
        // Without a reply of the right form the station's version is unknown: it stays empty.
        FDeviceHandler->Version = FVerList.isEmpty() ? TVersion{} : FVerList.first();
        FVerList.clear();
    }
    TCommandBase::Finish();
}
