#include "RenameLogWriter.h"

#include "common/core/FileIo.h"
#include "common/core/FileNameCheck.h"
#include "common/core/FileRenamer.h"
#include "common/core/TemporaryFile.h"

#include "common/core/FileVersion.h"
#include "common/core/ProgramFolders.h"
#include "common/core/modFile.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ardl {

namespace {

constexpr qint64 InitialCapacity = 64 * 1024;
constexpr char Separator[] = " -> ";
constexpr qint32 ArrowInSeparator = 1; // the "-"

// The folder of `path` (or `path` itself when it ends in "/"), "." for none.
QString folderOf(const QString &path)
{
    const QString folder = PathWithOutFile(path);
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

bool isLackOfSpace(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO;
}

bool noExchangeSupport(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// Whether a line (without its CR LF) holds nothing but the blanks a line
// taken back became.
bool isBlankLine(const char *begin, const char *end)
{
    return std::all_of(begin, end, [](char c) { return c == ' '; });
}

} // namespace

QString DefaultRenameLogPath()
{
    return DataFolder() + QStringLiteral("Log.log");
}

bool IsLoggablePath(const QString &path)
{
    // One pass with one test for most characters: this runs for both paths
    // of every row and of every line. Line breaks and ">" are the only
    // characters that matter, all below 64.
    constexpr quint64 Stops = (quint64(1) << u'\n') | (quint64(1) << u'\r') | (quint64(1) << u'>');
    const QChar *const begin = path.constData();
    const QChar *const end = begin + path.size();
    for (const QChar *c = begin; c != end; ++c) {
        const char16_t u = c->unicode();
        if (u < 64 && (Stops >> u) & 1 && (u != u'>' || (c != begin && c[-1] == u'-')))
            return false;
    }
    return true;
}

QByteArray RenameLogLine(const QString &oldPath, const QString &newPath)
{
    return oldPath.toUtf8() + Separator + newPath.toUtf8() + "\r\n";
}

RenameLogWriter::~RenameLogWriter()
{
    close();
}

bool RenameLogWriter::fail(int error)
{
    m_error = m_path + QStringLiteral(": ") + ErrorText(error);
    return false;
}

void RenameLogWriter::release()
{
    if (m_map)
        ::munmap(m_map, size_t(m_capacity));
    m_map = nullptr;
    m_fd.reset();
    m_capacity = m_used = 0;
}

bool RenameLogWriter::open(const QString &path)
{
    close();
    m_path = path;
    m_error.clear();
    m_placed = false;
    m_changes = m_blanks = 0;
    m_aside.clear();
    m_target = QFile::encodeName(path);
    // The log takes its name in the middle of the run: what would refuse it
    // then is refused now.
    struct stat st;
    if (::stat(m_target.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return fail(EISDIR);
    // A short name beside the log, so a log whose own name is as long as
    // names get can still be written.
    m_fd.reset(CreateTemporaryFile(PathWithOutFile(path), m_temp, 0666, TemporaryUse::Kept));
    if (!m_fd)
        return fail(errno);
    m_leaf = GetFileName(path);
    m_folder = FileVersion::Of(folderOf(path));
    if (!m_folder.exists) {
        const int error = errno;
        release();
        ::unlink(QFile::encodeName(m_temp).constData()); // our own empty file
        return fail(error);
    }
    if (!reserve(InitialCapacity)) {
        release();
        ::unlink(
            QFile::encodeName(m_temp).constData()); // our own empty file; the failure to reserve is what is reported
        return false;
    }
    return true;
}

bool RenameLogWriter::isNamed(QStringView path) const
{
    // The name alone rules out nearly every path, without cutting it up.
    const qsizetype folderSize = path.size() - m_leaf.size();
    if (m_leaf.isEmpty() || folderSize < 1 || path[folderSize - 1] != u'/' || !path.endsWith(m_leaf))
        return false;
    return FileVersion::Of(folderOf(path.left(folderSize).toString())).isSameFile(m_folder);
}

bool RenameLogWriter::putInPlace()
{
    if (m_placed)
        return true;
    struct stat st;
    if (::lstat(m_target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        // The old log changes places with ours in one step and waits under
        // the temporary name until the run has changed a name.
        const QByteArray temp = QFile::encodeName(m_temp);
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, m_target.constData(), RENAME_EXCHANGE) == 0) {
            m_aside = temp;
            m_placed = true;
            return true;
        }
        if (errno != ENOENT) {
            if (!noExchangeSupport(errno))
                return fail(errno);
            // Where names cannot be exchanged, the old log moves aside first.
            QString aside;
            const int error = MoveToTemporaryName(m_path, aside);
            if (error == 0)
                m_aside = QFile::encodeName(aside);
            else if (error != ENOENT)
                return fail(error);
        }
    } else if (errno != ENOENT) {
        return fail(errno);
    }
    if (const int error = RenameNoReplace(m_temp, m_path)) {
        if (!m_aside.isEmpty() && ::rename(m_aside.constData(), m_target.constData()) == 0)
            m_aside.clear(); // back where it was
        return fail(error);
    }
    m_placed = true;
    return true;
}

int RenameLogWriter::writeAt(qint64 offset, const char *data, qint64 length)
{
    if (m_map) {
        std::copy_n(data, length, m_map + offset);
        return 0;
    }
    return WriteAllAt(m_fd.get(), data, length, offset);
}

int RenameLogWriter::fillAt(qint64 offset, char byte, qint64 length)
{
    if (m_map) {
        std::fill_n(m_map + offset, length, byte);
        return 0;
    }
    const QByteArray bytes(length, byte);
    return WriteAllAt(m_fd.get(), bytes.constData(), length, offset);
}

// Room from the end of what is taken up to `capacity`. Where the file system
// cannot reserve it, zeros written there take it just as well.
int RenameLogWriter::takeRoom(qint64 capacity)
{
    if (!m_noAllocate) {
        const int error = ::posix_fallocate(m_fd.get(), 0, off_t(capacity));
        if (error == 0 || isLackOfSpace(error))
            return error;
        m_noAllocate = true;
    }
    static const QByteArray zeros(64 * 1024, '\0');
    for (qint64 at = m_capacity; at < capacity; at += zeros.size()) {
        if (const int error = WriteAllAt(m_fd.get(), zeros.constData(), qMin(qint64(zeros.size()), capacity - at), at))
            return error;
    }
    return 0;
}

bool RenameLogWriter::grow(qint64 capacity)
{
    if (!m_noMap) {
        void *map = m_map ? ::mremap(m_map, size_t(m_capacity), size_t(capacity), MREMAP_MAYMOVE)
                          : ::mmap(nullptr, size_t(capacity), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd.get(), 0);
        if (map != MAP_FAILED) {
            m_map = static_cast<char *>(map);
        } else {
            // What went through the map is in the file already: the lines
            // to come are written with pwrite() into the room taken.
            if (m_map)
                ::munmap(m_map, size_t(m_capacity));
            m_map = nullptr;
            m_noMap = true;
        }
    }
    m_capacity = capacity;
    return true;
}

bool RenameLogWriter::reserve(qint64 bytes)
{
    if (!m_fd)
        return false;
    const qint64 needed = m_used + bytes;
    if (needed <= m_capacity)
        return true;
    // Twice the room, to grow seldom; on a disk that has no room for that,
    // just what is asked for.
    qint64 capacity = qMax(needed, 2 * m_capacity);
    int error = takeRoom(capacity);
    if (error != 0 && isLackOfSpace(error) && capacity > needed) {
        capacity = needed;
        error = takeRoom(capacity);
    }
    if (error != 0)
        return fail(error);
    return grow(capacity);
}

int RenameLogWriter::writeLinePlain(const QString &oldPath, const QString &newPath, Line &line)
{
    QByteArray bytes = RenameLogLine(oldPath, newPath);
    line.arrow = qint32(Utf8Size(oldPath) + ArrowInSeparator);
    line.size = qint32(bytes.size());
    bytes[line.arrow] = ' ';
    return WriteAllAt(m_fd.get(), bytes.constData(), bytes.size(), line.offset);
}

bool RenameLogWriter::writeLine(const QString &oldPath, const QString &newPath, Line *written)
{
    if (!m_fd)
        return false;
    if (!IsLoggablePath(oldPath) || !IsLoggablePath(newPath))
        return fail(EINVAL);
    Line line;
    line.change = oldPath != newPath;
    // The log is under its name before the file this line is about moves.
    if (line.change && !putInPlace())
        return false;
    // Room for the longest UTF-8 form of the line; near the end of the room
    // reserved, for its exact form, so the log is not made larger than it needs.
    qint64 room = m_utf8.requiredSpace(oldPath.size()) + m_utf8.requiredSpace(newPath.size()) + 6;
    if (m_used + room > m_capacity)
        room = RenameLogLine(oldPath, newPath).size();
    if (!reserve(room))
        return false;
    line.offset = m_used;
    if (m_map) {
        // Encoded straight into the map, without a copy of the line, the
        // arrow still a blank.
        char *const start = m_map + m_used;
        char *out = m_utf8.appendToBuffer(start, oldPath);
        line.arrow = qint32(out - start) + ArrowInSeparator;
        out = std::copy_n("  > ", 4, out);
        out = m_utf8.appendToBuffer(out, newPath);
        out = std::copy_n("\r\n", 2, out);
        line.size = qint32(out - start);
    } else if (const int error = writeLinePlain(oldPath, newPath, line)) {
        return fail(error);
    }
    m_used += line.size;
    // The line is whole before it has its arrow.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (const int error = writeAt(line.offset + line.arrow, "-", 1))
        return fail(error);
    if (line.change)
        ++m_changes;
    if (written)
        *written = line;
    return true;
}

bool RenameLogWriter::eraseLine(const Line &line)
{
    if (!m_fd || !line.isValid())
        return false;
    // The arrow first: from then on the line names no file.
    if (const int error = writeAt(line.offset + line.arrow, " ", 1))
        return fail(error);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (line.change)
        --m_changes;
    int error = 0;
    if (line.offset + line.size == m_used) {
        error = fillAt(line.offset, '\0', line.size); // back to the unused room
        m_used = line.offset;
    } else {
        error = fillAt(line.offset, ' ', line.size - 2);
        ++m_blanks;
    }
    return error == 0 || fail(error);
}

// Writes the log without the lines taken back in its middle to a new file,
// which takes the log's place once it is whole on disk. False leaves the log
// as it is, blanks and all, which readers pass over.
bool RenameLogWriter::compactInto(const QByteArray &target)
{
    QByteArray content(m_used, Qt::Uninitialized);
    if (ReadAllAt(m_fd.get(), content.data(), m_used, 0) != 0)
        return false;
    QByteArray kept;
    kept.reserve(m_used);
    for (qsizetype start = 0; start < content.size();) {
        const qsizetype lineFeed = content.indexOf('\n', start);
        const qsizetype end = lineFeed < 0 ? content.size() : lineFeed + 1;
        const char *text = content.constData() + start;
        const char *textEnd = content.constData() + (lineFeed < 0 ? end : lineFeed);
        if (textEnd > text && textEnd[-1] == '\r')
            --textEnd;
        if (!isBlankLine(text, textEnd))
            kept.append(content.constData() + start, end - start);
        start = end;
    }
    QString temp;
    FileDescriptor fd(CreateTemporaryFile(PathWithOutFile(m_path), temp, 0666));
    if (!fd)
        return false;
    const QByteArray tempName = QFile::encodeName(temp);
    const bool written = WriteAll(fd.get(), kept.constData(), kept.size()) == 0
                         && (::fdatasync(fd.get()) == 0 || errno == EINVAL) && fd.close() == 0
                         && ::rename(tempName.constData(), target.constData()) == 0;
    if (!written)
        ::unlink(tempName.constData()); // our own copy; the log itself stays
    return written;
}

bool RenameLogWriter::close()
{
    if (!m_fd)
        return true;
    if (m_changes == 0) {
        // Nothing changed its name: the old log stays as it was, under its name.
        release();
        const bool placed = m_placed;
        m_placed = false;
        if (!placed)
            return ::unlink(QFile::encodeName(m_temp).constData()) == 0 || fail(errno);
        if (!m_aside.isEmpty())
            return ::rename(m_aside.constData(), m_target.constData()) == 0 || fail(errno);
        return ::unlink(m_target.constData()) == 0 || fail(errno);
    }
    if (m_map)
        ::munmap(m_map, size_t(m_capacity));
    m_map = nullptr;
    int error = ::ftruncate(m_fd.get(), off_t(m_used)) == 0 ? 0 : errno;
    const bool compacted = error == 0 && m_blanks > 0 && compactInto(m_target);
    // A log on something that cannot be synced is still written.
    if (error == 0 && !compacted && ::fdatasync(m_fd.get()) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (const int closed = m_fd.close(); closed != 0 && error == 0)
        error = closed;
    m_capacity = m_used = 0;
    // The old log is replaced for good.
    if (!m_aside.isEmpty() && ::unlink(m_aside.constData()) != 0 && errno != ENOENT && error == 0)
        error = errno;
    return error == 0 || fail(error);
}

} // namespace ardl
