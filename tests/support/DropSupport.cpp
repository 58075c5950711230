/*
 * Builds the mime data a file manager offers for a drag and delivers drag-enter and drop events to
 * a widget synchronously with `sendEvent`, at the widget's centre.
 */
#include "DropSupport.h"

#include <QApplication>
#include <QDropEvent>
#include <QWidget>

namespace ardl::test {

std::unique_ptr<QMimeData> DesktopDrag(const QList<QUrl> &urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    QByteArray text;
    for (const QUrl &url : urls)
        text += url.toEncoded() + "\r\n";
    data->setData(QStringLiteral("text/plain"), text);
    return data;
}

std::unique_ptr<QMimeData> DesktopDrag(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    return DesktopDrag(urls);
}

bool DropOn(QWidget *target, const QMimeData &data)
{
    const QPoint at = target->rect().center();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // The drop is sent only if the widget took the drag as a copy; a move or link counts as not
    // taken.
    if (!enter.isAccepted() || enter.dropAction() != Qt::CopyAction)
        return false;
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace ardl::test
