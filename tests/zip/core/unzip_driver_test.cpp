/*
 * Exercises the unzip driver end to end. Each test builds an archive with the zip tool, Python's
 * zipfile, libzip through ZipWriter or hand-made bytes, then runs UnzipArchive through the list or
 * extract helpers. It checks the listing in ZipFileList, the counts in UnzipLastRun, the report in
 * UnzipMessage, the questions the scripted prompter recorded, and the files left on disk. The
 * driver reads globals (UnzipOptions, IncludeNames, IncludeRawNames, UnzipMessage) that keep their
 * values from one run to the next, so each helper resets what it relies on first. Some tests run
 * the extraction in a ChildProcess whose system-call rules stop, kill or fail it at a chosen call.
 */
#include "ZipCoreTest.h"

#include "common/core/FileRenamer.h"
#include "platform/ziplib/ZipWriter.h"
#include "support/ChildProcess.h"
#include "zip/core/modVBUnzBas.h"
#include "zip/core/modVbZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <functional>
#include <utility>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <fcntl.h>

using namespace ardl;
using namespace ardl::test;

namespace {

// Fixture with the two ways of driving UnzipArchive and a libzip archive builder; the prompter
// answers and the temporary folder come from ZipCoreTest.
class UnzipDriverTest : public ZipCoreTest {
protected:
    // Runs the driver with nvflag set and a fresh, empty ZipFileList for it to fill. The tests
    // then read the entries from ZipFileList and, with withComment, the archive comment from
    // UnzipMessage.
    void list(const QString &zipPath, bool withComment = false)
    {
        // Assigning a default-built struct drops every option an earlier run set, so only the
        // fields below take effect.
        UnzipOptions = {};
        UnzipOptions.Zip = zipPath;
        UnzipOptions.nvflag = 1;
        UnzipOptions.nzflag = withComment ? 1 : 0;
        // Both name filters are cleared so that a filter left by an earlier extraction cannot hide
        // entries from the listing.
        IncludeNames.clear();
        IncludeRawNames.clear();
        UnzipMessage.clear();
        // A new list per run, so Count() reports only this archive's entries.
        ZipFileList = std::make_unique<colFile>();
        UnzipArchive();
    }

    // Returns the driver's code: 0, or one of UnzipSomeFailed, UnzipCannotWrite, UnzipNoSuchEntry,
    // UnzipNotAnArchive. Unlike list, it leaves IncludeNames and IncludeRawNames as the test set
    // them, which is how the filter tests pick entries; a test that sets a filter clears it itself
    // before the next unfiltered run.
    int extract(const QString &zipPath, const QString &folder, bool folders = true, bool ask = true)
    {
        // Options are reset before each extraction, so ExtractOnlyNewer and the other fields stay
        // off unless a test calls UnzipArchive directly.
        UnzipOptions = {};
        UnzipOptions.Zip = zipPath;
        UnzipOptions.ExtractDir = folder;
        UnzipOptions.ndflag = folders ? 1 : 0;
        // With ask off, an existing file is replaced without a question, and no overwrite answers
        // are used.
        UnzipOptions.PromptToOverwrite = ask ? 1 : 0;
        UnzipMessage.clear();
        return UnzipArchive();
    }

    // An archive of the given entries (name -> content), made by libzip.
    void makeArchive(const QString &zipPath, const QList<std::pair<QString, QByteArray>> &files)
    {
        // Each source file gets the same fixed time before it is added, so entry dates are
        // predictable. The test that needs two entries with the same size and date relies on this.
        ZipWriter writer;
        ASSERT_TRUE(writer.open(zipPath, true));
        int n = 0;
        for (const auto &[name, content] : files) {
            // Each content goes into its own numbered source file (src-0, src-1, …), so entries
            // with the same name in the archive still come from distinct files.
            const QString source = writeFile(QStringLiteral("src-%1").arg(n++), content);
            SetFileTime(source, QDateTime(QDate(2020, 1, 1), QTime(12, 0, 0)));
            writer.add({source, name, 6});
        }
        ASSERT_TRUE(writer.commit());
    }
};

} // namespace

// A two-file tree zipped with the zip tool. The folder entries zip adds for src/ and src/sub/ do
// not appear in the listing, which is 1-based.
TEST_F(UnzipDriverTest, ListingLeavesOutFoldersAndTakesDatesFromTheEntries)
{
    writeFile("src/one.txt", TextBytes(20000));
    writeFile("src/sub/two.txt", "two");
    // An odd seconds value (31) checks that the date read from the entry is exact, not rounded to
    // an even second.
    SetFileTime(path("src/one.txt"), QDateTime(QDate(2001, 3, 7), QTime(14, 5, 31)));
    ASSERT_EQ(RunTool("zip", {"-q", "-r", "z.zip", "src"}, path()).exitCode, 0);

    list(path("z.zip"));
    ASSERT_EQ(ZipFileList->Count(), 2);
    const clsFile &one = ZipFileList->Item(1);
    EXPECT_EQ(one.Name, QStringLiteral("src/one.txt"));
    EXPECT_EQ(one.Size, 20000);
    EXPECT_EQ(one.Date, QDateTime(QDate(2001, 3, 7), QTime(14, 5, 31)));
    // TextBytes compresses well: with a compressed size of, say, 5000 bytes, Ratio is round(100 ×
    // (20000 − 5000) / 20000) = 75.
    EXPECT_GT(one.Ratio, 50);
    EXPECT_EQ(one.Ratio, qRound(100.0 * double(one.Size - one.CompressedSize) / double(one.Size)));
    EXPECT_EQ(ZipFileList->Item(2).Name, QStringLiteral("src/sub/two.txt"));
    EXPECT_EQ(UnzipLastRun.listed, 2);
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Message), 0);
}

TEST_F(UnzipDriverTest, TheCommentComesBackExactly)
{
    // CR LF pairs, an empty line and a last line without a line end must all come back unchanged.
    const QString comment = QStringLiteral("Line one\r\nLine two\r\n\r\nend");
    writeFile("a.txt", "a");
    ASSERT_EQ(zipFiles({"a.txt"}), 0);
    // A second zip run, starting from InitZip's options, writes only the comment onto the archive
    // the first run made.
    InitZip();
    ZipOptions.fComment = 1;
    ZipComment = comment;
    ASSERT_EQ(ZipArchive(), 0);
    list(archive(), true);
    EXPECT_EQ(UnzipMessage, comment);
}

TEST_F(UnzipDriverTest, AFileThatIsNoArchiveSaysSoAndListsNothing)
{
    // The content begins like a zip file but holds no archive; the check at the end shows a failed
    // open does not touch the file.
    writeFile("fake.zip", "PK but not really");
    list(path("fake.zip"));
    EXPECT_EQ(ZipFileList->Count(), 0);
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_TRUE(answers.messages().first().startsWith("Could not open " + path("fake.zip")))
        << answers.messages().first().toStdString();
    EXPECT_EQ(readFile("fake.zip"), QByteArray("PK but not really"));
}

TEST_F(UnzipDriverTest, EntriesSharingTheirDataAreNeitherListedNorExtracted)
{
    // A prepared archive, found through ARDL_ZIP_SEEDS, whose entries overlap in their data.
    const QString bomb = QStringLiteral(ARDL_ZIP_SEEDS "/overlapping.zip");
    list(bomb);
    EXPECT_EQ(ZipFileList->Count(), 0);
    EXPECT_FALSE(UnzipLastRun.opened);
    makeDir("out");
    EXPECT_NE(extract(bomb, path("out")), 0);
    EXPECT_EQ(UnzipLastRun.extracted, 0);
    EXPECT_TRUE(tree(path("out")).isEmpty());
    // Two messages, because the listing and the extraction each report the refusal once; the last
    // one names both overlapping entries.
    ASSERT_EQ(answers.messages().size(), 2);
    EXPECT_EQ(answers.messages().last().trimmed(),
              QStringLiteral("Could not open %1 (the entries part00.bin and part01.bin share their data, which no "
                             "sound archive does (a zip bomb?))")
                  .arg(bomb));
}

TEST_F(UnzipDriverTest, AnEntryLongerThanListedIsAFailureAndLeavesNoFile)
{
    makeDir("out");
    // A prepared archive whose entry inflates past its listed 100 bytes; the partial output must
    // be removed, so the folder stays empty.
    EXPECT_EQ(extract(QStringLiteral(ARDL_ZIP_SEEDS "/lying-size.zip"), path("out")), UnzipSomeFailed);
    EXPECT_EQ(UnzipLastRun.extracted, 0);
    EXPECT_EQ(UnzipLastRun.failed, 1);
    EXPECT_TRUE(tree(path("out")).isEmpty());
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_EQ(answers.messages().first().trimmed(),
              QStringLiteral("small.txt: could not be extracted (the data is longer than the 100 bytes listed)"));
}

TEST_F(UnzipDriverTest, ExtractsWhatZipMadeByteForByteWithItsTimes)
{
    // Just over 2 MiB, so the large entry's data spans many reads.
    const QByteArray big = TextBytes(2 * 1024 * 1024 + 5);
    writeFile("src/one.txt", "first\n");
    writeFile("src/deep/er/big.txt", big);
    writeFile("src/noise.bin", RandomBytes(70000));
    SetFileTime(path("src/one.txt"), QDateTime(QDate(2010, 6, 1), QTime(9, 8, 7)));
    makeDir("src/empty");
    ASSERT_EQ(RunTool("zip", {"-q", "-r", "-9", "z.zip", "src"}, path()).exitCode, 0);
    makeDir("out");
    ASSERT_EQ(extract(path("z.zip"), path("out")), 0) << UnzipMessage.toStdString();
    // Three files; the empty folder is made (diff -r checks it) but is not counted as extracted.
    EXPECT_EQ(UnzipLastRun.extracted, 3);
    const ToolRun diff = RunTool("diff", {"-r", path("src"), path("out/src")});
    EXPECT_EQ(diff.exitCode, 0) << diff.output.toStdString();
    EXPECT_EQ(QFileInfo(path("out/src/one.txt")).lastModified(), QDateTime(QDate(2010, 6, 1), QTime(9, 8, 7)));

    // Without folder names every file lands in the target itself.
    makeDir("flat");
    // With folders off, the same three files land side by side; the empty folder is not made.
    ASSERT_EQ(extract(path("z.zip"), path("flat"), false), 0);
    EXPECT_EQ(tree(path("flat")), QStringList({"big.txt", "noise.bin", "one.txt"}));
}

TEST_F(UnzipDriverTest, AHostileArchiveWritesNothingOutsideTheTarget)
{
    // Five names that lead outside the target in different ways, a symbolic-link entry pointing
    // two levels up, a file under a folder named like the link, and one plain file.
    const char *script = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w')
for name in ['../e1', '/e2', 'a/../../e3', '..\\e4', 'C:/e5']:
    z.writestr(zipfile.ZipInfo(name), b'evil')
link = zipfile.ZipInfo('link')
link.create_system = 3
link.external_attr = 0o120777 << 16
z.writestr(link, '../../outside')
z.writestr('link/e6', b'under a folder of that name')
z.writestr('ok.txt', b'fine')
z.close()
)";
    const ToolRun made = RunTool("/usr/bin/python3", {"-c", QString::fromLatin1(script), path("evil.zip")});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    makeDir("t/inner");

    // Two written (link/e6 and ok.txt), six refused: the five outside names and the link.
    EXPECT_EQ(extract(path("evil.zip"), path("t/inner")), UnzipSomeFailed);
    EXPECT_EQ(UnzipLastRun.extracted, 2);
    EXPECT_EQ(UnzipLastRun.failed, 6);
    // The Python name written with a backslash is reported with a slash, so the backslash is read
    // as a folder separator.
    for (const char *name : {"../e1", "/e2", "a/../../e3", "../e4", "C:/e5"})
        EXPECT_TRUE(UnzipMessage.contains(QString::fromLatin1(name) + ": skipped, its name leads outside"))
            << name << UnzipMessage.toStdString();
    EXPECT_TRUE(UnzipMessage.contains("link: skipped, symbolic links are not extracted"));
    // All refusals are gathered into a single message at the end of the run.
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Message), 1);

    makeDir("t/flat");
    // The final tree lists the whole temporary folder. No e1 to e5 appears anywhere, even without
    // folders, and link is a real folder, not a link.
    extract(path("evil.zip"), path("t/flat"), false);
    EXPECT_EQ(tree(path()), QStringList({"evil.zip", "t/", "t/flat/", "t/flat/e6", "t/flat/ok.txt", "t/inner/",
                                         "t/inner/link/", "t/inner/link/e6", "t/inner/ok.txt"}));
}

// A symbolic link already in the target, named like a folder in the archive, points outside it.
TEST_F(UnzipDriverTest, ALinkAlreadyInTheTargetIsNotFollowed)
{
    makeArchive(archive(), {{"evil/x.txt", "x"}, {"good.txt", "g"}});
    makeDir("outside");
    makeDir("target");
    ASSERT_TRUE(QFile::link(path("outside"), path("target/evil")));
    EXPECT_EQ(extract(archive(), path("target")), UnzipSomeFailed);
    // Only the entry under the link fails; good.txt is still written, and nothing reaches the
    // folder the link points to.
    EXPECT_TRUE(UnzipMessage.contains("evil is a link or a file, not a folder")) << UnzipMessage.toStdString();
    EXPECT_TRUE(tree(path("outside")).isEmpty());
    EXPECT_EQ(readFile("target/good.txt"), QByteArray("g"));
}

// Four existing files and three scripted answers, used in entry order.
TEST_F(UnzipDriverTest, OverwriteNoKeepsOneFileCancelKeepsTheRest)
{
    makeArchive(archive(), {{"a", "new"}, {"b", "new"}, {"c", "new"}, {"d", "new"}});
    for (const char *name : {"t/a", "t/b", "t/c", "t/d"})
        writeFile(name, "old");
    // a is kept (No), b is replaced (Yes), and Cancel at c keeps c and ends the questions, so d is
    // kept without one: "old" + "new" + "old" + "old".
    answers.overwriteAnswers = {OverwriteNo, OverwriteYes, OverwriteCancel};
    // Cancelling is not a failure, so the run still returns 0; the three kept files count as
    // skipped.
    ASSERT_EQ(extract(archive(), path("t")), 0);
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Overwrite), 3);
    EXPECT_TRUE(answers.asked.front().text.contains(path("t/a")));
    EXPECT_EQ(readFile("t/a") + readFile("t/b") + readFile("t/c") + readFile("t/d"), QByteArray("oldnewoldold"));
    EXPECT_EQ(UnzipLastRun.extracted, 1);
    EXPECT_EQ(UnzipLastRun.skipped, 3);
}

TEST_F(UnzipDriverTest, OverwriteClosedIsNoAndAllAsksNoMore)
{
    makeArchive(archive(), {{"a", "new"}, {"b", "new"}, {"c", "new"}});
    for (const char *name : {"t/a", "t/b", "t/c"})
        writeFile(name, "old");
    // OverwriteNone, the answer for a closed question, keeps a as No would. All at b replaces b
    // and then c without a third question.
    answers.overwriteAnswers = {OverwriteNone, OverwriteAll};
    ASSERT_EQ(extract(archive(), path("t")), 0);
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Overwrite), 2);
    EXPECT_EQ(readFile("t/a") + readFile("t/b") + readFile("t/c"), QByteArray("oldnewnew"));
}

// Archive entries carry the fixed 2020 date from makeArchive, so a file dated 2022 is newer and
// one dated 2019 is older.
TEST_F(UnzipDriverTest, SkipOlderKeepsNewerFilesWithoutAsking)
{
    makeArchive(archive(), {{"a", "archived"}, {"b", "archived"}});
    SetFileTime(writeFile("t/a", "mine, newer"), QDateTime(QDate(2022, 1, 1), QTime(0, 0)));
    SetFileTime(writeFile("t/b", "mine, older"), QDateTime(QDate(2019, 1, 1), QTime(0, 0)));
    // Called directly because extract() has no way to set ExtractOnlyNewer; PromptToOverwrite
    // stays 0 from the reset.
    UnzipOptions = {};
    UnzipOptions.Zip = archive();
    UnzipOptions.ExtractDir = path("t");
    UnzipOptions.ExtractOnlyNewer = 1;
    ASSERT_EQ(UnzipArchive(), 0);
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Overwrite), 0);
    EXPECT_EQ(readFile("t/a"), QByteArray("mine, newer"));
    EXPECT_EQ(readFile("t/b"), QByteArray("archived"));
}

// zip -P makes two encrypted entries with the password pw.
TEST_F(UnzipDriverTest, AWrongPasswordIsAskedAgainARefusedOneHoldsForThisRunOnly)
{
    writeFile("src/a.txt", "secret a");
    writeFile("src/b.txt", "secret b");
    ASSERT_EQ(RunTool("zip", {"-q", "-P", "pw", "-r", "p.zip", "src"}, path()).exitCode, 0);

    answers.passwordAnswers = {QStringLiteral("wrong"), QStringLiteral("pw")};
    // This run fails on the missing target before asking for a password; the count of 2 below
    // shows both answers were used by the next run.
    ASSERT_EQ(extract(path("p.zip"), path("out1")), UnzipCannotWrite); // no such folder yet
    makeDir("out1");
    // The wrong answer is asked again, pw is accepted, and it serves both entries.
    ASSERT_EQ(extract(path("p.zip"), path("out1")), 0) << UnzipMessage.toStdString();
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Password), 2);
    EXPECT_EQ(readFile("out1/src/b.txt"), QByteArray("secret b"));

    makeDir("out2");
    // An empty answer refuses. The refusal covers the rest of the run, so both entries are skipped
    // after one question, which takes the count from 2 to 3.
    answers.passwordAnswers = {QString()};
    EXPECT_EQ(extract(path("p.zip"), path("out2")), UnzipSomeFailed);
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Password), 3);
    EXPECT_TRUE(UnzipMessage.contains("src/a.txt: skipped, no password"));
    EXPECT_TRUE(UnzipMessage.contains("src/b.txt: skipped, no password"));
    EXPECT_EQ(PasswordRefused, 1);
    // The src folder is still created before its files are skipped.
    EXPECT_EQ(tree(path("out2")), QStringList({"src/"}));

    // A new run asks again, since neither the refusal nor the earlier accepted password carries
    // over, and PasswordRefused goes back to 0.
    answers.passwordAnswers = {QStringLiteral("pw")};
    EXPECT_EQ(extract(path("p.zip"), path("out2")), 0);
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Password), 4);
    EXPECT_EQ(PasswordRefused, 0);
}

TEST_F(UnzipDriverTest, IncludeNamesPickByNameOrWildcard)
{
    makeArchive(archive(), {{"docs/a.txt", "a"}, {"docs/b.md", "b"}, {"c.txt", "c"}});
    makeDir("t");
    // "*.txt" also matches docs/a.txt, so the wildcard's star spans the slash.
    IncludeNames = {"*.txt"};
    ASSERT_EQ(extract(archive(), path("t")), 0);
    EXPECT_EQ(tree(path("t")), QStringList({"c.txt", "docs/", "docs/a.txt"}));

    // One name exists and one does not. The existing one is still extracted, and the run returns
    // UnzipNoSuchEntry for the other.
    IncludeNames = {"docs/b.md", "missing.txt"};
    EXPECT_EQ(extract(archive(), path("t")), UnzipNoSuchEntry);
    EXPECT_TRUE(UnzipMessage.contains("missing.txt: no such file in the archive"));
    EXPECT_EQ(readFile("t/docs/b.md"), QByteArray("b"));
}

TEST_F(UnzipDriverTest, AFailedExtractionLeavesTheExistingFileWhole)
{
    // Random data barely compresses, so the entry stays near 400000 bytes, well over the
    // 100000-byte limit set below.
    makeArchive(archive(), {{"big.bin", RandomBytes(400000)}});
    writeFile("t/big.bin", "my own data");
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG instead of ending the test
    // process; the limit and the handler are put back before any check.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100000;
    setrlimit(RLIMIT_FSIZE, &small);
    // Extracted without asking, so the existing file would be replaced if the write succeeded.
    const int code = extract(archive(), path("t"), true, false);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(code, UnzipSomeFailed);
    EXPECT_TRUE(UnzipMessage.contains("big.bin: could not be extracted (File too large)"))
        << UnzipMessage.toStdString();
    EXPECT_EQ(UnzipLastRun.extracted, 0);
    EXPECT_EQ(readFile("t/big.bin"), QByteArray("my own data"));
    // Only the user's file remains: the partial output under its temporary name is removed.
    EXPECT_EQ(tree(path("t")), QStringList({"big.bin"}));
}

TEST_F(UnzipDriverTest, AnExtractionCutShortLeavesATemporaryThatTheNextOneRemoves)
{
    // ChildProcess needs system-call filtering; without it the test cannot stop the child at the
    // rename.
    if (!ChildProcess::Supported())
        GTEST_SKIP() << "no system call filters here";
    makeArchive(archive(), {{"a.txt", "from the archive"}});
    writeFile("t/a.txt", "mine, to be replaced");
    // Leftovers are hidden files matching .ardl-*.tmp in the target folder.
    const auto leftovers = [&] {
        return QDir(path("t")).entryList({QStringLiteral(".ardl-*.tmp")}, QDir::Files | QDir::Hidden);
    };
    // Stopped with the file whole under its temporary name, about to
    // replace the one there.
    ChildProcess child({{SYS_renameat, SyscallRule::Action::Stop}, {SYS_renameat2, SyscallRule::Action::Stop}},
                       [&] { return extract(archive(), path("t"), true, false); });
    // The child is stopped at its first renameat or renameat2, after the entry is fully written
    // under its temporary name and before the rename.
    ASSERT_TRUE(child.waitUntilStopped());
    ASSERT_EQ(leftovers().size(), 1);
    // Killing it at that point leaves the temporary file and the untouched original.
    child.kill();
    EXPECT_EQ(readFile("t/a.txt"), QByteArray("mine, to be replaced"));

    // The next run in this process removes the leftover and replaces the file.
    EXPECT_EQ(extract(archive(), path("t"), true, false), 0) << UnzipMessage.toStdString();
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(tree(path("t")), QStringList({"a.txt"}));
    EXPECT_EQ(readFile("t/a.txt"), QByteArray("from the archive"));
}

TEST_F(UnzipDriverTest, TwoEntriesForOneFileAskAsIfTheFirstWereThere)
{
    // Without folders both entries map to same.txt; the second one is 2 MiB (2 << 20), so it does
    // not fit in a single small write.
    makeArchive(archive(), {{"x/same.txt", "first"}, {"y/same.txt", RandomBytes(2 << 20)}});
    makeDir("no");
    answers.overwriteAnswers = {OverwriteNo};
    // The second entry asks as if the first already existed; No keeps the first entry's content.
    ASSERT_EQ(extract(archive(), path("no"), false), 0);
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Overwrite), 1);
    EXPECT_EQ(readFile("no/same.txt"), QByteArray("first"));

    makeDir("yes");
    answers.overwriteAnswers = {OverwriteYes};
    // Yes gives the second entry's bytes; the equality check relies on RandomBytes returning the
    // same bytes for the same size.
    ASSERT_EQ(extract(archive(), path("yes"), false), 0);
    EXPECT_EQ(readFile("yes/same.txt"), RandomBytes(2 << 20));
    EXPECT_EQ(tree(path("yes")), QStringList({"same.txt"}));
}

TEST_F(UnzipDriverTest, EntriesWhoseNamesReadAlikeStayTwoAndNeitherTakesTheOthersPlace)
{
    // "dir\f.txt" reads as "dir/f.txt": the same text, other bytes, and the
    // same size and date.
    makeArchive(archive(), {{"dir\\f.txt", "back"}, {"dir/f.txt", "fore"}});
    // Item(1) is the backslash entry, Item(2) the slash entry; both are listed under the same text
    // name.
    list(archive());
    ASSERT_EQ(ZipFileList->Count(), 2);
    EXPECT_EQ(ZipFileList->Item(1).Name, ZipFileList->Item(2).Name);
    EXPECT_EQ(ZipFileList->Item(1).RawName, QByteArray("dir\\f.txt"));
    EXPECT_TRUE(ZipFileList->Item(2).NameIsExact());

    // Everything: the file can hold one of them; the other is reported.
    makeDir("all");
    // Without filters the first entry, "back", takes the file; the second is reported and the run
    // counts as partly failed.
    EXPECT_EQ(extract(archive(), path("all"), true, false), UnzipSomeFailed);
    EXPECT_EQ(UnzipMessage, QStringLiteral("dir/f.txt: not extracted, another entry of the archive has a name that "
                                           "reads the same\n"));
    EXPECT_EQ(readFile("all/dir/f.txt"), QByteArray("back"));

    // Each one alone: by its text when that is its name, else by its bytes.
    makeDir("fore");
    // A text name selects only the entry whose name is exactly that text, the slash one.
    IncludeNames = {"dir/f.txt"};
    ASSERT_EQ(extract(archive(), path("fore")), 0) << UnzipMessage.toStdString();
    EXPECT_EQ(readFile("fore/dir/f.txt"), QByteArray("fore"));
    makeDir("back");
    IncludeNames.clear();
    // The raw byte name selects the backslash entry; the filter on names is cleared so that it
    // does not select the other one as well.
    IncludeRawNames = {"dir\\f.txt"};
    ASSERT_EQ(extract(archive(), path("back")), 0) << UnzipMessage.toStdString();
    EXPECT_EQ(readFile("back/dir/f.txt"), QByteArray("back"));
    EXPECT_EQ(UnzipLastRun.extracted, 1);

    // Raw names that match no entry are reported as missing, just as text names are.
    IncludeRawNames = {"dir\\g.txt"};
    EXPECT_EQ(extract(archive(), path("back")), UnzipNoSuchEntry);
    EXPECT_TRUE(UnzipMessage.contains("dir\\g.txt: no such file in the archive")) << UnzipMessage.toStdString();
}

// 32 stored entries of 1048600 bytes each, just over 1 MiB (1048576), so every one takes the
// threaded path.
TEST_F(UnzipDriverTest, EntriesWithoutPermissionsTakeTheUmaskAndLeaveItAsItWas)
{
    // Entries of 1 MiB and more are written on several threads at once; an
    // entry that keeps no permissions takes them from the umask.
    const char *script = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED)
for i in range(32):
    info = zipfile.ZipInfo('f%02d.bin' % i)
    info.create_system = 0
    info.external_attr = 0
    z.writestr(info, bytes(1048600))
z.close()
)";
    const ToolRun made = RunTool("/usr/bin/python3", {"-c", QString::fromLatin1(script), path("nomode.zip")});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    // Sets umask 027 for the test and puts the previous value back when the test ends, even after
    // a failed assertion.
    struct UmaskGuard {
        mode_t saved = ::umask(027);
        ~UmaskGuard() { ::umask(saved); }
    } guard;
    // The threads start together: a few runs are enough to meet a race.
    for (int run = 0; run < 30; ++run) {
        const QString folder = QStringLiteral("out%1").arg(run);
        makeDir(folder);
        ASSERT_EQ(extract(path("nomode.zip"), path(folder)), 0) << UnzipMessage.toStdString();
        // umask returns the value it replaces; getting 027 back shows the run left the umask
        // unchanged.
        ASSERT_EQ(::umask(027), mode_t(027)) << "run " << run;
        for (int i = 0; i < 32; ++i) {
            struct stat st {};
            const QString file = folder + QStringLiteral("/f%1.bin").arg(i, 2, 10, QLatin1Char('0'));
            ASSERT_EQ(::stat(QFile::encodeName(path(file)).constData(), &st), 0);
            // With umask 027 the expected mode is 0666 & ~027 = 0640.
            ASSERT_EQ(st.st_mode & 07777, mode_t(0640)) << file.toStdString();
        }
        QDir(path(folder)).removeRecursively();
    }
}

TEST_F(UnzipDriverTest, TheUmaskIsReadWithoutChangingItAndNoDescriptorLeavesAReasonOut)
{
    // Both parts need a ChildProcess with system-call rules.
    if (!ChildProcess::Supported())
        GTEST_SKIP() << "no system call filters here";
    const char *script = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED)
info = zipfile.ZipInfo('a.bin')
info.create_system = 0
info.external_attr = 0
z.writestr(info, b'no permissions kept')
z.close()
)";
    const ToolRun made = RunTool("/usr/bin/python3", {"-c", QString::fromLatin1(script), path("nomode.zip")});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    makeDir("t");
    makeDir("u");
    const mode_t saved = ::umask(027);
    // The file takes its mode from the umask, which no thread may change
    // even for a moment: a change ends the child.
    ChildProcess reading({{SYS_umask, SyscallRule::Action::Kill}},
                         [&] { return extract(path("nomode.zip"), path("t")); });
    const ChildProcess::End read = reading.wait();
    ::umask(saved);
    EXPECT_EQ(read.signal, 0);
    EXPECT_EQ(read.exitCode, 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("t/a.bin")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));

    // No descriptor to be had for the target folder: the reason is named.
    ChildProcess crowded({{SYS_dup, SyscallRule::Action::Return, EMFILE}}, [&] {
        extract(path("nomode.zip"), path("u"));
        return UnzipMessage.contains(QStringLiteral("a.bin: could not be extracted (") + ErrorText(EMFILE) + u')') ? 0
                                                                                                                   : 1;
    });
    const ChildProcess::End end = crowded.wait();
    EXPECT_EQ(end.exitCode, 0);
    // The failed entry leaves no file behind.
    EXPECT_FALSE(QFile::exists(path("u/a.bin")));
}

// An archive that holds an entry of its own name, extracted into its own
// folder (a download zipped twice): the entry would take the archive's
// place while the run still reads it, and the user's archive would be gone.
TEST_F(UnzipDriverTest, AnEntryUnderTheArchivesOwnNameNeverReplacesTheArchive)
{
    // The archive sits in the folder it is extracted into and holds an entry with its own name.
    makeDir("x");
    makeArchive(path("x/a.zip"), {{"a.zip", "the inner archive"}, {"b.txt", "b"}});
    const QByteArray before = readFile("x/a.zip");

    // Without questions, a.zip is refused and b.txt is written; the archive's bytes stay the same.
    EXPECT_EQ(extract(path("x/a.zip"), path("x"), true, false), UnzipSomeFailed);
    EXPECT_EQ(readFile("x/a.zip"), before);
    EXPECT_EQ(readFile("x/b.txt"), QByteArray("b"));
    EXPECT_EQ(UnzipLastRun.extracted, 1);
    EXPECT_EQ(UnzipLastRun.failed, 1);
    EXPECT_TRUE(UnzipMessage.contains("a.zip: skipped")) << UnzipMessage.toStdString();

    // Nor when the question is asked, whose Yes would take it: it is not put.
    answers.overwriteAnswers = {OverwriteYes, OverwriteYes};
    // Two Yes answers are scripted but only one question is asked, and the archive is still not
    // replaced.
    EXPECT_EQ(extract(path("x/a.zip"), path("x"), true, true), UnzipSomeFailed);
    EXPECT_EQ(readFile("x/a.zip"), before);
    EXPECT_EQ(answers.overwriteAnswers.size(), 1u);
}

namespace {

// Answers as `answers` does, after another program replaced the archive
// while the first overwrite question was asked.
class ReplacingPrompter : public Prompter {
public:
    // Holds a reference, so the scripted answers and the record of questions are shared with the
    // fixture's prompter.
    explicit ReplacingPrompter(ScriptedPrompter &answers) : m_answers(answers) {}
    // Run once, at the next overwrite question, then cleared.
    std::function<void()> replace;

    // std::exchange clears replace before it runs, so a second question does not repeat the
    // replacement; the answer still comes from the script.
    int askOverwrite(const QString &message) override
    {
        if (replace)
            std::exchange(replace, nullptr)();
        return m_answers.askOverwrite(message);
    }
    // The remaining methods forward unchanged, so messages and counts land in the shared
    // ScriptedPrompter.
    MsgAnswer message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons) override
    {
        return m_answers.message(text, title, icon, buttons);
    }
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &text) override
    {
        return m_answers.inputBox(prompt, title, text);
    }
    std::optional<QString> password(const QString &prompt, const QString &title) override
    {
        return m_answers.password(prompt, title);
    }
    QString browseForFolder(const QString &title, const QString &start) override
    {
        return m_answers.browseForFolder(title, start);
    }
    QStringList openFileNames(const FileDialogRequest &request) override { return m_answers.openFileNames(request); }
    QString saveFileName(const FileDialogRequest &request) override { return m_answers.saveFileName(request); }

private:
    ScriptedPrompter &m_answers;
};

} // namespace

// The questions come first; an archive replaced meanwhile (a download
// written again) must not lend its data to the entries listed before: every
// file is what the archive held when the run opened it.
TEST_F(UnzipDriverTest, AnArchiveReplacedWhileTheQuestionsAreAskedDoesNotLendItsData)
{
    // 3 MiB (3 << 20) of seeded random data per entry, so the four large entries are still to be
    // read after the question.
    const QByteArray big = RandomBytes(3 << 20, 7);
    makeDir("t");
    // ask.txt comes first and already exists in the target, so its question is asked before any
    // large entry is extracted.
    makeArchive(path("a.zip"), {{"ask.txt", "new"}, {"big1.bin", big}, {"big2.bin", big + "2"},
                                {"big3.bin", big + "3"}, {"big4.bin", big + "4"}});
    // A same-shaped archive with other data, which will be renamed over the first one.
    makeArchive(path("other.zip"), {{"ask.txt", "other"}, {"x1.bin", RandomBytes(3 << 20, 8)},
                                    {"x2.bin", RandomBytes(3 << 20, 9)}, {"x3.bin", RandomBytes(3 << 20, 10)},
                                    {"x4.bin", RandomBytes(3 << 20, 11)}});
    writeFile("t/ask.txt", "kept");

    // This scope installs the replacing prompter in place of the fixture's one for the rest of the
    // test.
    ReplacingPrompter replacing(answers);
    ScopedPrompter scope(replacing);
    answers.overwriteAnswers = {OverwriteNo};
    // rename replaces the directory entry; data is still readable through an already open file.
    replacing.replace = [this] {
        ASSERT_EQ(::rename(QFile::encodeName(path("other.zip")).constData(),
                           QFile::encodeName(archive()).constData()),
                  0);
    };
    EXPECT_EQ(extract(archive(), path("t")), 0) << UnzipMessage.toStdString();
    // Four large files written and ask.txt kept by the No answer, all with the first archive's
    // data.
    EXPECT_EQ(UnzipLastRun.extracted, 4);
    EXPECT_EQ(readFile("t/ask.txt"), QByteArray("kept"));
    EXPECT_EQ(readFile("t/big1.bin"), big);
    EXPECT_EQ(readFile("t/big2.bin"), big + "2");
    EXPECT_EQ(readFile("t/big3.bin"), big + "3");
    EXPECT_EQ(readFile("t/big4.bin"), big + "4");
}

TEST_F(UnzipDriverTest, AnArchiveCutShortIsSaidToBeDamagedAndLeftAlone)
{
    writeFile("src/a.txt", RandomBytes(40000, 3));
    writeFile("src/b.txt", RandomBytes(40000, 4));
    ASSERT_EQ(RunTool("zip", {"-q", "-r", "whole.zip", "src"}, path()).exitCode, 0);
    const QByteArray whole = readFile("whole.zip");
    // The central directory header signature from the zip format; the last one is the second
    // file's directory entry, the first one starts the directory.
    const qsizetype directory = whole.lastIndexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(directory, 0);
    const qsizetype firstDirectoryEntry = whole.indexOf(QByteArray("PK\x01\x02", 4));
    // Cut in the middle of the data; cut inside the directory, its end
    // record left in place; the data cut with the directory kept.
    writeFile("cut-data.zip", whole.left(whole.size() / 2));
    // The last directory entry is cut 10 bytes in, and the end-of-directory record (found by its
    // signature) is appended after it.
    writeFile("cut-directory.zip",
              whole.left(directory + 10) + whole.mid(whole.lastIndexOf(QByteArray("PK\x05\x06", 4))));
    // The first 30000 bytes end inside the first file's 40000 random bytes, and the full directory
    // follows, so its offsets point past what is present.
    writeFile("cut-before-directory.zip", whole.left(30000) + whole.mid(firstDirectoryEntry));
    for (const char *name : {"cut-data.zip", "cut-directory.zip", "cut-before-directory.zip"}) {
        SCOPED_TRACE(name);
        // Questions are cleared for each archive, so messages() holds only this archive's reports.
        answers.asked.clear();
        const QByteArray before = readFile(name);
        list(path(name));
        EXPECT_FALSE(UnzipLastRun.opened);
        EXPECT_EQ(
            answers.messages(),
            QStringList(QStringLiteral("Could not open %1 (the archive is damaged or cut short)").arg(path(name))));
        makeDir("out");
        EXPECT_EQ(extract(path(name), path("out")), UnzipNotAnArchive);
        EXPECT_TRUE(tree(path("out")).isEmpty());
        // A change is refused for the same reason, and writes nothing.
        writeFile("new.txt", "new");
        // A zip run that would add to the damaged archive is refused with the same reason and
        // leaves its bytes unchanged.
        InitZip();
        ZCL.Archive = path(name);
        ZCL.Names = QStringList(path("new.txt"));
        ZipOptions.fGrow = 1;
        ZipMessage.clear();
        EXPECT_EQ(ZipArchive(), ZipNotAnArchive);
        EXPECT_EQ(ZipMessage.trimmed(),
                  QStringLiteral("Could not open %1 (the archive is damaged or cut short)").arg(path(name)));
        EXPECT_EQ(readFile(name), before);
    }
}

namespace {

// Python's zipfile reading an archive: each file's name and data, or the
// error it gives.
ToolRun PythonListing(const QString &archive)
{
    // testzip returns None only when every entry's data checks out, so a damaged archive exits
    // nonzero. Each file prints as "name size md5", and folder entries are left out.
    return RunTool(QStringLiteral("/usr/bin/python3"),
                   {"-c",
                    "import sys, zipfile, hashlib\n"
                    "z = zipfile.ZipFile(sys.argv[1])\n"
                    "assert z.testzip() is None\n"
                    "for i in z.infolist():\n"
                    "    if not i.is_dir(): print(i.filename, i.file_size, hashlib.md5(z.read(i)).hexdigest())\n",
                    archive});
}

} // namespace

TEST_F(UnzipDriverTest, AnArchiveBehindOtherDataIsListedAndExtractedAsUnzipAndPythonDo)
{
    writeFile("src/one.txt", TextBytes(30000));
    writeFile("src/deep/two.bin", RandomBytes(3 * 1024 * 1024, 9));
    writeFile("src/three.txt", "three");
    ASSERT_EQ(RunTool("zip", {"-q", "-r", "plain.zip", "src"}, path()).exitCode, 0);
    // A program put before the archive, its offsets left as they were.
    writeFile("sfx.zip", RandomBytes(5000, 7) + readFile("plain.zip"));
    const ToolRun python = PythonListing(path("sfx.zip"));
    ASSERT_EQ(python.exitCode, 0) << python.output.toStdString();

    list(path("sfx.zip"));
    ASSERT_TRUE(UnzipLastRun.opened) << UnzipMessage.toStdString();
    QStringList ours;
    for (const clsFile &file : *ZipFileList)
        ours << QStringLiteral("%1 %2").arg(file.Name).arg(file.Size);
    QStringList theirs;
    // Keeps the name and size fields of each Python line; this works because no name here holds a
    // space.
    for (const QString &line : python.output.split(u'\n', Qt::SkipEmptyParts))
        theirs << line.section(u' ', 0, 1);
    EXPECT_EQ(ours, theirs);

    makeDir("ours");
    makeDir("unzip");
    ASSERT_EQ(extract(path("sfx.zip"), path("ours")), 0) << UnzipMessage.toStdString();
    EXPECT_EQ(UnzipLastRun.extracted, 3);
    // unzip warns of the bytes in front (exit code 1) and extracts.
    EXPECT_LE(RunTool("unzip", {"-q", "-o", "-d", path("unzip"), path("sfx.zip")}).exitCode, 1);
    const ToolRun diff = RunTool("diff", {"-r", path("ours"), path("unzip")});
    EXPECT_EQ(diff.exitCode, 0) << diff.output.toStdString();
    // tree also compares folders, so the same folders must be made on both sides.
    EXPECT_EQ(tree(path("ours")), tree(path("unzip")));

    // The same with the Zip64 end records.
    writeFile("sfx64.zip", HandMadeArchive({{"a.txt", "alpha"}, {"b/c.txt", "charlie"}}, true, RandomBytes(777)));
    ASSERT_EQ(PythonListing(path("sfx64.zip")).exitCode, 0);
    list(path("sfx64.zip"));
    ASSERT_EQ(ZipFileList->Names(), QStringList({"a.txt", "b/c.txt"}));
    makeDir("out64");
    ASSERT_EQ(extract(path("sfx64.zip"), path("out64")), 0) << UnzipMessage.toStdString();
    EXPECT_EQ(readFile("out64/b/c.txt"), QByteArray("charlie"));
}

TEST_F(UnzipDriverTest, AZeroDosDateIsNoDateAndANameHoldingANulIsListedUpToItAndNeverExtracted)
{
    // A DOS date and time of zero are listed as an invalid date rather than a real one.
    HandMadeEntry zero("zero.txt", "zero");
    zero.dosDate = 0;
    zero.dosTime = 0;
    // 19 bytes: "cut.txt" (7), a NUL (1), "../evil.txt" (11).
    const QByteArray nulName("cut.txt\0../evil.txt", 19);
    writeFile("odd.zip", HandMadeArchive({zero, HandMadeEntry(nulName, "hidden"), HandMadeEntry("ok.txt", "ok")}));
    // Python reads the names so too.
    const ToolRun python = PythonListing(path("odd.zip"));
    ASSERT_EQ(python.exitCode, 0) << python.output.toStdString();
    EXPECT_TRUE(python.output.contains("\ncut.txt 6 ")) << python.output.toStdString();

    list(path("odd.zip"));
    // The text name stops at the NUL, while RawName keeps all 19 bytes.
    ASSERT_EQ(ZipFileList->Names(), QStringList({"zero.txt", "cut.txt", "ok.txt"}));
    EXPECT_FALSE(ZipFileList->Item(1).Date.isValid());
    EXPECT_EQ(ZipFileList->Item(2).RawName, nulName);
    // ok.txt keeps the date HandMadeEntry gives it when none is set.
    EXPECT_EQ(ZipFileList->Item(3).Date, QDateTime(QDate(2021, 3, 7), QTime(14, 0, 0)));

    makeDir("out");
    EXPECT_EQ(extract(path("odd.zip"), path("out")), UnzipSomeFailed);
    EXPECT_EQ(tree(path("out")), QStringList({"ok.txt", "zero.txt"}));
    EXPECT_EQ(UnzipLastRun.failed, 1);
    // The NUL is shown as \x00 in the report, so the whole raw name is visible.
    EXPECT_EQ(UnzipMessage.trimmed(),
              QStringLiteral("cut.txt\\x00../evil.txt: skipped, its name holds a NUL byte, which no file name can"));
}

TEST_F(UnzipDriverTest, AFolderEntryNamingTheTargetItselfIsNoFailure)
{
    // bsdtar stores the folder it archived as "./"; unzip and Python pass it
    // over. A name that leads nowhere else is still refused.
    writeFile("dot.zip", HandMadeArchive({HandMadeEntry("./", ""), HandMadeEntry("./a.txt", "alpha"),
                                          HandMadeEntry("././", ""), HandMadeEntry("./b/c.txt", "charlie")}));
    ASSERT_EQ(PythonListing(path("dot.zip")).exitCode, 0);
    makeDir("out");
    EXPECT_EQ(extract(path("dot.zip"), path("out")), 0) << UnzipMessage.toStdString();
    EXPECT_EQ(UnzipLastRun.failed, 0);
    EXPECT_EQ(tree(path("out")), QStringList({"a.txt", "b/", "b/c.txt"}));

    // "./../" leads above the target and is refused; ok.txt is still written.
    writeFile("dotdot.zip", HandMadeArchive({HandMadeEntry("./../", ""), HandMadeEntry("ok.txt", "ok")}));
    makeDir("out2");
    EXPECT_EQ(extract(path("dotdot.zip"), path("out2")), UnzipSomeFailed);
    EXPECT_EQ(UnzipLastRun.failed, 1);
}

TEST_F(UnzipDriverTest, MoreThan65535EntriesCountedModuloTheEndRecordAreAllListedAndExtracted)
{
    // Writers that avoid Zip64 keep only the low 16 bits of the count; the
    // directory itself holds every entry, and unzip, Python and libzip read
    // it to its end.
    QList<HandMadeEntry> entries;
    // 65538 entries, f00000 to f65537; the end record's 16-bit count wraps to 65538 − 65536 = 2.
    for (int i = 0; i < 65536 + 2; ++i) {
        const QByteArray name = QStringLiteral("f%1").arg(i, 5, 10, QChar(u'0')).toLatin1();
        entries.append(HandMadeEntry(name, QByteArray::number(i)));
    }
    writeFile("many.zip", HandMadeArchive(entries));
    list(path("many.zip"));
    ASSERT_EQ(ZipFileList->Count(), 65538) << UnzipMessage.toStdString();
    // Item is 1-based, so item 65538 is the last entry, f65537.
    EXPECT_EQ(ZipFileList->Item(65538).Name, QStringLiteral("f65537"));

    makeDir("out");
    // UnzipOptions is not reset here: the listing's values stay, and only the fields needed to
    // extract are changed.
    UnzipOptions.Zip = path("many.zip");
    UnzipOptions.ExtractDir = path("out");
    UnzipOptions.nvflag = 0;
    UnzipOptions.ndflag = 1;
    // Picking the first entries and the last checks that entries past the wrapped count can be
    // reached.
    IncludeNames = QStringList{"f00001", "f65537"};
    UnzipMessage.clear();
    EXPECT_EQ(UnzipArchive(), 0) << UnzipMessage.toStdString();
    // Cleared because extract() and direct runs do not clear it themselves.
    IncludeNames.clear();
    EXPECT_EQ(readFile("out/f65537"), QByteArray("65537"));
    EXPECT_EQ(readFile("out/f00001"), QByteArray("1"));

    // A count that is not the entries' own modulo 65536 is no such
    // archive: libzip refuses it, and so does the listing, rather than show
    // the first entry alone.
    QByteArray few = HandMadeArchive({HandMadeEntry("a.txt", "a"), HandMadeEntry("b.txt", "b")});
    // The end record is the last 22 bytes when there is no archive comment; its two 16-bit entry
    // counts, at offsets 8 and 10, go from 2 to 1, which is not 2 modulo 65536.
    few[few.size() - 22 + 8] = 1;
    few[few.size() - 22 + 10] = 1;
    writeFile("few.zip", few);
    list(path("few.zip"));
    EXPECT_FALSE(UnzipLastRun.opened);
    EXPECT_TRUE(UnzipMessage.contains(QStringLiteral("damaged or cut short"))) << UnzipMessage.toStdString();
}

TEST_F(UnzipDriverTest, AnArchiveThatReadsTwoWaysIsListedOneWayAndNeverExtractedTheOther)
{
    // TwoWayArchive gives the listing one entry, b.txt.
    writeFile("two.zip", TwoWayArchive(QByteArray(200, 'A'), "bravo"));
    list(path("two.zip"));
    ASSERT_EQ(ZipFileList->Names(), QStringList({"b.txt"}));

    // libzip, which reads the data, finds the other directory: no data of
    // an entry goes out under another entry's name.
    makeDir("out");
    // Extraction refuses the whole archive, so neither the 200 'A' bytes nor "bravo" is written
    // under any name.
    EXPECT_EQ(extract(path("two.zip"), path("out")), UnzipNotAnArchive);
    EXPECT_EQ(UnzipMessage.trimmed(),
              QStringLiteral("Could not open %1 (the archive is damaged or cut short)").arg(path("two.zip")));
    EXPECT_TRUE(tree(path("out")).isEmpty());
}
