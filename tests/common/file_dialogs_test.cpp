#include "common/core/FileDialogs.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

using namespace ardl;

namespace {

class FileDialogsTest : public ardl::test::TempDirTest {
protected:
    void SetUp() override { ForgetFileDialogFolders(); }
    void TearDown() override { ForgetFileDialogFolders(); }

    // The name a save dialog hands back when `typed` is what was chosen.
    QString saved(const QString &typed, const QString &filter)
    {
        FileDialogRequest request;
        request.filter = filter;
        request.initialFolder = dir();
        answers.saveAnswers.push_back(typed);
        return AskSaveFileName(QStringLiteral("Test\\Save"), request);
    }

    ScriptedPrompter answers;
    ScopedPrompter scoped{answers};
};

} // namespace

// As desktop save dialogs do: the Open dialogs' filters would hide a file
// saved without it.
TEST_F(FileDialogsTest, ASaveDialogGivesANameWithoutAnExtensionTheFiltersOne)
{
    const QString syn = QStringLiteral("Synchronize File|*.syn");
    EXPECT_EQ(saved(dir() + QStringLiteral("list"), syn), dir() + QStringLiteral("list.syn"));
    EXPECT_EQ(saved(dir() + QStringLiteral("v1.2/list"), syn), dir() + QStringLiteral("v1.2/list.syn"));
    EXPECT_EQ(saved(QStringLiteral("typed plain"), syn), dir() + QStringLiteral("typed plain.syn"));
    EXPECT_EQ(saved(dir() + QStringLiteral("archive"), QStringLiteral("Zip File|*.zip")),
              dir() + QStringLiteral("archive.zip"));
    EXPECT_EQ(saved(dir() + QStringLiteral("first"), QStringLiteral("Pictures|*.png;*.jpg")),
              dir() + QStringLiteral("first.png"));

    // A name with a dot anywhere is the user's own, and a filter without
    // an extension adds none; Cancel stays empty.
    for (const QString &kept :
         {QStringLiteral("list.syn"), QStringLiteral("list.txt"), QStringLiteral("name."), QStringLiteral(".hidden")})
        EXPECT_EQ(saved(dir() + kept, syn), dir() + kept);
    EXPECT_EQ(saved(dir() + QStringLiteral("any"), QStringLiteral("All Files|*.*")), dir() + QStringLiteral("any"));
    EXPECT_EQ(saved(QString(), syn), QString());
}
