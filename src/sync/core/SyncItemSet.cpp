/*
 * Holds the compared file set in compact form. Each file is a 56-byte Record in one of two
 * growable plain buffers: left records, from the left scan or added by name, and right-only
 * records. The last step of each name is packed into a Latin-1 or a UTF-16 pool, and folders are
 * mapped from path to id. A right listing is paired with the left one in one of two ways. Either
 * both name-ordered listings of a folder are merged in one pass, or an open-addressing hash index
 * keyed by folder id and leaf is used; that index is brought up to date on each lookup. classify
 * then sets every record's type from its sizes and dates. Records become clsList items on demand,
 * counted left first, then right-only.
 */
#include "SyncItemSet.h"

#include "CompareTypes.h"

#include "common/core/FolderReader.h"

#include <QStringView>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace ardl {

namespace {

// Plain values in one block that grows in place where it can: realloc moves
// a large block by remapping its pages, never holding two copies of it, and
// throws nothing but std::bad_alloc.
template <typename T>
class PodBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodBuffer() = default;
    // A buffer that never grew frees nullptr, which does nothing.
    ~PodBuffer() { std::free(m_data); }
    PodBuffer(const PodBuffer &) = delete;
    PodBuffer &operator=(const PodBuffer &) = delete;

    size_t size() const { return m_size; }
    T &operator[](size_t i) { return m_data[i]; }
    const T &operator[](size_t i) const { return m_data[i]; }
    const T *data() const { return m_data; }

    // Room for `n` more, taken in steps that keep growth cheap.
    void reserveMore(size_t n)
    {
        // m_capacity is never below m_size, so the subtraction cannot wrap.
        if (n <= m_capacity - m_size)
            return;
        // A request whose byte count would overflow size_t is refused before anything is resized.
        if (n > std::numeric_limits<size_t>::max() / sizeof(T) - m_size)
            throw std::bad_alloc();
        // The buffer grows by at least half again. With capacity 100 and 90 used, adding 5 grows
        // it to 150, and adding 80 grows it to 170.
        resize(std::max(m_size + n, m_capacity + m_capacity / 2));
    }
    void reserve(size_t n)
    {
        if (n > m_capacity)
            resize(n);
    }
    // Appends `n` values left to be filled in; returns the first.
    T *append(size_t n)
    {
        reserveMore(n);
        T *first = m_data + m_size;
        m_size += n;
        return first;
    }
    // Lets go of everything.
    void release()
    {
        // Unlike the destructor, this leaves the buffer empty and still usable.
        std::free(m_data);
        m_data = nullptr;
        m_size = m_capacity = 0;
    }

private:
    void resize(size_t capacity)
    {
        // When realloc fails it leaves the old block as it was, so the buffer is unchanged when
        // bad_alloc is thrown.
        void *grown = std::realloc(m_data, capacity * sizeof(T));
        if (!grown)
            throw std::bad_alloc();
        m_data = static_cast<T *>(grown);
        m_capacity = capacity;
    }

    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// The bits of Record::flags.
enum Flag : quint8 {
    HasLeft = 1,
    HasRight = 2,
    Visible = 4,
    LeftLow32 = 8, // the left size holds the low 32 bits only
    LeftSizeKnown = 16,
    RightSizeKnown = 32,
    WideName = 64, // the name's last step is kept in UTF-16, not Latin-1
};

// How a time was given, so that it is handed back as it came.
enum class DateKind : quint8 { Invalid, Utc, Offset, Local };

// A time stored as epoch seconds plus how it was given, split so that it fits a Record's plain
// fields.
struct SideDate {
    qint64 secs = 0;
    qint32 offset = 0; // seconds east of UTC, for DateKind::Offset
    DateKind kind = DateKind::Invalid;
};

// One compared file, 56 bytes: its name's folder and last step, each side's
// size and time, its class and action.
struct Record {
    quint64 leftSize;
    quint64 rightSize;
    qint64 leftSecs;
    qint64 rightSecs;
    qint32 leftOffset;
    qint32 rightOffset;
    quint32 folder;
    quint32 nameAt;     // in the Latin-1 or the UTF-16 names
    quint32 nameLength; // in UTF-16 code units
    quint8 flags;
    quint8 dates; // left kind (bits 0-1), right kind (2-3), left precision (4-5)
    qint8 type;
    qint8 originalType;

    // Each DateKind takes two bits, and all four kinds fit in them.
    DateKind leftKind() const { return DateKind(dates & 3); }
    DateKind rightKind() const { return DateKind((dates >> 2) & 3); }
    DatePrecision precision() const { return DatePrecision((dates >> 4) & 3); }
    void setLeft(const SideDate &date, DatePrecision precision)
    {
        leftSecs = date.secs;
        leftOffset = date.offset;
        // The mask 0x0C keeps the right kind's bits 2-3; it clears the left kind and the precision
        // before they are set again.
        dates = quint8((dates & 0x0C) | quint8(date.kind) | (quint8(precision) << 4));
    }
    void setRight(const SideDate &date)
    {
        rightSecs = date.secs;
        rightOffset = date.offset;
        // The mask 0x33 keeps the left kind (bits 0-1) and the precision (bits 4-5), and clears
        // only the right kind.
        dates = quint8((dates & 0x33) | (quint8(date.kind) << 2));
    }
};
static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) == 56);
// The precision must fit its two bits in Record::dates.
static_assert(int(DatePrecision::LocalSecond) < 4);

// A record of the right-only part; the others are left records.
constexpr quint32 RightOnlyBit = 0x80000000u;
// Marks an empty index slot, and a name that was not found.
constexpr quint32 NoRecord = 0xFFFFFFFFu;

// UTC and local times keep only their seconds; any other spec also keeps its offset. dateOf can
// then rebuild a QDateTime of the same kind.
SideDate sideDate(const QDateTime &date)
{
    SideDate side;
    if (!date.isValid())
        return side;
    side.secs = date.toSecsSinceEpoch();
    switch (date.timeSpec()) {
    case Qt::UTC:
        side.kind = DateKind::Utc;
        break;
    case Qt::LocalTime:
        side.kind = DateKind::Local;
        break;
    default:
        side.kind = DateKind::Offset;
        side.offset = date.offsetFromUtc();
        break;
    }
    return side;
}

// A listed time comes with an optional UTC offset; without one it is taken as local.
SideDate sideDate(qint64 secs, std::optional<int> utcOffset)
{
    return utcOffset ? SideDate{secs, *utcOffset, DateKind::Offset} : SideDate{secs, 0, DateKind::Local};
}

QDateTime dateOf(qint64 secs, qint32 offset, DateKind kind)
{
    switch (kind) {
    case DateKind::Invalid:
        break;
    case DateKind::Utc:
        return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
    case DateKind::Offset:
        return QDateTime::fromSecsSinceEpoch(secs, Qt::OffsetFromUTC, offset);
    case DateKind::Local:
        // fromSecsSinceEpoch with no spec gives local time.
        return QDateTime::fromSecsSinceEpoch(secs);
    }
    return QDateTime();
}

// The last step of a record's name, kept in one of two forms.
struct Leaf {
    const char *narrow = nullptr; // Latin-1
    const char16_t *wide = nullptr;
    qsizetype length = 0;

    // Latin-1 bytes widen one-for-one into UTF-16 code units.
    char16_t at(qsizetype i) const { return narrow ? char16_t(uchar(narrow[i])) : wide[i]; }
};

// The order of names within a folder listing (NameLess).
int nameOrder(const Leaf &a, QStringView b)
{
    // Compares unit by unit through NameOrder, whichever form the leaf is stored in. The sign
    // tells whether the stored leaf sorts before, with or after b.
    return NameOrder(
        a.length, [&a](qsizetype i) { return a.at(i); }, b.size(), [b](qsizetype i) { return b[i].unicode(); });
}

bool leafEquals(const Leaf &a, QStringView b)
{
    if (a.length != b.size())
        return false;
    // A wide leaf is compared with the view byte for byte; a narrow leaf is widened unit by unit.
    if (a.wide)
        return std::memcmp(a.wide, b.utf16(), size_t(a.length) * sizeof(char16_t)) == 0;
    for (qsizetype i = 0; i < a.length; ++i)
        if (char16_t(uchar(a.narrow[i])) != b[i].unicode())
            return false;
    return true;
}

// Used while indexing to compare two stored leaves; either one may be narrow or wide.
bool leafEquals(const Leaf &a, const Leaf &b)
{
    if (a.length != b.length)
        return false;
    for (qsizetype i = 0; i < a.length; ++i)
        if (a.at(i) != b.at(i))
            return false;
    return true;
}

// The hash of a name: its folder and the code units of its last step.
template <typename Units>
quint32 nameHash(quint32 folder, const Units &leaf, qsizetype length)
{
    // The hash is seeded from the folder id, so equal leaves in different folders hash apart. Each
    // unit is mixed in with xor and then multiply, and the 64-bit state is folded to 32 bits. Both
    // stored forms go through 16-bit units, so they hash alike.
    quint64 h = 1469598103934665603ull ^ (quint64(folder) * 0x9E3779B97F4A7C15ull);
    for (qsizetype i = 0; i < length; ++i)
        h = (h ^ quint64(leaf.at(i))) * 1099511628211ull;
    return quint32(h ^ (h >> 32));
}

// A looked-up view goes through the same loop, so it hashes like its stored leaf.
quint32 nameHash(quint32 folder, QStringView leaf)
{
    struct Units {
        QStringView text;
        char16_t at(qsizetype i) const { return text[i].unicode(); }
    };
    return nameHash(folder, Units{leaf}, leaf.size());
}

quint32 nameHash(quint32 folder, const Leaf &leaf)
{
    return nameHash(folder, leaf, leaf.length);
}

// The folder and the last step of a relative name.
std::pair<QStringView, QStringView> splitName(QStringView file)
{
    // A name without "/" has an empty folder part, which is the root. "a/b/c.txt" gives "a/b/" and
    // "c.txt".
    const qsizetype slash = file.lastIndexOf(u'/');
    return {file.left(slash + 1), file.mid(slash + 1)};
}

bool fitsLatin1(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// The transparent hash and equality let folderIds be searched with a QStringView without building
// a QString.
struct FolderHash {
    using is_transparent = void;
    size_t operator()(QStringView path) const { return qHash(path); }
};
struct FolderEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a == b; }
};

struct Folder {
    QString path;          // relative, with its trailing "/"; "" for the root
    quint32 leftBegin = 0; // its records from the left scan, in listing order
    quint32 leftEnd = 0;
    bool leftScanned = false;
};

// One index entry: a record id, either a left index or a right-only index with RightOnlyBit set,
// and the record's full hash.
struct Slot {
    quint32 record = NoRecord;
    quint32 hash = 0;
};

} // namespace

// All of a set's data, kept behind d so that the header stays free of these types.
struct SyncItemSet::Store {
    PodBuffer<Record> left;      // in listing order
    PodBuffer<Record> rightOnly; // in the right listing's order
    PodBuffer<char> narrow;      // last steps of names that Latin-1 holds
    PodBuffer<char16_t> wide;    // the others
    std::vector<Folder> folders;
    std::unordered_map<QString, quint32, FolderHash, FolderEqual> folderIds;
    // Left records made by name rather than from a folder scan: right files
    // in a folder the left scan did not list are looked up among them.
    size_t namedLeft = 0;

    // The index by name (open addressing), brought up to date when a name
    // is looked up: the records from indexedLeft and indexedRight on are
    // not in it yet.
    std::unique_ptr<Slot[]> table;
    size_t capacity = 0; // a power of two, or 0
    size_t used = 0;
    size_t indexedLeft = 0;
    size_t indexedRight = 0;

    // An id with RightOnlyBit set indexes rightOnly; any other id indexes left.
    Record &record(quint32 id) { return id & RightOnlyBit ? rightOnly[id & ~RightOnlyBit] : left[id]; }
    size_t count() const { return left.size() + rightOnly.size(); }

    Leaf leaf(const Record &r) const
    {
        Leaf l;
        l.length = qsizetype(r.nameLength);
        if (r.flags & WideName)
            l.wide = wide.data() + r.nameAt;
        else
            l.narrow = narrow.data() + r.nameAt;
        return l;
    }

    QString name(const Record &r) const
    {
        const QString &folder = folders[r.folder].path;
        // The full relative name is the folder path followed by the leaf; a Latin-1 leaf is
        // widened as it is copied.
        QString text(folder.size() + qsizetype(r.nameLength), Qt::Uninitialized);
        QChar *out = text.data();
        std::copy_n(folder.constData(), folder.size(), out);
        out += folder.size();
        const Leaf l = leaf(r);
        if (l.wide)
            std::memcpy(static_cast<void *>(out), l.wide, size_t(l.length) * sizeof(char16_t));
        else
            for (qsizetype i = 0; i < l.length; ++i)
                out[i] = QLatin1Char(l.narrow[i]);
        return text;
    }

    quint32 folderId(QStringView path)
    {
        const auto it = folderIds.find(path);
        if (it != folderIds.end())
            return it->second;
        // A folder's id is its position in folders. A new path is appended, and the map then
        // points to that position.
        const quint32 id = quint32(folders.size());
        folders.push_back(Folder{path.toString()});
        // If the map insert throws, the appended folder is removed again so that folders and
        // folderIds stay in step.
        try {
            folderIds.emplace(folders.back().path, id);
        } catch (...) {
            folders.pop_back();
            throw;
        }
        return id;
    }

    std::optional<quint32> knownFolder(QStringView path) const
    {
        const auto it = folderIds.find(path);
        return it == folderIds.end() ? std::nullopt : std::optional<quint32>(it->second);
    }

    // A record for `leaf` in `folder`, its name stored, the rest zero.
    Record newRecord(quint32 folder, QStringView leaf)
    {
        // Lengths and pool offsets are stored in 32 bits, so anything longer is reported as out of
        // memory.
        if (size_t(leaf.size()) > std::numeric_limits<quint32>::max())
            throw std::bad_alloc();
        Record r{};
        r.folder = folder;
        r.nameLength = quint32(leaf.size());
        size_t at = 0;
        // A leaf goes to the narrow pool only when every unit fits one byte. Each name therefore
        // has exactly one stored form.
        if (fitsLatin1(leaf)) {
            at = narrow.size();
            char *out = narrow.append(size_t(leaf.size()));
            for (QChar c : leaf)
                *out++ = char(c.unicode());
        } else {
            at = wide.size();
            std::memcpy(wide.append(size_t(leaf.size())), leaf.utf16(), size_t(leaf.size()) * sizeof(char16_t));
            r.flags = WideName;
        }
        // Four thousand million characters of names: memory runs out first.
        if (at > std::numeric_limits<quint32>::max())
            throw std::bad_alloc();
        r.nameAt = quint32(at);
        return r;
    }

    quint32 appendLeft(const Record &r)
    {
        // Ids must stay below RightOnlyBit, or a left id would read as a right-only one.
        if (left.size() >= RightOnlyBit)
            throw std::bad_alloc();
        *left.append(1) = r;
        return quint32(left.size() - 1);
    }

    quint32 appendRightOnly(const Record &r)
    {
        if (rightOnly.size() >= RightOnlyBit)
            throw std::bad_alloc();
        *rightOnly.append(1) = r;
        return quint32(rightOnly.size() - 1) | RightOnlyBit;
    }

    // The record of a name already indexed; `leafName` is a QStringView or
    // a Leaf.
    template <typename LeafName>
    quint32 findIndexed(quint32 folder, const LeafName &leafName, quint32 hash)
    {
        // With no index built yet, nothing can be found.
        if (capacity == 0)
            return NoRecord;
        // Linear probing. reserveIndex keeps the table at most three quarters full, so the probe
        // meets an empty slot and ends.
        for (size_t i = hash & (capacity - 1);; i = (i + 1) & (capacity - 1)) {
            const Slot &slot = table[i];
            if (slot.record == NoRecord)
                return NoRecord;
            // The stored hash rules out most slots before the record's folder and leaf are
            // compared.
            if (slot.hash == hash) {
                const Record &r = record(slot.record);
                if (r.folder == folder && leafEquals(leaf(r), leafName))
                    return slot.record;
            }
        }
    }

    void insertSlot(quint32 id, quint32 hash)
    {
        // Callers must reserve first, because this needs a free slot.
        size_t i = hash & (capacity - 1);
        while (table[i].record != NoRecord)
            i = (i + 1) & (capacity - 1);
        table[i] = Slot{id, hash};
        ++used;
    }

    // Room in the index for `total` records, at most three quarters full.
    void reserveIndex(size_t total)
    {
        size_t wanted = 16;
        // Picks the smallest power of two, from 16 up, whose three quarters hold total. A total of
        // 12 fits in 16; a total of 13 needs 32.
        while (wanted - wanted / 4 < total)
            wanted *= 2;
        if (wanted <= capacity)
            return;
        // new Slot[] default-constructs every slot as empty.
        std::unique_ptr<Slot[]> grown(new Slot[wanted]);
        std::swap(grown, table);
        const size_t before = capacity;
        capacity = wanted;
        used = 0;
        // Old slots are placed again from their kept hashes, without reading any names.
        for (size_t i = 0; i < before; ++i)
            if (grown[i].record != NoRecord)
                insertSlot(grown[i].record, grown[i].hash);
    }

    // Takes every record into the index; of two records of one name only the
    // first is found.
    void indexAll()
    {
        // When nothing was added since the last call, a lookup costs no indexing.
        if (indexedLeft == left.size() && indexedRight == rightOnly.size())
            return;
        reserveIndex(count());
        const auto take = [this](quint32 id) {
            const Record &r = record(id);
            const Leaf name = leaf(r);
            const quint32 hash = nameHash(r.folder, name);
            // A second record with the same name is not indexed. Lookups therefore find the
            // earlier one, and left records are taken before right-only ones.
            if (findIndexed(r.folder, name, hash) == NoRecord)
                insertSlot(id, hash);
        };
        for (; indexedLeft < left.size(); ++indexedLeft)
            take(quint32(indexedLeft));
        for (; indexedRight < rightOnly.size(); ++indexedRight)
            take(quint32(indexedRight) | RightOnlyBit);
    }

    quint32 lookup(QStringView file)
    {
        indexAll();
        const auto [folderPath, leafName] = splitName(file);
        const std::optional<quint32> folder = knownFolder(folderPath);
        // A folder never seen cannot hold the name, so the table is not probed.
        return folder ? findIndexed(*folder, leafName, nameHash(*folder, leafName)) : NoRecord;
    }

    Record *find(QStringView file)
    {
        const quint32 id = lookup(file);
        return id == NoRecord ? nullptr : &record(id);
    }

    static void setRightSide(Record &r, std::optional<quint64> size, const SideDate &date)
    {
        // HasRight is always set and the right time replaced, whether or not the size is known;
        // the left fields are left alone.
        r.flags = quint8((r.flags & ~RightSizeKnown) | HasRight | (size ? RightSizeKnown : 0));
        r.rightSize = size.value_or(0);
        r.setRight(date);
    }

    // A right-only record: its left size reads 0, as for any record first
    // made from the right side.
    quint32 addRightOnly(quint32 folder, QStringView leafName, std::optional<quint64> size, const SideDate &date)
    {
        Record r = newRecord(folder, leafName);
        // The left size counts as known and zero, while HasLeft stays clear, so classOf calls this
        // record RightOnly.
        r.flags |= Visible | LeftSizeKnown;
        setRightSide(r, size, date);
        return appendRightOnly(r);
    }

    bool sameDate(const Record &r) const
    {
        // A missing time on either side makes the dates count as different.
        if (r.leftKind() == DateKind::Invalid || r.rightKind() == DateKind::Invalid)
            return false;
        // LocalSecond times, as sync files hold them, are compared as rebuilt QDateTimes. Other
        // precisions compare the raw seconds.
        if (r.precision() == DatePrecision::LocalSecond)
            return SameDate(dateOf(r.leftSecs, r.leftOffset, r.leftKind()), r.precision(),
                            dateOf(r.rightSecs, r.rightOffset, r.rightKind()));
        return SameInstant(r.leftSecs, r.precision(), r.rightSecs);
    }

    int classOf(const Record &r, bool ignoreDate) const
    {
        // A missing side decides the class before sizes and dates are looked at.
        if (!(r.flags & HasLeft))
            return CompareType::RightOnly;
        if (!(r.flags & HasRight))
            return CompareType::LeftOnly;
        // An unknown size is passed as empty, and LeftLow32 tells SameSize that the left holds
        // only the low 32 bits.
        const std::optional<quint64> leftSize = r.flags & LeftSizeKnown ? std::optional<quint64>(r.leftSize)
                                                                        : std::nullopt;
        const std::optional<quint64> rightSize = r.flags & RightSizeKnown ? std::optional<quint64>(r.rightSize)
                                                                          : std::nullopt;
        const bool same = SameSize(leftSize, r.flags & LeftLow32, rightSize) && (ignoreDate || sameDate(r));
        return same ? CompareType::Same : CompareType::Different;
    }

    clsList item(const Record &r) const
    {
        clsList item;
        item.L_File = name(r);
        item.bLeft = r.flags & HasLeft;
        item.bRight = r.flags & HasRight;
        item.bVisible = r.flags & Visible;
        // Each side's fields are filled only when that side is present; the other side keeps
        // clsList's defaults.
        if (item.bLeft) {
            item.L_Size = r.flags & LeftSizeKnown ? std::optional<quint64>(r.leftSize) : std::nullopt;
            item.L_Date = dateOf(r.leftSecs, r.leftOffset, r.leftKind());
            item.L_DatePrecision = r.precision();
            item.L_SizeLow32 = r.flags & LeftLow32;
        }
        if (item.bRight) {
            // Both sides share the same relative name.
            item.R_File = item.L_File;
            item.R_Size = r.flags & RightSizeKnown ? std::optional<quint64>(r.rightSize) : std::nullopt;
            item.R_Date = dateOf(r.rightSecs, r.rightOffset, r.rightKind());
        }
        item.iType = r.type;
        item.iOrginalType = r.originalType;
        return item;
    }
};

SyncItemSet::SyncItemSet()
    : d(std::make_unique<Store>())
{
}

SyncItemSet::~SyncItemSet() = default;

bool SyncItemSet::addLeft(const QString &file, std::optional<quint64> size, const QDateTime &date,
                          DatePrecision precision, bool sizeLow32)
{
    // Everything is indexed first and one more slot reserved. The duplicate check then sees every
    // record, and the new one can go straight into the index.
    d->indexAll();
    d->reserveIndex(d->count() + 1);
    const auto [folderPath, leafName] = splitName(file);
    const quint32 folder = d->folderId(folderPath);
    const quint32 hash = nameHash(folder, leafName);
    // A name already present on either side is refused, and nothing is added.
    if (d->findIndexed(folder, leafName, hash) != NoRecord)
        return false;
    Record r = d->newRecord(folder, leafName);
    r.flags |= HasLeft | Visible | (size ? LeftSizeKnown : 0) | (sizeLow32 ? LeftLow32 : 0);
    r.leftSize = size.value_or(0);
    r.setLeft(sideDate(date), precision);
    const quint32 id = d->appendLeft(r);
    d->insertSlot(id, hash);
    // Marks the new record as indexed so that indexAll does not take it a second time.
    d->indexedLeft = d->left.size();
    // Counted so that right listings of folders with no left scan know to look names up in the
    // index.
    ++d->namedLeft;
    return true;
}

void SyncItemSet::addRight(const QString &file, std::optional<quint64> size, const QDateTime &date)
{
    // A name found on either side has its right side replaced; otherwise a right-only record is
    // made for it.
    if (Record *r = d->find(file)) {
        Store::setRightSide(*r, size, sideDate(date));
        return;
    }
    const auto [folderPath, leafName] = splitName(file);
    d->addRightOnly(d->folderId(folderPath), leafName, size, sideDate(date));
}

bool SyncItemSet::setRight(const QString &file, std::optional<quint64> size, const QDateTime &date)
{
    // Only updates: a name not present adds nothing and returns false.
    Record *r = d->find(file);
    if (r)
        Store::setRightSide(*r, size, sideDate(date));
    return r != nullptr;
}

void SyncItemSet::addLeftFolder(const QString &folder, const FolderListing &files)
{
    const quint32 id = d->folderId(folder);
    // The folder's left records are the contiguous run appended here, which addRightFolder walks
    // in order.
    const size_t begin = d->left.size();
    d->left.reserveMore(files.files.size());
    for (const ListedFile &f : files.files) {
        // A file whose raw field is not empty gets no record.
        if (!f.raw.isEmpty())
            continue;
        Record r = d->newRecord(id, QStringView(files.names).mid(f.nameAt, f.nameLength));
        r.flags |= HasLeft | Visible | LeftSizeKnown;
        r.leftSize = quint64(f.size);
        // Scanned times get Second precision, where sync-file times get LocalSecond.
        r.setLeft(sideDate(f.mtime, f.utcOffset), DatePrecision::Second);
        d->appendLeft(r);
    }
    Folder &listed = d->folders[id];
    listed.leftBegin = quint32(begin);
    listed.leftEnd = quint32(d->left.size());
    listed.leftScanned = true;
}

void SyncItemSet::addRightFolder(const QString &folder, const FolderListing &files)
{
    const quint32 id = d->folderId(folder);
    const Folder listed = d->folders[id];
    const QStringView names(files.names);
    // Both listings of the folder are in name order: one pass pairs them.
    quint32 next = listed.leftScanned ? listed.leftBegin : listed.leftEnd;
    for (const ListedFile &f : files.files) {
        if (!f.raw.isEmpty())
            continue;
        const QStringView leafName = names.mid(f.nameAt, f.nameLength);
        const SideDate date = sideDate(f.mtime, f.utcOffset);
        Record *paired = nullptr;
        if (listed.leftScanned) {
            for (; next < listed.leftEnd; ++next) {
                // Merge step. Left leaves that sort before the right name are passed over and stay
                // left-only. An equal leaf is paired and passed, and a leaf that sorts after stops
                // the walk. With left a, c, d and right b, c: b becomes right-only, c is paired,
                // and the walk resumes at d.
                const int order = nameOrder(d->leaf(d->left[next]), leafName);
                if (order == 0)
                    paired = &d->left[next++];
                if (order >= 0)
                    break;
            }
        } else if (d->namedLeft > 0) {
            // Without a left scan, only names added through addLeft can match, so the index is
            // used only when there are any.
            d->indexAll();
            const quint32 found = d->findIndexed(id, leafName, nameHash(id, leafName));
            paired = found == NoRecord ? nullptr : &d->record(found);
        }
        // The right size is always known here. Right-only records go into their own buffer, so the
        // paired pointer into left stays valid.
        if (paired)
            Store::setRightSide(*paired, quint64(f.size), date);
        else
            d->addRightOnly(id, leafName, quint64(f.size), date);
    }
}

bool SyncItemSet::setType(const QString &file, int value)
{
    Record *r = d->find(file);
    if (r)
        r->type = qint8(value);
    return r != nullptr;
}

bool SyncItemSet::setOriginalType(const QString &file, int value)
{
    Record *r = d->find(file);
    if (r)
        r->originalType = qint8(value);
    return r != nullptr;
}

std::optional<int> SyncItemSet::type(const QString &file) const
{
    const Record *r = d->find(file);
    return r ? std::optional<int>(r->type) : std::nullopt;
}

std::optional<int> SyncItemSet::originalType(const QString &file) const
{
    const Record *r = d->find(file);
    return r ? std::optional<int>(r->originalType) : std::nullopt;
}

void SyncItemSet::classify(bool ignoreDate)
{
    // Both the type and the original type are reset from the compare for every record, left
    // records first, then right-only ones.
    for (PodBuffer<Record> *part : {&d->left, &d->rightOnly}) {
        for (size_t i = 0; i < part->size(); ++i) {
            Record &r = (*part)[i];
            r.type = r.originalType = qint8(d->classOf(r, ignoreDate));
        }
    }
}

std::optional<clsList> SyncItemSet::find(const QString &file) const
{
    const Record *r = d->find(file);
    return r ? std::optional<clsList>(d->item(*r)) : std::nullopt;
}

qsizetype SyncItemSet::Count() const
{
    return qsizetype(d->count());
}

clsList SyncItemSet::Item(qsizetype index) const
{
    // The index is 1-based. With 3 left records, index 1 is left[0] and index 4 is rightOnly[0].
    const size_t i = size_t(index - 1);
    return d->item(i < d->left.size() ? d->left[i] : d->rightOnly[i - d->left.size()]);
}

void SyncItemSet::clear()
{
    // Nothing here allocates: a compare that ran out of memory empties the
    // set before it says so.
    Store &s = *d;
    s.left.release();
    s.rightOnly.release();
    s.narrow.release();
    s.wide.release();
    // Swapping with empty containers frees their storage, which clear() would keep.
    std::vector<Folder>().swap(s.folders);
    decltype(s.folderIds)().swap(s.folderIds);
    s.namedLeft = 0;
    s.table.reset();
    s.capacity = s.used = 0;
    s.indexedLeft = s.indexedRight = 0;
}

void SyncItemSet::reserve(qsizetype n)
{
    // Reserves only in the left buffer, for n less the records already held: with 10 held,
    // reserve(25) makes room for 15 more.
    if (n > Count())
        d->left.reserveMore(size_t(n - Count()));
}

} // namespace ardl
