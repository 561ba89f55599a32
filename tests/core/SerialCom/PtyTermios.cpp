/*
 * Lets the tests see line settings without relying on the serial port code to read them back. A
 * process-wide ioctl replacement copies each TCSETS2 request into gLastRequest under gRequestLock.
 * decode turns either that copy or the settings read back with TCGETS2 into a TLineState.
 * ForgetLineRequests must run before the code under test opens a port, so that LastLineRequest
 * cannot return an older request.
 */
#include "tests/core/SerialCom/PtyTermios.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>

#include <cstdarg>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex gRequestLock; // guards gLastRequest
std::optional<struct termios2> gLastRequest;

TLineState decode(const struct termios2& tio)
{
    TLineState state;
    // A speed without a B constant of its own arrives as BOTHER with the rate in c_ospeed, for
    // example 14400; any other code leaves Baud at 0.
    switch (tio.c_cflag & CBAUD) {
    case BOTHER: state.Baud = tio.c_ospeed; break;
    case B9600: state.Baud = 9600; break;
    case B19200: state.Baud = 19200; break;
    case B38400: state.Baud = 38400; break;
    case B115200: state.Baud = 115200; break;
    default: break;
    }
    state.DataBits = (tio.c_cflag & CSIZE) == CS7 ? 7 : (tio.c_cflag & CSIZE) == CS8 ? 8 : 0;
    state.ParityKindOdd = (tio.c_cflag & PARODD) != 0;
    state.ParityKindStick = (tio.c_cflag & CMSPAR) != 0;
    // CMSPAR turns odd and even into mark and space. PARENB with CMSPAR and PARODD reads as 'M',
    // and with CMSPAR alone as 'S'.
    if (!(tio.c_cflag & PARENB))
        state.Parity = 'N';
    else if (state.ParityKindStick)
        state.Parity = state.ParityKindOdd ? 'M' : 'S';
    else
        state.Parity = state.ParityKindOdd ? 'O' : 'E';
    state.StopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    state.CtsFlow = (tio.c_cflag & CRTSCTS) != 0;
    state.ParityCheck = (tio.c_iflag & INPCK) != 0;
    state.OutX = (tio.c_iflag & IXON) != 0;
    state.InX = (tio.c_iflag & IXOFF) != 0;
    state.Raw = !(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(tio.c_oflag & OPOST)
                && !(tio.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP));
    return state;
}

} // namespace

// This program's own ioctl: it notes every line-setting request and passes all calls to the kernel.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list args;
    va_start(args, request);
    const unsigned long argument = va_arg(args, unsigned long);
    va_end(args);
    if (request == TCSETS2) {
        std::lock_guard lock(gRequestLock);
        gLastRequest = *reinterpret_cast<const struct termios2*>(argument);
    }
    // The raw system call is used because calling ioctl by name here would resolve back to this
    // same function.
    return int(syscall(SYS_ioctl, fd, request, argument));
}

std::optional<TLineState> ReadLineState(int fd)
{
    struct termios2 tio {};
    // This also goes through the replacement above, which only forwards TCGETS2.
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return std::nullopt;
    return decode(tio);
}

std::optional<TLineState> LastLineRequest()
{
    std::lock_guard lock(gRequestLock);
    if (!gLastRequest)
        return std::nullopt;
    return decode(*gLastRequest);
}

void ForgetLineRequests()
{
    std::lock_guard lock(gRequestLock);
    gLastRequest.reset();
}
