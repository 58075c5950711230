/*
 * Tests for the folder scan: SearchForFilesArray walking a tree into a colFile, GetFileInformation
 * reading one folder, ScanFolderTree reporting folders it could not open, and FileMask matching
 * names. The fixture writes a small tree, and scan() turns the result into paths relative to the
 * temporary folder so whole lists can be compared. test::OnFolderOpen installs a hook that is
 * called with a folder's native path, trailing '/' included, just before the scan opens it. Tests
 * use it to rename, swap or fail a folder mid-walk. Memory limits, forks and mount namespaces are
 * used where the system allows them and skipped where it does not.
 */
#include "common/core/FileMask.h"
#include "common/core/FolderReader.h"
#include "common/core/modFindFile.h"
#include "support/ScriptedPrompter.h"
#include "support/ScanSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <new>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/time.h>
#include <unistd.h>

using namespace ardl;

namespace {

class FolderScan : public test::TempDirTest {
protected:
    void SetUp() override
    {
        // Nine files in all, at three depths, with mixed-case names and two without a dot;
        // sub1/empty is a folder with no files.
        for (const char *f : {"b.txt", "A.TXT", "noext", "c.dat", "sub2/x.txt", "sub1/y.txt",
                              "sub1/w.dat", "sub1/deep/z.txt", "sub1/deep/README"})
            writeFile(QString::fromLatin1(f), "data");
        makeDir(QStringLiteral("sub1/empty"));
    }

    // The names scanned, relative to the temporary folder.
    QStringList scan(const QString &mask, bool recursive, QString *pathAfter = nullptr)
    {
        // ScanOptions is passed so the scan can change its Path, which is handed back through
        // pathAfter.
        ScanOptions opt;
        opt.Path = path();
        opt.Mask = mask;
        opt.Recursive = recursive;
        colFile files;
        SearchForFilesArray(files, opt);
        if (pathAfter)
            *pathAfter = opt.Path;
        return relative(files);
    }

    QStringList relative(const colFile &files) const
    {
        QStringList out;
        for (const clsFile &f : files)
            out << f.Name.mid(path().size() + 1);
        return out;
    }
};

} // namespace

TEST_F(FolderScan, ListsEachFolderBeforeItsSubFoldersInNameOrder)
{
    QString pathAfter;
    // Names within a folder sort without regard to case, so A.TXT comes before b.txt. A folder's
    // own files come before anything in its sub-folders: sub1/w.dat and sub1/y.txt precede
    // sub1/deep, which precedes sub2.
    EXPECT_EQ(scan(QStringLiteral("*.*"), true, &pathAfter),
              (QStringList{"A.TXT", "b.txt", "c.dat", "noext", "sub1/w.dat", "sub1/y.txt",
                           "sub1/deep/README", "sub1/deep/z.txt", "sub2/x.txt"}));
    // Path is left on the last folder walked.
    EXPECT_EQ(pathAfter, path(QStringLiteral("sub2")));

    EXPECT_EQ(scan(QStringLiteral("*.txt"), false, &pathAfter), (QStringList{"A.TXT", "b.txt"}));
    EXPECT_EQ(pathAfter, path(QStringLiteral("sub2")));   // sub-folders still named, not walked
    // Masks match without regard to case.
    EXPECT_EQ(scan(QStringLiteral("*.TXT"), true),
              (QStringList{"A.TXT", "b.txt", "sub1/y.txt", "sub1/deep/z.txt", "sub2/x.txt"}));
    // A mask of *. picks only names with no dot at all.
    EXPECT_EQ(scan(QStringLiteral("*."), true), (QStringList{"noext", "sub1/deep/README"}));
    // ? stands for exactly one character, so both one-letter names match and nothing longer does.
    EXPECT_EQ(scan(QStringLiteral("?.t*"), false), (QStringList{"A.TXT", "b.txt"}));
}

TEST_F(FolderScan, TrailingSeparatorAndExistingEntriesMakeNoDifference)
{
    ScanOptions opt;
    opt.Path = path() + u'/';
    opt.Recursive = true;
    colFile files;
    SearchForFilesArray(files, opt);
    EXPECT_EQ(files.Count(), 9);
    // Items are numbered from 1.
    EXPECT_EQ(files.Item(1).Name, path(QStringLiteral("A.TXT")));
    opt.Path = path();
    SearchForFilesArray(files, opt);   // the same files again are kept once
    EXPECT_EQ(files.Count(), 9);

    colFile one;
    // GetFileInformation reads one folder only, so sub1/deep's files are not listed.
    GetFileInformation(one, ScanOptions{false, path(QStringLiteral("sub1")), QStringLiteral("*.*")});
    EXPECT_EQ(relative(one), (QStringList{"sub1/w.dat", "sub1/y.txt"}));
}

TEST_F(FolderScan, MissingOrEmptyFolderGivesNothingSilently)
{
    ScriptedPrompter answers;
    ScopedPrompter scoped(answers);
    // A missing folder, a folder with no files and an empty path each give no files, leave Path as
    // it was and raise no message.
    for (const QString &p : {path(QStringLiteral("nowhere")), path(QStringLiteral("sub1/empty")), QString()}) {
        ScanOptions opt{true, p, QStringLiteral("*.*")};
        colFile files;
        SearchForFilesArray(files, opt);
        GetFileInformation(files, opt);
        EXPECT_EQ(files.Count(), 0) << p.toStdString();
        EXPECT_EQ(opt.Path, p);
    }
    EXPECT_TRUE(answers.asked.empty());
}

TEST_F(FolderScan, TheProgramsOwnTemporariesAreNotListedButLookAlikesAre)
{
    for (const char *f : {"sub2/.ardl-0123456789abcdef.tmp", "sub2/.ardl-0123456789abcdef.keep",
                          "sub2/.ardl-0123456789ABCDEF.tmp", "sub2/.ardl-short.tmp"})
        writeFile(QString::fromLatin1(f), "data");
    // A file moved aside by a rename cut short stays the user's; only names
    // of the exact form the program writes to are its own.
    EXPECT_EQ(scan(QStringLiteral("*"), true).filter(QStringLiteral("sub2/")),
              (QStringList{"sub2/.ardl-0123456789abcdef.keep", "sub2/.ardl-0123456789ABCDEF.tmp",
                           "sub2/.ardl-short.tmp", "sub2/x.txt"}));
}

TEST_F(FolderScan, NeverFollowsFolderLinksAndListsFileLinks)
{
    // A link from deep back to the root would make the walk endless if it were followed.
    ASSERT_EQ(::symlink(path().toUtf8().constData(), path(QStringLiteral("sub1/deep/loop")).toUtf8().constData()), 0);
    ASSERT_EQ(::symlink("b.txt", path(QStringLiteral("link.txt")).toUtf8().constData()), 0);
    ASSERT_EQ(::symlink("gone.txt", path(QStringLiteral("dangling.txt")).toUtf8().constData()), 0);
    ASSERT_EQ(::mkfifo(path(QStringLiteral("pipe.txt")).toUtf8().constData(), 0600), 0);
    const QStringList names = scan(QStringLiteral("*.txt"), true);
    // The link to b.txt is listed, while the dangling link and the named pipe are not, though both
    // match *.txt.
    EXPECT_EQ(names, (QStringList{"A.TXT", "b.txt", "link.txt", "sub1/y.txt", "sub1/deep/z.txt", "sub2/x.txt"}));

    // The scanned folder itself may be reached through a link.
    const QString viaLink = path(QStringLiteral("viaLink"));
    ASSERT_EQ(::symlink(path(QStringLiteral("sub2")).toUtf8().constData(), viaLink.toUtf8().constData()), 0);
    colFile files;
    ScanOptions opt{true, viaLink, QStringLiteral("*.*")};
    SearchForFilesArray(files, opt);
    ASSERT_EQ(files.Count(), 1);
    // Names are given under the link's path, not under sub2.
    EXPECT_EQ(files.Item(1).Name, viaLink + QStringLiteral("/x.txt"));
}

TEST_F(FolderScan, KeepsGoingPastAnUnreadableSubFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold back root";
    // With mode 0, sub1 cannot be opened. The mode is put back at once so the tree can still be
    // removed.
    ASSERT_EQ(::chmod(path(QStringLiteral("sub1")).toUtf8().constData(), 0), 0);
    const QStringList names = scan(QStringLiteral("*.*"), true);
    ::chmod(path(QStringLiteral("sub1")).toUtf8().constData(), 0700);
    // Nothing under sub1 is listed, deep included, and the rest of the walk goes on.
    EXPECT_EQ(names, (QStringList{"A.TXT", "b.txt", "c.dat", "noext", "sub2/x.txt"}));
}

TEST_F(FolderScan, NamesThatAreNotUtf8StayApartAndKeepTheirBytes)
{
    const time_t when = 1700000000;
    // Both files get the same contents and time, so only their raw names set them apart.
    const QByteArray ff = test::WriteRawFile(path(), "\xff.txt", "same", when);
    const QByteArray fd = test::WriteRawFile(path(), "\xfd.txt", "same", when);   // shows like the one above
    test::MakeRawFolder(path(), "\xfe");
    const QByteArray inFolder = test::WriteRawFile(path(), "\xfe/ok.txt", "x", when);

    colFile files;
    ScanOptions opt{true, path(), QStringLiteral("*.txt")};
    SearchForFilesArray(files, opt);
    QStringList shown;
    std::vector<QByteArray> raws;
    for (const clsFile &f : files) {
        // Names whose text reproduces their bytes are skipped, which leaves the three that do not.
        if (f.NameIsExact())
            continue;
        shown << f.Name.mid(path().size() + 1);
        raws.push_back(f.RawName);
    }
    const QString replaced(QChar(0xFFFD));
    EXPECT_EQ(shown, (QStringList{replaced + ".txt", replaced + ".txt", replaced + "/ok.txt"}));
    // Only the first two are sorted because they show alike, and their order against each other is
    // not what is tested. The file in the third folder still comes last.
    std::sort(raws.begin(), raws.begin() + 2);
    EXPECT_EQ(raws, (std::vector<QByteArray>{fd, ff, inFolder}));
    EXPECT_TRUE(files.Item(1).NameIsExact());   // "A.TXT": a name shown exactly has no raw bytes

    const qsizetype count = files.Count();
    opt.Path = path();
    SearchForFilesArray(files, opt);   // the same files again are still kept once
    EXPECT_EQ(files.Count(), count);

    // Exact exactly when the name's bytes come back from its text.
    makeDir(QStringLiteral("more"));
    for (const QByteArray &name : {QByteArray("\xed\xa0\x80 surrogate"), QByteArray("\xc0\x80 overlong"),
                                  QByteArray("\xe2\x82 cut short"), QByteArray("\xef\xbf\xbd real U+FFFD"),
                                  QByteArray("caf\xc3\xa9")}) {
        const QByteArray full = test::WriteRawFile(path(QStringLiteral("more")), name, "x", when);
        colFile one;
        GetFileInformation(one, ScanOptions{false, path(QStringLiteral("more")), QStringLiteral("*.*")});
        ASSERT_EQ(one.Count(), 1) << name.constData();
        // The expected answer comes from a UTF-8 round trip of the raw bytes. RawName is empty for
        // an exact name and holds the full path otherwise.
        const bool exact = QString::fromUtf8(name).toUtf8() == name;
        EXPECT_EQ(one.Item(1).NameIsExact(), exact) << name.constData();
        EXPECT_EQ(one.Item(1).RawName, exact ? QByteArray() : full);
        // Removing the file leaves the folder empty for the next name, so each pass sees exactly
        // one file.
        ASSERT_EQ(::unlink(full.constData()), 0);
    }
}

TEST_F(FolderScan, TellsWhichFoldersCouldNotBeRead)
{
    // A folder replaced by a file between the listing of its parent and its
    // own reading, as another program might do it: even root cannot read it.
    const QByteArray sub1 = QFile::encodeName(path(QStringLiteral("sub1"))) + '/';
    test::OnFolderOpen replace([&](const QByteArray &native) {
        if (native != sub1)
            return;
        ASSERT_EQ(::rename(sub1.chopped(1).constData(), (sub1.chopped(1) + ".moved").constData()), 0);
        // The folder is renamed aside and a plain file takes its name, so opening sub1/ fails with
        // ENOTDIR.
        writeFile(QStringLiteral("sub1"), "now a file");
    });
    colFile files;
    ScanOptions opt{true, path(), QStringLiteral("*.*")};
    const ScanReport report = ScanFolderTree(files, opt);
    ASSERT_EQ(report.unreadable.size(), 1u);
    EXPECT_EQ(report.unreadable[0].path, path(QStringLiteral("sub1/")));
    EXPECT_EQ(report.unreadable[0].error, ENOTDIR);
    // Neither sub1's files nor the renamed copy appear, since the copy was made after the root was
    // listed.
    EXPECT_EQ(relative(files), (QStringList{"A.TXT", "b.txt", "c.dat", "noext", "sub2/x.txt"}));

    // A folder that is not there at all.
    colFile none;
    opt.Path = path(QStringLiteral("nowhere"));
    // ScanFolderTree reports a missing root with ENOENT, where SearchForFilesArray stays silent
    // about it.
    const ScanReport missing = ScanFolderTree(none, opt);
    ASSERT_EQ(missing.unreadable.size(), 1u);
    EXPECT_EQ(missing.unreadable[0].error, ENOENT);
}

TEST_F(FolderScan, AFolderSwappedForALinkWhileTheScanRunsIsLeftOutAndReported)
{
    writeFile(QStringLiteral("outside/secret.txt"), "not ours");
    writeFile(QStringLiteral("outside/deep/secret.txt"), "not ours");
    const QByteArray outside = QFile::encodeName(path(QStringLiteral("outside")));
    const QByteArray deep = QFile::encodeName(path(QStringLiteral("sub1/deep")));
    // Just before it is opened, as another program might do it.
    test::OnFolderOpen swap([&](const QByteArray &native) {
        if (native != deep + '/')
            return;
        ASSERT_EQ(::rename(deep.constData(), (deep + ".moved").constData()), 0);
        // deep becomes a link to outside just before it is opened. The scan refuses to open it
        // through the link, with ELOOP, so neither secret.txt is listed.
        ASSERT_EQ(::symlink(outside.constData(), deep.constData()), 0);
    });
    colFile files;
    ScanOptions opt{true, path(QStringLiteral("sub1")), QStringLiteral("*.*")};
    const ScanReport report = ScanFolderTree(files, opt);
    ASSERT_EQ(report.unreadable.size(), 1u);
    EXPECT_EQ(report.unreadable[0].path, path(QStringLiteral("sub1/deep/")));
    EXPECT_EQ(report.unreadable[0].error, ELOOP);
    EXPECT_EQ(relative(files), (QStringList{"sub1/w.dat", "sub1/y.txt"}));
}

namespace {

// The exact text of the error box, line breaks as CR LF included.
const QString ScanOutOfMemory =
    QStringLiteral("Error 7: Out of memory\r\nin modFindFile.SearchForFilesArray.\r\nThe error occured at line: 0");

// A scan into a collection that runs out of memory ends with the error box
// and an empty collection.
void expectScanRanOutOfMemory(const ScriptedPrompter &answers, const colFile &files)
{
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].text, ScanOutOfMemory);
    EXPECT_EQ(answers.asked[0].title, QStringLiteral("Error"));
    EXPECT_EQ(answers.asked[0].icon, MsgIcon::Critical);
    EXPECT_EQ(files.Count(), 0);
}

} // namespace

TEST_F(FolderScan, RunningOutOfMemorySaysSoAndListsNothing)
{
    // Memory runs out as the scan opens sub1/deep, on whichever thread reads it.
    const QByteArray deep = QFile::encodeName(path(QStringLiteral("sub1/deep"))) + '/';
    test::OnFolderOpen fail([&](const QByteArray &native) {
        // Throwing std::bad_alloc from the hook makes the scan meet an allocation failure at that
        // folder.
        if (native == deep)
            throw std::bad_alloc();
    });
    ScriptedPrompter answers;
    ScopedPrompter scoped(answers);
    colFile files;
    ScanOptions opt{true, path(), QStringLiteral("*.*")};
    SearchForFilesArray(files, opt);
    // Files read before deep are not kept, so the collection ends empty.
    expectScanRanOutOfMemory(answers, files);
}

// Run by the test below in a child process whose memory is limited.
TEST(FolderScanUnderAMemoryLimit, DISABLED_RunsOutOfMemoryAndGoesOn)
{
    // The tree comes from the parent test through the environment, and the DISABLED_ prefix keeps
    // this test out of ordinary runs.
    const QString tree = qEnvironmentVariable("ARDL_TEST_SCAN_TREE");
    ASSERT_FALSE(tree.isEmpty());
    // 512 << 10 is 524288 bytes, far below the names in the tree, so the recursive scan must run
    // out of memory.
    ASSERT_TRUE(test::LimitDataSize(512 << 10));
    {
        ScriptedPrompter answers;
        ScopedPrompter scoped(answers);
        colFile files;
        ScanOptions opt{true, tree, QStringLiteral("*.*")};
        SearchForFilesArray(files, opt);
        expectScanRanOutOfMemory(answers, files);
    }
    // The program goes on.
    ASSERT_TRUE(test::LimitDataSize(512 << 10));
    colFile files;
    ScanOptions opt{false, tree, QStringLiteral("*.*")};
    SearchForFilesArray(files, opt);
    // The second scan is not recursive and sees only top.txt under the same limit, which shows the
    // program has recovered.
    EXPECT_EQ(files.Count(), 1);
}

TEST_F(FolderScan, RunningOutOfMemoryUnderARealLimitSaysSo)
{
    if (!test::MemoryLimitsWork())
        GTEST_SKIP() << "the sanitizers' own memory does not fit a limit";
    writeFile(QStringLiteral("large/top.txt"), {});
    // Names of 200 characters, some 2 MB of them in all.
    for (int folder = 0; folder < 10; ++folder)
        for (int file = 0; file < 500; ++file)
            writeFile(QStringLiteral("large/%1/%2").arg(folder).arg(file, 200, 10, QLatin1Char('0')), {});
    const test::ChildTestRun child =
        test::RunTestInChild(QStringLiteral("FolderScanUnderAMemoryLimit.DISABLED_RunsOutOfMemoryAndGoesOn"),
                             {QStringLiteral("ARDL_TEST_SCAN_TREE=") + path(QStringLiteral("large"))});
    EXPECT_TRUE(child.finished) << child.output.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    // Looking for the pass line makes sure the child ran the test rather than matching none and
    // exiting 0.
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << child.output.toStdString();
}

TEST_F(FolderScan, ManyFoldersComeInTheOrderOfOneWalk)
{
    // Enough folders, of uneven sizes, for the reading threads to overtake
    // one another.
    const QStringList names{"b", "A", "a-b", "a", "C", "_x", "Z9", "z10", "a b"};
    for (int t = 0; t < names.size(); ++t)
        for (int s = 0; s <= t; ++s)
            for (int f = 0; f < 1 + (s * 7 + t) % 5; ++f)
                writeFile(names[t] + u'/' + names[s] + u'/' + names[f] + QStringLiteral(".txt"), "x");
    const QStringList expected = test::FilesInWalkOrder(path());
    ASSERT_GT(expected.size(), 100);
    // Twenty runs give a race in the order of the threads' results more chances to show.
    for (int run = 0; run < 20; ++run)
        ASSERT_EQ(scan(QStringLiteral("*.*"), true), expected) << "run " << run;
}

TEST_F(FolderScan, BindMountedFoldersAreWalkedOnce)
{
    // The same folder mounted inside itself, and twice side by side.
    writeFile(QStringLiteral("m/d/top.txt"), "x");
    for (int i = 0; i < 40; ++i)
        writeFile(QStringLiteral("m/d/s%1/f.txt").arg(i), "x");
    makeDir(QStringLiteral("m/d/inner"));
    makeDir(QStringLiteral("m/x1"));
    makeDir(QStringLiteral("m/x2"));
    const QByteArray d = QFile::encodeName(path(QStringLiteral("m/d")));
    // Mounts are made in a child with a mount namespace of its own, so none
    // outlives it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Making every mount private keeps the bind mounts below from reaching the parent's
        // namespace. Exit code 77 tells the parent to skip.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(77);
        // d is mounted on its own inner folder and on the two empty siblings x1 and x2.
        for (const char *at : {"/inner", "/../x1", "/../x2"})
            if (::mount(d.constData(), (d + at).constData(), nullptr, MS_BIND, nullptr) != 0)
                ::_exit(77);
        colFile files;
        ScanOptions opt{true, path(QStringLiteral("m")), QStringLiteral("*.*")};
        SearchForFilesArray(files, opt);
        QStringList names = relative(files);
        // d is walked where it comes first; inner, x1 and x2 are d again.
        QStringList expected;
        for (int i = 0; i < 40; ++i)
            expected << QStringLiteral("m/d/s%1/f.txt").arg(i);
        // Sorting as strings puts s10 before s2, the order the scan is expected to give within d.
        std::sort(expected.begin(), expected.end());
        expected.prepend(QStringLiteral("m/d/top.txt"));
        ::_exit(names == expected && opt.Path == path(QStringLiteral("m/x2")) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "folders cannot be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FolderScan, SizesAreSixtyFourBitAndDatesLocalToTheSecond)
{
    const QString big = path(QStringLiteral("big/sparse.iso"));
    makeDir(QStringLiteral("big"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 3,000,000,000 is above 2,147,483,647, so a 32-bit size could not hold it.
        ASSERT_TRUE(f.resize(3000000000LL));   // sparse: takes no room on disk
    }
    const qint64 when = 1700000000;   // 2023-11-14 22:13:20 UTC
    // The modification time gets 750000 microseconds on top of the whole second, and Date is
    // expected to drop the fraction.
    const timeval times[2] = {{when, 0}, {when, 750000}};
    ASSERT_EQ(::utimes(big.toUtf8().constData(), times), 0);

    colFile files;
    ScanOptions opt{false, path(QStringLiteral("big")), QStringLiteral("*.iso")};
    SearchForFilesArray(files, opt);
    ASSERT_EQ(files.Count(), 1);
    const clsFile &f = files.Item(1);
    EXPECT_EQ(f.Size, 3000000000LL);
    EXPECT_EQ(f.Date.toSecsSinceEpoch(), when);
    EXPECT_EQ(f.Date.time().msec(), 0);
    const QDateTime local = QDateTime::fromSecsSinceEpoch(when).toLocalTime();
    EXPECT_EQ(f.Date.date(), local.date());
    EXPECT_EQ(f.Date.time(), local.time());
}

TEST(FileMask, FollowsTheUsualWildcardRules)
{
    struct Case {
        const char *mask;
        const char *name;
        bool match;
    };
    // Among the rules shown, an empty mask matches everything, and *.* matches names without a
    // dot. The mask *. takes .bashrc as having no extension. Spaces round the mask are ignored,
    // and case is ignored beyond ASCII.
    const Case cases[] = {
        {"*.*", "noext", true},     {"*.*", ".hidden", true},    {"*", "a.b", true},
        {"", "x", true},            {"*.", "Makefile", true},    {"*.", "a.txt", false},
        {"*.", ".bashrc", true},    {"read*.*", "readme", true}, {"read*.*", "readme.md", true},
        {"read*.*", "unread", false}, {"*.txt", "A.TXT", true}, {"*.txt", "a.txt.bak", false},
        {"?.txt", "ab.txt", false}, {"??.txt", "ab.txt", true},  {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYc.d", false}, {"*é*", "CAFÉ", true},      {" *.txt ", "x.txt", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileMask(QString::fromUtf8(c.mask)).matches(QString::fromUtf8(c.name)), c.match)
            << c.mask << " on " << c.name;
}
