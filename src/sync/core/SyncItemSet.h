#pragma once

#include "clsList.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace ardl {

// The compare set: one record per relative path seen on either side, in the
// order the left listing gave them followed by the right-only files. Records
// are found by their relative path, with case ("A.txt" and "a.txt" are two
// files). Nothing here talks to the user.
class SyncItemSet {
public:
    // Creates a left record; false (and nothing added) when the name is
    // already there.
    // A size is none when the listing gave none.
    bool addLeft(const QString &file, std::optional<quint64> size, const QDateTime &date,
                 DatePrecision precision = DatePrecision::Second, bool sizeLow32 = false);
    // Creates a right-only record, or completes the record the name already has.
    void addRight(const QString &file, std::optional<quint64> size, const QDateTime &date);
    // Sets the right side of an existing record; false when there is none.
    bool setRight(const QString &file, std::optional<quint64> size, const QDateTime &date);

    bool setType(const QString &file, int value);
    bool setOriginalType(const QString &file, int value);
    std::optional<int> type(const QString &file) const;
    std::optional<int> originalType(const QString &file) const;

    // Gives every record its class, and the same code as its action.
    void classify(bool ignoreDate);

    const clsList *find(const QString &file) const;
    qsizetype Count() const { return qsizetype(m_items.size()); }
    // 1-based.
    const clsList &Item(qsizetype index) const { return m_items[size_t(index - 1)]; }
    // Empties the set and lets go of its memory.
    void clear();
    void reserve(qsizetype n);

    std::vector<clsList>::const_iterator begin() const { return m_items.begin(); }
    std::vector<clsList>::const_iterator end() const { return m_items.end(); }

    // The key a name is filed under.
    static QString CompareKey(const QString &file) { return file; }

private:
    clsList *findMutable(const QString &file);
    // The class of one record.
    static int classOf(const clsList &item, bool ignoreDate);

    std::vector<clsList> m_items;
    // A standard map: it throws std::bad_alloc when memory runs out, where a
    // QHash ends the program.
    std::unordered_map<QString, size_t> m_index;
};

} // namespace ardl
