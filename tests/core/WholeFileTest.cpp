// A file that replaces another is written whole or not at all: under a file size limit below the new
// file's size, the old file stays byte for byte and nothing is left beside it. Qt's QSaveFile alone
// buffered the small writes, failed at its flush and still renamed the cut file over the old one.

#include "core/WholeFile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFolder.h"
#include "tests/support/UnwritableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

QStringList Files(const TTestFolder& folder)
{
    return QDir(folder.Root()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(WholeFile, AWriteThatDoesNotFitLeavesTheOldFileAndNothingBesideIt)
{
    const struct {
        const char* what;
        rlim_t limit;
        qsizetype size;
    } cases[] = {
        {"a small file, all in Qt's buffer", 1024, 2000},
        {"one byte too many", 1024, 1025},
        {"a file larger than Qt's buffer", 4096, 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTestFolder folder;
        const QByteArray old(1810, 'o');
        ASSERT_TRUE(folder.Write("buoy1.ini", old));
        bool written = true;
        QString reason;
        {
            TFileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.IsSet());
            written = TWholeFile::Write(folder.Path("buoy1.ini"), QByteArray(c.size, 'n'), &reason);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EFBIG))) << "the system's reason";
        EXPECT_EQ(folder.Read("buoy1.ini"), old);
        EXPECT_EQ(Files(folder), QStringList{"buoy1.ini"});

        // Nor is a new file made of what fitted.
        {
            TFileSizeLimit limit(c.limit);
            written = TWholeFile::Write(folder.Path("new.ini"), QByteArray(c.size, 'n'), &reason);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_FALSE(QFileInfo::exists(folder.Path("new.ini")));
        EXPECT_EQ(Files(folder), QStringList{"buoy1.ini"});
    }
}

TEST(WholeFile, AWriteThatFitsReplacesTheFileAndKeepsItsPermissions)
{
    TTestFolder folder;
    ASSERT_TRUE(folder.Write("s.ini", "old"));
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(folder.Path("s.ini"), permissions));
    {
        TFileSizeLimit limit(1024);
        EXPECT_TRUE(TWholeFile::Write(folder.Path("s.ini"), QByteArray(1024, 'n')));
    }
    EXPECT_EQ(folder.Read("s.ini"), QByteArray(1024, 'n'));
    // Owner, group and others; Qt adds the flags of the user who asks.
    EXPECT_EQ(QFile::permissions(folder.Path("s.ini")) & QFileDevice::Permissions(0x7077), permissions);
    EXPECT_TRUE(TWholeFile::Write(folder.Path("empty.ini"), QByteArray()));
    EXPECT_EQ(folder.Read("empty.ini"), QByteArray());
    EXPECT_EQ(Files(folder), QStringList({"empty.ini", "s.ini"}));

    // Through a symbolic link: the file it names takes the bytes, the link stays.
    ASSERT_TRUE(QFile::link(folder.Path("s.ini"), folder.Path("link.ini")));
    EXPECT_TRUE(TWholeFile::Write(folder.Path("link.ini"), "linked"));
    EXPECT_EQ(folder.Read("s.ini"), "linked");
    EXPECT_TRUE(QFileInfo(folder.Path("link.ini")).isSymLink());
}

// A write that fails says why in the system's words, for the user to act on, and leaves the old file
// as it was; Qt's words ("Existing file ... is not writable") gave no reason, or none at all.
TEST(WholeFile, AFailedWriteGivesTheSystemsReason)
{
    TTestFolder folder;
    ASSERT_TRUE(folder.Write("kept.ini", "old"));
    ASSERT_TRUE(QDir().mkdir(folder.Path("folder.ini")));
    const TUnwritableFile readOnly(folder.Path("kept.ini"));
    const struct {
        const char* what;
        QString path;
        int reason;
    } cases[] = {
        {"a read-only file", folder.Path("kept.ini"), readOnly.Reason()},
        {"a missing folder", folder.Path("no/such/folder/s.ini"), ENOENT},
        {"a folder where the file would be", folder.Path("folder.ini"), EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reason == 0)
            continue; // told below
        QString reason;
        EXPECT_FALSE(TWholeFile::Write(c.path, "new", &reason));
        EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(c.reason)));
    }
    EXPECT_EQ(folder.Read("kept.ini"), "old");
    EXPECT_EQ(Files(folder), QStringList{"kept.ini"});
    if (readOnly.Reason() == 0)
        GTEST_SKIP() << "this user cannot make a file read-only in " << folder.Root().toStdString();
}

} // namespace
