/*
 * Tests for the split page, driving it through its buttons, labels, keys, drag and drop and
 * accessibility interface, then checking its option fields, info panel, messages, recent folder
 * list and written files. Each test gets a fixture that puts the page in a host widget above a
 * label named StatusPanel, which echoes every StatusTextChanged signal so tests can read the
 * status text. A ScriptedPrompter stands in for dialogs and message boxes: tests queue the file
 * and folder answers, and an empty queue acts as a cancelled dialog. It also records each question
 * asked, with its start folder, message and icon, for checking afterwards.
 */
#include "split/ui/SplitPage.h"
#include "split/ui/ChoiceLabel.h"
#include "split/ui/PathLabel.h"
#include "common/core/FileDialogs.h"
#include "common/core/ProgramFolders.h"
#include "support/ScriptedPrompter.h"
#include "common/ui/FileDrag.h"
#include "common/ui/LateBound.h"
#include "common/ui/modListView.h"
#include "platform/settings/RecentList.h"
#include "support/FileContent.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

using namespace ardl;
using namespace ardl::test;

namespace {

// Each test starts from fresh captions and defaults, an empty temporary folder holding in/ for
// sources and out/ for output, and a prompter with nothing queued.
class SplitPageTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // Clears the remembered dialog folders first, so the first Add File dialog opens at the
        // home folder as AddFileOpensAtHome expects and not where an earlier test left off.
        ForgetFileDialogFolders();
        host.resize(900, 600);
        auto *layout = new QVBoxLayout(&host);
        page = new SplitPage;
        layout->addWidget(page);
        status = new QLabel;
        status->setObjectName(QStringLiteral("StatusPanel"));
        layout->addWidget(status);
        // Captions are loaded before the recent list and the defaults, so SetDefaults sees the
        // finished widgets and the destination box already holds the saved folders under
        // Split\Dir, at most 10.
        page->LoadCaptions();
        LoadRecentList(page->txtDstFile, QStringLiteral("Split\\Dir"), 10);
        page->SetDefaults();
        // Connected after SetDefaults, so the label shows only the status texts that the tests
        // themselves cause.
        QObject::connect(page, &SplitPage::StatusTextChanged, status, &QLabel::setText);
        // The trailing slash matches the text the page puts in the destination box, so the
        // recent-list comparisons can use out as it stands.
        out = makeDir(QStringLiteral("out")) + u'/';
    }

    QString file(const QString &name, qint64 length)
    {
        // Writes the file under in/, filling it with a pattern seeded by its length so files of
        // different sizes differ in content, and returns its full path.
        return writeFile(QStringLiteral("in/") + name, PatternBytes(length, quint32(length)));
    }

    void add(const QStringList &paths)
    {
        // The answer is queued before the click, because the page asks the prompter during the
        // click; an empty list is a dialog closed with nothing chosen.
        answers.openAnswers.push_back(paths);
        page->cmdOpenFile->click();
    }

    void clickLabel(QLabel *label) { QTest::mouseClick(label, Qt::LeftButton); }

    // Lists files only, sorted by name, so the expected outputs can be written in alphabetical
    // order.
    QStringList outEntries() const { return QDir(out).entryList(QDir::Files, QDir::Name); }

    ScriptedPrompter answers;
    // Declared after answers, so answers is built before scoped takes it and outlives it when the
    // fixture is torn down, since members are destroyed in reverse order.
    ScopedPrompter scoped{answers};
    // The layout makes host the parent of page and status, so host deletes both and the two raw
    // pointers need no cleanup.
    QWidget host;
    SplitPage *page = nullptr;
    QLabel *status = nullptr;
    QString out;
};

} // namespace

// Pins the caption texts and the start state: split by size with the 1.44 preset, byte unit,
// custom size 0, both rates 44000, and every button that needs a listed file disabled.
TEST_F(SplitPageTest, CaptionsAndStartSettings)
{
    EXPECT_EQ(page->optSize->text(), QStringLiteral("Split by Size"));
    EXPECT_EQ(page->optPart->text(), QStringLiteral("Num of Part"));
    EXPECT_EQ(page->lblBy->text(), QStringLiteral("or by"));
    EXPECT_EQ(page->fraSplitSize->title(), QStringLiteral("Size of Each Part"));
    EXPECT_EQ(page->fraSplitPart->title(), QStringLiteral("Number of Parts"));
    EXPECT_EQ(page->opt144->text(), QStringLiteral("1.44 Kb"));
    EXPECT_EQ(page->lblH->text(), QStringLiteral("Hour"));
    EXPECT_EQ(page->chkExe->text(), QStringLiteral("&Include Exe File on First Split file for Merging"));
    EXPECT_EQ(page->chkDeleteFileAfterSplit->text(), QStringLiteral("&Delete Original file after Splitting"));
    EXPECT_EQ(page->cmdSplit->text(), QStringLiteral("&Split File"));
    EXPECT_EQ(page->fraSplitSourceFile->title(), QStringLiteral("Source Files"));
    EXPECT_EQ(page->fraSplitDestFolder->title(), QStringLiteral("Destination Folder"));
    EXPECT_EQ(page->lblNumberFileSplit->text(), QStringLiteral("Number of File to Split :"));

    EXPECT_TRUE(page->optSize->isChecked());
    EXPECT_TRUE(page->opt144->isChecked());
    EXPECT_FALSE(page->fraSplitPart->isEnabled());
    EXPECT_TRUE(page->fraSplitSize->isEnabled());
    EXPECT_EQ(page->txtBps->text(), QStringLiteral("44000"));
    EXPECT_EQ(page->txtDown->text(), QStringLiteral("44000"));
    EXPECT_EQ(page->Options.SplitBy, SplitBySize);
    EXPECT_EQ(page->Options.SizeMode, SizeMode144);
    EXPECT_EQ(page->Options.SizeUnit, UnitBytes);
    EXPECT_EQ(page->Options.CustomSize, 0);
    for (QPushButton *b : {page->cmdRemoveFile, page->cmdRemoveAll, page->cmdSplit})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(page->lblInfo1->text(), QStringLiteral("0"));

    // Each value stands 45 twips (3 pixels) right of its caption.
    EXPECT_EQ(page->lblInfo6->x(), page->lblFileOrgSize->x() + page->lblFileOrgSize->width() + 3);
    // At 15 twips per pixel the 45-twip gap is 3 pixels; the check runs for the count line and the
    // size line, each against the right edge of its caption.
    EXPECT_EQ(page->lblInfo1->x(), page->lblNumberFileSplit->x() + page->lblNumberFileSplit->width() + 3);
}

TEST_F(SplitPageTest, AddFileOpensAtHomeThenWhereTheLastFileWasChosen)
{
    const QString first = file(QStringLiteral("a.bin"), 10);
    add({first});
    ASSERT_EQ(answers.count(ScriptedPrompter::Kind::OpenFile), 1);
    // With no folder remembered the dialog opens at home; once a file is chosen, the next dialog
    // opens in that file's folder, even when the dialog was cancelled, and never in the program's
    // data folder.
    EXPECT_EQ(answers.asked.back().startFolder, QDir::homePath() + u'/');
    add({});
    EXPECT_EQ(answers.asked.back().startFolder, path(QStringLiteral("in")) + u'/');
    EXPECT_NE(answers.asked.back().startFolder, DataFolder());
}

TEST_F(SplitPageTest, TheSizeBandKeepsToTheBottomAndSplitToTheRight)
{
    // Two window sizes, one smaller and one larger, show the positions follow the page edges on
    // resize instead of staying where they were first laid out.
    for (const QSize size : {QSize(700, 520), QSize(1100, 800)}) {
        host.resize(size);
        host.show();
        QCoreApplication::processEvents();
        const int h = page->height();
        // 2370 twips over 15 twips per pixel is 158 pixels above the bottom; 270 is 18 and 1425 is
        // 95 in the same way.
        EXPECT_EQ(page->fraSplitSize->y(), h - 158);               // 2370 twips
        EXPECT_EQ(page->lblBy->y(), page->fraSplitSize->y() + 18); // 270 twips
        EXPECT_EQ(page->cmdSplit->x(), page->width() - 95);        // 1425 twips
        EXPECT_LE(page->cmdSplit->geometry().bottom(), h);
        EXPECT_LE(page->fraInfo->geometry().right(), page->width());
        // The destination frame must end above the size band, so growing the band from the bottom
        // never covers it.
        EXPECT_LT(page->fraSplitDestFolder->geometry().bottom(), page->fraSplitSize->y());
    }
}

TEST_F(SplitPageTest, SizeHandlersKeepTheOptionsInStep)
{
    page->opt720->click();
    EXPECT_EQ(page->Options.SizeMode, SizeMode720);
    page->optDownload->click();
    EXPECT_EQ(page->Options.SizeMode, SizeModeDownload);
    page->optPart->click();
    EXPECT_EQ(page->Options.SplitBy, SplitByParts);
    EXPECT_TRUE(page->fraSplitPart->isEnabled());
    EXPECT_FALSE(page->fraSplitSize->isEnabled());
    page->optSize->click();
    EXPECT_EQ(page->Options.SplitBy, SplitBySize);
    EXPECT_FALSE(page->fraSplitPart->isEnabled());

    // A unit picks the custom size and cuts it to the digits it allows.
    page->txtSize->setText(QStringLiteral("123456789"));
    EXPECT_EQ(page->Options.CustomSize, 123456789);
    clickLabel(page->lblKb);
    EXPECT_TRUE(page->optOthers->isChecked());
    // The Kb unit allows 6 digits, so 123456789 keeps its first six, 123456; Mb allows 3, giving
    // 123. The cut text is also the new CustomSize.
    EXPECT_EQ(page->txtSize->text(), QStringLiteral("123456"));
    EXPECT_EQ(page->txtSize->maxLength(), 6);
    EXPECT_EQ(page->Options.SizeMode, SizeModeCustom);
    EXPECT_EQ(page->Options.SizeUnit, UnitKb);
    EXPECT_EQ(page->Options.CustomSize, 123456);
    clickLabel(page->lblMb);
    EXPECT_EQ(page->txtSize->text(), QStringLiteral("123"));
    EXPECT_EQ(page->Options.SizeUnit, UnitMb);
    // Only the unit in use is bold, so switching units must also clear the bold on the one left.
    EXPECT_TRUE(page->lblMb->font().bold());
    EXPECT_FALSE(page->lblKb->font().bold());
}

// The units are a set of options for the keyboard too: Tab stops at the one
// in use, Space takes it, the arrows choose the others round the set, and a
// screen reader hears option buttons. A click leaves the focus where it was.
TEST_F(SplitPageTest, TheUnitsAreChosenWithTheKeyboard)
{
    // Needs a real, active window, since focus changes and key events only reach widgets in the
    // active window.
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    page->txtSize->setText(QStringLiteral("123456789"));
    page->txtSize->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->txtSize->hasFocus(); }, 10000));
    QTest::keyClick(page->txtSize, Qt::Key_Tab);
    // Tab from the size box lands on Bytes, the unit in use, while the 1.44 preset is still
    // chosen; Space then takes it and moves to the custom size.
    ASSERT_EQ(QApplication::focusWidget(), page->lblBytes);
    ASSERT_TRUE(page->opt144->isChecked());
    QTest::keyClick(page->lblBytes, Qt::Key_Space);
    EXPECT_TRUE(page->optOthers->isChecked());
    EXPECT_EQ(page->Options.SizeMode, SizeModeCustom);

    // Right moves focus and choice together to Kb, and the text is cut to Kb's 6 digits: 123456789
    // becomes 123456.
    QTest::keyClick(page->lblBytes, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), page->lblKb);
    EXPECT_EQ(page->Options.SizeUnit, UnitKb);
    EXPECT_EQ(page->txtSize->text(), QStringLiteral("123456"));
    EXPECT_TRUE(page->lblKb->font().bold());
    QTest::keyClick(page->lblKb, Qt::Key_Down);
    // Down from Kb goes to Mb, the last unit; Right from Mb wraps round to Bytes, and Left from
    // Bytes wraps back to Mb. The text is now 123, Mb's 3 digits, and going back to Bytes never
    // lengthens it again.
    QTest::keyClick(page->lblMb, Qt::Key_Right);   // round to the first
    EXPECT_EQ(page->Options.SizeUnit, UnitBytes);
    QTest::keyClick(page->lblBytes, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), page->lblMb);
    EXPECT_EQ(page->Options.SizeUnit, UnitMb);
    EXPECT_EQ(page->txtSize->text(), QStringLiteral("123"));

    // Tab goes on past the set, and back into it at the unit in use.
    QTest::keyClick(page->lblMb, Qt::Key_Tab);
    // Tab leaves the set for the hour box; Backtab comes back at Mb, the unit in use, not at the
    // first label.
    EXPECT_EQ(QApplication::focusWidget(), page->txtH);
    QTest::keyClick(page->txtH, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), page->lblMb);

    // The unit labels report themselves as radio buttons with the unit as their name, and their
    // press action chooses the unit just as a click does.
    QAccessibleInterface *kb = QAccessible::queryAccessibleInterface(page->lblKb);
    ASSERT_NE(kb, nullptr);
    EXPECT_EQ(kb->role(), QAccessible::RadioButton);
    EXPECT_EQ(kb->text(QAccessible::Name), QStringLiteral("Kb"));
    EXPECT_FALSE(kb->state().checked);
    ASSERT_NE(kb->actionInterface(), nullptr);
    kb->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(page->Options.SizeUnit, UnitKb);
    EXPECT_TRUE(kb->state().checked);

    // After a mouse click on a unit label, focus stays in the size box, where it was before.
    page->txtSize->setFocus(Qt::MouseFocusReason);
    clickLabel(page->lblBytes);
    EXPECT_EQ(page->Options.SizeUnit, UnitBytes);
    EXPECT_EQ(QApplication::focusWidget(), page->txtSize);
}

// With the size frame greyed (split by number of parts), or the page during
// a run, the unit labels and the spinner's slide are out of reach: a click
// through the window changes no setting and cuts no typed size.
TEST_F(SplitPageTest, GreyedSettingsIgnoreClicks)
{
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QWindow *window = host.windowHandle();
    // Presses, drags 120 pixels right and releases, all through the window, so both a plain click
    // and a slide reach whatever widget is under the pointer.
    auto clickAt = [&](QWidget *widget, QPoint at) {
        const QPoint inHost = widget->mapTo(&host, at);
        QTest::mousePress(window, Qt::LeftButton, {}, inHost);
        QTest::mouseMove(window, inHost + QPoint(120, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, inHost + QPoint(120, 0));
    };
    page->txtSize->setText(QStringLiteral("123456789"));
    page->optPart->click();
    // In parts mode the size frame is disabled, so a click on Mb must not cut the text to 3 digits
    // or change the mode or unit.
    ASSERT_FALSE(page->lblMb->isEnabled());
    clickAt(page->lblMb, QPoint(2, 2));
    EXPECT_EQ(page->txtSize->text(), QStringLiteral("123456789"));
    EXPECT_TRUE(page->opt144->isChecked());
    EXPECT_EQ(page->Options.SizeMode, SizeMode144);
    EXPECT_EQ(page->Options.SizeUnit, UnitBytes);
    EXPECT_EQ(page->Options.SplitBy, SplitByParts);

    page->optSize->click();
    // Back in size mode the parts spinner is disabled in its turn; a slide on its button must
    // leave partCount at its start value of 2.
    ASSERT_FALSE(page->UDSPart->isEnabled());
    QWidget *slideButton = page->UDSPart->findChild<QWidget *>(QStringLiteral("picBouton"));
    ASSERT_NE(slideButton, nullptr);
    clickAt(slideButton, QPoint(3, 5));
    EXPECT_EQ(page->settings().partCount, 2);
}

TEST_F(SplitPageTest, NumberBoxesTakeDigitsAndFallBackToTheirDefaults)
{
    // Clearing a box puts its default back: 44000 for both rates, 0 for the hour and the custom
    // size.
    page->txtBps->clear();
    EXPECT_EQ(page->txtBps->text(), QStringLiteral("44000"));
    page->txtDown->clear();
    EXPECT_EQ(page->txtDown->text(), QStringLiteral("44000"));
    page->txtH->clear();
    EXPECT_EQ(page->txtH->text(), QStringLiteral("0"));
    page->txtSize->clear();
    EXPECT_EQ(page->txtSize->text(), QStringLiteral("0"));

    page->txtM->selectAll();
    // Only the digits typed are kept, so 1a-2.5e leaves 1, 2 and 5, giving 125.
    QTest::keyClicks(page->txtM, QStringLiteral("1a-2.5e"));
    EXPECT_EQ(page->txtM->text(), QStringLiteral("125"));
}

TEST_F(SplitPageTest, AddRemoveAndThePanel)
{
    const QString a = file(QStringLiteral("a.bin"), 3000000);
    const QString b = file(QStringLiteral("b.bin"), 10);
    const QString c = file(QStringLiteral("c.bin"), 0);
    // gone.bin does not exist and is left out without a message; the zero-byte c.bin is still
    // listed, and the order given is kept.
    add({a, b, path(QStringLiteral("in/gone.bin")), c});
    EXPECT_EQ(page->sourceFiles(), (QStringList{a, b, c}));
    EXPECT_EQ(page->lstSourceFile->currentRow(), 0);
    for (QPushButton *button : {page->cmdRemoveFile, page->cmdRemoveAll, page->cmdSplit})
        EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(page->lblInfo1->text(), QStringLiteral("3"));
    EXPECT_EQ(page->lblInfo3->text(), a);
    EXPECT_EQ(page->lblInfo3->toolTip(), a);
    EXPECT_EQ(page->lblInfo6->text(), QStringLiteral("3000000"));
    // The panel follows the selected row, which is the first one: 3000000 bytes at 1456128 per
    // part needs 3 parts, since two hold only 2912256.
    EXPECT_EQ(page->lblInfo4->text(), QStringLiteral("1456128  (Max : 1456128)"));
    EXPECT_EQ(page->lblInfo5->text(), QStringLiteral("3"));
    // One 1456128-byte part at 44000 bits per second takes 264.75 seconds; 4 m 24 s is the whole
    // 264 seconds.
    EXPECT_EQ(page->lblInfo7->text(), QStringLiteral("0 h 4 m 24 s"));

    // Cancelling the dialog changes nothing.
    page->cmdOpenFile->click();
    EXPECT_EQ(page->sourceFiles().size(), 3);
    EXPECT_EQ(page->lblInfo3->text(), a);

    page->lstSourceFile->setCurrentRow(1);
    EXPECT_EQ(page->lblInfo6->text(), QStringLiteral("10"));
    page->cmdRemoveFile->click();
    EXPECT_EQ(page->sourceFiles(), (QStringList{a, c}));
    // Removing row 1 moves the selection to the entry that took its place, c.bin, whose 0 bytes
    // give 0 parts and a part size of 0, while Max still shows the preset.
    EXPECT_EQ(page->lblInfo3->text(), c); // the next entry takes the selection
    EXPECT_EQ(page->lblInfo5->text(), QStringLiteral("0"));
    EXPECT_EQ(page->lblInfo4->text(), QStringLiteral("0  (Max : 1456128)"));

    // Nothing selected: nothing removed, the panel still refreshed.
    page->lstSourceFile->setCurrentRow(-1);
    page->lstSourceFile->clearSelection();
    page->cmdRemoveFile->click();
    EXPECT_EQ(page->sourceFiles().size(), 2);
    EXPECT_EQ(page->lblInfo3->text(), QString());

    page->cmdRemoveAll->click();
    EXPECT_TRUE(page->sourceFiles().isEmpty());
    EXPECT_EQ(page->lblInfo1->text(), QStringLiteral("0"));
    EXPECT_EQ(page->lblInfo6->text(), QString());
    EXPECT_FALSE(page->cmdSplit->isEnabled());
}

TEST_F(SplitPageTest, ByNumberAndTheSpinner)
{
    add({file(QStringLiteral("ten.bin"), 10)});
    page->optPart->click();
    // The value is set through the property, which sends no focus change, so the FocusOut event
    // below is what makes the panel refresh. Ten bytes in four parts gives parts of 3 bytes,
    // rounded up from 2.5.
    SetProp(page->UDSPart, "Value", 4);
    // The panel follows the spinner when it takes or leaves the focus.
    QFocusEvent focus(QEvent::FocusOut);
    QCoreApplication::sendEvent(page->UDSPart, &focus);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->lblInfo4->text(), QStringLiteral("3  (Max : 3)"));
    EXPECT_EQ(page->lblInfo5->text(), QStringLiteral("4"));
    EXPECT_EQ(page->settings().partCount, 4);
}

TEST_F(SplitPageTest, DroppedFilesAndFoldersAreListedAndReadyToSplit)
{
    file(QStringLiteral("dir/one.txt"), 5);
    file(QStringLiteral("dir/sub/two.txt"), 6);
    const QString single = file(QStringLiteral("single.bin"), 7);
    QMimeData text;
    text.setText(QStringLiteral("just text"));
    // A drag carrying only text is refused, so the list accepts only file URLs.
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(page->lstSourceFile->viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(path(QStringLiteral("in/dir"))), QUrl::fromLocalFile(single)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(page->lstSourceFile->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // A drag that offers copy and move is accepted as copy, so the drag source is never told to
    // move or delete its files.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(page->lstSourceFile->viewport(), &drop);
    // The dropped folder is replaced by all the files under it, subfolders included and in order,
    // ahead of the single file dropped after it; the panel shows the first file, of 5 bytes.
    EXPECT_EQ(page->sourceFiles(), (QStringList{path(QStringLiteral("in/dir/one.txt")),
                                                path(QStringLiteral("in/dir/sub/two.txt")), single}));
    EXPECT_TRUE(page->cmdSplit->isEnabled());
    EXPECT_EQ(page->lblInfo1->text(), QStringLiteral("3"));
    EXPECT_EQ(page->lblInfo6->text(), QStringLiteral("5"));

    // Dragged out: the selected entry, as a file.
    page->lstSourceFile->setCurrentRow(2);
    // Dragging out offers only the selected entry; turning it into drag data and reading it back
    // yields that one path.
    EXPECT_EQ(page->lstSourceFile_OLESetData(), QStringList{single});
    std::unique_ptr<QMimeData> data(FileListData(page->lstSourceFile_OLESetData()));
    EXPECT_EQ(DroppedPaths(data.get()), QStringList{single});
}

TEST_F(SplitPageTest, ADroppedFolderLeavesOutNamesThatAreNotUtf8)
{
    makeDir(QStringLiteral("in/dir"));
    // The name is written as raw bytes, and 0xFF cannot appear in UTF-8.
    writeRawNamedFile("in/dir/bad\xff.bin");
    // A real file whose name reads like the one above once that is decoded.
    const QString lookalike = file(QStringLiteral("dir/bad\uFFFD.bin"), 5);
    // The bad name is left out even though its decoded form matches the lookalike exactly, so
    // files are never picked by decoded name. The status gives the count and one example, with the
    // raw byte written as \xFF.
    page->lstSourceFile_OLEDragDrop({path(QStringLiteral("in/dir"))});
    EXPECT_EQ(page->sourceFiles(), QStringList{lookalike});
    EXPECT_EQ(status->text(), QStringLiteral("1 files were left out because their names are not valid UTF-8 and "
                                             "cannot be shown exactly, for example ")
                                  + path(QStringLiteral("in/dir/bad\\xFF.bin")));

    // A dropped file of such a name, alone: the drop is taken, to say so.
    writeRawNamedFile("in/odd\xfe.bin");
    QMimeData files;
    // The URL is built from raw bytes so that the dropped name keeps its 0xFE byte.
    files.setUrls({RawFileUrl(QFile::encodeName(path(QStringLiteral("in"))) + "/odd\xfe.bin")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(page->lstSourceFile->viewport(), &enter);
    // Even with no file to add, the drop is accepted so the page can report in the status what was
    // left out; the list stays as it was.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(page->lstSourceFile->viewport(), &drop);
    EXPECT_EQ(page->sourceFiles(), QStringList{lookalike});
    EXPECT_EQ(status->text(), QStringLiteral("1 files were left out because their names are not valid UTF-8 and "
                                             "cannot be shown exactly, for example ")
                                  + path(QStringLiteral("in/odd\\xFE.bin")));
}

TEST_F(SplitPageTest, BrowseSetsTheDestinationAndTheRecentList)
{
    // A chosen folder fills the box and goes to the front of the Split\Dir recent list.
    answers.folderAnswers.push_back(out);
    page->cmdBrowseFolder->click();
    EXPECT_EQ(page->txtDstFile->currentText(), out);
    EXPECT_EQ(RecentListEntries(QStringLiteral("Split\\Dir"), 10), QStringList{out});

    // Cancelled: the text stays and still goes to the top of the list.
    const QString other = makeDir(QStringLiteral("other")) + u'/';
    // No answer is queued, so this browse is cancelled; the folder typed in the box is kept and
    // still moved to the top of the list.
    page->txtDstFile->setEditText(other);
    page->cmdBrowseFolder->click();
    EXPECT_EQ(page->txtDstFile->currentText(), other);
    EXPECT_EQ(RecentListEntries(QStringLiteral("Split\\Dir"), 10), (QStringList{other, out}));
}

// A browse cancelled with nothing in the box names no folder: the recent
// list keeps all its folders, the oldest too, and gets no empty entry.
TEST_F(SplitPageTest, BrowseCancelledWithAnEmptyBoxKeepsTheRecentFolders)
{
    QStringList folders;
    // Ten browses fill the 10-entry list; prepend keeps folders in newest-first order, the order
    // the list is expected in.
    for (int i = 1; i <= 10; ++i) {
        folders.prepend(makeDir(QStringLiteral("d%1").arg(i)) + u'/');
        answers.folderAnswers.push_back(folders.front());
        page->cmdBrowseFolder->click();
    }
    ASSERT_EQ(RecentListEntries(QStringLiteral("Split\\Dir"), 10), folders);

    page->txtDstFile->setEditText(QString());
    page->cmdBrowseFolder->click(); // cancelled
    EXPECT_EQ(page->txtDstFile->currentText(), QString());
    EXPECT_EQ(RecentListEntries(QStringLiteral("Split\\Dir"), 10), folders);
    // The combo box also holds no empty item and keeps all 10 folders.
    EXPECT_EQ(page->txtDstFile->findText(QString()), -1);
    EXPECT_EQ(page->txtDstFile->count(), 10);
}

TEST_F(SplitPageTest, SplitChecksTheListTheFolderAndTheSizeWithOneMessageEach)
{
    // Each call ends at the first failed check, so the state is set up between calls to reach each
    // message in turn: no file, an empty destination, a missing destination, a custom size of 0,
    // then a part too small for the merge program.
    page->cmdSplit_Click();
    page->txtDstFile->setEditText(out);
    add({file(QStringLiteral("a.bin"), 100)});
    page->txtDstFile->setEditText(QString());
    page->cmdSplit_Click();
    page->txtDstFile->setEditText(path(QStringLiteral("missing")));
    page->cmdSplit_Click();
    page->txtDstFile->setEditText(out);
    // Clicking Bytes picks the custom size, whose box still holds its default of 0.
    clickLabel(page->lblBytes); // a custom size of 0
    page->cmdSplit_Click();
    // A part too small for the merge program: the panel shows no parts and
    // the one message says how large a part must be.
    page->chkExe->setChecked(true);
    page->txtSize->setText(QStringLiteral("40000"));
    EXPECT_EQ(page->lblInfo5->text(), QStringLiteral("0"));
    page->cmdSplit_Click();
    EXPECT_EQ(answers.messages(),
              (QStringList{"You must add file to split", "You must specify destination directory",
                           "Destination directory does not exist or is invalid",
                           "Size of split file must be greater than 0",
                           "Size of split file must be greater than the merge program (45110 bytes)"}));
    EXPECT_EQ(answers.asked[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(answers.asked[4].icon, MsgIcon::Exclamation);
    // No call gets past its checks, so nothing is written to the destination.
    EXPECT_TRUE(outEntries().isEmpty());
}

TEST_F(SplitPageTest, SplitWritesTheMergeProgramAndReports)
{
    // With the merge program in the first file, 3000000 bytes still make 3 parts: the program file
    // and two .kos files. Report-merge sorts before Report1.kos.
    const QString a = file(QStringLiteral("Report.doc"), 3000000);
    add({a});
    page->txtDstFile->setEditText(out);
    page->chkExe->setChecked(true);
    page->chkDeleteFileAfterSplit->setChecked(true);
    page->cmdSplit->click();
    EXPECT_EQ(outEntries(), (QStringList{"Report-merge", "Report1.kos", "Report2.kos"}));
    EXPECT_FALSE(QFile::exists(a));
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_EQ(answers.asked.back().icon, MsgIcon::Information);
    EXPECT_EQ(answers.messages()[0],
              QStringLiteral("1 of 1 files split\r\n\r\n") + a
                  + QStringLiteral(": 3 parts, the first is the merge program Report-merge; the source was deleted"));
    EXPECT_EQ(status->text(), QStringLiteral("1 of 1 files split"));
    // The entry stays in the list after its source file is deleted, and the page is enabled again
    // once the run ends.
    EXPECT_EQ(page->sourceFiles(), QStringList{a}); // the entry stays
    EXPECT_TRUE(page->isEnabled());
}

TEST_F(SplitPageTest, HoverTextsOfTheButtons)
{
    host.show();
    const std::pair<QWidget *, const char *> hovers[] = {
        {page->cmdOpenFile, "Allow to Add File to Split"},
        {page->cmdRemoveAll, "Allow to Clear List of File to Split"},
        {page->cmdBrowseFolder, "Allow to Select Destination Directory of Splited Files"},
        {page->cmdSplit, "Split File"},
    };
    // Moving the mouse over each button puts its hover text in the status label through the
    // StatusTextChanged connection.
    for (const auto &[button, text] : hovers) {
        QTest::mouseMove(button, QPoint(3, 3));
        EXPECT_EQ(status->text(), QLatin1String(text));
    }
}
