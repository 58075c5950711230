/*
 * Runs whole compares through RunCompare and checks what each run leaves behind: the completed
 * flag, the messages, the file counts and the classes of the records in the shared SyncItems set.
 * Each test starts from the SyncTreeTest trees under left and right, which hold five files each
 * with equal contents and times. The request is built by request(kind). For Ftp runs, serve() must
 * come first, so that the request carries the port of the server that lists the left tree.
 * stoppedWith adds a leftover record before a run that is expected to stop, so its checks also
 * show that a stopped run empties the set. OnFolderOpen hooks change the tree while a run is
 * reading it, so each test can check how the run handles a folder that changes under it.
 */
#include "SyncTestSupport.h"

#include "platform/ftp/FtpTestServer.h"
#include "support/ScanSupport.h"
#include "sync/core/CompareRun.h"
#include "sync/core/modClass.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace ardl;
using namespace ardl::test;

namespace {

// Set on every file of both sides, so paired files match in time; a test shifts it on one side to
// make a pair differ.
const QDateTime T0 = Local(2024, 5, 6, 7, 8, 9);

// Holds the optional FTP server for the left tree; without serve() no server runs and Ftp requests
// never connect.
class CompareRunTest : public SyncTreeTest {
protected:
    void SetUp() override
    {
        // SyncItems is shared across tests, so records from an earlier test would otherwise be
        // counted here.
        SyncItems().clear();
        // The same tree on both sides: the left one is served over FTP.
        for (const QString &side : {QStringLiteral("left/"), QStringLiteral("right/")}) {
            // Five names per side and four folders: the root, sub dir, sub dir/deeper and other.
            // The scan-progress and count checks below rely on these numbers. The names include
            // spaces, a name with no dot, non-ASCII UTF-8 bytes and a '#'.
            for (const char *name : {"a file.txt", "README", "sub dir/b.txt", "sub dir/deeper/c.dat",
                                     "other/caf\xc3\xa9 #1.txt"}) {
                const QString p = writeFile(side + QString::fromUtf8(name), QByteArray(name));
                SetFileTime(p, T0);
            }
        }
    }

    CompareRequest request(const QString &kind) const
    {
        // Falls back to port 21 when no server runs, as the check cases never connect. Kind is set
        // afterwards so that a kind that is neither Ftp nor Dir, such as "Zip", still gets the Dir
        // roots.
        CompareRequest r = kind == QStringLiteral("Ftp") ? FtpRequest(server ? server->port() : 21, rightRoot())
                                                         : DirRequest(leftRoot(), rightRoot());
        r.Kind = kind;
        return r;
    }

    bool serve(FtpTestServer::Access access = FtpTestServer::Access::User)
    {
        // Replaces any earlier server and serves the left folder, so the right folder is the local
        // copy of the remote tree.
        server = std::make_unique<FtpTestServer>(path(QStringLiteral("left")), access, false);
        return server->started();
    }

    // The one message of a run stopped at a check.
    SyncMessage stoppedWith(const CompareRequest &r)
    {
        // The leftover record must be gone after the stopped run, which the Count check of 0
        // proves. When no message comes back, an empty SyncMessage is returned, so the caller's
        // checks fail instead of reading past the end.
        AddItemL(QStringLiteral("left over"), 1, T0);
        const CompareResult result = RunCompare(r);
        EXPECT_FALSE(result.completed);
        EXPECT_EQ(SyncItems().Count(), 0);
        EXPECT_EQ(result.messages.size(), 1u);
        return result.messages.empty() ? SyncMessage{} : result.messages.back();
    }

    std::unique_ptr<FtpTestServer> server;
};

} // namespace

// Each row changes only the request fields that make exactly one check fail. A non-numeric port
// and 65536 both fail the same port range check.
TEST_F(CompareRunTest, EachFailedCheckStopsTheRunWithItsMessage)
{
    struct Case {
        QString kind, rootLeft, rootRight, login, port;
        int id;
        QString text;
    };
    const QString missing = path(QStringLiteral("missing"));
    // A sync file that exists, so the File row gets past both sync-file checks and stops at the
    // missing right root.
    const QString syn = writeFile(QStringLiteral("x.syn"), "/x/\r\n");
    const std::vector<Case> cases = {
        {"Ftp", "", rightRoot(), "me", "21", 239, "Ftp Server must be not null"},
        {"Ftp", "host", rightRoot(), "", "21", 240, "Login must be not null"},
        {"Ftp", "host", rightRoot(), "me", "port", 4101, "Port must be a number from 1 to 65535"},
        {"Ftp", "host", rightRoot(), "me", "65536", 4101, "Port must be a number from 1 to 65535"},
        {"File", "", rightRoot(), "", "", 202, "Path of Sync File must be not null"},
        {"File", missing, rightRoot(), "", "", 203, "Path of Sync File is invalid"},
        {"File", syn, missing, "", "", 201, "Right Root Dir is invalid"},
        {"Dir", "", rightRoot(), "", "", 198, "Left Root Dir must be not null"},
        {"Dir", missing, rightRoot(), "", "", 200, "Left Root Dir is invalid"},
        {"Dir", leftRoot(), "", "", "", 199, "Right Root Dir must be not null"},
    };
    for (const Case &c : cases) {
        CompareRequest r = request(c.kind);
        r.RootLeft = c.rootLeft;
        r.RootRight = c.rootRight;
        r.Login = c.login;
        r.Port = c.port;
        const SyncMessage m = stoppedWith(r);
        EXPECT_EQ(m.id, c.id) << c.text.toStdString();
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.icon, MsgIcon::Information);
    }
    // A run stopped at the right-root check leaves rememberLeftRoot false, while a full Dir run
    // sets it.
    CompareRequest r = request(QStringLiteral("Dir"));
    r.RootRight = missing;
    EXPECT_FALSE(RunCompare(r).rememberLeftRoot);
    EXPECT_TRUE(RunCompare(request(QStringLiteral("Dir"))).rememberLeftRoot);
}

TEST_F(CompareRunTest, AnotherKindListsTheRightSideAlone)
{
    // With no left listing, all five right files become RightOnly and leftFiles stays 0.
    const CompareResult result = RunCompare(request(QStringLiteral("Zip")));
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(result.leftFiles, 0);
    EXPECT_EQ(SyncItems().Count(), 5);
    for (const auto &[name, cls] : ClassesOfSyncItems())
        EXPECT_EQ(cls, CompareType::RightOnly) << name.toStdString();
}

TEST_F(CompareRunTest, ARemoteTreeComparedWithItsLocalCopyIsAllSame)
{
    // The same times on both sides make every pair Same. The progress callback gets one "Scan
    // Directory" line per remote folder, so there are four lines for the four folders.
    ASSERT_TRUE(serve()) << server->error().toStdString();
    QStringList scanned;
    const CompareResult result =
        RunCompare(request(QStringLiteral("Ftp")), [&](const QString &s) { scanned << s; });
    ASSERT_TRUE(result.completed) << (result.messages.empty() ? "" : result.messages.back().text.toStdString());
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(result.leftFiles, 5);
    EXPECT_EQ(SyncItems().Count(), 5);
    for (const auto &[name, cls] : ClassesOfSyncItems())
        EXPECT_EQ(cls, CompareType::Same) << name.toStdString();
    EXPECT_TRUE(scanned.contains(QStringLiteral("Scan Directory : /sub dir/deeper/")));
    EXPECT_EQ(scanned.size(), 4);

    // The filter is ours: "*.*" takes names without a dot, "*.txt" only .txt files.
    CompareRequest txt = request(QStringLiteral("Ftp"));
    // Given in upper case, it still takes the three .txt names and leaves out README, so the match
    // ignores case.
    txt.Filter = QStringLiteral("*.TXT");
    ASSERT_TRUE(RunCompare(txt).completed);
    EXPECT_EQ(SyncItems().Count(), 3);
    EXPECT_EQ(ClassesOfSyncItems().count(QStringLiteral("README")), 0u);

    // A sub-folder as the remote root, not recursive, with a changed file.
    SetFileTime(path(QStringLiteral("left/sub dir/b.txt")), T0.addSecs(60));
    CompareRequest sub = request(QStringLiteral("Ftp"));
    sub.RemoteDir = QStringLiteral("/sub dir");
    sub.RootRight = path(QStringLiteral("right/sub dir/"));
    sub.Recursive = false;
    ASSERT_TRUE(RunCompare(sub).completed);
    EXPECT_EQ(ClassesOfSyncItems(), (std::map<QString, int>{{QStringLiteral("b.txt"), CompareType::Different}}));
}

TEST_F(CompareRunTest, RemoteFailuresStopTheRunWithTheirText)
{
    ASSERT_TRUE(serve());
    // Three remote failures, each stopping the run: a rejected password keeps the server's 530
    // reply as the message text; an unused port from FreePort gives the connect-failure text with
    // id 12029; and a missing remote folder gives an Exclamation message.
    CompareRequest wrong = request(QStringLiteral("Ftp"));
    wrong.Password = QStringLiteral("not it");
    SyncMessage m = stoppedWith(wrong);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("530 "))) << m.text.toStdString();

    CompareRequest closed = request(QStringLiteral("Ftp"));
    closed.Port = QString::number(FtpTestServer::FreePort());
    m = stoppedWith(closed);
    EXPECT_EQ(m.text, QStringLiteral("The attempt to connect to the server failed."));
    EXPECT_EQ(m.id, 12029);

    CompareRequest nowhere = request(QStringLiteral("Ftp"));
    nowhere.RemoteDir = QStringLiteral("/no such folder");
    m = stoppedWith(nowhere);
    EXPECT_EQ(m.text, QStringLiteral("Remote Directory : /no such folder don't exist"));
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
}

TEST_F(CompareRunTest, AnonymousAccessNeedsNoLogin)
{
    ASSERT_TRUE(serve(FtpTestServer::Access::Anonymous));
    // The login is cleared, yet an anonymous request does not stop at the login check that the
    // first test's Ftp row hits.
    CompareRequest r = request(QStringLiteral("Ftp"));
    r.Anonymous = true;
    r.Login.clear();
    r.Password = QStringLiteral("guest@");
    ASSERT_TRUE(RunCompare(r).completed);
    EXPECT_EQ(ClassesOfSyncItems()[QStringLiteral("sub dir/deeper/c.dat")], CompareType::Same);
}

TEST_F(CompareRunTest, NamesThatAreNotUtf8NeverBecomeRows)
{
    // Both show as "\uFFFD.txt": as one row they would name no file on disk.
    const time_t when = T0.toSecsSinceEpoch();
    // Adds two such files on the left and one on the right. The message counts all three, and the
    // five valid names still pair as rows, so the run completes.
    WriteRawFile(path(QStringLiteral("left")), "\xff.txt", "same", when);
    WriteRawFile(path(QStringLiteral("left")), "\xfd.txt", "same", when);
    WriteRawFile(path(QStringLiteral("right")), "\xff.txt", "other", when);

    const CompareResult result = RunCompare(request(QStringLiteral("Dir")));
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(SyncItems().Count(), 5);
    for (const auto &[name, cls] : ClassesOfSyncItems())
        EXPECT_FALSE(name.contains(QChar(0xFFFD))) << name.toStdString();
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].text,
              QStringLiteral("3 files were left out because their names are not valid UTF-8 and cannot be shown "
                             "exactly, for example ")
                  + QStringLiteral("\\xFD.txt"));
}

TEST_F(CompareRunTest, AFolderOfEitherSideThatCannotBeReadStopsTheRun)
{
    // The hook gets the native path of each folder as it is opened, with a trailing '/'. Swapping
    // the folder for a file at that moment makes opening it fail with "Not a directory". The hook
    // lives only inside the inner block. After it, the file is removed and the folder moved back,
    // so the next side and the final full run see the original tree.
    for (const QString &side : {QStringLiteral("left"), QStringLiteral("right")}) {
        // Replaced by a file between the listing of its parent and its own
        // reading: even root cannot read it then.
        const QString folder = path(side + QStringLiteral("/sub dir"));
        {
            OnFolderOpen replace([&](const QByteArray &native) {
                if (native != QFile::encodeName(folder) + '/')
                    return;
                ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".moved")));
                writeFile(side + QStringLiteral("/sub dir"), "now a file");
            });
            const SyncMessage m = stoppedWith(request(QStringLiteral("Dir")));
            EXPECT_EQ(m.id, 4050);
            EXPECT_EQ(m.text, QStringLiteral("The folder %1/ cannot be read: Not a directory").arg(folder));
            EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        }
        ASSERT_TRUE(QFile::remove(folder));
        ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".moved"), folder));
    }
    ASSERT_TRUE(RunCompare(request(QStringLiteral("Dir"))).completed);

    // Root is exempt from the permission denial that a mode of 0 is meant to cause, so the rest of
    // the test would not stop there.
    if (::geteuid() == 0)
        return;   // permissions do not hold back root
    const QByteArray other = QFile::encodeName(path(QStringLiteral("right/other")));
    // The mode is put back before the expectations, so that a failed check does not leave an
    // unreadable folder behind in the temporary tree.
    ASSERT_EQ(::chmod(other.constData(), 0), 0);
    const SyncMessage m = stoppedWith(request(QStringLiteral("Dir")));
    ::chmod(other.constData(), 0700);
    EXPECT_EQ(m.text, QStringLiteral("The folder %1/ cannot be read: Permission denied").arg(path(QStringLiteral("right/other"))));
}

TEST_F(CompareRunTest, AFolderSwappedForALinkDuringTheRunIsNeverFollowed)
{
    // Files of another folder that must never pass for files of the right root.
    for (const char *name : {"outside/secret 1.txt", "outside/secret 2.txt", "outside/deeper/secret 3.txt"})
        writeFile(QString::fromLatin1(name), "not ours");
    // The outside tree has its own deeper folder, so a followed link would put its secret files in
    // place of the right root's files.
    const QByteArray outside = QFile::encodeName(path(QStringLiteral("outside")));
    const QString subDir = path(QStringLiteral("right/sub dir"));
    const QByteArray deeper = QFile::encodeName(subDir + QStringLiteral("/deeper"));
    // Returns a hook that waits for the open of sub dir/deeper, then moves the given folder aside
    // to ".moved" and puts a symbolic link to the target in its place. putBack removes the link
    // and moves the folder back.
    const auto swapForLink = [&](const QByteArray &folder, const QByteArray &target) {
        return [folder, target, deeper](const QByteArray &native) {
            if (native != deeper + '/')
                return;
            ASSERT_EQ(::rename(folder.constData(), (folder + ".moved").constData()), 0);
            ASSERT_EQ(::symlink(target.constData(), folder.constData()), 0);
        };
    };
    const auto putBack = [](const QByteArray &folder) {
        ASSERT_EQ(::unlink(folder.constData()), 0);
        ASSERT_EQ(::rename((folder + ".moved").constData(), folder.constData()), 0);
    };

    // The folder about to be read is now a link: the run stops and names it.
    {
        OnFolderOpen swap(swapForLink(deeper, outside));
        const SyncMessage m = stoppedWith(request(QStringLiteral("Dir")));
        EXPECT_EQ(m.id, 4050);
        EXPECT_EQ(m.text, QStringLiteral("The folder %1/deeper/ cannot be read: it was replaced by a link, "
                                         "which is not followed")
                              .arg(subDir));
    }
    putBack(deeper);

    // A folder above it is now a link to a tree that has a folder of that
    // name: the folder read is still the one listed, wherever it went.
    {
        const QByteArray sub = QFile::encodeName(subDir);
        // Here sub dir is swapped just as deeper is opened, after sub dir itself was already
        // listed. The run still completes with the five Same pairs, so no outside file is read
        // through the new link.
        OnFolderOpen swap(swapForLink(sub, outside));
        const CompareResult result = RunCompare(request(QStringLiteral("Dir")));
        ASSERT_TRUE(result.completed);
        const std::map<QString, int> classes = ClassesOfSyncItems();
        EXPECT_EQ(classes.size(), 5u);
        for (const auto &[name, cls] : classes)
            EXPECT_EQ(cls, CompareType::Same) << name.toStdString();
        putBack(sub);
    }
}
