/*
 * Runs RunSplit end to end in a temporary folder. Sources are made from PatternBytes under in/,
 * and parts go to out/, with a custom size of 100 Kb unless a test changes it. Each test checks
 * the SplitRunResult: stopMessage or stopText for a run that stops, and one SplitFileReport per
 * listed source with its outcome, text, files and sourceDeleted flag. entries() shows exactly what
 * was left in out/. rebuild() runs the produced merge script or program, and SameContent or
 * readFile compares the result with the source. The RunSplit overload that takes a callback
 * receives each status text, which lets tests change files in the middle of a run.
 */
#include "split/core/SplitRun.h"
#include "common/core/FileRenamer.h"
#include "support/ScriptedPrompter.h"
#include "common/core/StringTable.h"
#include "common/core/modFile.h"
#include "platform/splitlib/SplitLayout.h"
#include "support/FileContent.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <unistd.h>


using namespace ardl;
using namespace ardl::test;

namespace {

// 102400 bytes. A 250000-byte source therefore gives three parts: 102400 + 102400 + 45200.
constexpr qint64 Part = 100 * 1024;   // the custom size of these tests: 100 Kb

class SplitRunTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // Ends with a separator, so part names can be joined straight onto it.
        out = makeDir(QStringLiteral("out")) + u'/';
        request.destination = out;
        // The merge program copied into a split comes from the ARDL_MERGE_PROGRAM build macro.
        request.mergeProgram = QStringLiteral(ARDL_MERGE_PROGRAM);
        request.settings.options.SizeMode = SizeModeCustom;
        request.settings.options.SizeUnit = UnitKb;
        request.settings.options.CustomSize = 100;
    }

    // The seed changes the pattern, so sources that must differ do differ.
    QString source(const QString &name, qint64 length, quint32 seed = 1)
    {
        return writeFile(QStringLiteral("in/") + name, PatternBytes(length, seed));
    }

    SplitRunResult run(const QStringList &sources)
    {
        request.sources = sources;
        return RunSplit(request);
    }

    QStringList entries() const
    {
        // Hidden files and folders are included, so any leftover file of a run would show up.
        return QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Runs a merge script or program of the destination; its exit code.
    int rebuild(const QString &name) const
    {
        QProcess p;
        // The working folder is the temporary root, not out/, yet the rebuilt file is expected in
        // out/. The merge result therefore must not depend on the current folder.
        p.setWorkingDirectory(path());
        if (name.endsWith(QStringLiteral(".sh")))
            p.start(QStringLiteral("/bin/sh"), {out + name});
        else
            p.start(out + name, QStringList());
        p.waitForFinished(600000);
        // A crash gives -1, which never matches the 0 the tests expect.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    ScriptedPrompter answers;
    ScopedPrompter scoped{answers};
    SplitRequest request;
    QString out;
};

} // namespace

TEST_F(SplitRunTest, ListAndDestinationAreCheckedFirst)
{
    const QString a = source(QStringLiteral("a.bin"), 10);
    request.destination.clear();
    // With both the list and the destination empty, the list's message comes first, so the list is
    // checked before the destination.
    EXPECT_EQ(run({}).stopMessage, 176);
    EXPECT_EQ(run({a}).stopMessage, 177);
    request.destination = path(QStringLiteral("nowhere"));
    EXPECT_EQ(run({a}).stopMessage, 178);
    // The path exists, but it is a file, and it gets the same message as a missing folder.
    request.destination = a;   // a file, not a folder
    EXPECT_EQ(run({a}).stopMessage, 178);
    EXPECT_EQ(LoadResString(Text::SplitBadDestination), QStringLiteral("Destination directory does not exist or is invalid"));
    // No check that stops the run writes anything to the destination.
    EXPECT_EQ(entries(), QStringList());
}

TEST_F(SplitRunTest, PartsAndScriptRebuildTheSource)
{
    const QString a = source(QStringLiteral("Report.doc"), 250000);
    const SplitRunResult result = run({a});
    EXPECT_EQ(result.stopMessage, 0);
    ASSERT_EQ(result.files.size(), 1u);
    const SplitFileReport &report = result.files.front();
    EXPECT_EQ(report.outcome, SplitFileReport::Split);
    // 250000 bytes at 102400 per part make three parts, numbered 0 to 2, plus the script named
    // after the source's base name.
    EXPECT_EQ(report.text, a + QStringLiteral(": 3 parts, to be joined with Report-merge.sh"));
    EXPECT_EQ(entries(), (QStringList{"Report-merge.sh", "Report0.kos", "Report1.kos", "Report2.kos"}));
    EXPECT_FALSE(result.anyProblem());
    // The summary line and a blank line come before the per-file lines, joined with CRLF.
    EXPECT_EQ(SplitReportText(result), QStringLiteral("1 of 1 files split\r\n\r\n") + report.text);

    ASSERT_EQ(rebuild(QStringLiteral("Report-merge.sh")), 0);
    EXPECT_TRUE(SameContent(a, out + QStringLiteral("Report.doc")));
}

TEST_F(SplitRunTest, TheMergeProgramReplacesPartZeroAndRebuildsTheSource)
{
    const QString a = source(QStringLiteral("Report.doc"), 250000);
    request.settings.includeExe = true;
    const SplitRunResult result = run({a});
    ASSERT_EQ(result.files.front().outcome, SplitFileReport::Split) << result.files.front().text.toStdString();
    EXPECT_EQ(result.files.front().text, a + QStringLiteral(": 3 parts, the first is the merge program Report-merge"));
    // With includeExe, the program takes the place of part 0, so only parts 1 and 2 keep the .kos
    // name.
    EXPECT_EQ(entries(), (QStringList{"Report-merge", "Report1.kos", "Report2.kos"}));
    // The first file fills one part exactly.
    EXPECT_EQ(QFileInfo(out + QStringLiteral("Report-merge")).size(), Part);
    // The file list puts the program first, in the place of part 0.
    EXPECT_EQ(result.files.front().files,
              (QStringList{out + "Report-merge", out + "Report1.kos", out + "Report2.kos"}));

    ASSERT_EQ(rebuild(QStringLiteral("Report-merge")), 0);
    EXPECT_TRUE(SameContent(a, out + QStringLiteral("Report.doc")));
}

TEST_F(SplitRunTest, SizesThatCannotBeUsedStopTheRun)
{
    // 300000 bytes, so every size in this test is checked against a source that could be split.
    const QString a = source(QStringLiteral("a.bin"), 300000);
    request.settings.options.CustomSize = 0;
    SplitRunResult result = run({a});
    // A size of 0 stops the whole run with its message number.
    EXPECT_EQ(result.stopMessage, 175);
    EXPECT_EQ(LoadResString(Text::SplitSizeNotPositive), QStringLiteral("Size of split file must be greater than 0"));

    // Stopped at its first file, the run says so in its one message.
    EXPECT_EQ(SplitEndText(result), QStringLiteral("Size of split file must be greater than 0"));

    // 40,000 bytes cannot hold the merge program: nothing is split, and the
    // message says what the part must exceed (45,056 + 50 + "a" + "bin").
    request.settings.options.SizeUnit = UnitBytes;
    request.settings.options.CustomSize = 40000;
    request.settings.includeExe = true;
    const QString noRoom = QStringLiteral("Size of split file must be greater than the merge program (45110 bytes)");
    result = run({a});
    EXPECT_EQ(result.stopText, noRoom);
    EXPECT_EQ(SplitEndText(result), noRoom);
    // So too when a number of parts leaves no room for it.
    request.settings.options.SplitBy = SplitByParts;
    request.settings.partCount = 10;
    // With 10 parts, 300000 / 10 = 30000 bytes per part, still below what the program needs, so
    // the message is the same.
    result = run({a});
    EXPECT_EQ(SplitEndText(result), noRoom);
    // None of the stopped runs left a file behind.
    EXPECT_EQ(entries(), QStringList());
}

TEST_F(SplitRunTest, ASizeErrorOnTheSecondFileLeavesTheFirstSplit)
{
    const QString a = source(QStringLiteral("a.bin"), 1000);
    const QString empty = source(QStringLiteral("empty.bin"), 0);
    const QString c = source(QStringLiteral("c.bin"), 1000);
    request.settings.options.SplitBy = SplitByParts;
    // In parts mode, the size is derived from the file: 1000 bytes in 4 parts gives four parts,
    // while the empty file would give parts of 0 bytes.
    request.settings.partCount = 4;
    const SplitRunResult result = run({a, empty, c});
    // The empty file stops the run with the size message, not with the "file is empty" skip seen
    // in size mode, and c is never tried.
    EXPECT_EQ(result.stopMessage, 175);
    ASSERT_EQ(result.files.size(), 3u);
    EXPECT_EQ(result.files[0].outcome, SplitFileReport::Split);
    EXPECT_EQ(result.files[1].outcome, SplitFileReport::Skipped);
    EXPECT_EQ(result.files[1].text, empty + QStringLiteral(": not split: Size of split file must be greater than 0"));
    EXPECT_EQ(result.files[2].outcome, SplitFileReport::NotReached);
    // a's four parts and script stay, because the stop does not undo earlier files.
    EXPECT_EQ(entries(), (QStringList{"a-merge.sh", "a0.kos", "a1.kos", "a2.kos", "a3.kos"}));
    EXPECT_TRUE(result.anyProblem());
    // After a file was split, the report carries the reason in its line.
    EXPECT_EQ(SplitEndText(result), SplitReportText(result));
}

TEST_F(SplitRunTest, MissingDuplicateAndEmptySourcesAreSkippedAndReported)
{
    const QString a = source(QStringLiteral("a.bin"), 1000);
    const QString b = source(QStringLiteral("b.bin"), 1000);
    const QString empty = source(QStringLiteral("e.bin"), 0);
    const QString gone = path(QStringLiteral("in/gone.bin"));
    // This path names a.bin through "..", so it counts as the same file as the first entry.
    const QString again = path(QStringLiteral("in/../in/a.bin"));
    const SplitRunResult result = run({a, gone, again, empty, b});
    EXPECT_EQ(result.stopMessage, 0);
    const std::vector<SplitFileReport::Outcome> outcomes{SplitFileReport::Split, SplitFileReport::Skipped,
                                                         SplitFileReport::Skipped, SplitFileReport::Skipped,
                                                         SplitFileReport::Split};
    for (size_t i = 0; i < outcomes.size(); ++i)
        EXPECT_EQ(result.files[i].outcome, outcomes[i]) << i;
    EXPECT_EQ(result.files[1].text, gone + QStringLiteral(": not split, the file does not exist"));
    EXPECT_EQ(result.files[2].text, again + QStringLiteral(": not split, it is listed twice"));
    EXPECT_EQ(result.files[3].text, empty + QStringLiteral(": not split, the file is empty"));
    // Only a and b were split: 2 of 5.
    EXPECT_TRUE(SplitReportText(result).startsWith(QStringLiteral("2 of 5 files split\r\n\r\n")));
}

TEST_F(SplitRunTest, TheSourceIsDeletedOnlyOnceEverythingIsWrittenAndChecked)
{
    const QString a = source(QStringLiteral("a.bin"), 250000, 2);
    const QByteArray content = readFile(QStringLiteral("in/a.bin"));
    request.settings.includeExe = true;
    request.deleteSource = true;
    SplitRunResult result = run({a});
    ASSERT_EQ(result.files.front().outcome, SplitFileReport::Split);
    EXPECT_TRUE(result.files.front().sourceDeleted);
    EXPECT_TRUE(result.files.front().text.endsWith(QStringLiteral("; the source was deleted")));
    // The source is gone, yet the program rebuilds exactly the bytes read before the run.
    EXPECT_FALSE(QFile::exists(a));
    ASSERT_EQ(rebuild(QStringLiteral("a-merge")), 0);
    EXPECT_EQ(readFile(QStringLiteral("out/a.bin")), content);

    // No merge program to be had: the parts and the script stay usable, the
    // source stays, and the report says so.
    QDir(out).removeRecursively();
    // A fresh destination keeps the first split's files from clashing with this one.
    QDir().mkpath(out);
    const QString b = source(QStringLiteral("b.bin"), 250000, 3);
    // A merge program path that does not exist: part 0 is kept as a plain part and the script is
    // written instead.
    request.mergeProgram = path(QStringLiteral("missing-merge"));
    result = run({b});
    const SplitFileReport &report = result.files.front();
    // The report is Failed because the program was asked for, even though the script still
    // rebuilds the source.
    EXPECT_EQ(report.outcome, SplitFileReport::Failed);
    EXPECT_FALSE(report.sourceDeleted);
    EXPECT_TRUE(QFile::exists(b));
    EXPECT_TRUE(report.text.contains(QStringLiteral("the merge program could not be made"))) << report.text.toStdString();
    EXPECT_EQ(entries(), (QStringList{"b-merge.sh", "b0.kos", "b1.kos", "b2.kos"}));
    ASSERT_EQ(rebuild(QStringLiteral("b-merge.sh")), 0);
    EXPECT_TRUE(SameContent(b, out + QStringLiteral("b.bin")));
}

TEST_F(SplitRunTest, APartReplacedByAnotherFileKeepsTheSourceAndThatFile)
{
    // Another program saves a file of the same size over a part once the
    // last part is written: nothing is built from it, it is never deleted,
    // and the source stays.
    const QByteArray other = PatternBytes(Part, 77);
    request.deleteSource = true;
    for (const bool exe : {true, false}) {
        SCOPED_TRACE(exe ? "merge program" : "merge script");
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        request.settings.includeExe = exe;
        const QString a = source(QStringLiteral("a.bin"), 250000, 4);
        // With the program, a0.kos is the part later copied into the program; with the script,
        // a1.kos is an ordinary part. Both cases are covered.
        const QString replaced = out + (exe ? QStringLiteral("a0.kos") : QStringLiteral("a1.kos"));
        request.sources = {a};
        bool saved = false;
        const SplitRunResult result = RunSplit(request, [&](const QString &status) {
            // saved makes the replacement happen once, on the status of the last part.
            if (saved || !status.endsWith(QStringLiteral("part 3 of 3")))
                return;
            const QString file = writeFile(QStringLiteral("saved"), other);
            // ::rename replaces the part in one step, so the run sees a new file of the same size
            // under the part's name.
            saved = ::rename(QFile::encodeName(file).constData(), QFile::encodeName(replaced).constData()) == 0;
        });
        ASSERT_TRUE(saved);
        const SplitFileReport &report = result.files.front();
        EXPECT_EQ(report.outcome, SplitFileReport::Failed);
        EXPECT_FALSE(report.sourceDeleted);
        EXPECT_TRUE(QFile::exists(a));
        EXPECT_TRUE(report.text.contains(QStringLiteral("another file has taken")) && report.text.contains(replaced))
            << report.text.toStdString();
        // The other program's file keeps its content.
        EXPECT_EQ(readFile(QStringLiteral("out/") + GetFileName(replaced)), other);
        // No merge program was built from a part that is no longer the run's own.
        EXPECT_FALSE(QFile::exists(out + QStringLiteral("a-merge")));
    }
}

TEST_F(SplitRunTest, AFailedSplitKeepsTheSource)
{
    const QString a = source(QStringLiteral("a.bin"), 250000);
    request.deleteSource = true;
    // No file may grow beyond 50,000 bytes: the first part cannot be written.
    const auto result = [&] {
        // The limit lasts only while the lambda runs, so the checks below are not affected by it.
        const FileSizeLimit limit(50000);
        return run({a});
    }();

    const SplitFileReport &report = result.files.front();
    EXPECT_EQ(report.outcome, SplitFileReport::Failed);
    EXPECT_FALSE(report.sourceDeleted);
    EXPECT_TRUE(QFile::exists(a));
    // The report gives the part that could not be written and the system's text for EFBIG.
    EXPECT_EQ(report.text, a + QStringLiteral(": not split, ") + out + QStringLiteral("a0.kos: ") + ErrorText(EFBIG));
    // The failed part is not left behind in the destination.
    EXPECT_EQ(entries(), QStringList());
}

TEST_F(SplitRunTest, PartsOfAnEarlierLongerSplitAreNeverPickedUp)
{
    for (int k = 0; k < 6; ++k)
        writeFile(QStringLiteral("out/x%1.kos").arg(k), "old");
    writeFile(QStringLiteral("out/x-merge.sh"), "old");
    // x1.txt shares a prefix with the parts but is not one of them, so it must never be counted or
    // deleted.
    writeFile(QStringLiteral("out/x1.txt"), "unrelated");
    const QString x = source(QStringLiteral("x.bin"), 250000);
    request.settings.includeExe = true;

    // Declined: nothing is touched.
    answers.messageAnswers = {MsgAnswer::No};
    // x.bin is 250000 bytes, so the new split needs x0..x2; the old x3..x5 would confuse a merge
    // that read every part found.
    SplitRunResult result = run({x});
    EXPECT_EQ(result.files.front().outcome, SplitFileReport::Skipped);
    EXPECT_EQ(result.files.front().text,
              x + QStringLiteral(": not split, files of an earlier split are in the way: "
                                 "x-merge.sh, x0.kos, x1.kos, x2.kos, x3.kos, x4.kos, x5.kos"));
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_TRUE(answers.messages().front().startsWith(QStringLiteral("Files of an earlier split of x.bin are in ")));
    // All eight files are still there: six parts, the script and x1.txt.
    EXPECT_EQ(entries().size(), 8);

    // Agreed: the old files go, and the program counts the three parts
    // written, not the six there were.
    answers.messageAnswers = {MsgAnswer::Yes};
    result = run({x});
    ASSERT_EQ(result.files.front().outcome, SplitFileReport::Split) << result.files.front().text.toStdString();
    // The old files are gone, x1.txt stays, and the new run writes the program and two parts.
    EXPECT_EQ(entries(), (QStringList{"x-merge", "x1.kos", "x1.txt", "x2.kos"}));
    ASSERT_EQ(rebuild(QStringLiteral("x-merge")), 0);
    EXPECT_TRUE(SameContent(x, out + QStringLiteral("x.bin")));
}

TEST_F(SplitRunTest, NamesThatClashAreRefusedNotReplaced)
{
    // Two sources with one base name.
    const QString doc = source(QStringLiteral("a.doc"), 250000, 4);
    const QString txt = source(QStringLiteral("a.txt"), 150000, 5);
    // Both sources have the base name "a", so the second would write a-merge.sh and a0.kos over
    // the first one's files.
    SplitRunResult result = run({doc, txt});
    EXPECT_EQ(result.files[0].outcome, SplitFileReport::Split);
    EXPECT_EQ(result.files[1].outcome, SplitFileReport::Skipped);
    // The report names the first clashing file found, the script.
    EXPECT_EQ(result.files[1].text, txt + QStringLiteral(": not split, it would replace ") + out + "a-merge.sh");
    EXPECT_TRUE(answers.asked.empty());   // nothing to ask: the run's own files are never deleted
    ASSERT_EQ(rebuild(QStringLiteral("a-merge.sh")), 0);
    EXPECT_TRUE(SameContent(doc, out + QStringLiteral("a.doc")));

    // A source lying in the destination under a part's name is never touched.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    const QString inDest = writeFile(QStringLiteral("out/r0.kos"), "a source of its own");
    const QString r = source(QStringLiteral("r.bin"), 1000);
    answers.messageAnswers = {MsgAnswer::Yes};
    result = run({inDest, r});
    // The source r0.kos has the base name "r0", so its parts are r00.kos and so on, next to itself
    // without clashing.
    EXPECT_EQ(result.files[0].outcome, SplitFileReport::Split);   // r0.kos itself gives r00.kos
    EXPECT_EQ(result.files[1].outcome, SplitFileReport::Skipped);
    // r.bin's first part would be r0.kos, which is a source of this run; it is refused even though
    // a Yes is queued.
    EXPECT_EQ(result.files[1].text, r + QStringLiteral(": not split, it would replace ") + inDest);
    EXPECT_EQ(readFile(QStringLiteral("out/r0.kos")), QByteArray("a source of its own"));
}

// A list keeps the entries of files that are gone. One that names a file
// this run has just written (a part of an earlier entry) is not a source:
// split and deleted, it would take a part away from the split it belongs to.
TEST_F(SplitRunTest, AFileThisRunWroteIsNeverTakenForALaterSource)
{
    const QString a = source(QStringLiteral("a.bin"), 250000, 6);
    const QByteArray content = readFile(QStringLiteral("in/a.bin"));
    // These paths do not exist when the list is made. They are created by a's split before the run
    // reaches them.
    const QString stalePart = out + QStringLiteral("a1.kos");
    const QString staleScript = out + QStringLiteral("a-merge.sh");
    request.deleteSource = true;
    const SplitRunResult result = run({a, stalePart, staleScript});
    ASSERT_EQ(result.files.size(), 3u);
    EXPECT_EQ(result.files[0].outcome, SplitFileReport::Split);
    EXPECT_TRUE(result.files[0].sourceDeleted);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(result.files[i].outcome, SplitFileReport::Skipped) << i;
        // source holds the path as listed, and the reason says the run made the file itself.
        EXPECT_EQ(result.files[i].text, result.files[i].source + QStringLiteral(": not split, this run has just made it"));
        EXPECT_FALSE(result.files[i].sourceDeleted) << i;
    }
    // The later entries leave a's files intact, so the script still rebuilds the original.
    EXPECT_EQ(entries(), (QStringList{"a-merge.sh", "a0.kos", "a1.kos", "a2.kos"}));
    ASSERT_EQ(rebuild(QStringLiteral("a-merge.sh")), 0);
    EXPECT_EQ(readFile(QStringLiteral("out/a.bin")), content);
}

TEST_F(SplitRunTest, AFiveGigabyteSparseSourceByNumberOfParts)
{
    // 5 GiB, more than 32 bits can count, so sizes and offsets must use 64-bit values throughout.
    constexpr qint64 Length = 5LL << 30;
    const QString huge = path(QStringLiteral("in/huge.img"));
    QDir().mkpath(path(QStringLiteral("in")));
    // The file is sparse, so the test needs little disk space, but the part sizes still cover the
    // full length.
    ASSERT_TRUE(MakeSparseFile(huge, Length, {4096, (3LL << 30) + 1, Length - 10}, PatternBytes(10, 6)));
    request.settings.options.SplitBy = SplitByParts;
    request.settings.partCount = 3;
    request.settings.includeExe = true;
    const SplitRunResult result = run({huge});
    ASSERT_EQ(result.files.front().outcome, SplitFileReport::Split) << result.files.front().text.toStdString();
    EXPECT_EQ(entries(), (QStringList{"huge-merge", "huge1.kos", "huge2.kos"}));
    const qint64 part = QFileInfo(out + QStringLiteral("huge1.kos")).size();
    // The program and its overhead are split along with the data, so the part size is (Length +
    // overhead) / 3 rounded up; adding 2 before dividing by 3 does the rounding.
    EXPECT_EQ(part, (Length + SelfMergeOverhead(SplitName::FromFileName(QStringLiteral("huge.img"))) + 2) / 3);
    // The program fills part 0 exactly, as in the smaller test.
    EXPECT_EQ(QFileInfo(out + QStringLiteral("huge-merge")).size(), part);
    // Rebuilding streams 5 GiB, which is why rebuild waits for up to 600000 ms.
    ASSERT_EQ(rebuild(QStringLiteral("huge-merge")), 0);
    EXPECT_TRUE(SameContent(huge, out + QStringLiteral("huge.img")));
}

TEST(SplitReport, ALongRunListsItsProblemsFirstAndFitsOnTheScreen)
{
    SplitRunResult result;
    // 60 files, of which only the one at index 45 was not split.
    for (int i = 0; i < 60; ++i) {
        SplitFileReport file;
        file.outcome = i == 45 ? SplitFileReport::Skipped : SplitFileReport::Split;
        file.text = QStringLiteral("line %1").arg(i);
        result.files.push_back(file);
    }
    const QStringList lines = SplitReportText(result).split(QStringLiteral("\r\n"));
    // A header, a blank line, 20 file lines and a final line counting the rest: 23 lines.
    EXPECT_EQ(lines.size(), 2 + 20 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("59 of 60 files split"));
    EXPECT_EQ(lines[2], QStringLiteral("line 45"));
    EXPECT_EQ(lines[3], QStringLiteral("line 0"));
    EXPECT_EQ(lines[21], QStringLiteral("line 18"));
    EXPECT_EQ(lines.back(), QStringLiteral("... and 40 more"));

    // A report that fits keeps the list's order.
    result.files.resize(20);
    result.files[3].outcome = SplitFileReport::Failed;
    // 20 files fit, so the Failed one stays in its place and the report has 2 + 20 lines.
    const QStringList whole = SplitReportText(result).split(QStringLiteral("\r\n"));
    ASSERT_EQ(whole.size(), 22);
    EXPECT_EQ(whole[2], QStringLiteral("line 0"));
    EXPECT_EQ(whole.back(), QStringLiteral("line 19"));
}

TEST_F(SplitRunTest, FilesOfThisRunAreNeverOfferedForDeletionAndEnterDeletesNothing)
{
    // The question about an earlier split has No for its default button.
    writeFile(QStringLiteral("out/x0.kos"), "old");
    const QString x = source(QStringLiteral("x.bin"), 1000);
    answers.messageAnswers = {MsgAnswer::No};
    run({x});
    ASSERT_EQ(answers.asked.size(), 1u);
    // The question has No as its default button, so pressing Enter deletes nothing.
    EXPECT_EQ(answers.asked.front().buttons, MsgButtons::YesNoDefaultNo);
    answers.asked.clear();
    QDir(out).removeRecursively();
    QDir().mkpath(out);

    // A part of this run under a second name, the way "A0.kos" names
    // "a0.kos" where the file system ignores case (a hard link here), is
    // never taken for an earlier split and deleted, even with a Yes ready.
    const QString a = source(QStringLiteral("a.bin"), 250000, 7);
    const QString b = source(QStringLiteral("b.bin"), 1000, 8);
    const QByteArray content = readFile(QStringLiteral("in/a.bin"));
    request.deleteSource = true;
    request.sources = {a, b};
    answers.messageAnswers = {MsgAnswer::Yes};
    bool linked = false;
    const SplitRunResult result = RunSplit(request, [&](const QString &) {
        // As soon as a0.kos exists, b0.kos is made a second name for it, before b's turn comes.
        if (!linked && QFile::exists(out + QStringLiteral("a0.kos")))
            linked = ::link(QFile::encodeName(out + QStringLiteral("a0.kos")).constData(),
                            QFile::encodeName(out + QStringLiteral("b0.kos")).constData())
                     == 0;
    });
    ASSERT_TRUE(linked);
    // No question is asked, even though b0.kos looks like a leftover of an earlier split of b.
    EXPECT_TRUE(answers.asked.empty());
    EXPECT_EQ(result.files[0].outcome, SplitFileReport::Split);
    EXPECT_EQ(result.files[1].outcome, SplitFileReport::Skipped);
    // b is refused as a clash, and the source b stays despite deleteSource.
    EXPECT_EQ(result.files[1].text, b + QStringLiteral(": not split, it would replace ") + out + "b0.kos");
    EXPECT_TRUE(QFile::exists(b));
    ASSERT_EQ(rebuild(QStringLiteral("a-merge.sh")), 0);
    // a's part 0 was never deleted through its other name, so a still rebuilds.
    EXPECT_EQ(readFile(QStringLiteral("out/a.bin")), content);
}

TEST_F(SplitRunTest, AFolderInTheWayIsNeverTakenForAnEarlierSplit)
{
    // A folder cannot be deleted like a part: nothing is asked, and the old
    // script beside it is not deleted before the run finds that out.
    writeFile(QStringLiteral("out/x-merge.sh"), "old");
    writeFile(QStringLiteral("out/x0/keep.txt"), "keep");
    // A folder is put in the place where x's part 0 would go, with a file inside it.
    QDir(out).rename(QStringLiteral("x0"), QStringLiteral("x0.kos"));
    const QString x = source(QStringLiteral("x.bin"), 1000);
    answers.messageAnswers = {MsgAnswer::Yes};
    const SplitRunResult result = run({x});
    EXPECT_TRUE(answers.asked.empty());
    EXPECT_EQ(result.files.front().outcome, SplitFileReport::Skipped);
    EXPECT_EQ(result.files.front().text, x + QStringLiteral(": not split, it would replace ") + out + "x0.kos");
    // The old script is checked before and after: it is left alone, not deleted before the run
    // refuses the split.
    EXPECT_EQ(readFile(QStringLiteral("out/x-merge.sh")), QByteArray("old"));
    EXPECT_EQ(readFile(QStringLiteral("out/x0.kos/keep.txt")), QByteArray("keep"));
}

TEST_F(SplitRunTest, ASourceThatChangesWhileItIsSplitIsKeptAndNotSplit)
{
    const struct {
        const char *what;
        std::function<void(QFile &)> change;
    } cases[] = {
        {"grows", [](QFile &f) { EXPECT_TRUE(f.open(QIODevice::Append) && f.write("more") == 4); }},
        {"is rewritten in place",
         [](QFile &f) { EXPECT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(200000) && f.write("new") == 3); }},
        // The way many editors save: a new file renamed over the old one.
        {"is saved over",
         [](QFile &f) {
             // The edit is written to a new file first and then renamed over the source, as in the
             // third case.
             QFile saved(f.fileName() + QStringLiteral(".new"));
             EXPECT_TRUE(saved.open(QIODevice::WriteOnly) && saved.write("edited") == 6);
             saved.close();
             EXPECT_EQ(::rename(QFile::encodeName(saved.fileName()).constData(),
                                QFile::encodeName(f.fileName()).constData()),
                       0);
         }},
    };
    request.deleteSource = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // An old time, so that a change shows whatever the clock's grain.
        const QString a = writeOldFile(QStringLiteral("in/a.bin"), PatternBytes(250000, 9));
        const QByteArray before = readFile(QStringLiteral("in/a.bin"));
        request.sources = {a};
        bool changed = false;
        const SplitRunResult result = RunSplit(request, [&](const QString &) {
            // The change is made once, as soon as the first part exists, while the rest of the
            // file is still being read.
            if (!changed && QFile::exists(out + QStringLiteral("a0.kos"))) {
                QFile file(a);
                c.change(file);
                changed = true;
            }
        });
        ASSERT_TRUE(changed);
        const SplitFileReport &report = result.files.front();
        EXPECT_EQ(report.outcome, SplitFileReport::Failed);
        EXPECT_FALSE(report.sourceDeleted);
        // Each kind of change gets the same reason, with the source's path given twice: once as
        // the file listed and once as the file that changed.
        EXPECT_EQ(report.text,
                  a + QStringLiteral(": not split, ") + a + QStringLiteral(": the file changed while it was split"));
        EXPECT_TRUE(QFile::exists(a));
        EXPECT_NE(readFile(QStringLiteral("in/a.bin")), before);
        // out is not cleared between cases, yet it is empty each time: the parts written before
        // the change are removed.
        EXPECT_EQ(entries(), QStringList());
    }
}
