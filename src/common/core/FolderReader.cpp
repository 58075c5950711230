#include "FolderReader.h"

#include "TemporaryFile.h"

#include "LocalTime.h"

#include <QByteArrayView>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ardl {

namespace {

// Large enough that most folders come in one read of the entries.
constexpr size_t BufferSize = 128 * 1024;

std::atomic<FolderOpenHook> g_openHook{nullptr};

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// The last step of a folder path that ends in "/".
QByteArray entryName(const QByteArray &native)
{
    const qsizetype end = native.size() - 1;
    const qsizetype start = native.lastIndexOf('/', end - 1) + 1;
    return native.mid(start, end - start);
}

} // namespace

bool AppendNativeName(QString &text, const char *bytes, size_t length)
{
    const qsizetype start = text.size();
    size_t i = 0;
    while (i < length && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    if (i == length) {
        text.resize(start + qsizetype(length));
        QChar *out = text.data() + start;
        for (size_t k = 0; k < length; ++k)
            out[k] = QLatin1Char(bytes[k]);
        return true;
    }
    const QByteArrayView view(bytes, qsizetype(length));
    text += QString::fromUtf8(view);
    return view.isValidUtf8();
}

bool NameLess(QStringView a, QStringView b)
{
    return NameOrder(a.size(), [a](qsizetype i) { return a[i].unicode(); },
                     b.size(), [b](qsizetype i) { return b[i].unicode(); })
        < 0;
}

bool WalkOrderLess(QStringView a, QStringView b)
{
    // The first step of a path, and the path after it.
    const auto step = [](QStringView &path) {
        const qsizetype end = path.indexOf(u'/');
        const QStringView first = end < 0 ? path : path.left(end);
        path = end < 0 ? QStringView() : path.mid(end + 1);
        return first;
    };
    while (!a.isEmpty() && !b.isEmpty()) {
        const QStringView stepA = step(a);
        const QStringView stepB = step(b);
        if (stepA != stepB)
            return NameLess(stepA, stepB);
    }
    return a.isEmpty() && !b.isEmpty();   // a folder comes before those below it
}

void SetFolderOpenHook(FolderOpenHook hook)
{
    g_openHook.store(hook);
}

FolderReader::FolderReader(const QString &mask)
    : m_mask(mask), m_buffer(new char[BufferSize])
{
}

FolderReader::~FolderReader() = default;

std::vector<clsFile> ListedFiles(const ListedFolder &folder, const FolderListing &listing)
{
    std::vector<clsFile> files;
    files.reserve(listing.files.size());
    const qsizetype prefix = folder.path.size();
    for (const ListedFile &f : listing.files) {
        QString path(prefix + f.nameLength, Qt::Uninitialized);
        QChar *out = path.data();
        std::copy_n(folder.path.constData(), prefix, out);
        std::copy_n(listing.names.constData() + f.nameAt, f.nameLength, out + prefix);
        files.push_back(clsFile{std::move(path), f.size, LocalDateTimeFromSecs(f.mtime, f.utcOffset), 0, 0, f.raw});
    }
    return files;
}

bool FolderReader::read(const ListedFolder &folder, int parent, bool wantFolders, FolderListing &out)
{
    if (const FolderOpenHook hook = g_openHook.load())
        hook(folder.native);
    constexpr int Flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    FileDescriptor fd;
    if (parent < 0) {
        fd.reset(::open(folder.native.constData(), Flags));
    } else {
        // Its own name, without the trailing "/" that would let the kernel
        // follow a link in its place.
        const QByteArray name = entryName(folder.native);
        fd.reset(::openat(parent, name.constData(), Flags | O_NOFOLLOW));
        if (!fd) {
            out.error = errno;
            // The kernel says ENOTDIR or ELOOP for a link; ELOOP always
            // tells the caller that a link stands there now.
            struct stat st {};
            if ((out.error == ENOTDIR || out.error == ELOOP)
                && ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                out.error = ELOOP;
            return false;
        }
    }
    if (!fd) {
        out.error = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        out.error = errno;
        return false;
    }
    out.device = st.st_dev;
    out.inode = st.st_ino;
    if (!readEntries(fd.get(), folder, wantFolders, out)) {
        out.names.clear();
        out.files.clear();
        out.folders.clear();
        return false;
    }
    const QChar *names = out.names.constData();
    std::sort(out.files.begin(), out.files.end(), [names](const ListedFile &a, const ListedFile &b) {
        return NameLess(QStringView(names + a.nameAt, a.nameLength), QStringView(names + b.nameAt, b.nameLength));
    });
    // Without the trailing "/": "a" comes before "a-b" as it does for files.
    const qsizetype prefix = folder.path.size();
    std::sort(out.folders.begin(), out.folders.end(), [prefix](const ListedFolder &a, const ListedFolder &b) {
        return NameLess(QStringView(a.path).mid(prefix).chopped(1), QStringView(b.path).mid(prefix).chopped(1));
    });
    if (!out.folders.empty())
        out.descriptor = std::move(fd);
    return true;
}

bool FolderReader::readEntries(int fd, const ListedFolder &folder, bool wantFolders, FolderListing &out)
{
    for (;;) {
        const ssize_t got = ::getdents64(fd, m_buffer.get(), BufferSize);
        if (got == 0)
            return true;
        if (got < 0) {
            out.error = errno;
            return false;
        }
        for (ssize_t at = 0; at < got;) {
            const auto *e = reinterpret_cast<const struct dirent64 *>(m_buffer.get() + at);
            at += e->d_reclen;
            if (isDotOrDotDot(e->d_name))
                continue;
            const size_t length = std::strlen(e->d_name);
            // The program's own temporaries (a file being written, or one a
            // run cut short left for the next run to remove) are no one's
            // files to list, compare or copy.
            if (e->d_name[0] == '.' && IsTemporaryLeafName(QByteArrayView(e->d_name, qsizetype(length))))
                continue;
            const qsizetype nameAt = out.names.size();
            const bool exact = AppendNativeName(out.names, e->d_name, length) && folder.exact;
            const QStringView name = QStringView(out.names).mid(nameAt);
            // A name the mask leaves out needs no closer look, unless it may
            // be a folder.
            const bool typeKnown = e->d_type != DT_UNKNOWN;
            struct stat st {};
            const Entry entry = typeKnown && e->d_type != DT_DIR && !m_mask.matches(name)
                ? Entry::Skip
                : classify(fd, e->d_name, e->d_type, st);
            if (entry == Entry::Failed) {
                out.error = errno;
                return false;
            }
            if (entry == Entry::File && (typeKnown || m_mask.matches(name))) {
                ListedFile file{nameAt, name.size(), qint64(st.st_size), qint64(st.st_mtim.tv_sec), {}, {}};
                file.utcOffset = LocalUtcOffset(file.mtime);
                if (!exact)
                    file.raw = folder.native + QByteArray(e->d_name, qsizetype(length));
                out.files.push_back(std::move(file));
                continue;
            }
            if (entry == Entry::Folder && wantFolders) {
                QString path;
                path.reserve(folder.path.size() + name.size() + 1);
                path.append(folder.path).append(name).append(u'/');
                QByteArray native = folder.native;
                native.append(e->d_name, qsizetype(length)).append('/');
                out.folders.push_back(ListedFolder{std::move(path), std::move(native), exact});
            }
            out.names.truncate(nameAt);   // only the files' names are kept
        }
    }
}

// Looks at the file itself only where the entry's type does not say enough:
// a regular file for its size and time, a link for what it points to, an
// entry whose type the file system leaves out.
FolderReader::Entry FolderReader::classify(int dirFd, const char *name, unsigned char type, struct stat &st)
{
    switch (type) {
    case DT_DIR:
        return Entry::Folder;
    case DT_REG:
        break;
    case DT_LNK:
        // A link counts as the file it points to; a link to a folder, a
        // dangling link or one that cannot be followed is left out.
        if (::fstatat(dirFd, name, &st, 0) != 0)
            return Entry::Skip;
        return S_ISREG(st.st_mode) ? Entry::File : Entry::Skip;
    case DT_UNKNOWN:
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Entry::Skip : Entry::Failed;
        if (S_ISDIR(st.st_mode))
            return Entry::Folder;
        if (S_ISLNK(st.st_mode))
            return classify(dirFd, name, DT_LNK, st);
        return S_ISREG(st.st_mode) ? Entry::File : Entry::Skip;
    default:
        return Entry::Skip;   // sockets, pipes and devices are not files to list
    }
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Entry::Skip : Entry::Failed;   // gone since it was listed
    return S_ISREG(st.st_mode) ? Entry::File : Entry::Skip;
}

} // namespace ardl
