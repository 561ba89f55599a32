#pragma once

#include "core/SerialCom.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The serial port as this platform offers it (termios, poll, ioctl), shaped after what TSerialCom
// needs: an exclusive open of an existing terminal device, line settings, byte reads and packet
// writes with time-outs, and the modem status. Reads and writes can be woken from any thread by
// Interrupt so a close never waits for a time-out. Apart from Interrupt, one thread at a time.
class TPosixSerialPort {
public:
    // Modem status bits, numbered as the status word of TSerialCom keeps them.
    static constexpr uint32_t kModemCTS = 0x0010;
    static constexpr uint32_t kModemDSR = 0x0020;
    static constexpr uint32_t kModemRing = 0x0040;
    static constexpr uint32_t kModemRLSD = 0x0080;

    TPosixSerialPort();
    ~TPosixSerialPort();
    TPosixSerialPort(const TPosixSerialPort&) = delete;
    TPosixSerialPort& operator=(const TPosixSerialPort&) = delete;

    // "/dev/" + the port name; a name that begins with "/" is a path already ("/dev/pts/3").
    static QString DevicePath(const QString& LPortName);

    // Opens a terminal device for reading and writing; anything else is refused (ENOTTY).
    // Returns 0 or the errno of the failure.
    int Open(const QString& LPath);
    void Close();
    bool IsOpen() const { return FFd >= 0; }

    // Applies the line settings and handshake; like the control block calls, failures are ignored
    // (a pseudo-terminal has no modem lines).
    void Configure(const TPortSettings& LSettings);

    // Waits up to LTimeoutMs for one byte. A device that has gone (see HungUp) returns at once; a
    // port failing otherwise waits the time out just the same, so a caller that polls does not spin.
    // Interrupt ends the wait early.
    bool ReadByte(uint8_t& LByte, int LTimeoutMs);
    // The device behind the port has gone (a pulled USB adapter, the other end of a pseudo-terminal
    // closed): the line hung up or reported an error, or a read failed with EIO or ENXIO. Stays so
    // until the next Open.
    bool HungUp() const { return FHungUp; }

    // Writes LData within LTimeoutMs; returns the number of bytes written.
    qint64 Write(const QByteArray& LData, int LTimeoutMs);

    // The modem lines, or nothing when the device has none.
    std::optional<uint32_t> ModemStatus();

    // Any thread: wakes a read or write in progress, and every later one until the next Open.
    void Interrupt();
    // Any thread: ends a read that waits for a byte (or the next one) once, as if nothing came, so
    // a queued write need not wait for the read's time-out.
    void Kick();

private:
    void WaitInterruptible(int LTimeoutMs);
    void DrainInterrupt();

    int FFd = -1;
    int FWakeFd = -1; // an eventfd: readable while an interrupt is pending
    int FKickFd = -1; // an eventfd: readable while a kick is pending; a read takes it
    bool FHungUp = false;
    // Bytes already fetched from the device and not yet handed out by ReadByte.
    QByteArray FReadBuffer;
    qsizetype FReadPos = 0;
};
