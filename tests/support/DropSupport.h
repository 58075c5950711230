#pragma once

#include <QList>
#include <QMimeData>
#include <QUrl>

#include <memory>

class QWidget;

// Drags from the desktop's file manager, sent to a widget as its events.
namespace ardl::test {

// What a file manager offers for a drag of `urls`: the address list, and
// the same addresses as text, one a line.
std::unique_ptr<QMimeData> DesktopDrag(const QList<QUrl> &urls);
// The drag of these local paths.
std::unique_ptr<QMimeData> DesktopDrag(const QStringList &paths);

// Drags `data` onto `target` and drops it there when the drag is taken;
// whether it was taken, as a copy.
bool DropOn(QWidget *target, const QMimeData &data);

} // namespace ardl::test
