/*
 * Keeps the files in a vector of blocks, with a parallel vector holding each block's first
 * position, so a position is found by binary search over block starts. A hash set of positions,
 * hashed and compared through the files' keys, turns away duplicates on append. Files handed over
 * whole by AppendDistinct stay out of that set until indexPending adds positions m_indexed to
 * m_count. Remove shifts every later position, so it rebuilds the set from scratch.
 */
#include "colFile.h"

#include <QHash>

#include <algorithm>

namespace ardl {

// The functors keep a pointer to this collection so they can read the file at a position; this is
// also why copying is deleted, since a copy's set would still read the original.
colFile::colFile()
    : m_index(0, KeyHash{this}, KeyEqual{this})
{
}

colFile::Key colFile::keyOf(const clsFile &f)
{
    // The date is cut to whole seconds, so two dates that differ only below a second give equal
    // keys.
    return Key{f.Name, f.Size, f.Date.toSecsSinceEpoch(), f.RawName};
}

size_t colFile::KeyHash::operator()(const Key &k) const
{
    // The four fields are hashed one by one rather than joined, so no shift of characters between
    // name and size makes two keys alike.
    return qHashMulti(0, k.name, k.size, k.secs, k.raw);
}

size_t colFile::KeyHash::operator()(size_t i) const
{
    // A stored position hashes by the file now at it, so the set goes stale whenever files move to
    // other positions.
    return (*this)(keyOf(files->at(i)));
}

bool colFile::KeyEqual::operator()(const Key &k, size_t i) const
{
    const Key other = keyOf(files->at(i));
    // The integer fields are compared first because they are cheaper than the strings and usually
    // differ.
    return k.size == other.size && k.secs == other.secs && k.name == other.name && k.raw == other.raw;
}

bool colFile::KeyEqual::operator()(size_t a, size_t b) const
{
    return (*this)(keyOf(files->at(a)), b);
}

const clsFile &colFile::at(size_t i) const
{
    // upper_bound finds the first block starting after i, so the block before it holds i. With
    // starts {0, 3, 7} and i = 5, it points at 7, so block is 1 and the offset is 5 - 3 = 2.
    const auto after = std::upper_bound(m_blockStart.begin(), m_blockStart.end(), i);
    const size_t block = size_t(after - m_blockStart.begin()) - 1;
    return m_blocks[block][i - m_blockStart[block]];
}

bool colFile::append(clsFile file)
{
    // Files from AppendDistinct must be in the set before the lookup, or a duplicate of one of
    // them would get through.
    indexPending();
    if (m_index.find(keyOf(file)) != m_index.end())
        return false;
    if (!m_lastBlockOpen) {
        // A new block is reserved for the files that reserve asked room for, and for at least one
        // file.
        m_blocks.emplace_back().reserve(std::max<size_t>(m_reserved, 1));
        m_blockStart.push_back(m_count);
        m_lastBlockOpen = true;
    }
    m_blocks.back().push_back(std::move(file));
    m_reserved = m_reserved > 0 ? m_reserved - 1 : 0;
    m_index.insert(m_count++);
    // indexPending has just run, so every position, this one included, is in the set.
    m_indexed = m_count;
    return true;
}

bool colFile::Add(const QString &LFile, qint64 LSize, const QDateTime &LDate)
{
    return append(clsFile{LFile, LSize, LDate, 0, 0, {}});
}

bool colFile::AddZip(const QString &LFile, qint64 LSize, const QDateTime &LDate, qint32 LFactor,
                     qint64 LSizeComp, const QByteArray &rawName)
{
    return append(clsFile{LFile, LSize, LDate, LSizeComp, LFactor, rawName});
}

void colFile::AppendDistinct(std::vector<clsFile> &&files)
{
    if (files.empty())
        return;
    // No lookup is done, and m_indexed stays behind, so these files are checked by a linear scan
    // in Contains until indexPending runs.
    m_blockStart.push_back(m_count);
    m_count += files.size();
    m_blocks.push_back(std::move(files));
    // Closing the block makes the next Add start a new block instead of growing the vector handed
    // in.
    m_lastBlockOpen = false;
}

void colFile::Remove(qsizetype index)
{
    // Callers pass 1-based indexes.
    const size_t i = size_t(index - 1);
    const auto after = std::upper_bound(m_blockStart.begin(), m_blockStart.end(), i);
    const size_t block = size_t(after - m_blockStart.begin()) - 1;
    Block &files = m_blocks[block];
    files.erase(files.begin() + ptrdiff_t(i - m_blockStart[block]));
    if (files.empty()) {
        m_blocks.erase(m_blocks.begin() + ptrdiff_t(block));
        m_blockStart.erase(m_blockStart.begin() + ptrdiff_t(block));
        // When the emptied block was the last one, the new last block is closed, so the next Add
        // starts a block of its own.
        if (block == m_blocks.size())
            m_lastBlockOpen = false;
    }
    // Only blocks that start after the removed file move down by one; a block that still holds
    // position i keeps its start.
    for (size_t b = block; b < m_blockStart.size(); ++b)
        if (m_blockStart[b] > i)
            --m_blockStart[b];
    --m_count;
    m_index.clear();   // the positions after it have moved
    m_indexed = 0;
    indexPending();
}

void colFile::clear()
{
    m_blocks = {};
    m_blockStart = {};
    m_count = 0;
    m_lastBlockOpen = false;
    m_reserved = 0;
    // The set is rebuilt rather than cleared so that its functors are fresh ones pointing at this
    // collection.
    m_index = decltype(m_index)(0, KeyHash{this}, KeyEqual{this});
    m_indexed = 0;
}

bool colFile::Contains(const QString &name, qint64 size, const QDateTime &date) const
{
    // A file stored with raw name bytes matches only when they equal this default QByteArray.
    const QByteArray exact;
    const Key key{name, size, date.toSecsSinceEpoch(), exact};
    if (m_index.find(key) != m_index.end())
        return true;
    const KeyEqual equal{this};
    // Contains is const and cannot index, so files not yet in the set are compared one by one.
    for (size_t i = m_indexed; i < m_count; ++i)
        if (equal(key, i))
            return true;
    return false;
}

void colFile::reserve(qsizetype n)
{
    // With 10 files and n = 25, more is 15: an open last block grows by 15, and otherwise the next
    // new block gets that room.
    const size_t more = n > Count() ? size_t(n - Count()) : 0;
    if (m_lastBlockOpen)
        m_blocks.back().reserve(m_blocks.back().size() + more);
    else
        m_reserved = more;
    m_index.reserve(size_t(n));
}

QStringList colFile::Names() const
{
    QStringList names;
    names.reserve(Count());
    for (const clsFile &file : *this)
        names << file.Name;
    return names;
}

void colFile::indexPending()
{
    if (m_indexed == m_count)
        return;
    m_index.reserve(m_count);
    for (; m_indexed < m_count; ++m_indexed)
        m_index.insert(m_indexed);
}

} // namespace ardl
