/*
 * Tests for the whole-buffer read and write helpers, which return 0 on success or an errno value
 * on failure. They also test FileDescriptor, which owns one descriptor and closes it exactly once.
 * One test runs the writes in a child process whose write system calls are made to report no bytes
 * written.
 */
#include "common/core/FileDescriptor.h"
#include "common/core/FileIo.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace ardl;

namespace {

FileDescriptor openIn(const QTemporaryDir &dir, const char *name, int flags)
{
    // Every file opened here gets O_CLOEXEC and mode 0600; the last test reads that flag to tell
    // an open descriptor from a closed one.
    return FileDescriptor(::open(QFile::encodeName(dir.filePath(name)).constData(), flags | O_CLOEXEC, 0600));
}

} // namespace

TEST(FileIoTest, WholeReadsAndWritesAtAnOffsetAndTheEndOfTheFile)
{
    QTemporaryDir dir;
    FileDescriptor file = openIn(dir, "f", O_RDWR | O_CREAT);
    ASSERT_TRUE(file);
    ASSERT_EQ(WriteAll(file.get(), "hello", 5), 0);
    // Writing "J" at offset 0 overwrites the "h", so the file reads back "Jello".
    ASSERT_EQ(WriteAllAt(file.get(), "J", 1, 0), 0);

    char buffer[8] = {};
    EXPECT_EQ(ReadAllAt(file.get(), buffer, 5, 0), 0);
    EXPECT_EQ(QByteArray(buffer, 5), "Jello");
    // Asked for more than the file holds: a whole read fails, a read up to
    // the end says how much came.
    EXPECT_EQ(ReadAllAt(file.get(), buffer, 8, 2), EIO);
    qint64 got = -1;
    // From offset 2 of the five-byte file only three bytes remain, so got is 5 - 2 = 3 and the
    // result is still 0.
    EXPECT_EQ(ReadUpToAt(file.get(), buffer, 8, 2, got), 0);
    EXPECT_EQ(got, 3);
    EXPECT_EQ(QByteArray(buffer, 3), "llo");
    EXPECT_EQ(file.close(), 0);
    EXPECT_FALSE(file);
}

TEST(FileIoTest, FailuresGiveTheSystemsReason)
{
    QTemporaryDir dir;
    FileDescriptor readOnly = openIn(dir, "r", O_RDONLY | O_CREAT);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(WriteAll(readOnly.get(), "x", 1), EBADF);
    char c = 0;
    EXPECT_EQ(ReadAllAt(-1, &c, 1, 0), EBADF);
}

TEST(FileIoTest, AWriteThatMakesNoProgressIsAnErrorNotALoop)
{
    if (!test::ChildProcess::Supported())
        GTEST_SKIP() << "no system call filters here";
    QTemporaryDir dir;
    FileDescriptor file = openIn(dir, "f", O_RDWR | O_CREAT);
    ASSERT_TRUE(file);
    using Rule = test::SyscallRule;
    test::ChildProcess child({{SYS_write, Rule::Action::Return, 0}, {SYS_pwrite64, Rule::Action::Return, 0}}, [&] {
        const bool plain = WriteAll(file.get(), "abc", 3) == EIO;
        const bool positioned = WriteAllAt(file.get(), "abc", 3, 10) == EIO;
        // The child exits 0 only if both helpers gave up with EIO when each call wrote 0 bytes.
        return plain && positioned ? 0 : 1;
    });
    const test::ChildProcess::End end = child.wait();
    EXPECT_TRUE(end.ended) << "a write went on for ever";
    EXPECT_EQ(end.exitCode, 0);
}

TEST(FileDescriptorTest, ClosesOnceWhateverWayItGoes)
{
    QTemporaryDir dir;
    FileDescriptor first = openIn(dir, "a", O_RDWR | O_CREAT);
    const int fd = first.get();
    ASSERT_GE(fd, 0);
    FileDescriptor moved(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(moved.get(), fd);

    FileDescriptor other = openIn(dir, "b", O_RDWR | O_CREAT);
    const int otherFd = other.get();
    other = std::move(moved); // closes b's descriptor, takes a's
    EXPECT_EQ(other.get(), fd);
    // fcntl on a closed descriptor returns -1, which shows that the move assignment closed b.
    EXPECT_EQ(::fcntl(otherFd, F_GETFD), -1);

    const int released = other.release();
    EXPECT_FALSE(other);
    // release hands the descriptor over without closing it, so its FD_CLOEXEC flag can still be
    // read.
    EXPECT_EQ(::fcntl(released, F_GETFD), FD_CLOEXEC);
    other.reset(released);
    { FileDescriptor scoped(other.release()); }
    EXPECT_EQ(::fcntl(released, F_GETFD), -1);
}
