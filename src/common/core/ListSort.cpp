/*
 * Sorts report rows by one cell. Each row's cell becomes a SortKey once, the row indexes are
 * stable-sorted by comparing those keys, and ListViewModel::reorder applies the result. One
 * direction flag in this file is shared by every list and flips on repeated clicks on the same
 * column.
 */
#include "ListSort.h"

#include "ListCells.h"

#include <algorithm>
#include <numeric>

namespace ardl {

namespace {

// The flag starts false, so the first click on any column sorts descending.
bool g_ascending = false;

// Where a cell falls: empty cells first, then numbers or dates by value,
// then any other text.
enum Rank { Empty = 0, Value = 1, Text = 2 };

struct SortKey {
    Rank rank = Empty;
    long double value = 0;
    QString folded;   // the text without case, folded once rather than per comparison
};

SortKey keyOf(const QString &cell, SortKind kind)
{
    SortKey key;
    if (cell.isEmpty())
        return key;
    key.rank = Text;
    if (kind == SortKind::Number) {
        if (const auto n = ParseNumberCell(cell)) {
            key.rank = Value;
            key.value = *n;
        }
    } else if (kind == SortKind::Date) {
        if (const auto d = DateCellKey(cell)) {
            key.rank = Value;
            key.value = static_cast<long double>(*d);
        }
    }
    // A cell in a number or date column that does not parse, such as "n/a", falls back to text and
    // sorts after every parsed value.
    if (key.rank == Text)
        key.folded = cell.toCaseFolded();
    return key;
}

int compareKeys(const SortKey &a, const SortKey &b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.rank == Value)
        return a.value < b.value ? -1 : (b.value < a.value ? 1 : 0);
    if (a.rank == Text)
        return QString::compare(a.folded, b.folded, Qt::CaseSensitive);
    return 0;
}

const QString &cellOf(const ListRow &row, int cellIndex)
{
    static const QString empty;
    // A row with fewer cells than the column sorts as empty. The static keeps the returned
    // reference valid.
    return cellIndex >= 0 && cellIndex < row.cells.size() ? row.cells[cellIndex] : empty;
}

} // namespace

SortKind SortKindOf(const QString &columnType)
{
    const QString t = columnType.toUpper();
    if (t == QLatin1String("NUMBER"))
        return SortKind::Number;
    if (t == QLatin1String("DATE"))
        return SortKind::Date;
    return SortKind::Text;
}

std::vector<int> SortedRowOrder(const std::vector<ListRow> &rows, int cellIndex, SortKind kind,
                                Qt::SortOrder order)
{
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (const ListRow &row : rows)
        keys.push_back(keyOf(cellOf(row, cellIndex), kind));
    std::vector<int> result(rows.size());
    std::iota(result.begin(), result.end(), 0);
    const bool ascending = order == Qt::AscendingOrder;
    std::stable_sort(result.begin(), result.end(), [&](int a, int b) {
        const int c = compareKeys(keys[size_t(a)], keys[size_t(b)]);
        // Descending flips the whole comparison, ranks included, so empty cells then come last.
        return ascending ? c < 0 : c > 0;
    });
    return result;
}

void SetSortAscending(bool ascending)
{
    g_ascending = ascending;
}

Qt::SortOrder SortListRows(ListViewModel &model, int &lastSortColumn, int column, const QString &columnType)
{
    if (column == lastSortColumn)
        g_ascending = !g_ascending;
    const Qt::SortOrder order = g_ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // Columns are 1-based and cells are 0-based, so column 1 sorts by cell 0, the row text.
    model.reorder(SortedRowOrder(model.rows(), column - 1, SortKindOf(columnType), order));
    lastSortColumn = column;
    return order;
}

} // namespace ardl
