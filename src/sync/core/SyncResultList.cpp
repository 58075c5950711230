/*
 * Turns the compare set into rows for the Sync result list and edits those rows in place
 * afterwards. Each record whose action icon is non-zero and whose class the filter shows becomes a
 * row of seven cells: the left name, size and date in cells 0 to 2, and the right date, size and
 * name in cells 4 to 6. Cell 3 is never filled here. The row's tag records which sides the record
 * had: "L", "R" or "LR". The later passes over the model pick their rows by that tag. The row key
 * is the record's L_File, so SyncRowKeys and RowIcon lead back to the record.
 */
#include "SyncResultList.h"

#include "CompareTypes.h"

#include "common/core/ListCells.h"

namespace ardl {

namespace {

const QString TagLeft = QStringLiteral("L");
const QString TagRight = QStringLiteral("R");

// Listed times are shown as local times, whatever zone the lister gave.
QString dateCell(const QDateTime &date)
{
    // A time in UTC or with an offset is converted, so a listing's 12:00 UTC shows as the local
    // reading of that instant.
    return FormatDateCell(date.timeSpec() == Qt::LocalTime ? date : date.toLocalTime());
}

QString sizeCell(std::optional<quint64> size)
{
    // An unknown size gives an empty cell, while a known size of 0 is still formatted.
    return size ? FormatSizeCell(*size) : QString();
}

} // namespace

int RecordIcon(const clsList &item)
{
    // The icon depends on both the class and the action, so a change to either can change or hide
    // it.
    return ActionIcon(item.iOrginalType, item.iType);
}

int RowIcon(const SyncItemSet &items, const ListRow &row)
{
    // No class means the key has no record, and the row gets icon 0. A key that has a class is
    // taken to have an action too, because the action is dereferenced unchecked.
    const std::optional<int> compareClass = items.originalType(row.key);
    return compareClass ? ActionIcon(*compareClass, *items.type(row.key)) : 0;
}

int RowIcon(const SyncItemSet &items, const ListViewModel &rows, int row)
{
    // An index outside the model gives 0 instead of reading past the rows.
    return row >= 0 && row < rows.rowCount() ? RowIcon(items, rows.row(row)) : 0;
}

bool IsShown(int compareClass, const SyncFilter &filter)
{
    // Each of the four classes is shown by its own filter flag; any other code is never shown.
    switch (compareClass) {
    case CompareType::LeftOnly:
        return filter.LR;
    case CompareType::Same:
        return filter.Egal;
    case CompareType::Different:
        return filter.Diff;
    case CompareType::RightOnly:
        return filter.RL;
    default:
        return false;
    }
}

ListRow SyncListRow(const clsList &item, const SyncRowLook &look)
{
    ListRow row;
    row.key = item.L_File;
    // Seven empty cells, so each side can be filled by index whichever sides exist.
    row.cells = QStringList(7);
    row.cells[0] = item.L_File;
    if (look.colour)
        row.foreground = look.colour(item.iOrginalType);
    if (item.bLeft) {
        if (look.fileIcon)
            row.icon = look.fileIcon(item.L_File);
        row.cells[1] = sizeCell(item.L_Size);
        row.cells[2] = dateCell(item.L_Date);
        row.tag = TagLeft;
    }
    if (item.bRight) {
        row.cells[4] = dateCell(item.R_Date);
        row.cells[5] = sizeCell(item.R_Size);
        row.cells[6] = item.R_File;
        // Appended rather than assigned: a record with both sides gets "LR", and one with only a
        // right side gets "R".
        row.tag += TagRight;
    }
    return row;
}

std::vector<ListRow> SyncListRows(const SyncItemSet &items, const SyncFilter &filter, const SyncRowLook &look)
{
    std::vector<ListRow> rows;
    rows.reserve(size_t(items.Count()));
    for (const clsList &item : items) {
        // A record whose icon is 0 is left out even when the filter shows its class.
        if (RecordIcon(item) != 0 && IsShown(item.iOrginalType, filter))
            rows.push_back(SyncListRow(item, look));
    }
    return rows;
}

void BlankRightOnlyNames(ListViewModel &rows)
{
    rows.editRows([](ListRow &row) {
        // Only right-only rows are blanked, because their L_File and so cell 0 repeat the right
        // name.
        if (row.tag == TagRight)
            row.cells[0].clear();
    });
}

void FillOneSidedCells(ListViewModel &rows)
{
    rows.editRows([](ListRow &row) {
        QStringList &c = row.cells;
        // The one existing side is copied into the empty half so both halves read alike. "LR" rows
        // and untagged rows are left untouched. BlankOneSidedCells clears those halves again.
        if (row.tag == TagLeft) {
            c[4] = c[2];
            c[5] = c[1];
            c[6] = c[0];
        } else if (row.tag == TagRight) {
            c[1] = c[5];
            c[2] = c[4];
            c[0] = c[6];
        }
    });
}

void BlankOneSidedCells(ListViewModel &rows)
{
    rows.editRows([](ListRow &row) {
        QStringList &c = row.cells;
        if (row.tag == TagLeft) {
            c[4].clear();
            c[5].clear();
            c[6].clear();
        } else if (row.tag == TagRight) {
            c[0].clear();
            c[1].clear();
            c[2].clear();
        }
    });
}

QStringList SyncRowKeys(const ListViewModel &rows)
{
    QStringList keys;
    keys.reserve(rows.rowCount());
    // Keys come out in the model's current row order, not in the compare set's order.
    for (const ListRow &row : rows.rows())
        keys << row.key;
    return keys;
}

} // namespace ardl
