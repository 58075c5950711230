/*
 * Checks that a compare which throws std::bad_alloc while reading a folder leaves the sync page
 * empty and says so. A first compare of three identical files fills three rows, which shows the
 * roots and settings work. An OnFolderOpen hook then throws when the right side's deepest folder
 * is opened. The second compare must clear the list rows, the shared SyncItems collection, the
 * status count and the Synchronize button, and put exactly one message through the scripted
 * prompter.
 */
#include "sync/core/SyncTestSupport.h"

#include "support/ScriptedPrompter.h"
#include "common/ui/ListView.h"
#include "support/ScanSupport.h"
#include "sync/core/modClass.h"
#include "sync/ui/SyncPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <new>

using namespace ardl;
using namespace ardl::test;

TEST_F(SyncTreeTest, ACompareThatRunsOutOfMemoryEmptiesTheListAndSaysSo)
{
    const QDateTime t0 = Local(2024, 1, 2, 3, 4, 5);
    for (const char *name : {"a.txt", "sub/b.txt", "sub/deeper/c.txt"}) {
        left(QString::fromLatin1(name), "x", t0);
        right(QString::fromLatin1(name), "x", t0);
    }
    ScriptedPrompter answers;
    ScopedPrompter scoped(answers);
    SyncPage page;
    page.FillKinds();
    page.LoadCaptions();
    page.LoadSettings();
    page.LoadFilterList();
    page.CheckFilterButtons();
    QString status;
    QObject::connect(&page, &SyncPage::StatusTextChanged, [&status](const QString &text) { status = text; });
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.cboDirFile->setCurrentIndex(page.cboDirFile->findText(QStringLiteral("Dir")));
    page.txtRootLeft->setEditText(leftRoot());
    page.txtRootRight->setText(rightRoot());
    page.chkSyncRecursive->setChecked(true);
    QTest::mouseClick(page.cmdCompare, Qt::LeftButton);
    // Three rows are needed here so that the empty list checked below comes from the failed
    // compare, and not from a compare that found nothing.
    ASSERT_EQ(page.LVSync->rows().rowCount(), 3);

    // Memory runs out as the right side's deepest folder is read.
    const QByteArray deeper = QFile::encodeName(path(QStringLiteral("right/sub/deeper/")));
    // The hook compares native bytes, so the expected path is built with QFile::encodeName,
    // trailing slash included, to match the folder byte for byte.
    OnFolderOpen fail([&](const QByteArray &native) {
        if (native == deeper)
            throw std::bad_alloc();
    });
    QTest::mouseClick(page.cmdCompare, Qt::LeftButton);
    EXPECT_EQ(answers.messages(), QStringList{"The compare ran out of memory and was stopped: the list stays empty"});
    EXPECT_EQ(page.LVSync->rows().rowCount(), 0);
    // SyncItems is checked as well as the rows: the view could be empty while the collection still
    // held the items of the first compare.
    EXPECT_EQ(SyncItems().Count(), 0);
    EXPECT_EQ(status, QStringLiteral("0 Files to Synchronize"));
    EXPECT_FALSE(page.cmdSync->isEnabled());
}
