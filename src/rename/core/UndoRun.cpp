#include "UndoRun.h"

#include "common/core/modFile.h"

#include <QFile>
#include <QSet>

#include <sys/stat.h>

namespace ardl {

namespace {

bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Makes a row one that keeps its file where it is.
void leaveAlone(PlanRow &row)
{
    row.problem = RowProblem::None;
    row.newFolder = row.oldFolder().toString();
    row.newPath = row.oldPath;
}

} // namespace

RenamePlan PlanUndo(const std::vector<UndoEntry> &entries)
{
    std::vector<PlanRow> rows;
    rows.reserve(entries.size());
    for (const UndoEntry &entry : entries)
        rows.push_back(MakePlanRow(entry.current, PathWithOutFile(entry.restore), GetFileName(entry.restore)));
    RenamePlan plan = PlanRenames(std::move(rows));
    QSet<QString> restored; // old names that a file of the log goes back to
    for (PlanRow &row : plan.rows) {
        // A pair whose two paths are equal has nothing to undo, whatever its
        // name: it is passed over without a look at the disk.
        if (row.oldPath == row.newPath)
            row.problem = RowProblem::None;
        else if (row.moves())
            restored.insert(row.newPath);
    }
    // A line written ahead of a rename that never happened (the run was cut
    // short just before that file moved, or the file moved on under another
    // line): its new name is missing while its old name is there, or is the
    // one another line's file goes back to. There is nothing to undo.
    for (PlanRow &row : plan.rows) {
        if (row.problem == RowProblem::SourceMissing && (restored.contains(row.newPath) || exists(row.newPath)))
            leaveAlone(row);
    }
    return plan;
}

bool RunUndo(const RenamePlan &plan, const RowDone &rowDone)
{
    return RunPlan(plan, rowDone);
}

} // namespace ardl
