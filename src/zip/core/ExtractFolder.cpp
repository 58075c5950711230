#include "ExtractFolder.h"

#include "common/core/FileDescriptor.h"
#include "common/core/FileIo.h"
#include "common/core/FileRenamer.h"
#include "common/core/StringTable.h"
#include "common/core/TemporaryFile.h"
#include "common/core/modString.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ardl {

namespace {

// Folders kept open during one extraction, at most.
constexpr qsizetype MaxKnownFolders = 256;

QByteArray Native(const QString &part)
{
    return QFile::encodeName(part);
}

// A second descriptor of the open `fd`, or none with `error` set.
FileDescriptor Duplicate(int fd, QString *error)
{
    FileDescriptor copy(::dup(fd));
    if (!copy)
        *error = ErrorText(errno);
    return copy;
}

} // namespace

void ExtractFolder::forgetFolders()
{
    std::lock_guard lock(m_foldersLock);
    m_folders.clear();
    m_written.clear();
}

bool ExtractFolder::firstWriteInto(const QString &key)
{
    std::lock_guard lock(m_foldersLock);
    if (m_written.contains(key))
        return false;
    m_written.insert(key);
    return true;
}

bool ExtractFolder::open(const QString &folder, QString *error)
{
    forgetFolders();
    m_root.reset(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_root) {
        *error = ErrorText(errno);
        return false;
    }
    return true;
}

FileDescriptor ExtractFolder::openParent(const QStringList &parts, bool create, QString *error, bool *made) const
{
    // Most entries of an archive share their folders: each is walked once.
    const QString key = parts.mid(0, parts.size() - 1).join(u'/');
    {
        std::lock_guard lock(m_foldersLock);
        const auto known = m_folders.find(key);
        if (known != m_folders.end())
            return Duplicate(known->second.get(), error);
    }
    FileDescriptor fd = walkToParent(parts, create, error, made);
    if (fd) {
        std::lock_guard lock(m_foldersLock);
        // Without a descriptor to spare the folder is walked again next time.
        if (m_folders.size() < size_t(MaxKnownFolders) && !m_folders.count(key))
            if (FileDescriptor kept(::dup(fd.get())); kept)
                m_folders.emplace(key, std::move(kept));
    }
    return fd;
}

FileDescriptor ExtractFolder::walkToParent(const QStringList &parts, bool create, QString *error, bool *made) const
{
    FileDescriptor current = Duplicate(m_root.get(), error);
    if (!current)
        return current;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QByteArray name = Native(parts[i]);
        int next = ::openat(current.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create) {
            if (::mkdirat(current.get(), name.constData(), 0777) == 0) {
                if (made && i + 2 == parts.size())
                    *made = true;
            } else if (errno != EEXIST) {
                *error = ErrorText(errno);
                return FileDescriptor();
            }
            next = ::openat(current.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) {
            *error = (errno == ELOOP || errno == ENOTDIR)
                ? FormatString(LoadResString(Text::LinkOrFileNotFolder), parts.mid(0, i + 1).join(u'/'))
                : ErrorText(errno);
            return FileDescriptor();
        }
        current.reset(next);
    }
    return current;
}

ExtractFolder::Existing ExtractFolder::probe(const QStringList &parts) const
{
    Existing existing;
    QString ignored;
    const FileDescriptor parent = openParent(parts, false, &ignored);
    struct stat st {};
    if (parent.get() < 0 || ::fstatat(parent.get(), Native(parts.last()).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return existing;
    existing.exists = true;
    existing.isFolder = S_ISDIR(st.st_mode);
    existing.modifiedSecs = qint64(st.st_mtim.tv_sec);
    existing.version = FileVersion::Of(st);
    return existing;
}

bool ExtractFolder::makeFolders(const QStringList &parts, QString *error)
{
    return bool(openParent(parts + QStringList(QStringLiteral(".")), true, error));
}

bool ExtractFolder::writeFile(const QStringList &parts, quint32 mode, qint64 modifiedSecs, const Fill &fill,
                              QString *error)
{
    bool made = false;
    const FileDescriptor parent = openParent(parts, true, error, &made);
    if (parent.get() < 0)
        return false;
    // What runs cut short left in a folder goes before the first file of
    // this run does; a folder just made holds nothing.
    if (firstWriteInto(parts.mid(0, parts.size() - 1).join(u'/')) && !made)
        SweepTemporaries(parent.get());
    const QByteArray name = Native(parts.last());
    // An unnamed file in the target's folder, named only once it is whole;
    // where the file system has none, a file under a temporary name.
    TemporaryFile file;
    int writeError = file.create(parent.get(), 0600);
    const Sink sink = [&](const char *data, qint64 length) {
        writeError = WriteAll(file.fd(), data, length);
        return writeError == 0;
    };
    if (writeError != 0 || !fill(sink) || writeError != 0) {
        if (writeError != 0)
            *error = ErrorText(writeError);
        return false;
    }
    const struct timespec times[2] = {{time_t(modifiedSecs), 0}, {time_t(modifiedSecs), 0}};
    // The file is our own and new: only a file system without modes or
    // such times (FAT) refuses these, and the file then keeps the ones it
    // has, as Info-ZIP's unzip leaves it; its content is whole either way.
    ::fchmod(file.fd(), mode_t(mode & 07777));
    ::futimens(file.fd(), times);
    if ((writeError = file.placeOver(name)) != 0) {
        *error = ErrorText(writeError);
        return false;
    }
    return true;
}

} // namespace ardl
