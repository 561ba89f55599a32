/*
 * Drives a Linux serial port through a non-blocking descriptor. Open claims a terminal device
 * exclusively, Configure applies raw settings and any baud rate through termios2, ReadByte hands
 * out bytes from a read buffer, and Write loops until all is sent or its time runs out. The waits
 * poll the port together with an eventfd that Interrupt raises and keeps raised until the next
 * Open drains it; ReadByte also polls a second eventfd raised by Kick, which ends one read only. A
 * hang-up is reported once, and later reads wait out their time.
 */
#include "core/PosixSerialPort.h"

// The kernel's termios2 carries any baud rate; glibc's <termios.h> cannot be mixed with it.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Bytes per read; ReadByte returns them one by one from the buffer before it reads again.
constexpr qsizetype kReadChunk = 4096;

struct TBaudCode {
    uint32_t Rate;
    unsigned Code;
};

// Rates that have their own speed code. Any other rate, such as 250000, is sent as BOTHER with the
// rate in c_ispeed and c_ospeed.
constexpr TBaudCode kStandardBauds[] = {
    {50, B50},         {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},       {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

using TClock = std::chrono::steady_clock;

int remainingMs(TClock::time_point deadline)
{
    // Clamped at 0, because a negative poll time-out would mean waiting forever.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    return left > 0 ? int(left) : 0;
}

void setModemLine(int fd, int line, bool on)
{
    // TIOCMBIS raises the line and TIOCMBIC drops it; a failure is ignored.
    ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line);
}

} // namespace

TPosixSerialPort::TPosixSerialPort()
{
    // A failed eventfd leaves -1, which the guards below test for and which poll ignores.
    FWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    FKickFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

TPosixSerialPort::~TPosixSerialPort()
{
    Close();
    if (FWakeFd >= 0)
        ::close(FWakeFd);
    if (FKickFd >= 0)
        ::close(FKickFd);
}

QString TPosixSerialPort::DevicePath(const QString& LPortName)
{
    if (LPortName.startsWith(QLatin1Char('/')))
        return LPortName;
    return QStringLiteral("/dev/") + LPortName;
}

int TPosixSerialPort::Open(const QString& LPath)
{
    Close();
    // Clears an Interrupt still pending from before, which would otherwise end the first wait at
    // once.
    DrainInterrupt();
    const QByteArray path = LPath.toLocal8Bit();
    // Non-blocking: waits are done by poll with their own time-outs. No controlling terminal.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // Errors come back as errno values, and 0 means the port is open.
    if (fd < 0)
        return errno;
    // Only a terminal device is a port; writing station traffic into any other file would spoil it.
    if (!isatty(fd)) {
        // Some systems report EINVAL instead of ENOTTY for a device that is not a terminal;
        // callers see ENOTTY either way.
        const int error = errno == EINVAL ? ENOTTY : errno;
        ::close(fd);
        return error;
    }
    // Nobody else may open the port while we hold it.
    ioctl(fd, TIOCEXCL);
    // Discards input and output left from an earlier user of the port.
    ioctl(fd, TCFLSH, TCIOFLUSH);
    FFd = fd;
    // A new port has not hung up yet, and bytes from the old port must not be handed out.
    FHungUp = false;
    FReadBuffer.clear();
    FReadPos = 0;
    return 0;
}

void TPosixSerialPort::Close()
{
    if (FFd < 0)
        return;
    // Releases the exclusive claim before closing.
    ioctl(FFd, TIOCNXCL);
    ::close(FFd);
    FFd = -1;
    FReadBuffer.clear();
    FReadPos = 0;
}

void TPosixSerialPort::Configure(const TPortSettings& LSettings)
{
    if (FFd < 0)
        return;
    struct termios2 tio {};
    if (ioctl(FFd, TCGETS2, &tio) != 0)
        return;
    const TComFlags& flags = LSettings.Flags;

    // Raw bytes in both directions.
    tio.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    // Input parity is checked only when the flags ask for it.
    if (flags.Parity)
        tio.c_iflag |= INPCK;
    if (flags.OutX)
        tio.c_iflag |= IXON;
    if (flags.InX)
        tio.c_iflag |= IXOFF;
    tio.c_oflag &= ~tcflag_t(OPOST);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // With VMIN and VTIME at 0 a read returns what is there at once, and the waiting is left to
    // poll.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;

    // Clears the baud fields of both directions; an input field of 0 makes the input speed follow
    // the output speed.
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= CREAD | CLOCAL;
    // Any size other than 7 bits is sent as 8.
    tio.c_cflag |= LSettings.DataBits == DataBits_7 ? CS7 : CS8;
    switch (LSettings.Parity) {
    case Parity_None: break;
    case Parity_Odd: tio.c_cflag |= PARENB | PARODD; break;
    case Parity_Even: tio.c_cflag |= PARENB; break;
    // CMSPAR fixes the parity bit: with PARODD it is 1 (mark), and without it 0 (space).
    case Parity_Mark: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Parity_Space: tio.c_cflag |= PARENB | CMSPAR; break;
    }
    // A UART here knows one or two stop bits only; 1.5 is sent as 2 (the receiver accepts both).
    if (LSettings.StopBits != StopBits_1)
        tio.c_cflag |= CSTOPB;
    // Hardware flow control is used when either CTS output flow or RTS handshake is asked for.
    if (flags.OutxCtsFlow || flags.RtsControl == RTSControl_Handshake)
        tio.c_cflag |= CRTSCTS;

    unsigned code = BOTHER;
    for (const TBaudCode& baud : kStandardBauds) {
        if (baud.Rate == LSettings.BaudRate) {
            code = baud.Code;
            break;
        }
    }
    tio.c_cflag |= code; // the input speed follows the output speed
    tio.c_ispeed = LSettings.BaudRate;
    tio.c_ospeed = LSettings.BaudRate;
    // The result is not checked, and the modem lines below are set in any case.
    ioctl(FFd, TCSETS2, &tio);

    // DTR and RTS handshake by the line itself are not offered here: such a line is held high.
    setModemLine(FFd, TIOCM_DTR, flags.DtrControl != DTRControl_Disable);
    setModemLine(FFd, TIOCM_RTS, flags.RtsControl == RTSControl_Enable || flags.RtsControl == RTSControl_Handshake);
}

bool TPosixSerialPort::ReadByte(uint8_t& LByte, int LTimeoutMs)
{
    // Buffered bytes are served without a system call.
    if (FReadPos < FReadBuffer.size()) {
        LByte = uint8_t(FReadBuffer[FReadPos++]);
        return true;
    }
    const auto deadline = TClock::now() + std::chrono::milliseconds(LTimeoutMs);
    if (FFd < 0) {
        // On a closed port the time is waited out, ending early on Interrupt, so a polling caller
        // does not spin.
        WaitInterruptible(LTimeoutMs);
        return false;
    }
    for (;;) {
        pollfd fds[3] = {{FFd, POLLIN, 0}, {FWakeFd, POLLIN, 0}, {FKickFd, POLLIN, 0}};
        // The time left shrinks across EINTR retries, so the whole call keeps a single deadline.
        const int ready = poll(fds, 3, remainingMs(deadline));
        if (ready == 0)
            return false;
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Interrupt is not consumed, so every later wait also ends at once until Open drains it.
        if (fds[1].revents != 0)
            return false;
        // Kick is consumed here, so it ends this one read only.
        if (fds[2].revents != 0) {
            eventfd_t value = 0;
            eventfd_read(FKickFd, &value);
            return false;
        }
        const short revents = fds[0].revents;
        const bool lineDown = (revents & (POLLHUP | POLLERR)) != 0;
        if (revents & (POLLIN | POLLHUP | POLLERR)) {
            // What the device sent before it went is still taken.
            FReadBuffer.resize(kReadChunk);
            const ssize_t got = ::read(FFd, FReadBuffer.data(), size_t(kReadChunk));
            if (got > 0) {
                FReadBuffer.resize(got);
                // The rest of what was read stays buffered for the next calls.
                FReadPos = 1;
                LByte = uint8_t(FReadBuffer[0]);
                return true;
            }
            const int error = got < 0 ? errno : 0;
            FReadBuffer.clear();
            FReadPos = 0;
            if (lineDown || error == EIO || error == ENXIO) {
                if (FHungUp)
                    break; // told once already: a caller that keeps polling must not spin
                FHungUp = true;
                return false; // the caller closes the port: nothing to wait for
            }
            // The port signalled readiness but there is nothing to read yet, so poll again.
            if (error == EAGAIN || error == EINTR)
                continue;
        }
        break; // end of file, or a port that fails otherwise
    }
    // A dead port answers at once; wait the read out so a polling caller does not spin.
    WaitInterruptible(remainingMs(deadline));
    return false;
}

qint64 TPosixSerialPort::Write(const QByteArray& LData, int LTimeoutMs)
{
    if (FFd < 0)
        return 0;
    const auto deadline = TClock::now() + std::chrono::milliseconds(LTimeoutMs);
    qint64 written = 0;
    while (written < LData.size()) {
        // Writes as much as the driver takes, and the next pass goes on from where this write
        // stopped.
        const ssize_t put = ::write(FFd, LData.constData() + written, size_t(LData.size() - written));
        if (put > 0) {
            written += put;
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno != EAGAIN)
            break;
        // A full buffer or a write of 0 bytes: wait for room, using the time left of the single
        // deadline for the whole data.
        pollfd fds[2] = {{FFd, POLLOUT, 0}, {FWakeFd, POLLIN, 0}};
        const int ready = poll(fds, 2, remainingMs(deadline));
        // A time-out, a poll failure, Interrupt or a broken line ends the loop, and the count
        // written so far is returned, which may be short.
        if (ready == 0 || (ready < 0 && errno != EINTR) || fds[1].revents != 0)
            break;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            break;
    }
    return written;
}

std::optional<uint32_t> TPosixSerialPort::ModemStatus()
{
    int lines = 0;
    // nullopt for a closed port or a failed query.
    if (FFd < 0 || ioctl(FFd, TIOCMGET, &lines) != 0)
        return std::nullopt;
    uint32_t status = 0;
    if (lines & TIOCM_CTS)
        status |= kModemCTS;
    if (lines & TIOCM_DSR)
        status |= kModemDSR;
    if (lines & TIOCM_RNG)
        status |= kModemRing;
    // Carrier detect is reported as the RLSD bit.
    if (lines & TIOCM_CAR)
        status |= kModemRLSD;
    return status;
}

void TPosixSerialPort::Interrupt()
{
    // The eventfd counter stays non-zero until it is drained, so one call ends every wait until
    // the next Open.
    if (FWakeFd >= 0)
        eventfd_write(FWakeFd, 1);
}

void TPosixSerialPort::Kick()
{
    // Ends only the current or next ReadByte; Write and WaitInterruptible do not watch this
    // descriptor.
    if (FKickFd >= 0)
        eventfd_write(FKickFd, 1);
}

void TPosixSerialPort::WaitInterruptible(int LTimeoutMs)
{
    const auto deadline = TClock::now() + std::chrono::milliseconds(LTimeoutMs);
    for (;;) {
        pollfd wake{FWakeFd, POLLIN, 0};
        // Only the wake descriptor is watched; with FWakeFd at -1 this simply sleeps for the time.
        const int ready = poll(&wake, 1, remainingMs(deadline));
        // Returns on a wake, a time-out or any error other than EINTR; EINTR retries with the time
        // left.
        if (ready >= 0 || errno != EINTR)
            return;
    }
}

void TPosixSerialPort::DrainInterrupt()
{
    eventfd_t value = 0;
    // Reading a non-blocking eventfd resets its counter to 0, and does not block when the counter
    // is already 0.
    if (FWakeFd >= 0)
        eventfd_read(FWakeFd, &value);
}
