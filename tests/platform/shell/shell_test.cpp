/*
 * Tests the shell helpers. SmallFileIcon chooses an icon from a file's name alone, and gives one
 * shared icon per type, including the theme's SVG icon for that type. BrowseForFolder turns the
 * folder chooser's answer into a folder path with one trailing separator, or an empty string.
 * RunShellExecute hands documents and addresses to the desktop, which UrlCatcher intercepts here.
 * When no desktop handler exists, it asks for a program and starts it without a shell.
 * ScriptedPrompter supplies the user's answers and records what was asked.
 */
#include "support/ScriptedPrompter.h"
#include "platform/shell/FileIcons.h"
#include "platform/shell/modShell32.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QTest>
#include <QUrl>

using namespace ardl;

// Icons come from the name alone, so paths need not exist; names of one type must share a single
// icon, which the tests check by comparing cacheKey.
TEST(FileIcons, EveryNameGetsAnIconSharedByItsType)
{
    const QIcon text = SmallFileIcon(QStringLiteral("/no/such/dir/notes.txt"));   // need not exist
    EXPECT_FALSE(text.isNull());
    // Same extension in other case and without a folder: the very same icon comes back.
    EXPECT_EQ(SmallFileIcon(QStringLiteral("OTHER.TXT")).cacheKey(), text.cacheKey());
    const QIcon unknown = SmallFileIcon(QStringLiteral("data.zz-unknown-type"));
    EXPECT_FALSE(unknown.isNull());
    EXPECT_FALSE(SmallFileIcon(QStringLiteral("Makefile")).isNull());
    // The dot in the folder name must not be taken for an extension of "noext".
    EXPECT_FALSE(SmallFileIcon(QStringLiteral("/a.b/noext")).isNull());   // a dotted folder is no extension
    // Two different unknown types share one generic icon.
    EXPECT_EQ(SmallFileIcon(QStringLiteral("x.other-unknown")).cacheKey(), unknown.cacheKey());

    // vbAddFileItemIcon wraps the icon in a QVariant for a list cell.
    const QVariant cell = vbAddFileItemIcon(QStringLiteral("song.mp3"));
    ASSERT_TRUE(cell.canConvert<QIcon>());
    EXPECT_FALSE(cell.value<QIcon>().isNull());
}

// Most icon themes are made of SVG files: a list shows the theme's icon of a
// file's type, not the generic one. The theme here has one red square.
class SvgIconTheme : public test::TempDirTest {
protected:
    // Restores the theme search paths and name that were captured when the fixture was built, so
    // later tests see the usual theme.
    ~SvgIconTheme() override
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_name);
    }

    // Member initialisers run before the test body, so these hold the settings from before the
    // test changes them.
    const QStringList m_paths = QIcon::themeSearchPaths();
    const QString m_name = QIcon::themeName();
};

TEST_F(SvgIconTheme, GivesTheIconOfTheFileType)
{
    // MatchExtension finds the type from the name alone; if ".ods" had no known type the icon
    // lookup below would prove nothing, hence the assert.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.ods"), QMimeDatabase::MatchExtension);
    ASSERT_FALSE(type.isDefault());
    // A theme with one scalable MimeTypes folder usable from 8 to 512 pixels, so a 16-pixel
    // request finds it.
    writeFile(QStringLiteral("icons/Tiny/index.theme"), "[Icon Theme]\nName=Tiny\nDirectories=scalable/mimetypes\n\n"
                                                         "[scalable/mimetypes]\nSize=16\nMinSize=8\nMaxSize=512\n"
                                                         "Type=Scalable\nContext=MimeTypes\n");
    // The SVG is named after the type's icon name, which is the name a theme lookup asks for.
    writeFile(QStringLiteral("icons/Tiny/scalable/mimetypes/") + type.iconName() + QStringLiteral(".svg"),
              "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
              "<rect width='16' height='16' fill='#ff0000'/></svg>");
    QIcon::setThemeSearchPaths({path(QStringLiteral("icons"))});
    QIcon::setThemeName(QStringLiteral("Tiny"));

    const QImage drawn = SmallFileIcon(QStringLiteral("sheet.ods")).pixmap(16, 16).toImage();
    ASSERT_FALSE(drawn.isNull());
    // A red centre pixel shows that the theme's SVG was drawn rather than a generic icon.
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::red));
}

TEST(BrowseForFolder, GivesTheFolderWithOneTrailingSeparatorOrNothing)
{
    ScriptedPrompter answers;
    // Each BrowseForFolder call takes the next answer: a folder without a slash, one with a slash,
    // the root, Cancel, and a relative path.
    answers.folderAnswers = {QStringLiteral("/tmp/some"), QStringLiteral("/tmp/other/"), QStringLiteral("/"),
                             QString(), QStringLiteral("relative/dir")};
    ScopedPrompter scoped(answers);
    // One separator is added when missing and never doubled, and "/" stays "/".
    EXPECT_EQ(BrowseForFolder(), QStringLiteral("/tmp/some/"));
    EXPECT_EQ(BrowseForFolder(QStringLiteral("/tmp")), QStringLiteral("/tmp/other/"));
    EXPECT_EQ(BrowseForFolder(), QStringLiteral("/"));
    EXPECT_EQ(BrowseForFolder(), QString());   // Cancel
    EXPECT_EQ(BrowseForFolder(), QString());   // not a file-system folder
    // The chooser opens once per call, rejected answers included; the first call's title is
    // checked below.
    ASSERT_EQ(answers.asked.size(), 5u);
    EXPECT_EQ(answers.asked[0].text, QStringLiteral("Destination Folder"));
}

namespace {

class ShellOpen : public test::TempDirTest {};

} // namespace

TEST_F(ShellOpen, HandsDocumentsAndAddressesToTheDesktop)
{
    // UrlCatcher records file and https addresses instead of launching anything.
    test::UrlCatcher catcher({QStringLiteral("file"), QStringLiteral("https")});
    ScriptedPrompter answers;
    ScopedPrompter scoped(answers);
    // The colon in the name must not make "notes" read as an address scheme.
    const QString doc = writeFile(QStringLiteral("notes:2024.txt"), "x");
    // A relative name is resolved against the given folder; the verb's case does not matter, and
    // an empty verb also opens.
    EXPECT_TRUE(RunShellExecute(QStringLiteral("Open"), QStringLiteral("notes:2024.txt"), path()));
    EXPECT_TRUE(RunShellExecute(QString(), QStringLiteral("https://example.org/ardl")));
    // A missing file fails and opens nothing.
    EXPECT_FALSE(RunShellExecute(QStringLiteral("open"), path(QStringLiteral("missing.txt"))));
    // The "print" verb is refused even for an existing document.
    EXPECT_FALSE(RunShellExecute(QStringLiteral("print"), doc));
    // Only the two successful calls reached the desktop, each as a proper URL.
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl::fromLocalFile(doc), QUrl(QStringLiteral("https://example.org/ardl"))}));
    EXPECT_TRUE(answers.asked.empty());
}

TEST_F(ShellOpen, WithoutAnAssociatedProgramAsksForOneAndStartsItWithoutAShell)
{
    // The offscreen test platform has no desktop to open documents with.
    const QString doc = writeFile(QStringLiteral("report $(touch pwned).odt"), "x");
    // The opener writes its first argument into a file named after its second plus ".out".
    const QString opener = writeFile(QStringLiteral("opener"), "#!/bin/sh\nprintf \"$1\" > \"$2.out\"\n");
    // Owner read and execute only, enough to run the script.
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner);
    ScriptedPrompter answers;
    // The first answer is the program followed by an extra word ("opened"), which is passed before
    // the document path. The second answer cancels, and the third is a pair of quotes that names
    // no program.
    answers.inputAnswers = {opener + QStringLiteral(" opened"), std::nullopt, QStringLiteral("\"\"")};
    ScopedPrompter scoped(answers);
    EXPECT_TRUE(RunShellExecute(QStringLiteral("open"), doc));
    // The program runs on its own, so the test polls for its output for up to 5000 ms; "opened" in
    // the file named after the document shows both arguments arrived intact.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(QStringLiteral("report $(touch pwned).odt.out")) == "opened"; }, 5000));
    // No "pwned" file means the command substitution in the document's name was never run by a
    // shell.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("pwned"))));
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Input), 1);

    EXPECT_FALSE(RunShellExecute(QStringLiteral("open"), doc));   // chooser cancelled
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Input), 2);
    // An answer made only of quotes names no program, so nothing starts and the call fails.
    EXPECT_FALSE(RunShellExecute(QStringLiteral("open"), doc));   // quotes that name no program
    EXPECT_EQ(answers.count(ScriptedPrompter::Kind::Input), 3);
}
