#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder for file tests, removed with the object.
class TTestFolder {
public:
    bool IsValid() const { return FDir.isValid(); }
    QString Root() const { return FDir.path(); }
    QString Path(const QString& name) const { return FDir.filePath(name); }
    // Writes the bytes to the file, replacing it; false when that fails.
    bool Write(const QString& name, const QByteArray& bytes) const;
    // The file's bytes, or "<missing>" when it cannot be read.
    QByteArray Read(const QString& name) const;

private:
    QTemporaryDir FDir;
};
