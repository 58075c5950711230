/*
 * Tests how scratch files are named, how leftovers are swept, and how a TemporaryFile is created
 * and then placed. A scratch name must match one exact pattern. SweepTemporaries removes only
 * regular files with such a name that no process holds an exclusive flock on, and returns how many
 * it removed. A TemporaryFile is created in a folder descriptor and written through fd(). It is
 * then placed under a name either only if that name is free, or over an existing file; a
 * TemporaryFile that is never placed leaves no entry. The same scenario runs here and again in a
 * child whose filter makes O_TMPFILE opens fail, which exercises the named fallback.
 */
#include "common/core/TemporaryFile.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace ardl;
using namespace ardl::test;

namespace {

// Files of a file system without unnamed files: open with O_TMPFILE fails.
const SyscallRule NoUnnamedFiles{SYS_openat, SyscallRule::Action::Return, EOPNOTSUPP, 2, O_TMPFILE & ~O_DIRECTORY};

class TemporaryFileTest : public TempDirTest {
protected:
    FileDescriptor folder() const
    {
        // A read-only folder descriptor, the form that create and SweepTemporaries take.
        return FileDescriptor(::open(QFile::encodeName(path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    // Every entry of the folder, hidden ones included.
    QStringList entries() const
    {
        // QDir::System is needed so the fifo made by the sweep test appears in the listing.
        return QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                                      QDir::Name);
    }
};

} // namespace

TEST(TemporaryLeafNames, OnlyTheNamesGivenForScratchFilesReadAsThem)
{
    const QByteArray scratch = TemporaryLeafName();
    EXPECT_TRUE(IsTemporaryLeafName(scratch)) << scratch.constData();
    // Two calls give different names. From the names refused below, the pattern is ".ardl-",
    // exactly 16 lowercase hex digits, then ".tmp", with nothing before or after.
    EXPECT_NE(scratch, TemporaryLeafName());
    EXPECT_FALSE(IsTemporaryLeafName(KeptLeafName()));
    for (const char *name : {".ardl-0123456789ABCDEF.tmp", ".ardl-0123456789abcde.tmp", ".ardl-0123456789abcdef0.tmp",
                             "ardl-0123456789abcdef.tmp", ".ardl-0123456789abcdef.tmp~", ".ardl-0123456789abcdeg.tmp"})
        EXPECT_FALSE(IsTemporaryLeafName(name)) << name;
    EXPECT_TRUE(IsTemporaryLeafName(".ardl-0123456789abcdef.tmp"));
}

TEST_F(TemporaryFileTest, ASweepRemovesOnlyLeftoversThatNoRunHolds)
{
    const QString left = QStringLiteral(".ardl-00000000000000a1.tmp");
    const QString held = QStringLiteral(".ardl-00000000000000a2.tmp");
    writeFile(left, "left by a run cut short");
    writeFile(held, "being written");
    const FileDescriptor holder(::open(QFile::encodeName(path(held)).constData(), O_RDONLY | O_CLOEXEC));
    // The exclusive flock stands for a run that is still writing this file, so the sweep must
    // leave it.
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
    // Names that are not ours, or not files, stay whatever they hold.
    writeFile(QStringLiteral(".ardl-00000000000000a3.keep"), "a user's file moved aside");
    writeFile(QStringLiteral(".ardl-00000000000000A4.tmp"), "not a name we give");
    writeFile(QStringLiteral("outside.txt"), "pointed at");
    makeDir(QStringLiteral(".ardl-00000000000000a5.tmp"));
    ASSERT_EQ(
        ::symlink("outside.txt", QFile::encodeName(path(QStringLiteral(".ardl-00000000000000a6.tmp"))).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral(".ardl-00000000000000a7.tmp"))).constData(), 0600), 0);

    const FileDescriptor dir = folder();
    // Only a1 qualifies. a2 is locked, a3 has another suffix, A4 has an uppercase digit, a5 is a
    // folder, a6 is a link and a7 is a fifo. The link is not followed, as the outside file's
    // contents show.
    EXPECT_EQ(SweepTemporaries(dir.get()), 1);
    EXPECT_EQ(entries(), (QStringList{".ardl-00000000000000A4.tmp", ".ardl-00000000000000a2.tmp",
                                      ".ardl-00000000000000a3.keep", ".ardl-00000000000000a5.tmp",
                                      ".ardl-00000000000000a6.tmp", ".ardl-00000000000000a7.tmp", "outside.txt"}));
    EXPECT_EQ(readFile(QStringLiteral("outside.txt")), "pointed at");
    // Sweeping again reads the folder again from its start.
    writeFile(left, "left again");
    // The same descriptor finds the recreated leftover, so each sweep reads the folder from its
    // start rather than from where the last one stopped.
    EXPECT_EQ(SweepTemporaries(dir.get()), 1);
    EXPECT_FALSE(QFile::exists(path(left)));
}

TEST_F(TemporaryFileTest, AFileTakesItsNameOnlyWholeAndNeverInThePlaceOfAnother)
{
    const FileDescriptor dir = folder();
    writeFile(QStringLiteral("taken"), "someone's");
    // Unnamed where the file system has them (here), named where not (the
    // child's file system): the same outcomes, and nothing else left.
    const auto scenario = [&] {
        int failures = 0;
        TemporaryFile file;
        // Each step adds 1 on failure. The lambda's result becomes the child's exit code, so 0
        // means every step went as expected.
        failures += file.create(dir.get(), 0640) != 0;
        failures += ::write(file.fd(), "new", 3) != 3;
        failures += file.placeAsNew("fresh") != 0;
        TemporaryFile refused;
        failures += refused.create(dir.get(), 0640) != 0;
        failures += ::write(refused.fd(), "refused", 7) != 7;
        // placeAsNew refuses an existing name with EEXIST and leaves "taken" as it was. The
        // refused scratch file then goes when its object does.
        failures += refused.placeAsNew("taken") != EEXIST;
        TemporaryFile other;
        failures += other.create(dir.get(), 0600) != 0;
        failures += ::write(other.fd(), "over", 4) != 4;
        // placeOver replaces the existing "taken" with this file's contents.
        failures += other.placeOver("taken") != 0;
        TemporaryFile dropped;
        // Created and never placed: the listing afterwards shows its file is gone.
        failures += dropped.create(dir.get(), 0600) != 0;
        return failures;
    };
    EXPECT_EQ(scenario(), 0);
    EXPECT_EQ(entries(), (QStringList{"fresh", "taken"}));
    EXPECT_EQ(readFile(QStringLiteral("fresh")), "new");
    EXPECT_EQ(readFile(QStringLiteral("taken")), "over");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("fresh"))).constData(), &st), 0);
    const mode_t umask = ::umask(0);
    ::umask(umask);
    EXPECT_EQ(st.st_mode & 0777, 0640 & ~umask); // its own mode, less the umask

    if (!ChildProcess::Supported())
        GTEST_SKIP() << "no system call filters here";
    // Undoes the first run's results, so the child starts from the same folder state.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("fresh"))));
    writeFile(QStringLiteral("taken"), "someone's");
    ChildProcess child({NoUnnamedFiles}, scenario);
    const ChildProcess::End end = child.wait();
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(entries(), (QStringList{"fresh", "taken"}));
    EXPECT_EQ(readFile(QStringLiteral("fresh")), "new");
    EXPECT_EQ(readFile(QStringLiteral("taken")), "over");
}
