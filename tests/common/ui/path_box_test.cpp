#include "common/ui/PathBox.h"
#include "support/DropSupport.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace ardl;
using namespace ardl::test;

namespace {

class PathDropTest : public ardl::test::TempDirTest {
protected:
    static bool drop(QWidget *target, const QStringList &paths) { return DropOn(target, *DesktopDrag(paths)); }
};

} // namespace

// A path typed in another case than a recent entry names another file:
// Enter must not put the entry in its place.
TEST(PathBox, KeepsAPathTypedInAnotherCaseThanARecentEntry)
{
    QComboBox box;
    MakePathBox(&box);
    box.addItems({QStringLiteral("/data/Left/"), QStringLiteral("/data/other/")});
    box.setEditText(QString());
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, QStringLiteral("/data/left/"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.currentText(), QStringLiteral("/data/left/"));
}

TEST_F(PathDropTest, AFolderBoxTakesTheDroppedFolderOrTheFoldersOfAFileAsTyped)
{
    const QString folder = makeDir(QString::fromUtf8("Folder \xc3\x9c one"));
    const QString file = writeFile(QString::fromUtf8("Folder \xc3\x9c one/inside.txt"), "x");
    QLineEdit line;
    AcceptPathDrops(&line);
    QComboBox combo;
    MakePathBox(&combo);
    combo.addItem(folder + QStringLiteral("/deeper/")); // the completer must not reach for it
    combo.setEditText(QString());
    AcceptPathDrops(&combo);
    line.show();
    combo.show();

    const QString expected = folder + u'/';
    for (QWidget *target : {static_cast<QWidget *>(&line), static_cast<QWidget *>(combo.lineEdit())}) {
        ASSERT_TRUE(drop(target, {folder}));
        ASSERT_TRUE(drop(target, {file}));
    }
    EXPECT_EQ(line.text(), expected);
    EXPECT_EQ(combo.currentText(), expected);

    // Refused, the box left as it was: several items, an address that is
    // not a local file, a path that names nothing or is not valid UTF-8.
    writeRawNamedFile("caf\xe9.txt");
    const QByteArray rawName = dir().toUtf8() + "caf\xe9.txt";
    const std::vector<std::unique_ptr<QMimeData>> refused = [&] {
        std::vector<std::unique_ptr<QMimeData>> drags;
        drags.push_back(DesktopDrag({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(dir())}));
        drags.push_back(DesktopDrag({QUrl(QStringLiteral("https://example.org/folder/"))}));
        drags.push_back(DesktopDrag({QUrl::fromLocalFile(path(QStringLiteral("missing")))}));
        drags.push_back(DesktopDrag({ardl::test::RawFileUrl(rawName)}));
        return drags;
    }();
    for (const auto &data : refused) {
        EXPECT_FALSE(DropOn(&line, *data)) << data->text().toStdString();
        EXPECT_FALSE(DropOn(combo.lineEdit(), *data)) << data->text().toStdString();
    }
    EXPECT_EQ(line.text(), expected);
    EXPECT_EQ(combo.currentText(), expected);

    // Plain text is still the box's own to take.
    QMimeData text;
    text.setText(QStringLiteral("typed"));
    line.clear();
    EXPECT_TRUE(DropOn(&line, text));
}
