/*
 * Exercises UndoPage without a real dialog. ScopedPrompter routes every message box to a
 * ScriptedPrompter, which returns the next queued answer and records each text and button set.
 * FillListLog reads a log of "old -> new" lines and lists each one as a row, new path first.
 * cmdUndo_Click asks one question, renames each listed file back to its old name, and drops the
 * rows it has finished. The fixture records the page's latest status text, so the tests can check
 * the counts shown to the user. Each test then compares the folder listing, the file contents and
 * the remaining rows.
 */
#include "rename/ui/UndoPage.h"
#include "common/core/FileRenamer.h"
#include "common/core/modFile.h"
#include "rename/core/RenameLogWriter.h"
#include "platform/settings/RecentList.h"
#include "support/ScriptedPrompter.h"
#include "common/ui/ListView.h"
#include "common/ui/modListView.h"
#include "support/DropSupport.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ardl;

namespace {

// Each test gets its own temporary folder from TempDirTest. dir() is joined straight onto file
// names, so it carries the trailing separator, while path(name) gives a full path.
class UndoPageTest : public test::TempDirTest {
protected:
    // Captions and columns are set before any log is listed, as the window itself would do.
    void SetUp() override
    {
        page.LoadCaptions();
        page.SetListColumns();
        // The connection keeps only the latest status text. The page is a member, so the lambda's
        // captured this stays valid for as long as the page can emit.
        QObject::connect(&page, &UndoPage::StatusTextChanged, [this](const QString &text) { status = text; });
    }

    // The first cell is the new (current) path and the second is the old path the undo restores,
    // as the first test checks.
    QStringList cells(int row) const { return page.LVUndo->rows().row(row).cells; }

    // A log of renames old -> new, with the new files on disk.
    QString logOf(const QList<std::pair<QString, QString>> &pairs)
    {
        // Each line holds both paths as file-system bytes, joined by " -> " and ended with CRLF.
        // Each new file holds its old name as content, so after an undo readFile("a.txt") returns
        // "a.txt". A new name that already exists is not written again, so in a swap such as a->b,
        // b->a each file is created once: b holding "a" and a holding "b".
        QByteArray log;
        for (const auto &[from, to] : pairs) {
            log += QFile::encodeName(dir() + from) + " -> " + QFile::encodeName(dir() + to) + "\r\n";
            if (!QFile::exists(path(to)))
                writeFile(to, from.toUtf8());
        }
        // Returns the full path of Log.log, which is what FillListLog and the combo box expect.
        return writeFile("Log.log", log);
    }

    // Members are built in declaration order. The prompter therefore exists before scoped routes
    // messages to it, and page is destroyed before scoped stops doing so.
    ScriptedPrompter answers;
    ScopedPrompter scoped{answers};
    UndoPage page;
    QString status;
};

} // namespace

// The same.txt line names one file on both sides. It is listed and removed with the rest but never
// counted, so three rows give "2 Files Restored".
TEST_F(UndoPageTest, ALogIsListedNewPathFirstAndUndoneOnYes)
{
    page.FillListLog(logOf({{"a.txt", "01.txt"}, {"b.txt", "02.txt"}, {"same.txt", "same.txt"}}));
    ASSERT_EQ(page.LVUndo->rows().rowCount(), 3);
    EXPECT_EQ(cells(0), QStringList({dir() + "01.txt", dir() + "a.txt"}));
    EXPECT_TRUE(page.cmdUndo->isEnabled());
    EXPECT_TRUE(page.cmdDeleteSelect->isEnabled());

    // With no answer queued, the scripted prompter answers No to the confirmation, and nothing is
    // renamed.
    page.cmdUndo_Click(); // the question is answered No
    EXPECT_EQ(answers.messages(), QStringList{"Do you want rename all this files"});
    // listing() gives the folder's file names sorted by name. This one is unchanged from before
    // the click.
    EXPECT_EQ(listing(), QStringList({"01.txt", "02.txt", "Log.log", "same.txt"}));

    answers.messageAnswers = {MsgAnswer::Yes};
    page.cmdUndo_Click();
    // Only the two real renames are reversed, and the log itself stays in place.
    EXPECT_EQ(listing(), QStringList({"Log.log", "a.txt", "b.txt", "same.txt"}));
    EXPECT_EQ(readFile("a.txt"), "a.txt");
    EXPECT_EQ(status, QStringLiteral("2 Files Restored"));
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 0); // finished rows leave the list
    EXPECT_FALSE(page.cmdUndo->isEnabled());
}

// Undoing new-a -> a finds a different file already named a. The page reports it and asks whether
// to go on, and No leaves b's line untouched.
TEST_F(UndoPageTest, AFileInTheWayIsNeverReplacedAndNoStopsTheRun)
{
    const QString log = logOf({{"a", "new-a"}, {"b", "new-b"}});
    writeFile("a", "someone else's");
    page.FillListLog(log);
    // The answers are taken in order: confirm the run, acknowledge a's failure, then decline to
    // continue.
    answers.messageAnswers = {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::No};
    page.cmdUndo_Click();
    ASSERT_EQ(answers.messages().size(), 3);
    EXPECT_EQ(answers.messages()[1], "File " + dir() + "a already exists, it was not replaced");
    EXPECT_EQ(answers.messages()[2], QStringLiteral("Continu with the others files"));
    EXPECT_EQ(readFile("a"), "someone else's");
    EXPECT_EQ(listing(), QStringList({"Log.log", "a", "new-a", "new-b"})); // stopped before b
    // Both rows stay: a's because it failed, and b's because the run never reached it.
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 2);

    // The second run meets the same failure on a, but Yes to continue lets b be restored, so only
    // a's row is left.
    answers.messageAnswers = {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::Yes};
    page.cmdUndo_Click();
    EXPECT_EQ(listing(), QStringList({"Log.log", "a", "b", "new-a"}));
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 1);
}

// b's line is the last one with work to do. The same->same row after it needs no rename, so the
// page does not ask whether to go on.
TEST_F(UndoPageTest, NoQuestionWhetherToGoOnWhenNothingIsLeft)
{
    const QString log = logOf({{"a", "new-a"}, {"b", "new-b"}, {"same", "same"}});
    writeFile("b", "someone else's");
    page.FillListLog(log);
    answers.messageAnswers = {MsgAnswer::Yes, MsgAnswer::Ok};
    page.cmdUndo_Click();
    // b fails last; the row after it has nothing to do.
    EXPECT_EQ(answers.messages(), QStringList({"Do you want rename all this files",
                                               "File " + dir() + "b already exists, it was not replaced"}));
    EXPECT_EQ(readFile("a"), "a");
    // The one row left is b's. a's row and the same->same row were both finished.
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 1);
}

TEST_F(UndoPageTest, TheRunKeepsThePageBusyAndReportsTheRealReasonOfEachFailure)
{
    // Each message shown during the run finds the page disabled.
    struct Watching : Prompter {
        // Every message is forwarded to the scripted prompter, so its recorded texts and button
        // sets stay usable for the checks below.
        ScriptedPrompter &inner;
        QWidget &page;
        QList<bool> enabled;
        Watching(ScriptedPrompter &inner, QWidget &page)
            : inner(inner)
            , page(page)
        {
        }
        MsgAnswer message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons) override
        {
            // Records whether the page accepted input at the moment each message was shown.
            enabled << page.isEnabled();
            return inner.message(text, title, icon, buttons);
        }
        std::optional<QString> inputBox(const QString &, const QString &, const QString &) override { return {}; }
        std::optional<QString> password(const QString &, const QString &) override { return {}; }
        // The other prompts are not expected in this test; they answer empty or cancel.
        int askOverwrite(const QString &) override { return OverwriteCancel; }
        QString browseForFolder(const QString &, const QString &) override { return {}; }
        QStringList openFileNames(const FileDialogRequest &) override { return {}; }
        QString saveFileName(const FileDialogRequest &) override { return {}; }
    } watching(answers, page);
    // Declared after the fixture's scoped, so while it lives the page's messages go to watching
    // first.
    ScopedPrompter watched(watching);

    // A swap: the undo of each row needs the other file's name. With the folder locked, both
    // renames fail with the system's error.
    page.FillListLog(logOf({{"a", "b"}, {"b", "a"}})); // a swap
    test::UnwritableFolder locked(path());
    // Some environments still allow changes to a locked folder; the test is skipped there because
    // no failure could be seen.
    if (!locked.active())
        GTEST_SKIP() << "this file system lets every change through";
    // The answers are: confirm, acknowledge b's failure, continue, acknowledge a's failure.
    answers.messageAnswers = {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::Yes, MsgAnswer::Ok};
    page.cmdUndo_Click();
    const QString why = ErrorText(locked.error());
    ASSERT_EQ(answers.messages().size(), 4);
    // Row 0 lists b as the current name, so b's failure comes first. The system's reason follows
    // the text on a line of its own.
    EXPECT_EQ(answers.messages()[1], "File " + dir() + "b could not be renamed\n" + why);
    EXPECT_EQ(answers.messages()[3], "File " + dir() + "a could not be renamed\n" + why);
    // After a failure, Enter alone stops the run; the question before it renames, as it says.
    EXPECT_EQ(answers.asked[2].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(answers.asked[0].buttons, MsgButtons::YesNo);
    // The first message is the confirmation, asked before the run starts, so only it finds the
    // page enabled.
    EXPECT_EQ(watching.enabled, QList<bool>({true, false, false, false}));
    EXPECT_TRUE(page.isEnabled());
    // Neither rename happened, so both rows stay for another try.
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 2);
}

// Each file in a three-file cycle needs a name another file still holds. With the folder locked,
// the first failure comes before any rename.
TEST_F(UndoPageTest, NoStopsTheQuestionsEvenInTheMiddleOfACycle)
{
    // Three files that took each other's names in turn.
    page.FillListLog(logOf({{"a", "b"}, {"b", "c"}, {"c", "a"}}));
    test::UnwritableFolder locked(path());
    if (!locked.active())
        GTEST_SKIP() << "this file system lets every change through";
    answers.messageAnswers = {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::No};
    page.cmdUndo_Click();
    const QStringList messages = answers.messages();
    ASSERT_EQ(messages.size(), 3) << messages.join(u'|').toStdString();
    // endsWith is used because the path in front depends on which file of the cycle is tried
    // first.
    EXPECT_TRUE(messages[1].endsWith(ErrorText(locked.error())));
    EXPECT_EQ(messages[2], QStringLiteral("Continu with the others files"));
    // No at the first "continue" question leaves all three rows, and the status reports zero
    // restored.
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 3);
    EXPECT_EQ(status, QStringLiteral("0 Files Restored"));
}

TEST_F(UndoPageTest, PairsThatNameOneFileTwiceAreLeftAloneWhateverTheirNames)
{
    // What an older version wrote for a file whose name is not UTF-8: the
    // look-alike name on both sides.
    const QByteArray d = QFile::encodeName(dir());
    // The first line has the same bytes on both sides, so it must never lead to a rename. The
    // second line is an ordinary a -> b.
    writeFile("x.log", d + "bad\xEF\xBF\xBD.txt -> " + d + "bad\xEF\xBF\xBD.txt\r\n" + d + "a -> " + d + "b\r\n");
    writeFile("b", "was a");
    page.FillListLog(path("x.log"));
    ASSERT_EQ(page.LVUndo->rows().rowCount(), 2);
    answers.messageAnswers = {MsgAnswer::Yes};
    page.cmdUndo_Click();
    // Only the confirmation is asked. The first line is passed over silently rather than reported
    // as a failure.
    EXPECT_EQ(answers.messages(), QStringList{"Do you want rename all this files"});
    EXPECT_EQ(readFile("a"), "was a");
    EXPECT_EQ(status, QStringLiteral("1 Files Restored"));
}

// A run cut short leaves the line of the file it was about to move: that
// file still has its old name and the new one is free.
TEST_F(UndoPageTest, ALineWhoseRenameNeverHappenedIsPassedOverWithoutAQuestion)
{
    const QByteArray d = QFile::encodeName(dir());
    // new-b was never created and b still exists, which is the state a run cut short leaves
    // behind.
    writeFile("x.log", d + "a -> " + d + "new-a\r\n" + d + "b -> " + d + "new-b\r\n");
    writeFile("new-a", "was a");
    writeFile("b", "b, never renamed");
    page.FillListLog(path("x.log"));
    ASSERT_EQ(page.LVUndo->rows().rowCount(), 2);
    answers.messageAnswers = {MsgAnswer::Yes};
    page.cmdUndo_Click();
    EXPECT_EQ(answers.messages(), QStringList{"Do you want rename all this files"});
    // a is restored; b keeps its own content, and no question or failure is raised for it.
    EXPECT_EQ(listing(), QStringList({"a", "b", "x.log"}));
    EXPECT_EQ(readFile("b"), "b, never renamed");
    EXPECT_EQ(status, QStringLiteral("1 Files Restored"));
    // The passed-over row also leaves the list, because nothing remains to do for it.
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 0);
}

TEST_F(UndoPageTest, MissingLogsMalformedLinesAndDeletingRows)
{
    page.FillListLog(logOf({{"a", "b"}}));
    EXPECT_TRUE(page.cmdUndo->isEnabled());
    // A second load replaces the list even when it fails. The previous rows go and both buttons
    // are disabled.
    page.FillListLog(path("missing.log")); // a log deleted since it was listed
    EXPECT_EQ(answers.messages(), QStringList{"File " + path("missing.log") + " not exist"});
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 0);
    EXPECT_FALSE(page.cmdUndo->isEnabled());
    EXPECT_FALSE(page.cmdDeleteSelect->isEnabled());

    // A line without an arrow and a line with two arrows are not listed; only the well-formed
    // third line becomes a row.
    writeFile("odd.log", "no arrow here\r\n/d/x -> /d/y -> /d/z\r\n/d/old -> /d/new\r\n");
    page.FillListLog(path("odd.log"));
    ASSERT_EQ(page.LVUndo->rows().rowCount(), 1);
    EXPECT_EQ(cells(0), QStringList({"/d/new", "/d/old"}));

    // Deleting every row leaves nothing to undo, so both buttons turn off.
    page.LVUndo->selectAll();
    page.cmdDeleteSelect_Click();
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 0);
    EXPECT_FALSE(page.cmdDeleteSelect->isEnabled());
    EXPECT_FALSE(page.cmdUndo->isEnabled());
}

TEST_F(UndoPageTest, ALogInAnotherEncodingNeverGivesAFileALookAlikeName)
{
    const QByteArray d = QFile::encodeName(dir());
    // cafe.mp3 is the current file named by the first line; its old-name side holds a byte the
    // page cannot read back as a file name.
    writeFile("cafe.mp3", "was caf\xE9");
    writeFile("02", "was b");
    writeFile("x.log", d + "caf\xE9.mp3 -> " + d + "cafe.mp3\r\n" + d + "b -> " + d + "02\r\n");
    page.FillListLog(path("x.log"));
    // The unreadable line is not listed, and the status reports how many lines were dropped.
    ASSERT_EQ(page.LVUndo->rows().rowCount(), 1);
    EXPECT_EQ(status, QStringLiteral("1 lines of the log could not be read and are not listed"));
    answers.messageAnswers = {MsgAnswer::Yes};
    page.cmdUndo_Click();
    EXPECT_EQ(readFile("b"), "was b");
    EXPECT_EQ(readFile("cafe.mp3"), "was caf\xE9");
    // The directory listing checks that no file with a look-alike name was created by the undo.
    EXPECT_EQ(QDir(path()).entryList(QDir::Files, QDir::Name), QStringList({"b", "cafe.mp3", "x.log"}));
}

TEST_F(UndoPageTest, BrowseLoadsTheLogAndRemembersItWhileCancelChangesNothing)
{
    const QString log = logOf({{"a", "b"}});
    // Ties the combo box to the recent list stored under this key, with at most 10 entries.
    LoadRecentList(page.cboLogFile, QStringLiteral("Undo\\Log"), 10); // as the window's load does
    // No open answer is queued, so the file dialog returns nothing and the page stays unchanged.
    page.cmdBrowseUndo_Click();                                       // cancelled
    EXPECT_EQ(page.cboLogFile->count(), 0);
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 0);
    // With no log shown, the box opens where the default log is kept.
    EXPECT_EQ(answers.asked.back().startFolder, PathWithOutFile(DefaultRenameLogPath()));

    // The next file dialog returns the log, which is then shown, loaded and remembered.
    answers.openAnswers = {QStringList{log}};
    page.cmdBrowseUndo_Click();
    EXPECT_EQ(page.cboLogFile->currentText(), log);
    // This click is cancelled again; it only checks where the dialog now opens, and the list keeps
    // its row.
    page.cmdBrowseUndo_Click(); // then in the folder of the log shown
    EXPECT_EQ(answers.asked.back().startFolder, dir());
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 1);
    EXPECT_EQ(RecentListEntries(QStringLiteral("Undo\\Log"), 10), QStringList{log});

    page.cboLogFile->setEditText(QString());
    // Empty text is ignored: the row stays and no "not exist" message appears.
    page.cboLogFile_Click(); // an empty entry loads nothing
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 1);
    EXPECT_TRUE(answers.messages().isEmpty());
}

TEST_F(UndoPageTest, ATypedLogLoadsOnEnterAndWhenTheBoxIsLeft)
{
    const QString first = logOf({{"a", "b"}});
    // The combo box holds a different entry, so the text typed below is what must be loaded, not
    // the list's item.
    page.cboLogFile->addItem(path("other.log")); // an entry of the list, not the one typed
    page.cboLogFile->setEditText(QString());
    QTest::keyClicks(page.cboLogFile, first);
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 0); // nothing is read while typing
    // Return loads the typed path with no message, since the log exists.
    QTest::keyClick(page.cboLogFile, Qt::Key_Return);
    ASSERT_EQ(page.LVUndo->rows().rowCount(), 1);
    EXPECT_EQ(cells(0), QStringList({dir() + "b", dir() + "a"}));
    EXPECT_TRUE(page.cmdUndo->isEnabled());
    EXPECT_TRUE(answers.messages().isEmpty());

    // Enter again reads the log again, once.
    writeFile("Log.log", QFile::encodeName(dir()) + "c -> " + QFile::encodeName(dir()) + "d\r\n"
                             + QFile::encodeName(dir()) + "e -> " + QFile::encodeName(dir()) + "f\r\n");
    // The log is rewritten with two lines, so two rows show it was read again, from scratch,
    // exactly once.
    QTest::keyClick(page.cboLogFile, Qt::Key_Return);
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 2);

    // A path typed and then left is loaded as well; leaving it unchanged reads nothing.
    page.cboLogFile->setEditText(QString());
    QTest::keyClicks(page.cboLogFile, path("typed.log"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // Leaving the box with a new path loads it. Here the path is missing, so the list is cleared
    // and the "not exist" message is shown.
    QCoreApplication::sendEvent(page.cboLogFile, &out);
    EXPECT_EQ(answers.messages(), QStringList{"File " + path("typed.log") + " not exist"});
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 0);
    // Leaving again with the same text does not reread it, so the message count stays at one.
    QCoreApplication::sendEvent(page.cboLogFile, &out);
    EXPECT_EQ(answers.messages().size(), 1);
}

TEST_F(UndoPageTest, APathTypedButNotLoadedWaitsUntilTheUndoOfTheListShownIsDone)
{
    const QString shown = logOf({{"a1", "b1"}, {"a2", "b2"}});
    QByteArray typed;
    // Each c file has a matching cNx on disk and a line in typed.log, none of which the first undo
    // may touch.
    for (const QString name : {"c1", "c2", "c3"}) {
        writeFile(name + "x", "c");
        typed += QFile::encodeName(dir() + name) + " -> " + QFile::encodeName(dir() + name + "x") + "\r\n";
    }
    writeFile("typed.log", typed);
    // The window must be shown and active, so that focus and keyboard events behave as in real
    // use.
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.cboLogFile->setFocus();
    page.cboLogFile->setEditText(QString());
    QTest::keyClicks(page.cboLogFile, shown);
    QTest::keyClick(page.cboLogFile, Qt::Key_Return);
    ASSERT_EQ(page.LVUndo->rows().rowCount(), 2);

    // Another log typed, then "&Rename" by its key: the box keeps the focus
    // until the run takes it away.
    page.cboLogFile->setEditText(QString());
    QTest::keyClicks(page.cboLogFile, path("typed.log"));
    ASSERT_TRUE(page.cboLogFile->hasFocus());
    answers.messageAnswers = {MsgAnswer::Yes};
    // The click runs the undo for the two rows shown, although a different, unloaded path sits in
    // the box.
    page.cmdUndo->click();
    EXPECT_EQ(answers.messages(), QStringList{"Do you want rename all this files"});
    EXPECT_EQ(status, QStringLiteral("2 Files Restored"));
    // a1 and a2 are restored, and the c files stay under their new names.
    EXPECT_EQ(listing(), QStringList({"Log.log", "a1", "a2", "c1x", "c2x", "c3x", "typed.log"}));
    // The list holds what is left of the run: nothing. The typed log's rows
    // were never dropped as if they had been undone.
    EXPECT_EQ(page.LVUndo->rows().rowCount(), 0);
    page.cboLogFile->setFocus();
    // Only now is typed.log read: three rows, in log order.
    QTest::keyClick(page.cboLogFile, Qt::Key_Return);
    ASSERT_EQ(page.LVUndo->rows().rowCount(), 3);
    EXPECT_EQ(cells(0), QStringList({dir() + "c1x", dir() + "c1"}));
}

TEST_F(UndoPageTest, ALogDroppedFromTheDesktopIsTakenAsItsPathAndAFolderIsRefused)
{
    const QString log = logOf({{"a.txt", "b.txt"}});
    // A drop of the log's path from outside is accepted and put into the box as text.
    ASSERT_TRUE(test::DropOn(page.cboLogFile->lineEdit(), *test::DesktopDrag(QStringList{log})));
    EXPECT_EQ(page.cboLogFile->currentText(), log);
    // A folder path is refused, and the box keeps the log's path.
    EXPECT_FALSE(test::DropOn(page.cboLogFile->lineEdit(), *test::DesktopDrag(QStringList{dir()})));
    EXPECT_EQ(page.cboLogFile->currentText(), log);
}
