/*
 * Tests SplitFile. It cuts a source file into parts named by PartFileName, and the first part has
 * its own size limit. It also writes a merge shell script, named by MergeScriptName, that rebuilds
 * the file. A split never replaces an existing file, and on failure it removes only the parts that
 * are still its own; a temporary left by a killed run is removed by the next split. ChildProcess
 * runs splits under system-call rules to force failures that are hard to cause otherwise. The
 * script tests cover rebuilding, refusing to replace without -f, checking each part's size, and
 * writing only through a temporary file of its own.
 */
#include "platform/splitlib/NewFile.h"
#include "platform/splitlib/SplitFile.h"
#include "platform/splitlib/SplitLayout.h"
#include "support/ChildProcess.h"
#include "support/FileContent.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace ardl;
using namespace ardl::test;

namespace {

class SplitFileTest : public TempDirTest {
protected:
    // out ends in '/' so file names can be appended directly.
    void SetUp() override { out = makeDir(QStringLiteral("out")) + u'/'; }

    // Every entry of the destination, hidden ones included.
    QStringList entries() const
    {
        // Sorted by name so lists compare in a fixed order; hidden entries are included so that
        // leftover temporaries show up.
        return QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Concatenates the parts in the order the result lists them; for a good split this equals the
    // source.
    QByteArray joinedParts(const SplitFileOutput &result) const
    {
        QByteArray joined;
        for (const QString &part : result.parts) {
            QFile f(part);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << part.toStdString();
            joined += f.readAll();
        }
        return joined;
    }

    // Runs the merge script with `args`; returns its exit code.
    int runScript(const QString &script, const QStringList &args = {}) const
    {
        QProcess sh;
        sh.setWorkingDirectory(path());   // not the destination: the script finds its folder
        sh.start(QStringLiteral("/bin/sh"), QStringList{script} + args);
        sh.waitForFinished(60000);
        // A crash reports -1 so it can never pass as a clean exit.
        return sh.exitStatus() == QProcess::NormalExit ? sh.exitCode() : -1;
    }

    QString out;
};

} // namespace

// Lengths around the part size P: 0 gives no parts, P-1 and P give one part, and P+1 gives P then
// 1; the first-part and other-part limits are both P here.
TEST_F(SplitFileTest, PartsAtTheEdgesOfThePartSize)
{
    constexpr qint64 P = 1000;
    const struct {
        qint64 length;
        std::vector<qint64> sizes;
    } cases[] = {
        {0, {}}, {1, {1}}, {P - 1, {P - 1}}, {P, {P}}, {P + 1, {P, 1}}, {3 * P, {P, P, P}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        // The seed varies with the length so each case's content differs.
        const QByteArray content = PatternBytes(c.length, quint32(c.length));
        const QString source = writeFile(QStringLiteral("in/f%1.bin").arg(c.length), content);
        const QString base = QStringLiteral("f%1").arg(c.length);
        // Arguments: source, original file name, destination, base name, first-part size,
        // other-part size.
        const SplitFileOutput result = SplitFile(source, base + QStringLiteral(".bin"), out, base, P, P);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.partSizes, c.sizes);
        // PartCount must predict the same count that SplitFile produced.
        EXPECT_EQ(result.partCount(), PartCount(c.length, P, P));
        EXPECT_EQ(joinedParts(result), content);
        for (qint64 k = 0; k < result.partCount(); ++k)
            EXPECT_EQ(result.parts[k], out + PartFileName(base, k));
        // An empty file gives nothing at all, a merge script otherwise.
        EXPECT_EQ(result.script.isEmpty(), c.length == 0);
        // An empty source gives neither parts nor a script.
        EXPECT_EQ(QFile::exists(out + MergeScriptName(base)), c.length > 0);
    }
}

// 2500 bytes with a first limit of 300 and 1000 after that: 300, then 1000 and 1000, then the
// remaining 200.
TEST_F(SplitFileTest, FirstPartHasItsOwnLimit)
{
    const QByteArray content = PatternBytes(2500, 1);
    const QString source = writeFile(QStringLiteral("Report.doc"), content);
    const SplitFileOutput result = SplitFile(source, QStringLiteral("Report.doc"), out, QStringLiteral("Report"), 300, 1000);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.partSizes, (std::vector<qint64>{300, 1000, 1000, 200}));
    EXPECT_EQ(joinedParts(result), content);
    // Parts are numbered from 0 after the base, beside the merge script.
    EXPECT_EQ(entries(), (QStringList{"Report-merge.sh", "Report0.kos", "Report1.kos", "Report2.kos", "Report3.kos"}));
}

// Part 3's name is already taken, so creating it fails with EEXIST. Parts 0 to 2 are removed
// again, and the file that was already there stays as it was.
TEST_F(SplitFileTest, NeverReplacesAFileAndTakesBackWhatItWrote)
{
    const QString source = writeFile(QStringLiteral("a.txt"), PatternBytes(5000, 2));
    writeFile(QStringLiteral("out/a3.kos"), "someone else's");
    const SplitFileOutput result = SplitFile(source, QStringLiteral("a.txt"), out, QStringLiteral("a"), 1000, 1000);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.problem.fault, SplitFault::System);
    EXPECT_EQ(result.problem.sysError, EEXIST);
    EXPECT_EQ(result.problem.path, out + QStringLiteral("a3.kos"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a3.kos")});
    EXPECT_EQ(readFile(QStringLiteral("out/a3.kos")), QByteArray("someone else's"));

    // The script's name is taken: the parts go again.
    QFile::remove(out + QStringLiteral("a3.kos"));
    // The parts all fit this time, but the script's name is taken, so the split fails after
    // writing them and removes every part.
    writeFile(QStringLiteral("out/a-merge.sh"), "mine");
    const SplitFileOutput again = SplitFile(source, QStringLiteral("a.txt"), out, QStringLiteral("a"), 1000, 1000);
    EXPECT_EQ(again.problem.sysError, EEXIST);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a-merge.sh")});
}

// Another file is put under part 0's name while the split runs. When part 3 later fails, the split
// removes what it still owns but leaves that file alone.
TEST_F(SplitFileTest, AFailureTakesBackOnlyThePartsThatAreStillItsOwn)
{
    const QString source = writeFile(QStringLiteral("a.txt"), PatternBytes(5000, 6));
    writeFile(QStringLiteral("out/a3.kos"), "someone else's");
    SplitFileOptions options;
    // Another program saves its own file over part 0 once part 1 is there.
    options.progress = [&](qint64 done, qint64) {
        if (done != 2)
            return;
        const QString other = writeFile(QStringLiteral("other"), "not a part");
        // rename puts the other file under a0.kos, replacing the part the split wrote.
        ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(out + "a0.kos").constData()), 0);
    };
    const SplitFileOutput result = SplitFile(source, QStringLiteral("a.txt"), out, QStringLiteral("a"), 1000, 1000,
                                             options);
    EXPECT_EQ(result.problem.sysError, EEXIST);
    // a1 and a2 are taken back; a0 now holds the other program's file and a3 the one that was
    // there before, so both stay.
    EXPECT_EQ(entries(), (QStringList{"a0.kos", "a3.kos"}));
    EXPECT_EQ(readFile(QStringLiteral("out/a0.kos")), "not a part");
    EXPECT_EQ(readFile(QStringLiteral("out/a3.kos")), "someone else's");
}

TEST_F(SplitFileTest, AFailedWriteLeavesNoPartUnderItsName)
{
    // Files may grow to 600 bytes only: part 0 (500 bytes) fits, part 1
    // (1000 bytes) cannot be written whole.
    const QString source = writeFile(QStringLiteral("big.bin"), PatternBytes(5000, 3));
    // The lambda is called at once, so the size limit lasts only for the split.
    const auto result = [&] {
        // Caps the size of files written while it is in scope at 600 bytes, so the 1000-byte part
        // 1 fails with EFBIG.
        const FileSizeLimit limit(600);
        return SplitFile(source, QStringLiteral("big.bin"), out, QStringLiteral("big"), 500, 1000);
    }();

    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.problem.sysError, EFBIG);
    EXPECT_EQ(result.problem.path, out + QStringLiteral("big1.kos"));
    // After the failure the result lists no parts.
    EXPECT_TRUE(result.parts.isEmpty());
    // Part 0 fitted and was written, then taken back; no temporary file stays.
    EXPECT_EQ(entries(), QStringList());
}

// In a child process, copy_file_range fails with EXDEV and every pwrite64 writes 0 bytes. Both
// SplitFile and NewFile::write must turn a write that moves nothing into EIO instead of looping.
TEST_F(SplitFileTest, AWriteThatMakesNoProgressFailsAndLeavesNothing)
{
    if (!ChildProcess::Supported())
        GTEST_SKIP() << "no system call filters here";
    const QString source = writeFile(QStringLiteral("a.bin"), PatternBytes(5000, 4));
    // The kernel's copy is refused, as across file systems, so parts go
    // through a buffer; and no positioned write moves a byte.
    ChildProcess child({{SYS_copy_file_range, SyscallRule::Action::Return, EXDEV},
                        {SYS_pwrite64, SyscallRule::Action::Return, 0}},
                       [&] {
                           const SplitFileOutput split =
                               SplitFile(source, QStringLiteral("a.bin"), out, QStringLiteral("a"), 1000, 1000);
                           // A second check on NewFile alone: writing the script's first line at
                           // offset 0 must also fail with EIO.
                           NewFile script(out, 0777);
                           const bool splitFailed = split.problem.fault == SplitFault::System
                                                 && split.problem.sysError == EIO && split.parts.isEmpty();
                           // The child exits with 0 only if both failures came out as expected.
                           return splitFailed && script.write("#!/bin/sh\n", 0) == EIO ? 0 : 1;
                       });
    // If the child never ends, a write looped for ever.
    const ChildProcess::End end = child.wait();
    EXPECT_TRUE(end.ended) << "a write went on for ever";
    EXPECT_EQ(end.exitCode, 0);
    // Nothing, temporary or part, is left behind.
    EXPECT_EQ(entries(), QStringList());
}

// Unnamed files are refused, so parts go through named temporaries matching ".ardl-*.tmp". The
// child stops at its first rename and is killed there; the next split must remove that leftover
// and succeed.
TEST_F(SplitFileTest, ASplitCutShortLeavesATemporaryThatTheNextSplitRemoves)
{
    if (!ChildProcess::Supported())
        GTEST_SKIP() << "no system call filters here";
    const QString source = writeFile(QStringLiteral("a.bin"), PatternBytes(5000, 5));
    const auto split = [&] { return SplitFile(source, QStringLiteral("a.bin"), out, QStringLiteral("a"), 1000, 1000); };
    const auto leftovers = [&] {
        return QDir(out).entryList({QStringLiteral(".ardl-*.tmp")}, QDir::Files | QDir::Hidden);
    };

    // A file system without unnamed files, and a kill with part 0 whole
    // under its temporary name.
    ChildProcess child({{SYS_openat, SyscallRule::Action::Return, EOPNOTSUPP, 2, O_TMPFILE & ~O_DIRECTORY},
                        {SYS_renameat2, SyscallRule::Action::Stop}},
                       [&] { return split().ok() ? 0 : 1; });
    // The child has written part 0 under its temporary name and stopped before the rename.
    ASSERT_TRUE(child.waitUntilStopped());
    ASSERT_EQ(leftovers().size(), 1);
    child.kill();

    // Run in this process without any rule: 5000 bytes in 1000-byte parts give five parts, and the
    // leftover temporary is gone.
    const SplitFileOutput result = split();
    ASSERT_TRUE(result.ok()) << result.problem.sysError;
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(entries(), (QStringList{"a-merge.sh", "a0.kos", "a1.kos", "a2.kos", "a3.kos", "a4.kos"}));
}

// A missing source gives ENOENT. A first-part size of 0 or an other-part size of -1 gives EINVAL,
// and nothing is created.
TEST_F(SplitFileTest, ReportsAMissingSourceAndSizesBelowOne)
{
    const SplitFileOutput missing = SplitFile(path(QStringLiteral("gone")), QStringLiteral("gone"), out,
                                              QStringLiteral("gone"), 10, 10);
    EXPECT_EQ(missing.problem.sysError, ENOENT);
    const QString source = writeFile(QStringLiteral("x"), "abc");
    EXPECT_EQ(SplitFile(source, QStringLiteral("x"), out, QStringLiteral("x"), 0, 10).problem.sysError, EINVAL);
    EXPECT_EQ(SplitFile(source, QStringLiteral("x"), out, QStringLiteral("x"), 10, -1).problem.sysError, EINVAL);
    EXPECT_EQ(entries(), QStringList());
}

TEST_F(SplitFileTest, ScriptRebuildsTheFileAndNeverReplacesOne)
{
    // The quote, the leading dash after a space and the $(x) all have to pass through the script's
    // quoting unchanged.
    const QString name = QStringLiteral("it's a -file $(x).tar.gz");
    const QByteArray content = PatternBytes(10000, 4);
    const QString source = writeFile(name, content);
    // The base comes from SplitName::FromFileName, as the program itself would choose it.
    const QString base = SplitName::FromFileName(name).base;
    const SplitFileOutput result = SplitFile(source, name, out, base, 3000, 3000);
    ASSERT_TRUE(result.ok());
    // 10000 bytes in 3000-byte parts: 3000, 3000, 3000 and 1000, so four parts.
    ASSERT_EQ(result.partCount(), 4);

    ASSERT_EQ(runScript(result.script), 0);
    EXPECT_EQ(readFile(QStringLiteral("out/") + name), content);

    // Once more: the file is there, so nothing happens without -f.
    writeFile(QStringLiteral("out/") + name, "changed");
    // The rebuilt file already exists, so without -f the script fails and leaves it as it is.
    EXPECT_NE(runScript(result.script), 0);
    EXPECT_EQ(readFile(QStringLiteral("out/") + name), QByteArray("changed"));
    // With -f it is replaced by the rebuilt content.
    ASSERT_EQ(runScript(result.script, {QStringLiteral("-f")}), 0);
    EXPECT_EQ(readFile(QStringLiteral("out/") + name), content);

    // A part missing: no file, no temporary file.
    QFile::remove(out + name);
    QFile::remove(result.parts[2]);
    // With part 2 gone the script fails, leaving neither the output nor a ".kos-merge" temporary.
    EXPECT_NE(runScript(result.script), 0);
    EXPECT_FALSE(QFile::exists(out + name));
    EXPECT_EQ(entries().filter(QStringLiteral(".kos-merge")), QStringList());
}

TEST_F(SplitFileTest, ScriptWorksInAnyFolderAndSaysWhatItDid)
{
    // A folder whose name ends in a line break, beside one without it.
    const QString odd = makeDir(QStringLiteral("odd\n")) + u'/';
    makeDir(QStringLiteral("odd"));
    // A backslash that some shells' echo reads as "stop here".
    const QString name = QStringLiteral("a\\cb.txt");
    const QByteArray content = PatternBytes(5000, 5);
    const QString source = writeFile(QStringLiteral("in/") + name, content);
    const SplitFileOutput result = SplitFile(source, name, odd, QStringLiteral("a\\cb"), 2000, 2000);
    ASSERT_TRUE(result.ok());

    QProcess sh;
    sh.setWorkingDirectory(path());
    sh.start(QStringLiteral("/bin/sh"), {result.script});
    // The script runs from the temporary folder, not from its own folder, so it has to find its
    // parts by its own path.
    ASSERT_TRUE(sh.waitForFinished(60000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
    EXPECT_EQ(readFile(QStringLiteral("odd\n/") + name), content);
    // The "odd" folder without the line break must stay empty.
    EXPECT_EQ(QDir(path(QStringLiteral("odd"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    // 5000 bytes in 2000-byte parts are 2000, 2000 and 1000, so the report names 3 parts and the
    // backslash prints as written.
    EXPECT_EQ(QString::fromUtf8(sh.readAllStandardOutput()),
              QStringLiteral("Rebuilt a\\cb.txt (5000 bytes) from 3 parts\n"));
}

// A folder named like the output, and later a link of that name to another folder, must both make
// the script fail even with -f, with nothing written into either.
TEST_F(SplitFileTest, ScriptNeverPutsTheFileIntoAFolderOfItsName)
{
    const QByteArray content = PatternBytes(3000, 6);
    const QString source = writeFile(QStringLiteral("in/r.bin"), content);
    const SplitFileOutput result = SplitFile(source, QStringLiteral("r.bin"), out, QStringLiteral("r"), 1000, 1000);
    ASSERT_TRUE(result.ok());
    // A folder of that name, and a link of that name to a folder elsewhere:
    // even -f leaves both as they are and says it failed.
    const QString elsewhere = makeDir(QStringLiteral("elsewhere"));
    makeDir(QStringLiteral("out/r.bin"));
    EXPECT_NE(runScript(result.script, {QStringLiteral("-f")}), 0);
    EXPECT_TRUE(QDir(out + QStringLiteral("r.bin")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QDir(out + QStringLiteral("r.bin")).removeRecursively();
    // The link points at "elsewhere", which must stay empty, so the script does not write through
    // it.
    ASSERT_TRUE(QFile::link(elsewhere, out + QStringLiteral("r.bin")));
    EXPECT_NE(runScript(result.script, {QStringLiteral("-f")}), 0);
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(entries().filter(QStringLiteral(".kos-merge")), QStringList());
}

// Before the script runs, its process plants something under the temporary name the script will
// use. First that is a plain file holding "kept", then a link to the file outside the folder. The
// script must fail without writing into either.
TEST_F(SplitFileTest, ScriptWritesOnlyATemporaryFileOfItsOwn)
{
    const QByteArray content = PatternBytes(3000, 7);
    const QString source = writeFile(QStringLiteral("in/t.bin"), content);
    const SplitFileOutput result = SplitFile(source, QStringLiteral("t.bin"), out, QStringLiteral("t"), 1000, 1000);
    ASSERT_TRUE(result.ok());
    const QString kept = writeFile(QStringLiteral("kept"), "kept");
    // The script's process puts a file, then a link to a file outside the
    // folder, under the temporary name the script will pick ("exec" keeps
    // the process, so $$ is the same).
    const QString commands[] = {
        QStringLiteral("printf kept > .kos-merge-$$ && exec /bin/sh \"$0\""),
        QStringLiteral("ln -s \"$1\" .kos-merge-$$ && exec /bin/sh \"$0\""),
    };
    for (const QString &command : commands) {
        SCOPED_TRACE(command.toStdString());
        QProcess sh;
        sh.setWorkingDirectory(out);
        // With -c, the word after the command becomes $0 (the script) and the next one $1 (the
        // kept file).
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command, result.script, kept});
        ASSERT_TRUE(sh.waitForFinished(60000));
        EXPECT_NE(sh.exitCode(), 0);
        // The file outside the folder still holds only "kept".
        EXPECT_EQ(readFile(QStringLiteral("kept")), QByteArray("kept"));
        EXPECT_FALSE(QFile::exists(out + QStringLiteral("t.bin")));
        const QStringList left = entries().filter(QStringLiteral(".kos-merge-"));
        ASSERT_EQ(left.size(), 1);
        // The planted entry is left as it was: a link after "ln", a plain file otherwise, and 4
        // bytes either way because the link leads to "kept".
        EXPECT_EQ(QFileInfo(out + left.front()).isSymLink(), command.startsWith(QStringLiteral("ln")));
        EXPECT_EQ(QFile(out + left.front()).size(), 4);
        // Removed so the second command starts from the same state.
        QFile::remove(out + left.front());
    }
}

// 2500 bytes give parts of 1000, 1000 and 500. Swapping parts 1 and 2 keeps the total at 2500, yet
// the script must reject a part of the wrong size at its position.
TEST_F(SplitFileTest, ScriptRefusesPartsOfTheWrongSizeEvenWhenTheTotalFits)
{
    const QByteArray content = PatternBytes(2500, 8);
    const QString source = writeFile(QStringLiteral("in/s.bin"), content);
    const SplitFileOutput result = SplitFile(source, QStringLiteral("s.bin"), out, QStringLiteral("s"), 1000, 1000);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.partCount(), 3);
    // The short last part and a full one swapped: 2,500 bytes all the same.
    const QString swap = out + QStringLiteral("swap");
    // Three renames through a spare name swap parts 1 and 2.
    ASSERT_TRUE(QFile::rename(result.parts[1], swap));
    ASSERT_TRUE(QFile::rename(result.parts[2], result.parts[1]));
    ASSERT_TRUE(QFile::rename(swap, result.parts[2]));
    EXPECT_NE(runScript(result.script), 0);
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("s.bin")));
    EXPECT_EQ(entries().filter(QStringLiteral(".kos-merge")), QStringList());

    // Put back, the parts rebuild the file.
    ASSERT_TRUE(QFile::rename(result.parts[1], swap));
    ASSERT_TRUE(QFile::rename(result.parts[2], result.parts[1]));
    ASSERT_TRUE(QFile::rename(swap, result.parts[2]));
    // With every part at its right size the script succeeds and the content matches.
    ASSERT_EQ(runScript(result.script), 0);
    EXPECT_EQ(readFile(QStringLiteral("out/s.bin")), content);
}
