#include "RemoteTransfer.h"

#include "LocalTransfer.h"
#include "modFtp.h"

#include "common/core/TemporaryFile.h"
#include "common/core/StringTable.h"
#include "common/core/modString.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace ardl {

namespace {

QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// A name for an upload in progress beside its target: hidden, never one
// that a listing would pair with a local file, and short enough for any
// server that takes the target's own name.
QString temporaryRemoteName(const QString &path)
{
    return folderOf(path) + QLatin1String(TemporaryLeafName());
}

} // namespace

RemoteTransfer::RemoteTransfer(FtpSession &session, const FtpSite &site, const QString &rightRoot)
    : m_session(session)
    , m_remoteDir(AddSlash(site.Dir))
    , m_local(rightRoot)
{
}

RemoteTransfer::RemoteTransfer(std::unique_ptr<FtpSession> own, const RemoteTransfer &run)
    : m_own(std::move(own))
    , m_session(*m_own)
    , m_remoteDir(run.m_remoteDir)
    , m_local(run.m_local.root(), run.m_local.writtenFolders())
{
}

void RemoteTransfer::copyAlsoOver(std::vector<std::unique_ptr<FtpSession>> sessions)
{
    m_helpers.clear();
    if (sessions.size() < 2)
        return; // one more session would only move the copies, not overlap them
    m_helpers = std::move(sessions);
}

std::vector<std::unique_ptr<SyncTransfer>> RemoteTransfer::takeWorkers()
{
    std::vector<std::unique_ptr<SyncTransfer>> workers;
    for (std::unique_ptr<FtpSession> &session : m_helpers)
        workers.push_back(std::unique_ptr<SyncTransfer>(new RemoteTransfer(std::move(session), *this)));
    m_helpers.clear();
    return workers;
}

QString RemoteTransfer::remotePath(const SyncTask &task) const
{
    return m_remoteDir + task.name;
}

QString RemoteTransfer::destinationText(const SyncTask &task) const
{
    return task.direction == SyncDirection::LeftToRight ? m_local.root() + task.name : remotePath(task);
}

bool RemoteTransfer::destinationExists(const SyncTask &task, QString &error)
{
    error.clear();
    if (task.direction == SyncDirection::RightToLeft) {
        return remoteFileExists(remotePath(task));
    }
    int failure = 0;
    const TargetFolder::Entry entry = m_local.entry(task.name, &failure);
    if (entry == TargetFolder::Entry::Folder)
        failure = EISDIR;
    if (failure != 0)
        error = SyncWriteErrorText(failure);
    return entry != TargetFolder::Entry::Missing;
}

QString RemoteTransfer::copy(const SyncTask &task)
{
    return task.direction == SyncDirection::LeftToRight ? download(task) : upload(task);
}

QString RemoteTransfer::download(const SyncTask &task)
{
    QString remoteError;
    const TargetFolder::Write how = task.replaces ? TargetFolder::Write::Replace : TargetFolder::Write::New;
    const int error = m_local.writeFile(
        task.name,
        [&](int fd) {
            QFile file;
            if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
                return EBADF;
            // The listed size spares asking the server for it. The file takes
            // the time it has once it is here; while that is the listed time,
            // nothing changed since the compare and one question settles it.
            QDateTime modified;
            bool ok = m_session.getFile(remotePath(task), file, &modified, task.sourceSize, task.sourceTime);
            if (!ok && m_session.fileChanged() && task.sourceTime.isValid() && file.flush()
                && (task.sourceSize < 0 || file.size() == task.sourceSize)) {
                // Saved again since the compare, at the same size: taken as it
                // is now, if it stays so while it is read.
                if (!file.seek(0) || !file.resize(0))
                    return EIO;
                ok = m_session.getFile(remotePath(task), file, &modified, task.sourceSize);
            }
            if (!ok) {
                remoteError = m_session.fileChanged() ? LoadResString(SyncText::ChangedOnServer)
                                                      : FtpErrorText(m_session);
                return EIO;
            }
            if (!file.flush())
                return EIO;
            // A server that gives no times: the listing's, when it was exact.
            if (!modified.isValid())
                modified = task.sourceTime;
            if (modified.isValid()) {
                const timespec times[2] = {{0, UTIME_OMIT}, {time_t(modified.toSecsSinceEpoch()), 0}};
                if (::futimens(fd, times) != 0)
                    return errno;
            }
            return 0;
        },
        how);
    if (error == 0)
        return QString();
    return remoteError.isEmpty() ? SyncWriteErrorText(error) : remoteError;
}

bool RemoteTransfer::remoteFileExists(const QString &path)
{
    const QString folder = folderOf(path);
    auto listed = m_listed.find(folder);
    if (listed == m_listed.end()) {
        FtpListing listing;
        if (!m_session.list(folder, listing))
            return FtpFileExists(m_session, path); // no listing there: ask about the file itself
        QSet<QString> names;
        for (const FtpEntry &entry : listing.entries)
            if (entry.type != FtpEntry::Type::Folder)
                names.insert(entry.name);
        m_knownFolders.insert(folder);
        listed = m_listed.insert(folder, names);
    }
    return listed->contains(fileNameOf(path));
}

void RemoteTransfer::uploaded(const QString &path)
{
    const auto listed = m_listed.find(folderOf(path));
    if (listed != m_listed.end())
        listed->insert(fileNameOf(path));
}

QString RemoteTransfer::ensureRemoteFolder(const QString &folder)
{
    if (m_knownFolders.contains(folder))
        return QString();
    QString why;
    if (!FtpSetDirectory(m_session, folder) && !FtpCreatePath(m_session, folder, &why))
        return why.isEmpty() ? FtpErrorText(m_session) : why;
    m_knownFolders.insert(folder);
    return QString();
}

QString RemoteTransfer::upload(const SyncTask &task)
{
    // The local file is reached as the compare listed it, never through a
    // link put on its way since.
    int error = 0;
    const FileDescriptor in = m_local.openFile(task.name, error);
    struct stat st {};
    if (in && ::fstat(in.get(), &st) != 0)
        error = errno;
    else if (in && !S_ISREG(st.st_mode))
        error = EINVAL;
    if (error != 0)
        return SyncWriteErrorText(error);
    QFile source;
    if (!source.open(in.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return source.errorString();
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec, Qt::UTC);
    const QString target = remotePath(task);
    if (const QString missing = ensureRemoteFolder(folderOf(target)); !missing.isEmpty())
        return missing;
    const QString temporary = temporaryRemoteName(target);
    if (!m_session.putFile(source, st.st_size, modified, temporary)) {
        const QString why = FtpErrorText(m_session);
        m_session.removeFile(temporary); // what arrived of it, if anything
        return why;
    }
    if (m_session.rename(temporary, target)) {
        uploaded(target);
        return QString();
    }
    // Some servers refuse to rename onto an existing file: take it away
    // first. Once it is gone the temporary file is the only copy left, so it
    // stays when the second rename fails too.
    const QString why = FtpErrorText(m_session);
    if (!m_session.fileExists(target) || !m_session.removeFile(target)) {
        m_session.removeFile(temporary); // the old file stays; ours is not wanted
        return why;
    }
    if (m_session.rename(temporary, target)) {
        uploaded(target);
        return QString();
    }
    return FtpErrorText(m_session) + QLatin1String("\r\n")
           + FormatString(LoadResString(SyncText::UploadKeptAs), temporary);
}

} // namespace ardl
