/*
 * Exercises TargetFolder, which writes files only below one root folder. Copying from an open
 * descriptor creates missing parent folders and keeps every byte and the modification time. A new
 * file gets its mode less the umask, while a replaced file keeps its old permissions. A write that
 * fails leaves the old file whole and no temporary behind. Paths that leave the root through "..",
 * a linked folder or a file used as a folder are refused with an errno value. The fixture lists
 * entries recursively to show exactly what was left.
 */
#include "common/core/TargetFolder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ardl;

namespace {

// All 256 byte values in order, so any byte the copy alters or drops shows in the comparison.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

timespec modifiedOf(const QString &path)
{
    // EXPECT rather than ASSERT, so a failed stat still returns a zeroed struct and the test goes
    // on.
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mtim;
}

int modeOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type bits.
    return int(st.st_mode & 07777);
}

// Copies the file at `source` as a sync copy does, through an open file.
int copy(TargetFolder &into, const QString &source, const QString &relative,
         TargetFolder::Write how = TargetFolder::Write::Replace)
{
    // If the source cannot be opened, the errno from open is returned (ENOENT for a missing file)
    // and the target is never touched.
    const FileDescriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    return in ? into.copyFile(in.get(), relative, how) : errno;
}

class TargetFolderTest : public test::TempDirTest {
protected:
    // Every entry below `folder`, files and folders, hidden ones included.
    QStringList entries(const QString &folder) const
    {
        QStringList out;
        QDir dir(path(folder));
        for (const QFileInfo &info :
             dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            out << info.fileName();
            // Linked folders are listed but not entered, so a link leading out of the folder
            // cannot bring outside entries into the list.
            if (info.isDir() && !info.isSymLink())
                for (const QString &inner : entries(folder + u'/' + info.fileName()))
                    out << info.fileName() + u'/' + inner;
        }
        return out;
    }
};

} // namespace

TEST_F(TargetFolderTest, CopiesEveryByteAndTheTimeIntoNewFolders)
{
    const QString source = writeFile(QStringLiteral("src/caf\xc3\xa9 one.bin"), everyByte());
    ::chmod(QFile::encodeName(source).constData(), 0640);
    // A time with milliseconds, so the nanosecond comparison below checks sub-second precision
    // too.
    test::SetFileTime(source, QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7, 890)));
    makeDir(QStringLiteral("dst"));

    TargetFolder into(path(QStringLiteral("dst")));
    EXPECT_EQ(into.entry(QStringLiteral("a b/c/d.bin")), TargetFolder::Entry::Missing);
    ASSERT_EQ(copy(into, source, QStringLiteral("a b/c/d.bin")), 0);
    EXPECT_EQ(readFile(QStringLiteral("dst/a b/c/d.bin")), everyByte());
    const timespec from = modifiedOf(source);
    const timespec to = modifiedOf(path(QStringLiteral("dst/a b/c/d.bin")));
    EXPECT_EQ(to.tv_sec, from.tv_sec);
    EXPECT_EQ(to.tv_nsec, from.tv_nsec);
    // umask(umask(0)) reads the current mask and restores it. With mask 077 the expected mode is
    // 0640 & ~077 = 0600; with 022 it stays 0640.
    EXPECT_EQ(modeOf(path(QStringLiteral("dst/a b/c/d.bin"))), 0640 & ~int(::umask(::umask(0))));
    EXPECT_EQ(into.entry(QStringLiteral("a b/c/d.bin")), TargetFolder::Entry::File);
    EXPECT_EQ(into.entry(QStringLiteral("a b/c")), TargetFolder::Entry::Folder);
    // No temporary file is left behind.
    EXPECT_EQ(entries(QStringLiteral("dst")), (QStringList{"a b", "a b/c", "a b/c/d.bin"}));

    // A large file goes through the kernel's copy in one piece.
    QByteArray large(5 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char((i * 7919) >> 3);
    const QString big = writeFile(QStringLiteral("src/big"), large);
    // Write::New, for a name that does not exist yet.
    ASSERT_EQ(copy(into, big, QStringLiteral("big copy"), TargetFolder::Write::New), 0);
    EXPECT_EQ(readFile(QStringLiteral("dst/big copy")), large);
}

TEST_F(TargetFolderTest, AReplacedFileKeepsItsPermissionsAndAFailureKeepsItWhole)
{
    const QString source = writeFile(QStringLiteral("new.txt"), "new content");
    const QString target = writeFile(QStringLiteral("dst/old.txt"), "old content");
    ::chmod(QFile::encodeName(target).constData(), 0604);

    TargetFolder into(path(QStringLiteral("dst")));
    ASSERT_EQ(copy(into, source, QStringLiteral("old.txt")), 0);
    EXPECT_EQ(readFile(QStringLiteral("dst/old.txt")), "new content");
    // The replaced file keeps its own 0604 rather than taking the source's mode.
    EXPECT_EQ(modeOf(target), 0604);

    // A write that fails halfway leaves the old file as it was.
    const int error = into.writeFile(
        QStringLiteral("old.txt"),
        [](int fd) {
            // The callback writes into the scratch file, then returns EIO. writeFile hands that
            // error back and discards the scratch file, as the listing below shows.
            EXPECT_EQ(::write(fd, "partial", 7), 7);
            return EIO;
        },
        TargetFolder::Write::Replace);
    EXPECT_EQ(error, EIO);
    EXPECT_EQ(readFile(QStringLiteral("dst/old.txt")), "new content");
    EXPECT_EQ(entries(QStringLiteral("dst")), QStringList{"old.txt"});

    // A missing source changes nothing either.
    EXPECT_EQ(copy(into, path(QStringLiteral("gone")), QStringLiteral("old.txt")), ENOENT);
    EXPECT_EQ(readFile(QStringLiteral("dst/old.txt")), "new content");
}

TEST_F(TargetFolderTest, NeverWritesOutsideItsFolder)
{
    const QString source = writeFile(QStringLiteral("a.txt"), "A");
    makeDir(QStringLiteral("dst"));
    makeDir(QStringLiteral("elsewhere"));
    // A link inside the folder that leads to a folder outside it.
    ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("elsewhere"))).constData(),
                        QFile::encodeName(path(QStringLiteral("dst/sub"))).constData()),
              0);
    writeFile(QStringLiteral("dst/plain"), "a file, not a folder");

    TargetFolder into(path(QStringLiteral("dst")));
    const int linked = copy(into, source, QStringLiteral("sub/a.txt"));
    // Depending on where the link is met, the refusal comes as ELOOP or ENOTDIR; either way
    // nothing reaches "elsewhere".
    EXPECT_TRUE(linked == ELOOP || linked == ENOTDIR) << linked;
    EXPECT_EQ(copy(into, source, QStringLiteral("plain/a.txt")), ENOTDIR);
    // Any ".." that climbs above the root is refused with EINVAL, including "x/../.." which first
    // goes down and then climbs out.
    EXPECT_EQ(copy(into, source, QStringLiteral("../a2.txt")), EINVAL);
    EXPECT_EQ(copy(into, source, QStringLiteral("x/../../a3.txt")), EINVAL);
    EXPECT_EQ(copy(into, source, QStringLiteral("..")), EINVAL);
    EXPECT_EQ(entries(QStringLiteral("elsewhere")), QStringList());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a2.txt"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a3.txt"))));

    // A folder in the way of a file is not replaced.
    makeDir(QStringLiteral("dst/taken"));
    EXPECT_EQ(into.entry(QStringLiteral("taken")), TargetFolder::Entry::Folder);
    // A folder standing where the file should go gives EISDIR, and the folder stays.
    EXPECT_EQ(copy(into, source, QStringLiteral("taken")), EISDIR);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("dst/taken"))).isDir());

    // A link as the file itself is replaced, not followed.
    const QString outside = writeFile(QStringLiteral("outside.txt"), "keep me");
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(path(QStringLiteral("dst/link.txt"))).constData()),
              0);
    EXPECT_EQ(into.entry(QStringLiteral("link.txt")), TargetFolder::Entry::File);
    // The link itself is swapped for a regular file: the file it pointed to keeps its contents,
    // and the entry stops being a link.
    ASSERT_EQ(copy(into, source, QStringLiteral("link.txt")), 0);
    EXPECT_EQ(readFile(QStringLiteral("outside.txt")), "keep me");
    EXPECT_EQ(readFile(QStringLiteral("dst/link.txt")), "A");
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("dst/link.txt"))).isSymLink());
}
