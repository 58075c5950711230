// The Sync page's result list: rows from the compare set under the four
// filter toggles, header sorting and the action cycling of a double-click.
#include "SyncPage.h"

#include "SyncPictures.h"

#include "common/core/StringTable.h"
#include "common/core/modString.h"
#include "common/ui/LateBound.h"
#include "common/ui/ListView.h"
#include "common/ui/WaitCursor.h"
#include "common/ui/modListView.h"
#include "platform/shell/FileIcons.h"
#include "sync/core/CompareTypes.h"
#include "sync/core/SyncMessage.h"
#include "sync/core/modClass.h"

#include <QApplication>
#include <QFocusFrame>
#include <QKeyEvent>

#include <array>

namespace ardl {

namespace {

const QString Alignments = QStringLiteral("L|R|R|C|R|L|L");
constexpr int LastColumnIndex = 6;

bool isChecked(QWidget *toggle)
{
    return GetProp(toggle, "Checked").toBool();
}

} // namespace

int SyncPage::RowActionIcon(int row) const
{
    return RowIcon(SyncItems(), LVSync->rows(), row);
}

SyncFilter SyncPage::filter() const
{
    return {isChecked(CBW_LR), isChecked(CBW_RL), isChecked(CBW_Egal), isChecked(CBW_Diff)};
}

SyncRowLook SyncPage::rowLook() const
{
    // The colours readable on the list's palette now.
    std::array<QVariant, 4> colours;
    for (int i = 0; i < 4; ++i)
        colours[size_t(i)] = QVariant(SyncClassColour(i, LVSync->palette()));
    SyncRowLook look;
    look.fileIcon = [](const QString &name) { return vbAddFileItemIcon(name); };
    look.colour = [colours](int compareClass) {
        return compareClass >= 0 && compareClass < 4 ? colours[size_t(compareClass)] : QVariant();
    };
    return look;
}

// A palette changed under the rows (a dark desktop theme taken on, a
// style sheet): they take the colours that read on it.
void SyncPage::recolourRows()
{
    const SyncRowLook look = rowLook();
    LVSync->rows().editRows([&look](ListRow &row) {
        if (const std::optional<int> type = SyncItems().originalType(row.key))
            row.foreground = look.colour(*type);
    });
}

void SyncPage::DisplayList(bool bLR, bool bRL, bool bEgal, bool bDiff)
{
    LVSync->rows().addRows(SyncListRows(SyncItems(), {bLR, bRL, bEgal, bDiff}, rowLook()));
}

void SyncPage::ReDisplayList()
{
    const std::array<QWidget *, 4> toggles{CBW_LR, CBW_RL, CBW_Egal, CBW_Diff};
    // A toggle set from the keyboard keeps the focus, which disabling it
    // would pass on to the next one.
    QWidget *focused = QApplication::focusWidget();
    for (QWidget *toggle : toggles)
        SetProp(toggle, "Enabled", false);
    {
        WaitCursor wait;
        LVSync->rows().clear();
        const SyncFilter shown = filter();
        DisplayList(shown.LR, shown.RL, shown.Egal, shown.Diff);
        // By name in the direction in force: a last column other than the
        // one sorted keeps the direction.
        int notTheLastSorted = 2;
        SortListView(LVSync, notTheLastSorted, 1, LastColumnIndex, QString(), Alignments);
        BlankRightOnlyNames(LVSync->rows());
    }
    for (QWidget *toggle : toggles)
        SetProp(toggle, "Enabled", true);
    if (isFilterToggle(focused))
        focused->setFocus(Qt::OtherFocusReason);
    showRowCount();
}

// Synchronize works on the rows shown: the count says how many they are.
void SyncPage::showRowCount()
{
    showStatus(FormatString(LoadResString(SyncText::FilesToSynchronize), LVSync->rows().rowCount()));
}

void SyncPage::CBW_Click()
{
    ReDisplayList();
}

void SyncPage::LVSync_ColumnClick(int column)
{
    ListViewModel &rows = LVSync->rows();
    if (column < 1 || column > rows.columnCount())
        return;
    FillOneSidedCells(rows);
    SortListView(LVSync, LastSortSync, column, LastColumnIndex, rows.column(column - 1).tag, Alignments);
    BlankOneSidedCells(rows);
}

bool SyncPage::isFilterToggle(const QObject *object) const
{
    return object && (object == CBW_LR || object == CBW_Egal || object == CBW_Diff || object == CBW_RL);
}

bool SyncPage::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            break;
        if (watched == LVSync
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)) {
            cycleCurrentRow();
            return true;
        }
        if (isFilterToggle(watched) && key->key() == Qt::Key_Space) {
            toggleByKey(static_cast<QWidget *>(watched));
            return true;
        }
        break;
    }
    case QEvent::PaletteChange:
        if (watched == LVSync)
            recolourRows();
        break;
    case QEvent::FocusIn:
        if (isFilterToggle(watched))
            m_toggleFocus->setWidget(static_cast<QWidget *>(watched));
        break;
    case QEvent::FocusOut:
        if (isFilterToggle(watched))
            m_toggleFocus->setWidget(nullptr);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SyncPage::cycleCurrentRow()
{
    const QModelIndex current = LVSync->currentIndex();
    if (!current.isValid())
        return;
    LVSync->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    LVSync_DblClick();
}

void SyncPage::toggleByKey(QWidget *toggle)
{
    if (!toggle->isEnabled())
        return;
    SetProp(toggle, "Checked", !GetProp(toggle, "Checked").toBool());
    CBW_Click();
}

void SyncPage::LVSync_DblClick()
{
    const QModelIndex current = LVSync->currentIndex();
    if (!current.isValid() || !LVSync->selectionModel()->isRowSelected(current.row(), {}))
        return;
    ListRow row = LVSync->rows().row(current.row());
    const int icon = RowIcon(SyncItems(), row);
    const int next = NextActionIcon(icon);
    if (next == icon)
        return;
    SyncItems().setType(row.key, IconAction(next));
    LVSync->rows().setRow(current.row(), std::move(row)); // repaints the row with its new icon
}

} // namespace ardl
