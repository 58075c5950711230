/*
 * Checks how a Sync File, a text snapshot of a folder tree, is written by CreateSyncFile, read
 * back by ReadSyncFile and used as the left side of RunCompare against a real tree. Each test
 * builds files under tree/ with known times through the fixture's tree helper, or writes a .syn by
 * hand. It then checks the file's exact bytes, the parsed entries and counters, or the classes the
 * compare leaves in the shared SyncItems set. Failed writes must leave an earlier .syn untouched
 * and no temporary behind. The last test covers ParseSyncFileDate and SyncFileDateText on their
 * own.
 */
#include "SyncTestSupport.h"
#include "support/ScanSupport.h"

#include "sync/core/CompareRun.h"
#include "sync/core/SyncFile.h"
#include "sync/core/clsList.h"
#include "sync/core/modClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>

using namespace ardl;
using namespace ardl::test;

namespace {

class SyncFileTest : public SyncTreeTest {
protected:
    // SyncItems() is the record set RunCompare fills and ClassesOfSyncItems reads, so it is
    // emptied first to keep records of an earlier test from counting here.
    void SetUp() override { SyncItems().clear(); }

    // Writes a file under tree/ and sets its modification time, so the date that ends up in the
    // sync file is known in advance; returns the file's full path.
    QString tree(const QString &name, const QByteArray &content, const QDateTime &when)
    {
        const QString p = writeFile(QStringLiteral("tree/") + name, content);
        SetFileTime(p, when);
        return p;
    }
};

} // namespace

TEST_F(SyncFileTest, WritesTheKnownBytesOfATree)
{
    tree(QStringLiteral("b.txt"), "abc", Local(2024, 5, 6, 7, 8, 9));
    // An empty file with the field separator in its name: the expected line keeps the whole name
    // and reads the last two fields as size and date.
    tree(QStringLiteral("A name|odd.txt"), "", Local(2023, 12, 31));
    tree(QStringLiteral("sub/c.dat"), "hello", Local(2024, 1, 2, 3, 4, 5));
    const QString root = path(QStringLiteral("tree"));   // typed without its separator
    const SyncFileWriteResult written =
        CreateSyncFile(path(QStringLiteral("out.syn")), root, QStringLiteral("*.*"), true);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    // The header is the root followed by one '/', added here because the root was typed without
    // it. Each entry holds the name relative to the root with '/' between folders, the size in
    // bytes, and the local time as day/month/year hours:minutes:seconds. Every line ends in CRLF,
    // and sub/c.dat shows the recursive walk.
    const QByteArray expected = root.toUtf8() + "/\r\n"
                                "A name|odd.txt|0|31/12/2023 00:00:00\r\n"
                                "b.txt|3|06/05/2024 07:08:09\r\n"
                                "sub/c.dat|5|02/01/2024 03:04:05\r\n";
    EXPECT_EQ(readFile(QStringLiteral("out.syn")), expected);

    // Not recursive, with a mask: the top folder's matching files only.
    ASSERT_TRUE(CreateSyncFile(path(QStringLiteral("out.syn")), root + u'/', QStringLiteral("*.txt"), false).ok);
    // Given the root with its '/', the header is the same, with no doubled separator. sub/c.dat is
    // left out both by the mask and by not descending.
    EXPECT_EQ(readFile(QStringLiteral("out.syn")),
              root.toUtf8() + "/\r\nA name|odd.txt|0|31/12/2023 00:00:00\r\nb.txt|3|06/05/2024 07:08:09\r\n");
    // tree is a folder, so QDir::Files lists only out.syn; a temporary left by either write would
    // show up here.
    EXPECT_EQ(QDir(path()).entryList(QDir::Files), QStringList{QStringLiteral("out.syn")});   // no temporary left

    // The target's folder does not exist, so the write fails with ok false and some error text
    // instead of making the folders.
    const SyncFileWriteResult failed =
        CreateSyncFile(path(QStringLiteral("no/such/folder/out.syn")), root, QStringLiteral("*.*"), true);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
}

TEST_F(SyncFileTest, ASyncFileWithTheLongestNameAFolderTakesIsWrittenAndKeepsItsPermissions)
{
    tree(QStringLiteral("a.txt"), "a", Local(2024, 1, 2));
    const QString name = QString(251, u's') + QStringLiteral(".syn"); // 255 bytes
    const QString syn = path(name);
    // A name at the usual 255-byte limit leaves no room for a longer temporary name beside it, yet
    // the write must succeed and read back its single entry.
    SyncFileWriteResult written = CreateSyncFile(syn, path(QStringLiteral("tree/")), QStringLiteral("*.*"), true);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_EQ(ReadSyncFile(syn).entries.size(), 1u);

    // Written again over itself, it keeps what the user made of it.
    ASSERT_TRUE(QFile::setPermissions(syn, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    written = CreateSyncFile(syn, path(QStringLiteral("tree/")), QStringLiteral("*.*"), true);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_FALSE(QFileInfo(syn).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // QDir::Hidden as well, since a temporary may be a dot-file.
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{name}); // no temporary left
}

TEST_F(SyncFileTest, WrittenThenLoadedThenComparedWithItsTreeIsAllSame)
{
    tree(QStringLiteral("one.txt"), "1", Local(2024, 3, 31, 3, 30, 0));   // just after a clock change
    // Names holding several '|' and names with leading and trailing spaces must come back
    // unchanged for their pairs to be found.
    tree(QStringLiteral("a|b|c.txt"), "22", Local(2024, 10, 27, 1, 59, 59));
    tree(QStringLiteral(" blank .txt"), "333", Local(2000, 1, 1));
    // x has no extension, yet the '*.*' mask still takes it, as the count of 4 below shows.
    tree(QStringLiteral("deep/er/x"), "4444", Local(2024, 5, 6, 23, 59, 59));
    const QString syn = path(QStringLiteral("tree.syn"));
    ASSERT_TRUE(CreateSyncFile(syn, path(QStringLiteral("tree/")), QStringLiteral("*.*"), true).ok);

    // The sync file is the left side and the tree it was made from the right, so each of the 4
    // entries must pair with its own file, with no message about unreadable lines, names or dates.
    const CompareResult result = RunCompare(FileRequest(syn, path(QStringLiteral("tree"))));
    ASSERT_TRUE(result.completed);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(result.leftFiles, 4);
    for (const auto &[name, cls] : ClassesOfSyncItems())
        EXPECT_EQ(cls, CompareType::Same) << name.toStdString();
    // 4 records, one per file: no entry is split into a left-only and a right-only record.
    EXPECT_EQ(SyncItems().Count(), 4);
}

TEST_F(SyncFileTest, AnOlderFileWithNegativeSizesBackslashesAndBadLinesStillPairs)
{
    const QDateTime t = Local(2024, 5, 6, 7, 8, 9);
    const QString big = writeFile(QStringLiteral("right/big.bin"), QByteArray());
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Growing an empty file to 3000000000 bytes with resize passes what a signed 32-bit size
        // holds without writing the bytes.
        ASSERT_TRUE(f.resize(3000000000LL));   // sparse
    }
    SetFileTime(big, t);
    right(QString::fromUtf8("sub/caf\xc3\xa9.txt"), "four", t);
    right(QStringLiteral("odd date.txt"), "1", t);
    right(QStringLiteral(" spaced .txt"), "1", t);

    const QByteArray old = "C:\\data\r\n"
                           "\\big.bin|-1294967296|06/05/2024 07:08:09\r\n"
                           "\\sub\\caf\xe9.txt|4|6/5/2024 7:08:09\r\n"
                           "a line without fields\r\n"
                           "x|not a size|06/05/2024\r\n"
                           "\\..\\escape.txt|1|06/05/2024\r\n"
                           "\\odd date.txt|1|yesterday\r\n"
                           "\\ spaced .txt|1|06/05/2024 07:08:09";
    const QString syn = writeFile(QStringLiteral("old.syn"), old);

    // The hand-written file has a Windows-style root as header, names led and split by
    // backslashes, a size stored as a signed 32-bit number, and dates with one-digit fields; its
    // last line has no CRLF.
    const SyncFileContents contents = ReadSyncFile(syn);
    ASSERT_TRUE(contents.ok);
    EXPECT_EQ(contents.header, QStringLiteral("C:\\data"));
    // The two unreadable lines are the one without fields and the one whose size is not a number.
    // The '..' name is counted apart, in rejectedNames, as written. The undated name is kept
    // without its leading backslash.
    EXPECT_EQ(contents.malformedLines, 2);
    EXPECT_EQ(contents.rejectedNames, QStringList{QStringLiteral("\\..\\escape.txt")});
    EXPECT_EQ(contents.undatedNames, QStringList{QStringLiteral("odd date.txt")});
    ASSERT_EQ(contents.entries.size(), 4u);
    // 3000000000 − 4294967296 = −1294967296, so the stored negative size is the low 32 bits of the
    // real size. The reader gives back 3000000000 and sets sizeLow32, and big.bin still compares
    // Same below.
    EXPECT_EQ(contents.entries[0].size, 3000000000u);
    EXPECT_TRUE(contents.entries[0].sizeLow32);

    const CompareResult result = RunCompare(FileRequest(syn, path(QStringLiteral("right"))));
    ASSERT_TRUE(result.completed);
    // odd date.txt is Different only because its date cannot be read. The sub entry, written with
    // backslashes and with other name bytes than the UTF-8 name on disk, still pairs with that
    // file.
    const std::map<QString, int> expected{
        {QStringLiteral("big.bin"), CompareType::Same},
        {QString::fromUtf8("sub/caf\xc3\xa9.txt"), CompareType::Same},
        {QStringLiteral("odd date.txt"), CompareType::Different},
        {QStringLiteral(" spaced .txt"), CompareType::Same},
    };
    EXPECT_EQ(ClassesOfSyncItems(), expected);
    QList<int> ids;
    // One message per kind of trouble, in this order, each giving the count and one name as an
    // example.
    for (const SyncMessage &m : result.messages)
        ids << m.id;
    EXPECT_EQ(ids, (QList<int>{SyncText::SyncFileLinesUnreadable, SyncText::NamesRejected,
                               SyncText::DatesUnreadable}));
    EXPECT_EQ(result.messages[0].text, QStringLiteral("2 lines of the Sync File could not be read"));
    EXPECT_EQ(result.messages[2].text,
              QStringLiteral("1 files have a date that cannot be read and show as different, for example odd date.txt"));
}

TEST_F(SyncFileTest, NamesHoldingABackslashAreLeftOutAndReported)
{
    tree(QStringLiteral("back\\slash.txt"), "b", Local(2024, 5, 6));
    tree(QStringLiteral("plain.txt"), "p", Local(2024, 5, 6));
    const QString syn = path(QStringLiteral("tree.syn"));
    const SyncFileWriteResult written = CreateSyncFile(syn, path(QStringLiteral("tree/")), QStringLiteral("*.*"), true);
    ASSERT_TRUE(written.ok);
    // Reading treats backslashes as folder separators, as the older file above shows, so a name
    // holding one would come back as another path; the writer leaves it out and reports the count
    // and one example.
    EXPECT_EQ(written.skipped.count(), 1);
    EXPECT_EQ(written.skipped.example(), QStringLiteral("back\\slash.txt"));
    EXPECT_EQ(readFile(QStringLiteral("tree.syn")),
              path(QStringLiteral("tree/")).toUtf8() + "\r\nplain.txt|1|06/05/2024 00:00:00\r\n");
}

TEST_F(SyncFileTest, NamesThatAreNotUtf8AreLeftOutAndReported)
{
    // The name would be written as its look-alike, which names another file
    // or none.
    makeDir(QStringLiteral("tree"));
    // The name is written as raw bytes, one of them not valid UTF-8.
    writeRawNamedFile("tree/bad\xff.txt", "x");
    tree(QStringLiteral("plain.txt"), "p", Local(2024, 5, 6));
    const QString syn = path(QStringLiteral("tree.syn"));
    const SyncFileWriteResult written = CreateSyncFile(syn, path(QStringLiteral("tree/")), QStringLiteral("*.*"), true);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.skipped.count(), 1);
    // The example shows the bad byte as escaped text.
    EXPECT_EQ(written.skipped.example(), QStringLiteral("bad\\xFF.txt"));
    EXPECT_EQ(readFile(QStringLiteral("tree.syn")),
              path(QStringLiteral("tree/")).toUtf8() + "\r\nplain.txt|1|06/05/2024 00:00:00\r\n");
}

TEST_F(SyncFileTest, AFolderThatCannotBeReadStopsTheWriteAndKeepsTheOldFile)
{
    // A snapshot without that folder's files would have the other machine
    // send them all back over the ones kept there.
    tree(QStringLiteral("a.txt"), "a", Local(2024, 5, 6));
    tree(QStringLiteral("sub/b.txt"), "b", Local(2024, 5, 6));
    // A .syn already exists with known content, so the checks can show that a failed write leaves
    // it as it was.
    const QString syn = writeFile(QStringLiteral("tree.syn"), "the snapshot before");
    const QString sub = path(QStringLiteral("tree/sub"));
    // First the subfolder, then the root itself, each made unreadable at the moment the scan opens
    // it.
    for (const QString &unread : {sub, path(QStringLiteral("tree"))}) {
        // Replaced by a file as the scan opens it: even root cannot read it then.
        SyncFileWriteResult written;
        {
            // The callback receives the native path of each folder the scan opens, ending in '/'.
            // The enclosing block ends the hook object's lifetime before the checks and the
            // restore.
            OnFolderOpen replace([&](const QByteArray &native) {
                if (native != QFile::encodeName(unread) + '/')
                    return;
                ASSERT_TRUE(QDir().rename(unread, unread + QStringLiteral(".moved")));
                // mid strips the fixture folder and its '/' from the absolute path, giving the
                // relative name writeFile takes, so a plain file now sits where the folder was.
                writeFile(unread.mid(path().size() + 1), "now a file");
            });
            written = CreateSyncFile(syn, path(QStringLiteral("tree/")), QStringLiteral("*.*"), true);
        }
        EXPECT_FALSE(written.ok) << unread.toStdString();
        // Opening a path that is now a file fails with ENOTDIR, whose text follows the folder's
        // path with its '/'.
        EXPECT_EQ(written.error, QStringLiteral("The folder %1/ cannot be read: Not a directory").arg(unread));
        EXPECT_EQ(readFile(QStringLiteral("tree.syn")), "the snapshot before");
        // Puts the folder back so the next pass and the final write find the whole tree.
        ASSERT_TRUE(QFile::remove(unread));
        ASSERT_TRUE(QDir().rename(unread + QStringLiteral(".moved"), unread));
    }
    // With both folders readable again the write succeeds and holds both files.
    ASSERT_TRUE(CreateSyncFile(syn, path(QStringLiteral("tree/")), QStringLiteral("*.*"), true).ok);
    EXPECT_EQ(readFile(QStringLiteral("tree.syn")), path(QStringLiteral("tree/")).toUtf8()
                                                        + "\r\na.txt|1|06/05/2024 00:00:00\r\n"
                                                          "sub/b.txt|1|06/05/2024 00:00:00\r\n");
}

TEST_F(SyncFileTest, SizesAreReadUpToTwoToTheSixtyFour)
{
    // 18446744073709551615 is 2^64 − 1, the largest unsigned 64-bit value, and
    // 18446744073709551616 is one more, so only the last line fails to read.
    const QString syn = writeFile(QStringLiteral("sizes.syn"), "/data/\r\n"
                                                              "largest.img|18446744073709551615|06/05/2024 07:08:09\r\n"
                                                              "zero.txt|-0|06/05/2024 07:08:09\r\n"
                                                              "beyond.img|18446744073709551616|06/05/2024 07:08:09\r\n");
    const SyncFileContents contents = ReadSyncFile(syn);
    EXPECT_EQ(contents.malformedLines, 1);
    ASSERT_EQ(contents.entries.size(), 2u);
    EXPECT_EQ(contents.entries[0].size, 18446744073709551615u);
    EXPECT_FALSE(contents.entries[0].sizeLow32);
    // '-0' reads as zero and is not flagged sizeLow32.
    EXPECT_EQ(contents.entries[1].size, 0u);
    EXPECT_FALSE(contents.entries[1].sizeLow32);
}

TEST_F(SyncFileTest, RunningOutOfMemoryStopsTheWriteAndSaysSo)
{
    tree(QStringLiteral("sub/b.txt"), "b", Local(2024, 5, 6));
    const QString syn = writeFile(QStringLiteral("tree.syn"), "the snapshot before");
    const QByteArray sub = QFile::encodeName(path(QStringLiteral("tree/sub/")));
    // bad_alloc thrown as the scan opens tree/sub/ stands for memory running out mid-walk; the
    // hook stays for the whole test.
    OnFolderOpen fail([&](const QByteArray &native) {
        if (native == sub)
            throw std::bad_alloc();
    });
    const SyncFileWriteResult written = CreateSyncFile(syn, path(QStringLiteral("tree")), QStringLiteral("*.*"), true);
    EXPECT_FALSE(written.ok);
    // The root was given without '/', yet the error names it with one, followed by the text for
    // running out of memory.
    EXPECT_EQ(written.error, path(QStringLiteral("tree/: Out of memory")));
    EXPECT_EQ(readFile(QStringLiteral("tree.syn")), "the snapshot before");
}

TEST_F(SyncFileTest, ADateInTheHourThatRepeatsInAutumnMatchesBothItsInstants)
{
    // In Paris, 02:30 on 27 October 2024 happened twice: in summer time, then
    // an hour later in winter time.
    tree(QStringLiteral("summer.txt"), "s", QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC));
    tree(QStringLiteral("winter.txt"), "w", QDateTime(QDate(2024, 10, 27), QTime(1, 30), Qt::UTC));
    const QString syn = path(QStringLiteral("tree.syn"));
    ASSERT_TRUE(CreateSyncFile(syn, path(QStringLiteral("tree/")), QStringLiteral("*.*"), true).ok);
    EXPECT_TRUE(readFile(QStringLiteral("tree.syn")).endsWith("summer.txt|1|27/10/2024 02:30:00\r\n"
                                                             "winter.txt|1|27/10/2024 02:30:00\r\n"));

    // Each entry's 02:30 must match its own file's instant, whichever of the two it is, so both
    // compare Same.
    const CompareResult result = RunCompare(FileRequest(syn, path(QStringLiteral("tree"))));
    ASSERT_TRUE(result.completed);
    const std::map<QString, int> expected{{QStringLiteral("summer.txt"), CompareType::Same},
                                          {QStringLiteral("winter.txt"), CompareType::Same}};
    EXPECT_EQ(ClassesOfSyncItems(), expected);

    // A local time outside that hour still stands for one instant only.
    EXPECT_FALSE(SameDate(Local(2024, 10, 27, 3, 30), DatePrecision::LocalSecond,
                          QDateTime(QDate(2024, 10, 27), QTime(1, 30), Qt::UTC)));
    // 03:30 local, after the change, is 02:30 UTC only, so it misses 01:30 UTC. 02:30 local
    // matches its two instants to the second, so 01:30:01 UTC, one second past the winter one,
    // fails under LocalSecond.
    EXPECT_FALSE(SameDate(Local(2024, 10, 27, 2, 30), DatePrecision::LocalSecond,
                          QDateTime(QDate(2024, 10, 27), QTime(1, 30, 1), Qt::UTC)));
}

TEST(SyncFileDate, ReadsTheFormsFilesHold)
{
    // Day comes before month: 06/05 is 6 May.
    EXPECT_EQ(ParseSyncFileDate(QStringLiteral("06/05/2024 07:08:09")), Local(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(ParseSyncFileDate(QStringLiteral("06/05/2024")), Local(2024, 5, 6));
    // Dots as separators, a two-digit year, missing seconds and blanks around are all accepted.
    EXPECT_EQ(ParseSyncFileDate(QStringLiteral(" 6.5.24 7:08 ")), Local(2024, 5, 6, 7, 8));
    // A two-digit 99 reads as 1999, while 24 above reads as 2024.
    EXPECT_EQ(ParseSyncFileDate(QStringLiteral("31/12/99 23:59:59")), Local(1999, 12, 31, 23, 59, 59));
    // With AM or PM the month comes first: 5/6 is 6 May and 5/13 is 13 May, and 12 AM is hour 0.
    EXPECT_EQ(ParseSyncFileDate(QStringLiteral("5/6/2024 7:08:09 PM")), Local(2024, 5, 6, 19, 8, 9));
    EXPECT_EQ(ParseSyncFileDate(QStringLiteral("5/13/2024 12:08:09 AM")), Local(2024, 5, 13, 0, 8, 9));
    EXPECT_EQ(ParseSyncFileDate(QStringLiteral("2024-05-06T07:08:09")), Local(2024, 5, 6, 7, 8, 9));
    // Unreadable text, day 32 and hour 25 each give an invalid QDateTime rather than a rolled-over
    // date.
    EXPECT_FALSE(ParseSyncFileDate(QStringLiteral("yesterday")).isValid());
    EXPECT_FALSE(ParseSyncFileDate(QStringLiteral("32/01/2024")).isValid());
    EXPECT_FALSE(ParseSyncFileDate(QStringLiteral("06/05/2024 25:00")).isValid());
    EXPECT_EQ(SyncFileDateText(QDateTime(QDate(2024, 5, 6), QTime(5, 8, 9), Qt::UTC)),
              QStringLiteral("06/05/2024 07:08:09"));   // local (Paris summer) time
}
