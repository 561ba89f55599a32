#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// A date-time as the stations' tools count it: days since 30 December 1899, fraction is the time of day.
using TDateTime = double;

struct TJoinBits {
    uint64_t Value = 0; // only the low 32 bits are packed
    int32_t Length = 0; // 0 to 32
};

using TByteArray = QByteArray;

class THelperFunctions {
public:
    THelperFunctions() = delete;

    static QByteArray JoinBits(const QList<TJoinBits>& list);
    static QByteArray JoinByteArrays(const QByteArray& LArr1, const QByteArray& LArr2);
    static QList<uint32_t> ExtractBits(const QByteArray& bitArray, const QList<int32_t>& bitCnt);
    static QString ByteArrToStr(const QByteArray& arr);
    static QByteArray StrToByteArr(const QString& str);
    static QString ByteArrToHex(const QByteArray& arr, const QString& sep, bool upcase);
    static QByteArray HexToByteArr(const QString& str);
    static TDateTime UTCToLocalTime(TDateTime AValue);
    static TDateTime LocalTimeToUTC(TDateTime AValue);
    static bool StrToBool(const QString& LValue);
    // Whether the text is one StrToBool reads, "TRUE" or "FALSE" in any letter case.
    static bool IsBoolStr(const QString& LValue);
    static QString BoolToStr(bool LValue);
    static QString LedingZeroes(uint64_t LVal, int32_t LDigits);

    // Nearest integer with halves to even, the rounding used wherever the system rounds.
    static int64_t RoundHalfEven(double value);
};
