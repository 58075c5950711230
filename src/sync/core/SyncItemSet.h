#pragma once

#include "clsList.h"

#include <QString>

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>

namespace ardl {

struct FolderListing;

// The compare set: one record per relative path seen on either side, in the
// order the left listing gave them followed by the right-only files in the
// order of the right listing. Records are found by their relative path, with
// case ("A.txt" and "a.txt" are two files). Nothing here talks to the user.
//
// A record is kept compact (a name is its folder, kept once, and its last
// step; sizes and times are plain numbers), so that a compare of a million
// files per side fits in little memory; it is handed out as a clsList copy.
class SyncItemSet {
public:
    SyncItemSet();
    ~SyncItemSet();
    SyncItemSet(const SyncItemSet &) = delete;
    SyncItemSet &operator=(const SyncItemSet &) = delete;

    // Creates a left record; false (and nothing added) when the name is
    // already there. A size is none when the listing gave none.
    bool addLeft(const QString &file, std::optional<quint64> size, const QDateTime &date,
                 DatePrecision precision = DatePrecision::Second, bool sizeLow32 = false);
    // Creates a right-only record, or completes the record the name already has.
    void addRight(const QString &file, std::optional<quint64> size, const QDateTime &date);
    // Sets the right side of an existing record; false when there is none.
    bool setRight(const QString &file, std::optional<quint64> size, const QDateTime &date);

    // A folder of a scan, filed as it comes, for the compare run: `folder`
    // is its path relative to the scanned root with its trailing "/" (""
    // for the root itself), `files` its listing. Files whose names are not
    // exact are left out (the caller counts them). Each folder of the left
    // scan is filed once, and before the right folder of the same path; a
    // right file completes the record of its name or makes a right-only one.
    void addLeftFolder(const QString &folder, const FolderListing &files);
    void addRightFolder(const QString &folder, const FolderListing &files);

    bool setType(const QString &file, int value);
    bool setOriginalType(const QString &file, int value);
    std::optional<int> type(const QString &file) const;
    std::optional<int> originalType(const QString &file) const;

    // Gives every record its class, and the same code as its action.
    void classify(bool ignoreDate);

    // A copy of the record of a name; none when it has none.
    std::optional<clsList> find(const QString &file) const;
    qsizetype Count() const;
    // A copy of a record; 1-based.
    clsList Item(qsizetype index) const;
    // Empties the set and lets go of its memory.
    void clear();
    // Room for `n` records in all.
    void reserve(qsizetype n);

    // The records in order, as copies.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = clsList;
        using difference_type = std::ptrdiff_t;
        using reference = clsList;
        using pointer = void;

        const_iterator() = default;
        clsList operator*() const { return m_set->Item(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        friend class SyncItemSet;
        const_iterator(const SyncItemSet *set, qsizetype index)
            : m_set(set)
            , m_index(index)
        {
        }
        const SyncItemSet *m_set = nullptr;
        qsizetype m_index = 1;
    };
    const_iterator begin() const { return const_iterator(this, 1); }
    const_iterator end() const { return const_iterator(this, Count() + 1); }

    // The key a name is filed under.
    static QString CompareKey(const QString &file) { return file; }

private:
    struct Store;
    std::unique_ptr<Store> d;
};

} // namespace ardl
