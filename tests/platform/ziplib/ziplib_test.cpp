/*
 * Tests ZipWriter and ZipReader in a temporary folder, mostly on the archive a.zip. The archives
 * they write are checked with unzip, and archives written by zip, Python or HandMadeArchive are
 * read back. The fixture writes, reads and looks up entries by name. Several cases run in a forked
 * child, either to bound what the child may do (time, address space) or to stop it partway through
 * with ChildProcess. Process-wide settings such as the file-size limit, umask and the library-load
 * switch are restored before the test's checks.
 */
#include "ZipTools.h"

#include "common/core/LazyLibrary.h"
#include "platform/ziplib/ZipReader.h"
#include "platform/ziplib/ZipWriter.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ardl;
using namespace ardl::test;

namespace {

class ZipLibTest : public TempDirTest {
protected:
    QString archive() const { return path(QStringLiteral("a.zip")); }

    // Adds `files` (names inside the temporary folder) at `level`.
    bool writeArchive(const QStringList &files, int level, const QByteArray &password = {}, bool startEmpty = false)
    {
        ZipWriter writer(4);
        // With startEmpty false, open keeps the archive's entries, so writing again adds to them.
        // The first test relies on this when it expects two entries.
        if (!writer.open(archive(), startEmpty))
            return false;
        for (const QString &name : files)
            writer.add({path(name), name, level, password});
        // Only commit's result is returned, so a single file that add could not take does not make
        // this false.
        return writer.commit();
    }

    QByteArray readEntry(ZipReader &reader, const QString &name, const QByteArray &password = {},
                         ZipReader::ReadResult *result = nullptr)
    {
        // Reads the first entry with that name. The callback appends each chunk it is given.
        for (const ZipEntry &e : reader.entries()) {
            if (e.name != name)
                continue;
            QByteArray data;
            QString error;
            const auto r = reader.readEntry(
                e.index, password,
                [&](const char *p, qint64 n) {
                    data.append(p, n);
                    return true;
                },
                &error);
            if (result)
                *result = r;
            // Any result but Ok yields an empty array, so callers that need the reason pass
            // `result`.
            return r == ZipReader::ReadResult::Ok ? data : QByteArray();
        }
        // A missing name fails the test but lets it go on with empty data.
        ADD_FAILURE() << "no entry " << name.toStdString();
        return {};
    }

    const ZipEntry *entry(const ZipReader &reader, const QString &name)
    {
        for (const ZipEntry &e : reader.entries()) {
            if (e.name == name)
                return &e;
        }
        // Returns a pointer into reader.entries(), or nullptr when no entry has the name.
        return nullptr;
    }

    QStringList names(const ZipReader &reader)
    {
        QStringList out;
        for (const ZipEntry &e : reader.entries())
            out << e.name;
        return out;
    }
};

} // namespace

TEST_F(ZipLibTest, AnAddCutShortLeavesATemporaryThatTheNextChangeRemoves)
{
    if (!ChildProcess::Supported())
        GTEST_SKIP() << "no system call filters here";
    writeFile("one.txt", QByteArray(100000, 'a'));
    writeFile("two.txt", QByteArray(100000, 'b'));
    ASSERT_TRUE(writeArchive({"one.txt"}, 6));
    const QByteArray before = readFile("a.zip");
    // The temporary names start with a dot, so QDir::Hidden is needed to list them.
    const auto leftovers = [&] {
        return QDir(path()).entryList({QStringLiteral(".ardl-*.tmp")}, QDir::Files | QDir::Hidden);
    };

    // Stopped with the new archive whole under its temporary name, as a
    // kill would find it.
    ChildProcess child({{SYS_rename, SyscallRule::Action::Stop},
                        {SYS_renameat, SyscallRule::Action::Stop},
                        {SYS_renameat2, SyscallRule::Action::Stop}},
                       [&] { return writeArchive({"two.txt"}, 6) ? 0 : 1; });
    // The child writes the archive and is stopped at its first rename. The new archive then exists
    // whole under its temporary name, but a.zip is not yet replaced.
    ASSERT_TRUE(child.waitUntilStopped());
    ASSERT_EQ(leftovers().size(), 1);
    child.kill();
    // Killing the child at that point leaves a.zip unchanged.
    EXPECT_EQ(readFile("a.zip"), before);

    // The next write removes the leftover and keeps one.txt, which gives two entries.
    ASSERT_TRUE(writeArchive({"two.txt"}, 6));
    EXPECT_EQ(leftovers(), QStringList());
    ZipReader reader;
    ASSERT_TRUE(reader.open(archive()));
    EXPECT_EQ(reader.entries().size(), 2u);
}

// libzip is loaded at its first use; where it cannot be (memory too short
// for the loader), the run fails with the reason and the archive stays.
TEST_F(ZipLibTest, ALibraryThatCannotBeLoadedFailsTheRunWithTheReason)
{
    writeFile(QStringLiteral("f.txt"), "data");
    ASSERT_TRUE(writeArchive({QStringLiteral("f.txt")}, 6));
    const QByteArray before = readFile(QStringLiteral("a.zip"));
    // The destructor turns the simulated load failure off even when an ASSERT leaves the test
    // early.
    struct Reset {
        ~Reset() { LazyLibrary::SetLoadFailureForTests(false); }
    } reset;
    LazyLibrary::SetLoadFailureForTests(true);

    ZipWriter writer(1);
    EXPECT_FALSE(writer.open(archive(), false));
    EXPECT_TRUE(writer.errorText().contains(QStringLiteral("cannot be loaded"))) << writer.errorText().toStdString();
    ZipReader reader;
    // Reading needs the library, so Use::Read fails. Use::List does not need it and succeeds.
    EXPECT_FALSE(reader.open(archive(), ZipReader::Use::Read));
    EXPECT_TRUE(reader.errorText().contains(QStringLiteral("cannot be loaded"))) << reader.errorText().toStdString();
    // Listing reads the archive without the library.
    EXPECT_TRUE(reader.open(archive(), ZipReader::Use::List));
    EXPECT_EQ(readFile(QStringLiteral("a.zip")), before);

    LazyLibrary::SetLoadFailureForTests(false);
    // Once the flag is cleared, the same reader opens for reading, so a failed load does not
    // stick.
    EXPECT_TRUE(reader.open(archive(), ZipReader::Use::Read)) << reader.errorText().toStdString();
}

TEST_F(ZipLibTest, DeflatesWhatShrinksStoresTheRestAndUnzipAgrees)
{
    const QByteArray text = TextBytes(3 * 1024 * 1024 + 12345, 7); // several parts
    const QByteArray noise = RandomBytes(1536 * 1024, 3);
    writeFile("text.txt", text);
    writeFile("small.txt", TextBytes(40000));
    writeFile("noise.bin", noise);
    writeFile("empty", {});
    writeFile("tiny", "hello");
    const QStringList files = {"text.txt", "small.txt", "noise.bin", "empty", "tiny"};
    // Compressible text is expected to be deflated (method 8). Random bytes, the empty file and
    // the 5-byte file are expected to be stored (method 0).
    ASSERT_TRUE(writeArchive(files, 6));

    // unzip -t checks every entry's data and CRC.
    const ToolRun check = RunTool("unzip", {"-t", archive()});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();

    ZipReader reader;
    ASSERT_TRUE(reader.open(archive()));
    EXPECT_EQ(names(reader), files);
    EXPECT_EQ(entry(reader, "text.txt")->method, 8);
    EXPECT_EQ(entry(reader, "small.txt")->method, 8);
    EXPECT_EQ(entry(reader, "noise.bin")->method, 0);
    EXPECT_EQ(entry(reader, "empty")->method, 0);
    EXPECT_EQ(entry(reader, "tiny")->method, 0);
    EXPECT_LT(entry(reader, "text.txt")->compressedSize, text.size() / 2);
    // ratio() is the percentage of the size saved (1000 packed to 250 gives 75), so more than 50
    // matches the check above.
    EXPECT_GT(entry(reader, "text.txt")->ratio(), 50);
    EXPECT_EQ(readEntry(reader, "text.txt"), text);
    EXPECT_EQ(readEntry(reader, "noise.bin"), noise);
    EXPECT_EQ(readEntry(reader, "tiny"), QByteArray("hello"));
}

TEST_F(ZipLibTest, EveryLevelGivesDataThatUnzipReadsBack)
{
    const QByteArray text = TextBytes(1100 * 1024, 11);
    writeFile("t.txt", text);
    for (int level = 0; level <= 9; ++level) {
        // startEmpty gives each level an archive of t.txt alone, so front() is always the entry
        // just written.
        ASSERT_TRUE(writeArchive({"t.txt"}, level, {}, true));
        const ToolRun out = RunTool("unzip", {"-p", archive(), "t.txt"});
        EXPECT_EQ(out.exitCode, 0) << level;
        // The output holds stderr too, so this check also shows unzip printed nothing else. The
        // text is ASCII, so it survives the conversion to QString and back.
        EXPECT_EQ(out.output.toUtf8(), text) << level;
        ZipReader reader;
        ASSERT_TRUE(reader.open(archive()));
        // Level 0 stores the data; levels 1 to 9 deflate it.
        EXPECT_EQ(reader.entries().front().method, level == 0 ? 0 : 8) << level;
    }
}

TEST_F(ZipLibTest, PasswordProtectedEntriesOpenWithUnzipsPassword)
{
    const QByteArray text = TextBytes(200000, 5);
    writeFile("secret.txt", text);
    // The non-ASCII é checks that both sides take the password as the same UTF-8 bytes.
    const QByteArray password = QStringLiteral("sé cret").toUtf8();
    ASSERT_TRUE(writeArchive({"secret.txt"}, 9, password));

    EXPECT_EQ(RunTool("unzip", {"-P", QString::fromUtf8(password), "-t", archive()}).exitCode, 0);
    EXPECT_NE(RunTool("unzip", {"-P", "wrong", "-t", archive()}).exitCode, 0);

    ZipReader reader;
    ASSERT_TRUE(reader.open(archive()));
    EXPECT_TRUE(reader.entries().front().encrypted);
    EXPECT_LE(reader.entries().front().compressedSize, reader.entries().front().size);
    ZipReader::ReadResult result{};
    // With no password the reader reports NeedsPassword; with a wrong one it reports
    // WrongPassword. Only the right one gives the text.
    readEntry(reader, "secret.txt", {}, &result);
    EXPECT_EQ(result, ZipReader::ReadResult::NeedsPassword);
    readEntry(reader, "secret.txt", "nope", &result);
    EXPECT_EQ(result, ZipReader::ReadResult::WrongPassword);
    EXPECT_EQ(readEntry(reader, "secret.txt", password, &result), text);
}

// The password check of traditional encryption is one byte, so about one
// wrong password in 256 passes it: among this many, some always do, and
// their noise must still read as a wrong password, never as a broken file.
TEST_F(ZipLibTest, EveryWrongPasswordIsReportedAsWrong)
{
    writeFile("secret.txt", TextBytes(3000, 7));
    ASSERT_TRUE(writeArchive({"secret.txt"}, 9, "right"));
    ZipReader reader;
    ASSERT_TRUE(reader.open(archive()));
    int notWrong = 0;
    for (int i = 0; i < 3000; ++i) {
        ZipReader::ReadResult result{};
        readEntry(reader, "secret.txt", "wrong" + QByteArray::number(i), &result);
        // Counts every result other than WrongPassword, including Ok and Failed.
        notWrong += result != ZipReader::ReadResult::WrongPassword;
    }
    EXPECT_EQ(notWrong, 0);
}

TEST_F(ZipLibTest, ReadsWhatZipWroteWithFoldersPasswordAndComment)
{
    writeFile("src/one.txt", "first file\n");
    writeFile("src/sub/two.txt", TextBytes(70000));
    SetFileTime(path("src/one.txt"), QDateTime(QDate(2020, 5, 17), QTime(8, 30, 14)));
    // -z makes zip read the comment from standard input up to a line holding only ".". -P encrypts
    // every file with "pw".
    const ToolRun made = RunTool("zip", {"-q", "-r", "-z", "-P", "pw", "z.zip", "src"}, path(),
                                 "Made by zip\nsecond line\n.\n");
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();

    ZipReader reader;
    ASSERT_TRUE(reader.open(path("z.zip")));
    // zip also stores the folders as entries whose names end in "/".
    EXPECT_EQ(names(reader), QStringList({"src/", "src/one.txt", "src/sub/", "src/sub/two.txt"}));
    EXPECT_TRUE(entry(reader, "src/sub/")->isFolder);
    EXPECT_FALSE(entry(reader, "src/one.txt")->isFolder);
    // zip ends the comment's lines with CR LF.
    EXPECT_EQ(reader.rawComment(), QByteArray("Made by zip\r\nsecond line"));
    // zip keeps the exact time in its extended timestamp.
    EXPECT_EQ(entry(reader, "src/one.txt")->modified, QDateTime(QDate(2020, 5, 17), QTime(8, 30, 14)));
    EXPECT_EQ(readEntry(reader, "src/one.txt", "pw"), QByteArray("first file\n"));
    EXPECT_EQ(readEntry(reader, "src/sub/two.txt", "pw"), TextBytes(70000));
}

TEST_F(ZipLibTest, NamesInCodePage437AndBackslashesReadReadably)
{
    makeDir("cp");
    // The name holds a byte that is not UTF-8, so it is made with POSIX open, outside QString.
    const QByteArray rawName = QFile::encodeName(path("cp")) + "/caf\x82.txt";
    const int fd = ::open(rawName.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    // The shell glob passes the name to zip as raw bytes, and zip stores them unchanged.
    ASSERT_EQ(RunTool("/bin/sh", {"-c", "cd cp && zip -q ../cp.zip *"}, path()).exitCode, 0);

    ZipReader reader;
    ASSERT_TRUE(reader.open(path("cp.zip")));
    ASSERT_EQ(reader.entries().size(), 1u);
    // The reader shows the name in code page 437, while rawName keeps the stored bytes.
    EXPECT_EQ(reader.entries().front().name, QStringLiteral("café.txt"));
    EXPECT_EQ(reader.entries().front().rawName, QByteArray("caf\x82.txt"));
    ::unlink(rawName.constData()); // a name Qt cannot remove

    writeFile("f.txt", "x");
    ZipWriter writer;
    ASSERT_TRUE(writer.open(archive(), false));
    // The archive name is stored with its backslash and read back with a forward slash.
    writer.add({path("f.txt"), "dir\\f.txt", 6});
    ASSERT_TRUE(writer.commit());
    ASSERT_TRUE(reader.open(archive()));
    EXPECT_EQ(reader.entries().front().name, QStringLiteral("dir/f.txt"));
    EXPECT_EQ(reader.entries().front().rawName, QByteArray("dir\\f.txt"));
}

TEST_F(ZipLibTest, AFileThatIsNoArchiveIsRefusedAndLeftAlone)
{
    const QString notZip = writeFile("notes.zip", "just some text, not an archive");
    ZipReader reader;
    EXPECT_FALSE(reader.open(notZip));
    EXPECT_TRUE(reader.errorText().contains("Not a zip archive")) << reader.errorText().toStdString();
    ZipWriter writer;
    EXPECT_FALSE(writer.open(notZip, false));
    // Neither the reader nor the writer changes a file that is not an archive.
    EXPECT_EQ(readFile("notes.zip"), QByteArray("just some text, not an archive"));
    EXPECT_FALSE(reader.open(path("missing.zip")));
}

TEST_F(ZipLibTest, APipeADeviceOrAFolderIsNoArchiveAndNothingWaitsOnIt)
{
    const QString pipe = path("pipe.zip");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    makeDir("folder.zip");
    // In a child that a pipe opened for good cannot hold up the tests.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(60);
        bool refused = true;
        for (const QString &name : {pipe, QStringLiteral("/dev/zero"), path("folder.zip")}) {
            // Each of the pipe, /dev/zero and the folder must be refused for both kinds of
            // listing, and by the writer, with the same text.
            for (const ZipReader::Use use : {ZipReader::Use::List, ZipReader::Use::ListAndRead}) {
                ZipReader reader;
                refused = refused && !reader.open(name, use) && reader.errorText() == "Not a zip archive";
            }
            ZipWriter writer;
            refused = refused && !writer.open(name, false) && writer.errorText() == "Not a zip archive";
        }
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The pipe is still there and has not been replaced by a regular file.
    EXPECT_TRUE(QFileInfo(pipe).isFile() == false && QFileInfo::exists(pipe));
}

TEST_F(ZipLibTest, EntriesSharingTheirDataAreRefusedAndTheArchiveLeftAlone)
{
    const QString bomb = QStringLiteral(ARDL_ZIP_SEEDS "/overlapping.zip");
    const QString copy = path("bomb.zip");
    // The test works on a copy so the seed file stays as it is.
    ASSERT_TRUE(QFile::copy(bomb, copy));
    const QByteArray before = readFile("bomb.zip");
    ZipReader reader;
    EXPECT_FALSE(reader.open(copy));
    EXPECT_TRUE(reader.entries().empty());
    // The message names the first pair of entries whose data overlaps.
    EXPECT_EQ(reader.errorText(), QStringLiteral("the entries part00.bin and part01.bin share their data, which no "
                                                 "sound archive does (a zip bomb?)"));
    ZipWriter writer;
    EXPECT_FALSE(writer.open(copy, false));
    EXPECT_EQ(writer.errorText(), reader.errorText());
    EXPECT_EQ(readFile("bomb.zip"), before);

    // Archives of the usual tools lie apart, stored or deflated, zip64 too.
    writeFile("x/one.txt", TextBytes(70000, 1));
    writeFile("x/two.bin", RandomBytes(5000, 2));
    writeFile("x/empty", "");
    // -fz makes zip write Zip64 records. The four entries are x/ and its three files.
    ASSERT_EQ(RunTool("zip", {"-q", "-r", "-fz", "tools.zip", "x"}, path()).exitCode, 0);
    EXPECT_TRUE(reader.open(path("tools.zip"))) << reader.errorText().toStdString();
    EXPECT_EQ(reader.entries().size(), 4u);
}

TEST_F(ZipLibTest, Zip64EndRecordsThatLieElsewhereThanTheyMustAreDamaged)
{
    const QString damaged = QStringLiteral("the archive is damaged or cut short");
    // Data between the Zip64 end record and its locator: the locator says
    // where the record lies.
    const QByteArray sound = HandMadeArchive({{"a.txt", "alpha"}}, true);
    // A sound Zip64 archive ends with a 56-byte Zip64 end record, a 20-byte locator and a 22-byte
    // end record, so the record starts this far before the end.
    const qsizetype recordAt = sound.size() - 22 - 20 - 56;
    const auto locatorTo = [&](quint64 at) {
        // Inserts 8 bytes between the record and the locator and points the locator at `at`. The
        // classic end record is kept unchanged.
        return sound.left(recordAt + 56) + QByteArray(8, 'x') + Zip64Locator(at) + sound.right(22);
    };
    const QByteArray empty = Zip64EndRecord(0, 0, 0);
    // Pointed 10 bytes in, a 56-byte record would end at recordAt + 66. That is 2 bytes past the
    // locator, which starts at recordAt + 64.
    const QList<std::pair<const char *, QByteArray>> cases = {
        {"past the end", locatorTo(quint64(sound.size()))},
        {"at a negative offset", locatorTo(~quint64(0) - 8)},
        {"over the locator", locatorTo(quint64(recordAt) + 10)},
        // An archive without entries whose Zip64 end record follows its
        // locator, in the comment.
        {"after the locator", Zip64Locator(42) + EndRecord(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, empty)},
    };
    ZipReader reader;
    // With the right offset the 8 extra bytes are accepted, so only the bad offsets cause the
    // refusals below.
    ASSERT_TRUE(reader.open(writeFile("sound.zip", locatorTo(quint64(recordAt))))) << reader.errorText().toStdString();
    ASSERT_EQ(names(reader), QStringList({"a.txt"}));
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(reader.open(writeFile("odd.zip", bytes), ZipReader::Use::List));
        EXPECT_EQ(reader.errorText(), damaged);
    }
}

TEST_F(ZipLibTest, ADirectoryClaimingFarMoreEntriesThanItHoldsTakesNoMemoryForThem)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer takes more address space than any limit leaves";
#endif
    // A file of 1 GiB (sparse: it takes no room on disk) whose directory
    // starts at its first byte with one entry, and whose Zip64 end record
    // at its end claims 2^40 entries.
    const QByteArray one = HandMadeArchive({{"a.txt", "alpha"}});
    // A 46-byte central record plus the 5-byte name; with no Zip64 size there is no extra field.
    const QByteArray entry = one.mid(one.indexOf("PK\x01\x02"), 46 + 5);
    const qint64 recordAt = qint64(1) << 30;
    {
        QFile file(path("claims.zip"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The directory is claimed to start at 0 and run for 1 GiB. Past its one record it holds
        // only the zeros of the sparse gap.
        const QByteArray end = Zip64EndRecord(quint64(1) << 40, quint64(recordAt), 0) + Zip64Locator(recordAt)
                               + EndRecord(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
        ASSERT_TRUE(file.write(entry) == entry.size() && file.seek(recordAt) && file.write(end) == end.size());
    }
    // Read in a child that may take 512 MiB more address space than it has.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            ::_exit(2);
        // The first field of statm is the current virtual size in pages, so the limit allows 512
        // MiB beyond what is in use now.
        const rlim_t pages = statm.readAll().split(' ').value(0).toULongLong();
        const struct rlimit limit {
            rlim_t(::sysconf(_SC_PAGESIZE)) * pages + (rlim_t(512) << 20), RLIM_INFINITY
        };
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(2);
        try {
            ZipReader reader;
            const bool opened = reader.open(path("claims.zip"), ZipReader::Use::List);
            ::_exit(!opened && reader.errorText() == QStringLiteral("the archive is damaged or cut short") ? 0 : 1);
        } catch (...) {
            ::_exit(3); // out of memory
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ZipLibTest, AnArchiveThatCountsItsEntriesBeyond65535WithoutZip64ListsThemAll)
{
    // 65537 entries, the count kept in 16 bits as 1, as writers that spare
    // themselves Zip64 leave it; Python and unzip list them all.
    QList<HandMadeEntry> entries;
    for (int i = 0; i < 65537; ++i)
        entries << HandMadeEntry(QByteArray::number(i % 65536), i % 1000 ? QByteArray() : QByteArray::number(i));
    const QByteArray wrapped = HandMadeArchive(entries);
    // The end record's two 16-bit entry counts, 8 bytes in, hold 65537 mod 65536, which is 1.
    ASSERT_EQ(wrapped.mid(wrapped.size() - 22 + 8, 4), QByteArray("\x01\x00\x01\x00", 4));
    writeFile("wrapped.zip", wrapped);
    const ToolRun python = RunTool(
        QStringLiteral("/usr/bin/python3"),
        {"-c", "import sys, zipfile; print(len(zipfile.ZipFile(sys.argv[1]).namelist()))", path("wrapped.zip")});
    ASSERT_EQ(python.output.trimmed(), QStringLiteral("65537"));

    ZipReader reader;
    ASSERT_TRUE(reader.open(path("wrapped.zip"))) << reader.errorText().toStdString();
    ASSERT_EQ(reader.entries().size(), 65537u);
    // The last one's name is the first one's, met 65536 names before.
    EXPECT_EQ(reader.entries().back().name, QStringLiteral("0"));
    EXPECT_TRUE(reader.entries().back().nameMayRepeat);
    // 65000 is a multiple of 1000, so that entry holds its number, and no other entry is named
    // "65000".
    EXPECT_EQ(readEntry(reader, QStringLiteral("65000")), QByteArray("65000"));

    // Where the directory's size leaves no room for more, the count holds.
    const qsizetype endAt = wrapped.size() - 22;
    const qsizetype lastAt = wrapped.lastIndexOf(QByteArray("PK\x01\x02", 4));
    // The directory is cut down to the last central record alone, so the count of 1 is all it can
    // hold.
    writeFile("last.zip", wrapped.left(endAt) + EndRecord(1, quint64(endAt - lastAt), quint64(lastAt)));
    ASSERT_TRUE(reader.open(path("last.zip"), ZipReader::Use::List)) << reader.errorText().toStdString();
    EXPECT_EQ(names(reader), QStringList({"0"}));
}

TEST_F(ZipLibTest, AnEntryGivesNoMoreThanItsListedSize)
{
    ZipReader reader;
    ASSERT_TRUE(reader.open(QStringLiteral(ARDL_ZIP_SEEDS "/lying-size.zip")));
    ASSERT_EQ(reader.entries().size(), 1u);
    EXPECT_EQ(reader.entries().front().size, 100);
    qint64 taken = 0;
    QString error;
    const auto result = reader.readEntry(
        reader.entries().front().index, {},
        [&](const char *, qint64 n) {
            taken += n;
            return true;
        },
        &error);
    EXPECT_EQ(result, ZipReader::ReadResult::Failed);
    EXPECT_LE(taken, 100);
    EXPECT_EQ(error, QStringLiteral("the data is longer than the 100 bytes listed"));
}

TEST_F(ZipLibTest, AnEntryWithoutPackedDataIsNoneOfTheDataItsDirectoryClaims)
{
    HandMadeEntry sized("sized.txt", "");
    sized.claimedSize = 300;
    HandMadeEntry checked("checked.txt", "");
    checked.claimedCrc = 0x12345678;
    writeFile("a.zip", HandMadeArchive({sized, checked, {"empty.txt", ""}}));
    ZipReader reader;
    ASSERT_TRUE(reader.open(archive())) << reader.errorText().toStdString();
    ASSERT_EQ(names(reader), QStringList({"sized.txt", "checked.txt", "empty.txt"}));
    QStringList outcomes;
    for (const ZipEntry &e : reader.entries()) {
        QString error;
        // The test keeps each result as its number together with the error text.
        const auto result = reader.readEntry(e.index, {}, [](const char *, qint64) { return true; }, &error);
        outcomes << QStringLiteral("%1 %2").arg(int(result)).arg(error);
    }
    // The empty entry passes because the CRC of no bytes is 0. The other two are judged by what
    // their directory claims.
    EXPECT_EQ(outcomes, QStringList({"3 the data is shorter than the 300 bytes listed", "3 CRC error", "0 "}));
}

// The longest names a folder takes: the archive is written under a short
// temporary name of its own, never under its name plus a suffix.
TEST_F(ZipLibTest, AnArchiveWithTheLongestNameIsWrittenChangedAndRemoved)
{
    // 251 + 4 gives 255 characters, the longest name a Linux folder usually takes.
    const QString name = QString(251, u'n') + QStringLiteral(".zip");
    const QString longArchive = path(name);
    writeFile("one.txt", TextBytes(3000, 1));
    writeFile("two.txt", "two");
    ZipWriter writer(2);
    ASSERT_TRUE(writer.open(longArchive, false));
    writer.add({path("one.txt"), "one.txt", 6});
    ASSERT_TRUE(writer.commit()) << writer.errorText().toStdString();
    ASSERT_TRUE(writer.open(longArchive, false));
    writer.add({path("two.txt"), "two.txt", 6});
    ASSERT_TRUE(writer.commit()) << writer.errorText().toStdString();
    EXPECT_EQ(RunTool("unzip", {"-tq", longArchive}).exitCode, 0);
    // Only the archive and its two sources are listed, so no temporary file is left.
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList({name, "one.txt", "two.txt"}));

    ASSERT_TRUE(writer.open(longArchive, false));
    EXPECT_TRUE(writer.remove(0));
    EXPECT_TRUE(writer.remove(1));
    ASSERT_TRUE(writer.commit()) << writer.errorText().toStdString();
    // Removing every entry deletes the archive file itself.
    EXPECT_FALSE(QFileInfo::exists(longArchive));
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList({"one.txt", "two.txt"}));
}

TEST_F(ZipLibTest, AFailedWriteLeavesTheArchiveByteForByte)
{
    writeFile("a.txt", "first");
    ASSERT_TRUE(writeArchive({"a.txt"}, 6));
    const QByteArray before = readFile("a.zip");
    writeFile("big.bin", RandomBytes(600 * 1024));

    ZipWriter writer;
    ASSERT_TRUE(writer.open(archive(), false));
    writer.add({path("big.bin"), "big.bin", 6});
    // A full disk, as far as this process can tell.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writes past the limit then fail instead of raising SIGXFSZ, which would end the test
    // process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // The 600 KiB of random bytes do not compress, so the new archive must exceed 64 KiB.
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = writer.commit();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_FALSE(writer.errorText().isEmpty());
    EXPECT_EQ(readFile("a.zip"), before);
    // Besides the unchanged a.zip, only the three files the test made are listed.
    EXPECT_EQ(QDir(path()).entryList(QDir::Files, QDir::Name), QStringList({"a.txt", "a.zip", "big.bin"}));
}

TEST_F(ZipLibTest, AFileThatCannotBeReadIsLeftOutAndNamed)
{
    writeFile("good.txt", "good");
    makeDir("folder");
    ZipWriter writer;
    ASSERT_TRUE(writer.open(archive(), false));
    // add returns an id that added() takes after the commit.
    const int missing = writer.add({path("gone.txt"), "gone.txt", 6});
    const int good = writer.add({path("good.txt"), "good.txt", 6});
    const int folder = writer.add({path("folder"), "folder", 6});
    // The commit succeeds even though two of its files were left out.
    ASSERT_TRUE(writer.commit());
    EXPECT_FALSE(writer.added(missing));
    EXPECT_TRUE(writer.added(good));
    EXPECT_FALSE(writer.added(folder));
    ASSERT_EQ(writer.failures().size(), 2u);
    EXPECT_EQ(writer.failures()[0].localPath, path("gone.txt"));
    EXPECT_EQ(writer.failures()[0].reason, QStringLiteral("No such file or directory"));
    EXPECT_EQ(writer.failures()[1].reason, QStringLiteral("it is a folder"));

    ZipReader reader;
    ASSERT_TRUE(reader.open(archive()));
    EXPECT_EQ(names(reader), QStringList({"good.txt"}));
}

TEST_F(ZipLibTest, ReplacingRemovingAndAddingInOneWrite)
{
    writeFile("a.txt", "old a");
    writeFile("b.txt", "old b");
    ASSERT_TRUE(writeArchive({"a.txt", "b.txt"}, 6));
    const QByteArray newA = TextBytes(2500 * 1024, 21);
    const QByteArray c = TextBytes(2200 * 1024, 22);
    writeFile("a.txt", newA);
    writeFile("c.txt", c);
    QFile::setPermissions(path("c.txt"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                             | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    SetFileTime(path("c.txt"), QDateTime(QDate(2019, 1, 2), QTime(3, 4, 7)));

    ZipWriter writer(3);
    ASSERT_TRUE(writer.open(archive(), false));
    ASSERT_EQ(writer.entries().size(), 2u);
    writer.add({path("c.txt"), "c.txt", 6, {}, -1, true});
    // The fifth field names the entry to replace. a.txt passes entry 0's index and is rewritten in
    // place; c.txt passes -1 and is added.
    writer.add({path("a.txt"), "a.txt", 6, {}, writer.entries()[0].index});
    writer.remove(writer.entries()[1].index);
    ASSERT_TRUE(writer.commit());

    EXPECT_EQ(RunTool("unzip", {"-t", archive()}).exitCode, 0);
    ZipReader reader;
    ASSERT_TRUE(reader.open(archive()));
    // The replaced a.txt keeps its place, b.txt is gone and c.txt comes last.
    EXPECT_EQ(names(reader), QStringList({"a.txt", "c.txt"}));
    EXPECT_EQ(readEntry(reader, "a.txt"), newA);
    EXPECT_EQ(readEntry(reader, "c.txt"), c);
    EXPECT_EQ(entry(reader, "c.txt")->unixMode & 0777, 0755u);
    EXPECT_EQ(entry(reader, "c.txt")->modified, QDateTime(QDate(2019, 1, 2), QTime(3, 4, 7)));
}

TEST_F(ZipLibTest, TheCommentIsKeptExactly)
{
    writeFile("a.txt", "a");
    ZipWriter writer;
    ASSERT_TRUE(writer.open(archive(), false));
    writer.add({path("a.txt"), "a.txt", 6});
    // Mixed CRLF and LF line ends, non-ASCII text and an empty line must all come back unchanged.
    const QByteArray comment = QStringLiteral("première ligne\r\nsecond\n\nend").toUtf8();
    ASSERT_TRUE(writer.setComment(comment));
    ASSERT_TRUE(writer.commit());
    ZipReader reader;
    ASSERT_TRUE(reader.open(archive()));
    EXPECT_EQ(reader.rawComment(), comment);

    ZipWriter tooLong;
    ASSERT_TRUE(tooLong.open(archive(), false));
    // The end record keeps the comment length in 16 bits, so 70000 bytes cannot be stored.
    EXPECT_FALSE(tooLong.setComment(QByteArray(70000, 'x')));
}

TEST_F(ZipLibTest, ANewArchiveTakesTheUsualModeARewrittenOneKeepsItsOwn)
{
    auto mode = [this] {
        struct stat st {};
        ::stat(QFile::encodeName(archive()).constData(), &st);
        return st.st_mode & 07777;
    };
    writeFile("a.txt", "a");
    // umask 022 holds for the writes below and is reset before the checks.
    const mode_t mask = ::umask(022);
    const bool made = writeArchive({"a.txt"}, 6);
    ::chmod(QFile::encodeName(archive()).constData(), 0640);
    writeFile("b.txt", "b");
    const mode_t before = mode();
    const bool rewritten = writeArchive({"b.txt"}, 6);
    ::umask(mask);
    ASSERT_TRUE(made && rewritten);
    EXPECT_EQ(before, 0640u);
    // A rewrite keeps the 0640 that was set on the archive.
    EXPECT_EQ(mode(), 0640u);
    QFile::remove(archive());
    ::umask(022);
    ASSERT_TRUE(writeArchive({"a.txt"}, 6));
    ::umask(mask);
    // A new archive gets 0666 minus the umask 022, which is 0644.
    EXPECT_EQ(mode(), 0644u);
}

TEST(ZipEntryRatio, FiguresOfAnyClaimedSizesStayInRange)
{
    ZipEntry e;
    // Zero size and zero packed size give 0 rather than a division.
    EXPECT_EQ(e.ratio(), 0);
    e.size = 1000;
    e.compressedSize = 250;
    EXPECT_EQ(e.ratio(), 75);
    e.compressedSize = 1010;
    // Packed data 1% larger than the size gives -1.
    EXPECT_EQ(e.ratio(), -1);
    e.size = 1;
    e.compressedSize = qint64(1) << 40;
    // A packed size 2^40 times the size gives -9999 as its expected value.
    EXPECT_EQ(e.ratio(), -9999);
    // Sizes up to 2^64 - 1, which Zip64 fields can claim.
    e.size = std::numeric_limits<quint64>::max();
    e.compressedSize = 5;
    // Sizes near 2^64 must not overflow: 5 bytes out of the largest size rounds to 100, and half
    // of it gives 50.
    EXPECT_EQ(e.ratio(), 100);
    e.compressedSize = std::numeric_limits<quint64>::max() / 2;
    EXPECT_EQ(e.ratio(), 50);
}
