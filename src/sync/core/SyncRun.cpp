/*
 * Carries out a synchronisation's copy tasks and reports how they went. RunSync picks a transfer
 * by plan.Kind: a local one between two folders, or a remote one over an FTP session that is
 * logged in once for the run. For a remote run with many tasks, extra sessions are also opened.
 * RunSyncTasks checks each task's name, asks before overwriting, then copies the file. It copies
 * on the caller's thread, or through a CopyPool when the transfer hands out workers, and it
 * gathers each outcome into a SyncRunReport. SyncRunSummary and SyncFailureMessage then turn that
 * report into text for the user.
 */
#include "SyncRun.h"

#include "CopyPool.h"
#include "LocalTransfer.h"
#include "RelativeNames.h"
#include "RemoteTransfer.h"
#include "modFtp.h"

#include "common/core/Prompter.h"
#include "common/core/StringTable.h"
#include "common/core/modString.h"

#include <algorithm>

namespace ardl {

namespace {

// A failure message names at most this many files; the rest are only counted.
constexpr int FailuresListed = 20;

// Sessions besides the run's own that copy side by side: the server works
// on one file while the other waits for this side, which one session
// leaves idle. A few files are copied sooner over the run's session than it
// takes to log in twice more.
constexpr int RemoteCopySessions = 2;
constexpr size_t MinTasksForMoreSessions = 8;

// Up to `count` more sessions to the site; fewer when the server takes no
// more connections.
std::vector<std::unique_ptr<FtpSession>> openMoreSessions(const FtpSite &site, int count)
{
    std::vector<std::unique_ptr<FtpSession>> sessions;
    for (int i = 0; i < count; ++i) {
        // Each extra session is a separate login. The first one the server refuses ends the
        // attempt, and the sessions already open are kept.
        std::unique_ptr<FtpSession> session = FtpConnect(site);
        if (!session->isOpen())
            break;
        sessions.push_back(std::move(session));
    }
    return sessions;
}

} // namespace

SyncRunReport RunSyncTasks(SyncTransfer &transfer, const std::vector<SyncTask> &tasks, int rowCount,
                           const SyncRunHooks &hooks)
{
    SyncRunReport report;
    // An empty error text counts as a copied file; any other text is a failure kept with the
    // task's name and position.
    const auto record = [&report](const SyncTask &task, const QString &failed) {
        if (failed.isEmpty())
            ++report.copied;
        else
            report.failures.push_back({task.name, failed, task.position});
    };
    std::unique_ptr<CopyPool> pool;
    // A pool is set up only for two or more tasks. Because a transfer hands out its workers once,
    // a single task keeps its copy on this thread.
    if (tasks.size() > 1) {
        std::vector<std::unique_ptr<SyncTransfer>> workers = transfer.takeWorkers();
        if (!workers.empty())
            pool = std::make_unique<CopyPool>(std::move(workers));
    }

    // Once the user answers "All", later existing destinations are replaced without asking again.
    bool overwriteAll = false;
    for (const SyncTask &task : tasks) {
        // The compare set only holds names that stay inside their folder;
        // the check is made again right where the name is used.
        if (!transfer.takesName(task.name)) {
            record(task, LoadResString(SyncText::NameOutsideFolder));
            continue;
        }
        QString error;
        // A destination whose existence could not be checked is recorded as a failure and is not
        // copied.
        const bool exists = transfer.destinationExists(task, error);
        if (!error.isEmpty()) {
            record(task, error);
            continue;
        }
        if (exists && !overwriteAll) {
            const QString question = FormatString(LoadResString(SyncText::OverwriteFile),
                                                  transfer.destinationText(task));
            // With no hook the answer is No, so an existing destination is skipped and is neither
            // copied nor counted.
            const int answer = hooks.askOverwrite ? hooks.askOverwrite(question) : int(OverwriteNo);
            if (answer == OverwriteCancel) {
                report.cancelled = true;
                // Tasks after the cancelled one are not recorded at all. Copies already handed to
                // the pool are still collected after the loop.
                break;
            }
            if (answer == OverwriteAll)
                overwriteAll = true;
            else if (answer != OverwriteYes)
                continue; // No, or the question closed without an answer
        }
        if (hooks.progress)
            hooks.progress(FormatString(LoadResString(SyncText::SynchronizeFile), task.name, task.position, rowCount));
        // A copy of the task is made so that `replaces` can be set without touching the caller's
        // list.
        SyncTask copy = task;
        copy.replaces = exists;
        if (!pool) {
            record(copy, transfer.copy(copy));
            continue;
        }
        pool->add(copy);
        // Outcomes the pool hands back are recorded as the loop goes. The take(true) after the
        // loop collects what remains.
        for (const CopyPool::Outcome &done : pool->take(false))
            record(done.first, done.second);
    }
    if (pool)
        for (const CopyPool::Outcome &done : pool->take(true))
            record(done.first, done.second);
    // Pool outcomes can arrive in any order, so failures are put back in list order. The stable
    // sort keeps equal positions in the order they were recorded.
    std::stable_sort(report.failures.begin(), report.failures.end(),
                     [](const SyncFailure &a, const SyncFailure &b) { return a.position < b.position; });
    return report;
}

SyncRunReport RunSync(const SyncPlan &plan, const std::vector<SyncTask> &tasks, int rowCount, const SyncRunHooks &hooks)
{
    // Only "Dir" and "Ftp" runs do anything; any other kind returns an empty report.
    if (plan.Kind == QLatin1String("Dir")) {
        LocalTransfer transfer(plan.RootLeft, plan.RootRight);
        return RunSyncTasks(transfer, tasks, rowCount, hooks);
    }
    if (plan.Kind == QLatin1String("Ftp")) {
        // With nothing to copy, no login is made.
        if (tasks.empty())
            return {};
        const std::unique_ptr<FtpSession> session = FtpConnect(plan.Site);
        if (!session->isOpen()) {
            SyncRunReport report;
            // A failed login stops the run before any task is tried. The session's error code and
            // text become the message.
            report.stopped = SyncMessage{session->lastError(), FtpErrorText(*session), MsgIcon::Information};
            return report;
        }
        RemoteTransfer transfer(*session, plan.Site, plan.RootRight);
        // For example, 8 tasks get up to 2 more sessions, while 7 tasks use only the run's own
        // session.
        if (tasks.size() >= MinTasksForMoreSessions)
            transfer.copyAlsoOver(openMoreSessions(plan.Site, RemoteCopySessions));
        return RunSyncTasks(transfer, tasks, rowCount, hooks);
    }
    return {};
}

QStringList SyncFileRunPaths(const SyncPlan &plan, const std::vector<SyncTask> &tasks)
{
    QStringList paths;
    for (const SyncTask &task : tasks)
        if (task.direction == SyncDirection::RightToLeft && IsSafeRelativePath(task.name))
            paths << plan.RootRight + task.name;
    return paths;
}

QString SyncRunSummary(const SyncRunReport &report)
{
    return FormatString(LoadResString(SyncText::RunSummary), report.copied, int(report.failures.size()));
}

SyncMessage SyncFailureMessage(const SyncRunReport &report)
{
    QStringList lines{FormatString(LoadResString(SyncText::RunFailures), int(report.failures.size()))};
    // For example, with 25 failures the first 20 are listed and a last line counts the other 5.
    const int listed = std::min<int>(FailuresListed, int(report.failures.size()));
    for (int i = 0; i < listed; ++i) {
        const SyncFailure &f = report.failures[size_t(i)];
        // Line breaks inside a reason become spaces, so each failure stays on one line of the
        // message.
        lines << f.name + QStringLiteral(" : ") + QString(f.reason).replace(QLatin1String("\r\n"), QLatin1String(" "));
    }
    if (int(report.failures.size()) > listed)
        lines << FormatString(LoadResString(SyncText::RunFailuresMore), int(report.failures.size()) - listed);
    return SyncMessage{SyncText::RunFailures, lines.join(QStringLiteral("\r\n")), MsgIcon::Exclamation};
}

} // namespace ardl
