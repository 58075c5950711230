/*
 * Tests how left and right records are paired and classified. Whole Dir runs use RunCompare over
 * the trees built in SetUp. SyncItemSet is also driven directly: records go in through addLeft,
 * addRight, setRight or addRightFolder, and classify(ignoreDate) must run before type and
 * originalType report classes. Other tests cover the size and date helpers SameSize and SameDate,
 * the modClass procedures that report failures through the prompter, and the action icon helpers
 * with their cycling order. Item indexes start at 1.
 */
#include "SyncTestSupport.h"

#include "common/core/FolderReader.h"
#include "support/ScanSupport.h"
#include "support/ScriptedPrompter.h"
#include "sync/core/CompareRun.h"
#include "sync/core/modClass.h"

#include <QDir>
#include <QFileInfo>

#include <random>
#include <utility>
#include <vector>

using namespace ardl;
using namespace ardl::test;

namespace {

const QDateTime T0 = Local(2024, 5, 6, 7, 8, 9);

// SetUp gives one file of each kind: left only, the same on both sides, a different size, a date
// one second apart, and right only in a nested folder.
class CompareSetTest : public SyncTreeTest {
protected:
    void SetUp() override
    {
        // SyncItems is shared across tests and is cleared, so each run here starts empty.
        SyncItems().clear();
        left(QStringLiteral("only left.txt"), "L", T0);
        left(QStringLiteral("sub/same.txt"), "same", T0);
        right(QStringLiteral("sub/same.txt"), "same", T0);
        left(QStringLiteral("size.txt"), "123", T0);
        right(QStringLiteral("size.txt"), "1234", T0);
        left(QStringLiteral("date.txt"), "d", T0);
        right(QStringLiteral("date.txt"), "d", T0.addSecs(1));
        right(QStringLiteral("deep/er/only right.txt"), "R", T0);
    }
};

} // namespace

TEST_F(CompareSetTest, ClassifiesEachKindOfPairAndIgnoreDateMakesDateOnlyDifferencesSame)
{
    CompareResult result = RunCompare(DirRequest(leftRoot(), rightRoot()));
    ASSERT_TRUE(result.completed);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(result.leftFiles, 4);
    EXPECT_EQ(result.rightFiles, 4);
    const std::map<QString, int> expected{
        {QStringLiteral("only left.txt"), CompareType::LeftOnly},
        {QStringLiteral("sub/same.txt"), CompareType::Same},
        {QStringLiteral("size.txt"), CompareType::Different},
        {QStringLiteral("date.txt"), CompareType::Different},
        {QStringLiteral("deep/er/only right.txt"), CompareType::RightOnly},
    };
    EXPECT_EQ(ClassesOfSyncItems(), expected);
    // After a run, iType starts equal to iOrginalType, so any later change of action can be
    // compared against the class.
    for (const clsList &item : SyncItems())
        EXPECT_EQ(item.iType, item.iOrginalType);   // the action starts as the class

    // Left records come first in listing order, then the right-only ones.
    ASSERT_EQ(SyncItems().Count(), 5);
    // The right-only record comes last, as the fifth record. It keeps its name in L_File as well
    // as R_File, has bLeft false and has an L_Size of 0.
    EXPECT_EQ(SyncItems().Item(5).L_File, QStringLiteral("deep/er/only right.txt"));
    const clsList &rightOnly = SyncItems().Item(5);
    EXPECT_EQ(rightOnly.R_File, rightOnly.L_File);
    EXPECT_FALSE(rightOnly.bLeft);
    EXPECT_EQ(rightOnly.L_Size, 0);

    CompareRequest ignoring = DirRequest(leftRoot(), rightRoot());
    // IgnoreDate turns the pair that differs only in time into Same, while the size difference
    // stays Different. A count of 5 again shows that the second run rebuilt the set rather than
    // adding to it.
    ignoring.IgnoreDate = true;
    ASSERT_TRUE(RunCompare(ignoring).completed);
    EXPECT_EQ(ClassesOfSyncItems()[QStringLiteral("date.txt")], CompareType::Same);
    EXPECT_EQ(ClassesOfSyncItems()[QStringLiteral("size.txt")], CompareType::Different);
    EXPECT_EQ(SyncItems().Count(), 5);   // a new run starts from an empty set
}

TEST_F(CompareSetTest, RootsPairTheSameWithOrWithoutTheirTrailingSeparator)
{
    // One root has no trailing separator and the other has two, yet sub/same.txt still pairs as
    // Same.
    const QString leftNoSlash = path(QStringLiteral("left"));
    const QString rightSlash = path(QStringLiteral("right//"));
    ASSERT_TRUE(RunCompare(DirRequest(leftNoSlash, rightSlash)).completed);
    EXPECT_EQ(ClassesOfSyncItems()[QStringLiteral("sub/same.txt")], CompareType::Same);
    EXPECT_EQ(SyncItems().Count(), 5);
}

TEST_F(CompareSetTest, NamesCompareWithCase)
{
    // Names match with case, so the differently cased left and right names become three unpaired
    // records instead of one pair.
    left(QStringLiteral("Docs/Read.txt"), "x", T0);
    right(QStringLiteral("docs/read.txt"), "x", T0);
    right(QStringLiteral("docs/READ.txt"), "x", T0);
    ASSERT_TRUE(RunCompare(DirRequest(leftRoot(), rightRoot())).completed);
    auto classes = ClassesOfSyncItems();
    EXPECT_EQ(classes[QStringLiteral("Docs/Read.txt")], CompareType::LeftOnly);
    EXPECT_EQ(classes[QStringLiteral("docs/read.txt")], CompareType::RightOnly);
    EXPECT_EQ(classes[QStringLiteral("docs/READ.txt")], CompareType::RightOnly);
}

TEST_F(CompareSetTest, TreesOfManyFoldersPairWhicheverSideIsListedFirst)
{
    // Folders on one side only, before and after shared ones in the order of
    // a walk, names that differ in case only, and sides of different speed:
    // every record is the pair a plain listing of both trees gives, left
    // records in the left walk's order, then the right-only ones in the
    // right walk's.
    const QStringList folderNames{"a", "A", "a-b", "a b", "B", "z10", "Z9", "_x", QString::fromUtf8("\xc3\xa9t\xc3\xa9"),
                                  QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac")};
    const QStringList fileNames{"f.txt", "F.txt", "g", "h.dat", "b.txt", QString::fromUtf8("\xc3\xa9.txt"),
                                QString::fromUtf8("\xf0\x9f\x99\x82.txt"), QString::fromUtf8("\xef\xbd\x86.txt")};
    // A fixed seed makes every round repeat the same trees, so a failing round can be reproduced
    // by its number.
    std::mt19937 random(7);
    const auto pick = [&random](const QStringList &from) { return from[int(random() % from.size())]; };
    for (int round = 0; round < 8; ++round) {
        const QString leftRoot = makeDir(QStringLiteral("%1/left").arg(round));
        const QString rightRoot = makeDir(QStringLiteral("%1/right").arg(round));
        const auto write = [&](const QString &root, const QString &name, int size, const QDateTime &when) {
            // writeFile takes a path relative to path(), so the temp-dir prefix and its separator
            // are cut from the root.
            SetFileTime(writeFile(root.mid(path().size() + 1) + u'/' + name, QByteArray(size, 'x')), when);
        };
        for (int n = 0; n < 50; ++n) {
            QString name;
            for (int depth = int(random() % 4); depth > 0; --depth)
                name += pick(folderNames) + u'/';
            name += pick(fileNames);
            // 0 writes left only and 1 writes right only. 2 writes both with the same size and
            // time. 3 writes the right side with a new random size and a time of T0 or T0 plus 1
            // s. A later draw of a name already used overwrites that file.
            const int sides = int(random() % 4);   // left, right, both alike, both unlike
            const int size = int(random() % 3);
            if (sides != 1)
                write(leftRoot, name, size, T0);
            if (sides != 0)
                write(rightRoot, name, sides == 2 ? size : int(random() % 3), sides == 2 ? T0 : T0.addSecs(random() % 2));
        }
        const QStringList leftFiles = FilesInWalkOrder(leftRoot);
        const QStringList rightFiles = FilesInWalkOrder(rightRoot);
        std::vector<std::pair<QString, int>> expected;
        for (const QString &name : leftFiles) {
            const QFileInfo l(leftRoot + u'/' + name);
            const QFileInfo r(rightRoot + u'/' + name);
            // Expected classes come from the files on disk, because a draw of 3 can still give an
            // equal size and time.
            const bool same = l.size() == r.size() && l.lastModified() == r.lastModified();
            expected.emplace_back(name, !r.exists() ? CompareType::LeftOnly
                                                    : same ? CompareType::Same : CompareType::Different);
        }
        // Right-only names follow all left names, in the right walk's order; leftFiles.contains
        // matches with case, as the pairing does.
        for (const QString &name : rightFiles)
            if (!leftFiles.contains(name))
                expected.emplace_back(name, CompareType::RightOnly);

        const CompareResult result = RunCompare(DirRequest(leftRoot, rightRoot));
        ASSERT_TRUE(result.completed);
        EXPECT_EQ(result.leftFiles, leftFiles.size());
        EXPECT_EQ(result.rightFiles, rightFiles.size());
        std::vector<std::pair<QString, int>> listed;
        for (const clsList &item : SyncItems())
            listed.emplace_back(item.L_File, item.iOrginalType);
        ASSERT_EQ(listed, expected) << "round " << round;
    }
}

TEST(SyncItemSet, PairsRecordsAndKeepsTheirTypes)
{
    // A second addLeft of a name returns false and keeps the first size of 5. addRight pairs with
    // an existing name or makes a new record. setRight of an unknown name returns false and adds
    // nothing, so the count is 2.
    SyncItemSet set;
    EXPECT_TRUE(set.addLeft(QStringLiteral("a.txt"), 5, T0));
    EXPECT_FALSE(set.addLeft(QStringLiteral("a.txt"), 6, T0));   // the first record stays
    set.addRight(QStringLiteral("a.txt"), 5, T0);
    set.addRight(QStringLiteral("b.txt"), 7, T0);
    EXPECT_FALSE(set.setRight(QStringLiteral("c.txt"), 1, T0));
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Item(1).L_Size, 5);
    EXPECT_TRUE(set.Item(1).bLeft && set.Item(1).bRight && set.Item(1).bVisible);

    set.classify(false);
    EXPECT_EQ(set.originalType(QStringLiteral("a.txt")), CompareType::Same);
    EXPECT_EQ(set.originalType(QStringLiteral("b.txt")), CompareType::RightOnly);
    // setType changes only the current type. originalType still reports the class that classify
    // gave, and type of an unknown name is an empty optional.
    EXPECT_TRUE(set.setType(QStringLiteral("b.txt"), CompareType::Skip));
    EXPECT_EQ(set.type(QStringLiteral("b.txt")), CompareType::Skip);
    EXPECT_EQ(set.originalType(QStringLiteral("b.txt")), CompareType::RightOnly);
    EXPECT_FALSE(set.type(QStringLiteral("none")).has_value());
}

TEST(SyncItemSet, AScannedFolderPairsWithRecordsMadeByName)
{
    // A remote or sync-file left side, a scanned right folder: names of any
    // script, and names that differ in case only, stay apart.
    const QString wide = QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x99\x82.txt");
    SyncItemSet set;
    ASSERT_TRUE(set.addLeft(QStringLiteral("sub/") + wide, 3, T0));
    ASSERT_TRUE(set.addLeft(QStringLiteral("sub/A.txt"), 1, T0));
    ASSERT_TRUE(set.addLeft(QStringLiteral("top.txt"), std::nullopt, T0));
    // The names of a FolderListing share one string. Each ListedFile gives a start and a length in
    // QString units, then a size of 3 and a time in seconds. addRightFolder puts its folder prefix
    // before each name.
    FolderListing right;
    for (const QString &name : {QStringLiteral("A.txt"), QStringLiteral("a.txt"), wide}) {
        right.files.push_back(ListedFile{right.names.size(), name.size(), 3, T0.toSecsSinceEpoch(), {}, {}});
        right.names += name;
    }
    set.addRightFolder(QStringLiteral("sub/"), right);
    FolderListing top;
    top.names = QStringLiteral("top.txt");
    top.files.push_back(ListedFile{0, 7, 0, T0.toSecsSinceEpoch(), {}, {}});
    set.addRightFolder(QString(), top);
    set.classify(false);

    EXPECT_EQ(set.Count(), 4);
    EXPECT_EQ(set.originalType(QStringLiteral("sub/") + wide), CompareType::Same);
    EXPECT_EQ(set.originalType(QStringLiteral("sub/A.txt")), CompareType::Different);   // 1 and 3 bytes
    EXPECT_EQ(set.originalType(QStringLiteral("sub/a.txt")), CompareType::RightOnly);
    EXPECT_EQ(set.originalType(QStringLiteral("top.txt")), CompareType::Different);   // no size listed
    const std::optional<clsList> found = set.find(QStringLiteral("sub/") + wide);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->L_File, QStringLiteral("sub/") + wide);
    EXPECT_EQ(found->R_File, found->L_File);
    EXPECT_EQ(found->R_Date, T0);
    EXPECT_EQ(found->L_Size, std::optional<quint64>(3));
    EXPECT_EQ(set.Item(4).L_File, QStringLiteral("sub/a.txt"));
    // find matches exactly, so an upper-cased name or an unknown folder finds nothing.
    EXPECT_FALSE(set.find(QStringLiteral("sub/") + wide.toUpper()));
    EXPECT_FALSE(set.find(QStringLiteral("none/a.txt")));
}

TEST(SyncItemSet, SizesAndDatesCompareByWhatIsKnown)
{
    // An older sync file's negative size holds the low 32 bits only.
    EXPECT_TRUE(SameSize(3000000000LL, true, 3000000000LL));
    // When the flag is true, the left size holds only the low 32 bits. So 0 matches 4294967296,
    // which is 2^32 with its low 32 bits all zero. Without the flag, the two differ. An unknown
    // size on either side never matches.
    EXPECT_TRUE(SameSize(0, true, 4294967296LL));
    EXPECT_FALSE(SameSize(0, false, 4294967296LL));
    EXPECT_FALSE(SameSize(std::nullopt, false, std::nullopt));   // unknown
    EXPECT_FALSE(SameSize(5u, false, std::nullopt));
    EXPECT_TRUE(SameSize(18446744073709551615u, false, 18446744073709551615u));
    EXPECT_FALSE(SameSize(18446744073709551615u, false, 9223372036854775807u));

    const QDateTime minute(QDate(2024, 5, 6), QTime(7, 8), Qt::UTC);
    // At minute precision, the right time matches from the left minute's start up to 59 s later.
    // 60 s later, or 1 s earlier, falls in another minute.
    EXPECT_TRUE(SameDate(minute, DatePrecision::Minute, minute.addSecs(59)));
    EXPECT_FALSE(SameDate(minute, DatePrecision::Minute, minute.addSecs(60)));
    EXPECT_FALSE(SameDate(minute, DatePrecision::Minute, minute.addSecs(-1)));
    EXPECT_FALSE(SameDate(minute, DatePrecision::Second, minute.addSecs(1)));
    const QDateTime day(QDate(2019, 3, 4), QTime(0, 0), Qt::UTC);
    EXPECT_TRUE(SameDate(day, DatePrecision::Day, day.addSecs(86399)));
    EXPECT_FALSE(SameDate(day, DatePrecision::Day, day.addDays(1)));
    // The same instant in two zones is the same date.
    EXPECT_TRUE(SameDate(minute, DatePrecision::Second, minute.toLocalTime()));
    // Invalid times never match, even when both are invalid.
    EXPECT_FALSE(SameDate(QDateTime(), DatePrecision::Second, QDateTime()));
}

TEST(modClass, UnknownNamesAndDuplicatesAreReportedNamingTheProcedure)
{
    // The prompter collects every message box, so the error reports can be read back in order.
    ScriptedPrompter prompts;
    ScopedPrompter scope(prompts);
    SyncItems().clear();
    AddItemL(QStringLiteral("A.txt"), 1, T0);
    // The duplicate left name is reported as error 457. The lower-case a.txt stays a record of its
    // own, since keys match with case. An unknown name passed to GetType gives 0 and a report, and
    // one passed to SetType gives a report. That makes three messages, each naming its procedure.
    AddItemL(QStringLiteral("A.txt"), 2, T0);
    AddItemR(QStringLiteral("a.txt"), 1, T0);
    EXPECT_EQ(GetType(QStringLiteral("missing")), 0);
    SetType(QStringLiteral("missing"), 3);
    ClassifyItems(false);
    EXPECT_EQ(GetOriginalType(QStringLiteral("A.txt")), CompareType::LeftOnly);
    EXPECT_EQ(GetOriginalType(QStringLiteral("a.txt")), CompareType::RightOnly);
    const QStringList shown = prompts.messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("Error 457: This key is already associated with an element of "
                                       "this collection\r\nin modClass.AddItemL.\r\n"));
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("in modClass.GetType.\r\n")));
    EXPECT_TRUE(shown[2].endsWith(QStringLiteral("in modClass.SetType.\r\n")));
    EXPECT_EQ(prompts.asked[0].icon, MsgIcon::Critical);
    EXPECT_EQ(prompts.asked[0].title, QStringLiteral("Error"));
}

TEST(CompareTypes, EveryIconStandsForOnePairAndCyclesLikeTheList)
{
    // Each icon splits into a class and an action and rebuilds into the same icon. A Same pair
    // with Skip has no icon, giving 0, and 10 is outside the icon range, giving -1 from IconClass.
    for (int icon = SyncActionIcon::First; icon <= SyncActionIcon::Last; ++icon)
        EXPECT_EQ(ActionIcon(IconClass(icon), IconAction(icon)), icon);
    EXPECT_EQ(ActionIcon(CompareType::Same, CompareType::Skip), 0);
    EXPECT_EQ(IconClass(10), -1);

    // Four steps from DifferentNone come back to it, so a Different pair cycles through four
    // icons. Same has only one, so it stays, and RightOnlyCopy comes back after two steps.
    int icon = SyncActionIcon::DifferentNone;
    QList<int> seen;
    for (int i = 0; i < 4; ++i)
        seen << (icon = NextActionIcon(icon));
    EXPECT_EQ(seen, (QList<int>{7, 8, 9, 4}));
    EXPECT_EQ(NextActionIcon(SyncActionIcon::Same), SyncActionIcon::Same);
    EXPECT_EQ(NextActionIcon(NextActionIcon(SyncActionIcon::RightOnlyCopy)), SyncActionIcon::RightOnlyCopy);
    EXPECT_TRUE(CopiesLeftToRight(7) && CopiesLeftToRight(3) && !CopiesLeftToRight(6));
    EXPECT_TRUE(CopiesRightToLeft(1) && CopiesRightToLeft(8) && !CopiesRightToLeft(5));
}
