/*
 * Drives whole synchronisation runs. RunCompare fills the shared SyncItems set, choose changes a
 * record's action, FreezePlan captures the request, SyncTasksOf turns the shown rows into copy
 * tasks, and RunSync carries them out with hooks that answer overwrite questions and collect
 * progress. Directory runs copy between left/ and right/ on disk; FtpSyncRunTest serves left/
 * through FtpTestServer, so left is the server side and right the local one. The tests check
 * copied counts, failures in list order, overwrite answers, links and names that must not be
 * followed or written, leftover temporaries, and that a compare after a run finds every pair Same.
 */
#include "SyncTestSupport.h"

#include "common/core/Prompter.h"
#include "support/ChildProcess.h"
#include "platform/ftp/FtpTestServer.h"
#include "sync/core/CompareTypes.h"
#include "sync/core/RemoteTransfer.h"
#include "sync/core/SyncRun.h"
#include "sync/core/modClass.h"
#include "sync/core/modFtp.h"

#include <QDir>
#include <QFileInfo>

#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace ardl;
using namespace ardl::test;

namespace {

// T0 is before T1, so a file dated T1 is the newer of a pair.
const QDateTime T0 = Local(2023, 2, 3, 4, 5, 6);
const QDateTime T1 = Local(2024, 7, 8, 9, 10, 11);

// Each of the 256 byte values appears once, since XOR with a fixed salt only reorders them; two
// different salts already differ at the first byte, so every salt gives its own content of the
// same size.
QByteArray everyByte(char salt)
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i ^ salt));
    return bytes;
}

// Every record's key, in set order: the rows of a list showing them all.
QStringList allKeys()
{
    QStringList keys;
    for (const clsList &item : SyncItems())
        keys << item.L_File;
    return keys;
}

class SyncRunTest : public SyncTreeTest {
protected:
    // SyncItems() is shared by RunCompare, choose and SyncTasksOf, so each test starts from an
    // empty set.
    void SetUp() override { SyncItems().clear(); }

    // Compares, then runs every row the compare set asks to copy.
    SyncRunReport compareAndRun(const CompareRequest &request)
    {
        // The compare's success is checked but its result is not returned; the run works from the
        // request frozen after it.
        const CompareResult compared = RunCompare(request);
        EXPECT_TRUE(compared.completed);
        return run(FreezePlan(request));
    }

    SyncRunReport run(const SyncPlan &plan)
    {
        const QStringList keys = allKeys();
        SyncRunHooks hooks;
        // Each question is recorded, then answered from the front of answers. Once they run out
        // the answer is No, so a test that queues none never overwrites.
        hooks.askOverwrite = [this](const QString &question) {
            questions << question;
            if (answers.empty())
                return int(OverwriteNo);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        };
        hooks.progress = [this](const QString &text) { progress << text; };
        // Every record is shown, and the record count is the total the progress text counts
        // against.
        return RunSync(plan, SyncTasksOf(SyncItems(), keys), int(keys.size()), hooks);
    }

    // The failures of a run in list order, one "name : reason" each.
    static QStringList failuresOf(const SyncRunReport &report)
    {
        QStringList lines;
        for (const SyncFailure &failure : report.failures)
            lines << failure.name + QStringLiteral(" : ") + failure.reason;
        return lines;
    }

    // Sets the action of a different record.
    static void choose(const QString &name, int action)
    {
        // setType fails for a name with no record; the assertion then ends the helper.
        ASSERT_TRUE(SyncItems().setType(name, action)) << name.toStdString();
    }

    // Compares again and requires every record Same, showing the run left both sides matching as
    // the compare sees them.
    void expectAllSame(const CompareRequest &request)
    {
        ASSERT_TRUE(RunCompare(request).completed);
        for (const auto &[name, cls] : ClassesOfSyncItems())
            EXPECT_EQ(cls, CompareType::Same) << name.toStdString();
    }

    // Answers for askOverwrite, taken in order; questions and progress collect what the hooks
    // received.
    std::deque<int> answers;
    QStringList questions;
    QStringList progress;
};

} // namespace

TEST_F(SyncRunTest, ADirRunCopiesBothWaysAndASecondCompareFindsEverythingSame)
{
    left(QStringLiteral("only left.bin"), everyByte(0), T0);
    left(QString::fromUtf8("deep/er/caf\xc3\xa9 \xc3\xa0 la cr\xc3\xa8me.txt"), everyByte(1), T0);
    right(QStringLiteral("new folder/right one.bin"), everyByte(2), T1);
    left(QStringLiteral("both.txt"), "older", T0);
    right(QStringLiteral("both.txt"), "newer on the right", T1);
    left(QStringLiteral("same.txt"), "same", T0);
    right(QStringLiteral("same.txt"), "same", T0);
    const CompareRequest request = DirRequest(leftRoot(), rightRoot());
    ASSERT_TRUE(RunCompare(request).completed);
    choose(QStringLiteral("both.txt"), CompareType::RightOnly); // copy right to left

    // Only both.txt already exists at its target, so one question is asked and Yes answers it.
    answers = {OverwriteYes};
    const SyncRunReport report = run(FreezePlan(request));
    // Four copies: the three one-sided files and both.txt; same.txt needs nothing.
    EXPECT_EQ(report.copied, 4);
    EXPECT_TRUE(report.failures.empty());
    EXPECT_FALSE(report.cancelled);
    EXPECT_EQ(questions,
              QStringList{
                  QStringLiteral("File %1 allready exist, overwrite it ?").arg(path(QStringLiteral("left/both.txt")))});
    EXPECT_EQ(readFile(QStringLiteral("right/only left.bin")), everyByte(0));
    EXPECT_EQ(readFile(QString::fromUtf8("right/deep/er/caf\xc3\xa9 \xc3\xa0 la cr\xc3\xa8me.txt")), everyByte(1));
    EXPECT_EQ(readFile(QStringLiteral("left/new folder/right one.bin")), everyByte(2));
    EXPECT_EQ(readFile(QStringLiteral("left/both.txt")), "newer on the right");
    // The copy takes its source's modification time, which the second compare needs in order to
    // find it Same.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("left/new folder/right one.bin"))).lastModified(), T1);
    // The total is 5, every record including same.txt, not only the 4 that copy.
    EXPECT_TRUE(progress.contains(QStringLiteral("Synchronize File : only left.bin (2/5)")))
        << progress.join(u'\n').toStdString();
    expectAllSame(request);
}

TEST_F(SyncRunTest, OverwriteAnswersDecideEachExistingFile)
{
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        left(QString::fromLatin1(name), "left", T1);
        right(QString::fromLatin1(name), "right", T0);
    }
    const CompareRequest request = DirRequest(leftRoot(), rightRoot());
    ASSERT_TRUE(RunCompare(request).completed);
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        choose(QString::fromLatin1(name), CompareType::LeftOnly);
    const SyncPlan plan = FreezePlan(request);

    // The close box is No: the file stays as it was.
    answers = {OverwriteNone, OverwriteNo, OverwriteCancel};
    SyncRunReport report = run(plan);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.copied, 0);
    EXPECT_EQ(questions.size(), 3);
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        EXPECT_EQ(readFile(QStringLiteral("right/") + QString::fromLatin1(name)), "right") << name;
    EXPECT_EQ(QFileInfo(path(QStringLiteral("right/a.txt"))).lastModified(), T0);

    // Yes copies one; All copies it and every later one without a question.
    questions.clear();
    // Yes copies the first file; All copies the second and the last two without asking: four
    // copies, two questions.
    answers = {OverwriteYes, OverwriteAll};
    report = run(plan);
    EXPECT_EQ(report.copied, 4);
    EXPECT_EQ(questions.size(), 2);
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        EXPECT_EQ(readFile(QStringLiteral("right/") + QString::fromLatin1(name)), "left") << name;
}

TEST_F(SyncRunTest, AFailedCopyIsNamedAndTheOthersAreCopied)
{
    left(QStringLiteral("1.txt"), "one", T0);
    left(QStringLiteral("gone.txt"), "removed after the compare", T0);
    left(QStringLiteral("linked/x.txt"), "must not leave the right folder", T0);
    left(QStringLiteral("3.txt"), "three", T0);
    makeDir(QStringLiteral("right"));
    makeDir(QStringLiteral("outside"));
    // right/linked is a link to outside/, so writing linked/x.txt through it would land outside
    // the right tree.
    ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("outside"))).constData(),
                        QFile::encodeName(path(QStringLiteral("right/linked"))).constData()),
              0);
    const CompareRequest request = DirRequest(leftRoot(), rightRoot());
    ASSERT_TRUE(RunCompare(request).completed);
    // Removed after the compare, so the run meets a listed source that is gone.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("left/gone.txt"))));

    const SyncRunReport report = run(FreezePlan(request));
    EXPECT_EQ(report.copied, 2);
    // Each failure names its file and gives the error text; the other two files still copy.
    EXPECT_EQ(failuresOf(report), (QStringList{"gone.txt : No such file or directory",
                                               "linked/x.txt : a folder on the way is a link or a file"}));
    EXPECT_EQ(readFile(QStringLiteral("right/1.txt")), "one");
    EXPECT_EQ(readFile(QStringLiteral("right/3.txt")), "three");
    // Nothing reached outside/ through the link.
    EXPECT_TRUE(QDir(path(QStringLiteral("outside"))).isEmpty());

    EXPECT_EQ(SyncRunSummary(report), QStringLiteral("2 files synchronized, 2 failed"));
    const SyncMessage message = SyncFailureMessage(report);
    EXPECT_EQ(message.icon, MsgIcon::Exclamation);
    EXPECT_EQ(message.text, QStringLiteral("2 files could not be synchronized:\r\n"
                                           "gone.txt : No such file or directory\r\n"
                                           "linked/x.txt : a folder on the way is a link or a file"));
}

TEST_F(SyncRunTest, ACopyCutShortLeavesATemporaryThatTheNextRunWritingThereRemoves)
{
    // ChildProcess needs system-call filtering; where that is missing the test is skipped.
    if (!ChildProcess::Supported())
        GTEST_SKIP() << "no system call filters here";
    QByteArray big;
    // 4096 × 256 = 1048576 bytes of data.
    for (int i = 0; i < 4096; ++i)
        big += everyByte(char(i));
    left(QStringLiteral("big.bin"), big, T0);
    left(QStringLiteral("next.txt"), "next", T0);
    makeDir(QStringLiteral("right"));
    const CompareRequest request = DirRequest(leftRoot(), rightRoot());
    ASSERT_TRUE(RunCompare(request).completed);
    const SyncPlan plan = FreezePlan(request);
    const auto runOf = [&](const QString &name) {
        return RunSync(plan, SyncTasksOf(SyncItems(), QStringList{name}), 2, {});
    };
    // Temporaries in right/ match .ardl-*.tmp and may be hidden, hence QDir::Hidden.
    const auto leftovers = [&] {
        return QDir(path(QStringLiteral("right")))
            .entryList({QStringLiteral(".ardl-*.tmp")}, QDir::Files | QDir::Hidden);
    };

    // A run on a file system without unnamed files, stopped with the copy
    // whole under its temporary name, as a kill would find it.
    ChildProcess child({{SYS_openat, SyscallRule::Action::Return, EOPNOTSUPP, 2, O_TMPFILE & ~O_DIRECTORY},
                        {SYS_renameat, SyscallRule::Action::Stop},
                        {SYS_renameat2, SyscallRule::Action::Stop}},
                       [&] { return runOf(QStringLiteral("big.bin")).copied; });
    // openat with the O_TMPFILE bit fails with EOPNOTSUPP, forcing a named temporary. On Linux
    // O_TMPFILE includes the O_DIRECTORY bit, so that bit is masked off to leave ordinary folder
    // opens alone. Either rename call stops the child, which then waits with the whole copy under
    // its temporary name.
    ASSERT_TRUE(child.waitUntilStopped());
    ASSERT_EQ(leftovers().size(), 1);
    // The temporary already holds every byte.
    EXPECT_EQ(readFile(QStringLiteral("right/") + leftovers().first()), big);

    // Another run writing there meanwhile leaves what a live run holds.
    EXPECT_EQ(runOf(QStringLiteral("next.txt")).copied, 1);
    EXPECT_EQ(leftovers().size(), 1);

    child.kill();
    // Killing the child alone does not remove its temporary.
    EXPECT_EQ(leftovers().size(), 1);
    // A later run writing into right/ clears the dead run's temporary, leaving only the two copied
    // files.
    EXPECT_EQ(runOf(QStringLiteral("big.bin")).copied, 1);
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(QDir(path(QStringLiteral("right"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"big.bin", "next.txt"}));
    EXPECT_EQ(readFile(QStringLiteral("right/big.bin")), big);
}

TEST_F(SyncRunTest, AFileThatAppearsAfterTheRunLookedIsNeverReplaced)
{
    left(QStringLiteral("a.txt"), "from the left", T0);
    left(QStringLiteral("sub/b.txt"), "from the left", T0);
    makeDir(QStringLiteral("right"));
    const CompareRequest request = DirRequest(leftRoot(), rightRoot());
    ASSERT_TRUE(RunCompare(request).completed);
    // Another program makes the files between the look and the copy.
    SyncRunHooks hooks;
    // Progress text is "Synchronize File : name (i/n)", so section 3 by spaces is the name; a.txt
    // and sub/b.txt contain no space. Writing the file there on that report puts it in place
    // before the copy.
    hooks.progress = [this](const QString &status) {
        const QString name = status.section(u' ', 3, 3);
        writeFile(QStringLiteral("right/") + name, "made meanwhile");
    };
    const QStringList keys = allKeys();
    // Each key runs alone, so each run reports exactly one failure.
    for (const QString &key : keys) {
        const SyncRunReport report = RunSync(FreezePlan(request), SyncTasksOf(SyncItems(), {key}), 2, hooks);
        EXPECT_EQ(report.copied, 0) << key.toStdString();
        ASSERT_EQ(report.failures.size(), 1u) << key.toStdString();
        // The EEXIST text: the copy refuses rather than replacing what appeared.
        EXPECT_EQ(report.failures[0].reason, QStringLiteral("File exists"));
        EXPECT_EQ(readFile(QStringLiteral("right/") + key), "made meanwhile");
    }
    // Nothing else, temporaries included, remains in right/.
    EXPECT_EQ(QDir(path(QStringLiteral("right"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"a.txt", "sub"}));
}

TEST_F(SyncRunTest, ASourceReplacedByALinkSinceTheCompareIsNamedAndNeverFollowed)
{
    right(QStringLiteral("only/d1/x.txt"), "inside", T0);
    right(QStringLiteral("only/y.txt"), "inside", T0);
    right(QStringLiteral("only/z.txt"), "inside", T0);
    makeDir(QStringLiteral("left"));
    writeFile(QStringLiteral("outside/x.txt"), "outside");
    writeFile(QStringLiteral("outside.txt"), "outside");
    // The right root the user chose is itself a link: that one is followed.
    const auto link = [this](const QString &target, const QString &name) {
        ASSERT_EQ(::symlink(QFile::encodeName(path(target)).constData(), QFile::encodeName(path(name)).constData()), 0);
    };
    link(QStringLiteral("right"), QStringLiteral("chosen"));
    const CompareRequest request = DirRequest(leftRoot(), path(QStringLiteral("chosen")));
    ASSERT_TRUE(RunCompare(request).completed);

    // Between the compare and the copies a folder on the way and a file
    // become links to folders outside the tree.
    ASSERT_TRUE(QDir(path(QStringLiteral("right/only"))).rename(QStringLiteral("d1"), QStringLiteral("d1 moved")));
    link(QStringLiteral("outside"), QStringLiteral("right/only/d1"));
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("right/only/y.txt"))));
    link(QStringLiteral("outside"), QStringLiteral("right/only/y.txt"));

    const SyncRunReport report = run(FreezePlan(request));
    EXPECT_EQ(report.copied, 1);
    // Failures follow list order; only z.txt, untouched since the compare, copies.
    EXPECT_EQ(failuresOf(report), (QStringList{"only/y.txt : the file is a link; links are not followed",
                                               "only/d1/x.txt : a folder on the way is a link or a file"}));
    EXPECT_EQ(readFile(QStringLiteral("left/only/z.txt")), "inside");
    // left/only holds z.txt alone: nothing was reached through either link.
    EXPECT_EQ(QDir(path(QStringLiteral("left/only"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"z.txt"});
}

TEST_F(SyncRunTest, ALinkToAFileIsCopiedAsTheFileTheCompareListed)
{
    writeFile(QStringLiteral("elsewhere/real.txt"), "linked bytes");
    makeDir(QStringLiteral("right"));
    left(QStringLiteral("plain.txt"), "plain", T0);
    ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("elsewhere/real.txt"))).constData(),
                        QFile::encodeName(path(QStringLiteral("left/linked.txt"))).constData()),
              0);
    const CompareRequest request = DirRequest(leftRoot(), rightRoot());
    ASSERT_TRUE(RunCompare(request).completed);

    // linked.txt was a link to a file at compare time; the copy writes its target's bytes as a
    // plain file, not as a new link.
    const SyncRunReport report = run(FreezePlan(request));
    EXPECT_EQ(report.copied, 2);
    EXPECT_TRUE(report.failures.empty()) << failuresOf(report).join(u'\n').toStdString();
    const QFileInfo copy(path(QStringLiteral("right/linked.txt")));
    EXPECT_FALSE(copy.isSymLink());
    EXPECT_EQ(readFile(QStringLiteral("right/linked.txt")), "linked bytes");
}

TEST_F(SyncRunTest, NamesAreCheckedAgainBeforeWriting)
{
    left(QStringLiteral("a.txt"), "A", T0);
    makeDir(QStringLiteral("right"));
    {
        const SyncPlan plan = FreezePlan(DirRequest(leftRoot(), rightRoot()));
        // Tasks are built by hand, without a compare, so only the run's own name check stops the
        // first two.
        std::vector<SyncTask> tasks(3);
        tasks[0] = {1, QStringLiteral("../a.txt"), SyncDirection::RightToLeft, -1, {}};
        tasks[1] = {2, QStringLiteral("/etc/x"), SyncDirection::LeftToRight, -1, {}};
        tasks[2] = {3, QStringLiteral("a.txt"), SyncDirection::LeftToRight, -1, {}};
        const SyncRunReport report = RunSync(plan, tasks, 3, {});
        EXPECT_EQ(report.copied, 1);
        ASSERT_EQ(report.failures.size(), 2u);
        // Only the first reason is checked: '..' would climb out of left/; the absolute name fails
        // as well.
        EXPECT_EQ(report.failures[0].reason, QStringLiteral("the name would lead outside its folder"));
        // Nothing was written to the folder above left/.
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.txt"))));
        EXPECT_EQ(readFile(QStringLiteral("right/a.txt")), "A");
    }
}

TEST_F(SyncRunTest, NamesThatDifferOnlyByCaseKeepTheirOwnRows)
{
    right(QStringLiteral("Read.TXT"), "upper", T0);
    right(QStringLiteral("read.txt"), "lower", T1);
    makeDir(QStringLiteral("left"));
    const CompareRequest request = DirRequest(leftRoot(), rightRoot());
    ASSERT_TRUE(RunCompare(request).completed);
    // Two records, not one: names that differ only by case are kept apart.
    ASSERT_EQ(SyncItems().Count(), 2);
    const SyncRunReport report = run(FreezePlan(request));
    EXPECT_EQ(report.copied, 2);
    EXPECT_EQ(readFile(QStringLiteral("left/Read.TXT")), "upper");
    EXPECT_EQ(readFile(QStringLiteral("left/read.txt")), "lower");
    expectAllSame(request);
}

TEST_F(SyncRunTest, TasksFollowTheIconsOfTheRowsShown)
{
    left(QStringLiteral("l.txt"), "l", T0);
    right(QStringLiteral("r.txt"), "r", T0);
    for (const char *name : {"d1", "d2", "d3", "d4"}) {
        left(QString::fromLatin1(name), "left", T1);
        right(QString::fromLatin1(name), "right", T0);
    }
    left(QStringLiteral("s"), "s", T0);
    right(QStringLiteral("s"), "s", T0);
    ASSERT_TRUE(RunCompare(DirRequest(leftRoot(), rightRoot())).completed);
    choose(QStringLiteral("d2"), CompareType::LeftOnly);  // icon 7
    choose(QStringLiteral("d3"), CompareType::RightOnly); // icon 8
    choose(QStringLiteral("d4"), CompareType::Skip);      // icon 9

    // 'not a record' matches nothing and is dropped. d1 keeps the class the compare gave it, and
    // d4 (Skip) and s (Same) make no task either.
    const QStringList shown{"d1", "d2", "d3", "d4", "s", "r.txt", "l.txt", "not a record"};
    const std::vector<SyncTask> tasks = SyncTasksOf(SyncItems(), shown);
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_EQ(tasks[0].name, QStringLiteral("d2"));
    // position is the 1-based place in the shown list, counting rows that make no task: d2 is 2nd
    // and r.txt 6th.
    EXPECT_EQ(tasks[0].position, 2);
    EXPECT_EQ(tasks[0].direction, SyncDirection::LeftToRight);
    EXPECT_EQ(tasks[1].name, QStringLiteral("d3"));
    EXPECT_EQ(tasks[1].direction, SyncDirection::RightToLeft);
    EXPECT_EQ(tasks[2].name, QStringLiteral("r.txt"));
    EXPECT_EQ(tasks[2].position, 6);
    EXPECT_EQ(tasks[2].direction, SyncDirection::RightToLeft);
    EXPECT_EQ(tasks[3].name, QStringLiteral("l.txt"));
    EXPECT_EQ(tasks[3].direction, SyncDirection::LeftToRight);

    // Against a sync file only the right-side files bound for the other
    // machine go into the zip list, as full local paths.
    SyncPlan plan = FreezePlan(FileRequest(path(QStringLiteral("x.syn")), rightRoot()));
    // d3 and r.txt are the two RightToLeft tasks.
    EXPECT_EQ(SyncFileRunPaths(plan, tasks),
              (QStringList{path(QStringLiteral("right/d3")), path(QStringLiteral("right/r.txt"))}));
}

class FtpSyncRunTest : public SyncRunTest {
protected:
    // The server serves left/ with a user login. A nonzero connectionsPerClient caps the sessions
    // one client may hold; the default 0 lets a run reach three, as a test below requires.
    bool serve(int connectionsPerClient = 0)
    {
        server = std::make_unique<FtpTestServer>(path(QStringLiteral("left")), FtpTestServer::Access::User, true, 0,
                                                 connectionsPerClient);
        return server->started();
    }

    // Files both ways, each into a folder the other side does not have yet.
    void manyFilesBothWays()
    {
        for (int i = 0; i < 12; ++i) {
            // i % 3 spreads the 12 files over folders 0, 1 and 2, four each, and each file gets
            // its own salt and so its own bytes.
            left(QStringLiteral("down/%1/d%2.bin").arg(i % 3).arg(i), everyByte(char(i + 1)), T0);
            right(QStringLiteral("up/%1/u%2.bin").arg(i % 3).arg(i), everyByte(char(i + 2)), T1);
        }
    }
    void expectManyFilesBothWays()
    {
        for (int i = 0; i < 12; ++i) {
            const QString down = QStringLiteral("right/down/%1/d%2.bin").arg(i % 3).arg(i);
            const QString up = QStringLiteral("left/up/%1/u%2.bin").arg(i % 3).arg(i);
            EXPECT_EQ(readFile(down), everyByte(char(i + 1))) << down.toStdString();
            EXPECT_EQ(QFileInfo(path(down)).lastModified(), T0) << down.toStdString();
            EXPECT_EQ(readFile(up), everyByte(char(i + 2))) << up.toStdString();
            EXPECT_EQ(QFileInfo(path(up)).lastModified(), T1) << up.toStdString();
        }
        for (int i = 0; i < 3; ++i) // no temporary name left behind
            EXPECT_EQ(QDir(path(QStringLiteral("left/up/%1").arg(i))).entryList(QDir::Files | QDir::Hidden).size(), 4);
        expectAllSame(request());
    }
    // The server is the left side and right/ the local one.
    CompareRequest request() const { return FtpRequest(server->port(), rightRoot()); }

    std::unique_ptr<FtpTestServer> server;
};

TEST_F(FtpSyncRunTest, DownloadsAndUploadsKeepBytesNamesAndTimes)
{
    left(QString::fromUtf8("down/caf\xc3\xa9 cr\xc3\xa8me.bin"), everyByte(3), T0);
    left(QStringLiteral("top level.txt"), "from the server", T0);
    left(QStringLiteral("both.txt"), "old on the server", T0);
    right(QString::fromUtf8("up/deeper/na\xc3\xafve file.bin"), everyByte(4), T1);
    right(QStringLiteral("both.txt"), "new on this side", T1);
    ASSERT_TRUE(serve()) << server->error().toStdString();
    ASSERT_TRUE(RunCompare(request()).completed);
    choose(QStringLiteral("both.txt"), CompareType::RightOnly); // upload over the server's file

    // Only both.txt exists at its target, on the server, so one Yes covers the run.
    answers = {OverwriteYes};
    const SyncRunReport report = run(FreezePlan(request()));
    EXPECT_FALSE(report.stopped);
    EXPECT_TRUE(report.failures.empty()) << (report.failures.empty() ? "" : report.failures[0].reason.toStdString());
    EXPECT_EQ(report.copied, 4);
    // The question names the server path, rooted at '/'.
    EXPECT_EQ(questions, QStringList{QStringLiteral("File /both.txt allready exist, overwrite it ?")});

    EXPECT_EQ(readFile(QString::fromUtf8("right/down/caf\xc3\xa9 cr\xc3\xa8me.bin")), everyByte(3));
    EXPECT_EQ(QFileInfo(path(QString::fromUtf8("right/down/caf\xc3\xa9 cr\xc3\xa8me.bin"))).lastModified(), T0);
    EXPECT_EQ(readFile(QString::fromUtf8("left/up/deeper/na\xc3\xafve file.bin")), everyByte(4));
    EXPECT_EQ(QFileInfo(path(QString::fromUtf8("left/up/deeper/na\xc3\xafve file.bin"))).lastModified(), T1);
    EXPECT_EQ(readFile(QStringLiteral("left/both.txt")), "new on this side");
    // Nothing of the uploads' temporary names stays on the server.
    const QStringList onServer = QDir(path(QStringLiteral("left"))).entryList(QDir::Files | QDir::Hidden);
    // QDir::Files leaves out the down and up folders, so only the two top-level files count.
    EXPECT_EQ(onServer, (QStringList{"both.txt", "top level.txt"}));

    expectAllSame(request());
}

TEST_F(FtpSyncRunTest, AnUploadNeverFollowsALinkPutInItsSourcesPlace)
{
    right(QStringLiteral("up/d/x.txt"), "inside", T1);
    right(QStringLiteral("up/y.txt"), "inside", T1);
    writeFile(QStringLiteral("outside/x.txt"), "outside");
    makeDir(QStringLiteral("left"));
    ASSERT_TRUE(serve()) << server->error().toStdString();
    ASSERT_TRUE(RunCompare(request()).completed);
    // Both listed sources now sit under a link to outside/, so uploading either would read outside
    // the tree.
    ASSERT_TRUE(QDir(path(QStringLiteral("right/up"))).removeRecursively());
    ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("outside"))).constData(),
                        QFile::encodeName(path(QStringLiteral("right/up"))).constData()),
              0);

    const SyncRunReport report = run(FreezePlan(request()));
    EXPECT_EQ(report.copied, 0);
    EXPECT_EQ(failuresOf(report), (QStringList{"up/y.txt : a folder on the way is a link or a file",
                                               "up/d/x.txt : a folder on the way is a link or a file"}));
    // No folder was made on the server for the refused uploads.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("left/up"))));
}

TEST_F(FtpSyncRunTest, ManyFilesGoOverSessionsSideBySideAndFailuresComeInListOrder)
{
    manyFilesBothWays();
    left(QStringLiteral("down/grows.txt"), "short", T0);
    ASSERT_TRUE(serve()) << server->error().toStdString();
    ASSERT_TRUE(RunCompare(request()).completed);
    // Rewritten longer after the compare, so its download must be refused.
    left(QStringLiteral("down/grows.txt"), "much longer than it was listed", T0);
    // A file the server cannot take: a folder of that name is in the way.
    makeDir(QStringLiteral("left/up/0/u0.bin"));

    const SyncRunReport report = run(FreezePlan(request()));
    EXPECT_FALSE(report.stopped);
    // 25 tasks, the 24 plus grows.txt; grows.txt and u0.bin fail, so 23 copy.
    EXPECT_EQ(report.copied, 23);
    ASSERT_EQ(report.failures.size(), 2u);
    // Failures stay in list order even though copies run side by side.
    EXPECT_LT(report.failures[0].position, report.failures[1].position);
    EXPECT_GE(server->mostLoggedInAtOnce(), 3); // the run's session and two that copy
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("left/up/0/u0.bin"))).isDir());
    // The refused download leaves no partial file.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("right/down/grows.txt"))));
}

TEST_F(FtpSyncRunTest, SessionsHandedOutOnceLeaveALaterRunOnTheTransfersOwn)
{
    for (int i = 0; i < 4; ++i)
        left(QStringLiteral("d%1.txt").arg(i), QByteArray::number(i), T0);
    makeDir(QStringLiteral("right"));
    ASSERT_TRUE(serve()) << server->error().toStdString();
    ASSERT_TRUE(RunCompare(request()).completed);
    const SyncPlan plan = FreezePlan(request());
    const QStringList keys = allKeys();
    const std::vector<SyncTask> tasks = SyncTasksOf(SyncItems(), keys);

    // A transfer built directly rather than through RunSync: one session of its own and two more
    // handed over with copyAlsoOver.
    const std::unique_ptr<FtpSession> session = FtpConnect(plan.Site);
    ASSERT_TRUE(session->isOpen());
    RemoteTransfer transfer(*session, plan.Site, plan.RootRight);
    std::vector<std::unique_ptr<FtpSession>> more;
    more.push_back(FtpConnect(plan.Site));
    more.push_back(FtpConnect(plan.Site));
    transfer.copyAlsoOver(std::move(more));
    // Two passes over the same transfer; the second must still copy all four, falling back on the
    // transfer's own session.
    for (int pass = 0; pass < 2; ++pass) {
        const SyncRunReport report = RunSyncTasks(transfer, tasks, int(keys.size()), {});
        EXPECT_EQ(report.copied, 4) << "pass " << pass;
        EXPECT_TRUE(report.failures.empty()) << "pass " << pass;
        // Removing the copies lets the next pass meet no existing file and copy all four again.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(QFile::remove(path(QStringLiteral("right/d%1.txt").arg(i)))) << "pass " << pass;
    }
}

TEST_F(FtpSyncRunTest, AServerThatTakesFewConnectionsGetsEveryFileOverTheRunsOwn)
{
    manyFilesBothWays();
    // At most two connections for the client, so the run cannot add sessions beside its own beyond
    // that.
    ASSERT_TRUE(serve(2)) << server->error().toStdString();
    ASSERT_TRUE(RunCompare(request()).completed);

    const SyncRunReport report = run(FreezePlan(request()));
    EXPECT_FALSE(report.stopped);
    EXPECT_TRUE(report.failures.empty()) << (report.failures.empty() ? "" : report.failures[0].reason.toStdString());
    EXPECT_EQ(report.copied, 24);
    // All 24 files still arrive within the cap.
    EXPECT_LE(server->mostLoggedInAtOnce(), 2);
    expectManyFilesBothWays();
}

TEST_F(FtpSyncRunTest, FilesWithTheLongestNameAFolderTakesGoBothWays)
{
    // 255 bytes: an upload's temporary name must fit where the name fits.
    const QString down = QString(251, u'd') + QStringLiteral(".txt");
    // Each name is 251 + 4 = 255 bytes.
    const QString up = QString(251, u'u') + QStringLiteral(".txt");
    left(down, "from the server", T0);
    right(up, "to the server", T1);
    ASSERT_TRUE(serve()) << server->error().toStdString();
    ASSERT_TRUE(RunCompare(request()).completed);

    const SyncRunReport report = run(FreezePlan(request()));
    EXPECT_TRUE(report.failures.empty()) << (report.failures.empty() ? "" : report.failures[0].reason.toStdString());
    EXPECT_EQ(report.copied, 2);
    EXPECT_EQ(readFile(QStringLiteral("right/") + down), "from the server");
    EXPECT_EQ(readFile(QStringLiteral("left/") + up), "to the server");
    // Only the two names on the server: no upload temporary remains.
    EXPECT_EQ(QDir(path(QStringLiteral("left"))).entryList(QDir::Files | QDir::Hidden), (QStringList{down, up}));
    expectAllSame(request());
}

TEST_F(FtpSyncRunTest, AConnectionThatCannotBeOpenedStopsTheRun)
{
    right(QStringLiteral("a.txt"), "a", T0);
    makeDir(QStringLiteral("left"));
    ASSERT_TRUE(serve());
    ASSERT_TRUE(RunCompare(request()).completed);
    SyncPlan plan = FreezePlan(request());
    // Wrong password: login is refused with a 530 reply and the run stops before copying.
    plan.Site.Password = QStringLiteral("wrong");
    SyncRunReport report = run(plan);
    ASSERT_TRUE(report.stopped);
    EXPECT_TRUE(report.stopped->text.startsWith(QStringLiteral("530 "))) << report.stopped->text.toStdString();
    EXPECT_EQ(report.copied, 0);

    // FreePort gives a port with no server, so the connection itself fails.
    plan.Site.Port = FtpTestServer::FreePort();
    report = run(plan);
    ASSERT_TRUE(report.stopped);
    EXPECT_EQ(report.stopped->text, QStringLiteral("The attempt to connect to the server failed."));
    // a.txt was never uploaded by either stopped run.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("left/a.txt"))));
}

TEST_F(FtpSyncRunTest, AServerFileThatChangedSinceTheCompareIsNotTakenForIt)
{
    left(QStringLiteral("grows.txt"), "short", T0);
    left(QStringLiteral("rewritten.txt"), "before", T0);
    left(QStringLiteral("stays.txt"), "kept", T0);
    makeDir(QStringLiteral("right"));
    ASSERT_TRUE(serve());
    ASSERT_TRUE(RunCompare(request()).completed);
    left(QStringLiteral("grows.txt"), "much longer than it was listed", T0);
    // Only grows.txt is refused below; the same-sized rewrite is not treated as changed, and it
    // comes over as it is now.
    left(QStringLiteral("rewritten.txt"), "after!", T1); // the same size

    const SyncRunReport report = run(FreezePlan(request()));
    // rewritten.txt and stays.txt.
    EXPECT_EQ(report.copied, 2);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].name, QStringLiteral("grows.txt"));
    EXPECT_EQ(report.failures[0].reason,
              QStringLiteral("The file changed on the server since the compare: compare again to see it as it is"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("right/grows.txt"))));
    EXPECT_EQ(QDir(path(QStringLiteral("right"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"rewritten.txt", "stays.txt"}));
    // The file rewritten in place comes with the bytes and the time it has
    // now, so a new compare finds the pair the same.
    EXPECT_EQ(readFile(QStringLiteral("right/rewritten.txt")), "after!");
    EXPECT_EQ(QFileInfo(path(QStringLiteral("right/rewritten.txt"))).lastModified(), T1);
    ASSERT_TRUE(RunCompare(request()).completed);
    // grows.txt was never copied, so it stays LeftOnly; the others now pair Same.
    for (const auto &[name, cls] : ClassesOfSyncItems())
        EXPECT_EQ(cls, name == QStringLiteral("grows.txt") ? CompareType::LeftOnly : CompareType::Same)
            << name.toStdString();
}
