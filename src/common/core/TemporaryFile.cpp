#include "TemporaryFile.h"

#include "FileRenamer.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ardl {

namespace {

constexpr QByteArrayView TemporaryPrefix = ".ardl-";
constexpr QByteArrayView ScratchSuffix = ".tmp";
constexpr QByteArrayView KeptSuffix = ".keep";
constexpr qsizetype RandomDigits = 16;
constexpr int NameAttempts = 100;

QByteArray leafName(QByteArrayView suffix)
{
    return TemporaryPrefix.toByteArray()
           + QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(RandomDigits, '0')
           + suffix.toByteArray();
}

bool isLowerHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Waits for the lock of a file just made; false when a sweep removed the
// file before the lock was had (it then holds no name).
bool lockNewFile(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return true; // no locks on this file system: no sweep can lock it either
    }
    struct stat st {};
    return ::fstat(fd, &st) != 0 || st.st_nlink > 0;
}

// Unnamed files are named through their /proc entry.
bool unnamedFilesAvailable()
{
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

QByteArray procPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// Removes the temporary `name` of `dirFd` when it is a regular file of this
// user that no live run holds locked.
bool sweepOne(int dirFd, const char *name)
{
    const FileDescriptor file(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!file || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return false; // held by a run that is writing it, or no locks here
    // Still the file under that name, so that only the file locked goes.
    struct stat named {};
    if (::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != st.st_dev
        || named.st_ino != st.st_ino)
        return false;
    return ::unlinkat(dirFd, name, 0) == 0;
}

} // namespace

QByteArray TemporaryLeafName()
{
    return leafName(ScratchSuffix);
}

bool IsTemporaryLeafName(QByteArrayView name)
{
    if (name.size() != TemporaryPrefix.size() + RandomDigits + ScratchSuffix.size() || !name.startsWith(TemporaryPrefix)
        || !name.endsWith(ScratchSuffix))
        return false;
    const QByteArrayView digits = name.sliced(TemporaryPrefix.size(), RandomDigits);
    return std::all_of(digits.begin(), digits.end(), isLowerHex);
}

QByteArray KeptLeafName()
{
    return leafName(KeptSuffix);
}

int CreateTemporaryFileAt(int dirFd, const QByteArray &folder, QByteArray &path, int flags, int mode)
{
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        path = folder + TemporaryLeafName();
        FileDescriptor fd(::openat(dirFd, path.constData(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode)));
        if (!fd) {
            if (errno != EEXIST)
                break;
            continue;
        }
        if (lockNewFile(fd.get()))
            return fd.release();
    }
    const int error = errno;
    path.clear();
    errno = error;
    return -1;
}

int CreateTemporaryFile(const QString &folder, QString &tempPath, int mode, TemporaryUse use)
{
    const QByteArray native = QFile::encodeName(folder);
    QByteArray path;
    int fd = -1;
    if (use == TemporaryUse::Scratch) {
        fd = CreateTemporaryFileAt(AT_FDCWD, native, path, O_RDWR, mode);
    } else {
        for (int attempt = 0; attempt < NameAttempts && fd < 0; ++attempt) {
            path = native + KeptLeafName();
            fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
            if (fd < 0 && errno != EEXIST)
                break;
        }
    }
    tempPath = fd >= 0 ? folder + QLatin1String(path.mid(native.size())) : QString();
    return fd;
}

int SweepTemporaries(int dirFd)
{
    // A descriptor of its own: reading the entries moves the position of
    // the one it is given, which others may share.
    const int own = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!dir) {
        if (own >= 0)
            ::close(own); // read only: nothing to lose
        return 0;
    }
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) && IsTemporaryLeafName(entry->d_name)
            && sweepOne(dirFd, entry->d_name))
            ++removed;
    }
    ::closedir(dir); // read only: nothing to lose
    return removed;
}

TemporaryFile::~TemporaryFile()
{
    drop();
}

void TemporaryFile::drop()
{
    // Unlinked while still open, so no sweep meets it unlocked.
    if (!m_name.isEmpty())
        ::unlinkat(m_dirFd, m_name.constData(), 0); // our own unfinished file
    m_name.clear();
    m_file.reset();
}

int TemporaryFile::create(int dirFd, int mode)
{
    drop();
    m_dirFd = dirFd;
    if (unnamedFilesAvailable()) {
        m_file.reset(::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_t(mode)));
        if (m_file)
            return 0;
        // Not on this file system: a named file does instead.
    }
    m_file.reset(CreateTemporaryFileAt(dirFd, QByteArray(), m_name, O_WRONLY, mode));
    return m_file ? 0 : errno;
}

template <typename Place>
int TemporaryFile::closeThenPlace(Place place)
{
    // The close must come first, as it may be the one to report a failed
    // write; the second descriptor keeps the lock till the file has moved.
    const FileDescriptor lock(::fcntl(m_file.get(), F_DUPFD_CLOEXEC, 0));
    int error = m_file.close();
    if (error == 0)
        error = place();
    if (error == 0)
        m_name.clear();
    else
        drop();
    return error;
}

int TemporaryFile::linkUnnamed(const QByteArray &name)
{
    // Unnamed files live on local file systems only, whose close reports
    // nothing that the writes did not: the link comes first.
    if (::linkat(AT_FDCWD, procPath(m_file.get()).constData(), m_dirFd, name.constData(), AT_SYMLINK_FOLLOW) != 0)
        return errno;
    return m_file.close();
}

int TemporaryFile::placeAsNew(const QByteArray &name)
{
    if (!m_file)
        return EBADF;
    if (!m_name.isEmpty())
        return closeThenPlace(
            [&] { return RenameNoReplaceAt(m_dirFd, m_name.constData(), m_dirFd, name.constData()); });
    const int error = linkUnnamed(name);
    if (error != 0)
        drop();
    return error;
}

int TemporaryFile::placeOver(const QByteArray &name)
{
    if (!m_file)
        return EBADF;
    if (!m_name.isEmpty())
        return closeThenPlace(
            [&] { return ::renameat(m_dirFd, m_name.constData(), m_dirFd, name.constData()) == 0 ? 0 : errno; });
    const int error = placeUnnamedOver(name);
    if (error != 0)
        drop();
    return error;
}

int TemporaryFile::placeUnnamedOver(const QByteArray &name)
{
    const int placed = linkUnnamed(name);
    if (placed != EEXIST)
        return placed;
    // The name is taken: the file gets a hidden name of its own, locked so
    // that no sweep takes it, then moves over the one there in one step.
    const QByteArray self = procPath(m_file.get());
    // Without locks on this file system no sweep can lock it either.
    while (::flock(m_file.get(), LOCK_EX) != 0 && errno == EINTR) {}
    for (int attempt = 0; attempt < NameAttempts && m_name.isEmpty(); ++attempt) {
        const QByteArray hidden = TemporaryLeafName();
        if (::linkat(AT_FDCWD, self.constData(), m_dirFd, hidden.constData(), AT_SYMLINK_FOLLOW) == 0)
            m_name = hidden;
        else if (errno != EEXIST)
            return errno;
    }
    if (m_name.isEmpty())
        return EEXIST;
    if (::renameat(m_dirFd, m_name.constData(), m_dirFd, name.constData()) != 0)
        return errno; // the hidden name goes with the object
    m_name.clear();
    return m_file.close();
}

} // namespace ardl
