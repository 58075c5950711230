#include "PathBox.h"

#include "FileDrag.h"

#include "common/core/modFile.h"

#include <QComboBox>
#include <QCompleter>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>

namespace ardl {

namespace {

// The path a drag puts in a box that takes `takes`; "" when it is refused.
QString droppedPath(const QMimeData *data, PathDrop takes)
{
    const DroppedFiles files = DroppedFileList(data);
    if (takes == PathDrop::None || files.paths.size() != 1 || !files.leftOut.isEmpty() || data->urls().size() != 1)
        return QString();
    const QString path = files.paths.front();
    const QFileInfo info(path);
    if (info.isDir())
        return takes == PathDrop::Folder ? AddBackslash(path) : QString();
    if (!info.exists())
        return QString();
    return takes == PathDrop::Folder ? PathWithOutFile(path) : path;
}

// Takes drags that carry addresses for the box it watches; `put` sets the
// box's text.
class PathDropTarget : public QObject {
public:
    PathDropTarget(QLineEdit *edit, std::function<PathDrop()> takes, std::function<void(const QString &)> put)
        : QObject(edit)
        , m_takes(std::move(takes))
        , m_put(std::move(put))
    {
        edit->setAcceptDrops(true);
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto *drag = static_cast<QDropEvent *>(event);
        // Plain text is the box's own; an address list, whatever text comes
        // with it, is taken here or not at all.
        if (!drag->mimeData() || !drag->mimeData()->hasUrls())
            return false;
        const QString path = droppedPath(drag->mimeData(), m_takes ? m_takes() : PathDrop::Folder);
        if (path.isEmpty()) {
            drag->ignore();
            return true;
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        if (type == QEvent::Drop)
            m_put(path);
        return true;
    }

private:
    std::function<PathDrop()> m_takes;
    std::function<void(const QString &)> m_put;
};

} // namespace

void MakePathBox(QComboBox *box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->completer()->setCaseSensitivity(Qt::CaseSensitive);
}

void AcceptPathDrops(QLineEdit *box, std::function<PathDrop()> takes)
{
    new PathDropTarget(box, std::move(takes), [box](const QString &path) { box->setText(path); });
}

// The box's line edit takes the drops. The path is set whole, not typed:
// the completer, which answers typing, could put a recent entry that
// begins with it in its place.
void AcceptPathDrops(QComboBox *box, std::function<PathDrop()> takes)
{
    new PathDropTarget(box->lineEdit(), std::move(takes), [box](const QString &path) { box->setEditText(path); });
}

} // namespace ardl
