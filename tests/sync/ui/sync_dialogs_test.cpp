/*
 * Drives two dialogs of the sync feature through their handlers and widgets. frmBrowseFtpDir lists
 * the folders of a local FtpTestServer and walks down and up them, and frmCreateSyncFile writes a
 * .syn listing of a local folder. BrowseFtpDirTest builds a folder tree for the server and fills
 * the shared FtpBrowseSite record before each test. The dialog reads that record in Form_Load and
 * writes the chosen folder back into it. Every message and file dialog goes through a
 * ScriptedPrompter, which is given its answers before each click and records what was asked.
 */
#include "sync/core/SyncTestSupport.h"

#include "support/ScriptedPrompter.h"
#include "common/ui/ListView.h"
#include "platform/ftp/FtpTestServer.h"
#include "platform/settings/modRegistry.h"
#include "sync/core/CompareTypes.h"
#include "sync/core/SyncFile.h"
#include "sync/core/modClass.h"
#include "sync/core/modFtp.h"
#include "sync/ui/frmBrowseFtpDir.h"
#include "sync/ui/frmCreateSyncFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ardl;
using namespace ardl::test;

namespace {

// Fixture serving a tree with nested folders, a folder whose name holds a space and non-ASCII
// bytes, a plain file that must not be listed, and a sibling folder.
class BrowseFtpDirTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // Folders are made under root/, the top the server is given, so the listing at / shows pub
        // and other.
        for (const char *folder : {"pub/doc/deep", "pub/caf\xc3\xa9 bar", "other"})
            makeDir(QStringLiteral("root/") + QString::fromUtf8(folder));
        // A plain file inside pub; the folder list at /pub must leave it out.
        writeFile(QStringLiteral("root/pub/a file.txt"), "not a folder");
        server = std::make_unique<FtpTestServer>(path(QStringLiteral("root")), FtpTestServer::Access::User, false);
        ASSERT_TRUE(server->started()) << server->error().toStdString();
        // FtpBrowseSite hands back a reference to a shared record. It is reset first so that
        // nothing from an earlier test, such as a Dir, carries over.
        FtpSite &site = FtpBrowseSite();
        site = FtpSite{};
        site.Server = QStringLiteral("127.0.0.1");
        site.Port = server->port();
        site.User = QString::fromLatin1(FtpTestServer::UserName);
        site.Password = QString::fromLatin1(FtpTestServer::Password);
    }

    // First-column text of each row, sorted so that the order in which the server lists entries
    // does not matter.
    QStringList shown() const
    {
        QStringList out;
        for (const ListRow &row : dialog.LVFtpBrowse->rows().rows())
            out << row.cells.value(0);
        out.sort();
        return out;
    }

    void open(const QString &name)
    {
        // Finds the row by key and calls the double-click handler directly. If the row is missing,
        // the ASSERT leaves only this helper, and the test goes on to fail at its next check.
        const int row = dialog.LVFtpBrowse->rows().findKey(name);
        ASSERT_GE(row, 0) << name.toStdString();
        dialog.LVFtpBrowse->setCurrentIndex(dialog.LVFtpBrowse->rows().index(row, 0));
        dialog.LVFtpBrowse_DblClick();
    }

    ScriptedPrompter answers;
    // ScopedPrompter is declared after answers, so it is built after the prompter and destroyed
    // before it.
    ScopedPrompter scoped{answers};
    std::unique_ptr<FtpTestServer> server;
    frmBrowseFtpDir dialog;
};

// Fixture for the create-sync-file dialog: a prompter scoped around a fresh dialog.
class CreateSyncFileTest : public TempDirTest {
protected:
    ScriptedPrompter answers;
    ScopedPrompter scoped{answers};
    frmCreateSyncFile dialog;
};

} // namespace

TEST_F(BrowseFtpDirTest, WalksTheFoldersOfTheServer)
{
    dialog.Form_Load();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Remote Directory"));
    EXPECT_EQ(dialog.txtDir->text(), QStringLiteral("/"));
    EXPECT_EQ(shown(), (QStringList{"other", "pub"}));

    // Opening a folder appends its name to CurrentDir: / then /pub then /pub/doc, which txtDir
    // also shows.
    open(QStringLiteral("pub"));
    EXPECT_EQ(dialog.CurrentDir, QStringLiteral("/pub"));
    EXPECT_EQ(shown(), (QStringList{"caf\xc3\xa9 bar", "doc"})); // files never appear
    open(QStringLiteral("doc"));
    EXPECT_EQ(dialog.txtDir->text(), QStringLiteral("/pub/doc"));
    EXPECT_EQ(shown(), QStringList{"deep"});

    // Each click goes up one level: /pub/doc to /pub to /, and the third click at / stays at /.
    dialog.cmdBrowseFtp_Click();
    EXPECT_EQ(dialog.CurrentDir, QStringLiteral("/pub"));
    dialog.cmdBrowseFtp_Click();
    EXPECT_EQ(dialog.CurrentDir, QStringLiteral("/"));
    dialog.cmdBrowseFtp_Click();
    EXPECT_EQ(dialog.CurrentDir, QStringLiteral("/"));
    EXPECT_EQ(shown(), (QStringList{"other", "pub"}));

    // A typed folder: shown when the server has it, else said and reset.
    dialog.txtDir->setText(QString::fromUtf8("/pub/caf\xc3\xa9 bar"));
    // Return in txtDir lists the typed path; a name with a space and non-ASCII bytes must reach
    // the server unchanged, and that folder is empty.
    QTest::keyClick(dialog.txtDir, Qt::Key_Return);
    EXPECT_EQ(dialog.CurrentDir, QString::fromUtf8("/pub/caf\xc3\xa9 bar"));
    EXPECT_TRUE(shown().isEmpty());
    dialog.txtDir->setText(QStringLiteral("/nowhere"));
    // A missing folder gives one message and puts / in the box, but CurrentDir keeps the last
    // folder that was listed.
    QTest::keyClick(dialog.txtDir, Qt::Key_Return);
    EXPECT_EQ(answers.messages(), QStringList{"Remote Directory : /nowhere don't exist"});
    EXPECT_EQ(dialog.txtDir->text(), QStringLiteral("/"));
    EXPECT_EQ(dialog.CurrentDir, QString::fromUtf8("/pub/caf\xc3\xa9 bar"));

    dialog.txtDir->setText(QStringLiteral("/pub/doc"));
    // OK stores the box text, not CurrentDir, into the shared site; Cancel afterwards clears Dir
    // to an empty string.
    dialog.cmdOk_Click();
    EXPECT_EQ(FtpBrowseSite().Dir, QStringLiteral("/pub/doc"));
    dialog.cmdAnnuler_Click();
    EXPECT_EQ(FtpBrowseSite().Dir, QString());
}

TEST_F(BrowseFtpDirTest, AFailedLoginIsSaidWhenTheFirstFolderIsListed)
{
    // A wrong password is only detected when Form_Load lists the first folder: the server's 530
    // reply becomes the single message, and no rows appear.
    FtpBrowseSite().Password = QStringLiteral("wrong");
    dialog.Form_Load();
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_TRUE(answers.messages().front().startsWith(QStringLiteral("530 ")))
        << answers.messages().front().toStdString();
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(CreateSyncFileTest, WritesTheFolderChosenAndAsksBeforeReplacing)
{
    const QString folder = makeDir(QStringLiteral("tree")) + u'/';
    writeFile(QStringLiteral("tree/a.txt"), "abc");
    writeFile(QStringLiteral("tree/sub/b.dat"), "12345");
    const QString key = ProgramKey + QStringLiteral("Sync");
    // DirFileSync under the Sync key gives the folder that Form_Load puts in txtDst.
    CreateNewKey(key);
    SetKeyValue(key, QStringLiteral("DirFileSync"), folder, REG_SZ);

    dialog.Form_Load();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Synchronize File"));
    EXPECT_EQ(dialog.txtDst->text(), folder);
    dialog.chkRecursive->setChecked(true);
    const QString target = path(QStringLiteral("tree.syn"));
    // The save answer is queued before the click; with Recursive checked, the file in sub/ is
    // listed as well.
    answers.saveAnswers.push_back(target);
    dialog.cmdCreate_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const SyncFileContents contents = ReadSyncFile(target);
    ASSERT_TRUE(contents.ok);
    // Two entries, with the sub/ file at index 1 after a.txt.
    ASSERT_EQ(contents.entries.size(), 2u);
    EXPECT_EQ(contents.entries[1].name, QStringLiteral("sub/b.dat"));

    // An existing file is replaced only after Yes.
    writeFile(QStringLiteral("tree.syn"), "keep");
    // The result is reset to 0 so that each later click's result is judged on its own.
    dialog.setResult(0);
    answers.saveAnswers.push_back(target);
    // No to the overwrite question leaves the old content "keep" and the result at 0.
    answers.messageAnswers.push_back(MsgAnswer::No);
    dialog.cmdCreate_Click();
    EXPECT_EQ(readFile(QStringLiteral("tree.syn")), "keep");
    EXPECT_EQ(answers.messages(), QStringList{QStringLiteral("File %1 allready exist, overwrite it ?").arg(target)});
    EXPECT_EQ(dialog.result(), 0);

    // A name typed without the extension gets it, so the Open dialog's
    // filter shows the file.
    dialog.setResult(0);
    // The name typed has no extension: typed.syn is written, and no file called typed appears.
    answers.saveAnswers.push_back(path(QStringLiteral("typed")));
    dialog.cmdCreate_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(ReadSyncFile(path(QStringLiteral("typed.syn"))).ok);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("typed"))));

    // A folder that is not there is said; nothing is written.
    dialog.txtDst->setText(path(QStringLiteral("missing")));
    answers.saveAnswers.push_back(path(QStringLiteral("missing.syn")));
    dialog.cmdCreate_Click();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing.syn"))));
    EXPECT_EQ(answers.messages().back(),
              QStringLiteral("Directory %1 is invalid").arg(path(QStringLiteral("missing"))));

    // Cancel in the save dialog writes nothing.
    dialog.cmdCreate_Click();
    // Five save prompts, one for each click (create, refuse, typed, missing folder, and this last
    // one). This last one had no queued answer, so nothing was written.
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::SaveFile), 5);
}

TEST_F(CreateSyncFileTest, ASyncFileMadeAsTheDialogOpensComparesSameWithItsWholeFolder)
{
    // A compare against a sync file takes the local folder with its
    // sub-folders: a file listing only the top folder would make every file
    // below it look missing, and be packed to go back over the ones here.
    const QString folder = makeDir(QStringLiteral("tree")) + u'/';
    writeFile(QStringLiteral("tree/a.txt"), "abc");
    writeFile(QStringLiteral("tree/sub/b.dat"), "12345");
    dialog.Form_Load();
    dialog.txtDst->setText(folder);
    const QString target = path(QStringLiteral("tree.syn"));
    answers.saveAnswers.push_back(target);
    dialog.cmdCreate_Click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    // SyncItems is shared, so it is cleared to leave only this compare's results.
    SyncItems().clear();
    // The sync file is paired with the folder it was made from; with its sub-folder taken, both
    // entries must match their files.
    ASSERT_TRUE(RunCompare(FileRequest(target, folder)).completed);
    const std::map<QString, int> classes = ClassesOfSyncItems();
    EXPECT_EQ(classes, (std::map<QString, int>{{"a.txt", CompareType::Same}, {"sub/b.dat", CompareType::Same}}));
}

TEST_F(CreateSyncFileTest, NamesALineCannotHoldAreLeftOutAndToldInOneMessage)
{
    makeDir(QStringLiteral("tree"));
    // Three of the four names cannot go on a line: one has a byte that is not UTF-8, one a line
    // break, one a backslash.
    writeRawNamedFile("tree/a bad\xff.txt", "1");
    writeRawNamedFile("tree/b line\nbreak.txt", "2");
    writeRawNamedFile("tree/c back\\slash.txt", "3");
    writeFile(QStringLiteral("tree/d plain.txt"), "4");
    dialog.Form_Load();
    dialog.txtDst->setText(path(QStringLiteral("tree")));
    // *.* lets every file through, so only the name rule can drop any.
    dialog.cboFilter->setEditText(QStringLiteral("*.*"));
    const QString target = path(QStringLiteral("tree.syn"));
    answers.saveAnswers.push_back(target);
    QTest::mouseClick(dialog.cmdCreate, Qt::LeftButton);

    // One message counts all three and names one of them as an example, its bad byte written as an
    // escape.
    EXPECT_EQ(answers.messages(),
              QStringList{QStringLiteral("3 files were left out of the sync file because a line of it cannot hold "
                                         "their names (a line break, \"\\\" or bytes that are not UTF-8), for "
                                         "example a bad\\xFF.txt")});
    EXPECT_EQ(answers.asked.back().icon, MsgIcon::Exclamation);
    // The file is still written with the one name it can hold, and the dialog is accepted despite
    // the warning.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const SyncFileContents contents = ReadSyncFile(target);
    ASSERT_TRUE(contents.ok);
    ASSERT_EQ(contents.entries.size(), 1u);
    EXPECT_EQ(contents.entries[0].name, QStringLiteral("d plain.txt"));
}

// Enter in the folder box creates the file, as the Create button does;
// Escape closes the dialog as Cancel.
TEST_F(CreateSyncFileTest, EnterCreatesAndEscapeCancels)
{
    const QString folder = makeDir(QStringLiteral("tree")) + u'/';
    writeFile(QStringLiteral("tree/a.txt"), "abc");
    const QString key = ProgramKey + QStringLiteral("Sync");
    CreateNewKey(key);
    SetKeyValue(key, QStringLiteral("DirFileSync"), folder, REG_SZ);
    const QString target = path(QStringLiteral("tree.syn"));
    answers.saveAnswers.push_back(target);

    dialog.Form_Load();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.txtDst->setFocus();
    // Return in the folder box acts as the Create button and uses the save answer queued above.
    QTest::keyClick(dialog.txtDst, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(target));
    // Both queues are empty, so the one queued save answer was used.
    EXPECT_TRUE(answers.folderAnswers.empty() && answers.saveAnswers.empty());

    // A second dialog, not yet accepted, so its Rejected result comes from Escape alone.
    frmCreateSyncFile again;
    again.Form_Load();
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.result(), QDialog::Rejected);
}
