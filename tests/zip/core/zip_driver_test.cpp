/*
 * Drives the zip core end to end. Each test writes files into the fixture's folder and fills the
 * shared globals ZCL (archive, names, start-empty flag) and ZipOptions, mostly right after InitZip
 * resets them, then calls ZipArchive directly or through the fixture's zipFiles helper. Results
 * are read from the return code, the text gathered in ZipMessage, the counters of ZipLastRun and
 * the archive itself, through ZipReader, the fixture's entry helpers or the zip and unzip tools.
 * The globals outlive a call, so calling ZipArchive again without InitZip repeats the previous run
 * against the archive it left. ZipKeepAlive is a hook the core calls during a run; tests put in
 * their own to act as another program, then restore the old one.
 */
#include "ZipCoreTest.h"

#include "platform/ziplib/ZipReader.h"
#include "zip/core/ZipRun.h"
#include "zip/core/modVbZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace ardl;
using namespace ardl::test;

namespace {

// Adds to ZipCoreTest a fixed date maker and a way to make writes fail partway through a run.
class ZipDriverTest : public ZipCoreTest {
protected:
    // Fixed at 10:00 local time in March 2021, so a larger day is a strictly newer file time:
    // when(2) is newer than when(1), which is what update and freshen compare.
    QDateTime when(int day) const { return QDateTime(QDate(2021, 3, day), QTime(10, 0, 0)); }

    // Runs the driver as if the disk were full after `bytes`.
    int runWithDiskFullAfter(qint64 bytes)
    {
        // The current limits are read first so both can be put back exactly after the run.
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        // With SIGXFSZ ignored, a write past the size limit fails with an error the core can
        // report instead of ending the test process; the previous handler is kept for restoring.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit is lowered and the hard limit stays, which lets the later setrlimit
        // raise it back. With runWithDiskFullAfter(100000), any write that would take a file past
        // 100000 bytes fails.
        small.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &small);
        // Runs with whatever ZCL and ZipOptions the caller has set up.
        const int code = ZipArchive();
        // Limit and handler are restored before returning, so the later steps of the test, which
        // write files and archives, are not limited.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        return code;
    }
};

} // namespace

TEST_F(ZipDriverTest, InitZipSetsAPlainAddOfBestCompressionAndKeepsTheArchive)
{
    // Set before InitZip to show that InitZip keeps the archive name while it clears the list of
    // names.
    ZCL.Archive = archive();
    ZCL.Names = QStringList({"x", "y"});
    ZipOptions.fMove = 1;
    ZipOptions.fDeleteEntries = 1;
    ZipOptions.fRecurse = 1;
    // '0' asks for no compression; after InitZip the level is 57, the character code of '9', the
    // best compression.
    ZipOptions.fLevel = '0';
    InitZip();
    EXPECT_EQ(ZCL.Archive, archive());
    EXPECT_TRUE(ZCL.Names.isEmpty());
    EXPECT_EQ(ZipOptions.fJunkDir, 1);
    EXPECT_EQ(ZipOptions.fLevel, 57);
    // One check covers move, delete, recurse and grow, which sum to zero after InitZip although
    // three of them were set to 1 above.
    EXPECT_EQ(ZipOptions.fMove + ZipOptions.fDeleteEntries + ZipOptions.fRecurse + ZipOptions.fGrow, 0);
}

TEST_F(ZipDriverTest, FilesGoInWithTheirFoldersOrWithoutAndAreReplacedByName)
{
    writeFile("d/one.txt", "one");
    writeFile("d/sub/two.txt", "two");
    // With false, entries keep their folders: the entry name is the file's full cleaned path with
    // its leading '/' cut off, as root shows.
    ASSERT_EQ(zipFiles({"d/one.txt", "d/sub/two.txt"}, false), 0);
    // For a fixture folder /tmp/x, root is tmp/x and the first entry is tmp/x/d/one.txt.
    const QString root = QDir::cleanPath(path()).mid(1);
    EXPECT_EQ(entryNames(archive()), QStringList({root + "/d/one.txt", root + "/d/sub/two.txt"}));
    EXPECT_EQ(ZipLastRun.added, 2);

    writeFile("d/one.txt", "one, second version");
    // With true, folders are dropped, so one.txt is a new name beside the two with folders: the
    // first of these runs adds it, making three entries.
    ASSERT_EQ(zipFiles({"d/one.txt"}, true), 0);
    // The same run again finds one.txt in the archive and replaces it; ZipLastRun holds the counts
    // of this last run only.
    ASSERT_EQ(zipFiles({"d/one.txt"}, true), 0);
    EXPECT_EQ(ZipLastRun.replaced, 1);
    EXPECT_EQ(ZipLastRun.added, 0);
    EXPECT_EQ(entryNames(archive()).last(), QStringLiteral("one.txt"));
    EXPECT_EQ(entryNames(archive()).size(), 3);
    EXPECT_EQ(entryData(archive(), "one.txt"), QByteArray("one, second version"));
    // The unzip tool's own test of the archive must pass too.
    EXPECT_EQ(RunTool("unzip", {"-t", archive()}).exitCode, 0);
}

TEST_F(ZipDriverTest, UpdateAddsAndRenewsFreshenOnlyRenews)
{
    // Both files and their entries start with the time of day 1.
    for (const char *name : {"a.txt", "b.txt"})
        SetFileTime(writeFile(name, name), when(1));
    ASSERT_EQ(zipFiles({"a.txt", "b.txt"}), 0);
    // a.txt becomes newer than its entry, and c.txt exists only on disk.
    SetFileTime(writeFile("a.txt", "newer a"), when(2));
    SetFileTime(writeFile("c.txt", "new c"), when(2));

    InitZip();
    // Full paths go in, but InitZip has set fJunkDir, so they match the entries a.txt and b.txt.
    ZCL.Names = {path("a.txt"), path("b.txt"), path("c.txt")};
    // Freshen renews only entries already in the archive whose file is newer: a.txt is replaced,
    // c.txt is not added, and b.txt, as old as its entry, is left alone.
    ZipOptions.fFreshen = 1;
    ASSERT_EQ(ZipArchive(), 0);
    EXPECT_EQ(ZipLastRun.replaced, 1);
    EXPECT_EQ(ZipLastRun.added, 0);
    EXPECT_EQ(entryNames(archive()), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(entryData(archive(), "a.txt"), QByteArray("newer a"));

    // Nothing newer any more: a run that writes nothing says so.
    const QByteArray before = readFile("a.zip");
    // ZipMessage gathers text across runs, so it is emptied to see only this run's text.
    ZipMessage.clear();
    // Same globals, same freshen: a.txt's entry now holds day 2, so there is nothing to write.
    EXPECT_EQ(ZipArchive(), ZipNothingToDo);
    EXPECT_TRUE(ZipMessage.contains("Nothing to do")) << ZipMessage.toStdString();
    EXPECT_EQ(readFile("a.zip"), before);

    InitZip();
    ZCL.Names = {path("a.txt"), path("b.txt"), path("c.txt")};
    // Update also adds files the archive lacks: c.txt goes in, while a.txt and b.txt are no newer
    // than their entries.
    ZipOptions.fUpdate = 1;
    ASSERT_EQ(ZipArchive(), 0);
    EXPECT_EQ(ZipLastRun.added, 1);
    EXPECT_EQ(ZipLastRun.replaced, 0);
    EXPECT_EQ(entryNames(archive()), QStringList({"a.txt", "b.txt", "c.txt"}));
}

TEST_F(ZipDriverTest, AReplacedEntryTakesTheTimeOfItsNewFileNotTheExactTimeItHadBefore)
{
    // zip keeps each file's exact time beside the DOS time of its entry.
    SetFileTime(writeFile("a.txt", "old a"), when(1));
    // Made by the zip tool, run in the fixture's folder, so the entry is named a.txt and carries
    // the file's exact time.
    ASSERT_EQ(RunTool("zip", {"-q", "a.zip", "a.txt"}, path()).exitCode, 0);
    // Reads the modified time of the archive's only entry, or an invalid QDateTime when the
    // archive cannot be opened or holds another count of entries.
    const auto entryTime = [this] {
        ZipReader reader;
        return reader.open(archive()) && reader.entries().size() == 1 ? reader.entries().front().modified
                                                                      : QDateTime();
    };
    ASSERT_EQ(entryTime(), when(1));

    SetFileTime(writeFile("a.txt", "newer a"), when(2));
    InitZip();
    ZCL.Archive = archive();
    ZCL.Names = {path("a.txt")};
    ZipOptions.fFreshen = 1;
    // The archive name is set again after InitZip; the file is newer than its entry, so freshen
    // replaces it.
    ASSERT_EQ(ZipArchive(), 0) << ZipMessage.toStdString();
    EXPECT_EQ(ZipLastRun.replaced, 1);
    // The replaced entry shows day 2, not the day 1 that the old entry's exact time held.
    EXPECT_EQ(entryTime(), when(2));
    // The entry is as new as its file now: the next freshen has nothing to do.
    ZipMessage.clear();
    // A second freshen with the same globals finding nothing proves the stored time matches the
    // file.
    EXPECT_EQ(ZipArchive(), ZipNothingToDo) << ZipMessage.toStdString();

    // Keeping the exact time, the entry holds the new file's alone.
    SetFileTime(writeFile("a.txt", "newest a"), when(3));
    InitZip();
    ZCL.Names = {path("a.txt")};
    // This run sets fGrow and fExtra; after the replace the entry must show the new day 3.
    ZipOptions.fGrow = 1;
    ZipOptions.fExtra = 1;
    ASSERT_EQ(ZipArchive(), 0) << ZipMessage.toStdString();
    EXPECT_EQ(entryTime(), when(3));
    const ToolRun details = RunTool("unzip", {"-Z", "-v", "a.zip"}, path());
    // unzip -Z -v lists each extra subfield; exactly one with ID 0x5455 means the new time was not
    // written beside a leftover old one.
    EXPECT_EQ(details.output.count("subfield with ID 0x5455"), 1) << details.output.toStdString();
    EXPECT_EQ(RunTool("unzip", {"-tq", "a.zip"}, path()).exitCode, 0);
}

TEST_F(ZipDriverTest, MoveRemovesSourcesOnlyOnceTheArchiveIsWritten)
{
    writeFile("keep.txt", "k");
    // The archive first holds keep.txt alone; its bytes are kept to compare after the failed run.
    ASSERT_EQ(zipFiles({"keep.txt"}), 0);
    const QByteArray before = readFile("a.zip");
    // 300000 random bytes barely compress, so writing them passes the 100000-byte limit below.
    writeFile("m1.bin", RandomBytes(300000, 1));
    writeFile("m2.txt", "move me");

    InitZip();
    ZCL.Names = {path("m1.bin"), path("m2.txt")};
    ZipOptions.fMove = 1;
    // Fails with ZipWriteFailed and names the archive it could not write.
    EXPECT_EQ(runWithDiskFullAfter(100000), ZipWriteFailed);
    EXPECT_TRUE(ZipMessage.contains("Could not write " + archive())) << ZipMessage.toStdString();
    // Nothing counts as written or moved, and the archive is byte for byte the old one, so the
    // failed write did not touch it in place.
    EXPECT_EQ(ZipLastRun.filesWritten() + ZipLastRun.moved, 0);
    EXPECT_EQ(readFile("a.zip"), before);
    // Neither source was removed: moving waits for a written archive.
    EXPECT_TRUE(QFile::exists(path("m1.bin")));
    EXPECT_TRUE(QFile::exists(path("m2.txt")));

    ZipMessage.clear();
    // The same run without the limit succeeds, and only then are both files removed.
    ASSERT_EQ(ZipArchive(), 0) << ZipMessage.toStdString();
    EXPECT_EQ(ZipLastRun.moved, 2);
    EXPECT_FALSE(QFile::exists(path("m1.bin")));
    EXPECT_FALSE(QFile::exists(path("m2.txt")));
    EXPECT_EQ(entryData(archive(), "m2.txt"), QByteArray("move me"));
}

TEST_F(ZipDriverTest, AMissingSourceFailsTheRunNamesTheFileAndCountsOnlyWhatWentIn)
{
    writeFile("here.txt", "here");
    makeDir("folder");
    // One name is a file, one does not exist and one is a folder; the run still writes here.txt
    // but returns ZipSomeFilesFailed.
    EXPECT_EQ(zipFiles({"here.txt", "gone.txt", "folder"}), ZipSomeFilesFailed);
    // The message carries the system's error text for the missing file.
    EXPECT_TRUE(ZipMessage.contains(path("gone.txt") + ": could not be added (No such file or directory)"))
        << ZipMessage.toStdString();
    EXPECT_TRUE(ZipMessage.contains(path("folder") + ": left out, it is a folder"));
    EXPECT_EQ(ZipLastRun.added, 1);
    // Both names left out count as failed, the folder included.
    EXPECT_EQ(ZipLastRun.failed, 2);
    EXPECT_EQ(entryNames(archive()), QStringList({"here.txt"}));

    // Only missing files: nothing written, nothing created.
    QFile::remove(archive());
    // With the archive removed, a run whose every name fails creates no archive at all.
    EXPECT_EQ(zipFiles({"gone.txt"}), ZipSomeFilesFailed);
    EXPECT_FALSE(QFile::exists(archive()));
}

TEST_F(ZipDriverTest, ANamedPipeAmongTheFilesIsLeftOutWithoutWaitingForAWriter)
{
    // Nothing ever writes into this pipe: a run that waited for a writer
    // would never end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    writeFile("plain.txt", "plain");
    InitZip();
    ZCL.Archive = archive();
    ZCL.Names = {path("pipe"), path("plain.txt")};
    // Move is set so the test also shows the pipe is not removed: only plain.txt counts as moved.
    ZipOptions.fMove = 1;
    EXPECT_EQ(ZipArchive(), ZipSomeFilesFailed);
    EXPECT_TRUE(ZipMessage.contains(path("pipe") + ": could not be added (it is not a regular file)"))
        << ZipMessage.toStdString();
    EXPECT_EQ(entryNames(archive()), QStringList({"plain.txt"}));
    EXPECT_EQ(ZipLastRun.moved, 1);
    EXPECT_TRUE(QFileInfo(path("pipe")).exists());
}

TEST_F(ZipDriverTest, TwoFilesUnderOneNameStopTheRunBeforeAnythingIsWritten)
{
    writeFile("x/same.txt", "1");
    writeFile("y/same.txt", "2");
    // Without folders both files would be stored as same.txt, so the run stops with
    // ZipRepeatedName.
    EXPECT_EQ(zipFiles({"x/same.txt", "y/same.txt"}), ZipRepeatedName);
    EXPECT_TRUE(ZipMessage.contains("would both be stored as same.txt"));
    // The check comes before writing, so no archive is created.
    EXPECT_FALSE(QFile::exists(archive()));
}

TEST_F(ZipDriverTest, HiddenFilesAndTheArchiveItselfStayOutUnlessAsked)
{
    writeFile(".hidden", "h");
    writeFile("shown", "s");
    // Without fSystem the hidden file is left out with a message, and the run still returns 0.
    ASSERT_EQ(zipFiles({".hidden", "shown"}), 0);
    EXPECT_EQ(entryNames(archive()), QStringList({"shown"}));
    EXPECT_TRUE(ZipMessage.contains(path(".hidden") + ": left out, it is a hidden file"));

    InitZip();
    // Names both the hidden file and the archive itself.
    ZCL.Names = {path(".hidden"), archive()};
    // fSystem lets .hidden in, after the existing shown; the archive is left out even so.
    ZipOptions.fSystem = 1;
    ZipMessage.clear();
    ASSERT_EQ(ZipArchive(), 0);
    EXPECT_EQ(entryNames(archive()), QStringList({"shown", ".hidden"}));
    EXPECT_TRUE(ZipMessage.contains(archive() + ": left out, it is the archive itself"));
}

TEST_F(ZipDriverTest, FolderNamesWithRecursionAndShortNames)
{
    writeFile("tree/Long File Name.text", "1");
    writeFile("tree/sub dir/b.txt", "2");
    InitZip();
    ZCL.Archive = archive();
    ZCL.Names = {path("tree")};
    // fRecurse walks the folder, so both files under tree go in.
    ZipOptions.fRecurse = 1;
    // Entries have no folder and short uppercase names: "Long File Name.text" keeps its first
    // eight characters with the space as an underscore and three of its extension, giving
    // LONG_FIL.TEX.
    ZipOptions.fForce = 1;
    ASSERT_EQ(ZipArchive(), 0) << ZipMessage.toStdString();
    EXPECT_EQ(entryNames(archive()), QStringList({"LONG_FIL.TEX", "B.TXT"}));
}

TEST_F(ZipDriverTest, AWalkedFolderLeavesOutNamesThatAreNotUtf8AndMovesOnlyWhatWentIn)
{
    // The name below reads as "a\uFFFD.txt", the name of the real file beside it.
    makeDir("tree");
    // writeRawNamedFile gives the file a name byte that is not valid UTF-8.
    writeRawNamedFile("tree/a\xff.txt", "raw bytes");
    writeFile("tree/a\uFFFD.txt", "look-alike");
    InitZip();
    ZCL.Archive = archive();
    ZCL.Names = {path("tree")};
    ZipOptions.fRecurse = 1;
    // Move is on: only files that went in may be removed.
    ZipOptions.fMove = 1;
    EXPECT_EQ(ZipArchive(), ZipSomeFilesFailed);
    // The whole message is compared: one count, one example with the byte written as \xFF, and a
    // line end.
    EXPECT_EQ(ZipMessage, QStringLiteral("1 files were left out because their names are not valid UTF-8 and cannot be "
                                         "shown exactly, for example ")
                              + path("tree/a\\xFF.txt\n"));
    // Only the look-alike goes in, with its own content.
    EXPECT_EQ(entryNames(archive()), QStringList({"a\uFFFD.txt"}));
    EXPECT_EQ(entryData(archive(), "a\uFFFD.txt"), QByteArray("look-alike"));
    // One file moved: the look-alike is gone from disk, while the raw-named file keeps its
    // content.
    EXPECT_EQ(ZipLastRun.moved, 1);
    EXPECT_EQ(readRawNamedFile("tree/a\xff.txt"), QByteArray("raw bytes"));
    EXPECT_FALSE(QFile::exists(path("tree/a\uFFFD.txt")));
}

TEST_F(ZipDriverTest, MoreThan1024FilesGoInOneRun)
{
    QStringList names;
    // 1500 distinct names, each file holding its own name as content.
    for (int i = 0; i < 1500; ++i)
        names << QStringLiteral("many/f%1.txt").arg(i);
    for (const QString &name : names)
        writeFile(name, name.toUtf8());
    ASSERT_EQ(zipFiles(names), 0);
    // All 1500 are counted and listed after one run.
    EXPECT_EQ(ZipLastRun.added, 1500);
    EXPECT_EQ(entryNames(archive()).size(), 1500);
}

TEST_F(ZipDriverTest, DeleteTakesNamesAndWildcardsAndReportsNamesNotFound)
{
    for (const char *name : {"a.txt", "b.txt", "c.log", "d.log"})
        writeFile(name, name);
    // Stored without folders, so the names below match entries directly.
    ASSERT_EQ(zipFiles({"a.txt", "b.txt", "c.log", "d.log"}), 0);

    InitZip();
    ZipOptions.fDeleteEntries = 1;
    ZipOptions.fNoDirEntries = 1;
    // Delete takes entry names, not paths: a.txt by name and both logs through the wildcard, three
    // in all.
    ZCL.Names = {"a.txt", "*.log"};
    ASSERT_EQ(ZipArchive(), 0);
    EXPECT_EQ(ZipLastRun.deleted, 3);
    EXPECT_EQ(entryNames(archive()), QStringList({"b.txt"}));

    const QByteArray before = readFile("a.zip");
    // The same delete run with a name no entry has fails with ZipSomeFilesFailed and leaves the
    // archive's bytes unchanged.
    ZCL.Names = {"nothing.txt"};
    ZipMessage.clear();
    EXPECT_EQ(ZipArchive(), ZipSomeFilesFailed);
    EXPECT_TRUE(ZipMessage.contains("nothing.txt: no such file in the archive"));
    EXPECT_EQ(readFile("a.zip"), before);
}

TEST_F(ZipDriverTest, AnArchiveOpenedThroughALinkIsChangedWhereItLivesAndTheLinkStays)
{
    writeFile("one.txt", "1");
    writeFile("two.txt", "2");
    makeDir("store");
    InitZip();
    ZCL.Archive = path("store/real.zip");
    ZCL.Names = {path("one.txt"), path("two.txt")};
    ASSERT_EQ(ZipArchive(), 0) << ZipMessage.toStdString();
    // QFile::link makes link.zip a symbolic link to the real archive.
    ASSERT_TRUE(QFile::link(path("store/real.zip"), path("link.zip")));

    writeFile("three.txt", "3");
    InitZip();
    ZCL.Archive = path("link.zip");
    ZCL.Names = {path("three.txt")};
    // This run reaches the archive through the link.
    ASSERT_EQ(ZipArchive(), 0) << ZipMessage.toStdString();
    // The link is still a link to the same target, and the new entry went into the real archive.
    EXPECT_EQ(QFileInfo(path("link.zip")).symLinkTarget(), path("store/real.zip"));
    EXPECT_EQ(entryNames(path("store/real.zip")), QStringList({"one.txt", "two.txt", "three.txt"}));
    // Nothing new sits beside the link: no copy of the archive and no leftover work file in the
    // fixture's folder.
    EXPECT_EQ(QDir(path()).entryList(QDir::Files), QStringList({"link.zip", "one.txt", "three.txt", "two.txt"}));

    // Deleting every entry removes the archive the link leads to, as the
    // run says; not only the link, with the archive left whole.
    InitZip();
    // Deleting with "*" takes every entry; the archive the link points to is removed and
    // archiveRemoved says so, while the link itself stays, now pointing at nothing.
    ZCL.Names = {"*"};
    ZipOptions.fDeleteEntries = 1;
    ASSERT_EQ(ZipArchive(), 0) << ZipMessage.toStdString();
    EXPECT_TRUE(ZipLastRun.archiveRemoved);
    EXPECT_FALSE(QFileInfo::exists(path("store/real.zip")));
    EXPECT_TRUE(QFileInfo(path("link.zip")).isSymLink());
}

TEST_F(ZipDriverTest, StartingEmptyReplacesTheOldArchiveOnlyAtTheFirstWrite)
{
    writeFile("old.txt", "old");
    ASSERT_EQ(zipFiles({"old.txt"}), 0);
    const QByteArray before = readFile("a.zip");

    // ZCL.StartEmpty asks for a new archive in place of the old one.
    ZCL.StartEmpty = true;
    // A run that writes nothing keeps the old archive and the flag, so the request still holds.
    EXPECT_EQ(zipFiles({"missing.txt"}), ZipSomeFilesFailed);
    EXPECT_EQ(readFile("a.zip"), before);
    EXPECT_TRUE(ZCL.StartEmpty);

    writeFile("new.txt", "new");
    // The first run that writes replaces the old archive with new.txt alone and clears the flag.
    ASSERT_EQ(zipFiles({"new.txt"}), 0);
    EXPECT_FALSE(ZCL.StartEmpty);
    EXPECT_EQ(entryNames(archive()), QStringList({"new.txt"}));
    // Later runs add beside it as usual.
    ASSERT_EQ(zipFiles({"old.txt"}), 0);
    EXPECT_EQ(entryNames(archive()), QStringList({"new.txt", "old.txt"}));
}

TEST_F(ZipDriverTest, StartingEmptyIsForAddsOnlyACommentOrDeleteKeepsTheEntries)
{
    writeFile("old.txt", "old");
    writeFile("other.txt", "other");
    ASSERT_EQ(zipFiles({"old.txt", "other.txt"}), 0);

    // StartEmpty with a comment run leaves both old entries in place.
    ZCL.StartEmpty = true;
    InitZip();
    ZipOptions.fComment = 1;
    ZipComment = QStringLiteral("note");
    ASSERT_EQ(ZipArchive(), 0);
    ASSERT_TRUE(QFileInfo::exists(archive()));
    EXPECT_EQ(entryNames(archive()), QStringList({"old.txt", "other.txt"}));

    // Set again before a delete: the delete works on the existing entries and removes only
    // other.txt.
    ZCL.StartEmpty = true;
    InitZip();
    ZipOptions.fDeleteEntries = 1;
    ZCL.Names = {"other.txt"};
    ASSERT_EQ(ZipArchive(), 0);
    EXPECT_EQ(ZipLastRun.deleted, 1);
    EXPECT_EQ(entryNames(archive()), QStringList({"old.txt"}));

    // Gone since it was listed: a comment has nowhere to go, and says so.
    QFile::remove(archive());
    // With no archive on disk, a comment run fails with ZipCannotOpen and creates none.
    InitZip();
    ZipOptions.fComment = 1;
    ZipMessage.clear();
    EXPECT_EQ(ZipArchive(), ZipCannotOpen);
    EXPECT_TRUE(ZipMessage.contains("Could not open " + archive())) << ZipMessage.toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive()));
}

TEST_F(ZipDriverTest, TheCommentRoundTripsAndAnUnchangedOneWritesNothing)
{
    writeFile("a.txt", "a");
    ASSERT_EQ(zipFiles({"a.txt"}), 0);
    InitZip();
    ZipOptions.fComment = 1;
    // Line ends are given as \n, with an empty line inside.
    ZipComment = QStringLiteral("first line\nsecond line\n\nlast");
    ASSERT_EQ(ZipArchive(), 0);
    EXPECT_TRUE(ZipLastRun.commentChanged);
    // unzip -z prints the archive comment.
    const ToolRun shown = RunTool("unzip", {"-z", archive()});
    EXPECT_TRUE(shown.output.contains("first line\nsecond line\n\nlast")) << shown.output.toStdString();

    const QByteArray before = readFile("a.zip");
    // The same run with the same comment reports commentChanged false and leaves the bytes as they
    // were.
    ASSERT_EQ(ZipArchive(), 0);
    EXPECT_FALSE(ZipLastRun.commentChanged);
    EXPECT_EQ(readFile("a.zip"), before);

    // A comment with CR LF line ends (as zip writes them) keeps them.
    bool changed = true;
    // CommentBytes(new text, stored bytes, &changed): a text equal to the stored one apart from CR
    // LF returns the stored bytes and clears changed.
    EXPECT_EQ(CommentBytes("one\ntwo", "one\r\ntwo", &changed), QByteArray("one\r\ntwo"));
    EXPECT_FALSE(changed);
    // A text that differs is written with CR LF at each line end, as the stored one had, and sets
    // changed.
    EXPECT_EQ(CommentBytes("one\ntwo\nthree", "one\r\ntwo", &changed), QByteArray("one\r\ntwo\r\nthree"));
    EXPECT_TRUE(changed);
}

TEST_F(ZipDriverTest, EachLevelPasswordAndCommentAsUnzipSeesThem)
{
    // The text compresses and the random bytes do not, so at every level noise.bin stays stored.
    writeFile("text.txt", TextBytes(300000, 4));
    writeFile("noise.bin", RandomBytes(50000, 4));
    // Each level character paired with the method unzip -Z names for text.txt: stored at '0',
    // deflated at the others.
    const std::pair<int16_t, const char *> levels[] = {{'0', "stor"}, {'2', "def"}, {'4', "def"},
                                                       {'6', "def"}, {'9', "def"}};
    for (const auto &[level, method] : levels) {
        // Each level starts from no archive.
        QFile::remove(archive());
        InitZip();
        ZCL.Archive = archive();
        ZCL.Names = {path("text.txt"), path("noise.bin")};
        ZipOptions.fGrow = 1;
        ZipOptions.fLevel = level;
        // Encrypted with p4ss; the next run, after InitZip, only sets the comment.
        ZipOptions.fEncrypt = 1;
        ZipPassword = QStringLiteral("p4ss");
        ASSERT_EQ(ZipArchive(), 0);
        InitZip();
        ZipOptions.fComment = 1;
        // A comment such as "level 6", looked for again in the output of unzip -t.
        ZipComment = QStringLiteral("level %1").arg(QChar(level));
        ASSERT_EQ(ZipArchive(), 0);

        const ToolRun test = RunTool("unzip", {"-P", "p4ss", "-t", archive()});
        EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
        EXPECT_TRUE(test.output.contains(ZipComment)) << test.output.toStdString();
        const ToolRun info = RunTool("unzip", {"-Z", archive()});
        const QStringList lines = info.output.split(u'\n');
        const QString textLine = lines.filter("text.txt").value(0);
        EXPECT_TRUE(textLine.contains(QLatin1String(method))) << textLine.toStdString();
        EXPECT_TRUE(lines.filter("noise.bin").value(0).contains("stor"));
        // The line starts with the Unix mode -rw, so the file's permissions are stored.
        EXPECT_TRUE(textLine.startsWith("-rw")) << textLine.toStdString();
    }
}

TEST_F(ZipDriverTest, WithoutAPasswordNothingIsEncrypted)
{
    writeFile("t.txt", "plain");
    InitZip();
    ZCL.Archive = archive();
    ZCL.Names = {path("t.txt")};
    ZipOptions.fEncrypt = 1;   // set, but the password is empty
    ASSERT_EQ(ZipArchive(), 0);
    EXPECT_EQ(RunTool("unzip", {"-t", archive()}).exitCode, 0);
    // entryData reads it without a password, so the entry is not encrypted.
    EXPECT_EQ(entryData(archive(), "t.txt"), QByteArray("plain"));
}

TEST_F(ZipDriverTest, AnEncryptedEntryIsReplacedByItsFileWithTheRunsPasswordOrNone)
{
    writeFile("one.txt", TextBytes(5000));
    writeFile("two.txt", "two");
    // Both entries are encrypted with "old" by the zip tool.
    ASSERT_EQ(RunTool("zip", {"-q", "-P", "old", "a.zip", "one.txt", "two.txt"}, path()).exitCode, 0);

    writeFile("one.txt", "one, plain now");
    InitZip();
    ZCL.Archive = archive();
    ZCL.Names = {path("one.txt")};
    // No password and no fEncrypt: the replacing entry of one.txt is plain, readable without a
    // password.
    ZipOptions.fGrow = 1;
    ZipMessage.clear();
    ASSERT_EQ(ZipArchive(), 0) << ZipMessage.toStdString();
    EXPECT_EQ(ZipLastRun.replaced, 1);
    EXPECT_EQ(entryData(archive(), "one.txt"), QByteArray("one, plain now"));

    writeFile("two.txt", "two, new password");
    // No InitZip: the archive and grow stay from the run above, and only the names, fEncrypt and
    // the new password change.
    ZCL.Names = {path("two.txt")};
    ZipOptions.fEncrypt = 1;
    ZipPassword = QStringLiteral("new");
    ASSERT_EQ(ZipArchive(), 0) << ZipMessage.toStdString();
    EXPECT_EQ(entryData(archive(), "two.txt", "new"), QByteArray("two, new password"));
    // The whole archive tests with "new": two.txt under it, one.txt plain.
    EXPECT_EQ(RunTool("unzip", {"-tq", "-P", "new", "a.zip"}, path()).exitCode, 0);
}

// Another program may replace the archive, or create one under its name,
// while a run reads the files to add: the run must not put its own archive,
// built from what it opened, in the place of that program's.
TEST_F(ZipDriverTest, AnArchiveReplacedWhileARunWritesIsLeftAsTheOtherProgramWroteIt)
{
    writeFile("theirs.txt", "theirs");
    writeFile("mine.txt", "mine");
    InitZip();
    ZCL.Archive = path("theirs.zip");
    ZCL.Names = {path("theirs.txt")};
    // theirs.zip is the archive the other program puts in place.
    ASSERT_EQ(ZipArchive(), 0);
    const QByteArray theirs = readFile("theirs.zip");

    // Builds a ZipKeepAlive hook that, on its first call only, writes theirs to a temporary file
    // and renames it over a.zip, as another program replacing the archive would; later calls do
    // nothing. Each scenario passes its own flag.
    const auto replaceWithTheirsOnce = [this, theirs](bool *done) {
        return [this, theirs, done] {
            if (*done)
                return;
            *done = true;
            QFile out(path("other.tmp"));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(theirs);
            out.close();
            // rename replaces a.zip in one step, so the run never sees a half-written file.
            ASSERT_EQ(::rename(QFile::encodeName(path("other.tmp")).constData(),
                               QFile::encodeName(archive()).constData()),
                      0);
        };
    };
    // The old hook is put back after each run.
    const auto previousKeepAlive = ZipKeepAlive;

    // An archive that was there when the run opened it.
    writeFile("old.txt", "old");
    ASSERT_EQ(zipFiles({"old.txt"}), 0);
    bool replaced = false;
    ZipKeepAlive = replaceWithTheirsOnce(&replaced);
    // During this run the hook replaces the archive the run opened.
    const int code = zipFiles({"mine.txt"});
    ZipKeepAlive = previousKeepAlive;
    ASSERT_TRUE(replaced);
    // The run fails rather than writing over the replaced archive, and counts nothing written.
    EXPECT_EQ(code, ZipWriteFailed);
    EXPECT_EQ(ZipLastRun.filesWritten(), 0);
    EXPECT_FALSE(ZipMessage.isEmpty());
    EXPECT_EQ(readFile("a.zip"), theirs);

    // No archive when the run began; another program made one meanwhile.
    ASSERT_TRUE(QFile::remove(archive()));
    // The second scenario gets a fresh flag, so its hook fires once too.
    replaced = false;
    ZipKeepAlive = replaceWithTheirsOnce(&replaced);
    InitZip();
    // Move is on to show the source stays when nothing went in.
    ZipOptions.fMove = 1;
    ZCL.Archive = archive();
    ZCL.Names = {path("mine.txt")};
    const int created = ZipArchive();
    ZipKeepAlive = previousKeepAlive;
    ASSERT_TRUE(replaced);
    EXPECT_EQ(created, ZipWriteFailed);
    EXPECT_EQ(readFile("a.zip"), theirs);
    // Nothing went in, so the file to move stays.
    EXPECT_TRUE(QFileInfo::exists(path("mine.txt")));
    // The fixture's folder has no extra files: other.tmp was renamed away and the run left no work
    // file.
    EXPECT_EQ(tree(path(QString())), QStringList({"a.zip", "mine.txt", "old.txt", "theirs.txt", "theirs.zip"}));
}

// A file still being written while a move run reads it goes in as it was
// when the run began; what was written since exists only in the file, so
// the file stays.
TEST_F(ZipDriverTest, AFileThatChangesWhileAMoveRunReadsItStaysInItsFolder)
{
    writeFile("steady.txt", "steady");
    writeFile("growing.log", "first line\n");
    bool appended = false;
    const auto previousKeepAlive = ZipKeepAlive;
    // On its first call during the run, appends a line to growing.log.
    ZipKeepAlive = [this, &appended] {
        if (appended)
            return;
        appended = true;
        QFile log(path("growing.log"));
        ASSERT_TRUE(log.open(QIODevice::Append));
        log.write("second line\n");
    };
    InitZip();
    ZCL.Archive = archive();
    ZCL.Names = {path("growing.log"), path("steady.txt")};
    ZipOptions.fMove = 1;
    // The hook runs while the run reads its files.
    const int code = ZipArchive();
    ZipKeepAlive = previousKeepAlive;
    ASSERT_TRUE(appended);
    // Both files go in, but only steady.txt is moved; the run names growing.log and returns
    // ZipSomeFilesFailed.
    EXPECT_EQ(code, ZipSomeFilesFailed);
    EXPECT_EQ(ZipLastRun.added, 2);
    EXPECT_EQ(ZipLastRun.moved, 1);
    EXPECT_TRUE(ZipMessage.contains(path("growing.log"))) << ZipMessage.toStdString();
    // The log keeps both lines, including the one written during the run.
    EXPECT_EQ(readFile("growing.log"), QByteArray("first line\nsecond line\n"));
    EXPECT_FALSE(QFile::exists(path("steady.txt")));
    EXPECT_EQ(entryData(archive(), "steady.txt"), QByteArray("steady"));
}

TEST_F(ZipDriverTest, AFileWhoseNameHoldsABackslashIsRenewedInItsOwnEntry)
{
    // The listing reads the "\" as a folder step; the file still finds the
    // entry it made, instead of failing on "already exists" every time.
    SetFileTime(writeFile("back\\slash.txt", "first"), when(1));
    // The file's name holds a backslash.
    ASSERT_EQ(zipFiles({"back\\slash.txt"}), 0) << ZipMessage.toStdString();
    SetFileTime(writeFile("back\\slash.txt", "second version"), when(2));
    ZipMessage.clear();
    // With a newer time, the second run replaces the entry it made instead of adding another.
    ASSERT_EQ(zipFiles({"back\\slash.txt"}), 0) << ZipMessage.toStdString();
    EXPECT_EQ(ZipLastRun.replaced, 1);
    EXPECT_EQ(ZipLastRun.added, 0);

    SetFileTime(writeFile("back\\slash.txt", "third version"), when(3));
    InitZip();
    ZCL.Names = {path("back\\slash.txt")};
    ZipOptions.fFreshen = 1;
    ZipMessage.clear();
    // Freshen finds that entry too.
    ASSERT_EQ(ZipArchive(), 0) << ZipMessage.toStdString();
    EXPECT_EQ(ZipLastRun.replaced, 1);

    ZipReader reader;
    ASSERT_TRUE(reader.open(archive()));
    ASSERT_EQ(reader.entries().size(), 1u);
    // Only one entry exists, and its stored name keeps the backslash.
    EXPECT_EQ(reader.entries().front().rawName, QByteArray("back\\slash.txt"));
    // entryData finds it under the name read with a slash.
    EXPECT_EQ(entryData(archive(), "back/slash.txt"), QByteArray("third version"));

    // A name ending in "\" reads as a folder: the folder entry stays one.
    makeDir("d");
    // zip stores the folder d as the entry d/.
    ASSERT_EQ(RunTool("zip", {"-q", archive(), "d/"}, path()).exitCode, 0);
    writeFile("d\\", "data");
    // The return code is not checked, only what is left in the archive.
    zipFiles({"d\\"});
    ZipReader after;
    ASSERT_TRUE(after.open(archive()));
    ASSERT_GE(after.entries().size(), 2u);
    // The second entry, after back\slash.txt, is still the folder d/ with size 0.
    EXPECT_EQ(after.entries()[1].rawBytes(), QByteArray("d/"));
    EXPECT_EQ(after.entries()[1].size, 0);
}

TEST_F(ZipDriverTest, AnArchiveWithDataInFrontIsNeverRewrittenWithoutIt)
{
    writeFile("one.txt", "one");
    writeFile("two.txt", "two");
    ASSERT_EQ(RunTool("zip", {"-q", "plain.zip", "one.txt", "two.txt"}, path()).exitCode, 0);
    // 5000 random bytes go in front of the archive's bytes.
    const QByteArray program = RandomBytes(5000, 11);
    // Offsets left as they were, and adjusted to the program in front.
    writeFile("sfx.zip", program + readFile("plain.zip"));
    // sfx.zip keeps offsets counted from the archive's own start, while zip -A adjusts those of
    // adjusted.zip to the data in front.
    writeFile("adjusted.zip", program + readFile("plain.zip"));
    ASSERT_EQ(RunTool("zip", {"-q", "-A", "adjusted.zip"}, path()).exitCode, 0);
    writeFile("three.txt", "three");

    for (const char *name : {"sfx.zip", "adjusted.zip"}) {
        SCOPED_TRACE(name);
        const QByteArray before = readFile(name);
        // The refusal names the count of bytes in front.
        const QString refused = QStringLiteral("%1 was not changed (it begins with 5000 bytes that are not part of "
                                               "the archive (a self-extracting program?), which a change would lose); "
                                               "it can still be listed and extracted")
                                    .arg(path(name));
        // An add, a delete and a comment alike.
        for (int run = 0; run < 3; ++run) {
            // Run 0 adds, run 1 deletes and run 2 sets a comment; each must return ZipCannotChange
            // with this message alone and leave the file's bytes unchanged.
            InitZip();
            ZCL.Archive = path(name);
            if (run == 0) {
                ZipOptions.fGrow = 1;
                ZCL.Names = QStringList(path("three.txt"));
            } else if (run == 1) {
                ZipOptions.fDeleteEntries = 1;
                ZCL.Names = QStringList("one.txt");
            } else {
                ZipOptions.fComment = 1;
                ZipComment = QStringLiteral("new comment");
            }
            ZipMessage.clear();
            EXPECT_EQ(ZipArchive(), ZipCannotChange);
            EXPECT_EQ(ZipMessage.trimmed(), refused);
            EXPECT_EQ(readFile(name), before);
        }
    }
}

TEST_F(ZipDriverTest, AnArchiveThatReadsTwoWaysIsNeverChanged)
{
    // Listed as holding "b.txt" alone, while libzip, which writes, finds
    // "a.txt": deleting the one listed entry would remove the other.
    const QByteArray before = TwoWayArchive(QByteArray(200, 'A'), "bravo");
    // TwoWayArchive builds the archive the comment above describes, from two contents.
    writeFile("two.zip", before);
    writeFile("c.txt", "charlie");
    // Run 0 deletes the one listed entry, run 1 adds a file.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        InitZip();
        ZCL.Archive = path("two.zip");
        if (run == 0) {
            ZipOptions.fDeleteEntries = 1;
            ZCL.Names = QStringList("b.txt");
        } else {
            ZipOptions.fGrow = 1;
            ZCL.Names = QStringList(path("c.txt"));
        }
        ZipMessage.clear();
        // Both are refused as ZipNotAnArchive, with the damaged-archive message only, and the
        // bytes stay.
        EXPECT_EQ(ZipArchive(), ZipNotAnArchive);
        EXPECT_EQ(ZipMessage.trimmed(),
                  QStringLiteral("Could not open %1 (the archive is damaged or cut short)").arg(path("two.zip")));
        EXPECT_EQ(readFile("two.zip"), before);
    }
}
