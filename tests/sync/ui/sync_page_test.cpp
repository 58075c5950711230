/*
 * Drives SyncPage through its widgets as a user would, over temporary left and right trees built
 * with SyncTreeTest's left() and right(). A user chooses the kind and roots, clicks Compare,
 * double-clicks rows, clicks the filter toggles and confirms Synchronize. The SyncPageTest fixture
 * prepares and shows the page in SetUp, keeps the last StatusTextChanged text in status, and
 * answers every question through a ScriptedPrompter. Rows are found by key, their relative path,
 * so assertions do not depend on where a row sorts. Besides folder pairs, the tests cover sync
 * files, an FTP site on a local FtpTestServer, drops, palettes, header sorting, and edits made
 * during a compare or a run.
 */
#include "sync/core/SyncTestSupport.h"
#include "support/DropSupport.h"

#include "common/core/ListSort.h"
#include "support/ScriptedPrompter.h"
#include "common/ui/LateBound.h"
#include "common/ui/ListView.h"
#include "platform/ftp/FtpTestServer.h"
#include "platform/settings/modRegistry.h"
#include "sync/core/CompareTypes.h"
#include "sync/core/modClass.h"
#include "sync/ui/SyncKeys.h"
#include "sync/ui/SyncPage.h"
#include "sync/ui/SyncPictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <cmath>

using namespace ardl;
using namespace ardl::test;

namespace {

// T1 comes after T0, so a left file dated T1 is newer than a right one dated T0.
const QDateTime T0 = Local(2024, 1, 2, 3, 4, 5);
const QDateTime T1 = Local(2024, 6, 7, 8, 9, 10);

class SyncPageTest : public SyncTreeTest {
protected:
    void SetUp() override
    {
        // SyncItems is shared between tests and is cleared first; sorting is set ascending so
        // every test starts in name order.
        SyncItems().clear();
        SetSortAscending(true);
        page.FillKinds();
        page.LoadCaptions();
        page.LoadSettings();
        page.LoadFilterList();
        page.CheckFilterButtons();
        // Only the latest text is kept; tests read it after each action.
        QObject::connect(&page, &SyncPage::StatusTextChanged, [this](const QString &text) { status = text; });
        // A fixed size gives rows and header sections room for the click points computed below.
        page.resize(900, 600);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    // Left only, right only, same and different files.
    void fourKinds()
    {
        left(QStringLiteral("left only.txt"), "L", T0);
        right(QStringLiteral("right only.txt"), "R", T0);
        left(QStringLiteral("sub/same.txt"), "S", T0);
        right(QStringLiteral("sub/same.txt"), "S", T0);
        left(QStringLiteral("different.txt"), "new", T1);
        right(QStringLiteral("different.txt"), "old", T0);
    }

    void setRoots(const QString &leftRoot, const QString &rightRoot)
    {
        // The kind is set before the roots, because choosing a kind by hand empties the left box.
        page.cboDirFile->setCurrentIndex(page.cboDirFile->findText(QStringLiteral("Dir")));
        page.txtRootLeft->setEditText(leftRoot);
        page.txtRootRight->setText(rightRoot);
        page.chkSyncRecursive->setChecked(true);
    }

    void compare() { QTest::mouseClick(page.cmdCompare, Qt::LeftButton); }

    // Confirms the question and runs Synchronize.
    void synchronize()
    {
        // The Yes is queued before the click so the confirmation question finds it.
        answers.messageAnswers.push_back(MsgAnswer::Yes);
        QTest::mouseClick(page.cmdSync, Qt::LeftButton);
    }

    int rowOf(const QString &key) const { return page.LVSync->rows().findKey(key); }
    int iconOf(const QString &key) const { return page.RowActionIcon(rowOf(key)); }
    QStringList cells(const QString &key) const { return page.LVSync->rows().row(rowOf(key)).cells; }
    QStringList keys() const
    {
        QStringList out;
        for (const ListRow &row : page.LVSync->rows().rows())
            out << row.key;
        return out;
    }

    void doubleClick(const QString &key)
    {
        // The row is scrolled into view and clicked at its centre through the viewport, so the
        // event takes the same path as a real double-click.
        const QModelIndex index = page.LVSync->rows().index(rowOf(key), 0);
        page.LVSync->scrollTo(index);
        const QPoint at = page.LVSync->visualRect(index).center();
        QTest::mouseClick(page.LVSync->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(page.LVSync->viewport(), Qt::LeftButton, {}, at);
    }

    void clickHeader(int column)
    {
        QHeaderView *header = page.LVSync->header();
        // column counts from 1 and header sections from 0; x is the middle of the section. For
        // example, column 2 clicks the middle of section 1.
        const int x = header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    static void clickToggle(QWidget *toggle) { QTest::mouseClick(toggle, Qt::LeftButton); }

    ScriptedPrompter answers;
    ScopedPrompter scoped{answers};
    SyncPage page;
    QString status;
};

} // namespace

TEST_F(SyncPageTest, CompareShowsEveryKindOfRowInItsColourAndIcon)
{
    fourKinds();
    setRoots(leftRoot(), rightRoot());
    // Synchronize stays disabled until a compare has filled the list.
    EXPECT_FALSE(page.cmdSync->isEnabled());
    compare();
    EXPECT_EQ(status, QStringLiteral("4 Files to Synchronize"));
    EXPECT_TRUE(page.cmdSync->isEnabled());
    EXPECT_TRUE(answers.messages().isEmpty());

    // Sorted by name; a right-only row shows its name on the right only.
    EXPECT_EQ(keys(), (QStringList{"different.txt", "left only.txt", "right only.txt", "sub/same.txt"}));
    EXPECT_EQ(iconOf(QStringLiteral("left only.txt")), SyncActionIcon::LeftOnlyCopy);
    EXPECT_EQ(iconOf(QStringLiteral("right only.txt")), SyncActionIcon::RightOnlyCopy);
    EXPECT_EQ(iconOf(QStringLiteral("sub/same.txt")), SyncActionIcon::Same);
    EXPECT_EQ(iconOf(QStringLiteral("different.txt")), SyncActionIcon::DifferentNone);
    // Seven cells. A left-only row fills the first three and leaves columns 3 to 6 empty. A
    // right-only row fills date, size and name in columns 4 to 6.
    EXPECT_EQ(cells(QStringLiteral("right only.txt")),
              (QStringList{"", "", "", "", "2024-01-02 03:04:05", "1", "right only.txt"}));
    EXPECT_EQ(cells(QStringLiteral("left only.txt")),
              (QStringList{"left only.txt", "1", "2024-01-02 03:04:05", "", "", "", ""}));
    const ListViewModel &rows = page.LVSync->rows();
    const auto colour = [&](const QString &key) {
        // Colours are read from column 6, which carries the class colour even when its text is
        // empty.
        return rows.data(rows.index(rowOf(key), 6), Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(QStringLiteral("left only.txt")), QColor(0, 130, 0));
    EXPECT_EQ(colour(QStringLiteral("sub/same.txt")), QColor(0, 0, 0));
    EXPECT_EQ(colour(QStringLiteral("different.txt")), QColor(255, 0, 0));
    EXPECT_EQ(colour(QStringLiteral("right only.txt")), QColor(0, 0, 255));
    // The file icon only for rows with a left file.
    EXPECT_TRUE(rows.data(rows.index(rowOf(QStringLiteral("left only.txt")), 0), Qt::DecorationRole).isValid());
    // Only rows with a left file have a decoration in column 0.
    EXPECT_FALSE(rows.data(rows.index(rowOf(QStringLiteral("right only.txt")), 0), Qt::DecorationRole).isValid());

    // The left root went into its recent list.
    EXPECT_EQ(page.ListRecent.value(0), leftRoot() + QStringLiteral("|Dir||"));
}

TEST_F(SyncPageTest, FiltersAndDoubleClicksKeepTheChosenActions)
{
    fourKinds();
    setRoots(leftRoot(), rightRoot());
    compare();

    // A different row cycles none, left to right, right to left, skip; a
    // same row does not change.
    const QString different = QStringLiteral("different.txt");
    // Two clicks step the different row from none to right, then to left. The same row ignores the
    // click, and a right-only row goes from copy to skip.
    doubleClick(different);
    EXPECT_EQ(iconOf(different), SyncActionIcon::DifferentToRight);
    doubleClick(different);
    EXPECT_EQ(iconOf(different), SyncActionIcon::DifferentToLeft);
    doubleClick(QStringLiteral("sub/same.txt"));
    EXPECT_EQ(iconOf(QStringLiteral("sub/same.txt")), SyncActionIcon::Same);
    doubleClick(QStringLiteral("right only.txt"));
    EXPECT_EQ(iconOf(QStringLiteral("right only.txt")), SyncActionIcon::RightOnlySkip);

    // The status counts the rows each toggle leaves shown.
    clickToggle(page.CBW_Egal);
    EXPECT_FALSE(GetProp(page.CBW_Egal, "Checked").toBool());
    EXPECT_EQ(keys(), (QStringList{"different.txt", "left only.txt", "right only.txt"}));
    EXPECT_EQ(iconOf(different), SyncActionIcon::DifferentToLeft);
    EXPECT_EQ(status, QStringLiteral("3 Files to Synchronize"));
    // Turned back on, the rows reappear with the actions chosen before, and the count returns to
    // 4.
    clickToggle(page.CBW_Egal);
    EXPECT_EQ(iconOf(QStringLiteral("sub/same.txt")), SyncActionIcon::Same);
    EXPECT_EQ(iconOf(QStringLiteral("right only.txt")), SyncActionIcon::RightOnlySkip);
    EXPECT_EQ(status, QStringLiteral("4 Files to Synchronize"));

    // CBW_Egal is on again after the click above, so this loop turns all four toggles off. The
    // view then shows nothing while SyncItems still holds all 4 items.
    for (QWidget *toggle : {page.CBW_LR, page.CBW_Egal, page.CBW_Diff, page.CBW_RL})
        clickToggle(toggle);
    EXPECT_EQ(page.LVSync->rows().rowCount(), 0);
    EXPECT_EQ(status, QStringLiteral("0 Files to Synchronize"));
    EXPECT_EQ(SyncItems().Count(), 4);

    // An edit that empties the list says so too.
    clickToggle(page.CBW_Diff);
    EXPECT_EQ(status, QStringLiteral("1 Files to Synchronize"));
    page.chkSyncDate->click();
    EXPECT_EQ(page.LVSync->rows().rowCount(), 0);
    EXPECT_EQ(status, QStringLiteral("0 Files to Synchronize"));
}

TEST_F(SyncPageTest, TheKeyboardSetsRowsAndTogglesAsTheMouseDoes)
{
    fourKinds();
    setRoots(leftRoot(), rightRoot());
    compare();
    // Key presses only reach the list once the window is active.
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    // Enter and Space on the current row act as a double-click, on a row
    // reached with the arrows and not selected as well.
    const QString different = QStringLiteral("different.txt");
    page.LVSync->setFocus();
    // Return, Space and keypad Enter each step the current row's action: to right, to left, then
    // skip.
    page.LVSync->setCurrentIndex(page.LVSync->rows().index(rowOf(different), 0));
    QTest::keyClick(page.LVSync, Qt::Key_Return);
    EXPECT_EQ(iconOf(different), SyncActionIcon::DifferentToRight);
    QTest::keyClick(page.LVSync, Qt::Key_Space);
    EXPECT_EQ(iconOf(different), SyncActionIcon::DifferentToLeft);
    // Keypad Enter still acts with the selection cleared, since it works on the current row.
    page.LVSync->selectionModel()->clearSelection();
    QTest::keyClick(page.LVSync, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(iconOf(different), SyncActionIcon::DifferentSkip);
    // Down makes left only.txt current, the next row in name order, and only that row changes to
    // skip.
    QTest::keyClick(page.LVSync, Qt::Key_Down);
    QTest::keyClick(page.LVSync, Qt::Key_Space);
    EXPECT_EQ(iconOf(QStringLiteral("left only.txt")), SyncActionIcon::LeftOnlySkip);
    EXPECT_EQ(iconOf(different), SyncActionIcon::DifferentSkip);

    // Tab goes from Ignore Date through the four toggles to Compare.
    page.chkSyncDate->setFocus();
    QStringList stops;
    // Five Tabs from Ignore Date record the focus chain; it must pass the four toggles in screen
    // order before reaching Compare.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(stops, (QStringList{"CBW_LR", "CBW_Egal", "CBW_Diff", "CBW_RL", "cmdCompare"}));

    // Space toggles the one that has the focus, which keeps it.
    page.CBW_Egal->setFocus();
    // Space flips the focused toggle and focus stays on it, so a second Space flips it back and
    // shows all four rows again.
    QTest::keyClick(page.CBW_Egal, Qt::Key_Space);
    EXPECT_FALSE(GetProp(page.CBW_Egal, "Checked").toBool());
    EXPECT_EQ(keys(), (QStringList{"different.txt", "left only.txt", "right only.txt"}));
    EXPECT_EQ(status, QStringLiteral("3 Files to Synchronize"));
    EXPECT_EQ(QApplication::focusWidget(), page.CBW_Egal);
    QTest::keyClick(page.CBW_Egal, Qt::Key_Space);
    EXPECT_TRUE(GetProp(page.CBW_Egal, "Checked").toBool());
    EXPECT_EQ(page.LVSync->rows().rowCount(), 4);
}

TEST_F(SyncPageTest, FoldersDroppedOnTheRootsAreComparedAndSavedAsPaths)
{
    left(QString::fromUtf8("Folder \xc3\x9c one/a.txt"), "A", T0);
    right(QStringLiteral("a.txt"), "A", T0);
    const QString leftFolder = path(QString::fromUtf8("left/Folder \xc3\x9c one"));
    const QString rightFile = path(QStringLiteral("right/a.txt"));
    page.cboDirFile->setCurrentIndex(page.cboDirFile->findText(QStringLiteral("Dir")));
    // A dropped folder enters the left box with a trailing slash added.
    ASSERT_TRUE(DropOn(page.txtRootLeft->lineEdit(), *DesktopDrag(QStringList{leftFolder})));
    ASSERT_TRUE(DropOn(page.txtRootRight, *DesktopDrag(QStringList{rightFile}))); // a file: its folder
    EXPECT_EQ(page.txtRootLeft->currentText(), leftFolder + u'/');
    EXPECT_EQ(page.txtRootRight->text(), rightRoot() + u'/');
    compare();
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.messages().join(u'\n').toStdString();
    EXPECT_EQ(iconOf(QStringLiteral("a.txt")), SyncActionIcon::Same);
    // SaveSettings stores the right root as shown, slash included.
    page.SaveSettings();
    EXPECT_EQ(QueryValue(SyncKey(), QStringLiteral("RootRight")).toString(), rightRoot() + u'/');

    // A sync file goes into the left box of its kind; a server's takes none.
    const QString syn = writeFile(QStringLiteral("other machine.syn"), "/elsewhere/\r\n");
    page.cboDirFile->setCurrentIndex(page.cboDirFile->findText(QStringLiteral("File")));
    // In File kind a folder drop is refused, and the .syn file is taken as is.
    EXPECT_FALSE(DropOn(page.txtRootLeft->lineEdit(), *DesktopDrag(QStringList{leftFolder})));
    EXPECT_TRUE(DropOn(page.txtRootLeft->lineEdit(), *DesktopDrag(QStringList{syn})));
    EXPECT_EQ(page.txtRootLeft->currentText(), syn);
    page.cboDirFile->setCurrentIndex(page.cboDirFile->findText(QStringLiteral("Ftp")));
    // In Ftp kind the file drop is refused, and the box is already empty from the kind change.
    EXPECT_FALSE(DropOn(page.txtRootLeft->lineEdit(), *DesktopDrag(QStringList{syn})));
    EXPECT_EQ(page.txtRootLeft->currentText(), QString());
}

namespace {

// Contrast ratio of two colours by the WCAG 2 formula.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        // Linearises a channel in 0 to 1. For example, 0.5 gives ((0.5 + 0.055) / 1.055)^2.4,
        // about 0.214.
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio runs from 1 for equal luminance up to 21 for black on white: (1 + 0.05) / (0 +
    // 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour of the most opaque pixel of a 16 x 16 icon: its ink.
QColor inkOf(const QIcon &icon)
{
    const QImage image = icon.pixmap(16, 16).toImage();
    // Starts at alpha 0 so a fully transparent icon returns transparent. The comparison is strict,
    // so among equally opaque pixels the first one found, top row first, wins.
    QColor ink(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > ink.alpha())
                ink = image.pixelColor(x, y);
    return ink;
}

} // namespace

TEST_F(SyncPageTest, RowColoursKeepTheirMeaningAndReadOnADarkPalette)
{
    fourKinds();
    setRoots(leftRoot(), rightRoot());
    compare();
    const QPalette light = QApplication::palette();
    // The dark palette copies the light one and overrides base, window and text colours in all
    // three groups.
    QPalette dark = light;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Base, QColor(0x24, 0x24, 0x24));
        dark.setColor(group, QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x2c));
        dark.setColor(group, QPalette::Window, QColor(0x30, 0x30, 0x30));
        dark.setColor(group, QPalette::Text, QColor(0xee, 0xee, 0xee));
        dark.setColor(group, QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    }
    // Greyed text, as the list shows while a compare fills it.
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    const ListViewModel &rows = page.LVSync->rows();
    const auto colour = [&](const QString &key) {
        return rows.data(rows.index(rowOf(key), 6), Qt::ForegroundRole).value<QColor>();
    };
    // Each class keeps its hue (same: plain text, as black is on a light base).
    const std::vector<std::pair<QString, int>> hues{
        {"left only.txt", 120}, {"different.txt", 0}, {"right only.txt", 240}, {"sub/same.txt", -1}};

    // The destructor restores the light palette on every exit, including an ASSERT that leaves the
    // test early.
    struct PaletteBack {
        QPalette palette;
        ~PaletteBack() { QApplication::setPalette(palette); }
    } back{light};
    // The widgets take an application palette as its change event comes.
    const auto takePalette = [&](const QPalette &palette) {
        QApplication::setPalette(palette);
        return QTest::qWaitFor(
            [&] { return page.LVSync->palette().color(QPalette::Base) == palette.color(QPalette::Base); });
    };
    ASSERT_TRUE(takePalette(dark));
    // Pass 0 checks rows coloured before the switch; pass 1 checks rows made by a compare run
    // under the dark palette.
    for (int pass = 0; pass < 2; ++pass) { // the rows listed, then those of a new compare
        for (const auto &[key, hue] : hues) {
            const QColor c = colour(key);
            // 4.5 is the text contrast this test requires against the dark base.
            EXPECT_GE(contrast(c, dark.color(QPalette::Base)), 4.5)
                << key.toStdString() << " " << c.name().toStdString();
            if (hue >= 0)
                EXPECT_LE(std::abs(c.hslHue() - hue) % 360, 10) << key.toStdString() << " " << c.name().toStdString();
            else
                EXPECT_EQ(c, dark.color(QPalette::Active, QPalette::Text));
        }
        compare();
    }
    // The action icons between the sides too (as graphics: 3:1).
    for (int icon = SyncActionIcon::First; icon <= SyncActionIcon::Last; ++icon)
        EXPECT_GE(contrast(inkOf(SyncActionPicture(icon, dark)), dark.color(QPalette::Base)), 3.0) << icon;

    ASSERT_TRUE(takePalette(light));
    // Back on the light palette the original colours return exactly, icons included.
    EXPECT_EQ(colour(QStringLiteral("left only.txt")), QColor(0, 130, 0));
    EXPECT_EQ(colour(QStringLiteral("sub/same.txt")), QColor(0, 0, 0));
    EXPECT_EQ(colour(QStringLiteral("different.txt")), QColor(255, 0, 0));
    EXPECT_EQ(colour(QStringLiteral("right only.txt")), QColor(0, 0, 255));
    EXPECT_EQ(inkOf(SyncActionPicture(SyncActionIcon::RightOnlyCopy, light)), QColor(0, 0, 255));
}

// The filter toggles get their faces when the page is first shown, not
// while it lies hidden, each then showing the face of its state.
TEST(SyncFilterToggles, GetTheirFacesWhenThePageIsFirstShown)
{
    SyncPage page;
    page.CheckFilterButtons();
    // CBW_Egal is unchecked while hidden, so once shown it must display its unchecked face.
    SetProp(page.CBW_Egal, "Checked", false);
    // Before the page is shown the faces are not set, so CheckedOut is still a null pixmap.
    EXPECT_TRUE(GetProp(page.CBW_LR, "CheckedOut").value<QPixmap>().isNull());
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const auto shown = [](QWidget *toggle) {
        return toggle->findChild<QLabel *>(QStringLiteral("picCheck"))->pixmap().toImage();
    };
    EXPECT_EQ(shown(page.CBW_LR), SyncFilterFaces(CompareType::LeftOnly).checkedOut.toImage());
    EXPECT_EQ(shown(page.CBW_Egal), SyncFilterFaces(CompareType::Same).unCheckedOut.toImage());
    EXPECT_EQ(GetProp(page.CBW_RL, "UnCheckedIn").value<QPixmap>().toImage(),
              SyncFilterFaces(CompareType::RightOnly).unCheckedIn.toImage());
    // A toggle takes the size of its face pixmap.
    EXPECT_EQ(page.CBW_Diff->size(), SyncFilterFaces(CompareType::Different).checkedOut.size());
}

TEST_F(SyncPageTest, HeaderSortsOneSidedRowsByTheirOwnValues)
{
    // Sizes 9, 11 and 10 bytes; ten.txt is right-only, so sorting the left size column must use
    // its right-side size.
    left(QStringLiteral("nine.txt"), QByteArray(9, 'x'), T0);
    left(QStringLiteral("eleven.txt"), QByteArray(11, 'x'), T0);
    right(QStringLiteral("ten.txt"), QByteArray(10, 'x'), T0);
    setRoots(leftRoot(), rightRoot());
    compare();
    clickHeader(2); // the left size, in the direction in force
    // Ascending 9, 10, 11, then descending after the second click.
    EXPECT_EQ(keys(), (QStringList{"nine.txt", "ten.txt", "eleven.txt"}));
    clickHeader(2);
    EXPECT_EQ(keys(), (QStringList{"eleven.txt", "ten.txt", "nine.txt"}));
    // Afterwards the right-only row's left cells are empty again.
    EXPECT_EQ(cells(QStringLiteral("ten.txt")).mid(0, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(cells(QStringLiteral("nine.txt")).mid(4, 3), (QStringList{"", "", ""}));
}

TEST_F(SyncPageTest, AnEditAfterTheCompareEmptiesTheListAndTheRunDoesNothing)
{
    fourKinds();
    makeDir(QStringLiteral("other"));
    setRoots(leftRoot(), rightRoot());
    compare();
    ASSERT_TRUE(page.cmdSync->isEnabled());

    // Changing the right root after the compare empties the list, disables Synchronize, and leaves
    // plan() testing false.
    page.txtRootRight->setText(path(QStringLiteral("other")));
    EXPECT_EQ(page.LVSync->rows().rowCount(), 0);
    EXPECT_FALSE(page.cmdSync->isEnabled());
    EXPECT_FALSE(page.plan());
    answers.messageAnswers.push_back(MsgAnswer::Yes);
    // The handler is called directly, past the disabled button; it asks nothing and copies nothing
    // into other.
    page.cmdSync_Click();
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Message), 0);
    EXPECT_TRUE(QDir(path(QStringLiteral("other"))).isEmpty());

    // Each input counts, typing in the left box too.
    for (const std::function<void()> &edit : std::vector<std::function<void()>>{
             [&] { page.txtRootLeft->setEditText(leftRoot() + QStringLiteral("x")); },
             [&] { page.cboFilter->setEditText(QStringLiteral("*.txt")); }, [&] { page.chkSyncDate->click(); },
             [&] { page.chkSyncRecursive->click(); }}) {
        // Each edit follows a fresh compare with the filter reset to *.*, so every case starts
        // from a full, runnable list.
        setRoots(leftRoot(), rightRoot());
        page.cboFilter->setEditText(QStringLiteral("*.*"));
        compare();
        ASSERT_TRUE(page.cmdSync->isEnabled());
        edit();
        EXPECT_FALSE(page.cmdSync->isEnabled());
        EXPECT_EQ(page.LVSync->rows().rowCount(), 0);
    }
}

TEST_F(SyncPageTest, AFailedCompareEmptiesTheListOfTheOneBefore)
{
    fourKinds();
    setRoots(leftRoot(), rightRoot());
    compare();
    ASSERT_EQ(page.LVSync->rows().rowCount(), 4);
    // With the right root gone, the second compare fails with one message and clears the four rows
    // of the first compare.
    ASSERT_TRUE(QDir(rightRoot()).removeRecursively());
    compare();
    EXPECT_EQ(answers.messages(), QStringList{"Right Root Dir is invalid"});
    EXPECT_EQ(page.LVSync->rows().rowCount(), 0);
    EXPECT_EQ(status, QStringLiteral("0 Files to Synchronize"));
    EXPECT_FALSE(page.cmdSync->isEnabled());
}

TEST_F(SyncPageTest, SynchronizeCopiesTheRowsShownAndReportsFailures)
{
    fourKinds();
    // vanishing.txt is compared and then deleted, so its copy fails during the run.
    left(QStringLiteral("vanishing.txt"), "V", T0);
    setRoots(leftRoot(), rightRoot());
    compare();
    doubleClick(QStringLiteral("different.txt")); // left to right
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("left/vanishing.txt"))));

    // While the run goes on the page is disabled and a second run does not start.
    QStringList progress;
    bool enabledDuringRun = true;
    // Each progress text also tries Synchronize and Compare; neither may start while the page is
    // disabled for the run.
    QObject::connect(&page, &SyncPage::StatusTextChanged, [&](const QString &text) {
        if (!text.startsWith(QStringLiteral("Synchronize File")))
            return;
        progress << text;
        enabledDuringRun = enabledDuringRun && page.isEnabled();
        page.cmdSync_Click();
        page.cmdCompare_Click();
    });
    // The overwrite answer is for different.txt, which already exists on the right.
    answers.overwriteAnswers.push_back(OverwriteYes);
    synchronize();
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_TRUE(page.isEnabled());
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Message), 2); // the question, then the failures
    // Five rows. sub/same.txt is 4/5, needs no copy and prints no progress, so the texts jump from
    // 3/5 to 5/5.
    EXPECT_EQ(progress,
              (QStringList{"Synchronize File : different.txt (1/5)", "Synchronize File : left only.txt (2/5)",
                           "Synchronize File : right only.txt (3/5)", "Synchronize File : vanishing.txt (5/5)"}));
    // Three copies succeed and vanishing.txt fails; the second message lists it with the system's
    // reason.
    EXPECT_EQ(status, QStringLiteral("3 files synchronized, 1 failed"));
    EXPECT_EQ(answers.messages().value(1), QStringLiteral("1 files could not be synchronized:\r\n"
                                                          "vanishing.txt : No such file or directory"));
    EXPECT_EQ(readFile(QStringLiteral("right/different.txt")), "new");
    // The copy keeps the left file's time T1, so the next compare finds the pair the same.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("right/different.txt"))).lastModified(), T1);
    EXPECT_EQ(readFile(QStringLiteral("left/right only.txt")), "R");

    // A second compare finds every copied pair the same.
    compare();
    EXPECT_EQ(iconOf(QStringLiteral("different.txt")), SyncActionIcon::Same);
    EXPECT_EQ(iconOf(QStringLiteral("left only.txt")), SyncActionIcon::Same);
    EXPECT_EQ(iconOf(QStringLiteral("right only.txt")), SyncActionIcon::Same);
}

TEST_F(SyncPageTest, NoToTheQuestionAndTheCloseBoxCopyNothing)
{
    left(QStringLiteral("a.txt"), "left", T1);
    right(QStringLiteral("a.txt"), "right", T0);
    setRoots(leftRoot(), rightRoot());
    compare();
    doubleClick(QStringLiteral("a.txt"));
    // No to the question stops the run before any overwrite prompt.
    answers.messageAnswers.push_back(MsgAnswer::No);
    QTest::mouseClick(page.cmdSync, Qt::LeftButton);
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Overwrite), 0);

    // With OverwriteNone the right file keeps its content and time, and the status counts zero.
    answers.overwriteAnswers.push_back(OverwriteNone); // the close box
    synchronize();
    EXPECT_EQ(readFile(QStringLiteral("right/a.txt")), "right");
    EXPECT_EQ(QFileInfo(path(QStringLiteral("right/a.txt"))).lastModified(), T0);
    EXPECT_EQ(status, QStringLiteral("0 files synchronized, 0 failed"));
}

TEST_F(SyncPageTest, AgainstASyncFileTheRightFilesGoToTheZipList)
{
    // A root line followed by one line per file, with fields separated by |.
    const QString syn = writeFile(
        QStringLiteral("other machine.syn"),
        "/elsewhere/\r\nold.txt|3|01/01/2020 10:00:00\r\nthere only.txt|1|01/01/2020 10:00:00\r\n");
    right(QStringLiteral("old.txt"), "newer", T1);
    right(QStringLiteral("sub/here only.txt"), "H", T0);
    QStringList handed;
    // The handler receives absolute right-side paths; no question is asked and no file is copied.
    page.setZipListHandler([&](const QStringList &paths) { handed = paths; });
    page.cboDirFile->setCurrentIndex(page.cboDirFile->findText(QStringLiteral("File")));
    // File kind disables Recursive and shows the create-sync-file box.
    EXPECT_FALSE(page.chkSyncRecursive->isEnabled());
    EXPECT_TRUE(page.chkSyncFileCreate->isVisibleTo(&page));
    page.txtRootLeft->setEditText(syn);
    page.txtRootRight->setText(rightRoot());
    compare();
    doubleClick(QStringLiteral("old.txt"));
    doubleClick(QStringLiteral("old.txt")); // right to left: bound for the other machine
    QTest::mouseClick(page.cmdSync, Qt::LeftButton);
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Message), 0); // no question for a zip list
    // Both right files are handed over: old.txt, set right to left above, and sub/here only.txt,
    // which exists only on the right.
    EXPECT_EQ(handed,
              (QStringList{path(QStringLiteral("right/old.txt")), path(QStringLiteral("right/sub/here only.txt"))}));
    // Status goes back to the help text rather than a synchronized count.
    EXPECT_EQ(status, QStringLiteral("Press F1 for Help"));
}

TEST_F(SyncPageTest, KindsShowTheirControlsAndRecentEntriesBringThemBack)
{
    page.cboDirFile->setCurrentIndex(page.cboDirFile->findText(QStringLiteral("Ftp")));
    EXPECT_TRUE(page.txtLogin->isVisibleTo(&page));
    // Ftp kind starts anonymous, with the login box disabled and holding the default name.
    EXPECT_EQ(page.txtLogin->text(), QStringLiteral("anonymous"));
    EXPECT_FALSE(page.txtLogin->isEnabled());
    EXPECT_EQ(page.txtPasswd->text(), QStringLiteral("Wren@"));
    EXPECT_TRUE(page.chkanonymous->isChecked());
    page.chkanonymous->click();
    EXPECT_TRUE(page.txtLogin->isEnabled());
    EXPECT_EQ(page.txtLogin->text(), QStringLiteral("anonymous"));

    // Two entries as a compare leaves them: an FTP site and a folder.
    page.txtRootLeft->addItem(QStringLiteral("ftp.example.org"));
    // Fields after the kind fill remote dir, login, password and port, as the asserts below show.
    page.ListRecent << QStringLiteral("ftp.example.org|Ftp|/pub|bob|pw|0|2121");
    page.txtRootLeft->addItem(QStringLiteral("/data/"));
    page.ListRecent << QStringLiteral("/data/|Dir||");
    page.txtRootLeft->setCurrentIndex(0);
    // Picking an entry restores its kind and every field, and unchecks anonymous for a named
    // login.
    page.txtRootLeft_Click();
    EXPECT_EQ(page.cboDirFile->currentText(), QStringLiteral("Ftp"));
    EXPECT_EQ(page.txtRootLeft->currentText(), QStringLiteral("ftp.example.org"));
    EXPECT_EQ(page.txtLogin->text(), QStringLiteral("bob"));
    EXPECT_TRUE(page.txtLogin->isEnabled());
    EXPECT_EQ(page.txtPasswd->text(), QStringLiteral("pw"));
    EXPECT_EQ(page.txtRemoteDir->text(), QStringLiteral("/pub"));
    EXPECT_EQ(page.txtPort->text(), QStringLiteral("2121"));
    EXPECT_FALSE(page.chkanonymous->isChecked());

    page.txtRootLeft->setCurrentIndex(1);
    // A folder entry switches back to Dir, hides the login box and clears login and password.
    page.txtRootLeft_Click();
    EXPECT_EQ(page.cboDirFile->currentText(), QStringLiteral("Dir"));
    EXPECT_EQ(page.txtRootLeft->currentText(), QStringLiteral("/data/"));
    EXPECT_FALSE(page.txtLogin->isVisibleTo(&page));
    EXPECT_EQ(page.txtLogin->text(), QString());
    EXPECT_EQ(page.txtPasswd->text(), QString());

    // Choosing a kind by hand empties the left box.
    page.cboDirFile->setCurrentIndex(page.cboDirFile->findText(QStringLiteral("File")));
    EXPECT_EQ(page.txtRootLeft->currentText(), QString());
}

TEST_F(SyncPageTest, AnFtpRunWorksFromTheSiteOfTheCompare)
{
    left(QStringLiteral("remote dir/on the server.txt"), "server", T0);
    right(QStringLiteral("nested/up load.txt"), "local", T1);
    // The server's root is left/, so /remote dir on the server is left/remote dir on disk.
    FtpTestServer server(path(QStringLiteral("left")), FtpTestServer::Access::User, true);
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    page.cboDirFile->setCurrentIndex(page.cboDirFile->findText(QStringLiteral("Ftp")));
    page.txtRootLeft->setEditText(QStringLiteral("127.0.0.1"));
    page.chkanonymous->click();
    page.txtLogin->setText(QString::fromLatin1(FtpTestServer::UserName));
    page.txtPasswd->setText(QString::fromLatin1(FtpTestServer::Password));
    page.txtPort->setText(QString::number(server.port()));
    page.txtRemoteDir->setText(QStringLiteral("/remote dir"));
    page.txtRootRight->setText(path(QStringLiteral("right")));
    page.chkSyncRecursive->setChecked(true);
    compare();
    ASSERT_TRUE(page.cmdSync->isEnabled()) << answers.messages().join(u'\n').toStdString();
    // The recent entry keeps the login and password typed for the site, and the port.
    EXPECT_EQ(page.ListRecent.value(0),
              QStringLiteral("127.0.0.1|Ftp|/remote dir|tester|s3cret|0|%1").arg(server.port()));

    synchronize();
    EXPECT_EQ(status, QStringLiteral("2 files synchronized, 0 failed"));
    EXPECT_EQ(readFile(QStringLiteral("right/on the server.txt")), "server");
    // The upload keeps its nested/ folder under the remote dir; the download lands in the right
    // root.
    EXPECT_EQ(readFile(QStringLiteral("left/remote dir/nested/up load.txt")), "local");
    compare();
    EXPECT_EQ(iconOf(QStringLiteral("on the server.txt")), SyncActionIcon::Same);
    EXPECT_EQ(iconOf(QStringLiteral("nested/up load.txt")), SyncActionIcon::Same);

    // A box edited while the remote folders are listed: the list of that
    // compare is not shown.
    QObject::connect(&page, &SyncPage::StatusTextChanged, [&](const QString &text) {
        if (text.startsWith(QStringLiteral("Scan Directory")))
            page.txtRemoteDir->setText(QStringLiteral("/"));
    });
    compare();
    EXPECT_EQ(page.LVSync->rows().rowCount(), 0);
    EXPECT_FALSE(page.cmdSync->isEnabled());
}

TEST_F(SyncPageTest, TheRemoteBrowserGetsTheSiteOfThePage)
{
    page.cboDirFile->setCurrentIndex(page.cboDirFile->findText(QStringLiteral("Ftp")));
    page.txtRootLeft->setEditText(QStringLiteral("server"));
    page.txtPort->setText(QStringLiteral("2100"));
    FtpSite asked;
    // The browser receives the page's site. A returned path fills txtRemoteDir, and an empty
    // string leaves the box as it was.
    page.setRemoteFolderBrowser([&](const FtpSite &site) {
        asked = site;
        return QStringLiteral("/chosen");
    });
    QTest::mouseClick(page.cmdBrowseLeft, Qt::LeftButton);
    EXPECT_EQ(asked.Server, QStringLiteral("server"));
    EXPECT_EQ(asked.Port, 2100);
    EXPECT_EQ(asked.User, QStringLiteral("anonymous"));
    EXPECT_EQ(page.txtRemoteDir->text(), QStringLiteral("/chosen"));

    // Cancel keeps the remote folder; a port that is no number is said.
    page.setRemoteFolderBrowser([](const FtpSite &) { return QString(); });
    QTest::mouseClick(page.cmdBrowseLeft, Qt::LeftButton);
    EXPECT_EQ(page.txtRemoteDir->text(), QStringLiteral("/chosen"));
    // A port that is not a number gives a single message naming the allowed range.
    page.txtPort->setText(QStringLiteral("ftp"));
    QTest::mouseClick(page.cmdBrowseLeft, Qt::LeftButton);
    EXPECT_EQ(answers.messages(), QStringList{"Port must be a number from 1 to 65535"});
}

TEST_F(SyncPageTest, AnEditWhileARunLetsEventsThroughNeverRedirectsIt)
{
    left(QStringLiteral("a.txt"), "A", T0);
    left(QStringLiteral("b.txt"), "B", T0);
    // right exists but is empty, so both files are left-only copies.
    makeDir(QStringLiteral("right"));
    makeDir(QStringLiteral("elsewhere"));
    setRoots(leftRoot(), rightRoot());
    compare();

    // The page shown again (its button enables it) and the right box
    // changed in the middle of the run: the run goes on to the folder the
    // compare looked at, and the list is emptied.
    QObject::connect(&page, &SyncPage::StatusTextChanged, [&](const QString &text) {
        // The right root changes while the first file is copied.
        if (text.startsWith(QStringLiteral("Synchronize File : a.txt")))
            page.txtRootRight->setText(path(QStringLiteral("elsewhere")));
    });
    synchronize();
    // Both files still land in the compared right folder and elsewhere stays empty; the edit then
    // empties the list.
    EXPECT_EQ(status, QStringLiteral("2 files synchronized, 0 failed"));
    EXPECT_EQ(readFile(QStringLiteral("right/b.txt")), "B");
    EXPECT_TRUE(QDir(path(QStringLiteral("elsewhere"))).isEmpty());
    EXPECT_FALSE(page.cmdSync->isEnabled());
    EXPECT_EQ(page.LVSync->rows().rowCount(), 0);
}

TEST_F(SyncPageTest, RowsStayTallEnoughForTheirIconsWhenTheFirstRowHasNoFile)
{
    // Sorted by name the right-only file comes first: a row without a file
    // icon must not set the height that every row of the list then takes.
    const QString syn = writeFile(QStringLiteral("other machine.syn"),
                                  "/elsewhere/\r\nzz there.txt|1|01/01/2020 10:00:00\r\n");
    right(QStringLiteral("aa here only.txt"), "H", T0);
    page.cboDirFile->setCurrentIndex(page.cboDirFile->findText(QStringLiteral("File")));
    page.txtRootLeft->setEditText(syn);
    page.txtRootRight->setText(rightRoot());
    compare();
    ASSERT_EQ(keys(), (QStringList{"aa here only.txt", "zz there.txt"}));

    ListView *list = page.LVSync;
    // Every row's first cell must be at least as tall as a row with a file icon, and at least as
    // tall as the small icon size.
    const int iconSide = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    const int withIcon = list->sizeHintForRow(rowOf(QStringLiteral("zz there.txt")));
    for (const QString &key : keys()) {
        const QRect cell = list->visualRect(list->rows().index(rowOf(key), 0));
        EXPECT_GE(cell.height(), withIcon) << key.toStdString();
        EXPECT_GE(cell.height(), iconSide) << key.toStdString();
    }
}

TEST_F(SyncPageTest, ALeftRootTypedInAnotherCaseThanARecentEntryStaysAsTyped)
{
    // Two folders whose names differ only in case; the recent list knows the
    // upper-case one.
    left(QStringLiteral("a.txt"), "A", T0);
    makeDir(QStringLiteral("Left"));
    makeDir(QStringLiteral("right"));
    const QString other = path(QStringLiteral("Left/"));
    page.txtRootLeft->addItem(other);
    // A recent entry for the upper-case folder, picked first so the box starts with it.
    page.ListRecent << other + QStringLiteral("|Dir");
    page.txtRootLeft->setCurrentIndex(0);
    page.txtRootLeft_Click();
    page.txtRootRight->setText(rightRoot());
    page.chkSyncRecursive->setChecked(true);

    // Typed, then Enter, then the focus goes on: the box keeps what was typed.
    page.txtRootLeft->setFocus();
    page.txtRootLeft->lineEdit()->selectAll();
    // The lower-case path typed replaces the selection; neither Return nor the loss of focus may
    // swap it for the recent entry in another case.
    QTest::keyClicks(page.txtRootLeft->lineEdit(), leftRoot());
    QTest::keyClick(page.txtRootLeft->lineEdit(), Qt::Key_Return);
    page.cmdCompare->setFocus();
    EXPECT_EQ(page.txtRootLeft->currentText(), leftRoot());

    compare();
    EXPECT_EQ(keys(), QStringList{"a.txt"});
    // The typed root becomes the first recent entry, in its own case.
    EXPECT_EQ(page.ListRecent.value(0), leftRoot() + QStringLiteral("|Dir||"));
}

TEST_F(SyncPageTest, LocalNamesWithABackslashOrALineBreakAreCopiedBetweenFolders)
{
    // Both are plain characters of a local name: the copy stays in its folder.
    left(QStringLiteral("back\\slash.txt"), "B", T0);
    // sub\dir is a folder name holding a backslash, and the file name below it holds a line break.
    left(QStringLiteral("sub\\dir/line\nbreak.txt"), "L", T0);
    right(QStringLiteral("from\\right.txt"), "R", T0);
    setRoots(leftRoot(), rightRoot());
    compare();
    ASSERT_EQ(page.LVSync->rows().rowCount(), 3);
    synchronize();
    EXPECT_EQ(status, QStringLiteral("3 files synchronized, 0 failed"));
    // Only the confirmation question is asked; there is no failure report.
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Message), 1); // the question only
    EXPECT_EQ(readFile(QStringLiteral("right/back\\slash.txt")), "B");
    EXPECT_EQ(readFile(QStringLiteral("right/sub\\dir/line\nbreak.txt")), "L");
    EXPECT_EQ(readFile(QStringLiteral("left/from\\right.txt")), "R");
}
