#pragma once

#include <cstdint>
#include <optional>

// Line settings as the kernel holds them, read through its own interface so the test does not trust
// the code under test to read them back.
struct TLineState {
    uint32_t Baud = 0; // 0 when the speed code is one this reader does not know
    int DataBits = 0;
    char Parity = '?'; // 'N', 'O', 'E', 'M' or 'S'
    bool ParityKindOdd = false;  // PARODD: odd or mark
    bool ParityKindStick = false; // CMSPAR: mark or space
    int StopBits = 0;
    bool CtsFlow = false;
    bool ParityCheck = false;
    bool OutX = false;
    bool InX = false;
    bool Raw = false; // no line editing, echo, signals or output processing
};

// On a pseudo-terminal's master side this reads the slave's settings. A pseudo-terminal keeps the
// speed, stop bits, parity kind and handshake, but always reports 8 data bits and no parity.
std::optional<TLineState> ReadLineState(int fd);

// The settings of the last request in this process to set a terminal's line (TCSETS2), as handed
// to the kernel: this shows the data bits and parity that a pseudo-terminal does not keep.
std::optional<TLineState> LastLineRequest();
void ForgetLineRequests();
