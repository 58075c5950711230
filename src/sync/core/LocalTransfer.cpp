/*
 * Carries out copies between two local folder roots, each held as a TargetFolder. The task's
 * direction picks which root is read and which is written: left-to-right reads the left root and
 * writes the right. A copy opens the source file through its folder and passes that descriptor to
 * the destination's copyFile. Any errno met on the way comes back as text. The copy constructor
 * builds a second transfer over the same roots and written-folder state, and takeWorkers uses it
 * to make one transfer per thread.
 */
#include "LocalTransfer.h"

#include "SyncMessage.h"

#include "common/core/FileRenamer.h"
#include "common/core/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace ardl {

QString SyncWriteErrorText(int error)
{
    // Three errno values get texts of their own; every other value falls back to ErrorText.
    switch (error) {
    case ENOTDIR:
        return LoadResString(SyncText::LinkOnTheWay);
    case ELOOP:
        return LoadResString(SyncText::FileIsALink);
    case EISDIR:
        return LoadResString(SyncText::FolderInTheWay);
    default:
        return ErrorText(error);
    }
}

LocalTransfer::LocalTransfer(const QString &leftRoot, const QString &rightRoot)
    : m_left(leftRoot)
    , m_right(rightRoot)
{
}

LocalTransfer::LocalTransfer(const LocalTransfer &run)
    : m_left(run.m_left.root(), run.m_left.writtenFolders())
    , m_right(run.m_right.root(), run.m_right.writtenFolders())
{
}

TargetFolder &LocalTransfer::destination(const SyncTask &task)
{
    return task.direction == SyncDirection::LeftToRight ? m_right : m_left;
}

TargetFolder &LocalTransfer::source(const SyncTask &task)
{
    return task.direction == SyncDirection::LeftToRight ? m_left : m_right;
}

QString LocalTransfer::destinationText(const SyncTask &task) const
{
    const TargetFolder &to = task.direction == SyncDirection::LeftToRight ? m_right : m_left;
    return to.root() + task.name;
}

bool LocalTransfer::destinationExists(const SyncTask &task, QString &error)
{
    int failure = 0;
    const TargetFolder::Entry entry = destination(task).entry(task.name, &failure);
    // A folder at the name counts as existing, but it is reported as EISDIR because a file cannot
    // be copied over it.
    if (entry == TargetFolder::Entry::Folder)
        failure = EISDIR;
    error = failure == 0 ? QString() : SyncWriteErrorText(failure);
    return entry != TargetFolder::Entry::Missing;
}

QString LocalTransfer::copy(const SyncTask &task)
{
    int error = 0;
    const FileDescriptor in = source(task).openFile(task.name, error);
    // When the open fails, error already holds its errno and no copy is tried.
    if (in)
        error = destination(task).copyFile(in.get(), task.name,
                                           task.replaces ? TargetFolder::Write::Replace : TargetFolder::Write::New);
    return error == 0 ? QString() : SyncWriteErrorText(error);
}

bool LocalTransfer::takesName(const QString &name) const
{
    return IsSafeLocalPath(name);
}

std::vector<std::unique_ptr<SyncTransfer>> LocalTransfer::takeWorkers()
{
    constexpr unsigned MaxCopies = 4;
    // hardware_concurrency may return 0. The clamp turns that into 1, which gives no workers, and
    // it caps the count at 4.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, MaxCopies);
    std::vector<std::unique_ptr<SyncTransfer>> workers;
    if (count < 2)
        return workers; // one thread copies as fast on its own
    for (unsigned i = 0; i < count; ++i)
        workers.push_back(std::make_unique<LocalTransfer>(*this));
    return workers;
}

} // namespace ardl
