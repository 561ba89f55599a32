#pragma once

// Helpers shared by the fuzz targets.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// An invariant of a parser that must hold for every input. A failure aborts, so libFuzzer keeps
// the input as a finding and the test build's run of the corpus fails.
#define FUZZ_CHECK(cond) ((cond) ? void(0) : FuzzFail(#cond, __FILE__, __LINE__))
[[noreturn]] void FuzzFail(const char* what, const char* file, int line);

inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as text of one character per byte, as the serial line and the hub see it.
inline QString FuzzLatin1(const uint8_t* data, size_t size)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The lines of a text: split at LF, a CR in front of the LF removed.
QStringList FuzzLines(const QString& text);

// The core application some code needs (timers, the main thread's identity); made once, on the
// thread that runs the inputs.
void FuzzEnsureApplication();

// A path in a temporary folder that lives as long as the process.
QString FuzzTempPath(const QString& name);
// Writes the bytes to that path, replacing the file; false when that fails.
bool FuzzWriteFile(const QString& path, const QByteArray& bytes);
