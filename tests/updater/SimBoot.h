#pragma once

// Helpers of the updater tests: the simulated bootloader's settings and call log, and device
// notifications injected in place of udev's.

#include "updater/Hid.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Points the simulated bootloader at a settings file and a call log of its own.
class TSimBoot {
public:
    TSimBoot()
    {
        qputenv("SIMBOOT_CONFIG", Path(QStringLiteral("config")).toLocal8Bit());
        qputenv("SIMBOOT_LOG", Path(QStringLiteral("log")).toLocal8Bit());
        Configure(QString());
    }

    ~TSimBoot()
    {
        qunsetenv("SIMBOOT_CONFIG");
        qunsetenv("SIMBOOT_LOG");
    }

    QString Path(const QString& name) const { return FDir.filePath(name); }

    void Configure(const QString& text) const
    {
        QFile file(Path(QStringLiteral("config")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toLatin1());
    }

    QStringList Log() const
    {
        QFile file(Path(QStringLiteral("log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void ClearLog() const { QFile::remove(Path(QStringLiteral("log"))); }

    // The decoded frames, in order ("frame version", "frame program :10...").
    QStringList Frames() const
    {
        QStringList frames;
        for (const QString& line : Log()) {
            if (line.startsWith(QLatin1String("frame ")))
                frames.append(line);
        }
        return frames;
    }

    int Count(const QString& line) const { return static_cast<int>(Log().count(line)); }

    int CountStarting(const QString& prefix) const
    {
        int n = 0;
        for (const QString& line : Log())
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    QTemporaryDir FDir;
};

// Stands in for udev: THid objects created while it lives register here, and tests inject events.
class TFakeNotifications {
public:
    struct TRegistration : IDeviceNotification {
        TFakeNotifications* Owner = nullptr;
        TDeviceChangeEvent Event;
        ~TRegistration() override
        {
            Owner->Live.removeOne(this);
            ++Owner->Unregistered;
        }
    };

    TFakeNotifications()
    {
        THid::SetDeviceNotificationFactory([this](TDeviceChangeEvent event) -> std::unique_ptr<IDeviceNotification> {
            auto registration = std::make_unique<TRegistration>();
            registration->Owner = this;
            registration->Event = std::move(event);
            Live.append(registration.get());
            ++Registered;
            return registration;
        });
    }

    ~TFakeNotifications() { THid::SetDeviceNotificationFactory(nullptr); }

    void Arrive(const QString& name = QStringLiteral("/dev/hidraw7")) { Deliver(DC_Arrival, name); }
    void Remove(const QString& name = QStringLiteral("/dev/hidraw7")) { Deliver(DC_Removed, name); }

    QList<TRegistration*> Live;
    int Registered = 0;
    int Unregistered = 0;

private:
    void Deliver(TDeviceChange change, const QString& name)
    {
        const QList<TRegistration*> now = Live;
        for (TRegistration* registration : now) {
            if (Live.contains(registration))
                registration->Event(change, name);
        }
    }
};

// Fails the test unless the simulated library, not a real hidapi, is what gets loaded.
inline void ExpectSimulatedLibrary()
{
    const QByteArray path = qgetenv("LD_LIBRARY_PATH");
    ASSERT_TRUE(path.contains("simboot")) << "run through CTest, which points LD_LIBRARY_PATH at the simulated bootloader";
}
