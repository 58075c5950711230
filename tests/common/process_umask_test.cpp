/*
 * Tests two things: reading the umask from the text of a process status file, and ProcessUmask
 * returning it without any umask system call.
 */
#include "common/core/ProcessUmask.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>

using namespace ardl;
using namespace ardl::test;

TEST(ProcessUmask, ReadFromTheStatusLineWhereThereIsOne)
{
    EXPECT_EQ(UmaskFromStatus("Name:\tardl20\nUmask:\t0027\nState:\tR (running)\n"), mode_t(027));
    EXPECT_EQ(UmaskFromStatus("Name:\tx\nUmask:\t0002"), mode_t(02));
    // Each input is refused for a different reason: no Umask line, "Umask:" not at the start of a
    // line, an empty value, and a digit 8 that is not octal.
    for (const char *status :
         {"Name:\tx\nState:\tR\n", "Name:\tUmask:\t0022\n", "Name:\tx\nUmask:\t\n", "Name:\tx\nUmask:\t0028\n"})
        EXPECT_EQ(UmaskFromStatus(status), std::nullopt) << status;
}

TEST(ProcessUmask, IsReadWithoutBeingChangedEvenForAMoment)
{
    if (!ChildProcess::Supported())
        GTEST_SKIP() << "no system call filters here";
    // Sets a known mask for the child to inherit and expect. The old mask is put back only after
    // the child has ended.
    const mode_t saved = ::umask(027);
    // Any change of the umask ends the child at once.
    ChildProcess child({{SYS_umask, SyscallRule::Action::Kill}}, [] { return ProcessUmask() == 027 ? 0 : 1; });
    const ChildProcess::End end = child.wait();
    ::umask(saved);
    // A kill by the filter shows as a nonzero signal. Exit code 1 means the value read was not
    // 027.
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.exitCode, 0);
}
