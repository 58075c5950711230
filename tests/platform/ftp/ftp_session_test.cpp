/*
 * Integration tests that run FtpSession against a local FtpTestServer serving a temporary folder
 * tree. SetUp builds the tree, start launches the server with a chosen access mode, write
 * permission and idle timeout, and login connects with the server's credentials. Each test then
 * drives listing, existence checks, uploads and downloads into files or QIODevices, and checks
 * lastError, lastReply and lastErrorDetail after each failure. Two sink devices imitate a full
 * disk and a server file that changes during a transfer. idleWakeups is checked to show that the
 * session does not sit out waits that end with nothing to do.
 */
#include "FtpTestServer.h"

#include "platform/ftp/FtpErrorCodes.h"
#include "common/core/LazyLibrary.h"
#include "platform/ftp/FtpSession.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <utility>

using namespace ardl;
using ardl::test::FtpTestServer;

namespace {

// Folders get a trailing "/" and the list is sorted, so MLSD and LIST results compare equal
// whatever order the server sends.
QStringList names(const FtpListing &listing)
{
    QStringList out;
    for (const FtpEntry &e : listing.entries)
        out << e.name + (e.type == FtpEntry::Type::Folder ? QStringLiteral("/") : QString());
    out.sort();
    return out;
}

// Bytes whose every 4-byte word holds its own index: a piece lost, doubled or
// out of place shows in the comparison.
QByteArray numberedBytes(qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    // Byte i is byte i%4 of the word number i/4, lowest byte first. For example, bytes 4..7 are 01
    // 00 00 00, and char() keeps only the low 8 bits of each.
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char((i / 4) >> (8 * (i % 4)));
    return out;
}

// A sink that takes `room` bytes and refuses the rest, as a full disk does.
class FullDevice : public QIODevice {
public:
    // The device opens itself write-only so it can be handed straight to getFile.
    explicit FullDevice(qint64 room)
        : m_room(room)
    {
        open(QIODevice::WriteOnly);
    }
    // Running total of accepted bytes, public so the tests can check it.
    qint64 taken = 0;

protected:
    // The device is write-only, so any read fails.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        // A write that would pass the room is refused whole, never in part, so taken never exceeds
        // m_room. For example, with room 10 and taken 8, a write of 4 fails and taken stays 8.
        if (taken + size > m_room) {
            // The session is expected to report this exact text as lastErrorDetail.
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        taken += size;
        return size;
    }

private:
    qint64 m_room;
};

// A sink that runs `change` as the first bytes of a download reach it: the
// server's file changes while it is read.
class ChangingSink : public QBuffer {
public:
    explicit ChangingSink(std::function<void()> change)
        : m_change(std::move(change))
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        // std::exchange empties m_change before calling it, so the change runs once, on the first
        // write only.
        if (m_change)
            std::exchange(m_change, nullptr)();
        // The bytes are still stored, so the sink otherwise behaves as a normal buffer.
        return QBuffer::writeData(data, size);
    }

private:
    std::function<void()> m_change;
};

class FtpSessionTest : public ardl::test::TempDirTest {
protected:
    // Every test starts from this tree: a 5-byte file stamped with Stamp, a file two folders deep,
    // and an empty folder.
    void SetUp() override
    {
        root = makeDir(QStringLiteral("root"));
        writeFile(QStringLiteral("root/a file.txt"), "hello");
        writeFile(QStringLiteral("root/sub dir/deep/x.txt"), "x");
        makeDir(QStringLiteral("root/empty"));
        ardl::test::SetFileTime(path(QStringLiteral("root/a file.txt")), Stamp);
    }

    // Any earlier server is replaced. The result is returned so tests can ASSERT on it and print
    // server->error().
    bool start(FtpTestServer::Access access = FtpTestServer::Access::User, bool writable = false, int idleSeconds = 0)
    {
        server = std::make_unique<FtpTestServer>(root, access, writable, idleSeconds);
        return server->started();
    }

    // Logs in over loopback with the test server's fixed user name and password.
    bool login(FtpSession &s)
    {
        return s.open(QStringLiteral("127.0.0.1"), server->port(), QString::fromLatin1(FtpTestServer::UserName),
                      QString::fromLatin1(FtpTestServer::Password));
    }

    // Stamp has whole seconds, so the second-precision MLSD time compares equal to it exactly.
    const QDateTime Stamp = QDateTime(QDate(2021, 7, 8), QTime(9, 10, 11), Qt::UTC);
    QString root;
    std::unique_ptr<FtpTestServer> server;
};

} // namespace

TEST_F(FtpSessionTest, ListsNestedFoldersWithMachineListingsAndWithList)
{
    ASSERT_TRUE(start()) << server->error().toStdString();
    FtpSession s;
    ASSERT_TRUE(login(s)) << s.lastErrorDetail().toStdString();
    // Against this server, the session chooses machine listings after login.
    EXPECT_TRUE(s.usesMachineListing());

    FtpListing machine;
    ASSERT_TRUE(s.list(QStringLiteral("/"), machine));
    EXPECT_EQ(names(machine),
              (QStringList{QStringLiteral("a file.txt"), QStringLiteral("empty/"), QStringLiteral("sub dir/")}));
    const auto file = std::find_if(machine.entries.begin(), machine.entries.end(),
                                   [](const FtpEntry &e) { return e.name == QStringLiteral("a file.txt"); });
    ASSERT_NE(file, machine.entries.end());
    // The size and the time to the second come from the MLSD facts for the 5-byte stamped file.
    EXPECT_EQ(file->size, 5);
    EXPECT_EQ(file->modified, Stamp);
    EXPECT_EQ(file->precision, DatePrecision::Second);

    FtpListing deep;
    ASSERT_TRUE(s.list(QStringLiteral("/sub dir/deep"), deep));
    EXPECT_EQ(names(deep), QStringList{QStringLiteral("x.txt")});

    // Switching to LIST must give the same names with no unreadable lines.
    s.setMachineListing(false);
    FtpListing plain;
    ASSERT_TRUE(s.list(QStringLiteral("/"), plain));
    EXPECT_TRUE(plain.unreadableLines.isEmpty());
    EXPECT_EQ(names(plain), names(machine));
    // A relative path with a trailing slash is resolved from the root.
    ASSERT_TRUE(s.list(QStringLiteral("sub dir/deep/"), deep)); // taken from the root
    EXPECT_EQ(names(deep), QStringList{QStringLiteral("x.txt")});
    // LIST lines carry the time only to the minute.
    EXPECT_EQ(deep.entries[0].precision, DatePrecision::Minute);

    // None of 30 listings in a row sits waiting for libcurl's missed reply
    // (bench/ftplist measures the speed).
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(s.list(QStringLiteral("/sub dir/deep/"), deep));
    // Over the 30 listings, at most one wait may end with nothing to do.
    EXPECT_LE(s.idleWakeups(), 1);
}

TEST_F(FtpSessionTest, ALibraryThatCannotBeLoadedFailsTheSessionWithTheReason)
{
    ASSERT_TRUE(start()) << server->error().toStdString();
    struct Reset {
        // The destructor clears the failure switch even if an ASSERT leaves the test early, so
        // later tests load the library normally.
        ~Reset() { LazyLibrary::SetLoadFailureForTests(false); }
    } reset;
    LazyLibrary::SetLoadFailureForTests(true);
    FtpSession s;
    EXPECT_FALSE(login(s));
    // The reason for the failed load reaches lastErrorDetail.
    EXPECT_TRUE(s.lastErrorDetail().contains(QStringLiteral("cannot be loaded"))) << s.lastErrorDetail().toStdString();
    LazyLibrary::SetLoadFailureForTests(false);
    // The same session object succeeds once loading is allowed again, so the failed load is not
    // kept.
    EXPECT_TRUE(login(s)) << s.lastErrorDetail().toStdString();
}

TEST_F(FtpSessionTest, MissingFoldersAndFilesAreToldApart)
{
    ASSERT_TRUE(start(FtpTestServer::Access::Anonymous));
    FtpSession s;
    // A host given as an ftp URL with a trailing slash is accepted.
    ASSERT_TRUE(s.open(QStringLiteral("ftp://127.0.0.1/"), server->port(), QStringLiteral("anonymous"),
                       QStringLiteral("guest@")))
        << s.lastErrorDetail().toStdString();
    EXPECT_TRUE(s.folderExists(QStringLiteral("/sub dir")));
    EXPECT_TRUE(s.folderExists(QStringLiteral("/sub dir/deep/")));
    EXPECT_FALSE(s.folderExists(QStringLiteral("/nowhere")));
    // A missing folder counts as a server refusal: ExtendedError with a 550 reply, which the
    // global FtpLastResponseInfo mirrors.
    EXPECT_EQ(s.lastError(), FtpErrorCode::ExtendedError);
    EXPECT_TRUE(s.lastReply().startsWith(QStringLiteral("550"))) << s.lastReply().toStdString();
    EXPECT_EQ(FtpLastResponseInfo(), s.lastReply());

    EXPECT_TRUE(s.fileExists(QStringLiteral("/a file.txt")));
    EXPECT_FALSE(s.fileExists(QStringLiteral("/nothing.txt")));
    // A folder does not count as an existing file.
    EXPECT_FALSE(s.fileExists(QStringLiteral("/sub dir")));

    FtpListing listing;
    EXPECT_FALSE(s.list(QStringLiteral("/nowhere"), listing));
    EXPECT_EQ(s.lastError(), FtpErrorCode::ExtendedError);
    EXPECT_FALSE(s.lastReply().isEmpty());
    // The session stays usable after a refusal.
    EXPECT_TRUE(s.list(QStringLiteral("/empty"), listing));
    // An empty folder lists successfully with no entries.
    EXPECT_TRUE(listing.entries.empty());
}

TEST_F(FtpSessionTest, LoginAndConnectionFailuresHaveTheirCodes)
{
    ASSERT_TRUE(start());
    FtpSession s;
    // A wrong password gives a 530 reply and leaves the session closed.
    EXPECT_FALSE(
        s.open(QStringLiteral("127.0.0.1"), server->port(), QStringLiteral("tester"), QStringLiteral("wrong")));
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.lastError(), FtpErrorCode::ExtendedError);
    EXPECT_TRUE(s.lastReply().startsWith(QStringLiteral("530"))) << s.lastReply().toStdString();

    // A port where nothing listens gives CannotConnect.
    EXPECT_FALSE(
        s.open(QStringLiteral("127.0.0.1"), FtpTestServer::FreePort(), QStringLiteral("u"), QStringLiteral("p")));
    EXPECT_EQ(s.lastError(), FtpErrorCode::CannotConnect);

    // Ports 0 and 65536, outside 1..65535, are rejected as InvalidUrl.
    EXPECT_FALSE(s.open(QStringLiteral("127.0.0.1"), 0, QStringLiteral("u"), QStringLiteral("p")));
    EXPECT_EQ(s.lastError(), FtpErrorCode::InvalidUrl);
    EXPECT_FALSE(s.open(QStringLiteral("127.0.0.1"), 65536, QStringLiteral("u"), QStringLiteral("p")));
    EXPECT_EQ(s.lastError(), FtpErrorCode::InvalidUrl);
}

TEST_F(FtpSessionTest, PutMakeDirAndGetKeepContentAndTime)
{
    ASSERT_TRUE(start(FtpTestServer::Access::User, true));
    FtpSession s;
    ASSERT_TRUE(login(s));
    EXPECT_TRUE(s.makeDir(QStringLiteral("/new folder")));
    // Making a folder that already exists fails.
    EXPECT_FALSE(s.makeDir(QStringLiteral("/new folder"))); // already there

    // The file has 200000 bytes and a name with a space and '#', which have meaning in URLs, so
    // the path must reach the server unchanged.
    const QString local = writeFile(QStringLiteral("up/data #1.bin"), QByteArray(200000, 'z'));
    // A leap day with odd seconds; the upload must carry this time to the server's copy.
    const QDateTime when(QDate(2020, 2, 29), QTime(23, 30, 5), Qt::UTC);
    ardl::test::SetFileTime(local, when);
    ASSERT_TRUE(s.putFile(local, QStringLiteral("/new folder/data #1.bin"))) << s.lastErrorDetail().toStdString();
    EXPECT_EQ(readFile(QStringLiteral("root/new folder/data #1.bin")), QByteArray(200000, 'z'));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("root/new folder/data #1.bin"))).lastModified().toUTC(), when);

    const QString down = path(QStringLiteral("down/copy.bin"));
    makeDir(QStringLiteral("down"));
    ASSERT_TRUE(s.getFile(QStringLiteral("/new folder/data #1.bin"), down));
    EXPECT_EQ(readFile(QStringLiteral("down/copy.bin")), QByteArray(200000, 'z'));
    // The download gives the local file the server's time.
    EXPECT_EQ(QFileInfo(down).lastModified().toUTC(), when);

    // A failed download leaves the file that was there, and no stray file.
    writeFile(QStringLiteral("down/keep.txt"), "old");
    EXPECT_FALSE(s.getFile(QStringLiteral("/missing.txt"), path(QStringLiteral("down/keep.txt"))));
    EXPECT_EQ(readFile(QStringLiteral("down/keep.txt")), QByteArray("old"));
    // The folder holds only copy.bin and keep.txt, so the failed download left no partial or
    // temporary file.
    EXPECT_EQ(QDir(path(QStringLiteral("down"))).entryList(QDir::Files).size(), 2);

    EXPECT_FALSE(s.putFile(path(QStringLiteral("nope.txt")), QStringLiteral("/nope.txt")));
    // A missing local file is a local failure, reported as InternalError with a reason rather than
    // as a server reply.
    EXPECT_EQ(s.lastError(), FtpErrorCode::InternalError);
    EXPECT_FALSE(s.lastErrorDetail().isEmpty());
}

TEST_F(FtpSessionTest, ADownloadTakesTheServersTimeEvenBefore1970)
{
    const QDateTime old(QDate(1965, 3, 4), QTime(5, 6, 7), Qt::UTC);
    writeFile(QStringLiteral("root/old.txt"), "from 1965");
    // The time is set before the server starts. A date before 1970 is a negative count of seconds
    // since the epoch.
    ardl::test::SetFileTime(path(QStringLiteral("root/old.txt")), old);
    ASSERT_TRUE(start());
    FtpSession s;
    ASSERT_TRUE(login(s));
    const QString down = path(QStringLiteral("down/old.txt"));
    makeDir(QStringLiteral("down"));
    ASSERT_TRUE(s.getFile(QStringLiteral("/old.txt"), down)) << s.lastErrorDetail().toStdString();
    EXPECT_EQ(readFile(QStringLiteral("down/old.txt")), QByteArray("from 1965"));
    EXPECT_EQ(QFileInfo(down).lastModified().toUTC(), old);
}

TEST_F(FtpSessionTest, ADownloadGivesTheTimeTheFileHasOnceItIsWholeAndRefusesAFileThatChanged)
{
    // Larger than one write to the sink, so the sink sees bytes while the
    // transfer still runs.
    const QByteArray content = numberedBytes(600 * 1024);
    const QString onServer = writeFile(QStringLiteral("root/large.bin"), content);
    ardl::test::SetFileTime(onServer, Stamp);
    ASSERT_TRUE(start()) << server->error().toStdString();
    FtpSession s;
    ASSERT_TRUE(login(s)) << s.lastErrorDetail().toStdString();
    const QString remote = QStringLiteral("/large.bin");
    QDateTime when;
    QBuffer plain;
    plain.open(QIODevice::WriteOnly);
    // The call passes the sink, an out-parameter for the time, and the expected size. On success,
    // when is the server's time for the file once it has arrived whole.
    ASSERT_TRUE(s.getFile(remote, plain, &when, content.size())) << s.lastErrorDetail().toStdString();
    EXPECT_EQ(when, Stamp);
    EXPECT_FALSE(s.fileChanged());

    // Saved again (same size, new time) or grown while its bytes come: what
    // arrived is not the file the server now has.
    const QDateTime later = Stamp.addDays(1);
    // On the first write the server file gets a time one day later, with the same size.
    ChangingSink touched([&] { ardl::test::SetFileTime(onServer, later); });
    EXPECT_FALSE(s.getFile(remote, touched, &when, content.size()));
    EXPECT_TRUE(s.fileChanged());
    // On a detected change, when is left invalid, so no stale time can be used.
    EXPECT_FALSE(when.isValid());
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    ASSERT_TRUE(s.getFile(remote, again, &when, content.size())) << s.lastErrorDetail().toStdString();
    // A plain download afterwards reports the new time.
    EXPECT_EQ(when, later);
    // Held against the time it was listed with instead.
    EXPECT_FALSE(s.getFile(remote, again, &when, content.size(), Stamp));
    EXPECT_TRUE(s.fileChanged());
    EXPECT_TRUE(s.getFile(remote, again, &when, content.size(), later)) << s.lastErrorDetail().toStdString();
    EXPECT_EQ(when, later);
    // The server file grows by 8 bytes while it is being read.
    ChangingSink grown([&] { writeFile(QStringLiteral("root/large.bin"), content + "and more"); });
    EXPECT_FALSE(s.getFile(remote, grown, &when, content.size()));
    EXPECT_TRUE(s.fileChanged());

    // Any other failure is no change.
    QBuffer missing;
    missing.open(QIODevice::WriteOnly);
    EXPECT_FALSE(s.getFile(QStringLiteral("/missing.txt"), missing, &when, 5));
    // A missing file fails without setting fileChanged.
    EXPECT_FALSE(s.fileChanged());
}

TEST_F(FtpSessionTest, CallsAfterTheServerClosedAnIdleConnectionStillWork)
{
    // The server drops a control connection idle for a second; each call
    // below comes after such a drop, as after a question left open.
    ASSERT_TRUE(start(FtpTestServer::Access::User, true, 1)) << server->error().toStdString();
    FtpSession s;
    ASSERT_TRUE(login(s)) << s.lastErrorDetail().toStdString();

    // This waits until the server has dropped the control connection, so the next call must
    // reconnect by itself.
    ASSERT_TRUE(server->waitForIdleClose());
    FtpListing listing;
    EXPECT_TRUE(s.list(QStringLiteral("/sub dir/deep"), listing)) << s.lastErrorDetail().toStdString();
    EXPECT_EQ(names(listing), QStringList{QStringLiteral("x.txt")});

    ASSERT_TRUE(server->waitForIdleClose());
    // Uploads the 5-byte file from the served tree under a new name.
    EXPECT_TRUE(s.putFile(path(QStringLiteral("root/a file.txt")), QStringLiteral("/sub dir/up.txt")))
        << s.lastErrorDetail().toStdString();
    EXPECT_EQ(readFile(QStringLiteral("root/sub dir/up.txt")), "hello");

    ASSERT_TRUE(server->waitForIdleClose());
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    EXPECT_TRUE(s.getFile(QStringLiteral("/sub dir/deep/x.txt"), sink)) << s.lastErrorDetail().toStdString();
    EXPECT_EQ(sink.data(), "x");

    // A refusal after the drop is the server's answer to the call itself.
    ASSERT_TRUE(server->waitForIdleClose());
    EXPECT_FALSE(s.folderExists(QStringLiteral("/nowhere")));
    // lastReply is the 550 from the check itself, not a reply from reconnecting.
    EXPECT_TRUE(s.lastReply().startsWith(QStringLiteral("550"))) << s.lastReply().toStdString();
}

TEST_F(FtpSessionTest, TransfersInARowNeverSitWaitingForNothing)
{
    // libcurl can miss the reply that opens a data connection and wait a
    // whole second for nothing before each file; the session counts every
    // wait that ended without anything to do.
    constexpr int Files = 30;
    // Thirty small files, each holding its own index as text.
    for (int i = 0; i < Files; ++i)
        writeFile(QStringLiteral("root/many/f%1.txt").arg(i), QByteArray::number(i));
    writeFile(QStringLiteral("up.txt"), "up");
    ASSERT_TRUE(start(FtpTestServer::Access::User, true)) << server->error().toStdString();
    FtpSession s;
    ASSERT_TRUE(login(s)) << s.lastErrorDetail().toStdString();
    FtpListing listing;
    for (int i = 0; i < Files; ++i) {
        const QString name = QStringLiteral("/many/f%1.txt").arg(i);
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        // The expected size is the digit count; for example, f12 holds "12", size 2.
        ASSERT_TRUE(s.getFile(name, sink, nullptr, QByteArray::number(i).size())) << s.lastErrorDetail().toStdString();
        EXPECT_EQ(sink.data(), QByteArray::number(i));
        ASSERT_TRUE(s.putFile(path(QStringLiteral("up.txt")), name + QStringLiteral(".up")))
            << s.lastErrorDetail().toStdString();
        ASSERT_TRUE(s.list(QStringLiteral("/many"), listing)) << s.lastErrorDetail().toStdString();
    }
    // The 30 original files plus their 30 ".up" uploads.
    EXPECT_EQ(listing.entries.size(), size_t(2 * Files));
    // The stall hits one transfer in a few; a loaded machine may add one
    // wait that runs out.
    EXPECT_LE(s.idleWakeups(), 1);
}

TEST_F(FtpSessionTest, ALargeDownloadArrivesWholeAndInOrder)
{
    // The extra 12345 bytes make the length a non-whole number of MiB, so a short final piece is
    // checked too.
    const QByteArray content = numberedBytes(5 * 1024 * 1024 + 12345);
    writeFile(QStringLiteral("root/large.bin"), content);
    ASSERT_TRUE(start()) << server->error().toStdString();
    FtpSession s;
    ASSERT_TRUE(login(s)) << s.lastErrorDetail().toStdString();

    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    ASSERT_TRUE(s.getFile(QStringLiteral("/large.bin"), sink, nullptr, content.size()))
        << s.lastErrorDetail().toStdString();
    EXPECT_TRUE(sink.data() == content);

    makeDir(QStringLiteral("down"));
    // Same check through the overload that writes to a local path.
    ASSERT_TRUE(s.getFile(QStringLiteral("/large.bin"), path(QStringLiteral("down/large.bin"))))
        << s.lastErrorDetail().toStdString();
    EXPECT_TRUE(readFile(QStringLiteral("down/large.bin")) == content);

    // A size other than the listed one is a failed download.
    QBuffer shorter;
    shorter.open(QIODevice::WriteOnly);
    // An expected size one larger than the real one must fail.
    EXPECT_FALSE(s.getFile(QStringLiteral("/large.bin"), shorter, nullptr, content.size() + 1));
}

TEST_F(FtpSessionTest, ADownloadIntoASinkThatRefusesBytesFailsWithItsReason)
{
    writeFile(QStringLiteral("root/large.bin"), numberedBytes(3 * 1024 * 1024));
    ASSERT_TRUE(start()) << server->error().toStdString();
    FtpSession s;
    ASSERT_TRUE(login(s)) << s.lastErrorDetail().toStdString();

    // Full after the first MiB, while bytes still come in.
    FullDevice full(1024 * 1024);
    // A 3 MiB file meets 1 MiB of room, so the refusal comes while data is still arriving.
    EXPECT_FALSE(s.getFile(QStringLiteral("/large.bin"), full));
    EXPECT_EQ(s.lastError(), FtpErrorCode::InternalError);
    // The device's own error text becomes the detail.
    EXPECT_EQ(s.lastErrorDetail(), QStringLiteral("No space left on device"));
    // Because FullDevice refuses whole writes, never more than the room is taken.
    EXPECT_LE(full.taken, 1024 * 1024);

    // Full from the start, for a file smaller than one write: the refusal
    // comes only when the last bytes are written.
    FullDevice none(0);
    // The 5-byte file meets a device with no room at all.
    EXPECT_FALSE(s.getFile(QStringLiteral("/a file.txt"), none));
    EXPECT_EQ(s.lastError(), FtpErrorCode::InternalError);
    EXPECT_EQ(s.lastErrorDetail(), QStringLiteral("No space left on device"));

    // The session goes on after either.
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    // The same session downloads normally afterwards.
    EXPECT_TRUE(s.getFile(QStringLiteral("/a file.txt"), sink)) << s.lastErrorDetail().toStdString();
    EXPECT_EQ(sink.data(), "hello");
}
