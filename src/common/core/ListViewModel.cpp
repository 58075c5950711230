/*
 * Stores report-list columns and rows in plain containers and exposes them to Qt views through
 * QAbstractTableModel. Each change is wrapped in the matching begin/end calls or dataChanged
 * signals, so views and persistent indexes stay in step. Rows change in batches: addRows inserts
 * one range, removeRowsAt removes contiguous runs and reorder carries persistent indexes through a
 * sort.
 */
#include "ListViewModel.h"

#include <algorithm>

namespace ardl {

void ListViewModel::setColumns(const QList<ListColumn> &columns)
{
    // Same number of columns: only the headers change, so the view keeps
    // its column widths.
    if (columns.size() == m_columns.size()) {
        m_columns = columns;
        if (!m_columns.isEmpty())
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
        if (!m_rows.empty())
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    // A different column count resets the whole model, rows included.
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

int ListViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

void ListViewModel::setColumn(int index, const ListColumn &column)
{
    // Only this column's header and cells are announced. The index must name an existing column.
    m_columns[index] = column;
    Q_EMIT headerDataChanged(Qt::Horizontal, index, index);
    if (!m_rows.empty())
        Q_EMIT dataChanged(this->index(0, index), this->index(rowCount() - 1, index));
}

int ListViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

void ListViewModel::addRows(std::vector<ListRow> rows)
{
    // An empty batch sends no signals. Otherwise room grows geometrically: 100 rows at full
    // capacity plus 10 new reserves room for 200, so small batches do not reallocate every time.
    if (rows.empty())
        return;
    // Room first: running out of memory then changes nothing.
    if (m_rows.capacity() - m_rows.size() < rows.size())
        m_rows.reserve(std::max(m_rows.size() + rows.size(), 2 * m_rows.size()));
    const int at = rowCount();
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    // Into an empty list the rows are taken whole, not moved one by one
    // into a second vector as large.
    if (m_rows.empty())
        m_rows = std::move(rows);
    else
        m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void ListViewModel::setRow(int index, ListRow row)
{
    m_rows[size_t(index)] = std::move(row);
    Q_EMIT dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
}

void ListViewModel::editRows(const std::function<void(ListRow &)> &edit)
{
    if (m_rows.empty())
        return;
    for (ListRow &r : m_rows)
        edit(r);
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ListViewModel::removeRow(int index)
{
    beginRemoveRows({}, index, index);
    m_rows.erase(m_rows.begin() + index);
    endRemoveRows();
}

void ListViewModel::removeRowsAt(QList<int> indexes)
{
    // Sorting and dropping duplicates lets runs be found through adjacent values. For example, {5,
    // 2, 3, 9, 3} becomes {2, 3, 5, 9} and is removed as 9, then 5, then 2 to 3, with three signal
    // pairs. Working upward keeps the lower indexes valid.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // From the bottom up, one contiguous run at a time.
    for (qsizetype i = indexes.size() - 1; i >= 0;) {
        qsizetype first = i;
        while (first > 0 && indexes[first - 1] == indexes[first] - 1)
            --first;
        beginRemoveRows({}, indexes[first], indexes[i]);
        m_rows.erase(m_rows.begin() + indexes[first], m_rows.begin() + indexes[i] + 1);
        endRemoveRows();
        i = first - 1;
    }
}

void ListViewModel::clear()
{
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int ListViewModel::findKey(const QString &key) const
{
    // This is a linear scan. Rows with a rawKey never match, even when their text equals the key.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key == key && m_rows[i].rawKey.isEmpty())
            return int(i);
    }
    return -1;
}

void ListViewModel::reorder(const std::vector<int> &order)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // newPosition maps each old row to its new one. For order {2, 0, 1}, newPosition is {1, 2, 0},
    // so a persistent index on old row 0 moves to row 1. The order must hold each row index
    // exactly once.
    std::vector<int> newPosition(m_rows.size());
    std::vector<ListRow> sorted;
    sorted.reserve(m_rows.size());
    for (size_t to = 0; to < order.size(); ++to) {
        newPosition[size_t(order[to])] = int(to);
        sorted.push_back(std::move(m_rows[size_t(order[to])]));
    }
    m_rows = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after << index(newPosition[size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QVariant ListViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const ListRow &r = m_rows[size_t(index.row())];
    // Columns past a row's cells show empty text. The icon shows only in column 0, and the colour
    // applies across the row.
    switch (role) {
    case Qt::DisplayRole:
        return index.column() < r.cells.size() ? r.cells[index.column()] : QString();
    case Qt::DecorationRole:
        return index.column() == 0 ? r.icon : QVariant();
    case Qt::ForegroundRole:
        return r.foreground;
    case Qt::ToolTipRole:
        // An empty tooltip becomes a null variant, so the view shows none.
        return r.toolTip.isEmpty() ? QVariant() : QVariant(r.toolTip);
    case Qt::TextAlignmentRole:
        // QList::value gives a default, left-aligned column for an index past the columns, and
        // every cell is also centred vertically.
        return QVariant::fromValue(m_columns.value(index.column()).alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].text;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[section].alignment | Qt::AlignVCenter);
    return {};
}

} // namespace ardl
