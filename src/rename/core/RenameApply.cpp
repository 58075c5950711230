#include "RenameApply.h"

#include "PlanRunner.h"
#include "RenameLogWriter.h"

#include "common/core/FileNameCheck.h"
#include "common/core/FileRenamer.h"
#include "common/core/StringTable.h"
#include "common/core/modString.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace ardl {

namespace {

// Room for every log line of a plan, in bytes, taken before the first
// rename: a line that found the disk full would stop the run in its middle.
// A row's line names its old path and where the file goes: its new path, its
// old one, or a temporary name in its folder (shorter than 40 bytes). A file
// that changes only the case of its name has a second line, for its step
// through a temporary name (the line taken back from the middle of the log
// once it has its name); so has each file of a cycle, for "old -> old" after
// the lines of a failed cycle are taken back, and its first file a third,
// for its temporary name.
qint64 logBytesFor(const RenamePlan &plan)
{
    // A temporary name in the folder of the old path is at most this much
    // longer than the old path.
    constexpr qint64 TemporaryLeafRoom = 40;
    std::vector<int> extraLines(plan.rows.size(), 0);
    for (const PlanGroup &group : plan.groups) {
        if (group.cycle) {
            for (int i : group.rows)
                extraLines[size_t(i)] = 1;
            extraLines[size_t(group.rows.front())] = 2;
        }
    }
    qint64 bytes = 0;
    for (size_t i = 0; i < plan.rows.size(); ++i) {
        const PlanRow &row = plan.rows[i];
        const qint64 old = Utf8Size(row.oldPath);
        const qint64 temporary = old + TemporaryLeafRoom;
        bytes += old + qMax(Utf8Size(row.newPath), temporary) + 6;
        if (extraLines[i] == 0 && row.moves() && IsCaseOnlyChange(row.oldPath, row.newPath))
            extraLines[i] = 1;
        bytes += extraLines[i] * (old + temporary + 6);
    }
    return bytes;
}

// Whether the row's line would name its file as it is on disk. A path that
// holds "->" or a line break could not be read back; a name that is not
// valid UTF-8 is known only by a look-alike; a file that is not there has
// nothing to undo. Such rows get no line.
bool lineNamesTheFile(const PlanRow &row, const RowOutcome &outcome)
{
    switch (row.problem) {
    case RowProblem::NotLoggable:
    case RowProblem::NotUtf8:
    case RowProblem::SourceMissing:
        return false;
    default:
        break;
    }
    switch (outcome.kind) {
    case RowOutcome::Failed:
        return outcome.error != ENOENT;
    case RowOutcome::Unchanged:
    case RowOutcome::Skipped: {
        // Nothing was tried, so nothing has shown whether the file is still
        // there since Preview.
        struct stat st;
        return ::lstat(QFile::encodeName(row.oldPath).constData(), &st) == 0;
    }
    case RowOutcome::Renamed:
        return true;
    }
    return true;
}

} // namespace

ApplyResult ApplyRenamePlan(const RenamePlan &plan, RenameLogWriter *log, const std::function<void(int done)> &progress)
{
    ApplyResult result;
    result.finalPaths.reserve(plan.rows.size());
    for (const PlanRow &row : plan.rows)
        result.finalPaths.push_back(row.oldPath);
    if (log) {
        for (const PlanRow &row : plan.rows) {
            if (row.moves() && (log->isNamed(row.oldPath) || log->isNamed(row.newPath))) {
                result.logError = FormatString(LoadResString(Text::LogIsRenamed), log->path());
                return result;
            }
        }
    }
    if (log && !log->reserve(logBytesFor(plan))) {
        result.logError = log->errorString();
        return result;
    }
    // Each file's line is in the log before the file moves, saying where it
    // goes; once it is there, the line of where it was before is taken back.
    // A file that stays or comes back gets its line "old -> old" when its
    // outcome is known.
    struct RowLines {
        RenameLogWriter::Line at;    // says where the file is now, when it is away from its name
        RenameLogWriter::Line ahead; // says where it is going
    };
    std::vector<RowLines> lines(log ? plan.rows.size() : 0);
    const auto logFailed = [&] {
        if (result.logError.isEmpty())
            result.logError = log->errorString();
        return false;
    };
    MoveHooks hooks;
    if (log) {
        hooks.before = [&](int i, const QString &to) {
            const PlanRow &row = plan.rows[size_t(i)];
            if (!result.logError.isEmpty())
                return to == row.oldPath; // a file may still go back to its name
            return to == row.oldPath || log->writeLine(row.oldPath, to, &lines[size_t(i)].ahead) || logFailed();
        };
        hooks.after = [&](int i, const QString &, bool moved) {
            RowLines &row = lines[size_t(i)];
            RenameLogWriter::Line &stale = moved ? row.at : row.ahead;
            if (stale.isValid() && !log->eraseLine(stale))
                logFailed();
            if (moved)
                row.at = row.ahead;
            row.ahead = {};
        };
    }
    int done = 0;
    RunPlan(
        plan,
        [&](int i, const RowOutcome &outcome) {
            const PlanRow &row = plan.rows[size_t(i)];
            result.finalPaths[size_t(i)] = outcome.finalPath;
            if (outcome.kind == RowOutcome::Renamed)
                ++result.renamed;
            else if (outcome.kind == RowOutcome::Failed)
                result.failures.push_back({i, row.oldPath, row.newPath, outcome.error});
            if (log && row.problem == RowProblem::NotUtf8)
                ++result.notUtf8LeftOut;
            if (log && !lines[size_t(i)].at.isValid() && lineNamesTheFile(row, outcome)
                && !log->writeLine(row.oldPath, outcome.finalPath))
                return logFailed();
            if (progress)
                progress(++done);
            return result.logError.isEmpty();
        },
        hooks);
    return result;
}

} // namespace ardl
