#include "PlanRunner.h"

#include "common/core/FileRenamer.h"
#include "common/core/TemporaryFile.h"
#include "common/core/modFile.h"

#include <cerrno>

namespace ardl {

namespace {

MoveObserver &moveObserver()
{
    static MoveObserver observer;
    return observer;
}

// Tries of fresh temporary names before a run gives up on one.
constexpr int TemporaryNameTries = 100;

class Runner {
public:
    Runner(const RenamePlan &plan, const RowDone &rowDone, const MoveHooks &hooks)
        : m_plan(plan)
        , m_rowDone(rowDone)
        , m_hooks(hooks)
        , m_groupOf(plan.rows.size(), -1)
    {
        for (int g = 0; g < int(plan.groups.size()); ++g) {
            for (int r : plan.groups[size_t(g)].rows)
                m_groupOf[size_t(r)] = g;
        }
    }

    bool run()
    {
        std::vector<bool> groupDone(m_plan.groups.size(), false);
        for (int i = 0; i < int(m_plan.rows.size()) && !m_stopped; ++i) {
            const PlanRow &row = m_plan.rows[size_t(i)];
            if (!row.moves()) {
                const RowOutcome::Kind kind = row.ok() ? RowOutcome::Unchanged : RowOutcome::Skipped;
                report(i, {kind, row.oldPath, 0});
                continue;
            }
            const int g = m_groupOf[size_t(i)];
            if (groupDone[size_t(g)])
                continue;
            groupDone[size_t(g)] = true;
            const PlanGroup &group = m_plan.groups[size_t(g)];
            if (group.cycle)
                runCycle(group);
            else
                runChain(group);
        }
        return !m_stopped;
    }

private:
    const PlanRow &row(int i) const { return m_plan.rows[size_t(i)]; }

    void report(int i, const RowOutcome &outcome)
    {
        if (!m_rowDone(i, outcome))
            m_stopped = true;
    }

    // One rename in the file system, never over anything, with the caller
    // told just before and just after. ECANCELED when the caller stopped the
    // run before it.
    int step(int i, const QString &from, const QString &to)
    {
        if (m_hooks.before && !m_hooks.before(i, to)) {
            m_stopped = true;
            return ECANCELED;
        }
        const MoveObserver &observer = moveObserver();
        ++m_moves;
        if (observer)
            observer(m_moves, MovePhase::Before);
        const int error = RenameNoReplace(from, to);
        if (observer)
            observer(m_moves, MovePhase::After);
        if (m_hooks.after)
            m_hooks.after(i, to, error == 0);
        return error;
    }

    // Moves the file of row i from `from` to a fresh hidden name in the same
    // folder and sets `temp` to it.
    int stepToTemporaryName(int i, const QString &from, QString &temp)
    {
        const QString folder = PathWithOutFile(from);
        int error = EEXIST;
        for (int attempt = 0; attempt < TemporaryNameTries && error == EEXIST; ++attempt) {
            temp = folder + QLatin1String(KeptLeafName());
            error = step(i, from, temp);
        }
        if (error != 0)
            temp.clear();
        return error;
    }

    // Moves the file of row i from `from` to `to`; a change of letter case
    // only goes through a temporary name, so that it also works where names
    // ignore case. On failure the file is back at `from` when that was
    // possible; `where` says where it is in every case.
    int move(int i, const QString &from, const QString &to, QString &where)
    {
        where = from;
        if (!IsCaseOnlyChange(from, to)) {
            const int error = step(i, from, to);
            if (error == 0)
                where = to;
            return error;
        }
        QString temp;
        int error = stepToTemporaryName(i, from, temp);
        if (error != 0)
            return error;
        error = step(i, temp, to);
        if (error == 0)
            where = to;
        else if (step(i, temp, from) != 0)
            where = temp;
        return error;
    }

    // Each row's new name is freed by the row before it. Once one fails,
    // the next one meets that file still in place: what stopped it is the
    // first failure, not the name being taken, so that is its reason.
    void runChain(const PlanGroup &group)
    {
        int blocked = 0;
        for (int i : group.rows) {
            if (m_stopped)
                return;
            QString where;
            int error = move(i, row(i).oldPath, row(i).newPath, where);
            if (error == ECANCELED && m_stopped && where == row(i).oldPath)
                return; // stopped before this file moved: it has no outcome
            if (error == EEXIST && blocked != 0)
                error = blocked;
            blocked = error;
            report(i, {error == 0 ? RowOutcome::Renamed : RowOutcome::Failed, where, error});
        }
    }

    struct Step {
        int row;
        QString from;
        QString to;
    };

    void runCycle(const PlanGroup &group)
    {
        const int first = group.rows.front();
        QString temp;
        int error = stepToTemporaryName(first, row(first).oldPath, temp);
        if (error == ECANCELED && m_stopped)
            return; // nothing of the cycle has moved
        if (error != 0) {
            // No file of the cycle can move before the first one does: they
            // all fail for its reason.
            for (int i : group.rows)
                report(i, {RowOutcome::Failed, row(i).oldPath, error});
            return;
        }
        std::vector<Step> done;
        int failedRow = -1;
        QString failedWhere;
        for (size_t k = 1; k < group.rows.size() && error == 0; ++k) {
            const int i = group.rows[k];
            error = move(i, row(i).oldPath, row(i).newPath, failedWhere);
            if (error == 0)
                done.push_back({i, row(i).oldPath, row(i).newPath});
            else
                failedRow = i;
        }
        if (error == 0) {
            error = step(first, temp, row(first).newPath);
            if (error == 0) {
                for (int i : group.rows)
                    report(i, {RowOutcome::Renamed, row(i).newPath, 0});
                return;
            }
            failedRow = first;
        }
        rollBackCycle(group, done, temp, failedRow, failedWhere, error);
    }

    // Puts the files of a failed cycle back, newest step first. The first
    // file is still under its temporary name, whichever step failed.
    void rollBackCycle(const PlanGroup &group, const std::vector<Step> &done, const QString &temp, int failedRow,
                       const QString &failedWhere, int error)
    {
        const int first = group.rows.front();
        std::vector<QString> where(group.rows.size());
        for (size_t k = 0; k < group.rows.size(); ++k)
            where[k] = row(group.rows[k]).oldPath;
        if (failedRow != first)
            where[done.size() + 1] = failedWhere;
        for (size_t k = done.size(); k-- > 0;)
            move(done[k].row, done[k].to, done[k].from, where[k + 1]);
        if (step(first, temp, row(first).oldPath) != 0)
            where[0] = temp;
        for (size_t k = 0; k < group.rows.size(); ++k) {
            const int i = group.rows[k];
            report(i, {RowOutcome::Failed, where[k], i == failedRow ? error : ECANCELED});
        }
    }

    const RenamePlan &m_plan;
    const RowDone &m_rowDone;
    const MoveHooks &m_hooks;
    std::vector<int> m_groupOf;
    int m_moves = 0;
    bool m_stopped = false;
};

} // namespace

bool RunPlan(const RenamePlan &plan, const RowDone &rowDone, const MoveHooks &hooks)
{
    return Runner(plan, rowDone, hooks).run();
}

void SetMoveObserver(MoveObserver observer)
{
    moveObserver() = std::move(observer);
}

} // namespace ardl
