/*
 * Converts between raw 32-bit field values and the cells of the tab-separated text form, which
 * TAISTextForm uses for each column. It also renders byte arrays as hexadecimal, both as cells and
 * as four-byte test-script entries.
 */
#include "ais/AISMessageText.h"

#include "core/HelperFunctions.h"

namespace {
constexpr int kBytesPerWord = 4;
}

QString AISFormatCell(TAISCellFormat LCell, uint32_t LRaw)
{
    switch (LCell) {
    case CF_I:
        // Reads the raw bits as two's complement, so raw 4294967295 is written as -1.
        return QString::number(int32_t(LRaw));
    case CF_B:
        return THelperFunctions::BoolToStr(LRaw != 0);
    case CF_P:
        return LRaw != 0 ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return QString::number(LRaw);
    }
}

bool AISParseCell(TAISCellFormat LCell, const QString& LText, uint32_t& LRaw)
{
    if (LCell == CF_B) {
        LRaw = THelperFunctions::StrToBool(LText) ? 1 : 0;
        return true;
    }
    if (LCell == CF_P) {
        // The words True and False in any letter case are taken first; any other text falls
        // through to numeric parsing.
        for (const bool word : {false, true}) {
            if (LText.compare(word ? QLatin1String("True") : QLatin1String("False"), Qt::CaseInsensitive) == 0) {
                LRaw = word ? 1 : 0;
                return true;
            }
        }
    }
    bool ok = false;
    // Read as 64 bits: the unsigned cells run to 4294967295, and a negative number keeps its low bits.
    const qlonglong value = LText.toLongLong(&ok);
    if (!ok)
        return false;
    // For CF_P any non-zero number is True, so both -1 and 1 give 1. Other formats keep the low 32
    // bits, so -5 gives 4294967291 and 4294967296 gives 0.
    LRaw = LCell == CF_P ? (value != 0 ? 1 : 0) : uint32_t(uint64_t(value));
    return true;
}

bool AISCellFits(const QString& LText, uint8_t LBits)
{
    bool ok = false;
    const qlonglong value = LText.toLongLong(&ok);
    // Below 63 bits the shift tests that no bit above the width is set: 63 fits 6 bits and 64 does
    // not. From 63 bits on, any non-negative qlonglong fits, and the shift is skipped.
    return ok && value >= 0 && (LBits >= 63 || value >> LBits == 0);
}

QString AISTextCell(const QString& LText)
{
    QString cell = LText;
    for (QChar& c : cell)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return cell;
}

QString AISHexCell(const QByteArray& LBytes)
{
    return THelperFunctions::ByteArrToHex(LBytes, QStringLiteral(" "), true);
}

QByteArray AISHexCellBytes(const QString& LText)
{
    return THelperFunctions::HexToByteArr(LText);
}

QString AISHex(uint32_t LValue, int LDigits)
{
    // The precision of %X sets the least digit count, so AISHex(255, 4) gives 00FF.
    return QString::asprintf("%.*X", LDigits, LValue);
}

void AISAddDataWords(QList<TTestScriptType>& LEntries, const QByteArray& LBytes, const QString& LLabel)
{
    for (qsizetype i = 0; i < LBytes.size(); i += kBytesPerWord) {
        uint32_t word = 0;
        // Packs four bytes big-endian, zero past the end: bytes 01 02 03 04 05 give the entries
        // 01020304 and 05000000.
        for (qsizetype k = i; k < i + kBytesPerWord; ++k)
            word = (word << 8) | (k < LBytes.size() ? uint8_t(LBytes[k]) : 0u);
        LEntries.append({LLabel, AISHex(word, 8)});
    }
}
