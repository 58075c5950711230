#include "frame/Main.h"
#include "frame/frmDirEvaVezi.h"
#include "support/ScriptedPrompter.h"
#include "common/ui/ControlLibrary.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTest>

using namespace ardl;

TEST(StartUp, AMissingControlLibraryIsExplainedAndStopsTheStart)
{
    ScriptedPrompter answers;
    ScopedPrompter usingAnswers(answers);
    EXPECT_FALSE(StartControlLibrary(QStringLiteral("/nonexistent/folder/Vostrane")));
    EXPECT_FALSE(ControlLibraryLoaded());
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].icon, MsgIcon::Critical);
    EXPECT_EQ(answers.asked[0].title, QStringLiteral("Ardelune"));
    EXPECT_TRUE(answers.asked[0].text.contains(QStringLiteral("Vostrane")));

    // The library beside the program loads.
    EXPECT_TRUE(StartControlLibrary(ControlLibraryPath()));
    EXPECT_EQ(answers.asked.size(), 1u);
}

// The window at rest has loaded neither libcurl nor libzip, nor the TLS and
// crypto libraries behind them: they come with the first FTP folder or
// archive, so a session that uses neither does not hold them.
TEST(StartUp, TheWindowAtRestLoadsNeitherTheFtpNorTheZipLibrary)
{
    ScriptedPrompter answers;
    ScopedPrompter usingAnswers(answers);
    ASSERT_TRUE(StartControlLibrary(ControlLibraryPath()));
    frmDirEvaVezi window;
    window.Form_Load();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char *library : {"/libcurl.so", "/libzip.so", "/libcrypto.so", "/libgnutls.so"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    EXPECT_TRUE(answers.asked.empty());
}
