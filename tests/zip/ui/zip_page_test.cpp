/*
 * Drives ZipPage as a user would: each test calls a command slot (New, Open, Add, Delete, Extract,
 * Comment), clicks a column or sends drag and drop events to the list. It then checks the listed
 * rows, the last status text, which commands are enabled, what was asked and the archive on disk.
 * File dialogs and message boxes answer from the fixture's scripted answers, queued before the
 * click that asks. The Add, Delete, Extract and Comment dialogs are the page's Show hooks, which
 * call std::function members a test replaces before clicking; they talk to the page only through
 * globals such as ZipFileList, ZipAddParam, ExtractParam, ZipComment, ZipPassword and the
 * Confirmed flags. Those globals outlive a test, so the fixture resets ExtractParam and
 * ZipAddParam at construction.
 */
#include "zip/core/ZipCoreTest.h"

#include "common/core/FileDialogs.h"
#include "common/ui/ListView.h"
#include "platform/ziplib/ZipReader.h"
#include "zip/core/modVBUnzBas.h"
#include "zip/core/modVbZip.h"
#include "zip/ui/ZipPage.h"
#include "zip/ui/ZipRecords.h"
#include "zip/ui/frmBrowseForZip.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace ardl;
using namespace ardl::test;

namespace {

class ZipPageTest : public ZipCoreTest {
protected:
    // ForgetFileDialogFolders clears remembered dialog folders, so New and Open start at the home
    // folder in each test.
    ZipPageTest()
    {
        ForgetFileDialogFolders();
        page.LoadCaptions();
        page.resize(900, 600);
        // Keeps only the latest status text the page sends.
        QObject::connect(&page, &ZipPage::StatusTextChanged, [this](const QString &text) { statusText = text; });
        // Dialogs answer from the test.
        page.ShowAddDialog = [this] { addDialog(); };
        page.ShowDeleteDialog = [this] {
            // seenWhichFiles records the choice the page offered before the dialog changes it.
            seenWhichFiles = ExtractParam.WhichFiles;
            deleteDialog();
        };
        page.ShowExtractDialog = [this] {
            seenWhichFiles = ExtractParam.WhichFiles;
            extractDialog();
        };
        page.ShowCommentDialog = [this] { commentDialog(); };
        // Globals left by another test are reset.
        ExtractParam = {};
        ZipAddParam = {};
    }

    void open(const QString &zipPath)
    {
        // The open dialog answers with this path.
        answers.openAnswers.push_back({zipPath});
        page.cmdZipOpen_Click();
    }

    // The add dialog confirms these files with these options.
    void willAdd(const QStringList &names, ZipAddParamRecord options = {})
    {
        // Adds each name as a full path to ZipFileList, with size 0 and no date, takes the given
        // options and confirms.
        addDialog = [this, names, options] {
            for (const QString &name : names)
                ZipFileList->Add(path(name), 0, QDateTime());
            ZipAddParam = options;
            AddConfirmed = true;
        };
    }

    // The text of one cell of each row, in the view's order; a row without that cell gives an
    // empty string.
    QStringList column(int cell) const
    {
        QStringList out;
        for (const ListRow &row : page.LVZip->rows().rows())
            out << row.cells.value(cell);
        return out;
    }

    void selectRows(const QList<int> &rows)
    {
        // Clears the selection, then selects each given row whole.
        page.LVZip->clearSelection();
        for (int row : rows)
            page.LVZip->selectionModel()->select(page.LVZip->rows().index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    bool archiveButtonsEnabled() const
    {
        // True only when Add, Delete, Extract and Comment are all enabled.
        return page.cmdZipAdd->isEnabled() && page.cmdZipDelete->isEnabled() && page.cmdZipExtract->isEnabled()
               && page.cmdZipComment->isEnabled();
    }

    // An archive of text files made by zip, with a folder entry.
    void makeSample()
    {
        // 5000 bytes of text compress, as the open test expects of a.txt.
        writeFile("s/a.txt", TextBytes(5000, 1));
        writeFile("s/b.log", "b");
        writeFile("s/sub/c.txt", "c");
        // A fixed time for a.txt that the open test reads back.
        SetFileTime(path("s/a.txt"), QDateTime(QDate(2015, 4, 3), QTime(2, 1, 0)));
        // Named one by one so that the archive's order is known.
        ASSERT_EQ(RunTool("zip", {"-q", "a.zip", "s/", "s/a.txt", "s/b.log", "s/sub/", "s/sub/c.txt"}, path()).exitCode,
                  0);
    }

    ZipPage page;
    QString statusText;
    int seenWhichFiles = -1;
    // By default Add, Extract and Comment confirm nothing, while Delete confirms with whatever
    // ExtractParam holds.
    std::function<void()> addDialog = [] {};
    std::function<void()> deleteDialog = [] { DeleteConfirmed = true; };
    std::function<void()> extractDialog = [] {};
    std::function<void()> commentDialog = [] {};

    // The Delete dialog confirmed with this choice: 0 the selected rows,
    // 1 every file, 2 the typed `spec`.
    void willDelete(int whichFiles, const QString &spec = QString())
    {
        // Sets the choice and the spec, then confirms.
        deleteDialog = [whichFiles, spec] {
            ExtractParam.WhichFiles = whichFiles;
            ExtractParam.FileSpec = spec;
            DeleteConfirmed = true;
        };
    }

    // The Extract dialog confirmed as offered, into `folder` with folder
    // names, over existing files when `overwrite`.
    void extractAsOfferedInto(const char *folder, bool overwrite = false)
    {
        // Leaves WhichFiles as the page offered it.
        extractDialog = [this, folder, overwrite] {
            ExtractParam.Folder = path(folder);
            ExtractParam.UseFolderNames = true;
            ExtractParam.Overwrite = overwrite;
            ExtractConfirmed = true;
        };
    }
};

} // namespace

TEST_F(ZipPageTest, OpenListsTheFilesOfAnArchiveWithTheirFigures)
{
    makeSample();
    // Before an archive is open, Add is off.
    EXPECT_FALSE(page.cmdZipAdd->isEnabled());
    open(archive());
    // Three files: the folder entries s/ and s/sub/ are not rows.
    EXPECT_EQ(statusText, QStringLiteral("Zip File %1 Opened with 3 Files").arg(archive()));
    // Column 0 is the name without its folder, and column 5 the folder.
    EXPECT_EQ(column(0), QStringList({"a.txt", "b.log", "c.txt"}));
    EXPECT_EQ(column(5), QStringList({"s/", "s/", "s/sub/"}));
    // Column 1 is the date and time set on a.txt and column 2 its size; columns 3 and 4 show it
    // was compressed.
    EXPECT_EQ(column(1).first(), QStringLiteral("2015-04-03 02:01:00"));
    EXPECT_EQ(column(2).first(), QStringLiteral("5000"));
    EXPECT_GT(column(3).first().toInt(), 50);
    EXPECT_LT(column(4).first().toInt(), 2500);
    EXPECT_TRUE(archiveButtonsEnabled());

    page.LVZip_ColumnClick(3); // by size, largest first
    EXPECT_EQ(column(0).first(), QStringLiteral("a.txt"));
}

TEST_F(ZipPageTest, OpeningAFileThatIsNoArchiveSaysSoAndChangesNothing)
{
    makeSample();
    open(archive());
    writeFile("not.zip", "plain text");
    // A second open, of a file that is not an archive.
    open(path("not.zip"));
    // One message names the file; the earlier archive's rows go and the commands turn off.
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_TRUE(answers.messages().first().contains("Could not open " + path("not.zip")));
    EXPECT_EQ(page.LVZip->rows().rowCount(), 0);
    EXPECT_FALSE(archiveButtonsEnabled());
    // The file is not written.
    EXPECT_EQ(readFile("not.zip"), QByteArray("plain text"));
}

TEST_F(ZipPageTest, NewOnAnExistingArchiveReplacesItAtTheFirstAdd)
{
    makeSample();
    const QByteArray before = readFile("a.zip");
    answers.saveAnswers.push_back(archive());
    answers.messageAnswers.push_back(MsgAnswer::Yes);
    page.cmdZipNew_Click();
    // An existing name is asked about first, and Yes is queued.
    EXPECT_EQ(answers.asked.back().text, QStringLiteral("File %1 Already exist, overwrite ?").arg(archive()));
    EXPECT_EQ(statusText, QStringLiteral("Zip File %1 Created").arg(archive()));
    // A new archive can take files but has none to delete.
    EXPECT_TRUE(page.cmdZipAdd->isEnabled());
    EXPECT_FALSE(page.cmdZipDelete->isEnabled());
    // The old archive stays on disk until something is written.
    EXPECT_EQ(readFile("a.zip"), before);

    writeFile("new.txt", "new");
    willAdd({"new.txt"});
    page.cmdZipAdd_Click();
    // The first add replaces it: only new.txt remains.
    EXPECT_EQ(entryNames(archive()), QStringList({"new.txt"}));
    EXPECT_EQ(column(0), QStringList({"new.txt"}));
    EXPECT_EQ(statusText, QStringLiteral("1 Added Files"));
}

TEST_F(ZipPageTest, NewAndOpenStartAtHomeThenWhereEachWasLastUsed)
{
    makeSample();
    const QString home = QDir::homePath() + u'/';
    // New answers with a path in made; the folder is made before the click.
    answers.saveAnswers.push_back(path("made/first.zip"));
    makeDir("made");
    page.cmdZipNew_Click();
    // The first dialog starts at the home folder.
    EXPECT_EQ(answers.asked.back().startFolder, home);
    // A plain name goes where the dialog was showing, never elsewhere.
    answers.saveAnswers.push_back(QStringLiteral("plain.zip"));
    // A name without a folder: the dialog starts in made, where the last New was, and the archive
    // is put there.
    page.cmdZipNew_Click();
    EXPECT_EQ(answers.asked.back().startFolder, path("made") + u'/');
    EXPECT_EQ(statusText, QStringLiteral("Zip File %1 Created").arg(path("made/plain.zip")));
    writeFile("new.txt", "new");
    willAdd({"new.txt"});
    page.cmdZipAdd_Click();
    EXPECT_EQ(entryNames(path("made/plain.zip")), QStringList({"new.txt"}));

    // Open remembers its own folder.
    open(archive());
    // Open keeps a folder apart from New: it starts at home the first time, and in the fixture's
    // folder after opening a.zip there.
    EXPECT_EQ(answers.asked.back().kind, ScriptedPrompter::Kind::OpenFile);
    EXPECT_EQ(answers.asked.back().startFolder, home);
    open(archive());
    EXPECT_EQ(answers.asked.back().startFolder, path() + u'/');
}

TEST_F(ZipPageTest, AfterNewOverAnArchiveThatNothingReplacedItsListedFilesStaySafe)
{
    makeSample();
    answers.saveAnswers.push_back(archive());
    answers.messageAnswers.push_back(MsgAnswer::Yes);
    // New over a.zip, agreed to; the old archive is still on disk.
    page.cmdZipNew_Click();
    // Freshen finds nothing to renew: the old archive stays and is listed.
    writeFile("new.txt", "new");
    ZipAddParamRecord freshen;
    // Action 1 is freshen: new.txt is not in the archive, so nothing is written and the old
    // archive stays.
    freshen.Action = 1;
    willAdd({"new.txt"}, freshen);
    page.cmdZipAdd_Click();
    // The page lists the old archive's files and keeps its commands.
    ASSERT_EQ(column(0), QStringList({"a.txt", "b.log", "c.txt"}));
    ASSERT_TRUE(archiveButtonsEnabled());

    makeDir("out");
    // Extract into out, then set a comment: both act on the old archive.
    extractDialog = [this] {
        ExtractParam.Folder = path("out");
        ExtractConfirmed = true;
    };
    page.cmdZipExtract_Click();
    commentDialog = [] {
        ZipComment = QStringLiteral("kept");
        CommentConfirmed = true;
    };
    page.cmdZipComment_Click();
    ASSERT_TRUE(QFileInfo::exists(archive()));
    // All five entries are still there after the comment.
    EXPECT_EQ(entryNames(archive()), QStringList({"s/", "s/a.txt", "s/b.log", "s/sub/", "s/sub/c.txt"}));
    EXPECT_EQ(column(0), QStringList({"a.txt", "b.log", "c.txt"}));

    // The rows shown are what the next add goes beside.
    willAdd({"new.txt"});
    // The next add goes beside the listed files.
    page.cmdZipAdd_Click();
    EXPECT_EQ(column(0), QStringList({"a.txt", "b.log", "c.txt", "new.txt"}));
}

TEST_F(ZipPageTest, NewAnsweredNoKeepsTheArchiveThatWasOpen)
{
    makeSample();
    open(archive());
    writeFile("other.zip", "x");
    answers.saveAnswers.push_back(path("other.zip"));
    answers.messageAnswers.push_back(MsgAnswer::No);
    // No to overwriting other.zip keeps the open archive and its three rows.
    page.cmdZipNew_Click();
    EXPECT_EQ(ZCL.Archive, archive());
    EXPECT_EQ(page.LVZip->rows().rowCount(), 3);
}

TEST_F(ZipPageTest, AddShowsWhatTheArchiveHoldsAndCountsWhatWentIn)
{
    makeSample();
    open(archive());
    writeFile("x.txt", "x");
    ZipAddParamRecord options;
    // Level 0 stores x.txt, so its column 3 is 0.
    options.Level = 0;
    willAdd({"x.txt", "missing.txt"}, options);
    page.cmdZipAdd_Click();
    // One message for the missing file; the status counts only x.txt.
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_TRUE(answers.messages().first().contains(path("missing.txt") + ": could not be added"));
    EXPECT_EQ(statusText, QStringLiteral("1 Added Files"));
    EXPECT_EQ(column(0), QStringList({"a.txt", "b.log", "c.txt", "x.txt"}));
    EXPECT_EQ(column(3).last(), QStringLiteral("0"));

    // A cancelled dialog runs nothing.
    addDialog = [] {};
    const QByteArray before = readFile("a.zip");
    // addDialog now confirms nothing, so the archive stays.
    page.cmdZipAdd_Click();
    EXPECT_EQ(readFile("a.zip"), before);
}

TEST_F(ZipPageTest, AddWithAPasswordAndFoldersAsTheDialogSays)
{
    answers.saveAnswers.push_back(archive());
    // No overwrite question: no file exists under the name.
    page.cmdZipNew_Click();
    writeFile("d/e/f.txt", "secret");
    ZipAddParamRecord options;
    // IncludeSubDir keeps folders: the entry name is the full path without its leading slash.
    options.IncludeSubDir = true;
    willAdd({"d/e/f.txt"}, options);
    // The page encrypts with the global password.
    ZipPassword = QStringLiteral("pw");
    page.cmdZipAdd_Click();
    const QString entry = QDir::cleanPath(path("d/e/f.txt")).mid(1);
    EXPECT_EQ(entryNames(archive()), QStringList({entry}));
    EXPECT_EQ(entryData(archive(), entry, "pw"), QByteArray("secret"));
    EXPECT_EQ(RunTool("unzip", {"-P", "pw", "-t", archive()}).exitCode, 0);
}

TEST_F(ZipPageTest, TheCommandsAreOffWhileARunGoesOn)
{
    makeSample();
    open(archive());
    // 3 MB of random bytes to add.
    writeFile("big.bin", RandomBytes(3 * 1024 * 1024));
    willAdd({"big.bin"});
    bool enabledDuringRun = true;
    int calls = 0;
    // The hook checks the page on each call during the run.
    ZipKeepAlive = [&] {
        ++calls;
        enabledDuringRun = enabledDuringRun && page.isEnabled();
    };
    page.cmdZipAdd_Click();
    // The hook is cleared before the checks.
    ZipKeepAlive = nullptr;
    // It was called, the page was off at every call, and it is on again after the run.
    EXPECT_GT(calls, 0);
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_TRUE(page.isEnabled());
}

TEST_F(ZipPageTest, DeleteWithNoRowSelectedAsksThenEmptiesTheArchive)
{
    makeSample();
    open(archive());
    const QByteArray before = readFile("a.zip");
    answers.messageAnswers.push_back(MsgAnswer::No);
    // No row selected: the page offers every file and marks NoSelection, then asks; No keeps the
    // archive.
    page.cmdZipDelete_Click();
    EXPECT_EQ(seenWhichFiles, 1);
    EXPECT_TRUE(ExtractParam.NoSelection);
    EXPECT_EQ(answers.asked.back().text, QStringLiteral("Remove every file of %1 ?").arg(archive()));
    EXPECT_EQ(readFile("a.zip"), before);

    answers.messageAnswers.push_back(MsgAnswer::Yes);
    // Yes removes the three files.
    page.cmdZipDelete_Click();
    EXPECT_EQ(page.LVZip->rows().rowCount(), 0);
    EXPECT_EQ(statusText, QStringLiteral("3 Files Deleted of Zip File"));
    // The folder entries stay, and so does an archive to work on.
    EXPECT_EQ(entryNames(archive()), QStringList({"s/", "s/sub/"}));
    EXPECT_TRUE(archiveButtonsEnabled());
}

TEST_F(ZipPageTest, DeleteOffersTheSelectedRowsEvenAfterAnEarlierAllFiles)
{
    makeSample();
    open(archive());
    ExtractParam.WhichFiles = 1; // left by an earlier delete of every file
    // With a row selected, the page offers the selection.
    selectRows({1});
    // This dialog confirms nothing.
    deleteDialog = [] {};
    page.cmdZipDelete_Click();
    EXPECT_EQ(seenWhichFiles, 0);
    EXPECT_FALSE(ExtractParam.NoSelection);

    // All Files chosen over a selection is asked too, No being the default.
    willDelete(1);
    // No answer is queued, and the archive stays as it was.
    const QByteArray before = readFile("a.zip");
    page.cmdZipDelete_Click();
    ASSERT_EQ(answers.count(ScriptedPrompter::Kind::Message), 1);
    EXPECT_EQ(answers.asked.back().buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(readFile("a.zip"), before);
}

TEST_F(ZipPageTest, ADeleteThatTakesEveryEntryAsksThenSaysTheArchiveIsGone)
{
    writeFile("a.txt", "a");
    writeFile("b.txt", "b");
    // zip -z reads the comment from standard input, up to a line holding a single dot.
    ASSERT_EQ(RunTool("zip", {"-q", "-z", "a.zip", "a.txt", "b.txt"}, path(), "the comment\n.\n").exitCode, 0);
    open(archive());
    const QByteArray before = readFile("a.zip");
    const QString question = QStringLiteral("Delete every entry of %1 ?\n\nAn archive without entries cannot stay: "
                                            "the archive file itself is removed, and its comment with it.")
                                 .arg(archive());
    // A typed wildcard that takes every entry, refused.
    willDelete(2, QStringLiteral("*"));
    // Nothing answers Yes, so the question ends the delete and both rows stay.
    page.cmdZipDelete_Click();
    ASSERT_EQ(answers.count(ScriptedPrompter::Kind::Message), 1);
    EXPECT_EQ(answers.asked.back().text, question);
    EXPECT_EQ(answers.asked.back().buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(readFile("a.zip"), before);
    EXPECT_EQ(page.LVZip->rows().rowCount(), 2);

    // Both rows selected: the same question; agreed to, the file goes.
    selectRows({0, 1});
    willDelete(0);
    // Yes this time.
    answers.messageAnswers.push_back(MsgAnswer::Yes);
    page.cmdZipDelete_Click();
    ASSERT_EQ(answers.count(ScriptedPrompter::Kind::Message), 2);
    EXPECT_EQ(answers.asked.back().text, question);
    EXPECT_FALSE(QFileInfo::exists(archive()));
    EXPECT_EQ(page.LVZip->rows().rowCount(), 0);
    // With the archive gone the commands turn off, and the status names the archive and the count.
    EXPECT_FALSE(archiveButtonsEnabled());
    EXPECT_EQ(statusText, QStringLiteral("Zip File %1 removed: its last 2 entries were deleted").arg(archive()));
}

TEST_F(ZipPageTest, DeleteSelectedRowsOrATypedWildcard)
{
    makeSample();
    open(archive());
    // Rows 0 and 2 are a.txt and c.txt.
    selectRows({0, 2});
    willDelete(0);
    page.cmdZipDelete_Click();
    EXPECT_FALSE(ExtractParam.NoSelection);
    EXPECT_EQ(column(0), QStringList({"b.log"}));
    // The folder entries stay.
    EXPECT_EQ(entryNames(archive()), QStringList({"s/", "s/b.log", "s/sub/"}));
    EXPECT_EQ(statusText, QStringLiteral("2 Files Deleted of Zip File"));

    // The wildcard matches b.log despite the case.
    willDelete(2, QStringLiteral("*.LOG"));
    // The last file of the archive: asked first.
    answers.messageAnswers.push_back(MsgAnswer::Yes);
    page.cmdZipDelete_Click();
    EXPECT_EQ(entryNames(archive()), QStringList({"s/", "s/sub/"}));
    // Only the second delete asked, since it took the last file.
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Message), 1);
}

TEST_F(ZipPageTest, ExtractEverythingOrTheTypedNames)
{
    makeSample();
    open(archive());
    makeDir("out");
    extractAsOfferedInto("out");
    // Nothing selected: every entry is extracted, and IncludeNames stays empty.
    page.cmdZipExtract_Click();
    EXPECT_EQ(seenWhichFiles, 1);
    EXPECT_TRUE(IncludeNames.isEmpty());
    EXPECT_EQ(statusText, QStringLiteral("3 Files Extracted of Zip File"));
    // Folders are made from the entry names.
    EXPECT_EQ(tree(path("out")), QStringList({"s/", "s/a.txt", "s/b.log", "s/sub/", "s/sub/c.txt"}));

    // Existing files: the question is answered No.
    answers.overwriteAnswers = {OverwriteNo};
    extractDialog = [this] {
        ExtractParam.Folder = path("out");
        ExtractParam.UseFolderNames = true;
        // A typed name, which IncludeNames then holds.
        ExtractParam.WhichFiles = 2;
        ExtractParam.FileSpec = QStringLiteral("s/sub/c.txt");
        ExtractConfirmed = true;
    };
    page.cmdZipExtract_Click();
    EXPECT_EQ(IncludeNames, QStringList({"s/sub/c.txt"}));
    // c.txt exists: the overwrite question is asked once, answered No, and nothing is extracted.
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Overwrite), 1);
    EXPECT_EQ(statusText, QStringLiteral("0 Files Extracted of Zip File"));
}

TEST_F(ZipPageTest, ExtractOffersTheSelectedRowsEvenAfterAnEarlierAllFiles)
{
    makeSample();
    open(archive());
    makeDir("out");
    // Overwrite is on, so a rerun with the same dialog could replace any file it extracts.
    extractAsOfferedInto("out", true);
    page.cmdZipExtract_Click(); // nothing selected: every entry
    EXPECT_EQ(seenWhichFiles, 1);
    writeFile("out/s/a.txt", "edited since");
    writeFile("out/s/sub/c.txt", "edited too");

    // Only b.log is selected.
    selectRows({1});
    page.cmdZipExtract_Click();
    EXPECT_EQ(seenWhichFiles, 0);
    EXPECT_FALSE(ExtractParam.NoSelection);
    // The edited files stay; only b.log was written.
    EXPECT_EQ(readFile("out/s/a.txt"), QByteArray("edited since"));
    EXPECT_EQ(readFile("out/s/sub/c.txt"), QByteArray("edited too"));
    EXPECT_EQ(readFile("out/s/b.log"), QByteArray("b"));
    EXPECT_EQ(statusText, QStringLiteral("1 Files Extracted of Zip File"));
}

TEST_F(ZipPageTest, CommentShowsTheStoredOneAndCancelChangesNothing)
{
    writeFile("c.txt", "c");
    // The comment comes through standard input, ended by the dot line.
    ASSERT_EQ(RunTool("zip", {"-q", "-z", "a.zip", "c.txt"}, path(), "Stored comment\nline 2\n.\n").exitCode, 0);
    open(archive());
    QString shown;
    // Only reads the comment shown, and confirms nothing.
    commentDialog = [&] { shown = ZipComment; };
    const QByteArray before = readFile("a.zip");
    page.cmdZipComment_Click();
    // Shown with CR LF and without the last line end.
    EXPECT_EQ(shown, QStringLiteral("Stored comment\r\nline 2"));
    EXPECT_EQ(readFile("a.zip"), before);

    // Confirmed with a \n line end.
    commentDialog = [] {
        ZipComment = QStringLiteral("New comment\nline 2");
        CommentConfirmed = true;
    };
    page.cmdZipComment_Click();
    ZipReader reader;
    ASSERT_TRUE(reader.open(archive()));
    // Stored with CR LF.
    EXPECT_EQ(reader.rawComment(), QByteArray("New comment\r\nline 2"));
}

TEST_F(ZipPageTest, ADropAfterADeleteAddsTheDroppedFilesWithTheirFolders)
{
    makeSample();
    open(archive());
    // A delete first, so the drop comes after it.
    willDelete(2, QStringLiteral("b.log"));
    page.cmdZipDelete_Click();
    writeFile("drop/one.txt", "1");
    writeFile("drop/in/two.txt", "2");
    writeFile("three.txt", "3");

    QMimeData data;
    // A folder and a file dropped together.
    data.setUrls({QUrl::fromLocalFile(path("drop")), QUrl::fromLocalFile(path("three.txt"))});
    QWidget *viewport = page.LVZip->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    // The list accepts the drag.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);

    const QString root = QDir::cleanPath(path()).mid(1);
    // three.txt and the folder's two files make three added.
    EXPECT_EQ(statusText, QStringLiteral("3 Added Files"));
    EXPECT_EQ(column(0), QStringList({"a.txt", "c.txt", "one.txt", "two.txt", "three.txt"}));
    // three.txt's row shows its folder: the fixture's folder without the leading slash.
    EXPECT_EQ(column(5).last(), root + u'/');
    // Dropped folders keep their inner folders.
    EXPECT_TRUE(entryNames(archive()).contains(root + "/drop/in/two.txt"));
}

namespace {

// Sends a drag enter and a drop at the same point with the same data; accepted tells whether the
// enter was taken, and the drop is sent either way.
void Drop(QWidget *viewport, const QList<QUrl> &urls, bool *accepted)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    *accepted = enter.isAccepted();
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
}

// The part of the left-out message after its count and before the example path.
const QString LeftOutText = QStringLiteral(
    "files were left out because their names are not valid UTF-8 and cannot be shown exactly, for example ");

} // namespace

TEST_F(ZipPageTest, AMovedAddLeavesOutANameThatIsNotUtf8AndNeverTouchesItsLookAlike)
{
    makeDir("pick");
    // A name byte that is not valid UTF-8.
    writeRawNamedFile("pick/a\xff.txt", "raw bytes");
    // A real file whose name is what the one above reads as.
    writeFile("pick/a\uFFFD.txt", "look-alike");
    writeFile("pick/b.txt", "b");
    answers.saveAnswers.push_back(archive());
    // A new archive, with no file on disk yet.
    page.cmdZipNew_Click();

    int rowsShown = 0;
    // The real add dialog, listing pick.
    page.ShowAddDialog = [&] {
        frmBrowseForZip dialog(&page);
        dialog.FTBrowseZip_FolderChanged(path("pick"));
        const ListViewModel &rows = dialog.LVZipAdd->rows();
        rowsShown = rows.rowCount();
        for (int i = 0; i < rows.rowCount(); ++i) {
            // Selects the raw-named row, known by its rawKey, and b.txt, but not the look-alike.
            if (!rows.row(i).rawKey.isEmpty() || rows.row(i).key == path("pick/b.txt"))
                dialog.LVZipAdd->selectionModel()->select(rows.index(i, 0),
                                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        dialog.cboAction->setCurrentIndex(2); // move
        QTest::mouseClick(dialog.cmdAdd, Qt::LeftButton);
    };
    page.cmdZipAdd_Click();

    EXPECT_EQ(rowsShown, 3); // the two names that read alike are two rows
    EXPECT_EQ(entryNames(archive()), QStringList({"b.txt"}));
    // b.txt is moved; neither of the others is touched.
    EXPECT_FALSE(QFile::exists(path("pick/b.txt")));
    EXPECT_EQ(readFile("pick/a\uFFFD.txt"), QByteArray("look-alike"));
    EXPECT_EQ(readRawNamedFile("pick/a\xff.txt"), QByteArray("raw bytes"));
    // One message, with the byte shown as \xFF.
    EXPECT_EQ(answers.messages(), QStringList{"1 " + LeftOutText + path("pick/a\\xFF.txt")});
    EXPECT_EQ(statusText, QStringLiteral("1 Added Files"));
}

TEST_F(ZipPageTest, ADropLeavesOutNamesThatAreNotUtf8AndSaysSoOnce)
{
    answers.saveAnswers.push_back(archive());
    page.cmdZipNew_Click();
    // The folder as bytes, to build URLs of raw names.
    const QByteArray folder = QFile::encodeName(dir());
    writeRawNamedFile("b\xfe.txt", "dropped alone");
    makeDir("drop");
    writeRawNamedFile("drop/a\xff.txt", "raw bytes");
    writeFile("drop/a\uFFFD.txt", "look-alike");

    // A drag of nothing but such a file is taken, to say why nothing goes in.
    bool accepted = false;
    Drop(page.LVZip->viewport(), {RawFileUrl(folder + "b\xfe.txt")}, &accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(answers.messages(), QStringList{"1 " + LeftOutText + path("b\\xFE.txt")});
    // Nothing goes in and no archive is created.
    EXPECT_FALSE(QFile::exists(archive()));
    EXPECT_EQ(statusText, QStringLiteral("0 Added Files"));

    // With a folder: its look-alike goes in once, as itself.
    answers.asked.clear();
    // The raw file, and a folder holding another raw name beside its look-alike.
    Drop(page.LVZip->viewport(), {RawFileUrl(folder + "b\xfe.txt"), QUrl::fromLocalFile(path("drop"))}, &accepted);
    const QString lookAlike = QDir::cleanPath(path("drop/a\uFFFD.txt")).mid(1);
    EXPECT_EQ(entryNames(archive()), QStringList{lookAlike});
    EXPECT_EQ(entryData(archive(), lookAlike), QByteArray("look-alike"));
    // Count 2 covers both raw names; the example is the dropped one.
    EXPECT_EQ(answers.messages(), QStringList{"2 " + LeftOutText + path("b\\xFE.txt")});
    EXPECT_EQ(statusText, QStringLiteral("1 Added Files"));
    // The only row is the look-alike's name.
    EXPECT_EQ(column(0), QStringList{"a\uFFFD.txt"});
}

TEST_F(ZipPageTest, EntriesWhoseNamesReadAlikeAreTwoRowsEachExtractedAndDeletedAlone)
{
    // "caf\x82.txt" is "café.txt" in the code page of DOS archives: the same
    // text as the UTF-8 name beside it, with the same size and date.
    makeDir("cp");
    writeRawNamedFile("cp/caf\x82.txt", "dos");
    writeFile("cp/caf\u00e9.txt", "utf");
    // Both files get the same time, and zip stores both.
    ASSERT_EQ(RunTool("/bin/sh", {"-c", "touch -d '2020-01-02 03:04:05' cp/* && cd cp && zip -q ../a.zip *"}, path())
                  .exitCode,
              0);
    open(archive());
    ASSERT_EQ(column(0), QStringList({"caf\u00e9.txt", "caf\u00e9.txt"}));
    // The DOS-named entry is the row with a rawKey.
    const int dosRow = page.LVZip->rows().row(0).rawKey.isEmpty() ? 1 : 0;
    EXPECT_EQ(page.LVZip->rows().row(dosRow).rawKey, QByteArray("caf\x82.txt"));

    makeDir("out");
    // Extracting that row writes it under its read name, with its own content.
    selectRows({dosRow});
    extractDialog = [this] {
        ExtractParam.Folder = path("out");
        ExtractParam.WhichFiles = 0;
        ExtractConfirmed = true;
    };
    page.cmdZipExtract_Click();
    EXPECT_EQ(tree(path("out")), QStringList({"caf\u00e9.txt"}));
    EXPECT_EQ(readFile("out/caf\u00e9.txt"), QByteArray("dos"));
    EXPECT_EQ(statusText, QStringLiteral("1 Files Extracted of Zip File"));

    // Deleting the other row leaves only the raw-named entry.
    selectRows({1 - dosRow});
    willDelete(0);
    page.cmdZipDelete_Click();
    EXPECT_EQ(statusText, QStringLiteral("1 Files Deleted of Zip File"));
    ZipReader reader;
    ASSERT_TRUE(reader.open(archive()));
    ASSERT_EQ(reader.entries().size(), 1u);
    EXPECT_EQ(reader.entries().front().rawName, QByteArray("caf\x82.txt"));
    EXPECT_EQ(page.LVZip->rows().rowCount(), 1);
    // No messages were shown.
    EXPECT_TRUE(answers.messages().isEmpty());
}

TEST_F(ZipPageTest, ADeleteThatTakesTheLastFileAsksHoweverItsEntriesWerePicked)
{
    makeSample(); // zip keeps the folders s/ and s/sub/ as entries of their own
    open(archive());
    const QByteArray before = readFile("a.zip");
    const QString question = QStringLiteral("Remove every file of %1 ?").arg(archive());

    // Every row selected, "Selected Files" confirmed: refused at the question.
    selectRows({0, 1, 2});
    // Every file selected: asked, with No as the default, and refused.
    willDelete(0);
    page.cmdZipDelete_Click();
    ASSERT_EQ(answers.count(ScriptedPrompter::Kind::Message), 1);
    EXPECT_EQ(answers.asked.back().text, question);
    EXPECT_EQ(answers.asked.back().buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(readFile("a.zip"), before);
    EXPECT_EQ(page.LVZip->rows().rowCount(), 3);

    // Typed names: two files go without a question, the last one asks.
    willDelete(2, QStringLiteral("*.txt"));
    // No question when two of the three files go.
    page.cmdZipDelete_Click();
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Message), 1);
    EXPECT_EQ(column(0), QStringList({"b.log"}));
    // b.log is the last file: asked, with Yes queued.
    willDelete(2, QStringLiteral("b.log"));
    answers.messageAnswers.push_back(MsgAnswer::Yes);
    page.cmdZipDelete_Click();
    ASSERT_EQ(answers.count(ScriptedPrompter::Kind::Message), 2);
    EXPECT_EQ(answers.asked.back().text, question);
    EXPECT_EQ(answers.asked.back().buttons, MsgButtons::YesNoDefaultNo);
    // The folder entries remain.
    EXPECT_EQ(entryNames(archive()), QStringList({"s/", "s/sub/"}));
    EXPECT_EQ(statusText, QStringLiteral("1 Files Deleted of Zip File"));
    // What is left is still an archive to work on.
    EXPECT_TRUE(archiveButtonsEnabled());
}

TEST_F(ZipPageTest, AnArchiveOfFolderEntriesAloneCanBeWorkedOn)
{
    makeDir("e/f");
    makeDir("e/g");
    // Only folder entries, with a comment.
    ASSERT_EQ(RunTool("zip", {"-q", "-r", "-z", "a.zip", "e"}, path(), "folders only\n.\n").exitCode, 0);
    open(archive());
    // 0 files listed, yet every command is on.
    EXPECT_EQ(statusText, QStringLiteral("Zip File %1 Opened with 0 Files").arg(archive()));
    EXPECT_TRUE(archiveButtonsEnabled());

    // Extracting makes the folders.
    makeDir("out");
    extractAsOfferedInto("out");
    page.cmdZipExtract_Click();
    EXPECT_EQ(seenWhichFiles, 1);
    EXPECT_EQ(tree(path("out")), QStringList({"e/", "e/f/", "e/g/"}));

    // The comment can be read.
    QString shown;
    commentDialog = [&] { shown = ZipComment; };
    page.cmdZipComment_Click();
    EXPECT_EQ(shown, QStringLiteral("folders only"));

    // Files can be added.
    writeFile("x.txt", "x");
    willAdd({"x.txt"});
    page.cmdZipAdd_Click();
    EXPECT_EQ(entryNames(archive()), QStringList({"e/", "e/f/", "e/g/", "x.txt"}));
    // Rows show files only.
    EXPECT_EQ(column(0), QStringList({"x.txt"}));
}

TEST_F(ZipPageTest, ANewArchiveWhoseFirstAddWroteNothingCanStillTakeFiles)
{
    answers.saveAnswers.push_back(archive());
    page.cmdZipNew_Click();
    // The file does not exist, so nothing is written.
    willAdd({"missing.txt"});
    page.cmdZipAdd_Click();
    // No archive yet: Add stays on and Comment is off.
    ASSERT_FALSE(QFileInfo::exists(archive()));
    EXPECT_TRUE(page.cmdZipAdd->isEnabled());
    EXPECT_FALSE(page.cmdZipComment->isEnabled());
    writeFile("x.txt", "x");
    willAdd({"x.txt"});
    // The next add creates it.
    page.cmdZipAdd_Click();
    EXPECT_EQ(entryNames(archive()), QStringList({"x.txt"}));
}

TEST_F(ZipPageTest, AllFilesOfAnArchiveOfFoldersAloneTakesItsFoldersAndTheArchiveAfterAQuestion)
{
    makeDir("e/f");
    ASSERT_EQ(RunTool("zip", {"-q", "-r", "a.zip", "e"}, path()).exitCode, 0);
    open(archive());
    ASSERT_TRUE(page.cmdZipDelete->isEnabled());
    answers.messageAnswers.push_back(MsgAnswer::Yes);
    page.cmdZipDelete_Click(); // nothing selected: All Files as offered
    EXPECT_EQ(seenWhichFiles, 1);
    ASSERT_EQ(answers.count(ScriptedPrompter::Kind::Message), 1);
    // The question is the one for deleting every entry.
    EXPECT_TRUE(answers.asked.back().text.startsWith(QStringLiteral("Delete every entry of %1 ?").arg(archive())));
    // The archive file is gone.
    EXPECT_FALSE(QFileInfo::exists(archive()));
    // An archive emptied by a delete is gone: New or Open comes next.
    EXPECT_FALSE(page.cmdZipAdd->isEnabled());
    EXPECT_FALSE(page.cmdZipDelete->isEnabled());
    EXPECT_FALSE(page.cmdZipExtract->isEnabled());
    EXPECT_FALSE(page.cmdZipComment->isEnabled());
}

TEST_F(ZipPageTest, Zip64SizesAreShownWholeAndSortAsNumbers)
{
    // Hand-made entries claiming Zip64 sizes; 0xFFFFFFFFFFFFFFFF is 2^64 - 1.
    HandMadeEntry huge("huge.bin", "data");
    huge.claimedSize = 0xFFFFFFFFFFFFFFFF;
    huge.zip64Size = true;
    HandMadeEntry big("big.bin", "x");
    big.claimedSize = 5000000000;
    big.zip64Size = true;
    writeFile("a.zip", HandMadeArchive({big, huge, HandMadeEntry("small.txt", "small")}, true));
    open(archive());
    // Shown as whole unsigned numbers: 18446744073709551615 for the largest.
    EXPECT_EQ(column(2), QStringList({"5000000000", "18446744073709551615", "5"}));
    EXPECT_EQ(column(4), QStringList({"1", "4", "5"}));
    EXPECT_EQ(column(3), QStringList({"100", "100", "0"}));
    page.LVZip_ColumnClick(3); // by size, largest first
    // Sorted by number, not text: descending as text, "5000000000" would lead; by number huge.bin
    // does.
    EXPECT_EQ(column(0), QStringList({"huge.bin", "big.bin", "small.txt"}));
}

TEST_F(ZipPageTest, AnEntryWithoutADateShowsNone)
{
    HandMadeEntry zero("zero.txt", "zero");
    // A zero DOS date and time.
    zero.dosDate = 0;
    zero.dosTime = 0;
    writeFile("a.zip", HandMadeArchive({zero, HandMadeEntry("dated.txt", "dated")}));
    open(archive());
    EXPECT_EQ(column(0), QStringList({"zero.txt", "dated.txt"}));
    // Its date cell is empty, while the other shows 2021-03-07 14:00:00.
    EXPECT_EQ(column(1), QStringList({"", "2021-03-07 14:00:00"}));
}

TEST_F(ZipPageTest, FilesDraggedOnTheListBeforeNewOrOpenAreRefused)
{
    writeFile("x.txt", "x");
    bool accepted = true;
    // No archive open: the drop is refused and nothing is asked.
    Drop(page.LVZip->viewport(), {QUrl::fromLocalFile(path("x.txt"))}, &accepted);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(answers.asked.empty());

    answers.saveAnswers.push_back(archive());
    page.cmdZipNew_Click();
    // After New it is accepted, and the file goes in with its folders.
    Drop(page.LVZip->viewport(), {QUrl::fromLocalFile(path("x.txt"))}, &accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(entryNames(archive()), QStringList({QDir::cleanPath(path("x.txt")).mid(1)}));
}

TEST_F(ZipPageTest, ALongListingIsListedInArchiveOrderEachEntryOnceWithItsFigures)
{
    QList<HandMadeEntry> entries;
    // 5000 entries in 50 folders, with sizes 0 to 6.
    for (int i = 0; i < 5000; ++i)
        entries << HandMadeEntry(QStringLiteral("d%1/f%2.%3").arg(i / 100).arg(i).arg(i % 2 ? "txt" : "jpg").toUtf8(),
                                 QByteArray(i % 7, 'x'));
    // The same name, size and date again is the same file; another size is another.
    entries << HandMadeEntry("d0/f0.jpg", "") << HandMadeEntry("d0/f0.jpg", "longer");
    // The first extra entry matches f0.jpg in name, size and date and is left out; the second, 6
    // bytes, becomes a row.
    writeFile("a.zip", HandMadeArchive(entries));
    open(archive());
    // 5000 plus the longer duplicate.
    ASSERT_EQ(page.LVZip->rows().rowCount(), 5001);
    const ListViewModel &rows = page.LVZip->rows();
    // Rows checked at the start, middle and end keep archive order.
    for (int i : {0, 1, 2048, 4095, 4999}) {
        SCOPED_TRACE(i);
        const ListRow &row = rows.row(i);
        EXPECT_EQ(row.key, QStringLiteral("d%1/f%2.%3").arg(i / 100).arg(i).arg(i % 2 ? "txt" : "jpg"));
        EXPECT_EQ(row.cells, QStringList({QStringLiteral("f%1.%2").arg(i).arg(i % 2 ? "txt" : "jpg"),
                                          "2021-03-07 14:00:00", QString::number(i % 7), "0",
                                          QString::number(i % 7), QStringLiteral("d%1/").arg(i / 100)}));
        EXPECT_TRUE(row.icon.isValid());
    }
    // Row 5000 is the longer duplicate.
    EXPECT_EQ(rows.row(5000).key, QStringLiteral("d0/f0.jpg"));
    EXPECT_EQ(rows.row(5000).cells[2], QStringLiteral("6"));
    EXPECT_EQ(statusText, QStringLiteral("Zip File %1 Opened with 5001 Files").arg(archive()));
}
