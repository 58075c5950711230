#include "ArchiveDirectory.h"

#include "common/core/FileIo.h"
#include "common/core/FileRenamer.h"
#include "common/core/LocalTime.h"
#include "common/core/StringTable.h"
#include "common/core/modString.h"

#include <QDate>
#include <QHash>

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <ctime>
#include <limits>

namespace ardl {

namespace {

constexpr int MsgOverlap = Text::ZipSharedData;
constexpr int MsgNotAnArchive = Text::NotAZipArchive;
constexpr int MsgDamaged = Text::ArchiveDamaged;
constexpr int MsgMultiDisk = Text::MultiDiskArchive;

constexpr quint32 LocalHeaderSig = 0x04034b50;
constexpr quint32 CentralHeaderSig = 0x02014b50;
constexpr quint32 EndSig = 0x06054b50;
constexpr quint32 End64LocatorSig = 0x07064b50;
constexpr quint32 End64Sig = 0x06064b50;
constexpr qint64 LocalHeaderSize = 30;
constexpr qint64 CentralHeaderSize = 46;
constexpr qint64 EndSize = 22;
constexpr qint64 End64LocatorSize = 20;
constexpr qint64 End64Size = 56;
constexpr quint16 Zip64ExtraId = 0x0001;
constexpr quint16 ExtendedTimestampId = 0x5455;
constexpr quint16 AesExtraId = 0x9901;
constexpr quint16 AesMethod = 99;
constexpr quint32 Max32 = 0xFFFFFFFF;
constexpr quint16 Max16 = 0xFFFF;
constexpr int UnixSystem = 3; // "version made by" of archives made on Unix
constexpr quint16 Encrypted = 0x0001;
constexpr quint16 StrongEncryption = 0x0040;
constexpr qint64 TraditionalHeader = 12;
// Entries made room for before the directory is read.
constexpr quint64 EntriesAhead = quint64(1) << 20;

quint16 U16(const char *p)
{
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return quint16(b[0] | b[1] << 8);
}

quint32 U32(const char *p)
{
    return quint32(U16(p)) | quint32(U16(p + 2)) << 16;
}

quint64 U64(const char *p)
{
    return quint64(U32(p)) | quint64(U32(p + 4)) << 32;
}

// Reads `length` bytes at `offset` of the file, or nothing.
QByteArray ReadAt(int fd, qint64 offset, qint64 length, int *error)
{
    QByteArray bytes(length, Qt::Uninitialized);
    *error = ReadAllAt(fd, bytes.data(), length, offset);
    return *error == 0 ? bytes : QByteArray();
}

qint64 FloorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Local dates of entries. Each costs the C library a time-zone lookup, and
// archives hold many entries of one time or close in time: what was found
// is kept for the next entries.
class EntryTimes {
public:
    // A DOS date and time, read as libzip reads them (local time, mktime
    // deciding summer time). Fields that make no real date (a date of
    // zeros) give no date to show; the instant is mktime's all the same.
    void fromDos(ZipEntry &entry, quint16 date, quint16 time)
    {
        const quint32 key = quint32(date) << 16 | time;
        auto known = m_dos.constFind(key);
        if (known == m_dos.cend()) {
            struct tm fields {};
            fields.tm_isdst = -1;
            fields.tm_year = ((date >> 9) & 127) + 80;
            fields.tm_mon = ((date >> 5) & 15) - 1;
            fields.tm_mday = date & 31;
            fields.tm_hour = (time >> 11) & 31;
            fields.tm_min = (time >> 5) & 63;
            fields.tm_sec = (time << 1) & 62;
            const bool real = QDate::isValid(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday)
                              && fields.tm_hour < 24 && fields.tm_min < 60 && fields.tm_sec < 60;
            Known found;
            found.secs = qint64(::mktime(&fields));
            if (real)
                found.local = LocalDateTimeFromSecs(found.secs, int(fields.tm_gmtoff));
            known = m_dos.insert(key, found);
        }
        entry.modifiedSecs = known->secs;
        entry.modified = known->local;
    }

    // An instant kept in an extended timestamp.
    void fromUnix(ZipEntry &entry, qint64 secs)
    {
        entry.modifiedSecs = secs;
        if (m_last.local.isValid() && m_last.secs == secs) {
            entry.modified = m_last.local;
            return;
        }
        // The offset of an hour serves every instant in it, unless summer
        // time begins or ends within it (the offsets of its first and last
        // second then differ).
        const qint64 hour = FloorDiv(secs, 3600);
        std::optional<int> offset;
        if (m_hourKnown && hour == m_hour) {
            offset = m_hourOffset;
        } else {
            const std::optional<int> first = LocalUtcOffset(hour * 3600);
            const std::optional<int> last = LocalUtcOffset(hour * 3600 + 3599);
            if (first && last && *first == *last) {
                m_hourKnown = true;
                m_hour = hour;
                m_hourOffset = *first;
                offset = first;
            } else {
                offset = LocalUtcOffset(secs);
            }
        }
        m_last = {secs, LocalDateTimeFromSecs(secs, offset)};
        entry.modified = m_last.local;
    }

private:
    struct Known {
        qint64 secs = 0;
        QDateTime local;
    };
    QHash<quint32, Known> m_dos;
    Known m_last;
    bool m_hourKnown = false;
    qint64 m_hour = 0;
    int m_hourOffset = 0;
};

// The directory read a piece at a time through one buffer, so that a large
// one costs no more memory than a piece.
class DirectoryStream {
public:
    DirectoryStream(int fd, qint64 from, qint64 to)
        : m_fd(fd)
        , m_next(from)
        , m_to(to)
    {
    }

    // The next `length` bytes, or null when the directory ends before them
    // or cannot be read (error() tells).
    const char *need(qint64 length)
    {
        if (m_end - m_begin >= length)
            return m_buffer.data() + m_begin;
        if (length - (m_end - m_begin) > m_to - m_next)
            return nullptr;
        const qint64 kept = m_end - m_begin;
        if (kept > 0)
            std::memmove(m_buffer.data(), m_buffer.data() + m_begin, size_t(kept));
        m_buffer.resize(size_t(std::max(length, PieceSize)));
        m_begin = 0;
        m_end = kept;
        const qint64 wanted = std::min(qint64(m_buffer.size()) - kept, m_to - m_next);
        m_error = ReadAllAt(m_fd, m_buffer.data() + kept, wanted, m_next);
        if (m_error != 0)
            return nullptr;
        m_next += wanted;
        m_end += wanted;
        return m_buffer.data();
    }
    void consume(qint64 length) { m_begin += length; }
    int error() const { return m_error; }

private:
    static constexpr qint64 PieceSize = 1 << 20; // more than any one entry takes
    int m_fd;
    qint64 m_next;
    qint64 m_to;
    std::vector<char> m_buffer;
    qint64 m_begin = 0;
    qint64 m_end = 0;
    int m_error = 0;
};

// Names met so far, by a hash of their bytes: tells which entries may share
// their name with an earlier one without keeping the names. The table holds
// a 32-bit part of each hash (the other part chose its place) and stays at
// most half full, small enough to stay in the processor's cache; it doubles
// from the hashes kept in order when more names come than it was made for.
class NamesMet {
public:
    // For `expected` names, to begin with.
    explicit NamesMet(size_t expected)
        : m_slots(std::bit_ceil(std::max<size_t>(expected * 2, 16)), 0)
    {
        m_hashes.reserve(expected);
    }

    // Whether a name of these bytes may have been met before (a hash alike
    // counts); records it.
    bool meet(const char *name, qsizetype length)
    {
        const quint64 hash = hashOf(name, length);
        if (!place(hash))
            return true;
        m_hashes.push_back(hash);
        if (m_hashes.size() * 2 > m_slots.size()) {
            m_slots.assign(m_slots.size() * 2, 0);
            for (const quint64 known : m_hashes)
                place(known);
        }
        return false;
    }

private:
    // Puts the hash in the table, or finds a like one there (false).
    bool place(quint64 hash)
    {
        const quint32 mark = quint32(hash >> 32) | 1;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            if (m_slots[i] == mark)
                return false;
            if (m_slots[i] == 0) {
                m_slots[i] = mark;
                return true;
            }
        }
    }

    static quint64 hashOf(const char *bytes, qsizetype length)
    {
        quint64 hash = quint64(length) * 0x9E3779B97F4A7C15;
        const auto mix = [&hash](quint64 word) {
            hash = (hash ^ word) * 0x9E3779B97F4A7C15;
            hash ^= hash >> 32;
        };
        qsizetype i = 0;
        for (; i + 8 <= length; i += 8) {
            quint64 word;
            std::memcpy(&word, bytes + i, 8);
            mix(word);
        }
        quint64 last = 0;
        std::memcpy(&last, bytes + i, size_t(length - i));
        mix(last);
        return hash;
    }

    std::vector<quint32> m_slots;
    std::vector<quint64> m_hashes;
};

// Where an entry's local header and data lie in the archive.
struct Span {
    quint64 begin;
    quint64 end;
    size_t entry;
};

} // namespace

struct ArchiveDirectory::End {
    qint64 fileSize = 0;
    qint64 directoryEnd = 0; // where the directory ends: the (Zip64) end record
    quint64 count = 0;
    bool zip64 = false; // the count and sizes are those of the Zip64 end record
    quint64 directorySize = 0;
    quint64 directoryOffset = 0; // as the archive counts it
    QByteArray comment;
};

bool ArchiveDirectory::fail(const QString &why)
{
    m_error = why;
    m_entries.clear();
    return false;
}

bool ArchiveDirectory::findEnd(int fd, qint64 fileSize, End &end)
{
    end.fileSize = fileSize;
    // The end record closes the file, after a comment of at most 65535
    // bytes; a Zip64 locator and record may stand before it.
    const qint64 tailLength = std::min<qint64>(fileSize, EndSize + Max16 + End64LocatorSize);
    int error = 0;
    const QByteArray tail = ReadAt(fd, fileSize - tailLength, tailLength, &error);
    if (error != 0)
        return fail(ErrorText(error));
    qint64 at = -1;
    for (qint64 i = tail.size() - EndSize; i >= 0; --i) {
        if (U32(tail.constData() + i) == EndSig) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        // A file that starts as an archive does and lacks its end lost it.
        char head[4] = {};
        if (fileSize >= 4 && ReadAllAt(fd, head, 4, 0) == 0 && U32(head) == LocalHeaderSig)
            return fail(LoadResString(MsgDamaged));
        return fail(LoadResString(MsgNotAnArchive));
    }
    const char *record = tail.constData() + at;
    const qint64 endAt = fileSize - tailLength + at;
    if (U16(record + 4) != 0 || U16(record + 6) != 0)
        return fail(LoadResString(MsgMultiDisk));
    end.directoryEnd = endAt;
    end.count = U16(record + 10);
    end.directorySize = U32(record + 12);
    end.directoryOffset = U32(record + 16);
    const qint64 commentLength = std::min<qint64>(U16(record + 20), tail.size() - at - EndSize);
    end.comment = QByteArray(record + EndSize, commentLength);

    // Zip64: the locator right before the end record, and the Zip64 end
    // record right before the locator (where the locator's offset says when
    // the archive holds data after it).
    if (at < End64LocatorSize || U32(record - End64LocatorSize) != End64LocatorSig)
        return true;
    const char *locator = record - End64LocatorSize;
    const qint64 locatorAt = endAt - End64LocatorSize;
    QByteArray record64;
    qint64 record64At = locatorAt - End64Size;
    if (record64At >= 0)
        record64 = ReadAt(fd, record64At, End64Size, &error);
    if (record64.size() != End64Size || U32(record64.constData()) != End64Sig) {
        // Wherever it is said to be, it ends before its locator.
        const quint64 stated = U64(locator + 8);
        record64At = locatorAt >= End64Size && stated <= quint64(locatorAt - End64Size) ? qint64(stated) : -1;
        record64 = record64At >= 0 ? ReadAt(fd, record64At, End64Size, &error) : QByteArray();
        if (record64.size() != End64Size || U32(record64.constData()) != End64Sig)
            return fail(LoadResString(MsgDamaged));
    }
    if (U32(record64.constData() + 16) != 0 || U32(record64.constData() + 20) != 0)
        return fail(LoadResString(MsgMultiDisk));
    end.directoryEnd = record64At;
    end.zip64 = true;
    end.count = U64(record64.constData() + 32);
    end.directorySize = U64(record64.constData() + 40);
    end.directoryOffset = U64(record64.constData() + 48);
    return true;
}

bool ArchiveDirectory::read(int fd, bool withEntries)
{
    m_error.clear();
    m_start = 0;
    m_dataInFront = 0;
    m_entries.clear();
    m_comment.clear();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(ErrorText(errno));
    // A folder, a pipe or a device is no archive (a device's size reads 0).
    if (!S_ISREG(st.st_mode))
        return fail(LoadResString(MsgNotAnArchive));
    // An empty file is an archive without entries, as libzip takes it.
    if (st.st_size == 0)
        return true;
    End end;
    if (!findEnd(fd, qint64(st.st_size), end))
        return false;
    m_comment = end.comment;

    // The directory lies right before its end record, or where the archive
    // says when other data stands between them. An archive whose offsets
    // leave out data put in front of it starts where its directory, found
    // where it lies, says it starts.
    const auto directoryAt = [&](quint64 offset) {
        if (offset > quint64(end.directoryEnd) || end.directorySize > quint64(end.directoryEnd) - offset)
            return false;
        if (end.count == 0)
            return true;
        char signature[4] = {};
        return ReadAllAt(fd, signature, 4, qint64(offset)) == 0 && U32(signature) == CentralHeaderSig;
    };
    if (end.directorySize > quint64(end.directoryEnd))
        return fail(LoadResString(MsgDamaged));
    const quint64 lies = quint64(end.directoryEnd) - end.directorySize;
    if (end.count == 0 ? end.directoryOffset != lies : !directoryAt(end.directoryOffset)) {
        if (end.directoryOffset > lies || !directoryAt(lies))
            return fail(LoadResString(MsgDamaged));
        m_start = qint64(lies - end.directoryOffset);
    }
    if (!withEntries) {
        // Where the first entry lies is in the directory; without it the
        // archive's own start is what is known to be in front.
        m_dataInFront = m_start;
        return true;
    }
    return readEntries(fd, end);
}

bool ArchiveDirectory::readEntries(int fd, const End &end)
{
    const qint64 directoryAt = m_start + qint64(end.directoryOffset);
    const qint64 archiveSize = end.fileSize - m_start;
    // From the directory's start to its end record: a directory size that
    // claims too little still finds every entry.
    DirectoryStream directory(fd, directoryAt, end.directoryEnd);
    // Room for the entries claimed, as many as the rest of the file could
    // hold, up to a large archive's count: a directory in a large file may
    // claim far more entries than it has, which is known only once read.
    const size_t expected = size_t(
        std::min<quint64>({end.count, quint64(end.directoryEnd - directoryAt) / CentralHeaderSize, EntriesAhead}));
    m_entries.reserve(expected);
    std::vector<Span> spans;
    spans.reserve(expected);
    NamesMet names(expected);
    EntryTimes times;
    quint64 firstEntry = end.directoryOffset;
    quint64 count = end.count;
    quint64 consumed = 0;
    for (quint64 n = 0;; ++n) {
        if (n == count) {
            // Writers that spare themselves Zip64 keep the count's low 16
            // bits alone: a directory whose size has room for more, and
            // that goes on with an entry, holds 65536 more (as unzip and
            // libzip read it).
            const char *next = directory.need(CentralHeaderSize);
            if (!next && directory.error() != 0)
                return fail(ErrorText(directory.error()));
            if (end.zip64 || consumed + CentralHeaderSize > end.directorySize || !next || U32(next) != CentralHeaderSig)
                break;
            count += 0x10000;
        }
        const char *p = directory.need(CentralHeaderSize);
        if (!p || U32(p) != CentralHeaderSig)
            return fail(directory.error() != 0 ? ErrorText(directory.error()) : LoadResString(MsgDamaged));
        const int system = quint8(p[5]);
        const quint16 flags = U16(p + 8);
        quint16 method = U16(p + 10);
        const quint16 dosTime = U16(p + 12);
        const quint16 dosDate = U16(p + 14);
        const quint32 crc = U32(p + 16);
        quint64 packed = U32(p + 20);
        quint64 unpacked = U32(p + 24);
        const qint64 nameLength = U16(p + 28);
        const qint64 extraLength = U16(p + 30);
        const qint64 commentLength = U16(p + 32);
        const quint32 attributes = U32(p + 38);
        quint64 local = U32(p + 42);
        const qint64 recordLength = CentralHeaderSize + nameLength + extraLength + commentLength;
        p = directory.need(recordLength);
        if (!p)
            return fail(directory.error() != 0 ? ErrorText(directory.error()) : LoadResString(MsgDamaged));
        const char *name = p + CentralHeaderSize;

        ZipEntry entry;
        bool hasTimestamp = false;
        bool aes = false;
        // Zip64 keeps the large values in an extra field, in this order,
        // each only when its 32-bit field is full.
        const char *extra = name + nameLength;
        const char *const extraEnd = extra + extraLength;
        while (extraEnd - extra >= 4) {
            const quint16 id = U16(extra);
            const qint64 length = U16(extra + 2);
            const char *field = extra + 4;
            if (extraEnd - field < length)
                break;
            if (id == Zip64ExtraId) {
                const char *value = field;
                const auto next = [&](quint64 &target) {
                    if (field + length - value >= 8) {
                        target = U64(value);
                        value += 8;
                    }
                };
                if (unpacked == Max32)
                    next(unpacked);
                if (packed == Max32)
                    next(packed);
                if (local == Max32)
                    next(local);
            } else if (id == ExtendedTimestampId && length >= 5 && (field[0] & 1)) {
                hasTimestamp = true;
                times.fromUnix(entry, qint64(U32(field + 1)));
            } else if (id == AesExtraId && length >= 7) {
                aes = true;
                if (method == AesMethod)
                    method = U16(field + 5);
            }
            extra = field + length;
        }
        if (local >= quint64(archiveSize))
            return fail(LoadResString(MsgDamaged));

        entry.index = qint64(m_entries.size());
        entry.nameMayRepeat = names.meet(name, nameLength);
        // Readers stop a name at a NUL byte; what follows is no part of the
        // name shown, and the entry is never extracted under it.
        const void *nul = std::memchr(name, 0, size_t(nameLength));
        const qsizetype shown = nul ? qsizetype(static_cast<const char *>(nul) - name) : nameLength;
        bool utf8 = false;
        entry.name = DecodeArchiveText(QByteArrayView(name, shown), &utf8);
        const bool backslash = entry.name.contains(u'\\');
        if (backslash)
            entry.name = EntryNameAsRead(entry.name);
        entry.exactName = utf8 && !backslash && !nul;
        // An exact name is its bytes already.
        if (!entry.exactName)
            entry.rawName = QByteArray(name, nameLength);
        entry.isFolder = entry.name.endsWith(u'/');
        entry.size = unpacked;
        entry.compressedSize = packed;
        entry.method = method;
        entry.crc = crc;
        entry.encrypted = flags & Encrypted;
        // The traditional encryption header is not part of the data.
        if (entry.encrypted && !(flags & StrongEncryption) && !aes && entry.compressedSize >= TraditionalHeader)
            entry.compressedSize -= TraditionalHeader;
        if (!hasTimestamp)
            times.fromDos(entry, dosDate, dosTime);
        if (system == UnixSystem) {
            entry.unixMode = attributes >> 16;
            entry.isSymlink = S_ISLNK(entry.unixMode);
        }
        m_entries.push_back(std::move(entry));

        const quint64 span = quint64(LocalHeaderSize + nameLength) + std::min(packed, quint64(archiveSize));
        spans.push_back({local, std::min(local + span, quint64(archiveSize)), spans.size()});
        firstEntry = std::min(firstEntry, local);
        directory.consume(recordLength);
        consumed += quint64(recordLength);
    }
    m_dataInFront = m_start + qint64(firstEntry);

    const auto byBegin = [](const Span &a, const Span &b) { return a.begin < b.begin; };
    if (!std::is_sorted(spans.begin(), spans.end(), byBegin))
        std::sort(spans.begin(), spans.end(), byBegin);
    const Span *furthest = nullptr;
    for (const Span &span : spans) {
        if (furthest && span.begin < furthest->end)
            return fail(
                FormatString(LoadResString(MsgOverlap), m_entries[furthest->entry].name, m_entries[span.entry].name));
        if (!furthest || span.end > furthest->end)
            furthest = &span;
    }
    return true;
}

} // namespace ardl
