#pragma once

#include <QByteArray>
#include <QString>

// Files that replace others: the new bytes go to a file beside the old one, which takes its place
// only once every byte is written and on the disk. Qt's QSaveFile is not enough: it buffers the
// write, and when the buffered bytes fail at its flush (a full disk, the file size limit) its commit
// still renames the cut file over the old one and reports success; nor does it keep the system's
// reason for a failure.
class TWholeFile {
public:
    // Writes the bytes as the file (the target of a symbolic link); false when any part of it fails,
    // the old file then as it was and nothing left beside it, and LError (when given) then holds the
    // system's reason ("No space left on device", "Read-only file system", "Permission denied",
    // "File too large"). An existing file that may not be written is not replaced, though its folder
    // may be written.
    static bool Write(const QString& LFilename, const QByteArray& bytes, QString* LError = nullptr);

    // Writes every byte to the open file, through short writes and interruptions; false with errno
    // set when a write fails.
    static bool WriteAll(int fd, const QByteArray& bytes);

    // The system's words for an error number.
    static QString SystemReason(int LError);
};
