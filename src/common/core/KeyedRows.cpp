/*
 * Keeps a file list's rows and an index of their keys in step. RowKeys builds keys from paths or
 * listed files, and addNew filters them through the index before handing the new rows to the
 * ListViewModel in one batch. Removal, clearing and replacement each update the index from the
 * rows' own key and rawKey. A key with no raw bytes lives in the text set and any other key lives
 * in the byte set, so contains, insertKey and removeKey must all choose the set the same way.
 */
#include "KeyedRows.h"

#include <new>
#include <vector>

namespace ardl {

// Text paths are exact, so each key's raw part stays empty and the key is indexed by its text.
std::vector<RowKey> RowKeys(const QStringList &paths)
{
    std::vector<RowKey> keys;
    keys.reserve(size_t(paths.size()));
    for (const QString &path : paths)
        keys.push_back({path, {}});
    return keys;
}

std::vector<RowKey> RowKeys(const colFile &files)
{
    std::vector<RowKey> keys;
    keys.reserve(size_t(files.Count()));
    for (const clsFile &f : files)
        keys.push_back({f.Name, f.RawName});
    return keys;
}

KeyedRows::KeyedRows(ListViewModel &model)
    : m_model(model)
{
}

bool KeyedRows::contains(const RowKey &key) const
{
    return key.raw.isEmpty() ? m_keys.count(key.text) > 0 : m_rawKeys.count(key.raw) > 0;
}

void KeyedRows::insertKey(const ListRow &row)
{
    if (row.rawKey.isEmpty())
        m_keys.insert(row.key);
    else
        m_rawKeys.insert(row.rawKey);
}

void KeyedRows::removeKey(const ListRow &row)
{
    if (row.rawKey.isEmpty())
        m_keys.erase(row.key);
    else
        m_rawKeys.erase(row.rawKey);
}

int KeyedRows::addNew(const std::vector<RowKey> &keys, const MakeRow &makeRow)
{
    std::vector<ListRow> rows;
    std::vector<const RowKey *> inserted;   // keys taken into the index by this call
    try {
        rows.reserve(keys.size());
        inserted.reserve(keys.size());
        for (const RowKey &key : keys) {
            // Each key enters the index as soon as it is taken, so a key repeated in the input is
            // skipped the second time: {a, b, a} adds two rows.
            if (contains(key))
                continue;
            ListRow row = makeRow(key.text);
            row.key = key.text;
            row.rawKey = key.raw;
            insertKey(row);
            inserted.push_back(&key);
            rows.push_back(std::move(row));
        }
        const int added = int(rows.size());
        m_model.addRows(std::move(rows));
        return added;
    } catch (const std::bad_alloc &) {
        // The index keeps only keys of rows that are listed.
        for (const RowKey *key : inserted) {
            if (key->raw.isEmpty())
                m_keys.erase(key->text);
            else
                m_rawKeys.erase(key->raw);
        }
        throw;
    }
}

int KeyedRows::removeRows(const QList<int> &rows)
{
    QSet<int> unique;
    for (int r : rows) {
        // Each valid index is unkeyed once, while its row is still there to read the key from.
        // Duplicates and out-of-range indexes never reach the model.
        if (r >= 0 && r < m_model.rowCount() && !unique.contains(r)) {
            unique.insert(r);
            removeKey(m_model.row(r));
        }
    }
    m_model.removeRowsAt(QList<int>(unique.begin(), unique.end()));
    return int(unique.size());
}

void KeyedRows::clear()
{
    m_keys = {};
    m_rawKeys = {};
    m_model.clear();
}

void KeyedRows::setRow(int index, ListRow changed)
{
    std::vector<std::pair<int, ListRow>> one;
    one.emplace_back(index, std::move(changed));
    setRows(std::move(one));
}

void KeyedRows::setRows(std::vector<std::pair<int, ListRow>> changed)
{
    // Every old key goes before any new one comes in.
    for (const auto &[index, row] : changed)
        removeKey(m_model.row(index));
    // Take two rows that swap keys A and B. Done row by row, the second row's removal of its old
    // key B would erase the B just inserted for the first row. Clearing every old key first keeps
    // both new keys.
    for (auto &[index, row] : changed) {
        insertKey(row);
        m_model.setRow(index, std::move(row));
    }
}

} // namespace ardl
