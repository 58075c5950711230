#include "FileIcons.h"

#include "common/core/ErrorReport.h"
#include "common/core/modFile.h"

#include <QFileIconProvider>
#include <QHash>
#include <QMimeDatabase>

#include <algorithm>
#include <array>

namespace ardl {

namespace {

const QIcon &genericFileIcon()
{
    static const QIcon icon = [] {
        const QIcon themed = QIcon::fromTheme(QStringLiteral("text-x-generic"));
        return themed.isNull() ? QFileIconProvider().icon(QAbstractFileIconProvider::File) : themed;
    }();
    return icon;
}

QIcon themedIcon(const QMimeType &type)
{
    const QIcon icon = QIcon::fromTheme(type.iconName());
    return icon.isNull() ? QIcon::fromTheme(type.genericIconName()) : icon;
}

// The icon of one type, made once.
const QIcon &iconOfType(const QMimeType &type)
{
    static QHash<QString, QIcon> byType;
    auto it = byType.find(type.name());
    if (it == byType.end()) {
        QIcon icon = type.isDefault() ? QIcon() : themedIcon(type);
        it = byType.insert(type.name(), icon.isNull() ? genericFileIcon() : icon);
    }
    return *it;
}

// Type lookups by extension, made once per extension.
const QIcon &iconOfExtension(const QString &extension)
{
    static QHash<QString, QIcon> byExtension;
    auto it = byExtension.find(extension);
    if (it == byExtension.end()) {
        const QMimeType type = extension.isEmpty()
            ? QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream"))
            : QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
        it = byExtension.insert(extension, iconOfType(type));
    }
    return *it;
}

} // namespace

QIcon SmallFileIcon(const QString &fileName)
{
    // Lists ask once per row, for files of a few types in any order: the
    // icons of the last extensions asked are kept under their exact text,
    // which a name is compared with as it stands.
    struct Recent {
        QString extension;
        QIcon icon;
    };
    static std::array<Recent, 16> recent;
    static size_t used = 0;
    static size_t next = 0;
    const QStringView extension = FileExtensionView(fileName);
    for (size_t i = 0; i < used; ++i) {
        if (recent[i].extension == extension)
            return recent[i].icon;
    }
    const QString text = extension.toString();
    const QIcon icon = iconOfExtension(text.toLower());
    recent[next] = {text, icon};
    next = (next + 1) % recent.size();
    used = std::max(used, next == 0 ? recent.size() : next);
    return icon;
}

QVariant vbAddFileItemIcon(const QString &fileName)
{
    return Guarded(QStringLiteral("in DirEvaVezi.modDirEvaVezi.vbAddFileItemIcon."), QVariant(),
                   [&] { return QVariant(SmallFileIcon(fileName)); });
}

} // namespace ardl
