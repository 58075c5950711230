#pragma once

#include "RenamePlan.h"

#include <functional>

namespace ardl {

// What became of one row of a plan.
struct RowOutcome {
    enum Kind {
        Renamed,   // the file has its new name
        Unchanged, // the rules left the name as it was
        Skipped,   // the plan marked the row: nothing was tried
        Failed,    // the rename was tried and did not happen
    };
    Kind kind = Unchanged;
    QString finalPath; // where the file is now
    int error = 0;     // errno of a failure
};

// Every move a run makes on disk, told to the caller as it happens: a row's
// file may take several steps (a change of letter case, or the first file of
// a cycle, goes through a temporary name; a failed cycle comes back), each a
// single rename in the file system.
struct MoveHooks {
    // Just before the file of `row` moves to `to` (which is the row's own old
    // path when it goes back). False stops the run there, before that move; a
    // cycle already started is put back first.
    std::function<bool(int row, const QString &to)> before;
    // Just after that move; `moved` says whether the file is now at `to`.
    std::function<void(int row, const QString &to, bool moved)> after;
};

// Carries out a plan: rows are visited in list order, and a moving row
// brings its whole group with it, in the group's order. A failure inside a
// cycle puts every file of the cycle back where it was. `rowDone` hears of
// each row once, as soon as its outcome is final; it returns false to stop
// the run (a cycle already started is finished or put back first).
// Returns false when the run was stopped.
using RowDone = std::function<bool(int row, const RowOutcome &outcome)>;
bool RunPlan(const RenamePlan &plan, const RowDone &rowDone, const MoveHooks &hooks = {});

// For tests that cut a run short at a chosen move (by killing the process
// there): hears of every move any run makes on disk, numbered from 1 in each
// run, once just before it and once just after it. Empty by default.
enum class MovePhase { Before, After };
using MoveObserver = std::function<void(int move, MovePhase phase)>;
void SetMoveObserver(MoveObserver observer);

} // namespace ardl
