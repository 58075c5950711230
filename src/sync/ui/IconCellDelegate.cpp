/*
 * Paints a cell the way the style normally would, without its own decoration, and then draws the
 * icon from the supplied function centred over the whole cell. The icon's look follows the cell's
 * enabled state. For the size hint, the same icon is counted as the decoration, so the row is tall
 * enough for it.
 */
#include "IconCellDelegate.h"

#include <QApplication>
#include <QPainter>

namespace ardl {

IconCellDelegate::IconCellDelegate(std::function<QIcon(const QModelIndex &cell, const QPalette &palette)> iconOfCell,
                                   QObject *parent)
    : QStyledItemDelegate(parent)
    , m_iconOfCell(std::move(iconOfCell))
{
}

void IconCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QIcon icon = m_iconOfCell ? m_iconOfCell(index, option.palette) : QIcon();
    // The model's icon and the decoration flag are cleared so the style neither draws an icon in
    // the usual place nor keeps room for one.
    cell.icon = QIcon();
    cell.features &= ~QStyleOptionViewItem::HasDecoration;
    // The widget's style is used when the view gave one, and the application's style otherwise.
    const QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    if (!icon.isNull())
        icon.paint(painter, cell.rect, Qt::AlignCenter,
                   cell.state & QStyle::State_Enabled ? QIcon::Normal : QIcon::Disabled);
}

QSize IconCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QIcon icon = m_iconOfCell ? m_iconOfCell(index, option.palette) : QIcon();
    // With no icon, the size is what the style gives for the cell's other contents.
    if (!icon.isNull()) {
        cell.icon = icon;
        cell.features |= QStyleOptionViewItem::HasDecoration;
    }
    const QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), cell.widget);
}

} // namespace ardl
