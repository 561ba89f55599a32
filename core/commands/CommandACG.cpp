/*
 * Builds the ACG sentence that reads every hosted AtoN's status, off-position settings, name and
 * dimensions, or writes one device's, and stores each read reply's fields. The name passes through
 * EncodeField on the way out and DecodeField on the way in. The four dimensions travel as one
 * ten-character field. As with ACF, a read is a bare request whose replies are gathered until the
 * timeout.
 */
#include "core/commands/CommandACG.h"

#include "core/DeviceHandler.h"
#include "core/HelperFunctions.h"


namespace {
constexpr int kACGFields = 10;
constexpr int kDimensionChars = 10;
const QString kReservedChars = QStringLiteral("$!*,\\^~\r\n");
constexpr char16_t kNotLatin1 = u'?'; // a character no byte of the line can carry
} // namespace

TCommandACG::TCommandACG(E_CmdType LCmdType, TDeviceData* LDev) : TCommandBase(LCmdType), FDev(LDev) {}

QString TCommandACG::GetTitle() const
{
    return FCmdType == CT_AIGet || FCmdType == CT_KXGet ? QStringLiteral("Read ACG") : QStringLiteral("Write ACG");
}

// Characters above 0xFF become '?'. Control characters, codes from 0x7F up and reserved characters
// become '^' plus two upper-case hex digits, so "A,B" gives "A^2CB" and "é" gives "^E9".
QString TCommandACG::EncodeField(const QString& LText)
{
    QString out;
    for (QChar c : LText) {
        const char16_t u = c.unicode();
        if (u > 0xFF)
            out += QChar(kNotLatin1);
        else if (u < 0x20 || u >= 0x7F || kReservedChars.contains(c))
            out += QStringLiteral("^%1").arg(uint(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString TCommandACG::DecodeField(const QString& LField)
{
    QString out;
    for (qsizetype i = 0; i < LField.size(); ++i) {
        // A '^' not followed by two hex digits is kept as it stands, so "^G1" stays as written.
        if (LField[i] == QLatin1Char('^') && i + 2 < LField.size()) {
            bool ok = false;
            const uint code = LField.mid(i + 1, 2).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 2;
                continue;
            }
        }
        out += LField[i];
    }
    return out;
}

void TCommandACG::CreateCommand()
{
    if (FCmdType == CT_AIGet || !FDev) {
        FCmdParameter = {QStringLiteral("ACG")};
        FExpectedReplys = {QStringLiteral("$AIACG")};
        return;
    }
    const TDeviceData& d = *FDev;
    // Widths 3, 3, 2 and 2 make the kDimensionChars characters that EvaluateReply cuts apart again
    // at the same offsets.
    const QString dimensions = THelperFunctions::LedingZeroes(uint64_t(d.Dimension[0]), 3)
                               + THelperFunctions::LedingZeroes(uint64_t(d.Dimension[1]), 3)
                               + THelperFunctions::LedingZeroes(uint64_t(d.Dimension[2]), 2)
                               + THelperFunctions::LedingZeroes(uint64_t(d.Dimension[3]), 2);
    // Status is written as two upper-case hex digits and read back in base 16.
    FCmdParameter = {QStringLiteral("AIACG"),
                     MMSIToField(d.MMSI),
                     QStringLiteral("%1").arg(uint(d.AtoNStatus), 2, 16, QLatin1Char('0')).toUpper(),
                     THelperFunctions::LedingZeroes(uint64_t(d.OffPositionThreshold), 4),
                     BoolToNum(d.AcknowledgeMsg7),
                     QString::number(d.OffPositionBehaviour),
                     BoolToNum(d.SyncLostBehaviour),
                     EncodeField(d.Name),
                     dimensions,
                     QStringLiteral("C")};
    FExpectedReplys = {kACK};
}

void TCommandACG::EvaluateReply(const QStringList& LParts)
{
    if (FCmdType != CT_AIGet) {
        AcceptReply();
        return;
    }
    TDeviceData* dev = ReplyDevice(LParts, kACGFields);
    if (!dev)
        return;
    FDev = dev;
    // Fields are stored in order; the first that does not convert ends the evaluation.
    if (!ReadUnsigned(LParts[2], dev->AtoNStatus, 16) || !ReadUnsigned(LParts[3], dev->OffPositionThreshold))
        return;
    // Only "1" counts as true; an empty or any other field stores false.
    dev->AcknowledgeMsg7 = LParts[4] == QLatin1String("1");
    if (!ReadUnsigned(LParts[5], dev->OffPositionBehaviour))
        return;
    dev->SyncLostBehaviour = LParts[6] == QLatin1String("1");
    dev->Name = DecodeField(LParts[7]);
    const QString& dims = LParts[8];
    // A dimensions field shorter than ten characters leaves the old dimensions in place.
    if (dims.size() < kDimensionChars)
        return;
    // The values are converted into a copy and stored only when all four convert, so a partly bad
    // field keeps all four old values.
    std::array<int32_t, 4> dimension = dev->Dimension;
    if (ReadUnsigned(dims.mid(0, 3), dimension[0]) && ReadUnsigned(dims.mid(3, 3), dimension[1])
        && ReadUnsigned(dims.mid(6, 2), dimension[2]) && ReadUnsigned(dims.mid(8, 2), dimension[3]))
        dev->Dimension = dimension;
}

void TCommandACG::HandleTimeout()
{
    if (FCmdType == CT_AIGet)
        FinishCollecting();
    else
        TCommandBase::HandleTimeout();
}
