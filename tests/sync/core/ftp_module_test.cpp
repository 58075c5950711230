/*
 * Tests the modFtp helpers against an FtpTestServer that serves a temporary root holding
 * pub/doc/x.txt and pub/top.txt. Other checks cover the slash helpers and error texts, and
 * FtpListRemoteFolder, FtpWalkFolders and FtpAddFolderFiles, which fill a RemoteScan with names
 * relative to RootDir. That RemoteScan also collects rejected names, link names, undated names and
 * unreadable listing lines. Several tests carry the scanned sizes, dates and date precision into a
 * SyncItemSet, and on into SyncListRows and SyncTasksOf, to check how they compare and show.
 * Sessions come from FtpConnect, and setMachineListing(false) makes a walk use text listings.
 */
#include "SyncTestSupport.h"

#include "support/ScriptedPrompter.h"
#include "platform/ftp/FtpTestServer.h"
#include "sync/core/modClass.h"
#include "platform/ftp/FtpListParser.h"
#include "sync/core/SyncPlan.h"
#include "sync/core/SyncResultList.h"
#include "sync/core/modFtp.h"

#include <QFile>
#include <QFileInfo>

using namespace ardl;
using namespace ardl::test;

namespace {

class FtpModuleTest : public TempDirTest {
protected:
    void SetUp() override
    {
        root = makeDir(QStringLiteral("root"));
        writeFile(QStringLiteral("root/pub/doc/x.txt"), "x");
        writeFile(QStringLiteral("root/pub/top.txt"), "top");
        // This server is built with true; the refusal test below rebuilds it with false and
        // expects making a folder to fail with a 550 reply.
        server = std::make_unique<FtpTestServer>(root, FtpTestServer::Access::User, true);
    }

    FtpSite site() const
    {
        // Connects to the local server with its own account, with a filter that takes every name,
        // and with a walk into subfolders.
        FtpSite s;
        s.Server = QStringLiteral("127.0.0.1");
        s.Port = server->port();
        s.User = QString::fromLatin1(FtpTestServer::UserName);
        s.Password = QString::fromLatin1(FtpTestServer::Password);
        s.Filter = QStringLiteral("*.*");
        s.Recursive = true;
        return s;
    }

    QString root;
    std::unique_ptr<FtpTestServer> server;
};

QStringList namesOf(const RemoteScan &scan)
{
    QStringList out;
    for (const RemoteFile &f : scan.files)
        out << f.Name;
    // Sorted, so that the checks do not depend on the order in which the server lists files.
    out.sort();
    return out;
}

} // namespace

TEST(FtpModule, SlashesAndErrorTexts)
{
    // An empty path stays empty instead of becoming "/"; a trailing slash is never doubled.
    EXPECT_EQ(AddSlash(QString()), QString());
    EXPECT_EQ(AddSlash(QStringLiteral("/pub")), QStringLiteral("/pub/"));
    EXPECT_EQ(AddSlash(QStringLiteral("/pub/")), QStringLiteral("/pub/"));
    EXPECT_EQ(StripLeadingSlash(QStringLiteral("/a/b")), QStringLiteral("a/b"));
    EXPECT_EQ(StripLeadingSlash(QStringLiteral("a/b")), QStringLiteral("a/b"));

    EXPECT_EQ(GetInternetErrorText(12029), QStringLiteral("The attempt to connect to the server failed."));
    // 12032, 12038 and 0 have no text and give an empty string.
    EXPECT_EQ(GetInternetErrorText(12014).back(), u' ');   // the table's texts as they are
    EXPECT_EQ(GetInternetErrorText(12032), QString());
    EXPECT_EQ(GetInternetErrorText(12038), QString());
    EXPECT_EQ(GetInternetErrorText(0), QString());
}

TEST_F(FtpModuleTest, ListsRelativeNamesAndLeavesOutUnsafeOnes)
{
    ASSERT_TRUE(server->started());
    FtpSite s = site();
    s.Dir = QStringLiteral("/pub");
    // The site is passed by reference. The call rewrites RootDir with a trailing slash and leaves
    // Dir at the last folder walked, which the two checks after it show.
    RemoteScan scan = FtpListRemoteFolder(s);
    ASSERT_TRUE(scan.ok) << scan.failure.text.toStdString();
    EXPECT_EQ(namesOf(scan), (QStringList{QStringLiteral("doc/x.txt"), QStringLiteral("top.txt")}));
    EXPECT_EQ(s.RootDir, QStringLiteral("/pub/"));

    EXPECT_EQ(s.Dir, QStringLiteral("/pub/doc/"));   // the walk leaves the last folder listed
    s.Recursive = false;
    s.Dir = QStringLiteral("/pub");
    scan = FtpListRemoteFolder(s);
    EXPECT_EQ(namesOf(scan), QStringList{QStringLiteral("top.txt")});

    // What a hostile or broken server might send never becomes a name.
    FtpListing listing;
    // The entries have no dates, so the one name kept is listed as undated. The two names with
    // parent steps are rejected, one using '/' and one using a backslash. The unreadable line is
    // passed through as it came.
    listing.entries.push_back({QStringLiteral("ok.txt"), FtpEntry::Type::File, 1, {}, DatePrecision::Second, {}});
    listing.entries.push_back({QStringLiteral("../../etc/passwd"), FtpEntry::Type::File, 1, {}, DatePrecision::Second, {}});
    listing.entries.push_back({QStringLiteral("..\\up.txt"), FtpEntry::Type::Link, 1, {}, DatePrecision::Second, {}});
    listing.unreadableLines << QStringLiteral("???");
    FtpSite where = site();
    where.RootDir = QStringLiteral("/pub/");
    where.Dir = QStringLiteral("/pub/doc/");
    RemoteScan added;
    FtpAddFolderFiles(listing, where, added);
    ASSERT_EQ(added.files.size(), 1u);
    // The kept name is prefixed with Dir relative to RootDir, so doc/ok.txt.
    EXPECT_EQ(added.files[0].Name, QStringLiteral("doc/ok.txt"));
    EXPECT_EQ(added.undatedNames, QStringList{QStringLiteral("doc/ok.txt")});
    EXPECT_EQ(added.rejectedNames.size(), 2);
    EXPECT_EQ(added.unreadableLines, QStringList{QStringLiteral("???")});
}

TEST_F(FtpModuleTest, ANameHoldingACarriageReturnIsRejectedNotCutShort)
{
    ASSERT_TRUE(server->started());
    writeFile(QStringLiteral("root/pub/cr\rname.txt"), "cr");
    // Both listing formats are tried. The carriage return must lead to a rejected name, not to a
    // shortened name or a line that cannot be read.
    for (const bool machine : {true, false}) {
        FtpSite s = site();
        std::unique_ptr<FtpSession> session = FtpConnect(s);
        ASSERT_TRUE(session->isOpen());
        session->setMachineListing(machine);
        s.Dir = s.RootDir = QStringLiteral("/pub/");
        RemoteScan scan;
        ASSERT_TRUE(FtpWalkFolders(*session, s, scan));
        EXPECT_EQ(namesOf(scan), (QStringList{QStringLiteral("doc/x.txt"), QStringLiteral("top.txt")})) << machine;
        EXPECT_EQ(scan.rejectedNames, QStringList{QStringLiteral("cr\rname.txt")}) << machine;
        EXPECT_TRUE(scan.unreadableLines.isEmpty()) << machine;
    }
}

TEST_F(FtpModuleTest, LinksOfATextListingAreLeftOutAndCountedNeverSizedAsFiles)
{
    ASSERT_TRUE(server->started());
    writeFile(QStringLiteral("root/pub/real/f.txt"), "the target");
    // One link to a file and one to a folder. Both go to linkNames only, so the target's size of
    // 10 bytes shows up for real/f.txt alone, and dirlink is never walked.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/f.txt"), path(QStringLiteral("root/pub/filelink.txt"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("real"), path(QStringLiteral("root/pub/dirlink"))));
    FtpSite s = site();
    std::unique_ptr<FtpSession> session = FtpConnect(s);
    ASSERT_TRUE(session->isOpen());
    session->setMachineListing(false);
    s.Dir = s.RootDir = QStringLiteral("/pub/");
    RemoteScan scan;
    ASSERT_TRUE(FtpWalkFolders(*session, s, scan));
    EXPECT_EQ(namesOf(scan), (QStringList{QStringLiteral("doc/x.txt"), QStringLiteral("real/f.txt"),
                                          QStringLiteral("top.txt")}));
    for (const RemoteFile &f : scan.files) {
        if (f.Name == QStringLiteral("real/f.txt")) {
            EXPECT_EQ(f.Size, 10);
        }
    }
    QStringList links = scan.linkNames;
    links.sort();
    EXPECT_EQ(links, (QStringList{QStringLiteral("dirlink"), QStringLiteral("filelink.txt")}));
}

TEST_F(FtpModuleTest, TextListingsCompareAtTheirOwnPrecision)
{
    ASSERT_TRUE(server->started());
    // Old files are listed with their day only, recent ones to the minute.
    const QDateTime old = Local(2024, 5, 6, 7, 8, 9);
    // Two hours old, so the text listing gives a time to the minute, while the 2024 files show
    // only their day.
    const QDateTime recent = QDateTime::currentDateTime().addSecs(-7200);
    SetFileTime(path(QStringLiteral("root/pub/top.txt")), old);
    SetFileTime(path(QStringLiteral("root/pub/doc/x.txt")), old);
    SetFileTime(writeFile(QStringLiteral("root/pub/recent.txt"), "r"), recent);
    SetFileTime(writeFile(QStringLiteral("root/pub/recent2.txt"), "r"), recent);
    FtpSite s = site();
    std::unique_ptr<FtpSession> session = FtpConnect(s);
    ASSERT_TRUE(session->isOpen());
    session->setMachineListing(false);
    s.Dir = s.RootDir = QStringLiteral("/pub/");
    RemoteScan scan;
    ASSERT_TRUE(FtpWalkFolders(*session, s, scan));
    ASSERT_EQ(scan.files.size(), 4u);

    SyncItemSet set;
    for (const RemoteFile &f : scan.files) {
        EXPECT_EQ(f.Precision, f.Name.startsWith(QStringLiteral("recent")) ? DatePrecision::Minute
                                                                           : DatePrecision::Day);
        set.addLeft(f.Name, f.Size, f.Date, f.Precision);
    }
    // The day-precise top.txt matches on the same day, while x.txt one day earlier does not.
    // recent.txt matches within its listed minute, while recent2.txt one minute later does not.
    set.addRight(QStringLiteral("top.txt"), 3, old);
    set.addRight(QStringLiteral("doc/x.txt"), 1, old.addDays(-1));
    set.addRight(QStringLiteral("recent.txt"), 1, recent);
    set.addRight(QStringLiteral("recent2.txt"), 1, recent.addSecs(60));
    set.classify(false);
    EXPECT_EQ(set.originalType(QStringLiteral("top.txt")), CompareType::Same);
    EXPECT_EQ(set.originalType(QStringLiteral("doc/x.txt")), CompareType::Different);
    EXPECT_EQ(set.originalType(QStringLiteral("recent.txt")), CompareType::Same);
    EXPECT_EQ(set.originalType(QStringLiteral("recent2.txt")), CompareType::Different);
}

TEST(FtpModule, SizesOfTwoToTheSixtyThreeAndMoreStayInTheCompare)
{
    // As a server lists them in LIST; the local side has the same names.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The sizes are 2^64-1 and 2^63. Both exceed a signed 64-bit value and must still parse
    // without becoming unreadable lines.
    const FtpListing listing = FtpListParser::ParseListing(
        "-rw-r--r-- 1 u g 18446744073709551615 Mar  4  2019 largest.img\r\n"
        "-rw-r--r-- 1 u g 9223372036854775808 Mar  4  2019 half.img\r\n",
        false, now);
    FtpSite where;
    where.RootDir = where.Dir = QStringLiteral("/pub/");
    where.Filter = QStringLiteral("*.*");
    RemoteScan scan;
    FtpAddFolderFiles(listing, where, scan);
    ASSERT_EQ(scan.files.size(), 2u);
    EXPECT_TRUE(scan.unreadableLines.isEmpty());

    SyncItemSet set;
    for (const RemoteFile &f : scan.files)
        ASSERT_TRUE(set.addLeft(f.Name, f.Size, f.Date, f.Precision));
    const QDateTime day(QDate(2019, 3, 4), QTime(12, 0), Qt::UTC);
    // The right half.img has 2^63-1 bytes, one less than the left, so it must be Different. Sizes
    // are compared as unsigned 64-bit values.
    set.addRight(QStringLiteral("largest.img"), 18446744073709551615u, day);
    set.addRight(QStringLiteral("half.img"), 9223372036854775807u, day);
    set.classify(false);
    EXPECT_EQ(set.originalType(QStringLiteral("largest.img")), CompareType::Same);
    EXPECT_EQ(set.originalType(QStringLiteral("half.img")), CompareType::Different);

    // Cells 1 and 5 hold the left and right sizes, printed as the full unsigned numbers.
    const std::vector<ListRow> rows = SyncListRows(set, {}, {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[1], QStringLiteral("18446744073709551615"));
    EXPECT_EQ(rows[1].cells[1], QStringLiteral("9223372036854775808"));
    EXPECT_EQ(rows[1].cells[5], QStringLiteral("9223372036854775807"));

    // A download never checks its file against a size beyond any file.
    set.addLeft(QStringLiteral("exact.img"), 9223372036854775808u, day, DatePrecision::Second);
    // Making the pair LeftOnly turns it into a copy of the left file. A left size of 2^63 has no
    // signed 64-bit value, so the task's sourceSize is -1.
    set.addRight(QStringLiteral("exact.img"), 1, day);
    set.classify(false);
    ASSERT_TRUE(set.setType(QStringLiteral("exact.img"), CompareType::LeftOnly));
    const std::vector<SyncTask> tasks = SyncTasksOf(set, {QStringLiteral("exact.img")});
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].sourceSize, -1);
}

TEST_F(FtpModuleTest, CreatesEveryMissingFolderOfAPath)
{
    ASSERT_TRUE(server->started());
    std::unique_ptr<FtpSession> c = FtpConnect(site());
    ASSERT_TRUE(c->isOpen());
    // Every missing folder along the path is made. The second call goes in through a relative
    // FtpSetDirectory, and its path has no trailing slash, so the last step is taken as a file and
    // nothing named file.txt is made.
    EXPECT_TRUE(FtpCreatePath(*c, QStringLiteral("/pub/new one/deeper/")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("root/pub/new one/deeper"))).isDir());
    EXPECT_TRUE(FtpSetDirectory(*c, QStringLiteral("pub/new one")));
    EXPECT_TRUE(FtpCreatePath(*c, QStringLiteral("/pub/new one/file.txt")));   // the last step is a file
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("root/pub/new one/file.txt"))));
}

TEST_F(FtpModuleTest, AFolderTheServerRefusesToMakeKeepsTheServersReason)
{
    server = std::make_unique<FtpTestServer>(root, FtpTestServer::Access::User, false);
    ASSERT_TRUE(server->started());
    std::unique_ptr<FtpSession> c = FtpConnect(site());
    ASSERT_TRUE(c->isOpen());
    QString why;
    // The optional reason is filled with the server's reply to the refused folder.
    EXPECT_FALSE(FtpCreatePath(*c, QStringLiteral("/pub/not here/"), &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("550 Not enough privileges"))) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("root/pub/not here"))));
}

TEST_F(FtpModuleTest, TheScanShowsItsFailureInAMessageBox)
{
    ASSERT_TRUE(server->started());
    ScriptedPrompter prompts;
    ScopedPrompter scope(prompts);
    FtpSite s = site();
    s.Dir = QStringLiteral("/missing");
    colFile files;
    // Failures go to the prompter: a missing folder as an Exclamation box. A rejected login gives
    // an Information box with the server's 530 reply, and the same text then comes back from
    // GetInternetErrorText(12003).
    EXPECT_FALSE(FtpScanRemoteFolder(files, s));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("Remote Directory : /missing don't exist")});
    EXPECT_EQ(prompts.asked[0].icon, MsgIcon::Exclamation);

    s.Password = QStringLiteral("bad");
    s.Dir = QStringLiteral("/pub");
    EXPECT_FALSE(FtpScanRemoteFolder(files, s));
    EXPECT_TRUE(prompts.messages().back().startsWith(QStringLiteral("530")));
    EXPECT_EQ(GetInternetErrorText(12003), prompts.messages().back());
    EXPECT_EQ(prompts.asked.back().icon, MsgIcon::Information);

    s.Password = QString::fromLatin1(FtpTestServer::Password);
    // With the right password, the recursive scan of /pub finds its two files.
    EXPECT_TRUE(FtpScanRemoteFolder(files, s));
    EXPECT_EQ(files.Count(), 2);
}
