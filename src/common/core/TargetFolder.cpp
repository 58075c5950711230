#include "TargetFolder.h"

#include "FileIo.h"
#include "TemporaryFile.h"
#include "modFile.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ardl {

namespace {

// One step of a relative name that stays where it is joined.
bool isPlainStep(const QString &step)
{
    return !step.isEmpty() && step != QLatin1String(".") && step != QLatin1String("..") && !step.contains(QChar(0));
}

// Opens the folder `name` inside `dirFd` without following a link; makes
// it first when it is missing and `create` is set (then `made` is set). A
// link or a file in its place gives ENOTDIR.
FileDescriptor openStep(int dirFd, const QByteArray &name, bool create, bool &made, int &error)
{
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    for (int attempt = 0; attempt < 2; ++attempt) {
        FileDescriptor fd(::openat(dirFd, name.constData(), flags));
        if (fd)
            return fd;
        error = errno == ELOOP ? ENOTDIR : errno;
        if (error != ENOENT || !create)
            return fd;
        if (::mkdirat(dirFd, name.constData(), 0777) == 0)
            made = true;
        else if (errno != EEXIST) {
            error = errno;
            return fd;
        }
    }
    return FileDescriptor();
}

// The first `size` bytes of `in` (fewer when it ends sooner) appended to
// `out`: the kernel's copy where the file systems allow it, else through a
// buffer.
int copyContent(int in, int out, qint64 size)
{
    qint64 copied = 0;
    while (copied < size) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(std::min(size - copied, qint64(1) << 30)),
                                            0);
        if (n > 0) {
            copied += n;
            continue;
        }
        if (n == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != ENOTSUP
            && errno != EBADF && errno != EPERM)
            return errno;
        break; // the offsets moved with what was copied: go on from there
    }
    if (copied == size)
        return 0;
    constexpr qint64 BufferSize = 256 * 1024;
    QByteArray buffer(BufferSize, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(BufferSize));
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (const int error = WriteAll(out, buffer.constData(), n))
            return error;
    }
}

} // namespace

bool TargetFolder::WrittenFolders::claim(const QString &folder)
{
    const std::lock_guard lock(m_mutex);
    if (m_folders.contains(folder))
        return false;
    m_folders.insert(folder);
    return true;
}

void TargetFolder::WrittenFolders::made(const QString &folder)
{
    const std::lock_guard lock(m_mutex);
    m_folders.insert(folder);
}

TargetFolder::TargetFolder(const QString &root, std::shared_ptr<WrittenFolders> written)
    : m_root(root)
    , m_written(written ? std::move(written) : std::make_shared<WrittenFolders>())
{
}

void TargetFolder::forgetFolder()
{
    m_folderFd.reset();
    m_folder.clear();
    m_folderOpen = false;
    m_folderClaimed = false;
}

int TargetFolder::openRoot(int &error)
{
    if (!m_rootFd) {
        m_rootFd.reset(::open(QFile::encodeName(m_root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!m_rootFd)
            error = errno;
    }
    return m_rootFd.get();
}

int TargetFolder::openFolder() const
{
    return m_folderFd ? m_folderFd.get() : m_rootFd.get();
}

int TargetFolder::folderOf(const QString &relative, bool create, int &error)
{
    const qsizetype slash = relative.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : relative.left(slash);
    if (m_folderOpen && folder == m_folder)
        return openFolder();
    if (openRoot(error) < 0)
        return -1;

    // Walk from the folder kept open when the new one lies below it.
    FileDescriptor walked;
    QString rest = folder;
    if (m_folderOpen && !m_folder.isEmpty() && folder.startsWith(m_folder + u'/')) {
        walked = std::move(m_folderFd);
        rest = folder.mid(m_folder.size() + 1);
    }
    forgetFolder();
    bool made = false;
    if (!rest.isEmpty()) {
        for (const QString &step : rest.split(u'/')) {
            if (!isPlainStep(step)) {
                error = EINVAL;
                return -1;
            }
            FileDescriptor next = openStep(walked ? walked.get() : m_rootFd.get(), QFile::encodeName(step), create,
                                           made, error);
            if (!next)
                return -1;
            walked = std::move(next);
        }
    }
    if (made) {
        m_missing.clear(); // it may have held this folder or one above it
        m_written->made(folder);
        m_folderClaimed = true;
    }
    m_folder = folder;
    m_folderFd = std::move(walked);
    m_folderOpen = true;
    return openFolder();
}

TargetFolder::Entry TargetFolder::entry(const QString &relative, int *error)
{
    int failure = 0;
    const QString name = GetFileName(relative);
    const qsizetype slash = relative.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : relative.left(slash);
    int dirFd = -1;
    if (!isPlainStep(name))
        failure = EINVAL;
    else if (m_missing.contains(folder))
        failure = ENOENT;
    else if ((dirFd = folderOf(relative, false, failure)) < 0 && failure == ENOENT)
        m_missing.insert(folder);
    if (dirFd < 0) {
        if (error)
            *error = failure == ENOENT ? 0 : failure;
        return failure == ENOENT ? Entry::Missing : Entry::Other;
    }
    struct stat st {};
    if (::fstatat(dirFd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        failure = errno;
        if (error)
            *error = failure == ENOENT ? 0 : failure;
        return failure == ENOENT ? Entry::Missing : Entry::Other;
    }
    if (error)
        *error = 0;
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        return Entry::File;
    return S_ISDIR(st.st_mode) ? Entry::Folder : Entry::Other;
}

FileDescriptor TargetFolder::openFile(const QString &relative, int &error)
{
    const QString name = GetFileName(relative);
    if (!isPlainStep(name)) {
        error = EINVAL;
        return FileDescriptor();
    }
    const int dirFd = folderOf(relative, false, error);
    if (dirFd < 0)
        return FileDescriptor();
    // Never waits on a pipe put in the file's place.
    const QByteArray native = QFile::encodeName(name);
    constexpr int Flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    FileDescriptor file(::openat(dirFd, native.constData(), Flags | O_NOFOLLOW));
    if (!file && errno == ELOOP) {
        // A link to a file: the scan listed the file it points to, and that
        // is what the copy takes. The link stays inside this folder's entry;
        // no folder is ever reached through one.
        file.reset(::openat(dirFd, native.constData(), Flags));
        struct stat st {};
        if (file && (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))) {
            file.reset();
            errno = ELOOP;
        }
    }
    if (!file)
        error = errno;
    return file;
}

int TargetFolder::copyFile(int source, const QString &relative, Write how)
{
    struct stat st {};
    if (::fstat(source, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    const qint64 size = st.st_size;
    return writeEntry(
        relative, int(st.st_mode & 0777), [source, size](int out) { return copyContent(source, out, size); }, how,
        st.st_mtim);
}

int TargetFolder::writeFile(const QString &relative, const FillFn &fill, Write how,
                            const std::optional<timespec> &modified)
{
    return writeEntry(relative, 0666, fill, how, modified);
}

int TargetFolder::writeEntry(const QString &relative, int mode, const FillFn &fill, Write how,
                             const std::optional<timespec> &modified)
{
    const QString name = GetFileName(relative);
    if (!isPlainStep(name))
        return EINVAL;
    int error = 0;
    const int dirFd = folderOf(relative, true, error);
    if (dirFd < 0)
        return error;
    if (!m_folderClaimed) {
        if (m_written->claim(m_folder))
            SweepTemporaries(dirFd);
        m_folderClaimed = true;
    }
    const QByteArray native = QFile::encodeName(name);

    // A file that is replaced keeps its permissions.
    struct stat old {};
    bool keepMode = false;
    if (how == Write::Replace && ::fstatat(dirFd, native.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(old.st_mode))
            return EISDIR;
        keepMode = S_ISREG(old.st_mode);
    }

    TemporaryFile file;
    if ((error = file.create(dirFd, mode)) != 0)
        return error;
    error = fill(file.fd());
    if (error == 0 && keepMode && ::fchmod(file.fd(), old.st_mode & 07777) != 0)
        error = errno;
    if (error == 0 && modified) {
        const timespec times[2] = {{0, UTIME_OMIT}, *modified};
        if (::futimens(file.fd(), times) != 0)
            error = errno;
    }
    if (error != 0)
        return error; // the file goes with `file`; the target is untouched
    return how == Write::New ? file.placeAsNew(native) : file.placeOver(native);
}

} // namespace ardl
