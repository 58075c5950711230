// A run killed at any move on disk leaves a log from which Undo brings every
// name back, without a question.
#include "rename/core/RenameApply.h"
#include "rename/core/RenameLogReader.h"
#include "rename/core/RenameLogWriter.h"
#include "rename/core/UndoRun.h"
#include "RenameCoreTest.h"

#include "common/core/modFile.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace ardl;

namespace {

class RenameCutShortTest : public test::RenameCoreTest {
protected:
    // Every way a file can move: plain renames, a chain, a swap (a cycle
    // through a temporary name), a change of letter case (through one too),
    // a row that keeps its name and one whose new name is taken after
    // Preview. Each file holds its own old name.
    RenamePlan makeFilesAndPlan()
    {
        for (const char *name : {"p1", "p2", "1", "2", "a", "b", "low", "same", "f"})
            writeOldFile(QStringLiteral("data/") + name, name);
        const RenamePlan plan = PlanRenames({row("p1", "q1"), row("2", "3"), row("a", "b"), row("low", "LOW"),
                                             row("same", "same"), row("f", "taken"), row("b", "a"), row("1", "2"),
                                             row("p2", "q2")});
        writeFile("data/taken", "someone else's");
        return plan;
    }

    PlanRow row(const QString &from, const QString &to) const
    {
        return MakePlanRow(dir() + "data/" + from, dir() + "data/", to);
    }

    // The files of the data folder and what each holds.
    std::map<QString, QByteArray> dataFiles() const
    {
        std::map<QString, QByteArray> files;
        const QDir data(path("data"));
        for (const QString &name : data.entryList(QDir::Files | QDir::Hidden))
            files[name] = readFile("data/" + name);
        return files;
    }

    // Applies the plan with a log in a child process, killed with SIGKILL
    // just before or just after move `killAt` (0: never); with `plain`, the
    // log is written without reserving room or mapping the file. True when
    // the child died of that signal, or ran to its end without one.
    bool applyInChild(const RenamePlan &plan, int killAt, MovePhase phase, bool plain)
    {
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0) {
            SetMoveObserver([&](int move, MovePhase at) {
                if (move == killAt && at == phase)
                    ::raise(SIGKILL);
            });
            RenameLogWriter log;
            if (plain)
                log.failAllocationAndMappingForTests();
            if (!log.open(path("logs/Log.log")))
                ::_exit(1);
            ApplyRenamePlan(plan, &log);
            ::_exit(log.close() ? 0 : 1);
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child)
            return false;
        return killAt == 0 ? WIFEXITED(status) && WEXITSTATUS(status) == 0
                           : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
};

} // namespace

TEST_F(RenameCutShortTest, EveryFileAwayFromItsNameHasItsLineAndUndoBringsEveryNameBack)
{
    int moves = 0;
    SetMoveObserver([&](int move, MovePhase) { moves = move; });
    {
        // Counts the moves of a whole run, in this process.
        const RenamePlan plan = makeFilesAndPlan();
        RenameLogWriter log;
        ASSERT_TRUE(log.open(path("count.log")));
        const ApplyResult result = ApplyRenamePlan(plan, &log);
        EXPECT_EQ(result.renamed, 7);
        EXPECT_EQ(result.failures.size(), 1u);
        log.close();
        QFile::remove(path("count.log"));
        test::RemoveTree(path("data"));
    }
    SetMoveObserver({});
    ASSERT_EQ(moves, 10); // 2 plain, 2 chained, 3 for the swap, 2 for the case, 1 that fails

    // Each run: killed just before or just after one move (or never), with
    // the log mapped or written plainly.
    int killsAsked = 0;
    for (int kill = 0; kill < 2 * (2 * moves + 1); ++kill) {
        const bool plain = kill % 2 == 1;
        const int killAt = (kill / 2 + 1) / 2;
        const MovePhase phase = kill / 2 % 2 == 1 ? MovePhase::Before : MovePhase::After;
        const QString where = QStringLiteral("%1, killed %2 move %3")
                                  .arg(plain ? "written plainly" : "mapped")
                                  .arg(phase == MovePhase::Before ? "before" : "after")
                                  .arg(killAt);
        const RenamePlan plan = makeFilesAndPlan();
        const std::map<QString, QByteArray> untouched = dataFiles();
        writeFile("logs/Log.log", "/d/earlier -> /d/run\r\n");
        ASSERT_TRUE(applyInChild(plan, killAt, phase, plain)) << qPrintable(where);

        // Every file that is not at its own name is where a line of the log
        // says it is.
        RenameLogContents log;
        ASSERT_TRUE(ReadRenameLog(path("logs/Log.log"), log)) << qPrintable(where);
        EXPECT_EQ(log.skippedLines, 0) << qPrintable(where);
        std::map<QString, QString> restoreOf;
        for (const UndoEntry &entry : log.entries)
            restoreOf[entry.current] = entry.restore;
        for (const auto &[name, content] : dataFiles()) {
            const QString own = dir() + "data/" + QString::fromUtf8(content);
            if (content != "someone else's" && dir() + "data/" + name != own) {
                EXPECT_EQ(restoreOf[dir() + "data/" + name], own) << qPrintable(where + ": " + name);
            }
        }

        // Undo asks about nothing, except when the run was killed between
        // the line of the move that finds its new name taken and that line's
        // removal: the line names the other file, which Undo leaves where it
        // is, since the old name is there.
        QStringList asked;
        const RenamePlan undoPlan = PlanUndo(log.entries);
        RunUndo(undoPlan, [&](int r, const RowOutcome &outcome) {
            if (outcome.kind == RowOutcome::Skipped || outcome.kind == RowOutcome::Failed)
                asked << GetFileName(undoPlan.rows[size_t(r)].oldPath);
            return true;
        });
        EXPECT_TRUE(asked.isEmpty() || asked == QStringList{"taken"}) << qPrintable(where);
        killsAsked += asked.isEmpty() ? 0 : 1;
        EXPECT_EQ(dataFiles(), untouched) << qPrintable(where);
        test::RemoveTree(path("data"));
        test::RemoveTree(path("logs"));
    }
    EXPECT_LE(killsAsked, 4); // just before and just after that one move, in both ways of writing
}
