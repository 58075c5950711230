#include "SyncTestSupport.h"

#include "platform/ftp/FtpTestServer.h"
#include "support/ScanSupport.h"
#include "sync/core/CompareRun.h"
#include "sync/core/modClass.h"

#include <QFile>

using namespace ardl;
using namespace ardl::test;

namespace {

const char TreeVariable[] = "ARDL_TEST_COMPARE_TREE";
const char PortVariable[] = "ARDL_TEST_COMPARE_FTP_PORT"; // the large tree served over FTP
const QString OutOfMemoryText = QStringLiteral("The compare ran out of memory and was stopped: the list stays empty");

} // namespace

// Run by the test below in a child process whose memory is limited.
TEST(CompareUnderAMemoryLimit, DISABLED_RunsOutOfMemoryAndGoesOn)
{
    const QString tree = qEnvironmentVariable(TreeVariable);
    ASSERT_FALSE(tree.isEmpty());
    // The two trees, each compared with itself, the left side served over
    // FTP when a server serves them.
    const QString port = qEnvironmentVariable(PortVariable);
    const auto request = [&](const QString &name) {
        const QString root = tree + u'/' + name;
        if (port.isEmpty())
            return DirRequest(root, root);
        CompareRequest r = FtpRequest(port.toInt(), root);
        r.RemoteDir = u'/' + name;
        return r;
    };
    const CompareRequest small = request(QStringLiteral("small"));
    const CompareRequest large = request(QStringLiteral("large"));
    // Whatever the program loads at its first compare is loaded before
    // memory is short.
    ASSERT_TRUE(RunCompare(small).completed);

    // Memory runs out in a different step of the run each time, until
    // there is enough.
    int ranOut = 0;
    bool completed = false;
    for (size_t headroom = 512 << 10; !completed && headroom <= (size_t(256) << 20); headroom *= 2) {
        ASSERT_TRUE(LimitDataSize(headroom));
        const CompareResult result = RunCompare(large);
        completed = result.completed;
        if (completed)
            break;
        ++ranOut;
        EXPECT_TRUE(result.rememberLeftRoot);
        ASSERT_EQ(result.messages.size(), 1u) << headroom;
        EXPECT_EQ(result.messages[0].text, OutOfMemoryText);
        EXPECT_EQ(result.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(SyncItems().Count(), 0);

        // The program goes on: under the same limit a small compare works or
        // runs short itself (a new FTP connection needs room of its own) and
        // says so; given room, it works.
        ASSERT_TRUE(LimitDataSize(headroom));
        const CompareResult again = RunCompare(small);
        if (!again.completed) {
            ASSERT_EQ(again.messages.size(), 1u) << headroom;
            EXPECT_EQ(again.messages[0].text, OutOfMemoryText);
        }
        ASSERT_TRUE(LimitDataSize(size_t(64) << 20));
        EXPECT_TRUE(RunCompare(small).completed) << headroom;
        EXPECT_EQ(SyncItems().Count(), 3);
    }
    EXPECT_GE(ranOut, 3);
    EXPECT_TRUE(completed);
    EXPECT_EQ(SyncItems().Count(), 5000);
}

class CompareMemoryTest : public TempDirTest {
protected:
    void SetUp() override
    {
        if (!MemoryLimitsWork())
            GTEST_SKIP() << "the sanitizers' own memory does not fit a limit";
        for (const char *name : {"a.txt", "b/c.txt", "b/d.txt"})
            writeFile(QStringLiteral("small/") + QString::fromLatin1(name), "x");
        // Names of 200 characters, some 2 MB of them in all.
        for (int folder = 0; folder < 10; ++folder)
            for (int file = 0; file < 500; ++file)
                writeFile(QStringLiteral("large/%1/%2").arg(folder).arg(file, 200, 10, QLatin1Char('0')), {});
    }

    void runChild(QStringList environment)
    {
        environment << QString::fromLatin1(TreeVariable) + u'=' + path();
        const ChildTestRun child = RunTestInChild(
            QStringLiteral("CompareUnderAMemoryLimit.DISABLED_RunsOutOfMemoryAndGoesOn"), environment);
        EXPECT_TRUE(child.finished) << child.output.toStdString();
        EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
        EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << child.output.toStdString();
    }
};

TEST_F(CompareMemoryTest, ACompareThatRunsOutOfMemoryStopsWithItsMessage)
{
    runChild({});
}

TEST_F(CompareMemoryTest, ARemoteListingThatRunsOutOfMemoryStopsWithItsMessage)
{
    FtpTestServer server(path(), FtpTestServer::Access::User, false);
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    runChild({QString::fromLatin1(PortVariable) + u'=' + QString::number(server.port())});
}
