#pragma once

#include <QString>
#include <cstdint>

// One AIS message 6, 8 or 25 that the station is to broadcast once, as the single message page
// composes it.
struct TSingleMessage {
    bool Valid = false;
    uint32_t SourceMMSI = 0;
    uint32_t DestMMSI = 0;
    uint8_t MsgID = 0;
    uint8_t Channel = 0; // 0 no preference, 1 channel A, 2 channel B, 3 both
    QString Data;        // the armoured payload
    bool Addressed = false;
    uint8_t FillBits = 0;
    bool DACFI = false; // the payload begins with DAC and FI; the MEB binary flag

    bool operator==(const TSingleMessage&) const = default;
};

// One converted ABM or BBM sentence.
struct TMsgPart {
    bool IsABM = false;
    uint8_t SeqID = 0;
    uint8_t Channel = 0;
    uint8_t MsgID = 0;
    uint32_t DestMMSI = 0;
    QString Data;
    uint8_t FillBits = 0;

    bool operator==(const TMsgPart&) const = default;
};
